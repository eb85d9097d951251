/*
 * Moves the heroes' companion Duzi, who walks to the right by himself and is steered by blows,
 * shots and messages from hooks, plants, seesaws and doors. Senders put messages in his pool; the
 * check functions look there for a reason to change state, the new state's Enter may fetch the
 * same message again, and Update empties the pool afterwards. Left behind below the camera or
 * released by a plant, he becomes a monster that hunts the heroes, carries them back and spits
 * them out. CDuziInit then restores gravity, aiming and landing, so states that switch these off
 * rely on passing through it.
 */
#include "CDuzi.h"

#include "ActorFamily.h"
#include "CMoveHook.h"
#include "CSeesaw.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>
#include <cstdlib>
#include <string>

float CDuzi::DUZI_MOVE_SPEED_X = 100.0f;
float CDuzi::DUZI_JUMP_SPEED_X = 200.0f;
float CDuzi::DUZI_JUMP_SPEED_Y = 1300.0f;
float CDuzi::DUZI_SPRING_SPEED_Y = 1500.0f;
float CDuzi::DUZI_SEESAW_SPEED_X = 150.0f;
float CDuzi::DUZI_SEESAW_SPEED_Y = 1500.0f;
float CDuzi::DUZI_CHANGE_UP_SPEED_Y = 800.0f;
float CDuzi::DUZI_CHANGE_MOVE_SPEED_X = 800.0f;
float CDuzi::DUZI_CHANGE_MOVE_SPEED_Y = 400.0f;
float CDuzi::DUZI_SPIT_MOVE_SPEED_Y = 200.0f;
float CDuzi::DUZI_CHANGE_RANGE_Y = 150.0f;
float CDuzi::DUZI_MOVE_RANGE_UP = 40.0f;
float CDuzi::DUZI_MOVE_RANGE_DOWN = 5.0f;
float CDuzi::DUZI_GRAB_RANGE_UP = 200.0f;
float CDuzi::DUZI_BYE_POS_X = 0.0f;
float CDuzi::DUZI_BYE_POS_Y = -100.0f;
float CDuzi::DUZI_FALL_DOWN_TIME = 2000.0f;
float CDuzi::DUZI_CHANGE_MOVE_MINI_X = 100.0f;
std::vector<float> CDuzi::m_backX;

