/*
 * Runs a submarine that heroes board, steer against a running clock and leave at an exit or in a
 * crash, and the valves that refill that clock. The submarine waits until the heroes still in play
 * are aboard, then moves until an exit message sends it back to waiting or a broken hull or spent
 * time crashes it. Messages to it gather in a pool that its states read and that is emptied at
 * each update. Docking is a dialogue: a touching valve offers itself, the submarine answers with
 * dock and, once charged, with undock, which spends the valve.
 */
#include "CSubmarine.h"

#include "ActorFamily.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "GameClock.h"
#include "IPhonePad.h"
#include "DebugFlags.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <cmath>

using namespace ActorFamily;

namespace
{

const char* const kJetSprite = "data/2d/lv_underwater/submarine_jet.bsprite";
// Shifts the camera target in proportion to the speed: at 200 units a second it looks 10 units
// ahead.
const float kCameraLead = 0.05f;
const float kCameraLift = 70.0f;
const float kBumpSoundThreshold = 0.5f;
const int kFreeCameraMode = 1;

enum
{
	ANIM_HULL = 0,
	ANIM_CRASH = 1,
	JET_OFF = 0,
	JET_STARTING = 1,
	JET_BURNING = 2,
	JET_STOPPING = 3,
	KEY_LEFT = 4,
	KEY_RIGHT = 8,
	KEY_THRUST = 16 | 32 | 64
};

float StepMs()
{
	return static_cast<float>(GameClockStep());
}

// A zero vector stays zero instead of being divided by its length, so the water drag on a resting
// submarine comes out as nothing.
irr::core::vector2d<float> Normalised(irr::core::vector2d<float> v)
{
	const float length = v.getLength();
	return length > 0.0f ? v / length : irr::core::vector2d<float>(0.0f, 0.0f);
}

void SetPad(int mode)
{
	if (RunningLevel* level = Level())
		if (level->m_pPad)
			level->m_pPad->SetButtonMode(static_cast<BUTTON_MODE>(mode));
}

void ResetCameraOffsets(bool target)
{
	RunningLevel* level = Level();
	if (!level)
		return;
	if (target)
	{
		level->m_camera.ResetTargetOffsetX();
		level->m_camera.ResetTargetOffsetY();
	}
	level->m_camera.ResetSightOffsetX();
}

// Dividing by 2.0f keeps the half of an odd sum: edges at 10 and 15 give 12.5.
irr::core::vector2d<float> BoxCentre(const irr::core::rect<irr::s32>& box)
{
	return irr::core::vector2d<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2.0f,
		(box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2.0f);
}

} // namespace

// The tuning is shared by all submarines and is zero until RefreshLua fills it; Init therefore
// calls RefreshLua before it copies the starting time into m_fTicker.
float CSubmarine::SUBMARINE_ENGINE_LEFT_X_OFFSET = 0.0f;
float CSubmarine::SUBMARINE_ENGINE_RIGHT_X_OFFSET = 0.0f;
float CSubmarine::SUBMARINE_ENGINE_ACC = 0.0f;
float CSubmarine::SUBMARINE_WATER_ACC = 0.0f;
float CSubmarine::SUBMARINE_ENGINE_ANGLE_INC = 0.0f;
float CSubmarine::SUBMARINE_SPEED_MAX = 0.0f;
float CSubmarine::SUBMARINE_START_TICKER = 0.0f;
float CSubmarine::SUBMARINE_MAX_TICKER = 0.0f;
float CSubmarine::SUBMARINE_CHARGE_MULTIPLIER = 0.0f;
float CSubmarine::SUBMARINE_CHARGE_END_SPEED_X = 0.0f;
float CSubmarine::SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = 0.0f;
int CSubmarine::SUBMARINE_COLLISION_DAMAGE = 0;
float CSubmarine::SUBMARINE_WORM_BUBBLE_OFFSET_X = 0.0f;
float CSubmarine::SUBMARINE_WORM_BUBBLE_OFFSET_Y = 0.0f;
float CSubmarine::SUBMARINE_CHECK_IN_X1 = 0.0f;
float CSubmarine::SUBMARINE_CHECK_IN_Y1 = 0.0f;
float CSubmarine::SUBMARINE_CHECK_IN_X2 = 0.0f;
float CSubmarine::SUBMARINE_CHECK_IN_Y2 = 0.0f;

// The pointers have to be null before Init runs, since Init makes a message pool only where it
// finds none.
CSubmarine::CSubmarine()
	: m_pLeftEngine(nullptr), m_pRightEngine(nullptr), m_pMsgPool(nullptr), m_pValve(nullptr), m_pTargetWorm{},
	  m_bEngineFlame(false), m_bUsed(false), m_fEngineAngle(0.0f), m_fBubbleTime(0.0f), m_fSonarTime(0.0f),
	  m_fTicker(0.0f)
{
	m_type = TAG;
	CSubmarine::Init();
}

CSubmarine::~CSubmarine()
{
	CSubmarine::Release();
}

bool CSubmarine::Init()
{
	CActor::Init();
	m_maxHP = 100;
	SetHP(100);
	m_bUsed = false;
	SetFace2(true);
	RefreshLua();
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	m_fTicker = SUBMARINE_START_TICKER;
	return true;
}

