/*
 * Runs a boss as a state machine that, whenever its animation is over and it stands on the floor,
 * picks between squirting acid and jumping. CheckCollision sets m_bLanded, Update turns that into
 * the landing splash, and m_bLandAcidDone then lets IsSqueezeOrJump choose again, so these two
 * flags carry the fight from one jump to the next. IsHurt reads the hits, takes off hit points and
 * leads to the hurt or the dead state. The acid and blood actors come from a shared pool: LoadRes
 * takes them, Show and Hide switch them, and Release hands them back.
 */
#include "COrganBoss.h"

#include "ActorFamily.h"
#include "ActorSprites.h"
#include "CAttachActor.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

using namespace ActorFamily;

namespace
{

const irr::u32 kAllAutoAimBits = 0xFFFFFFFFu;

// Hiding also disarms an acid, since AttackHeroes skips the ones that aren't visible.
void Hide(CAttachActor* a)
{
	a->m_update = false;
	a->m_visible = false;
}

// Switches the same two flags as Hide. They must stay in step, because HideFinishedAcids tests
// m_visible for the landing acid but m_update for the squeezed ones.
void Show(CAttachActor* a, int anim, int loops, float x, float y)
{
	a->SetAnimation(anim, loops, true);
	a->m_update = true;
	a->m_visible = true;
	a->SetPosition(x, y, 0.0f);
}

} // namespace

COrganBoss::COrganBoss()
	: m_apSqueezeAcid{}, m_apBlood{}, m_nSqueezeIndex(0), m_pLandAcid(nullptr), m_bLanded(false), m_pTarget(nullptr),
	  m_bLandAcidDone(false), m_nInvincibleTime(0), m_bAchievementSaved(false)
{
	m_type = TAG;
	COrganBoss::Init();
}

COrganBoss::~COrganBoss()
{
	COrganBoss::Release();
}

bool COrganBoss::Init()
{
	m_update = true;
	m_type = TAG;
	// Filled before RefreshLua, which leaves the hit points alone when the script has no
	// actor_maxhp.
	SetHP(m_maxHP);
	RefreshLua();
	m_nSqueezeIndex = 0;
	m_nInvincibleTime = 0;
	return true;
}

// Refills the hit points along with the maximum, so a call in the middle of a fight heals the boss
// fully.
void COrganBoss::RefreshLua()
{
	if (HasScriptFunction("actor_maxhp"))
	{
		m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("ORGAN_BOSS_MAX_HP"));
		SetHP(m_maxHP);
	}
}

bool COrganBoss::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	CAttachActorManager* pool = CAttachActorManager::GetSingletonPtr();
	const char* sprite = GetActorSpriteFile(CLASS_ID_ORGAN_BOSS);
	// The factory may load resources twice: the attach actors are taken once.
	const bool fresh = !m_pLandAcid;
	// Creates an actor just for an empty slot but loads the sprite on each call, so a repeated
	// load takes nothing more from the pool.
	auto take = [&](CAttachActor*& a) {
		if (!a)
		{
			a = pool->CreateAttachActor();
			a->m_pOwner = this;
		}
		return a->Load(sprite, true);
	};
	for (CAttachActor*& drop : m_apBlood)
	{
		if (!take(drop))
			return false;
		// On a repeated load the drop keeps its setup and whatever it is doing.
		if (!fresh)
			continue;
		drop->InitActorColBox();
		drop->m_autoAimMask = 0;
		drop->Activate();
		drop->m_restitution = 0.2f;
		drop->ChangeState(CActorInitState::GetSingletonPtr());
		drop->m_groundKind = ATTACH_GROUND_BREAK;
		// Shown only when the boss dies.
		Hide(drop);
	}
	auto setupAcid = [&](CAttachActor* acid) {
		acid->Activate();
		acid->m_groundKind = 0;
		Hide(acid);
		acid->m_autoAimMask = 0;
		acid->InitActorColBox();
		acid->ChangeState(CActorInitState::GetSingletonPtr());
	};
	for (CAttachActor*& acid : m_apSqueezeAcid)
	{
		if (!take(acid))
			return false;
		if (fresh)
			setupAcid(acid);
	}
	// Taken last on purpose of the test above: while this pointer is null a load counts as fresh,
	// so a load that failed earlier sets up its actors again on the next try.
	if (!take(m_pLandAcid))
		return false;
	if (fresh)
		setupAcid(m_pLandAcid);
	return true;
}

