/*
 * Plays the rock's one-way fall and sets up two decorations. The rock waits in one state until the
 * credits have finished, then a second state chains its animations, the end of one starting the
 * next. The current animation and whether it has ended are the only record of progress, and
 * IsShaking, IsFalling and IsInWater read their answers from them.
 */
#include "CEndingProps.h"

#include "ASprite.h"
#include "ActorFamily.h"
#include "DebugFlags.h"
#include "Game.h"
#include "Graphics.h"
#include "RunningLevel.h"

using namespace ActorFamily;

namespace EndingScene
{

CActor* FirstActorWithTag(MZ_MESSAGE_TAG tag)
{
	RunningLevel* level = Level();
	if (!level)
		return nullptr;
	for (irr::u32 i = 0; i < level->m_actors.size(); ++i)
		if (level->m_actors[i]->GetType() == tag)
			return level->m_actors[i];
	return nullptr;
}

} // namespace EndingScene

// The rock

CRock::CRock()
{
	m_type = static_cast<MZ_MESSAGE_TAG>(TAG);
	CRock::Init();
}

CRock::~CRock() {}

bool CRock::Init()
{
	RefreshLua();
	return true;
}

void CRock::RefreshLua()
{
	// The rock has no tuning of its own.
}

CRock* CRock::CastPointer(CStateMachine* machine)
{
	return CastByTag<CRock>(machine, static_cast<MZ_MESSAGE_TAG>(TAG));
}

void CRock::Activate()
{
	CActor::Activate();
	// Follows the base activation so that the wait state's animation has the last word on the
	// look.
	ChangeState(CRockStateWait::GetSingletonPtr());
}

void CRock::Draw()
{
	// The flag is global, so it is raised just around this draw; left set, it would also apply to
	// whatever is drawn next.
	gRenderingLevelEndRock = true;
	CActor::Draw();
	gRenderingLevelEndRock = false;
}

bool CRock::IsShaking() const
{
	return m_anim == ANIM_SHAKE;
}

bool CRock::IsFalling() const
{
	// IsShaking is still true at this moment, so a caller that tells the two apart must test this
	// one first.
	return m_anim == ANIM_SHAKE && HasEnded();
}

bool CRock::IsInWater() const
{
	// Stays true once reached, since the fall state starts nothing after the sinking.
	return m_anim == ANIM_SINK && HasEnded();
}

bool CRock::HaveCreditsFinished()
{
	const RunningLevel* level = Game::m_Curlevel;
	return level && level->HaveCreditsFinished();
}

namespace
{

CState* RockWaitCheck(CStateMachine* machine)
{
	CRock::CastPointer(machine);
	// Null keeps the rock waiting, which is also the outcome while there is no level.
	return CRock::HaveCreditsFinished() ? CRockStateFall::GetSingletonPtr() : nullptr;
}

} // namespace

CRockStateWait::CRockStateWait()
{
	AddCheck(RockWaitCheck);
}

void CRockStateWait::Enter(CStateMachine* machine)
{
	CRock::CastPointer(machine)->SetAnimation(CRock::ANIM_WAIT, -1, true);
}

void CRockStateWait::Update(CStateMachine* machine)
{
	CRock::CastPointer(machine);
	CActorState::Update(machine);
}

void CRockStateWait::Exit(CStateMachine*) {}

CRockStateFall::CRockStateFall() {}

void CRockStateFall::Enter(CStateMachine* machine)
{
	CRock* rock = CRock::CastPointer(machine);
	rock->SetAnimation(CRock::ANIM_FALL_START, 1, true);
	level_trace("level: rock %d falls after the credits\n", rock->m_ID);
}

void CRockStateFall::Update(CStateMachine* machine)
{
	CRock* rock = CRock::CastPointer(machine);
	if (rock->HasEnded())
	{
		// Moves on by one animation per update, in the order 0, 1, 2, 4; number 3 is the waiting
		// look and is left out. The else branches matter: SetAnimation changes m_anim, and
		// separate tests could run through several steps at once.
		if (rock->m_anim == CRock::ANIM_FALL_START)
		{
			rock->SetAnimation(CRock::ANIM_CRACK, 1, true);
			rock->playSound("SFX/DRIP2", true);
		}
		else if (rock->m_anim == CRock::ANIM_CRACK)
		{
			rock->SetAnimation(CRock::ANIM_SHAKE, 1, true);
			rock->playSound("SFX/DRIP3", true);
		}
		else if (rock->m_anim == CRock::ANIM_SHAKE)
			rock->SetAnimation(CRock::ANIM_SINK, 1, true);
	}
	CActorState::Update(machine);
}

void CRockStateFall::Exit(CStateMachine*) {}

// The decorations

CLava::CLava()
{
	m_autoAimMask = 0;
}

bool CLava::Init()
{
	m_autoAimMask = 0;
	return true;
}

CArrowRoad::CArrowRoad()
{
	m_autoAimMask = 0;
}

bool CArrowRoad::Init()
{
	m_autoAimMask = 0;
	return true;
}

int CArrowRoad::RecordFlips() const
{
	// The whole slot, sign-extended: the level editor's flags are the sprite's transform bits.
	return static_cast<int>(m_params[FLAGS]);
}

bool CArrowRoad::Init(const short* record)
{
	if (!CActor::Init(record))
		return false;
	m_drawFlags = RecordFlips();
	return true;
}

void CArrowRoad::Activate()
{
	CActor::Activate();
	// Written again after the base activation, so the record's flags hold whatever that call did
	// to the draw flags.
	m_drawFlags = RecordFlips();
}