namespace
{

constexpr float kGravity = 2000.0f;
constexpr irr::u32 kAllWeapons = 0xFFFFFFFFu;
constexpr float kEdgeMargin = 20.0f;
constexpr float kOutOfCameraBelow = 540.0f;
constexpr float kHangBelowHook = 100.0f;
constexpr float kOutOfPlantAbove = 50.0f;

// Looks at the first message from a sender with this tag; the default mask has all bits set. The
// pack belongs to the pool and is gone after CDuzi::Update, so only its sender may be kept.
MZ_MESSAGE_PACK* Msg(CDuzi* duzi, irr::u32 tag, int kindMask = -1)
{
	return duzi->Messages()->GetMsg(0, tag, kindMask);
}

CActor* Sender(MZ_MESSAGE_PACK* pack)
{
	return pack ? static_cast<CActor*>(pack->m_object) : nullptr;
}

// The pack lives on the stack for the length of the call, so a receiver cannot hold on to its
// address.
void Tell(CActor* receiver, CDuzi* duzi, int kind, int damage = 0)
{
	if (!receiver)
		return;
	MZ_MESSAGE_PACK pack(CDuzi::TAG, kind, damage, 0, duzi);
	receiver->ReceiveMsg(pack);
}

float CurrentAnimTime(const CDuzi* duzi)
{
	return duzi->m_animTime;
}

// The checks the walking and the jumping Duzi share.
CState* ToBye(CStateMachine* m)
{
	return Msg(CDuzi::CastPointer(m), CDuzi::TAG_DOOR) ? CDuziBye::GetSingletonPtr() : nullptr;
}

CState* ToHang(CStateMachine* m)
{
	return Msg(CDuzi::CastPointer(m), CDuzi::TAG_HOOK, CDuzi::KIND_CATCH) ? CDuziHang::GetSingletonPtr() : nullptr;
}

CState* ToBind(CStateMachine* m)
{
	return Msg(CDuzi::CastPointer(m), CDuzi::TAG_PLANT) ? CDuziBind::GetSingletonPtr() : nullptr;
}

CState* ToChange(CStateMachine* m)
{
	return CDuzi::CastPointer(m)->CheckOutCamera() ? CDuziChange::GetSingletonPtr() : nullptr;
}

CState* ToMoveOnGround(CStateMachine* m)
{
	return CDuzi::CastPointer(m)->m_bOnGround ? CDuziMove::GetSingletonPtr() : nullptr;
}

// A throw by a seesaw or a spring board while walking.
bool SeesawThrow(CDuzi* duzi, const CSeesaw* seesaw)
{
	// Without a seesaw, which includes a sender of another class, or with an angle of 0, he gets
	// the plain upward spring.
	const float angle = seesaw ? seesaw->m_fThrowAngle : 0.0f;
	if (angle == 0.0f)
		duzi->SetV(CDuzi::DUZI_MOVE_SPEED_X, -CDuzi::DUZI_SPRING_SPEED_Y);
	else
	{
		// The factor loses its fraction: 1.8 counts as 1 and 0.9 as 0. With the default speeds,
		// factor 1.8 and 60 degrees, vy is about -1299 and vx 75 + 100 = 175. With 0.9 vy is 0, so
		// he is not thrown and keeps walking.
		const float k = static_cast<float>(std::abs(static_cast<int>(seesaw->m_fThrowFactor)));
		const float r = angle * 0.017453292f;
		const float vy = static_cast<float>(-(k * CDuzi::DUZI_SEESAW_SPEED_Y) * std::sin(static_cast<double>(r)));
		if (vy > -200.0f)
		{
			level_trace("level: duzi %d rides seesaw %d's swing at %.0f degrees, too near its centre to be thrown (factor %.2f)\n",
				duzi->m_ID, seesaw->m_ID, static_cast<double>(angle), static_cast<double>(seesaw->m_fThrowFactor));
			return false;
		}
		const float vx = static_cast<float>(k * CDuzi::DUZI_SEESAW_SPEED_X * std::cos(static_cast<double>(r))) + CDuzi::DUZI_MOVE_SPEED_X;
		duzi->SetV(vx, vy);
	}
	// Landing stays off until he stops rising, or the board under his feet would catch him at
	// once. The spring flag tells ResetJumpSpeed to leave the speed set here alone.
	duzi->m_bCanLand = false;
	duzi->m_bSpringJump = true;
	level_trace("level: duzi %d thrown by seesaw %d at (%.0f, %.0f)\n", duzi->m_ID, seesaw ? seesaw->m_ID : -1, duzi->m_posX,
		duzi->m_posY);
	return true;
}

CState* MoveToJump(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// A blow of kind 0 goes before a seesaw message, and its jump speed is left to
	// CDuziJump::Enter. A throw has already set its speed by the time it returns true.
	if (duzi->CheckAttack(0))
	{
		duzi->playSound("SFX/YIPP", true, false, false, 0);
		return CDuziJump::GetSingletonPtr();
	}
	MZ_MESSAGE_PACK* pack = Msg(duzi, CDuzi::TAG_SEESAW);
	if (pack && SeesawThrow(duzi, dynamic_cast<CSeesaw*>(Sender(pack))))
		return CDuziJump::GetSingletonPtr();
	return nullptr;
}

CState* MoveToGrovel(CStateMachine* m)
{
	return CDuzi::CastPointer(m)->CheckAttack(1) ? CDuziGrovel::GetSingletonPtr() : nullptr;
}

CState* JumpToMove(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// The jump ends with the landing animation, not with the first touch of the ground.
	return duzi->m_anim == CDuzi::ANIM_LANDING && duzi->HasEnded() ? CDuziMove::GetSingletonPtr() : nullptr;
}

CState* GrovelToMove(CStateMachine* m)
{
	return CDuzi::CastPointer(m)->m_fFallDownTime <= 0.0f ? CDuziMove::GetSingletonPtr() : nullptr;
}

CState* GrovelToJump(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	MZ_MESSAGE_PACK* pack = Msg(duzi, CDuzi::TAG_SEESAW);
	if (!pack)
		return nullptr;
	// Lying down he always takes a plain spring bounce.
	duzi->SetV(CDuzi::DUZI_MOVE_SPEED_X, -CDuzi::DUZI_SPRING_SPEED_Y);
	duzi->m_bCanLand = false;
	duzi->m_bSpringJump = true;
	const CActor* board = Sender(pack);
	level_trace("level: duzi %d lying down bounces off seesaw %d at (%.0f, %.0f)\n", duzi->m_ID, board ? board->m_ID : -1,
		duzi->m_posX, duzi->m_posY);
	return CDuziJump::GetSingletonPtr();
}

CState* HangToInit(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// He hangs until the hook enters its return phase, and then falls through CDuziInit, which
	// gives him back his gravity.
	const CMoveHook* hook = dynamic_cast<CMoveHook*>(duzi->m_pHolder);
	if (!hook || hook->m_nPhase != CMoveHook::PHASE_RETURN)
		return nullptr;
	level_trace("level: duzi %d lets go of hook %d at (%.0f, %.0f)\n", duzi->m_ID, hook->m_ID, duzi->m_posX, duzi->m_posY);
	return CDuziInit::GetSingletonPtr();
}

CState* ChangeToGrab(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	if (!duzi->m_bHeroCaught)
		return nullptr;
	duzi->SetV(0.0f, 0.0f);
	return CDuziGrab::GetSingletonPtr();
}

CState* GrabToInit(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	return duzi->m_anim == CDuzi::ANIM_SPIT && duzi->HasEnded() ? CDuziInit::GetSingletonPtr() : nullptr;
}

CState* BindToChange(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	CActor* plant = duzi->m_pHolder;
	// Waits for one of two plant animations, then puts him 50 above the plant. He is still
	// invisible here, which CDuziChange takes as the sign to transform without rising first.
	if (!plant || (plant->m_anim != 5 && plant->m_anim != 8))
		return nullptr;
	duzi->SetPosition(plant->m_posX, plant->m_posY - kOutOfPlantAbove, 0.0f);
	return CDuziChange::GetSingletonPtr();
}

// The first main player other than `current` (and, with skipGameOver, still in the game); null
// when there is none.
CActor* OtherHero(CActor* current, bool skipGameOver)
{
	RunningLevel* level = ActorFamily::Level();
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (hero && hero != current && !(skipGameOver && level && level->IsMainPlayerGameOver(i)))
			return hero;
	}
	return nullptr;
}

