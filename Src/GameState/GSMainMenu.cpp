/*
 * Runs the front-end menu: a game state that owns the shared sprites and a stack of pages, and the
 * page that sits at the bottom of that stack. Enter reads the layout values, loads the sprites and
 * pushes the page; each frame the state steps its sprites and then passes control to the current
 * page for updating and drawing. The page reaches the sprites and the stack through g_gsMainMenu,
 * which the constructor sets and Exit or the destructor clears, so it tests that pointer before
 * use. Menu rows act through DoAction, while the corner buttons are polled in the page's own
 * Update.
 */
#include "GSMainMenu.h"

#include "AnimObject2D.h"
#include "CApplication.h"
#include "CSoundManager.h"
#include "FontManager.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "IGP.h"
#include "Keyboard.h"
#include "LuaScript.h"
#include "MSDialogConfirm.h"
#include "MSDifficultySelectMenu.h"
#include "MSInfoPages.h"
#include "MSLevelSelectMenu.h"
#include "MSSettingsPages.h"
#include "Mouse.h"
#include "Root.h"
#include "SafeDelete.h"
#include "ScreenFade.h"

#include "IFileSystem.h"
#include "IrrlichtDevice.h"

GSMainMenu* g_gsMainMenu = nullptr;
int GSMainMenu::m_nLoadingStep = 0;

// The extern declaration in the header gives this const external linkage; without it the name
// would be private to this source file.
const int MM_MAINMENU_I_BUTTON_X = 130;
int MM_MAINMENU_I_BUTTON_Y = 720 - 100;

