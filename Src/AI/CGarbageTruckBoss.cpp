/*
 * Runs a boss truck as a state machine that passes from idle through stamping, jumping and running
 * to destruction as its hit points fall. The transition checks take the pending attack, compare
 * hit points with scaled thresholds and name the next state. Contact with a hero leads into the
 * shake, which returns to idle. One pooled attach actor serves the stamp as a falling trump and
 * the jump as a thrown stithy, and both time their repeats by the truck's animation frame. The
 * update also drops a gun bonus beside the truck. Tuning values are static, so trucks share them.
 */
#include "CGarbageTruckBoss.h"

#include "DebugFlags.h"
#include "ASprite.h"
#include "BonusManager.h"
#include "ActorFamily.h"
#include "CAttachActorManager.h"
#include "CEffect.h"
#include "CTrigger.h"
#include "CWormBase.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"
#include "ShapeProperties.h"

#include <algorithm>
#include <cmath>

using namespace ActorFamily;

namespace
{

// Share of the falling speed the trump keeps when it bounces: landing at 600 sends it up at 60.
const float kAttachRestitution = 0.1f;
// Milliseconds between blasts while the truck is dying, measured on m_nTimer.
const irr::u32 kExplosionEvery = 300;
// Counted from the entry into the die state, not from the end of its animation.
const irr::u32 kDeathShowMs = 1000;

irr::u32 StepMs()
{
	return GameClockStep();
}

void ShakeCamera()
{
	if (RunningLevel* level = Level())
		level->m_camera.ShakeMe(1);
}

// World y grows downward, so the trump and the stithy have left the view once their y exceeds the
// lower corner's. Without a level the rectangle is all zeros.
irr::core::rect<float> ViewRect()
{
	RunningLevel* level = Level();
	return level ? level->m_camera.GetCameraRect() : irr::core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

// The name is the key looked up in "maxhp_reduce_percent"; a difficulty outside 1 to 3 reads the
// "easy" entry.
const char* DifficultyName()
{
	switch (Game::GetDifficulty())
	{
	case 1:
		return "normal";
	case 2:
		return "hard";
	case 3:
		return "original";
	default:
		return "easy";
	}
}

// The trump and stithy states run on the attach actor, so they reach the truck through m_pOwner,
// which Init() sets when it takes the actor from the pool.
CGarbageTruckBoss* Owner(CStateMachine* m)
{
	CAttachActor* attach = dynamic_cast<CAttachActor*>(m);
	GAME_ASSERT(attach != nullptr, "pBoss");
	return CGarbageTruckBoss::CastPointer(attach->m_pOwner);
}

} // namespace

// Starting values that RefreshLua() replaces when the script tables are there. Negative y speeds
// and offsets point up.
float CGarbageTruckBoss::JUMP_SPEED_Y = -500.0f;
float CGarbageTruckBoss::POSITION_ADJUST_Y = 10.0f;
float CGarbageTruckBoss::STITHY_INIT_SPEED_X = 700.0f;
float CGarbageTruckBoss::STITHY_INIT_SPEED_Y = -300.0f;
float CGarbageTruckBoss::STITHY_INIT_POS_ADJUST_Y = -30.0f;
float CGarbageTruckBoss::STITHY_BROKEN_SPEED_X = 0.0f;
float CGarbageTruckBoss::STITHY_BROKEN_SPEED_Y = -200.0f;
float CGarbageTruckBoss::TRUMP_BROKEN_SPEED_X = 500.0f;
float CGarbageTruckBoss::TRUMP_BROKEN_SPEED_Y = -500.0f;
float CGarbageTruckBoss::TRUCK_RUN_SPEED = 50.0f;
// The three phase limits count against GARBAGE_BOSS_HP_MAX and must fall in this order, stamp,
// jump, run, for the phases to follow one another. Threshold() scales them before use.
float CGarbageTruckBoss::BOSS_STAMP_HP = 80.0f;
float CGarbageTruckBoss::BOSS_JUMP_HP = 60.0f;
float CGarbageTruckBoss::BOSS_RUN_HP = 30.0f;
float CGarbageTruckBoss::GARBAGE_BOSS_HP_MAX = 100.0f;
// Pixels per millisecond, and at the same time the mark of a drop in the air: 0 means none is
// falling, 1 is set when one starts.
int CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED = 0;

// The initializer list has to clear m_pAttachActor before Init() runs, because Init() takes an
// actor from the pool only when the pointer is null.
CGarbageTruckBoss::CGarbageTruckBoss()
	: m_pAttachActor(nullptr), m_bHasAttachActor(false), m_nPhaseBaseHP(0), m_bStampOnFirstHit(true), m_nTimer(0),
	  m_nGunBonusIndex(-1), m_fRunLeftX(0.0f), m_fRunRightX(0.0f)
{
	m_type = TAG;
	CGarbageTruckBoss::Init();
}

CGarbageTruckBoss::~CGarbageTruckBoss()
{
	CGarbageTruckBoss::Release();
}

bool CGarbageTruckBoss::Init()
{
	CActor::Init();
	m_update = true;
	if (!m_pAttachActor)
		if (CAttachActorManager* pool = Singleton<CAttachActorManager>::GetSingletonPtr())
		{
			// The truck holds this actor until Release() hands it back. The owner link must be set
			// before a trump or stithy state is entered, as their code goes through it to the
			// truck.
			m_pAttachActor = pool->CreateAttachActor();
			m_pAttachActor->m_pOwner = this;
			m_pAttachActor->m_restitution = kAttachRestitution;
		}
	// Must come before the hit points are set: GARBAGE_BOSS_HP_MAX may be read from the script
	// here.
	RefreshLua();
	m_maxHP = static_cast<int>(GARBAGE_BOSS_HP_MAX);
	SetHP(m_maxHP);
	m_nPhaseBaseHP = m_maxHP;
	m_nGunBonusIndex = -1;
	return true;
}

// The phase limits and the maximum are read again on each call, while the other values go through
// ReadTuningNow() and its static flag. A missing script function leaves the values it would have
// supplied as they were.
void CGarbageTruckBoss::RefreshLua()
{
	const char* t = "garbageboss_property";
	if (HasScriptFunction("maxhp_reduce_percent") && HasScriptFunction(t))
	{
		// The difficulty's factor is applied to the table's value, not to the last result, so
		// repeated calls don't compound: a factor of 0.5 on 80 gives 40 each time.
		const float f = getConfigValue<float>(DifficultyName(), "maxhp_reduce_percent");
		BOSS_STAMP_HP = f * getConfigValue<float>("BOSS_STAMP_HP", t);
		BOSS_JUMP_HP = f * getConfigValue<float>("BOSS_JUMP_HP", t);
		BOSS_RUN_HP = f * getConfigValue<float>("BOSS_RUN_HP", t);
	}
	if (HasScriptFunction("actor_maxhp"))
		GARBAGE_BOSS_HP_MAX = GetMaxHPFromLua<float>("GARBAGE_TRUCK");

	static bool bLoaded = false;
	if (!ReadTuningNow(bLoaded, t))
		return;
	JUMP_SPEED_Y = getConfigValue<float>("JUMP_SPEED_Y", t);
	POSITION_ADJUST_Y = getConfigValue<float>("POSITION_ADJUST_Y", t);
	STITHY_INIT_SPEED_X = getConfigValue<float>("STITHY_INIT_SPEED_X", t);
	STITHY_INIT_SPEED_Y = getConfigValue<float>("STITHY_INIT_SPEED_Y", t);
	STITHY_INIT_POS_ADJUST_Y = getConfigValue<float>("STITHY_INIT_POS_ADJUST_Y", t);
	STITHY_BROKEN_SPEED_X = getConfigValue<float>("STITHY_BROKEN_SPEED_X", t);
	STITHY_BROKEN_SPEED_Y = getConfigValue<float>("STITHY_BROKEN_SPEED_Y", t);
	TRUMP_BROKEN_SPEED_X = getConfigValue<float>("TRUMP_BROKEN_SPEED_X", t);
	TRUMP_BROKEN_SPEED_Y = getConfigValue<float>("TRUMP_BROKEN_SPEED_Y", t);
	TRUCK_RUN_SPEED = getConfigValue<float>("TRUCK_RUN_SPEED", t);
	// G_ACCELERATE isn't the truck's own: the truck, the trump and the stithy take their downward
	// acceleration from it.
	if (HasScriptFunction("wormcfg01"))
		G_ACCELERATE = static_cast<float>(getConfigValue<int>("WORM_G", "wormcfg01"));
}

// The attach actor is set up from the same record as the truck. m_bHasAttachActor turns true only
// after that succeeds, and drawing, updating, activating and state changes of the attach actor all
// depend on it.
bool CGarbageTruckBoss::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	if (m_pAttachActor)
	{
		if (!m_pAttachActor->Init(record))
			return false;
		m_pAttachActor->InitActorColBox();
		m_bHasAttachActor = true;
	}
	// The two turning points of the run phase, as world x; the left one has to be the smaller for
	// CGarbageTruckRun to work.
	m_fRunLeftX = m_params[LEFT_END];
	m_fRunRightX = m_params[RIGHT_END];
	return true;
}

