/*
 * Runs three menu pages: a short list whose rows push the other two or start a share, a text that
 * scrolls and starts over, and a picture viewer. Update polls touches through the menu helpers,
 * whose rectangles are in screen points, while Draw places things in the larger interface units,
 * so a control moved in one must be moved in the other. The credits page keeps part of its logic
 * in Draw: the line heights are known only there, so Draw rewinds the text and awards the
 * achievement, and Update then follows the flag and timer it set.
 */
#include "MSInfoPages.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "DeviceServices.h"
#include "FontManager.h"
#include "GSIGMMenu.h"
#include "GSMainMenu.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "LangMgr.h"
#include "LineBreaks.h"
#include "Math.h"
#include "MenuButtons.h"
#include "Mouse.h"
#include "Root.h"
#include "mzDialogBox.h"

#include "IVideoDriver.h"
#include "irrUtf8.h"

#include <cmath>
#include <string>

namespace
{
const char* const kMenuSprite = "data/2d/menu_resource.bsprite";
const wchar_t* const kVersion = L"1.0.8";

// Letter colours of the trophy notice's texts, drawn once per run.
struct SNoticeColours
{
	int index[16];
	SNoticeColours()
	{
		// The count comes from the table itself, so the picks follow font_colors when entries are
		// added or removed.
		const int count = static_cast<int>(sizeof(font_colors) / sizeof(font_colors[0]));
		for (int& c : index)
			c = Math::Rand() % count;
	}
};
// The busy indicator of a running share: twelve dots on a circle, the brightest going round once
// a second, as the phone shows over the game while it waits for the network.
void DrawBusyIndicator(float cx, float cy, float seconds)
{
	Graphics* graphics = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_graphics : nullptr;
	if (!graphics)
		return;
	constexpr int kDots = 12;
	constexpr float kRadius = 28.0f, kDot = 5.0f;
	// The fraction of the current second picks the leading dot, 0 to 11: at 2.5 seconds, 0.5 * 12
	// gives dot 6.
	const int lead = static_cast<int>(std::fmod(seconds, 1.0f) * kDots);
	for (int i = 0; i < kDots; ++i)
	{
		const float a = static_cast<float>(i) * 6.2831853f / kDots;
		const int x = static_cast<int>(cx + std::cos(a) * kRadius), y = static_cast<int>(cy + std::sin(a) * kRadius);
		// How many dots this one trails the leading one. Adding kDots keeps the remainder from
		// going negative: with lead 2, dot 5 gives (2 - 5 + 12) % 12 = 9.
		const int age = (lead - i + kDots) % kDots;
		// Fades evenly from 255 for the leading dot to 55 for the one eleven steps behind, so no
		// dot vanishes entirely.
		const irr::u32 alpha = static_cast<irr::u32>(255 - age * 200 / (kDots - 1));
		graphics->Fill2DRect(irr::core::rect<irr::s32>(x - static_cast<int>(kDot), y - static_cast<int>(kDot),
								 x + static_cast<int>(kDot), y + static_cast<int>(kDot)),
			irr::video::SColor(alpha, 255, 255, 255), 0.0f, false);
	}
}

// UTF-8 text made wide for the game's fonts. Text written without blanks (Japanese) gets the
// fonts' break hint between its phrases, as the menu strings have it, so it wraps there and never
// inside a word.
std::wstring Wide(const std::string& text)
{
	// The text is decoded completely before the output is built, because the break test needs up
	// to two characters ahead of the current one.
	std::u32string chars;
	// The loop has no step of its own: it relies on decodeUtf8 moving i past the character it
	// read.
	for (std::size_t i = 0; i < text.size();)
		chars += static_cast<char32_t>(irr::core::decodeUtf8(text.data(), text.size(), i));
	std::wstring out;
	for (std::size_t i = 0; i < chars.size(); ++i)
	{
		out += static_cast<wchar_t>(chars[i]);
		// The gap judged lies between chars[i] and chars[i + 1], seen with two characters on
		// either side; a neighbour beyond the text's ends is passed as 0. The last character is
		// left out, so the text never ends in a hint.
		if (i + 1 < chars.size() && MayBreakBefore(i > 0 ? chars[i - 1] : 0, chars[i], chars[i + 1],
										i + 2 < chars.size() ? chars[i + 2] : 0))
			out += L'|';
	}
	return out;
}

// Built on the first call, so the random numbers are taken when the notice is first drawn and not
// during static initialisation. Later calls return the same picks, which keeps the letters from
// changing colour every frame.
const SNoticeColours& COLORS()
{
	static const SNoticeColours colours;
	return colours;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Information page

const char* MSInfoMenu::m_szClassName = "MSInfoMenu";

MSInfoMenu::MSInfoMenu()
	: m_pBackButton(nullptr), m_bSharing(false), m_pLoading(nullptr), m_pAlert(nullptr), m_busyTime(0.0f)
{
	m_nItems = ITEM_MAX;
	m_nMaxVisible = ITEM_MAX;
	// An inclusive index, hence one less than the count: rows 0 to 2 are all in view.
	m_nLastVisible = ITEM_MAX - 1;
}

// Defined here and not in the header, which only forward-declares the owned classes: unique_ptr
// needs the complete types to delete them.
MSInfoMenu::~MSInfoMenu()
{
	m_pBackButton.reset();
	m_pLoading.reset();
	m_pAlert.reset();
}

// Serves both the first entry and the return from a pushed page. Rows, back button and loading
// animation are created only if missing, while texts, selection and share state are set again each
// time.
void MSInfoMenu::Enter(bool resumed)
{
	if (!m_pItems)
	{
		const int err = CreateItems(ITEM_MAX);
		GAME_ASSERT(err == 0, "err == 0 && \"Create MSInfoMenu items error.\"");
	}
	m_pTitle = menu::Text(279);
	// Indexed by item id, so the order matters and the string numbers do not: help is 281, share
	// 280, about 282.
	static const int kTexts[ITEM_MAX] = {281, 280, 282};
	FillItems(kTexts, ITEM_MAX);
	m_nItems = ITEM_MAX;
	m_nFirstVisible = 0;
	m_nLastVisible = ITEM_MAX - 1;
	// Coming back from help or credits keeps the row that opened them.
	if (!resumed || m_nCurItem != 0)
		m_nCurItem = -1;
	m_bPressing = false;
	m_fPressProgress = 0.0f;
	EnsureBackButton(m_pBackButton);
	if (!m_pLoading)
	{
		m_pLoading = std::make_unique<AnimObject2D>();
		m_pLoading->Load("data/2d/new_loading_b.bsprite", true);
		m_pLoading->SetAnimation(0, -1, true);
		m_pLoading->m_update = true;
		m_pLoading->SetPosition(360.0f, 170.0f, 0.0f);
		m_pLoading->GetRenderFX().SetScale(1.6f, 1.6f);
	}
	m_bSharing = false;
	m_busyTime = 0.0f;
}

void MSInfoMenu::DoAction(int id, int)
{
	switch (id)
	{
	case ITEM_HELP:
		debug_printf("Item Help selected.\n");
		if (g_gsMainMenu)
			g_gsMainMenu->PushState(new MSHelpMenu());
		// Sets this page's own selection, not the pushed page's. Zero is the one value Enter lets
		// through on a resume; any other would become -1.
		m_nCurItem = 0;
		break;
	case ITEM_SHARE:
		StartShareLink();
		// Set without asking whether the start succeeded: if it failed at once, Update finds the
		// share not running and clears the flag again.
		m_bSharing = true;
		break;
	case ITEM_ABOUT:
		debug_printf("Item About selected.\n");
		if (g_gsMainMenu)
			g_gsMainMenu->PushState(new MSCreditsMenu());
		m_nCurItem = 0;
		break;
	default: break;
	}
}

void MSInfoMenu::ShowShareAlert(const std::string& message, const std::string& button, const std::string& link)
{
	// Both strings are filled before their c_str() pointers are handed over. Assigning to them can
	// move their buffers, so every alert passes the pointers anew.
	m_alertText = Wide(message);
	m_alertButton = Wide(button);
	if (!m_pAlert)
		m_pAlert = std::make_unique<mzDialogBox>();
	// Without the menu sprite the alert still shows its text and its one button.
	if (!m_pAlert->Init(L"", m_alertText.c_str(), 1, false))
	{
		m_pAlert->m_type = 1;
		m_pAlert->SetBtnNum(1);
	}
	// Button, text and link are set after Init whether it succeeded or not, so the fallback dialog
	// gets the same content.
	m_pAlert->SetBtn(m_alertButton.c_str(), 0, mzDialogBox::DIALOG_CONFIRM);
	m_pAlert->SetText(m_alertText.c_str());
	// The link stands on rows of its own under the message.
	m_pAlert->SetLink(link);
	m_pAlert->Show();
}

// Works in order of priority: a new failure opens the alert, an open alert blocks everything else,
// a running share blocks the rows and the back button, and only then does the page take input.
void MSInfoMenu::Update()
{
	std::string message, button, link;
	if (TakeShareFailureAlert(message, button, link))
		ShowShareAlert(message, button, link);
	if (m_pAlert && m_pAlert->IsShow())
	{
		// The alert holds the page until its button is pressed (it hides itself then).
		m_pAlert->Update();
		// m_bSharing is left as it is here, so after a failure it is cleared by the first Update
		// that finds the alert hidden. Draw also asks IsShareLinkOK, which lets the rows show
		// behind the alert meanwhile.
		return;
	}

	// A share ends when it fails, or once its link has been handed to the browser: the game stays
	// in front on this platform, so the page comes back.
	const bool running = IsShareLinkOK() && IsShareActivityShown();
	if (m_bSharing && !running)
	{
		// There is no return in this branch: the page takes input again in the same frame in which
		// the share ends.
		m_bSharing = false;
		m_nCurItem = -1;
	}
	else if (m_bSharing)
	{
		const float step = menu::FrameStep();
		if (m_pLoading)
			m_pLoading->Update(step);
		// The frame step is in milliseconds, the indicator's clock in seconds.
		m_busyTime += step / 1000.0f;
		return;
	}
	CMenuState::Update();
	if (m_pBackButton)
	{
		m_pBackButton->Update();
		if (menu::ReleasedInBackCorner())
			m_pBackButton->OnClick();
	}
}

void MSInfoMenu::Draw(const CMenuStateMachine*) const
{
	if (!g_gsMainMenu)
		return;
	GSMainMenu* state = g_gsMainMenu;
	Font* font = menu::GetFont(0);
	const float scale = font ? font->GetScale() : 1.0f;
	if (state->m_pFloorDecoration)
		state->m_pFloorDecoration->SetPosition(96.0f, static_cast<float>(SCREEN_HEIGHT - 54), 0.0f);
	GFX_StartUIRender();
	state->DrawBackGround(true);
	if (AnimObject2D* moon = state->m_pCornerDecoration.get())
	{
		// The moon of the main page's corner stands inside this page's frame, clear of its border.
		const float x = moon->m_posX, y = moon->m_posY;
		// The moon belongs to the main menu state, so it is moved only for this one draw and then
		// put back. Without that it would drift 40 units further left with every frame.
		moon->SetPosition(x - INFO_MOON_SHIFT, y, moon->m_posZ);
		moon->Draw();
		moon->SetPosition(x, y, moon->m_posZ);
	}
	if (m_bSharing && IsShareLinkOK())
	{
		if (m_pLoading)
			m_pLoading->Draw();
		if (IsShareActivityShown())
			DrawBusyIndicator(SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f, m_busyTime);
	}
	else
	{
		DrawAllMenuItems(MM_OPTION_TITLE_X, MM_OPTION_TITLE_Y, 791, 200, 100, m_bPressing ? state->m_pItemHighlight2.get() : state->m_pItemHighlight.get(),
			state->m_pShareIcon.get(), Font::ALIGN_LEFT, font);
		if (m_pBackButton)
			m_pBackButton->Draw(false);
	}
	// Drawn last so that the alert lies over the rows or the loading animation.
	if (m_pAlert && m_pAlert->IsShow())
		m_pAlert->Draw();
	if (font)
		font->SetScale(scale);
	GFX_EndUIRender();
}

// ---------------------------------------------------------------------------------------------
// Credits

const char* MSCreditsMenu::m_szClassName = "MSCreditsMenu";

MSCreditsMenu::MSCreditsMenu()
	: m_pBackButton(nullptr), m_pCurrentMenuStateMachine(nullptr), m_textX(static_cast<float>(MM_OPTION_ITEM_X)),
	  m_textY(static_cast<float>(SCREEN_HEIGHT - 54)), m_speed(150.0f), m_bFinished(false), m_bShowingTrophy(false),
	  m_trophyTimer(0)
{
}

MSCreditsMenu::~MSCreditsMenu()
{
	m_pBackButton.reset();
}

void MSCreditsMenu::Enter(bool)
{
	m_nCurItem = 0;
	m_nFirstVisible = 0;
	m_nLastVisible = m_nMaxVisible - 1;
	m_speed = 150.0f;
	m_bFinished = false;
	m_bShowingTrophy = false;
	m_pCurrentMenuStateMachine = menu::CurrentMachine();
	GAME_ASSERT(m_pCurrentMenuStateMachine, "m_pCurrentMenuStateMachine");
	// Under the main menu the text's anchor stands 50 units further left than under any other
	// machine.
	m_textX = static_cast<float>(menu::IsMainMenu(m_pCurrentMenuStateMachine) ? MM_OPTION_ITEM_X - 50 : MM_OPTION_ITEM_X);
	m_textY = static_cast<float>(SCREEN_HEIGHT - 54);
	EnsureBackButton(m_pBackButton);
	m_nCursor = 0;
	m_nCurItem = -1;
}

void MSCreditsMenu::Exit()
{
	m_pBackButton.reset();
}

void MSCreditsMenu::UpdateTextPos()
{
	// Speed is in units per second and the step in milliseconds: at 150, a 16 ms frame moves the
	// text up by 2.4 units.
	m_textY -= menu::FrameStep() * m_speed / 1000.0f;
}

void MSCreditsMenu::Update()
{
	// While the notice is up neither the scrolling nor the back button is updated, so the page
	// waits for the notice to be confirmed.
	if (m_bShowingTrophy)
	{
		UpdateShowTrophy();
		return;
	}
	UpdateTextPos();
	UpdateBackButton(m_pBackButton.get(), menu::ReleasedInBackCorner());
}

void MSCreditsMenu::UpdateShowTrophy()
{
	// The timer counts updates, not milliseconds, and is raised at the end of this method, so the
	// sound plays once per notice.
	if (m_trophyTimer == 0)
		menu::PlaySound("SFX/OHYEAH1");
	// The same strict comparison guards the button in DrawTrophyGot, so a tap counts only once the
	// button can be seen.
	if (m_trophyTimer > TROPHY_OK_DELAY && menu::ReleasedIn(126, 251, 391, 306))
	{
		m_bShowingTrophy = false;
		Game::m_achieveJustGot.EraseAchievement(static_cast<E_ACHIVEMENT>(ACHIEVEMENT));
		Game::m_achieveDelayedShow.EraseAchievement(static_cast<E_ACHIVEMENT>(ACHIEVEMENT));
		menu::PlaySound("SFX/BROWSE");
	}
	++m_trophyTimer;
}

void MSCreditsMenu::Draw(const CMenuStateMachine* machine) const
{
	GFX_StartUIRender();
	Graphics* graphics = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_graphics : nullptr;
	if (machine && graphics)
	{
		graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(0xFF000000),
			0.0f, false);
		// Under the trophy notice the menu goes without its grass: the notice's Continue plate,
		// which lets the page show through, reaches down into the grass's band.
		if (menu::IsMainMenu(machine) && g_gsMainMenu)
			g_gsMainMenu->DrawBackGround(false, !m_bShowingTrophy);
		else
			GSIGMMenu::DrawBackGround();
	}

	Font* font = menu::GetFont(0);
	if (!font)
	{
		GFX_EndUIRender();
		return;
	}
	const float scale = font->GetScale();
	font->SetScale(0.8f);
	const int lineH = font->GetCharHeight(L'H') + 5;
	// Grows as the anchor moves left: the 50 units taken from m_textX under the main menu make the
	// wrapping width 50 larger.
	const int width = static_cast<int>(SCREEN_WIDTH - m_textX + 250);
	auto empty = [](int id) {
		const wchar_t* t = menu::Text(id);
		return !t || !*t;
	};

	// While the trophy notice is up the credits stand still, started again from the bottom: the
	// notice stands alone over the dimmed menu, no credits line across its Continue button.
	const bool noticeUp = m_bShowingTrophy && machine;
	int y = static_cast<int>(m_textY);
	// Walks the strings from the first one in every frame, adding up heights in y. Strings above
	// the screen are not drawn but must still add their height, or everything below them would
	// jump up.
	for (int id = FIRST_LINE; id <= LAST_LINE && !noticeUp; ++id)
	{
		// Tested before the skipping branches below, so the rewind also happens when a long frame
		// carries the last line past the top edge in one go. With a line height of 40 it comes at
		// y 14 or less.
		if (id == LAST_LINE && y <= 54 - lineH)
		{
			// The credits have left the screen: they start again from the bottom.
			m_textY = static_cast<float>(SCREEN_HEIGHT - 54);
			m_bFinished = true;
			// Asked first so that the achievement is saved and announced only once. With machine
			// null the flag is set too, but noticeUp and the notice's drawing both require a
			// machine, so the lines keep being drawn.
			if (!Game::GetGameAchievement(0, ACHIEVEMENT))
			{
				Game::SaveGameAchievement(0, ACHIEVEMENT, -1, -1, true, false);
				m_trophyTimer = 0;
				m_bShowingTrophy = true;
			}
			break;
		}
		// Shrinks a run of empty strings to its last one: if 300 to 302 are empty, 300 and 301 are
		// skipped and 302 leaves one blank line. LAST_LINE is exempt, so no string beyond the
		// range is read.
		if (id != LAST_LINE && empty(id) && empty(id + 1))
			continue;
		const wchar_t* text = menu::Text(id);
		if (!text)
			text = L"";
		const int rows = font->GetPageRow(text, width);
		// A wrapped text stays until its bottom edge has passed the top of the screen: three rows
		// of 30 are still drawn at y -80 and skipped at -91. A single row goes as soon as its y is
		// negative.
		if (rows > 1 && y + rows * lineH < 0)
		{
			y += rows * lineH;
			continue;
		}
		if (rows <= 1 && y < 0)
		{
			y += lineH;
			continue;
		}
		// Everything further down is out of view as well. The last string is therefore reached
		// only when the scrolling has brought it up.
		if (y > SCREEN_HEIGHT)
			break;
		if (id == VERSION_LINE)
		{
			wchar_t line[256];
			Font::Vswprintf(line, 256, L"%ls%ls", text, kVersion);
			font->DrawText(line, m_textX, static_cast<float>(y), Font::ALIGN_CENTER, -1, nullptr, 16);
		}
		else
		{
			// Saved and put back so that a colour change made while drawing one text does not
			// carry over to the next.
			const irr::u32 colour = font->GetFontColor();
			int consumed = 0;
			font->DrawPage(text, m_textX, static_cast<float>(y), Font::ALIGN_CENTER, width, lineH * 100, consumed);
			font->SetFontColor(colour);
			// Together with the line added below, this makes rows * lineH, the same height the
			// skipping branch adds, so nothing shifts when a text leaves the screen.
			if (rows > 1)
				y += (rows - 1) * lineH;
		}
		y += lineH;
	}

	if (!m_bShowingTrophy && machine && m_pBackButton)
		m_pBackButton->Draw(false);
	// Restored before the notice is drawn, since the notice uses font 0 as well and would
	// otherwise come out at 0.8.
	font->SetScale(scale);
	if (m_bShowingTrophy && machine)
		DrawTrophyGot(machine);
	GFX_EndUIRender();
}

// Reveals the notice in steps as the timer passes 20, 40, 60, 80 and 100: heading, icon, the two
// texts, then the button. In the frame that starts it the timer is 0, so only the dimming appears.
void MSCreditsMenu::DrawTrophyGot(const CMenuStateMachine*) const
{
	const float cx = SCREEN_WIDTH / 2.0f, cy = SCREEN_HEIGHT / 2.0f;
	if (Graphics* graphics = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_graphics : nullptr)
	{
		// The dimming is drawn at once: the menu's quads still waiting in the pass's cache (the
		// grass along the bottom) go first, so that it lies over them too.
		graphics->Flush2DCache();
		graphics->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(0x80000000),
			0.0f, false);
	}
	Font* font0 = menu::GetFont(0);
	Font* font1 = menu::GetFont(1);
	const SNoticeColours& colours = COLORS();
	if (m_trophyTimer > 20 && font0 && menu::Text(232))
		font0->DrawText(menu::Text(232), cx, 60.0f, Font::ALIGN_CENTER, -1, colours.index, 16);
	// Steady at first; from 100 on the icon blinks, drawn only in the upper half of each 1000 of
	// game time: hidden at 12300, shown at 12700.
	if (m_trophyTimer > 40 && g_gsMainMenu && g_gsMainMenu->m_pTrophyIcon &&
		(m_trophyTimer < 100 || menu::GameTime() % 1000 > 500))
		g_gsMainMenu->m_pTrophyIcon->PaintModule(19, (SCREEN_WIDTH - 128) / 2.0f, cy - 220.0f, 0);
	if (m_trophyTimer > 60 && font1 && menu::Text(271))
	{
		font1->SetScale(1.5f);
		font1->DrawText(menu::Text(271), cx, cy - 30.0f, Font::ALIGN_CENTER, -1, nullptr, 16);
		// The text drawn next uses the same font and counts on this scale of 1.
		font1->SetScale(1.0f);
	}
	if (m_trophyTimer > 80 && font1 && menu::Text(272))
	{
		int consumed = 0;
		font1->DrawPage(menu::Text(272), cx, cy + 80.0f, Font::ALIGN_CENTER, SCREEN_WIDTH - 200, 0, consumed);
	}
	if (m_trophyTimer > TROPHY_OK_DELAY)
	{
		if (ASpriteManager* sprites = ASpriteManager::GetSingletonPtr())
			if (ASpritePtr sprite = sprites->GetASprite(kMenuSprite))
				sprite->PaintFrame(menu::HeldIn(126, 251, 391, 306) ? 5 : 4, 300.0f, cy + 250.0f, 0);
		if (Font* ok = menu::GetTitleFont())
			if (menu::Text(57))
				ok->DrawText(menu::Text(57), cx, cy + 250.0f, Font::ALIGN_CENTER, -1, colours.index, 16);
	}
}

