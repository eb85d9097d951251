#include "GSContinue.h"

#include "AnimObject2D.h"
#include "CApplication.h"
#include "CMenuStateMachine.h"
#include "CSoundManager.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "Math.h"
#include "Mouse.h"
#include "Root.h"
#include "UniqueTimer.h"

namespace
{
const char* const kHeroSprite = "data/2d/zov_all.bsprite";
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
constexpr int kButtonFrame = 12, kButtonFrameLit = 13;
constexpr irr::u32 kLabelColour = 0xFFFFFF00;

// Walking speeds (canvas units per second).
constexpr float kWalkOffSpeed = -100.0f, kRunOffSpeed = 400.0f;

bool LoadObject(std::unique_ptr<AnimObject2D>& object, const char* file)
{
	if (!object)
		object = std::make_unique<AnimObject2D>();
	return object->Load(file, true);
}
} // namespace

GSContinue::GSContinue()
	: m_pHero(nullptr), m_pButtons(nullptr), m_buttonX{}, m_buttonY(0), m_buttonRect{}, m_buttonCount(0), m_selected(0),
	  m_pressCounter(-1)
{
	m_stateId = GSManager::GS_CONTINUE;
	Init();
}

GSContinue::~GSContinue()
{
	Release();
}

bool GSContinue::Init()
{
	m_pressCounter = -1;
	m_buttonCount = BUTTON_COUNT;
	m_selected = BUTTON_CONTINUE;
	if (!m_pButtons && !LoadObject(m_pButtons, kMenuSprite))
	{
		SetResourceError();
		return false;
	}
	m_buttonX[BUTTON_QUIT] = SCREEN_WIDTH / 3;
	m_buttonX[BUTTON_CONTINUE] = 2 * SCREEN_WIDTH / 3;
	m_buttonY = SCREEN_HEIGHT / 2 - 50;
	for (int i = 0; i < BUTTON_COUNT; ++i)
	{
		m_buttonRect[i][0] = static_cast<float>(m_buttonX[i] - 125);
		m_buttonRect[i][1] = static_cast<float>(m_buttonY - 35);
		m_buttonRect[i][2] = static_cast<float>(m_buttonX[i] + 125);
		m_buttonRect[i][3] = static_cast<float>(m_buttonY + 70);
	}
	if (!LoadObject(m_pHero, kHeroSprite))
	{
		SetResourceError();
		return false;
	}
	m_pHero->m_update = true;
	std::unique_ptr<AnimObject2D> extra;
	const bool extraOk = LoadObject(extra, "data/2d/continue_yes.bsprite");
	extra->m_update = true;
	m_extraObjects.push_back(std::move(extra));
	if (!extraOk)
	{
		SetResourceError();
		return false;
	}
	return true;
}

void GSContinue::Release()
{
	m_pHero.reset();
	m_pButtons.reset();
	m_extraObjects.clear();
}

void GSContinue::Enter()
{
	if (m_pHero)
	{
		m_pHero->SetAnimation(ANIM_STAND, Math::Rand(2, 5, 0), true);
		m_pHero->SetPosition(static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT * 7 / 8), 0.0f);
	}
	if (!Singleton<CSoundManager>::GetSingletonPtr()->LoadSound("ALL_LEVEL"))
		SetResourceError();
}

void GSContinue::Exit()
{
	Game::CleanLevelData();
	Game::ReleaseAllResource();
}

bool GSContinue::ButtonAt(int i, float x, float y) const
{
	return x >= m_buttonRect[i][0] && x <= m_buttonRect[i][2] && y >= m_buttonRect[i][1] && y <= m_buttonRect[i][3];
}

