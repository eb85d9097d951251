#pragma once

#include <irrlicht/irrTypes.h>
#include <irrlicht/irrMath.h>

namespace irr
{
namespace video
{

//! Pixel formats of images and textures, in the engine's numbering.
enum ECOLOR_FORMAT
{
	//! 16 bits: 1 alpha, 5 red, 5 green, 5 blue (alpha in the top bit).
	ECF_A1R5G5B5 = 0,
	//! 16 bits: 5 red, 6 green, 5 blue.
	ECF_R5G6B5 = 1,
	//! 24 bits: red, green, blue bytes.
	ECF_R8G8B8 = 2,
	//! 32 bits as one word: alpha in the top byte, then red, green, blue.
	ECF_A8R8G8B8 = 3,
	//! 32 bits as one word: red in the top byte, alpha in the low byte.
	ECF_R8G8B8A8 = 4,
	//! 8 bits of alpha only.
	ECF_A8 = 5,
	//! What a texture in none of the formats above answers.
	ECF_UNKNOWN = 10
};

//! Bits per pixel of a colour format; 0 for ECF_UNKNOWN and values outside the list.
inline u32 getBitsPerPixelFromFormat(ECOLOR_FORMAT format)
{
	switch (format)
	{
	case ECF_A1R5G5B5:
	case ECF_R5G6B5:
		return 16;
	case ECF_R8G8B8:
		return 24;
	case ECF_A8R8G8B8:
	case ECF_R8G8B8A8:
		return 32;
	case ECF_A8:
		return 8;
	default:
		return 0;
	}
}

//! A 16-bit A1R5G5B5 value from 8-bit channels (the top bits of each are kept).
inline u16 RGBA16(u32 r, u32 g, u32 b, u32 a = 0xFF)
{
	return static_cast<u16>((a & 0x80) << 8 | (r & 0xF8) << 7 | (g & 0xF8) << 2 | (b & 0xF8) >> 3);
}

//! The 8-bit red, green and blue of an A1R5G5B5 value (the low three bits are 0).
inline u32 getRed16(u16 color) { return ((color >> 10) & 0x1F) << 3; }
inline u32 getGreen16(u16 color) { return ((color >> 5) & 0x1F) << 3; }
inline u32 getBlue16(u16 color) { return (color & 0x1F) << 3; }

//! An A8R8G8B8 word from an A1R5G5B5 value; the five bits of each channel are repeated into the
//! low bits so that white stays white.
inline u32 A1R5G5B5toA8R8G8B8(u16 color)
{
	const u32 c = color;
	return ((c & 0x8000) ? 0xFF000000u : 0u) |
		((c & 0x7C00) << 9) | ((c & 0x7000) << 4) |
		((c & 0x03E0) << 6) | ((c & 0x0380) << 1) |
		((c & 0x001F) << 3) | ((c & 0x001C) >> 2);
}

//! A colour of four bytes stored in the order red, green, blue, alpha: the layout OpenGL ES reads
//! for vertex colours, so colour arrays go to GL unconverted. Built from and read as 32-bit ARGB
//! words (alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7).
class SColor
{
public:
	//! Transparent black.
	SColor() : Value(0) {}

	//! From channels 0..255 (higher bits are cut).
	SColor(u32 a, u32 r, u32 g, u32 b) { set(a, r, g, b); }

	//! From a 32-bit ARGB word.
	SColor(u32 argb) { set(argb); }

	u32 getAlpha() const { return (Value >> 24) & 0xFF; }
	u32 getRed() const { return Value & 0xFF; }
	u32 getGreen() const { return (Value >> 8) & 0xFF; }
	u32 getBlue() const { return (Value >> 16) & 0xFF; }

	void setAlpha(u32 a) { Value = (Value & 0x00FFFFFF) | ((a & 0xFF) << 24); }
	void setRed(u32 r) { Value = (Value & 0xFFFFFF00) | (r & 0xFF); }
	void setGreen(u32 g) { Value = (Value & 0xFFFF00FF) | ((g & 0xFF) << 8); }
	void setBlue(u32 b) { Value = (Value & 0xFF00FFFF) | ((b & 0xFF) << 16); }

	void set(u32 a, u32 r, u32 g, u32 b)
	{
		Value = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | ((a & 0xFF) << 24);
	}

	void set(u32 argb) { set(argb >> 24, argb >> 16, argb >> 8, argb); }

	//! The colour as a 32-bit ARGB word.
	u32 toARGB() const { return (getAlpha() << 24) | (getRed() << 16) | (getGreen() << 8) | getBlue(); }

	//! The colour as a 16-bit A1R5G5B5 value.
	u16 toA1R5G5B5() const { return RGBA16(getRed(), getGreen(), getBlue(), getAlpha()); }

	//! This colour times d plus other times (1 - d), per channel; d is limited to 0..1 and every
	//! channel to 0..255.
	SColor getInterpolated(const SColor& other, f32 d) const
	{
		d = core::clamp(d, 0.0f, 1.0f);
		const f32 inv = 1.0f - d;
		auto mix = [d, inv](u32 a, u32 b) {
			return static_cast<u32>(core::clamp(a * d + b * inv, 0.0f, 255.0f));
		};
		return SColor(mix(getAlpha(), other.getAlpha()), mix(getRed(), other.getRed()),
			mix(getGreen(), other.getGreen()), mix(getBlue(), other.getBlue()));
	}

	//! Two colours are equal exactly when their four bytes are.
	bool operator==(const SColor& other) const { return Value == other.Value; }
	bool operator!=(const SColor& other) const { return Value != other.Value; }

	//! The four bytes red, green, blue, alpha in memory order (on this little-endian engine red
	//! is the low byte). Use the accessors unless the bytes themselves are wanted.
	u32 Value;
};

//! A colour of four floats, each nominally 0..1.
class SColorf
{
public:
	//! Opaque black.
	SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}

	SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

	//! Each byte of c divided by 255.
	SColorf(SColor c)
	{
		const f32 inv = 1.0f / 255.0f;
		r = c.getRed() * inv;
		g = c.getGreen() * inv;
		b = c.getBlue() * inv;
		a = c.getAlpha() * inv;
	}

	//! Back to bytes: each channel times 255, limited to 0..255.
	SColor toSColor() const
	{
		auto byte = [](f32 v) { return static_cast<u32>(core::clamp(v * 255.0f, 0.0f, 255.0f)); };
		return SColor(byte(a), byte(r), byte(g), byte(b));
	}

	f32 r;
	f32 g;
	f32 b;
	f32 a;
};

} // end namespace video
} // end namespace irr
