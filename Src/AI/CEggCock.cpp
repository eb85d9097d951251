/*
 * Runs a boss and the eggs it launches as two sets of states that work through shared fields of
 * the boss. The boss appears, then repeats a cycle: a walk with at most one planned attack in it,
 * an egg laid, a flight along the level's lines, and a landing. A hit leads to the hurt state,
 * which resumes a flight or otherwise turns into an attack. Eggs are clones of one template, kept
 * in m_eggs and updated and drawn by the boss. At launch they read its animation and facing, and
 * later the hero it last aimed at, so an egg must be launched while its throwing animation is
 * still current.
 */
#include "CEggCock.h"

#include "ActorFamily.h"
#include "CAttachActorManager.h"
#include "CLinePhysics.h"
#include "CTrigger.h"
#include "CTriggerHandOver.h"
#include "CWeaponInfo.h"
#include "CWorm.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "Math.h"
#include "Physics.h"
#include "GameGlobals.h"
#include "LabFamily.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Speeds are in px/s and times in ms. The y axis grows downward, so a negative vertical speed
// rises.
const float CEggCock::COCK_WALK_SPEED = 200.0f;
const float CEggCock::COCK_FLY_SPEED_X = 500.0f;
const float CEggCock::COCK_FLY_SPEED_Y = -800.0f;
const irr::u32 CEggCock::COCK_FLY_TIME = 3000;
const irr::u32 CEggCock::UPDATE_INTERVAL_TIME = 300;
const irr::u32 CEggCock::COCK_LAY_TIME = 300;
const float CEggCock::EGG_SHOT_VX = 600.0f;
const float CEggCock::EGG_SHOT_VY = -800.0f;

