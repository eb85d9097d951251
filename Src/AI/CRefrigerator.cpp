/*
 * Drives a hanging refrigerator and the cow below it as two small state machines. The refrigerator
 * waits until hits from the hero, or his bumps into a band under its box, use up its hit points;
 * it then falls under its own acceleration and rebounds once from the ground. On leaving its first
 * state it looks up the cow in the level's actor list, and this pointer serves both the view test
 * for hits and the overlap test while falling. That overlap sets m_bHitByRefrigerator on the cow,
 * the flag her waiting state checks before launching.
 */
#include "CRefrigerator.h"

#include "ActorFamily.h"
#include "CTrigger.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <cmath>

using namespace ActorFamily;

// Downward acceleration, read when the fall begins, so a changed value does not affect a
// refrigerator already falling.
int CRefrigerator::REFRIGERATOR_G = 2200;

namespace
{

const float kCircleRadius = 20.0f;
const float kCircleLift = 12.0f;
// A cosine: the contact normal may lean about 8 degrees from the vertical at most.
const float kBumpNormalY = 0.99f;
// Y grows downwards, so the hero must be rising faster than 50 to count as bumping.
const float kBumpSpeed = -50.0f;
const int kWhip = 0;

// The camera rectangle cut to whole pixels, or an empty one when no level is running.
irr::core::rect<irr::s32> ViewRect()
{
	RunningLevel* level = Level();
	if (!level)
		return irr::core::rect<irr::s32>();
	const irr::core::rect<float> v = level->m_camera.GetCameraRect();
	return irr::core::rect<irr::s32>(static_cast<irr::s32>(v.UpperLeftCorner.X), static_cast<irr::s32>(v.UpperLeftCorner.Y),
		static_cast<irr::s32>(v.LowerRightCorner.X), static_cast<irr::s32>(v.LowerRightCorner.Y));
}

CState* InitToWait(CStateMachine* machine)
{
	CRefrigerator::CastPointer(machine)->SetA(0.0f, 0.0f);
	return CRefrigeratorStateWait::GetSingletonPtr();
}

CState* IsFallDown(CStateMachine* machine)
{
	return CRefrigerator::CastPointer(machine)->IsDead() ? CRefrigeratorStateFall::GetSingletonPtr() : nullptr;
}

CState* CowInitToWait(CStateMachine* machine)
{
	CSupercow::CastPointer(machine)->SetA(0.0f, 0.0f);
	return CSupercowStateWait::GetSingletonPtr();
}

// The moo sits in the check itself. It sounds once per launch because the launched state does not
// register this check.
CState* IsLanuch(CStateMachine* machine)
{
	if (!CSupercow::CastPointer(machine)->m_bHitByRefrigerator)
		return nullptr;
	PlayOneShot("SFX/MOO3");
	return CSupercowStateLanuch::GetSingletonPtr();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The refrigerator

CRefrigerator::CRefrigerator() : m_uLastBump(0), m_bLanded(false), m_pSupercow(nullptr), m_pZone(nullptr)
{
	CRefrigerator::Init();
}

bool CRefrigerator::Init()
{
	CActor::Init();
	m_type = TAG;
	ChangeState(CRefrigeratorStateInit::GetSingletonPtr());
	m_maxHP = MAX_HP;
	SetHP(MAX_HP);
	m_bLanded = false;
	return true;
}

// The states use the result without a null test, so they must be run on a refrigerator and nothing
// else.
CRefrigerator* CRefrigerator::CastPointer(CStateMachine* machine)
{
	return CastByTag<CRefrigerator>(machine, TAG);
}

void CRefrigerator::InitActorColBox()
{
	if (!m_pShapeDef)
		m_pShapeDef = new ActorShapeDef();
	// 12 px above the bottom of the collision box, wherever the sprite puts its origin.
	const irr::core::rect<irr::s32> box = GetActorColBox();
	m_pShapeDef->m_vertexCount = 0;
	m_pShapeDef->m_radius = kCircleRadius;
	// With the box's bottom edge at 40, the centre lies at 28 and the circle reaches down to 48, 8
	// px below the box.
	m_pShapeDef->m_center.set(0.0f, static_cast<float>(box.LowerRightCorner.Y) - kCircleLift);
	m_pShapeDef->m_density = 1.0f;
}

// Adds the bump band as a second fixture, so the base class must have made the body first. The
// band is centred half a hero's height below the box: with the bottom edge at 30 and a hero 40
// tall, its middle is at 50. Without a hero it is centred on the bottom edge.
void CRefrigerator::CreatePhysics(b2World* world)
{
	CActor::CreatePhysics(world);
	if (!m_pBody)
		return;
	const irr::core::rect<irr::s32> box = GetActorColBox();
	float heroHalf = 0.0f;
	if (CWormBase* hero = MainPlayer(0))
	{
		const irr::core::rect<irr::s32> h = hero->GetActorColBox();
		heroHalf = static_cast<float>(h.LowerRightCorner.Y - h.UpperLeftCorner.Y) / 2.0f;
	}
	const float L = static_cast<float>(box.UpperLeftCorner.X), R = static_cast<float>(box.LowerRightCorner.X);
	const float Y = static_cast<float>(box.LowerRightCorner.Y) + heroHalf;
	const float d = static_cast<float>(ZONE_HALF_HEIGHT);
	b2Vec2 points[4] = {b2Vec2(L, Y - d), b2Vec2(R, Y - d), b2Vec2(R, Y + d), b2Vec2(L, Y + d)};
	if (R <= L)
	{
		// A sprite without a box still gets a band as wide as the circle.
		points[0].x = points[3].x = -kCircleRadius;
		points[1].x = points[2].x = kCircleRadius;
	}
	b2PolygonShape polygon;
	polygon.Set(points, 4);
	b2FixtureDef fixture;
	fixture.shape = &polygon;
	fixture.density = 1.0f;
	fixture.filter.categoryBits = ZONE_CATEGORY;
	// The fixture stores a bare pointer to this member, which must therefore stay in place as long
	// as the fixture exists. The shape and the definition can be locals because Box2D copies them.
	m_ZoneProperties = ShapeProperties();
	m_ZoneProperties.m_pActor = this;
	m_ZoneProperties.m_dirMask = 4;
	m_ZoneProperties.m_damage = 0;
	fixture.userData.pointer = reinterpret_cast<uintptr_t>(&m_ZoneProperties);
	m_pZone = m_pBody->CreateFixture(&fixture);
	m_pBody->ResetMassData();
}

void CRefrigerator::DestroyPhysics(b2World* world)
{
	CActor::DestroyPhysics(world);
	// The band belongs to the body, so its pointer must not outlive it.
	m_pZone = nullptr;
}

void CRefrigerator::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		state->CheckCollision(this, shape, contact);
}

bool CRefrigerator::IsOwnCircle(const ContactPoint* contact) const
{
	return m_pShape && contact && (contact->shape1 == m_pShape || contact->shape2 == m_pShape);
}

// Stores the time plus one, which keeps 0 free to mean "never bumped" even at clock 0. Every call
// renews the stamp, so an unbroken touch stays one bump. With a step of 16, a touch at 100 stores
// 101; one at 116 gives 117 < 117 and is the same bump, while one at 132 after a gap gives 117 <
// 133 and is new.
bool CRefrigerator::IsNewBump(irr::u32 now, irr::u32 step)
{
	const irr::u32 last = m_uLastBump;
	m_uLastBump = now + 1;
	// Touching in this frame or the one before: the same bump.
	return last == 0 || last + step < now + 1;
}

bool CRefrigerator::IsCowInView() const
{
	// A level without a cow: she is never in view, so hits change nothing.
	if (!m_pSupercow)
		return false;
	const irr::core::rect<irr::s32> view = ViewRect();
	return m_pSupercow->GetActorColBoxInWorld().isRectCollided(view) ||
		m_pSupercow->GetAttackBoxInWorld().isRectCollided(view);
}

CRefrigeratorStateInit::CRefrigeratorStateInit()
{
	AddCheck(InitToWait);
}

void CRefrigeratorStateInit::Enter(CStateMachine*) {}
void CRefrigeratorStateInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CRefrigeratorStateInit::Exit(CStateMachine* machine)
{
	CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
	RunningLevel* level = Level();
	if (!level)
		return;
	// The first cow in the list is taken; with none, the pointer is left as it was.
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		if (level->m_actors[i] && level->m_actors[i]->GetType() == CSupercow::TAG)
		{
			fridge->SetSupercow(level->m_actors[i]);
			return;
		}
}

CRefrigeratorStateWait::CRefrigeratorStateWait()
{
	AddCheck(IsFallDown);
}

void CRefrigeratorStateWait::Enter(CStateMachine* machine)
{
	CRefrigerator::CastPointer(machine)->SetAnimation(CRefrigerator::ANIM_HANG, -1, true);
}

void CRefrigeratorStateWait::Update(CStateMachine* machine)
{
	// It hangs still: no motion update.
	CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
	const AttackerInfo& attack = fridge->m_attacker;
	// Hits count only if they come from the hero while the cow is on screen.
	if (!fridge->HasAttacker() || attack.m_pAttacker->GetType() != MZ_TAG_HERO || !fridge->IsCowInView())
		return;
	// A lash brings it down at once; anything else only wears it down.
	if (attack.m_kind == kWhip)
	{
		fridge->SetHP(0);
		return;
	}
	fridge->SetHP(fridge->GetHP() - attack.m_damage);
	level_trace("level: refrigerator %d hit by attack kind %d, %d hit points left\n", fridge->m_ID, attack.m_kind, fridge->GetHP());
}

bool CRefrigeratorStateWait::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact)
{
	CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
	// Contacts of the body circle are dropped here, which leaves those of the band.
	if (!contact || fridge->IsOwnCircle(contact))
		return true;
	const ShapeProperties* props = GetShapeProperties(shape);
	CActor* hero = props ? props->m_pActor : nullptr;
	if (!hero || hero->GetType() != MZ_TAG_HERO || contact->separation == 0.0f)
		return true;
	// The normal from the band toward the hero below it.
	const double ny = static_cast<double>(-NormalTowardActor(shape, contact).Y);
	if (!(ny > static_cast<double>(kBumpNormalY)) || !(hero->m_vel.Y < kBumpSpeed))
		return true;
	// Asked last because the call renews the stamp: a touch that fails the tests above must not
	// use up the next real bump. Unlike hits, bumps do not depend on the cow being in view.
	if (!fridge->IsNewBump(GameClockTime(), GameClockStep()))
		return true;
	// A third rounded up, so three bumps always suffice: a maximum of 100 gives 34 each, 102 in
	// all.
	fridge->DecreaseHP((fridge->GetMaxHP() + 2) / 3);
	return true;
}