bool CGarbageTruckBoss::Release()
{
	if (m_pAttachActor)
		if (CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton)
		{
			// The actor leaves the physics before it goes back to the pool, and this must happen
			// while m_bHasAttachActor is still set, or the call would return at once. Clearing the
			// pointer afterwards makes a second Release() harmless to the pool.
			ActivateAttachActor(false);
			pool->ReleaseAttachActor(m_pAttachActor);
		}
	m_pAttachActor = nullptr;
	m_bHasAttachActor = false;
	return true;
}

void CGarbageTruckBoss::Reset()
{
	CActor::Reset();
	// Arms the rule that the first hit starts the stamp phase whatever the hit points are; the
	// stamp state disarms it.
	m_bStampOnFirstHit = true;
	m_nTimer = 0;
}

void CGarbageTruckBoss::ResetActorState()
{
	ChangeState(CGarbageTruckManIdle::GetSingletonPtr());
}

// The attach actor is drawn first, so the truck's picture lies over it where they overlap.
void CGarbageTruckBoss::Draw()
{
	if (m_bHasAttachActor && m_pAttachActor->m_bActive)
		m_pAttachActor->Draw();
	CActor::Draw();
}

// The attach actor goes first, so its state sees the truck's animation frame as it stood before
// the truck's own update in this frame. The bonus step tests m_bActive after the base update and
// so respects a change made there.
void CGarbageTruckBoss::Update()
{
	if (m_bHasAttachActor && m_pAttachActor->m_bActive)
		m_pAttachActor->Update();
	CActor::Update();
	if (m_bActive)
		UpateGunBonus();
}

