/*
 * Runs two hazard sources on a shared base that borrows attach actors from the pool, puts them in
 * the physics world while the emitter is active and takes them out when it sleeps. LoadRes fills
 * the slots and must come before activation, because the later loops skip empty ones. From then on
 * the subclass Update does the work: a timer picks the next slot, Launch moves that object to the
 * emitter, and visible objects are checked against heroes and level limits before their own
 * update. The two states add no behaviour beyond the base state's.
 */
#include "CShitBall.h"

#include "ActorFamily.h"
#include "ActorSprites.h"
#include "CAttachActor.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>
#include <cstdlib>

using namespace ActorFamily;

namespace
{

// The default activation box around the camera centre, and the default sleep margins.
constexpr int kActivateLeft = -740, kActivateRight = 740, kActivateTop = -460, kActivateBottom = 460;
// Multiplied by the window factors of each emitter: the wheels' factor 3 gives 2460 px across and
// 1620 px down, the balls' 5 and 6 give 4100 and 3240.
constexpr float kInactivateX = 820.0f, kInactivateY = 540.0f;

void Hide(CAttachActor* a)
{
	a->m_update = false;
	a->m_visible = false;
}

void Puff(const CActor* at)
{
	if (CEffect* puff = LevelEffect(CEffect::EFFECT_DIE))
		puff->Play(at->m_posX, at->m_posY, 0.0f, 0);
}

bool Near(const CActor* a, float x, float y, float d)
{
	// Compares squares to spare the root. The test is strict, so a point exactly d away is not
	// near.
	const float dx = a->m_posX - x, dy = a->m_posY - y;
	return dx * dx + dy * dy < d * d;
}

// Fixed places of the intestine level the wheels know about.
const irr::core::vector2d<float> kFlyPos1(2086.0f, 4479.0f);
const irr::core::vector2d<float> kFlyPos2(2034.0f, 8155.0f);
const irr::core::vector2d<float> kFlyPos3(447.0f, 2473.0f);
const irr::core::vector2d<float> kFlyPos4(384.0f, 2200.0f);

} // namespace

CShitBallEmitter::CShitBallEmitter(int classId, int groundKind, float restitution, CState* state, const Window& window)
	: m_apObjects{}, m_nTimer(0), m_nIndex(0), m_nClassId(classId), m_nGroundKind(groundKind),
	  m_fRestitution(restitution), m_pState(state), m_window(window)
{
	m_type = TAG;
	CShitBallEmitter::Init();
}

CShitBallEmitter::~CShitBallEmitter()
{
	CShitBallEmitter::Release();
}

bool CShitBallEmitter::Init()
{
	m_update = true;
	m_type = TAG;
	m_maxHP = 1;
	m_nTimer = 0;
	m_nIndex = 0;
	return true;
}

bool CShitBallEmitter::Release()
{
	// The pool may already be gone; then the objects are not handed back and the slots are just
	// cleared. Clearing them also makes a second Release do nothing.
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor*& object : m_apObjects)
	{
		if (object && pool)
			pool->ReleaseAttachActor(object);
		object = nullptr;
	}
	return true;
}

bool CShitBallEmitter::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	const char* sprite = GetActorSpriteFile(m_nClassId);
	for (CAttachActor*& object : m_apObjects)
	{
		// A repeated load keeps the objects it already has and only reloads their sprite. If a
		// load fails midway, the slots filled so far stay filled until Release.
		if (!object)
		{
			object = CAttachActorManager::GetSingletonPtr()->CreateAttachActor();
			object->m_pOwner = this;
		}
		if (!object->Load(sprite, true))
			return false;
		object->InitActorColBox();
		object->m_autoAimMask = 0;
		object->m_groundKind = m_nGroundKind;
		object->m_maxHP = 1;
	}
	return true;
}

void CShitBallEmitter::Draw()
{
	for (CAttachActor* object : m_apObjects)
		if (object)
			object->Draw();
	CActor::Draw();
}

