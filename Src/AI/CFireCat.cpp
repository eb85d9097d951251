/*
 * Drives a boss actor through a chain of states that share the cat's own fields. Activation picks
 * the chain: with a living pillar the cat aims, shoots and at last escapes; otherwise it loops
 * through sneaking, throwing itself, bouncing, biting and rising. States and contacts leave flags
 * such as m_bShootRequest, m_bArrived and m_bLanded, and the small check functions turn them into
 * the next state. Fire balls come from a fixed pool that LoadRes fills; Fire moves one into the
 * launched list, which the cat updates and draws, and GetFire takes it back for reuse.
 */
#include "CFireCat.h"

#include "ActorFamily.h"
#include "CFireActor.h"
#include "CFireCatPillar.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LangMgr.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>

float CFireCat::SMALL_ROCK_FLY_V_X, CFireCat::SMALL_ROCK_FLY_V_Y, CFireCat::BIG_ROCK_FLY_V_X, CFireCat::BIG_ROCK_FLY_V_Y,
	CFireCat::ROCK_RESTITUTION;
float CFireCat::ROLL_FIRE_SPEED, CFireCat::FINAL_FIRE_LEFT_OFFSET, CFireCat::FINAL_FIRE_RIGHT_OFFSET,
	CFireCat::FINAL_FIRE_POS_Y;

namespace
{

constexpr const char* kFireSprite = "data/2d/lv03/effect_fire.bsprite";

// The cast is unchecked, so these states may only run on a machine whose actor is a CFireCat.
CFireCat* Cat(CStateMachine* machine)
{
	return static_cast<CFireCat*>(CActorState::GetActor(machine));
}

// The choice is drawn anew at each call, so the hero the sneaking cat positions itself around and
// the one it later attacks can differ. Callers must handle null.
CWormBase* PickHero()
{
	RunningLevel* level = Game::m_Curlevel;
	if (!level)
		return nullptr;
	return level->GetMainPlayerAlive(Math::Rand(level->GetMainPlayerAliveCount() - 1));
}

} // namespace

CFireCat::CFireCat()
	: m_uAimTimer(0), m_nAimCount(0), m_nAimMode(0), m_aFirePool{}, m_nFirePoolCount(0), m_pPillar(nullptr),
	  m_pPlatform(nullptr), m_pTargetHero(nullptr), m_bLanded(false), m_bShootRequest(false), m_vSneakTarget(0.0f, 0.0f),
	  m_bArrived(false), m_bThrowFromRight(false), m_bBiteRequest(false), m_bAchievementSaved(false)
{
	m_type = 0x4000000e;
	// A constructor cannot reach a derived override, and the qualified name makes that plain.
	CFireCat::Init();
}

CFireCat::~CFireCat()
{
	CFireCat::Release();
}

bool CFireCat::Init()
{
	// The maximum also sets the range of animations that CFireCatGotoHeaven::Enter plays: nine
	// lives use 0 to 8, just below the bite's 9, so a larger maximum would run into animations
	// used for other things.
	m_maxHP = LangMgr::IsSpanish() ? 7 : 9;
	SetHP(m_maxHP);
	m_update = true;
	RefreshLua();
	return true;
}

bool CFireCat::Release()
{
	// The list only borrows pool pointers, so it is emptied before the balls are deleted. With the
	// count back at 0, a second call does nothing, which matters because the destructor calls this
	// again.
	m_aLaunchedFires.clear();
	for (int i = 0; i < m_nFirePoolCount; ++i)
	{
		delete m_aFirePool[i];
		m_aFirePool[i] = nullptr;
	}
	m_nFirePoolCount = 0;
	return true;
}

