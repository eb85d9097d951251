/*
 * Sends orientation, clear colour, scene and clear calls to the driver handed in, or serves them
 * from three file-level values when that driver is null or the null driver. Kept orientations and
 * a driver's own are separate stores: a getter reads whichever one the driver passed to it
 * selects, and nothing is copied between them.
 */
#include "ShellDriver.h"

#include "PlatformGLES.h"

#include "IVideoDriver.h"
#include "SColor.h"

namespace
{
using irr::video::E_ORTHO_ORIENTATION;

// What the shell keeps while there is no drawing driver (a null driver, or none at all).
E_ORTHO_ORIENTATION s_orientation3D = irr::video::EOO_NONE;
E_ORTHO_ORIENTATION s_orthoOrientation = irr::video::EOO_NONE;
irr::u32 s_clearColor = 0xFF000000u;

// A driver that draws keeps its own orientations and clears for itself.
bool DriverDraws(irr::video::IVideoDriver* driver)
{
	// The null test comes first, so the type is only asked of a driver that exists.
	return driver && driver->getDriverType() != irr::video::EDT_NULL;
}
} // namespace

irr::s32 Driver_DeviceDriverType()
{
	return irr::video::EDT_OGLES1;
}

E_ORTHO_ORIENTATION Driver_GetOrthoOrientation(irr::video::IVideoDriver* driver)
{
	return DriverDraws(driver) ? driver->getOrthoOrientation() : s_orthoOrientation;
}

E_ORTHO_ORIENTATION Driver_GetOrientation3D(irr::video::IVideoDriver* driver)
{
	return DriverDraws(driver) ? driver->getOrientation3D() : s_orientation3D;
}

void Driver_SetOrthoOrientation(irr::video::IVideoDriver* driver, E_ORTHO_ORIENTATION orientation)
{
	if (DriverDraws(driver))
		driver->setOrthoOrientation(orientation);
	else
		s_orthoOrientation = orientation;
}

void Driver_SetOrientations(irr::video::IVideoDriver* driver, E_ORTHO_ORIENTATION orientation)
{
	if (DriverDraws(driver))
	{
		driver->setOrientation3D(orientation);
		driver->setOrthoOrientation(orientation);
		return;
	}
	s_orientation3D = orientation;
	s_orthoOrientation = orientation;
}

void Driver_SetClearColor(irr::video::IVideoDriver* driver, irr::u32 argb)
{
	// Kept even when a driver takes the colour too, because Driver_ClearBuffers reads it whenever
	// the driver does not draw.
	s_clearColor = argb;
	if (driver)
		driver->setClearColor(irr::video::SColor(argb));
}

void Driver_BeginScene(irr::video::IVideoDriver* driver)
{
	if (driver)
		driver->beginScene();
}

void Driver_EndScene(irr::video::IVideoDriver* driver)
{
	if (driver)
		driver->endScene();
}

void Driver_ClearBuffers(irr::video::IVideoDriver* driver, irr::s32 flags)
{
	if (DriverDraws(driver))
	{
		driver->clearBuffers(flags);
		return;
	}
	GLbitfield bits = 0;
	if (flags & irr::video::ECBF_COLOR)
	{
		// glClearColor wants red, green, blue, alpha from 0 to 1: 0xFF336699 gives 0.2, 0.4, 0.6
		// and 1.0.
		glClearColor(((s_clearColor >> 16) & 0xFF) / 255.0f, ((s_clearColor >> 8) & 0xFF) / 255.0f,
			(s_clearColor & 0xFF) / 255.0f, ((s_clearColor >> 24) & 0xFF) / 255.0f);
		bits |= GL_COLOR_BUFFER_BIT;
	}
	if (flags & irr::video::ECBF_DEPTH)
	{
		// glClear obeys the depth mask, so with depth writes off the depth buffer would keep its
		// old contents.
		glDepthMask(GL_TRUE);
		glClearDepthf(1.0f);
		bits |= GL_DEPTH_BUFFER_BIT;
	}
	if (bits)
		glClear(bits);
}
