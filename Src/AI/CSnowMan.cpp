/*
 * Drives a boss that rises, throws a volley of fireballs, sinks and comes up elsewhere until its
 * hit points run out, then plays a death show and places the gem and the transfer trigger where it
 * died. The stand and fire states take damage first, advance the shared m_uTimer and end in the
 * base Update, while checks registered by the state constructors name the next state. The size of
 * the last volley carries over: it sets how long the snowman then stands and stays under. The
 * fireballs are pooled attach actors with a small state of their own, and only the first
 * m_nFireBallNum of them are drawn and updated.
 */
#include "CSnowMan.h"

#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CGemTransfer.h"
#include "CSoundManager.h"
#include "CTrigger.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

using namespace ActorFamily;

// Defaults, shared by all snowmen, which RefreshLua overwrites from the script table. Times are in
// milliseconds.
int CSnowMan::SNOWMAN_FIRE_TIME = 100;
int CSnowMan::FIRE_INTERVAL_TIME = 100;
int CSnowMan::SNOWMAN_WAIT_TIME_ONE = 1000;
int CSnowMan::SNOWMAN_WAIT_TIME_TWO = 500;
int CSnowMan::SNOWMAN_WAIT_TIME_THREE = 0;
float CSnowMan::FIREBALL_VELOCITY_X = 500.0f;
float CSnowMan::FIREBALL_VELOCITY_Y = 0.0f;
float CSnowMan::FIRST_FIREBALL_OFFSET = 0.0f;
float CSnowMan::SECOND_FIREBALL_OFFSET = -30.0f;
float CSnowMan::THIRD_FIREBALL_OFFSET = 20.0f;
float CSnowMan::SNOWMAN_RANDOM_POS_MIN = 280.0f;
float CSnowMan::SNOWMAN_RANDOM_POS_MAX = 1400.0f;
float CSnowMan::SNOWMAN_RANDOM_POS_Y = 400.0f;

namespace
{

const float kGravity = 2200.0f;
const float kBallOffsetX = 180.0f;
const irr::u32 kBurstUntil = 3999;
const irr::u32 kShowLength = 5000;

CSnowMan* Snowman(CStateMachine* machine)
{
	return CSnowMan::CastPointer(machine);
}

// Leaves the stand state for death, hiding or firing. Death is tested first, so a killing hit that
// also sets m_bHit does not send the snowman under. The animation test is needed because the stand
// time can be 0, which the timer would meet while the snowman is still rising.
CState* ToHide(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	if (snowman->IsDead())
		return CSnowManDie::GetSingletonPtr();
	if (snowman->m_bHit)
		return CSnowManHide::GetSingletonPtr();
	if (snowman->m_uTimer >= snowman->GetStandTime() && snowman->m_anim == CSnowMan::ANIM_STAND)
		return CSnowManFire::GetSingletonPtr();
	return nullptr;
}

CState* OfFire(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	if (snowman->IsDead())
		return CSnowManDie::GetSingletonPtr();
	// The volley lasts the first delay plus one interval per ball: with the defaults, three balls
	// give 100 + 3 * 100 = 400 ms. The 64-bit sum keeps negative or large script values from
	// wrapping against the unsigned timer. A hit ends the volley early.
	const irr::s64 volley =
		static_cast<irr::s64>(CSnowMan::SNOWMAN_FIRE_TIME) + static_cast<irr::s64>(snowman->m_nFireBallNum) * CSnowMan::FIRE_INTERVAL_TIME;
	if (static_cast<irr::s64>(snowman->m_uTimer) > volley || snowman->m_bHit)
	{
		if (snowman->m_nFireBallNum > 0)
			snowman->playSound("SFX/CACKLE2", true);
		return CSnowManHide::GetSingletonPtr();
	}
	return nullptr;
}

CState* ToStand(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	// The timer runs in the hide state only after the sinking animation has ended, so the hide
	// time is spent wholly out of sight.
	return snowman->m_uTimer > snowman->m_uHideTime ? CSnowManStand::GetSingletonPtr() : nullptr;
}

} // namespace

CSnowMan::CSnowMan()
	: m_aFireBall{}, m_nFireBallNum(1), m_uTimer(0), m_uHideTime(0), m_trigger(nullptr), m_gem(nullptr),
	  m_vDeathPos(0.0f, 0.0f), m_bHit(false)
{
	m_type = TAG;
	CSnowMan::Init();
}

CSnowMan::~CSnowMan()
{
	CSnowMan::Release();
}