namespace
{
const char* const kMenuMusic = "MUSIC/m_menu";
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
const char* const kMainMenuSprite = "data/2d/main_menu.bsprite";
const char* const kMainMenu2Sprite = "data/2d/main_menu2.bsprite";
const char* const kTrophySprite = "data/2d/tslive.bsprite";

constexpr int kBackgroundFrame = 1;
constexpr int kMenuFrameOverlay = 18;
constexpr irr::u32 kGreyedColour = 0xFF606060;

// One table row per layout value.
struct SLayoutKey
{
	const char* key;
	int* value;
};
// RefreshLua writes through these pointers, so a new int layout value needs only a row here to be
// read from the configuration.
const SLayoutKey kLayoutKeys[] = {
	{"MM_MAINMENU_TITLE_X", &MM_MAINMENU_TITLE_X},
	{"MM_MAINMENU_TITLE_Y", &MM_MAINMENU_TITLE_Y},
	{"MM_MAINMENU_ITEM_X", &MM_MAINMENU_ITEM_X},
	{"MM_MAINMENU_ITEM_Y", &MM_MAINMENU_ITEM_Y},
	{"MM_MAINMENU_ITEM_VGAP", &MM_MAINMENU_ITEM_VGAP},
	{"MM_MAINMENU_MAX_VISIBLE", &MM_MAINMENU_MAX_VISIBLE},
	{"MM_OPTION_TITLE_X", &MM_OPTION_TITLE_X},
	{"MM_OPTION_TITLE_Y", &MM_OPTION_TITLE_Y},
	{"MM_OPTION_ITEM_X", &MM_OPTION_ITEM_X},
	{"MM_OPTION_ITEM_Y", &MM_OPTION_ITEM_Y},
	{"MM_OPTION_ITEM_VGAP", &MM_OPTION_ITEM_VGAP},
	{"MM_OPTION_MAX_VISIBLE", &MM_OPTION_MAX_VISIBLE},
	{"MM_SETTINGS_ITEM_Y", &MM_SETTINGS_ITEM_Y},
	{"MM_DIFFICULTY_TITLE_X", &MM_DIFFICULTY_TITLE_X},
	{"MM_DIFFICULTY_TITLE_Y", &MM_DIFFICULTY_TITLE_Y},
	{"MM_DIFFICULTY_ITEM_X", &MM_DIFFICULTY_ITEM_X},
	{"MM_DIFFICULTY_ITEM_Y", &MM_DIFFICULTY_ITEM_Y},
	{"MM_DIFFICULTY_ITEM_VGAP", &MM_DIFFICULTY_ITEM_VGAP},
	{"IGM_MAIN_TITLE_X", &IGM_MAIN_TITLE_X},
	{"IGM_MAIN_TITLE_Y", &IGM_MAIN_TITLE_Y},
	{"IGM_MAIN_ITEM_X", &IGM_MAIN_ITEM_X},
	{"IGM_MAIN_ITEM_Y", &IGM_MAIN_ITEM_Y},
	{"IGM_MAIN_ITEM_VGAP", &IGM_MAIN_ITEM_VGAP},
	{"IGM_MAIN_MAX_VISIBLE", &IGM_MAIN_MAX_VISIBLE},
};

// Called from both the state's Update and the page's Enter. Background music that is already
// playing is left to run, so coming back to the page does not restart it.
void StartMenuMusic()
{
	CSoundManager* sound = Singleton<CSoundManager>::GetSingletonPtr();
	if (!sound->IsBGMPlaying())
		sound->PlaySoundAsBG(kMenuMusic, -1);
}

// Makes the object and loads its sprite; false when the sprite cannot be loaded.
bool LoadObject(std::unique_ptr<AnimObject2D>& object, const char* file, int anim, int loops, float x = 0.0f, float y = 0.0f)
{
	// Any object held before is deleted here. After a failed load the pointer is still set, so a
	// non-null object does not prove that its sprite was loaded.
	object = std::make_unique<AnimObject2D>();
	if (!object->Load(file, true))
		return false;
	// A negative anim starts no animation, which suits sprites that are painted by frame number,
	// such as the background.
	if (anim >= 0)
	{
		object->SetAnimation(anim, loops, true);
		object->m_update = true;
	}
	object->SetPosition(x, y, 0.0f);
	return true;
}

// Accepts null because Enter stops loading at the first failure and leaves the later sprites
// unset.
void Advance(AnimObject2D* object, float dt)
{
	if (object)
		object->Update(dt);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The state

GSMainMenu::GSMainMenu()
	: m_pBackground(nullptr), m_pTitleDecoration(nullptr), m_pFloorDecoration(nullptr), m_pCornerDecoration(nullptr),
	  m_pDifficultyHighlight(nullptr), m_pMenuFrame(nullptr), m_pItemHighlight(nullptr), m_pItemHighlight2(nullptr),
	  m_pCornerButtons(nullptr), m_pShareIcon(nullptr), m_pTrophyIcon(nullptr), m_pLevelObjects{}
{
	m_stateId = GSManager::GS_MAIN_MENU;
	g_gsMainMenu = this;
	// The lambda reads the global at each call rather than keeping this pointer, so it yields null
	// once the state has unregistered.
	FrontEndMenus::s_mainMenu = []() -> FrontEndMenu* { return g_gsMainMenu; };
}

GSMainMenu::~GSMainMenu()
{
	// Repeats part of Exit for a state that is destroyed without it; resetting pointers that are
	// already empty does nothing.
	DeleteSpriteObjects();
	// The comparison keeps a newer state's registration intact when an older one is destroyed
	// after it.
	if (g_gsMainMenu == this)
		g_gsMainMenu = nullptr;
}

void GSMainMenu::RefreshLua()
{
	static bool s_read = false;
	// After the first read, later calls return at once unless g_bForceRefreshLua is set. That
	// includes the call made on a key press in Update.
	if (s_read && !g_bForceRefreshLua)
		return;
	s_read = true;
	for (const SLayoutKey& entry : kLayoutKeys)
		*entry.value = getConfigValue<int>(entry.key, "user_interface");
	// Read apart from the table because it is a float and the table rows point to ints.
	SCALE_BETWEEN_CHARS = getConfigValue<float>("SCALE_BETWEEN_CHARS", "user_interface");
}

void GSMainMenu::Enter()
{
	// Has to run before the page is made at the end, as the page's constructor reads
	// MM_MAINMENU_MAX_VISIBLE.
	RefreshLua();
	m_nLoadingStep = 0;
	Game::m_playerCount = 1;

	FadeInOut* fade = GetScreenFade();
	// Runs from opaque black to fully transparent black.
	fade->setColor(irr::video::SColor(0xFF000000), irr::video::SColor(0x00000000));
	fade->fadeIn(FADE_TIME);

	const float w = static_cast<float>(SCREEN_WIDTH), h = static_cast<float>(SCREEN_HEIGHT);
	// The chain stops at the first sprite that fails, so those after it are not created and stay
	// null on a first entry. Drawing and updating code therefore tests the pointers.
	bool ok = LoadObject(m_pBackground, "data/2d/splash.bsprite", -1, 0) &&
		LoadObject(m_pTitleDecoration, kMainMenuSprite, 1, 1, 116.0f, 54.0f) &&
		LoadObject(m_pFloorDecoration, kMainMenuSprite, 0, 1, 96.0f, h - 54.0f) &&
		LoadObject(m_pCornerDecoration, kMainMenuSprite, 4, 1, w - 96.0f, 54.0f) &&
		LoadObject(m_pDifficultyHighlight, kMenuSprite, 3, 1) &&
		LoadObject(m_pMenuFrame, kMainMenu2Sprite, 0, 1, w - 96.0f, h - 54.0f) &&
		LoadObject(m_pItemHighlight, kMenuSprite, 3, -1) && LoadObject(m_pItemHighlight2, kMenuSprite, 3, -1) &&
		LoadObject(m_pCornerButtons, kMenuSprite, 1, -1) && LoadObject(m_pShareIcon, "data/2d/twitter.bsprite", -1, 0);
	// Object i plays animation i of the same sprite file, so the file needs LEVEL_OBJECT_COUNT
	// animations, 0 to 10.
	for (int i = 0; ok && i < LEVEL_OBJECT_COUNT; ++i)
		ok = LoadObject(m_pLevelObjects[i], "data/2d/level_select.bsprite", i, 1);
	ok = ok && Singleton<CSoundManager>::GetSingletonPtr()->LoadSound("ALL_LEVEL");
	if (!ok)
		SetResourceError();

	// The trophy icon is optional: the notice shows without it, and its absence is no resource
	// error.
	m_pTrophyIcon = std::make_unique<AnimObject2D>();
	irr::IrrlichtDevice* device = Root::GetSingletonPtr()->m_device;
	if (device && device->getFileSystem()->existFile(kTrophySprite))
		m_pTrophyIcon->Load(kTrophySprite, true);

	// Pushed even after a resource error; the page checks IsResourceError in its own Update and
	// Draw.
	PushState(new MSMainMenu());
}

void GSMainMenu::DeleteSpriteObjects()
{
	// The list holds addresses because a braced list copies its elements and a unique_ptr cannot
	// be copied. A new sprite member has to be added here to be freed on Exit.
	for (std::unique_ptr<AnimObject2D>* object : {&m_pBackground, &m_pTitleDecoration, &m_pFloorDecoration,
			 &m_pCornerDecoration, &m_pDifficultyHighlight, &m_pMenuFrame, &m_pItemHighlight, &m_pItemHighlight2,
			 &m_pCornerButtons, &m_pShareIcon, &m_pTrophyIcon})
		object->reset();
	for (std::unique_ptr<AnimObject2D>& object : m_pLevelObjects)
		object.reset();
}

void GSMainMenu::Exit()
{
	DeleteSpriteObjects();
	// g_gsMainMenu is still set while the pages are cleared, so a page being torn down can find
	// the state, though its sprites are already gone.
	ClearAllState();
	if (g_gsMainMenu == this)
		g_gsMainMenu = nullptr;
	// Comes last, when the sprites and pages that may use shared resources no longer exist.
	Game::ReleaseAllResource();
}

void GSMainMenu::Update()
{
	Root* root = Root::GetSingletonPtr();
	if (const Keyboard* keys = root->GetKeyBoard())
		if (keys->WasKeyPressed(4096))
			RefreshLua();
	const float dt = menu::FrameStep();

	// True once after each Enter. Moving the step to 2 also ends the black fill in Draw.
	if (m_nLoadingStep <= 1)
	{
		StartMenuMusic();
		m_nLoadingStep = 2;
	}

	if (m_pTitleDecoration)
	{
		m_pTitleDecoration->Update(dt);
		// The opening animation 1 plays once and then gives way to animation 3. Checking m_anim as
		// well keeps animation 3 from being set again on later frames. The floor does the same
		// below, going from 0 to 2.
		if (m_pTitleDecoration->m_anim == 1 && m_pTitleDecoration->HasEnded())
			m_pTitleDecoration->SetAnimation(3, -1, true);
	}
	if (m_pFloorDecoration)
	{
		m_pFloorDecoration->Update(dt);
		if (m_pFloorDecoration->m_anim == 0 && m_pFloorDecoration->HasEnded())
			m_pFloorDecoration->SetAnimation(2, -1, true);
	}
	// The level objects and the share and trophy icons are not stepped here, so whatever shows
	// them has to advance them if they are to move.
	for (AnimObject2D* object : {m_pMenuFrame.get(), m_pDifficultyHighlight.get(), m_pItemHighlight.get(),
			 m_pItemHighlight2.get(), m_pCornerDecoration.get(), m_pCornerButtons.get()})
		Advance(object, dt);

	// The page comes last, so it works with sprites already stepped for this frame.
	UpdateCurrentPage();
}

void GSMainMenu::Draw() const
{
	if (m_nLoadingStep <= 1)
	{
		GFX_StartUIRender();
		if (Graphics* graphics = Root::GetSingletonPtr()->m_graphics)
			graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT),
				irr::video::SColor(0xFF000000), 0.0f, false);
		GFX_EndUIRender();
	}
	DrawCurrentPage();
}

