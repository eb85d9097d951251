/*
 * Runs an enemy who patrols around the point where he was activated, throws a bundle of money at a
 * hero in front of him and reacts to blows. Three states, walking, throwing and being hurt,
 * register check functions that return the next state or null. The throwing state launches one
 * pooled bundle actor, reused for each throw. The worker's own Update then tests it against the
 * heroes, lets it shed notes in flight and bursts it on a hit. The notes are a fixed array moved
 * by hand, and their visible flag doubles as the mark of a slot in use.
 */
#include "COfficeWork.h"

#include "ActorFamily.h"
#include "ActorSprites.h"
#include "BonusManager.h"
#include "CAttachActor.h"
#include "CEffect.h"
#include "CMessagePool.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cmath>

using namespace ActorFamily;

// These values are shared by the workers and stand until RefreshLua replaces them; the two move
// ranges come from the record instead.
int COfficeWork::OFFICEWORK_MOVE_LEFT_X = DEFAULT_MOVE;
int COfficeWork::OFFICEWORK_MOVE_RIGHT_X = DEFAULT_MOVE;
int COfficeWork::OFFICEWORK_SPEED_X = 300;
int COfficeWork::OFFICEWORK_MONEY_MOVE_SPEED_X = 1000;
int COfficeWork::OFFICEWORK_GRAVITY_Y = 2000;
int COfficeWork::OFFICEWORK_SHOOT_X = 300;
int COfficeWork::OFFICEWORK_BACK_X = 300;
float COfficeWork::OFFICEWORK_SHOOT_INTERVAL = 3000.0f;
float COfficeWork::OFFICEWORK_FLY_MONEY_INTERVAL = 300.0f;
int COfficeWork::OFFICEWORK_FLY_DISPERSE_DISTANCE = 300;
int COfficeWork::OFFICEWORK_MONEY_DISPERSE_SPEED_X = 80;
int COfficeWork::OFFICEWORK_MONEY_DISPERSE_SPEED_Y = 80;
int COfficeWork::OFFICEWORK_MONEY_RESISTANCE_X = 800;
int COfficeWork::OFFICEWORK_MONEY_RESISTANCE_Y = 500;

namespace
{

// The two attack kinds that are singled out; other kinds take the gun's path.
const int kWhip = 0;
const int kPlasma = 2;
// Y grows downwards, so the negative offsets below lie above the point they are added to.
const float kThrowOffsetX = 80.0f;
const float kThrowOffsetY = -20.0f;
const float kShedOffsetY = -80.0f;
const float kBurstOffsetY = -100.0f;
const float kBonusOffsetY = -100.0f;
const float kShootMin = 50.0f;
const int kThrowFrame = 2;
const int kDazeSoundFrame = 10;
// The box around the camera centre that notes stay inside.
const int kNoteLeft = -820, kNoteRight = 820, kNoteTop = -540, kNoteBottom = 540;

Physics* LevelPhysics()
{
	return Singleton<Physics>::msSingleton;
}

COfficeWork* Worker(CStateMachine* machine)
{
	return COfficeWork::CastPointer(machine);
}

//! The hero is in front of the worker, more than 50 and less than the throwing distance away.
bool HeroInFront(COfficeWork* w)
{
	const float d = w->TargetX() - w->m_posX;
	// Turns the signed distance into distance ahead. A worker at 1000 facing left with the hero at
	// 800 gets d = -200 and ahead = 200, which lies between 50 and 300, so he may throw. Height
	// plays no part.
	const float ahead = w->IsFace2Right() ? d : -d;
	return ahead > kShootMin && ahead < static_cast<float>(COfficeWork::OFFICEWORK_SHOOT_X);
}

CState* ChangeState2Shoot(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	return w->GetIfCanShoot() && HeroInFront(w) ? COfficeWorkStateShoot::GetSingletonPtr() : nullptr;
}

CState* WalkChangeState2Hurt(CStateMachine* machine)
{
	return Worker(machine)->HasAttacker() ? COfficeWorkStateHurt::GetSingletonPtr() : nullptr;
}

CState* ShootChangeState2Init(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	// The animation is tested as well as its end, so that only a finished throw leads back to
	// walking.
	return w->m_anim == COfficeWork::ANIM_THROW && w->HasEnded() ? COfficeWorkStateInit::GetSingletonPtr() : nullptr;
}

CState* ShootChangeState2Hurt(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	return w->HasAttacker() && w->m_attacker.m_kind != kWhip ? COfficeWorkStateHurt::GetSingletonPtr() : nullptr;
}

CState* HurtChangeState2Init(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	// ANIM_SHOT_THROWING is missing from this test on purpose of order: the hurt state follows it
	// with ANIM_SHOT, and only the end of that one, or of the daze, lets him recover.
	if (w->IsDead() || !w->HasEnded() || (w->m_anim != COfficeWork::ANIM_SHOT && w->m_anim != COfficeWork::ANIM_DAZED))
		return nullptr;
	const int distance = static_cast<int>(w->TargetX() - w->m_posX);
	// Unlike HeroInFront, this takes either side and has no lower limit, so a hero 20 behind him
	// also leads to a throw. The throw goes the way he faces.
	if (std::abs(distance) < COfficeWork::OFFICEWORK_SHOOT_X)
		return COfficeWorkStateShoot::GetSingletonPtr();
	return COfficeWorkStateInit::GetSingletonPtr();
}

} // namespace

