/*
 * Runs a boss that answers hits by spitting from a fixed pool of exudants and rearranges the level
 * when it dies. LoadRes builds the pool; Attack gives each drop its speed and starts a launch
 * clock, and CheckActivate releases the drops as their delays pass. The maggot itself draws,
 * updates and retires them and adds them to the physics, so they depend on its calls. The idle
 * state takes damage and chooses between hurt and dead; after the final spread CheckInActivate
 * sets m_bBurstOver, which lets the dead state remove the maggot.
 */
#include "CMaggot.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CEffect.h"
#include "CExudant.h"
#include "CLucencyWall.h"
#include "CMaggotPlatform.h"
#include "CTrigger.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Lightning.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

#include <cstdlib>

using namespace ActorFamily;

// Delays count from Attack, in the units of GameClockStep. The last entry has to stay the largest,
// because CheckActivate ends the launch by comparing with it alone.
const irr::u32 CMaggot::LAUNCH_DELAY[CMaggot::EXUDANTS] = {60, 120, 180, 240, 280, 320, 360, 400};
float CMaggot::MAGGOT_HURT_TIME = 0.0f;
float CMaggot::MAGGOT_ATTACK_RANGE = 0.0f;

namespace
{

enum
{
	CLASS_ID_VULNUS = 70,
	CLASS_ID_QUEEN = 72,
	CLASS_ID_QUEEN_PLATFORM = 73
};

Physics* LevelPhysics()
{
	return Singleton<Physics>::GetSingletonPtr();
}

//! A whole-pixel draw in [0, n), or 0 when the range holds less than one pixel (the tuning's ranges
//! are at least 1 px/s; a missing table would otherwise divide by zero).
int DrawBelow(float range)
{
	const int n = static_cast<int>(range);
	return n >= 1 ? Math::Rand() % n : 0;
}

} // namespace

CMaggot::CMaggot()
	: m_fHurtTime(0.0f), m_bGroundBounce(true), m_uTime(0), m_uLaunchTime(0), m_bLaunching(false), m_bFinalBurst(false),
	  m_bBurstOver(false)
{
	m_type = TAG;
	for (CExudant*& drop : m_apExudants)
		drop = nullptr;
}

CMaggot::~CMaggot()
{
	CMaggot::Release();
}

CMaggot* CMaggot::CastPointer(CStateMachine* machine)
{
	return CastByTag<CMaggot>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CMaggot::Init(const short* record)
{
	const bool loaded = LoadRecordFacing(this, record);
	Init();
	return loaded;
}

bool CMaggot::Init()
{
	ResetStill(this);
	return true;
}

// Pointers are cleared after deletion, so the destructor can call this after an earlier Release,
// and LoadRes can fill the pool again.
bool CMaggot::Release()
{
	for (CExudant*& drop : m_apExudants)
	{
		delete drop;
		drop = nullptr;
	}
	return true;
}

void CMaggot::RefreshLua()
{
	RefreshMaxHP("MAGGOT");

	static bool bLoaded = false;
	const char* table = "maggot_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	MAGGOT_HURT_TIME = getConfigValue<float>("MAGGOT_HURT_TIME", table);
	MAGGOT_ATTACK_RANGE = getConfigValue<float>("MAGGOT_ATTACK_RANGE", table);
}

bool CMaggot::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	short record[ACTOR_RECORD_SIZE];
	CExudant::BuildPoolRecord(this, CExudant::CLASS_ID_EXUDANT, record);
	for (int i = 0; i < EXUDANTS; ++i)
	{
		// The factory loads twice (the record's Init, then LoadRes): the exudants are made once.
		if (m_apExudants[i])
			continue;
		CExudant* drop = new CExudant();
		if (!drop->Init(record))
		{
			delete drop;
			return false;
		}
		// Even slots get kind 0 and odd slots kind 1, so a volley mixes the two until the final
		// spread makes them all venom.
		drop->m_nKind = i & 1;
		drop->m_bDisabled = true;
		drop->m_uLaunchDelay = LAUNCH_DELAY[i];
		m_apExudants[i] = drop;
	}
	return true;
}

