#pragma once

// Builders for small picture files in the formats the engine reads (BMP, TGA, PNG, JPEG and the
// BTEX texture file), and a way to hand bytes to a loader as an engine file.

#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"

#include <string>
#include <vector>

namespace texturetest
{

using namespace irr;
using Bytes = std::vector<u8>;

void put16(Bytes& out, u32 v);
void put32(Bytes& out, u32 v);
void putText(Bytes& out, const char* text, size_t count);

//! An engine memory file over a copy of the bytes.
io::IReadFile* memoryFile(const Bytes& bytes, const char* name = "picture");
//! The loader's image of the bytes (one reference, the caller's), or null.
video::IImage* load(const video::IImageLoader* loader, const Bytes& bytes, const char* name = "picture");
//! The pixel at (x, y) as an A8R8G8B8 word.
u32 argb(video::IImage* image, u32 x, u32 y);

//! A BMP file: file header, a 40-byte info header (or a 12-byte one), masks after a
//! 40-byte header for bit-field pictures, the palette (A8R8G8B8 words) and the stored rows.
struct SBmp
{
	s32 Width = 1;
	s32 Height = 1;
	u32 Bits = 24;
	u32 Compression = 0;
	u32 HeaderSize = 40;
	std::vector<u32> Palette;
	std::vector<u32> Masks;
	Bytes Pixels;
	//! When set, the pixel offset written in the file header.
	s64 OffsetOverride = -1;
};
Bytes makeBmp(const SBmp& bmp);

//! A TGA file: header, id text, colour map bytes, pixel bytes, and the footer when asked.
struct STga
{
	u8 Type = 2;
	u16 Width = 1;
	u16 Height = 1;
	u8 Depth = 24;
	u8 Descriptor = 0;
	std::string Id;
	u8 ColorMapType = 0;
	u16 MapFirst = 0;
	u16 MapLength = 0;
	u8 MapEntryBits = 0;
	Bytes Map;
	Bytes Pixels;
	bool Footer = true;
};
Bytes makeTga(const STga& tga);

//! A PNG through libpng's writer: format is a PNG_FORMAT_* value, pixels tightly packed; the
//! colour map (RGBA bytes) for PNG_FORMAT_FLAG_COLORMAP formats.
Bytes makePng(u32 format, u32 width, u32 height, const Bytes& pixels, const Bytes& colorMap = Bytes());

//! A PNG through libpng's row writer, for every colour type, depth and interlace method.
struct SPng
{
	u32 Width = 1;
	u32 Height = 1;
	int ColorType = 2; //!< PNG_COLOR_TYPE_*
	int BitDepth = 8;
	bool Interlaced = false; //!< Adam7
	//! One value per channel of every pixel (a palette index for palette pictures), row after row.
	std::vector<u16> Samples;
	//! Palette pictures: red, green, blue bytes of each entry.
	Bytes Palette;
	//! The transparency chunk: an alpha byte per palette entry, or the grey or red, green, blue
	//! value that is transparent. Empty: no chunk.
	std::vector<u16> Transparency;
	//! A gAMA chunk with this gamma when not 0, and an sRGB chunk when asked.
	double Gamma = 0.0;
	bool Srgb = false;
};
Bytes makePng(const SPng& png);

//! A baseline JPEG through libjpeg from 1 (grey) or 3 (RGB) components per pixel.
Bytes makeJpeg(u32 width, u32 height, u32 components, const Bytes& pixels, int quality = 100);

//! A BTEX texture file. The header fields can be overridden to make damaged files.
struct SBtex
{
	u32 Width = 4;
	u32 Height = 4;
	u32 MipMaps = 0;
	u32 Flags = 0x12;
	u32 BitsPerPixel = 32;
	Bytes Data;
	s64 HeaderSizeOverride = -1;
	s64 DataSizeOverride = -1;
	const char* Magic = "PVR!";
};
Bytes makeBtex(const SBtex& btex);

} // namespace texturetest