namespace
{

using LabFamily::AttachPool;
using LabFamily::LevelLines;
using LabFamily::LevelPhysics;

// The boss and its eggs fall with the same constant as CWorm, so a change to that constant also
// changes their arcs.
float Gravity()
{
	return static_cast<float>(CWorm::WORM_G);
}

void PlayEffect(CEffect::MZ_EFFECT_TYPE type, float x, float y)
{
	// Not every level loads every effect: a level without it shows nothing.
	if (CEffect* effect = ActorFamily::LevelEffect(type))
		effect->Play(x, y, 0.0f, 0);
}

// Turns the egg's picture about its own centre. The pivot is a copy of the current position, so
// call this after the egg has been placed for the frame.
void Rotate(CAttachActor* egg, float radians)
{
	irr::core::quaternion q;
	q.fromAngleAxis(radians, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	RenderFX& fx = egg->GetRenderFX();
	fx.SetRotate(q);
	fx.m_pivotX = egg->m_posX;
	fx.m_pivotY = egg->m_posY;
}

// The cast is unchecked: the egg states may only be entered by a CAttachActor.
CAttachActor* Egg(CStateMachine* machine)
{
	return static_cast<CAttachActor*>(CActorState::GetActor(machine));
}

// How a homing egg dives, told from its direction: one of the two fixed slants toward a hero far
// to a side below it, or straight at the hero (up at one above it); empty before it dives.
const char* DiveWay(const irr::core::vector2d<float>& d)
{
	if (d.X == 0.0f && d.Y == 0.0f)
		return "";
	// Exact float comparison works here because DiveDirection gives both parts the same size, and
	// normalising or multiplying by the speed scales both alike.
	if (d.Y > 0.0f && d.X == -d.Y)
		return "down and to the left at 45 degrees";
	if (d.Y > 0.0f && d.X == d.Y)
		return "down and to the right at 45 degrees";
	return d.Y < 0.0f ? "up at the hero above it" : "straight at the hero";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The boss

CEggCock::CEggCock()
	: m_pEggTemplate(nullptr), m_pTransferTrigger(nullptr), m_stateTimer(0), m_walkLength(0), m_attackMoment(0),
	  m_bLanded(false), m_bAttackPending(false), m_attackKind(0), m_savedAnim(-1), m_bEggThrown(false),
	  m_leftEnd(0.0f), m_rightEnd(0.0f)
{
	// The qualified call keeps to this class's own version. The template pointer must already be
	// null, as Init takes a new one from the pool only then.
	CEggCock::Init();
}

CEggCock::~CEggCock()
{
	CEggCock::Release();
}

bool CEggCock::Init()
{
	m_update = true;
	m_autoAimMask = 0;
	// CastPointer looks for this tag when a state turns its machine back into the boss.
	m_type = TAG;
	if (!m_pEggTemplate)
		m_pEggTemplate = AttachPool()->CreateAttachActor();
	m_pEggTemplate->m_pOwner = this;
	m_pEggTemplate->m_autoAimMask = 0xFFFFFFFFu;
	RefreshLua();
	return true;
}

// Gives the template and all launched eggs back to the pool. The pool singleton may already be
// gone, but the pointers are dropped in either case, so a later Init takes a fresh template.
bool CEggCock::Release()
{
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	if (pool)
	{
		pool->ReleaseAttachActor(m_pEggTemplate);
		for (CAttachActor* egg : m_eggs)
			pool->ReleaseAttachActor(egg);
	}
	m_pEggTemplate = nullptr;
	m_eggs.clear();
	return true;
}

// Also refills the hit points, so calling this in mid-fight heals the boss completely.
void CEggCock::RefreshLua()
{
	m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("EGG_COCK"));
	SetHP(m_maxHP);
}

bool CEggCock::Init(const short* record)
{
	const bool boss = CActor::Init(record);
	// The template reads the same record as the boss, so its clones start out with the data needed
	// for the egg animations. Both reads are made before either result is tested.
	const bool egg = m_pEggTemplate && m_pEggTemplate->Init(record);
	if (m_pEggTemplate)
	{
		// Owner and aim mask are set again after the record has been read, so that the values
		// every clone starts from do not depend on what the record left there.
		m_pEggTemplate->m_pOwner = this;
		m_pEggTemplate->m_autoAimMask = 0xFFFFFFFFu;
	}
	if (!boss || !egg)
		return false;
	m_leftEnd = static_cast<float>(record[LEFT_END]);
	m_rightEnd = static_cast<float>(record[RIGHT_END]);
	return true;
}

// Takes the first linked transfer trigger as the way out and switches it off. It stays the boss's
// to reopen through ActiveTransferTrigger when the last hit point is gone.
void CEggCock::Activate()
{
	CActor::Activate();
	m_pTransferTrigger = nullptr;
	for (const BoundTrigger& bound : m_bandTriggers)
		if (bound.trigger && bound.trigger->m_type == CTrigger::TYPE_TRANSFER)
		{
			m_pTransferTrigger = bound.trigger;
			m_pTransferTrigger->SetActive(false);
			break;
		}
	// A boss without a way out would leave its level unfinishable: say so once.
	if (!m_pTransferTrigger)
		debug_printf("Egg-laying cock %d has no linked transfer trigger: its death opens nothing.\n", m_ID);
	ChangeState(CEggCockInitState::GetSingletonPtr());
}

void CEggCock::InitActorColBox()
{
	CActor::InitActorColBox();
	LabFamily::SetBodyBox(this, 4, 4, 0x40);
}

void CEggCock::CreatePhysics(b2World* world)
{
	if (m_pBody)
		return;
	CActor::CreatePhysics(world);
	m_shapeProps.m_dirMask = 17;
	m_shapeProps.m_damage = 5;
}

// Launches one egg. Owner and start place come first because the state's Enter moves the egg by an
// offset chosen from the owner's facing, and for a shot egg also from its animation. The egg then
// belongs to m_eggs until it is culled, dropped or released.
void CEggCock::ShootEgg(EGG_WEAPON_TYPE kind)
{
	if (!m_pEggTemplate)
		return;
	CAttachActor* egg = m_pEggTemplate->Clone();
	egg->m_pOwner = this;
	egg->m_initPos.set(m_posX, m_posY);
	egg->Activate();
	if (kind == EGG_SHOT)
		egg->ChangeState(CEggWeaponShotState::GetSingletonPtr());
	else
		egg->ChangeState(CEggWeaponMissileState::GetSingletonPtr());
	if (::Physics* physics = LevelPhysics())
		physics->AddActor(egg);
	m_eggs.push_back(egg);
}

// Takes from the back, so a queue is written in reverse order of play. Returns -1 when nothing is
// left.
int CEggCock::PopAttackAnim()
{
	if (m_attackQueue.empty())
		return -1;
	const int anim = m_attackQueue.back();
	m_attackQueue.pop_back();
	return anim;
}

void CEggCock::ActiveTransferTrigger()
{
	if (!m_pTransferTrigger)
		return;
	m_pTransferTrigger->SetActive(true);
	if (CTriggerTransfer* transfer = dynamic_cast<CTriggerTransfer*>(m_pTransferTrigger))
		transfer->m_bAnyHero = true;
	if (RunningLevel* level = ActorFamily::Level())
	{
		const irr::core::rect<float> view = level->m_camera.GetCameraRect();
		// The trigger is stretched over the camera's view at this moment, cut to whole pixels, so
		// a hero need not walk to its original place.
		m_pTransferTrigger->m_rect = irr::core::rect<irr::s32>(static_cast<irr::s32>(view.UpperLeftCorner.X),
			static_cast<irr::s32>(view.UpperLeftCorner.Y), static_cast<irr::s32>(view.LowerRightCorner.X),
			static_cast<irr::s32>(view.LowerRightCorner.Y));
	}
}

// Returns the speed signed toward the nearest hero, negative for left, also when there is no hero
// or both stand at the same x. It stores that hero in m_pBoundActor as well, which is the target
// the eggs use, so the call matters even where its result is ignored.
float CEggCock::AimAtHero(float speed)
{
	RunningLevel* level = ActorFamily::Level();
	CWormBase* hero = level ? level->GetNearestMainPlayer(this, 1) : nullptr;
	m_pBoundActor = hero;
	// A NaN on either side walks left, like a hero to the left.
	if (!hero || !(m_posX < hero->m_posX))
		return -speed;
	return speed;
}

void CEggCock::Update()
{
	for (CAttachActor* egg : m_eggs)
		egg->Update();
	CActor::Update();
	// The ends from the record are applied after all movement of the frame, so they win over the
	// camera limits of the walk and over the flight along a line.
	if (m_posX < m_leftEnd)
		SetPosition(m_leftEnd, m_posY, 0.0f);
	else if (m_posX > m_rightEnd)
		SetPosition(m_rightEnd, m_posY, 0.0f);
	// The landing flag has to be earned again by a new ground contact; otherwise an old touch from
	// the walk could end a later fall at once.
	m_bLanded = false;
}

void CEggCock::Draw()
{
	for (CAttachActor* egg : m_eggs)
		egg->Draw();
	CActor::Draw();
}

void CEggCock::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// The current state may take the contact for itself by returning true. Only contacts it leaves
	// are treated as ground here.
	CActorState* state = static_cast<CActorState*>(GetCurrentState());
	if (state && state->CheckCollision(this, shape, contact))
		return;
	if (!contact || contact->separation == 0.0f || !(GetShapeCategory(shape) & ActorFamily::GROUND_CATEGORIES))
		return;
	// The normal points from the ground to the boss, so a negative y means that the ground is
	// underneath.
	m_bLanded = ActorFamily::NormalTowardActor(shape, contact).Y < 0.0f;
	ActorFamily::PushOutOfGeometry(this, shape, contact, false, ActorFamily::GROUND_CATEGORIES);
}

// The boss is never put to sleep for being far from the camera. The call is used to cull its eggs
// instead.
bool CEggCock::CheckInActivate(float camX, float camY)
{
	LabFamily::CullLaunched(m_eggs, camX, camY);
	return false;
}

void CEggCock::InActivate()
{
	LabFamily::DropAllLaunched(m_eggs);
	// The boss can be put to sleep in mid-flight, and the line system must not keep it then.
	if (m_bLinePhysics)
		if (CLinePhysics* lines = LevelLines())
			lines->RemoveActor(this);
	CActor::InActivate();
}

// ---------------------------------------------------------------------------------------------
// The boss's states

CEggCock* CEggCockStaticFunc::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CEggCock>(machine, CEggCock::TAG);
}