COfficeWork::COfficeWork()
	: m_homeX(0.0f), m_homeY(0.0f), m_nLastThrowTime(0), m_nLastNoteTime(0), m_pMoneyGroup(nullptr), m_notes{},
	  m_nTarget(0), m_nBonus(-1), m_moveLeft(DEFAULT_MOVE), m_moveRight(DEFAULT_MOVE)
{
	m_type = TAG;
	for (irr::core::vector2d<float>& v : m_noteVel)
		v.set(0.0f, 0.0f);
	COfficeWork::Init();
}

COfficeWork::~COfficeWork()
{
	COfficeWork::Release();
}

bool COfficeWork::Init()
{
	CActor::Init();
	m_update = true;
	// Without the script function he starts with 0 hit points.
	const int hp = HasScriptFunction("actor_maxhp") ? GetMaxHPFromLua<int>("OFFICEWORK") : 0;
	m_maxHP = hp;
	SetHP(hp);
	m_nBonus = -1;
	RefreshLua();
	UpdateMoveRange();
	return true;
}

bool COfficeWork::Release()
{
	// The bundle must leave the physics world before it goes back to the pool, or physics would
	// keep an actor that the pool may hand out again. The pointer is then cleared, so the
	// destructor can call this again after an explicit Release.
	if (m_pMoneyGroup)
	{
		if (m_pMoneyGroup->m_bActive)
		{
			if (Physics* physics = LevelPhysics())
				physics->RemoveActor(m_pMoneyGroup);
			m_pMoneyGroup->InActivate();
		}
		if (CAttachActorManager* pool = Singleton<CAttachActorManager>::msSingleton)
			pool->ReleaseAttachActor(m_pMoneyGroup);
		m_pMoneyGroup = nullptr;
	}
	for (AnimObject2D*& note : m_notes)
	{
		// The notes, unlike the bundle, belong to the worker and are deleted here.
		delete note;
		note = nullptr;
	}
	// A dropped bonus goes with the level's bonus list.
	m_nBonus = -1;
	return true;
}