// The current state may claim the contact by returning true. The truck's states here all return
// false, so the truck is pushed out of the geometry in each phase.
void CGarbageTruckBoss::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	PushOutOfGeometry(this, shape, contact);
}

// Gives the truck its gravity, starts it idle and hides the gun bonus at its position. State 0 is
// the hidden bonus and 1 the dropped one; UpateGunBonus() makes that change.
void CGarbageTruckBoss::Activate()
{
	CActor::Activate();
	SetA(0.0f, G_ACCELERATE);
	ChangeState(CGarbageTruckManIdle::GetSingletonPtr());
	// The ammunition drop waits hidden at the truck; its record is made at the first activation
	// and kept for the level's life, so later activations only hide it again.
	RunningLevel* level = Level();
	BonusManager* bonuses = level ? level->GetBonusManager() : nullptr;
	if (!bonuses)
		return;
	stBonus bonus;
	bonus.classId = BonusManager::BONUS_GUN;
	bonus.x = static_cast<int>(m_posX);
	bonus.y = static_cast<int>(m_posY);
	bonus.state = 0;
	if (m_nGunBonusIndex == -1)
		m_nGunBonusIndex = bonuses->AddDynamicBonus(bonus);
	else
	{
		// Overwrites the existing record in place, so the index stays valid and no second bonus is
		// added.
		bonuses->GetDynamicBonus(m_nGunBonusIndex) = bonus;
		level_trace("level: garbage truck %d woken again, its gun bonus %d hidden at it anew\n", m_ID, m_nGunBonusIndex);
	}
}

// Scales a limit by the hit points the current round began with. With a maximum of 100 and limits
// of 80, 60 and 30, a base of 100 gives 80, 60 and 30; after a shake on easy at 70 hit points the
// base is 70 and they become 56, 42 and 21. The cast drops fractions.
int CGarbageTruckBoss::Threshold(float scaled) const
{
	// A configuration without the truck's max HP would divide by zero: the thresholds then count
	// against one hit point.
	const float max = m_maxHP >= 1 ? static_cast<float>(m_maxHP) : 1.0f;
	return static_cast<int>(static_cast<float>(m_nPhaseBaseHP) * scaled / max);
}

int CGarbageTruckBoss::GetStampChangedHp() const
{
	return Threshold(BOSS_STAMP_HP);
}

int CGarbageTruckBoss::GetJumpChangeHp() const
{
	return Threshold(BOSS_JUMP_HP);
}

int CGarbageTruckBoss::GetRunChangeHp() const
{
	return Threshold(BOSS_RUN_HP);
}

// Applies the first pending attack and tells whether there was one; a ricochet also answers true
// though it costs nothing. The transition checks call it before they read the hit points, so a hit
// can change the phase in the same update.
bool CGarbageTruckBoss::CheckAttack()
{
	if (!HasAttacker())
		return false;
	// Taken as a copy, so the later calls work on fixed values.
	const AttackerInfo hit = GetAttackerInfo(0);
	CState* state = GetCurrentState();
	if (hit.m_kind == 0)
	{
		// Only the two phases in which the truck stands on the spot answer the lash with a hop; in
		// the others the lash just does its damage.
		if (state == CGarbageTruckManIdle::GetSingletonPtr() || state == CGarbageTruckManStamp::GetSingletonPtr())
		{
			level_trace("level: garbage truck %d hops under the lash\n", m_ID);
			// Lifted by POSITION_ADJUST_Y and then given an upward speed; the gravity set in
			// Activate() brings it down again.
			SetPosition(m_posX, m_posY - POSITION_ADJUST_Y, m_posZ);
			SetV(0.0f, JUMP_SPEED_Y);
			ShakeCamera();
		}
	}
	else if (hit.m_kind == 1)
	{
		// A set m_bFaceRight means the front points left, so a frontal hit has both flags equal.
		// Truck at x 500 with the flag set and attacker at 700: fromLeft is false, the flags
		// differ, and the round comes from behind. Without an attacker pointer the hit counts as
		// coming from the right.
		const bool fromLeft = hit.m_pAttacker && m_posX > hit.m_pAttacker->m_posX;
		if (state == CGarbageTruckRun::GetSingletonPtr() && m_bFaceRight != fromLeft)
		{
			// A bullet from behind the running truck ricochets.
			level_trace("level: garbage truck %d: a round from behind ricochets\n", m_ID);
			playSound("SFX/PYOONG", false, true, false, 0);
			return true;
		}
		static const char* const kHits[] = {"SFX/TRASH", "SFX/METALHIT", "SFX/METALHIT2", "SFX/METALHIT3"};
		playSound(kHits[Math::Rand() % 4], true);
	}
	SetHP(GetHP() - hit.m_damage);
	// The lash and the rounds show in the phases they lead to; any other attack (the plasma shot)
	// only takes its damage.
	if (hit.m_kind != 0 && hit.m_kind != 1)
		level_trace("level: garbage truck %d hit by attack kind %d, %d hit points left\n", m_ID, hit.m_kind, GetHP());
	return true;
}

