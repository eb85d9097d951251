// The colour converter and the engine's image class: pixel formats, sizes, copies, scaling,
// blits with clipping and alpha, and the images the null driver makes.

#include "CColorConverter.h"
#include "CImage.h"
#include "CNullDriver.h"
#include "irrAlloc.h"

#include "TextureTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using namespace irr::video;
using texturetest::argb;

namespace
{
// Each row is checked in both directions, so a row must hold a value that survives the round trip:
// Stored reads as Argb, and Argb writes back as exactly Stored.
struct SPixelCase
{
	ECOLOR_FORMAT Format;
	// Bytes in memory order, low byte first for the 16-bit formats: {0x00, 0x7C} is the word
	// 0x7C00. Formats shorter than four bytes leave the rest zero.
	u8 Stored[4];
	u32 Argb;
};

// Stored bytes of each format and the A8R8G8B8 word they read as.
const SPixelCase PixelCases[] = {
	{ECF_A1R5G5B5, {0xFF, 0xFF}, 0xFFFFFFFF},
	{ECF_A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},
	{ECF_A1R5G5B5, {0x1F, 0x80}, 0xFF0000FF},
	{ECF_R5G6B5, {0x00, 0xF8}, 0xFFFF0000},
	{ECF_R5G6B5, {0xE0, 0x07}, 0xFF00FF00},
	{ECF_R5G6B5, {0x10, 0x84}, 0xFF848284},
	{ECF_R8G8B8, {0x01, 0x02, 0x03}, 0xFF010203},
	{ECF_A8R8G8B8, {0x44, 0x33, 0x22, 0x11}, 0x11223344},
	{ECF_R8G8B8A8, {0x44, 0x33, 0x22, 0x11}, 0x44112233},
	{ECF_A8, {0x80}, 0x80FFFFFF},
};
} // namespace

TEST(ColorConverterTest, ReadsAndWritesEveryFormat)
{
	for (const SPixelCase& c : PixelCases)
	{
		SCOPED_TRACE(testing::Message() << "format " << c.Format << " value " << std::hex << c.Argb);
		// Narrow channels spread over the full 8 bits by repeating their top bits. In the word
		// 0x8410 red is 16 of 31, giving 16 << 3 | 16 >> 2 = 0x84, and green is 32 of 63, giving
		// 32 << 2 | 32 >> 4 = 0x82.
		EXPECT_EQ(CColorConverter::readPixel(c.Stored, c.Format), c.Argb);
		u8 written[4] = {0, 0, 0, 0};
		CColorConverter::writePixel(written, c.Format, c.Argb);
		// Only the bytes that belong to the format are compared, for example two for a 16-bit
		// pixel.
		EXPECT_EQ(std::memcmp(written, c.Stored, getBitsPerPixelFromFormat(c.Format) / 8), 0);
	}
	// The stored bytes are 0xFF here, so a result of 0 can only come from the format being
	// rejected.
	EXPECT_EQ(CColorConverter::readPixel(PixelCases[0].Stored, ECF_UNKNOWN), 0u);
}