void COfficeWork::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "officework_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	OFFICEWORK_SPEED_X = getConfigValue<int>("OFFICEWORK_SPEED_X", table);
	OFFICEWORK_MONEY_MOVE_SPEED_X = getConfigValue<int>("OFFICEWORK_MONEY_MOVE_SPEED_X", table);
	OFFICEWORK_GRAVITY_Y = getConfigValue<int>("OFFICEWORK_GRAVITY_Y", table);
	OFFICEWORK_SHOOT_X = getConfigValue<int>("OFFICEWORK_SHOOT_X", table);
	OFFICEWORK_BACK_X = getConfigValue<int>("OFFICEWORK_BACK_X", table);
	OFFICEWORK_SHOOT_INTERVAL = getConfigValue<float>("OFFICEWORK_SHOOT_INTERVAL", table);
	OFFICEWORK_FLY_MONEY_INTERVAL = getConfigValue<float>("OFFICEWORK_FLY_MONEY_INTERVAL", table);
	OFFICEWORK_FLY_DISPERSE_DISTANCE = getConfigValue<int>("OFFICEWORK_FLY_DISPERSE_DISTANCE", table);
	OFFICEWORK_MONEY_DISPERSE_SPEED_X = getConfigValue<int>("OFFICEWORK_MONEY_DISPERSE_SPEED_X", table);
	OFFICEWORK_MONEY_DISPERSE_SPEED_Y = getConfigValue<int>("OFFICEWORK_MONEY_DISPERSE_SPEED_Y", table);
	OFFICEWORK_MONEY_RESISTANCE_X = getConfigValue<int>("OFFICEWORK_MONEY_RESISTANCE_X", table);
	OFFICEWORK_MONEY_RESISTANCE_Y = getConfigValue<int>("OFFICEWORK_MONEY_RESISTANCE_Y", table);
}

COfficeWork* COfficeWork::CastPointer(CStateMachine* machine)
{
	return CastByTag<COfficeWork>(machine, TAG);
}

void COfficeWork::UpdateMoveRange()
{
	// A 0 in the record means the default reach. The walking state uses the two members, since the
	// statics below hold just the values of whichever worker ran this last.
	m_moveLeft = m_params[LEFT_END] == 0 ? static_cast<int>(DEFAULT_MOVE) : m_params[LEFT_END];
	m_moveRight = m_params[RIGHT_END] == 0 ? static_cast<int>(DEFAULT_MOVE) : m_params[RIGHT_END];
	OFFICEWORK_MOVE_LEFT_X = m_moveLeft;
	OFFICEWORK_MOVE_RIGHT_X = m_moveRight;
}

bool COfficeWork::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	const char* sprite = GetActorSpriteFile(CLASS_ID_OFFICE_WORK);
	// Objects are made only where none exist, so a repeated load reuses them. After a failed load
	// they stay in place until Release gives them up.
	if (!m_pMoneyGroup)
	{
		m_pMoneyGroup = CAttachActorManager::GetSingletonPtr()->CreateAttachActor();
		m_pMoneyGroup->m_pOwner = this;
	}
	if (!m_pMoneyGroup->Load(sprite, true))
		return false;
	m_pMoneyGroup->InitActorColBox();
	for (AnimObject2D*& note : m_notes)
	{
		if (!note)
			note = new AnimObject2D();
		if (!note->Load(sprite, true))
			return false;
		note->SetAnimation(ANIM_NOTE, 1, true);
		note->m_update = true;
		// Notes stay hidden until the bundle sheds them or bursts.
		note->m_visible = false;
	}
	return true;
}

void COfficeWork::Reset()
{
	// The bonus list keeps its indices: the dropped bonus is hidden, never removed, so no other
	// pick-up of the level goes with it.
	if (m_nBonus >= 0)
		if (RunningLevel* level = Level())
			if (BonusManager* bonuses = level->GetBonusManager())
				if (m_nBonus < bonuses->GetDynamicBonusCount())
					bonuses->GetDynamicBonus(m_nBonus).state = 0;
	// Forgetting the index keeps a second Reset from hiding a bonus that is no longer his.
	m_nBonus = -1;
}

void COfficeWork::Draw()
{
	CActor::Draw();
	if (m_pMoneyGroup)
		m_pMoneyGroup->Draw();
	for (AnimObject2D* note : m_notes)
		if (note && note->m_visible)
			note->Draw();
}

