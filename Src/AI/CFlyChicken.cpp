/*
 * Runs a flying boss as two alternating states over one actor, together with the eggs and the bomb
 * it fires. The pursuit state sets a velocity toward the nearest hero, pulls the chicken after him
 * and hurts him by touch. A received attack leads to the hurt state, which takes off hit points,
 * fires or puts out a gun bonus, and handles death. Eggs are clones of a template and the bomb is
 * one reused actor, both from the shared attach pool and handed back in Release. The gun bonus is
 * a record in the level's bonus manager, reached through m_gunBonus.
 */
#include "CFlyChicken.h"

#include "ActorFamily.h"
#include "BonusManager.h"
#include "CAttachActorManager.h"
#include "CEggCock.h"
#include "CWeaponInfo.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LabFamily.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"
#include "ShapeProperties.h"

#include <cmath>

// y grows downward, so the climbing speed is negative. The first three are velocities set at each
// decision of the pursuit; the fourth is the limit its vertical speed is clamped to.
const float CFlyChicken::CHICKEN_PURSUE_V_UP = -50.0f;
const float CFlyChicken::CHICKEN_PURSUE_V_DOWN = 50.0f;
const float CFlyChicken::CHICKEN_PURSUE_V_X = 200.0f;
const float CFlyChicken::CHICKEN_PURSUE_V_Y_FAST = 150.0f;
const float CFlyChicken::CHICKEN_BOMB_INIT_OFFSET_X = 50.0f;
const float CFlyChicken::CHICKEN_BOMB_INIT_OFFSET_Y = 100.0f;
const float CFlyChicken::BOMB_LIFE_TIME = 1500.0f;
const float CFlyChicken::BOMB_DAMAGE_RANGE = 200.0f;
const char* const CFlyChicken::BOMB_SPRITE = "data/2d/lv03/bomb_cat.bsprite";

namespace
{

using LabFamily::AttachPool;

BonusManager* Bonuses()
{
	RunningLevel* level = ActorFamily::Level();
	return level ? level->GetBonusManager() : nullptr;
}

irr::core::vector2d<float> BoxCentre(CActor* actor)
{
	const irr::core::position2d<irr::s32> c = actor->GetActorColBoxInWorld().getCenter();
	return irr::core::vector2d<float>(static_cast<float>(c.X), static_cast<float>(c.Y));
}

} // namespace

CFlyChicken::CFlyChicken() : m_pEggTemplate(nullptr), m_pBomb(nullptr), m_stateTimer(0), m_gunBonus(-1)
{
	CFlyChicken::Init();
}

CFlyChicken::~CFlyChicken()
{
	CFlyChicken::Release();
}

// May run again after the constructor: the template and the bomb are taken from the pool only
// while their pointers are null.
bool CFlyChicken::Init()
{
	m_type = TAG;
	m_update = true;
	if (!m_pEggTemplate)
		m_pEggTemplate = AttachPool()->CreateAttachActor();
	m_pEggTemplate->m_pOwner = this;
	m_pEggTemplate->m_autoAimMask = 0xFFFFFFFFu;
	if (!m_pBomb)
		m_pBomb = AttachPool()->CreateAttachActor();
	RefreshLua();
	return true;
}

// The pool's pointer is tested because the pool may already be gone; then the actors are only
// forgotten. The cleared pointers let a later Init take fresh ones.
bool CFlyChicken::Release()
{
	if (CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton)
	{
		pool->ReleaseAttachActor(m_pEggTemplate);
		for (CAttachActor* egg : m_eggs)
			pool->ReleaseAttachActor(egg);
		pool->ReleaseAttachActor(m_pBomb);
	}
	m_pEggTemplate = nullptr;
	m_pBomb = nullptr;
	m_eggs.clear();
	return true;
}

// Also refills the hit points, so a refresh in the middle of a fight heals the chicken.
void CFlyChicken::RefreshLua()
{
	m_maxHP = GetMaxHPFromLua<int>("FLYCHICKEN");
	SetHP(m_maxHP);
}