bool CSnowMan::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_nFireBallNum = 1;
	// The pool must exist before a snowman is constructed, as the constructor comes through here.
	CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr();
	// A repeated Init keeps the balls it has, since the first slot tells whether they were made.
	if (!m_aFireBall[0])
	{
		m_aFireBall[0] = pool->CreateAttachActor();
		m_aFireBall[0]->m_pOwner = this;
		m_aFireBall[0]->m_autoAimMask = 0;
		for (int i = 1; i < FIREBALL_NUM; ++i)
			m_aFireBall[i] = m_aFireBall[0]->Clone();
	}
	RefreshLua();
	m_update = true;
	return true;
}

bool CSnowMan::Release()
{
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor*& ball : m_aFireBall)
	{
		if (ball && pool)
		{
			// An active ball is put to sleep before it goes back to the pool. The slot is cleared
			// even when the pool is gone.
			if (ball->m_bActive)
				ball->InActivate();
			pool->ReleaseAttachActor(ball);
		}
		ball = nullptr;
	}
	return true;
}

void CSnowMan::RefreshLua()
{
	// Runs before the tuning gate below, so each call also refills the hit points to the maximum.
	// Without the script function the current maximum is kept.
	const int hp = HasScriptFunction("actor_maxhp") ? static_cast<int>(GetMaxHPFromLua<float>("SNOWMAN")) : m_maxHP;
	m_maxHP = hp;
	SetHP(hp);

	// One flag for the whole class, in keeping with the static values it guards.
	static bool bLoaded = false;
	const char* table = "snowman_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	SNOWMAN_FIRE_TIME = static_cast<int>(getConfigValue<float>("SNOWMAN_FIRE_TIME", table));
	FIRE_INTERVAL_TIME = static_cast<int>(getConfigValue<float>("FIRE_INTERVAL_TIME", table));
	FIREBALL_VELOCITY_X = getConfigValue<float>("FIREBALL_VELOCITY_X", table);
	FIREBALL_VELOCITY_Y = getConfigValue<float>("FIREBALL_VELOCITY_Y", table);
	FIRST_FIREBALL_OFFSET = getConfigValue<float>("FIRST_FIREBALL_OFFSET", table);
	SECOND_FIREBALL_OFFSET = getConfigValue<float>("SECOND_FIREBALL_OFFSET", table);
	THIRD_FIREBALL_OFFSET = getConfigValue<float>("THIRD_FIREBALL_OFFSET", table);
	SNOWMAN_WAIT_TIME_ONE = static_cast<int>(getConfigValue<float>("SNOWMAN_WAIT_TIME_ONE", table));
	SNOWMAN_WAIT_TIME_TWO = static_cast<int>(getConfigValue<float>("SNOWMAN_WAIT_TIME_TWO", table));
	SNOWMAN_WAIT_TIME_THREE = static_cast<int>(getConfigValue<float>("SNOWMAN_WAIT_TIME_THREE", table));
	SNOWMAN_RANDOM_POS_MIN = getConfigValue<float>("SNOWMAN_RANDOM_POS_MIN", table);
	SNOWMAN_RANDOM_POS_MAX = getConfigValue<float>("SNOWMAN_RANDOM_POS_MAX", table);
	SNOWMAN_RANDOM_POS_Y = getConfigValue<float>("SNOWMAN_RANDOM_POS_Y", table);
}

bool CSnowMan::Init(const short* record)
{
	// The balls are set up from the snowman's own record, and a failure in one of them stops the
	// snowman's setup too.
	for (CAttachActor* ball : m_aFireBall)
		if (!ball || !ball->Init(record))
			return false;
	return CActor::Init(record);
}

void CSnowMan::Reset()
{
	CActor::Reset();
	// With a count of 0 no ball is drawn or updated until the next volley sets it again, and the
	// first stand uses the longest wait.
	m_nFireBallNum = 0;
	for (CAttachActor* ball : m_aFireBall)
		if (ball)
			ball->Reset();
	m_uTimer = 0;
}

void CSnowMan::ResetActorState()
{
	ChangeState(CSnowManStand::GetSingletonPtr());
}

void CSnowMan::Draw()
{
	// Drawn before the snowman, so the balls appear behind him where they overlap.
	for (int i = 0; i < m_nFireBallNum && i < FIREBALL_NUM; ++i)
		m_aFireBall[i]->Draw();
	CActor::Draw();
}

