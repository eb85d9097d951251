/*
 * Plays the celebration between two levels as a small machine of sub-states. Enter judges from
 * Game::m_nextLevelId whether there is anything to show, loads the animations for it and enters
 * the first sub-state. Update counts the current one down and moves on through SwitchSubState,
 * passing by the complete picture unless the game is finished. Leaving asks the manager for
 * another state, so callers return straight after it.
 */
#include "GSSummary.h"

#include "AnimObject2D.h"
#include "CApplication.h"
#include "CSoundManager.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Mouse.h"
#include "Root.h"
#include "UniqueTimer.h"

float COMPLETE_SCREEN_TIME = 4000.0f;

namespace
{
std::unique_ptr<AnimObject2D> MakeCentredAnimation(const char* file)
{
	auto anim = std::make_unique<AnimObject2D>();
	anim->Load(file, true);
	anim->SetAnimation(Game::AdjustAnimByLanguage(0), 1, true);
	anim->SetPosition(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT / 2), 0.0f);
	anim->m_update = true;
	return anim;
}

void PlayEffect(const char* name)
{
	Singleton<CSoundManager>::GetSingletonPtr()->PlaySound(name, 0, true);
}
} // namespace

GSSummary::GSSummary()
	: m_subState(SUB_LEAVE), m_requestedSubState(SUB_LEAVE), m_GroovyAnim(nullptr), m_completeAnim(nullptr),
	  m_bGameCompleted(false), m_completeTime(0.0f), m_waitTime(0)
{
	m_stateId = GSManager::GS_SUMMARY;
}

GSSummary::~GSSummary()
{
	m_GroovyAnim.reset();
	m_completeAnim.reset();
}

void GSSummary::Enter()
{
	const int next = Game::m_nextLevelId;
	// The game is complete after the last main level, or past the table's end. A table without
	// that level (a sample bundle) must not take level 0 for the one after it.
	const int lastMain = Game::GetLevelIdxByName(L"thorn_02");
	// With lastMain at 9, a next level of 10 completes the game; a next level of 5 does so only if
	// the table holds exactly 5 levels.
	m_bGameCompleted = (lastMain >= 0 && next == lastMain + 1) || next == Game::m_totalLevelNumber;
	SUMMARY_SUB_STATE first = SUB_LEAVE;
	// The completed flag is tested first, so an index just past the table's end is not passed to
	// IsLevelSelectable.
	if (m_bGameCompleted || Game::IsLevelSelectable(next))
	{
		m_GroovyAnim = MakeCentredAnimation("data/2d/groovy.bsprite");
		first = SUB_GROOVY;
	}
	if (m_bGameCompleted)
		m_completeAnim = MakeCentredAnimation("data/2d/complete.bsprite");
	Singleton<CSoundManager>::GetSingletonPtr()->LoadSound("ALL_LEVEL");
	// Leaving at once changes the state: nothing may follow.
	SwitchSubState(first);
}

// The two picture cases end at the last line, which sets the current and the requested sub-state
// together; otherwise Update would copy the old request back. Leaving returns earlier and keeps
// both fields as they were.
void GSSummary::SwitchSubState(SUMMARY_SUB_STATE s)
{
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	switch (s)
	{
	case SUB_GROOVY:
		sound->StopSound(0, -1);
		PlayEffect("SFX/GROOVY1");
		m_waitTime = GROOVY_TIME;
		break;
	case SUB_COMPLETE:
		sound->StopSound(0, -1);
		PlayEffect("SFX/DOGGIE");
		break;
	case SUB_LEAVE:
	{
		// The manager retires this state at the end of the frame; nothing of it is used after.
		GSManager* states = GSManager::GetSingletonPtr();
		if (m_bGameCompleted)
		{
			Game::m_nextLevelId = Game::GetLevelIdxByName(L"end");
			// Without an ending level in the table the game goes back to the main menu.
			if (Game::m_nextLevelId < 0)
			{
				states->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
				return;
			}
		}
		states->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
		return;
	}
	}
	m_subState = m_requestedSubState = s;
}

void GSSummary::Update()
{
	const float dt = static_cast<float>(Root::GetSingletonPtr()->m_application->GetTimer()->GetIntervalTime());
	m_subState = m_requestedSubState;
	switch (m_subState)
	{
	case SUB_GROOVY:
		// The test is for below zero, so a wait that lands exactly on 0 lasts one more update.
		m_waitTime = static_cast<int>(m_waitTime - dt);
		if (m_waitTime < 0)
		{
			m_waitTime = 0;
			if (m_bGameCompleted)
			{
				SwitchSubState(SUB_COMPLETE);
				// This is the only place that gives the complete picture its time. Left at the
				// constructor's 0, the picture would end on its first update with any time passed.
				m_completeTime = COMPLETE_SCREEN_TIME;
			}
			else
				SwitchSubState(SUB_LEAVE);
			return;
		}
		if (Mouse* mouse = Root::GetSingletonPtr()->GetMouse())
			if (mouse->WasButtonReleased(MOUSE_BUTTON_LEFT) && m_GroovyAnim)
			{
				// A tap restarts the sound and the animation but not m_waitTime, so tapping cannot
				// prolong the picture.
				PlayEffect("SFX/GROOVY1");
				m_GroovyAnim->SetAnimation(Game::AdjustAnimByLanguage(0), 1, true);
			}
		if (m_GroovyAnim)
			m_GroovyAnim->Update(dt);
		break;
	case SUB_COMPLETE:
		m_completeTime -= dt;
		if (!m_completeAnim || m_completeTime < 0.0f)
		{
			SwitchSubState(SUB_LEAVE);
			return;
		}
		m_completeAnim->Update(dt);
		break;
	default: break;
	}
}

void GSSummary::Draw() const
{
	// While leaving there is no animation, so nothing is drawn, not even the grey background.
	AnimObject2D* anim = m_subState == SUB_GROOVY ? m_GroovyAnim.get() : (m_subState == SUB_COMPLETE ? m_completeAnim.get() : nullptr);
	if (!anim)
		return;
	Graphics* graphics = Root::GetSingletonPtr()->m_graphics;
	graphics->StartUIRender();
	graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(255, 224, 224, 224),
		0.0f, false);
	anim->Draw();
	graphics->EndUIRender();
}

void GSSummary::Exit()
{
	m_GroovyAnim.reset();
	m_completeAnim.reset();
	Game::ReleaseAllResource();
}
