/*
 * Runs a bungee-jumping hero as a loop of phases: drop, fall, stretch, bottom, rise, slow, top and
 * drop again, until a worn rope snaps or a bite ends the try. CBungeeWorm::Update handles wall
 * hits, rope wear and the bitten hero's two pieces, then calls CActor::Update.
 * CWormStateBungee::Update takes input, ends bounces and kicks, and only then steps the phase and
 * lets the second hero catch up. The two classes share the hero's m_nPhase, speed, acceleration
 * and timers, so each phase change must leave values that the next phase can start from.
 */
#include "CBungeeWorm.h"

#include "ActorFamily.h"
#include "CApplication.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "DebugFlags.h"
#include "CZovo.h"
#include "FadeInOut.h"
#include "GameClock.h"
#include "Keyboard.h"
#include "Math.h"
#include "Root.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <algorithm>
#include <cmath>

const char* const CBungeeWorm::FLY_SPRITE = "data/2d/lv_bungee/zov_fly.bsprite";
const char* const CBungeeWorm::INDICATOR_SPRITE = "data/2d/indicator.bsprite";

namespace Bungee
{
int StepMs()
{
	return static_cast<int>(GameClockStep());
}

bool BoxesTouch(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

// Counts from 0, also when there is no level; the traces add 1.
int Round()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->m_round : 0;
}

void PlayOuch(int r)
{
	static const char* const kOuch[4] = {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5"};
	// The double remainder keeps the index in 0 to 3 for a negative r too: -3 % 4 is -3, plus 4 is
	// 1, so OUCH1 plays.
	ActorFamily::PlayOneShot(kOuch[((r % 4) + 4) % 4]);
}
} // namespace Bungee

namespace
{

// The rope's marks: where the drop turns into the fall, where the stretch starts and ends.
constexpr float kDropEndY = 2378.0f;
// Braking from here over 2028 px ends at 6772 + 2028 = 8800, which is kBottomY. The upper end
// matches it: 2378 - 2028 = 350, which is kTopY.
constexpr float kStretchStartY = 6772.0f;
constexpr float kBottomY = 8800.0f;
constexpr float kTopY = 350.0f;
constexpr float kMouthY = 9110.0f;
constexpr float kRopeSpeed = 2850.0f;
constexpr float kBrakeDistance = 4056.0f; // twice the 2028 px the rope brakes over
// Falling from 350 to 2378 at this rate gives sqrt(2 * 2000 * 2028), about 2848, so the drop hands
// over to the fall at almost kRopeSpeed.
constexpr float kGravity = 2000.0f;

// Yields null for a null machine or one of another type; the state's methods then do nothing.
CBungeeWorm* Hero(CStateMachine* machine)
{
	return machine ? dynamic_cast<CBungeeWorm*>(machine) : nullptr;
}

// Zero counts as negative. IsHitWall has set the bounce direction to 1 or -1 before this is used
// on it.
float Sign(float v)
{
	return v > 0.0f ? 1.0f : -1.0f;
}

FadeInOut* ScreenFade()
{
	Root* root = Root::GetSingletonPtr();
	CApplication* app = root ? root->GetApplication() : nullptr;
	return app ? app->GetFade() : nullptr;
}

// The other hero of a two-player duel: index 1 for the hero with index 0, else index 0.
CBungeeWorm* OtherHero(const CBungeeWorm* hero)
{
	return dynamic_cast<CBungeeWorm*>(ActorFamily::MainPlayer(hero->m_playerIndex == 0 ? 1 : 0));
}

void SetAnim(CActor* actor, int anim, bool endless)
{
	actor->SetAnimation(anim, endless ? -1 : 1, true);
}

} // namespace

CBungeeWorm::CBungeeWorm()
{
	m_type = static_cast<MZ_MESSAGE_TAG>(Bungee::HERO_TAG);
	m_vBounceDir.set(0.0f, 0.0f);
	m_bRivalDown = false;
	CBungeeWorm::Init();
}

CBungeeWorm::~CBungeeWorm()
{
	CBungeeWorm::Release();
}

bool CBungeeWorm::Init()
{
	CWormBase::Init();
	// An existing pool is kept, so a repeated Init does not allocate a second one.
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	m_update = true;
	ResetToInitPos();
	return true;
}

bool CBungeeWorm::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	// A record without a player id (-1) belongs to player 0. Activate replaces the index if the
	// level lists this hero.
	m_playerIndex = record[SLOT_PLAYER_ID] == -1 ? 0 : record[SLOT_PLAYER_ID];
	// Frees the indicator of an earlier call, since the record may be loaded into the same object
	// again.
	delete m_pIndicator;
	m_pIndicator = new AnimObject2D();
	if (!m_pIndicator->Load(INDICATOR_SPRITE, true))
		return false;
	m_pIndicator->m_update = true;
	m_pIndicator->m_visible = true;
	if (!m_FlyAnim.Load(FLY_SPRITE, true))
		return false;
	m_FlyAnim.SetAnimation(ANIM_FLY, -1, true);
	return true;
}

bool CBungeeWorm::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	delete m_pIndicator;
	m_pIndicator = nullptr;
	return true;
}