// ---------------------------------------------------------------------------------------------
// Help pictures

const char* MSHelpMenu::m_szClassName = "MSHelpMenu";

// Indexed by page, not by the number in the file name: there is no 02, so page 1 shows
// tutorial_03.
const char* const MSHelpMenu::k_TUTORAL_NAME[PAGE_COUNT] = {
	"data/2d/tutorial_01.png",
	"data/2d/tutorial_03.png",
	"data/2d/tutorial_04.png",
	"data/2d/tutorial_05.png",
	"data/2d/tutorial_06.png",
	"data/2d/tutorial_07.png",
	"data/2d/tutorial_08.png",
};

namespace
{
// Screen-point rectangles of the help page's controls (left, top, right, bottom).
constexpr int kHelpBack[4] = {12, 250, 62, 319};
constexpr int kHelpPrevious[4] = {92, 250, 142, 319};
constexpr int kHelpNext[4] = {172, 250, 222, 319};
// Frames of the menu sprite. Both arrows share one pressed frame, so a held arrow looks the same
// in either direction.
constexpr int kArrowPressed = 1, kArrowNext = 36, kArrowPrevious = 37;

bool ReleasedIn(const int (&r)[4])
{
	return menu::ReleasedIn(r[0], r[1], r[2], r[3]);
}

bool HeldIn(const int (&r)[4])
{
	return menu::HeldIn(r[0], r[1], r[2], r[3]);
}

irr::video::IVideoDriver* Driver()
{
	return Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_driver : nullptr;
}
} // namespace

