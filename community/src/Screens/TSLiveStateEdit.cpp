/*
 * Lets the player type into a caller's buffer through the platform's text entry, drawn as a field
 * between two buttons. The controller holds the entry and the buffer pointer; the screen owns the
 * controller and the menu. Each frame the screen polls the entry, and a Return or Escape found
 * there takes the same path as a button: the controller closes the field, then the screen is
 * popped. The buffer is written on OK alone, so it must outlive the screen.
 */
#include "TSLiveStateEdit.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLPlatform.h"

#include <cstring>

namespace tslive
{

namespace
{
// A font of the packs whose letters do not overlap.
constexpr int kFieldFont = 3;
constexpr int kTextMargin = 4;
} // namespace

TSLiveViewController::TSLiveViewController(char* text, unsigned maxlen, bool isView, bool isPwd, int width, int middle,
	bool returnEnds)
	: m_text(text), m_maxlen(maxlen), m_isView(isView), m_width(width), m_middle(middle)
{
	// The buffer's present text is the starting text, read up to maxlen bytes even when no
	// terminator comes sooner; a null buffer starts empty. The chat form passes isView and
	// returnEnds both true, so the entry runs as one line while Paint still wraps it.
	m_entry.Begin(text ? std::string(text, strnlen(text, maxlen)) : std::string(), maxlen, isView && !returnEnds, isPwd);
}

TSLiveViewController::~TSLiveViewController()
{
	// Ends the entry also when the screen goes away with neither button used.
	m_entry.End();
}

void TSLiveViewController::clickOK()
{
	// A second OK, or an OK after Back, leaves the buffer alone.
	if (m_closed)
		return;
	m_closed = true;
	m_entry.End();
	PlatformTextEntry::CopyOut(m_entry.Text(), m_text, m_maxlen);
}

void TSLiveViewController::clickBack()
{
	m_closed = true;
	m_entry.End();
}

_TouchRect TSLiveViewController::GetFrame() const
{
	// The 280 wide field centred on 240 covers x 100 to 380; in one line it is 30 high around 143,
	// so y runs from 128 to 158. The chat's 365 around 225 starts at 43, just left of its buttons'
	// inner edges.
	const int h = m_isView ? 80 : 30;
	const int centreY = m_isView ? 120 : 143;
	return _TouchRect{static_cast<std::int16_t>(m_middle - m_width / 2), static_cast<std::int16_t>(centreY - h / 2),
		static_cast<std::int16_t>(m_width), static_cast<std::int16_t>(h)};
}

void TSLiveViewController::Paint(TSLiveStateHandler* handler)
{
	CTSLiveGraphics* g = handler ? handler->GetGraphics() : nullptr;
	if (!g || m_closed)
		return;
	const _TouchRect r = GetFrame();
	// The black rectangle is one pixel larger on each side, which leaves a thin border around the
	// white one.
	g->m_color = 0xFF000000;
	g->FillRect(r.x - 1, r.y - 1, r.w + 2, r.h + 2);
	g->m_color = 0xFFFFFFFF;
	g->FillRect(r.x, r.y, r.w, r.h);
	CTSLiveFont* font = handler->GetFont(kFieldFont);
	if (!font)
		return;
	// The text and a caret, in black.
	const std::string shown = m_entry.Shown() + "_";
	// The font belongs to the handler and other screens draw with it, so its colour is put back at
	// the end.
	const std::uint32_t colour = font->m_color;
	font->m_color = 0xFF000000;
	g->SaveClip();
	g->SetClip(r.x, r.y, r.w, r.h);
	if (m_isView)
	{
		// InitPage breaks the text into lines for the inner width, so it has to run before
		// DrawPage with the same text.
		font->InitPage(shown.c_str(), r.w - 2 * kTextMargin);
		font->DrawPage(g, shown.c_str(), r.x + kTextMargin, r.y + kTextMargin, kAnchorLeft | kAnchorTop,
			CTSLiveFont::kMaxLines);
	}
	else
		font->DrawString(g, shown.c_str(), r.x + kTextMargin, r.y + r.h / 2, kAnchorLeft | kAnchorVCenter);
	g->LoadClip();
	font->m_color = colour;
}

TSLiveStateEdit::TSLiveStateEdit(TSLiveStateHandler* handler, const char* title, char* buffer, bool password,
	unsigned length, bool view)
	: TSLiveState(handler, true), m_controller(new TSLiveViewController(buffer, length, view, password, 280, 240)),
	  m_title(title), m_password(password), m_landscapeRight(tsl_isLandscapeRight)
{
	BuildMenu(false);
}

TSLiveStateEdit::TSLiveStateEdit(TSLiveStateHandler* handler, char* buffer, TSLiveState* below)
	: TSLiveState(handler, true), m_controller(new TSLiveViewController(buffer, 127, true, false, 365, 225, true)),
	  m_title("Message"), m_password(false), m_landscapeRight(tsl_isLandscapeRight), m_below(below)
{
	BuildMenu(true);
}

TSLiveStateEdit::~TSLiveStateEdit() = default;

void TSLiveStateEdit::BuildMenu(bool chat)
{
	// The buttons sit in a menu of this screen's own, and HandleEvent passes touches to that menu
	// alone. Id 0 is back and id 1 is OK in both layouts.
	m_ownMenu = std::make_unique<Menu>(0, 0);
	MenuItem* back;
	MenuItem* ok;
	if (chat)
	{
		back = m_ownMenu->AddMenuItem(this, 0, nullptr, _TouchRect{1, 127, 44, 32});
		back->SetPic(3, 40, 1, 127);
		back->SetSelPic(3, 60, -7, 119);
		ok = m_ownMenu->AddMenuItem(this, 1, GetString(42), _TouchRect{407, 127, 72, 32});
		ok->SetPic(3, 41, 407, 127);
		ok->SetSelPic(3, 61, 399, 119);
	}
	else
	{
		back = m_ownMenu->AddMenuItem(this, 0, GetString(0), _TouchRect{20, 127, 72, 32});
		back->SetPic(3, 41, 20, 127);
		back->SetSelPic(3, 61, 12, 119);
		ok = m_ownMenu->AddMenuItem(this, 1, GetString(3), _TouchRect{388, 127, 72, 32});
		ok->SetPic(3, 41, 388, 127);
		ok->SetSelPic(3, 61, 380, 119);
	}
}

void TSLiveStateEdit::OnMenuItemClicked(int id)
{
	if (id == 1)
		m_controller->clickOK();
	else if (id == 0)
		m_controller->clickBack();
	else
		return;
	// The pop comes last because the screen may be gone after it; other ids return above and leave
	// the screen open.
	m_handler->PopTSLiveState(true);
}

bool TSLiveStateEdit::HandleEvent(_event e)
{
	return m_ownMenu->HandleEvent(e);
}

void TSLiveStateEdit::UpdateAnimation()
{
	if (tsl_isLandscapeRight != m_landscapeRight)
	{
		m_landscapeRight = tsl_isLandscapeRight;
		m_controller->onRotateDevice();
	}
	// Return on one line confirms, Escape goes back, as the buttons do (once).
	PlatformTextEntry& entry = m_controller->Entry();
	if (entry.IsEditing() || PlatformTextEntry::Active() == &entry)
	{
		if (entry.GetState() == PlatformTextEntry::State::Confirmed)
		{
			// The click pops this screen, so the frame ends here without touching the menu or the
			// base.
			OnMenuItemClicked(1);
			return;
		}
		if (entry.GetState() == PlatformTextEntry::State::Cancelled)
		{
			OnMenuItemClicked(0);
			return;
		}
	}
	m_ownMenu->Update();
	TSLiveState::UpdateAnimation();
}

void TSLiveStateEdit::Paint()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	// The chat form shows the screen it was opened over; the plain form has none and paints its
	// own background, box and title.
	if (m_below)
		m_below->Paint();
	else if (g)
	{
		if (CTSLiveASprite* bg = m_handler->GetASprite(0))
			bg->PaintFrame(g, 0, 0, 0, 0);
		g->BeginScale(0.8f, 0.8f, 480, 0);
		if (CTSLiveASprite* box = m_handler->GetASprite(3))
			box->PaintFrame(g, 63, 90, -20, 0);
		g->EndScale();
		if (CTSLiveFont* font = m_handler->GetFont(4); font && m_title)
			font->DrawString(g, m_title, 95, 60, kAnchorLeft | kAnchorTop);
	}
	m_ownMenu->Repaint(m_handler);
	m_controller->Paint(m_handler);
}

} // namespace tslive