void CSnowMan::Update()
{
	for (int i = 0; i < m_nFireBallNum && i < FIREBALL_NUM; ++i)
		if (m_aFireBall[i]->m_bActive)
			m_aFireBall[i]->Update();
	CActor::Update();
}

void CSnowMan::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// The current state may handle the contact itself, and then nothing below applies.
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	// Leaves only contacts with a real separation against shapes of category bit 2 that do not
	// belong to an actor.
	if (!contact || IsActorShape(shape) || contact->separation == 0.0f || !(GetShapeCategory(shape) & 2))
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// Moves the snowman out along the normal, with y pointing down. On flat floor the normal is
	// (0, -1); a separation of -4 gives dy = 4, which lifts him by 4 px. On ground where n.Y is
	// below -0.5 the sideways part is dropped, so a slope does not push him along.
	const float dx = n.Y >= -0.5f ? n.X * s : 0.0f;
	const float dy = n.Y * s;
	// Ground from below stops the fall. When it is steep, with n.Y from -0.5 up to 0, the sideways
	// speed goes as well.
	if (n.Y < 0.0f)
	{
		ResetVY();
		if (n.Y >= -0.5f)
			ResetVX();
	}
	SetPosition(m_posX - dx, m_posY - dy, 0.0f);
}

void CSnowMan::Activate()
{
	CActor::Activate();
	ChangeState(CSnowManStand::GetSingletonPtr());
	SetA(0.0f, kGravity);
	// Holds back the exit until the death show ends: the trigger is off and the gem gets no
	// updates.
	EnableTriggerAndGem(false);
}

void CSnowMan::InActivate()
{
	for (CAttachActor* ball : m_aFireBall)
		if (ball && ball->m_bActive)
			ball->InActivate();
	CActor::InActivate();
}

bool CSnowMan::CheckActivate(float camX, float camY)
{
	// Looked up on each try until both are found; without the pair the camera cannot wake the
	// snowman.
	GetGemAndTrigger();
	if (!m_gem || !m_trigger)
		return false;
	return CActor::CheckActivate(camX, camY);
}

irr::u32 CSnowMan::GetStandTime() const
{
	// Depends on the volley thrown last: by default 1000 ms after one ball, 500 after two, none
	// after three. Other counts, such as 0 after a reset, use the first value.
	const int time = m_nFireBallNum == 2 ? SNOWMAN_WAIT_TIME_TWO
										 : (m_nFireBallNum == 3 ? SNOWMAN_WAIT_TIME_THREE : SNOWMAN_WAIT_TIME_ONE);
	// A negative script value would become a huge wait in the unsigned result.
	return time < 0 ? 0u : static_cast<irr::u32>(time);
}

// Maps a draw from 0 to 2999 to a hide time from 500 to just under 1500 ms. Each third of the draw
// has its own slope, and the third matching the ball count gets the steep one, 0.9 against 0.05.
// One ball and a draw of 1500 give 900 + 25 + 500 = 1425 ms; three balls and the same draw give 50
// + 25 + 500 = 575. Bigger volleys thus tend to bring shorter absences.
irr::u32 CSnowMan::HideTime(int a, int ballCount)
{
	float w[4] = {0.05f, 0.05f, 0.05f, 0.05f};
	if (ballCount >= 1 && ballCount <= 3)
		w[ballCount] = 0.9f;
	float d;
	if (a <= 1000)
		d = static_cast<float>(a) * w[1];
	else if (a <= 2000)
		d = 1000.0f * w[1] + static_cast<float>(a - 1000) * w[2];
	else
		d = 1000.0f * w[1] + 1000.0f * w[2] + static_cast<float>(a - 2000) * w[3];
	return static_cast<irr::u32>(d + 500.0f);
}

void CSnowMan::SetFireBallNum(int count)
{
	// The count is used as a loop bound over the ball array, so it must never exceed its size.
	m_nFireBallNum = count < 0 ? 0 : (count > FIREBALL_NUM ? FIREBALL_NUM : count);
}

bool CSnowMan::IsFirBallActive(int index) const
{
	return index >= 0 && index < FIREBALL_NUM && m_aFireBall[index] && m_aFireBall[index]->m_bActive;
}