CState* CEggCockStaticFunc::ChangeToHurt(CStateMachine* machine)
{
	return CastPointer(machine)->HasAttacker() ? CEggCockHurtState::GetSingletonPtr() : nullptr;
}

CEggCockInitState::CEggCockInitState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		return CEggCockStaticFunc::CastPointer(m)->HasEnded() ? CEggCockWalkState::GetSingletonPtr() : nullptr;
	});
}

void CEggCockInitState::Enter(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	cock->SetAnimation(CEggCock::ANIM_APPEAR, 1, false);
	cock->SetA(0.0f, Gravity());
}

void CEggCockInitState::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CEggCockInitState::Exit(CStateMachine*) {}

CEggCockWalkState::CEggCockWalkState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		CEggCock* cock = CEggCockStaticFunc::CastPointer(m);
		return cock->m_bAttackPending && cock->m_stateTimer > cock->m_attackMoment ? CEggCockAttackState::GetSingletonPtr()
																				   : nullptr;
	});
	AddCheck([](CStateMachine* m) -> CState* {
		CEggCock* cock = CEggCockStaticFunc::CastPointer(m);
		return cock->m_stateTimer > cock->m_walkLength ? CEggCockLayState::GetSingletonPtr() : nullptr;
	});
	AddCheck(CEggCockStaticFunc::ChangeToHurt);
}