void COfficeWork::Activate()
{
	// The bundle joins the physics world here but stays hidden. It takes part in hits only while
	// visible, which the throwing state arranges.
	if (m_pMoneyGroup)
	{
		m_pMoneyGroup->Activate();
		if (Physics* physics = LevelPhysics())
			physics->AddActor(m_pMoneyGroup);
		m_pMoneyGroup->SetAnimation(ANIM_MONEY, 1, true);
		m_pMoneyGroup->m_update = true;
		m_pMoneyGroup->m_visible = false;
		m_pMoneyGroup->m_autoAimMask = 0;
		m_pMoneyGroup->ChangeState(CActorInitState::GetSingletonPtr());
	}
	CActor::Activate();
	// The patrol is measured from this point, so it has to be stored before the walking state
	// begins.
	m_homeX = m_posX;
	m_homeY = m_posY;
	UpdateMoveRange();
	ChangeState(COfficeWorkStateInit::GetSingletonPtr());
}

void COfficeWork::InActivate()
{
	// Tests the active flag so that the physics registration made in Activate is undone once, even
	// if the worker is put to sleep twice.
	if (m_pMoneyGroup && m_pMoneyGroup->m_bActive)
	{
		m_pMoneyGroup->InActivate();
		if (Physics* physics = LevelPhysics())
			physics->RemoveActor(m_pMoneyGroup);
	}
	CActor::InActivate();
}

bool COfficeWork::CheckInActivate(float, float)
{
	// A dead worker goes at once. A living one stays awake while at least one hero is within both
	// limits; empty player slots are skipped, and with no hero present he sleeps.
	if (IsDead())
		return true;
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (CWormBase* hero = MainPlayer(i))
			if (std::fabs(hero->m_posX - m_posX) < AWAKE_X && std::fabs(hero->m_posY - m_posY) < AWAKE_Y)
				return false;
	return true;
}

void COfficeWork::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	if (pack.m_tag == MZ_TAG_HERO)
		playSound("SFX/LAUGH3");
}

void COfficeWork::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	// The current state may handle the contact first, and a true result ends the matter.
	if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
		if (state->CheckCollision(this, shape, contact))
			return;
	if (!contact || IsActorShape(shape) || contact->separation == 0.0f)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	// An upward normal, up to 60 degrees from the vertical, counts as ground. Box2D gives an
	// overlap as a negative separation: with n.Y = -1 and separation = -4 the new Y is 4 less,
	// which lifts him out of the floor. Steeper surfaces do not move him.
	if (n.Y <= -0.5f)
	{
		ResetVY();
		SetPosition(m_posX, m_posY - n.Y * contact->separation, 0.0f);
	}
	else
		SetPosition(m_posX, m_posY, 0.0f);
}

void COfficeWork::ReCalcTarget()
{
	int best = -1;
	for (int i = 0; i < MainPlayerCount(); ++i)
		if (CWormBase* hero = MainPlayer(i))
			if (best < 0 || hero->m_posX > MainPlayer(best)->m_posX)
				best = i;
	m_nTarget = best < 0 ? 0 : best;
}

float COfficeWork::TargetX()
{
	CWormBase* hero = MainPlayer(m_nTarget);
	// With no hero the distance becomes 0, which HeroInFront rejects because it is below the
	// minimum.
	return hero ? hero->m_posX : m_posX;
}

void COfficeWork::SetIfCanShoot(bool ready)
{
	// 0 means ready: a throw at game time 0 is stamped 1 so that it still waits its interval.
	const irr::u32 now = GameClockTime();
	m_nLastThrowTime = ready ? 0 : (now == 0 ? 1 : now);
}

bool COfficeWork::GetIfCanShoot()
{
	if (m_nLastThrowTime == 0)
		return true;
	// This query also changes state. After a throw at 5000 with an interval of 3000 it answers
	// false at 7999 and true at 8000, then clears the stamp, so it goes on answering true until
	// the next throw.
	if (static_cast<float>(GameClockTime() - m_nLastThrowTime) >= OFFICEWORK_SHOOT_INTERVAL)
	{
		m_nLastThrowTime = 0;
		return true;
	}
	return false;
}

bool COfficeWork::GetIfCanReturn()
{
	CWormBase* hero = MainPlayer(m_nTarget);
	// He does not turn on a hero who is still hurting or invincible. Otherwise the throw interval
	// decides, so he turns only when he could throw.
	if (hero && (hero->IsHurting() || hero->GetInvincibleTime() > 0.0f))
		return false;
	return GetIfCanShoot();
}

