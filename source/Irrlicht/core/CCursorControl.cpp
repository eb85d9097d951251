/*
 * Keeps a cursor position in whole pixels and converts it to and from fractions of an area. That
 * area is the reference rectangle while one is set, otherwise the window. Every setter ends in the
 * integer setPosition, which stores the values without clamping, so positions outside the area are
 * kept.
 */
#include "CCursorControl.h"

namespace irr
{
namespace gui
{

CCursorControl::CCursorControl(const core::dimension2d<s32>& windowSize)
	: CursorPos(0, 0), WindowSize(windowSize), InvWindowSize(0.0f, 0.0f), IsVisible(true),
	  UseReferenceRect(false)
{
	setDebugName("CCursorControl");
	// A zero size leaves its inverse at 0, so the relative position on that axis reads 0 instead
	// of dividing by zero.
	if (WindowSize.Width != 0)
		InvWindowSize.Width = 1.0f / WindowSize.Width;
	if (WindowSize.Height != 0)
		InvWindowSize.Height = 1.0f / WindowSize.Height;
}

void CCursorControl::setVisible(bool visible)
{
	IsVisible = visible;
}

bool CCursorControl::isVisible() const
{
	return IsVisible;
}

void CCursorControl::setPosition(const core::position2d<f32>& pos)
{
	setPosition(pos.X, pos.Y);
}

void CCursorControl::setPosition(f32 x, f32 y)
{
	// The casts drop the fraction: with a width of 320, 0.5 gives 160 and 0.999 gives 319.
	if (UseReferenceRect)
		setPosition(static_cast<s32>(x * ReferenceRect.getWidth()), static_cast<s32>(y * ReferenceRect.getHeight()));
	else
		setPosition(static_cast<s32>(x * WindowSize.Width), static_cast<s32>(y * WindowSize.Height));
}

void CCursorControl::setPosition(const core::position2d<s32>& pos)
{
	setPosition(pos.X, pos.Y);
}

void CCursorControl::setPosition(s32 x, s32 y)
{
	CursorPos.X = x;
	CursorPos.Y = y;
}

core::position2d<s32> CCursorControl::getPosition()
{
	return CursorPos;
}

core::position2d<f32> CCursorControl::getRelativePosition()
{
	if (!UseReferenceRect)
		return core::position2d<f32>(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);

	// Dividing as floats keeps the fraction: 80 in a width of 320 gives 0.25, not 0.
	return core::position2d<f32>(CursorPos.X / static_cast<f32>(ReferenceRect.getWidth()),
		CursorPos.Y / static_cast<f32>(ReferenceRect.getHeight()));
}

void CCursorControl::setReferenceRect(core::rect<s32>* rect)
{
	if (!rect)
	{
		UseReferenceRect = false;
		return;
	}

	// Works on a copy, so the caller's rectangle is not altered and later changes to it need
	// another call.
	ReferenceRect = *rect;
	UseReferenceRect = true;

	// Relative positions divide by the size: keep it even and never zero.
	if (!ReferenceRect.getHeight() || ReferenceRect.getHeight() % 2)
		ReferenceRect.LowerRightCorner.Y += 1;
	if (!ReferenceRect.getWidth() || ReferenceRect.getWidth() % 2)
		ReferenceRect.LowerRightCorner.X += 1;
}

} // end namespace gui
} // end namespace irr
