/*
 * Drives a dog that waits, chases, snaps at and bites the heroes around its spawn point, then
 * flies apart when killed. CDog holds the measuring and acting methods; the small check functions
 * turn their answers into the next state, and the state classes start the animations, speeds and
 * attacks. They share m_nTargetHero, which the hop and bite tests rewrite as they run, so merely
 * asking can change whom the dog faces next. Two time stamps pace the bites and the first run
 * after a hurt. The pieces made in LoadRes stay hidden until Burst shows them and FlyPieces moves
 * them.
 */
#include "CDog.h"

#include "DebugFlags.h"

#include "ActorFamily.h"
#include "CEffect.h"
#include "CWormBase.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"

#include <cmath>

using namespace ActorFamily;

namespace
{

const char* const kDogSprite = "data/2d/lv_scraptown/dog.bsprite";
const float kDogGravity = 2000.0f;
const irr::u32 kBiteCoolDown = 2000;
const irr::u32 kRunAfterHurt = 500;
const float kPieceGravity = 1000.0f;
const float kPiecesVanishY = 2500.0f;
const int kNearestBound = 500;

irr::u32 Now()
{
	return GameClockTime();
}

// A missing hero reads as x 0, so a caller that must tell him from a hero standing at 0 has to
// test MainPlayer first, as CDogWaiting::Enter does.
float HeroX(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero ? hero->m_posX : 0.0f;
}

} // namespace

int CDog::DOG_RUN_SPEED_X = 500;
int CDog::DOG_RUN_SPEED_Y = 0;
int CDog::DOG_RUN_ACCELERATE_X = 200;
int CDog::DOG_RUN_ACCELERATE_Y = 0;
int CDog::DOG_DISTANCE_START_TO_HOP = 50;
int CDog::DOG_DISTANCE_START_TO_BITE_X = 20;
int CDog::DOG_DISTANCE_START_TO_BITE_Y = 20;
int CDog::DOG_DISTANCE_START_TO_RUN_X = 500;
int CDog::DOG_DISTANCE_START_TO_RUN_Y = 500;

CDog::CDog()
	: m_uBiteEndTime(0), m_uHurtEndTime(0), m_fHomeX(0.0f), m_nLeftEnd(0), m_nRightEnd(0), m_nHPBonusLeft(HP_BONUSES),
	  m_nTargetHero(0)
{
	m_type = TAG;
	// The piece pointers are cleared before anything else because LoadRes and Draw test them for
	// null and Release deletes whatever they hold.
	for (AnimObject2D*& piece : m_apPieceA)
		piece = nullptr;
	for (AnimObject2D*& piece : m_apPieceB)
		piece = nullptr;
	CDog::Init();
}

CDog::~CDog()
{
	CDog::Release();
}

bool CDog::Init()
{
	CActor::Init();
	m_update = true;
	m_nHPBonusLeft = HP_BONUSES;
	RefreshLua();
	m_nLeftEnd = m_params[LEFT_END];
	m_nRightEnd = m_params[RIGHT_END];
	return true;
}

void CDog::RefreshLua()
{
	// Hit points are set on each call, ahead of the guard below that decides whether the tuning
	// shared by all dogs is read.
	const int hp = HasScriptFunction("actor_maxhp") ? GetMaxHPFromLua<int>("DOG") : 0;
	m_maxHP = hp;
	SetHP(hp);

	static bool bLoaded = false;
	const char* table = "dog_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	DOG_RUN_SPEED_X = getConfigValue<int>("DOG_RUN_SPEED_X", table);
	DOG_RUN_SPEED_Y = getConfigValue<int>("DOG_RUN_SPEED_Y", table);
	DOG_RUN_ACCELERATE_X = getConfigValue<int>("DOG_RUN_ACCELERATE_X", table);
	DOG_RUN_ACCELERATE_Y = getConfigValue<int>("DOG_RUN_ACCELERATE_Y", table);
	DOG_DISTANCE_START_TO_HOP = getConfigValue<int>("DOG_DISTANCE_START_TO_HOP", table);
	DOG_DISTANCE_START_TO_BITE_X = getConfigValue<int>("DOG_DISTANCE_START_TO_BITE_X", table);
	DOG_DISTANCE_START_TO_BITE_Y = getConfigValue<int>("DOG_DISTANCE_START_TO_BITE_Y", table);
	DOG_DISTANCE_START_TO_RUN_X = getConfigValue<int>("DOG_DISTANCE_START_TO_RUN_X", table);
	DOG_DISTANCE_START_TO_RUN_Y = getConfigValue<int>("DOG_DISTANCE_START_TO_RUN_Y", table);
}

