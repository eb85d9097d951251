#pragma once

#include "IReferenceCounted.h"

#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>

namespace irr
{
namespace gui
{

//! The mouse cursor as the engine sees it. The platform shell owns the real pointer, so setting
//! the position only records it.
class ICursorControl : public virtual IReferenceCounted
{
public:
	virtual void setVisible(bool visible) = 0;
	virtual bool isVisible() const = 0;

	//! Position relative to the window (or the reference rectangle), 0 to 1 on each axis.
	virtual void setPosition(const core::position2d<f32>& pos) = 0;
	virtual void setPosition(f32 x, f32 y) = 0;

	//! Position in pixels.
	virtual void setPosition(const core::position2d<s32>& pos) = 0;
	virtual void setPosition(s32 x, s32 y) = 0;

	virtual core::position2d<s32> getPosition() = 0;

	//! The position divided by the window size, or by the reference rectangle's size when one is set.
	virtual core::position2d<f32> getRelativePosition() = 0;

	//! Measures relative positions against rect instead of the window; null goes back to the window.
	//! A rectangle of odd or zero width or height is grown by one pixel on that axis.
	virtual void setReferenceRect(core::rect<s32>* rect = 0) = 0;
};

} // end namespace gui
} // end namespace irr