void CFireCat::RefreshLua()
{
	// The tuning values are static, so one read serves every cat, and later calls return early
	// unless a refresh is forced.
	static bool bLoaded = false;
	if (bLoaded && !g_bForceRefreshLua)
		return;
	bLoaded = true;
	if (!L)
		return;
	const char* table = "fire_cat_params";
	SMALL_ROCK_FLY_V_X = getConfigValue<float>("SMALL_ROCK_FLY_V_X", table);
	SMALL_ROCK_FLY_V_Y = getConfigValue<float>("SMALL_ROCK_FLY_V_Y", table);
	BIG_ROCK_FLY_V_X = getConfigValue<float>("BIG_ROCK_FLY_V_X", table);
	BIG_ROCK_FLY_V_Y = getConfigValue<float>("BIG_ROCK_FLY_V_Y", table);
	ROCK_RESTITUTION = getConfigValue<float>("ROCK_RESTITUTION", table);
	ROLL_FIRE_SPEED = getConfigValue<float>("ROLL_FIRE_SPEED", table);
	FINAL_FIRE_LEFT_OFFSET = getConfigValue<float>("FINAL_FIRE_LEFT_OFFSET", table);
	FINAL_FIRE_RIGHT_OFFSET = getConfigValue<float>("FINAL_FIRE_RIGHT_OFFSET", table);
	FINAL_FIRE_POS_Y = getConfigValue<float>("FINAL_FIRE_POS_Y", table);
}

bool CFireCat::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	// The factory loads resources twice (with the record, then on its own): the pool is made once.
	while (m_nFirePoolCount < FIRE_POOL_SIZE)
	{
		CFireActor* fire = new CFireActor();
		if (!fire->Load(kFireSprite, true))
		{
			// Only the ball that failed is deleted here. Those already pooled stay counted, so a
			// later call continues after them and Release still frees them.
			delete fire;
			return false;
		}
		fire->m_pOwner = this;
		fire->InitBallFire();
		// The count grows only once the ball is ready, so each slot below m_nFirePoolCount holds a
		// usable pointer; GetFire and Release dereference or delete them without a null test.
		m_aFirePool[m_nFirePoolCount++] = fire;
	}
	return true;
}

void CFireCat::Draw()
{
	for (CFireActor* fire : m_aLaunchedFires)
		fire->Draw();
	CActor::Draw();
}

void CFireCat::Reset()
{
	CActor::Reset();
	SetHP(m_maxHP);
	// Launched fires go back to sleep and leave the physics world before they are forgotten:
	// otherwise they would stay awake with no one to update them and the pool would run dry.
	for (CFireActor* fire : m_aLaunchedFires)
	{
		if (Game::m_Curlevel)
			Game::m_Curlevel->InActivateActor(fire);
		else if (fire->m_bActive)
			fire->InActivate();
	}
	m_aLaunchedFires.clear();
}

void CFireCat::InActivate()
{
	// The list is kept here, unlike in Reset. GetFire removes a sleeping ball from it when that
	// ball is launched again.
	for (CFireActor* fire : m_aLaunchedFires)
	{
		if (Game::m_Curlevel)
			Game::m_Curlevel->InActivateActor(fire);
		else if (fire->m_bActive)
			fire->InActivate();
	}
	CActor::InActivate();
}

void CFireCat::Update()
{
	for (size_t i = 0; i < m_aLaunchedFires.size(); ++i)
		m_aLaunchedFires[i]->Update();
	CActor::Update();
	// A landing counts for one update only. Without this, an old contact could end the next throw
	// at once through ThrowToBounce.
	m_bLanded = false;
}

void CFireCat::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!contact)
		return;
	// The current state sees the contact first, and if it returns true the general handling below
	// is skipped.
	CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
	if (state && state->CheckCollision(this, shape, contact))
		return;
	const ShapeProperties* props = GetShapeProperties(shape);
	CActor* owner = props ? props->m_pActor : nullptr;
	if (owner && owner == GetPillar())
		return;
	CFireCatPlatform* platform = GetPlatform();
	// The platform holds the cat up only until it has landed itself. After that its contacts are
	// ignored, so the cat can come down to the level's ground.
	if (owner && owner == platform && platform->m_bLanded)
		return;
	// Y grows downward, so a normal toward the cat with negative Y means the surface is beneath
	// it. Only shapes without an actor count as landing; resting on the platform therefore never
	// starts the escape run.
	if (ActorFamily::PushOutOfGeometry(this, shape, contact, false, ActorFamily::GROUND_CATEGORIES))
		m_bLanded = !owner && ActorFamily::NormalTowardActor(shape, contact).Y < 0.0f;
}