void CMaggot::Reset()
{
	m_vel.set(0.0f, 0.0f);
	m_acc.set(0.0f, 0.0f);
	m_bFaceRight = false;
	m_bLinePhysics = false;
	m_bReappear = true;
}

void CMaggot::ResetActorState()
{
	ChangeState(CMaggotStateInit::GetSingletonPtr());
}

void CMaggot::Draw()
{
	for (CExudant* drop : m_apExudants)
		if (drop && drop->m_bActive)
			drop->Draw();
	CActor::Draw();
}

void CMaggot::Update()
{
	m_uTime += GameClockStep();
	for (CExudant* drop : m_apExudants)
		if (drop && drop->m_bActive)
			drop->Update();
	CActor::Update();
}

void CMaggot::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	// The cast is not checked at run time, so every state given to the maggot must derive from
	// CActorState.
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (IsActorShape(shape) || contact->separation == 0.0f || !m_bGroundBounce)
		return;
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	const float s = contact->separation;
	// One bounce at half the falling speed: 400 down becomes 200 up. Clearing m_bGroundBounce
	// below then shuts out later contacts.
	SetV(0.0f, -0.5f * m_vel.Y);
	SetA(0.0f, 2000.0f);
	SetPosition(m_posX + n.X * s, m_posY + n.Y * s, 0.0f);
	m_bGroundBounce = false;
}

void CMaggot::Activate()
{
	CActor::Activate();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CMaggotStateInit::GetSingletonPtr());
}

bool CMaggot::CheckActivate(float camX, float camY)
{
	// While the maggot lives, bound triggers other than boss ones are held off. Once it is dead,
	// Destroy is applied again on each call and switches those on and the boss ones off.
	if (IsDead())
		Destroy();
	else
		for (BoundTrigger& bound : m_bandTriggers)
			if (bound.trigger && bound.trigger->m_type != CTrigger::TYPE_BOSS)
				bound.trigger->SetActive(false);
	if (m_bLaunching)
	{
		const irr::u32 elapsed = m_uTime - m_uLaunchTime;
		for (CExudant* drop : m_apExudants)
		{
			// A drop waits until its delay has passed: at an elapsed time of 130 the first two,
			// with 60 and 120, may go, and the third, with 180, is skipped.
			if (!drop || !drop->CheckActivate(camX, camY) || drop->m_bActive || elapsed < drop->m_uLaunchDelay)
				continue;
			drop->InitActorColBox();
			drop->Activate();
			if (Physics* physics = LevelPhysics())
				physics->AddActor(drop);
		}
		// The test follows the loop, so a step that jumps past 400 still gives the last drop its
		// turn before the launch closes.
		if (elapsed > LAUNCH_DELAY[EXUDANTS - 1])
			m_bLaunching = false;
	}
	return CActor::CheckActivate(camX, camY);
}

bool CMaggot::CheckInActivate(float camX, float camY)
{
	bool allGone = true;
	for (CExudant* drop : m_apExudants)
	{
		if (!drop)
			continue;
		if (drop->CheckInActivate(camX, camY))
		{
			if (drop->m_bActive)
			{
				drop->InActivate();
				if (Physics* physics = LevelPhysics())
					physics->RemoveActor(drop);
			}
		}
		else
			allGone = false;
	}
	// Only the final spread ends this way; after an ordinary volley m_bFinalBurst is false and
	// nothing is marked.
	if (allGone && m_bFinalBurst)
	{
		m_bFinalBurst = false;
		m_bBurstOver = true;
	}
	return CActor::CheckInActivate(camX, camY);
}

