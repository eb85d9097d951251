// The stock image loaders over small files written here: what each format decodes to, how
// files are recognised, and that damaged or oversized files are refused with a log line
// before anything past their end is read. Also the BMP writer and the null driver's loader
// registry.

#include "CImage.h"
#include "CImageLoaderBMP.h"
#include "CImageLoaderJPG.h"
#include "CImageLoaderPNG.h"
#include "CImageLoaderTGA.h"
#include "CImageWriterBMP.h"
#include "CNullDriver.h"
#include "IFileSystem.h"
#include "CIrrFactory.h"
#include "IWriteFile.h"
#include "ImageLoaders.h"
#include "irrAlloc.h"

#include "EngineTestUtil.h"
#include "LargestAllocation.h"
#include "TestSupport.h"
#include "TextureTestUtil.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace irr;
using namespace irr::video;
using namespace texturetest;
using enginetest::ScopedGlobalLogger;

namespace
{
// Engine objects held for one test.
struct SDrop
{
	void operator()(IReferenceCounted* o) const
	{
		if (o)
			o->drop();
	}
};
using ImagePtr = std::unique_ptr<IImage, SDrop>;

template <class Loader>
class LoaderFixture : public ::testing::Test
{
protected:
	ImagePtr decode(const Bytes& bytes, const char* name = "picture") { return ImagePtr(load(&loader, bytes, name)); }

	// A refused file: no image and one error line naming the file.
	void expectRefused(const Bytes& bytes, const std::string& message)
	{
		log.logger.lines.clear();
		EXPECT_EQ(decode(bytes, "bad.file"), nullptr);
		EXPECT_TRUE(log.logger.has(message + ": bad.file", ELL_ERROR))
			<< (log.logger.lines.empty() ? std::string("no line") : log.logger.lines.back().first);
	}

	ScopedGlobalLogger log;
	Loader loader;
};

using BmpTest = LoaderFixture<CImageLoaderBMP>;
using TgaTest = LoaderFixture<CImageLoaderTGA>;
using JpgTest = LoaderFixture<CImageLoaderJPG>;

Bytes repeat(const Bytes& unit, size_t times)
{
	Bytes out;
	for (size_t i = 0; i < times; ++i)
		out.insert(out.end(), unit.begin(), unit.end());
	return out;
}

TEST_F(BmpTest, TwentyFourBitRowsArePaddedAndBottomUp)
{
	SBmp bmp;
	bmp.Width = 3;
	bmp.Height = 2;
	// Bottom row first: white, black, (10, 20, 30); then red, green, blue. Blue-green-red
	// triples, each row padded from 9 to 12 bytes.
	bmp.Pixels = {255, 255, 255, 0, 0, 0, 30, 20, 10, 0xEE, 0xEE, 0xEE, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE};
	ImagePtr image = decode(makeBmp(bmp));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(3, 2));
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 2, 0), 0xFF0000FFu);
	EXPECT_EQ(argb(image.get(), 0, 1), 0xFFFFFFFFu);
	EXPECT_EQ(argb(image.get(), 2, 1), 0xFF0A141Eu);

	// A negative height stores the top row first.
	bmp.Height = -2;
	image = decode(makeBmp(bmp));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFFFFFFu);
	EXPECT_EQ(argb(image.get(), 0, 1), 0xFFFF0000u);
}

TEST_F(BmpTest, PalettedDepthsUseThePalette)
{
	struct SCase
	{
		u32 Bits;
		Bytes Row; // one stored row of 10 pixels, padded to four bytes
	};
	// Indices 1, 0, 1, 1, 0, 0, 1, 0, 1, 1 in each depth.
	const SCase cases[] = {
		{1, {0xB2, 0xC0, 0, 0}},
		{4, {0x10, 0x11, 0x00, 0x10, 0x11, 0, 0, 0}},
		{8, {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Bits);
		SBmp bmp;
		bmp.Width = 10;
		bmp.Bits = c.Bits;
		bmp.Palette = {0x00102030, 0x00405060};
		bmp.Pixels = c.Row;
		ImagePtr image = decode(makeBmp(bmp));
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
		const u32 expected[10] = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1};
		for (u32 x = 0; x < 10; ++x)
			EXPECT_EQ(argb(image.get(), x, 0), expected[x] ? 0xFF405060u : 0xFF102030u) << x;
	}

	// The old 12-byte header with three-byte palette entries; an index past the palette is black.
	SBmp core;
	core.HeaderSize = 12;
	core.Width = 2;
	core.Bits = 8;
	core.Palette = {0x00FF8000};
	core.Pixels = {0, 7, 0, 0};
	ImagePtr image = decode(makeBmp(core));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFF8000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF000000u);
}