void CFireCat::Activate()
{
	CActor::Activate();
	m_bAchievementSaved = false;
	SetHP(m_maxHP);
	// A dead pillar counts the same as none, so activating the cat after the pillar's fall starts
	// the fight. CheckActivate refuses both cases, which leaves the fought cat to be activated by
	// some other call.
	CFireCatPillar* pillar = GetPillar();
	if (pillar && !pillar->IsDead())
	{
		ChangeState(CFireCatAiming::GetSingletonPtr());
		SetA(0.0f, GRAVITY);
		m_autoAimMask = 0;
	}
	else
		ChangeState(CFireCatSneaking::GetSingletonPtr());
}

bool CFireCat::CheckActivate(float camX, float camY)
{
	CFireCatPillar* pillar = GetPillar();
	if (!pillar || pillar->IsDead())
		return false;
	return CActor::CheckActivate(camX, camY);
}

bool CFireCat::CheckInActivate(float camX, float camY)
{
	for (CFireActor* fire : m_aLaunchedFires)
		if (fire->m_bActive && fire->CheckInActivate(camX, camY) && Game::m_Curlevel)
			Game::m_Curlevel->InActivateActor(fire);
	return false;
}

void CFireCat::ResetActorState()
{
	ChangeState(CFireCatAiming::GetSingletonPtr());
}

CFireCatPillar* CFireCat::GetPillar()
{
	// A found pillar is cached and not checked again, so it must stay alive as long as the cat
	// uses it. A failed search is not remembered: without a pillar each call walks the whole actor
	// list.
	if (m_pPillar || !Game::m_Curlevel)
		return m_pPillar;
	const irr::core::array<CActor*>& actors = Game::m_Curlevel->m_actors;
	for (irr::u32 i = 0; i < actors.size(); ++i)
		if (actors[i]->m_classID == CFireCatPillar::CLASS_ID_PILLAR)
			if ((m_pPillar = dynamic_cast<CFireCatPillar*>(actors[i])))
				break;
	return m_pPillar;
}

CFireCatPlatform* CFireCat::GetPlatform()
{
	if (m_pPlatform || !Game::m_Curlevel)
		return m_pPlatform;
	// Same search and same caching rule as for the pillar. The class ID is compared first, so the
	// dynamic_cast runs only on likely actors.
	const irr::core::array<CActor*>& actors = Game::m_Curlevel->m_actors;
	for (irr::u32 i = 0; i < actors.size(); ++i)
		if (actors[i]->m_classID == CFireCatPlatform::CLASS_ID_PLATFORM)
			if ((m_pPlatform = dynamic_cast<CFireCatPlatform*>(actors[i])))
				break;
	return m_pPlatform;
}

CFireActor* CFireCat::GetFire()
{
	for (int i = 0; i < m_nFirePoolCount; ++i)
	{
		CFireActor* fire = m_aFirePool[i];
		// Busy means awake and not burnt out; a ball that is asleep or disabled can be taken.
		if (!fire->m_bDisabled && fire->m_bActive)
			continue;
		for (size_t j = 0; j < m_aLaunchedFires.size(); ++j)
			if (m_aLaunchedFires[j] == fire)
			{
				// Fire appends the ball again, so its old entry must go first, or it would be
				// updated and drawn twice in a frame.
				m_aLaunchedFires.erase(m_aLaunchedFires.begin() + static_cast<long>(j));
				break;
			}
		// A burnt-out ball is still awake: it goes to sleep (leaving the physics world and its
		// line) so that the launch can wake it again.
		if (Game::m_Curlevel)
			Game::m_Curlevel->InActivateActor(fire);
		else if (fire->m_bActive)
			fire->InActivate();
		// Marks left by the last flight are cleared, so the new one does not begin as landed,
		// burnt out or already counted against the pillar.
		fire->m_uTimer = 0;
		fire->m_bLanded = false;
		fire->m_bHitPillar = false;
		fire->m_bDisabled = false;
		return fire;
	}
	return nullptr;
}