// Each pointer is cleared after its delete, so the destructor may follow an explicit call. Update,
// Reset and ReceiveMsg use the pool without a test, so Init has to run again before the submarine
// is used after this.
bool CSubmarine::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	delete m_pLeftEngine;
	m_pLeftEngine = nullptr;
	delete m_pRightEngine;
	m_pRightEngine = nullptr;
	return true;
}

void CSubmarine::RefreshLua()
{
	static bool bLoaded = false;
	const char* t = "submarine_params";
	if (!ReadTuningNow(bLoaded, t))
		return;
	SUBMARINE_ENGINE_LEFT_X_OFFSET = getConfigValue<float>("SUBMARINE_ENGINE_LEFT_X_OFFSET", t);
	SUBMARINE_ENGINE_RIGHT_X_OFFSET = getConfigValue<float>("SUBMARINE_ENGINE_RIGHT_X_OFFSET", t);
	SUBMARINE_ENGINE_ACC = getConfigValue<float>("SUBMARINE_ENGINE_ACC", t);
	SUBMARINE_WATER_ACC = getConfigValue<float>("SUBMARINE_WATER_ACC", t);
	SUBMARINE_ENGINE_ANGLE_INC = getConfigValue<float>("SUBMARINE_ENGINE_ANGLE_INC", t);
	SUBMARINE_SPEED_MAX = getConfigValue<float>("SUBMARINE_SPEED_MAX", t);
	SUBMARINE_START_TICKER = getConfigValue<float>("SUBMARINE_START_TICKER", t);
	SUBMARINE_MAX_TICKER = getConfigValue<float>("SUBMARINE_MAX_TICKER", t);
	SUBMARINE_CHARGE_MULTIPLIER = getConfigValue<float>("SUBMARINE_CHARGE_MULTIPLIER", t);
	SUBMARINE_CHARGE_END_SPEED_X = getConfigValue<float>("SUBMARINE_CHARGE_END_SPEED_X", t);
	SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = getConfigValue<float>("SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE", t);
	SUBMARINE_COLLISION_DAMAGE = getConfigValue<int>("SUBMARINE_COLLISION_DAMAGE", t);
	SUBMARINE_WORM_BUBBLE_OFFSET_X = getConfigValue<float>("SUBMARINE_WORM_BUBBLE_OFFSET_X", t);
	SUBMARINE_WORM_BUBBLE_OFFSET_Y = getConfigValue<float>("SUBMARINE_WORM_BUBBLE_OFFSET_Y", t);
	SUBMARINE_CHECK_IN_X1 = getConfigValue<float>("SUBMARINE_CHECK_IN_X1", t);
	SUBMARINE_CHECK_IN_Y1 = getConfigValue<float>("SUBMARINE_CHECK_IN_Y1", t);
	SUBMARINE_CHECK_IN_X2 = getConfigValue<float>("SUBMARINE_CHECK_IN_X2", t);
	SUBMARINE_CHECK_IN_Y2 = getConfigValue<float>("SUBMARINE_CHECK_IN_Y2", t);
}

bool CSubmarine::LoadRes()
{
	if (!CActor::LoadRes() || !LoadEngine())
		return false;
	for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
	{
		jet->m_update = true;
		jet->m_visible = true;
	}
	ResetEngine(true);
	return true;
}

// Jets that already exist are loaded again, not replaced. If the left one fails to load, the right
// one is not tried and LoadRes fails as a whole.
bool CSubmarine::LoadEngine()
{
	if (!m_pLeftEngine)
		m_pLeftEngine = new AnimObject2D();
	if (!m_pRightEngine)
		m_pRightEngine = new AnimObject2D();
	return m_pLeftEngine->Load(kJetSprite, true) && m_pRightEngine->Load(kJetSprite, true);
}

void CSubmarine::Reset()
{
	CActor::Reset();
	// Clearing this makes the submarine boardable again; together with the empty rider slots it
	// also lets CheckInActivate go back to the ordinary camera test.
	m_bUsed = false;
	for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
		if (jet)
		{
			jet->m_update = true;
			jet->m_visible = true;
		}
	ResetEngine(true);
	SetFace2(true);
	m_pMsgPool->CleanMsgPool();
	m_fTicker = SUBMARINE_START_TICKER;
}

void CSubmarine::Update()
{
	CActor::Update();
	// The pool is emptied only after the states have had their turn, so a message left since the
	// last update is seen once. The jets come last because they are placed from the position the
	// submarine has just reached.
	m_pMsgPool->CleanMsgPool();
	UpdateEngine();
}

void CSubmarine::Draw()
{
	CActor::Draw();
	DrawEngine();
}

void CSubmarine::DrawEngine()
{
	if (m_pLeftEngine)
		m_pLeftEngine->Draw();
	if (m_pRightEngine)
		m_pRightEngine->Draw();
}

void CSubmarine::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (CState* state = GetCurrentState())
		static_cast<CActorState*>(state)->CheckCollision(this, shape, contact);
}

void CSubmarine::Activate()
{
	CActor::Activate();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	ResetTargetWorm();
	// The jets go out but the engine angle is kept; only LoadRes and Reset turn it back to zero.
	ResetEngine(false);
	m_fBubbleTime = 700.0f;
	SetAnimation(ANIM_HULL, 1, true);
	ChangeState(CSubmarineStateInit::GetSingletonPtr());
}