MSHelpMenu::MSHelpMenu()
	: m_pBackButton(nullptr), m_pTexture(nullptr), m_pArrows(nullptr), m_page(0), m_pCurrentMenuStateMachine(nullptr)
{
	m_nLastVisible = -1;
	m_pArrows = std::make_unique<AnimObject2D>();
	m_pArrows->Load(kMenuSprite, true);
}

MSHelpMenu::~MSHelpMenu()
{
	m_pArrows.reset();
	m_pBackButton.reset();
	UnloadPicture();
}

// Overwrites m_pTexture without releasing it, so a picture already loaded must go through
// UnloadPicture first. The pointer may stay null, which Draw allows for.
void MSHelpMenu::LoadPicture()
{
	if (irr::video::IVideoDriver* driver = Driver())
		m_pTexture = driver->getTexture(LangMgr::GetLocalisedPath(k_TUTORAL_NAME[m_page]).c_str());
}

void MSHelpMenu::UnloadPicture()
{
	if (m_pTexture && Driver())
		Driver()->removeTexture(m_pTexture);
	// Cleared so that a second call, such as the destructor's, does not remove the same texture
	// twice.
	m_pTexture = nullptr;
}

void MSHelpMenu::Enter(bool)
{
	m_nCurItem = 0;
	m_nFirstVisible = 0;
	m_nLastVisible = m_nMaxVisible - 1;
	// Exit keeps the picture and m_page, so a page entered again still has the matching picture
	// and loads nothing.
	if (!m_pTexture)
		LoadPicture();
	m_pCurrentMenuStateMachine = menu::CurrentMachine();
	GAME_ASSERT(m_pCurrentMenuStateMachine, "m_pCurrentMenuStateMachine");
	EnsureBackButton(m_pBackButton);
	m_nCursor = 0;
	m_nCurItem = -1;
}