// Paints from back to front: the background, then the frame overlay, then the grass. The first two
// are fixed frames at the origin, while the grass is drawn at its object's own position and
// current animation.
void GSMainMenu::DrawBackGround(bool withFrame, bool withGrass) const
{
	if (m_pBackground)
		m_pBackground->PaintFrame(kBackgroundFrame, 0.0f, 0.0f, 0);
	if (withFrame && m_pMenuFrame)
		m_pMenuFrame->PaintFrame(kMenuFrameOverlay, 0.0f, 0.0f, 0);
	if (withGrass && m_pFloorDecoration)
		m_pFloorDecoration->Draw();
}

// ---------------------------------------------------------------------------------------------
// The main page

const char* MSMainMenu::m_szClassName = "MSMainMenu";

const MSMainMenu::SCornerButton MSMainMenu::INFO_BUTTON = {14, 273, 48, 307, 14, 273, 48, 307};
// The only button whose two rectangles differ: release counts from y 270 to 320 and the pressed
// look from 241 to 298. A touch held and released at y 290 falls in both.
const MSMainMenu::SCornerButton MSMainMenu::CATALOGUE_BUTTON = {383, 270, 480, 320, 383, 241, 480, 298};
const MSMainMenu::SCornerButton MSMainMenu::ONLINE_BUTTON = {379, 6, 480, 33, 379, 6, 480, 33};