// Once someone is aboard or the drive has begun, the submarine stays active wherever the camera
// is. m_bUsed outlasts the riders, so this still holds after they have been let out.
bool CSubmarine::CheckInActivate(float camX, float camY)
{
	if (m_pTargetWorm[0] || m_bUsed)
		return false;
	return CActor::CheckInActivate(camX, camY);
}

// The body is made once and measured on the hull animation whatever is showing, which is then put
// back if there was one. The radius is the mean of the half width and the half height: a box of
// 100 by 60 gives 160 / 4 = 40.
void CSubmarine::InitActorColBox()
{
	if (!m_pShapeDef)
	{
		m_pShapeDef = new ActorShapeDef();
		const int anim = m_anim;
		SetAnimation(ANIM_HULL, 1, true);
		const irr::core::rect<irr::s32> box = GetActorColBox();
		if (anim >= 0)
			SetAnimation(anim, m_loopCount, true);
		m_pShapeDef->m_center = BoxCentre(box);
		m_pShapeDef->m_radius = (box.getWidth() + box.getHeight()) / 4.0f;
		m_pShapeDef->m_density = 1.0f;
		m_pShapeDef->m_restitution = 0.5f;
		m_pShapeDef->m_friction = 0.2f;
	}
}

void CSubmarine::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	m_pMsgPool->ReceiveMsg(pack);
}

// A slot of zero or more is overwritten even if taken; a negative one asks for the first free
// slot. Returns the slot used, or -1 when the number is out of range or no slot is free.
int CSubmarine::SetTargetWorm(CWormBase* hero, int slot)
{
	if (slot >= 0)
	{
		if (slot < MAX_RIDERS)
			m_pTargetWorm[slot] = hero;
		return slot < MAX_RIDERS ? slot : -1;
	}
	for (int i = 0; i < MAX_RIDERS; ++i)
		if (!m_pTargetWorm[i])
		{
			m_pTargetWorm[i] = hero;
			return i;
		}
	return -1;
}

void CSubmarine::ResetTargetWorm()
{
	for (CWormBase*& hero : m_pTargetWorm)
		hero = nullptr;
}

// Counting stops at the first empty slot, so riders have to be seated from slot 0 upwards without
// gaps. Other code relies on this too when it tests slot 0 alone to learn whether anyone is
// aboard.
int CSubmarine::GetTargetWormCount() const
{
	int n = 0;
	while (n < MAX_RIDERS && m_pTargetWorm[n])
		++n;
	return n;
}

bool CSubmarine::IsWormGetIn(const CWormBase* hero) const
{
	for (const CWormBase* rider : m_pTargetWorm)
		if (rider && rider == hero)
			return true;
	return false;
}

// Heroes whose game is over are not waited for: with three players and one of them out, two riders
// are enough. The test of slot 0 keeps an empty submarine from leaving when nobody is in play,
// where 0 >= 0 would pass.
bool CSubmarine::IsAllWormGetIn() const
{
	RunningLevel* level = Level();
	const int inPlay = level ? level->GetMainPlayerCount() - level->GetMainPlayerGameOverCount() : 0;
	return GetTargetWormCount() >= inPlay && m_pTargetWorm[0] != nullptr;
}

void CSubmarine::SendMessageToAllWorms(int kind, int param)
{
	for (CWormBase* hero : m_pTargetWorm)
		if (hero)
		{
			MZ_MESSAGE_PACK pack(TAG, kind, param, 0, this);
			hero->ReceiveMsg(pack);
		}
}

// The message has to go out before the slots are emptied, or it would reach nobody.
void CSubmarine::ReleaseAllWorms(int param)
{
	SendMessageToAllWorms(MSG_RELEASE, param);
	ResetTargetWorm();
}

void CSubmarine::AdjustWormPostion()
{
	for (CWormBase* hero : m_pTargetWorm)
		if (hero)
			hero->AdjustPositionByActor(this);
}

// Adds or takes off a single turn: -10 becomes 350 and 370 becomes 10, while exactly 360 is left
// alone. The argument must therefore lie within one turn of the range, which the small steps of
// the steering keep to.
void CSubmarine::SetEngineAngle(float degrees)
{
	if (degrees < 0.0f)
		m_fEngineAngle = degrees + 360.0f;
	else if (degrees > 360.0f)
		m_fEngineAngle = degrees - 360.0f;
	else
		m_fEngineAngle = degrees;
}

void CSubmarine::ResetEngine(bool resetAngle)
{
	if (resetAngle)
		m_fEngineAngle = 0.0f;
	m_bEngineFlame = false;
	for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
		if (jet)
			jet->SetAnimation(JET_OFF, -1, true);
}

