#include "CSpaceHUDObject.h"

#include "ASprite.h"
#include "CFlyWorm.h"
#include "CSpaceObject.h"
#include "CSpaceZazUded.h"
#include "FontManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "IPhonePad.h"
#include "InGameMediaPlayer.h"
#include "RunningLevel.h"

#include <irrlicht/quaternion.h>

#include <algorithm>
#include <cwchar>

namespace
{

const char* const kHudSprite = "data/2d/lv02/space.bsprite";

Font* HudFont()
{
	FontManager* fonts = FontManager::GetSingletonPtr();
	return fonts ? fonts->GetFont(FontManager::FONT_SPACE_NUMBERS) : nullptr;
}

int Players()
{
	RunningLevel* level = Game::m_Curlevel;
	const int n = level ? level->GetMainPlayerCount() : 1;
	return n < 1 ? 1 : (n > CSpaceHUDObject::PLAYERS ? CSpaceHUDObject::PLAYERS : n);
}

// The part of the interface canvas the landscape screen shows: its full height, and its width
// centred (the canvas is wider than the screen).
float VisibleLeft()
{
	const float shown = static_cast<float>(LOGIC_SCREEN_WIDTH) * SCREEN_HEIGHT / LOGIC_SCREEN_HEIGHT;
	return (static_cast<float>(SCREEN_WIDTH) - shown) / 2.0f;
}

// Canvas units per landscape screen point.
float CanvasPerPoint()
{
	return static_cast<float>(SCREEN_HEIGHT) / LOGIC_SCREEN_HEIGHT;
}

// The space the counts keep from the screen's edge and from the buttons drawn over the race (the
// pad's menu button, the music player's).
const int kEdgeMargin = 16;

// The widest count a display shows ("x" and two digits), in the number font as it is scaled.
int WidestCount(Font* font)
{
	int width = 0, height = 0;
	return font && font->GetLinesWidthHeight(L"x99", width, height) ? width : 0;
}

// The horizontal span of the music player's button (its icon, in the top left quarter of the
// landscape screen) in interface units; false while there is no player or it has no picture.
bool MusicButtonSpan(float& left, float& right)
{
	const InGameMediaPlayer* player = Singleton<InGameMediaPlayer>::msSingleton;
	if (!player || player->m_rcToggle.getWidth() <= 0)
		return false;
	left = VisibleLeft() + static_cast<float>(player->m_rcToggle.UpperLeftCorner.X) * CanvasPerPoint();
	right = VisibleLeft() + static_cast<float>(player->m_rcToggle.LowerRightCorner.X) * CanvasPerPoint();
	return true;
}

AnimObject2D* MakeIcon(int anim)
{
	AnimObject2D* icon = new AnimObject2D();
	if (!icon->Load(kHudSprite, true))
	{
		delete icon;
		return nullptr;
	}
	icon->SetAnimation(anim, -1, true);
	icon->m_update = true;
	icon->m_visible = true;
	return icon;
}

} // namespace

CSpaceHUDObject::CSpaceHUDObject() : m_fRivalMark(0.0f), m_pBubbleIcon(nullptr), m_pShieldIcon(nullptr)
{
	m_update = true;
	for (int i = 0; i < PLAYERS; ++i)
	{
		m_anBubbles[i] = m_anShields[i] = 0;
		m_afHeroMark[i] = 0.0f;
	}
}

CSpaceHUDObject::~CSpaceHUDObject()
{
	Release();
}

bool CSpaceHUDObject::Init()
{
	Release();
	m_pBubbleIcon = MakeIcon(ANIM_BUBBLE);
	m_pShieldIcon = MakeIcon(ANIM_SHIELD);
	return m_pBubbleIcon && m_pShieldIcon;
}

void CSpaceHUDObject::Release()
{
	delete m_pBubbleIcon;
	delete m_pShieldIcon;
	m_pBubbleIcon = m_pShieldIcon = nullptr;
}