// All three loads are tried even if an earlier one fails, and one failure makes the result false.
// The template's owner and mask are written after its load, so they hold whatever the record
// brought.
bool CFlyChicken::Init(const short* record)
{
	const bool chicken = CActor::Init(record);
	const bool egg = m_pEggTemplate && m_pEggTemplate->Init(record);
	if (m_pEggTemplate)
	{
		m_pEggTemplate->m_pOwner = this;
		m_pEggTemplate->m_autoAimMask = 0xFFFFFFFFu;
	}
	const bool bomb = m_pBomb && m_pBomb->Load(BOMB_SPRITE, true);
	if (m_pBomb)
		m_pBomb->m_pOwner = this;
	return chicken && egg && bomb;
}

void CFlyChicken::Activate()
{
	CActor::Activate();
	ChangeState(CFlyChickenInitState::GetSingletonPtr());
	BonusManager* bonuses = Bonuses();
	if (!bonuses)
		return;
	// State 0 is the hidden bonus, 1 the one put out by ActivateGunBonus. An index the list no
	// longer covers leads to a new record.
	stBonus bonus;
	bonus.classId = GUN_BONUS_CLASS;
	bonus.x = static_cast<int>(m_posX);
	bonus.y = static_cast<int>(m_posY);
	bonus.state = 0;
	// One record for the chicken's life in the level: coming back into view reuses it rather than
	// piling up records.
	if (m_gunBonus >= 0 && m_gunBonus < bonuses->GetDynamicBonusCount())
	{
		bonuses->GetDynamicBonus(m_gunBonus) = bonus;
		level_trace("level: flying chicken %d woken again, its gun bonus %d hidden at it anew\n", m_ID, m_gunBonus);
	}
	else
		m_gunBonus = bonuses->AddDynamicBonus(bonus);
}

void CFlyChicken::Reset()
{
	CActor::Reset();
	if (RunningLevel* level = ActorFamily::Level())
		level->PlayForeground(true);
}

void CFlyChicken::Update()
{
	// ShootWeapon appends to m_eggs, which can invalidate this loop's iterators, so an egg's
	// update must not make the chicken fire.
	for (CAttachActor* egg : m_eggs)
		egg->Update();
	if (m_pBomb && m_pBomb->m_bActive)
		m_pBomb->Update();
	CActor::Update();
}

void CFlyChicken::Draw()
{
	for (CAttachActor* egg : m_eggs)
		egg->Draw();
	if (m_pBomb && m_pBomb->m_bActive)
		m_pBomb->Draw();
	CActor::Draw();
}

// The camera position matters only to the eggs. The chicken itself stays active at any distance
// until m_bDisabled is set at the end of its death.
bool CFlyChicken::CheckInActivate(float camX, float camY)
{
	LabFamily::CullLaunched(m_eggs, camX, camY);
	return m_bDisabled;
}

void CFlyChicken::InActivate()
{
	LabFamily::DropAllLaunched(m_eggs);
	CActor::InActivate();
}

void CFlyChicken::InitActorColBox()
{
	CActor::InitActorColBox();
	LabFamily::SetBodyBox(this, 0, 4, 0x40);
}

void CFlyChicken::CreatePhysics(b2World* world)
{
	if (m_pBody)
		return;
	CActor::CreatePhysics(world);
	m_shapeProps.m_dirMask = 17;
	m_shapeProps.m_damage = 10;
}

