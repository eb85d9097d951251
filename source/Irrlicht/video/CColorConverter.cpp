/*
 * Turns pixels of one colour format into another by reading a pixel as an A8R8G8B8 word and
 * storing that word in the target format. convert_viaFormat loops over readPixel and writePixel,
 * while the palette, byte-order and GL conversions are direct loops beside that path. The 16-bit
 * and 32-bit pixels of the general path go through memcpy helpers, so their addresses need no
 * alignment. No state is kept between calls, and the caller provides destination memory for all
 * count pixels.
 */
#include "CColorConverter.h"

#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// Widens a channel of n bits (n >= 4) to 8 bits by repeating its top bits below it.
inline u32 widen(u32 value, u32 bits)
{
	// Five bits give (v << 3) | (v >> 2), so 31 becomes 255 and 16 becomes 132. Below four bits
	// the second shift count would fall under zero, hence the limit.
	return (value << (8 - bits)) | (value >> (2 * bits - 8));
}

inline u16 load16(const void* p)
{
	u16 v;
	std::memcpy(&v, p, 2);
	return v;
}

inline void store16(void* p, u16 v) { std::memcpy(p, &v, 2); }

inline u32 load32(const void* p)
{
	u32 v;
	std::memcpy(&v, p, 4);
	return v;
}

inline void store32(void* p, u32 v) { std::memcpy(p, &v, 4); }
} // namespace

u32 CColorConverter::readPixel(const void* p, ECOLOR_FORMAT format)
{
	const u8* b = static_cast<const u8*>(p);
	switch (format)
	{
	case ECF_A1R5G5B5:
	{
		const u32 c = load16(p);
		return ((c & 0x8000) ? 0xFF000000u : 0u) | widen((c >> 10) & 0x1F, 5) << 16 | widen((c >> 5) & 0x1F, 5) << 8 |
			widen(c & 0x1F, 5);
	}
	case ECF_R5G6B5:
	{
		const u32 c = load16(p);
		return 0xFF000000u | widen((c >> 11) & 0x1F, 5) << 16 | widen((c >> 5) & 0x3F, 6) << 8 | widen(c & 0x1F, 5);
	}
	case ECF_R8G8B8:
		return 0xFF000000u | static_cast<u32>(b[0]) << 16 | static_cast<u32>(b[1]) << 8 | b[2];
	case ECF_A8R8G8B8:
		return load32(p);
	case ECF_R8G8B8A8:
	{
		const u32 c = load32(p);
		// Red sits in the top byte and alpha in the lowest, so the word is rotated right by eight
		// bits: 0x11223344 becomes 0x44112233.
		return (c >> 8) | (c << 24);
	}
	case ECF_A8:
		return static_cast<u32>(b[0]) << 24 | 0x00FFFFFFu;
	default:
		return 0;
	}
}

void CColorConverter::writePixel(void* p, ECOLOR_FORMAT format, u32 argb)
{
	u8* b = static_cast<u8*>(p);
	const u32 a = argb >> 24;
	const u32 r = (argb >> 16) & 0xFF;
	const u32 g = (argb >> 8) & 0xFF;
	const u32 bl = argb & 0xFF;
	switch (format)
	{
	case ECF_A1R5G5B5:
		store16(p, RGBA16(r, g, bl, a));
		break;
	case ECF_R5G6B5:
		store16(p, static_cast<u16>((r & 0xF8) << 8 | (g & 0xFC) << 3 | bl >> 3));
		break;
	case ECF_R8G8B8:
		b[0] = static_cast<u8>(r);
		b[1] = static_cast<u8>(g);
		b[2] = static_cast<u8>(bl);
		break;
	case ECF_A8R8G8B8:
		store32(p, argb);
		break;
	case ECF_R8G8B8A8:
		store32(p, (argb << 8) | a);
		break;
	case ECF_A8:
		b[0] = static_cast<u8>(a);
		break;
	default:
		break;
	}
}

void CColorConverter::convert_viaFormat(const void* source, ECOLOR_FORMAT sourceFormat, s32 count, void* dest,
	ECOLOR_FORMAT destFormat)
{
	const u32 sourceBytes = getBitsPerPixelFromFormat(sourceFormat) / 8;
	const u32 destBytes = getBitsPerPixelFromFormat(destFormat) / 8;
	// The count is tested before the cast to size_t below, where a negative one would become a
	// huge size.
	if (count <= 0 || !sourceBytes || !destBytes)
		return;
	if (sourceFormat == destFormat)
	{
		std::memcpy(dest, source, static_cast<size_t>(count) * sourceBytes);
		return;
	}
	const u8* in = static_cast<const u8*>(source);
	u8* out = static_cast<u8*>(dest);
	for (s32 i = 0; i < count; ++i, in += sourceBytes, out += destBytes)
		writePixel(out, destFormat, readPixel(in, sourceFormat));
}

void CColorConverter::convertIndexedToA8R8G8B8(const u8* source, u32 bitsPerIndex, s32 count, const u32* palette,
	u32 paletteSize, u32* dest)
{
	if (bitsPerIndex != 1 && bitsPerIndex != 4 && bitsPerIndex != 8)
		return;
	const u32 perByte = 8 / bitsPerIndex;
	const u32 mask = (1u << bitsPerIndex) - 1;
	for (s32 i = 0; i < count; ++i)
	{
		// Pixels are numbered on from the first byte without row padding, so rows padded to whole
		// bytes need a call each. With 4 bits, pixel 0 gets shift 4 (the high half) and pixel 1
		// shift 0.
		const u32 shift = 8 - bitsPerIndex * (1 + static_cast<u32>(i) % perByte);
		const u32 index = (source[static_cast<u32>(i) / perByte] >> shift) & mask;
		dest[i] = index < paletteSize ? palette[index] : 0xFF000000u;
	}
}

void CColorConverter::convert_B8G8R8toR8G8B8(const u8* source, s32 count, u8* dest)
{
	for (s32 i = 0; i < count; ++i, source += 3, dest += 3)
	{
		// Blue is saved before byte 0 can be overwritten, so source and dest may be the same
		// memory.
		const u8 blue = source[0];
		dest[1] = source[1];
		dest[0] = source[2];
		dest[2] = blue;
	}
}

void CColorConverter::convert_A1R5G5B5toR5G5B5A1(const void* source, s32 count, void* dest)
{
	const u8* in = static_cast<const u8*>(source);
	u8* out = static_cast<u8*>(dest);
	for (s32 i = 0; i < count; ++i, in += 2, out += 2)
	{
		const u16 c = load16(in);
		// Rotates left by one bit; the cast drops the alpha bit shifted out at the top. Opaque
		// red, 0xFC00, becomes 0xF801.
		store16(out, static_cast<u16>((c << 1) | (c >> 15)));
	}
}

void CColorConverter::convert_A8R8G8B8toRGBABytes(const void* source, s32 count, void* dest)
{
	const u8* in = static_cast<const u8*>(source);
	u8* out = static_cast<u8*>(dest);
	for (s32 i = 0; i < count; ++i, in += 4, out += 4)
	{
		// In memory an A8R8G8B8 word is blue, green, red, alpha.
		const u8 blue = in[0];
		out[1] = in[1];
		out[0] = in[2];
		out[2] = blue;
		out[3] = in[3];
	}
}

} // end namespace video
} // end namespace irr