// Both jets are driven from the left one's animation and time, so they stay in step. Nothing is
// done until both exist.
void CSubmarine::UpdateEngine()
{
	if (!m_pLeftEngine || !m_pRightEngine)
		return;
	m_pLeftEngine->SetPosition(m_posX + SUBMARINE_ENGINE_LEFT_X_OFFSET, m_posY, 0.0f);
	m_pRightEngine->SetPosition(m_posX + SUBMARINE_ENGINE_RIGHT_X_OFFSET, m_posY, 0.0f);
	// Each jet turns about its own place on the hull, so both stay on the submarine as the
	// engines turn.
	irr::core::quaternion turn;
	// A full circle less the angle about the -Z axis is the same turn as the angle itself about
	// +Z: for 90 degrees it is 270 degrees about -Z.
	turn.fromAngleAxis(2.0f * irr::core::PI - m_fEngineAngle * irr::core::PI / 180.0f, irr::core::vector3df(0.0f, 0.0f, -1.0f));
	for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
	{
		RenderFX& fx = jet->GetRenderFX();
		fx.SetRotate(turn);
		fx.m_pivotX = jet->m_posX;
		fx.m_pivotY = jet->m_posY;
	}

	const int anim = m_pLeftEngine->m_anim;
	if (m_pLeftEngine->HasEnded())
	{
		// While the flame is on, the jets go from off through starting to burning and repeat
		// burning. When it is cut, a starting jet still goes through burning and stopping before
		// it is off, so a short press plays the whole sequence.
		int next;
		if (m_bEngineFlame)
		{
			// Fired again while dying down: they start again without going out first.
			if (anim == JET_STOPPING)
				level_trace("level: submarine %d's engines start again as they die down\n", m_ID);
			next = anim == JET_OFF ? JET_STARTING : anim == JET_STARTING || anim == JET_BURNING ? JET_BURNING
				: anim == JET_STOPPING ? JET_STARTING : JET_OFF;
		}
		else
			next = anim == JET_STARTING ? JET_BURNING : anim == JET_BURNING ? JET_STOPPING : JET_OFF;
		// The overrun of the finished animation carries into the next one.
		const float leftover = (m_bEngineFlame && anim == JET_OFF)
			? 0.0f : std::max(0.0f, m_pLeftEngine->m_animTime - m_pLeftEngine->GetCurrentAnimationTotalTime());
		for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
		{
			jet->SetAnimation(next, 1, false);
			// If 120 ms have run of an animation of 100 ms, the next one begins at 20 ms.
			jet->SetAnimationTime(leftover);
		}
	}
	else if (m_bEngineFlame && anim == JET_OFF)
	{
		// The off animation is not played to its end: thrust lights the jets at once.
		for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
			jet->SetAnimation(JET_STARTING, 1, true);
	}
	m_pLeftEngine->Update(StepMs());
	m_pRightEngine->Update(StepMs());
}

void CSubmarine::UpdateBubbleEffect()
{
	m_fBubbleTime -= StepMs();
	if (m_fBubbleTime > 0.0f)
		return;
	if (CEffect* bubbles = LevelEffect(CEffect::EFFECT_BUBBLES))
	{
		const irr::core::vector2d<float> c = BoxCentre(GetAttackBoxInWorld());
		bubbles->Play(c.X, c.Y, 0.0f, 0);
		if (m_pTargetWorm[0])
			bubbles->Play(m_posX + SUBMARINE_WORM_BUBBLE_OFFSET_X, m_posY + SUBMARINE_WORM_BUBBLE_OFFSET_Y, 0.0f, 0);
	}
	// Adding the interval instead of setting it keeps the rhythm: a timer that ran 16 ms over, to
	// -16, goes on from 684.
	m_fBubbleTime += 700.0f;
}

// Uses the hull animation as a gauge of damage: with 75 of 100 points left it is set a quarter of
// the way in. The waiting and moving states switch m_update off and call this in each update
// instead.
void CSubmarine::ShowHull()
{
	if (m_maxHP > 0)
		SetAnimationTime(GetCurrentAnimationTotalTime() * static_cast<float>(m_maxHP - GetHP()) / static_cast<float>(m_maxHP));
}

// Rounds up to whole seconds: 1001 ms shows as 2, 1000 ms as 1, and 0 is reached only when the
// time is spent. A slightly negative clock also gives 0.
int CSubmarine::GetRemainingTimeInt() const
{
	return static_cast<int>((static_cast<double>(m_fTicker) + 999.0) / 1000.0);
}

CSubmarine* CSubmarine::CastPointer(CStateMachine* machine)
{
	return CastByTag<CSubmarine>(machine, TAG);
}

// ---------------------------------------------------------------------------------------------
// Submarine states

namespace
{

CState* InitToWait(CStateMachine*)
{
	return CSubmarineStateWait::GetSingletonPtr();
}

CState* IsMove(CStateMachine* m)
{
	return CSubmarine::CastPointer(m)->IsAllWormGetIn() ? CSubmarineStateMove::GetSingletonPtr() : nullptr;
}

// A clock at exactly zero still lets the submarine go on; only a negative one crashes it. When the
// hull and the clock fail together, the trace names the hull.
CState* IsDead(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	if (sub->GetHP() > 0 && sub->m_fTicker >= 0.0f)
		return nullptr;
	level_trace("level: submarine %d crashes at (%.0f, %.0f), %s\n", sub->m_ID, sub->m_posX, sub->m_posY, sub->GetHP() > 0 ? "out of air" : "its hull broken");
	return CSubmarineStateDead::GetSingletonPtr();
}

// Back in the waiting state the submarine takes nobody in again, because m_bUsed is still set, and
// the slots emptied on leaving the move state keep IsMove from passing.
CState* IsWait(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	if (!sub->GetMsgPool()->GetMsg(0, CSubmarine::VEHICLE_EXIT_TAG, -1))
		return nullptr;
	level_trace("level: submarine %d lets its heroes out at (%.0f, %.0f)\n", sub->m_ID, sub->m_posX, sub->m_posY);
	return CSubmarineStateWait::GetSingletonPtr();
}

} // namespace

