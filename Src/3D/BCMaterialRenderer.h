#pragma once

namespace irr
{
namespace video
{
class IVideoDriver;
}
} // namespace irr

//! The game's material types, registered after the engine's 27 built-in ones.
enum EBC_MATERIAL_TYPE
{
	//! "BC vertex alpha trans": texture times vertex colour, alpha from the vertices or, with the
	//! third type parameter below 1, from that constant. Every sprite, glyph and background quad.
	EBCMT_VERTEX_ALPHA_TRANS = 27,
	//! "BC Font": a second texture added to the glyph colour.
	EBCMT_FONT = 28,
	//! "BC shoot material" and "BC sunlight material": additive light weighted by the alpha of what
	//! is drawn already.
	EBCMT_SHOOT = 29,
	EBCMT_SUNLIGHT = 30
};

//! Registers the game's four material renderers with the driver, in the order of their ids. The
//! OpenGL ES drivers (types 10, 11, 12) get the real renderers; the null driver, which draws
//! nothing, gets empty renderers under the same names so the ids exist everywhere. False, with an
//! error logged, for no driver or a driver that cannot take the game's materials.
bool InitVideoDriver(irr::video::IVideoDriver* driver);
