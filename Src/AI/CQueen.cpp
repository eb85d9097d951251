/*
 * Drives a boss as a state machine: the Init state waits while she has no hit points, then Idle,
 * Prepare and Hatch follow each other in a loop, and a hit in any of these three leads to Hurt or
 * Dead. Dead starts the venom shower, but the camera tests run it: CheckActivate releases the
 * drops one by one, and CheckInActivate notes when all have left the view. Dead waits for that
 * note, m_bBloodDone, before it ends the fight, so both tests must go on being called while she
 * dies.
 */
#include "CQueen.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "ActorFamilyInit.h"
#include "CExudant.h"
#include "CQueenPlatform.h"
#include "CSoundManager.h"
#include "CSwarm.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "RunningLevel.h"

using namespace ActorFamily;

// The delays must stay in ascending order, because CheckActivate takes the last one as the end of
// the shower. LoadRes makes one drop for each entry.
const int CQueen::SHOWER_DELAY[CQueen::DROPS] = {60, 120, 180, 240, 280, 320, 360, 400};
// Until RefreshLua has read the table, these zeros would make Idle wait no time at all and Init
// create no swarm slots.
float CQueen::QUEEN_INTERVAL = 0.0f;
int CQueen::QUEEN_MAX_SWARM = 0;
float CQueen::QUEEN_HURT_TIME = 0.0f;
float CQueen::QUEEN_PREPARE_MIN = 0.0f;
float CQueen::QUEEN_PREPARE_MAX = 0.0f;

namespace
{

//! lo plus a whole-pixel draw below hi - lo; lo alone when the range holds less than one pixel
//! (the compiled-in tuning is 0: the draw would divide by zero).
float DrawFrom(float lo, float hi)
{
	const int n = static_cast<int>(hi - lo);
	// With lo -300 and hi 300, n is 600 and the remainder stays below 600, so hi itself is never
	// returned.
	return n >= 1 ? static_cast<float>(Math::Rand() % n) + lo : lo;
}

} // namespace

CQueen::CQueen()
	: m_fStateTime(0.0f), m_bFirstLanding(true), m_nElapsed(0), m_fPrepareTime(0.0f), m_bBloodRunning(false),
	  m_bBloodShown(false), m_bBloodDone(false), m_nBloodStart(0)
{
	m_type = TAG;
}

CQueen::~CQueen()
{
	CQueen::Release();
}