TEST_F(BmpTest, SixteenAndThirtyTwoBitForms)
{
	// Plain 16 bits: x1-5-5-5, always opaque.
	SBmp plain16;
	plain16.Width = 2;
	plain16.Bits = 16;
	plain16.Pixels = {0x00, 0x7C, 0x1F, 0x00};
	ImagePtr image = decode(makeBmp(plain16));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A1R5G5B5);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF0000FFu);

	// 5-6-5 bit fields keep their layout.
	SBmp masked565 = plain16;
	masked565.Compression = 3;
	masked565.Masks = {0xF800, 0x07E0, 0x001F};
	masked565.Pixels = {0xE0, 0x07, 0x00, 0xF8};
	image = decode(makeBmp(masked565));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R5G6B5);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFFFF0000u);

	// Plain 32 bits: a fourth byte of 0 everywhere means no alpha; otherwise it is alpha.
	SBmp plain32;
	plain32.Width = 2;
	plain32.Bits = 32;
	plain32.Pixels = {1, 2, 3, 0, 4, 5, 6, 0};
	image = decode(makeBmp(plain32));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFF030201u);
	plain32.Pixels[7] = 0x80;
	image = decode(makeBmp(plain32));
	EXPECT_EQ(argb(image.get(), 0, 0), 0x00030201u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0x80060504u);

	// Bit fields with an alpha mask in a 56-byte header: red in the low byte here.
	SBmp masked32 = plain32;
	masked32.HeaderSize = 56;
	masked32.Compression = 3;
	masked32.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
	masked32.Pixels = {0x11, 0x22, 0x33, 0x44, 0xFF, 0, 0, 0xFF};
	image = decode(makeBmp(masked32));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 0, 0), 0x44112233u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFFFF0000u);
}

TEST_F(BmpTest, RunLengthCodedPictures)
{
	SBmp rle8;
	rle8.Width = 4;
	rle8.Height = 3;
	rle8.Bits = 8;
	rle8.Compression = 1;
	rle8.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
	// Bottom row: four of index 1. Middle: literal 2, 3, 1 (padded), then one 2. Top row: a
	// move one pixel right, a run of 9 that runs off the row (clipped), end of picture.
	rle8.Pixels = {4, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 1, 0, 9, 3, 0, 1};
	ImagePtr image = decode(makeBmp(rle8));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 0, 2), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 3, 2), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 0, 1), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 1, 1), 0xFF0000FFu);
	EXPECT_EQ(argb(image.get(), 2, 1), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 3, 1), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFF000000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF0000FFu);
	EXPECT_EQ(argb(image.get(), 3, 0), 0xFF0000FFu);

	// Four bits: a run alternates its two nibbles; a literal run ends the data early.
	SBmp rle4 = rle8;
	rle4.Height = 1;
	rle4.Bits = 4;
	rle4.Compression = 2;
	rle4.Pixels = {3, 0x12, 0, 3, 0x30};
	image = decode(makeBmp(rle4));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 2, 0), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 3, 0), 0xFF0000FFu);
}

TEST_F(BmpTest, DamagedFilesAreRefused)
{
	SBmp good;
	good.Width = 2;
	good.Height = 2;
	good.Pixels = Bytes(16, 0x55);

	Bytes truncated = makeBmp(good);
	truncated.pop_back();
	expectRefused(truncated, "BMP pixels run past the end of the file");

	SBmp offset = good;
	offset.OffsetOverride = 100000;
	expectRefused(makeBmp(offset), "BMP pixels run past the end of the file");

	SBmp palette = good;
	palette.Bits = 8;
	palette.Palette = std::vector<u32>(200, 0);
	Bytes cutPalette = makeBmp(palette);
	cutPalette.resize(14 + 40 + 100);
	expectRefused(cutPalette, "BMP palette runs past the end of the file");

	// Sides beyond the longest allowed, zero, or a negative height that cannot be negated.
	for (s64 side : {s64(0), s64(8193), s64(0x7FFFFFFF)})
	{
		SBmp wide = good;
		wide.Width = static_cast<s32>(side);
		expectRefused(makeBmp(wide), "BMP image size not supported");
	}
	SBmp lowest = good;
	lowest.Height = std::numeric_limits<s32>::min();
	expectRefused(makeBmp(lowest), "BMP image size not supported");

	// Depths and compressions that do not go together.
	const std::pair<u32, u32> unsupported[] = {{2, 0}, {24, 1}, {8, 2}, {24, 3}, {24, 4}};
	for (const auto& form : unsupported)
	{
		SBmp bad = good;
		bad.Bits = form.first;
		bad.Compression = form.second;
		expectRefused(makeBmp(bad), "BMP compression or bit depth not supported");
	}
	SBmp topDownRle = good;
	topDownRle.Bits = 8;
	topDownRle.Compression = 1;
	topDownRle.Height = -2;
	topDownRle.Palette = {0};
	expectRefused(makeBmp(topDownRle), "BMP compression or bit depth not supported");

	SBmp header = good;
	header.HeaderSize = 20;
	expectRefused(makeBmp(header), "BMP header damaged or not supported");
	expectRefused(Bytes{'B', 'M', 0}, "Not a BMP file");
	expectRefused(Bytes(40, 'x'), "Not a BMP file");
}