// At equal x the speed is left as it was. The vertical part points down at first;
// CDuziChange::Update then keeps him in his height band.
void SpeedTowardTarget(CDuzi* duzi)
{
	const CActor* target = duzi->Target();
	if (!target)
		return;
	if (target->m_posX > duzi->m_posX)
		duzi->SetV(CDuzi::DUZI_CHANGE_MOVE_SPEED_X, CDuzi::DUZI_CHANGE_MOVE_SPEED_Y);
	else if (target->m_posX < duzi->m_posX)
		duzi->SetV(-CDuzi::DUZI_CHANGE_MOVE_SPEED_X, CDuzi::DUZI_CHANGE_MOVE_SPEED_Y);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The body

CDuzi::CDuzi()
{
	m_type = TAG;
	m_fStartX = m_fStartY = 0.0f;
	m_bOnGround = false;
	CDuzi::Init();
}

CDuzi::~CDuzi()
{
	CDuzi::Release();
}

bool CDuzi::Init()
{
	m_maxHP = 1;
	m_HP = 1;
	m_fStartX = m_fStartY = 0.0f;
	m_update = true;
	// The pool is created once and only emptied on later calls. Update and the checks use it
	// without a null test, so it must exist from Init to Release.
	if (!m_pMsgPool)
		m_pMsgPool = new CMessagePool();
	m_pMsgPool->CleanMsgPool();
	RefreshLua();
	return true;
}

bool CDuzi::Release()
{
	delete m_pMsgPool;
	m_pMsgPool = nullptr;
	return true;
}

void CDuzi::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "duzi_params";
	if (!ActorFamily::ReadTuningNow(bLoaded, table))
		return;
	// Values and keys are paired by position, so a new entry has to go at the same place in both
	// lists. DUZI_CHANGE_MOVE_MINI_X is not among them and keeps its 100.
	float* const values[] = {&DUZI_MOVE_SPEED_X, &DUZI_JUMP_SPEED_X, &DUZI_JUMP_SPEED_Y, &DUZI_SPRING_SPEED_Y,
		&DUZI_SEESAW_SPEED_X, &DUZI_SEESAW_SPEED_Y, &DUZI_CHANGE_UP_SPEED_Y, &DUZI_CHANGE_MOVE_SPEED_X,
		&DUZI_CHANGE_MOVE_SPEED_Y, &DUZI_SPIT_MOVE_SPEED_Y, &DUZI_CHANGE_RANGE_Y, &DUZI_MOVE_RANGE_UP,
		&DUZI_MOVE_RANGE_DOWN, &DUZI_GRAB_RANGE_UP, &DUZI_BYE_POS_X, &DUZI_BYE_POS_Y, &DUZI_FALL_DOWN_TIME};
	const char* const keys[] = {"DUZI_MOVE_SPEED_X", "DUZI_JUMP_SPEED_X", "DUZI_JUMP_SPEED_Y", "DUZI_SPRING_SPEED_Y",
		"DUZI_SEESAW_SPEED_X", "DUZI_SEESAW_SPEED_Y", "DUZI_CHANGE_UP_SPEED_Y", "DUZI_CHANGE_MOVE_SPEED_X",
		"DUZI_CHANGE_MOVE_SPEED_Y", "DUZI_SPIT_MOVE_SPEED_Y", "DUZI_CHANGE_RANGE_Y", "DUZI_MOVE_RANGE_UP",
		"DUZI_MOVE_RANGE_DOWN", "DUZI_GRAB_RANGE_UP", "DUZI_BYE_POS_X", "DUZI_BYE_POS_Y", "DUZI_FALL_DOWN_TIME"};
	for (size_t i = 0; i < sizeof(keys) / sizeof(keys[0]); ++i)
		*values[i] = getConfigValue<float>(keys[i], table);
	m_backX.clear();
	// Numbered keys are read from 1 until one reads 0. With _1 = 300, _2 = 900 and _3 = 0 the list
	// is {300, 900}; entries after a gap are not reached. GetBackPosition expects them in rising
	// order.
	for (int n = 1;; ++n)
	{
		const float x = getConfigValue<float>(("DUZI_GRAB_BACK_X_" + std::to_string(n)).c_str(), table);
		if (x == 0.0f)
			break;
		m_backX.push_back(x);
	}
}

CDuzi* CDuzi::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CDuzi>(machine, TAG);
}

CDuzi* CDuzi::LevelCompanion()
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return nullptr;
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		if (level->m_actors[i]->m_classID == CLASS_ID_DUZI)
			return dynamic_cast<CDuzi*>(level->m_actors[i]);
	return nullptr;
}