bool COfficeWork::IsCollisionWithHero(CActor* actor, CActor* hero)
{
	return actor && hero && actor->GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void COfficeWork::DisplayIon()
{
	RunningLevel* level = Level();
	BonusManager* bonuses = level ? level->GetBonusManager() : nullptr;
	// Without a level or bonus manager no bonus is dropped and the index keeps its value.
	if (!bonuses)
		return;
	stBonus bonus;
	bonus.classId = BONUS_CLASS;
	bonus.x = static_cast<int>(m_posX);
	bonus.y = static_cast<int>(m_posY + kBonusOffsetY);
	bonus.state = 1;
	// The index is kept so that Reset can hide this bonus later.
	m_nBonus = bonuses->AddDynamicBonus(bonus);
}

void COfficeWork::Walk(bool right)
{
	// Facing and speed are set together because the throw and the turn both read the facing. The
	// vertical speed is zeroed as well, and gravity builds it up again.
	SetFace2(right, true);
	SetV(right ? static_cast<float>(OFFICEWORK_SPEED_X) : -static_cast<float>(OFFICEWORK_SPEED_X), 0.0f);
}

void COfficeWork::Die()
{
	level_trace("level: office worker %d dies at (%d, %d)\n", m_ID, static_cast<int>(m_posX), static_cast<int>(m_posY));
	SetV(0.0f, 0.0f);
	// Clears the gravity set by the walking state, so the body stays where it died.
	SetA(0.0f, 0.0f);
	if (CEffect* effect = LevelEffect(CEffect::EFFECT_DIE))
		effect->Play(m_posX, m_posY, m_posZ, 0);
	DisplayIon();
	// Disabled before the hit points go: the kill credits no score, as the game has it.
	m_bDisabled = true;
	SetHP(0);
}

void COfficeWork::Update()
{
	CActor::Update();
	int touched = -1;
	// Read after the base update, so a bundle that becomes visible during it is tested in the same
	// frame.
	const bool groupShown = m_pMoneyGroup && m_pMoneyGroup->m_visible;
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		if (!hero)
			continue;
		if (IsCollisionWithHero(this, hero))
		{
			// Touching his body hurts too, and the target is chosen afresh afterwards.
			AttackHero(hero, this, ATTACK_KIND);
			ReCalcTarget();
		}
		// Only the first touching hero in player order is kept, so one bundle strikes one hero.
		if (touched < 0 && groupShown && IsCollisionWithHero(m_pMoneyGroup, hero))
			touched = i;
	}
	if (groupShown)
		UpdateMoneyGroup(touched);
	// Runs whether or not a bundle is in flight, since loose notes outlive it.
	UpdateMoney();
}

