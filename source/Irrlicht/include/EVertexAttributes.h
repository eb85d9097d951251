#pragma once

namespace irr
{
namespace video
{

//! Bits of a vertex component mask: which components a vertex layout, a batch or a material
//! renderer uses. Texture unit i is EVA_TCOORD0 shifted left by i.
enum E_VERTEX_ATTRIBUTE
{
	EVA_POSITION = 1,
	EVA_NORMAL = 2,
	EVA_COLOR = 4,
	EVA_TCOORD0 = 16,
	EVA_TCOORD1 = 32
};

//! What a material renderer that reads one texture over coloured vertices reads.
const unsigned EVA_COLORED_TEXTURED = EVA_POSITION | EVA_COLOR | EVA_TCOORD0;

} // end namespace video
} // end namespace irr