void CEggCockWalkState::Enter(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	cock->SetAnimation(CEggCock::ANIM_WALK, 1, true);
	const float vx = cock->AimAtHero(CEggCock::COCK_WALK_SPEED);
	cock->SetV(vx, 0.0f);
	cock->SetFace2(vx < 0.0f);
	cock->SetA(0.0f, Gravity());
	// A new walk is planned only after the entrance or a flight. Coming back from an attack keeps
	// the old plan: with a length of 3000 ms and an attack moment of 1200, the boss attacks once
	// the timer passes 1200, the timer stands still meanwhile, and about 1800 ms of walking remain
	// before it lays.
	CState* previous = cock->GetPreviousState();
	if (previous == CEggCockFlyState::GetSingletonPtr() || previous == CEggCockInitState::GetSingletonPtr())
	{
		cock->m_walkLength = static_cast<irr::u32>(Math::Rand(1000, 4000, 0));
		cock->m_stateTimer = 0;
		cock->m_bAttackPending = true;
		cock->m_attackKind = Math::Rand(2);
		cock->m_attackMoment = static_cast<irr::u32>(Math::Rand(static_cast<int>(cock->m_walkLength)));
	}
}

void CEggCockWalkState::Update(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	// The first walk cycle is played once so that the boss aims again at its end, after which the
	// animation loops.
	if (cock->m_anim == CEggCock::ANIM_WALK && cock->HasEnded())
	{
		const float vx = cock->AimAtHero(CEggCock::COCK_WALK_SPEED);
		cock->SetV(vx, 0.0f);
		cock->SetFace2(vx < 0.0f);
		cock->SetAnimation(CEggCock::ANIM_WALK, -1, true);
	}
	cock->m_stateTimer += GameClockStep();
	CActorState::Update(machine);
	if (RunningLevel* level = ActorFamily::Level())
	{
		const irr::core::rect<float> view = level->m_camera.GetCameraRect();
		if (cock->m_posX < view.UpperLeftCorner.X)
			cock->SetPosition(view.UpperLeftCorner.X, cock->m_posY, 0.0f);
		else if (cock->m_posX > view.LowerRightCorner.X)
			cock->SetPosition(view.LowerRightCorner.X, cock->m_posY, 0.0f);
	}
}

void CEggCockWalkState::Exit(CStateMachine*) {}

CEggCockAttackState::CEggCockAttackState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		CEggCock* cock = CEggCockStaticFunc::CastPointer(m);
		return cock->m_attackQueue.empty() && cock->HasEnded() ? CEggCockWalkState::GetSingletonPtr() : nullptr;
	});
	AddCheck(CEggCockStaticFunc::ChangeToHurt);
}

void CEggCockAttackState::Enter(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	cock->m_attackQueue.clear();
	// Animations are popped from the back: kind 1 plays 10, 11, 12, and kind 2 plays 10, 11 and
	// then 12 three times.
	switch (cock->m_attackKind)
	{
	case 0:
		cock->m_attackQueue = {12};
		break;
	case 1:
		cock->m_attackQueue = {12, 11, 10};
		break;
	case 2:
		cock->m_attackQueue = {12, 12, 12, 11, 10};
		break;
	default:
		break;
	}
	cock->SetAnimation(cock->PopAttackAnim(), 1, true);
	cock->SetV(0.0f, 0.0f);
	cock->m_bEggThrown = false;
}

void CEggCockAttackState::Update(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	// An animation frame can last for several updates, so the flag limits each animation to one
	// egg. This test stands before the switch to the next animation because the egg reads the
	// boss's current one.
	if (!cock->m_bEggThrown)
	{
		const int a = cock->m_anim, f = cock->m_aframe;
		if (a == CEggCock::ANIM_THROW_LOW && f == 5)
			cock->ShootEgg(CEggCock::EGG_SHOT), cock->m_bEggThrown = true;
		else if (a == CEggCock::ANIM_THROW_HIGH && f == 7)
			cock->ShootEgg(CEggCock::EGG_SHOT), cock->m_bEggThrown = true;
		else if (a == CEggCock::ANIM_THROW_MISSILE && f == 7)
			cock->ShootEgg(CEggCock::EGG_MISSILE), cock->m_bEggThrown = true;
	}
	if (cock->HasEnded() && !cock->m_attackQueue.empty())
	{
		cock->SetAnimation(cock->PopAttackAnim(), 1, true);
		cock->m_bEggThrown = false;
	}
	CActorState::Update(machine);
}

