/*
 * Runs a stationary enemy on four states, wait, attack, hurt and back, whose check functions
 * choose the next state from hero distance, HasEnded, m_bHurt and pending hits. Only the attack
 * state checks for hits, so damage goes through IsHurt, then TakeHit, then IsBack. m_bHurt carries
 * a hit across the states: it shortens the next wait and holds off a new lunge until
 * IsBackFromWait clears it. The pooled blood drops live beside the machine: Update handles their
 * touches and splashes, and CheckInActivate keeps a dead centipede in play until they are done.
 * LoadRes must have filled the drops before activation joins them to physics.
 */
#include "CCentipede.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "CAttachActor.h"
#include "CEffect.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"

#include <cstdlib>

using namespace ActorFamily;

// All centipedes share these ranges. They are compared strictly, so a range of 0 matches nothing:
// the centipede would neither wake nor lunge.
int CCentipede::CENTIPEDE_ATTACK_RANGE_X = 0;
int CCentipede::CENTIPEDE_ATTACK_RANGE_Y = 0;
int CCentipede::CENTIPEDE_ACTIVATE_RANGE_X = 0;
int CCentipede::CENTIPEDE_ACTIVATE_RANGE_Y = 0;

namespace
{

const char* const kBloodSprite = "data/2d/lv_thron/blood.bsprite";
const char* const kHurtSprite = "data/2d/zov_hurt_05.bsprite";
const float kDropGravity = 4200.0f;
const irr::u32 kAllAutoAimBits = 0xFFFFFFFFu;

Physics* LevelPhysics()
{
	return Singleton<Physics>::GetSingletonPtr();
}

} // namespace

CCentipede::CCentipede() : m_bHurt(false), m_pHurtSprite(nullptr)
{
	m_type = TAG;
	// The drop pointers are cleared before anything else can look at them: LoadRes takes a drop
	// only for an empty slot, and Release hands back whatever is not null.
	for (int i = 0; i < BLOOD_DROPS; ++i)
	{
		m_apBlood[i] = nullptr;
		m_abBloodOnHero[i] = false;
	}
	CCentipede::Init();
}

CCentipede::~CCentipede()
{
	CCentipede::Release();
}

bool CCentipede::Init()
{
	CActor::Init();
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_bHurt = false;
	RefreshLua();
	return true;
}

void CCentipede::RefreshLua()
{
	RefreshMaxHP("CENTIPEDE");

	// One flag for the class, as the ranges it guards are static too.
	static bool bLoaded = false;
	const char* table = "centipede_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	CENTIPEDE_ATTACK_RANGE_X = getConfigValue<int>("CENTIPEDE_ATTACK_RANGE_X", table);
	CENTIPEDE_ATTACK_RANGE_Y = getConfigValue<int>("CENTIPEDE_ATTACK_RANGE_Y", table);
	CENTIPEDE_ACTIVATE_RANGE_X = getConfigValue<int>("CENTIPEDE_ACTIVATE_RANGE_X", table);
	CENTIPEDE_ACTIVATE_RANGE_Y = getConfigValue<int>("CENTIPEDE_ACTIVATE_RANGE_Y", table);
}

bool CCentipede::Release()
{
	// The pool may already be gone; its drops are then just forgotten. Nulling each slot lets the
	// destructor run Release again after an explicit call.
	CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton;
	for (CAttachActor*& drop : m_apBlood)
	{
		if (drop && pool)
			pool->ReleaseAttachActor(drop);
		drop = nullptr;
	}
	delete m_pHurtSprite;
	m_pHurtSprite = nullptr;
	return true;
}

bool CCentipede::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	CAttachActorManager* pool = Singleton<CAttachActorManager>::GetSingletonPtr();
	for (CAttachActor*& drop : m_apBlood)
	{
		// The factory loads twice (the record's Init, then LoadRes): the drops are taken once.
		if (!drop)
			drop = pool->CreateAttachActor();
		if (!drop->Load(kBloodSprite, true))
			return false;
		drop->InitActorColBox();
		drop->m_autoAimMask = 0;
		drop->m_groundKind = ATTACH_GROUND_BREAK;
		drop->m_pOwner = this;
	}
	if (!m_pHurtSprite)
		m_pHurtSprite = new AnimObject2D();
	return m_pHurtSprite->Load(kHurtSprite, true);
}

void CCentipede::Draw()
{
	CActor::Draw();
	for (CAttachActor* drop : m_apBlood)
		if (drop)
			drop->Draw();
}

