/*
 * Plays the hero's part of the ending as a chain of four states: Run, Meet, Return and Steal. Each
 * of the first three registers one check that names the next state once its condition holds: the
 * girl is near, her crown is on land, the rock is in the water. The states work on the actor's own
 * fields, so Run and Steal share m_stateTimer and each clears it on entry. IsBeautyNear must have
 * bound the girl before Meet's check can pass.
 */
#include "CZovFinal.h"

#include "ASpriteManager.h"
#include "ActorFamily.h"
#include "CBeauty.h"
#include "CEndingProps.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameClock.h"
#include "LuaScript.h"
#include "RunningLevel.h"

#include <cmath>

using namespace ActorFamily;

float CZovFinal::ZOV_FINAL_RUN_SPEED_X = 600.0f;
// Must stay negative, also when the script sets it: IsGone only accepts a hero with a leftward
// speed, so without one the walk would not lead to the credits.
float CZovFinal::ZOV_FINAL_WALK_SPEED_X = -300.0f;
float CZovFinal::ZOV_FINAL_BEAUTY_DISTANCE = 400.0f;
float CZovFinal::ZOV_FINAL_STAND_OFFSET_X = 75.0f;
float CZovFinal::ZOV_FINAL_DISAPPEAR_OFFSET_X = -800.0f;
int CZovFinal::ZOV_FINAL_WAIT_TIME = 2000;

const char* const CZovFinal::SPRITE = "data/2d/zov_all.bsprite";

CZovFinal::CZovFinal() : m_stateTimer(0), m_bStealPending(false), m_heartCount(0)
{
	m_type = static_cast<MZ_MESSAGE_TAG>(TAG);
	CZovFinal::Init();
}

CZovFinal::~CZovFinal() {}