void CEggCockAttackState::Exit(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	// Clearing the plan on every way out, a hit included, keeps the resumed walk from attacking a
	// second time.
	cock->m_bAttackPending = false;
	cock->m_attackQueue.clear();
}

CEggCockLayState::CEggCockLayState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		return CEggCockStaticFunc::CastPointer(m)->HasEnded() ? CEggCockFlyState::GetSingletonPtr() : nullptr;
	});
	AddCheck(CEggCockStaticFunc::ChangeToHurt);
}

void CEggCockLayState::Enter(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	cock->SetAnimation(CEggCock::ANIM_LAY, 1, false);
	cock->m_stateTimer = 0;
	cock->SetV(0.0f, 0.0f);
}

void CEggCockLayState::Update(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	// The timer stops growing once it has passed the laying time, so the inner test is true in one
	// update only. The laying animation is neither of the two shot throws, so the egg drops
	// without speed.
	if (cock->m_stateTimer < CEggCock::COCK_LAY_TIME)
	{
		cock->m_stateTimer += GameClockStep();
		if (cock->m_stateTimer >= CEggCock::COCK_LAY_TIME)
		{
			cock->ShootEgg(CEggCock::EGG_SHOT);
			level_trace("level: egg cock %d lays an egg\n", cock->m_ID);
		}
	}
	CActorState::Update(machine);
}

void CEggCockLayState::Exit(CStateMachine*) {}

CEggCockFlyState::CEggCockFlyState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		CEggCock* cock = CEggCockStaticFunc::CastPointer(m);
		return cock->HasEnded() && cock->m_anim == CEggCock::ANIM_LAND ? CEggCockWalkState::GetSingletonPtr() : nullptr;
	});
	AddCheck(CEggCockStaticFunc::ChangeToHurt);
}

void CEggCockFlyState::Enter(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	// Resumes the interrupted phase with the flight timer untouched. The hurt state has cleared
	// the speed, so a take-off needs its upward push again, while level flight gets its speed back
	// at the next aiming, at most about 300 ms later.
	if (cock->GetPreviousState() == CEggCockHurtState::GetSingletonPtr())
	{
		cock->SetAnimation(cock->m_savedAnim, 1, true);
		if (cock->m_savedAnim == CEggCock::ANIM_TAKE_OFF)
			cock->SetV(0.0f, CEggCock::COCK_FLY_SPEED_Y);
		level_trace("level: egg cock %d flies on after its hit (animation %d)\n", cock->m_ID, cock->m_savedAnim);
		return;
	}
	cock->SetAnimation(CEggCock::ANIM_TAKE_OFF, 1, false);
	// Called only to refresh the bound hero; a speed of zero gives no direction.
	cock->AimAtHero(0.0f);
	cock->SetV(0.0f, CEggCock::COCK_FLY_SPEED_Y);
	cock->m_stateTimer = 0;
}

void CEggCockFlyState::Update(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	CLinePhysics* lines = LevelLines();
	const irr::u32 step = GameClockStep();
	if (cock->m_anim == CEggCock::ANIM_FLY)
	{
		// In flight m_walkLength serves as the time since the last aiming. Nothing is lost by
		// this, since the walk after a flight draws a new length.
		cock->m_walkLength += step;
		if (cock->m_walkLength > CEggCock::UPDATE_INTERVAL_TIME)
		{
			const float vx = cock->AimAtHero(CEggCock::COCK_FLY_SPEED_X);
			cock->SetFace2(vx < 0.0f);
			cock->SetV(vx, 0.0f);
			cock->m_walkLength = 0;
		}
		if (lines)
		{
			irr::core::vector2d<float> dir = lines->GetCurLineDirection(cock);
			irr::core::position2d<float> pos;
			// The step along the line is speed times time: 500 px/s over 20 ms gives 10 px,
			// negative toward the left.
			if (lines->GetPosition(pos, dir, cock, cock->GetV().X * static_cast<float>(step) / 1000.0f, true, nullptr))
				cock->SetPosition(pos.X, pos.Y, 0.0f);
		}
		cock->m_stateTimer += step;
		if (cock->m_stateTimer > CEggCock::COCK_FLY_TIME)
		{
			if (lines)
			{
				// Undoes the take-off's add and lock in reverse order. With the sideways speed
				// gone, gravity brings the boss down until CheckCollision reports ground.
				lines->UnlockActorToLine(cock);
				lines->RemoveActor(cock);
			}
			cock->SetV(0.0f, 0.0f);
			cock->SetAnimation(CEggCock::ANIM_FALL, -1, true);
		}
		return;
	}
	if (cock->m_anim == CEggCock::ANIM_TAKE_OFF && cock->HasEnded())
	{
		const float vx = cock->AimAtHero(CEggCock::COCK_FLY_SPEED_X);
		cock->SetFace2(vx < 0.0f);
		cock->SetV(vx, 0.0f);
		if (lines)
		{
			lines->AddActor(cock, true, true);
			lines->LockActorToLine(cock, nullptr);
		}
		cock->SetAnimation(CEggCock::ANIM_FLY, -1, true);
		cock->m_walkLength = 0;
		return;
	}
	if (cock->m_bLanded && cock->m_anim == CEggCock::ANIM_FALL)
		cock->SetAnimation(CEggCock::ANIM_LAND, 1, true);
	CActorState::Update(machine);
}