void CFireCat::Fire(e_FIRECAT_WEAPON_TYPE type, float x, float y, float speed, int delay, bool falling)
{
	if (type != FIRECAT_WEAPON_FIRE_BALL)
		return;
	CFireActor* fire = GetFire();
	if (!fire)
		return;
	if (falling)
	{
		// The flight vector points straight down, as Y grows downward. The ball also starts
		// hidden.
		fire->m_vFlight.set(0.0f, 400.0f);
		fire->m_visible = false;
	}
	// The ball wakes at the launch point, so its body starts there.
	fire->m_initPos.set(x, y);
	if (Game::m_Curlevel)
		Game::m_Curlevel->ActivateActor(fire, false);
	else
		fire->Activate();
	fire->m_fRollSpeed = speed;
	// A negative delay is held at 0, because the unsigned cast would turn -1 into 4294967295.
	fire->m_uDelay = static_cast<irr::u32>(delay < 0 ? 0 : delay);
	fire->SetPosition(x, y, 0.0f);
	m_aLaunchedFires.push_back(fire);
	if (Game::m_Curlevel)
		Game::m_Curlevel->m_camera.ShakeMe(2);
}

// The loop stops at the first hero touched, so one call hurts at most one. That hero also becomes
// the target, which lets a bite requested through StartBite follow the one actually caught instead
// of the one the throw was aimed at.
void CFireCat::HitHeroTest()
{
	RunningLevel* level = Game::m_Curlevel;
	if (!level)
		return;
	const irr::core::rect<irr::s32> mine = GetActorColBoxInWorld();
	for (int i = 0; i < level->GetMainPlayerAliveCount(); ++i)
	{
		CWormBase* hero = level->GetMainPlayerAlive(i);
		if (hero && mine.isRectCollided(hero->GetActorColBoxInWorld()))
		{
			hero->AddAttacker(this, CWeaponInfo::GetDamage(ATTACK_KIND, hero), ATTACK_KIND);
			m_pTargetHero = hero;
			return;
		}
	}
}

irr::core::rect<float> CFireCat::ViewRect()
{
	// Without a level all four edges are 0, and the states' checks then compare against 0.
	if (!Game::m_Curlevel)
		return irr::core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f);
	return Game::m_Curlevel->m_camera.GetCameraRect();
}

// ---------------------------------------------------------------------------------------------
// The states' checks