CSubmarineStateInit::CSubmarineStateInit()
{
	AddCheck(InitToWait);
}

CSubmarineStateWait::CSubmarineStateWait()
{
	AddCheck(IsMove);
}

void CSubmarineStateWait::Enter(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	sub->SetV(0.0f, 0.0f);
	sub->SetA(0.0f, 0.0f);
	sub->SetAnimation(ANIM_HULL, 1, true);
	sub->m_update = false;
}

void CSubmarineStateWait::Update(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	sub->ShowHull();
	sub->UpdateBubbleEffect();
	if (!sub->m_bUsed)
	{
		// A hero is taken once however often he replies: counted twice, he would start the drive
		// without the others.
		for (int n = 0; MZ_MESSAGE_PACK* reply = sub->GetMsgPool()->GetMsg(n, MZ_TAG_HERO, CSubmarine::MSG_INVITE); ++n)
			if (CActor* sender = static_cast<CActor*>(reply->m_object))
				if (CWormBase* hero = sender->AsHero())
					if (!sub->IsWormGetIn(hero))
						sub->SetTargetWorm(hero, -1);
		// Replies are read before new invitations go out, so a hero just seated is not asked
		// again. One who touches the hull without being aboard is asked anew in each update.
		const irr::core::rect<irr::s32> box = sub->GetActorColBoxInWorld();
		for (int i = 0; i < MainPlayerCount(); ++i)
		{
			CWormBase* hero = MainPlayer(i);
			if (sub->IsWormGetIn(hero) || !box.isRectCollided(hero->GetActorColBoxInWorld()))
				continue;
			MZ_MESSAGE_PACK invite(CSubmarine::TAG, CSubmarine::MSG_INVITE, 0, 0, sub);
			hero->ReceiveMsg(invite);
		}
	}
	CActorState::Update(m);
}

// Riders stay seated only when the drive begins; on any other way out of waiting they are let go
// unharmed and the slots are emptied.
void CSubmarineStateWait::Exit(CStateMachine* m)
{
	if (m->GetNextState() != CSubmarineStateMove::GetSingletonPtr())
		CSubmarine::CastPointer(m)->ReleaseAllWorms(CSubmarine::RELEASE_ALIVE);
}

CSubmarineStateMove::CSubmarineStateMove()
{
	AddCheck(IsDead);
	AddCheck(IsWait);
}

void CSubmarineStateMove::Enter(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	sub->m_bUsed = true;
	level_trace("level: submarine %d boarded at (%.0f, %.0f)\n", sub->m_ID, sub->m_posX, sub->m_posY);
	const float max = CSubmarine::SUBMARINE_SPEED_MAX;
	sub->m_velLimit = {-max, -max, max, max};
	sub->m_pValve = nullptr;
	// Starts at the full interval, so the first update of the drive sounds the sonar at once.
	sub->m_fSonarTime = static_cast<float>(CSubmarine::SUBMARINE_SONAR_INTERVAL);
	sub->SetAnimation(ANIM_HULL, 1, true);
	sub->m_update = false;
	if (RunningLevel* level = Level())
	{
		level->m_camera.m_sightOffsetX = 0.0f;
		level->ShowSubmarineTicker(sub, true);
	}
	SetPad(BUTTON_MODE_SUBMARINE);
}