void CEggCockFlyState::Exit(CStateMachine*) {}

CEggCockHurtState::CEggCockHurtState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		CEggCock* cock = CEggCockStaticFunc::CastPointer(m);
		// The state before the hit decides the way out: a flight is resumed by the second check,
		// while any other state is answered with attack kind 1.
		if (!cock->HasEnded() || cock->GetPreviousState() == CEggCockFlyState::GetSingletonPtr())
			return nullptr;
		cock->m_attackKind = 1;
		return CEggCockAttackState::GetSingletonPtr();
	});
	AddCheck([](CStateMachine* m) -> CState* {
		CEggCock* cock = CEggCockStaticFunc::CastPointer(m);
		return cock->HasEnded() && cock->GetPreviousState() == CEggCockFlyState::GetSingletonPtr()
				   ? CEggCockFlyState::GetSingletonPtr()
				   : nullptr;
	});
}

void CEggCockHurtState::Enter(CStateMachine* machine)
{
	CEggCock* cock = CEggCockStaticFunc::CastPointer(machine);
	cock->BackUpState();
	cock->SetAnimation(CEggCock::ANIM_HURT, 1, true);
	cock->SetV(0.0f, 0.0f);
	// Gravity is off for the length of the hurt animation, so a boss hit in the air hangs there.
	// Exit turns it on again.
	cock->SetA(0.0f, 0.0f);
	cock->DecreaseHP(cock->GetAttackerInfo(0).m_damage);
	level_trace("level: egg cock %d hit, %d hit points left\n", cock->m_ID, cock->GetHP());
	if (cock->IsDead())
	{
		cock->ActiveTransferTrigger();
		cock->m_bDisabled = true;
	}
	cock->playSound("SFX/CHICKEN2", true, false, false, 0);
}

void CEggCockHurtState::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CEggCockHurtState::Exit(CStateMachine* machine)
{
	CEggCockStaticFunc::CastPointer(machine)->SetA(0.0f, Gravity());
}

// ---------------------------------------------------------------------------------------------
// Eggs

bool EggWeapon::HitTouchingHeroes(CAttachActor* egg)
{
	RunningLevel* level = ActorFamily::Level();
	if (!level)
		return false;
	bool touched = false;
	const int alive = level->GetMainPlayerAliveCount();
	for (int i = 0; i < alive; ++i)
	{
		CWormBase* hero = level->GetMainPlayerAlive(i);
		if (hero && egg->IsCollisionWithHero(hero))
		{
			hero->AddAttacker(egg, CWeaponInfo::GetDamage(30, hero), 2);
			touched = true;
		}
	}
	return touched;
}