// Can run twice, since each slot is nulled. Without a pool the pointers are just dropped.
bool COrganBoss::Release()
{
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	::Physics* physics = Singleton<::Physics>::msSingleton;
	auto giveBack = [&](CAttachActor*& a) {
		if (a && pool)
		{
			// The actor leaves play and loses its body before the pool gets it, so that its next
			// user doesn't inherit a body in this level's physics.
			if (a->m_bActive)
				a->InActivate();
			if (physics && a->m_pBody)
				physics->RemoveActor(a);
			pool->ReleaseAttachActor(a);
		}
		a = nullptr;
	};
	for (CAttachActor*& drop : m_apBlood)
		giveBack(drop);
	for (CAttachActor*& acid : m_apSqueezeAcid)
		giveBack(acid);
	giveBack(m_pLandAcid);
	return true;
}

// A circle of 70 px set 42 px above the boss's position (y grows downward), so it reaches from 112
// px above that point to 28 px below it.
void COrganBoss::InitActorColBox()
{
	CActor::InitActorColBox();
	m_pShapeDef->m_radius = BODY_RADIUS;
	m_pShapeDef->m_center.set(0.0f, BODY_CENTER_Y);
	m_pShapeDef->m_density = 1.0f;
}

// The acids and the blood are drawn first and so lie behind the body.
void COrganBoss::Draw()
{
	if (m_pLandAcid)
		m_pLandAcid->Draw();
	for (CAttachActor* acid : m_apSqueezeAcid)
		if (acid)
			acid->Draw();
	for (CAttachActor* drop : m_apBlood)
		if (drop)
			drop->Draw();
	CActor::Draw();
}

void COrganBoss::ActivateBloodBodies(bool on)
{
	::Physics* physics = Singleton<::Physics>::msSingleton;
	if (!physics)
		return;
	// Touches just the drops whose body doesn't match the wanted state, so repeated calls neither
	// add a body twice nor remove a missing one.
	for (CAttachActor* drop : m_apBlood)
		if (drop && on != (drop->m_pBody != nullptr))
		{
			if (on)
				physics->AddActor(drop);
			else
				physics->RemoveActor(drop);
		}
}

void COrganBoss::Activate()
{
	// The blood drops stand in the physics world while the boss does, so they are out of it
	// before the level's physics goes.
	ActivateBloodBodies(true);
	CActor::Activate();
	m_bAchievementSaved = false;
	ChangeState(COrganBossShow::GetSingletonPtr());
}

void COrganBoss::InActivate()
{
	CActor::InActivate();
	ActivateBloodBodies(false);
}

// Also has a side effect: the first call after the time has run out restores the auto-aim mask
// that IsHurt cleared. COrganBossHurt has no IsHurt check, so the mask isn't restored from there.
bool COrganBoss::IsInvincible()
{
	if (m_nInvincibleTime > 0)
		return true;
	if (m_autoAimMask == 0)
		m_autoAimMask = kAllAutoAimBits;
	return false;
}

void COrganBoss::SpillLandFallAcid()
{
	playSound("SFX/SPLOCH", false, false, false, 0);
	// Set at once, or Update would start the splash again in the next frame. IsSqueezeOrJump waits
	// for this flag and then for the landing animation to end.
	m_bLandAcidDone = true;
	SetAnimation(ANIM_LANDING, 1, true);
	// Gravity from the jump is still on at this point; clearing speed and acceleration lets the
	// boss rest on the floor.
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	if (m_pLandAcid)
		Show(m_pLandAcid, ACID_ANIM_LAND, 1, m_posX, m_posY);
}

void COrganBoss::SqueezeAcid()
{
	playSound("SFX/SPLOCH", false, false, false, 0);
	SetAnimation(ANIM_SQUEEZE, 1, true);
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	if (CAttachActor* acid = m_apSqueezeAcid[m_nSqueezeIndex])
	{
		Show(acid, ACID_ANIM_SQUEEZE, 1, m_posX, m_posY);
		acid->SetFace2(COrganBossStaticFunc::FacesRight(m_posX, m_pTarget ? m_pTarget->m_posX : m_posX));
	}
	// The slots are used in turn, 0, 1, 2, 0, so a new squirt takes the one unused for longest and
	// the two before it can play to their end. The index moves on even when the slot is empty.
	m_nSqueezeIndex = (m_nSqueezeIndex + 1) % SQUEEZE_ACIDS;
}