void CSnowMan::ActivateFireBall(int index)
{
	if (index < 0 || index >= FIREBALL_NUM || !m_aFireBall[index])
		return;
	CAttachActor* ball = m_aFireBall[index];
	ball->Activate();
	ball->ChangeState(CSnowmanFireballState::GetSingletonPtr());
	// The flag is set when the hero is to the left, so true sends the ball left. With the default
	// speed, a snowman at x 800 then starts it at 620 with -500 px/s. Position and speed follow
	// the activation and state change, so these values are the last ones set.
	const bool f = IsFace2Right();
	const float offsets[FIREBALL_NUM] = {FIRST_FIREBALL_OFFSET, SECOND_FIREBALL_OFFSET, THIRD_FIREBALL_OFFSET};
	ball->SetPosition(f ? m_posX - kBallOffsetX : m_posX + kBallOffsetX, m_posY + offsets[index], 0.0f);
	ball->SetV(f ? -FIREBALL_VELOCITY_X : FIREBALL_VELOCITY_X, FIREBALL_VELOCITY_Y);
	ball->SetA(0.0f, 0.0f);
	ball->SetFace2(f, true);
}

// Called from the stand and fire states only, so a sinking, hidden or dying snowman does no harm
// by touch.
void CSnowMan::TryToAttack()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld()))
			AttackHero(hero, this, 2);
	}
}

void CSnowMan::GetGemAndTrigger()
{
	RunningLevel* level = Level();
	if (!level)
		return;
	// Both searches stop at the first match and keep it, so later calls cost little. The pointers
	// are borrowed from the level and not released here.
	for (irr::u32 i = 0; !m_gem && i < level->m_actors.size(); ++i)
	{
		CGemTransfer* gem = dynamic_cast<CGemTransfer*>(level->m_actors[i]);
		if (gem && gem->m_classID == CGemTransfer::CLASS_ID_GEM && gem->m_nType == GEM_KIND)
			m_gem = gem;
	}
	for (irr::u32 i = 0; !m_trigger && i < level->m_triggers.size(); ++i)
		if (level->m_triggers[i]->m_type == CTrigger::TYPE_TRANSFER)
			m_trigger = level->m_triggers[i];
}

void CSnowMan::EnableTriggerAndGem(bool on)
{
	GetGemAndTrigger();
	// A boss trigger may wake the snowman in a level without its gem or trigger: nothing to place.
	if (!m_gem || !m_trigger)
		return;
	if (on)
	{
		const int x = static_cast<int>(m_vDeathPos.X), y = static_cast<int>(m_vDeathPos.Y);
		const irr::core::rect<irr::s32> gemBox = m_gem->GetActorColBox();
		const int h = gemBox.LowerRightCorner.Y - gemBox.UpperLeftCorner.Y;
		const irr::core::position2d<irr::s32> centre = m_trigger->m_rect.getCenter();
		// Shifts the rectangle without resizing it, so that its centre lies one gem height above
		// the death point. For a death at (700, 500) and a gem 40 px high the centre becomes (700,
		// 460).
		m_trigger->m_rect += irr::core::position2d<irr::s32>(x - centre.X, (y - h) - centre.Y);
		m_trigger->SetActive(true);
		level_trace("level: snowman %d places gem %d and the transfer at (%d, %d)\n", m_ID, m_gem->m_ID, x, y);
		// Set before ActivateActor, so the gem is already at the death point when it is activated.
		m_gem->m_initPos.set(m_vDeathPos.X, m_vDeathPos.Y);
		if (RunningLevel* level = Level())
			level->ActivateActor(m_gem, false);
		if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		{
			sound->StopSound(0, -1);
			sound->PlaySoundAsBG("MUSIC/m_ending", 1);
		}
	}
	else
		m_trigger->SetActive(false);
	m_gem->m_update = on;
}

void CSnowMan::TakeDamage()
{
	if (!HasAttacker())
		return;
	// Only the first attacker of the update counts. Kinds 0 and 2 also drive the snowman under,
	// while other kinds just cost hit points. The mark stays until the hide state is left.
	const AttackerInfo& info = GetAttackerInfo(0);
	if (info.m_kind == 0 || info.m_kind == 2)
		m_bHit = true;
	DecreaseHP(info.m_damage);
	level_trace("level: snowman %d hit by attack kind %d, %d hit points left\n", m_ID, info.m_kind, GetHP());
}