void CEggWeaponShotState::Enter(CStateMachine* machine)
{
	CAttachActor* egg = Egg(machine);
	CActor* host = egg->m_pOwner;
	const int anim = host ? host->m_anim : -1;
	// The host's facing flag is set while it faces left: ahead is then toward -x.
	const float ahead = host && host->IsFace2Right() ? -1.0f : 1.0f;
	// The default is the laid egg: 12 px behind the boss, 49 px up and at rest. A low throw from a
	// boss facing left has ahead = -1, so it starts 115 px to the left and 150 px up and flies at
	// -600 px/s.
	float dx = -12.0f * ahead, dy = -49.0f, vx = 0.0f, vy = 0.0f;
	const char* sound = "SFX/CHICKEN1";
	if (anim == CEggCock::ANIM_THROW_LOW)
		dx = 115.0f * ahead, dy = -150.0f, vx = CEggCock::EGG_SHOT_VX * ahead, sound = "SFX/CHICKEN";
	else if (anim == CEggCock::ANIM_THROW_HIGH)
		dx = 120.0f * ahead, dy = -180.0f, vx = CEggCock::EGG_SHOT_VX * ahead, vy = CEggCock::EGG_SHOT_VY,
		sound = "SFX/CHICKEN2";
	ActorFamily::PlayOneShot(sound);
	egg->SetPosition(egg->m_posX + dx, egg->m_posY + dy, 0.0f);
	egg->SetV(vx, vy);
	egg->SetFace2(vx > 0.0f);
	egg->SetA(0.0f, Gravity());
	egg->SetAnimation(CEggCock::ANIM_SHOT_EGG, -1, true);
}

void CEggWeaponShotState::Update(CStateMachine* machine)
{
	CAttachActor* egg = Egg(machine);
	const bool touched = EggWeapon::HitTouchingHeroes(egg);
	if (touched || egg->HasAttacker())
	{
		egg->InActivate();
		egg->m_bDisabled = true;
		PlayEffect(CEffect::EFFECT_BOMB, egg->m_posX, egg->m_posY);
		ActorFamily::PlayOneShot("SFX/EXPLOSION");
	}
	CActorState::Update(machine);
}

bool CEggWeaponShotState::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact)
{
	CAttachActor* egg = Egg(machine);
	if (!contact || GetShapeCategory(shape) != 2 || contact->separation == 0.0f)
		return true;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	const float s = contact->separation;
	float lift = 0.0f;
	// Only ground that is mostly underneath stops the fall and lifts the egg out. With a normal of
	// y = -1 and a separation of -3, lift is 3 and the egg moves up 3 px. Against a wall lift
	// stays 0.
	if (n.Y < -0.5f)
	{
		egg->ResetVY();
		lift = n.Y * s;
	}
	else
		level_trace("level: a shot egg meets the ground side on at (%.0f, %.0f)\n", egg->m_posX, egg->m_posY);
	// Sets the rolling speed on the first touch only, as m_bHitFromAbove holds the result of the
	// previous contact. A laid egg has no sideways speed and rolls at 100 px/s toward the bound
	// hero, or right without one; a thrown egg keeps its direction at 300 px/s.
	if (!egg->m_bHitFromAbove)
	{
		float vx = egg->GetV().X;
		if (std::fabs(vx) < 0.001f)
		{
			CActor* hero = egg->m_pOwner ? egg->m_pOwner->m_pBoundActor : nullptr;
			vx = hero && egg->m_posX > hero->m_posX ? -100.0f : 100.0f;
		}
		else
			vx = vx < 0.0f ? -300.0f : 300.0f;
		egg->SetV(vx, 0.0f);
		egg->SetFace2(vx > 0.0f);
	}
	egg->m_bHitFromAbove = n.Y < 0.0f;
	egg->SetPosition(egg->m_posX, egg->m_posY - lift, 0.0f);
	return true;
}

void CEggWeaponMissileState::Enter(CStateMachine* machine)
{
	CAttachActor* egg = Egg(machine);
	CActor* host = egg->m_pOwner;
	const float ahead = host && host->IsFace2Right() ? -1.0f : 1.0f;
	egg->SetAnimation(CEggCock::ANIM_MISSILE_EGG, -1, true);
	egg->m_stateTimer = 0;
	egg->SetPosition(egg->m_posX + 49.0f * ahead, egg->m_posY - 220.0f, 0.0f);
	// The place after the offset is stored because its x becomes the centre of the later circle.
	egg->m_initPos.set(egg->m_posX, egg->m_posY);
	// The climb lasts 400 ms, about 240 px. The sideways pull carries the egg some 32 px to the
	// left meanwhile, close to where the circle begins, 40 px left of its centre.
	egg->SetV(0.0f, -600.0f);
	egg->SetA(-400.0f, 0.0f);
}

