// The message box and the boss hint panel.
#include "mzDialogBox.h"

#include "AnimObject2D.h"
#include "CSoundManager.h"
#include "Font.h"
#include "FontManager.h"
#include "FrontEndMenus.h"
#include "GameClock.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "MenuLayout.h"
#include "Mouse.h"
#include "Root.h"

#include "IFileSystem.h"
#include "IrrlichtDevice.h"

#include <algorithm>

mzDialogBox g_HelpDialog;

const char* const mzDialogBox::MENU_SPRITE = "data/2d/menu_resource.bsprite";

namespace
{

// Game keys the dialog answers to.
constexpr int kKeyUp = 1, kKeyDown = 2, kKeyLeft = 4, kKeyRight = 8;
constexpr int kKeyJump = 16, kKeyWhip = 32, kKeyPause = 0x100, kKeyCancel = 0x200;

// Dialog button strings: OK, Cancel, Yes, No.
constexpr int kTextOk = 2, kTextCancel = 4, kTextYes = 7, kTextNo = 8;
// Frames of the button plate in the menu sprite.
constexpr int kFrameButton = 12, kFrameButtonLit = 13;

const wchar_t kMissingButtonText[] = L"NNN";

constexpr irr::u32 kTitleColour = 0xFF00FFFF;
// The body text's top, and how far a button's plate reaches below its row (interface units).
constexpr int kTextTop = 150;
constexpr int kButtonFoot = 45;
constexpr irr::u32 kButtonTextColour = 0xFFFFFF00;
constexpr irr::u32 kWhite = 0xFFFFFFFF;

Keyboard* Keys()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetKeyBoard() : nullptr;
}

Mouse* Pointer()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->GetMouse() : nullptr;
}

void PlaySfx(const char* name)
{
	if (CSoundManager* sound = Singleton<CSoundManager>::msSingleton)
		sound->PlaySound(name, 0, true);
}

Font* TextFont(FontManager::FontType type)
{
	return FontManager::GetSingletonPtr()->GetFont(type);
}

// The title font: font 0, its English face in Japanese (the titles are Latin text there too).
Font* TitleFont()
{
	FontManager* fonts = FontManager::GetSingletonPtr();
	return LangMgr::IsJapanese() ? fonts->GetFontEn(FontManager::FONT_M) : fonts->GetFont(FontManager::FONT_M);
}

int HeightOfH(Font* font)
{
	return font ? font->GetCharHeight(L'H') : 0;
}

const wchar_t* MenuString(int id)
{
	const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, id);
	return text ? text : L"";
}

bool SpriteFileExists(const char* path)
{
	Root* root = Singleton<Root>::msSingleton;
	irr::io::IFileSystem* fs = root && root->m_device ? root->m_device->getFileSystem() : nullptr;
	return fs && fs->existFile(path);
}

} // namespace

// -----------------------------------------------------------------------------------------------
// mzDialogBox