void CRefrigeratorStateFall::Enter(CStateMachine* machine)
{
	CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
	level_trace("level: refrigerator %d falls\n", fridge->m_ID);
	fridge->SetA(0.0f, static_cast<float>(CRefrigerator::REFRIGERATOR_G));
	for (CActor::BoundTrigger& bound : fridge->m_bandTriggers)
		if (bound.trigger)
		{
			bound.trigger->SetActive(false);
			bound.trigger->m_bResetWithRound = false;
		}
}

void CRefrigeratorStateFall::Update(CStateMachine* machine)
{
	CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
	CSupercow* cow = dynamic_cast<CSupercow*>(fridge->m_pSupercow);
	// The flag is tested first, so the text effect is started once, however long the boxes
	// overlap. A level without a cow gives a null cast and skips this.
	if (cow && !cow->m_bHitByRefrigerator && cow->GetActorColBoxInWorld().isRectCollided(fridge->GetActorColBoxInWorld()))
	{
		cow->m_bHitByRefrigerator = true;
		if (RunningLevel* level = Level())
			level->SetTextEffect(CRefrigerator::TEXT_EFFECT_COW);
	}
	CActorState::Update(machine);
}

bool CRefrigeratorStateFall::CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact)
{
	CRefrigerator* fridge = CRefrigerator::CastPointer(machine);
	// Only the first ground contact of the circle counts. Shapes of other actors do not stop the
	// fall, and m_bLanded stays set until Init.
	if (!contact || !fridge->IsOwnCircle(contact) || fridge->m_bLanded || IsActorShape(shape) || contact->separation == 0.0f)
		return true;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	// A normal without an upward part means a wall or a ceiling, which causes no rebound.
	if (!(n.Y < 0.0f))
		return true;
	const float speed = fridge->m_vel.getLength();
	// The rebound follows the ground's normal at half the impact speed: falling at 600 onto level
	// ground gives (0, -300), while a slope throws it sideways as well.
	fridge->SetV(n * (speed * 0.5f));
	fridge->m_bLanded = true;
	fridge->playSound("SFX/CRASH1", true);
	return true;
}

