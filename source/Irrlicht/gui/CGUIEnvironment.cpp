/*
 * Builds GUI elements under one root, routes key and pointer events to them and turns their
 * drawing into driver rectangles. Elements live in ScreenSize units, while the driver and incoming
 * pointer positions use TargetSize pixels, so events are scaled on the way in and rectangles and
 * text on the way out. Focus, Captured and Overlay point into the tree without holding references,
 * so removeFocus() must run for an element before it is destroyed.
 */
#include "CGUIEnvironment.h"

#include "CGUIElements.h"
#include "GUIGlyphArt.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

#include <algorithm>

namespace irr
{
namespace gui
{

namespace
{
// The font's cell in target pixels: 5 columns and a gap, 9 rows and a gap.
const s32 kGlyphAdvance = 6;
const s32 kGlyphLines = 9;

const GlyphArt* glyphOf(wchar_t c)
{
	// The table starts at the space, so 'A' (65) is entry 33; a character outside 32 to 126 shows
	// as '?', entry 31, which keeps the index in range.
	if (c < 32 || c > 126)
		c = L'?';
	return &kAsciiGlyphArt[c - 32];
}

bool isInside(const IGUIElement* element, const IGUIElement* ancestor)
{
	// An element counts as inside itself and a null element is inside nothing, so an unset Focus,
	// Captured or Overlay may be passed.
	for (const IGUIElement* e = element; e; e = e->getParent())
		if (e == ancestor)
			return true;
	return false;
}
} // namespace

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator*)
	: FileSystem(fs), Driver(driver), UserReceiver(0), Root(0), Focus(0), Captured(0), Overlay(0),
	  ScreenSize(480, 320), TargetSize(480, 320)
{
	if (FileSystem)
		FileSystem->grab();
	if (Driver)
	{
		Driver->grab();
		ScreenSize = TargetSize = Driver->getScreenSize();
	}
	Root = new (EMH_DEFAULT) IGUIElement(EGUIET_ELEMENT, this, 0, -1,
		core::rect<s32>(0, 0, ScreenSize.Width, ScreenSize.Height));
}

CGUIEnvironment::~CGUIEnvironment()
{
	// Cleared before the tree goes, so that a removeFocus() during teardown has no dying element
	// to walk up from.
	Focus = Captured = Overlay = 0;
	Root->drop();
	if (Driver)
		Driver->drop();
	if (FileSystem)
		FileSystem->drop();
}

void CGUIEnvironment::setScreenSize(const core::dimension2d<s32>& size)
{
	ScreenSize = size;
	Root->setRelativePosition(core::rect<s32>(0, 0, size.Width, size.Height));
}

void CGUIEnvironment::setFocus(IGUIElement* element)
{
	Focus = element == Root ? 0 : element;
}

void CGUIEnvironment::removeFocus(IGUIElement* element)
{
	if (!element)
		return;
	// The whole subtree counts: removing a window also takes the focus from an edit box inside it,
	// and likewise a capture or overlay.
	if (isInside(Focus, element))
		Focus = 0;
	if (isInside(Captured, element))
		Captured = 0;
	if (isInside(Overlay, element))
		Overlay = 0;
}

void CGUIEnvironment::clear()
{
	Focus = Captured = Overlay = 0;
	while (!Root->getChildren().empty())
		Root->removeChild(Root->getChildren().back());
}

IGUIElement* CGUIEnvironment::findModal() const
{
	const std::vector<IGUIElement*>& children = Root->getChildren();
	// Later children lie on top, so they are asked first. Just the root's direct children are
	// checked; a modal element nested deeper does not block the rest.
	for (auto it = children.rbegin(); it != children.rend(); ++it)
		if ((*it)->isVisible() && (*it)->isModal())
			return *it;
	return 0;
}

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
	// A hidden root hides every element: nothing takes events then.
	if (!Root->isVisible())
	{
		Captured = 0;
		return false;
	}
	if (event.EventType == EET_KEY_INPUT_EVENT)
		return Focus && Focus->isTrulyVisible() && Focus->OnEvent(event);
	if (event.EventType != EET_MOUSE_INPUT_EVENT)
		return false;