// The dog owns its pieces. Nulling each pointer after the delete lets Release run a second time,
// as the destructor may make it do, and lets LoadRes build new ones.
bool CDog::Release()
{
	for (AnimObject2D*& piece : m_apPieceA)
	{
		delete piece;
		piece = nullptr;
	}
	for (AnimObject2D*& piece : m_apPieceB)
	{
		delete piece;
		piece = nullptr;
	}
	return true;
}

bool CDog::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	// One index runs over both groups: 0 to 3 are A pieces and 4 to 10 are B pieces, so i = 6
	// means m_apPieceB[2]. An existing object is loaded again rather than replaced, and after a
	// failed load the pieces made so far stay for Release to delete.
	for (int i = 0; i < PIECES_A + PIECES_B; ++i)
	{
		AnimObject2D*& piece = i < PIECES_A ? m_apPieceA[i] : m_apPieceB[i - PIECES_A];
		if (!piece)
			piece = new AnimObject2D();
		if (!piece->Load(kDogSprite, true))
			return false;
		piece->SetAnimation(i < PIECES_A ? ANIM_PIECE_A : ANIM_PIECE_B, 1, true);
		piece->m_update = true;
		piece->m_visible = false;
	}
	return true;
}

void CDog::Draw()
{
	CActor::Draw();
	for (AnimObject2D* piece : m_apPieceA)
		if (piece)
			piece->Draw();
	for (AnimObject2D* piece : m_apPieceB)
		if (piece)
			piece->Draw();
}

void CDog::Reset()
{
	CActor::Reset();
	// Pieces of an earlier burst must be hidden again here, since CheckInActivate keeps the dog
	// active as long as one of them is visible.
	for (int i = 0; i < PIECES_A + PIECES_B; ++i)
		if (AnimObject2D* piece = i < PIECES_A ? m_apPieceA[i] : m_apPieceB[i - PIECES_A])
		{
			piece->SetAnimation(i < PIECES_A ? ANIM_PIECE_A : ANIM_PIECE_B, 1, true);
			piece->m_update = true;
			piece->m_visible = false;
		}
	if (CDogHPBonusEffect* bonus = dynamic_cast<CDogHPBonusEffect*>(LevelEffect(CEffect::EFFECT_DOG_HP_BONUS)))
		bonus->ClearAll();
}

void CDog::Update()
{
	CActor::Update();
	const float ms = static_cast<float>(GameClockStep());
	for (AnimObject2D* piece : m_apPieceA)
		if (piece)
			piece->Update(ms);
	for (AnimObject2D* piece : m_apPieceB)
		if (piece)
			piece->Update(ms);
}

void CDog::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	// The current state gets the first say about a contact. Only when it does not claim it is the
	// dog pushed out of the geometry.
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	PushOutOfGeometry(this, shape, contact);
}

void CDog::Activate()
{
	CActor::Activate();
	// The ground is measured from where the dog stands at activation, so the home position has to
	// be taken before any state moves it.
	m_fHomeX = m_posX;
	m_nLeftEnd = m_params[LEFT_END];
	m_nRightEnd = m_params[RIGHT_END];
	m_nTargetHero = 0;
	// Picks the hero with the greatest x. The test is strict, so of two heroes at the same x the
	// one with the lower index stays the target.
	for (int i = 1; i < MainPlayerCount(); ++i)
		if (HeroX(i) > HeroX(m_nTargetHero))
			m_nTargetHero = i;
	ChangeState(CDogInit::GetSingletonPtr());
}

// The dog has to stay active while its pieces fly, because its own dying state moves them and
// disables the dog after the last one is gone.
bool CDog::CheckInActivate(float camX, float camY)
{
	for (AnimObject2D* piece : m_apPieceA)
		if (piece && piece->m_visible)
			return false;
	for (AnimObject2D* piece : m_apPieceB)
		if (piece && piece->m_visible)
			return false;
	return CActor::CheckInActivate(camX, camY);
}