namespace
{

// A check answers with the state to enter, or null to stay. This one serves CFireCatShooting
// directly and AimToShoot as its first test.
CState* ToEscape(CStateMachine* machine)
{
	CFireCatPillar* pillar = Cat(machine)->GetPillar();
	return pillar && pillar->IsDead() ? CFireCatEscape::GetSingletonPtr() : nullptr;
}

CState* AimToShoot(CStateMachine* machine)
{
	// The pillar's death is tested before the request, so a pending shot cannot hold back the
	// escape.
	if (CState* escape = ToEscape(machine))
		return escape;
	CFireCat* cat = Cat(machine);
	if (!cat->m_bShootRequest)
		return nullptr;
	// The request is consumed here, so one request gives one shot.
	cat->m_bShootRequest = false;
	return CFireCatShooting::GetSingletonPtr();
}

CState* ShotToAim(CStateMachine* machine)
{
	return Cat(machine)->HasEnded() ? CFireCatAiming::GetSingletonPtr() : nullptr;
}

CState* SneakToThrow(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// A hero is drawn at each check, so while one hero is in the air another who stands on the
	// ground can still be picked and set off the throw.
	CWormBase* hero = PickHero();
	if (!cat->m_bArrived || !hero || !hero->IsOnGround())
		return nullptr;
	cat->m_pTargetHero = hero;
	return CFireCatThrowItself::GetSingletonPtr();
}

CState* ToHeaven(CStateMachine* machine)
{
	// This check belongs to the throw and the bounce only; an attacker leads to heaven from those
	// two states and from no other.
	return Cat(machine)->HasAttacker() ? CFireCatGotoHeaven::GetSingletonPtr() : nullptr;
}

CState* ThrowToBounce(CStateMachine* machine)
{
	return Cat(machine)->m_bLanded ? CFireCatBounce::GetSingletonPtr() : nullptr;
}

CState* ToBite(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// After a bite the cat goes on to the bounce, whose previous state is then the bite, so a
	// second request is refused there. The next throw follows a sneak and may bite again.
	if (machine->GetPreviousState() != CFireCatBite::GetSingletonPtr() && cat->m_bBiteRequest && cat->m_pTargetHero)
		return CFireCatBite::GetSingletonPtr();
	return nullptr;
}

CState* LeapToSneak(CStateMachine* machine)
{
	// Y grows downward, so this is true once the cat has dropped below the view's bottom edge.
	return Cat(machine)->m_posY > CFireCat::ViewRect().LowerRightCorner.Y ? CFireCatSneaking::GetSingletonPtr() : nullptr;
}

CState* BiteToBounce(CStateMachine* machine)
{
	return Cat(machine)->HasEnded() ? CFireCatBounce::GetSingletonPtr() : nullptr;
}

CState* HeavenToSneak(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// The change comes 100 units before the top edge: with the edge at 200, any Y under 300 is
	// enough. At 0 hit points it never passes, and the cat rises on until Update ends the fight.
	return cat->m_posY < CFireCat::ViewRect().UpperLeftCorner.Y + 100.0f && cat->GetHP() > 0
		? CFireCatSneaking::GetSingletonPtr()
		: nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Perched: aiming, shooting, escaping

CFireCatAiming::CFireCatAiming()
{
	AddCheck(AimToShoot);
}

void CFireCatAiming::Enter(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	cat->m_bShootRequest = false;
	cat->m_uAimTimer = 0;
	// Mode 0 waits and then shoots, mode 1 holds a pose and then falls back to 0, and mode 2 plays
	// a run of random animations before going to 0 or 1. So each path ends in mode 0, the only one
	// that raises the shoot request.
	cat->m_nAimMode = Math::Rand() % 3;
	// The count has two meanings: thousands of timer units to wait in modes 0 and 1, and the
	// number of animations to play in mode 2.
	cat->m_nAimCount = Math::Rand(5, 10, 0);
	level_trace("level: fire cat %d aims\n", cat->m_ID);
	cat->SetFace2(true, true);
	int anim = 15;
	if (cat->m_nAimMode == 1)
		anim = machine->GetPreviousState() ? 15 : 14;
	else if (cat->m_nAimMode == 2)
		anim = (Math::Rand() & 1) ? 18 : 17;
	cat->SetAnimation(anim, 1, true);
}

void CFireCatAiming::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	cat->m_uAimTimer += GameClockStep();
	// For example, mode 1 with a count of 7 lasts until the timer passes 7000, then mode 0 takes
	// over with a count of 1 and needs only 1000 more and a finished animation.
	const irr::u32 wait = static_cast<irr::u32>(cat->m_nAimCount) * 1000u;
	if (cat->m_nAimMode == 1 && cat->m_uAimTimer > wait)
	{
		cat->m_nAimMode = 0;
		cat->SetAnimation(15, 1, true);
		cat->m_nAimCount = 1;
		cat->m_uAimTimer = 0;
	}
	else if (cat->m_nAimMode == 2 && cat->HasEnded())
	{
		// Enter has already started the first animation, so a count of 5 plays five in all: four
		// restarts here, then the change when the count reaches 0.
		if (--cat->m_nAimCount == 0)
		{
			cat->SetFace2(true, true);
			// Only modes 0 and 1 can be drawn here, so the run of animations cannot repeat within
			// one aim.
			cat->m_nAimMode = Math::Rand() % 2;
			cat->SetAnimation(cat->m_nAimMode == 1 ? 14 : 15, 1, true);
			cat->m_nAimCount = 1;
			cat->m_uAimTimer = 0;
		}
		else
			cat->SetAnimation((Math::Rand() & 1) ? 18 : 17, 1, true);
	}
	else if (cat->m_nAimMode == 0 && cat->m_uAimTimer > wait && cat->HasEnded())
		cat->m_bShootRequest = true;
	CActorState::Update(machine);
}


CFireCatShooting::CFireCatShooting()
{
	AddCheck(ShotToAim);
	AddCheck(ToEscape);
}

void CFireCatShooting::Enter(CStateMachine* machine)
{
	Cat(machine)->SetAnimation(10, 1, true);
}

// The ball is launched on leaving the state, so it appears after animation 10 has played. Leaving
// through ToEscape launches it as well.
void CFireCatShooting::Exit(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, cat->m_posX - 150.0f, cat->m_posY + 10.0f, CFireCat::ROLL_FIRE_SPEED, 0,
		false);
	ActorFamily::PlayOneShot("SFX/PLASMAGUN");
}