void CFlyChicken::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CActorState* state = static_cast<CActorState*>(GetCurrentState());
	if (state && state->CheckCollision(this, shape, contact))
		return;
	const ShapeProperties* props = GetShapeProperties(shape);
	if (!contact || (props && props->m_pActor) || !(GetShapeCategory(shape) & 0x40) || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = ActorFamily::NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// A normal pointing mostly up pushes straight up, without sliding along the slope: (0.6, -0.8)
	// with separation -5 gives c = (0, 4), and y drops by 4. Other surfaces push along the normal:
	// (1, 0) with -4 moves the chicken 4 toward larger x.
	const irr::core::vector2d<float> c = n.Y >= -0.5f ? n * s : irr::core::vector2d<float>(0.0f, s * n.Y);
	const int mask = props && props->m_dirMask ? props->m_dirMask : 64;
	const irr::core::vector2d<float> dir = ShapeProperties::GetAdjustedDir(n, mask);
	if (dir.getLengthSQ() <= 0.1f)
		return;
	SetPosition(m_posX - c.X, m_posY - c.Y, 0.0f);
	// The pursuit speed of 200 passes this test, a chicken just halted for a turn does not. The
	// normal points toward the chicken, so the minus sign puts the effect on the side of what it
	// struck.
	if (std::fabs(GetV().X) > 100.0f)
		if (CEffect* effect = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
			effect->Play(m_posX - 100.0f * dir.X, BoxCentre(this).Y, 0.0f, 0);
}

bool CFlyChicken::IsCollisionWithHero(CActor* hero)
{
	return hero && hero->GetActorColBoxInWorld().isRectCollided(GetActorColBoxInWorld());
}

// Has no pause of its own: a hero who stays in contact is given a new attack at each pursuit
// update.
void CFlyChicken::TryToAttack()
{
	for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
	{
		CWormBase* hero = ActorFamily::MainPlayer(i);
		if (hero && IsCollisionWithHero(hero))
			hero->AddAttacker(this, CWeaponInfo::GetDamage(2, hero), 2);
	}
}

// Each missile is a new clone, so several can fly at once. The bomb is a single actor, and a bomb
// shot does nothing while it is still active.
void CFlyChicken::ShootWeapon(CHICKEN_WEAPON_TYPE kind)
{
	if (kind == WEAPON_MISSILE)
	{
		if (!m_pEggTemplate)
			return;
		CAttachActor* egg = m_pEggTemplate->Clone();
		egg->m_pOwner = this;
		egg->m_initPos.set(m_posX, m_posY);
		egg->Activate();
		egg->ChangeState(CEggWeaponMissileState::GetSingletonPtr());
		m_eggs.push_back(egg);
		level_trace("level: flying chicken %d fires a homing egg\n", m_ID);
		return;
	}
	if (!m_pBomb || m_pBomb->m_bActive)
		return;
	m_pBomb->m_initPos.set(m_posX, m_posY);
	m_pBomb->Activate();
	m_pBomb->ChangeState(CChickenBombInitState::GetSingletonPtr());
}

bool CFlyChicken::IsGunBonusActive()
{
	BonusManager* bonuses = Bonuses();
	if (!bonuses || m_gunBonus < 0 || m_gunBonus >= bonuses->GetDynamicBonusCount())
		return false;
	return bonuses->GetDynamicBonus(m_gunBonus).state == 1;
}

void CFlyChicken::ActivateGunBonus(float x, float y)
{
	BonusManager* bonuses = Bonuses();
	if (!bonuses || m_gunBonus < 0 || m_gunBonus >= bonuses->GetDynamicBonusCount())
		return;
	stBonus& bonus = bonuses->GetDynamicBonus(m_gunBonus);
	bonus.state = 1;
	bonus.x = static_cast<int>(x);
	bonus.y = static_cast<int>(y);
	level_trace("level: flying chicken %d puts out a gun bonus at (%d, %d)\n", m_ID, bonus.x, bonus.y);
}

void CFlyChicken::PlayCrash()
{
	playSound(Math::Rand(1) == 1 ? "SFX/CRASH1" : "SFX/CRASH2", false, true, false, 0);
}

// ---------------------------------------------------------------------------------------------
// States

CFlyChicken* CFlyChickenStaticFunc::CastPointer(CStateMachine* machine)
{
	return ActorFamily::CastByTag<CFlyChicken>(machine, CFlyChicken::TAG);
}

// Despite the name this is the pursuit itself, left only when an attack is waiting.
CFlyChickenInitState::CFlyChickenInitState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		return CFlyChickenStaticFunc::CastPointer(m)->HasAttacker() ? CFlyChickenHurtState::GetSingletonPtr() : nullptr;
	});
}