bool CGarbageTruckBoss::IsCollisionWithHero(CActor* hero)
{
	return hero && GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

bool CGarbageTruckBoss::IsAnyHeroTouching()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (IsCollisionWithHero(MainPlayer(i)))
			return true;
	return false;
}

// Keeps the actor's active flag and its place in the physics in step. Calls that ask for the
// present condition do nothing, so it is never added or removed twice in a row from here, and
// Exit() may switch it off even if it was never switched on.
void CGarbageTruckBoss::ActivateAttachActor(bool on)
{
	if (!m_bHasAttachActor)
		return;
	::Physics* physics = Singleton<::Physics>::msSingleton;
	if (on)
	{
		if (m_pAttachActor->m_bActive)
			return;
		m_pAttachActor->Activate();
		if (physics)
			physics->AddActor(m_pAttachActor);
	}
	else if (m_pAttachActor->m_bActive)
	{
		m_pAttachActor->InActivate();
		if (physics)
			physics->RemoveActor(m_pAttachActor);
	}
}

void CGarbageTruckBoss::ChangeAttachActorState(CState* state)
{
	if (m_bHasAttachActor)
		m_pAttachActor->ChangeState(state);
}

// Drops the gun bonus from above the screen when a hero's m_remaining[1] is at 99 or less, then
// lets it fall one pixel per millisecond to its landing line. It is called once per update and
// keeps its progress in the bonus record and GUN_BONUS_FALLING_SPEED.
void CGarbageTruckBoss::UpateGunBonus()
{
	RunningLevel* level = Level();
	BonusManager* bonuses = level ? level->GetBonusManager() : nullptr;
	if (m_nGunBonusIndex == -1 || !bonuses)
		return;
	stBonus* bonus = &bonuses->GetDynamicBonus(m_nGunBonusIndex);
	// Dropped and no longer falling: it has landed and stays where it is until its state changes.
	if (bonus->state == 1 && GUN_BONUS_FALLING_SPEED == 0)
		return;
	const int w = BonusManager::m_colBox[BonusManager::BONUS_GUN].getWidth();
	const int h = BonusManager::m_colBox[BonusManager::BONUS_GUN].getHeight();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		const CWeaponInfo& weapons = hero->m_weaponInfo;
		// A hero on fast refill ends the search, so the players after him aren't looked at in this
		// update either.
		if (weapons.m_bRefilling && weapons.m_bFastRefill)
			break;
		if (weapons.m_remaining[1] <= 99 && GUN_BONUS_FALLING_SPEED == 0)
		{
			const int halfWidth = GetActorColBox().getWidth() / 2;
			// Lands on the hero's side of the truck, clear of its box by the bonus width plus 10.
			// For a truck at 500 with half width 60 and a bonus 30 wide, a hero on the left gets
			// it at 400, one on the right at 600.
			const float x = hero->m_posX < m_posX ? m_posX - halfWidth - w - 10 : m_posX + halfWidth + w + 10;
			bonus->x = static_cast<int>(x);
			bonus->y = static_cast<int>(m_posY - h - 1.1f * SCREEN_HEIGHT);
			bonus->state = 1;
			GUN_BONUS_FALLING_SPEED = 1;
			level_trace("level: garbage truck %d drops a gun bonus at (%d, %d) for player %d\n", m_ID, bonus->x, bonus->y,
				hero->m_playerIndex);
			break;
		}
	}
	// Worked out anew from the truck's height in each update. At truck y 600 and bonus height 40
	// the line is 540; a bonus at 530 with a 16 ms step would reach 546 and is held at 540. The
	// next update takes the else branch and clears the speed.
	const int groundY = static_cast<int>(m_posY - h - 20);
	if (bonus->y < groundY)
	{
		// The fall stops on the landing line in the frame that reaches it. Adding the whole
		// frame's fall and putting the drop back on the line only in the next frame would leave
		// it sunk into the ground for a frame (up to 16 px at 60 frames a second, more after a
		// slow frame), drawn there and jumping back up.
		bonus->y = std::min(groundY, bonus->y + static_cast<int>(GUN_BONUS_FALLING_SPEED * StepMs()));
		GUN_BONUS_FALLING_SPEED = static_cast<int>(GUN_BONUS_FALLING_SPEED + 0.5f);
	}
	else
	{
		bonus->y = groundY;
		GUN_BONUS_FALLING_SPEED = 0;
	}
}

// A hero to the left sets the flag, which turns the truck's front left. Without a hero the facing
// stays.
void CGarbageTruckBoss::FaceNearestHero()
{
	RunningLevel* level = Level();
	if (CWormBase* hero = level ? level->GetNearestMainPlayer(this, 1) : nullptr)
		SetFace2(hero->m_posX - m_posX < 0.0f);
}