void CFireCatAiming::Exit(CStateMachine*) {}

void CFireCatShooting::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

// No check is added, so the cat stays in this state until something outside it, such as Activate
// or ResetActorState, changes it.
CFireCatEscape::CFireCatEscape() {}

void CFireCatEscape::Enter(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	level_trace("level: fire cat %d escapes\n", cat->m_ID);
	cat->SetAnimation(15, -1, true);
	// The platform gets the same acceleration the perched cat was given in Activate, so both come
	// down together.
	if (CFireCatPlatform* platform = cat->GetPlatform())
		platform->SetA(0.0f, CFireCat::GRAVITY);
}

void CFireCatEscape::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// The speed test makes the start happen once: with X at ESCAPE_SPEED the condition fails, and
	// the running animation is not restarted each frame.
	if (cat->m_bLanded && std::fabs(cat->GetV().X) < 0.1f)
	{
		cat->SetAnimation(19, -1, true);
		cat->SetV(CFireCat::ESCAPE_SPEED, 0.0f);
	}
	CActorState::Update(machine);
}

void CFireCatEscape::Exit(CStateMachine*) {}

// ---------------------------------------------------------------------------------------------
// Fought: sneaking, throwing itself, leaping away, biting, going to heaven

CFireCatSneaking::CFireCatSneaking()
{
	AddCheck(SneakToThrow);
}

void CFireCatSneaking::Enter(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	CWormBase* hero = PickHero();
	cat->m_visible = false;
	cat->SetAnimation(14, -1, true);
	cat->m_bArrived = false;
	if (!hero)
	{
		// With its own position as the target, the cat counts as arrived at the next update and
		// waits there for a hero.
		cat->m_vSneakTarget.set(cat->m_posX, cat->m_posY);
		return;
	}
	cat->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	// The cat starts on the hero and moves out to a point on an arc above him, the factor turning
	// degrees into radians. At 90 degrees the target is 400 straight up; at 30 it is about 346 to
	// the right and 200 up. Only X is then held inside the view, so the final distance can be
	// shorter than 400.
	const float a = static_cast<float>(Math::Rand(30, 150, 0)) * 0.0174533f;
	float x = hero->m_posX + CFireCat::SNEAK_DISTANCE * std::cos(a);
	const float y = hero->m_posY - CFireCat::SNEAK_DISTANCE * std::sin(a);
	const irr::core::rect<float> view = CFireCat::ViewRect();
	const char* held = "";
	if (x < view.UpperLeftCorner.X)
	{
		x = view.UpperLeftCorner.X;
		held = ", held at the view's left edge";
	}
	else if (x > view.LowerRightCorner.X)
	{
		x = view.LowerRightCorner.X;
		held = ", held at the view's right edge";
	}
	cat->m_vSneakTarget.set(x, y);
	level_trace("level: fire cat %d sneaks toward (%d, %d)%s\n", cat->m_ID, static_cast<int>(x), static_cast<int>(y), held);
}

void CFireCatSneaking::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	const irr::core::vector2d<float> d(cat->m_vSneakTarget.X - cat->m_posX, cat->m_vSneakTarget.Y - cat->m_posY);
	// Squared distance, so 25 means within 5 units. Stopping short of the target also keeps the
	// division by the length below away from zero. The circle must stay wide compared with one
	// update's step, or the cat could jump across it.
	const float d2 = d.X * d.X + d.Y * d.Y;
	if (d2 < 25.0f)
	{
		// Said once: an arrived cat waits here until the hero it picks stands on the ground.
		if (!cat->m_bArrived)
			level_trace("level: fire cat %d arrives at (%d, %d)\n", cat->m_ID, static_cast<int>(cat->m_posX),
				static_cast<int>(cat->m_posY));
		cat->m_bArrived = true;
	}
	else
		cat->SetV(d * (CFireCat::SNEAK_SPEED / std::sqrt(d2)));
	CActorState::Update(machine);
}