void CShitBallEmitter::ActivateBallsActors(bool on)
{
	::Physics* physics = Singleton<::Physics>::msSingleton;
	for (CAttachActor* object : m_apObjects)
	{
		if (!object)
			continue;
		if (on)
		{
			// An object that still has its body is not added to the physics world a second time.
			if (physics && !object->m_pBody)
				physics->AddActor(object);
			object->Activate();
			object->m_restitution = m_fRestitution;
			// Hidden objects wait with updating switched off until Launch turns both flags on
			// again.
			Hide(object);
			object->ChangeState(CActorInitState::GetSingletonPtr());
		}
		else
		{
			object->InActivate();
			if (physics)
				physics->RemoveActor(object);
		}
	}
}

void CShitBallEmitter::Activate()
{
	ActivateBallsActors(true);
	CActor::Activate();
	// Only the launched objects are meant to be seen, so the emitter clears its own flag after the
	// base activation.
	m_visible = false;
	ChangeState(m_pState);
}

void CShitBallEmitter::InActivate()
{
	CActor::InActivate();
	ActivateBallsActors(false);
}

// Waking needs the reappear latch, which this test raises whenever the emitter's start box lies
// wholly outside the window. An emitter inside the window with the latch down therefore stays
// asleep until the view has moved away and come back. With the balls' left factor 4 the edge is at
// -2960 px from the camera, so a box ending at -3000 counts as outside.
bool CShitBallEmitter::CheckActivate(float camX, float camY)
{
	if (m_bActive || m_bDisabled)
		return false;
	irr::core::rect<irr::s32> box = GetActorColBox();
	box += irr::core::position2d<irr::s32>(static_cast<irr::s32>(m_initPos.X - camX), static_cast<irr::s32>(m_initPos.Y - camY));
	const bool outside = box.LowerRightCorner.X < m_window.activateLeft * kActivateLeft ||
		box.UpperLeftCorner.X > m_window.activateRight * kActivateRight ||
		box.LowerRightCorner.Y < m_window.activateTop * kActivateTop ||
		box.UpperLeftCorner.Y > m_window.activateBottom * kActivateBottom;
	if (outside)
	{
		m_bReappear = true;
		return false;
	}
	return m_bReappear;
}

bool CShitBallEmitter::CheckInActivate(float camX, float camY)
{
	// Sleep is judged from the current position, whereas waking uses the start position.
	const float dx = camX - m_posX, dy = camY - m_posY;
	const float mx = m_window.inactivateX * kInactivateX, my = m_window.inactivateY * kInactivateY;
	// Written so that a NaN distance counts as outside.
	return !(dx >= -mx && dx <= mx) || !(dy >= -my && dy <= my);
}

bool CShitBallEmitter::IsTwoActorsTouched(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

void CShitBallEmitter::AttackHeroes(CAttachActor* object)
{
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		// Runs on each update while the boxes overlap; nothing here limits repeated attacks. The
		// damage is looked up separately for each hero.
		CWormBase* hero = MainPlayer(i);
		if (hero && IsTwoActorsTouched(object, hero))
			hero->AddAttacker(object, CWeaponInfo::GetDamage(ATTACK_TYPE, hero), ATTACK_KIND);
	}
}

CAttachActor* CShitBallEmitter::NextObject()
{
	// Callers raise the index after use, so it can rest at 3 between spawns and is wrapped here.
	// The cast keeps the comparison signed, as OBJECTS has an unsigned type.
	if (m_nIndex > static_cast<int>(OBJECTS) - 1)
		m_nIndex = 0;
	return m_apObjects[m_nIndex];
}

void CShitBallEmitter::Launch(CAttachActor* object)
{
	// Has to precede SetPosition, or the puff would appear at the emitter instead of at the
	// object's old place.
	Puff(object);
	object->m_update = true;
	object->m_visible = true;
	object->SetPosition(m_posX, m_posY, 0.0f);
	object->m_bMoving = true;
}