// NAN for a missing hero makes each <, <= or > test on the distance false, so he counts as out of
// reach. New conditions must be worded so that false means "not near".
float CDog::CalcDisWithHeroX(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero ? std::fabs(m_posX - hero->m_posX) : NAN;
}

float CDog::CalcDisWithHeroY(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero ? std::fabs(m_posY - hero->m_posY) : NAN;
}

bool CDog::IfTouchHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

// Only the end the dog is heading for counts, so one that has overrun it may turn and run back.
// With home 1000 and a right end of 300 it is out beyond 1300, while 1300 itself is still inside.
// An end of 0 sets no limit on that side.
bool CDog::IfOutOfRegion() const
{
	if (!m_bFaceRight && m_nRightEnd != 0)
		return m_posX > m_fHomeX + m_nRightEnd;
	if (m_nLeftEnd != 0)
		return m_posX < m_fHomeX - m_nLeftEnd;
	return false;
}

// Answers whether some hero is in snapping range and, as a side effect, makes the nearest such
// hero the target. With heroes 40 and 12 away the second becomes the target; when none is in range
// the old target stays.
bool CDog::IfChangeToHop()
{
	int best = kNearestBound;
	bool result = false;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		const float dx = CalcDisWithHeroX(i), dy = CalcDisWithHeroY(i);
		if (dx <= DOG_DISTANCE_START_TO_HOP && dy <= DOG_DISTANCE_START_TO_RUN_Y)
		{
			result = true;
			if (dx < best)
			{
				m_nTargetHero = i;
				best = static_cast<int>(dx);
			}
		}
	}
	return result;
}

// A hero already hurting is skipped, so contact over several frames does not strike him again
// while that lasts. Hanging heroes are left to the bite.
bool CDog::IfHopHurtHero(int i)
{
	CWormBase* hero = MainPlayer(i);
	return hero && !hero->IsHurting() && !(hero->GetInvincibleTime() > 0.0f) && !hero->IsInHangState() && IfTouchHero(i);
}

bool CDog::CanBiteHero()
{
	int best = kNearestBound;
	bool result = false;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		// Only a hero in his hang state is bitten (not one firing from the line), and not while
		// he is hurt, invincible or in pose 55.
		if (hero->IsHurting() || hero->GetInvincibleTime() > 0.0f || !hero->IsInHangState() || hero->m_anim == 55)
			continue;
		// Boxes must overlap here; of several heroes touched, the one nearest in x becomes the
		// target that CDogBiting::Enter attacks.
		if (IfTouchHero(i))
		{
			const int d = static_cast<int>(CalcDisWithHeroX(i));
			result = true;
			if (d < best)
			{
				m_nTargetHero = i;
				best = d;
			}
		}
	}
	return result;
}

bool CDog::IfChangeToBite()
{
	// The pause is tested first, so CanBiteHero cannot change the target during it. A bite is
	// possible again from 2000 ms after the last one ended, and the unsigned difference stays
	// right when the clock wraps.
	return Now() - m_uBiteEndTime > kBiteCoolDown - 1 && CanBiteHero();
}

void CDog::HurtTouchedHeroes()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (IfHopHurtHero(i))
			AttackHero(MainPlayer(i), this, 0);
}

void CDog::FaceTowardX(float x)
{
	SetFace2(!(m_posX < x), true);
}

void CDog::ThrowHPBonuses(CActor* attacker)
{
	// Only a hero is rewarded: any other attacker has no hit points to make up.
	CDogHPBonusEffect* effect = dynamic_cast<CDogHPBonusEffect*>(LevelEffect(CEffect::EFFECT_DOG_HP_BONUS));
	if (!effect || !IsHero(attacker) || m_nHPBonusLeft <= 0)
		return;
	// These are the hit points after the blow, since CDogHurt::Enter takes the damage off before
	// calling here.
	const float hp = static_cast<float>(GetHP()), max = static_cast<float>(GetMaxHP());
	const int heroHP = attacker->GetHP(), heroMax = attacker->GetMaxHP();
	// At half health or more a wounded hero gets one bonus. From a quarter up to half he gets one
	// only if another remains, which keeps the last for the end. Below a quarter he gets a bonus
	// per 4 missing points, rounded up: missing 5 gives (5 + 3) / 4 = 2, missing 0 gives none, and
	// the stock is the cap.
	int count = 0;
	if (hp >= (max + max) * 0.25f)
		count = heroHP < heroMax ? 1 : 0;
	else if (hp >= max * 0.25f)
		count = m_nHPBonusLeft > 1 && heroHP < heroMax ? 1 : 0;
	else
		count = std::min((heroMax + 3 - heroHP) / 4, m_nHPBonusLeft);
	for (int i = 0; i < count; ++i)
	{
		effect->Play(m_posX, m_posY, m_posZ, attacker);
		--m_nHPBonusLeft;
	}
	if (count > 0)
		level_trace("level: dog %d throws %d hit-point bonus%s to its attacker, %d left\n", m_ID, count, count > 1 ? "es" : "",
			m_nHPBonusLeft);
}