TEST_F(TgaTest, TrueColourDepthsAndRowOrders)
{
	// 24 bits bottom-up, with an id field and a colour map that true-colour pictures skip.
	STga tga;
	tga.Width = 2;
	tga.Height = 2;
	tga.Id = "id";
	tga.ColorMapType = 1;
	tga.MapLength = 2;
	tga.MapEntryBits = 24;
	tga.Map = Bytes(6, 0x77);
	tga.Pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
	ImagePtr image = decode(makeTga(tga));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 1), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 1, 1), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFF0000FFu);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFFFFFFFFu);

	// 32 bits top-down keep their alpha; right-to-left rows are mirrored.
	STga rgba;
	rgba.Width = 2;
	rgba.Depth = 32;
	rgba.Descriptor = 0x28;
	rgba.Pixels = {1, 2, 3, 0x40, 4, 5, 6, 0xFF};
	image = decode(makeTga(rgba));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 0), 0x40030201u);
	rgba.Descriptor = 0x38;
	image = decode(makeTga(rgba));
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFF060504u);

	// 16 bits keep their alpha bit; 15 bits are opaque.
	STga wide;
	wide.Width = 2;
	wide.Depth = 16;
	wide.Pixels = {0x00, 0x7C, 0x1F, 0x80};
	image = decode(makeTga(wide));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A1R5G5B5);
	EXPECT_EQ(argb(image.get(), 0, 0), 0x00FF0000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF0000FFu);
	wide.Depth = 15;
	image = decode(makeTga(wide));
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFF0000u);
}

TEST_F(TgaTest, RunLengthGreyAndColourMapped)
{
	// A run of four crosses from the first row into the second, then a raw packet of two.
	STga rle;
	rle.Type = 10;
	rle.Width = 3;
	rle.Height = 2;
	rle.Descriptor = 0x20;
	rle.Pixels = {0x83, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0};
	ImagePtr image = decode(makeTga(rle));
	ASSERT_NE(image, nullptr);
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(argb(image.get(), i % 3, i / 3), 0xFFFF0000u) << i;
	EXPECT_EQ(argb(image.get(), 1, 1), 0xFF00FF00u);
	EXPECT_EQ(argb(image.get(), 2, 1), 0xFF0000FFu);

	STga grey;
	grey.Type = 11;
	grey.Width = 3;
	grey.Depth = 8;
	grey.Pixels = {0x82, 0x40};
	image = decode(makeTga(grey));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(argb(image.get(), 2, 0), 0xFF404040u);

	// Grey with alpha, plain and run-length coded.
	STga greyAlpha;
	greyAlpha.Type = 3;
	greyAlpha.Width = 2;
	greyAlpha.Depth = 16;
	greyAlpha.Descriptor = 8; // eight alpha bits
	greyAlpha.Pixels = {0x40, 0x80, 0xFF, 0x00};
	image = decode(makeTga(greyAlpha));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 0), 0x80404040u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0x00FFFFFFu);
	greyAlpha.Type = 11;
	greyAlpha.Pixels = {0x81, 0x20, 0xC0};
	image = decode(makeTga(greyAlpha));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xC0202020u);

	// Map entries start at index 1; index 0 and indices past the map are black.
	STga mapped;
	mapped.Type = 1;
	mapped.Width = 4;
	mapped.Depth = 8;
	mapped.ColorMapType = 1;
	mapped.MapFirst = 1;
	mapped.MapLength = 2;
	mapped.MapEntryBits = 32;
	mapped.Map = {0, 0, 255, 0x80, 255, 0, 0, 255};
	mapped.Pixels = {1, 2, 0, 3};
	image = decode(makeTga(mapped));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 0), 0x80FF0000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF0000FFu);
	EXPECT_EQ(argb(image.get(), 2, 0), 0xFF000000u);
	EXPECT_EQ(argb(image.get(), 3, 0), 0xFF000000u);
}