void CBungeeWorm::Activate()
{
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
	CActor::Activate();
	// The place in the level's player list decides the index. This has to come before the state
	// change, because Enter picks the start x from it.
	if (RunningLevel* level = ActorFamily::Level())
		for (irr::u32 i = 0; i < level->m_mainPlayers.size(); ++i)
			if (level->m_mainPlayers[i] == this)
				m_playerIndex = static_cast<int>(i);
	ChangeState(CWormStateBungee::GetSingletonPtr());
}

void CBungeeWorm::Reset()
{
	// ResetToInitPos leaves this flag alone, so it has to be cleared here or the rope could take
	// no damage in the new round.
	m_bRivalDown = false;
	CActor::Reset();
	ResetToInitPos();
}

void CBungeeWorm::ResetToInitPos()
{
	m_bHalfCut = false;
	m_bInputEnabled = true;
	m_FlyAnim.m_update = false;
	m_FlyAnim.m_visible = false;
	m_nPendingRopeHits = m_nRopeDamage = 0;
	m_nPhaseTime = 0;
	// -1 means no hit yet: the timer stands still and the first wall touch counts at once.
	m_nRopeHitTime = -1;
	m_bTryFaded = false;
	if (RunningLevel* level = ActorFamily::Level())
		level->m_camera.SetCameraMode(Camera::MODE_BUNGEE);
	SetPosition(800.0f, 350.0f, 0.0f);
}

void CBungeeWorm::FillCameraInfo(SCameraPlayer& info) const
{
	info.bungeePhase = m_nPhase;
	info.bungeeCameraOffset = m_fScreenOffset;
	// EndOfTry also sets the damage to the maximum, so this becomes true for a bitten hero as well
	// as for one whose rope wore out.
	info.bungeeFocusState = m_nRopeDamage == Bungee::MAX_ROPE_DAMAGE;
	info.bungeeFocusFlag = m_bHalfCut;
	info.bungeeFocusCount = m_nDeathTime;
}

void CBungeeWorm::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (m_bActive && m_pMsgPool)
		m_pMsgPool->ReceiveMsg(pack);
}

// Not a plain query: it uses up the pending hits and adds one point of wear, however many were
// pending. Once the rival is down the rope wears no further.
bool CBungeeWorm::IsRopeDamaged()
{
	if (m_bRivalDown || m_nPendingRopeHits == 0)
		return false;
	m_nPendingRopeHits = 0;
	m_nRopeDamage = std::min(m_nRopeDamage + 1, static_cast<int>(Bungee::MAX_ROPE_DAMAGE));
	return true;
}

// Returns true in every frame spent at or beyond a wall and points m_vBounceDir away from it.
// Update relies on that direction for the throw back; the wear is limited separately by the hit
// timer.
bool CBungeeWorm::IsHitWall()
{
	if (m_posX <= Bungee::WALL_LEFT)
		m_vBounceDir.X = 1.0f;
	else if (m_posX >= Bungee::WALL_RIGHT)
		m_vBounceDir.X = -1.0f;
	else
		return false;
	m_vBounceDir.Y = 0.0f;
	const int r = Math::Rand();
	if (m_nPhase != PHASE_SNAPPED && m_nPhase != PHASE_OUT)
		Bungee::PlayOuch(r);
	// Wall hits wear the rope at most once in 2000 ms. After a counted hit, a touch 1500 ms later
	// only bounces him, while one at 2001 ms counts again.
	if (m_nRopeHitTime == -1 || m_nRopeHitTime > 2000)
	{
		++m_nPendingRopeHits;
		m_nRopeHitTime = 0;
	}
	if (!IsRopeDamaged())
		return true;
	// A rope already gone is traced no more.
	const bool roped = m_nPhase != PHASE_SNAPPED && m_nPhase != PHASE_OUT;
	if (roped)
		level_trace("level: bungee player %d hits the %s wall in round %d, rope worn %d of %d\n", m_playerIndex,
			m_vBounceDir.X > 0.0f ? "left" : "right", Bungee::Round() + 1, m_nRopeDamage, Bungee::MAX_ROPE_DAMAGE);
	if (m_nRopeDamage >= Bungee::MAX_ROPE_DAMAGE)
	{
		if (roped)
			level_trace("level: bungee player %d's rope gives way in round %d\n", m_playerIndex, Bungee::Round() + 1);
		const float s = Sign(m_vBounceDir.X);
		m_nPhase = PHASE_SNAPPED;
		m_vel.X = 1300.0f * s;
		// The sideways throw is braked to a halt in 1300 / 6500 = 0.2 s, about 130 px from the
		// wall, while he falls with 3000.
		SetA(-6500.0f * s, 3000.0f);
		// Cleared before Update reads it, so Update picks the same 6500 braking and not the weaker
		// one for kicks.
		m_bKicking = false;
		SetAnim(this, ANIM_SNAPPED, true);
	}
	return true;
}