void CFireCatSneaking::Exit(CStateMachine*) {}

CFireCatThrowItself::CFireCatThrowItself()
{
	AddCheck(ToHeaven);
	AddCheck(ThrowToBounce);
	AddCheck(ToBite);
}

void CFireCatThrowItself::Enter(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	CActor* hero = cat->m_pTargetHero;
	if (hero)
	{
		const float hx = hero->m_posX, hy = hero->m_posY;
		// A hero who ran off while it sneaked: the cat throws itself from no farther than its reach.
		const bool far = std::fabs(hx - cat->m_posX) > CFireCat::THROW_REACH;
		// Only X changes and the height stays. A cat at 100 with the hero at 900 is moved to 400,
		// on the side it came from.
		if (far)
			cat->SetPosition(hx > cat->m_posX ? hx - CFireCat::THROW_REACH : hx + CFireCat::THROW_REACH, cat->m_posY, 0.0f);
		level_trace("level: fire cat %d throws itself from (%d, %d)%s\n", cat->m_ID, static_cast<int>(cat->m_posX),
			static_cast<int>(cat->m_posY), far ? ", brought within reach" : "");
		irr::core::vector2d<float> d(hx - cat->m_posX, hy - cat->m_posY);
		// Never flatter than 45 degrees below the horizontal while the hero is below; a hero level
		// with the cat gives no direction at all and the cat hangs until it is hit.
		if (std::fabs(d.X) > d.Y)
			d.X = d.X > 0.0f ? d.Y : -d.Y;
		// For an offset of (300, 200) the limit above gives (200, 200), which becomes a velocity
		// of about 495 on each axis.
		const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
		if (len > 0.0f)
			d /= len;
		cat->SetV(d * CFireCat::THROW_SPEED);
		// Kept for CFireCatBounce, which leaps on in the direction of the throw.
		cat->m_bThrowFromRight = !(cat->m_posX < hx);
	}
	cat->SetFace2(cat->m_bThrowFromRight);
	cat->SetAnimation(11, 1, true);
	cat->m_visible = true;
	cat->m_autoAimMask = 0;
}

void CFireCatThrowItself::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// The mask doubles as a one-time mark: Enter sets it to 0 and this branch fills it, so the
	// speed rises once, from 700 to 1050, and not on each later update.
	if (cat->HasEnded() && cat->m_autoAimMask == 0)
	{
		cat->m_autoAimMask = 0xFFFFFFFFu;
		cat->SetV(cat->GetV() * 1.5f);
	}
	cat->HitHeroTest();
	CActorState::Update(machine);
}

void CFireCatThrowItself::Exit(CStateMachine* machine)
{
	Cat(machine)->SetA(0.0f, 0.0f);
}




CFireCatBounce::CFireCatBounce()
{
	AddCheck(ToHeaven);
	AddCheck(ToBite);
	AddCheck(LeapToSneak);
}

void CFireCatBounce::Enter(CStateMachine* machine)
{
	Cat(machine)->SetAnimation(12, 1, true);
}

void CFireCatBounce::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// The leap starts once, when animation 12 has ended; the test on m_anim keeps the end of
	// animation 13 from starting it again.
	if (cat->HasEnded() && cat->m_anim == 12)
	{
		cat->SetAnimation(13, 1, true);
		// A cat that came from the right goes on to the left. Gravity uses up the upward 250 after
		// 250 / 2200, about 0.11 of a time unit, so the leap is a short hop and then a fall out of
		// the view.
		const float vx = cat->m_bThrowFromRight ? -CFireCat::LEAP_SPEED : CFireCat::LEAP_SPEED;
		cat->SetV(vx, -CFireCat::LEAP_SPEED);
		cat->SetFace2(vx < 0.0f);
		cat->SetA(0.0f, CFireCat::GRAVITY);
	}
	// A leap that follows a bite does no more harm, so the bitten hero is not hit again straight
	// away.
	if (machine->GetPreviousState() != CFireCatBite::GetSingletonPtr())
		cat->HitHeroTest();
	CActorState::Update(machine);
}