TEST_F(TgaTest, DamagedFilesAreRefused)
{
	STga good;
	good.Width = 2;
	good.Height = 2;
	good.Footer = false;
	good.Pixels = Bytes(12, 9);

	Bytes shortRaw = makeTga(good);
	shortRaw.pop_back();
	expectRefused(shortRaw, "TGA pixel data ends early");

	STga shortRle = good;
	shortRle.Type = 10;
	shortRle.Pixels = {0x82, 1, 2, 3};
	expectRefused(makeTga(shortRle), "TGA pixel data ends early");

	// 8192 x 8192 pixels cannot come from a few bytes of packets: refused before decoding.
	STga bomb = shortRle;
	bomb.Width = 8192;
	bomb.Height = 8192;
	bomb.Pixels = repeat({0xFF, 1, 2, 3}, 16);
	expectRefused(makeTga(bomb), "TGA pixel data ends early");

	STga map = good;
	map.ColorMapType = 1;
	map.MapLength = 1000;
	map.MapEntryBits = 24;
	expectRefused(makeTga(map), "TGA colour map runs past the end of the file");

	STga noMap = good;
	noMap.Type = 1;
	noMap.Depth = 8;
	STga depth = good;
	depth.Depth = 12;
	STga greyDepth = good;
	greyDepth.Type = 3;
	STga unknown = good;
	unknown.Type = 32;
	for (const STga& bad : {noMap, depth, greyDepth, unknown})
		expectRefused(makeTga(bad), "TGA image type or depth not supported");

	STga empty = good;
	empty.Width = 0;
	expectRefused(makeTga(empty), "TGA image size not supported");
	STga tall = good;
	tall.Height = 9000;
	expectRefused(makeTga(tall), "TGA image size not supported");
	expectRefused(Bytes(10, 0), "TGA file too short");
}

// The pixel a decoder must give for (x, y) of a picture: stored values brought to 8 bits (16-bit
// ones rounded to the nearest, smaller ones spread over the full range), grey as equal red,
// green and blue, palette entries looked up, and the transparency chunk as alpha.
u32 expectedPixel(const SPng& p, u32 x, u32 y)
{
	const int channels = p.ColorType == PNG_COLOR_TYPE_GRAY || p.ColorType == PNG_COLOR_TYPE_PALETTE ? 1
		: p.ColorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : p.ColorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
	const u16* v = &p.Samples[(static_cast<size_t>(y) * p.Width + x) * channels];
	auto to8 = [&](u32 s) {
		return p.BitDepth == 16 ? (s * 255 + 32895) >> 16 : s * 255 / ((1u << p.BitDepth) - 1);
	};
	u32 r, g, b, a = 255;
	switch (p.ColorType)
	{
	case PNG_COLOR_TYPE_PALETTE:
		r = p.Palette[3 * v[0]];
		g = p.Palette[3 * v[0] + 1];
		b = p.Palette[3 * v[0] + 2];
		if (v[0] < p.Transparency.size())
			a = p.Transparency[v[0]];
		break;
	case PNG_COLOR_TYPE_GRAY:
	case PNG_COLOR_TYPE_GRAY_ALPHA:
		r = g = b = to8(v[0]);
		if (channels == 2)
			a = to8(v[1]);
		else if (!p.Transparency.empty() && v[0] == p.Transparency[0])
			a = 0;
		break;
	default:
		r = to8(v[0]);
		g = to8(v[1]);
		b = to8(v[2]);
		if (channels == 4)
			a = to8(v[3]);
		else if (!p.Transparency.empty() && v[0] == p.Transparency[0] && v[1] == p.Transparency[1] &&
			v[2] == p.Transparency[2])
			a = 0;
	}
	return a << 24 | r << 16 | g << 8 | b;
}