void CFlyChickenInitState::Enter(CStateMachine* machine)
{
	CFlyChicken* chicken = CFlyChickenStaticFunc::CastPointer(machine);
	chicken->SetAnimation(CFlyChicken::ANIM_FLY, -1, true);
	chicken->m_stateTimer = 0;
}

void CFlyChickenInitState::Update(CStateMachine* machine)
{
	CFlyChicken* chicken = CFlyChickenStaticFunc::CastPointer(machine);
	chicken->TryToAttack();
	RunningLevel* level = ActorFamily::Level();
	CWormBase* hero = level ? level->GetNearestMainPlayer(chicken, 3) : nullptr;
	irr::core::vector2d<float> d(0.0f, 0.0f);
	if (hero)
		d = BoxCentre(hero) - BoxCentre(chicken);
	irr::core::vector2d<float>& v = chicken->GetV();
	if (chicken->m_anim == CFlyChicken::ANIM_FLY)
	{
		chicken->m_stateTimer += GameClockStep();
		if (chicken->m_stateTimer > CFlyChicken::REDECIDE_TIME)
		{
			// The facing flag is true while the chicken flies toward smaller x. With the hero 120
			// to the left, d.X is -120: a true flag fits and the chicken goes on at -200, a false
			// one starts a turn and stops the horizontal speed.
			if (chicken->IsFace2Right() != (d.X < 0.0f))
			{
				chicken->SetAnimation(CFlyChicken::ANIM_TURN, 1, true);
				chicken->SetV(0.0f, v.Y);
			}
			else
				chicken->SetV(d.X > 0.0f ? CFlyChicken::CHICKEN_PURSUE_V_X : -CFlyChicken::CHICKEN_PURSUE_V_X,
					d.Y > 0.0f ? CFlyChicken::CHICKEN_PURSUE_V_DOWN : CFlyChicken::CHICKEN_PURSUE_V_UP);
			chicken->m_stateTimer = 0;
		}
	}
	else if (chicken->m_anim == CFlyChicken::ANIM_TURN && chicken->HasEnded())
	{
		// The pull goes on during the turn. A chicken that flew left and now speeds right has v.X
		// above 0 with the flag still true, so the clip plays again and the flag flips. After that
		// second clip the flight resumes if v.X leads toward the hero; otherwise this branch waits
		// for the pull to reverse the speed.
		if ((v.X < 0.0f) != chicken->IsFace2Right())
		{
			chicken->SetAnimation(CFlyChicken::ANIM_TURN, 1, true);
			chicken->SetFace2(!chicken->IsFace2Right());
		}
		else if (d.X * v.X > 0.0f)
			chicken->SetAnimation(CFlyChicken::ANIM_FLY, -1, true);
		else
			level_trace("level: flying chicken %d has turned but still drifts away from the hero at (%.0f, %.0f)\n",
				chicken->m_ID, static_cast<double>(chicken->m_posX), static_cast<double>(chicken->m_posY));
	}
	// Works like a spring without rest length: an offset of (300, -40) gives the acceleration
	// (600, -80), and no hero gives none.
	chicken->SetA(2.0f * d.X, 2.0f * d.Y);
	CActorState::Update(machine);
	const float cap = CFlyChicken::CHICKEN_PURSUE_V_Y_FAST;
	// v refers to the chicken's own velocity, so the clamp acts on what the base update left
	// there. NaN fails this comparison and needs the branch of its own below.
	if (std::fabs(v.Y) > cap)
	{
		v.Y = v.Y > 0.0f ? cap : -cap;
		if (v.Y < 0.0f)
			level_trace("level: flying chicken %d climbs at its top speed at (%.0f, %.0f)\n", chicken->m_ID,
				static_cast<double>(chicken->m_posX), static_cast<double>(chicken->m_posY));
	}
	else if (std::isnan(v.Y))
		v.Y = -cap;
}

