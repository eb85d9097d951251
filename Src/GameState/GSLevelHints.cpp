// The level's overlays that stop or decorate play: the tutorial picture before a level starts,
// the boss hint dialog, and the big animated text.

#include "GSLevel.h"

#include "AnimObject2D.h"
#include "CActor.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "DebugFlags.h"
#include "Font.h"
#include "FontManager.h"
#include "Game.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "MSInfoPages.h"
#include "Mouse.h"
#include "Root.h"
#include "UInterface.h"
#include "mzDialogBox.h"

#include "IVideoDriver.h"

#include <cwchar>

namespace
{

// Set when a tutorial picture is dismissed: the next frame draws nothing.
bool sJustQuitFromTutor = false;

const char* const kTextEffectSprite = "data/2d/font_big.bsprite";
constexpr int kTextTapToContinue = 35;
// Applies to the prompt alone; DrawTutorial sets the font back to 1 afterwards.
constexpr float kPromptScale = 0.8f;

// The hint button of the HUD and the whole screen, in logical pixels (edges included).
const irr::core::rect<float> kHintButton(373.0f, 12.0f, 413.0f, 52.0f);

// Countdown of an automatic hint: it opens once the countdown falls to 850 ms and then starts
// from 750.
constexpr float kHintOpenAt = 850.0f;
constexpr float kHintOpenedCountdown = 750.0f;
// From 1000 down to 850 makes a delay of 150 ms before an automatic hint opens.
constexpr float kHintCountdownStart = 1000.0f;

struct TutorialEntry
{
	const wchar_t* levelName; // null: chosen by the level type
	// Compared only when levelName is null; the named rows hold an unused 0 here.
	int levelType;
	const char* picture;
};

// First match wins: names come before the types, so a named level of another type shows its own
// picture.
const TutorialEntry kTutorials[] = {
	{L"scrapTown", 0, "data/2d/tutorial_01.png"},
	{L"scrapTown2", 0, "data/2d/tutorial_02.png"},
	{nullptr, LEVEL_TYPE_SPACE_RACE, "data/2d/tutorial_03.png"},
	{L"inferno_1", 0, "data/2d/tutorial_04.png"},
	{L"underWater_1", 0, "data/2d/tutorial_05.png"},
	{L"underWater_2", 0, "data/2d/tutorial_05.png"},
	{nullptr, LEVEL_TYPE_BUNGEE, "data/2d/tutorial_06.png"},
	{L"doggy", 0, "data/2d/tutorial_07.png"},
	{L"lab_01", 0, "data/2d/tutorial_08.png"},
};

// Null while there is no Root, so callers test the result before using it.
Mouse* LevelMouse()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetMouse() : nullptr;
}

irr::video::IVideoDriver* LevelDriver()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->m_driver : nullptr;
}

InGameMediaPlayer* MusicPlayer()
{
	return Singleton<InGameMediaPlayer>::msSingleton;
}

void HideMusicPlayer()
{
	if (InGameMediaPlayer* player = MusicPlayer())
		player->SwitchState(0);
}

bool IsCurrentLevel(const wchar_t* name)
{
	// The check for a negative index keeps an unknown name from matching a current level id that
	// is negative as well.
	const int index = Game::GetLevelIdxByName(name);
	return index >= 0 && index == Game::GetCurLevelId();
}

} // namespace

// -----------------------------------------------------------------------------------------------
// Tutorial pictures

const char* GSLevel::GetTutorialPicture(const wchar_t* levelName, int levelType)
{
	for (const TutorialEntry& entry : kTutorials)
	{
		// A null levelName matches none of the named rows but can still match a row by type. Names
		// are compared whole, so "scrapTown2" does not stop at the row for "scrapTown".
		const bool match = entry.levelName ? (levelName && std::wcscmp(levelName, entry.levelName) == 0)
										   : levelType == entry.levelType;
		if (match)
			return entry.picture;
	}
	return nullptr;
}

// Clears the done flag as well, without which UpdateTutorial would not look for a picture again.
void GSLevel::ResetTutorial()
{
	m_bShowTutorial = false;
	m_bTutorialDone = false;
	sJustQuitFromTutor = false;
	m_tutorialPicture = "";
}