void CBungeeWorm::SetHalfCut()
{
	// The bite lands in each frame the mouth's jaws touch him: one line for the try.
	if (m_nPhase != PHASE_OUT)
		level_trace("level: bungee player %d's rope is bitten through in round %d\n", m_playerIndex,
			Bungee::Round() + 1);
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->PlaySound("SFX/SCREAM4X", 0, false);
	m_bHalfCut = true;
	m_FlyAnim.SetAnimation(ANIM_FLY, -1, true);
	m_FlyAnim.SetPosition(m_posX, m_posY, 0.0f);
	m_FlyAnim.m_update = true;
	m_FlyAnim.m_visible = true;
	// Starts the full 3000 ms that EndOfTry waits; a snapped rope enters the same phase with 2000
	// already on the clock.
	m_nDeathTime = 0;
	SetAnim(this, ANIM_HALF_CUT, false);
	// He flies up and left while the other piece flies up and right. The opposing accelerations
	// stop him after 800 / 2000 = 0.4 s and the piece after 700 / 2500 = 0.28 s; Update then turns
	// both into a straight fall.
	SetV(-800.0f, -800.0f);
	SetA(2000.0f, 2000.0f);
	m_vFlyV.set(700.0f, -700.0f);
	m_vFlyA.set(-2500.0f, 2500.0f);
	m_nPhase = PHASE_OUT;
}

void CBungeeWorm::Update()
{
	// Must be read before the pool is emptied at the end of this method. The flag stays set until
	// the next Reset.
	if (m_pMsgPool && m_pMsgPool->GetMsg(0, static_cast<MZ_MESSAGE_TAG>(Bungee::RIVAL_TAG), -1))
		m_bRivalDown = true;
	const int dt = Bungee::StepMs();
	if (m_nRopeHitTime != -1)
		m_nRopeHitTime += dt;

	if (IsHitWall())
	{
		if (m_nPhase != PHASE_OUT)
		{
			const float s = Sign(m_vBounceDir.X);
			// A hero who hits the wall during a kick is braked more gently and so thrown further:
			// 1300 at 2600 lasts 0.5 s and carries about 325 px, against 130 px at 6500.
			m_acc.X = (m_bKicking ? -2600.0f : -6500.0f) * s;
			m_vel.X = 1300.0f * s;
			if (m_nPhase != PHASE_SNAPPED)
				SetAnim(this, ANIM_HIT, false);
		}
		m_bKicking = false;
		m_bBouncing = true;
		m_bInputEnabled = false;
		m_fBounceSpeed = 0.0f;
		// The bounce ends when this passes 300, so it lasts about 600 ms. Input comes back once it
		// passes 200, about 500 ms after the hit.
		m_nBounceTime = -300;
	}

	if (m_bHalfCut)
	{
		const float t = static_cast<float>(dt) / 1000.0f;
		// The second piece is moved by hand with v * t + a * t * t / 2. The position has to use
		// the old speed, so the speed is advanced afterwards.
		m_FlyAnim.SetPosition(m_FlyAnim.m_posX + m_vFlyV.X * t + 0.5f * m_vFlyA.X * t * t,
			m_FlyAnim.m_posY + m_vFlyV.Y * t + 0.5f * m_vFlyA.Y * t * t, 0.0f);
		m_vFlyV += m_vFlyA * t;
		// Near the top of the arc both pieces switch to falling straight down at 600. That speed
		// is far above 20, so the switch does not repeat.
		if (m_vel.getLength() < 20.0f)
		{
			SetV(0.0f, 600.0f);
			SetA(0.0f, 300.0f);
			m_vFlyV.set(0.0f, 600.0f);
			m_vFlyA.set(0.0f, 300.0f);
		}
		if (m_posY > kMouthY)
		{
			SetV(0.0f, 0.0f);
			SetA(0.0f, 0.0f);
			SetAnim(this, ANIM_INTO_MOUTH, false);
			m_FlyAnim.SetAnimation(ANIM_INTO_MOUTH, 1, true);
			// Ends the flight of the pieces; the focus flag in FillCameraInfo drops with it. The
			// phase stays PHASE_OUT, so EndOfTry keeps counting.
			m_bHalfCut = false;
		}
	}

	m_FlyAnim.Update(static_cast<float>(dt));
	if (ActorFamily::MainPlayerCount() == 2)
		UpdateIndicator(static_cast<float>(dt));
	CActor::Update();
	// Emptied after each update, so a message is seen by one Update at most.
	if (m_pMsgPool)
		m_pMsgPool->CleanMsgPool();
}

void CBungeeWorm::Draw()
{
	m_FlyAnim.Draw();
	if (ActorFamily::MainPlayerCount() == 2)
		DrawIndicator();
	CActor::Draw();
}