namespace
{
constexpr int kInfoFrame = 2, kInfoFramePressed = 3;
// The catalogue and online corners are drawn in every language: each frame below is the English
// one, followed by French, Italian, German, Spanish and Japanese in a row from its *Other frame.
constexpr int kCatalogueFrame = 27, kCatalogueFrameOther = 31;
constexpr int kCatalogueFramePressed = 28, kCatalogueFramePressedOther = 40;
// Each run of other languages is five frames long, so the online button takes 45 to 49 and its
// pressed form 50 to 54; Japanese, the last, is 49 and 54.
constexpr int kOnlineFrame = 29, kOnlineFrameOther = 45;
constexpr int kOnlineFramePressed = 30, kOnlineFramePressedOther = 50;

bool Released(const MSMainMenu::SCornerButton& b)
{
	return menu::ReleasedIn(b.left, b.top, b.right, b.bottom);
}

bool Held(const MSMainMenu::SCornerButton& b)
{
	return menu::HeldIn(b.pressLeft, b.pressTop, b.pressRight, b.pressBottom);
}

void ReportUnavailable(const char* what)
{
	debug_printf("%s is not available in this build.\n", what);
}
} // namespace

// Buttons are told apart by address, not by content, so callers must pass the static members
// themselves. A copy of one would fall through to the information button's frames, which are the
// same in every language.
int MSMainMenu::CornerFrame(const AnimObject2D* sprite, const SCornerButton& button, bool pressed)
{
	if (&button == &CATALOGUE_BUTTON)
		return pressed ? menu::LanguageFrame(sprite, kCatalogueFramePressed, kCatalogueFramePressedOther)
					   : menu::LanguageFrame(sprite, kCatalogueFrame, kCatalogueFrameOther);
	if (&button == &ONLINE_BUTTON)
		return pressed ? menu::LanguageFrame(sprite, kOnlineFramePressed, kOnlineFramePressedOther)
					   : menu::LanguageFrame(sprite, kOnlineFrame, kOnlineFrameOther);
	return pressed ? kInfoFramePressed : kInfoFrame;
}

