#pragma once

#include "SColor.h"

namespace irr
{
namespace video
{

//! Pixel conversions between the engine's colour formats, and the few packed layouts the image
//! loaders and the GL upload need. Every conversion goes through one 32-bit A8R8G8B8 word per
//! pixel: narrow channels are widened by repeating their top bits (so white stays white), wide
//! ones are cut to their top bits. An 8-bit alpha pixel reads as white with that alpha.
class CColorConverter
{
public:
	//! One pixel of the format at p as an A8R8G8B8 word; 0 for an unknown format.
	static u32 readPixel(const void* p, ECOLOR_FORMAT format);
	//! Stores an A8R8G8B8 word as one pixel of the format at p; nothing for an unknown format.
	static void writePixel(void* p, ECOLOR_FORMAT format, u32 argb);

	//! Converts count pixels from sourceFormat to destFormat (the two areas must not overlap).
	static void convert_viaFormat(const void* source, ECOLOR_FORMAT sourceFormat, s32 count, void* dest,
		ECOLOR_FORMAT destFormat);

	//! Paletted pixels of 1, 4 or 8 bits (most significant bits first) to A8R8G8B8 words. An
	//! index at or past paletteSize gives opaque black.
	static void convertIndexedToA8R8G8B8(const u8* source, u32 bitsPerIndex, s32 count, const u32* palette,
		u32 paletteSize, u32* dest);
	//! Bytes blue, green, red to bytes red, green, blue (the R8G8B8 layout).
	static void convert_B8G8R8toR8G8B8(const u8* source, s32 count, u8* dest);

	//! A1R5G5B5 (alpha in the top bit) to R5G5B5A1 (alpha in the low bit), the 16-bit layout
	//! OpenGL ES reads as GL_RGBA with GL_UNSIGNED_SHORT_5_5_5_1.
	static void convert_A1R5G5B5toR5G5B5A1(const void* source, s32 count, void* dest);
	//! A8R8G8B8 words to bytes red, green, blue, alpha: GL_RGBA with GL_UNSIGNED_BYTE.
	static void convert_A8R8G8B8toRGBABytes(const void* source, s32 count, void* dest);
};

} // end namespace video
} // end namespace irr