CSnowMan* CSnowMan::CastPointer(CStateMachine* machine)
{
	return CastByTag<CSnowMan>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

// ---------------------------------------------------------------------------------------------
// States

CSnowManStand::CSnowManStand()
{
	AddCheck(ToHide);
}

void CSnowManStand::Enter(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	snowman->SetAnimation(CSnowMan::ANIM_RISE, 1, true);
	if (CWormBase* hero = MainPlayer(0))
		snowman->SetFace2(snowman->m_posX > hero->m_posX, true);
	snowman->playSound("SFX/BUBBLES1", true);
	snowman->m_uTimer = 0;
	level_trace("level: snowman %d rises at x %d\n", snowman->m_ID, static_cast<int>(snowman->m_posX));
}

void CSnowManStand::Update(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	// Comes before the base Update, so that the checks see this update's hit or death.
	snowman->TakeDamage();
	if (snowman->m_anim == CSnowMan::ANIM_STAND)
		snowman->m_uTimer += GameClockStep();
	// The rise has played out. The standing time starts from zero here, which leaves the rise out
	// of it.
	if (snowman->HasEnded())
	{
		snowman->SetAnimation(CSnowMan::ANIM_STAND, -1, true);
		snowman->m_uTimer = 0;
	}
	snowman->TryToAttack();
	CActorState::Update(machine);
}

void CSnowManStand::Exit(CStateMachine*) {}

CSnowManFire::CSnowManFire()
{
	AddCheck(OfFire);
}

void CSnowManFire::Enter(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	snowman->SetAnimation(CSnowMan::ANIM_THROW, 1, true);
	// How long it stood is its wait after the balls it threw last: the more balls, the shorter.
	level_trace("level: snowman %d throws after standing %u ms (last volley: %d), %d hit points left\n", snowman->m_ID,
		snowman->m_uTimer, snowman->m_nFireBallNum, snowman->GetHP());
	if (RunningLevel* level = Level())
		if (CWormBase* hero = level->GetNearestMainPlayer(snowman, 3))
			snowman->SetFace2(snowman->m_posX > hero->m_posX, true);
	snowman->m_uTimer = 0;
}

void CSnowManFire::Update(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	snowman->TakeDamage();
	if (snowman->GetHP() > 0)
	{
		// The volley grows with each third of the hit points lost. With a maximum of 30, one ball
		// is thrown down to 21 points, two from 20 to 11 and three from 10 down.
		const int third = snowman->GetMaxHP() / 3;
		// A max HP below 3 leaves no thirds: such a snowman throws all its balls.
		int n = third > 0 ? 3 - (snowman->GetHP() - 1) / third : CSnowMan::FIREBALL_NUM;
		// Needed when the maximum does not divide by 3: at 32 of 32 the formula gives 3 - 31 / 10
		// = 0.
		if (n < 1)
			n = 1;
		snowman->SetFireBallNum(n);
		snowman->m_uTimer += GameClockStep();
		for (int i = 0; i < snowman->m_nFireBallNum; ++i)
		{
			// With the defaults the balls fall due after 100, 200 and 300 ms, and one long step
			// can release several at once. A ball still in flight from the last volley keeps its
			// slot and is not thrown again.
			const irr::s64 due = static_cast<irr::s64>(CSnowMan::SNOWMAN_FIRE_TIME) + static_cast<irr::s64>(i) * CSnowMan::FIRE_INTERVAL_TIME;
			if (static_cast<irr::s64>(snowman->m_uTimer) > due && !snowman->IsFirBallActive(i))
			{
				snowman->ActivateFireBall(i);
				snowman->playSound("SFX/FIRE");
			}
		}
	}
	snowman->TryToAttack();
	CActorState::Update(machine);
}

void CSnowManFire::Exit(CStateMachine*) {}

CSnowManHide::CSnowManHide()
{
	AddCheck(ToStand);
}

void CSnowManHide::Enter(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	snowman->m_uTimer = 0;
	snowman->SetAnimation(CSnowMan::ANIM_SINK, 1, true);
	snowman->m_autoAimMask = 0;
	// The range matches the three thirds that HideTime expects.
	snowman->m_uHideTime = CSnowMan::HideTime(Math::Rand() % 3000, snowman->m_nFireBallNum);
	snowman->playSound("SFX/BUBBLES2", true);
	level_trace("level: snowman %d sinks%s\n", snowman->m_ID, snowman->m_bHit ? ", driven under" : "");
}

void CSnowManHide::Update(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	// The hide state never calls TakeDamage, so a hit made during it is not charged here.
	if (snowman->HasEnded())
	{
		// The visible flag doubles as a one-time switch: the first update after the sinking picks
		// the new place, later ones only count time. The gravity set in Activate acts from the new
		// height.
		if (snowman->m_visible)
		{
			const float x = static_cast<float>(Math::Rand(static_cast<int>(CSnowMan::SNOWMAN_RANDOM_POS_MIN),
				static_cast<int>(CSnowMan::SNOWMAN_RANDOM_POS_MAX), 0));
			snowman->SetPosition(x, CSnowMan::SNOWMAN_RANDOM_POS_Y, 0.0f);
		}
		snowman->m_visible = false;
		snowman->m_uTimer += GameClockStep();
	}
	CActorState::Update(machine);
}

void CSnowManHide::Exit(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	snowman->m_visible = true;
	// If the mark stayed set, the next stand would send the snowman straight back under.
	snowman->m_bHit = false;
	snowman->m_autoAimMask = 0xffffffffu;
}

CSnowManDie::CSnowManDie() {}

void CSnowManDie::Enter(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	snowman->SetAnimation(CSnowMan::ANIM_DIE, 3, true);
	snowman->m_autoAimMask = 0;
	// Thrown upwards against the gravity of 2200, which turns him back after about 0.45 s and 227
	// px.
	snowman->SetV(0.0f, -1000.0f);
	// Taken before the throw moves him; the blasts, the gem and the trigger are all placed from
	// this point.
	snowman->m_vDeathPos.set(snowman->m_posX, snowman->m_posY);
	snowman->m_uTimer = 0;
	level_trace("level: snowman %d dies at (%d, %d)\n", snowman->m_ID, static_cast<int>(snowman->m_posX),
		static_cast<int>(snowman->m_posY));
}

void CSnowManDie::Update(CStateMachine* machine)
{
	CSnowMan* snowman = Snowman(machine);
	const irr::u32 old = snowman->m_uTimer;
	snowman->m_uTimer += GameClockStep();
	// True when the step crosses a full 100 ms: from 190 to 206 the quotient goes from 1 to 2. A
	// longer step still gives a single burst, and the last one can come no later than 3999 ms.
	if (snowman->m_uTimer <= kBurstUntil && snowman->m_uTimer / 100 > old / 100)
	{
		auto around = [snowman]() {
			const float dx = static_cast<float>(Math::Rand(-50, 50, 0));
			const float dy = static_cast<float>(Math::Rand(-100, 20, 0));
			return snowman->m_vDeathPos + irr::core::vector2d<float>(dx, dy);
		};
		// Blast and smoke each draw their own offset, so they seldom coincide. The offsets reach
		// 100 px up but only 20 down.
		const irr::core::vector2d<float> blast = around();
		if (CShootEffect* shoot = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::EFFECT_SHOOT)))
			shoot->Play(0, blast, 0);
		const irr::core::vector2d<float> smoke = around();
		if (CEffect* die = LevelEffect(CEffect::EFFECT_DIE))
			die->Play(smoke.X, smoke.Y, 0.0f, 0);
		PlayOneShot("SFX/SPLOCH");
	}
	// Both the animation and the full show time must be over. Clearing the visible flag inside
	// keeps the ending from running twice.
	if (snowman->HasEnded() && snowman->m_visible && snowman->m_uTimer > kShowLength)
	{
		snowman->m_bDisabled = true;
		snowman->m_visible = false;
		snowman->m_update = false;
		snowman->EnableTriggerAndGem(true);
	}
	CActorState::Update(machine);
}