MSMainMenu::MSMainMenu()
{
	m_nItems = ITEM_MAX;
	// The window shows no more rows than exist: a configured 5 becomes 3 with last row 2, and a
	// configured 2 stays 2 with last row 1.
	m_nMaxVisible = MM_MAINMENU_MAX_VISIBLE < ITEM_MAX ? MM_MAINMENU_MAX_VISIBLE : ITEM_MAX;
	m_nCurItem = 0;
	m_nFirstVisible = 0;
	m_nLastVisible = m_nMaxVisible - 1;
	m_nCursor = 0;
}

void MSMainMenu::Enter(bool)
{
	Game::m_playerCount = 1;
	// The rows are created on the first entry only and reused when the page is resumed; a non-zero
	// result from CreateItems abandons the entry.
	if (!m_pItems && CreateItems(ITEM_MAX) != 0)
		return;
	m_pTitle = L"";
	// Text numbers in the order of the ITEM_ values: level select, new game, settings. The two
	// must be kept in step.
	static const int kTexts[ITEM_MAX] = {57, 56, 74};
	FillItems(kTexts, ITEM_MAX);
	if (!Game::HasSaveGameData())
		m_pItems[ITEM_LEVEL_SELECT].flags = 6;
	ResetWindow();

	Root* root = Root::GetSingletonPtr();
	// Drops input left from the previous screen, so the touch or key that led here does not also
	// act on this page.
	if (Mouse* mouse = root->GetMouse())
		mouse->ClearAllButtons();
	if (Keyboard* keys = root->GetKeyBoard())
	{
		keys->ReleaseAllKeys();
		keys->ClearAllKeys();
	}
	StartMenuMusic();
}

void MSMainMenu::Update()
{
	if (IsResourceError())
		return;
	// The menu rows are handled first, and the corner buttons are then polled in a fixed order
	// with at most one acting per frame.
	CMenuState::Update();

	if (Released(CATALOGUE_BUTTON))
	{
		// While g_justQuitFromIGP is set the release is swallowed, so leaving the catalogue does
		// not open it again at once. An unavailable state is only reported to the debug output.
		if (!GSManager::IsStateAvailable(GSManager::GS_IGP))
			ReportUnavailable("The catalogue");
		else if (!g_justQuitFromIGP)
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_IGP, nullptr, true);
		return;
	}
	if (Released(ONLINE_BUTTON))
	{
		if (!GSManager::IsStateAvailable(GSManager::GS_TSLIVE))
			ReportUnavailable("The online community");
		else
			GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_TSLIVE, nullptr, true);
		return;
	}
	if (Released(INFO_BUTTON) && g_gsMainMenu)
	{
		g_gsMainMenu->PushState(new MSInfoMenu());
		// This page stays on the stack below the new one, so the selection is already back on the
		// first row when it is shown again.
		m_nCurItem = 0;
	}
}