CZovFinal* CZovFinal::CastPointer(CStateMachine* machine)
{
	return CastByTag<CZovFinal>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

bool CZovFinal::Init()
{
	RefreshLua();
	return true;
}

void CZovFinal::RefreshLua()
{
	static bool bLoaded = false;
	const char* table = "level_final_params";
	if (!ReadTuningNow(bLoaded, table))
		return;
	ZOV_FINAL_RUN_SPEED_X = getConfigValue<float>("ZOV_FINAL_RUN_SPEED_X", table);
	ZOV_FINAL_WALK_SPEED_X = getConfigValue<float>("ZOV_FINAL_WALK_SPEED_X", table);
	ZOV_FINAL_BEAUTY_DISTANCE = getConfigValue<float>("ZOV_FINAL_BEAUTY_DISTANCE", table);
	ZOV_FINAL_STAND_OFFSET_X = getConfigValue<float>("ZOV_FINAL_STAND_OFFSET_X", table);
}

bool CZovFinal::Init(const short* record)
{
	ReadParams(record);
	return true;
}

bool CZovFinal::LoadRes()
{
	if (!Load(SPRITE, true))
		return false;
	// The replacement pictures are loaded for the sprite set up just above, so this comes second.
	// With an empty list the sprite stays as loaded.
	if (Game::m_curLevelZovTexturesNames.size() > 0 &&
		!Singleton<ASpriteManager>::GetSingletonPtr()->LoadSpriteImage(m_sprite, Game::m_curLevelZovTexturesNames))
		return false;
	return true;
}

void CZovFinal::Activate()
{
	CActor::Activate();
	ChangeState(CZovFinalStateRun::GetSingletonPtr());
}

// The animation test is needed because HasEnded alone would also hold for other finished
// animations. Once Steal switches to the hop this turns false, so the hop starts only once.
bool CZovFinal::HasGotCrown() const
{
	return m_anim == ANIM_TAKE_CROWN && HasEnded();
}

// The count numbers the heart now playing, so 5 with the animation ended means the fifth is over;
// at 4 it still returns false. Clearing the count makes a second call return false, so call it
// once per update.
bool CZovFinal::HasActionEnded()
{
	if (m_heartCount <= HEARTS - 1 || !HasEnded())
		return false;
	m_heartCount = 0;
	return true;
}

bool CZovFinal::IsBeautyNear()
{
	CActor* girl = EndingScene::FirstActorWithTag(static_cast<MZ_MESSAGE_TAG>(CBeauty::TAG));
	if (!girl || !(std::fabs(girl->m_posX - m_posX) < ZOV_FINAL_BEAUTY_DISTANCE))
		return false;
	m_pBoundActor = girl;
	return true;
}

bool CZovFinal::IsGone()
{
	RunningLevel* level = Level();
	if (!level || !(m_vel.X < 0.0f))
		return false;
	// With the camera at 1000 and the offset of -800 he is gone once his x is below 200.
	if (!(m_posX < static_cast<float>(level->m_camera.GetCameraPosX()) + ZOV_FINAL_DISAPPEAR_OFFSET_X))
		return false;
	// The zero speed makes the next call fail the leftward test, so the caller starts the credits
	// once per walk.
	SetV(0.0f, 0.0f);
	SetA(0.0f, 0.0f);
	return true;
}

bool CZovFinal::IsRockInWater() const
{
	const CRock* rock = dynamic_cast<const CRock*>(EndingScene::FirstActorWithTag(static_cast<MZ_MESSAGE_TAG>(CRock::TAG)));
	return rock && rock->IsInWater();
}

// States

namespace
{

CState* RunCheck(CStateMachine* machine)
{
	return CZovFinal::CastPointer(machine)->IsBeautyNear() ? CZovFinalStateMeet::GetSingletonPtr() : nullptr;
}

// Looks only at the girl bound by IsBeautyNear, not at how far the hearts have come. A missing or
// different actor gives null from the cast, and the hero stays in Meet.
CState* MeetCheck(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	CBeauty* girl = dynamic_cast<CBeauty*>(zov->m_pBoundActor);
	return girl && girl->CheckCrownOnLand() ? CZovFinalStateReturn::GetSingletonPtr() : nullptr;
}

CState* ReturnCheck(CStateMachine* machine)
{
	return CZovFinal::CastPointer(machine)->IsRockInWater() ? CZovFinalStateSteal::GetSingletonPtr() : nullptr;
}

} // namespace

CZovFinalStateRun::CZovFinalStateRun()
{
	AddCheck(RunCheck);
}

void CZovFinalStateRun::Enter(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	zov->SetAnimation(CZovFinal::ANIM_RUN, -1, true);
	zov->m_visible = false;
	zov->SetV(0.0f, 0.0f);
	zov->SetA(0.0f, 0.0f);
	zov->m_stateTimer = 0;
}

void CZovFinalStateRun::Update(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	zov->m_stateTimer += static_cast<int>(GameClockStep());
	// The test is strict: with steps of 16 the timer reads 2000 after 125 updates and passes at
	// 2016 on the next. From then on speed and visibility are set again in each update.
	if (zov->m_stateTimer > CZovFinal::ZOV_FINAL_WAIT_TIME)
	{
		zov->SetV(CZovFinal::ZOV_FINAL_RUN_SPEED_X, 0.0f);
		zov->m_visible = true;
	}
	CActorState::Update(machine);
}

void CZovFinalStateRun::Exit(CStateMachine*) {}

CZovFinalStateMeet::CZovFinalStateMeet()
{
	AddCheck(MeetCheck);
}

void CZovFinalStateMeet::Enter(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	zov->SetAnimation(CZovFinal::ANIM_LOOK, 1, true);
	zov->SetV(0.0f, 0.0f);
	zov->SetA(0.0f, 0.0f);
	zov->m_heartCount = 0;
	PlayOneShot("SFX/GIGGLE");
	level_trace("level: ending hero %d meets the girl at x %.0f\n", zov->m_ID, zov->m_posX);
}

void CZovFinalStateMeet::Update(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	// The chain runs LOOK, LOOK_AGAIN, HEART with counts 1 to 5, then CUE. HasActionEnded comes
	// first because the HEART branch would otherwise match the fifth heart too and start a sixth.
	// CUE has no branch here, so it stays until the girl's crown is on land.
	const bool ended = zov->HasEnded();
	if (zov->HasActionEnded())
	{
		zov->SetAnimation(CZovFinal::ANIM_CUE, 1, true);
		zov->playSound("SFX/SHINE", true);
	}
	else if (ended && zov->m_anim == CZovFinal::ANIM_LOOK)
	{
		zov->SetAnimation(CZovFinal::ANIM_LOOK_AGAIN, 1, true);
		zov->playSound("SFX/LASSIE", true);
	}
	else if (ended && zov->m_anim == CZovFinal::ANIM_LOOK_AGAIN)
	{
		zov->SetAnimation(CZovFinal::ANIM_HEART, 1, true);
		zov->m_heartCount = 1;
		zov->playSound("SFX/HEART2", true);
	}
	else if (ended && zov->m_anim == CZovFinal::ANIM_HEART)
	{
		zov->SetAnimation(CZovFinal::ANIM_HEART, 1, true);
		++zov->m_heartCount;
		zov->playSound("SFX/HEART2", true);
		if (zov->m_heartCount == 3)
			PlayOneShot("SFX/GIGGLE");
	}
	CActorState::Update(machine);
}

void CZovFinalStateMeet::Exit(CStateMachine*) {}

CZovFinalStateReturn::CZovFinalStateReturn()
{
	AddCheck(ReturnCheck);
}

void CZovFinalStateReturn::Enter(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	zov->SetAnimation(CZovFinal::ANIM_TURN, 1, true);
	level_trace("level: ending hero %d sees the crown at rest and turns away\n", zov->m_ID);
}

void CZovFinalStateReturn::Update(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	// One branch per update, so BEFORE_WALK plays out before the walk begins. No speed is set
	// until then and Meet left it at zero, which also keeps IsGone false.
	if (zov->HasEnded() && zov->m_anim == CZovFinal::ANIM_TURN)
	{
		zov->SetAnimation(CZovFinal::ANIM_BEFORE_WALK, 1, true);
		zov->playSound("SFX/SPLOCH", true);
	}
	else if (zov->HasEnded() && zov->m_anim == CZovFinal::ANIM_BEFORE_WALK)
	{
		zov->SetAnimation(CZovFinal::ANIM_WALK, -1, true);
		zov->SetV(CZovFinal::ZOV_FINAL_WALK_SPEED_X, 0.0f);
		zov->SetA(0.0f, 0.0f);
	}
	if (zov->IsGone())
	{
		if (RunningLevel* level = Game::m_Curlevel)
			level->StartCredits();
		level_trace("level: ending hero %d has walked off, the credits start\n", zov->m_ID);
	}
	CActorState::Update(machine);
}

void CZovFinalStateReturn::Exit(CStateMachine*) {}

CZovFinalStateSteal::CZovFinalStateSteal() {}

void CZovFinalStateSteal::Enter(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	zov->m_bStealPending = true;
	zov->m_stateTimer = 0;
	level_trace("level: ending hero %d sees the rock in the water\n", zov->m_ID);
}

void CZovFinalStateSteal::Update(CStateMachine* machine)
{
	CZovFinal* zov = CZovFinal::CastPointer(machine);
	zov->m_stateTimer += static_cast<int>(GameClockStep());
	if (zov->m_bStealPending && zov->m_stateTimer > CZovFinal::ZOV_FINAL_WAIT_TIME)
	{
		zov->m_bStealPending = false;
		// Measured from his start position, not from where he walked off: with the offset of 75, a
		// start at 500 puts him at 575.
		zov->SetPosition(zov->m_initPos.X + CZovFinal::ZOV_FINAL_STAND_OFFSET_X, zov->m_initPos.Y, 0.0f);
		zov->SetAnimation(CZovFinal::ANIM_TAKE_CROWN, 1, true);
	}
	if (zov->HasGotCrown())
	{
		zov->SetAnimation(CZovFinal::ANIM_HOP, 1, true);
		zov->playSound("SFX/WORMHOP", true);
	}
	// Hiding him also serves as the guard: with m_visible false this block is not entered again,
	// and the level is ended once.
	if (zov->m_anim == CZovFinal::ANIM_HOP && zov->m_visible && zov->HasEnded())
	{
		zov->m_visible = false;
		level_trace("level: ending hero %d has taken the crown at x %.0f, the scene ends\n", zov->m_ID, zov->m_posX);
		if (RunningLevel* level = Level())
			level->EndLevel(-1, -1, false, RunningLevel::END_GAME_FINISHED);
	}
	CActorState::Update(machine);
}

void CZovFinalStateSteal::Exit(CStateMachine*) {}
