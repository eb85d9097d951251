/*
 * Runs the menu pages: a stack decides which page gets Update and Draw, and the base page turns
 * touches into actions on its rows. In a frame UpdateCurrentPage comes first, then PopMenuState
 * carries out the pops that pages requested. Update tests touches against the rectangles DrawRows
 * last stored, starts a press, and calls DoAction once the slide is over. Navigation and drawing
 * share the window from m_nFirstVisible to m_nLastVisible. A page prepares its rows with
 * CreateItems, then FillItems, then any hidden flags, then ResetWindow.
 */
#include "CMenuStateMachine.h"

#include "DebugFlags.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "CApplication.h"
#include "CSoundManager.h"
#include "FadeInOut.h"
#include "FontManager.h"
#include "GSIGMMenu.h"
#include "GSLevel.h"
#include "GSMainMenu.h"
#include "GSManager.h"
#include "Game.h"
#include "Graphics.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "Math.h"
#include "Mouse.h"
#include "Root.h"
#include "TouchPad.h"
#include "UniqueTimer.h"

#include <cstdlib>
#include <cstring>
#include <new>

// CreateItems picks indices with a modulus of 8, so the table's size and that modulus have to
// change together.
const unsigned menu_colors[8] = {
	0xFFFA69B7, 0xFF00A9F7, 0xFFE33131, 0xFFFDEE41, 0xFFF5EFE5, 0xFF57DC01, 0xFFAE33F5, 0xFFFD8F01,
};

float SCALE_BETWEEN_CHARS = 0.0f;

const char* CMenuState::m_szClassName = "CMenuState";

namespace
{
constexpr unsigned kTitleColor = 0xFF00FFFFu;
constexpr int kShareTextId = 280;
// Main page's information button, in screen points.
constexpr int kInfoLeft = 14, kInfoTop = 273, kInfoRight = 48, kInfoBottom = 307;
// A row's touch rectangle around its text position, in canvas units.
constexpr float kRowHalfWidth = 303.0f, kRowAbove = 51.0f, kRowBelow = 71.0f;
constexpr int kPlateOffset = 340;      // plate's left edge from the row centre
constexpr int kSlidingPlateOffset = 300;
constexpr int kPlateFrame = 4, kPlateFrameLit = 5;
} // namespace

// ---------------------------------------------------------------------------------------------
// Shared services

namespace menu
{
Mouse* GetMouse()
{
	Root* root = Root::GetSingletonPtr();
	return root ? root->GetMouse() : nullptr;
}

// Without a timer the step is 0, so the wave and the press slide stand still.
float FrameStep()
{
	Root* root = Root::GetSingletonPtr();
	if (!root || !root->m_application || !root->m_application->GetTimer())
		return 0.0f;
	return static_cast<float>(root->m_application->GetTimer()->GetIntervalTime());
}

unsigned GameTime()
{
	Root* root = Root::GetSingletonPtr();
	if (!root || !root->m_application || !root->m_application->GetTimer())
		return 0;
	return root->m_application->GetTimer()->GetCurrentTime();
}

void PlaySound(const char* name)
{
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->PlaySound(name, 0, true);
}

const wchar_t* Text(int id)
{
	return LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, id);
}

int ShareIconFrame(const AnimObject2D* icon)
{
	// The icon in English, then in the other languages from frame 1 on.
	return LanguageFrame(icon, 0, 1);
}

// Unlike the mouse and timer helpers, this needs its singleton to exist already: the font manager
// is used without a null test.
Font* GetFont(int type)
{
	return Singleton<FontManager>::GetSingletonPtr()->GetFont(static_cast<FontManager::FontType>(type));
}

Font* GetTitleFont()
{
	FontManager* fonts = Singleton<FontManager>::GetSingletonPtr();
	return LangMgr::IsJapanese() ? fonts->GetFontEn(static_cast<FontManager::FontType>(0))
								 : fonts->GetFont(static_cast<FontManager::FontType>(0));
}