mzDialogBox::mzDialogBox()
	: m_type(0), m_selected(0), m_btnNum(0), m_bShow(false), m_rect(0, 0, 0, 0), m_btnX(0), m_scale{1.0f, 0.6f, 0.8f},
	  m_btnText{nullptr, nullptr, nullptr}, m_btnAction{1, 1, 1}, m_menuSprite(nullptr), m_touchCounter(-1), m_align(1),
	  m_bAutoResize(true), m_maxWidth(800), m_maxHeight(160), m_bVertical(false)
{
	for (int& y : m_btnY)
		y = 0;
	m_center = irr::core::position2d<int>(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
}

mzDialogBox::~mzDialogBox()
{
	Release();
}

void mzDialogBox::Release()
{
	m_menuSprite.reset();
}

void mzDialogBox::SetScale(float a, float b, float c)
{
	m_scale[0] = a;
	m_scale[1] = b;
	m_scale[2] = c;
}

void mzDialogBox::SetMaxWidthHeight(int width, int height)
{
	m_maxWidth = width;
	m_maxHeight = height;
}

bool mzDialogBox::Init(const wchar_t* title, const wchar_t* text, int type, bool vertical, int)
{
	m_title = title ? title : L"";
	m_type = type;
	m_bVertical = vertical;
	m_selected = 0;
	m_btnNum = 0;
	m_touchCounter = -1;
	if (!m_menuSprite)
	{
		// A missing sprite is the caller's failure to report, not a stop of the whole game.
		if (!SpriteFileExists(MENU_SPRITE))
			return false;
		m_menuSprite = std::make_unique<AnimObject2D>();
		if (!m_menuSprite->Load(MENU_SPRITE, true))
		{
			m_menuSprite.reset();
			return false;
		}
	}
	switch (type)
	{
	case 1:
		SetBtnNum(1);
		SetBtn(MenuString(kTextOk), 0, m_btnAction[0]);
		break;
	case 2:
		SetBtnNum(2);
		SetBtn(MenuString(kTextOk), 0, DIALOG_CONFIRM);
		SetBtn(MenuString(kTextCancel), 1, DIALOG_CANCEL);
		m_selected = 1;
		break;
	case 4:
		SetBtnNum(3);
		SetBtn(MenuString(kTextYes), 0, DIALOG_YES);
		SetBtn(MenuString(kTextNo), 1, DIALOG_NO);
		SetBtn(MenuString(kTextCancel), 2, DIALOG_CANCEL);
		m_selected = 1;
		break;
	case 5:
	case 7:
		SetBtnNum(2);
		SetBtn(MenuString(kTextYes), 0, DIALOG_YES);
		SetBtn(MenuString(kTextNo), 1, DIALOG_NO);
		m_selected = 1;
		break;
	default:
		break;
	}
	SetText(text);
	return true;
}

bool mzDialogBox::Init(const wchar_t* title, const wchar_t* text, const wchar_t* text2, int type, bool vertical)
{
	m_type = type;
	m_bVertical = vertical;
	m_selected = 0;
	m_btnNum = 0;
	SetText(title, text, text2);
	return true;
}

void mzDialogBox::SetBtnNum(int n)
{
	m_btnNum = n < 0 ? 0 : (n > MAX_BUTTONS ? MAX_BUTTONS : n);
}

void mzDialogBox::SetBtn(const wchar_t* text, int index, int result)
{
	if (index < 0 || index >= m_btnNum)
		return;
	m_btnText[index] = text ? text : kMissingButtonText;
	m_btnAction[index] = result;
}

void mzDialogBox::SetText(const wchar_t* text)
{
	m_text = text ? text : L"";
	const int h2 = SCREEN_HEIGHT / 2;
	switch (m_btnNum)
	{
	case 1:
		m_btnY[0] = h2 + 130;
		break;
	case 2:
		m_btnY[0] = h2;
		m_btnY[1] = h2 + 150;
		break;
	case 3:
		m_btnY[0] = h2 + 50;
		m_btnY[1] = h2 + 130;
		m_btnY[2] = h2 + 210;
		break;
	default:
		break;
	}
	m_btnX = SCREEN_WIDTH / 2 - 20;
	int h = 60;
	if (Font* font = TextFont(FontManager::FONT_T))
	{
		const float scale = font->GetScale();
		font->SetScale(m_scale[0]);
		h = font->GetPageRow(m_text.c_str(), SCREEN_WIDTH - 400) * (HeightOfH(font) + 3);
		font->SetScale(scale);
		if (h < 60)
			h = 60;
	}
	m_rect = irr::core::rect<int>(190, h2 - h / 2 - 100, SCREEN_WIDTH - 190, h2 + 20 + h / 2);
}

void mzDialogBox::SetText(const wchar_t* title, const wchar_t* text, const wchar_t* text2)
{
	m_title = title ? title : L"";
	m_text = text ? text : L"";
	m_text2 = text2 ? text2 : L"";
	int h = 60;
	if (Font* font = TextFont(FontManager::FONT_T))
	{
		const int width = SCREEN_WIDTH / 2 - 100;
		h = (font->GetPageRow(m_text.c_str(), width) + font->GetPageRow(m_text2.c_str(), width)) * HeightOfH(font);
		if (h < 60)
			h = 60;
	}
	const int top = SCREEN_HEIGHT / 3 - h / 2 - 10;
	m_rect = irr::core::rect<int>(190, top, SCREEN_WIDTH / 2 + 110, top + h + 20);
}

void mzDialogBox::SetLink(const std::string& link)
{
	m_link.clear();
	for (const char c : link)
	{
		m_link += static_cast<wchar_t>(static_cast<unsigned char>(c));
		if (c == '/' || c == '?' || c == '&')
			m_link += L'|';
	}
}

void mzDialogBox::DrawPanel(Font* body, int pageWidth, int textBottom) const
{
	Graphics* graphics = Root::GetSingletonPtr() ? Root::GetSingletonPtr()->m_graphics : nullptr;
	if (!graphics)
		return;
	// At least one row of text, and every button's plate.
	int bottom = std::max(textBottom, kTextTop + HeightOfH(body) + 10);
	for (int i = 0; i < m_btnNum; ++i)
		if (m_btnText[i])
			bottom = std::max(bottom, m_btnY[i] + kButtonFoot);
	const int left = (SCREEN_WIDTH - pageWidth) / 2;
	graphics->Flush2DCache();
	graphics->Fill2DRect(irr::core::rect<irr::s32>(left - QUESTION_PANEL_MARGIN, kTextTop - QUESTION_PANEL_MARGIN,
							 left + pageWidth + QUESTION_PANEL_MARGIN, bottom + QUESTION_PANEL_MARGIN),
		irr::video::SColor(QUESTION_PANEL_COLOUR), 0.0f, false);
}

int mzDialogBox::ButtonAt(float x, float y) const
{
	for (int i = 0; i < m_btnNum; ++i)
		if (m_btnRect[i].isPointInside(irr::core::position2d<float>(x, y)))
			return i;
	return -1;
}

int mzDialogBox::UpdateAction()
{
	Hide();
	return m_selected >= 0 && m_selected < m_btnNum ? m_btnAction[m_selected] : DIALOG_NONE;
}

int mzDialogBox::Update()
{
	if (!m_bShow)
		return DIALOG_NONE;
	int result = DIALOG_NONE;

	if (Keyboard* keys = Keys())
	{
		// With no button or one there is nothing to move to (and no count to wrap by).
		if (keys->WasKeyPressed(m_bVertical ? kKeyUp : kKeyLeft))
		{
			if (m_btnNum > 1)
			{
				m_selected = (m_btnNum + m_selected - 1) % m_btnNum;
				PlaySfx("SFX/BROWSE");
			}
		}
		else if (keys->WasKeyPressed(m_bVertical ? kKeyDown : kKeyRight))
		{
			if (m_btnNum > 1)
			{
				m_selected = (m_selected + 1) % m_btnNum;
				PlaySfx("SFX/BROWSE");
			}
		}
		if (keys->WasKeyPressed(kKeyJump | kKeyPause))
			result = UpdateAction();
		else if (m_type != 1 && m_type != 5 && keys->WasKeyPressed(kKeyWhip | kKeyCancel))
			result = DIALOG_CANCEL;
	}

	if (Mouse* mouse = Pointer())
	{
		const float x = mouse->GetLogicCursorX(), y = mouse->GetLogicCursorY();
		if (mouse->IsButtonDown(MOUSE_BUTTON_LEFT) && m_touchCounter <= 0)
		{
			const int under = ButtonAt(x, y);
			if (under >= 0)
			{
				m_selected = under;
				m_touchCounter = 0;
			}
			else
				m_touchCounter = -1;
		}
		if (mouse->WasButtonReleased(MOUSE_BUTTON_LEFT))
		{
			if (m_touchCounter > 0)
				++m_touchCounter;
			else
			{
				const int under = ButtonAt(x, y);
				if (under < 0)
				{
					m_touchCounter = -1;
					return result;
				}
				if (under == m_selected)
				{
					PlaySfx("SFX/BROWSE");
					PlaySfx("SFX/WORMHOP2");
					m_touchCounter = 2;
				}
			}
		}
		else if (m_touchCounter > 0)
			++m_touchCounter;
	}

	if (m_touchCounter > CONFIRM_COUNT)
	{
		m_touchCounter = -1;
		result = UpdateAction();
	}
	return result;
}

void mzDialogBox::Draw()
{
	if (!m_bShow)
		return;
	FontManager* fonts = FontManager::GetSingletonPtr();

	if (Font* title = TitleFont())
	{
		title->SetFontColor(kTitleColour);
		if (const FrontEndMenu* menu = FrontEndMenus::MainMenu())
		{
			menu->DrawDialogBackdrop();
			title->DrawText(m_title.c_str(), static_cast<float>(MM_OPTION_TITLE_X), static_cast<float>(MM_OPTION_TITLE_Y),
				Font::ALIGN_LEFT);
		}
		else if (FrontEndMenus::IGMMenu())
			title->DrawText(m_title.c_str(), SCREEN_WIDTH / 2.0f, 54.0f, Font::ALIGN_CENTER);
		else
			title->DrawText(m_title.c_str(), 0.0f, 0.0f, Font::ALIGN_CENTER);
		title->SetFontColor(kWhite);
	}

	// Without its font the dialog still lays out and paints its buttons: they stay touchable. The
	// text keeps the page titles' margin from the screen's sides (a margin of its own, so that a
	// level entered without the menus keeps it too): inside the main menu's page frame, and off
	// the edges over the pause menu and the level.
	Font* body = fonts->GetFont(FontManager::FONT_M);
	const int pageWidth = SCREEN_WIDTH - 2 * QUESTION_PAGE_MARGIN;
	if (body)
	{
		body->SetScale(1.0f);
		int textWidth = 0, textHeight = 0, linkWidth = 0, linkHeight = 0;
		body->GetPageSize(m_text.c_str(), pageWidth, textWidth, textHeight);
		const int linkTop = kTextTop + textHeight + HeightOfH(body) / 2;
		if (!m_link.empty())
			body->GetPageSize(m_link.c_str(), pageWidth, linkWidth, linkHeight);
		// Without the main menu's page frame under it (a question over the paused or running
		// level, the loading screen or a screen between levels) the question stands on a panel
		// of its own, inside the screen: the text over the level's pictures and the HUD would
		// not read.
		if (!FrontEndMenus::MainMenu())
			DrawPanel(body, pageWidth, m_link.empty() ? kTextTop + textHeight : linkTop + linkHeight);
		body->SetFontColor(kWhite);
		int consumed = 0;
		body->DrawPage(m_text.c_str(), SCREEN_WIDTH / 2.0f, static_cast<float>(kTextTop), Font::ALIGN_CENTER, pageWidth,
			0, consumed);
		if (!m_link.empty())
		{
			// The link's '%' is a character of the address, never an icon's mark.
			const wchar_t mark = body->m_symbolMark;
			body->m_symbolMark = L'\0';
			body->DrawPage(m_link.c_str(), SCREEN_WIDTH / 2.0f, static_cast<float>(linkTop), Font::ALIGN_CENTER,
				pageWidth, 0, consumed);
			body->m_symbolMark = mark;
		}
	}

	for (int i = 0; i < m_btnNum; ++i)
	{
		if (!m_btnText[i])
			continue;
		const float y = static_cast<float>(m_btnY[i]);
		m_btnRect[i] = irr::core::rect<float>(m_btnX - 150.0f, y - 35.0f, m_btnX + 150.0f, y + 70.0f);
		const bool lit = i == m_selected && (m_touchCounter == 0 || m_touchCounter % 10 == 8 || m_touchCounter % 10 == 9);
		if (m_menuSprite)
			m_menuSprite->PaintFrame(lit ? kFrameButtonLit : kFrameButton, m_btnX + 150.0f, y - 30.0f, 0);
		if (body)
		{
			body->SetFontColor(kButtonTextColour);
			body->DrawText(m_btnText[i], static_cast<float>(m_btnX), y, Font::ALIGN_CENTER);
		}
	}
	if (body)
	{
		body->SetFontColor(kWhite);
		body->SetScale(1.0f);
	}
}

// -----------------------------------------------------------------------------------------------
// mzBossHintDialog

// The strings of each boss: title, short hint, then the two paragraphs of the long hint.
const mzBossHintDialog::HintEntry mzBossHintDialog::HINTS[14] = {
	{24, 159, 160}, {25, 163, 164}, {26, 201, 202}, {28, 179, 180}, {30, 175, 176}, {44, 197, 198}, {68, 183, 184},
	{72, 187, 188}, {92, 205, 206}, {97, 167, 168}, {98, 171, 172}, {133, 191, 192}, {135, 195, 196}, {138, 193, 194},
};

const mzBossHintDialog::HintEntry* mzBossHintDialog::FindHint(int classId)
{
	for (const HintEntry& hint : HINTS)
		if (hint.classId == classId)
			return &hint;
	return nullptr;
}

void mzBossHintDialog::SetUp(const HintEntry& hint)
{
	if (m_bAutoShow)
		mzDialogBox::Init(MenuString(hint.title), MenuString(hint.text + 1), MenuString(hint.text + 2), 0, false);
	else
	{
		// The short hint needs no sprite: laid out like the one-text dialog, without buttons.
		m_title = MenuString(hint.title);
		m_type = 0;
		m_bVertical = false;
		m_selected = 0;
		m_btnNum = 0;
		m_touchCounter = -1;
		SetText(MenuString(hint.text));
	}
	m_bRelayout = true;
}

bool mzBossHintDialog::SetBossID(int classId)
{
	if (classId < 0)
		return false;
	if (classId == m_bossClassId)
		return true;
	const HintEntry* hint = FindHint(classId);
	if (!hint)
		return false;
	SetUp(*hint);
	m_bossClassId = classId;
	return true;
}

void mzBossHintDialog::Refresh()
{
	const int classId = m_bossClassId;
	m_bossClassId = -1;
	if (const HintEntry* hint = FindHint(classId))
	{
		SetUp(*hint);
		m_bossClassId = classId;
	}
	m_bRelayout = true;
}

namespace
{

// Room kept between the panel and the edges of the screen the player sees, inside the panel
// around the texts, and between its parts.
constexpr int kScreenMargin = 12;
constexpr int kInnerPadding = 10;
constexpr int kTitleGap = 16;
constexpr int kParagraphGap = 8;
constexpr int kPromptGap = 16;
// The smallest scales the texts are fitted down to, and the step.
constexpr float kSmallestTitleScale = 0.6f;
constexpr float kSmallestTextScale = 0.45f;
constexpr float kScaleStep = 0.05f;

// The height of text wrapped to width in font at scale (the font's scale is given back).
int PageHeight(Font* font, float scale, const wchar_t* text, int width)
{
	if (!font || !text || !*text)
		return 0;
	const float kept = font->GetScale();
	font->SetScale(scale);
	int w = 0, h = 0;
	font->GetPageSize(text, width, w, h);
	font->SetScale(kept);
	return h;
}

// Whether every word of text, at scale, fits in width: a wider word would be broken inside.
bool WordsFit(Font* font, float scale, const std::wstring& text, int width)
{
	if (!font)
		return true;
	const float kept = font->GetScale();
	font->SetScale(scale);
	bool fit = true;
	std::wstring::size_type from = 0;
	while (fit && from < text.size())
	{
		std::wstring::size_type end = text.find_first_of(L" |#", from);
		if (end == std::wstring::npos)
			end = text.size();
		int w = 0, h = 0;
		if (end > from && font->GetLinesWidthHeight(text.substr(from, end - from).c_str(), w, h))
			fit = w <= width;
		from = end + 1;
	}
	font->SetScale(kept);
	return fit;
}

} // namespace

void mzBossHintDialog::Layout()
{
	const int w = SCREEN_WIDTH;
	Font* titleFont = TitleFont();
	Font* textFont = TextFont(FontManager::FONT_T);
	// The texts' width and the panel's sides as the hint has always had them (the automatic hint
	// in the left half of the screen), kept inside the part of the screen the player sees.
	const int seenLeft = (SCREEN_WIDTH - CAMERA_WIDTH) / 2 + kScreenMargin + kPanelEdge;
	const int seenRight = (SCREEN_WIDTH + CAMERA_WIDTH) / 2 - kScreenMargin - kPanelEdge;
	m_rect.UpperLeftCorner.X = std::max(190, seenLeft);
	m_rect.LowerRightCorner.X = std::min(m_bAutoShow ? w / 2 + 110 : w - 190, seenRight);
	m_textX = m_rect.UpperLeftCorner.X + kInnerPadding;
	m_textWidth = m_rect.getWidth() - 2 * kInnerPadding;

	// The title as large as its words fit on a row, in at most two rows.
	m_titleScale = 1.0f;
	while (m_titleScale > kSmallestTitleScale &&
		(!WordsFit(titleFont, m_titleScale, m_title, m_textWidth) ||
			(titleFont && PageHeight(titleFont, m_titleScale, m_title.c_str(), m_textWidth) >
				2 * PageHeight(titleFont, m_titleScale, L"H", m_textWidth) + Font::DEFAULT_ROW_GAP)))
		m_titleScale -= kScaleStep;
	const int titleHeight = PageHeight(titleFont, m_titleScale, m_title.c_str(), m_textWidth);

	// The texts as large as the panel then fits between the top and the bottom of the screen.
	const wchar_t* prompt = MenuString(TEXT_PROMPT);
	const int room = SCREEN_HEIGHT - 2 * (kScreenMargin + kPanelEdge);
	int textHeight = 0, text2Height = 0, promptHeight = 0, inner = 0;
	for (m_textScale = 1.0f;; m_textScale -= kScaleStep)
	{
		textHeight = PageHeight(textFont, m_textScale, m_text.c_str(), m_textWidth);
		text2Height = m_bAutoShow ? PageHeight(textFont, m_textScale, m_text2.c_str(), m_textWidth) : 0;
		promptHeight = PageHeight(textFont, m_textScale, prompt, m_textWidth);
		inner = 2 * kInnerPadding + titleHeight + kTitleGap + textHeight + (text2Height ? kParagraphGap + text2Height : 0) +
			kPromptGap + promptHeight;
		const bool wordsFit = WordsFit(textFont, m_textScale, m_text, m_textWidth) &&
			(!m_bAutoShow || WordsFit(textFont, m_textScale, m_text2, m_textWidth));
		if ((inner <= room && wordsFit) || m_textScale - kScaleStep < kSmallestTextScale)
			break;
	}

	// Centred where the hint has always stood (the automatic one higher), moved in from the
	// screen's edges.
	const int centre = m_bAutoShow ? SCREEN_HEIGHT / 3 : SCREEN_HEIGHT / 2;
	const int highest = kScreenMargin + kPanelEdge;
	const int lowest = SCREEN_HEIGHT - kScreenMargin - kPanelEdge;
	int top = centre - inner / 2;
	top = std::min(top, lowest - inner);
	top = std::max(top, highest);
	m_rect.UpperLeftCorner.Y = top;
	m_rect.LowerRightCorner.Y = top + inner;
	m_titleY = top + kInnerPadding;
	m_textY = m_titleY + titleHeight + kTitleGap;
	m_text2Y = m_textY + textHeight + kParagraphGap;
	m_promptY = m_rect.LowerRightCorner.Y - kInnerPadding - promptHeight;
}

void mzBossHintDialog::Draw()
{
	Font* titleFont = TitleFont();
	Font* textFont = TextFont(FontManager::FONT_T);
	if (m_bRelayout)
	{
		m_bRelayout = false;
		Layout();
	}

	// The countdown of an automatic hint runs in the second half of every second.
	if (m_bAutoShow && m_countdown > 0.0f && GameClockTime() % 1000 >= 500)
	{
		m_countdown -= static_cast<float>(GameClockStep());
		if (m_countdown < 0.0f)
			m_countdown = 0.0f;
	}

	if (Graphics* g = Graphics::Current())
	{
		const irr::core::rect<int>& r = m_rect;
		const int l = r.UpperLeftCorner.X - 15, t = r.UpperLeftCorner.Y - 15;
		const int rr = r.LowerRightCorner.X + 15, b = r.LowerRightCorner.Y + 15;
		g->Fill2DRect(irr::core::rect<int>(l, t, rr, b), irr::video::SColor(0xC0000000), 0.0f, false);
		const irr::video::SColor edge(0xFFFFFFFF);
		g->Fill2DRect(irr::core::rect<int>(l - 15, t - 15, rr + 15, t), edge, 0.0f, false);
		g->Fill2DRect(irr::core::rect<int>(l - 15, b, rr + 15, b + 15), edge, 0.0f, false);
		g->Fill2DRect(irr::core::rect<int>(l - 15, t, l, b), edge, 0.0f, false);
		g->Fill2DRect(irr::core::rect<int>(rr, t, rr + 15, b), edge, 0.0f, false);
	}

	const float centreX = (m_rect.UpperLeftCorner.X + m_rect.LowerRightCorner.X) / 2.0f;
	int consumed = 0;
	if (titleFont)
	{
		const float scale = titleFont->GetScale();
		titleFont->SetScale(m_titleScale);
		titleFont->SetFontColor(kTitleColour);
		titleFont->DrawPage(m_title.c_str(), centreX, static_cast<float>(m_titleY), Font::ALIGN_CENTER, m_textWidth, 0,
			consumed);
		titleFont->SetFontColor(kWhite);
		titleFont->SetScale(scale);
	}
	if (textFont)
	{
		const float scale = textFont->GetScale();
		textFont->SetScale(m_textScale);
		const float x = static_cast<float>(m_textX);
		textFont->DrawPage(m_text.c_str(), x, static_cast<float>(m_textY), Font::ALIGN_LEFT, m_textWidth, 0, consumed);
		if (m_bAutoShow)
			textFont->DrawPage(m_text2.c_str(), x, static_cast<float>(m_text2Y), Font::ALIGN_LEFT, m_textWidth, 0, consumed);
		if (m_countdown == 0.0f && GameClockTime() % 1000 < 500)
			textFont->DrawPage(MenuString(TEXT_PROMPT), centreX, static_cast<float>(m_promptY), Font::ALIGN_CENTER,
				m_textWidth, 0, consumed);
		textFont->SetScale(scale);
	}
}