// Throws all the drops from the boss's position at once, each with its own speed.
void COrganBoss::SpillBlood()
{
	for (CAttachActor* drop : m_apBlood)
	{
		if (!drop)
			continue;
		Show(drop, BLOOD_ANIM_FLYING, -1, m_posX, m_posY);
		drop->m_bMoving = true;
		const int rx = Math::Rand();
		const int ry = Math::Rand();
		// For non-negative random numbers x runs from -200 to 299 and y from -800 to 199, so most
		// drops rise first. For example rx 650 and ry 300 give -50 and -500.
		drop->SetV(static_cast<float>(rx % 500 - 200), static_cast<float>(ry % 1000 - 800));
		drop->SetA(0.0f, 4200.0f);
	}
}

// Tests boxes for overlap each frame and names the boss as attacker for its acids too. A hero
// touching the body and an acid gets one entry for each.
void COrganBoss::AttackHeroes()
{
	// The body is harmless while the boss is hurt and once it has vanished after death, but it
	// still hurts during the dying animation.
	const bool bodyHurts = GetCurrentState() != COrganBossHurt::GetSingletonPtr() && m_visible;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!hero)
			continue;
		if (bodyHurts && COrganBossStaticFunc::IsTwoActorsTouched(this, hero))
			hero->AddAttacker(this, CWeaponInfo::GetDamage(BODY_ATTACK_TYPE, hero), ATTACK_KIND);
		for (CAttachActor* acid : m_apSqueezeAcid)
			if (acid && acid->m_visible && COrganBossStaticFunc::IsTwoActorsTouched(acid, hero))
				hero->AddAttacker(this, CWeaponInfo::GetDamage(SQUEEZE_ATTACK_TYPE, hero), ATTACK_KIND);
		if (m_pLandAcid && m_pLandAcid->m_visible && COrganBossStaticFunc::IsTwoActorsTouched(m_pLandAcid, hero))
			hero->AddAttacker(this, CWeaponInfo::GetDamage(BODY_ATTACK_TYPE, hero), ATTACK_KIND);
		// The arena's right wall holds the heroes too.
		if (hero->m_posX > ARENA_RIGHT)
			hero->SetPosition(ARENA_RIGHT, hero->m_posY, hero->m_posZ);
	}
}

// The acids play once, so the end of their animation is the end of their danger. The blood loops
// and isn't handled here.
void COrganBoss::HideFinishedAcids()
{
	if (m_pLandAcid && m_pLandAcid->m_visible && m_pLandAcid->HasEnded())
		Hide(m_pLandAcid);
	for (CAttachActor* acid : m_apSqueezeAcid)
		if (acid && acid->m_update && acid->HasEnded())
			Hide(acid);
}

// Corrects the position alone. Speed and m_bLanded stay as they are, so a boss held at a side edge
// goes on falling, and reaching the bottom limit doesn't count as a landing.
void COrganBoss::ClampToArena()
{
	float x = m_posX, y = m_posY;
	if (x < ARENA_LEFT)
	{
		level_trace("level: organ boss held at the arena's left edge from x %.0f at y %.0f\n", x, y);
		x = ARENA_LEFT;
	}
	else if (x > ARENA_RIGHT)
	{
		level_trace("level: organ boss held at the arena's right edge from x %.0f at y %.0f\n", x, y);
		x = ARENA_RIGHT;
	}
	if (y < ARENA_TOP)
		y = ARENA_TOP;
	else if (y > ARENA_BOTTOM)
		y = ARENA_BOTTOM;
	SetPosition(x, y, 0.0f);
}

void COrganBoss::Update()
{
	if (m_nInvincibleTime > 0)
		m_nInvincibleTime -= static_cast<int>(GameClockStep());
	// Heroes are tested against the positions of the previous frame, before anything moves.
	AttackHeroes();
	// A dead boss must not splash, because the landing animation would replace the dying one.
	if (m_bLanded && !m_bLandAcidDone && GetHP() > 0)
		SpillLandFallAcid();
	HideFinishedAcids();
	if (m_pLandAcid)
		m_pLandAcid->Update();
	for (CAttachActor* acid : m_apSqueezeAcid)
		if (acid)
			acid->Update();
	for (CAttachActor* drop : m_apBlood)
		if (drop)
			drop->Update();
	CActor::Update();
	// Must come after CActor::Update to catch this frame's movement.
	ClampToArena();
}

