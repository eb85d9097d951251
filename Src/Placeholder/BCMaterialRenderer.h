// Stands in for the game's material renderers until the 2D presentation exists.
#pragma once

namespace irr
{
namespace video
{
class IVideoDriver;
}
} // namespace irr

//! Registers the game's four material renderers with the driver. There are no renderers to
//! register yet, so it accepts any driver, a missing one included (the engine has no video
//! driver to hand out so far), and answers true so the application can start.
inline bool InitVideoDriver(irr::video::IVideoDriver*)
{
	return true;
}