	// Pointer positions come in target pixels (the driver's 2D screen), like the drawing goes out.
	core::position2d<s32> point(event.MouseInput.X, event.MouseInput.Y);
	// On a 960 x 640 target with a 480 x 320 screen, (300, 201) becomes (150, 100): the division
	// drops the fraction. Without a valid target size the point stays as it came.
	if (TargetSize.Width > 0 && TargetSize.Height > 0)
		point = core::position2d<s32>(point.X * ScreenSize.Width / TargetSize.Width,
			point.Y * ScreenSize.Height / TargetSize.Height);
	SEvent scaled = event;
	scaled.MouseInput.X = point.X;
	scaled.MouseInput.Y = point.Y;
	return routePointer(scaled, point);
}

bool CGUIEnvironment::routePointer(const SEvent& event, const core::position2d<s32>& point)
{
	const EMOUSE_INPUT_EVENT kind = event.MouseInput.Event;
	if (Captured && (kind == EMIE_LMOUSE_LEFT_UP || kind == EMIE_MOUSE_MOVED))
	{
		IGUIElement* captured = Captured;
		// The capture ends before the handler runs, so events posted from it are not sent back
		// here as captured ones. The extra reference keeps the element alive if its handler
		// removes it from the tree.
		if (kind == EMIE_LMOUSE_LEFT_UP)
			Captured = 0;
		captured->grab();
		captured->OnEvent(event);
		captured->drop();
		return true;
	}

	IGUIElement* target = 0;
	if (Overlay && Overlay->isTrulyVisible() && Overlay->isPointInside(point))
		target = Overlay;
	else
	{
		IGUIElement* modal = findModal();
		// An open modal element confines the search to its own subtree, so nothing behind it can
		// be hit. Hitting the bare root counts as hitting nothing, which leaves the event to the
		// caller.
		target = (modal ? modal : Root)->getElementFromPoint(point);
		if (modal && !target)
			target = modal; // a modal dialog takes the pointer wherever it is
		if (target == Root)
			target = 0;
	}

	if (kind == EMIE_LMOUSE_PRESSED_DOWN)
	{
		// A press outside an open list closes it.
		if (Overlay && target != Overlay)
		{
			IGUIElement* overlay = Overlay;
			// Cleared first, so the list is no longer the overlay while it handles the close,
			// which EMIE_COUNT signals in place of a real pointer event.
			Overlay = 0;
			SEvent close = event;
			close.MouseInput.Event = EMIE_COUNT;
			overlay->OnEvent(close);
		}
		setFocus(target);
		if (!target)
			return false;
		// A disabled element still takes the focus and uses up the press, but gets neither the
		// event nor the capture.
		if (target->isEnabled())
		{
			Captured = target;
			target->grab();
			target->OnEvent(event);
			target->drop();
		}
		return true;
	}
	// Other pointer events over an element are the GUI's.
	return target != 0;
}

void CGUIEnvironment::drawAll()
{
	if (Driver)
	{
		const core::dimension2d<s32>& size = Driver->getScreenSize();
		// A size of zero or less is replaced by the driver's; a positive one is kept even if the
		// driver's screen differs.
		if (TargetSize.Width <= 0 || TargetSize.Height <= 0)
			TargetSize = size;
	}
	if (!Root->isVisible())
		return;
	Root->grab();
	Root->draw();
	if (Overlay && Overlay->isTrulyVisible())
		Overlay->drawOverlay();
	Root->drop();
}

