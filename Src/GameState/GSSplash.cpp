/*
 * Runs the title screen in two phases: an optional page of language flags, then the picture that
 * waits for a tap. Enter picks the phase through m_showLangPage, and Update and Draw both branch
 * on it, so input and drawing stay in step. Choosing a flag clears it; later updates run m_delay
 * down, wait for the screen fade and then ask for the main menu. While a resource error is
 * reported, Update and Draw do nothing.
 */
#include "GSSplash.h"

#include "AnimObject2D.h"
#include "CSoundManager.h"
#include "Font.h"
#include "FontManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "Mouse.h"
#include "Root.h"
#include "ScreenFade.h"
#include "Stream.h"
#include "UniqueTimer.h"

#include "IVideoDriver.h"

namespace
{
const char* const kPictureFile = "data/MZZov_splash_480x320.png";
const char* const kFlagSprite = "data/2d/menu_resource.bsprite";
const char* const kMenuMusic = "MUSIC/m_menu";

constexpr int kTextChooseLanguage = 12;
constexpr int kTextTapToContinue = 35;
constexpr unsigned kLanguageTitleColor = 0xFF00FFFFu;
constexpr float kInvitationScale = 1.2f;

Font* GetFont(int type)
{
	return Singleton<FontManager>::GetSingletonPtr()->GetFont(static_cast<FontManager::FontType>(type));
}

void PlayConfirmSounds()
{
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	sound->PlaySound("SFX/BROWSE", 0, true);
	sound->PlaySound("SFX/WORMHOP2", 0, true);
}
} // namespace

// The row number is the language id: UpdateLanguageChoice casts it to LangMgr::MULTILANG and Draw
// derives the highlighted frame from it, so reordering rows changes what a flag selects.
const GSSplash::SLanguageFlag GSSplash::LANGUAGE_FLAGS[6] = {
	{125, 75, 230, 120},  // English
	{250, 75, 355, 120},  // French
	{155, 145, 260, 190}, // Italian
	{280, 145, 385, 190}, // German
	{185, 215, 290, 260}, // Spanish
	{310, 215, 415, 260}, // Japanese
};

int GSSplash::FlagAt(int x, int y)
{
	// The point (130, 80) lies in the first rectangle and gives 0; (240, 100) falls in the gap
	// between the first two and gives -1.
	for (int id = 0; id < 6; ++id)
		if (LANGUAGE_FLAGS[id].Contains(x, y))
			return id;
	return -1;
}

GSSplash::GSSplash() : m_delay(TAP_DELAY), m_picture(nullptr), m_showLangPage(false), m_flags(nullptr)
{
	m_stateId = GSManager::GS_SPLASH;
}

GSSplash::~GSSplash()
{
	m_flags.reset();
}

void GSSplash::StartMenuMusic()
{
	Singleton<CSoundManager>::GetSingletonPtr()->PlaySoundAsBG(kMenuMusic, -1);
}

void GSSplash::Enter()
{
	Singleton<CSoundManager>::GetSingletonPtr()->LoadSound("ALL_LEVEL");
	Game::ReadOptionData();

	if (!m_picture)
		m_picture = Root::GetSingletonPtr()->m_driver->getTexture(kPictureFile);

	GetScreenFade()->reset();
	GetFont(1);

	if (gSysLangNotSupport)
	{
		// No option file yet: the game has never run here, so the player picks the language.
		CFileStream options;
		if (!options.RequestReadDocument(SAVE_OPTION_FILE_NAME))
		{
			debug_printf("This is the first launch.\n");
			if (!m_flags)
				m_flags = std::make_unique<AnimObject2D>();
			m_flags->Load(kFlagSprite, true);
			m_showLangPage = true;
		}
	}

	// With the language page up, both steps wait for UpdateLanguageChoice, so leaving the game
	// before a choice does not mark the options for saving here.
	if (!m_showLangPage)
	{
		StartMenuMusic();
		g_saveOptWhenQuit = true;
	}
}

void GSSplash::Exit()
{
	if (m_picture)
	{
		Root::GetSingletonPtr()->m_driver->removeTexture(m_picture);
		m_picture = nullptr;
	}
	m_flags.reset();
}