void CDuzi::Activate()
{
	CActor::Activate();
	CWormBase* first = ActorFamily::MainPlayer(0);
	// A start x of 0 means he has not been activated since Init. The first activation records his
	// place, and a later one brings him to the first player instead of back to the start.
	if (m_fStartX == 0.0f)
	{
		m_fStartX = m_posX;
		m_fStartY = m_posY;
	}
	else if (first)
		SetPosition(first->m_posX, first->m_posY, m_posZ);
	// He follows the hero farthest to the right.
	m_pBoundActor = first;
	RunningLevel* level = ActorFamily::Level();
	for (int i = 1; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		// Later players must still be in the game and stand strictly farther right than the choice
		// so far.
		if (hero && !(level && level->IsMainPlayerGameOver(i)) && (!m_pBoundActor || hero->m_posX > m_pBoundActor->m_posX))
			m_pBoundActor = hero;
	}
	ChangeState(CDuziInit::GetSingletonPtr());
}

void CDuzi::Update()
{
	if (RunningLevel* level = ActorFamily::Level())
	{
		const irr::core::rect<float> area = level->GetLevelArea();
		const bool wasAtEdge = m_bAtEdge;
		// Assumed true and cleared only when neither side held him. The old value limits the trace
		// to the frame in which he reaches the edge.
		m_bAtEdge = true;
		// A side that is not finite sets no limit. With a left side of 0, a Duzi at x 12 is put
		// back to 20.
		if (std::isfinite(area.UpperLeftCorner.X) && m_posX <= area.UpperLeftCorner.X + kEdgeMargin)
			SetPosition(area.UpperLeftCorner.X + kEdgeMargin, m_posY, m_posZ);
		else if (std::isfinite(area.LowerRightCorner.X) && m_posX >= area.LowerRightCorner.X - kEdgeMargin)
			SetPosition(area.LowerRightCorner.X - kEdgeMargin, m_posY, m_posZ);
		else
			m_bAtEdge = false;
		if (m_bAtEdge && !wasAtEdge)
			level_trace("level: duzi %d held at the level's edge at (%.0f, %.0f)\n", m_ID, m_posX, m_posY);
	}
	CActor::Update();
	// Emptied only after the states have run, so messages that came in since the last update are
	// seen once and do not trigger a second change.
	m_pMsgPool->CleanMsgPool();
}

void CDuzi::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	// A rising Duzi passes through ground from below, so he can land on a platform he jumps up to.
	if (!contact || (GetShapeCategory(shape) & 1) || m_vel.Y < 0.0f)
		return;
	const ShapeProperties* props = GetShapeProperties(shape);
	// Other actors do not carry him; seesaws are the exception, because he has to stand on them to
	// be thrown.
	if (props && props->m_pActor && props->m_pActor->GetType() != CSeesaw::TAG)
		return;
	if (contact->separation == 0.0f || !m_bCanLand)
		return;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	// An upward normal of any steepness counts as ground, but only one within 60 degrees of
	// vertical stops the fall and lifts him out. With n.Y = -1 and separation -3 his y drops by 3,
	// which is 3 higher. Nothing here clears the flag when contact is lost.
	m_bOnGround = n.Y < 0.0f;
	if (n.Y <= -0.5f)
	{
		ResetVY();
		SetPosition(m_posX, m_posY - n.Y * contact->separation, m_posZ);
	}
	else
		SetPosition(m_posX, m_posY, m_posZ);
}

// The answer stays true until the attacker record is cleaned, so a state that reacts to a blow has
// to clean it or it would react again.
bool CDuzi::CheckAttack(int kind) const
{
	return m_attacker.m_pAttacker && m_attacker.m_kind == kind;
}

