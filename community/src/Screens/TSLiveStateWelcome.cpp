/*
 * Shows two boxed text fields, one in plain text and one masked, and opens a text entry screen for
 * the one that is clicked. That screen is handed this object's own character buffers, and Paint
 * reads the same buffers on each call, so nothing here copies an edited text back. Clicks on other
 * menu items go on to the base class.
 */
#include "TSLiveStateWelcome.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "StringManager.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveStateEdit.h"

#include <cstring>
#include <string>

namespace tslive
{

namespace
{
const _TouchRect kNameField{120, 90, 240, 30};
const _TouchRect kPasswordField{120, 170, 240, 30};
// String ids of the field titles: user name and password.
constexpr int kNameText = 26;
constexpr int kPasswordText = 27;
} // namespace

TSLiveStateWelcome::TSLiveStateWelcome(TSLiveStateHandler* handler) : TSLiveState(handler, true)
{
	// Only the name is kept from the stored record: the password lands in this local buffer, which
	// is zeroed, and m_password starts empty.
	char password[kFieldBytes + 1] = {};
	ReadUserInfo(m_name, sizeof(m_name), password, sizeof(password), nullptr);
	std::memset(password, 0, sizeof(password));
	m_menu->AddMenuItem(this, kNameItem, nullptr, kNameField);
	m_menu->AddMenuItem(this, kPasswordItem, nullptr, kPasswordField);
	EnableGo(false);
}

TSLiveStateWelcome::~TSLiveStateWelcome()
{
	std::memset(m_password, 0, sizeof(m_password));
}

void TSLiveStateWelcome::OnMenuItemClicked(int id)
{
	TSLiveState* edit = nullptr;
	if (id == kNameItem)
		edit = new TSLiveStateEdit(m_handler, GetString(kNameText), m_name, false, kFieldBytes, false);
	else if (id == kPasswordItem)
		edit = new TSLiveStateEdit(m_handler, GetString(kPasswordText), m_password, true, kFieldBytes, false);
	else
	{
		TSLiveState::OnMenuItemClicked(id);
		return;
	}
	// When the push is refused, the new screen still belongs to this method and has to be deleted
	// here.
	if (!m_handler->PushTSLiveState(edit))
	{
		delete edit;
		RegisterOnlineObject();
	}
}

void TSLiveStateWelcome::Paint()
{
	CTSLiveGraphics* g = m_handler->GetGraphics();
	if (!g)
		return;
	if (CTSLiveASprite* bg = m_handler->GetASprite(0))
		bg->PaintFrame(g, 0, 0, 0, 0);
	CTSLiveFont* font = m_handler->GetFont(3);
	// For the name field (y 90, height 30) the title's bottom edge is at 86 and the text is
	// centred on 105, within 240 - 8 = 232 pixels.
	auto field = [&](const _TouchRect& r, int title, const std::string& text) {
		g->m_color = 0xFFFFFFFF;
		g->FillRect(r.x, r.y, r.w, r.h);
		if (!font)
			return;
		font->DrawString(g, GetString(title), r.x, r.y - 4, kAnchorLeft | kAnchorBottom);
		// The font comes from the handler and is not this screen's own, so its colour is put back
		// after the black text.
		const std::uint32_t colour = font->m_color;
		font->m_color = 0xFF000000;
		font->DrawString(g, text.c_str(), r.x + 4, r.y + r.h / 2, kAnchorLeft | kAnchorVCenter, r.w - 8);
		font->m_color = colour;
	};
	field(kNameField, kNameText, m_name);
	field(kPasswordField, kPasswordText, std::string(std::strlen(m_password), '*'));
	TSLiveState::Paint();
}

} // namespace tslive