void GSSplash::UpdateLanguageChoice()
{
	Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
	if (!mouse || !mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
		return;
	const int id = FlagAt(mouse->m_cursorX, mouse->m_cursorY);
	if (id < 0)
		return;

	const LangMgr::MULTILANG lang = static_cast<LangMgr::MULTILANG>(id);
	LangMgr::SetLangId(lang);
	// The strings must load before the page closes. On failure the page flag stays set, but the
	// resource error stops further updates and drawing.
	if (!LangMgr::LoadStringRes(LangMgr::GetLangResPath(lang), LangMgr::TEXT_CONTENT_MENU,
			LangMgr::MENU_STRING_COUNT))
	{
		SetResourceError();
		return;
	}

	m_showLangPage = false;
	g_saveOptWhenQuit = true;
	// Drops the release that picked the flag, so the title phase cannot take the same one as its
	// tap.
	mouse->ClearAllButtons();
	PlayConfirmSounds();
	StartMenuMusic();
}

void GSSplash::Update()
{
	if (IsResourceError())
		return;

	if (m_showLangPage)
	{
		UpdateLanguageChoice();
		return;
	}

	// Taps are looked at only in updates that begin with the delay used up. With 16 ms frames, 300
	// ms take 19 updates (ending at -4), and the 20th is the first that can accept a tap.
	if (m_delay > 0)
		m_delay -= static_cast<int>(Root::GetSingletonPtr()->m_application->GetTimer()->GetIntervalTime());
	else if (GetScreenFade()->isReady())
	{
		Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
		if (mouse && mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
		{
			PlayConfirmSounds();
			StartFadeToBlack(FADE_TIME);
			// The change deletes this state: nothing may follow it.
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
			return;
		}
	}

	if (!Singleton<CSoundManager>::GetSingletonPtr()->IsBGMPlaying())
		StartMenuMusic();
}

void GSSplash::Draw() const
{
	if (IsResourceError())
		return;

	if (m_showLangPage)
	{
		GFX_StartUIRender();
		if (Font* font = GetFont(0))
		{
			// The font comes from the shared manager, so its colour is put back for the next user.
			const unsigned previous = font->GetFontColor();
			font->SetFontColor(kLanguageTitleColor);
			if (const wchar_t* title = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextChooseLanguage))
				font->DrawText(title, 640, 70, static_cast<Font::FontAlign>(1), -1, nullptr, 16);
			font->SetFontColor(previous);
		}
		if (m_flags)
		{
			m_flags->PaintFrame(FLAG_SHEET_FRAME, 0.0f, 0.0f, 0);
			// The flag under a resting finger lights up.
			const Mouse* mouse = Root::GetSingletonPtr()->GetMouse();
			// Only a held button lights a flag, whereas the choice is made on release. Id 3 paints
			// frame 15 + 2 * 3 = 21 over the sheet.
			const int id = mouse && mouse->IsButtonDown(MOUSE_BUTTON_LEFT) ? FlagAt(mouse->m_cursorX, mouse->m_cursorY) : -1;
			if (id >= 0)
				m_flags->PaintFrame(FLAG_FRAME_FIRST + 2 * id, 0.0f, 0.0f, 0);
		}
		GFX_EndUIRender();
		return;
	}

	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->m_driver;
	driver->beginScene2D();
	driver->draw2DImage(m_picture, irr::core::position2d<irr::s32>(0, 0));
	driver->endScene2D();

	GFX_StartUIRender();
	if (Font* font = GetFont(1))
	{
		font->SetScale(kInvitationScale);
		const unsigned now = Root::GetSingletonPtr()->m_application->GetTimer()->GetCurrentTime();
		// Blinks once a second: a clock of 12300 leaves 300 and hides the text, 12700 leaves 700
		// and shows it.
		if (m_delay <= 0 && now % 1000 > 500)
		{
			if (const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextTapToContinue))
				font->DrawText(text, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + 200, static_cast<Font::FontAlign>(1), -1,
					nullptr, 16);
		}
		font->SetScale(1.0f);
	}
	GFX_EndUIRender();
}
