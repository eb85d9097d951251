#include "GSIGMMenu.h"

#include "AnimObject2D.h"
#include "CSoundManager.h"
#include "DeviceServices.h"
#include "GSLevel.h"
#include "GSMainMenu.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "MSDialogConfirm.h"
#include "MSSettingsPages.h"
#include "Root.h"
#include "SafeDelete.h"
#include "SoundEngine.h"

#include <string>

GSIGMMenu* g_gsIGMMenu = nullptr;

namespace
{
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
const char* const kMainMenu2Sprite = "data/2d/main_menu2.bsprite";

bool LoadObject(std::unique_ptr<AnimObject2D>& object, const char* file, int anim, int loops, float x = 0.0f, float y = 0.0f)
{
	object = std::make_unique<AnimObject2D>();
	if (!object->Load(file, true))
		return false;
	object->SetAnimation(anim, loops, true);
	object->m_update = true;
	object->SetPosition(x, y, 0.0f);
	return true;
}

InGameMediaPlayer* MusicPlayer()
{
	return Singleton<InGameMediaPlayer>::msSingleton;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The state

GSIGMMenu::GSIGMMenu()
	: m_pFrameDecoration(nullptr), m_pFrameDecoration2(nullptr), m_pItemHighlight(nullptr), m_pItemHighlight2(nullptr)
{
	m_stateId = GSManager::GS_IGM_MENU;
	g_gsIGMMenu = this;
	FrontEndMenus::s_igmMenu = []() -> FrontEndMenu* { return g_gsIGMMenu; };
}

GSIGMMenu::~GSIGMMenu()
{
	DeleteSpriteObjects();
	if (g_gsIGMMenu == this)
		g_gsIGMMenu = nullptr;
}

void GSIGMMenu::DeleteSpriteObjects()
{
	for (std::unique_ptr<AnimObject2D>* object : {&m_pFrameDecoration, &m_pFrameDecoration2, &m_pItemHighlight,
			 &m_pItemHighlight2})
		object->reset();
}

void GSIGMMenu::Enter()
{
	GSMainMenu::RefreshLua();
	const float w = static_cast<float>(SCREEN_WIDTH), h = static_cast<float>(SCREEN_HEIGHT);
	if (!LoadObject(m_pFrameDecoration, kMainMenu2Sprite, 0, 1, w - 96.0f, h - 54.0f) ||
		!LoadObject(m_pFrameDecoration2, kMainMenu2Sprite, 1, 1, 96.0f, h - 54.0f) ||
		!LoadObject(m_pItemHighlight, kMenuSprite, 3, -1) || !LoadObject(m_pItemHighlight2, kMenuSprite, 3, -1))
	{
		SetResourceError();
		return;
	}
	PushState(new MSIGMMenu());
	Singleton<CSoundManager>::GetSingletonPtr()->PauseSoundALl();
}

void GSIGMMenu::Exit()
{
	if (InGameMediaPlayer* player = MusicPlayer())
	{
		int state = player->m_prevState;
		if (state == -1 || state == 3)
			state = 1;
		// The hero flying off at the level's end hides the player, and so does a boss hint.
		if (GSLevel* level = GSLevel::Current())
			if (level->m_bHintShown || level->m_bLevelEnded)
				state = 0;
		player->SwitchState(state);
	}
	DeleteSpriteObjects();
	ClearAllState();
	Singleton<CSoundManager>::GetSingletonPtr()->ResumeSoundAll();
	// An exited state waits for the end of the frame to be deleted; the pages must not take it
	// for the live menu meanwhile.
	if (g_gsIGMMenu == this)
		g_gsIGMMenu = nullptr;
}

void GSIGMMenu::Update()
{
	if (IsResourceError())
		return;
	const float dt = menu::FrameStep();
	for (AnimObject2D* object :
		 {m_pFrameDecoration.get(), m_pFrameDecoration2.get(), m_pItemHighlight.get(), m_pItemHighlight2.get()})
		if (object)
			object->Update(dt);

	// The pause key on the pause page resumes, as the key that opened the menu would expect.
	Keyboard* keys = Root::GetSingletonPtr()->GetKeyBoard();
	CMenuState* page = GetCurrentState();
	if (keys && keys->WasKeyReleased(GAME_KEY_PAUSE) && page && GetPageCount() == 1 && !page->m_bPressing)
	{
		keys->ClearAllKeys();
		// The resume pops this state; the manager keeps it until the end of the frame.
		page->DoAction(MSIGMMenu::ITEM_RESUME, 0);
		return;
	}
	UpdateCurrentPage();
}

void GSIGMMenu::Draw() const
{
	if (IsResourceError())
		return;
	DrawCurrentPage();
}

namespace
{
void DarkenLevel(irr::u32 colour)
{
	if (Graphics* graphics = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_graphics : nullptr)
		graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(colour), 0.0f,
			false);
}
} // namespace

void GSIGMMenu::DrawBackGround()
{
	DarkenLevel(0x80000000);
}

void GSIGMMenu::DrawSettingsBackGround()
{
	// Over the pause pages' half: the level keeps under a fifth of its light.
	DrawBackGround();
	DarkenLevel(0xA0000000);
}

// ---------------------------------------------------------------------------------------------
// The pause page

const char* MSIGMMenu::m_szClassName = "MSIGMMenu";

MSIGMMenu::MSIGMMenu()
{
	m_nItems = ITEM_MAX;
	m_nMaxVisible = IGM_MAIN_MAX_VISIBLE > 0 && IGM_MAIN_MAX_VISIBLE <= ITEM_MAX ? IGM_MAIN_MAX_VISIBLE : ITEM_MAX;
}

void MSIGMMenu::Enter(bool)
{
	m_nLastVisible = m_nMaxVisible - 1;
	m_nFirstVisible = 0;
	m_nCursor = 0;
	m_nCurItem = -1;
	m_bPressing = false;
	m_fPressProgress = 0.0f;
	SetIdleTimer(true);
	if (!m_pItems && CreateItems(ITEM_MAX) != 0)
		return;
	m_pTitle = menu::Text(102);
	static const int kTexts[ITEM_MAX] = {104, 105, 74, 55};
	FillItems(kTexts, ITEM_MAX);
	g_isInIGM = true;
}

void MSIGMMenu::Exit()
{
	g_isInIGM = false;
	SetIdleTimer(false);
}

void MSIGMMenu::DoAction(int id, int)
{
	if (g_isInterrupted)
	{
		debug_printf("MSIGMMenu: Do action failed by interruption.\n");
		return;
	}
	switch (id)
	{
	case ITEM_RESUME:
	{
		CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
		if (g_pausedByInterruption)
		{
			// Back from an interruption the level's music starts again from its beginning,
			// unless the player's own music plays. During the death sequence the music is left to
			// the level's restart after the death screen.
			InGameMediaPlayer* player = MusicPlayer();
			GSLevel* level = GSLevel::Current();
			if (!Game::m_curLevelBG_Sound.empty() && !SoundEngine_IsBackgroundMusicPlaying() && level &&
				!level->m_bPlayerDying && !(player && player->IsPlaying()))
			{
				const std::string name = std::string("MUSIC/") + Game::m_curLevelBG_Sound.c_str();
				sound->PlaySoundAsBG(name.c_str(), -1);
			}
		}
		else
			sound->ResumeSoundAll();
		g_pausedByInterruption = false;
		// This state leaves; the manager deletes it at the end of the frame.
		GSManager::GetSingletonPtr()->PopGameState();
		break;
	}
	case ITEM_RESTART:
	case ITEM_MAIN_MENU:
	{
		if (!g_gsIGMMenu)
			break;
		MSDialogConfirm* dialog = id == ITEM_RESTART ? static_cast<MSDialogConfirm*>(new MSDialogConfirmRestartLevel())
		                                             : static_cast<MSDialogConfirm*>(new MSDialogConfirmReturnMainMenu());
		dialog->InitDialog(menu::Text(95), menu::Text(id == ITEM_RESTART ? 107 : 108), 5, 2);
		g_gsIGMMenu->PushState(dialog);
		break;
	}
	case ITEM_SETTINGS:
		if (g_gsIGMMenu)
			g_gsIGMMenu->PushState(new MSNewSettingMenu());
		break;
	default: break;
	}
}

void MSIGMMenu::Draw(const CMenuStateMachine*) const
{
	g_isInIGM = true;
	menu::DrawRunningLevel();
	GFX_StartUIRender();
	GSIGMMenu::DrawBackGround();
	const int off = LangMgr::GetLangId() == LangMgr::LANG_JP ? -35 : 0;
	DrawAllMenuItems(IGM_MAIN_TITLE_X, IGM_MAIN_TITLE_Y + off, IGM_MAIN_ITEM_X, IGM_MAIN_ITEM_Y + off,
		IGM_MAIN_ITEM_VGAP, g_gsIGMMenu ? g_gsIGMMenu->m_pItemHighlight2.get() : nullptr, Font::ALIGN_CENTER, nullptr);
	GFX_EndUIRender();
}