TEST(ColorConverterTest, ConvertsRowsBetweenFormats)
{
	const u32 source[3] = {0xFFFF0000, 0x8000FF00, 0x000000FF};
	u16 wide[3];
	// Alpha shrinks to its top bit and each colour to its top five. 0x8000FF00 has alpha 0x80,
	// which sets bit 15, and green 31 << 5 = 0x03E0, together 0x83E0.
	CColorConverter::convert_viaFormat(source, ECF_A8R8G8B8, 3, wide, ECF_A1R5G5B5);
	EXPECT_EQ(wide[0], 0xFC00);
	EXPECT_EQ(wide[1], 0x83E0);
	EXPECT_EQ(wide[2], 0x001F);

	u8 rgb[9];
	// The target has no alpha, so the third pixel comes out full blue although its alpha bit is
	// clear.
	CColorConverter::convert_viaFormat(wide, ECF_A1R5G5B5, 3, rgb, ECF_R8G8B8);
	const u8 expected[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
	EXPECT_EQ(std::memcmp(rgb, expected, 9), 0);

	// A count of 0 or an unknown format writes nothing.
	u8 untouched[4] = {7, 7, 7, 7};
	CColorConverter::convert_viaFormat(source, ECF_A8R8G8B8, 0, untouched, ECF_R8G8B8);
	CColorConverter::convert_viaFormat(source, ECF_UNKNOWN, 1, untouched, ECF_R8G8B8);
	EXPECT_EQ(untouched[0], 7);
}

TEST(ColorConverterTest, LayoutsForTheGLUpload)
{
	// Alpha moves from the top bit to the low bit; the colour bits move up by one.
	const u16 argb16[3] = {0x8001, 0x7C00, 0xFFFF};
	u16 rgba16[3];
	// 0x8001 shows both moves at once: blue 1 shifts up to 2 and the alpha bit drops to 1, giving
	// 3.
	CColorConverter::convert_A1R5G5B5toR5G5B5A1(argb16, 3, rgba16);
	EXPECT_EQ(rgba16[0], 0x0003);
	EXPECT_EQ(rgba16[1], 0xF800);
	EXPECT_EQ(rgba16[2], 0xFFFF);

	const u32 words[2] = {0x11223344, 0xFF0000FF};
	u8 bytes[8];
	// The output is a byte sequence of red, green, blue, alpha, not a word: 0x11223344 becomes 22
	// 33 44 11.
	CColorConverter::convert_A8R8G8B8toRGBABytes(words, 2, bytes);
	const u8 expected[8] = {0x22, 0x33, 0x44, 0x11, 0x00, 0x00, 0xFF, 0xFF};
	EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);

	// Indices past the palette read as opaque black; 1- and 4-bit indices go high bits first.
	const u32 palette[2] = {0xFF111111, 0xFF222222};
	const u8 nibbles[2] = {0x10, 0x21};
	u32 out[4];
	// The nibbles read 1, 0, 2, 1. The palette has two entries, so index 2 is the one past its
	// end.
	CColorConverter::convertIndexedToA8R8G8B8(nibbles, 4, 4, palette, 2, out);
	EXPECT_EQ(out[0], 0xFF222222u);
	EXPECT_EQ(out[1], 0xFF111111u);
	EXPECT_EQ(out[2], 0xFF000000u);
	EXPECT_EQ(out[3], 0xFF222222u);
	const u8 bits[1] = {0xA0};
	// 0xA0 is 1010 0000 in binary; the three pixels take the top bits 1, 0, 1 and the rest of the
	// byte is ignored.
	CColorConverter::convertIndexedToA8R8G8B8(bits, 1, 3, palette, 2, out);
	EXPECT_EQ(out[0], 0xFF222222u);
	EXPECT_EQ(out[1], 0xFF111111u);
	EXPECT_EQ(out[2], 0xFF222222u);
}