// Compares the raw cursor in screen points, whereas the row rectangles in Update are tested with
// the logic cursor in canvas units. The two kinds of rectangle must not be mixed.
bool ReleasedIn(int left, int top, int right, int bottom)
{
	const Mouse* mouse = GetMouse();
	return mouse && mouse->WasButtonReleased(MOUSE_BUTTON_LEFT) && mouse->m_cursorX >= left &&
		mouse->m_cursorX <= right && mouse->m_cursorY >= top && mouse->m_cursorY <= bottom;
}

bool HeldIn(int left, int top, int right, int bottom)
{
	const Mouse* mouse = GetMouse();
	return mouse && mouse->IsButtonDown(MOUSE_BUTTON_LEFT) && mouse->m_cursorX >= left &&
		mouse->m_cursorX <= right && mouse->m_cursorY >= top && mouse->m_cursorY <= bottom;
}

bool ReleasedInBackCorner()
{
	return ReleasedIn(0, 250, 70, 319);
}

CMenuStateMachine* CurrentMachine()
{
	GSManager* manager = GSManager::GetSingletonPtr();
	GameState* state = manager ? manager->GetCurrentState() : nullptr;
	if (state && state == g_gsMainMenu)
		return g_gsMainMenu;
	if (state && state == g_gsIGMMenu)
		return g_gsIGMMenu;
	return nullptr;
}

bool IsMainMenu(const CMenuStateMachine* machine)
{
	return machine && machine == static_cast<const CMenuStateMachine*>(g_gsMainMenu);
}

void DrawRunningLevel()
{
	if (const GSLevel* level = GSLevel::Current())
		level->Draw();
}

void DisableBatching()
{
	Root* root = Root::GetSingletonPtr();
	if (root && root->m_graphics)
		root->m_graphics->m_batching = false;
}
} // namespace menu