bool CMaggot::CheckAttack()
{
	if (!HasAttacker())
		return false;
	SetHP(m_HP - m_attacker.m_damage);
	level_trace("level: maggot %d hit by attack kind %d, %d hit points left\n", m_ID, m_attacker.m_kind, GetHP());
	if (CEffect* effect = LevelEffect(CEffect::EFFECT_MAGGOT_SHOOT))
		effect->Play(m_posX, m_posY, 0.0f, 0);
	playSound("SFX/BLACKMONSTER", true, false, false, 0);
	return true;
}

void CMaggot::Attack(bool finalSpread)
{
	m_bFinalBurst = finalSpread;
	for (CExudant* drop : m_apExudants)
	{
		if (!drop)
			continue;
		float vx = 0.0f;
		if (finalSpread)
		{
			drop->m_nKind = CExudant::KIND_VENOM;
			const float x2 = CExudant::EXUDANT_VENOM_SPEED_X2;
			// The draw covers both sides: with x2 at 300 it gives whole speeds from -300 to 299.
			vx = -x2 + static_cast<float>(DrawBelow(2.0f * x2));
		}
		else
		{
			// Venom flies at the eggs' speeds and eggs at the venom's.
			const bool egg = drop->m_nKind != CExudant::KIND_VENOM;
			const float lo = egg ? CExudant::EXUDANT_VENOM_SPEED_X1 : CExudant::EXUDANT_EGG_SPEED_X1;
			const float hi = egg ? CExudant::EXUDANT_VENOM_SPEED_X2 : CExudant::EXUDANT_EGG_SPEED_X2;
			// With limits of 100 and 250 the speed falls between 100 and 249, and it is negated
			// when the maggot faces left.
			vx = lo + static_cast<float>(DrawBelow(hi - lo));
			if (!m_bFaceRight)
				vx = -vx;
		}
		drop->Launch(m_initPos.X, m_initPos.Y, vx, 0.0f, CExudant::EXUDANT_ACCELERATE_Y);
	}
	PlayOneShot("SFX/BUBBLES3");
	level_trace(finalSpread ? "level: maggot %d spits its last spread\n" : "level: maggot %d spits a volley\n", m_ID);
	m_bLaunching = true;
	m_uLaunchTime = m_uTime;
}

void CMaggot::Destroy()
{
	RunningLevel* level = Level();
	if (!level)
		return;
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
	{
		CActor* actor = level->m_actors[i];
		// Destroy runs on entering the dead state and again from CheckActivate, so the cases set
		// definite values instead of toggling.
		switch (actor->m_classID)
		{
		case CMaggotPlatform::CLASS_ID_MAGGOT_PLATFORM:
			actor->SetHP(0);
			break;
		case CLASS_ID_VULNUS:
		case CLASS_ID_QUEEN_PLATFORM:
			actor->m_bDisabled = false;
			break;
		case CLASS_ID_QUEEN:
			// A queen with hit points left keeps them; only one at 0 or below is filled up.
			if (actor->GetHP() <= 0)
				actor->SetHP(actor->GetMaxHP());
			break;
		case CLucencyWall::CLASS_ID_LUCENCY_WALL:
			actor->m_bDisabled = true;
			break;
		case CSlidePlatform::CLASS_ID_SLIDE_PLATFORM:
			if (CSlidePlatform* slide = dynamic_cast<CSlidePlatform*>(actor))
				slide->Reveal();
			break;
		default:
			break;
		}
	}
	for (BoundTrigger& bound : m_bandTriggers)
		if (bound.trigger)
			bound.trigger->SetActive(bound.trigger->m_type != CTrigger::TYPE_BOSS);
	if (level->m_pLightning)
		level->m_pLightning->m_bAlternateColours = true;
}

// States