// Marks the hero with a ring while he is in view, and with a turned arrow on the edge of the view
// while he is not.
void CBungeeWorm::UpdateIndicator(float dt)
{
	RunningLevel* level = ActorFamily::Level();
	if (!m_pIndicator || !level)
		return;
	// Keeps the index inside 0 to 3 for the animation tables.
	const int index = std::min(std::max(m_playerIndex, 0), 3);
	const Camera& camera = level->m_camera;
	if (camera.IsInCamera(this))
	{
		m_pIndicator->SetPosition(m_posX, m_posY, 0.0f);
		// Switches off the rotation that the arrow may have left, since both share one sprite.
		m_pIndicator->GetRenderFX().m_flags &= ~static_cast<irr::u32>(RenderFX::RFX_ROTATE);
		// The animation is set only on a change; setting it every frame would keep starting it
		// again.
		if (m_pIndicator->m_anim != Bungee::WORM_INDICATOR_RING_ANIM_ID[index])
			m_pIndicator->SetAnimation(Bungee::WORM_INDICATOR_RING_ANIM_ID[index], -1, true);
	}
	else
	{
		// Where the ray from the view's centre toward the hero leaves the view.
		const irr::core::rect<float> view = camera.GetCameraRect();
		const irr::core::vector2d<float> c((view.UpperLeftCorner.X + view.LowerRightCorner.X) / 2.0f,
			(view.UpperLeftCorner.Y + view.LowerRightCorner.Y) / 2.0f);
		const irr::core::vector2d<float> d(m_posX - c.X, m_posY - c.Y);
		const float hw = (view.LowerRightCorner.X - view.UpperLeftCorner.X) / 2.0f;
		const float hh = (view.LowerRightCorner.Y - view.UpperLeftCorner.Y) / 2.0f;
		float k = 1.0f;
		if (d.X != 0.0f || d.Y != 0.0f)
		{
			// k scales the ray to the nearer edge. With half sizes 400 and 300 and the hero at
			// (800, 300) from the centre, kx is 0.5 and ky is 1, so the arrow sits at (400, 150)
			// on the right edge. The 1e30 stands for an edge the ray never meets and avoids a
			// division by zero.
			const float kx = d.X != 0.0f ? hw / std::fabs(d.X) : 1e30f;
			const float ky = d.Y != 0.0f ? hh / std::fabs(d.Y) : 1e30f;
			k = std::min(kx, ky);
		}
		const irr::core::vector2d<float> at(c.X + d.X * k, c.Y + d.Y * k);
		const float angle = static_cast<float>(d.getAngle());
		m_pIndicator->SetPosition(at.X, at.Y, 0.0f);
		RenderFX& fx = m_pIndicator->GetRenderFX();
		fx.m_pivotX = at.X;
		fx.m_pivotY = at.Y;
		irr::core::quaternion q;
		// Irrlicht's getAngle gives degrees, with 90 for a vector of negative y, so a hero
		// straight above leaves the arrow unturned.
		q.fromAngleAxis((angle - 90.0f) * irr::core::DEGTORAD, irr::core::vector3df(0.0f, 0.0f, -1.0f));
		fx.SetRotate(q);
		if (m_pIndicator->m_anim != Bungee::WORM_INDICATOR_ARROW_ANIM_ID[index])
			m_pIndicator->SetAnimation(Bungee::WORM_INDICATOR_ARROW_ANIM_ID[index], -1, true);
	}
	m_pIndicator->Update(dt);
}

void CBungeeWorm::DrawIndicator()
{
	if (m_pIndicator)
		m_pIndicator->Draw();
}

// -----------------------------------------------------------------------------------------------
// The state

void CWormStateBungee::Enter(CStateMachine* machine)
{
	CBungeeWorm* hero = Hero(machine);
	if (!hero)
		return;
	hero->m_nPhase = CBungeeWorm::PHASE_DROP;
	hero->m_bKicking = hero->m_bFaceRightKey = hero->m_bKickEndedAtTop = hero->m_bBouncing = false;
	// A held flag stands for speed that its release takes back, so none may survive into a new try
	// that starts at rest.
	hero->m_bUpHeld = hero->m_bDownHeld = hero->m_bLeftHeld = hero->m_bRightHeld = false;
	hero->m_nPhaseTime = hero->m_nBounceTime = 0;
	hero->m_fScreenOffset = 50.0f;
	hero->SetFace2(false, true);
	SetAnim(hero, CBungeeWorm::ANIM_FALL, true);
	hero->SetA(0.0f, kGravity);
	hero->SetV(0.0f, 0.0f);
	// Player 1 hangs 300 px to the left of the other start, which replaces the common position
	// from ResetToInitPos.
	hero->SetPosition(hero->m_playerIndex == 1 ? 500.0f : 800.0f, 350.0f, 0.0f);
}