void CDog::Burst()
{
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_visible = false;
	for (int i = 0; i < PIECES_A + PIECES_B; ++i)
	{
		AnimObject2D* piece = i < PIECES_A ? m_apPieceA[i] : m_apPieceB[i - PIECES_A];
		irr::core::vector2d<float>& vel = i < PIECES_A ? m_avPieceVelA[i] : m_avPieceVelB[i - PIECES_A];
		// The sideways roll is centred near zero and the vertical one points up, as y grows
		// downward: a roll of 7 gives vx 200, a roll of 3 gives vy -300.
		const float vx = static_cast<float>((Math::Rand() % 10 - 5) * 100);
		const float vy = static_cast<float>(-(Math::Rand() % 10) * 100);
		vel.set(vx, vy);
		if (!piece)
			continue;
		piece->SetAnimation(i < PIECES_A ? ANIM_PIECE_A : ANIM_PIECE_B, -1, true);
		piece->SetPosition(m_posX, m_posY, 0.0f);
		piece->m_visible = true;
	}
}

// Moves a piece by the mean of its speeds before and after gravity, which keeps the arc the same
// at different frame rates. With vy -300 and dt 0.02 the new speed is -280 and the step is -290 *
// 0.02 = -5.8. False means it is gone or was never made.
bool CDog::PieceLoop(AnimObject2D* piece, irr::core::vector2d<float>& vel, float dt)
{
	const irr::core::vector2d<float> old = vel;
	vel.Y += kPieceGravity * dt;
	if (!piece)
		return false;
	const float nextY = piece->m_posY + (old.Y + vel.Y) / 2.0f * dt;
	if (nextY >= kPiecesVanishY)
	{
		piece->m_visible = false;
		return false;
	}
	piece->SetPosition(piece->m_posX + (old.X + vel.X) / 2.0f * dt, nextY, 0.0f);
	return true;
}

bool CDog::FlyPieces(float ms)
{
	const float dt = ms / 1000.0f;
	bool flying = false;
	// The |= calls PieceLoop for each piece even when an earlier one already answered true; a
	// short-circuiting || would freeze the rest in the air.
	for (int i = 0; i < PIECES_A; ++i)
		flying |= PieceLoop(m_apPieceA[i], m_avPieceVelA[i], dt);
	for (int i = 0; i < PIECES_B; ++i)
		flying |= PieceLoop(m_apPieceB[i], m_avPieceVelB[i], dt);
	return flying;
}

CDog* CDog::CastPointer(CStateMachine* machine)
{
	return CastByTag<CDog>(machine, TAG);
}

// ---------------------------------------------------------------------------------------------
// Transition checks