void MSMainMenu::DoAction(int id, int)
{
	if (!g_gsMainMenu)
		return;
	switch (id)
	{
	case ITEM_LEVEL_SELECT:
		g_gsMainMenu->PushState(new MSLevelSelectMenu());
		break;
	case ITEM_NEW_GAME:
		// With a saved game the player meets a confirmation dialog first; without one there is
		// nothing to lose and the difficulty page opens directly.
		if (Game::HasSaveGameData())
		{
			MSDialogCleanGameData* dialog = new MSDialogCleanGameData();
			dialog->InitDialog(menu::Text(95), menu::Text(96), 5, 2);
			g_gsMainMenu->PushState(dialog);
		}
		else
			g_gsMainMenu->PushState(new MSDifficultySelectMenu());
		break;
	case ITEM_SETTINGS: g_gsMainMenu->PushState(new MSNewSettingMenu()); break;
	default: break;
	}
}

void MSMainMenu::DrawCornerButtons() const
{
	AnimObject2D* buttons = g_gsMainMenu ? g_gsMainMenu->m_pCornerButtons.get() : nullptr;
	if (!buttons)
		return;
	buttons->PaintFrame(CornerFrame(buttons, INFO_BUTTON, Held(INFO_BUTTON)), static_cast<float>(MM_MAINMENU_I_BUTTON_X),
		static_cast<float>(MM_MAINMENU_I_BUTTON_Y), 0);

	// The catalogue and the online community are not in this build: their buttons show greyed
	// and never pressed.
	const bool catalogue = GSManager::IsStateAvailable(GSManager::GS_IGP);
	const bool online = GSManager::IsStateAvailable(GSManager::GS_TSLIVE);
	RenderFX& fx = buttons->GetRenderFX();
	// Both frames are worked out by the caller, and the pressed one is used only if the button is
	// available and held.
	auto paint = [&](bool available, int frame, int pressedFrame, bool held, float x, float y) {
		if (!available)
			fx.SetColors(kGreyedColour, kGreyedColour, kGreyedColour, kGreyedColour);
		buttons->PaintFrame(available && held ? pressedFrame : frame, x, y, 0);
		// The colours belong to the sprite shared by the corner buttons, so without this reset the
		// grey would carry over to the next one painted.
		fx.ResetColors();
	};
	// The g_justQuitFromIGP test matches Update, which ignores a release in that case, so the
	// button does not look pressed when it would not act.
	paint(catalogue, CornerFrame(buttons, CATALOGUE_BUTTON, false), CornerFrame(buttons, CATALOGUE_BUTTON, true),
		Held(CATALOGUE_BUTTON) && !g_justQuitFromIGP, 942.0f, 573.0f);
	paint(online, CornerFrame(buttons, ONLINE_BUTTON, false), CornerFrame(buttons, ONLINE_BUTTON, true),
		Held(ONLINE_BUTTON), 940.0f, 10.0f);
}

void MSMainMenu::Draw(const CMenuStateMachine* machine) const
{
	if (IsResourceError() || !g_gsMainMenu)
		return;
	GSMainMenu* state = g_gsMainMenu;
	// Set on every draw because the floor sprite is shared through the state and another page may
	// have moved it.
	if (state->m_pFloorDecoration)
		state->m_pFloorDecoration->SetPosition(96.0f, static_cast<float>(SCREEN_HEIGHT - 54), 0.0f);

	GFX_StartUIRender();
	state->DrawBackGround(false);
	if (state->m_pTitleDecoration)
		state->m_pTitleDecoration->Draw();
	if (state->m_pCornerDecoration)
		state->m_pCornerDecoration->Draw();

	Font* font = menu::GetFont(0);
	// The font is shared, so its scale is kept here and put back after the rows are drawn. The 1.0
	// is only a filler for a missing font and is never applied.
	const float scale = font ? font->GetScale() : 1.0f;
	DrawCornerButtons();
	// While a row is being pressed the second highlight object is passed in place of the first.
	DrawAllMenuItems(MM_MAINMENU_TITLE_X, MM_MAINMENU_TITLE_Y, MM_MAINMENU_ITEM_X, MM_MAINMENU_ITEM_Y,
		MM_MAINMENU_ITEM_VGAP, m_bPressing ? state->m_pItemHighlight2.get() : state->m_pItemHighlight.get(), Font::ALIGN_CENTER, font);
	if (font)
		font->SetScale(scale);
	GFX_EndUIRender();
}