void CWormStateBungee::Update(CStateMachine* machine)
{
	CBungeeWorm* hero = Hero(machine);
	if (!hero)
		return;
	const int dt = Bungee::StepMs();
	const int phase = hero->m_nPhase;
	// Once the rope has snapped or the try is over, the keys no longer move him.
	if (phase != CBungeeWorm::PHASE_SNAPPED && phase != CBungeeWorm::PHASE_OUT)
		MoveWormAndCamera(machine, dt);

	// The throw back.
	if (hero->m_bBouncing)
	{
		hero->m_nBounceTime += dt;
		if (hero->m_nBounceTime > 200)
			hero->m_bInputEnabled = true;
		if (hero->HasEnded())
			SetAnim(hero, hero->m_vel.Y < 0.0f ? CBungeeWorm::ANIM_RISE : CBungeeWorm::ANIM_FALL, true);
		// Stops the throw when it has almost died down; otherwise the braking would pull him back
		// to the wall. A long frame can step over this narrow range, and the end of the bounce
		// below then clears the speed.
		if (std::abs(static_cast<int>(hero->m_vel.X)) <= 49)
			hero->m_vel.X = hero->m_acc.X = 0.0f;
		if (hero->m_nBounceTime > 300)
		{
			hero->m_bBouncing = false;
			hero->m_bInputEnabled = true;
			hero->m_vel.X = hero->m_acc.X = 0.0f;
			const int p = hero->m_nPhase;
			// A wall hit sets both factors to 0 and so leaves the vertical speed as it is.
			if (p == CBungeeWorm::PHASE_FALL || p == CBungeeWorm::PHASE_RISE)
				hero->m_vel.Y -= hero->m_fBounceSpeed * hero->m_vBounceDir.Y;
			// The phases left out here play animations of their own that must not be replaced.
			if (p != CBungeeWorm::PHASE_TOP && p != CBungeeWorm::PHASE_BOTTOM && p != CBungeeWorm::PHASE_SNAPPED &&
				p != CBungeeWorm::PHASE_OUT)
				SetAnim(hero, hero->m_vel.Y < 0.0f ? CBungeeWorm::ANIM_RISE : CBungeeWorm::ANIM_FALL, true);
		}
	}

	// The end of a kick (phase 6 ends its kicks in its own step).
	if (hero->m_bKicking && hero->m_nPhase != CBungeeWorm::PHASE_TOP && hero->m_vel.X >= -40.0f &&
		hero->m_vel.X <= 40.0f)
	{
		hero->m_bKicking = false;
		hero->m_bInputEnabled = true;
		// The acceleration has to go with the speed, or the brake of the kick would start to drive
		// him backwards.
		hero->m_vel.X = hero->m_acc.X = 0.0f;
		const int p = hero->m_nPhase;
		level_trace("level: bungee player %d's kick ends %s at (%.0f, %.0f) in round %d\n", hero->m_playerIndex,
			p == CBungeeWorm::PHASE_BOTTOM ? "at the bottom" : (p == CBungeeWorm::PHASE_OUT ? "as he falls" : "in the air"),
			hero->m_posX, hero->m_posY, Bungee::Round() + 1);
		if (p == CBungeeWorm::PHASE_OUT)
			SetAnim(hero, CBungeeWorm::ANIM_RISE, true);
		else if (p >= CBungeeWorm::PHASE_DROP && p <= CBungeeWorm::PHASE_STRETCH)
			SetAnim(hero, CBungeeWorm::ANIM_FALL, true);
		else if (p == CBungeeWorm::PHASE_BOTTOM)
		{
			// Returns at once because PhaseStep would call BottomStep again and count this frame's
			// time twice.
			BottomStep(hero, dt);
			return;
		}
		else
			SetAnim(hero, CBungeeWorm::ANIM_RISE, true);
	}

	PhaseStep(hero, dt);
	// Comes after PhaseStep so that the phase and speed copied from the lead hero stand for the
	// next frame.
	ChaseCamera(machine);
	CActorState::Update(machine);
}

// Holds him for 1000 ms from the moment the stretch ended, then sends him up at full rope speed
// without acceleration.
void CWormStateBungee::BottomStep(CBungeeWorm* hero, int dt)
{
	hero->m_nPhaseTime += dt;
	if (hero->m_nPhaseTime > 1000)
	{
		hero->m_nPhase = CBungeeWorm::PHASE_RISE;
		SetAnim(hero, CBungeeWorm::ANIM_RISE, true);
		hero->m_acc.Y = 0.0f;
		hero->m_vel.Y = -kRopeSpeed;
	}
}