bool CDuzi::IsCollisionWithHero(CActor* hero)
{
	return hero && hero->m_visible && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CDuzi::IfChangeToGrab()
{
	if (!IsCollisionWithHero(Target()))
		return false;
	// Clearing the flag makes CDuziInit wait for a real landing after the heroes are spat out.
	m_bOnGround = false;
	return true;
}

// He jumps away from the hero: one to his right sends him left, while one to his left, at the same
// x or missing sends him right. Cleaning the attacker record at the end keeps one blow from making
// two jumps.
void CDuzi::ResetJumpSpeed()
{
	// A throw keeps its speed; any jump leaves the ground and uses the blow up.
	if (!m_bSpringJump)
	{
		const CActor* hero = Target();
		if (hero && hero->m_posX > m_posX)
		{
			SetFace2(false);
			SetV(-DUZI_JUMP_SPEED_X, -DUZI_JUMP_SPEED_Y);
		}
		else
		{
			SetFace2(true);
			SetV(DUZI_JUMP_SPEED_X, -DUZI_JUMP_SPEED_Y);
		}
	}
	m_bOnGround = false;
	CleanAttackerInfo();
}

float CDuzi::GetBackPosition() const
{
	// Without any back position from the tuning he is brought back to where he started.
	if (m_backX.empty())
		return m_fStartX;
	// Searched from the far end for the last entry he has already passed. With {300, 900, 1500}
	// and x 1000 the answer is 900; before the first entry it is 300.
	for (size_t i = m_backX.size(); i-- > 0;)
		if (m_backX[i] <= m_posX)
			return m_backX[i];
	return m_backX.front();
}

bool CDuzi::CheckOutCamera() const
{
	RunningLevel* level = ActorFamily::Level();
	return level && m_posY - level->m_camera.m_y > kOutOfCameraBelow;
}

// With GetMoveRangeDown this gives the height band the monster flies in. For a target at y 400 and
// the default ranges it runs from 360 to 395; without a target his own height stands in.
float CDuzi::GetMoveRangeUp() const
{
	return (Target() ? Target()->m_posY : m_posY) - DUZI_MOVE_RANGE_UP;
}

float CDuzi::GetMoveRangeDown() const
{
	return (Target() ? Target()->m_posY : m_posY) - DUZI_MOVE_RANGE_DOWN;
}

// ---------------------------------------------------------------------------------------------
// States

CDuziInit::CDuziInit()
{
	AddCheck(ToMoveOnGround);
}

void CDuziInit::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// Undoes what hanging, binding and the monster changed: speed, gravity, aiming and landing. He
	// then drops until the ground check sends him walking.
	duzi->SetV(0.0f, 0.0f);
	duzi->SetA(0.0f, kGravity);
	duzi->m_bHeroCaught = false;
	duzi->m_autoAimMask = kAllWeapons;
	duzi->m_bCanLand = true;
	duzi->m_bSpringJump = false;
}

void CDuziInit::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDuziInit::Exit(CStateMachine*) {}

CDuziMove::CDuziMove()
{
	// The door first: it calls him only once, so a round reaching him in that frame must not
	// knock him down in front of it, where he would get up to a door that no longer calls.
	AddCheck(ToBye);
	AddCheck(ToHang);
	AddCheck(ToBind);
	AddCheck(MoveToJump);
	AddCheck(MoveToGrovel);
	AddCheck(ToChange);
}

void CDuziMove::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	duzi->Play(CDuzi::ANIM_WALK, -1);
	duzi->SetFace2(true);
	duzi->SetV(CDuzi::DUZI_MOVE_SPEED_X, 0.0f);
	duzi->SetA(0.0f, kGravity);
	// Cleared on each return to walking, or the next blow would be taken for a throw and leave him
	// without jump speed.
	duzi->m_bSpringJump = false;
}

void CDuziMove::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDuziMove::Exit(CStateMachine*) {}

CDuziJump::CDuziJump()
{
	AddCheck(ToBye);
	AddCheck(ToHang);
	AddCheck(ToBind);
	AddCheck(ToChange);
	AddCheck(JumpToMove);
}

void CDuziJump::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// A throw skips the take-off and starts in the falling animation. He still cannot land while
	// going up, as m_bCanLand stays false until his vertical speed reaches 0.
	if (duzi->m_bSpringJump)
		duzi->Play(CDuzi::ANIM_FALLING, -1);
	else
		duzi->Play(CDuzi::ANIM_TAKE_OFF, 1);
	duzi->ResetJumpSpeed();
	duzi->SetA(0.0f, kGravity);
}

void CDuziJump::Update(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	if (duzi->m_anim == CDuzi::ANIM_TAKE_OFF && duzi->HasEnded())
		duzi->Play(CDuzi::ANIM_RISING, -1);
	if (duzi->GetV().Y >= 0.0f)
	{
		duzi->m_bCanLand = true;
		if (duzi->m_anim == CDuzi::ANIM_RISING)
			duzi->Play(CDuzi::ANIM_FALLING, -1);
	}
	// Landing needs the falling animation, which a normal jump reaches only after take-off and
	// rising. The landing then plays on the spot.
	if (duzi->m_bOnGround && duzi->m_anim == CDuzi::ANIM_FALLING)
	{
		duzi->playSound("SFX/FALL", true, false, false, 0);
		duzi->Play(CDuzi::ANIM_LANDING, 1);
		duzi->SetV(0.0f, 0.0f);
	}
	// Comes after the landing test, so a blow in the landing frame still sends him up again. The
	// rising animation is needed to pass through falling once more.
	if (duzi->CheckAttack(0))
	{
		level_trace("level: duzi %d lashed again in the air at (%.0f, %.0f)\n", duzi->m_ID, duzi->m_posX, duzi->m_posY);
		duzi->playSound("SFX/YIPP", true, false, false, 0);
		duzi->Play(CDuzi::ANIM_RISING, -1);
		duzi->ResetJumpSpeed();
	}
	CActorState::Update(m);
}

void CDuziJump::Exit(CStateMachine*) {}

CDuziGrovel::CDuziGrovel()
{
	AddCheck(GrovelToMove);
	AddCheck(GrovelToJump);
}

void CDuziGrovel::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	duzi->Play(CDuzi::ANIM_KNOCKED, 1);
	duzi->SetFallDownTime(CDuzi::DUZI_FALL_DOWN_TIME);
	duzi->SetV(0.0f, 0.0f);
	// Without this the shot that knocked him down would be read again as a new one while he lies.
	duzi->CleanAttackerInfo();
	duzi->playSound("SFX/FIDO", true, false, false, 0);
}