// Angle in degrees of a direction whose y grows downward: 0 is right, 90 up, 180 left and 270
// down. The two axis cases come first, which also keeps dy from being zero in the division below.
// For (1, 1), a is 45 and the result 315, down to the right.
float CEggWeaponMissileState::DiveAngle(float dx, float dy)
{
	if (dy == 0.0f)
		return dx < 0.0f ? 180.0f : 0.0f;
	if (dx == 0.0f)
		return dy < 0.0f ? 90.0f : 270.0f;
	const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
	const double c = dy / len;
	// This is the arc cosine written with atan, so a has the sign of dy. The max keeps a rounding
	// error from putting a negative number under the root.
	const double a = std::atan(std::sqrt(std::max(0.0, 1.0 - c * c)) / c) * 180.0 / 3.14159265358979;
	double angle;
	if (dx > 0.0f)
		angle = dy > 0.0f ? a + 270.0 : a + 90.0;
	else
		angle = dy < 0.0f ? 90.0 - a : 270.0 - a;
	return static_cast<float>(angle);
}

irr::core::vector2d<float> CEggWeaponMissileState::DiveDirection(float dx, float dy)
{
	irr::core::vector2d<float> d(dx, dy);
	const float angle = DiveAngle(dx, dy);
	// A hero below but farther sideways than down is approached on a 45 degree slant. One 300 px
	// left and 100 px below gives an angle near 198, so the direction becomes (-100, 100) before
	// normalising. Steeper angles are left as they are.
	if (angle >= 180.0f && angle <= 225.0f)
		d.set(-dy, dy);
	else if (angle >= 315.0f && angle <= 360.0f)
		d.set(dy, dy);
	// A hero exactly on the egg gives no direction: keep falling straight down.
	if (d.getLengthSQ() == 0.0f)
		d.set(0.0f, 1.0f);
	return d.normalize();
}

void CEggWeaponMissileState::Update(CStateMachine* machine)
{
	CAttachActor* egg = Egg(machine);
	const bool touched = EggWeapon::HitTouchingHeroes(egg);
	if (touched || egg->HasAttacker() || egg->m_bHitFromAbove)
	{
		egg->InActivate();
		egg->m_bDisabled = true;
		PlayEffect(egg->m_bHitFromAbove ? CEffect::EFFECT_BOMB : CEffect::EFFECT_DIE, egg->m_posX, egg->m_posY);
	}
	egg->m_stateTimer += GameClockStep();
	if (egg->m_stateTimer > 400 && !egg->m_bDisabled)
	{
		const irr::u32 timer = egg->m_stateTimer;
		// One full turn takes 1000 ms. The limit of 23.5619 is three and three quarter turns, so
		// the egg circles for 3750 ms and leaves at the lowest point.
		const double t = static_cast<double>(timer - 400) * 6.28319 / 1000.0;
		if (t < 23.5619)
		{
			// True on the first circling update, while the climb speed is still set. The egg is
			// stopped and its present height becomes the centre's, so the circle starts level with
			// the end of the climb.
			if (std::fabs(egg->GetV().Y) > 0.001f)
			{
				egg->SetV(0.0f, 0.0f);
				egg->SetA(0.0f, 0.0f);
				egg->m_initPos.Y = egg->m_posY;
			}
			// The radius grows by 30 px a second in whole pixels, from 40 to 152 at the end. The
			// timer is above 400 here, so the unsigned subtraction cannot wrap.
			const irr::u32 r = 40 + (30 * timer - 12000) / 1000;
			const float rf = static_cast<float>(r);
			egg->SetPosition(egg->m_initPos.X - rf * static_cast<float>(std::cos(t)),
				egg->m_initPos.Y - rf * static_cast<float>(std::sin(t)), 0.0f);
			Rotate(egg, static_cast<float>(t));
		}
		else
		{
			// The target is read anew in each update, so the egg follows the hero, and changes to
			// another one when the boss's own aiming does.
			CActor* hero = egg->m_pOwner ? egg->m_pOwner->m_pBoundActor : nullptr;
			if (hero)
			{
				const irr::core::vector2d<float> d =
					DiveDirection(hero->m_posX - egg->m_posX, hero->m_posY + 20.0f - egg->m_posY);
				// The egg's speed still points the way it dived in the frame before.
				const char* way = DiveWay(d);
				if (std::strcmp(way, DiveWay(egg->GetV())) != 0)
					level_trace("level: the homing egg of actor %d dives %s at (%.0f, %.0f)\n", egg->m_pOwner->m_ID, way,
						egg->m_posX, egg->m_posY);
				egg->SetV(d * 600.0f);
				// Turns the dive angle into a picture rotation: an egg flying straight up, at 90
				// degrees, is not rotated, and one flying right is turned by a quarter.
				Rotate(egg, 3.14159265f / 2.0f - DiveAngle(d.X, d.Y) * 3.14159265f / 180.0f);
			}
		}
	}
	CActorState::Update(machine);
}
