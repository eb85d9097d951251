#pragma once

namespace irr
{
namespace video
{

//! Width of the indices handed to a draw. OpenGL ES 1.1 draws only 16-bit indices.
enum E_INDEX_TYPE
{
	EIT_16BIT = 0,
	EIT_32BIT
};

} // end namespace video
} // end namespace irr