void CDuziGrovel::Update(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	if (duzi->m_anim == CDuzi::ANIM_KNOCKED && duzi->HasEnded())
		duzi->Play(CDuzi::ANIM_LYING, -1);
	// The time on the ground starts only after the knock-down animation, so that animation comes
	// on top of DUZI_FALL_DOWN_TIME.
	if (duzi->m_anim == CDuzi::ANIM_LYING)
	{
		if (duzi->CheckAttack(1))
		{
			level_trace("level: duzi %d shot again as he lies, %.0f ms left of %.0f\n", duzi->m_ID, duzi->m_fFallDownTime,
				CDuzi::DUZI_FALL_DOWN_TIME);
			duzi->SetFallDownTime(CDuzi::DUZI_FALL_DOWN_TIME);
		}
		duzi->m_fFallDownTime -= static_cast<float>(GameClockStep());
		if (duzi->m_fFallDownTime < 0.0f)
			duzi->m_fFallDownTime = 0.0f;
	}
	CActorState::Update(m);
}

void CDuziGrovel::Exit(CStateMachine*) {}

CDuziHang::CDuziHang()
{
	AddCheck(HangToInit);
}

void CDuziHang::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// The same message that ToHang found, still in the pool because it is emptied only at the end
	// of the update.
	MZ_MESSAGE_PACK* pack = Msg(duzi, CDuzi::TAG_HOOK, CDuzi::KIND_CATCH);
	GAME_ASSERT(pack, "msg");
	duzi->m_pHolder = Sender(pack);
	// Answers the hook, so that it knows its catch has been accepted.
	Tell(duzi->m_pHolder, duzi, CDuzi::KIND_CATCH);
	duzi->Play(CDuzi::ANIM_GRAB_HOOK, 1);
	duzi->SetV(0.0f, 0.0f);
	duzi->SetA(0.0f, 0.0f);
	duzi->m_autoAimMask = 0;
	duzi->m_bCanLand = false;
	duzi->playSound("SFX/WORMHOP", true, false, false, 0);
	level_trace("level: duzi %d grabs hook %d at (%.0f, %.0f)\n", duzi->m_ID, duzi->m_pHolder ? duzi->m_pHolder->m_ID : -1,
		duzi->m_posX, duzi->m_posY);
}

void CDuziHang::Update(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	// His own speed and gravity are 0, so following the hook 100 below it is the only thing that
	// moves him.
	if (CActor* hook = duzi->m_pHolder)
		duzi->SetPosition(hook->m_posX, hook->m_posY + kHangBelowHook, duzi->m_posZ);
	if (duzi->m_anim == CDuzi::ANIM_GRAB_HOOK && duzi->HasEnded())
		duzi->Play(CDuzi::ANIM_HANG, -1);
	CActorState::Update(m);
}

void CDuziHang::Exit(CStateMachine*) {}

CDuziChange::CDuziChange()
{
	AddCheck(ChangeToGrab);
}

void CDuziChange::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	duzi->Play(CDuzi::ANIM_FALLING, 1);
	// Visible, he first rises to his changing height. Hidden, he comes from a plant and stays
	// where BindToChange put him.
	if (duzi->m_visible)
		duzi->SetV(0.0f, -CDuzi::DUZI_CHANGE_UP_SPEED_Y);
	duzi->SetA(0.0f, 0.0f);
	duzi->m_autoAimMask = 0;
	duzi->m_bCanLand = false;
	// Chosen before the hunt begins, so the heroes are brought back relative to where he changed,
	// not to where he catches them.
	duzi->m_fBackX = duzi->GetBackPosition();
	level_trace("level: duzi %d turns into the monster at (%.0f, %.0f)\n", duzi->m_ID, duzi->m_posX, duzi->m_posY);
}