void CSubmarineStateMove::Update(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	const float t = StepMs();
	sub->UpdateBubbleEffect();
	Keyboard* keys = CWormBase::GetKeyboard();
	const float a = sub->GetEngineAngle();
	sub->ShowHull();

	if (sub->m_fSonarTime >= CSubmarine::SUBMARINE_SONAR_INTERVAL)
	{
		sub->m_fSonarTime = 0.0f;
		sub->playSound("SFX/SONAR", true);
	}
	else
		sub->m_fSonarTime += t;

	if (!sub->m_pValve)
	{
		MZ_MESSAGE_PACK* offer = sub->GetMsgPool()->GetMsg(0, CValve::TAG, CSubmarine::MSG_DOCK);
		CValve* valve = offer ? dynamic_cast<CValve*>(static_cast<CActor*>(offer->m_object)) : nullptr;
		// The valve is asked again although it made the offer, because it may have been taken or
		// spent since the message was sent.
		if (valve && valve->IsAvaliable())
		{
			sub->m_pValve = valve;
			level_trace("level: submarine %d docks at valve %d\n", sub->m_ID, valve->m_ID);
			MZ_MESSAGE_PACK dock(CSubmarine::TAG, CSubmarine::MSG_DOCK, 0, 0, sub);
			valve->ReceiveMsg(dock);
			sub->SetV(0.0f, 0.0f);
			sub->SetA(0.0f, 0.0f);
			// Places the submarine so that its attack box, not its origin, is centred on the
			// valve. With the charge point at (500, 300) and the box centre at (10, -20) from the
			// origin, the position becomes (490, 320).
			const irr::core::vector2d<float> at = valve->GetChargePoint() - BoxCentre(sub->GetAttackBox());
			sub->SetPosition(at.X, at.Y, 0.0f);
		}
	}
	// Tested again because the submarine may have docked just above. Time runs down only while it
	// is undocked.
	if (!sub->m_pValve)
	{
		sub->m_fTicker -= t;
		RunningLevel* level = Level();
		if (level && level->m_camera.GetCameraMode() != kFreeCameraMode)
		{
			// Keep the submarine inside the visible rectangle, bouncing off its edges.
			const irr::core::rect<float> view = level->m_camera.GetCameraRect();
			const irr::core::rect<irr::s32> box = sub->GetActorColBox();
			float x = sub->m_posX, y = sub->m_posY;
			irr::core::vector2d<float> v = sub->GetV();
			if (x + box.UpperLeftCorner.X < view.UpperLeftCorner.X)
			{
				// Moves the box edge exactly onto the view edge: with the view starting at 100,
				// the box edge at -40 from the origin and x at 120, x becomes 140. The speed is
				// reversed only if it still points outwards, or a submarine already on its way
				// back would be sent out again.
				x += view.UpperLeftCorner.X - (x + box.UpperLeftCorner.X);
				if (v.X < 0.0f)
				{
					v.X = -v.X;
					level_trace("level: submarine %d turns back at the view's left edge\n", sub->m_ID);
				}
			}
			else if (x + box.LowerRightCorner.X > view.LowerRightCorner.X)
			{
				x += view.LowerRightCorner.X - (x + box.LowerRightCorner.X);
				if (v.X > 0.0f)
				{
					v.X = -v.X;
					level_trace("level: submarine %d turns back at the view's right edge\n", sub->m_ID);
				}
			}
			if (y + box.UpperLeftCorner.Y < view.UpperLeftCorner.Y)
			{
				y += view.UpperLeftCorner.Y - (y + box.UpperLeftCorner.Y);
				if (v.Y < 0.0f)
				{
					v.Y = -v.Y;
					level_trace("level: submarine %d turns back at the view's top edge\n", sub->m_ID);
				}
			}
			else if (y + box.LowerRightCorner.Y > view.LowerRightCorner.Y)
			{
				y += view.LowerRightCorner.Y - (y + box.LowerRightCorner.Y);
				if (v.Y > 0.0f)
				{
					v.Y = -v.Y;
					level_trace("level: submarine %d turns back at the view's bottom edge\n", sub->m_ID);
				}
			}
			sub->SetPosition(x, y, 0.0f);
			sub->SetV(v);
		}
	}
	if (CValve* valve = sub->m_pValve)
	{
		sub->m_fTicker += t * CSubmarine::SUBMARINE_CHARGE_MULTIPLIER;
		// The valve's count is in seconds and the clock in milliseconds, so 30 allows 30000. A
		// count below one falls back on the general maximum.
		float cap = static_cast<float>(valve->GetMaxChargeCount()) * 1000.0f;
		if (cap < 1000.0f)
			cap = CSubmarine::SUBMARINE_MAX_TICKER;
		if (cap <= sub->m_fTicker)
		{
			sub->m_fTicker = cap;
			// The undock message frees the valve and marks it served, so it must be sent before
			// the pointer is dropped. The submarine then drifts off sideways at the set speed.
			MZ_MESSAGE_PACK undock(CSubmarine::TAG, CSubmarine::MSG_UNDOCK, 0, 0, sub);
			valve->ReceiveMsg(undock);
			sub->m_pValve = nullptr;
			sub->SetV(CSubmarine::SUBMARINE_CHARGE_END_SPEED_X, 0.0f);
		}
	}

	// The tuning is in degrees a second: at 90, a step of 20 ms turns the engines by 1.8 degrees.
	// Left wins if both keys are down, and steering also works while docked.
	if (keys && keys->IsKeyDown(KEY_LEFT))
		sub->SetEngineAngle(static_cast<float>(a - t * static_cast<double>(CSubmarine::SUBMARINE_ENGINE_ANGLE_INC) / 1000.0));
	else if (keys && keys->IsKeyDown(KEY_RIGHT))
		sub->SetEngineAngle(static_cast<float>(a + t * static_cast<double>(CSubmarine::SUBMARINE_ENGINE_ANGLE_INC) / 1000.0));

	// Taken after the charging above, so a submarine that has just undocked can already thrust in
	// this update.
	const bool docked = sub->m_pValve != nullptr;
	if (keys && keys->IsKeyDown(KEY_THRUST))
	{
		sub->SetEngineFlame(true);
		if (!docked)
		{
			// Y grows downwards, so angle 0 gives (0, -1), straight up, and 90 gives (1, 0), to
			// the right.
			const float r = sub->GetEngineAngle() * irr::core::PI / 180.0f;
			const irr::core::vector2d<float> d = Normalised(irr::core::vector2d<float>(std::sin(r), -std::cos(r)));
			const irr::core::vector2d<float> u = Normalised(sub->GetV());
			// The water pulls against the direction of travel with a fixed strength, whatever the
			// speed.
			sub->SetA(d * CSubmarine::SUBMARINE_ENGINE_ACC - u * CSubmarine::SUBMARINE_WATER_ACC);
			CActorState::Update(m);
		}
	}
	else
	{
		if (!docked)
		{
			if (sub->GetV().X == 0.0f && sub->GetV().Y == 0.0f)
				return;
			const float dt = t / 1000.0f;
			const irr::core::vector2d<float> g = -Normalised(sub->GetV()) * CSubmarine::SUBMARINE_WATER_ACC;
			// If the drag of this step would take away more than the speed left, the submarine is
			// stopped; otherwise it would be pushed backwards. With a drag of 200 and a step of 20
			// ms, anything slower than 4 comes to rest.
			if ((g * dt).getLength() > sub->GetV().getLength())
			{
				sub->SetA(0.0f, 0.0f);
				sub->SetV(0.0f, 0.0f);
			}
			else
			{
				sub->SetA(g);
				CActorState::Update(m);
			}
		}
		sub->SetEngineFlame(false);
	}
	sub->AdjustWormPostion();
	if (RunningLevel* level = Level())
	{
		level->m_camera.m_targetOffsetX = sub->GetV().X * kCameraLead;
		level->m_camera.m_targetOffsetY = sub->GetV().Y * kCameraLead - kCameraLift;
	}
}

