/*
 * Turns touch events into clicks on rectangular items, and draws those items and a modal message
 * box. HandleEvent selects the item under a press and Update counts frames from there; whichever
 * of the two finds the finger up and the count past kPressFrames calls Click, which reaches the
 * observer with the item's id. Both work on the same selection, timer and finger flag, so dropping
 * the selection also drops its pending click. Items belong to the menu and die in RemoveAll.
 */
#include "TSLiveMenu.h"

#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "TSLiveState.h"

namespace tslive
{

MenuItem::MenuItem(TSVondrelObserver* observer, int id, const _TouchRect& rect, const char* title)
	: m_rect(rect), m_observer(observer), m_id(id)
{
	SetTitle(title);
}

// The observer may delete the menu and this item with it, so no member may be used after the call.
void MenuItem::OnClicked()
{
	if (m_observer)
		m_observer->OnMenuItemClicked(m_id);
}

void MenuItem::SetEnable(bool on)
{
	if (m_visible)
		m_enabled = on;
}

// Showing an item also enables it, so one that must appear disabled needs SetEnable(false) after
// this call, not before.
void MenuItem::SetVisible(bool on)
{
	m_visible = on;
	m_enabled = on;
}

void MenuItem::SetFont(int font)
{
	if (font >= 0)
		m_font = font;
}

void MenuItem::SetTitle(const char* title)
{
	if (!title)
		return;
	m_title = title;
	m_hasTitle = true;
}

void MenuItem::SetPic(int sprite, int frame, int x, int y)
{
	if (!m_pic)
		m_pic = std::make_unique<Pic>();
	*m_pic = Pic{sprite, frame, x, y};
}

void MenuItem::SetSelPic(int sprite, int frame, int x, int y)
{
	if (!m_selPic)
		m_selPic = std::make_unique<Pic>();
	*m_selPic = Pic{sprite, frame, x, y};
}

void MenuItem::Repaint(TSLiveStateHandler* handler)
{
	if (!m_visible || !handler)
		return;
	CTSLiveGraphics* g = handler->GetGraphics();
	auto paint = [&](const Pic& p) {
		if (p.sprite < 0 || p.frame < 0)
			return;
		if (CTSLiveASprite* sprite = handler->GetASprite(p.sprite))
			sprite->PaintFrame(g, p.frame, p.x, p.y, 0);
	};
	if (m_pic)
		paint(*m_pic);
	if (m_selected && m_selPic)
		paint(*m_selPic);
	if (!m_hasTitle)
		return;
	CTSLiveFont* font = handler->GetFont(m_font);
	if (!font)
		return;
	// The font is shared through the handler, so the spacing changed for font 9 has to be put back
	// after drawing.
	const int spacing = font->GetLineSpacing();
	if (m_font == 9)
		font->SetLineSpacing(-7);
	font->InitPage(m_title.c_str(), m_rect.w);
	font->DrawPage(g, m_title.c_str(), m_rect.x + m_rect.w / 2, m_rect.y + m_rect.h / 2, kAnchorHCenter | kAnchorVCenter,
		CTSLiveFont::kMaxLines);
	font->SetLineSpacing(spacing);
}

MenuItem* Menu::AddMenuItem(TSVondrelObserver* observer, int id, const char* title, const _TouchRect& rect)
{
	if (m_count >= kMaxItems)
		return nullptr;
	_TouchRect moved = rect;
	moved.x = static_cast<std::int16_t>(moved.x + m_x);
	moved.y = static_cast<std::int16_t>(moved.y + m_y);
	m_items[m_count] = new MenuItem(observer, id, moved, title);
	return m_items[m_count++];
}

MenuItem* Menu::GetItemById(int id) const
{
	for (int i = 0; i < m_count; ++i)
	{
		if (m_items[i] && m_items[i]->GetId() == id)
			return m_items[i];
	}
	return nullptr;
}

void Menu::RemoveAll()
{
	for (MenuItem*& item : m_items)
	{
		delete item;
		item = nullptr;
	}
	m_count = 0;
	m_selected = -1;
	m_timer = -1;
	m_fingerDown = false;
}

void Menu::Unselect()
{
	if (MenuItem* item = GetItem(m_selected))
		item->SetSelected(false);
	m_selected = -1;
	m_timer = -1;
}

void Menu::Forget()
{
	Unselect();
	m_fingerDown = false;
}

void Menu::Click()
{
	MenuItem* item = GetItem(m_selected);
	// The selection is cleared before the callback, so the same press cannot click twice and the
	// menu is not touched afterwards.
	Unselect();
	if (item)
		item->OnClicked();
}

bool Menu::HandleEvent(_event e)
{
	switch (e.kind)
	{
	case CTSLiveTouchpad::kPress:
		// Slots are tried in the order they were filled, so where rectangles overlap the earliest
		// enabled item takes the press.
		for (int i = 0; i < kSlots; ++i)
		{
			MenuItem* item = m_items[i];
			if (!item || !item->IsEnable() || !Contains(item->GetRect(), e.x, e.y))
				continue;
			if (MenuItem* previous = GetItem(m_selected))
				previous->SetSelected(false);
			m_fingerDown = true;
			item->SetSelected(true);
			m_selected = i;
			m_timer = 0;
			return true;
		}
		return false;
	case CTSLiveTouchpad::kMove:
	{
		MenuItem* item = GetItem(m_selected);
		if (!item || Contains(item->GetRect(), e.x, e.y))
			return false;
		// Sliding off cancels the press for good: sliding back does not select the item again, as
		// only a press selects.
		Unselect();
		return true;
	}
	case CTSLiveTouchpad::kRelease:
	{
		MenuItem* item = GetItem(m_selected);
		if (!item || !Contains(item->GetRect(), e.x, e.y))
			return false;
		m_fingerDown = false;
		// A quick tap stays selected here and Update clicks it: a release at count 2 leaves the
		// click to the Update that raises the count to 6.
		if (m_timer <= kPressFrames)
			return true;
		Click();
		return true;
	}
	default: return false;
	}
}

bool Menu::Update()
{
	if (!GetItem(m_selected))
		return false;
	++m_timer;
	if (m_fingerDown || m_timer <= kPressFrames)
		return false;
	Click();
	return true;
}

void Menu::Repaint(TSLiveStateHandler* handler)
{
	for (int i = 0; i < m_count; ++i)
	{
		if (m_items[i])
			m_items[i]->Repaint(handler);
	}
}

CTSLiveMessageBox::CTSLiveMessageBox(const char* title, const char* text)
{
	SetTitle(title);
	SetText(text);
}

void CTSLiveMessageBox::SetTitle(const char* title)
{
	m_hasTitle = title != nullptr;
	m_title = title ? title : "";
}

void CTSLiveMessageBox::SetText(const char* text)
{
	if (!text)
		return;
	m_text = text;
	m_hasText = true;
}

// g must not be null, and the pass begun here is left open for the caller's drawing.
void DimScreen(CTSLiveGraphics* g)
{
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->m_color = 0x80888888;
	g->FillRect(0, 0, CTSLiveGraphics::kFrameWidth, CTSLiveGraphics::kFrameHeight);
}

void CTSLiveMessageBox::Repaint(TSLiveStateHandler* handler)
{
	CTSLiveGraphics* g = handler ? handler->GetGraphics() : nullptr;
	if (!g)
		return;
	DimScreen(g);
	if (CTSLiveASprite* box = handler->GetASprite(3))
		box->PaintFrame(g, 13, 0, 0, 0);
	if (CTSLiveFont* font = handler->GetFont(2); font && m_hasTitle)
		font->DrawString(g, m_title.c_str(), m_rect.x + 5, m_rect.y + 3, kAnchorLeft | kAnchorTop);
	if (CTSLiveFont* font = handler->GetFont(6); font && m_hasText)
	{
		// With the fixed rectangle, lines get 288 - 32 = 256 pixels and the text is centred on y =
		// 76 + 80 - 5 = 151.
		font->InitPage(m_text.c_str(), m_rect.w - 32);
		font->DrawPage(g, m_text.c_str(), 240, m_rect.y + m_rect.h / 2 - 5, kAnchorHCenter | kAnchorVCenter,
			CTSLiveFont::kMaxLines);
	}
}

} // namespace tslive
