#pragma once

#include "ICursorControl.h"

#include <irrlicht/dimension2d.h>

namespace irr
{
namespace gui
{

//! The desktop cursor control over a window of a given size. The shell owns the pointer, so
//! setting a position only records it.
class CCursorControl : public ICursorControl
{
public:
	CCursorControl(const core::dimension2d<s32>& windowSize);

	void setVisible(bool visible) override;
	bool isVisible() const override;
	void setPosition(const core::position2d<f32>& pos) override;
	void setPosition(f32 x, f32 y) override;
	void setPosition(const core::position2d<s32>& pos) override;
	void setPosition(s32 x, s32 y) override;
	core::position2d<s32> getPosition() override;
	core::position2d<f32> getRelativePosition() override;
	void setReferenceRect(core::rect<s32>* rect = 0) override;

private:
	core::position2d<s32> CursorPos;
	core::dimension2d<s32> WindowSize;
	core::dimension2d<f32> InvWindowSize;
	core::rect<s32> ReferenceRect;
	bool IsVisible;
	bool UseReferenceRect;
};

} // end namespace gui
} // end namespace irr