// Touching another actor is left alone here; only other shapes, such as those of the level, make
// the submarine bounce and cost it hull points.
bool CSubmarineStateMove::CheckCollision(CStateMachine* m, b2Fixture* shape, const ContactPoint* contact)
{
	if (IsActorShape(shape))
		return false;
	CSubmarine* sub = CSubmarine::CastPointer(m);
	const irr::core::vector2d<float> v = sub->GetV();
	const float s = v.getLength();
	const irr::core::vector2d<float> u = Normalised(-v);
	const irr::core::vector2d<float> n = Normalised(NormalTowardActor(shape, contact));
	// The mirror bounce about the contact normal, keeping the speed.
	const float c = u.X * n.X + u.Y * n.Y;
	// c and k are the cosine and sine of the angle from the reversed velocity to the normal;
	// turning the normal by that angle again gives the way out. For v = (3, 4) on a floor with
	// normal (0, -1), c is 0.8 and k is 0.6, and the result is (3, -4).
	const float k = u.X * n.Y - u.Y * n.X;
	const irr::core::vector2d<float> bounced(s * (n.X * c - n.Y * k), s * (n.X * k + n.Y * c));
	sub->SetV(bounced);
	sub->SetA(0.0f, 0.0f);
	// The separation is negative while the shapes overlap, so -2 moves the submarine 2 units out
	// along the normal. The riders are then brought along to the corrected place.
	sub->SetPosition(sub->m_posX - contact->separation * n.X, sub->m_posY - contact->separation * n.Y, 0.0f);
	sub->AdjustWormPostion();
	// Measures how hard the blow was, not how fast the submarine went: a head-on hit at 300
	// changes the velocity by 600, a grazing one hardly at all.
	const float change = (bounced - v).getLength();
	const float min = CSubmarine::SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE;
	if (change > min)
	{
		sub->SetHP(sub->GetHP() - CSubmarine::SUBMARINE_COLLISION_DAMAGE);
		// Scales the blow between the threshold and a head-on hit at top speed. With a top speed
		// of 300 and a threshold of 100 the span is 400, so a change of 400 gives 0.75 and the
		// second sound. A span of zero counts as a full blow, which avoids the division.
		const double span = 2.0 * (static_cast<double>(CSubmarine::SUBMARINE_SPEED_MAX) - min);
		const double r = span != 0.0 ? (change - min) / span : 1.0;
		sub->playSound(r > kBumpSoundThreshold ? "SFX/GLASS2" : "SFX/GLASS1", true);
	}
	return true;
}

void CSubmarineStateMove::Exit(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	// In a crash the riders keep their slots, since the dead state still has to hide them and
	// later release them with the cause. The camera offsets are then reset when that state is
	// left.
	if (m->GetNextState() != CSubmarineStateDead::GetSingletonPtr())
	{
		sub->ReleaseAllWorms(CSubmarine::RELEASE_ALIVE);
		ResetCameraOffsets(true);
	}
	sub->SetEngineFlame(false);
	if (RunningLevel* level = Level())
		level->ShowSubmarineTicker(sub, false);
	SetPad(BUTTON_MODE_NORMAL);
}

void CSubmarineStateDead::Enter(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	sub->SetV(0.0f, 0.0f);
	sub->SetA(0.0f, 0.0f);
	sub->SetEngineFlame(false);
	sub->SetAnimation(ANIM_CRASH, 1, true);
	// The crash animation has to run by itself again after the drive held it still, because the
	// release of the riders waits for its end.
	sub->m_update = true;
	if (sub->m_pTargetWorm[0])
		sub->m_pTargetWorm[0]->playSound("SFX/SCREAM4X");
	sub->SendMessageToAllWorms(CSubmarine::MSG_HIDE, 1);
	sub->playSound("SFX/CRASH2");
}

void CSubmarineStateDead::Update(CStateMachine* m)
{
	CSubmarine* sub = CSubmarine::CastPointer(m);
	if (sub->HasEnded())
	{
		// Has to be read before the riders are released and the submarine is disabled, as both of
		// those make it false.
		const bool announce = sub->m_pTargetWorm[0] != nullptr || !sub->m_bDisabled;
		sub->ReleaseAllWorms(sub->IsDead() ? CSubmarine::RELEASE_HULL_BROKEN : CSubmarine::RELEASE_TIME_OUT);
		sub->m_bDisabled = true;
		// The restart is asked for once; later frames only find it pending.
		if (announce)
			if (RunningLevel* level = Level())
				level->ResetLevel(true);
	}
	CActorState::Update(m);
}