// Counts from the end with 1 as the last frame: in an animation of 8 frames, 1 matches index 7 and
// 4 matches index 4. Without a sprite or an animation nothing matches.
bool CGarbageTruckBoss::ShowsFrameFromEnd(int fromEnd) const
{
	if (!m_sprite || m_anim < 0)
		return false;
	return m_aframe == m_sprite->GetNumberOfAFrames(m_anim) - fromEnd;
}

// The blast is placed at random around the truck, reaching higher above its position than below.
// The crash sounds even if no effect could be had.
void CGarbageTruckBoss::Explode()
{
	if (CShootEffect* blast = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::EFFECT_SHOOT)))
	{
		const float dx = static_cast<float>(Math::Rand(-50, 50, 0));
		const float dy = static_cast<float>(Math::Rand(-100, 20, 0));
		blast->Play(0, irr::core::vector2d<float>(m_posX + dx, m_posY + dy), 0);
	}
	PlayOneShot("SFX/CRASH2");
}

CGarbageTruckBoss* CGarbageTruckBoss::CastPointer(CStateMachine* machine)
{
	return CastByTag<CGarbageTruckBoss>(machine, TAG);
}

// ---------------------------------------------------------------------------------------------
// Transition checks

namespace
{

CGarbageTruckBoss* Truck(CStateMachine* m)
{
	return CGarbageTruckBoss::CastPointer(m);
}

CState* ToShake(CStateMachine* m)
{
	return Truck(m)->IsAnyHeroTouching() ? CGarbageTruckManShake::GetSingletonPtr() : nullptr;
}

// During the jump animation itself touching has no effect; only once the truck throws can a hero
// set off the shake.
CState* JumpToShake(CStateMachine* m)
{
	return Truck(m)->m_anim == CGarbageTruckBoss::ANIM_THROW ? ToShake(m) : nullptr;
}

CState* ToStamp(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	// Run before the m_update test, so the attack is handled even when the truck may not change
	// phase.
	const bool hit = truck->CheckAttack();
	if (!truck->m_update)
		return nullptr;
	if (truck->GetHP() <= truck->GetStampChangedHp() || (truck->m_bStampOnFirstHit && hit))
		return CGarbageTruckManStamp::GetSingletonPtr();
	return nullptr;
}

CState* ToJump(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	truck->CheckAttack();
	return truck->m_update && truck->GetHP() <= truck->GetJumpChangeHp() ? CGarbageTruckJump::GetSingletonPtr() : nullptr;
}

// Attacks count only while the truck is throwing; in the opening jump animation CheckAttack()
// isn't called and the hit points hold.
CState* ToRun(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	if (truck->m_anim == CGarbageTruckBoss::ANIM_THROW)
		truck->CheckAttack();
	return truck->m_update && truck->GetHP() <= truck->GetRunChangeHp() ? CGarbageTruckRun::GetSingletonPtr() : nullptr;
}

CState* ToDie(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	truck->CheckAttack();
	return truck->m_update && truck->GetHP() <= 0 ? CGarbageTruckDie::GetSingletonPtr() : nullptr;
}

// The shake lasts at least one full animation and goes on while a hero still touches the truck,
// since idle would send it straight back here.
CState* ToIdle(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	return truck->HasEnded() && !truck->IsAnyHeroTouching() ? CGarbageTruckManIdle::GetSingletonPtr() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The truck's phases

namespace
{

// A line of the level trace for each phase the truck enters.
void TracePhase(CStateMachine* m, const char* what)
{
	CGarbageTruckBoss* truck = Truck(m);
	level_trace("level: garbage truck %d %s, %d hit points\n", truck->m_ID, what, truck->GetHP());
}

} // namespace


CGarbageTruckManIdle::CGarbageTruckManIdle()
{
	AddCheck(ToShake);
	AddCheck(ToStamp);
}

void CGarbageTruckManIdle::Enter(CStateMachine* m)
{
	Truck(m)->SetAnimation(CGarbageTruckBoss::ANIM_IDLE, -1, true);
	Truck(m)->FaceNearestHero();
}

void CGarbageTruckManIdle::Update(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	// The turn, the camera shake and the sound belong to the last frame of the idle animation,
	// where the driver is seen turning.
	if (truck->ShowsFrameFromEnd(1))
	{
		truck->SetFace2(!truck->m_bFaceRight);
		// The truck's picture faces left unmirrored: its facing flag set turns its front left.
		level_trace("level: garbage truck %d's driver turns round to face %s\n", truck->m_ID,
			truck->m_bFaceRight ? "left" : "right");
		ShakeCamera();
		truck->playSound("SFX/BONK8", false, true, true, 0);
	}
	CActorState::Update(m);
}

void CGarbageTruckManIdle::Exit(CStateMachine*) {}

bool CGarbageTruckManIdle::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}

CGarbageTruckManStamp::CGarbageTruckManStamp()
{
	AddCheck(ToShake);
	AddCheck(ToJump);
}

void CGarbageTruckManStamp::Enter(CStateMachine* m)
{
	TracePhase(m, "stamps");
	CGarbageTruckBoss* truck = Truck(m);
	truck->SetAnimation(CGarbageTruckBoss::ANIM_STAMP, -1, true);
	// The actor is made active first; the trump state's Enter() then places it and sets it
	// falling.
	truck->ActivateAttachActor(true);
	truck->ChangeAttachActorState(CGarbageTrumpState::GetSingletonPtr());
	truck->m_nTimer = 0;
}

void CGarbageTruckManStamp::Update(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	// From here on only the hit points bring the truck back to this phase after a shake, until
	// Reset() arms the first-hit rule again.
	truck->m_bStampOnFirstHit = false;
	truck->FaceNearestHero();
	// The timer follows the length of the animation to give one thump per stamp: with a length of
	// 800 and steps of 16 the camera shakes on the 50th update. It restarts from 0, so any excess
	// of the last step is dropped.
	const irr::u32 total = static_cast<irr::u32>(truck->GetCurrentAnimationTotalTime());
	if (truck->m_nTimer < total)
		truck->m_nTimer += StepMs();
	if (truck->m_nTimer >= total)
	{
		truck->m_nTimer = 0;
		ShakeCamera();
		PlayOneShot("SFX/BONK8");
	}
	CActorState::Update(m);
}

void CGarbageTruckManStamp::Exit(CStateMachine* m)
{
	Truck(m)->ActivateAttachActor(false);
}

bool CGarbageTruckManStamp::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}