// A 9 x 7 picture (every Adam7 pass has pixels) of scattered values over the full range of the
// colour type and depth, with a palette of every entry for palette pictures. With transparency,
// the values of pixel (0, 0) are the transparent ones, or the first entries get alpha.
SPng scatteredPng(int colorType, int depth, bool interlaced, bool transparency)
{
	SPng p;
	p.Width = 9;
	p.Height = 7;
	p.ColorType = colorType;
	p.BitDepth = depth;
	p.Interlaced = interlaced;
	const int channels = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE ? 1
		: colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
	const u32 top = (1u << depth) - 1;
	for (u32 i = 0; i < p.Width * p.Height * channels; ++i)
		p.Samples.push_back(static_cast<u16>((i * 2654435761u >> 7) & top));
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		for (u32 e = 0; e <= top; ++e)
			p.Palette.insert(p.Palette.end(),
				{static_cast<u8>(e * 29 + 7), static_cast<u8>(e * 71 + 3), static_cast<u8>(255 - e * 13)});
	if (transparency)
	{
		if (colorType == PNG_COLOR_TYPE_PALETTE)
		{
			// No more entries than the palette has.
			const u16 alpha[] = {0, 0x40, 0x80, 0xC0};
			p.Transparency.assign(alpha, alpha + std::min(4u, top + 1));
		}
		else
			p.Transparency.assign(p.Samples.begin(), p.Samples.begin() + channels);
	}
	return p;
}

class PngTest : public LoaderFixture<CImageLoaderPNG>
{
protected:
	// Decodes the picture written from png and compares every pixel with expectedPixel.
	void expectStoredPixels(const SPng& png, const std::string& what)
	{
		const Bytes file = makePng(png);
		ASSERT_FALSE(file.empty()) << what;
		ImagePtr image = decode(file);
		ASSERT_NE(image, nullptr) << what;
		const bool alpha = (png.ColorType & PNG_COLOR_MASK_ALPHA) || !png.Transparency.empty();
		EXPECT_EQ(image->getColorFormat(), alpha ? ECF_A8R8G8B8 : ECF_R8G8B8) << what;
		ASSERT_EQ(image->getDimension(), core::dimension2d<s32>(png.Width, png.Height)) << what;
		u32 wrong = 0;
		for (u32 y = 0; y < png.Height; ++y)
			for (u32 x = 0; x < png.Width; ++x)
				if (argb(image.get(), x, y) != expectedPixel(png, x, y) && wrong++ == 0)
					ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
								  << argb(image.get(), x, y) << ", stored " << expectedPixel(png, x, y);
		EXPECT_EQ(wrong, 0u) << what << ": pixels wrong";
	}
};

TEST_F(PngTest, ColourTypesBecomeRgbOrArgb)
{
	const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
	ImagePtr image = decode(makePng(PNG_FORMAT_RGB, 2, 2, rgb));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFF0000u);
	EXPECT_EQ(argb(image.get(), 1, 1), 0xFF0A141Eu);

	const Bytes rgba = {255, 0, 0, 0x40, 0, 0, 255, 0xFF};
	image = decode(makePng(PNG_FORMAT_RGBA, 2, 1, rgba));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 0), 0x40FF0000u);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF0000FFu);

	image = decode(makePng(PNG_FORMAT_GRAY, 3, 1, {0, 0x80, 0xFF}));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(argb(image.get(), 1, 0), 0xFF808080u);

	// A palette with a transparent entry gives an alpha channel.
	const Bytes colorMap = {255, 255, 0, 255, 0, 0, 0, 0};
	image = decode(makePng(PNG_FORMAT_RGBA_COLORMAP, 2, 1, {0, 1}, colorMap));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(argb(image.get(), 0, 0), 0xFFFFFF00u);
	EXPECT_EQ(argb(image.get(), 1, 0) >> 24, 0u);
}

TEST_F(PngTest, EveryColourTypeDepthAndLayoutDecodesToTheStoredPixels)
{
	const struct
	{
		int ColorType;
		const char* Name;
		std::vector<int> Depths;
		bool Transparency; // the type may carry a transparency chunk
	} types[] = {
		{PNG_COLOR_TYPE_GRAY, "grey", {1, 2, 4, 8, 16}, true},
		{PNG_COLOR_TYPE_RGB, "rgb", {8, 16}, true},
		{PNG_COLOR_TYPE_PALETTE, "palette", {1, 2, 4, 8}, true},
		{PNG_COLOR_TYPE_GRAY_ALPHA, "grey+alpha", {8, 16}, false},
		{PNG_COLOR_TYPE_RGB_ALPHA, "rgba", {8, 16}, false},
	};
	for (const auto& type : types)
		for (int depth : type.Depths)
			for (bool interlaced : {false, true})
				for (bool transparency : {false, true})
				{
					if (transparency && !type.Transparency)
						continue;
					const std::string what = std::string(type.Name) + " " + std::to_string(depth) + " bits" +
						(interlaced ? " interlaced" : "") + (transparency ? " with transparency" : "");
					expectStoredPixels(scatteredPng(type.ColorType, depth, interlaced, transparency), what);
				}
}