core::rect<s32> CGUIEnvironment::toTarget(const core::rect<s32>& r) const
{
	if (ScreenSize.Width <= 0 || ScreenSize.Height <= 0)
		return r;
	const f32 sx = static_cast<f32>(TargetSize.Width) / static_cast<f32>(ScreenSize.Width);
	const f32 sy = static_cast<f32>(TargetSize.Height) / static_cast<f32>(ScreenSize.Height);
	// Corners are rounded, not sizes, so rectangles sharing an edge still meet after scaling. With
	// 480 units on 1280 pixels, x = 10 becomes 26.67, then 27.
	return core::rect<s32>(core::round32(r.UpperLeftCorner.X * sx), core::round32(r.UpperLeftCorner.Y * sy),
		core::round32(r.LowerRightCorner.X * sx), core::round32(r.LowerRightCorner.Y * sy));
}

// Whole dots keep the font's pixels even: a target 720 high gives 720 / 320 = 2, one 200 high
// gives 0, raised to 1.
s32 CGUIEnvironment::dotSize() const
{
	// One target pixel per font pixel on the 480 x 320 screen, more on larger targets.
	return std::max<s32>(1, TargetSize.Height / 320);
}

s32 CGUIEnvironment::getTextWidth(const wchar_t* text) const
{
	if (!text || TargetSize.Width <= 0)
		return 0;
	const s32 chars = static_cast<s32>(std::wcslen(text));
	// Measured with the dot drawText() uses, then turned back into units: five characters on a 960
	// x 640 target take 5 * 6 * 2 = 60 pixels, or 30 units of a 480 wide screen.
	return chars * kGlyphAdvance * dotSize() * ScreenSize.Width / TargetSize.Width;
}

void CGUIEnvironment::drawRectangle(video::SColor color, const core::rect<s32>& r, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	core::rect<s32> t = toTarget(r);
	if (clip)
	{
		t.clipAgainst(toTarget(*clip));
		if (!t.isValid() || t.getWidth() == 0 || t.getHeight() == 0)
			return;
	}
	Driver->draw2DRectangle(color, t);
}

void CGUIEnvironment::drawFrame(video::SColor color, const core::rect<s32>& r, const core::rect<s32>* clip)
{
	const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y;
	const s32 x1 = r.LowerRightCorner.X, y1 = r.LowerRightCorner.Y;
	// One target pixel wide, whatever the scale.
	const s32 wx = std::max<s32>(1, ScreenSize.Width / std::max<s32>(1, TargetSize.Width));
	const s32 wy = std::max<s32>(1, ScreenSize.Height / std::max<s32>(1, TargetSize.Height));
	// The strips lie inside r and overlap at the corners, so a translucent colour is laid down
	// twice there.
	drawRectangle(color, core::rect<s32>(x0, y0, x1, y0 + wy), clip);
	drawRectangle(color, core::rect<s32>(x0, y1 - wy, x1, y1), clip);
	drawRectangle(color, core::rect<s32>(x0, y0, x0 + wx, y1), clip);
	drawRectangle(color, core::rect<s32>(x1 - wx, y0, x1, y1), clip);
}

