/*
 * Keeps the tree of GUI elements and does the work that depends on it: placing, hit testing,
 * drawing and passing events upwards. A parent owns one reference to each child, taken in
 * addChild() and given back in removeChild() or the destructor, while Parent is a plain pointer
 * back. The order of Children is the drawing order, so the last child is on top.
 */
#include "IGUIElement.h"

#include "IGUIEnvironment.h"

#include <algorithm>

namespace irr
{
namespace gui
{

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: Type(type), Environment(environment), Parent(0), ID(id), RelativeRect(rectangle), Visible(true), Enabled(true),
	  HasOverrideColor(false)
{
	// The parent takes its own reference, so the creator still holds the first one and must drop
	// it when done.
	if (parent)
		parent->addChild(this);
}

IGUIElement::~IGUIElement()
{
	for (IGUIElement* child : Children)
	{
		// A child held elsewhere outlives this element, so its pointer back is cleared first.
		child->Parent = 0;
		child->drop();
	}
}

void IGUIElement::setRelativePosition(const core::rect<s32>& r)
{
	RelativeRect = r;
}

core::rect<s32> IGUIElement::getAbsolutePosition() const
{
	// Offsets add up along the parents: a child at (5,5) in a parent at (10,20) under a root at
	// (0,0) starts at (15,25).
	core::rect<s32> r = RelativeRect;
	if (Parent)
		r += Parent->getAbsolutePosition().UpperLeftCorner;
	return r;
}

bool IGUIElement::isTrulyVisible() const
{
	for (const IGUIElement* e = this; e; e = e->Parent)
		if (!e->Visible)
			return false;
	return true;
}

void IGUIElement::setOverrideColor(video::SColor color)
{
	HasOverrideColor = true;
	OverrideColor = color;
}

video::SColor IGUIElement::textColor(video::SColor fallback) const
{
	return HasOverrideColor ? OverrideColor : fallback;
}

void IGUIElement::addChild(IGUIElement* child)
{
	if (!child || child == this)
		return;
	// The old parent may hold the only reference, so grabbing first keeps the child alive through
	// remove(). That grab then serves as the new parent's reference. Adding a child again moves it
	// to the top.
	child->grab();
	child->remove();
	child->Parent = this;
	Children.push_back(child);
}

void IGUIElement::removeChild(IGUIElement* child)
{
	auto it = std::find(Children.begin(), Children.end(), child);
	if (it == Children.end())
		return;
	// The drop comes last because it may delete the child, which removeFocus() and the Parent
	// reset still need.
	Children.erase(it);
	if (Environment)
		Environment->removeFocus(child);
	child->Parent = 0;
	child->drop();
}

void IGUIElement::remove()
{
	if (Parent)
		Parent->removeChild(this);
}

void IGUIElement::bringToFront(IGUIElement* child)
{
	auto it = std::find(Children.begin(), Children.end(), child);
	if (it == Children.end())
		return;
	// The pointer only changes place, so the reference count is left alone.
	Children.erase(it);
	Children.push_back(child);
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
	return getAbsolutePosition().isPointInside(point);
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
	// A hidden element takes its whole subtree out of the test. Children are asked before the
	// element's own rectangle is checked, so one that sticks out of its parent can still be hit.
	if (!Visible)
		return 0;
	// Children drawn last are on top.
	for (auto it = Children.rbegin(); it != Children.rend(); ++it)
		if (IGUIElement* hit = (*it)->getElementFromPoint(point))
			return hit;
	return isPointInside(point) ? this : 0;
}

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
	// The search is depth first and the first match wins when ids repeat. The element it starts
	// from is not tested itself.
	for (IGUIElement* child : Children)
	{
		if (child->ID == id)
			return child;
		if (searchChildren)
			if (IGUIElement* found = child->getElementFromId(id, true))
				return found;
	}
	return 0;
}

void IGUIElement::draw()
{
	if (!Visible)
		return;
	// A child may remove itself while drawing (nothing does today): iterate over a copy.
	const std::vector<IGUIElement*> children = Children;
	for (IGUIElement* child : children)
		if (child->Visible)
			child->draw();
}

bool IGUIElement::OnEvent(const SEvent&)
{
	// False means not absorbed, which lets sendGUIEvent() go on to the next parent.
	return false;
}

// The walk starts at the parent, so the sender's own OnEvent() is not called. The answer is false
// when nobody absorbs the event, or when there is no receiver to ask.
bool IGUIElement::sendGUIEvent(EGUI_EVENT_TYPE type)
{
	SEvent event;
	event.EventType = EET_GUI_EVENT;
	event.GUIEvent.Caller = this;
	event.GUIEvent.EventType = type;
	// The parents may take it (a dialog takes its own buttons' clicks); else the user receiver.
	for (IGUIElement* p = Parent; p; p = p->Parent)
		if (p->OnEvent(event))
			return true;
	IEventReceiver* receiver = Environment ? Environment->getUserEventReceiver() : 0;
	return receiver && receiver->OnEvent(event);
}

} // end namespace gui
} // end namespace irr