void CDuziChange::Update(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	if (duzi->m_posY <= duzi->GetAfterChangeY() && duzi->m_anim == CDuzi::ANIM_FALLING)
	{
		duzi->playSound("SFX/BUBBLES4", true, false, false, 0);
		duzi->Play(CDuzi::ANIM_TRANSFORM, 1);
		duzi->SetV(0.0f, 0.0f);
	}
	if (!duzi->m_visible)
	{
		duzi->playSound("SFX/BUBBLES4", true, false, false, 0);
		duzi->Play(CDuzi::ANIM_TRANSFORM, 1);
		duzi->m_visible = true;
	}
	if (duzi->m_anim == CDuzi::ANIM_TRANSFORM)
	{
		const double total = duzi->GetCurrentAnimationTotalTime();
		const double now = CurrentAnimTime(duzi);
		const double before = now - GameClockStep();
		// True only in the frame whose step crosses 70 percent of the animation, so the sound
		// plays once: with a total of 1000 and a step of 16, time 704 fits, as 688 lies before 700
		// and 704 after.
		if (before < 0.7 * total && 0.7 * total <= now)
			duzi->playSound("SFX/BIGMON2", true, false, false, 0);
		if (duzi->HasEnded())
			duzi->Play(CDuzi::ANIM_TRANSFORM_END, 1);
	}
	if (duzi->m_anim == CDuzi::ANIM_TRANSFORM_END && duzi->HasEnded())
	{
		duzi->Play(CDuzi::ANIM_MONSTER, -1);
		SpeedTowardTarget(duzi);
	}
	if (duzi->m_anim == CDuzi::ANIM_MONSTER || duzi->m_anim == CDuzi::ANIM_CARRY)
	{
		RunningLevel* level = ActorFamily::Level();
		// A hero answers the catch sent below with a message of the same kind. Until it arrives
		// the chase goes on.
		if (duzi->Messages()->GetMsg(0, CDuzi::TAG_HERO, CDuzi::KIND_CATCH))
		{
			bool othersSafe = true;
			for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
				if (ActorFamily::MainPlayer(i) != duzi->Target() && level && level->IsMainPlayerGameOver(i))
					othersSafe = false;
			// With several players and none of the others out of the game, the first catch only
			// switches him to carrying and sends him after another hero. The next catch, or the
			// first one when nobody else can be caught, ends the hunt.
			if (ActorFamily::MainPlayerCount() > 1 && othersSafe && duzi->m_anim == CDuzi::ANIM_MONSTER)
			{
				duzi->Play(CDuzi::ANIM_CARRY, -1);
				duzi->playSound("SFX/BIGMON2", true, false, false, 0);
				if (CActor* other = OtherHero(duzi->Target(), false))
					duzi->m_pBoundActor = other;
				SpeedTowardTarget(duzi);
			}
			else
				duzi->m_bHeroCaught = true;
		}
		else if (CActor* target = duzi->Target())
		{
			// Between the two limits the vertical speed is left alone, so he bobs up and down
			// through the band.
			if (duzi->m_posY <= duzi->GetMoveRangeUp())
				duzi->GetV().Y = CDuzi::DUZI_CHANGE_MOVE_SPEED_Y;
			else if (duzi->m_posY >= duzi->GetMoveRangeDown())
				duzi->GetV().Y = -CDuzi::DUZI_CHANGE_MOVE_SPEED_Y;
			// Within DUZI_CHANGE_MOVE_MINI_X on either side the old sideways speed stays, which
			// keeps him from turning back and forth above the hero. The facing flag works opposite
			// to the walking Duzi's, where set goes with moving right.
			if (target->m_posX > duzi->m_posX + CDuzi::DUZI_CHANGE_MOVE_MINI_X)
			{
				duzi->SetFace2(false);
				duzi->GetV().X = CDuzi::DUZI_CHANGE_MOVE_SPEED_X;
			}
			else if (target->m_posX < duzi->m_posX - CDuzi::DUZI_CHANGE_MOVE_MINI_X)
			{
				duzi->SetFace2(true);
				duzi->GetV().X = -CDuzi::DUZI_CHANGE_MOVE_SPEED_X;
			}
			// An inactive hero with no lives left is given up for another one still in the game;
			// without such a hero the target stays.
			if (!target->m_bActive && target->AsHero() && ActorFamily::IsHero(target))
			{
				CWormBase* hero = target->AsHero();
				if (hero->m_lives <= 0)
					if (CActor* other = OtherHero(target, true))
						duzi->m_pBoundActor = other;
			}
			if (duzi->IfChangeToGrab())
			{
				// Target() is asked again rather than using target, since the lines above may have
				// switched to another hero.
				CWormBase* hero = duzi->Target()->AsHero();
				Tell(duzi->Target(), duzi, CDuzi::KIND_CATCH, hero ? CWeaponInfo::GetDamage(CDuzi::ATTACK_CATCH, hero) : 0);
			}
		}
	}
	CActorState::Update(m);
}

void CDuziChange::Exit(CStateMachine*) {}

CDuziGrab::CDuziGrab()
{
	AddCheck(GrabToInit);
}

void CDuziGrab::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	duzi->Play(ActorFamily::MainPlayerCount() > 1 ? CDuzi::ANIM_CARRY_TWO : CDuzi::ANIM_CARRY, -1);
	duzi->SetFace2(true);
	float vx = 0.0f;
	if (duzi->m_posX > duzi->m_fBackX)
		vx = -CDuzi::DUZI_CHANGE_MOVE_SPEED_X;
	else if (duzi->m_posX < duzi->m_fBackX)
		vx = CDuzi::DUZI_CHANGE_MOVE_SPEED_X;
	// Flies up and sideways at once. Update levels him off at the carrying height, and a sideways
	// speed of 0 means he is already at the right x.
	duzi->SetV(vx, -CDuzi::DUZI_CHANGE_MOVE_SPEED_Y);
	level_trace("level: duzi %d carries the caught heroes back toward x %.0f from (%.0f, %.0f)\n", duzi->m_ID, duzi->m_fBackX,
		duzi->m_posX, duzi->m_posY);
}