// Returns true while the tutorial holds the level. The picture is looked up once, at loading step
// -2, and then stays until the left button is released. Loading steps from 0 up return false at
// once.
bool GSLevel::UpdateTutorial()
{
	if (m_loadingStep >= 0)
		return false;
	// Difficulty 3 skips the lookup, but a picture already on screen still waits for its tap.
	if (Game::GetDifficulty() == 3)
		m_bTutorialDone = true;

	if (m_loadingStep == -2 && !m_bShowTutorial && !m_bTutorialDone)
	{
		const char* picture = GetTutorialPicture(Game::GetLevelName(Game::GetCurLevelId()), Game::m_curLevelType);
		if (picture)
		{
			// The picture names the keys in the player's language when the bundle has it so.
			m_bShowTutorial = true;
			m_tutorialPicture = LangMgr::GetLocalisedPath(picture).c_str();
			level_trace("level: the tutorial picture %s shows and holds the level until a tap\n", picture);
			// Asking for the texture now gets it loaded here; the driver keeps it, and
			// DrawTutorial finds it ready under the same path.
			if (irr::video::IVideoDriver* driver = LevelDriver())
				driver->getTexture(m_tutorialPicture.c_str());
		}
		else
			m_bTutorialDone = true;
		// Returned even when no picture was found, so that frame is held too. m_bTutorialDone is
		// then set, and the next call returns false.
		return true;
	}

	if (m_bShowTutorial)
	{
		Mouse* mouse = LevelMouse();
		// A mouse here also proves that Root exists, which the keyboard lookup below relies on.
		if (mouse && mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
		{
			m_bShowTutorial = false;
			m_bTutorialDone = true;
			sJustQuitFromTutor = true;
			level_trace("level: the tutorial picture closes\n");
			CSoundManager* sound = CSoundManager::GetSingletonPtr();
			sound->PlaySound("SFX/BROWSE", 0, true);
			sound->PlaySound("SFX/WORMHOP2", 0, true);
			// The tap must not reach the hero as a held key.
			if (Keyboard* keyboard = Singleton<Root>::msSingleton->GetKeyBoard())
			{
				for (const KeyListEntry& key : KEY_LIST)
					if (keyboard->IsKeyDown(key.mask))
						keyboard->ReleaseKey(key.keyCode);
				keyboard->ClearAllKeys();
			}
			if (m_pPad)
				m_pPad->ClearAllKeys();
		}
		return true;
	}
	return false;
}

// Returns true when the tutorial has taken this frame. The method is const, yet it clears the
// file's dismissal flag, so a second call in the same frame would get a different answer.
bool GSLevel::DrawTutorial() const
{
	if (sJustQuitFromTutor)
	{
		sJustQuitFromTutor = false;
		return true;
	}
	if (!m_bShowTutorial)
		return false;

	if (irr::video::IVideoDriver* driver = LevelDriver())
	{
		if (irr::video::ITexture* picture = driver->getTexture(m_tutorialPicture.c_str()))
		{
			// The picture has its own 2D scene, which is closed before the interface pass for the
			// prompt begins.
			driver->beginScene2D();
			driver->draw2DImage(picture, irr::core::position2d<irr::s32>(0, 0));
			driver->endScene2D();
		}
	}
	GFX_StartUIRender();
	FontManager* fonts = FontManager::GetSingletonPtr();
	if (Font* font = fonts->GetFont(FontManager::FONT_T))
	{
		font->SetScale(kPromptScale);
		const wchar_t* prompt = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, kTextTapToContinue);
		// The prompt blinks once a second: hidden from 0 to 500 ms, shown from 501 to 999. A clock
		// of 1300 hides it and 1700 shows it.
		if (prompt && GameClockTime() % 1000 > 500)
			font->DrawText(prompt, SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f + 200.0f, Font::ALIGN_CENTER, -1, nullptr, 16);
		// The font belongs to the manager and is shared, so a scale left at 0.8 would shrink other
		// text drawn with it.
		font->SetScale(1.0f);
	}
	GFX_EndUIRender();
	return true;
}

// -----------------------------------------------------------------------------------------------
// Boss hints

