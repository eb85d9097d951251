#pragma once

#include <irrlicht/dimension2d.h>
#include <irrlicht/irrArray.h>
#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{

//! The engine's compressed texture file. All numbers are little-endian:
//!   0  "BTEX"            4  "pvr" and a zero byte
//!   8  header size (52)  12 height of level 0   16 width of level 0
//!   20 mip-map count (levels after level 0)     24 pixel-format flags (low byte the code,
//!   0x8000 alpha)        28 data size (file size - 60)   32 bits per pixel
//!   36 four bit masks (not read)  52 "PVR!"  56 surface count (not read)
//!   60 the levels, level 0 first, each right after the previous one.
//! Bytes 8 to 59 are a PowerVR texture header of version 2.
const u32 BTEX_SIGNATURE_SIZE = 8;
const u32 BTEX_PVR_HEADER_SIZE = 52;

//! Pixel format codes a BTEX file may use.
enum E_BTEX_PIXEL_FORMAT
{
	EBPF_ARGB_1555 = 0x01,
	EBPF_RGBA_4444 = 0x10,
	EBPF_RGBA_5551 = 0x11,
	EBPF_RGBA_8888 = 0x12,
	EBPF_RGB_565 = 0x13,
	EBPF_RGB_888 = 0x15,
	EBPF_INTENSITY_8 = 0x16,
	EBPF_INTENSITY_ALPHA_88 = 0x17,
	EBPF_PVRTC_2 = 0x18,
	EBPF_PVRTC_4 = 0x19
};

//! One level: its size and where its bytes lie, counted from the first level's first byte.
struct SBTexLevel
{
	s32 Width;
	s32 Height;
	u32 Offset;
	u32 Size;
};

//! What a BTEX file holds, with the OpenGL ES enums its levels are uploaded with.
struct SBTexTexture
{
	SBTexTexture()
		: Size(0, 0), LevelCount(0), Code(0), HasAlpha(false), Compressed(false), BitsPerPixel(0),
		  InternalFormat(0), PixelFormat(0), PixelType(0)
	{
	}

	//! Level 0's size.
	core::dimension2d<s32> Size;
	//! Mip-map count + 1; set as soon as the header is read, even when a later check fails.
	u32 LevelCount;
	u32 Code;
	bool HasAlpha;
	//! PVRTC levels go to GL compressed.
	bool Compressed;
	u32 BitsPerPixel;
	u32 InternalFormat;
	u32 PixelFormat;
	u32 PixelType;
	core::array<SBTexLevel> Levels;
};

//! Whether the first eight bytes of a file are "BTEX" and "pvr" with a zero byte.
bool isBTexSignature(const void* bytes, u32 size);

//! Reads the PowerVR part of a BTEX file (everything after the eight signature bytes, size
//! bytes at data). False when it is shorter than its header, the header size is not 52, the
//! magic "PVR!" is missing, the data size is not the bytes present after the header, the pixel
//! format code is unknown, the bits per pixel do not match the code, level 0 has a side of 0
//! or beyond the image loaders' longest side, there are more than 31 mip-maps, or a level runs
//! past the data. Level bytes: blocks across x blocks down x block width x block height x bits
//! per pixel / 8, with at least two blocks per side for PVRTC.
bool parseBTexTexture(const u8* data, u32 size, SBTexTexture& out);

} // end namespace video
} // end namespace irr