CQueen* CQueen::CastPointer(CStateMachine* machine)
{
	return CastByTag<CQueen>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CQueen::Init(const short* record)
{
	// The result is kept and returned only after Init has run, so she is set still and without hit
	// points even when the record fails to load.
	const bool loaded = LoadRecordFacing(this, record);
	Init();
	return loaded;
}

bool CQueen::Init()
{
	ResetStill(this);
	// Slots are made only while the list is empty, so a second Init keeps the swarms already
	// there, and a negative tuning value counts as 0. New slots are null, and CanHatch and Hatch
	// assert that none is, so the pool must be filled before the fight starts.
	if (m_children.empty())
		m_children.resize(static_cast<size_t>(QUEEN_MAX_SWARM > 0 ? QUEEN_MAX_SWARM : 0), nullptr);
	// The fight begins when the maggot's death gives her her maximum.
	SetHP(0);
	return true;
}

bool CQueen::Release()
{
	// Only the pointers go here, while the drops below are deleted. Both lists end empty, so the
	// destructor can call this again after an earlier Release.
	m_children.clear();
	for (CExudant* drop : m_aExudants)
		delete drop;
	m_aExudants.clear();
	return true;
}

void CQueen::RefreshLua()
{
	RefreshMaxHP("QUEEN");

	// The flag and the tuning values are static: one read serves all queens.
	static bool bLoaded = false;
	const char* table = "queen_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	QUEEN_INTERVAL = getConfigValue<float>("QUEEN_INTERVAL", table);
	QUEEN_MAX_SWARM = getConfigValue<int>("QUEEN_MAX_SWARM", table);
	QUEEN_HURT_TIME = getConfigValue<float>("QUEEN_HURT_TIME", table);
	QUEEN_PREPARE_MIN = getConfigValue<float>("QUEEN_PREPARE_MIN", table);
	QUEEN_PREPARE_MAX = getConfigValue<float>("QUEEN_PREPARE_MAX", table);
}

bool CQueen::LoadRes()
{
	if (!CActor::LoadRes())
		return false;
	// The factory loads twice (the record's Init, then LoadRes): the pools are built once.
	if (!CSwarm::FillPool(this))
		return false;
	if (!m_aExudants.empty())
		return true;
	short record[ACTOR_RECORD_SIZE];
	CExudant::BuildPoolRecord(this, CExudant::CLASS_ID_EXUDANT, record);
	for (int delay : SHOWER_DELAY)
	{
		CExudant* drop = new CExudant();
		if (!drop->Init(record))
		{
			// This drop is not in the list yet, so Release would not find it; the drops already
			// pushed stay there for Release to delete.
			delete drop;
			return false;
		}
		drop->m_nKind = CExudant::KIND_VENOM;
		drop->m_bDisabled = true;
		drop->m_uLaunchDelay = static_cast<irr::u32>(delay);
		m_aExudants.push_back(drop);
	}
	return true;
}

void CQueen::Reset()
{
	// Asked before the base reset, which may refill her hit points; setting them to 0 afterwards
	// undoes that. A queen whose fight has not begun also counts as dead here, so a reset does not
	// wake her.
	const bool dead = IsDead();
	CActor::Reset();
	if (dead)
		SetHP(0);
}

void CQueen::ResetActorState()
{
	ChangeState(CQueenStateInit::GetSingletonPtr());
}

void CQueen::Update()
{
	// Her own clock in ms, which runs only while she is updated. The delays of the shower are
	// measured on it.
	m_nElapsed += static_cast<int>(GameClockStep());
	for (CExudant* drop : m_aExudants)
		if (drop->m_bActive)
			drop->Update();
	CActor::Update();
}

void CQueen::Draw()
{
	for (CExudant* drop : m_aExudants)
		if (drop->m_bActive)
			drop->Draw();
	CActor::Draw();
}

// The current state is offered the contact first, and nothing more happens if it takes it.
// Otherwise contacts with actors and those of zero separation are dropped, and what remains is
// level geometry: the first such contact makes her bounce, later ones hold her.
void CQueen::CheckCollision(b2Fixture* shape, const ContactPoint* contact)
{
	CState* state = GetCurrentState();
	if (state && static_cast<CActorState*>(state)->CheckCollision(this, shape, contact))
		return;
	if (IsActorShape(shape) || contact->separation == 0.0f)
		return;
	// The normal points from the surface toward her and y grows downward, so ground beneath her
	// gives a y near -1. A wall gives a y near 0 and must not end her fall.
	const irr::core::vector2d<float> n = NormalTowardActor(shape, contact);
	if (!m_bFirstLanding)
	{
		// After her one bounce the ground holds her: she would otherwise sink out of the level
		// under the landing's acceleration.
		if (PushOutOfGeometry(this, shape, contact) && n.Y < -0.5f)
			SetA(0.0f, 0.0f);
		return;
	}
	const float s = contact->separation;
	if (n.Y >= -2.0f)
	{
		// A fall at 600 becomes a rise at 300, and the acceleration of 2000 then brings her down
		// again.
		SetV(0.0f, -0.5f * m_vel.Y);
		SetA(0.0f, 2000.0f);
	}
	SetPosition(m_posX + n.X * s, m_posY + n.Y * s, 0.0f);
	m_bFirstLanding = false;
}

// Hit points are left alone on purpose: filling them here would let InitCheck start the fight as
// soon as she came into view. m_bFirstLanding is not restored either, so a queen that has bounced
// once does not bounce on a later activation.
void CQueen::Activate()
{
	m_bActive = true;
	SetPosition(m_initPos.X, m_initPos.Y, 0.0f);
	m_bFaceRight = m_bInitFaceRight;
	SetCurrentFrameID(m_initFrame);
	SetAnimation(m_initAnim, -1, true);
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	m_update = true;
	m_visible = true;
	CleanAttackerInfo();
	m_drawFlags = m_bFaceRight ? ASprite::FLAG_FLIP_X : 0;
	ChangeState(CQueenStateInit::GetSingletonPtr());
}

bool CQueen::CheckActivate(float camX, float camY)
{
	if (m_bBloodRunning)
	{
		// Time since the latest ShowLastBlood. At t = 130 the drops with delays 60 and 120 may
		// wake if their own test agrees, while the one with 180 still waits.
		const int t = m_nElapsed - m_nBloodStart;
		for (CExudant* drop : m_aExudants)
		{
			if (drop->CheckActivate(camX, camY) && !drop->m_bActive && static_cast<int>(drop->m_uLaunchDelay) <= t)
				WakeMember(drop);
		}
		// Tested after the loop, so the frame that first passes 400 ms still offers every sleeping
		// drop its release, however long that frame was.
		if (SHOWER_DELAY[DROPS - 1] < t)
			m_bBloodRunning = false;
	}
	return CActor::CheckActivate(camX, camY);
}

bool CQueen::CheckInActivate(float camX, float camY)
{
	// One drop still in view is enough to clear this. The flag counts only after a shower has been
	// started, since m_bBloodShown is false before that.
	bool allGone = true;
	for (CExudant* drop : m_aExudants)
	{
		if (!drop->CheckInActivate(camX, camY))
		{
			allGone = false;
			continue;
		}
		if (drop->m_bActive)
			SleepMember(drop);
	}
	if (allGone && m_bBloodShown)
	{
		m_bBloodShown = false;
		m_bBloodDone = true;
	}
	return CActor::CheckInActivate(camX, camY);
}

// Only the first attacker of the frame costs hit points. The hit stays recorded until Hurt or Dead
// is left, and neither state calls this, so blows that land meanwhile do no damage.
bool CQueen::CheckAttack()
{
	if (!HasAttacker())
		return false;
	SetHP(m_HP - GetAttackerInfo(0).m_damage);
	return true;
}

// One dead swarm is enough. An empty list gives false, which keeps her in Idle.
bool CQueen::CanHatch()
{
	for (CActor* member : m_children)
	{
		GAME_ASSERT(member, "next");
		if (member->IsDead())
			return true;
	}
	return false;
}

void CQueen::Hatch()
{
	CWormBase* hero = MainPlayer(0);
	irr::core::rect<irr::s32> box(0, 0, 0, 0);
	if (m_sprite)
		box = m_sprite->GetFrameBoundingRect(FRAME_HATCH, m_drawFlags);
	// With a start x of 1000, a box whose left edge is -80 and width 160, and a scale of 1, the
	// swarms appear at 920, or at 1080 when the hero stands to her right. Without a sprite the box
	// is empty and they appear at her starting point.
	float x = m_initPos.X + static_cast<float>(box.UpperLeftCorner.X) * GetRenderFX().GetScaleX();
	if (hero && hero->m_posX - m_posX > 0.0f)
		x += static_cast<float>(box.getWidth());
	const float y = m_initPos.Y + static_cast<float>(box.UpperLeftCorner.Y);
	// Living swarms are passed over and do not count toward the limit: of eight dead ones six are
	// revived, and two wait for the next hatching.
	int revived = 0;
	for (CActor* member : m_children)
	{
		GAME_ASSERT(member, "next");
		if (revived >= MAX_HATCH)
			break;
		if (!member->IsDead())
			continue;
		// Starting and current place are both moved before Reborn, so that it finds the swarm at
		// the opening and not where it died.
		member->m_initPos.set(x, y);
		member->SetPosition(x, y, 0.0f);
		static_cast<CSwarm*>(member)->Reborn();
		member->m_bDisabled = false;
		member->m_update = true;
		++revived;
	}
	level_trace("level: queen %d hatches %d swarms\n", m_ID, revived);
}

void CQueen::KillSwarm()
{
	for (CActor* member : m_children)
	{
		if (!member)
			continue;
		// Empty slots are allowed here, unlike in Hatch. Hatch clears the disabled mark and sets
		// the update flag again when it revives a swarm.
		member->SetHP(0);
		member->m_bDisabled = true;
		member->m_update = false;
	}
}

void CQueen::SetPrepareTime()
{
	m_fPrepareTime = static_cast<float>(
		Math::Rand(static_cast<int>(QUEEN_PREPARE_MIN), static_cast<int>(QUEEN_PREPARE_MAX), 0));
}

void CQueen::ShowLastBlood()
{
	// Dead calls this on each update that shows its chosen animation step. Every call throws the
	// drops anew and sets the clock again, so the delays count from the last call.
	m_bBloodShown = true;
	const float x = CExudant::EXUDANT_VENOM_SPPED_X_QUEEN;
	for (CExudant* drop : m_aExudants)
	{
		const float vx = DrawFrom(-x, x);
		const float vy = DrawFrom(CExudant::EXUDANT_VENOM_SPPED_Y1_QUEEN, CExudant::EXUDANT_VENOM_SPPED_Y2_QUEEN);
		drop->Launch(m_initPos.X, m_initPos.Y, vx, vy, CExudant::EXUDANT_ACCELERATE_Y_QUEEN);
		PlayOneShot("SFX/BUBBLES3");
	}
	m_bBloodRunning = true;
	m_nBloodStart = m_nElapsed;
}

void CQueen::TurnToHero()
{
	CWormBase* hero = MainPlayer(0);
	if (!hero)
		return;
	SetFace2(hero->m_posX > m_posX, true);
}

// States

namespace
{

//! A hit of the frame: Dead when it emptied her, else Hurt; null without one.
CState* HitCheck(CQueen* queen)
{
	if (!queen->CheckAttack())
		return nullptr;
	if (queen->GetHP() < 1)
		return CQueenStateDead::GetSingletonPtr();
	return CQueenStateHurt::GetSingletonPtr();
}

void PlayShared(const char* name)
{
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->PlaySound(name, 0, false);
}

// The hit points must come from outside, as nothing in this state raises them.
CState* InitCheck(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	if (queen->IsDead())
		return nullptr;
	level_trace("level: queen %d wakes with %d hit points\n", queen->m_ID, queen->GetHP());
	return CQueenStateIdle::GetSingletonPtr();
}

// A hit is looked at first, so it wins over a hatching due in the same frame. The idle clock keeps
// running while no swarm is dead, so after a long wait the next death leads to Prepare at once.
CState* IdleCheck(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	if (CState* hit = HitCheck(queen))
		return hit;
	if (!queen->CanHatch() || queen->m_fStateTime < CQueen::QUEEN_INTERVAL || !MainPlayer(0))
		return nullptr;
	queen->TurnToHero();
	return CQueenStatePrepare::GetSingletonPtr();
}

CState* PrepareCheck(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	if (CState* hit = HitCheck(queen))
		return hit;
	if (queen->m_fStateTime < queen->m_fPrepareTime || !MainPlayer(0))
		return nullptr;
	// Turned a second time, because the hero may have crossed to her other side during the wait.
	queen->TurnToHero();
	return CQueenStateHatch::GetSingletonPtr();
}

// The swarms are revived only when the animation has ended, so a hit during it cancels the whole
// hatching.
CState* HatchCheck(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	if (CState* hit = HitCheck(queen))
		return hit;
	if (!queen->HasEnded())
		return nullptr;
	queen->Hatch();
	return CQueenStateIdle::GetSingletonPtr();
}

// Idle sets the clock back to 0 on entry, so every hit delays the next hatching by at least a full
// QUEEN_INTERVAL.
CState* HurtCheck(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	return queen->m_fStateTime >= CQueen::QUEEN_HURT_TIME ? CQueenStateIdle::GetSingletonPtr() : nullptr;
}

void AddStep(CQueen* queen)
{
	queen->m_fStateTime += static_cast<float>(GameClockStep());
}

} // namespace

CQueenStateInit::CQueenStateInit()
{
	AddCheck(InitCheck);
}

void CQueenStateInit::Enter(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	queen->SetAnimation(CQueen::ANIM_REST, 1, true);
	queen->SetV(0.0f, 0.0f);
}

void CQueenStateInit::Update(CStateMachine*) {}
void CQueenStateInit::Exit(CStateMachine*) {}

CQueenStateIdle::CQueenStateIdle()
{
	AddCheck(IdleCheck);
}

void CQueenStateIdle::Enter(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	// Hurt may already have gone back to this animation, which then plays on without a jump.
	if (queen->m_anim != CQueen::ANIM_IDLE)
		queen->SetAnimation(CQueen::ANIM_IDLE, 1, true);
	queen->m_fStateTime = 0.0f;
}

void CQueenStateIdle::Update(CStateMachine* machine)
{
	AddStep(CQueen::CastPointer(machine));
	CActorState::Update(machine);
}

void CQueenStateIdle::Exit(CStateMachine*) {}

CQueenStatePrepare::CQueenStatePrepare()
{
	AddCheck(PrepareCheck);
}

void CQueenStatePrepare::Enter(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	queen->SetAnimation(CQueen::ANIM_PREPARE, -1, true);
	queen->SetPrepareTime();
	queen->m_fStateTime = 0.0f;
}

void CQueenStatePrepare::Update(CStateMachine* machine)
{
	AddStep(CQueen::CastPointer(machine));
	CActorState::Update(machine);
}

void CQueenStatePrepare::Exit(CStateMachine*) {}

CQueenStateHatch::CQueenStateHatch()
{
	AddCheck(HatchCheck);
}

void CQueenStateHatch::Enter(CStateMachine* machine)
{
	CQueen::CastPointer(machine)->SetAnimation(CQueen::ANIM_HATCH, 1, true);
}

void CQueenStateHatch::Update(CStateMachine* machine)
{
	CActorState::Update(machine);
}

void CQueenStateHatch::Exit(CStateMachine*) {}

CQueenStateHurt::CQueenStateHurt()
{
	AddCheck(HurtCheck);
}

void CQueenStateHurt::Enter(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	queen->SetAnimation(CQueen::ANIM_HURT, 1, true);
	queen->m_fStateTime = 0.0f;
	level_trace("level: queen %d hit, %d hit points left\n", queen->m_ID, queen->GetHP());
	queen->playSound("SFX/DEMON", true, false, false, 0);
}

void CQueenStateHurt::Update(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	// The hurt animation may end before QUEEN_HURT_TIME has passed; the idle one fills the rest of
	// the wait.
	if (queen->m_anim == CQueen::ANIM_HURT && queen->HasEnded())
		queen->SetAnimation(CQueen::ANIM_IDLE, 1, true);
	AddStep(queen);
	CActorState::Update(machine);
}

void CQueenStateHurt::Exit(CStateMachine* machine)
{
	CQueen::CastPointer(machine)->CleanAttackerInfo();
}

// No check is added, so none of her own states follows this one.
CQueenStateDead::CQueenStateDead() {}

void CQueenStateDead::Enter(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	// The flag lives in the state object, which is shared and outlives one fight, so it must be
	// cleared on each entry.
	m_bFartPlayed = false;
	level_trace("level: queen %d dies\n", queen->m_ID);
	queen->SetAnimation(CQueen::ANIM_DEATH, 1, true);
	queen->KillSwarm();
	RunningLevel* level = Level();
	if (!level)
		return;
	// The heroes are hidden and stopped below, so the camera is tied to the queen for the length
	// of the scene.
	level->m_camera.SetCameraMode(Camera::MODE_FOLLOW_ACTOR);
	level->m_camera.SetFollowActor(queen);
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
	{
		CActor* actor = level->m_actors[i];
		if (actor->m_bActive && actor->GetType() == static_cast<MZ_MESSAGE_TAG>(CQueenPlatform::TAG))
			actor->m_visible = false;
	}
	for (int i = 0; i < MainPlayerCount(); ++i)
	{
		CWormBase* hero = MainPlayer(i);
		hero->SetFrozen(true);
		hero->m_visible = false;
		hero->m_update = false;
	}
}

void CQueenStateDead::Update(CStateMachine* machine)
{
	CQueen* queen = CQueen::CastPointer(machine);
	if (queen->m_anim == CQueen::ANIM_DEATH && queen->m_sprite)
	{
		switch (queen->m_sprite->GetFrameFromAFrame(queen->m_anim, queen->m_aframe))
		{
		case 50:
			PlayShared("SFX/HEART");
			break;
		case 56:
			PlayShared("SFX/CRASH2");
			PlayShared("SFX/BUBBLES2");
			PlayShared("SFX/BUBBLES4");
			break;
		case 58:
			PlayShared("SFX/SPLOCH");
			break;
		case 63:
			// The same frame can be shown for several updates; the flag limits this sound to one
			// per death.
			if (!m_bFartPlayed)
			{
				queen->playSound("SFX/FART4", true, false, false, 0);
				m_bFartPlayed = true;
			}
			break;
		default:
			break;
		}
		// m_aframe is the step within the animation, not the sprite frame number that the switch
		// above compares.
		if (queen->m_aframe == 9)
			queen->ShowLastBlood();
	}
	// Asked once: the queen is disabled with the first call, and a second call would find the
	// achievement held and end the level at once, past the trophy screen the first call asked
	// for (and write the save every frame).
	if (queen->HasEnded() && queen->m_bBloodDone && !queen->m_bDisabled)
	{
		queen->m_bDisabled = true;
		Game::SaveGameAchievement(0, CQueen::ACHIEVEMENT, Game::m_curLevelId + 1, -1, true, false);
	}
	CActorState::Update(machine);
}

void CQueenStateDead::Exit(CStateMachine* machine)
{
	CQueen::CastPointer(machine)->CleanAttackerInfo();
}