// -----------------------------------------------------------------------------------------------
// Dung balls

CShitBall1::CShitBall1()
	: CShitBallEmitter(CLASS_ID_SHIT_BALL_1, ATTACH_GROUND_BALL, 0.25f, CShitBallJump::GetSingletonPtr(), {4, 4, 5, 5, 5, 6})
{
}

void CShitBall1::Update()
{
	m_nTimer += static_cast<int>(GameClockStep());
	if (m_nTimer > SPAWN_MS)
	{
		// The surplus is dropped: 2390 ms plus a 16 ms step gives 2406, a ball is due, and the 6
		// ms are lost. The index moves on even past an empty slot, which then costs one turn.
		m_nTimer = 0;
		if (CAttachActor* ball = NextObject())
		{
			Launch(ball);
			ball->SetAnimation(ANIM_FLY, -1, true);
			ball->SetV(0.0f, 300.0f);
			ball->SetA(0.0f, OBJECT_GRAVITY);
		}
		++m_nIndex;
	}
	for (CAttachActor* ball : m_apObjects)
	{
		if (!ball)
			continue;
		if (ball->m_posX < LEFT_LIMIT)
			Hide(ball);
		if (ball->m_visible)
		{
			AttackHeroes(ball);
			if (ball->m_anim == ANIM_SQUASH && ball->HasEnded())
				ball->SetAnimation(ANIM_FLY, 1, true);
			ball->SetFace2(ball->GetV().X >= 0.0f);
		}
		ball->Update();
	}
	CActor::Update();
}

// -----------------------------------------------------------------------------------------------
// Organ wheels

CShitBall2::CShitBall2()
	: CShitBallEmitter(CLASS_ID_SHIT_BALL_2, ATTACH_GROUND_ROLL, 0.1f, CShitBallScroll::GetSingletonPtr(), {3, 3, 3, 5, 3, 3})
{
}

bool CShitBall2::IsHeroOnEmitter() const
{
	// With more than one player the emitter never counts as occupied. The casts below cut off
	// fractions, so an offset of 49.9 px still counts and 50 does not.
	if (MainPlayerCount() != 1)
		return false;
	const CWormBase* hero = MainPlayer(0);
	return hero && std::abs(static_cast<int>(m_posX - hero->m_posX)) <= ON_EMITTER_DISTANCE &&
		std::abs(static_cast<int>(m_posY - hero->m_posY)) <= ON_EMITTER_DISTANCE;
}

bool CShitBall2::CheckInActivate(float camX, float camY)
{
	if (CShitBallEmitter::CheckInActivate(camX, camY))
		return true;
	if (!IsHeroOnEmitter())
		return false;
	// The flag only limits the trace; the answer is the same for a sleeping emitter.
	if (m_bActive)
		level_trace("level: organ wheel emitter %d sleeps under the lone hero standing on it\n", m_ID);
	return true;
}

int CShitBall2::RollAnimation(float speed)
{
	// The bounds are exclusive: exactly 500 gives 1 and exactly 50 gives 3.
	if (speed > 500.0f)
		return 0;
	if (speed > 200.0f)
		return 1;
	if (speed > 50.0f)
		return 2;
	return 3;
}