CGarbageTruckJump::CGarbageTruckJump()
{
	AddCheck(JumpToShake);
	AddCheck(ToRun);
}

void CGarbageTruckJump::Enter(CStateMachine* m)
{
	TracePhase(m, "jumps");
	Truck(m)->SetAnimation(CGarbageTruckBoss::ANIM_JUMP, 1, true);
}

void CGarbageTruckJump::Update(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	// Holds the truck where it is for the whole phase, cancelling the speed gravity has built up.
	truck->SetV(0.0f, 0.0f);
	// Passes once, when the single jump animation is over: the animation then becomes ANIM_THROW,
	// so the stithy isn't activated again by later updates.
	if (truck->m_anim == CGarbageTruckBoss::ANIM_JUMP && truck->HasEnded())
	{
		truck->SetAnimation(CGarbageTruckBoss::ANIM_THROW, -1, true);
		truck->ActivateAttachActor(true);
		truck->ChangeAttachActorState(CGarbageStithyState::GetSingletonPtr());
	}
	truck->FaceNearestHero();
	CActorState::Update(m);
}

void CGarbageTruckJump::Exit(CStateMachine* m)
{
	Truck(m)->ActivateAttachActor(false);
}

bool CGarbageTruckJump::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}

CGarbageTruckRun::CGarbageTruckRun()
{
	AddCheck(ToShake);
	AddCheck(ToDie);
}

void CGarbageTruckRun::Enter(CStateMachine* m)
{
	TracePhase(m, "runs");
	CGarbageTruckBoss* truck = Truck(m);
	truck->SetAnimation(CGarbageTruckBoss::ANIM_RUN, -1, true);
	// Starts off in the direction the truck already faces; a set flag means left, hence the
	// negative speed.
	const float vx = truck->m_bFaceRight ? -CGarbageTruckBoss::TRUCK_RUN_SPEED : CGarbageTruckBoss::TRUCK_RUN_SPEED;
	truck->SetV(vx, 0.0f);
	truck->SetFace2(vx < 0.0f);
}

void CGarbageTruckRun::Update(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	const float x = truck->m_posX;
	// Turning also on a near-zero speed frees a truck that was stopped between its turning points.
	// The direction is chosen by distance, not by reversing: with ends at 100 and 500, a truck at
	// 505 is 405 from the left and 5 from the right and runs left, and if it is still beyond 500
	// in the next update it gets the same answer instead of turning back.
	if (x <= truck->m_fRunLeftX || x >= truck->m_fRunRightX || std::fabs(truck->GetV().X) < 0.1f)
	{
		// Toward the farther turning point; equal distances run left.
		const float vx = std::fabs(x - truck->m_fRunLeftX) < std::fabs(x - truck->m_fRunRightX)
			? CGarbageTruckBoss::TRUCK_RUN_SPEED : -CGarbageTruckBoss::TRUCK_RUN_SPEED;
		truck->SetV(vx, 0.0f);
		truck->SetFace2(vx < 0.0f);
		level_trace("level: garbage truck %d turns at (%.0f, %.0f) and runs %s\n", truck->m_ID, x, truck->m_posY,
			vx < 0.0f ? "left" : "right");
	}
	CActorState::Update(m);
}

void CGarbageTruckRun::Exit(CStateMachine*) {}

bool CGarbageTruckRun::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}

CGarbageTruckManShake::CGarbageTruckManShake()
{
	AddCheck(ToIdle);
}

void CGarbageTruckManShake::Enter(CStateMachine* m)
{
	TracePhase(m, "shakes");
	CGarbageTruckBoss* truck = Truck(m);
	truck->SetAnimation(CGarbageTruckBoss::ANIM_SHAKE, 1, true);
	// On easy the damage stays and the limits shrink to the hit points left, so the phases begin
	// again from there. On the other difficulties the truck is restored to its maximum and the
	// base is left alone.
	if (Game::GetDifficulty() == 0)
		truck->m_nPhaseBaseHP = truck->GetHP();
	else
		truck->SetHP(static_cast<int>(CGarbageTruckBoss::GARBAGE_BOSS_HP_MAX));
}