namespace
{

CState* InitCheck(CStateMachine*)
{
	return CMaggotStateIdle::GetSingletonPtr();
}

CState* IdleCheck(CStateMachine* machine)
{
	CMaggot* maggot = CMaggot::CastPointer(machine);
	CWormBase* hero = MainPlayer(0);
	// The hero is tested first because CheckAttack has effects of its own: it takes hit points and
	// plays the effect and sound.
	if (!hero || !maggot->CheckAttack())
		return nullptr;
	// Death comes before the range and kind tests, so a killing hit counts even from close up or
	// with kind 0.
	if (maggot->GetHP() <= 0)
		return CMaggotStateDead::GetSingletonPtr();
	const float d = hero->m_posX - maggot->m_posX;
	// A hero closer than the range deals damage without provoking a volley. With a range of 200, a
	// distance of 199.9 is cut to 199 and counts as close, while 200 does not.
	if (static_cast<float>(std::abs(static_cast<int>(d))) < CMaggot::MAGGOT_ATTACK_RANGE)
		return nullptr;
	if (maggot->GetAttackerInfo(0).m_kind == 0)
		return nullptr;
	// The turn comes before the state change, since Attack reads m_bFaceRight for the volley's
	// direction as the hurt state is entered.
	maggot->SetFace2(d > 0.0f, true);
	return CMaggotStateHurt::GetSingletonPtr();
}

CState* HurtCheck(CStateMachine* machine)
{
	return CMaggot::CastPointer(machine)->m_fHurtTime >= CMaggot::MAGGOT_HURT_TIME ? CMaggotStateIdle::GetSingletonPtr()
																				   : nullptr;
}

} // namespace

CMaggotStateInit::CMaggotStateInit()
{
	AddCheck(InitCheck);
}

void CMaggotStateInit::Enter(CStateMachine* machine)
{
	CMaggot::CastPointer(machine)->SetV(0.0f, 0.0f);
}

void CMaggotStateInit::Update(CStateMachine*) {}
void CMaggotStateInit::Exit(CStateMachine*) {}

CMaggotStateIdle::CMaggotStateIdle()
{
	AddCheck(IdleCheck);
}

void CMaggotStateIdle::Enter(CStateMachine* machine)
{
	CMaggot::CastPointer(machine)->SetAnimation(CMaggot::ANIM_WAIT, -1, true);
}

void CMaggotStateIdle::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CMaggotStateIdle::Exit(CStateMachine*) {}

CMaggotStateHurt::CMaggotStateHurt()
{
	AddCheck(HurtCheck);
}

void CMaggotStateHurt::Enter(CStateMachine* machine)
{
	CMaggot* maggot = CMaggot::CastPointer(machine);
	maggot->SetAnimation(CMaggot::ANIM_HIT, 1, true);
	maggot->m_fHurtTime = 0.0f;
	if (MainPlayer(0))
		maggot->Attack(false);
}

void CMaggotStateHurt::Update(CStateMachine* machine)
{
	CMaggot::CastPointer(machine)->m_fHurtTime += static_cast<float>(GameClockStep());
	CActorState::Update(machine);
}

void CMaggotStateHurt::Exit(CStateMachine* machine)
{
	// The hurt state does not call CheckAttack, so a hit that lands during it costs no hit points,
	// and clearing the info keeps the idle state from counting it afterwards.
	CMaggot::CastPointer(machine)->CleanAttackerInfo();
}

CMaggotStateDead::CMaggotStateDead() {}

void CMaggotStateDead::Enter(CStateMachine* machine)
{
	CMaggot* maggot = CMaggot::CastPointer(machine);
	maggot->SetAnimation(CMaggot::ANIM_WAIT, -1, true);
	maggot->Attack(true);
	maggot->Destroy();
}

void CMaggotStateDead::Update(CStateMachine* machine)
{
	CMaggot* maggot = CMaggot::CastPointer(machine);
	// The drops rely on the maggot's own Update and Draw, so it stays in play until the last of
	// them has gone.
	if (maggot->m_bBurstOver)
	{
		maggot->m_bDisabled = true;
		maggot->m_visible = false;
	}
	CActorState::Update(machine);
}

void CMaggotStateDead::Exit(CStateMachine* machine)
{
	CMaggot::CastPointer(machine)->CleanAttackerInfo();
	Game::SaveGameAchievement(0, CMaggot::ACHIEVEMENT, -1, -1, true, false);
}