void CShitBall2::UpdateWheel(CAttachActor* wheel)
{
	AttackHeroes(wheel);
	// Two zones end a wheel: everything below y 9050, and a band less than 100 px to either side
	// of y 5970, since the cast drops the fraction before comparing with 99.
	if (wheel->m_posY > 9050.0f || std::abs(static_cast<int>(wheel->m_posY - 5970.0f)) <= 99)
	{
		level_trace("level: organ wheel of emitter %d is gone at (%.0f, %.0f)\n", m_ID, wheel->m_posX, wheel->m_posY);
		Puff(wheel);
		Hide(wheel);
	}
	// Measured before a ramp changes the velocity, so the animation chosen below follows the speed
	// the wheel arrived with.
	const float speed = wheel->GetV().getLength();
	const irr::core::vector2d<float> ramps[] = {kFlyPos1, kFlyPos2, kFlyPos3, kFlyPos4};
	for (const irr::core::vector2d<float>& ramp : ramps)
	{
		if (!wheel->m_bHitFromAbove || !Near(wheel, ramp.X, ramp.Y, RAMP_DISTANCE))
			continue;
		// Clearing the flag keeps a ramp from firing again until it is set anew. The fall
		// acceleration drops from 2000 to 1000 here, and the next launch puts it back to 2000.
		wheel->m_bHitFromAbove = false;
		wheel->SetA(0.0f, 1000.0f);
		wheel->GetV().Y = 0.0f;
		if (Near(wheel, kFlyPos1.X, kFlyPos1.Y, RAMP_DISTANCE))
		{
			// Thrown over the gap, through the floor on the way.
			wheel->SetV(1200.0f, 250.0f);
			wheel->m_bMoving = false;
		}
		else if (Near(wheel, kFlyPos2.X, kFlyPos2.Y, RAMP_DISTANCE))
			wheel->SetPosition(wheel->m_posX, wheel->m_posY - 100.0f, 0.0f);
		break;
	}
	// Undoes the switch made by the first ramp once the wheel is 200 px from it. Between 70 and
	// 200 px the flag is left as it is, so the throw can carry the wheel clear.
	if (!Near(wheel, kFlyPos1.X, kFlyPos1.Y, RAMP_LEAVE_DISTANCE))
		wheel->m_bMoving = true;
	const int anim = RollAnimation(speed);
	// Setting the same animation again would restart it on each update.
	if (wheel->m_anim != anim)
		wheel->SetAnimation(anim, -1, true);
}

void CShitBall2::Update()
{
	// While the lone hero stands here the timer is paused, not reset.
	if (!IsHeroOnEmitter())
	{
		m_nTimer += static_cast<int>(GameClockStep());
		if (m_nTimer > SPAWN_MS)
		{
			// Reset even when the view forbids a launch, so the next try comes a full 4 s later.
			m_nTimer = 0;
			RunningLevel* level = Level();
			// Without a level the view counts as (0, 0), which lies outside the forbidden window,
			// so wheels are still launched.
			const float cx = level ? level->m_camera.m_x : 0.0f, cy = level ? level->m_camera.m_y : 0.0f;
			if (cx > 1900.0f && cx < 3200.0f && cy > 5100.0f && cy < 5900.0f)
			{
				level_trace("level: organ wheel emitter %d lets no wheel go with the view at (%.0f, %.0f)\n", m_ID, cx, cy);
				for (CAttachActor* wheel : m_apObjects)
					if (wheel)
						Hide(wheel);
			}
			else
			{
				if (CAttachActor* wheel = NextObject())
				{
					Launch(wheel);
					wheel->SetV(0.0f, 0.0f);
					wheel->SetA(0.0f, OBJECT_GRAVITY);
				}
				++m_nIndex;
			}
		}
	}
	for (CAttachActor* wheel : m_apObjects)
	{
		if (!wheel)
			continue;
		// At an acceleration of 2000 a wheel falling from rest meets this cap after 0.35 s.
		if (wheel->GetV().Y > MAX_FALL_SPEED)
			wheel->GetV().Y = MAX_FALL_SPEED;
		if (wheel->m_visible)
			UpdateWheel(wheel);
		wheel->Update();
	}
	CActor::Update();
}

// -----------------------------------------------------------------------------------------------
// The emitters' states only move them.

CShitBallJump::CShitBallJump() {}
void CShitBallJump::Enter(CStateMachine*) {}
void CShitBallJump::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CShitBallJump::Exit(CStateMachine*) {}

CShitBallScroll::CShitBallScroll() {}
void CShitBallScroll::Enter(CStateMachine*) {}
void CShitBallScroll::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CShitBallScroll::Exit(CStateMachine*) {}