void CGUIEnvironment::drawText(const wchar_t* text, const core::rect<s32>& r, video::SColor color, bool centred,
	const core::rect<s32>* clip)
{
	if (!Driver || !text)
		return;
	const s32 dot = dotSize();
	core::rect<s32> box = toTarget(r);
	// Text is cut at its own box even without a clip.
	core::rect<s32> limit = box;
	if (clip)
		limit.clipAgainst(toTarget(*clip));
	const s32 width = static_cast<s32>(std::wcslen(text)) * kGlyphAdvance * dot;
	// In a box 100 pixels wide, 60 pixels of centred text start 20 in; text wider than the box
	// starts at its left edge. Other text is inset by one dot.
	s32 x = box.UpperLeftCorner.X + (centred ? std::max<s32>(0, (box.getWidth() - width) / 2) : dot);
	const s32 y = box.UpperLeftCorner.Y + std::max<s32>(0, (box.getHeight() - kGlyphLines * dot) / 2);
	for (const wchar_t* c = text; *c; ++c, x += kGlyphAdvance * dot)
	{
		if (x >= limit.LowerRightCorner.X)
			break;
		const GlyphArt* glyph = glyphOf(*c);
		for (s32 row = 0; row < kGlyphLines; ++row)
		{
			const char* bits = glyph->rows[row];
			if (!bits)
				continue;
			// Runs of pixels in a row are one rectangle.
			for (s32 col = 0; bits[col];)
			{
				if (bits[col] != '#')
				{
					++col;
					continue;
				}
				s32 end = col;
				// Stops at the row's terminating null at the latest. With a dot of 2, filled
				// columns 2 to 4 make one rectangle from x + 4 to x + 10.
				while (bits[end] == '#')
					++end;
				core::rect<s32> run(x + col * dot, y + row * dot, x + end * dot, y + (row + 1) * dot);
				run.clipAgainst(limit);
				if (run.getWidth() > 0 && run.getHeight() > 0 && run.isValid())
					Driver->draw2DRectangle(color, run);
				col = end;
			}
		}
	}
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
	IGUIElement* parent, s32 id)
{
	// The new element carries the creator's reference besides the parent's. adopt() gives up the
	// first, so the caller gets a borrowed pointer and must grab it to keep it beyond its removal
	// from the tree.
	CGUIWindow* w = new (EMH_DEFAULT) CGUIWindow(this, parentOrRoot(parent), id, rectangle, modal);
	w->setText(text);
	return adopt(w);
}

IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
	const wchar_t* text)
{
	CGUIButton* b = new (EMH_DEFAULT) CGUIButton(this, parentOrRoot(parent), id, rectangle);
	b->setText(text);
	return adopt(b);
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
	s32 id, const wchar_t* text)
{
	CGUICheckBox* c = new (EMH_DEFAULT) CGUICheckBox(this, parentOrRoot(parent), id, rectangle, checked);
	c->setText(text);
	return adopt(c);
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	bool, IGUIElement* parent, s32 id)
{
	CGUIStaticText* t = new (EMH_DEFAULT) CGUIStaticText(this, parentOrRoot(parent), id, rectangle, border);
	t->setText(text);
	return adopt(t);
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
	IGUIElement* parent, s32 id)
{
	CGUIEditBox* e = new (EMH_DEFAULT) CGUIEditBox(this, parentOrRoot(parent), id, rectangle, border);
	e->setText(text);
	return adopt(e);
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	return adopt(new (EMH_DEFAULT) CGUIComboBox(this, parentOrRoot(parent), id, rectangle));
}

IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent, bool, bool,
	s32 id)
{
	return adopt(new (EMH_DEFAULT) CGUITabControl(this, parentOrRoot(parent), id, rectangle));
}

IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, s32 id)
{
	IGUIElement* p = parentOrRoot(parent);
	const core::rect<s32> r(0, 0, p->getRelativePosition().getWidth(), look::MenuHeight);
	return adopt(new (EMH_DEFAULT) CGUIContextMenu(this, p, id, r, true));
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id)
{
	// Centred and capped to the screen: 800 x 600 puts it at (150, 100), while 480 x 320 is filled
	// from (0, 0).
	const s32 w = std::min<s32>(500, ScreenSize.Width), h = std::min<s32>(400, ScreenSize.Height);
	const s32 x = (ScreenSize.Width - w) / 2, y = (ScreenSize.Height - h) / 2;
	CGUIFileOpenDialog* d = new (EMH_DEFAULT) CGUIFileOpenDialog(this, parentOrRoot(parent), id,
		core::rect<s32>(x, y, x + w, y + h), title, modal);
	setFocus(d);
	return adopt(d);
}

IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
{
	return new (EMH_DEFAULT) CGUIEnvironment(fs, driver, op);
}

} // end namespace gui
} // end namespace irr