void GSContinue::Update()
{
	if (IsResourceError())
		return;
	const float dt = static_cast<float>(Root::GetSingletonPtr()->m_application->GetTimer()->GetIntervalTime());
	m_pHero->Update(dt);

	// Walking off; the change comes once the hero is 100 units off screen, and this state is not
	// used after it.
	if (m_pHero->m_anim == ANIM_WALK_OFF)
	{
		m_pHero->SetPosition(m_pHero->m_posX + dt * kWalkOffSpeed / 1000.0f, m_pHero->m_posY, 0.0f);
		if (m_pHero->m_posX < -100.0f)
		{
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
			return;
		}
	}
	else if (m_pHero->m_anim == ANIM_RUN_OFF)
	{
		m_pHero->SetPosition(m_pHero->m_posX + dt * kRunOffSpeed / 1000.0f, m_pHero->m_posY, 0.0f);
		if (m_pHero->m_posX > SCREEN_WIDTH + 100)
		{
			--Game::m_continueTimes;
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
			return;
		}
	}

	Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
	const float cx = mouse ? mouse->GetLogicCursorX() : -1.0f, cy = mouse ? mouse->GetLogicCursorY() : -1.0f;
	if (mouse && mouse->IsButtonDown(MOUSE_BUTTON_LEFT) && m_pressCounter < 1 && m_buttonCount > 0)
	{
		m_pressCounter = -1;
		for (int i = 0; i < m_buttonCount; ++i)
			if (ButtonAt(i, cx, cy))
			{
				m_selected = i;
				m_pressCounter = 0;
				break;
			}
	}

	bool released = false;
	if (mouse && mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
	{
		released = true;
		if (m_pressCounter > 0)
			++m_pressCounter;
		else
		{
			int over = -1;
			for (int i = 0; i < m_buttonCount && over < 0; ++i)
				if (ButtonAt(i, cx, cy))
					over = i;
			if (over < 0)
				m_pressCounter = -1;
			else if (over == m_selected)
			{
				if (m_selected == BUTTON_CONTINUE)
				{
					if (m_pHero->m_anim != ANIM_RUN_OFF)
					{
						m_pHero->SetAnimation(ANIM_RUN_OFF, -1, true);
						menu::PlaySound("SFX/DEVILPOP");
					}
				}
				else if (m_pHero->m_anim != ANIM_WALK_OFF)
					m_pHero->SetAnimation(ANIM_WALK_OFF, -1, true);
				m_pressCounter = 2;
			}
		}
	}
	if (!released && m_pressCounter > 0)
		++m_pressCounter;
	if (m_pressCounter > CHOICE_FRAMES)
	{
		m_pressCounter = -1;
		return;
	}

	// Idle: a standing spell, then one of four turns, and so on.
	if (m_pHero->HasEnded())
	{
		if (m_pHero->m_anim == ANIM_STAND)
		{
			static const int kIdle[5] = {4, 68, 69, 70, 71};
			m_pHero->SetAnimation(kIdle[Math::Rand(1, 4, 0)], 1, true);
		}
		else
			m_pHero->SetAnimation(ANIM_STAND, Math::Rand(2, 5, 0), true);
	}
}

void GSContinue::Draw() const
{
	if (IsResourceError())
		return;
	GFX_StartUIRender();
	// The button picture lies left of the point it is drawn at (as in the dialogs): drawn
	// unmirrored at the touch area's right edge, each plate is centred under its label.
	for (int i = 0; i < m_buttonCount; ++i)
	{
		const bool lit = i == m_selected && (m_pressCounter == 0 || (m_pressCounter > 0 && m_pressCounter % 10 > 7));
		m_pButtons->PaintFrame(lit ? kButtonFrameLit : kButtonFrame, m_buttonRect[i][2],
			static_cast<float>(m_buttonY - 30), 0);
	}
	if (Font* font = menu::GetFont(0))
	{
		const float scale = font->GetScale();
		font->SetScale(1.0f);
		if (const wchar_t* text = menu::Text(109))
			font->DrawText(text, static_cast<float>(SCREEN_WIDTH / 2), 150.0f, Font::ALIGN_CENTER);
		font->SetScale(scale);
	}
	if (Font* labels = menu::GetTitleFont())
	{
		const float scale = labels->GetScale();
		labels->SetScale(1.0f);
		labels->SetFontColor(kLabelColour);
		if (const wchar_t* quit = menu::Text(8))
			labels->DrawText(quit, static_cast<float>(SCREEN_WIDTH / 3 - 25), static_cast<float>(m_buttonY + 10),
				Font::ALIGN_CENTER);
		if (const wchar_t* go = menu::Text(7))
			labels->DrawText(go, static_cast<float>(2 * SCREEN_WIDTH / 3 - 25), static_cast<float>(m_buttonY + 10),
				Font::ALIGN_CENTER);
		labels->SetScale(scale);
		labels->SetFontColor(0xFFFFFFFF);
	}
	m_pHero->Draw();
	GFX_EndUIRender();
}