// A texture is used as stored: neither a gamma chunk nor a colour-space chunk changes a pixel.
TEST_F(PngTest, GammaAndColourSpaceChunksLeavePixelsAsStored)
{
	const struct
	{
		int ColorType;
		int Depth;
		double Gamma;
		bool Srgb;
	} cases[] = {
		{PNG_COLOR_TYPE_RGB, 8, 1.0, false},
		{PNG_COLOR_TYPE_RGB_ALPHA, 8, 1.0, false},
		{PNG_COLOR_TYPE_GRAY, 16, 1.0, false},
		{PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0.8, false},
		{PNG_COLOR_TYPE_PALETTE, 8, 2.2, false},
		{PNG_COLOR_TYPE_RGB, 16, 0.45455, true},
	};
	for (const auto& c : cases)
	{
		SPng png = scatteredPng(c.ColorType, c.Depth, false, false);
		png.Gamma = c.Gamma;
		png.Srgb = c.Srgb;
		expectStoredPixels(png,
			"colour type " + std::to_string(c.ColorType) + ", " + std::to_string(c.Depth) + " bits, gamma " +
				std::to_string(c.Gamma));
	}
}

TEST_F(PngTest, DamagedAndOversizedFilesAreRefused)
{
	const Bytes good = makePng(PNG_FORMAT_RGB, 4, 4, Bytes(48, 0x33));
	ASSERT_FALSE(good.empty());

	expectRefused(Bytes(good.begin(), good.begin() + good.size() / 2), "PNG file damaged or not supported");
	Bytes flipped = good;
	flipped[flipped.size() - 20] ^= 0xFF; // inside the pixel data: its checksum no longer matches
	expectRefused(flipped, "PNG file damaged or not supported");
	expectRefused(Bytes(good.begin(), good.begin() + 8), "PNG file damaged or not supported");
	expectRefused(Bytes(16, 0), "Not a PNG file");

	// The header says 9000 pixels wide (checksum made right): refused before decoding.
	Bytes wide = good;
	const u8 width[4] = {0, 0, 0x23, 0x28};
	std::copy(width, width + 4, wide.begin() + 16);
	const uLong crc = crc32(0, wide.data() + 12, 17);
	for (int i = 0; i < 4; ++i)
		wide[29 + i] = static_cast<u8>(crc >> (24 - 8 * i));
	expectRefused(wide, "PNG image size not supported");
}

TEST_F(PngTest, AChunkThatClaimsMoreThanTheFileHoldsIsRefusedBeforeItsMemoryIsTaken)
{
	// After the header, a suggested palette that declares 2 GB in a file of a hundred bytes.
	const Bytes good = makePng(PNG_FORMAT_RGB, 4, 4, Bytes(48, 0x33));
	Bytes file(good.begin(), good.begin() + 33);
	const Bytes chunk = {0x7C, 0, 0, 0, 's', 'P', 'L', 'T'};
	file.insert(file.end(), chunk.begin(), chunk.end());
	file.insert(file.end(), good.begin() + 33, good.end());

	const bool seen = mwtest::LargestAllocation::Available();
	mwtest::LargestAllocation largest;
	expectRefused(file, "PNG file damaged: a chunk runs past the end of the file");
	if (seen)
	{
		EXPECT_LT(largest.Bytes(), 1u << 20);
	}
}

TEST_F(JpgTest, ColourAndGreyBecomeRgb)
{
	const Bytes orange = repeat({250, 130, 20}, 64);
	ImagePtr image = decode(makeJpeg(8, 8, 3, orange));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
	EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(8, 8));
	const SColor c = image->getPixel(5, 6);
	EXPECT_NEAR(c.getRed(), 250, 4);
	EXPECT_NEAR(c.getGreen(), 130, 4);
	EXPECT_NEAR(c.getBlue(), 20, 4);

	image = decode(makeJpeg(16, 8, 1, Bytes(128, 0x60)));
	ASSERT_NE(image, nullptr);
	const SColor g = image->getPixel(15, 7);
	EXPECT_NEAR(g.getRed(), 0x60, 2);
	EXPECT_EQ(g.getRed(), g.getGreen());
	EXPECT_EQ(g.getRed(), g.getBlue());
}