bool GSLevel::CreateHintDialog()
{
	m_bHintShown = false;
	// An existing dialog is kept and set up again, so calling this twice does not create a second
	// one.
	if (!m_pHintDialog)
		m_pHintDialog = std::make_unique<mzBossHintDialog>();
	m_pHintDialog->SetAlign(2);
	return m_pHintDialog->Init(L"", L"", 0, false);
}

// Ties the dialog to the actor that has both this class and this id, and starts its countdown. If
// SetBossID refuses the class, hints are marked not ready and the dialog is not shown.
void GSLevel::StartHintDialog(int classId, int id)
{
	if (!m_pHintDialog)
		return;
	if (!m_pHintDialog->SetBossID(classId))
	{
		m_bHintReady = false;
		return;
	}
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		CActor* actor = m_actors[i];
		if (actor->m_classID != classId || actor->m_ID != id)
			continue;
		m_pHintDialog->m_boss = actor;
		const CWormBase* hero = GetMainPlayerAlive(0);
		// These levels and rounds only hold back the automatic opening; the hint button still
		// works in them.
		const bool quietRound = IsCurrentLevel(L"bungee_02") || IsCurrentLevel(L"bungee_03") || m_round == 1 || m_round == 2;
		// With no living hero the last condition passes, so a missing hero does not stop the
		// automatic hint.
		if (!quietRound && !actor->m_bDisabled && !actor->IsDead() && !(hero && hero->IsBare()))
			m_pHintDialog->m_bAutoShow = true;
		m_pHintDialog->m_countdown = kHintCountdownStart;
		break;
	}
	m_pHintDialog->Show();
	m_bHintReady = true;
}

// The boss is checked again on each call, so the hint stops being available once that actor is
// disabled or dead.
bool GSLevel::IsHintDialogReady() const
{
	const CActor* boss = m_pHintDialog ? m_pHintDialog->m_boss : nullptr;
	return boss && m_bHintReady && !boss->m_bDisabled && !const_cast<CActor*>(boss)->IsDead();
}

// Hides the dialog but keeps the object and its boss; m_bHintReady stays false until
// StartHintDialog succeeds again.
void GSLevel::EndHintDialog()
{
	m_bHintReady = m_bHintShown = false;
	UInterface::SetHintTextId(-1);
	if (m_pHintDialog)
		m_pHintDialog->Hide();
}

