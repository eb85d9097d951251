/*
 * Checks the header of a BTEX texture and lists where each mip level lies, without copying or
 * decoding pixels. The format code selects a table row, which supplies the GL enums and the block
 * geometry used to compute level sizes. On failure the output may be partly filled, so callers
 * have to go by the result.
 */
#include "BTexTextureFile.h"

#include "ImageLoaderUtil.h"
#include "ImageLoaders.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace irr
{
namespace video
{

namespace
{
const u32 GLBGRA = 0x80E1;

// Offsets within the PowerVR header (the file's byte 8 is its byte 0).
const u32 HeaderSizeField = 0;
// Height comes before width in this header.
const u32 HeightField = 4;
const u32 WidthField = 8;
const u32 MipMapCountField = 12;
const u32 FlagsField = 16;
const u32 DataSizeField = 20;
const u32 BitsPerPixelField = 24;
const u32 MagicField = 44;

const u32 AlphaFlag = 0x8000;
const u32 MaxMipMaps = 31;

struct SFormatRow
{
	// A PixelFormat of 0 marks a compressed row. LeastBlocks is the minimum per side, which
	// matters for levels smaller than two blocks.
	u32 Code;
	u32 BitsPerPixel;
	u32 InternalFormat;
	u32 PixelFormat;
	u32 PixelType;
	u32 BlockWidth;
	u32 BlockHeight;
	u32 LeastBlocks;
};

// PVRTC rows carry their RGB internal format; the alpha flag picks the RGBA one.
constexpr SFormatRow FormatRows[] = {
	{EBPF_ARGB_1555, 16, GL_RGBA, GLBGRA, GL_UNSIGNED_SHORT_5_5_5_1, 1, 1, 1},
	{EBPF_RGBA_4444, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 1, 1, 1},
	{EBPF_RGBA_5551, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1, 1, 1},
	{EBPF_RGBA_8888, 32, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 1, 1, 1},
	{EBPF_RGB_565, 16, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 1, 1, 1},
	{EBPF_RGB_888, 24, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 1, 1, 1},
	{EBPF_INTENSITY_8, 8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, 1, 1},
	{EBPF_INTENSITY_ALPHA_88, 16, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1, 1, 1},
	{EBPF_PVRTC_2, 2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, GL_UNSIGNED_BYTE, 8, 4, 2},
	{EBPF_PVRTC_4, 4, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, GL_UNSIGNED_BYTE, 4, 4, 2},
};
} // namespace

bool isBTexSignature(const void* bytes, u32 size)
{
	// memcmp also covers the final zero byte, where a string comparison would stop.
	return bytes && size >= BTEX_SIGNATURE_SIZE && std::memcmp(bytes, "BTEX" "pvr\0", BTEX_SIGNATURE_SIZE) == 0;
}

bool parseBTexTexture(const u8* data, u32 size, SBTexTexture& out)
{
	using imageio::le32;
	out = SBTexTexture();
	// The length test has to come first: it keeps the field reads inside the data and the
	// subtraction at the end from wrapping.
	if (!data || size < BTEX_PVR_HEADER_SIZE || le32(data + HeaderSizeField) != BTEX_PVR_HEADER_SIZE ||
		std::memcmp(data + MagicField, "PVR!", 4) != 0 || le32(data + DataSizeField) != size - BTEX_PVR_HEADER_SIZE)
		return false;

	const u32 mipMaps = le32(data + MipMapCountField);
	out.LevelCount = mipMaps + 1;
	const u32 flags = le32(data + FlagsField);
	out.Code = flags & 0xFF;
	out.HasAlpha = (flags & AlphaFlag) != 0;
	out.BitsPerPixel = le32(data + BitsPerPixelField);

	const SFormatRow* row = 0;
	for (const SFormatRow& r : FormatRows)
		if (r.Code == out.Code)
			row = &r;
	// GL reads an uncompressed level by its own pixel size, whatever the file says: a file
	// whose bits per pixel differ from its format would have GL read past the level.
	if (!row || out.BitsPerPixel != row->BitsPerPixel)
		return false;
	out.Compressed = row->PixelFormat == 0;
	out.InternalFormat = row->InternalFormat;
	if (out.Compressed && out.HasAlpha)
		out.InternalFormat += 2; // the RGBA forms follow the RGB ones
	out.PixelFormat = row->PixelFormat;
	out.PixelType = row->PixelType;

	const u32 width = le32(data + WidthField);
	const u32 height = le32(data + HeightField);
	if (!imageio::sideAllowed(width, height) || mipMaps > MaxMipMaps)
		return false;
	out.Size = core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(height));

	// offset never exceeds available, since every level is checked before it is added; the
	// subtraction in the loop therefore cannot wrap.
	const u64 available = size - BTEX_PVR_HEADER_SIZE;
	u64 offset = 0;
	u32 w = width;
	u32 h = height;
	for (u32 level = 0; level <= mipMaps; ++level)
	{
		// A 4x4 level in EBPF_PVRTC_4 is one block across and down, raised to two each: 2 * 2 * 4
		// * 4 * 4 / 8 = 32 bytes. The 64-bit product leaves room for large sides.
		const u64 across = core::max_<u64>(w / row->BlockWidth, row->LeastBlocks);
		const u64 down = core::max_<u64>(h / row->BlockHeight, row->LeastBlocks);
		const u64 bytes = across * down * row->BlockWidth * row->BlockHeight * row->BitsPerPixel / 8;
		if (bytes > available - offset)
			return false;
		SBTexLevel entry;
		entry.Width = static_cast<s32>(w);
		entry.Height = static_cast<s32>(h);
		entry.Offset = static_cast<u32>(offset);
		entry.Size = static_cast<u32>(bytes);
		out.Levels.push_back(entry);
		offset += bytes;
		// Each side halves, rounding down, and stays at 1: 8x2, 4x1, 2x1, 1x1.
		w = core::max_(w / 2, 1u);
		h = core::max_(h / 2, 1u);
	}
	return true;
}

} // end namespace video
} // end namespace irr