void COfficeWork::UpdateMoneyGroup(int touched)
{
	CAttachActor* group = m_pMoneyGroup;
	if (!group)
		return;
	if (touched < 0)
	{
		const irr::u32 now = GameClockTime();
		// Shedding starts once the bundle is further from the worker than the set distance. With
		// him at 500 and a distance of 300, it starts beyond 800. A stamp of 0 means no note has
		// fallen in this throw, so the first needs no wait.
		if (std::fabs(group->m_posX - m_posX) > static_cast<float>(OFFICEWORK_FLY_DISPERSE_DISTANCE) &&
			(m_nLastNoteTime == 0 || static_cast<float>(now - m_nLastNoteTime) >= OFFICEWORK_FLY_MONEY_INTERVAL))
		{
			// Stamped before a free slot is sought, so if the shedding slots are all in flight
			// this turn passes without a note.
			m_nLastNoteTime = now;
			for (int i = 0; i < FALLING_NOTES; ++i)
			{
				AnimObject2D* note = m_notes[i];
				if (!note || note->m_visible)
					continue;
				note->SetAnimation(ANIM_NOTE + Math::Rand() % 5, -1, true);
				note->SetPosition(group->m_posX, group->m_posY + kShedOffsetY, 0.0f);
				// A negative speed is upward: a remainder of 4 with a speed of 80 throws the note
				// up at 320.
				m_noteVel[i].set(0.0f, -static_cast<float>((Math::Rand() % 5) * OFFICEWORK_MONEY_DISPERSE_SPEED_Y));
				note->m_visible = true;
				// One note for each interval.
				break;
			}
		}
	}
	else
	{
		AttackHero(MainPlayer(touched), group, ATTACK_KIND);
		// Hiding the bundle ends its flight, so it cannot strike again on the next update.
		group->m_visible = false;
		group->SetV(0.0f, 0.0f);
		// The burst has its own slots after the shedding ones and takes them even if notes from an
		// earlier burst are still in view.
		for (int i = FALLING_NOTES; i < NOTES; ++i)
		{
			AnimObject2D* note = m_notes[i];
			if (!note)
				continue;
			note->SetAnimation(ANIM_NOTE + Math::Rand() % 3, -1, true);
			note->SetPosition(group->m_posX, group->m_posY + kBurstOffsetY, 0.0f);
			// Remainders 0 to 9 become -5 to 4, so with a speed of 80 the notes scatter between
			// -400 and 320.
			const float vx = static_cast<float>((Math::Rand() % 10 - 5) * OFFICEWORK_MONEY_DISPERSE_SPEED_X);
			m_noteVel[i].set(vx, -static_cast<float>((Math::Rand() % 5) * OFFICEWORK_MONEY_DISPERSE_SPEED_Y));
			note->m_visible = true;
		}
	}
	// These are world limits, not view limits: the bundle may fly on out of sight until it passes
	// one of them.
	if (group->m_visible && (group->m_posX <= MONEY_MIN_X || group->m_posX > MONEY_MAX_X))
		group->m_visible = false;
	group->Update();
}

void COfficeWork::UpdateMoney()
{
	const float ms = static_cast<float>(GameClockStep());
	const float t = ms / 1000.0f;
	RunningLevel* level = Level();
	// Without a level the view is taken to be centred on 0, 0.
	const float camX = level ? level->m_camera.m_x : 0.0f, camY = level ? level->m_camera.m_y : 0.0f;
	// The notes borrow the worker's collision box as their size for the view test below.
	const irr::core::rect<irr::s32> box = GetActorColBox();
	for (int i = 0; i < NOTES; ++i)
	{
		AnimObject2D* note = m_notes[i];
		if (!note)
			continue;
		if (note->m_visible)
		{
			const irr::core::vector2d<float> v = m_noteVel[i];
			float vx = v.X;
			// Sideways speed is braked towards 0 and clamped there, so a note never turns back. In
			// a step of 0.1 s at 800, a speed of 320 drops to 240 and a speed of 50 to 0.
			const float slow = t * static_cast<float>(OFFICEWORK_MONEY_RESISTANCE_X);
			if (vx > 0.0f)
				vx = vx - slow > 0.0f ? vx - slow : 0.0f;
			else if (vx < 0.0f)
				vx = vx + slow < 0.0f ? vx + slow : 0.0f;
			// Despite its name this value acts as a downward pull: a note rising at 320 slows to
			// 270 after 0.1 s at 500.
			const float vy = v.Y + t * static_cast<float>(OFFICEWORK_MONEY_RESISTANCE_Y);
			m_noteVel[i].set(vx, vy);
			// Moves by the mean of the old and new speed, which keeps the path much the same at
			// other frame rates. From 320 to 240 over 0.1 s it moves 28.
			const float x = note->m_posX + t * (v.X + vx) / 2.0f;
			const float y = note->m_posY + t * (v.Y + vy) / 2.0f;
			const int dx = static_cast<int>(x - camX), dy = static_cast<int>(y - camY);
			const irr::core::rect<irr::s32> r(box.UpperLeftCorner.X + dx, box.UpperLeftCorner.Y + dy,
				box.LowerRightCorner.X + dx, box.LowerRightCorner.Y + dy);
			// The whole box must be outside. If it reached 40 to each side, a note would be
			// dropped on the right once its centre was more than 860 from the camera.
			if (r.LowerRightCorner.X < kNoteLeft || r.UpperLeftCorner.X > kNoteRight || r.LowerRightCorner.Y < kNoteTop ||
				r.UpperLeftCorner.Y > kNoteBottom)
			{
				// The view moving on past a note (the hero running by) drops it off a side.
				if (r.LowerRightCorner.X < kNoteLeft || r.UpperLeftCorner.X > kNoteRight)
					level_trace("level: office worker %d's note leaves the view on the %s at (%d, %d)\n", m_ID,
						r.LowerRightCorner.X < kNoteLeft ? "left" : "right", static_cast<int>(x), static_cast<int>(y));
				// Hiding the note also frees its slot for shedding.
				note->m_visible = false;
			}
			else
				note->SetPosition(x, y, 0.0f);
		}
		note->Update(ms);
	}
}

