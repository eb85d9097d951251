#pragma once

// Every call the shell makes into the engine's video driver, in one place. The device is made
// with the null driver until the OpenGL ES driver exists. The null driver keeps no orientation
// and draws nothing, so while it is the device's driver the shell keeps the orientations itself
// and clears the game's framebuffer with plain GL; a driver of any other type is asked and told
// directly. Switching to the OpenGL ES driver is then Driver_DeviceDriverType alone.

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{
class IVideoDriver;
}
} // namespace irr

//! The driver type the device is created with: 0, the null driver, for now.
irr::s32 Driver_DeviceDriverType();

//! The orthographic (2D) orientation, 0 to 3, and the 3D orientation.
int Driver_GetOrthoOrientation(irr::video::IVideoDriver* driver);
int Driver_GetOrientation3D(irr::video::IVideoDriver* driver);
//! Sets the orthographic orientation only.
void Driver_SetOrthoOrientation(irr::video::IVideoDriver* driver, int orientation);
//! Sets the 3D and the orthographic orientation.
void Driver_SetOrientations(irr::video::IVideoDriver* driver, int orientation);

//! The colour clearing uses, as 0xAARRGGBB.
void Driver_SetClearColor(irr::video::IVideoDriver* driver, irr::u32 argb);
//! Begin and end of the scene around the application's drawing.
void Driver_BeginScene(irr::video::IVideoDriver* driver);
void Driver_EndScene(irr::video::IVideoDriver* driver);
//! Clears the bound framebuffer: flag 1 the colour, flag 2 the depth.
void Driver_ClearBuffers(irr::video::IVideoDriver* driver, int flags);
