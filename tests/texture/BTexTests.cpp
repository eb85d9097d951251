// Reading the BTEX texture file: the level layout of every pixel format (PVRTC levels count at
// least two blocks per side), the GL formats chosen, and every way a file is refused.

#include "BTexTextureFile.h"
#include "ImageLoaders.h"

#include "TextureTestUtil.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <numeric>

using namespace irr;
using namespace irr::video;
using namespace texturetest;

namespace
{
// Parses a whole BTEX file as the texture does: everything after the eight signature bytes.
bool parse(const Bytes& file, SBTexTexture& out)
{
	// The later subtraction is unsigned, so file must hold at least the signature. A wrong
	// signature fails the test here but does not stop the parse, so the result of the parse still
	// reaches the caller.
	EXPECT_TRUE(isBTexSignature(file.data(), static_cast<u32>(file.size())));
	return parseBTexTexture(file.data() + BTEX_SIGNATURE_SIZE, static_cast<u32>(file.size() - BTEX_SIGNATURE_SIZE),
		out);
}

// One file header and what the parser must make of it. LevelBytes holds MipMaps + 1 sizes, the
// base level first. A PixelFormat of 0 stands for a compressed format, and the Compressed
// expectation is worked out from it.
struct SLayoutCase
{
	u32 Flags;
	u32 Bits;
	u32 Width;
	u32 Height;
	u32 MipMaps;
	std::vector<u32> LevelBytes;
	u32 InternalFormat;
	u32 PixelFormat;
	u32 PixelType;
};

// Uncompressed levels take width x height x bits / 8 bytes: 4 x 2 at 16 bits is 16, then 2 x 1 is
// 4 and 1 x 1 is 2. PVRTC blocks take 8 bytes: 32 x 8 at 4 bits is 8 x 2 blocks or 128 bytes, 16 x
// 4 is 4 x 2 or 64, and both 8 x 2 and 4 x 1 come to 2 x 2 or 32.
const SLayoutCase LayoutCases[] = {
	{0x12, 32, 4, 4, 0, {64}, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE},
	{0x13, 16, 4, 2, 2, {16, 4, 2}, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
	{0x01, 16, 2, 1, 0, {4}, GL_RGBA, 0x80E1, GL_UNSIGNED_SHORT_5_5_5_1},
	{0x10, 16, 1, 1, 0, {2}, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
	{0x11, 16, 2, 2, 1, {8, 2}, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
	{0x15, 24, 2, 2, 0, {12}, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE},
	{0x16, 8, 3, 3, 1, {9, 1}, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE},
	{0x17, 16, 2, 1, 0, {4}, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
	// 4 x 4 at 4 bits per pixel: max(1, 2) x max(1, 2) blocks of 16 pixels = 32 bytes.
	{0x19, 4, 4, 4, 0, {32}, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, GL_UNSIGNED_BYTE},
	{0x8019, 4, 32, 8, 3, {128, 64, 32, 32}, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, GL_UNSIGNED_BYTE},
	// Below 16 pixels wide or 8 high a 2-bit level still counts two blocks each way.
	{0x18, 2, 16, 8, 1, {32, 32}, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, GL_UNSIGNED_BYTE},
	{0x8018, 2, 64, 16, 0, {256}, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, GL_UNSIGNED_BYTE},
};
} // namespace

TEST(BTexTest, LevelsFollowOneAnotherInEveryFormat)
{
	for (const SLayoutCase& c : LayoutCases)
	{
		SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.Flags);
		SBtex file;
		file.Flags = c.Flags;
		file.BitsPerPixel = c.Bits;
		file.Width = c.Width;
		file.Height = c.Height;
		file.MipMaps = c.MipMaps;
		// The data is exactly as long as the levels together, so a parser that counts one byte too
		// many refuses the file.
		file.Data = Bytes(std::accumulate(c.LevelBytes.begin(), c.LevelBytes.end(), 0u), 0x5A);

		SBTexTexture texture;
		ASSERT_TRUE(parse(makeBtex(file), texture));
		EXPECT_EQ(texture.Size, core::dimension2d<s32>(c.Width, c.Height));
		EXPECT_EQ(texture.LevelCount, c.MipMaps + 1);
		EXPECT_EQ(texture.Compressed, c.PixelFormat == 0);
		// Only the flag bit counts here: the 0x12 row expects false although its GL format is
		// GL_RGBA.
		EXPECT_EQ(texture.HasAlpha, (c.Flags & 0x8000) != 0);
		EXPECT_EQ(texture.InternalFormat, c.InternalFormat);
		EXPECT_EQ(texture.PixelFormat, c.PixelFormat);
		EXPECT_EQ(texture.PixelType, c.PixelType);
		ASSERT_EQ(texture.Levels.size(), c.LevelBytes.size());
		// Offsets count from the first level's data, not from the start of the file. For the 4 x 2
		// row they are 0, 16 and 20.
		u32 offset = 0;
		u32 w = c.Width;
		u32 h = c.Height;
		for (u32 i = 0; i < texture.Levels.size(); ++i)
		{
			EXPECT_EQ(texture.Levels[i].Offset, offset) << "level " << i;
			EXPECT_EQ(texture.Levels[i].Size, c.LevelBytes[i]) << "level " << i;
			EXPECT_EQ(texture.Levels[i].Width, static_cast<s32>(w));
			EXPECT_EQ(texture.Levels[i].Height, static_cast<s32>(h));
			offset += c.LevelBytes[i];
			w = w > 1 ? w / 2 : 1;
			h = h > 1 ? h / 2 : 1;
		}
	}
}

TEST(BTexTest, DamagedFilesAreRefused)
{
	SBtex good;
	good.MipMaps = 3;
	// Four levels of 4-byte pixels: 4 x 4, 2 x 2, 1 x 1 and 1 x 1 again, 88 bytes in all.
	good.Data = Bytes(64 + 16 + 4 + 4, 1);
	SBTexTexture texture;
	ASSERT_TRUE(parse(makeBtex(good), texture));
	EXPECT_EQ(texture.LevelCount, 4u);

	struct SCase
	{
		const char* What;
		SBtex File;
	};
	std::vector<SCase> cases;
	// Each case starts from a fresh copy of the good file, so its one change is the only reason to
	// refuse it.
	auto add = [&](const char* what, auto change) {
		SBtex file = good;
		change(file);
		cases.push_back({what, file});
	};
	for (u32 code : {0x00u, 0x0Cu, 0x14u, 0x1Au})
		add("unknown code", [code](SBtex& f) { f.Flags = code; });
	add("bits per pixel not the format's", [](SBtex& f) { f.BitsPerPixel = 16; });
	add("no bits per pixel", [](SBtex& f) { f.BitsPerPixel = 0; });
	add("one byte missing", [](SBtex& f) {
		// The size is noted before the byte goes, so the header still promises 88 bytes while 87
		// follow.
		f.DataSizeOverride = static_cast<s64>(f.Data.size());
		f.Data.pop_back();
	});
	add("data size says more", [](SBtex& f) { f.DataSizeOverride = static_cast<s64>(f.Data.size()) + 1; });
	add("last level past the data", [](SBtex& f) { f.Data.pop_back(); });
	add("header size", [](SBtex& f) { f.HeaderSizeOverride = 44; });
	add("magic", [](SBtex& f) { f.Magic = "PVR?"; });
	add("no width", [](SBtex& f) { f.Width = 0; });
	add("too wide", [](SBtex& f) { f.Width = 8193; });
	// 2^31 x 4 pixels of 4 bytes is 2^35, which is 0 in 32 bits; a size worked out in 32 bits
	// would seem to fit.
	add("width that wraps", [](SBtex& f) { f.Width = 0x80000000u; });
	add("more mip-maps than any texture has", [](SBtex& f) { f.MipMaps = 32; });
	// Adding the base level to this count gives 0 in 32 bits, which would look like a file without
	// levels.
	add("mip-maps past the data", [](SBtex& f) { f.MipMaps = 0xFFFFFFFFu; });

	for (const SCase& c : cases)
	{
		SBTexTexture refused;
		EXPECT_FALSE(parse(makeBtex(c.File), refused)) << c.What;
	}

	// The level count is known as soon as the header is read, even when the levels fail.
	SBtex cut = good;
	// The 64 bytes of the base level fit in 70, but the next level would end at byte 80.
	cut.Data.resize(70);
	SBTexTexture partial;
	EXPECT_FALSE(parse(makeBtex(cut), partial));
	EXPECT_EQ(partial.LevelCount, 4u);

	// Shorter than the PowerVR header, or no data at all.
	const Bytes whole = makeBtex(good);
	EXPECT_FALSE(parseBTexTexture(whole.data() + 8, 51, texture));
	EXPECT_FALSE(parseBTexTexture(0, 100, texture));
}

TEST(BTexTest, SignatureIsEightExactBytes)
{
	const Bytes file = makeBtex(SBtex{});
	EXPECT_TRUE(isBTexSignature(file.data(), 8));
	EXPECT_FALSE(isBTexSignature(file.data(), 7));
	EXPECT_FALSE(isBTexSignature("BTEXpvr1", 8));
	EXPECT_FALSE(isBTexSignature("btexpvr\0", 8));
	EXPECT_FALSE(isBTexSignature(0, 8));
}