void CSpaceHUDObject::Update(float dt)
{
	if (m_pBubbleIcon)
		m_pBubbleIcon->Update(dt);
	if (m_pShieldIcon)
		m_pShieldIcon->Update(dt);
}

void CSpaceHUDObject::AddBubble(int player)
{
	if (player >= 0 && player < PLAYERS)
		++m_anBubbles[player];
}

void CSpaceHUDObject::AddShield(int player)
{
	if (player >= 0 && player < PLAYERS)
		++m_anShields[player];
}

bool CSpaceHUDObject::SpendShield(int player)
{
	if (player < 0 || player >= PLAYERS || m_anShields[player] <= 0)
		return false;
	--m_anShields[player];
	return true;
}

float CSpaceHUDObject::RulerMark(float depth, float length)
{
	const float finish = SpaceCfg::FinishDepth();
	const float mark = finish != 0.0f ? length * depth / finish : length;
	return mark >= length ? length : mark;
}

void CSpaceHUDObject::Draw()
{
	if (Game::m_curLevelType != LEVEL_TYPE_SPACE_RACE)
		return;
	bool racing = false;
	for (int i = 0; i < Players(); ++i)
		if (CFlyWorm* hero = SpaceHero(i))
			racing = racing || !hero->m_bArrived;
	if (!racing)
		return;
	PaintProgressor();
	PaintBonus();
	PaintShield();
	GetRenderFX().SetScale(1.0f, 1.0f);
}

