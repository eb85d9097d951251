#pragma once

// Every call the shell makes into the engine's video driver, in one place. The device is made
// with the OpenGL ES driver, which keeps the orientations and clears for itself. Without a
// drawing driver (none yet, or the null driver) the shell keeps the orientations itself and
// clears the game's framebuffer with plain GL, so the view's own arithmetic (touch conversion,
// presenting) works the same in either case.

#include "EDriverTypes.h"

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{
class IVideoDriver;
}
} // namespace irr

//! The driver type the device is created with: the OpenGL ES 1 driver.
irr::s32 Driver_DeviceDriverType();

//! The orthographic (2D) orientation and the 3D orientation.
irr::video::E_ORTHO_ORIENTATION Driver_GetOrthoOrientation(irr::video::IVideoDriver* driver);
irr::video::E_ORTHO_ORIENTATION Driver_GetOrientation3D(irr::video::IVideoDriver* driver);
//! Sets the orthographic orientation only.
void Driver_SetOrthoOrientation(irr::video::IVideoDriver* driver, irr::video::E_ORTHO_ORIENTATION orientation);
//! Sets the 3D and the orthographic orientation.
void Driver_SetOrientations(irr::video::IVideoDriver* driver, irr::video::E_ORTHO_ORIENTATION orientation);

//! The colour clearing uses, as 0xAARRGGBB.
void Driver_SetClearColor(irr::video::IVideoDriver* driver, irr::u32 argb);
//! Begin and end of the scene around the application's drawing.
void Driver_BeginScene(irr::video::IVideoDriver* driver);
void Driver_EndScene(irr::video::IVideoDriver* driver);
//! Clears the bound framebuffer: E_CLEAR_BUFFER_FLAG bits (ECBF_COLOR, ECBF_DEPTH).
void Driver_ClearBuffers(irr::video::IVideoDriver* driver, irr::s32 flags);