// ---------------------------------------------------------------------------------------------

COfficeWorkStateInit::COfficeWorkStateInit()
{
	AddCheck(ChangeState2Shoot);
	AddCheck(WalkChangeState2Hurt);
}

void COfficeWorkStateInit::Enter(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	w->ReCalcTarget();
	w->SetAnimation(COfficeWork::ANIM_WALK, -1, true);
	// He keeps the way he was facing, so after a throw he walks on in the same direction.
	w->Walk(w->IsFace2Right());
	w->SetA(0.0f, static_cast<float>(COfficeWork::OFFICEWORK_GRAVITY_Y));
}

void COfficeWorkStateInit::Update(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	const float X = w->m_posX;
	// With home at 1000 and a left reach of 200, he is sent right at 800 or less. The test repeats
	// each update while he is beyond the end, which does no harm.
	if (X <= w->m_homeX - static_cast<float>(w->m_moveLeft))
		w->Walk(true);
	if (X >= w->m_homeX + static_cast<float>(w->m_moveRight))
		w->Walk(false);
	if (w->GetIfCanReturn())
	{
		const float H = w->TargetX();
		const float back = static_cast<float>(COfficeWork::OFFICEWORK_BACK_X);
		// The hero close behind him: he turns round to face him.
		const bool behindLeft = X > H && w->IsFace2Right() && X - H < back;
		const bool behindRight = X < H && !w->IsFace2Right() && H - X < back;
		if (behindLeft || behindRight)
		{
			level_trace("level: office worker %d turns back to the hero behind him on his %s\n", w->m_ID,
				behindRight ? "right" : "left");
			// The flag doubles as the direction: facing right at 1000 with the hero at 800,
			// behindRight is false and he walks left. This follows the patrol tests, so a hero
			// close behind him outweighs the end of the patrol.
			w->Walk(behindRight);
		}
	}
	CActorState::Update(machine);
}

void COfficeWorkStateInit::Exit(CStateMachine*) {}

COfficeWorkStateShoot::COfficeWorkStateShoot()
{
	AddCheck(ShootChangeState2Init);
	AddCheck(ShootChangeState2Hurt);
}

void COfficeWorkStateShoot::Enter(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	// The interval is counted from the start of the throw, not from the moment the bundle leaves
	// his hand.
	w->SetIfCanShoot(false);
	w->SetAnimation(COfficeWork::ANIM_THROW, 1, true);
	w->SetV(0.0f, 0.0f);
	// Lets the new bundle drop its first note as soon as it is far enough away.
	w->m_nLastNoteTime = 0;
	w->playSound("SFX/PAPER");
}