void CSpaceHUDObject::PaintProgressor()
{
	const int n = Players();
	GetRenderFX().SetScale(1.0f, 1.0f);
	const int h0 = GetFrameHeight(0), h1 = GetFrameHeight(1), h2 = GetFrameHeight(2);
	const int w0 = GetFrameWidth(0), w1 = GetFrameWidth(1), w2 = GetFrameWidth(2);
	const float top = static_cast<float>(h1 + SpaceCfg::HUD_RULER_TOP);
	const float length = static_cast<float>(h0);
	const float bottom = top + length;
	CSpaceZazUded* rival = SpaceRival();
	m_fRivalMark = RulerMark(rival ? rival->m_fDepth : 0.0f, length);
	float y[PLAYERS] = {bottom, bottom};
	for (int i = 0; i < n; ++i)
	{
		CFlyWorm* hero = SpaceHero(i);
		m_afHeroMark[i] = RulerMark(hero ? hero->m_fDistance : 0.0f, length);
		y[i] = bottom - static_cast<float>(h2) - m_afHeroMark[i];
	}
	float rivalX, rulerX, heroX;
	if (n == 1)
	{
		rivalX = static_cast<float>(SpaceCfg::HUD_RAVEN_DISTANCE_TO_LEFT_EDGE);
		rulerX = rivalX + 5.0f + static_cast<float>(w1);
		// The quarter turn about (ruler x, top) lays the ruler across, to the left of that
		// point: from the screen's left edge it would reach off the screen. The turned ruler
		// lies centred between the bubble count and the shield count instead, its markers
		// beside it as the columns above put them.
		const float shift = static_cast<float>(RulerCentre() + h0 / 2) - rulerX;
		rivalX += shift;
		rulerX += shift;
		heroX = rulerX + static_cast<float>(w0) + 5.0f;
	}
	else
	{
		rulerX = static_cast<float>(SCREEN_WIDTH / 2 - w0 / 2);
		rivalX = rulerX - static_cast<float>(w1) - 5.0f;
		heroX = rulerX - static_cast<float>(w2) - 5.0f;
		PaintFrame(4, rulerX + static_cast<float>(w0) + 5.0f, y[1], 0);
	}
	RenderFX& fx = GetRenderFX();
	irr::core::quaternion quarter;
	quarter.fromAngleAxis(3.14159265f / 2.0f, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	fx.SetRotate(quarter);
	fx.m_pivotX = rulerX;
	fx.m_pivotY = top;
	PaintFrame(1, rivalX, bottom - static_cast<float>(h1) - m_fRivalMark, 0);
	PaintFrame(0, rulerX, top, 0);
	PaintFrame(2, heroX, y[0], 0);
	irr::core::quaternion none;
	none.fromAngleAxis(0.0f, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	fx.SetRotate(none);
}

void CSpaceHUDObject::PaintBonus()
{
	const int n = Players();
	const float s = 0.5f / static_cast<float>(n);
	const int left = BubbleLeft(n);
	GetRenderFX().SetScale(s, s);
	const int hB = GetFrameHeight(3), wB = GetFrameWidth(3);
	const int top = SpaceCfg::HUD_BONUS_DISTANCE_TO_TOP_EDGE;
	const int textX = left + static_cast<int>(static_cast<float>(wB) * s) / 2;
	for (int i = 0; i < n; ++i)
		if (m_pBubbleIcon)
		{
			m_pBubbleIcon->GetRenderFX().SetScale(s, s);
			m_pBubbleIcon->SetPosition(static_cast<float>(left - 8 + SCREEN_WIDTH * i / 2), static_cast<float>(top), 0.0f);
			m_pBubbleIcon->Draw();
		}
	Font* font = HudFont();
	if (!font)
		return;
	font->SetScale(1.0f / static_cast<float>(n));
	const int cw = font->GetCharWidth(L'x'), ch = font->GetCharHeight(L'x');
	const int textY = top - 5 + static_cast<int>(static_cast<float>(hB) * s) / 2 - ch;
	for (int i = 0; i < n; ++i)
		PaintString(textX + SCREEN_WIDTH * i / 2, textY);
	for (int i = 0; i < n; ++i)
		PaintNumber(textX + cw + SCREEN_WIDTH * i / 2, textY, Shown(m_anBubbles[i]), Font::ALIGN_LEFT);
	font->SetScale(1.0f);
}

void CSpaceHUDObject::PaintShield()
{
	if (m_anShields[0] == 0 && m_anShields[1] == 0)
		return;
	const int n = Players();
	const float s = 0.5f / static_cast<float>(n);
	GetRenderFX().SetScale(s, s);
	const int hS = GetFrameHeight(108);
	const int wS = static_cast<int>(static_cast<float>(GetFrameWidth(108)) * s);
	const int x0 = ShieldLeft(n, wS);
	const int top = SpaceCfg::HUD_BONUS_DISTANCE_TO_TOP_EDGE;
	const int textX = x0 + wS / 2;
	const int shift = SCREEN_WIDTH * (n - 1) / 2;
	const bool show0 = m_anShields[0] > 0, show1 = n == 2 && m_anShields[1] > 0;
	if (m_pShieldIcon)
	{
		m_pShieldIcon->GetRenderFX().SetScale(s, s);
		if (show0)
		{
			m_pShieldIcon->SetPosition(static_cast<float>(x0 - shift - 8), static_cast<float>(top), 0.0f);
			m_pShieldIcon->Draw();
		}
		if (show1)
		{
			m_pShieldIcon->SetPosition(static_cast<float>(x0 - 8), static_cast<float>(top), 0.0f);
			m_pShieldIcon->Draw();
		}
	}
	Font* font = HudFont();
	if (!font)
		return;
	font->SetScale(1.0f / static_cast<float>(n));
	const int cw = font->GetCharWidth(L'x'), ch = font->GetCharHeight(L'x');
	const int textY = top - 5 + static_cast<int>(static_cast<float>(hS) * s) / 2 - ch;
	if (show0)
		PaintString(textX - shift, textY);
	if (show1)
		PaintString(textX, textY);
	if (show0)
		PaintNumber(textX + cw - shift, textY, Shown(m_anShields[0]), Font::ALIGN_LEFT);
	if (show1)
		PaintNumber(textX + cw, textY, Shown(m_anShields[1]), Font::ALIGN_LEFT);
	font->SetScale(1.0f);
}

int CSpaceHUDObject::FrameWidthAt(int frame, float scale) const
{
	return m_sprite ? static_cast<int>(static_cast<float>(m_sprite->GetFrameBoundingRect(frame, 0).getWidth()) * scale) : 0;
}

int CSpaceHUDObject::BubbleCountWidth(int n)
{
	// As PaintBonus lays the display out, its frame widths taken at the display's scale.
	const float s = 0.5f / static_cast<float>(n);
	const int half = static_cast<int>(static_cast<float>(FrameWidthAt(3, s)) * s) / 2;
	Font* font = HudFont();
	if (!font)
		return half;
	const float scale = font->GetScale();
	font->SetScale(1.0f / static_cast<float>(n));
	const int width = half + WidestCount(font);
	font->SetScale(scale);
	return width;
}

int CSpaceHUDObject::BubbleLeft(int n)
{
	// The configured place, unless the widest count would reach the music player's button: then
	// the display moves left as far as it must to end clear of it.
	int left = static_cast<int>(static_cast<float>(SpaceCfg::HUD_BONUS_LEFT) / static_cast<float>(n));
	float buttonLeft = 0.0f, buttonRight = 0.0f;
	if (!MusicButtonSpan(buttonLeft, buttonRight))
		return left;
	const int countRight = left + BubbleCountWidth(n);
	const int limit = static_cast<int>(buttonLeft) - kEdgeMargin;
	if (countRight > limit && static_cast<float>(left) < buttonRight + kEdgeMargin)
		left -= countRight - limit;
	return left;
}

int CSpaceHUDObject::BubbleCountRight(int n)
{
	return BubbleLeft(n) + BubbleCountWidth(n);
}

int CSpaceHUDObject::ShieldLeft(int n, int wS)
{
	// The configured place ends the icon at HUD_SHEILD_RIGHT, and its count runs on to the right
	// of it: the whole display moves left as far as it must to keep the widest count inside the
	// screen and clear of the pad's menu button in the screen's top right corner.
	int x0 = SpaceCfg::HUD_SHEILD_RIGHT - wS + (n == 2 ? 48 : 0);
	Font* font = HudFont();
	if (!font)
		return x0;
	const float scale = font->GetScale();
	font->SetScale(1.0f / static_cast<float>(n));
	const int countRight = x0 + wS / 2 + WidestCount(font);
	font->SetScale(scale);
	const float menuLeft = VisibleLeft() + (IPhonePad::MENU_X - IPhonePad::MENU_RADIUS) * CanvasPerPoint();
	const float screenRight = static_cast<float>(SCREEN_WIDTH) - VisibleLeft();
	const int limit = static_cast<int>(std::min(menuLeft, screenRight)) - kEdgeMargin;
	if (countRight > limit)
		x0 -= countRight - limit;
	return x0;
}

int CSpaceHUDObject::RulerCentre()
{
	const int n = Players();
	const float s = 0.5f / static_cast<float>(n);
	int bubbleRight = BubbleCountRight(n);
	// The ruler keeps clear of the music player's button too, when that stands right of the count.
	float buttonLeft = 0.0f, buttonRight = 0.0f;
	if (MusicButtonSpan(buttonLeft, buttonRight) && buttonRight > static_cast<float>(bubbleRight))
		bubbleRight = static_cast<int>(buttonRight) + kEdgeMargin;
	// As PaintShield lays the display out, the icon's width taken at the display's scale.
	const int wS = static_cast<int>(static_cast<float>(FrameWidthAt(108, s)) * s);
	// The shield icon is drawn centred 8 units left of the display's left.
	const int shieldLeft = ShieldLeft(n, wS) - 8 - wS;
	return (bubbleRight + shieldLeft) / 2;
}

void CSpaceHUDObject::PaintNumber(int x, int y, int value, Font::FontAlign align)
{
	Font* font = HudFont();
	if (!font)
		return;
	wchar_t text[32];
	std::swprintf(text, 32, L"%d", value);
	font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, -1, nullptr, 16);
}

void CSpaceHUDObject::PaintString(int x, int y)
{
	Font* font = HudFont();
	if (!font)
		return;
	font->DrawText(L"x", static_cast<float>(x), static_cast<float>(y), Font::ALIGN_LEFT, -1, nullptr, 16);
}