void CGarbageTruckManShake::Update(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	truck->ResetVX();
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		// The facing is set for one hero after another, so with several players the last one
		// decides it.
		truck->SetFace2(static_cast<int>(hero->m_posX - truck->m_posX) < 0);
		if (truck->IsCollisionWithHero(hero))
			AttackHero(hero, truck, CGarbageTruckBoss::ATTACK_SHAKE);
	}
	CActorState::Update(m);
}

void CGarbageTruckManShake::Exit(CStateMachine*) {}

bool CGarbageTruckManShake::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}

// Has no checks, so the truck doesn't leave this state on its own.
CGarbageTruckDie::CGarbageTruckDie() {}

void CGarbageTruckDie::Enter(CStateMachine* m)
{
	TracePhase(m, "is destroyed");
	CGarbageTruckBoss* truck = Truck(m);
	truck->SetAnimation(CGarbageTruckBoss::ANIM_DESTROYED, 1, true);
	truck->Explode();
	truck->m_nTimer = 0;
}

void CGarbageTruckDie::Update(CStateMachine* m)
{
	CGarbageTruckBoss* truck = Truck(m);
	truck->SetV(0.0f, 0.0f);
	truck->FaceNearestHero();
	// Whole intervals before and after the step are compared: from 290 to 306 ms the quotient goes
	// from 0 to 1 and a blast follows. A long step that crosses several intervals still gives one
	// blast.
	const irr::u32 before = truck->m_nTimer / kExplosionEvery;
	truck->m_nTimer += StepMs();
	if (truck->m_nTimer / kExplosionEvery > before)
		truck->Explode();
	if (truck->HasEnded())
	{
		truck->m_visible = false;
		// m_bDisabled makes this closing part run once: it switches off the bound triggers, stops
		// further phase changes through m_update, and shows the final effect and the banner.
		if (truck->m_nTimer > kDeathShowMs && !truck->m_bDisabled)
		{
			for (const CActor::BoundTrigger& bound : truck->m_bandTriggers)
				if (bound.trigger)
					bound.trigger->SetActive(false);
			truck->m_bDisabled = true;
			truck->m_update = false;
			if (CEffect* blast = LevelEffect(CEffect::EFFECT_DIE))
				blast->Play(truck->m_posX, truck->m_posY, truck->m_posZ, 0);
			if (RunningLevel* level = Level())
				level->SetTextEffect(CGarbageTruckBoss::TEXT_BANNER);
		}
	}
	CActorState::Update(m);
}

void CGarbageTruckDie::Exit(CStateMachine*)
{
	// Saved on leaving the state, not when the hit points run out.
	Game::SaveGameAchievement(0, CGarbageTruckBoss::ACHIEVEMENT, -1, -1, true, false);
}

bool CGarbageTruckDie::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}

// ---------------------------------------------------------------------------------------------
// The attach actor as trump and stithy

namespace
{

CAttachActor* Attach(CStateMachine* m)
{
	return static_cast<CAttachActor*>(m);
}

// Puts the trump at the top edge of the view over the given x and lets it fall from rest.
// m_bMoving allows it to meet the ground, and a non-zero m_autoAimMask marks it as not yet knocked
// away.
void DropTrump(CAttachActor* trump, float x)
{
	level_trace("level: garbage truck %d drops its trump at x %.0f\n", Owner(trump)->m_ID, x);
	trump->SetAnimation(CGarbageTruckBoss::ANIM_TRUMP, -1, true);
	trump->SetPosition(x, ViewRect().UpperLeftCorner.Y, 0.0f);
	trump->SetV(0.0f, 0.0f);
	trump->SetA(0.0f, G_ACCELERATE);
	trump->m_bMoving = true;
	trump->m_autoAimMask = 0xFFFFFFFFu;
	trump->m_bHitFromAbove = false;
}

// Throws from slightly above the truck's position toward its front, in an arc: sideways and up at
// first, then down by gravity. The flags have the same meaning as in DropTrump().
void LaunchStithy(CAttachActor* stithy, CGarbageTruckBoss* truck)
{
	stithy->SetAnimation(CGarbageTruckBoss::ANIM_STITHY, -1, true);
	stithy->SetPosition(truck->m_posX, truck->m_posY + CGarbageTruckBoss::STITHY_INIT_POS_ADJUST_Y, 0.0f);
	const float vx = truck->m_bFaceRight ? -CGarbageTruckBoss::STITHY_INIT_SPEED_X : CGarbageTruckBoss::STITHY_INIT_SPEED_X;
	stithy->SetV(vx, CGarbageTruckBoss::STITHY_INIT_SPEED_Y);
	stithy->SetA(0.0f, G_ACCELERATE);
	PlayOneShot("SFX/SCOOTER2");
	stithy->m_bMoving = true;
	stithy->m_autoAimMask = 0xFFFFFFFFu;
	stithy->m_bHitFromAbove = false;
}

} // namespace

CGarbageTrumpState::CGarbageTrumpState() {}