void COfficeWorkStateShoot::Update(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	// A lash does not stop his throw (a shot does, ShootChangeState2Hurt).
	if (w->HasAttacker() && w->m_attacker.m_kind == kWhip)
		level_trace("level: office worker %d throws on through a lash\n", w->m_ID);
	CAttachActor* group = w->m_pMoneyGroup;
	// Holds the bundle at his hand for as long as this frame lasts; it flies free once the frame
	// has passed. A shot that interrupts him earlier means no bundle appears.
	if (group && w->m_anim == COfficeWork::ANIM_THROW && w->m_aframe == kThrowFrame)
	{
		const bool right = w->IsFace2Right();
		group->SetAnimation(COfficeWork::ANIM_MONEY, -1, true);
		// Facing left at 1000, he releases it at 920, and 20 above his own Y.
		group->SetPosition(right ? w->m_posX + kThrowOffsetX : w->m_posX - kThrowOffsetX, w->m_posY + kThrowOffsetY, 0.0f);
		const float speed = static_cast<float>(COfficeWork::OFFICEWORK_MONEY_MOVE_SPEED_X);
		// Only its speed tells the way: the bundle is drawn as it is whichever way it flies.
		group->SetV(right ? speed : -speed, 0.0f);
		group->m_visible = true;
	}
	CActorState::Update(machine);
}

void COfficeWorkStateShoot::Exit(CStateMachine*) {}

COfficeWorkStateHurt::COfficeWorkStateHurt()
{
	AddCheck(HurtChangeState2Init);
}

void COfficeWorkStateHurt::Enter(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	const AttackerInfo& attack = w->m_attacker;
	// A shot that meets him as he throws his money stops the throw with its own picture.
	const bool throwing = w->GetPreviousState() == COfficeWorkStateShoot::GetSingletonPtr();
	level_trace("level: office worker %d hit by attack kind %d%s\n", w->m_ID, attack.m_kind, throwing ? " as he throws" : "");
	// He turns to face whoever struck him; without an attacker he keeps his facing.
	if (attack.m_pAttacker)
		w->SetFace2(w->m_posX < attack.m_pAttacker->m_posX, true);
	switch (attack.m_kind)
	{
	case kWhip:
		w->SetAnimation(COfficeWork::ANIM_DAZED, 1, true);
		w->playSound("SFX/WORMHOP");
		Game::SetAchievementWhipBanker(0);
		break;
	case kPlasma:
		w->Die();
		break;
	default:
		// The gun, and any other blow (the body attack), stuns it as the gun does.
		w->SetAnimation(throwing ? COfficeWork::ANIM_SHOT_THROWING : COfficeWork::ANIM_SHOT, 1, true);
		break;
	}
	w->SetV(0.0f, 0.0f);
	// Being hit cancels the wait, so he may throw as soon as he recovers.
	w->SetIfCanShoot(true);
}

void COfficeWorkStateHurt::Update(CStateMachine* machine)
{
	COfficeWork* w = Worker(machine);
	if (w->m_anim == COfficeWork::ANIM_DAZED && w->m_aframe == kDazeSoundFrame)
		PlayOneShot("SFX/WORMHOP");
	// The interrupted throw plays its own picture first and then the common stagger, whose end
	// HurtChangeState2Init waits for. Until then neither branch below applies to a further blow.
	if (w->m_anim == COfficeWork::ANIM_SHOT_THROWING && w->HasEnded())
		w->SetAnimation(COfficeWork::ANIM_SHOT, 1, true);
	if (w->HasAttacker() && !w->IsDead())
	{
		const AttackerInfo& attack = w->m_attacker;
		if (w->m_anim == COfficeWork::ANIM_SHOT && !w->HasEnded())
		{
			if (attack.m_pAttacker)
				w->SetFace2(w->m_posX < attack.m_pAttacker->m_posX, true);
			// A lash while he staggers from a shot dazes him; another shot stuns him anew.
			if (attack.m_kind == kWhip)
				level_trace("level: office worker %d lashed while stunned, dazed\n", w->m_ID);
			// The animation starts again from its beginning, so each further shot prolongs the
			// stagger.
			w->SetAnimation(attack.m_kind == kWhip ? COfficeWork::ANIM_DAZED : COfficeWork::ANIM_SHOT, 1, true);
		}
		else if (w->m_anim == COfficeWork::ANIM_DAZED && !w->HasEnded() && attack.m_kind != kWhip)
		{
			// Any blow but the whip kills him while he is dazed, so a lash followed by a shot is a
			// way to finish him.
			w->playSound("SFX/CRASH2");
			w->Die();
		}
	}
	CActorState::Update(machine);
}

void COfficeWorkStateHurt::Exit(CStateMachine*) {}