// ---------------------------------------------------------------------------------------------
// The cow

CSupercow::CSupercow() : m_bHitByRefrigerator(false)
{
	CSupercow::Init();
}

bool CSupercow::Init()
{
	CActor::Init();
	m_type = TAG;
	m_bHitByRefrigerator = false;
	m_autoAimMask = 0;
	ChangeState(CSupercowStateInit::GetSingletonPtr());
	return true;
}

CSupercow* CSupercow::CastPointer(CStateMachine* machine)
{
	return CastByTag<CSupercow>(machine, TAG);
}

// Attacks from anything but a refrigerator are ignored, and the damage plays no part; the other
// overload ends up here too.
void CSupercow::AddAttacker(CActor* attacker, int, int)
{
	if (attacker && attacker->GetType() == CRefrigerator::TAG)
		m_bHitByRefrigerator = true;
}

void CSupercow::AddAttacker(const AttackerInfo& info)
{
	AddAttacker(info.m_pAttacker, info.m_damage, info.m_kind);
}

void CSupercow::Activate()
{
	CActor::Activate();
	SetFace2(true, true);
}

CSupercowStateInit::CSupercowStateInit()
{
	AddCheck(CowInitToWait);
}

void CSupercowStateInit::Enter(CStateMachine*) {}
void CSupercowStateInit::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}
void CSupercowStateInit::Exit(CStateMachine*) {}