void CCentipede::Update()
{
	for (int d = 0; d < BLOOD_DROPS; ++d)
	{
		CAttachActor* drop = m_apBlood[d];
		if (!drop)
			continue;
		bool onHero = false;
		if (drop->m_visible)
		{
			for (int i = 0; i < MainPlayerCount(); ++i)
			{
				CWormBase* hero = MainPlayer(i);
				if (CCentipedeStaticFunc::IsTwoActorsTouched(hero, drop))
				{
					// Damage is queued on every frame of contact; the stored flag only keeps the
					// trace to the first of them.
					if (!m_abBloodOnHero[d])
						level_trace("level: centipede %d's blood hits player %d at (%.0f, %.0f)\n", m_ID, i, drop->m_posX,
							drop->m_posY);
					onHero = true;
					hero->AddAttacker(drop, CWeaponInfo::GetDamage(BLOOD_DAMAGE_TYPE, hero), BLOOD_ATTACK_KIND);
				}
			}
			// A drop counts as settled when its splash has played out. Hiding it matters beyond
			// the picture: hidden drops hurt nobody and no longer hold up CheckInActivate.
			if (drop->m_anim == ANIM_DROP_SPLASH && drop->HasEnded())
			{
				drop->m_visible = false;
				drop->m_update = false;
			}
		}
		m_abBloodOnHero[d] = onHero;
		drop->Update();
	}
	CActor::Update();
}

void CCentipede::Activate()
{
	ActivateBloodActors(true);
	CActor::Activate();
	ChangeState(CCentipedeStateWait::GetSingletonPtr());
}

void CCentipede::InActivate()
{
	CActor::InActivate();
	ActivateBloodActors(false);
}

void CCentipede::ActivateBloodActors(bool on)
{
	Physics* physics = LevelPhysics();
	for (CAttachActor* drop : m_apBlood)
	{
		if (!drop)
			continue;
		if (on)
		{
			if (physics)
				physics->AddActor(drop);
			drop->Activate();
			drop->ChangeState(CActorInitState::GetSingletonPtr());
			// Activation shows an actor at its start; a drop not yet spurted would be drawn, and
			// hurt, at the pool's start point. It waits hidden until a hit spurts it.
			drop->m_visible = false;
		}
		else
		{
			drop->InActivate();
			if (physics)
				physics->RemoveActor(drop);
		}
	}
}

bool CCentipede::CameraInRange(float camX, float camY) const
{
	// The distance is cut to whole pixels, then compared strictly: with a range of 300, a camera
	// 299.9 away gives 299 and is inside, one 300 away is outside.
	return std::abs(static_cast<int>(camX - m_posX)) < CENTIPEDE_ACTIVATE_RANGE_X &&
		   std::abs(static_cast<int>(camY - m_posY)) < CENTIPEDE_ACTIVATE_RANGE_Y;
}

bool CCentipede::CheckActivate(float camX, float camY)
{
	if (m_bActive || m_bDisabled)
		return false;
	return CameraInRange(camX, camY);
}

bool CCentipede::CheckInActivate(float camX, float camY)
{
	// A dead centipede whose animation has ended ignores the camera range. It stays until no
	// visible drop is left at or above camY + SCREEN_HEIGHT; m_bDisabled then keeps CheckActivate
	// from waking it.
	if (m_HP < 1 && HasEnded())
	{
		m_visible = false;
		for (CAttachActor* drop : m_apBlood)
			if (drop && drop->m_visible && drop->m_posY - camY <= static_cast<float>(SCREEN_HEIGHT))
				return false;
		m_bDisabled = true;
		return true;
	}
	return !CameraInRange(camX, camY);
}

bool CCentipede::HeroInAttackRange()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (std::abs(static_cast<int>(hero->m_posX - m_posX)) < CENTIPEDE_ATTACK_RANGE_X &&
			std::abs(static_cast<int>(hero->m_posY - m_posY)) < CENTIPEDE_ATTACK_RANGE_Y)
			return true;
	}
	return false;
}

void CCentipede::LaunchDrop(CAttachActor* drop, int r1, int r2, float baseVY)
{
	drop->m_update = true;
	drop->m_visible = true;
	drop->m_bMoving = true;
	drop->SetAnimation(0, 1, true);
	drop->SetPosition(m_posX, m_posY, 0.0f);
	// For a non-negative r1 the x speed runs from -200 to 299, so the spray leans right. Y grows
	// downward: r2 = 300 with baseVY -1500 gives -1200, a climb that gravity then turns.
	drop->SetV(static_cast<float>(r1 % 500 - 200), static_cast<float>(r2 % 1000) + baseVY);
	drop->SetA(0.0f, kDropGravity);
}

void CCentipede::TakeHit()
{
	m_autoAimMask = 0;
	if (!HasAttacker())
		return;
	SetHP(m_HP - m_attacker.m_damage);
	m_bHurt = true;
	level_trace("level: centipede %d takes a hit of kind %d, %d hit points left\n", m_ID, m_attacker.m_kind,
		m_HP > 0 ? m_HP : 0);
	if (m_HP < 1)
	{
		level_trace("level: centipede %d dies\n", m_ID);
		SetAnimation(ANIM_DIE, 1, true);
		if (CEffect* effect = LevelEffect(CEffect::EFFECT_DIE))
			effect->Play(m_posX, m_posY, m_posZ, 0);
		playSound("SFX/CRASH2", true, true, false, 0);
		for (CAttachActor* drop : m_apBlood)
		{
			if (!drop)
				continue;
			const int r1 = Math::Rand();
			const int r2 = Math::Rand();
			LaunchDrop(drop, r1, r2, -800.0f);
		}
		return;
	}
	// A hit it survives reuses drop 0, so a second hit while that drop is in flight would start it
	// afresh from the centipede.
	if (m_apBlood[0])
	{
		const int r1 = std::rand();
		const int r2 = std::rand();
		LaunchDrop(m_apBlood[0], r1, r2, -1500.0f);
	}
}