void CSnowManDie::Exit(CStateMachine*)
{
	// As the game has always done: the achievement is recorded when the dead snowman leaves play,
	// and also when a checkpoint restart cuts the death show short.
	Game::SaveGameAchievement(0, CSnowMan::ACHIEVEMENT, -1, -1, true, false);
}

CSnowmanFireballState::CSnowmanFireballState() {}

void CSnowmanFireballState::Enter(CStateMachine* machine)
{
	CActorState::GetActor(machine)->SetAnimation(CSnowMan::ANIM_FIREBALL, -1, true);
}

void CSnowmanFireballState::Update(CStateMachine* machine)
{
	// The cast relies on this state being given only to attach actors, as ActivateFireBall does.
	CAttachActor* ball = static_cast<CAttachActor*>(CActorState::GetActor(machine));
	if (RunningLevel* level = Level())
	{
		const irr::core::rect<float> view = level->m_camera.GetCameraRect();
		// Only the sides of the view count, not its top or bottom. Going inactive is also what
		// frees the slot for a later volley.
		if (ball->m_posX < view.UpperLeftCorner.X || ball->m_posX > view.LowerRightCorner.X)
			ball->InActivate();
	}
	ball->TryToAttack();
	CActorState::Update(machine);
}

void CSnowmanFireballState::Exit(CStateMachine*) {}