void CFlyChickenInitState::Exit(CStateMachine*) {}

// A dead chicken does not leave by this check; it stays until Update disables it.
CFlyChickenHurtState::CFlyChickenHurtState()
{
	AddCheck([](CStateMachine* m) -> CState* {
		CFlyChicken* chicken = CFlyChickenStaticFunc::CastPointer(m);
		return chicken->HasEnded() && !chicken->IsDead() ? CFlyChickenInitState::GetSingletonPtr() : nullptr;
	});
}

void CFlyChickenHurtState::Enter(CStateMachine* machine)
{
	CFlyChicken* chicken = CFlyChickenStaticFunc::CastPointer(machine);
	chicken->SetAnimation(CFlyChicken::ANIM_HURT, 1, true);
	const AttackerInfo attack = chicken->GetAttackerInfo(0);
	chicken->SetPosition(chicken->m_posX, chicken->m_posY - 20.0f, 0.0f);
	RunningLevel* level = ActorFamily::Level();
	// The bound actor is the one whose gun ammunition Update looks at.
	if (attack.m_pAttacker && attack.m_pAttacker->GetType() == static_cast<MZ_MESSAGE_TAG>(0x80000008u))
		chicken->m_pBoundActor = attack.m_pAttacker;
	else
		chicken->m_pBoundActor = level ? level->GetNearestMainPlayer(chicken, 3) : nullptr;
	const int before = chicken->GetHP();
	chicken->DecreaseHP(attack.m_damage);
	level_trace("level: flying chicken %d hit by attack kind %d, %d hit points left\n", chicken->m_ID, attack.m_kind,
		chicken->GetHP());
	if (chicken->IsDead())
	{
		chicken->SetAnimation(CFlyChicken::ANIM_HURT, 1, true);
		chicken->PlayCrash();
	}
	// Comparing the values before and after the hit catches the crossing once: with a maximum of
	// 100, a hit from 45 to 38 passes the limit of 40, and the next one from 38 does not.
	const double limit = 0.4 * static_cast<double>(chicken->GetMaxHP());
	if (static_cast<double>(chicken->GetHP()) <= limit && static_cast<double>(before) > limit && level)
		level->PlayForeground(false);
	chicken->m_stateTimer = 0;
	// Turned round for the length of this state and turned back in Exit, since the pursuit reads
	// the flight direction from this flag.
	chicken->SetFace2(!chicken->IsFace2Right());
	chicken->playSound("SFX/CRASH3", true, false, false, 0);
	chicken->playSound("SFX/CHICKEN2", true, false, false, 0);
}

void CFlyChickenHurtState::Update(CStateMachine* machine)
{
	CFlyChicken* chicken = CFlyChickenStaticFunc::CastPointer(machine);
	const irr::u32 step = GameClockStep();
	if (!chicken->IsDead())
	{
		// Steps of 33 ms bring the timer to 165 in five updates and the sixth acts, so a long hurt
		// clip gives several shots.
		if (chicken->m_stateTimer <= CFlyChicken::FIRE_INTERVAL)
		{
			chicken->m_stateTimer += step;
			return;
		}
		CWormBase* hero = chicken->m_pBoundActor ? chicken->m_pBoundActor->AsHero() : nullptr;
		const int gun = hero ? hero->m_weaponInfo.m_remaining[WP_ATTACK_GUN] : 0;
		// A hero with 40 rounds gets the bonus first. If it is still out at the next interval, the
		// chicken fires although he is short. Without a hero the count is 0.
		if (gun > 99 || chicken->IsGunBonusActive())
		{
			const bool healthy = static_cast<double>(chicken->GetHP()) > 0.4 * static_cast<double>(chicken->GetMaxHP());
			chicken->ShootWeapon(healthy ? CFlyChicken::WEAPON_BOMB : CFlyChicken::WEAPON_MISSILE);
		}
		else
			chicken->ActivateGunBonus(chicken->m_posX + (chicken->IsFace2Right() ? 50.0f : -50.0f), chicken->m_posY + 100.0f);
		chicken->m_stateTimer = 0;
		return;
	}
	// Counts whole 300 ms intervals: from 280 to 320 the quotient goes from 0 to 1 and a crash
	// sounds.
	const irr::u32 before = chicken->m_stateTimer / CFlyChicken::CRASH_INTERVAL;
	chicken->m_stateTimer += step;
	if (chicken->m_stateTimer / CFlyChicken::CRASH_INTERVAL > before)
		chicken->PlayCrash();
	// Both the clip and the two seconds must be over; m_bDisabled keeps the achievement from being
	// saved again.
	if (chicken->HasEnded() && chicken->m_stateTimer > CFlyChicken::DEATH_TIME && !chicken->m_bDisabled)
	{
		chicken->m_bDisabled = true;
		Game::SaveGameAchievement(0, CFlyChicken::ACHIEVEMENT, Game::GetCurLevelId() + 1, -1, true, false);
	}
	CActorState::Update(machine);
}