namespace
{
// With no fade object there is nothing to wait for, so a press can still complete.
bool FadeFinished()
{
	Root* root = Root::GetSingletonPtr();
	if (!root || !root->m_application || !root->m_application->GetFade())
		return true;
	return root->m_application->GetFade()->isReady();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The page stack

CMenuStateMachine::CMenuStateMachine()
	: m_pCurState(nullptr), m_pPrevState(nullptr), m_nPendingPops(0), m_nUpdating(0)
{
}

CMenuStateMachine::~CMenuStateMachine()
{
	m_menuStateStack.clear();
	DeleteRetiredPages();
}

// The list is copied and emptied before the first delete, so a page retired from inside a
// destructor lands on a fresh list and does not disturb this loop.
void CMenuStateMachine::DeleteRetiredPages()
{
	irr::core::array<CMenuState*> retired = m_retiredPages;
	m_retiredPages.clear();
	for (irr::u32 i = 0; i < retired.size(); ++i)
		delete retired[i];
}

// Needs a non-empty stack. The page is already off the stack when its Exit runs, and m_pCurState
// is left for the caller to correct.
void CMenuStateMachine::RemoveTopPage()
{
	CMenuState* top = m_menuStateStack.getLast();
	m_menuStateStack.erase(m_menuStateStack.size() - 1);
	top->Exit();
	// A page may remove itself (or the page that called it) from inside its own update.
	if (m_nUpdating > 0)
		m_retiredPages.push_back(top);
	else
		delete top;
}

// On a stack A, B, changing to C exits B, makes A current without entering it, then pushes C.
// m_pPrevState therefore ends up as A, not B.
void CMenuStateMachine::ChangeState(CMenuState* page)
{
	if (!m_menuStateStack.empty())
	{
		RemoveTopPage();
		m_pCurState = m_menuStateStack.empty() ? nullptr : m_menuStateStack.getLast();
	}
	if (page)
		PushState(page);
}

// The page must not be null. It is on the stack and current before Enter runs, so Enter may itself
// push another page or ask for a pop.
void CMenuStateMachine::PushState(CMenuState* page)
{
	m_menuStateStack.push_back(page);
	m_pPrevState = m_pCurState;
	m_pCurState = page;
	level_trace("menu page %s\n", page->GetClassName());
	page->Enter(false);
}

void CMenuStateMachine::PopState()
{
	++m_nPendingPops;
}

void CMenuStateMachine::ClearAllState()
{
	while (!m_menuStateStack.empty())
	{
		// Each page is made current before it is removed, so its Exit finds itself in m_pCurState.
		m_pCurState = m_menuStateStack.getLast();
		RemoveTopPage();
	}
	m_pCurState = nullptr;
}

// Every uncovered page is entered, even one that the next pop removes. With two pops on A, B, C: C
// exits, B gets Enter(true), B exits, A gets Enter(true). The counter is read again on each round,
// so pops requested by an Enter or Exit are carried out in the same call. Pops left over on an
// empty stack just count down.
void CMenuStateMachine::PopMenuState()
{
	while (m_nPendingPops > 0)
	{
		if (!m_menuStateStack.empty())
		{
			RemoveTopPage();
			if (!m_menuStateStack.empty())
			{
				m_pCurState = m_menuStateStack.getLast();
				m_pCurState->Enter(true);
			}
			else
			{
				m_pCurState = nullptr;
			}
		}
		--m_nPendingPops;
	}
	// During a page's update the retired pages may still have calls on the stack, so their
	// deletion waits for a later call.
	if (m_nUpdating == 0)
		DeleteRetiredPages();
}

// On A, B, C, D a call for B finds depth 2 and requests two pops. The depth is counted from the
// stack as it stands and added to pops already pending, without allowing for them. The class must
// be on the stack.
void CMenuStateMachine::PopToState(const char* szClassName)
{
	GAME_ASSERT(szClassName, "szClassName");
	const int size = static_cast<int>(m_menuStateStack.size());
	int depth = 0;
	while (depth < size && std::strcmp(m_menuStateStack[size - 1 - depth]->GetClassName(), szClassName) != 0)
		++depth;
	GAME_ASSERT(depth < (int)m_menuStateStack.size(), "depth < (int)m_menuStateStack.size()");
	m_nPendingPops += depth;
}

void CMenuStateMachine::UpdateCurrentPage()
{
	if (!m_pCurState)
		return;
	// A counter rather than a flag, so a nested update does not end the protection of the outer
	// one. RemoveTopPage reads it to choose between deleting and retiring.
	++m_nUpdating;
	m_pCurState->Update();
	--m_nUpdating;
}

void CMenuStateMachine::DrawCurrentPage() const
{
	if (m_pCurState)
		m_pCurState->Draw(this);
}

// ---------------------------------------------------------------------------------------------
// Pages

CMenuState::CMenuState()
	: m_nCurItem(0), m_nMaxVisible(0), m_nFirstVisible(0), m_nLastVisible(-1), m_nCursor(0), m_nItems(0),
	  m_pTitle(nullptr), m_bPressing(false), m_fPressProgress(0.0f), m_nWaveTimer(0),
	  m_nWaveStep(WAVE_STEP), m_nWavePhase(0), m_bWaveRising(false), m_bClickSound(true), m_bAltScale(false),
	  m_bWave(true)
{
}

CMenuState::~CMenuState() = default;

// Replaces the old rows, so pointers into them become invalid. The new rows are zeroed by
// value-initialisation; on failure m_nItems is 0, which makes the loops over rows do nothing.
int CMenuState::CreateItems(int n)
{
	m_pItems.reset();
	m_nItems = n;
	if (n <= 0)
		return 0;
	m_pItems.reset(new (std::nothrow) TMenuItem[n]());
	if (!m_pItems)
	{
		m_nItems = 0;
		return -1;
	}
	for (int i = 0; i < n; ++i)
	{
		TMenuItem& item = m_pItems[i];
		item.rect = irr::core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f);
		item.letterColor[0] = Math::Rand() % 8;
		// Neighbouring letters never share a colour.
		for (int k = 1; k < 32; ++k)
			do
				item.letterColor[k] = Math::Rand() % 8;
			while (item.letterColor[k] == item.letterColor[k - 1]);
	}
	return 0;
}

// Because from counts as the first row, 2 means the next visible row and -2 the previous one. With
// five rows and row 1 hidden, (0, 2) gives 2, and (0, 9) runs out and gives 4.
int CMenuState::GetVisibleItem(int from, int pos) const
{
	GAME_ASSERT(from >= 0 && pos != 0 && m_pItems, "from >= 0 && pos != 0 && m_pItems");
	const bool forward = pos > 0;
	int n = std::abs(pos);
	int found = from;
	for (int i = from;; i += forward ? 1 : -1)
	{
		if (forward ? i >= m_nItems : i < 0)
			return -1;
		if (!m_pItems[i].IsHidden())
		{
			if (--n == 0)
				return i;
			found = i;
		}
		if (forward ? i == m_nItems - 1 : i == 0)
			return found;
	}
}

// Clears the flags, so a page has to hide rows after this call. Rows beyond count keep what they
// had.
void CMenuState::FillItems(const int* textIds, int count)
{
	for (int i = 0; i < count && i < m_nItems; ++i)
	{
		m_pItems[i].id = i;
		m_pItems[i].flags = 0;
		m_pItems[i].text = menu::Text(textIds[i]);
	}
}

// Depends on the hidden flags and on a non-zero m_nMaxVisible being set beforehand. Six visible
// rows and a maximum of 4 give the window 0 to 3.
void CMenuState::ResetWindow()
{
	m_nFirstVisible = GetVisibleItem(0, 1);
	m_nCursor = m_nFirstVisible;
	m_nLastVisible = GetVisibleItem(m_nFirstVisible, m_nMaxVisible);
	m_nCurItem = -1;
	m_bPressing = false;
	m_fPressProgress = 0.0f;
}

void CMenuState::OnMenuDown()
{
	const int c = m_nCursor;
	m_nCurItem = c;
	if (m_nItems <= 0)
		return;
	const int last = GetVisibleItem(m_nItems - 1, -1);
	if (c == last)
	{
		m_nCurItem = -1;
		return;
	}
	const int first = GetVisibleItem(0, 1);
	const int firstScreenEnd = GetVisibleItem(first, m_nMaxVisible);
	const int n = GetVisibleItem(c, 2);
	// The window moves when the cursor steps onto the row just below it. With six rows, a maximum
	// of 4 and the window 0 to 3, going down from 3 gives n = 4, and the window becomes 1 to 4. If
	// n still belongs to the first screenful, the window returns to that screenful.
	if (n == GetVisibleItem(m_nLastVisible, 2) || n == first)
	{
		if (n >= firstScreenEnd + 1)
		{
			m_nLastVisible = n;
			m_nFirstVisible = GetVisibleItem(n, -m_nMaxVisible);
		}
		else
		{
			m_nLastVisible = firstScreenEnd;
			m_nFirstVisible = first;
		}
		if (n != m_nItems - 1)
			menu::PlaySound("SFX/BROWSE");
	}
	m_nCursor = n;
	m_nCurItem = -1;
}

void CMenuState::OnMenuUp()
{
	const int c = m_nCursor;
	m_nCurItem = c;
	if (m_nItems <= 0)
		return;
	const int first = GetVisibleItem(0, 1);
	if (c == first)
	{
		m_nCursor = first;
		m_nCurItem = -1;
		return;
	}
	const int last = GetVisibleItem(m_nItems - 1, -1);
	const int lastScreenStart = GetVisibleItem(last, -m_nMaxVisible);
	const int n = GetVisibleItem(c, -2);
	// The mirror of OnMenuDown. With six rows, a maximum of 4, the window 2 to 5 and the cursor on
	// 2, n is 1 and the window becomes 1 to 4. When n lies within the last screenful, that
	// screenful is shown instead.
	if (n == GetVisibleItem(m_nFirstVisible, -2) || n == last)
	{
		m_nLastVisible = lastScreenStart > n ? GetVisibleItem(n, m_nMaxVisible) : last;
		m_nFirstVisible = lastScreenStart < n ? lastScreenStart : n;
		if (n != 0)
			menu::PlaySound("SFX/BROWSE");
	}
	m_nCursor = n;
	m_nCurItem = -1;
}

void CMenuState::Update()
{
	const float dt = menu::FrameStep();

	m_nWaveTimer = static_cast<int>(m_nWaveTimer + dt);
	// At most one step is taken per frame. The phase starts at 0 and runs -2, -4, then -2, 0, 2, 4
	// and back, turning whenever it goes past 3 in either direction.
	if (m_nWaveTimer > m_nWaveStep)
	{
		m_nWaveTimer -= m_nWaveStep;
		m_nWavePhase += m_bWaveRising ? 2 : -2;
		if (std::abs(m_nWavePhase) > 3)
			m_bWaveRising = !m_bWaveRising;
	}

	// While a press runs, the returns below keep swipes and touches from being looked at. At 16 ms
	// a frame the progress passes 1 on the 32nd frame (32 * 16 / 500 = 1.024), and the action also
	// waits for the screen fade.
	if (m_bPressing)
	{
		m_fPressProgress += dt / PRESS_TIME;
		if (m_nItems <= 0 || m_fPressProgress < 1.0f || !FadeFinished())
			return;
		// The press is reset before DoAction because the action may push, replace or remove pages.
		// Nothing of this page is touched after the call.
		m_bPressing = false;
		m_nWaveStep = WAVE_STEP;
		m_fPressProgress = 0.0f;
		if (m_nCurItem >= 0 && m_nCurItem < m_nItems && !m_pItems[m_nCurItem].IsHidden())
			DoAction(m_pItems[m_nCurItem].id, m_pItems[m_nCurItem].flags);
		return;
	}

	if (scrollScreen_x != 0)
	{
		m_nCurItem = -1;
		scrollScreen_x = 0;
	}
	// Values from -3 to 3 move nothing. Zeroing the value afterwards makes one swipe move the
	// cursor by one row instead of once per frame.
	if (scrollScreen_y > 3)
	{
		OnMenuDown();
		scrollScreen_y = 0;
	}
	else if (scrollScreen_y < -3)
	{
		OnMenuUp();
		scrollScreen_y = 0;
	}

	const Mouse* mouse = menu::GetMouse();
	if (!mouse)
		return;
	const float cx = mouse->GetLogicCursorX(), cy = mouse->GetLogicCursorY();

	// The highlight is found anew on every frame the touch is held, so sliding off the rows clears
	// it.
	if (mouse->IsButtonDown(MOUSE_BUTTON_LEFT) && m_pItems)
	{
		m_nCurItem = -1;
		for (int i = m_nFirstVisible; i <= m_nLastVisible && i >= 0 && i < m_nItems; ++i)
			if (m_pItems[i].rect.isPointInside(irr::core::position2d<float>(cx, cy)))
			{
				m_nCurItem = i;
				break;
			}
	}

	if (!mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
		return;
	// A release on the information button ends here, so no row press can start from the same
	// touch. The test asks the main menu's stack for its page, not this page for its own class.
	if (g_gsMainMenu && g_gsMainMenu->GetCurrentState() &&
		std::strcmp(g_gsMainMenu->GetCurrentState()->GetClassName(), "MSMainMenu") == 0 &&
		menu::ReleasedIn(kInfoLeft, kInfoTop, kInfoRight, kInfoBottom))
	{
		menu::PlaySound("SFX/BROWSE");
		return;
	}
	// A swipe handled above has cleared m_nCurItem, so unless the button still reads as down, its
	// release does not count as a tap.
	if (m_nCurItem == -1 || m_nItems <= 0)
		return;
	for (int i = m_nFirstVisible; i <= m_nLastVisible; ++i)
	{
		GAME_ASSERT(i >= 0 && i < m_nItems, "i >=0 && i < m_nItems");
		if (m_pItems[i].rect.isPointInside(irr::core::position2d<float>(cx, cy)))
		{
			// The row under the release point wins, even if another one was highlighted before.
			m_nCurItem = i;
			if (m_bClickSound)
			{
				menu::PlaySound("SFX/BROWSE");
				menu::PlaySound("SFX/MENUOK");
			}
			m_bPressing = true;
			m_nWaveStep = WAVE_STEP;
			return;
		}
	}
}

// In Japanese, a text made up entirely of characters up to 128 gets the non-Japanese font; a
// single character above that keeps the whole row in the normal one.
Font* CMenuState::RowFont(const wchar_t* text)
{
	FontManager* fonts = Singleton<FontManager>::GetSingletonPtr();
	const FontManager::FontType type = static_cast<FontManager::FontType>(0);
	if (LangMgr::IsJapanese() && text)
	{
		bool latin = true;
		for (const wchar_t* p = text; *p; ++p)
			latin = latin && *p <= 128;
		if (latin)
			return fonts->GetFontEn(type);
	}
	return fonts->GetFont(type);
}

void CMenuState::DrawOneMenuItem(const TMenuItem& item, int x, int y, Font::FontAlign align, bool wave,
	bool colours) const
{
	Font* font = RowFont(item.text);
	if (!font || !item.text)
		return;
	// The font object is shared, so the scale and colour saved here are put back after the last
	// letter.
	const float scale = font->GetScale();
	const irr::u32 colour = font->GetFontColor();
	int d = m_nWavePhase;
	int dir = m_bWaveRising ? 1 : -1;
	const float alt = scale * SCALE_BETWEEN_CHARS;
	bool toggle = false;
	float penX = static_cast<float>(x);
	for (int j = 0; item.text[j]; ++j)
	{
		wchar_t ch = item.text[j];
		if (ch == L'#')
			ch = L' ';
		if (m_bAltScale)
		{
			// A space restarts the alternation, so each word begins at full scale and its second
			// letter takes the alternate one.
			if (ch == L' ')
			{
				font->SetScale(scale);
				toggle = false;
			}
			else
			{
				font->SetScale(toggle ? alt : scale);
				toggle = !toggle;
			}
		}
		if (colours)
			font->SetFontColor(menu_colors[item.letterColor[j % 32]]);
		int advance = 0;
		// Each letter sits one unit further along the wave than the one before, turning at 4 and
		// -4. A rising phase of 2 gives the offsets 2, 3, 4, 3, 2 and so on; the phase changing
		// over time makes the wave travel.
		if (wave)
		{
			font->DrawChar(ch, penX, static_cast<float>(y + (m_bWave ? d : 0)), align, advance);
			if (d > 3 && dir > 0)
				dir = -1;
			if (d < -3 && dir < 0)
				dir = 1;
			d += dir;
		}
		else
		{
			font->DrawChar(ch, penX, static_cast<float>(y), align, advance);
		}
		penX += advance;
	}
	font->SetScale(scale);
	font->SetFontColor(colour);
}

// Repeats the font choice and scale alternation of DrawOneMenuItem. Both have to change together,
// because DrawRows centres a row by half this width.
int CMenuState::GetOneMenuItemWidth(const wchar_t* text) const
{
	Font* font = RowFont(text);
	if (!font || !text)
		return 0;
	const float scale = font->GetScale();
	bool toggle = false;
	int width = 0;
	for (const wchar_t* p = text; *p; ++p)
	{
		if (m_bAltScale)
		{
			if (*p == L' ')
			{
				font->SetScale(scale);
				toggle = false;
			}
			else
			{
				font->SetScale(toggle ? scale * SCALE_BETWEEN_CHARS : scale);
				toggle = !toggle;
			}
		}
		width += font->GetCharWidth(*p);
	}
	font->SetScale(scale);
	return width;
}

void CMenuState::DrawMenuTitle(Font* font, int x, int y, Font::FontAlign align) const
{
	// In Japanese the caller's font is replaced, even when one was passed in.
	if (LangMgr::IsJapanese())
		font = Singleton<FontManager>::GetSingletonPtr()->GetFontEn(static_cast<FontManager::FontType>(0));
	if (!m_pTitle || !font)
		return;
	const irr::u32 colour = font->GetFontColor();
	font->SetFontColor(kTitleColor);
	font->DrawText(m_pTitle, static_cast<float>(x), static_cast<float>(y), align, -1, nullptr, 16);
	font->SetFontColor(colour);
}

void CMenuState::DrawAllMenuItems(int titleX, int titleY, int centreX, int firstRowY, int rowGap,
	AnimObject2D* plate, Font::FontAlign titleAlign, Font* font) const
{
	DrawRows(titleX, titleY, centreX, firstRowY, rowGap, plate, nullptr, titleAlign, font);
}

void CMenuState::DrawAllMenuItems(int titleX, int titleY, int centreX, int firstRowY, int rowGap,
	AnimObject2D* plate, AnimObject2D* icon, Font::FontAlign titleAlign, Font* font) const
{
	DrawRows(titleX, titleY, centreX, firstRowY, rowGap, plate, icon, titleAlign, font);
}

void CMenuState::DrawRows(int titleX, int titleY, int centreX, int firstRowY, int rowGap, AnimObject2D* plate,
	AnimObject2D* icon, Font::FontAlign titleAlign, Font* font) const
{
	// The difference counts row indices, hidden rows included. A gap of 20 becomes 30 for two rows
	// and 24 for three.
	if (m_nLastVisible - m_nFirstVisible == 1)
		rowGap = rowGap * 3 / 2;
	else if (m_nLastVisible - m_nFirstVisible == 2)
		rowGap = rowGap * 6 / 5;

	if (!font)
		font = menu::GetFont(0);
	if (!font)
		return;
	DrawMenuTitle(font, titleX, titleY, titleAlign);
	const int h = font->GetDefaultCharHeight();
	const wchar_t* shareText = icon ? menu::Text(kShareTextId) : nullptr;
	const int iconFrame = menu::ShareIconFrame(icon);
	// A full press carries the row two canvas widths to the right, so at half progress it has
	// moved by one.
	const float slide = 2.0f * LOGIC_SCREEN_WIDTH * m_fPressProgress;

	int row = 0;
	for (int i = m_nFirstVisible; i <= m_nLastVisible && i >= 0 && i < m_nItems; ++i)
	{
		TMenuItem& item = m_pItems[i];
		if (item.IsHidden())
			continue;
		// Uses the count of rows drawn so far rather than i, so a hidden row leaves no hole. With
		// firstRowY 100, h 30 and a gap of 20, the third drawn row is at 200.
		const int y = firstRowY + row * (h + rowGap);
		++row;
		GAME_ASSERT(item.text, "m_pItems[i].text");
		// Compares pointers, not letters: the row's text has to be the very string-table entry
		// that menu::Text returns, as FillItems stores it.
		const bool isIcon = shareText && item.text == shareText;
		const int w = isIcon ? 0 : GetOneMenuItemWidth(item.text);
		const int x = centreX - w / 2;
		bool sliding = false;

		if (i == m_nCurItem)
		{
			if (plate && m_fPressProgress == 0.0f)
				plate->PaintFrame(kPlateFrameLit, static_cast<float>(centreX - kPlateOffset), static_cast<float>(y), 0);
			else if (plate)
			{
				// Once the press has progressed, the plate is drawn as a moving object instead of
				// a still frame. sliding is set here alone, so on a page without a plate the
				// pressed row stays in place.
				plate->SetAnimation(plate->m_anim, -1, false);
				plate->m_drawFlags = 0;
				plate->SetPosition(centreX - kSlidingPlateOffset + slide, static_cast<float>(y), 0.0f);
				plate->Draw();
				sliding = true;
			}
			const int rowX = sliding ? static_cast<int>(x + slide) : x;
			if (isIcon)
				icon->PaintFrame(iconFrame, sliding ? 650.0f + slide : 650.0f, static_cast<float>(y - 20), 0);
			else
				DrawOneMenuItem(item, rowX, y, Font::ALIGN_LEFT, true, true);
		}
		else
		{
			if (plate)
				plate->PaintFrame(kPlateFrame, static_cast<float>(centreX - kPlateOffset), static_cast<float>(y), 0);
			if (isIcon)
				icon->PaintFrame(iconFrame, 650.0f, static_cast<float>(y - 20), 0);
			else
				DrawOneMenuItem(item, x, y, Font::ALIGN_LEFT, false, true);
		}
		// Update tests touches against this rectangle, which stays at the resting position while
		// the row slides. For centreX 480 and y 200 it spans 177 to 783 across and 149 to 271
		// down. Writing it from a const method works because the unique_ptr does not pass its
		// constness on to the rows.
		item.rect = irr::core::rect<float>(static_cast<float>(centreX) - kRowHalfWidth, y - kRowAbove,
			static_cast<float>(centreX) + kRowHalfWidth, y + kRowBelow);
	}
}