void CGarbageTrumpState::Enter(CStateMachine* m)
{
	CAttachActor* trump = Attach(m);
	CActor* hero = trump->GetHero();
	DropTrump(trump, hero ? hero->m_posX : trump->m_posX);
}

void CGarbageTrumpState::Update(CStateMachine* m)
{
	CAttachActor* trump = Attach(m);
	CGarbageTruckBoss* truck = Owner(m);
	// Both conditions are needed: the frame ties the drop to the stamp, and the position allows it
	// only after the last trump has left the view. The drop moves it to the top edge, which keeps
	// the test false until it has fallen through again.
	if (truck->ShowsFrameFromEnd(4) && trump->m_posY > ViewRect().LowerRightCorner.Y)
	{
		RunningLevel* level = Level();
		CActor* hero = level ? level->GetNearestMainPlayer(truck, 1) : nullptr;
		DropTrump(trump, hero ? hero->m_posX : trump->m_posX);
		trump->m_drawFlags &= ~ASprite::FLAG_FLIP_Y;
	}
	// Knocked away once per drop, since the mask is cleared below. It flies the way the hero
	// faces, or left without a hero. The y speed is negated, so the default of -500 becomes 500,
	// downward. With m_bMoving off, the ground no longer stops it.
	if (trump->HasAttacker() && trump->m_autoAimMask != 0)
	{
		CActor* hero = trump->GetHero();
		const bool right = hero && hero->m_bFaceRight;
		trump->SetV(right ? CGarbageTruckBoss::TRUMP_BROKEN_SPEED_X : -CGarbageTruckBoss::TRUMP_BROKEN_SPEED_X,
			-CGarbageTruckBoss::TRUMP_BROKEN_SPEED_Y);
		trump->m_drawFlags |= ASprite::FLAG_FLIP_Y;
		trump->m_bMoving = false;
		trump->m_autoAimMask = 0;
		trump->playSound("SFX/PYOONG");
		level_trace("level: garbage truck %d's trump is knocked away to the %s\n", truck->m_ID, right ? "right" : "left");
	}
	trump->TryToAttack();
	CActorState::Update(m);
}

void CGarbageTrumpState::Exit(CStateMachine*) {}

// Lets the trump hit the ground once per drop. It bounces slightly, then m_bMoving is off and
// later contacts are ignored, so it falls through the ground and out of the view, which Update()
// waits for before the next drop.
bool CGarbageTrumpState::CheckCollision(CStateMachine* m, b2Fixture* shape, const ContactPoint* contact)
{
	CAttachActor* trump = Attach(m);
	if (contact->separation == 0.0f || !trump->m_bMoving || !(GetShapeCategory(shape) & 2))
		return true;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	trump->m_bHitFromAbove = n.Y < 0.0f;
	const float s = contact->separation;
	// Met side on (the end of a girder), it is pushed out along the normal; from above, only up.
	const bool side = n.Y >= -0.5f;
	// The push is subtracted from the position below: with a normal of (0, -1) and a separation of
	// -3 the push is 3 in y, and the trump moves up by 3.
	const irr::core::vector2d<float> push = side ? n * s : irr::core::vector2d<float>(0.0f, n.Y * s);
	trump->GetV().Y = -trump->GetV().Y * trump->m_restitution;
	trump->SetA(0.0f, 2000.0f);
	trump->m_bMoving = false;
	PlayOneShot("SFX/HONKHIT");
	trump->SetPosition(trump->m_posX - push.X, trump->m_posY - push.Y, 0.0f);
	if (side)
		level_trace("level: garbage truck %d's trump meets the ground side on, pushed out to (%.0f, %.0f)\n", Owner(m)->m_ID,
			trump->m_posX, trump->m_posY);
	return true;
}

CGarbageStithyState::CGarbageStithyState() {}

void CGarbageStithyState::Enter(CStateMachine* m)
{
	LaunchStithy(Attach(m), Owner(m));
}

void CGarbageStithyState::Update(CStateMachine* m)
{
	CAttachActor* stithy = Attach(m);
	CGarbageTruckBoss* truck = Owner(m);
	// Thrown again only on the last frame of the truck's animation and after the previous stithy
	// has dropped below the view, so there is never more than one in flight.
	if (truck->ShowsFrameFromEnd(1) && stithy->m_posY > ViewRect().LowerRightCorner.Y)
	{
		LaunchStithy(stithy, truck);
		stithy->m_drawFlags &= ~ASprite::FLAG_FLIP_Y;
	}
	// A hit stithy loses its sideways speed, hops up upside down and drops. Clearing the mask
	// keeps a second hit from lifting it again before the next throw.
	if (stithy->HasAttacker() && stithy->m_autoAimMask != 0)
	{
		stithy->SetV(0.0f, CGarbageTruckBoss::STITHY_BROKEN_SPEED_Y);
		stithy->m_drawFlags |= ASprite::FLAG_FLIP_Y;
		stithy->m_bMoving = false;
		stithy->m_autoAimMask = 0;
	}
	stithy->TryToAttack();
	CActorState::Update(m);
}

void CGarbageStithyState::Exit(CStateMachine*) {}

bool CGarbageStithyState::CheckCollision(CStateMachine*, b2Fixture*, const ContactPoint*)
{
	return false;
}