void CCentipede::Lunge()
{
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		// Called on each attack frame, so a hero can run into the lunge at any moment of it. The
		// damage is his maximum, not what he has left.
		CWormBase* hero = MainPlayer(i);
		if (hero->m_visible && CCentipedeStaticFunc::IsTwoActorsTouched(hero, this))
			hero->AddAttacker(this, hero->GetMaxHP(), LUNGE_ATTACK_TYPE);
	}
}

// Checks and states

namespace CCentipedeStaticFunc
{

bool IsTwoActorsTouched(CActor* a, CActor* b)
{
	return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

CCentipede* CastPointer(CStateMachine* machine)
{
	return CastByTag<CCentipede>(machine, static_cast<MZ_MESSAGE_TAG>(CCentipede::TAG));
}

CState* IsAttack(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	// A dead centipede, hidden while its blood settles, lunges no more.
	if (centipede->GetHP() < 1)
		return nullptr;
	// HasEnded limits the start of a lunge to the end of a wait of four loops, and m_bHurt bars it
	// until the pause after a hit is over.
	if (centipede->HeroInAttackRange() && centipede->HasEnded() && !centipede->m_bHurt)
		return CCentipedeStateAttack::GetSingletonPtr();
	return nullptr;
}

CState* IsBackFromWait(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	if (!centipede->m_bHurt || !centipede->HasEnded())
		return nullptr;
	// The flag is dropped here, not in the hurt state: the wait after a hit reads it for its
	// single loop. The second trip through back then leads to a normal wait of four loops.
	centipede->m_bHurt = false;
	return CCentipedeStateBack::GetSingletonPtr();
}

CState* IsHurt(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	if (!centipede->HasAttacker())
		return nullptr;
	centipede->m_bHurt = true;
	return CCentipedeStateHurt::GetSingletonPtr();
}

CState* IsBack(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	// A survivor goes back at once, cutting the lunge short; a dead one fails this test and stays
	// until its death animation has ended.
	if (centipede->GetHP() >= 1 && centipede->m_bHurt)
		return CCentipedeStateBack::GetSingletonPtr();
	return centipede->HasEnded() ? CCentipedeStateBack::GetSingletonPtr() : nullptr;
}

CState* IsWait(CStateMachine* machine)
{
	return CastPointer(machine)->HasEnded() ? CCentipedeStateWait::GetSingletonPtr() : nullptr;
}

} // namespace CCentipedeStaticFunc

using namespace CCentipedeStaticFunc;

CCentipedeStateWait::CCentipedeStateWait()
{
	AddCheck(IsAttack);
	AddCheck(IsBackFromWait);
}

void CCentipedeStateWait::Enter(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	centipede->SetV(0.0f, 0.0f);
	centipede->SetA(0.0f, 0.0f);
	centipede->CleanAllFlag();
	centipede->m_autoAimMask = 0;
	centipede->SetAnimation(CCentipede::ANIM_WAIT, centipede->m_bHurt ? 1 : 4, true);
}

void CCentipedeStateWait::Update(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	if (centipede->HasEnded())
		centipede->SetAnimation(CCentipede::ANIM_WAIT, 4, true);
}

CCentipedeStateAttack::CCentipedeStateAttack()
{
	AddCheck(IsHurt);
	AddCheck(IsBack);
}

void CCentipedeStateAttack::Enter(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	// ANIM_LUNGE_A and ANIM_LUNGE_B must stay adjacent, since the random part is added to the
	// first.
	centipede->SetAnimation(CCentipede::ANIM_LUNGE_A + Math::Rand() % 2, 1, true);
	// Open to auto-aim only while lunging; TakeHit and the back and wait states close it again.
	centipede->m_autoAimMask = kAllAutoAimBits;
}

void CCentipedeStateAttack::Update(CStateMachine* machine)
{
	CastPointer(machine)->Lunge();
}

CCentipedeStateHurt::CCentipedeStateHurt()
{
	AddCheck(IsBack);
}

void CCentipedeStateHurt::Enter(CStateMachine* machine)
{
	CastPointer(machine)->TakeHit();
}

void CCentipedeStateHurt::Update(CStateMachine*) {}

CCentipedeStateBack::CCentipedeStateBack()
{
	AddCheck(IsWait);
}

void CCentipedeStateBack::Enter(CStateMachine* machine)
{
	CCentipede* centipede = CastPointer(machine);
	centipede->m_autoAimMask = 0;
	centipede->SetAnimation(CCentipede::ANIM_BACK, 1, true);
}

void CCentipedeStateBack::Update(CStateMachine*) {}

void CCentipedeStateWait::Exit(CStateMachine*) {}
void CCentipedeStateAttack::Exit(CStateMachine*) {}
void CCentipedeStateHurt::Exit(CStateMachine*) {}
void CCentipedeStateBack::Exit(CStateMachine*) {}