namespace
{

CState* ToHurt(CStateMachine* m)
{
	return CDog::CastPointer(m)->HasAttacker() ? CDogHurt::GetSingletonPtr() : nullptr;
}

CState* ToBite(CStateMachine* m)
{
	return CDog::CastPointer(m)->IfChangeToBite() ? CDogBiting::GetSingletonPtr() : nullptr;
}

CState* ToWaitAlways(CStateMachine*)
{
	return CDogWaiting::GetSingletonPtr();
}

// Needs 500 ms since the last hurt, a target within both run distances and ground left ahead. A
// hero in snapping range also gives null, which leaves the choice to WaitingToHop.
CState* WaitingToRun(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	if (Now() - dog->m_uHurtEndTime <= kRunAfterHurt - 1)
		return nullptr;
	const float dx = dog->CalcDisWithHeroX(dog->m_nTargetHero), dy = dog->CalcDisWithHeroY(dog->m_nTargetHero);
	if (!(dx <= CDog::DOG_DISTANCE_START_TO_RUN_X && dy <= CDog::DOG_DISTANCE_START_TO_RUN_Y))
		return nullptr;
	if (dog->IfOutOfRegion() || dog->IfChangeToHop())
		return nullptr;
	return CDogRunning::GetSingletonPtr();
}

CState* WaitingToHop(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	if (!dog->IfChangeToHop())
		return nullptr;
	// Two rolls in three snap at once. The third runs instead, unless the dog is at the end of its
	// ground, where running is no choice and it snaps as well.
	if (Math::Rand() % 3 != 0)
		return CDogHopping::GetSingletonPtr();
	return dog->IfOutOfRegion() ? static_cast<CState*>(CDogHopping::GetSingletonPtr()) : CDogRunning::GetSingletonPtr();
}

CState* RunningToHop(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	// The range test comes before the one-in-five roll, so the target is updated even when the
	// roll fails, and no roll is spent with nobody near.
	if (dog->m_aframe > 3 && dog->IfChangeToHop() && Math::Rand() % 5 == 0)
		return CDogHopping::GetSingletonPtr();
	return nullptr;
}

CState* RunningToWait(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	if (dog->IfOutOfRegion())
	{
		level_trace("level: dog %d stops at the end of its ground at (%.0f, %.0f)\n", dog->m_ID, dog->m_posX, dog->m_posY);
		return CDogWaiting::GetSingletonPtr();
	}
	// The dog keeps chasing while any hero is near in either axis.
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (dog->CalcDisWithHeroX(i) < CDog::DOG_DISTANCE_START_TO_RUN_X ||
			dog->CalcDisWithHeroY(i) < CDog::DOG_DISTANCE_START_TO_RUN_Y)
			return nullptr;
	return CDogWaiting::GetSingletonPtr();
}

CState* AnimEndedToWait(CStateMachine* m)
{
	return CDog::CastPointer(m)->HasEnded() ? CDogWaiting::GetSingletonPtr() : nullptr;
}

CState* HurtToDie(CStateMachine* m)
{
	return CDog::CastPointer(m)->IsDead() ? CDogToDie::GetSingletonPtr() : nullptr;
}

CState* HurtToWait(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	// A dog without hit points is left to HurtToDie. The time stamp is written only when the dog
	// really leaves the hurt state, and WaitingToRun counts from it.
	if (dog->GetHP() <= 0 || !dog->HasEnded())
		return nullptr;
	dog->m_uHurtEndTime = Now();
	return CDogWaiting::GetSingletonPtr();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// States

CDogInit::CDogInit()
{
	AddCheck(ToWaitAlways);
}

void CDogInit::Enter(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	dog->SetV(0.0f, 0.0f);
	// Gravity set here stays in force through waiting, running and the rest, because those states
	// change only speeds. Burst clears it.
	dog->SetA(0.0f, kDogGravity);
	PlayOneShot("SFX/BENJI");
}

void CDogInit::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDogInit::Exit(CStateMachine*) {}

CDogWaiting::CDogWaiting()
{
	AddCheck(ToHurt);
	AddCheck(ToBite);
	AddCheck(WaitingToRun);
	AddCheck(WaitingToHop);
}

void CDogWaiting::Enter(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	dog->SetAnimation(CDog::ANIM_WAIT, -1, true);
	dog->ResetVX();
	// Without this test a missing target would read as x 0 and turn the dog that way.
	if (MainPlayer(dog->m_nTargetHero))
		dog->FaceTowardX(HeroX(dog->m_nTargetHero));
}

void CDogWaiting::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDogWaiting::Exit(CStateMachine*) {}

CDogRunning::CDogRunning()
{
	AddCheck(ToHurt);
	AddCheck(ToBite);
	AddCheck(RunningToHop);
	AddCheck(RunningToWait);
}

void CDogRunning::Enter(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	dog->SetAnimation(CDog::ANIM_RUN, -1, true);
	const float heroX = HeroX(dog->m_nTargetHero);
	dog->FaceTowardX(heroX);
	// At equal x the dog runs left, which agrees with the way FaceTowardX turns it.
	const float vx = static_cast<float>(dog->m_posX < heroX ? CDog::DOG_RUN_SPEED_X : -CDog::DOG_RUN_SPEED_X);
	dog->SetV(vx, static_cast<float>(CDog::DOG_RUN_SPEED_Y));
	PlayOneShot("SFX/LASSIE");
}

void CDogRunning::Update(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	// The course is corrected only between strides and only with no hero in snapping range, so a
	// dog that has come close runs straight on past him.
	if (dog->m_aframe > 4 && !dog->IfChangeToHop())
	{
		// A new stride: the dog turns toward its hero; right above or below him it stands.
		dog->SetAnimation(CDog::ANIM_RUN, 1, true);
		const float heroX = HeroX(dog->m_nTargetHero);
		float vx = 0.0f;
		if (dog->m_posX < heroX)
		{
			dog->SetFace2(false, true);
			vx = static_cast<float>(CDog::DOG_RUN_SPEED_X);
		}
		else if (dog->m_posX > heroX)
		{
			dog->SetFace2(true, true);
			vx = static_cast<float>(-CDog::DOG_RUN_SPEED_X);
		}
		dog->GetV().X = vx;
	}
	// Comes after the turn because IfOutOfRegion looks at the end the dog now faces.
	if (dog->IfOutOfRegion())
		dog->ResetVX();
	dog->HurtTouchedHeroes();
	CActorState::Update(m);
}

void CDogRunning::Exit(CStateMachine*) {}

CDogHopping::CDogHopping()
{
	AddCheck(ToHurt);
	AddCheck(AnimEndedToWait);
	AddCheck(ToBite);
}

void CDogHopping::Enter(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	dog->SetAnimation(CDog::ANIM_HOP, 1, true);
	dog->ResetVX();
	PlayOneShot("SFX/BONEBITE");
}

void CDogHopping::Update(CStateMachine* m)
{
	CDog::CastPointer(m)->HurtTouchedHeroes();
	CActorState::Update(m);
}

void CDogHopping::Exit(CStateMachine*) {}

CDogBiting::CDogBiting()
{
	// No hurt check here: once begun, a bite runs to the end of its animation.
	AddCheck(AnimEndedToWait);
}

void CDogBiting::Enter(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	CWormBase* hero = MainPlayer(dog->m_nTargetHero);
	dog->SetAnimation(CDog::ANIM_BITE, 1, true);
	if (hero)
	{
		AttackHero(hero, dog, 4);
		// The dog jumps to the hero's x but keeps its own height, so the bite lines up under the
		// hanging hero.
		dog->SetPosition(hero->m_posX, dog->m_posY, 0.0f);
	}
	dog->ResetVX();
	PlayOneShot("SFX/RINTINTN");
}

void CDogBiting::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDogBiting::Exit(CStateMachine* m)
{
	// Stamped on leaving, so the pause between bites does not include the bite itself.
	CDog::CastPointer(m)->m_uBiteEndTime = Now();
}

CDogHurt::CDogHurt()
{
	AddCheck(HurtToDie);
	AddCheck(HurtToWait);
}

void CDogHurt::Enter(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	// A copy is needed, because CleanAttackerInfo below wipes the dog's own record while the
	// attacker is still used for turning and bonuses.
	const AttackerInfo hit = dog->GetAttackerInfo(0);
	dog->SetHP(dog->GetHP() - hit.m_damage);
	dog->CleanAttackerInfo();
	dog->SetAnimation(CDog::ANIM_HURT, 2, true);
	dog->ResetVX();
	// The flag is set for an attacker on the right, so the dog turns its back to whoever hit it.
	if (hit.m_pAttacker)
		dog->SetFace2(dog->m_posX < hit.m_pAttacker->m_posX, true);
	dog->ThrowHPBonuses(hit.m_pAttacker);
	PlayOneShot("SFX/DOGGYCRY");
}

void CDogHurt::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDogHurt::Exit(CStateMachine*) {}

CDogToDie::CDogToDie() {}

void CDogToDie::Enter(CStateMachine* m)
{
	CDog::CastPointer(m)->Burst();
}

void CDogToDie::Update(CStateMachine* m)
{
	CDog* dog = CDog::CastPointer(m);
	const bool flying = dog->FlyPieces(static_cast<float>(GameClockStep()));
	CActorState::Update(m);
	// The state has no checks and so no successor; disabling the dog after its last piece has
	// vanished is what ends it.
	if (!flying)
		dog->m_bDisabled = true;
}

void CDogToDie::Exit(CStateMachine*) {}