void CDuziGrab::Update(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	if (duzi->m_anim == CDuzi::ANIM_CARRY || duzi->m_anim == CDuzi::ANIM_CARRY_TWO)
	{
		const int d = std::abs(static_cast<int>(duzi->m_posX - duzi->m_fBackX));
		// Compared with his position in the level, not with the camera or a hero: y 200 or less by
		// default.
		const bool high = duzi->m_posY <= CDuzi::DUZI_GRAB_RANGE_UP;
		if (d <= 20)
		{
			if (high)
			{
				duzi->SetV(0.0f, CDuzi::DUZI_SPIT_MOVE_SPEED_Y);
				duzi->Play(CDuzi::ANIM_SPIT, 1);
				duzi->playSound("SFX/BUBBLES2", true, false, false, 0);
				level_trace("level: duzi %d spits the heroes out at (%.0f, %.0f)\n", duzi->m_ID, duzi->m_posX, duzi->m_posY);
			}
			else
				duzi->GetV().X = 0.0f;
		}
		else if (high)
		{
			// Within 80 he slows to a fifth, 160 by default, about 2.6 per 16 ms frame instead of
			// 12.8, so he settles inside the 20 he may be off.
			const float speed = CDuzi::DUZI_CHANGE_MOVE_SPEED_X / (d <= 80 ? 5.0f : 1.0f);
			duzi->SetV(duzi->m_fBackX > duzi->m_posX ? speed : -speed, 0.0f);
		}
	}
	if (duzi->m_anim == CDuzi::ANIM_SPIT && duzi->m_aframe > 3)
	{
		RunningLevel* level = ActorFamily::Level();
		// Sent again in each update while the later spit frames show, so a hero may get the
		// release more than once.
		for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
			if (!(level && level->IsMainPlayerGameOver(i)))
				Tell(ActorFamily::MainPlayer(i), duzi, CDuzi::KIND_RELEASE);
	}
	CActorState::Update(m);
}

void CDuziGrab::Exit(CStateMachine*) {}

CDuziBye::CDuziBye() {}

void CDuziBye::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	duzi->SetV(0.0f, 0.0f);
	duzi->SetA(0.0f, 0.0f);
	// He stays hidden and motionless until the door calls again in Update. This state has no
	// checks, so he does not return to walking.
	duzi->m_autoAimMask = 0;
	duzi->m_bCanLand = false;
	duzi->m_visible = false;
	// The trace tells when a round reached him in the same frame (the door still wins).
	level_trace("level: duzi %d goes through the door at (%.0f, %.0f)%s\n", duzi->m_ID, duzi->m_posX, duzi->m_posY,
		duzi->CheckAttack(1) ? ", a round on him" : "");
	Game::SaveGameAchievement(0, CDuzi::ACHIEVEMENT, -1, -1, true, false);
}

void CDuziBye::Update(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	if (duzi->HasEnded() && duzi->m_anim == CDuzi::ANIM_BYE_OUT)
		duzi->Play(CDuzi::ANIM_BYE_WAVE, 1);
	else if (duzi->HasEnded() && duzi->m_anim == CDuzi::ANIM_BYE_WAVE)
	{
		duzi->Play(CDuzi::ANIM_BYE_WAVE, -1);
		// Reached only after the wave has played through once, so the player sees the farewell
		// before the next level is asked for.
		if (RunningLevel* level = ActorFamily::Level())
			level->EndLevel(Game::GetCurLevelId() + 1, 1, true);
	}
	else if (!duzi->m_visible)
	{
		// Needs a door message that matches mask 2, unlike ToBye, which takes whatever the door
		// sends. He then appears at the door, moved by the tuned offset.
		if (MZ_MESSAGE_PACK* pack = Msg(duzi, CDuzi::TAG_DOOR, 2))
		{
			if (CActor* door = Sender(pack))
				duzi->SetPosition(door->m_posX + CDuzi::DUZI_BYE_POS_X, door->m_posY + CDuzi::DUZI_BYE_POS_Y, duzi->m_posZ);
			duzi->m_visible = true;
			duzi->Play(CDuzi::ANIM_BYE_OUT, 1);
		}
	}
	CActorState::Update(m);
}

void CDuziBye::Exit(CStateMachine*) {}

CDuziBind::CDuziBind()
{
	AddCheck(BindToChange);
}

void CDuziBind::Enter(CStateMachine* m)
{
	CDuzi* duzi = CDuzi::CastPointer(m);
	MZ_MESSAGE_PACK* pack = Msg(duzi, CDuzi::TAG_PLANT);
	GAME_ASSERT(pack, "msg");
	duzi->m_pHolder = Sender(pack);
	// Tells the plant that it holds him; from then on BindToChange watches the plant's animation
	// through m_pHolder.
	Tell(duzi->m_pHolder, duzi, -1);
	duzi->Play(CDuzi::ANIM_FALLING, 1);
	duzi->SetV(0.0f, 0.0f);
	duzi->SetA(0.0f, 0.0f);
	duzi->m_autoAimMask = 0;
	duzi->m_bCanLand = false;
	// Besides hiding him inside the plant, this decides how CDuziChange starts.
	duzi->m_visible = false;
	duzi->playSound("SFX/FIDO", true, false, false, 0);
}

void CDuziBind::Update(CStateMachine* m)
{
	CActorState::Update(m);
}

void CDuziBind::Exit(CStateMachine*) {}