// Makes at most one phase change a frame, mostly by height, with speed and time as further
// triggers. Each change sets the vertical motion that the new phase needs.
void CWormStateBungee::PhaseStep(CBungeeWorm* hero, int dt)
{
	const float y = hero->m_posY;
	switch (hero->m_nPhase)
	{
	case CBungeeWorm::PHASE_DROP:
		if (y > kDropEndY)
		{
			hero->m_nPhase = CBungeeWorm::PHASE_FALL;
			hero->m_acc.Y = 0.0f;
		}
		break;
	case CBungeeWorm::PHASE_FALL:
		if (y > kStretchStartY)
		{
			hero->m_nPhase = CBungeeWorm::PHASE_STRETCH;
			hero->m_vel.Y = kRopeSpeed;
			// v * v / (2 * d) is 2850 * 2850 / 4056, about 2003, which stops him in 2028 px and
			// about 1.4 s. The speed is set exactly first, since this braking only fits
			// kRopeSpeed.
			hero->m_acc.Y = -(kRopeSpeed * kRopeSpeed) / kBrakeDistance;
		}
		break;
	case CBungeeWorm::PHASE_STRETCH:
		if (hero->m_vel.Y < 50.0f || y > kBottomY)
		{
			// A shift held in the stretch moves where the rope stops him.
			level_trace("level: bungee player %d stops at the rope's end at y %.0f in round %d\n", hero->m_playerIndex, y,
				Bungee::Round() + 1);
			hero->m_nPhase = CBungeeWorm::PHASE_BOTTOM;
			hero->m_vel.Y = hero->m_acc.Y = 0.0f;
			hero->m_nPhaseTime = 0;
			SetAnim(hero, CBungeeWorm::ANIM_BOTTOM, false);
			ActorFamily::PlayOneShot("SFX/GRUNT2");
		}
		break;
	case CBungeeWorm::PHASE_BOTTOM:
		BottomStep(hero, dt);
		break;
	case CBungeeWorm::PHASE_RISE:
		if (y < kDropEndY)
		{
			hero->m_nPhase = CBungeeWorm::PHASE_SLOW;
			hero->m_vel.Y = -kRopeSpeed;
			// The same braking turned round: from 2378 upwards it brings him to rest near 350.
			hero->m_acc.Y = (kRopeSpeed * kRopeSpeed) / kBrakeDistance;
		}
		break;
	case CBungeeWorm::PHASE_SLOW:
		if (ActorFamily::MainPlayerCount() == 2)
		{
			// The first hero up waits at the top for the other one.
			if (hero->m_vel.Y > -50.0f || y < kTopY)
			{
				hero->SetV(0.0f, 0.0f);
				hero->SetA(0.0f, 0.0f);
				hero->m_bKickEndedAtTop = false;
				hero->m_bInputEnabled = false;
				CBungeeWorm* other = OtherHero(hero);
				// While the other hero still rises, this one stays in PHASE_SLOW at zero speed and
				// repeats the test each frame. The turn starts once the other has stopped or is
				// moving down.
				if (!other || other->m_vel.Y >= 0.0f)
				{
					hero->m_nPhaseTime = 0;
					SetAnim(hero, CBungeeWorm::ANIM_TURN, false);
					hero->m_nPhase = CBungeeWorm::PHASE_TOP;
				}
			}
		}
		else if (hero->m_vel.Y > -50.0f || y < kTopY)
		{
			level_trace("level: bungee player %d turns at the top at y %.0f in round %d\n", hero->m_playerIndex, y,
				Bungee::Round() + 1);
			hero->m_nPhase = CBungeeWorm::PHASE_TOP;
			SetAnim(hero, CBungeeWorm::ANIM_TURN, false);
			hero->m_vel.Y = 0.0f;
			hero->m_bKickEndedAtTop = false;
			hero->m_nPhaseTime = 0;
		}
		break;
	case CBungeeWorm::PHASE_TOP:
		hero->m_nPhaseTime += dt;
		if (hero->m_bKicking && hero->m_vel.X >= -40.0f && hero->m_vel.X <= 40.0f)
		{
			// The kick at the top ends his wait there: he drops at once.
			level_trace("level: bungee player %d's kick ends at the top at (%.0f, %.0f) in round %d\n", hero->m_playerIndex,
				hero->m_posX, y, Bungee::Round() + 1);
			hero->m_bKickEndedAtTop = true;
			hero->m_bInputEnabled = true;
			hero->m_bKicking = false;
			hero->m_vel.X = 0.0f;
			hero->SetA(0.0f, kGravity);
			SetAnim(hero, CBungeeWorm::ANIM_FALL, true);
			hero->m_nPhase = CBungeeWorm::PHASE_DROP;
		}
		else if (!hero->m_bKickEndedAtTop && hero->m_nPhaseTime > 500)
		{
			// Without a finished kick he drops after 500 ms. A kick still under way then goes on
			// into the drop and is ended by the general check in Update.
			SetAnim(hero, CBungeeWorm::ANIM_FALL, true);
			hero->m_nPhase = CBungeeWorm::PHASE_DROP;
			hero->m_acc.Y = kGravity;
			hero->m_bInputEnabled = true;
		}
		break;
	case CBungeeWorm::PHASE_SNAPPED:
		// Caps the fall at about rope speed by ending the acceleration, not by cutting the speed.
		if (hero->m_vel.Y > kRopeSpeed)
			hero->SetA(0.0f, 0.0f);
		if (y > kMouthY)
		{
			hero->SetV(0.0f, 0.0f);
			hero->SetA(0.0f, 0.0f);
			SetAnim(hero, CBungeeWorm::ANIM_INTO_MOUTH, false);
			// Leaves about 1000 ms until EndOfTry closes the try at 3000. It also passes the 1500
			// mark, so a single player's fade begins with the next step.
			hero->m_nDeathTime = 2000;
			hero->m_nPhase = CBungeeWorm::PHASE_OUT;
			ActorFamily::PlayOneShot("SFX/DRIP5");
		}
		break;
	default:
		EndOfTry(hero, dt);
		break;
	}
}

// Runs each frame in PHASE_OUT. After 3000 ms it disables the hero, and it asks for a new round
// only if an active rival is found whose rope is not yet worn to its maximum.
void CWormStateBungee::EndOfTry(CBungeeWorm* hero, int dt)
{
	hero->m_nDeathTime += dt;
	hero->m_nRopeDamage = Bungee::MAX_ROPE_DAMAGE;
	const int players = ActorFamily::MainPlayerCount();
	// The screen darkens once per try: a fade started again every frame would never progress.
	if (players == 1 && hero->m_nDeathTime > 1500 && !hero->m_bTryFaded)
	{
		hero->m_bTryFaded = true;
		if (FadeInOut* fade = ScreenFade())
			fade->fadeOut(1000);
	}
	if (hero->m_nDeathTime <= 3000)
		return;
	hero->m_nDeathTime = 0;
	hero->m_bDisabled = true;
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return;
	CZovo* rival = nullptr;
	const irr::core::array<CActor*>& active = level->GetActiveActorList();
	for (irr::u32 i = 0; i < active.size() && !rival; ++i)
		if (active[i]->m_classID == CZovo::CLASS_NUMBER)
			rival = dynamic_cast<CZovo*>(active[i]);
	const bool again = rival && rival->m_nRopeDamage != rival->m_nRopeDamageMax;
	level_trace("level: bungee player %d's try is over in round %d%s\n", hero->m_playerIndex, Bungee::Round() + 1,
		again ? ", the round starts again" : "");
	if (!again)
		return;
	level->m_bResetRound = true;
	for (int i = 0; i < players; ++i)
	{
		CBungeeWorm* other = dynamic_cast<CBungeeWorm*>(ActorFamily::MainPlayer(i));
		if (!other || other == hero || other->m_bDisabled)
			continue;
		// Another hero who is also going down is closed along with this one, so his timer does not
		// ask for a second restart. One whose time runs out in this same step, such as 2990 + 16
		// ms, is left to finish by himself.
		if ((other->m_nPhase == CBungeeWorm::PHASE_SNAPPED || other->m_nPhase == CBungeeWorm::PHASE_OUT) &&
			other->m_nDeathTime + dt <= 3000)
		{
			other->m_nDeathTime = 0;
			other->m_bDisabled = true;
		}
	}
	if (FadeInOut* fade = ScreenFade())
		fade->fadeIn(500);
}