void CSubmarineStateDead::Exit(CStateMachine*)
{
	ResetCameraOffsets(true);
}

// ---------------------------------------------------------------------------------------------
// Valve

CValve::CValve() : m_fBubbleTime(0.0f), m_bServed(false)
{
	m_type = TAG;
	m_autoAimMask = 0;
	CValve::Init();
}

bool CValve::Init()
{
	CActor::Init();
	m_autoAimMask = 0;
	return true;
}

void CValve::Activate()
{
	CActor::Activate();
	m_update = true;
	m_visible = true;
	ChangeState(CValveStateInit::GetSingletonPtr());
}

// The valve acts on a message at once instead of pooling it. It serves one submarine at a time: a
// second dock is ignored while one is bound, and only the bound one can undock. Ending the service
// sets m_bServed, which moves the valve on even if the bond came and went between two of its
// updates.
void CValve::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (!m_bActive || m_bDisabled || pack.m_tag != CSubmarine::TAG)
		return;
	CActor* sender = static_cast<CActor*>(pack.m_object);
	if (!m_pBoundActor && pack.m_kind == CSubmarine::MSG_DOCK)
		m_pBoundActor = sender;
	else if (m_pBoundActor && sender == m_pBoundActor && pack.m_kind == CSubmarine::MSG_UNDOCK)
	{
		m_pBoundActor = nullptr;
		m_bServed = true;
	}
}

irr::core::vector2d<float> CValve::GetChargePoint()
{
	return BoxCentre(GetActorColBoxInWorld());
}

// Being unbound is not enough: a valve past its waiting state is spent and refuses even if an
// older offer of its own is still in the pool.
bool CValve::IsAvaliable() const
{
	return GetCurrentState() == CValveStateWait::GetSingletonPtr() && !m_pBoundActor;
}

CValve* CValve::CastPointer(CStateMachine* machine)
{
	return CastByTag<CValve>(machine, TAG);
}

namespace
{

CState* ValveToWait(CStateMachine*)
{
	return CValveStateWait::GetSingletonPtr();
}

CState* ValveToCharge(CStateMachine* m)
{
	// A submarine whose time is already above this valve's cap docks and leaves within one of its
	// updates: the valve has served all the same and is spent, instead of offering itself again.
	CValve* valve = CValve::CastPointer(m);
	return valve->m_pBoundActor || valve->m_bServed ? CValveStateCharge::GetSingletonPtr() : nullptr;
}

// Charging lasts as long as the submarine is bound; its undock message clears the bond and so ends
// the valve's service.
CState* ValveToDead(CStateMachine* m)
{
	return CValve::CastPointer(m)->m_pBoundActor ? nullptr : CValveStateDead::GetSingletonPtr();
}

} // namespace

CValveStateInit::CValveStateInit()
{
	AddCheck(ValveToWait);
}

CValveStateWait::CValveStateWait()
{
	AddCheck(ValveToCharge);
}

void CValveStateWait::Enter(CStateMachine* m)
{
	CValve* valve = CValve::CastPointer(m);
	valve->SetV(0.0f, 0.0f);
	valve->SetA(0.0f, 0.0f);
	// Entering the waiting state makes the valve fresh again, so one that is activated anew can
	// serve once more.
	valve->m_pBoundActor = nullptr;
	valve->m_bServed = false;
	valve->SetAnimation(0, -1, true);
	valve->m_fBubbleTime = 700.0f;
}

void CValveStateWait::Update(CStateMachine* m)
{
	CValve* valve = CValve::CastPointer(m);
	const irr::core::rect<irr::s32> box = valve->GetActorColBoxInWorld();
	valve->m_fBubbleTime -= StepMs();
	if (valve->m_fBubbleTime <= 0.0f)
	{
		if (CEffect* bubbles = LevelEffect(CEffect::EFFECT_BUBBLES))
		{
			const irr::core::vector2d<float> c = BoxCentre(box);
			bubbles->Play(c.X, c.Y, 0.0f, 0);
		}
		valve->m_fBubbleTime += 700.0f;
	}
	if (RunningLevel* level = Level())
	{
		// The offer is repeated in each update while a submarine's attack box overlaps the valve.
		// It has to be, since the submarine throws its messages away after every update of its
		// own.
		const irr::core::array<CActor*>& active = level->GetActiveActorList();
		for (irr::u32 i = 0; i < active.size(); ++i)
		{
			CActor* actor = active[i];
			if (actor->GetType() != CSubmarine::TAG || !actor->GetAttackBoxInWorld().isRectCollided(box))
				continue;
			MZ_MESSAGE_PACK offer(CValve::TAG, CSubmarine::MSG_DOCK, 0, 0, valve);
			actor->ReceiveMsg(offer);
		}
	}
	CActorState::Update(m);
}

CValveStateCharge::CValveStateCharge()
{
	AddCheck(ValveToDead);
}

void CValveStateCharge::Enter(CStateMachine* m)
{
	CValve::CastPointer(m)->SetAnimation(0, -1, true);
}

void CValveStateDead::Enter(CStateMachine* m)
{
	CValve::CastPointer(m)->SetAnimation(0, -1, true);
}

void CValveStateDead::Update(CStateMachine* m)
{
	// From here on ReceiveMsg turns every message away, so the spent valve cannot be bound again.
	CValve::CastPointer(m)->m_bDisabled = true;
}