TEST_F(JpgTest, DamagedAndOversizedFilesAreRefused)
{
	Bytes noise(16 * 16 * 3);
	for (size_t i = 0; i < noise.size(); ++i)
		noise[i] = static_cast<u8>(i * 37 % 251);
	const Bytes good = makeJpeg(16, 16, 3, noise);
	ASSERT_FALSE(good.empty());

	// A stream cut within its scan still decodes to its full size: libjpeg fills in the rest.
	size_t scan = 0;
	for (size_t i = 0; i + 1 < good.size() && !scan; ++i)
		if (good[i] == 0xFF && good[i + 1] == 0xDA)
			scan = i;
	ASSERT_GT(scan, 0u);
	ImagePtr cut = decode(Bytes(good.begin(), good.begin() + (scan + good.size()) / 2));
	ASSERT_NE(cut, nullptr);
	EXPECT_EQ(cut->getDimension(), core::dimension2d<s32>(16, 16));

	Bytes garbage = {0xFF, 0xD8, 0xFF};
	garbage.resize(200, 0x42);
	expectRefused(garbage, "JPEG file damaged or not supported");
	expectRefused(Bytes(good.begin(), good.begin() + 20), "JPEG file damaged or not supported");
	expectRefused(Bytes{0x89, 'P', 'N', 'G'}, "Not a JPEG file");

	// The frame header says 9000 pixels wide.
	Bytes wide = good;
	for (size_t i = 0; i + 8 < wide.size(); ++i)
		if (wide[i] == 0xFF && wide[i + 1] == 0xC0)
		{
			wide[i + 7] = 0x23;
			wide[i + 8] = 0x28;
			break;
		}
	expectRefused(wide, "JPEG image size not supported");
}

TEST(LoaderRecognitionTest, ExtensionsAndContent)
{
	CImageLoaderBMP bmp;
	CImageLoaderJPG jpg;
	CImageLoaderTGA tga;
	CImageLoaderPNG png;
	struct SCase
	{
		const IImageLoader* Loader;
		const char* Accepted;
		const char* Refused;
	};
	const SCase names[] = {
		{&bmp, "data/Pic.BMP", "pic.bmp.txt"},
		{&jpg, "photo.jpeg", "jpg"},
		{&jpg, "a/b.JPG", "a.jpg/b"},
		{&tga, "data/2d/mask.tga", "mask.tgz"},
		{&png, "icon.Png", "icon.pn"},
	};
	for (const SCase& c : names)
	{
		EXPECT_TRUE(c.Loader->isALoadableFileExtension(c.Accepted)) << c.Accepted;
		EXPECT_FALSE(c.Loader->isALoadableFileExtension(c.Refused)) << c.Refused;
	}

	auto recognises = [](const IImageLoader& loader, const Bytes& bytes) {
		io::IReadFile* file = memoryFile(bytes);
		const bool yes = loader.isALoadableFileFormat(file);
		file->drop();
		return yes;
	};
	const Bytes pngFile = makePng(PNG_FORMAT_GRAY, 1, 1, {0});
	const Bytes jpgFile = makeJpeg(8, 8, 1, Bytes(64, 0));
	const Bytes bmpFile = makeBmp(SBmp{});
	STga withFooter;
	withFooter.Pixels = {1, 2, 3};
	STga withoutFooter = withFooter;
	withoutFooter.Footer = false;
	EXPECT_TRUE(recognises(png, pngFile));
	EXPECT_TRUE(recognises(jpg, jpgFile));
	EXPECT_TRUE(recognises(bmp, bmpFile));
	EXPECT_TRUE(recognises(tga, makeTga(withFooter)));
	EXPECT_FALSE(recognises(tga, makeTga(withoutFooter)));
	for (const Bytes* other : {&pngFile, &jpgFile, &bmpFile})
		EXPECT_FALSE(recognises(tga, *other));
	EXPECT_FALSE(recognises(png, jpgFile));
	EXPECT_FALSE(recognises(jpg, pngFile));
	EXPECT_FALSE(recognises(bmp, Bytes{'B'}));
	EXPECT_FALSE(recognises(png, Bytes{}));
}