// Turns the keys into speed. Each vertical shift adds a fixed speed once when it starts and takes
// the same amount back when it ends, so the speed of the phase itself is preserved.
void CWormStateBungee::MoveWormAndCamera(CStateMachine* machine, int dt)
{
	CBungeeWorm* hero = Hero(machine);
	Keyboard* keys = hero ? hero->GetKeyboard() : nullptr;
	if (!keys)
		return;
	// The view offset moves at 200 px a second. From its start of 50 it reaches the upper limit of
	// 200 in 0.75 s and the lower limit of -50 in 0.5 s.
	const float shift = 200.0f * static_cast<float>(dt) / 1000.0f;
	if (hero->m_bUpHeld)
		hero->m_fScreenOffset += shift;
	if (hero->m_bDownHeld)
		hero->m_fScreenOffset -= shift;

	const bool input = hero->m_bInputEnabled;
	if (input)
	{
		if (keys->IsKeyDown(GAME_KEY_RIGHT))
		{
			hero->m_vel.X = 600.0f;
			hero->m_bRightHeld = true;
			hero->SetFace2(true, true);
			hero->m_bFaceRightKey = true;
		}
		if (keys->IsKeyDown(GAME_KEY_LEFT))
		{
			// Checked after the right key, so left wins when both are down.
			hero->m_vel.X = -600.0f;
			hero->m_bLeftHeld = true;
			hero->SetFace2(false, true);
			hero->m_bFaceRightKey = false;
		}
	}

	const int phase = hero->m_nPhase;
	const bool down = keys->IsKeyDown(GAME_KEY_DOWN), up = keys->IsKeyDown(GAME_KEY_UP);
	if (ActorFamily::MainPlayerCount() >= 2)
	{
		CWormBase* p0 = ActorFamily::MainPlayer(0);
		CWormBase* p1 = ActorFamily::MainPlayer(1);
		// In a duel a shift also ends once the heroes are more than 1100 px apart, so they cannot
		// use it to drift apart without limit.
		const int gap = p0 && p1 ? std::abs(static_cast<int>(p0->m_posY - p1->m_posY)) : 0;
		const bool downPhase = phase == 0 || phase == 1 || phase == 4;
		const bool upPhase = phase == 1 || phase == 4;
		if (down && input && !hero->m_bDownHeld && downPhase)
		{
			hero->m_vel.Y += 600.0f;
			hero->m_bDownHeld = true;
		}
		if (up && input && !hero->m_bUpHeld && upPhase)
		{
			hero->m_vel.Y -= 600.0f;
			hero->m_bUpHeld = true;
		}
		if (input && hero->m_bDownHeld && (!down || gap > 1100) && downPhase)
		{
			hero->m_bDownHeld = false;
			hero->m_fScreenOffset = std::max(hero->m_fScreenOffset, -50.0f);
			hero->m_vel.Y -= 600.0f;
		}
		if (input && hero->m_bUpHeld && (!up || gap > 1100) && upPhase)
		{
			hero->m_bUpHeld = false;
			hero->m_fScreenOffset = std::min(hero->m_fScreenOffset, 200.0f);
			hero->m_vel.Y += 600.0f;
		}
	}
	else
	{
		const bool shiftPhase = phase != CBungeeWorm::PHASE_TOP && phase != CBungeeWorm::PHASE_BOTTOM;
		// A key held at the end of the shift's range starts it again each other frame: only a
		// shift from inside the range is traced.
		if (down && input && !hero->m_bDownHeld && shiftPhase)
		{
			if (hero->m_fScreenOffset > -50.0f)
				level_trace("level: bungee player %d shifts down from offset %.0f in round %d\n", hero->m_playerIndex,
					hero->m_fScreenOffset, Bungee::Round() + 1);
			hero->m_vel.Y += 200.0f;
			hero->m_bDownHeld = true;
		}
		if (up && input && !hero->m_bUpHeld && shiftPhase)
		{
			if (hero->m_fScreenOffset < 200.0f)
				level_trace("level: bungee player %d shifts up from offset %.0f in round %d\n", hero->m_playerIndex,
					hero->m_fScreenOffset, Bungee::Round() + 1);
			hero->m_vel.Y -= 200.0f;
			hero->m_bUpHeld = true;
		}
		if (input && hero->m_bDownHeld && (!down || hero->m_fScreenOffset < -50.0f))
		{
			hero->m_bDownHeld = false;
			hero->m_fScreenOffset = std::max(hero->m_fScreenOffset, -50.0f);
			// Takes back the 200 added at the start, on release of the key or at the limit of the
			// offset.
			hero->m_vel.Y -= 200.0f;
		}
		if ((input && hero->m_bUpHeld && !up) || hero->m_fScreenOffset > 200.0f)
		{
			hero->m_bUpHeld = false;
			hero->m_fScreenOffset = std::min(hero->m_fScreenOffset, 200.0f);
			hero->m_vel.Y += 200.0f;
		}
	}

	if (input)
	{
		if (hero->m_bRightHeld && !keys->IsKeyDown(GAME_KEY_RIGHT))
		{
			hero->m_bRightHeld = false;
			hero->m_vel.X = 0.0f;
		}
		if (hero->m_bLeftHeld && !keys->IsKeyDown(GAME_KEY_LEFT))
		{
			hero->m_bLeftHeld = false;
			hero->m_vel.X = 0.0f;
		}
		// Comes after the release checks, which would otherwise set the speed of a kick begun in
		// the same frame back to 0.
		if (keys->WasKeyPressed(GAME_KEY_SHOOT | GAME_KEY_JUMP | GAME_KEY_WHIP))
		{
			const float s = hero->m_bFaceRightKey ? 1.0f : -1.0f;
			level_trace("level: bungee player %d kicks %s %s at (%.0f, %.0f) in round %d\n", hero->m_playerIndex,
				s > 0.0f ? "right" : "left",
				phase == CBungeeWorm::PHASE_TOP ? "at the top" : (phase == CBungeeWorm::PHASE_BOTTOM ? "at the bottom" : "in the air"),
				hero->m_posX, hero->m_posY, Bungee::Round() + 1);
			if (phase == CBungeeWorm::PHASE_TOP)
			{
				SetAnim(hero, CBungeeWorm::ANIM_KICK, false);
				hero->m_vel.X = 500.0f * s;
			}
			else if (phase == CBungeeWorm::PHASE_BOTTOM)
				hero->m_vel.X = 500.0f * s;
			else
			{
				hero->m_vel.X = 1500.0f * s;
				SetAnim(hero, CBungeeWorm::ANIM_KICK, false);
			}
			// The kick brakes itself: 1500 in the air fades in 1 s over 750 px, while 500 at the
			// top or bottom fades in a third of a second over about 83 px.
			hero->m_acc.X = -1500.0f * s;
			hero->m_bKicking = true;
			// Input stays off until the kick or a bounce ends, so that steering cannot overwrite
			// the kick's speed.
			hero->m_bInputEnabled = false;
		}
	}
}