// Finds the floor. The current state may take the contact first; contacts with other actors and
// those with zero separation are ignored.
void COrganBoss::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	if (!contact)
		return;
	CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
	if (state && state->CheckCollision(this, shape, contact))
		return;
	if (IsActorShape(shape) || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	// A normal pointing up counts as floor. On a steep slope, with n.Y between -0.5 and 0, the
	// boss has landed but is neither stopped nor moved.
	if (n.Y < 0.0f)
	{
		m_bLanded = true;
		if (n.Y <= -0.5f)
		{
			m_vel.Y = 0.0f;
			// Lifts the boss out of the floor: with n.Y -1 and separation -5, y becomes y - 5.
			SetPosition(m_posX, m_posY - n.Y * contact->separation, m_posZ);
		}
		return;
	}
	// A fall so fast that it went through the floor in one frame: the boss is set back on it.
	if (m_vel.Y * static_cast<float>(GameClockStep()) / 1000.0f > BODY_RADIUS)
	{
		// With a 33 ms step a fall of 2500 px/s covers 82.5 px, more than the 70 px radius.
		m_bLanded = true;
		m_vel.Y = 0.0f;
		SetPosition(m_posX, m_posY - BODY_RADIUS, m_posZ);
	}
}

COrganBoss* COrganBoss::CastPointer(CStateMachine* machine)
{
	return COrganBossStaticFunc::CastPointer(machine);
}

// -----------------------------------------------------------------------------------------------
// Transition checks

namespace COrganBossStaticFunc
{

bool IsTwoActorsTouched(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

// The checks and states use the result without testing it, so they may run only on this boss.
COrganBoss* CastPointer(CStateMachine* machine)
{
	return CastByTag<COrganBoss>(machine, COrganBoss::TAG);
}

bool FacesRight(float bossX, float x)
{
	// NaN on either side compares false both ways: the boss faces right.
	return !(bossX < x);
}

// Chooses the next action, and must wait for all three conditions: an animation can end in the
// air, and a landing isn't complete before its splash.
CState* IsSqueezeOrJump(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	if (!boss->HasEnded() || !boss->m_bLandAcidDone || !boss->m_bLanded)
		return nullptr;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		// Horizontal distance alone counts, cut to whole pixels: 249.9 px squirts, 250.9 px jumps.
		// Any near hero will do, and the target isn't changed.
		if (hero && std::abs(static_cast<int>(hero->m_posX - boss->m_posX)) < COrganBoss::SQUEEZE_DISTANCE)
			return COrganBossSqueeze::GetSingletonPtr();
	}
	// With two players each jump draws its target anew.
	boss->m_pTarget = MainPlayerCount() == 2 ? MainPlayer(Math::Rand() % 2) : MainPlayer(0);
	return COrganBossJump::GetSingletonPtr();
}

// Turns the first attacker into damage and a new state. Other attack kinds cost no hit points but
// still interrupt the boss with the hurt state.
CState* IsHurt(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	if (boss->IsInvincible() || !boss->HasAttacker())
		return nullptr;
	const int kind = boss->GetAttackerInfo(0).m_kind;
	boss->playSound("SFX/PUKE5", false, false, false, 0);
	if (kind == WP_ATTACK_WHIP)
		boss->SetHP(boss->GetHP() - CWeaponInfo::GetDamage(WP_ATTACK_WHIP, boss));
	else if (kind == WP_ATTACK_GUN || kind == WP_ATTACK_PLASMA)
	{
		boss->SetHP(boss->GetHP() - CWeaponInfo::GetDamage(kind, boss));
		// The whip gives no such pause; after it the boss is protected just as long as the hurt
		// state lasts.
		boss->m_nInvincibleTime = COrganBoss::INVINCIBLE_MS;
		boss->m_autoAimMask = 0;
	}
	level_trace("level: organ boss hit by attack kind %d, %d hit points left\n", kind, boss->GetHP());
	if (boss->GetHP() > 0)
		return COrganBossHurt::GetSingletonPtr();
	return COrganBossDead::GetSingletonPtr();
}

} // namespace COrganBossStaticFunc

// -----------------------------------------------------------------------------------------------
// States

using namespace COrganBossStaticFunc;

COrganBossShow::COrganBossShow()
{
	AddCheck(IsSqueezeOrJump);
	AddCheck(IsHurt);
}