void CFireCatBounce::Exit(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	cat->SetA(0.0f, 0.0f);
	// A request refused after a bite would otherwise remain set and trigger a bite as soon as the
	// next throw began.
	cat->m_bBiteRequest = false;
}


CFireCatBite::CFireCatBite()
{
	AddCheck(BiteToBounce);
}

void CFireCatBite::Enter(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// The bite moves the cat by placing it on the hero at each update, so the speed of the throw
	// must not carry on.
	cat->SetV(0.0f, 0.0f);
	cat->SetAnimation(9, 1, true);
	cat->m_autoAimMask = 0;
}

void CFireCatBite::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	if (CActor* hero = cat->m_pTargetHero)
		cat->SetPosition(hero->m_posX, hero->m_posY, 0.0f);
	CActorState::Update(machine);
}

void CFireCatBite::Exit(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	cat->m_bBiteRequest = false;
	cat->m_autoAimMask = 0xFFFFFFFFu;
}


CFireCatGotoHeaven::CFireCatGotoHeaven()
{
	AddCheck(HeavenToSneak);
}

void CFireCatGotoHeaven::Enter(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// The animation is chosen before the life is taken: with nine lives the first hit plays 0 and
	// the last plays 8. Swapping the two steps would shift each by one.
	cat->SetAnimation(cat->GetMaxHP() - cat->GetHP(), 1, true);
	cat->SetFace2(true, true);
	cat->m_autoAimMask = 0;
	cat->SetHP(cat->GetHP() - 1);
	level_trace("level: fire cat %d loses a life, %d left\n", cat->m_ID, cat->GetHP());
	cat->SetV(0.0f, -CFireCat::HEAVEN_SPEED);
	if (cat->GetHP() > 0)
	{
		const irr::core::rect<float> view = CFireCat::ViewRect();
		int delays[2] = {0, 0};
		// One ball, picked at random, gets a random delay of up to 2000 and the other starts with
		// none, so the player cannot count on both coming together.
		delays[Math::Rand(1) == 0 ? 0 : 1] = Math::Rand(2000);
		cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, view.UpperLeftCorner.X + CFireCat::FINAL_FIRE_LEFT_OFFSET,
			CFireCat::FINAL_FIRE_POS_Y, CFireCat::ROLL_FIRE_SPEED, delays[0], true);
		// The right ball takes the negative speed and the left one the positive, so they roll
		// toward each other from the two edges.
		cat->Fire(CFireCat::FIRECAT_WEAPON_FIRE_BALL, view.LowerRightCorner.X + CFireCat::FINAL_FIRE_RIGHT_OFFSET,
			CFireCat::FINAL_FIRE_POS_Y, -CFireCat::ROLL_FIRE_SPEED, delays[1], true);
	}
	ActorFamily::PlayOneShot("SFX/CAT");
}

void CFireCatGotoHeaven::Update(CStateMachine* machine)
{
	CFireCat* cat = Cat(machine);
	// Only the cat without lives gets here, and only once it is above the view, so its last rise
	// is seen in full.
	if (cat->GetHP() == 0 && cat->m_posY < CFireCat::ViewRect().UpperLeftCorner.Y)
	{
		cat->m_bDisabled = true;
		// Recorded once: a second call would find the achievement held and end the level at once,
		// past the trophy screen the first call asked for (and write the save every frame).
		if (!cat->m_bAchievementSaved)
		{
			cat->m_bAchievementSaved = true;
			Game::SaveGameAchievement(0, CFireCat::ACHIEVEMENT, Game::GetCurLevelId() + 1, 1, true, false);
		}
	}
	CActorState::Update(machine);
}

void CFireCatGotoHeaven::Exit(CStateMachine* machine)
{
	Cat(machine)->m_autoAimMask = 0xFFFFFFFFu;
}