TEST(ImageTest, SizesAreCheckedWhenMade)
{
	// A negative side becomes 0 while the other side is kept, so the data size is 0 too.
	CImage negative(ECF_A8R8G8B8, core::dimension2d<s32>(-4, 3));
	EXPECT_EQ(negative.getDimension(), core::dimension2d<s32>(0, 3));
	EXPECT_EQ(negative.getImageDataSizeInBytes(), 0u);

	// 40000 x 40000 x 4 bytes passes 2 GB: an empty image rather than a wrapped size.
	CImage huge(ECF_A8R8G8B8, core::dimension2d<s32>(40000, 40000));
	// The true size is 6,400,000,000 bytes. Cut to 32 bits it would be 2,105,032,704, which looks
	// like a valid size below 2 GB, so the check has to happen before any wrapping.
	EXPECT_EQ(huge.getDimension(), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(huge.getPitch(), 0u);
	// An empty image must still accept drawing calls: there is no pixel (0, 0), so both writes are
	// dropped and the read gives 0.
	huge.fill(SColor(0xFFFFFFFF));
	huge.setPixel(0, 0, SColor(0xFFFFFFFF));
	EXPECT_EQ(huge.getPixel(0, 0).toARGB(), 0u);

	CImage rgb(ECF_R8G8B8, core::dimension2d<s32>(5, 2));
	// Rows are packed without alignment: 5 pixels of 3 bytes make 15, not 16.
	EXPECT_EQ(rgb.getPitch(), 15u);
	EXPECT_EQ(rgb.getImageDataSizeInBytes(), 30u);
	EXPECT_EQ(rgb.getImageDataSizeInPixels(), 10u);
	EXPECT_EQ(rgb.getBitsPerPixel(), 24u);
	EXPECT_EQ(rgb.getRedMask(), 0x00FF0000u);
	EXPECT_EQ(rgb.getAlphaMask(), 0u);
}

TEST(ImageTest, PixelsOutsideReadAsTransparentAndIgnoreWrites)
{
	CImage image(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	image.fill(SColor(0xFF102030));
	image.setPixel(1, 1, SColor(0x80405060));
	// Column 2 is just past the row. Without a check on x alone, this write would land on word 0 *
	// 2 + 2, which is pixel (0, 1); the look at words[2] below catches that.
	image.setPixel(2, 0, SColor(0xFFFFFFFF));
	image.setPixel(0, 2, SColor(0xFFFFFFFF));
	EXPECT_EQ(argb(&image, 0, 0), 0xFF102030u);
	EXPECT_EQ(argb(&image, 1, 1), 0x80405060u);
	EXPECT_EQ(argb(&image, 2, 0), 0u);
	EXPECT_EQ(argb(&image, 0, 2), 0u);
	const u32* words = static_cast<const u32*>(image.lock());
	EXPECT_EQ(words[1], 0xFF102030u);
	EXPECT_EQ(words[2], 0xFF102030u);
}

TEST(ImageTest, FillWritesEveryPixelOfEveryFormat)
{
	// Opaque white is 0xFF in every byte of all these formats, so one byte check serves them all.
	for (ECOLOR_FORMAT format : {ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8, ECF_R8G8B8A8, ECF_A8})
	{
		SCOPED_TRACE(format);
		CImage image(format, core::dimension2d<s32>(3, 3));
		image.fill(SColor(0xFFFFFFFF));
		const u8* bytes = static_cast<const u8*>(image.lock());
		// Walking the raw bytes up to the reported size also catches a fill that stops short of
		// the last pixel.
		for (u32 i = 0; i < image.getImageDataSizeInBytes(); ++i)
			ASSERT_EQ(bytes[i], 0xFF) << "byte " << i;
	}
}

TEST(ImageTest, ForeignMemoryIsUsedOrCopied)
{
	u8* owned = new (EMH_DEFAULT) u8[8];
	owned[0] = 0x11;
	{
		// With both flags true the image adopts the buffer: lock() returns the same pointer, and
		// the test must not delete it because the image does.
		CImage image(ECF_A8R8G8B8, core::dimension2d<s32>(2, 1), owned, true, true);
		EXPECT_EQ(image.lock(), owned);
	} // frees owned

	u32 caller[2] = {0xFF00FF00, 0x12345678};
	// With the flag false the image takes its own copy, so the later change to caller[1] must not
	// show through.
	CImage copy(ECF_A8R8G8B8, core::dimension2d<s32>(2, 1), caller, false);
	EXPECT_NE(copy.lock(), static_cast<void*>(caller));
	caller[1] = 0;
	EXPECT_EQ(argb(&copy, 1, 0), 0x12345678u);
}

TEST(ImageTest, ConvertingAndPartialCopies)
{
	CImage source(ECF_A8R8G8B8, core::dimension2d<s32>(3, 2));
	for (u32 y = 0; y < 2; ++y)
		for (u32 x = 0; x < 3; ++x)
			source.setPixel(x, y, SColor(0xFF000000u | (x * 0x40) << 16 | (y * 0x80) << 8));

	CImage converted(ECF_R5G6B5, &source);
	EXPECT_EQ(converted.getDimension(), source.getDimension());
	// The source pixel is 0xFF808000. Five bits of red 0x80 come back as 0x84 and six bits of
	// green 0x80 as 0x82, so the loss differs by channel.
	EXPECT_EQ(argb(&converted, 2, 1), 0xFF848200u);

	// An area reaching past the source keeps cleared pixels there.
	CImage part(&source, core::position2d<s32>(1, 1), core::dimension2d<s32>(3, 2));
	EXPECT_EQ(part.getColorFormat(), ECF_A8R8G8B8);
	EXPECT_EQ(argb(&part, 0, 0), argb(&source, 1, 1));
	EXPECT_EQ(argb(&part, 1, 0), argb(&source, 2, 1));
	// Pixel (2, 0) of the part maps to (3, 1) in the source, one column too far, and (0, 1) maps
	// to (1, 2), one row too far.
	EXPECT_EQ(argb(&part, 2, 0), 0u);
	EXPECT_EQ(argb(&part, 0, 1), 0u);

	// The cast selects the constructor that takes an image; a null source gives an empty image.
	CImage fromNothing(ECF_R8G8B8, static_cast<IImage*>(0));
	EXPECT_EQ(fromNothing.getImageDataSizeInBytes(), 0u);
}

TEST(ImageTest, ScalingPicksTheNearestPixel)
{
	CImage source(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	const u32 colors[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
	// Writing all four words in one go relies on rows without padding: the pitch is 8 bytes for
	// two pixels.
	std::memcpy(source.lock(), colors, sizeof(colors));

	CImage up(ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
	// Each source pixel covers a 2 x 2 block, so (3, 1) takes colors[1], green.
	source.copyToScaling(&up);
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			EXPECT_EQ(argb(&up, x, y), colors[(y / 2) * 2 + x / 2]) << x << "," << y;

	// Down to 1 x 1 with a wide pitch and another format: one pixel written, the padding kept.
	u8 target[8];
	std::memset(target, 0xEE, sizeof(target));
	// The pixel taken is the upper left one, blue, stored as 00 00 FF. The pitch of 8 only spaces
	// rows; bytes 3 to 7 are not part of the pixel.
	up.copyToScaling(target, 1, 1, ECF_R8G8B8, 8);
	EXPECT_EQ(target[0], 0x00);
	EXPECT_EQ(target[2], 0xFF);
	EXPECT_EQ(target[3], 0xEE);

	// Odd sizes never read past the last row or column.
	CImage odd(ECF_R8G8B8, core::dimension2d<s32>(7, 5));
	source.copyToScaling(&odd);
	// The last target pixel maps to column 6 * 2 / 7 = 1 and row 4 * 2 / 5 = 1, the white corner.
	EXPECT_EQ(argb(&odd, 6, 4), 0xFFFFFFFFu);
	// A null target and a width of 0 must simply return; there is no result to compare.
	source.copyToScaling(static_cast<void*>(0), 2, 2);
	source.copyToScaling(target, 0, 2);
}

TEST(ImageTest, CopiesAreClippedToTargetAndClipRectangle)
{
	CImage source(ECF_A8R8G8B8, core::dimension2d<s32>(3, 3));
	source.fill(SColor(0xFFFF0000));
	CImage target(ECF_R8G8B8, core::dimension2d<s32>(4, 4));

	// Half outside on the upper left: only the overlap is written.
	source.copyTo(&target, core::position2d<s32>(-2, -1));
	EXPECT_EQ(argb(&target, 0, 0), 0xFFFF0000u);
	EXPECT_EQ(argb(&target, 0, 1), 0xFFFF0000u);
	EXPECT_EQ(argb(&target, 1, 0), 0xFF000000u);
	EXPECT_EQ(argb(&target, 0, 2), 0xFF000000u);

	// A source area and a clip rectangle: only their intersection lands.
	CImage second(ECF_R8G8B8, core::dimension2d<s32>(4, 4));
	const core::rect<s32> clip(2, 2, 4, 3);
	// The source would cover 1 to 3 on both axes. The clip's lower right corner is exclusive,
	// leaving columns 2 and 3 of row 2.
	source.copyTo(&second, core::position2d<s32>(1, 1), core::rect<s32>(0, 0, 3, 3), &clip);
	u32 written = 0;
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			written += argb(&second, x, y) == 0xFFFF0000u;
	EXPECT_EQ(written, 2u);
	EXPECT_EQ(argb(&second, 2, 2), 0xFFFF0000u);
	EXPECT_EQ(argb(&second, 3, 2), 0xFFFF0000u);

	// Entirely outside: nothing.
	source.copyTo(&second, core::position2d<s32>(10, 10));
	source.copyTo(0, core::position2d<s32>(0, 0));
}

TEST(ImageTest, AlphaBlitBlendsByModulatedAlpha)
{
	CImage source(ECF_A8R8G8B8, core::dimension2d<s32>(3, 1));
	source.setPixel(0, 0, SColor(0x00FFFFFF)); // transparent: target kept
	source.setPixel(1, 0, SColor(0xFFFF0000)); // opaque red
	source.setPixel(2, 0, SColor(0xFFFFFFFF)); // opaque white, modulated below

	CImage target(ECF_A8R8G8B8, core::dimension2d<s32>(3, 1));
	target.fill(SColor(0xFF0000FF));
	// A white modulating colour leaves the source as it is, so alpha 0 keeps the target and alpha
	// 255 replaces it.
	source.copyToWithAlpha(&target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 3, 1), SColor(0xFFFFFFFF));
	EXPECT_EQ(argb(&target, 0, 0), 0xFF0000FFu);
	EXPECT_EQ(argb(&target, 1, 0), 0xFFFF0000u);

	// Half the colour's alpha: halfway between white-times-green and the blue target.
	target.fill(SColor(0xFF0000FF));
	// The source area starts at x = 2, so the white pixel lands on (0, 0). Modulated, it is green
	// with alpha 0x80: green becomes about 255 * 128 / 255 = 128 and the target's blue keeps 127.
	// The tolerance of 1 leaves room for rounding.
	source.copyToWithAlpha(&target, core::position2d<s32>(0, 0), core::rect<s32>(2, 0, 3, 1), SColor(0x8000FF00));
	const SColor mixed = target.getPixel(0, 0);
	EXPECT_EQ(mixed.getAlpha(), 255u);
	EXPECT_EQ(mixed.getRed(), 0u);
	EXPECT_NEAR(mixed.getGreen(), 128, 1);
	EXPECT_NEAR(mixed.getBlue(), 127, 1);
}

TEST(ImageTest, NullDriverMakesEngineImages)
{
	IVideoDriver* driver = createNullDriver(0, core::dimension2d<s32>(8, 8));
	IImage* blank = driver->createImage(ECF_R5G6B5, core::dimension2d<s32>(4, 2));
	ASSERT_NE(blank, nullptr);
	EXPECT_EQ(blank->getColorFormat(), ECF_R5G6B5);
	EXPECT_EQ(blank->getPitch(), 8u);
	blank->fill(SColor(0xFFFF0000));

	IImage* converted = driver->createImage(ECF_A8R8G8B8, blank);
	// Red survives the trip through 5-6-5 exactly, since full and empty channels expand back to
	// 255 and 0.
	EXPECT_EQ(argb(converted, 3, 1), 0xFFFF0000u);
	IImage* part = driver->createImage(converted, core::position2d<s32>(2, 0), core::dimension2d<s32>(2, 2));
	EXPECT_EQ(part->getDimension(), core::dimension2d<s32>(2, 2));
	EXPECT_EQ(argb(part, 1, 1), 0xFFFF0000u);

	u32 pixels[2] = {0xFF00FF00, 0xFF0000FF};
	// The flags mean use this memory and do not free it. pixels is a local array, so it has to
	// outlive the image and must never be deleted by it.
	IImage* wrapped = driver->createImageFromData(ECF_A8R8G8B8, core::dimension2d<s32>(2, 1), pixels, true, false);
	EXPECT_EQ(wrapped->lock(), static_cast<void*>(pixels));
	EXPECT_EQ(argb(wrapped, 1, 0), 0xFF0000FFu);

	// Each create call hands its caller a reference, which has to be dropped once.
	for (IImage* image : {blank, converted, part, wrapped})
		image->drop();
	driver->drop();
}