void COrganBossShow::Enter(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	boss->SetAnimation(COrganBoss::ANIM_FALLING, 1, true);
	// Enters drifting to the right while gravity pulls it down; the splash on landing clears both.
	boss->SetV(200.0f, 0.0f);
	boss->SetA(0.0f, 2000.0f);
	boss->m_bLandAcidDone = false;
	boss->m_pTarget = MainPlayer(0);
}

void COrganBossShow::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void COrganBossShow::Exit(CStateMachine*) {}

COrganBossSqueeze::COrganBossSqueeze()
{
	AddCheck(IsSqueezeOrJump);
	AddCheck(IsHurt);
}

void COrganBossSqueeze::Enter(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	const CActor* target = boss->Target();
	boss->SetFace2(FacesRight(boss->m_posX, target ? target->m_posX : boss->m_posX));
	boss->SqueezeAcid();
}

void COrganBossSqueeze::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void COrganBossSqueeze::Exit(CStateMachine*) {}

COrganBossJump::COrganBossJump()
{
	AddCheck(IsSqueezeOrJump);
	AddCheck(IsHurt);
}

// Sets the whole flight at the start, with no steering later. When the hero is at the same x, the
// boss jumps left.
void COrganBossJump::Enter(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	const CActor* target = boss->Target();
	const float tx = target ? target->m_posX : boss->m_posX;
	const int d = std::abs(static_cast<int>(boss->m_posX - tx));
	const bool far = d > COrganBoss::FAR_JUMP_DISTANCE;
	float speed = far ? 600.0f : 300.0f;
	if (boss->m_posX >= tx)
		speed = -speed;
	level_trace("level: organ boss jumps %s at its hero %d px away%s\n", speed > 0.0f ? "right" : "left", d,
		far ? ", a long jump" : "");
	// Cleared before takeoff, or the landing of the last jump would set off the splash while the
	// boss is still rising.
	boss->m_bLanded = false;
	// Rises for 2200 / 5000 = 0.44 s and is back at the same height after 0.88 s, which carries it
	// about 264 px at speed 300 and 528 px at 600.
	boss->SetV(speed, -2200.0f);
	boss->SetA(0.0f, 5000.0f);
	boss->SetFace2(speed > 0.0f);
	boss->SetAnimation(COrganBoss::ANIM_JUMP_UP, 1, true);
	boss->m_bLandAcidDone = false;
}

void COrganBossJump::Update(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	// The animation test keeps the falling animation from restarting each frame on the way down.
	if (boss->GetV().Y > 0.0f && boss->m_anim == COrganBoss::ANIM_JUMP_UP)
		boss->SetAnimation(COrganBoss::ANIM_FALLING, 1, true);
	CActorState::Update(machine);
}

void COrganBossJump::Exit(CStateMachine*) {}

// No IsHurt check here, so further hits don't cost hit points until the boss acts again.
COrganBossHurt::COrganBossHurt()
{
	AddCheck(IsSqueezeOrJump);
}

void COrganBossHurt::Enter(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	boss->SetAnimation(COrganBoss::ANIM_HURT, 1, true);
	// Stops sideways motion only; a boss hit in the air keeps falling.
	boss->ResetVX();
	// Skips the splash of an interrupted jump. IsSqueezeOrJump needs this flag, but still waits
	// for the floor if the boss was in the air.
	boss->m_bLandAcidDone = true;
}

void COrganBossHurt::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void COrganBossHurt::Exit(CStateMachine*) {}

// Has no checks, so no transition leads out of this state.
COrganBossDead::COrganBossDead() {}

void COrganBossDead::Enter(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	boss->SetAnimation(COrganBoss::ANIM_DYING, 1, true);
	boss->playSound("SFX/SPLOCH", false, false, false, 0);
	boss->ResetVX();
	boss->SpillBlood();
}

void COrganBossDead::Update(CStateMachine* machine)
{
	COrganBoss* boss = CastPointer(machine);
	if (boss->HasEnded() && boss->m_visible)
	{
		// Waits for the dying animation to end. Clearing m_visible also ends the body's damage and
		// keeps this block from running again.
		boss->m_bDisabled = true;
		boss->m_update = false;
		boss->m_visible = false;
		// Recorded once: the boss stays in this state until the level ends.
		if (!boss->m_bAchievementSaved)
		{
			boss->m_bAchievementSaved = true;
			Game::SaveGameAchievement(0, COrganBoss::ACHIEVEMENT, Game::GetCurLevelId() + 1, 1, true, false);
		}
	}
	CActorState::Update(machine);
}

void COrganBossDead::Exit(CStateMachine*) {}