// Returns true while an open hint holds the level. A hint opens by countdown or by the button and
// closes on a tap; both ways in go through `open`.
bool GSLevel::UpdateHint()
{
	if (!IsHintDialogReady())
		return false;
	mzBossHintDialog& dialog = *m_pHintDialog;
	auto open = [this, &dialog] {
		m_bHintShown = true;
		dialog.Refresh();
		HideMusicPlayer();
		level_trace("level: the hint of actor %d opens and holds the level until a tap\n", dialog.m_boss->m_ID);
	};

	if (dialog.m_bAutoShow)
	{
		if (dialog.m_countdown > kHintOpenAt)
		{
			m_bHintShown = false;
			// With steps of 33 ms the countdown runs 967, 934, 901, 868, 835, so the hint opens on
			// the fifth update. The test below follows in the same call, and 835 is then lowered
			// to 750.
			dialog.m_countdown -= static_cast<float>(GameClockStep());
		}
		if (dialog.m_countdown <= kHintOpenAt && !m_bHintShown)
		{
			if (dialog.m_countdown > kHintOpenedCountdown)
				dialog.m_countdown = kHintOpenedCountdown;
			open();
		}
	}

	Mouse* mouse = LevelMouse();
	if (mouse && mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
	{
		// The cursor in screen pixels, as the hint button's rectangle: a tap anywhere on the screen
		// closes an open hint, not only in its upper-left part.
		const irr::core::position2d<float> at(mouse->GetLogicCursorX(), mouse->GetLogicCursorY());
		const irr::core::rect<float> screen(0.0f, 0.0f, static_cast<float>(SCREEN_WIDTH), static_cast<float>(SCREEN_HEIGHT));
		if (!m_bHintShown && kHintButton.isPointInside(at))
		{
			// Zero lets the next tap close the hint. It also ends a countdown still above 850,
			// which would otherwise mark the hint as not shown on the next update.
			dialog.m_countdown = 0.0f;
			open();
		}
		else if (m_bHintShown && dialog.m_countdown == 0.0f && screen.isPointInside(at))
		{
			m_bHintShown = false;
			// Without this the next update would find a countdown of 0 with no hint shown and open
			// it again.
			dialog.m_bAutoShow = false;
			level_trace("level: the hint of actor %d closes\n", dialog.m_boss->m_ID);
			if (InGameMediaPlayer* player = MusicPlayer())
				player->SwitchState(player->m_prevState);
		}
	}

	// Checked after the tap, so a hint opened in this very call is ended as well.
	if (m_bPlayerDying)
	{
		EndHintDialog();
		return false;
	}
	return m_bHintShown;
}

void GSLevel::DrawHint() const
{
	if (!m_bHintShown || !m_pHintDialog)
		return;
	// The dialog lays out in screen units: an interface pass, whatever the level's camera.
	GFX_StartUIRender();
	m_pHintDialog->Draw();
	GFX_EndUIRender();
}

// -----------------------------------------------------------------------------------------------
// The text effect

bool GSLevel::LoadTextEffect()
{
	if (!m_pTextEffect)
		m_pTextEffect = std::make_unique<AnimObject2D>();
	if (!m_pTextEffect->Load(kTextEffectSprite, true))
		return false;
	// The effect starts hidden and idle, which HasTextEffectEnded reports as ended, until
	// SetTextEffect chooses a text.
	m_pTextEffect->m_visible = false;
	m_pTextEffect->m_update = false;
	return true;
}

void GSLevel::SetTextEffect(int id)
{
	if (!m_pTextEffect)
		return;
	// Each text has its language versions side by side, so id 10 with language 3 plays animation
	// 13. The sum is made in 64 bits so that a large id can't overflow before the range check.
	const long long anim = static_cast<long long>(id) + LangMgr::GetLangId();
	// A text the sprite lacks is not shown (and counts as ended), rather than hanging on screen.
	if (anim < 0 || anim >= m_pTextEffect->GetNumAnimations())
	{
		debug_printf("The text effect has no animation %lld.\n", anim);
		m_pTextEffect->m_visible = m_pTextEffect->m_update = false;
		return;
	}
	m_pTextEffect->m_visible = true;
	m_pTextEffect->m_update = true;
	m_pTextEffect->SetAnimation(static_cast<int>(anim), 1, true);
}

bool GSLevel::HasTextEffectEnded() const
{
	// A missing or idle effect counts as ended, so code waiting for the end is not held up when
	// nothing plays.
	return !m_pTextEffect || !m_pTextEffect->m_update || m_pTextEffect->HasEnded();
}

void GSLevel::UpdateTextEffect(float dt)
{
	if (!m_pTextEffect)
		return;
	// The end is noticed before the update, so the last frame stays drawable until the following
	// call. Clearing m_update is what stops DrawTextEffect.
	if (m_pTextEffect->HasEnded())
		m_pTextEffect->m_visible = m_pTextEffect->m_update = false;
	if (m_pTextEffect->m_visible)
	{
		m_pTextEffect->SetPosition(SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f, 0.0f);
		m_pTextEffect->Update(dt);
	}
}

void GSLevel::DrawTextEffect() const
{
	if (m_pTextEffect && m_pTextEffect->m_update)
		m_pTextEffect->Draw();
}

// Can be called at any stage, as null pointers are allowed for. Afterwards the update and draw
// methods above do nothing until the dialog and the effect are created again.
void GSLevel::ReleaseHintsAndTexts()
{
	if (m_pHintDialog)
		m_pHintDialog->Hide();
	m_pHintDialog.reset();
	m_pTextEffect.reset();
	m_bHintReady = m_bHintShown = false;
}

void GSLevel::StartCredits()
{
	UInterface::m_showCredits = true;
}

bool GSLevel::HaveCreditsFinished() const
{
	// No credits object means not finished, so a caller polling before it exists gets false.
	return UInterface::ms_credits && UInterface::ms_credits->m_bFinished;
}