TEST(BmpWriterTest, WritesWhatTheLoaderReadsBack)
{
	mwtest::TempDir dir;
	CImage image(ECF_A8R8G8B8, core::dimension2d<s32>(3, 2));
	const u32 colors[6] = {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF102030};
	for (u32 i = 0; i < 6; ++i)
		image.setPixel(i % 3, i / 3, SColor(colors[i]));

	CImageWriterBMP writer;
	EXPECT_TRUE(writer.isAWriteableFileExtension("shot.BMP"));
	EXPECT_FALSE(writer.isAWriteableFileExtension("shot.png"));
	const std::string path = dir.file("shot.bmp");
	io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
	ASSERT_NE(file, nullptr);
	EXPECT_TRUE(writer.writeImage(file, &image));
	EXPECT_FALSE(writer.writeImage(file, 0));
	file->drop();

	const std::string written = mwtest::ReadFile(path);
	EXPECT_EQ(written.size(), 54u + 2 * 12);
	CImageLoaderBMP loader;
	ImagePtr back(load(&loader, Bytes(written.begin(), written.end())));
	ASSERT_NE(back, nullptr);
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(argb(back.get(), i % 3, i / 3), colors[i] | 0xFF000000u) << i;
}

TEST(DriverImageTest, StockLoadersAndWriterAreRegisteredInOrder)
{
	ScopedGlobalLogger log;
	mwtest::TempDir dir;
	io::IFileSystem* fs = CIrrFactory::getInstance()->createFileSystem();
	struct SExposed : CNullDriver
	{
		using CNullDriver::CNullDriver;
		using CNullDriver::SurfaceLoader;
		using CNullDriver::SurfaceWriter;
	};
	SExposed* driver = new (EMH_DEFAULT) SExposed(fs, core::dimension2d<s32>(8, 8));
	ASSERT_EQ(driver->SurfaceLoader.size(), 4u);
	EXPECT_NE(dynamic_cast<CImageLoaderBMP*>(driver->SurfaceLoader[0]), nullptr);
	EXPECT_NE(dynamic_cast<CImageLoaderJPG*>(driver->SurfaceLoader[1]), nullptr);
	EXPECT_NE(dynamic_cast<CImageLoaderTGA*>(driver->SurfaceLoader[2]), nullptr);
	EXPECT_NE(dynamic_cast<CImageLoaderPNG*>(driver->SurfaceLoader[3]), nullptr);
	ASSERT_EQ(driver->SurfaceWriter.size(), 1u);
	EXPECT_NE(dynamic_cast<CImageWriterBMP*>(driver->SurfaceWriter[0]), nullptr);

	// A PNG under a BMP name: the BMP loader refuses it, the PNG loader knows the content.
	const std::string misnamed = dir.file("really.bmp");
	const Bytes png = makePng(PNG_FORMAT_RGB, 1, 1, {1, 2, 3});
	mwtest::WriteFile(misnamed, png);
	IImage* image = driver->createImageFromFile(misnamed.c_str());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(argb(image, 0, 0), 0xFF010203u);
	EXPECT_TRUE(log.logger.has("Not a BMP file: " + misnamed, ELL_ERROR));

	EXPECT_TRUE(driver->writeImageToFile(image, dir.file("out.bmp").c_str()));
	EXPECT_FALSE(driver->writeImageToFile(image, dir.file("out.png").c_str()));
	EXPECT_TRUE(mwtest::FileExists(dir.file("out.bmp")));
	image->drop();

	// A TGA the loader refuses is named by its extension and known by its footer: one loader,
	// one refusal, one line.
	STga deep;
	deep.Depth = 12;
	deep.Pixels = {1, 2};
	const std::string refused = dir.file("deep.tga");
	mwtest::WriteFile(refused, makeTga(deep));
	log.logger.lines.clear();
	EXPECT_EQ(driver->createImageFromFile(refused.c_str()), nullptr);
	ASSERT_EQ(log.logger.lines.size(), 1u);
	EXPECT_EQ(log.logger.lines[0].first, "TGA image type or depth not supported: " + refused);

	mwtest::WriteFile(dir.file("noise.dat"), std::string(64, '\x42'));
	EXPECT_EQ(driver->createImageFromFile(dir.file("noise.dat").c_str()), nullptr);
	driver->drop();
	fs->drop();
}

TEST(LoaderLimitTest, TheLongestSideCanBeLowered)
{
	ASSERT_EQ(getImageLoaderMaxSide(), 8192);
	SBmp bmp;
	bmp.Width = 5;
	bmp.Pixels = Bytes(16, 0);
	CImageLoaderBMP loader;
	setImageLoaderMaxSide(4);
	EXPECT_EQ(ImagePtr(load(&loader, makeBmp(bmp))), nullptr);
	setImageLoaderMaxSide(5);
	EXPECT_NE(ImagePtr(load(&loader, makeBmp(bmp))), nullptr);
	setImageLoaderMaxSide(8192);
}

} // namespace