void CFlyChickenHurtState::Exit(CStateMachine* machine)
{
	CFlyChicken* chicken = CFlyChickenStaticFunc::CastPointer(machine);
	chicken->SetFace2(!chicken->IsFace2Right());
}

// ---------------------------------------------------------------------------------------------
// Bomb

void CChickenBombInitState::Enter(CStateMachine* machine)
{
	CAttachActor* bomb = static_cast<CAttachActor*>(GetActor(machine));
	CActor* host = bomb->m_pOwner;
	bomb->SetAnimation(CFlyChicken::ANIM_BOMB, -1, true);
	if (host)
		bomb->SetPosition(host->m_posX + CFlyChicken::CHICKEN_BOMB_INIT_OFFSET_X,
			host->m_posY + CFlyChicken::CHICKEN_BOMB_INIT_OFFSET_Y, 0.0f);
	bomb->m_visible = true;
	bomb->m_stateTimer = 0;
	bomb->SetV(0.0f, 0.0f);
	bomb->SetA(0.0f, 0.0f);
}

void CChickenBombInitState::Update(CStateMachine* machine)
{
	CAttachActor* bomb = static_cast<CAttachActor*>(GetActor(machine));
	bomb->m_stateTimer += GameClockStep();
	if (static_cast<float>(bomb->m_stateTimer) > CFlyChicken::BOMB_LIFE_TIME || bomb->HasAttacker())
	{
		// Compares squared distances between positions, border included: offsets of 120 and 160
		// give 40000, exactly 200 squared.
		const float range2 = CFlyChicken::BOMB_DAMAGE_RANGE * CFlyChicken::BOMB_DAMAGE_RANGE;
		auto inRange = [&](CActor* a) {
			const float dx = a->m_posX - bomb->m_posX, dy = a->m_posY - bomb->m_posY;
			return dx * dx + dy * dy <= range2;
		};
		for (int i = 0; i < ActorFamily::MainPlayerCount(); ++i)
		{
			CWormBase* hero = ActorFamily::MainPlayer(i);
			if (hero && inRange(hero))
				hero->AddAttacker(bomb, CWeaponInfo::GetDamage(31, hero), 31);
		}
		CActor* host = bomb->m_pOwner;
		RunningLevel* level = ActorFamily::Level();
		CWormBase* first = level ? level->GetMainPlayerAlive(-1) : nullptr;
		// The chicken can be caught by its own bomb, which starts only 50 and 100 units from it.
		// The damage is worked out for a living hero, so without one the chicken is spared.
		if (host && first && inRange(host))
			host->AddAttacker(bomb, CWeaponInfo::GetDamage(31, first), 2);
		if (CEffect* effect = ActorFamily::LevelEffect(CEffect::EFFECT_DIE))
			effect->Play(bomb->m_posX, bomb->m_posY, 0.0f, 0);
		bomb->playSound("SFX/EXPLOSION", false, false, false, 0);
		bomb->InActivate();
	}
	CActorState::Update(machine);
}