void MSHelpMenu::Update()
{
	UpdateBackButton(m_pBackButton.get(), ReleasedIn(kHelpBack));
	// 250 is the top edge of both arrow rectangles, so a cursor above it cannot be on either.
	const Mouse* mouse = menu::GetMouse();
	if (!mouse || mouse->m_cursorY < 250)
		return;
	// The limits keep m_page within 0 to 6: next works up to page 5, previous from page 1. At
	// either end a tap falls through to the return, without a reload or a sound.
	if (ReleasedIn(kHelpNext) && m_page <= PAGE_COUNT - 2)
		++m_page;
	else if (ReleasedIn(kHelpPrevious) && m_page >= 1)
		--m_page;
	else
		return;
	UnloadPicture();
	LoadPicture();
	menu::PlaySound("SFX/BROWSE");
}

void MSHelpMenu::Draw(const CMenuStateMachine* machine) const
{
	GFX_StartUIRender();
	if (irr::video::IVideoDriver* driver = Driver())
	{
		driver->beginScene2D();
		if (m_pTexture)
			driver->draw2DImage(m_pTexture, irr::core::position2d<irr::s32>(0, 0));
		driver->endScene2D();
	}
	if (m_pBackButton && machine)
		m_pBackButton->Draw(false);
	// Each arrow is left out on the page where Update would ignore it: previous on the first, next
	// on the last.
	if (m_pArrows && m_page > 0)
		m_pArrows->PaintFrame(HeldIn(kHelpPrevious) ? kArrowPressed : kArrowPrevious, 300.0f, 580.0f, 0);
	if (m_pArrows && m_page != PAGE_COUNT - 1)
		m_pArrows->PaintFrame(HeldIn(kHelpNext) ? kArrowPressed : kArrowNext, 480.0f, 580.0f, 0);
	GFX_EndUIRender();
}