// In a duel, brings a hero other than player 0 back when he is 500 px or more from the camera, by
// giving him the phase and motion of player 0.
void CWormStateBungee::ChaseCamera(CStateMachine* machine)
{
	CBungeeWorm* hero = Hero(machine);
	RunningLevel* level = ActorFamily::Level();
	if (!hero || !level || ActorFamily::MainPlayerCount() < 2 || hero->m_playerIndex == 0)
		return;
	const float cameraY = static_cast<float>(level->m_camera.GetCameraPosY());
	if (std::fabs(hero->m_posY - cameraY) < 500.0f)
		return;
	CBungeeWorm* lead = dynamic_cast<CBungeeWorm*>(ActorFamily::MainPlayer(0));
	if (!lead)
		return;
	// While the lead hero stands at an end or is out of the game, his motion is no use to copy.
	const int p = lead->m_nPhase;
	if (p == CBungeeWorm::PHASE_TOP || p == CBungeeWorm::PHASE_BOTTOM || p == CBungeeWorm::PHASE_SNAPPED ||
		p == CBungeeWorm::PHASE_OUT)
		return;
	hero->m_nPhase = p;
	// The 100 px/s difference closes the gap. With the camera at 3000, the hero at 3600 and the
	// lead falling at 2850, the hero falls at 2750 and loses 100 px a second on the lead.
	hero->m_vel.Y = lead->m_vel.Y + (cameraY < hero->m_posY ? -100.0f : 100.0f);
	if (p == CBungeeWorm::PHASE_DROP || p == CBungeeWorm::PHASE_STRETCH || p == CBungeeWorm::PHASE_SLOW)
		hero->m_acc.Y = lead->m_acc.Y;
	else if (p == CBungeeWorm::PHASE_FALL || p == CBungeeWorm::PHASE_RISE)
		hero->m_acc.Y = 0.0f;
	if (hero->m_posY < 250.0f)
	{
		// At zero speed the next PhaseStep finds him faster than -50 and treats him as having
		// arrived at the top.
		hero->m_nPhase = CBungeeWorm::PHASE_SLOW;
		hero->m_vel.Y = hero->m_acc.Y = 0.0f;
	}
	else if (hero->m_posY > 8900.0f)
	{
		// At zero speed the next PhaseStep ends the stretch at once and puts him in the bottom
		// phase.
		hero->m_nPhase = CBungeeWorm::PHASE_STRETCH;
		hero->m_vel.Y = hero->m_acc.Y = 0.0f;
	}
}
