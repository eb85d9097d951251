/*
 * Runs the settings list and the sound, controls and language pages it opens, for both the main
 * menu and the pause menu of a running level. Each page asks the menu machine which of the two it
 * is in and picks its positions, background and alignment from that. The list's DoAction pushes a
 * new page onto the menu; the page's Enter loads its widgets from the live settings, Update
 * applies each change at once, and Exit copies the live values into the option data and saves
 * them. Each Draw opens with BeginSettingsDraw and has to end with GFX_EndUIRender.
 */
#include "MSSettingsPages.h"

#include "AnimObject2D.h"
#include "CApplication.h"
#include "CSoundManager.h"
#include "DeviceServices.h"
#include "FontManager.h"
#include "GSIGMMenu.h"
#include "GSMainMenu.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "MenuButtons.h"
#include "Mouse.h"

namespace
{
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
// Alpha in the top byte, then red, green and blue: an opaque cyan.
constexpr irr::u32 kTitleColour = 0xFF00FFFF;

// The page title in the title colour (the menus' plain title, for pages without a row list).
void DrawPageTitle(const wchar_t* title, int x, bool mainMenu)
{
	Font* font = menu::GetTitleFont();
	if (!font || !title)
		return;
	// The font is not owned here, so its colour is put back after the title; otherwise the next
	// text drawn with it would come out in the title colour.
	const irr::u32 colour = font->GetFontColor();
	font->SetFontColor(kTitleColour);
	font->DrawText(title, static_cast<float>(x), static_cast<float>(MM_OPTION_TITLE_Y),
		mainMenu ? Font::ALIGN_LEFT : Font::ALIGN_CENTER, -1, nullptr, 16);
	font->SetFontColor(colour);
}

// The running level (pause menu) and the pass with the menu's background, batching off.
void BeginSettingsDraw(bool mainMenu)
{
	// The level has to be drawn before the UI pass starts, so that the menu lies over it. The
	// caller closes the pass with GFX_EndUIRender.
	if (!mainMenu)
		menu::DrawRunningLevel();
	GFX_StartUIRender();
	menu::DisableBatching();
	if (mainMenu && g_gsMainMenu)
		g_gsMainMenu->DrawBackGround(true);
	else if (!mainMenu)
		GSIGMMenu::DrawSettingsBackGround();
}

CMenuStateMachine* RequireMachine()
{
	CMenuStateMachine* machine = menu::CurrentMachine();
	GAME_ASSERT(machine, "m_pCurrentMenuStateMachine");
	return machine;
}

// The sound page uses this on the pause menu only: it lets the sounds run for a short while so
// that a new music volume can be heard, then pauses them again.
void PauseOrResumeAll(bool pause)
{
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	if (pause)
		sound->PauseSoundALl();
	else
		sound->ResumeSoundAll();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Settings list

const char* MSNewSettingMenu::m_szClassName = "MSNewSettingMenu";

MSNewSettingMenu::MSNewSettingMenu() : m_pBackButton(nullptr)
{
	// All rows fit on the page, so the visible range spans the whole list.
	m_nItems = ITEM_MAX;
	m_nMaxVisible = ITEM_MAX;
	m_nLastVisible = ITEM_MAX - 1;
}

MSNewSettingMenu::~MSNewSettingMenu()
{
	m_pBackButton.reset();
}

void MSNewSettingMenu::RefreshLua()
{
	GSMainMenu::RefreshLua();
}

void MSNewSettingMenu::Enter(bool)
{
	RefreshLua();
	// The rows are created once, but their texts are filled in on each entry, so a language chosen
	// in between shows up here.
	if (!m_pItems)
	{
		const int err = CreateItems(ITEM_MAX);
		GAME_ASSERT(err == 0, "err == 0 && \"Create MSNewSettingMenu items error.\"");
	}
	m_pTitle = menu::Text(74);
	// Text numbers of the rows; the sound, controls and language pages fetch their titles with the
	// same three numbers.
	static const int kTexts[ITEM_MAX] = {22, 73, 12};
	FillItems(kTexts, ITEM_MAX);
	m_nFirstVisible = 0;
	m_nLastVisible = ITEM_MAX - 1;
	m_nCursor = 0;
	m_nCurItem = -1;
	m_bPressing = false;
	m_fPressProgress = 0.0f;
	EnsureBackButton(m_pBackButton);
}

void MSNewSettingMenu::DoAction(int id, int)
{
	if (id < ITEM_SOUND || id > ITEM_LANGUAGE)
		return;
	if (id == ITEM_SOUND)
		debug_printf("Item Sound selected.\n");
	else if (id == ITEM_CONTROLS)
		debug_printf("Item Control selected.\n");
	// A factory rather than one object, because the two pushes below are independent tests: each
	// menu that exists gets a page of its own.
	auto make = [id]() -> CMenuState* {
		switch (id)
		{
		case ITEM_SOUND: return new MSOptionMenu();
		case ITEM_CONTROLS: return new MSControlMenu();
		default: return new MSNewLanguageMenu();
		}
	};
	if (g_gsMainMenu)
		g_gsMainMenu->PushState(make());
	if (g_gsIGMMenu)
		g_gsIGMMenu->PushState(make());
	if (id != ITEM_LANGUAGE)
		m_nCurItem = 0;
}

void MSNewSettingMenu::Exit()
{
	// The list changes no option itself; it writes the current option data back as it is.
	Game::SaveOptionData(Game::GetOptionData());
	m_pBackButton.reset();
}

void MSNewSettingMenu::Update()
{
	CMenuState::Update();
	if (m_pBackButton)
	{
		m_pBackButton->Update();
		if (menu::ReleasedInBackCorner())
			m_pBackButton->OnClick();
	}
}

void MSNewSettingMenu::Draw(const CMenuStateMachine* machine) const
{
	const bool mainMenu = menu::IsMainMenu(machine);
	BeginSettingsDraw(mainMenu);
	const int titleX = mainMenu ? MM_OPTION_TITLE_X : IGM_MAIN_ITEM_X;
	const int itemX = mainMenu ? MM_OPTION_ITEM_X : IGM_MAIN_ITEM_X;
	// Stays null when neither menu exists; DrawAllMenuItems then gets no highlight plate. The
	// second highlight is the one for a row being pressed.
	AnimObject2D* plate = nullptr;
	if (mainMenu && g_gsMainMenu)
		plate = m_bPressing ? g_gsMainMenu->m_pItemHighlight2.get() : g_gsMainMenu->m_pItemHighlight.get();
	else if (g_gsIGMMenu)
		plate = m_bPressing ? g_gsIGMMenu->m_pItemHighlight2.get() : g_gsIGMMenu->m_pItemHighlight.get();
	DrawAllMenuItems(titleX, MM_OPTION_TITLE_Y, itemX, MM_SETTINGS_ITEM_Y, MM_OPTION_ITEM_VGAP, plate,
		mainMenu ? Font::ALIGN_LEFT : Font::ALIGN_CENTER, nullptr);
	if (m_pBackButton)
		m_pBackButton->Draw(false);
	GFX_EndUIRender();
}

// ---------------------------------------------------------------------------------------------
// Sound page

const char* MSOptionMenu::m_szClassName = "MSOptionMenu";

MSOptionMenu::MSOptionMenu()
	: m_rowText{}, m_musicVolume(0.0f), m_effectsVolume(0.0f), m_pMusicSlider(nullptr), m_pEffectsSlider(nullptr),
	  m_pCurrentMenuStateMachine(nullptr), m_pBackButton(nullptr), m_tapCount(0), m_preview(0), m_lastMusicValue(0),
	  m_lastEffectsValue(0)
{
	m_nItems = ITEM_MAX;
	// Never more visible rows than there are items, which keeps the last visible index inside the
	// item array.
	m_nMaxVisible = MM_OPTION_MAX_VISIBLE < ITEM_MAX ? MM_OPTION_MAX_VISIBLE : ITEM_MAX;
	m_nLastVisible = m_nMaxVisible - 1;
	m_bClickSound = false;
	m_bAltScale = false;
	m_bWave = true;
}

MSOptionMenu::~MSOptionMenu()
{
	m_pBackButton.reset();
	m_pMusicSlider.reset();
	m_pEffectsSlider.reset();
}

void MSOptionMenu::Enter(bool)
{
	if (!m_pItems)
	{
		if (CreateItems(ITEM_MAX) != 0)
			return;
		m_pMusicSlider = std::make_unique<ScrollBar>();
		m_pEffectsSlider = std::make_unique<ScrollBar>();
	}
	m_pTitle = menu::Text(22);
	for (int i = 0; i < ITEM_MAX; ++i)
	{
		m_pItems[i].id = i;
		m_pItems[i].flags = i == 3 ? 6 : 0;
		m_rowText[i][0] = L'\0';
		// The row points into the page's own buffer, so m_rowText has to live as long as the items
		// use it. Rows that get no text below stay empty strings.
		m_pItems[i].text = m_rowText[i];
	}
	const wchar_t* music = menu::Text(27);
	const wchar_t* effects = menu::Text(28);
	// The text goes through a fixed "%ls" so that a percent sign in a translation is not read as a
	// format. A missing text becomes an empty label.
	Font::Vswprintf(m_rowText[0], 64, L"%ls", music ? music : L"");
	Font::Vswprintf(m_rowText[1], 64, L"%ls", effects ? effects : L"");

	m_nFirstVisible = GetVisibleItem(0, 1);
	m_nLastVisible = GetVisibleItem(m_nItems - 1, -1);
	m_nCursor = m_nFirstVisible;
	m_nCurItem = -1;

	m_pCurrentMenuStateMachine = RequireMachine();
	const bool mainMenu = menu::IsMainMenu(m_pCurrentMenuStateMachine);
	const int x = mainMenu ? 450 : 300;
	// Positions are fixed per menu: x is 450 on the main menu and 300 on the pause menu, with the
	// effects slider 200 below the music slider. On failure the error flag makes Update and Draw
	// return early.
	if (!m_pMusicSlider->Init(x, 250) || !m_pEffectsSlider->Init(x, 450))
	{
		SetResourceError();
		return;
	}
	EnsureBackButton(m_pBackButton);

	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	m_musicVolume = sound->GetBGMVolume();
	m_effectsVolume = sound->GetSFXVolume();
	// The slider value is the volume's share of the bar, cut to a whole number: volume 0.5 puts it
	// at half the bar width. The exact volume stays in m_musicVolume, so the rounding reaches the
	// sound manager or the options only once the slider is moved.
	m_pMusicSlider->SetValue(static_cast<int>(m_pMusicSlider->GetBarWidth() * m_musicVolume));
	m_pEffectsSlider->SetValue(static_cast<int>(m_pEffectsSlider->GetBarWidth() * m_effectsVolume));
	m_tapCount = 0;
	m_preview = 0;
}

void MSOptionMenu::Update()
{
	if (IsResourceError() || !m_pMusicSlider || !m_pEffectsSlider)
		return;
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();

	// Read before the sliders update, so a difference afterwards means that the player moved the
	// slider in this frame.
	m_lastMusicValue = m_pMusicSlider->GetValue();
	m_lastEffectsValue = m_pEffectsSlider->GetValue();
	m_pMusicSlider->Update();
	m_pEffectsSlider->Update();

	if (m_pMusicSlider->GetValue() != m_lastMusicValue)
	{
		m_musicVolume = m_pMusicSlider->GetValue() / VALUE_PER_VOLUME;
		sound->SetBGMVolume(m_musicVolume);
		// m_preview holds what is still to be heard: negative counts the remaining frames of a
		// music preview, 1 is an effects sample waiting to play, 0 is nothing. Each further music
		// change restarts the count.
		m_preview = -MUSIC_PREVIEW_FRAMES;
	}
	const bool effectsChanged = m_pEffectsSlider->GetValue() != m_lastEffectsValue;
	if (effectsChanged)
	{
		m_effectsVolume = m_pEffectsSlider->GetValue() / VALUE_PER_VOLUME;
		sound->SetSFXVolume(m_effectsVolume);
		m_preview = 1;
	}
	// The waiting sample stays at 1 over as many frames as the finger remains on a slider, so a
	// long drag ends in one sound instead of one per step.
	if (effectsChanged || m_preview == 1)
	{
		// The sample plays once the finger has left the sliders.
		if (!m_pMusicSlider->IsDragging() && !m_pEffectsSlider->IsDragging())
		{
			menu::PlaySound("SFX/MENUBAR");
			m_preview = 0;
		}
	}
	else if (m_preview < 0)
	{
		// On the pause menu the sounds are resumed on each counting frame and paused when the
		// count reaches 0. From -3, for example, the steps -2 and -1 resume and 0 pauses. On the
		// main menu the count runs down without touching the sounds.
		++m_preview;
		if (g_gsIGMMenu)
			PauseOrResumeAll(m_preview == 0);
	}

	CMenuState::Update();

	if (menu::CurrentMachine())
		UpdateBackButton(m_pBackButton.get(), menu::ReleasedInBackCorner());

	// The counter rises only on a release inside this corner, as the second test is skipped
	// otherwise. Releases elsewhere do not reset it, but entering the page does. With CHEAT_TAPS
	// at n, release n + 1 flips the flag and starts the count again.
	if (menu::ReleasedIn(0, 0, 120, 119) && ++m_tapCount > CHEAT_TAPS)
	{
		m_tapCount = 0;
		g_bUnlimitHP = !g_bUnlimitHP;
		menu::PlaySound("SFX/GROOVY1");
	}
}

void MSOptionMenu::Draw(const CMenuStateMachine* machine) const
{
	if (IsResourceError())
		return;
	const bool mainMenu = menu::IsMainMenu(m_pCurrentMenuStateMachine);
	BeginSettingsDraw(mainMenu);
	DrawPageTitle(m_pTitle, mainMenu ? MM_OPTION_TITLE_X : IGM_MAIN_ITEM_X, mainMenu);
	const int labelX = mainMenu ? MM_OPTION_ITEM_X : IGM_MAIN_ITEM_X;
	for (int i = 0; m_pItems && i < 3; ++i)
	{
		// Half the text width is taken off and the text drawn left-aligned, which centres it on
		// labelX. A text 100 wide starts 50 to the left of it.
		const int x = labelX - GetOneMenuItemWidth(m_pItems[i].text) / 2;
		const int y = MM_OPTION_ITEM_Y + 2 * MM_OPTION_ITEM_VGAP * i;
		DrawOneMenuItem(m_pItems[i], x, y, Font::ALIGN_LEFT, false, true);
	}
	if (m_pBackButton)
		m_pBackButton->Draw(false);
	if (m_pMusicSlider)
		m_pMusicSlider->Draw();
	if (m_pEffectsSlider)
		m_pEffectsSlider->Draw();
	GFX_EndUIRender();
}

void MSOptionMenu::Exit()
{
	OPTION_DATA options = Game::GetOptionData();
	// Stored as the quit stores them: a volume read from the file and left alone goes back as it
	// was, and a page left and a game quit write the same value for one the player set.
	options.m_sfxVolume = Game::OptionThousandths(m_effectsVolume);
	options.m_bgmVolume = Game::OptionThousandths(m_musicVolume);
	Game::SaveOptionData(options);
	m_pBackButton.reset();
	// Leaving during a music preview on the pause menu would otherwise leave the level's sounds
	// running, since no further Update counts down to the pause.
	if (m_preview < 0)
	{
		m_preview = 0;
		if (g_gsIGMMenu)
			PauseOrResumeAll(true);
	}
	m_pMusicSlider.reset();
	m_pEffectsSlider.reset();
}

// ---------------------------------------------------------------------------------------------
// Controls page

const char* MSControlMenu::m_szClassName = "MSControlMenu";

MSControlMenu::MSControlMenu()
	: m_pCurrentMenuStateMachine(nullptr), m_pSlider(nullptr), m_fraction(0.5f), m_lastValue(0), m_bSoundPending(false),
	  m_pBackButton(nullptr), m_pSchemes(nullptr), m_pSwitch(nullptr), m_switchCooldown(-1), m_titleX(0), m_itemX(0),
	  m_valueX(0)
{
	m_nItems = ITEM_MAX;
	m_nMaxVisible = ITEM_MAX;
	m_nLastVisible = ITEM_MAX - 1;
}

MSControlMenu::~MSControlMenu()
{
	m_pBackButton.reset();
	m_pSchemes.reset();
	m_pSwitch.reset();
	m_pSlider.reset();
}

void MSControlMenu::RefreshLua()
{
	GSMainMenu::RefreshLua();
}

void MSControlMenu::Enter(bool)
{
	RefreshLua();
	if (!m_pItems)
	{
		const int err = CreateItems(ITEM_MAX);
		GAME_ASSERT(err == 0, "err == 0 && \"Create MSControlMenu items error.\"");
	}
	m_pTitle = menu::Text(73);
	static const int kTexts[ITEM_MAX] = {89, 90, 91};
	FillItems(kTexts, ITEM_MAX);
	m_nFirstVisible = 0;
	m_nLastVisible = ITEM_MAX - 1;
	m_nCurItem = -1;
	m_switchCooldown = -1;
	if (!m_pSlider)
		m_pSlider = std::make_unique<ScrollBar>();

	m_pCurrentMenuStateMachine = RequireMachine();
	bool sliderOk;
	if (menu::IsMainMenu(m_pCurrentMenuStateMachine))
	{
		sliderOk = m_pSlider->Init(450, 210);
		m_titleX = MM_OPTION_TITLE_X;
		m_itemX = MM_OPTION_ITEM_X - 20;
	}
	else
	{
		sliderOk = m_pSlider->Init(300, 210);
		m_titleX = m_itemX = IGM_MAIN_ITEM_X;
	}
	if (!sliderOk)
	{
		SetResourceError();
		return;
	}

	const int w = GetOneMenuItemWidth(m_pItems[1].text);
	// Needs the row texts and m_itemX set above. The centred form balances the label and a
	// 300-wide switch field around the screen centre, apart from the gap. For a label 200 wide,
	// m_valueX is the centre - 50: the field reaches 250 right of the centre, and the label starts
	// 250 plus the gap left of it.
	m_valueX = CentresSwitchLabel(w) ? SCREEN_WIDTH / 2 - 150 + w / 2 : m_itemX;

	if (!m_pSchemes)
	{
		m_pSchemes = std::make_unique<AnimObject2D>();
		m_pSchemes->Load("data/2d/stick_buttons.bsprite", true);
	}
	if (!m_pSwitch)
	{
		m_pSwitch = std::make_unique<AnimObject2D>();
		m_pSwitch->Load(kMenuSprite, true);
	}

	// The sensor setting is centred on 0 while the slider runs from 0 to 1, hence the offset: a
	// setting of 0 puts the slider in the middle. Update and Exit use the same 0.5.
	m_fraction = GetMotionSensor() + 0.5f;
	m_pSlider->SetValue(static_cast<int>(m_pSlider->GetBarWidth() * m_fraction));
	m_lastValue = m_pSlider->GetValue();
	m_bSoundPending = false;
	EnsureBackButton(m_pBackButton);
}

// True when the label is wider than half the screen, or when ending it a gap before m_itemX would
// push its start left of the title.
bool MSControlMenu::CentresSwitchLabel(int w) const
{
	return w > SCREEN_WIDTH / 2 || m_itemX - SWITCH_LABEL_GAP - w < MM_OPTION_TITLE_X;
}

bool MSControlMenu::SwitchHeld() const
{
	// Layout positions are halved to get touch points: with m_valueX at 400 the area runs from x
	// 120 to 250. Update tests releases against the same rectangle, so the two have to change
	// together.
	return menu::HeldIn(m_valueX / 2 - 80, 130, m_valueX / 2 + 50, 180);
}

void MSControlMenu::Update()
{
	if (IsResourceError() || !m_pSlider)
		return;
	m_lastValue = m_pSlider->GetValue();
	m_pSlider->Update();
	if (m_pSlider->GetValue() != m_lastValue)
	{
		// Takes Enter's offset off again: slider value 0 gives -0.5 and the full bar width gives
		// 0.5.
		SetMotionSensor(m_pSlider->GetValue() / m_pSlider->GetBarWidth() - 0.5f);
		m_bSoundPending = true;
	}
	if (m_bSoundPending && !m_pSlider->IsDragging())
	{
		menu::PlaySound("SFX/MENUBAR");
		m_bSoundPending = false;
	}

	const bool mainMenu = menu::IsMainMenu(m_pCurrentMenuStateMachine);
	// The switch flips on release, and not again until the cooldown has run down to -1. Draw reads
	// the same counter for the switch's animation.
	if (menu::ReleasedIn(m_valueX / 2 - 80, 130, m_valueX / 2 + 50, 180) && m_switchCooldown < 0)
	{
		SetReorientationEnabled(!IsReorientationEnabled());
		menu::PlaySound("SFX/BROWSE");
		menu::PlaySound("SFX/WORMHOP2");
		m_switchCooldown = SWITCH_COOLDOWN;
	}
	// The two scheme pictures: x ranges per menu, y 210 to 280 (279 on the pause menu).
	const int left0 = mainMenu ? 230 : 165, right0 = mainMenu ? 290 : 225;
	const int left1 = mainMenu ? 320 : 250, right1 = mainMenu ? 380 : 310;
	const int bottom = mainMenu ? 280 : 279;
	int scheme = -1;
	if (menu::HeldIn(left0, 210, right0, bottom))
		scheme = 0;
	else if (menu::HeldIn(left1, 210, right1, bottom))
		scheme = 1;
	if (scheme >= 0)
	{
		// HeldIn stays true for as long as the finger is down, so this test makes a held finger
		// change the scheme and sound once. The return ends the whole update for that frame; code
		// added below it does not run while the current scheme is held.
		if (scheme == touchpad_mode)
			return;
		touchpad_mode = scheme;
		menu::PlaySound("SFX/BROWSE");
		menu::PlaySound("SFX/WORMHOP2");
	}

	if (m_switchCooldown >= 0)
		--m_switchCooldown;
	if (m_pBackButton)
	{
		m_pBackButton->Update();
		if (menu::ReleasedInBackCorner())
			m_pBackButton->OnClick();
	}
}

void MSControlMenu::Draw(const CMenuStateMachine*) const
{
	if (IsResourceError() || !m_pItems)
		return;
	const bool mainMenu = menu::IsMainMenu(m_pCurrentMenuStateMachine);
	BeginSettingsDraw(mainMenu);
	DrawPageTitle(m_pTitle, m_titleX, mainMenu);

	DrawOneMenuItem(m_pItems[0], m_itemX - GetOneMenuItemWidth(m_pItems[0].text) / 2, MM_OPTION_ITEM_Y,
		Font::ALIGN_LEFT, false, true);
	// The label ends a gap before the switch's plate, which starts at the value x.
	const int w = GetOneMenuItemWidth(m_pItems[1].text);
	const int row1Y = MM_OPTION_ITEM_Y + 2 * MM_OPTION_ITEM_VGAP - 20;
	DrawOneMenuItem(m_pItems[1], m_valueX - SWITCH_LABEL_GAP - w, row1Y, Font::ALIGN_LEFT, false, true);

	if (m_pSwitch)
	{
		// After a flip the counter plays a short animation: from 8 up the plate is drawn pressed,
		// at 7 it is raised but still blank, and from 6 down the value text is back. A finger on
		// the switch presses the plate only when the counter is idle at -1.
		const bool pressed = m_switchCooldown >= 8 || (m_switchCooldown == -1 && SwitchHeld());
		m_pSwitch->PaintFrame(pressed ? 13 : 12, static_cast<float>(m_valueX + 300),
			static_cast<float>(MM_OPTION_ITEM_Y + 2 * MM_OPTION_ITEM_VGAP - 60), 0);
	}
	if (m_switchCooldown < 7)
		if (Font* font = menu::GetFont(0))
		{
			font->SetFontColor(0xFFFFFF00);
			if (const wchar_t* value = menu::Text(IsReorientationEnabled() ? 92 : 93))
				font->DrawText(value, static_cast<float>(m_valueX + 150), static_cast<float>(row1Y), Font::ALIGN_CENTER, -1,
					nullptr, 16);
			font->SetFontColor(0xFFFFFFFF);
		}

	if (m_pSchemes && (g_gsMainMenu || g_gsIGMMenu))
	{
		DrawOneMenuItem(m_pItems[2], m_itemX - GetOneMenuItemWidth(m_pItems[2].text) / 2,
			MM_OPTION_ITEM_Y + 3 * MM_OPTION_ITEM_VGAP - 20, Font::ALIGN_LEFT, false, true);
		const float x0 = g_gsMainMenu ? 620.0f : 470.0f, x1 = g_gsMainMenu ? 820.0f : 670.0f;
		const float y = g_gsMainMenu ? SCHEMES_Y - SCHEMES_RAISE_OVER_GRASS : SCHEMES_Y;
		m_pSchemes->PaintFrame(44, x0, y, 0);
		m_pSchemes->PaintFrame(46, x1, y, 0);
		// Both pictures are painted first and the chosen one's marker frame on top, so any other
		// mode value marks neither.
		if (touchpad_mode == 0)
			m_pSchemes->PaintFrame(45, x0, y, 0);
		else if (touchpad_mode == 1)
			m_pSchemes->PaintFrame(47, x1, y, 0);
	}
	if (m_pBackButton && m_pCurrentMenuStateMachine)
		m_pBackButton->Draw(false);
	m_pSlider->Draw();
	GFX_EndUIRender();
}

void MSControlMenu::Exit()
{
	OPTION_DATA options = Game::GetOptionData();
	// These values come from the live settings that Update has already changed, not from the
	// slider, so they are valid even if the slider failed to load.
	options.m_controlMode = static_cast<short>(touchpad_mode);
	options.m_motionSensor = Game::OptionThousandths(GetMotionSensor() + 0.5f);
	options.m_reorientation = IsReorientationEnabled() ? 1 : 0;
	Game::SaveOptionData(options);
	m_pBackButton.reset();
	m_pSchemes.reset();
	m_pSwitch.reset();
	m_pSlider.reset();
}

// ---------------------------------------------------------------------------------------------
// Language page

const char* MSNewLanguageMenu::m_szClassName = "MSNewLanguageMenu";

// Touch areas in screen points with inclusive edges. The index is the language id handed to
// ChangeLanguage, so the order has to match the language numbers. The areas do not overlap, so a
// touch selects one flag at most.
const MSNewLanguageMenu::SFlag MSNewLanguageMenu::FLAGS[6] = {
	{126, 234, 76, 124},  // English
	{256, 359, 76, 124},  // French
	{156, 264, 141, 189}, // Italian
	{281, 389, 141, 189}, // German
	{186, 294, 211, 259}, // Spanish
	{311, 419, 211, 259}, // Japanese
};

int MSNewLanguageMenu::MarkFrame(int language)
{
	// The mark frames are two apart: language 3 gives 15 + 6 = 21. An id outside the table gets
	// the frame of language 0.
	return language >= 0 && language < 6 ? 15 + 2 * language : 15;
}

MSNewLanguageMenu::MSNewLanguageMenu()
	: m_pCurrentMenuStateMachine(nullptr), m_pBackButton(nullptr), m_bBackArmed(false), m_pFlags(nullptr)
{
}

MSNewLanguageMenu::~MSNewLanguageMenu()
{
	m_pBackButton.reset();
	m_pFlags.reset();
}

// Also called by ChangeLanguage to refresh the open page: the title is fetched again, while the
// flag sheet, once loaded, is kept.
void MSNewLanguageMenu::Enter(bool)
{
	m_nCurItem = 0;
	m_nFirstVisible = 0;
	m_nLastVisible = m_nMaxVisible - 1;
	m_pTitle = menu::Text(12);
	m_pCurrentMenuStateMachine = RequireMachine();
	if (!m_pFlags)
	{
		m_pFlags = std::make_unique<AnimObject2D>();
		m_pFlags->Load(kMenuSprite, true);
		m_pFlags->SetAnimation(3, -1, true);
		m_pFlags->m_update = true;
	}
	EnsureBackButton(m_pBackButton);
	m_nCursor = 0;
	m_nCurItem = -1;
}

void MSNewLanguageMenu::ChangeLanguage(int id)
{
	// Update calls this on every frame the button is down over a flag; comparing with the current
	// language keeps the strings from being reloaded and the sounds restarted each time.
	if (id <= 5 && id != LangMgr::GetLangId())
	{
		const LangMgr::MULTILANG lang = static_cast<LangMgr::MULTILANG>(id);
		LangMgr::SetLangId(lang);
		LangMgr::LoadStringRes(LangMgr::GetLangResPath(lang), LangMgr::TEXT_CONTENT_MENU, LangMgr::MENU_STRING_COUNT);
		menu::PlaySound("SFX/BROWSE");
		menu::PlaySound("SFX/WORMHOP2");
	}
	// Has to follow the string load, so that the title is taken from the new language.
	Enter(false);
}

void MSNewLanguageMenu::Update()
{
	CMenuState::Update();
	if (!menu::CurrentMachine())
		return;
	const Mouse* mouse = menu::GetMouse();
	if (!mouse)
		return;
	const int tx = mouse->m_cursorX, ty = mouse->m_cursorY;
	if (mouse->IsButtonDown(MOUSE_BUTTON_LEFT))
		for (int id = 0; id < 6; ++id)
			if (tx >= FLAGS[id].left && tx <= FLAGS[id].right && ty >= FLAGS[id].top && ty <= FLAGS[id].bottom)
				ChangeLanguage(id);
	// Back needs a press that began in the corner. A press at x 100 released at x 60 counts, since
	// the release area is narrower (70 against 120); a finger that went down on a flag and slid
	// into the corner does not.
	if (mouse->WasButtonPressed(MOUSE_BUTTON_LEFT))
		m_bBackArmed = tx <= 120 && ty >= 250 && ty <= 319;
	if (mouse->WasButtonReleased(MOUSE_BUTTON_LEFT) && tx <= 70 && ty >= 250 && ty <= 319 && m_bBackArmed)
	{
		if (m_pBackButton)
			m_pBackButton->OnClick();
		m_bBackArmed = false;
	}
	if (m_pBackButton)
		m_pBackButton->Update();
}

void MSNewLanguageMenu::Draw(const CMenuStateMachine*) const
{
	const bool mainMenu = menu::IsMainMenu(m_pCurrentMenuStateMachine);
	BeginSettingsDraw(mainMenu);
	DrawPageTitle(m_pTitle, mainMenu ? MM_OPTION_TITLE_X : IGM_MAIN_ITEM_X, mainMenu);
	if (m_pFlags)
	{
		m_pFlags->PaintFrame(FLAG_SHEET_FRAME, 0.0f, 0.0f, 0);
		// The mark is painted at the same origin as the flag sheet, so each mark frame carries its
		// own offset to its flag.
		m_pFlags->PaintFrame(MarkFrame(LangMgr::GetLangId()), 0.0f, 0.0f, 0);
	}
	if (m_pBackButton)
		m_pBackButton->Draw(false);
	GFX_EndUIRender();
}

void MSNewLanguageMenu::Exit()
{
	OPTION_DATA options = Game::GetOptionData();
	options.m_language = static_cast<short>(LangMgr::GetLangId());
	m_pBackButton.reset();
	m_pFlags.reset();
	Game::SaveOptionData(options);
}