CSupercowStateWait::CSupercowStateWait()
{
	AddCheck(IsLanuch);
}

void CSupercowStateWait::Enter(CStateMachine* machine)
{
	CSupercow::CastPointer(machine)->SetAnimation(CSupercow::ANIM_WAIT, -1, true);
}

void CSupercowStateWait::Update(CStateMachine* machine)
{
	// She stays where she is; while frame 8 shows, each update may moo.
	CSupercow* cow = CSupercow::CastPointer(machine);
	// Three of the four values of the masked number leave her silent, so about one update in four
	// moos during that frame. The sound is then drawn separately, with MOOX about three times as
	// likely as MOO3.
	if (cow->m_aframe != CSupercow::MOO_FRAME || (Math::Rand() & 3) != 0)
		return;
	PlayOneShot((Math::Rand() & 3) != 0 ? "SFX/MOOX" : "SFX/MOO3");
}

void CSupercowStateWait::Exit(CStateMachine*) {}

// No check is added and Update does nothing, so this state never ends by itself; Init puts her
// back to the start.
CSupercowStateLanuch::CSupercowStateLanuch() {}

void CSupercowStateLanuch::Enter(CStateMachine* machine)
{
	CSupercow::CastPointer(machine)->SetAnimation(CSupercow::ANIM_LAUNCH, 1, true);
}

void CSupercowStateLanuch::Update(CStateMachine*) {}
void CSupercowStateLanuch::Exit(CStateMachine*) {}
