/*
 * Keeps a block of pixels and copies, scales, converts, blends and fills it. Each constructor
 * first lets initData settle format, size and pitch, and then takes over the caller's block or has
 * allocate make one, so the block must match what initData accepted. The area copies share
 * clipBlit, which works out the visible rows and hands each to a callback that converts or blends
 * it. Conversion between formats is left to CColorConverter.
 */
#include "CImage.h"

#include "CColorConverter.h"
#include "irrAlloc.h"
#include "os.h"

#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// The largest pixel block an image may have: offsets stay within 31 bits.
const u64 MaxImageBytes = 0x7FFFFFFFull;
} // namespace

// The caller's block is adopted only when the size was accepted. An owned block of a refused size
// is freed at once if deleteMemory is set, since the image turns empty and nothing would refer to
// that block later.
CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
	bool deleteMemory)
	: Data(0), Format(format), BytesPerPixel(0), Pitch(0), DeleteMemory(true)
{
	setDebugName("CImage");
	const bool fits = initData(format, size);
	if (ownForeignMemory && fits)
	{
		Data = static_cast<u8*>(data);
		DeleteMemory = deleteMemory;
		// With no block to adopt, the image makes its own, and allocate sets DeleteMemory back to
		// true whatever the caller passed.
		if (!Data)
			allocate();
		return;
	}
	if (ownForeignMemory && data && deleteMemory)
		delete[] static_cast<u8*>(data);
	allocate();
	if (data && fits)
		std::memcpy(Data, data, getImageDataSizeInBytes());
}

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
	: Data(0), Format(format), BytesPerPixel(0), Pitch(0), DeleteMemory(true)
{
	setDebugName("CImage");
	// The result can be ignored: a refused size has already become 0 x 0, so allocate then makes
	// an empty block.
	initData(format, size);
	allocate();
}

CImage::CImage(ECOLOR_FORMAT format, IImage* imageToConvert)
	: Data(0), Format(format), BytesPerPixel(0), Pitch(0), DeleteMemory(true)
{
	setDebugName("CImage");
	initData(format, imageToConvert ? imageToConvert->getDimension() : core::dimension2d<s32>(0, 0));
	allocate();
	if (!imageToConvert || !getImageDataSizeInBytes())
		return;

	// Rows are converted one at a time because the source's pitch may differ from this image's.
	const u8* source = static_cast<const u8*>(imageToConvert->lock());
	if (source)
		for (s32 y = 0; y < Size.Height; ++y)
			CColorConverter::convert_viaFormat(source + y * imageToConvert->getPitch(),
				imageToConvert->getColorFormat(), Size.Width, Data + y * Pitch, Format);
	imageToConvert->unlock();
}

CImage::CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
	: Data(0), Format(imageToCopy ? imageToCopy->getColorFormat() : ECF_A8R8G8B8), BytesPerPixel(0), Pitch(0),
	  DeleteMemory(true)
{
	setDebugName("CImage");
	initData(Format, size);
	allocate();
	if (!imageToCopy || !getImageDataSizeInBytes())
		return;

	// Copy the area into this image's origin: a blit from the source's area at pos.
	const core::rect<s32> area(pos, Size);
	const core::dimension2d<s32>& sourceSize = imageToCopy->getDimension();
	// Clip the area to the source, in source coordinates. For pos (-2, 0), size 4 x 4 and an 8 x 8
	// source, left is 0 and right is 2; those two columns land at 0 - (-2) = 2, so columns 0 and 1
	// stay cleared.
	const s32 left = core::max_(area.UpperLeftCorner.X, 0);
	const s32 top = core::max_(area.UpperLeftCorner.Y, 0);
	const s32 right = core::min_(area.LowerRightCorner.X, sourceSize.Width);
	const s32 bottom = core::min_(area.LowerRightCorner.Y, sourceSize.Height);
	const u8* source = static_cast<const u8*>(imageToCopy->lock());
	if (source && right > left && bottom > top)
		for (s32 y = top; y < bottom; ++y)
			std::memcpy(Data + (y - pos.Y) * Pitch + (left - pos.X) * BytesPerPixel,
				source + y * imageToCopy->getPitch() + left * BytesPerPixel,
				static_cast<size_t>(right - left) * BytesPerPixel);
	imageToCopy->unlock();
}

CImage::~CImage()
{
	// An adopted block whose deletion was declined stays with the caller.
	if (DeleteMemory)
		delete[] Data;
}

bool CImage::initData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
	Format = format;
	BytesPerPixel = getBitsPerPixelFromFormat(format) / 8;
	Size.Width = core::max_(size.Width, 0);
	Size.Height = core::max_(size.Height, 0);
	// The product is taken in 64 bits because 65536 x 65536 x 4 would wrap to 0 in 32 bits and
	// pass the check. An image of 32768 x 16384 at 4 bytes needs 2147483648 bytes, one more than
	// the limit, and is refused.
	const u64 bytes = static_cast<u64>(Size.Width) * BytesPerPixel * static_cast<u64>(Size.Height);
	if (bytes > MaxImageBytes)
	{
		os::Printer::log("Image too large, made empty", ELL_ERROR);
		Size = core::dimension2d<s32>(0, 0);
		Pitch = 0;
		return false;
	}
	Pitch = static_cast<u32>(Size.Width) * BytesPerPixel;
	return true;
}

// Overwrites Data without freeing what it pointed to, so it must run only while the image owns no
// block, and after initData has set the size.
void CImage::allocate()
{
	// The engine's allocator hands out cleared blocks.
	Data = new (EMH_DEFAULT) u8[getImageDataSizeInBytes()];
	DeleteMemory = true;
}

// Coordinates outside the image read as colour 0. A negative value passed in becomes a huge
// unsigned one and fails the same test.
SColor CImage::getPixel(u32 x, u32 y) const
{
	if (x >= static_cast<u32>(Size.Width) || y >= static_cast<u32>(Size.Height) || !BytesPerPixel)
		return SColor(0);
	return SColor(CColorConverter::readPixel(Data + y * Pitch + x * BytesPerPixel, Format));
}

// Writes outside the image are dropped silently, under the same test as getPixel.
void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
	if (x >= static_cast<u32>(Size.Width) || y >= static_cast<u32>(Size.Height) || !BytesPerPixel)
		return;
	CColorConverter::writePixel(Data + y * Pitch + x * BytesPerPixel, Format, color.toARGB());
}

// The masks apply to a pixel taken as one number, so R8G8B8A8 has red in its top byte. Formats
// without the channel, such as A8 here, give 0.
u32 CImage::getRedMask() const
{
	switch (Format)
	{
	case ECF_A1R5G5B5: return 0x7C00;
	case ECF_R5G6B5: return 0xF800;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8: return 0x00FF0000;
	case ECF_R8G8B8A8: return 0xFF000000;
	default: return 0;
	}
}

u32 CImage::getGreenMask() const
{
	switch (Format)
	{
	case ECF_A1R5G5B5: return 0x03E0;
	case ECF_R5G6B5: return 0x07E0;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8: return 0x0000FF00;
	case ECF_R8G8B8A8: return 0x00FF0000;
	default: return 0;
	}
}

u32 CImage::getBlueMask() const
{
	switch (Format)
	{
	case ECF_A1R5G5B5:
	case ECF_R5G6B5: return 0x001F;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8: return 0x000000FF;
	case ECF_R8G8B8A8: return 0x0000FF00;
	default: return 0;
	}
}

// R8G8B8A8 keeps alpha in its lowest byte, where A8 has its only one; R5G6B5 and R8G8B8 have no
// alpha and give 0.
u32 CImage::getAlphaMask() const
{
	switch (Format)
	{
	case ECF_A1R5G5B5: return 0x8000;
	case ECF_A8R8G8B8: return 0xFF000000;
	case ECF_R8G8B8A8:
	case ECF_A8: return 0x000000FF;
	default: return 0;
	}
}

void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
	const u32 targetBytes = getBitsPerPixelFromFormat(format) / 8;
	if (!target || width <= 0 || height <= 0 || !targetBytes || !getImageDataSizeInBytes())
		return;
	// A pitch of 0 stands for tightly packed target rows.
	if (!pitch)
		pitch = static_cast<u32>(width) * targetBytes;
	u8* out = static_cast<u8*>(target);

	// Equal size and format needs no conversion. Copying by rows respects the target's pitch and
	// leaves padding bytes at the end of its rows untouched.
	if (format == Format && width == Size.Width && height == Size.Height)
	{
		for (s32 y = 0; y < height; ++y)
			std::memcpy(out + y * pitch, Data + y * Pitch, Pitch);
		return;
	}

	// Nearest pixel, in integer steps so no rounding can reach past the last row or column.
	for (s32 y = 0; y < height; ++y)
	{
		// Scaling 2 rows to 5 takes source rows 0, 0, 0, 1, 1. As y stays below height, the
		// quotient stays below Size.Height, and the 64-bit product cannot overflow.
		const u32 sy = static_cast<u32>(static_cast<u64>(y) * Size.Height / height);
		const u8* row = Data + sy * Pitch;
		u8* dest = out + static_cast<u64>(y) * pitch;
		for (s32 x = 0; x < width; ++x, dest += targetBytes)
		{
			const u32 sx = static_cast<u32>(static_cast<u64>(x) * Size.Width / width);
			CColorConverter::convert_viaFormat(row + sx * BytesPerPixel, Format, 1, dest, format);
		}
	}
}

void CImage::copyToScaling(IImage* target)
{
	if (!target)
		return;
	const core::dimension2d<s32>& size = target->getDimension();
	// A null pointer from lock is caught by the overload called here, so unlock still follows.
	copyToScaling(target->lock(), size.Width, size.Height, target->getColorFormat(), target->getPitch());
	target->unlock();
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
	copyTo(target, pos, core::rect<s32>(core::position2d<s32>(0, 0), Size));
}

// Clips in two steps: the requested area against this image, then its landing place against the
// target and the optional clip rectangle. What is cut off at the left or top in the first step
// moves the landing place by the same amount, so the remaining pixels keep their positions.
template <class F>
void CImage::clipBlit(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
	const core::rect<s32>* clipRect, F fn)
{
	if (!target || !getImageDataSizeInBytes())
		return;

	// The source area within this image, and where it lands in the target.
	core::rect<s32> source = sourceRect;
	source.clipAgainst(core::rect<s32>(core::position2d<s32>(0, 0), Size));
	core::rect<s32> dest(pos.X + source.UpperLeftCorner.X - sourceRect.UpperLeftCorner.X,
		pos.Y + source.UpperLeftCorner.Y - sourceRect.UpperLeftCorner.Y, 0, 0);
	dest.LowerRightCorner = dest.UpperLeftCorner + source.getSize();

	core::rect<s32> bounds(core::position2d<s32>(0, 0), target->getDimension());
	if (clipRect)
		bounds.clipAgainst(*clipRect);
	core::rect<s32> visible = dest;
	visible.clipAgainst(bounds);
	if (!visible.isValid() || visible.getWidth() <= 0 || visible.getHeight() <= 0)
		return;

	// Carry the second cut back to the source. Copying an 8 x 8 image to pos (-3, 0) of an 8 x 8
	// target leaves columns 0 to 4 visible, so sx is 0 + 0 - (-3) = 3 and count is 5.
	const s32 sx = source.UpperLeftCorner.X + visible.UpperLeftCorner.X - dest.UpperLeftCorner.X;
	const s32 sy = source.UpperLeftCorner.Y + visible.UpperLeftCorner.Y - dest.UpperLeftCorner.Y;
	for (s32 row = 0; row < visible.getHeight(); ++row)
		fn(sx, sy + row, visible.UpperLeftCorner.X, visible.UpperLeftCorner.Y + row, visible.getWidth());
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
	const core::rect<s32>* clipRect)
{
	// The target is locked before clipping because the callback writes through this pointer; after
	// a null lock the method returns without calling unlock.
	u8* out = target ? static_cast<u8*>(target->lock()) : 0;
	if (!out)
		return;
	const u32 targetBytes = target->getBytesPerPixel();
	const u32 targetPitch = target->getPitch();
	const ECOLOR_FORMAT targetFormat = target->getColorFormat();
	clipBlit(target, pos, sourceRect, clipRect, [&](s32 sx, s32 sy, s32 tx, s32 ty, s32 count) {
		CColorConverter::convert_viaFormat(Data + sy * Pitch + sx * BytesPerPixel, Format, count,
			out + ty * targetPitch + tx * targetBytes, targetFormat);
	});
	target->unlock();
}

// Reads both pixels as 32-bit values with alpha in the top byte, blends them there and writes the
// result in the target's format, so the two formats may differ.
void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
	const SColor& color, const core::rect<s32>* clipRect)
{
	u8* out = target ? static_cast<u8*>(target->lock()) : 0;
	if (!out)
		return;
	const u32 targetBytes = target->getBytesPerPixel();
	const u32 targetPitch = target->getPitch();
	const ECOLOR_FORMAT targetFormat = target->getColorFormat();
	const u32 modulate = color.toARGB();

	auto channel = [](u32 c, u32 shift) { return (c >> shift) & 0xFF; };
	clipBlit(target, pos, sourceRect, clipRect, [&](s32 sx, s32 sy, s32 tx, s32 ty, s32 count) {
		const u8* in = Data + sy * Pitch + sx * BytesPerPixel;
		u8* dest = out + ty * targetPitch + tx * targetBytes;
		for (s32 i = 0; i < count; ++i, in += BytesPerPixel, dest += targetBytes)
		{
			const u32 s = CColorConverter::readPixel(in, Format);
			const u32 d = CColorConverter::readPixel(dest, targetFormat);
			// Source channels times the colour, then "over" the target by the source alpha.
			u32 result = 0;
			// The pixel's alpha is scaled by the colour's alpha: 255 with 128 gives 128. A source
			// channel of 200 over a target channel of 100 then becomes (200 * 128 + 100 * 127) /
			// 255 = 150. The two weights add up to 255, so no channel can spill into its
			// neighbour.
			const u32 alpha = channel(s, 24) * channel(modulate, 24) / 255;
			for (u32 shift = 0; shift < 24; shift += 8)
			{
				const u32 src = channel(s, shift) * channel(modulate, shift) / 255;
				result |= ((src * alpha + channel(d, shift) * (255 - alpha)) / 255) << shift;
			}
			// The target's alpha fills part of what the source leaves open, so the sum cannot pass
			// 255.
			result |= (alpha + channel(d, 24) * (255 - alpha) / 255) << 24;
			CColorConverter::writePixel(dest, targetFormat, result);
		}
	});
	target->unlock();
}

void CImage::fill(const SColor& color)
{
	// An empty image has no room even for the first pixel written below.
	const u32 bytes = getImageDataSizeInBytes();
	if (!bytes)
		return;
	// Only the first pixel goes through the converter; the rest are byte copies of it. For five
	// 3-byte pixels the copies are 3, 6 and then the last 3 bytes, and source and destination
	// never overlap.
	CColorConverter::writePixel(Data, Format, color.toARGB());
	// Double the filled part until the block is full.
	for (u32 done = BytesPerPixel; done < bytes; done *= 2)
		std::memcpy(Data + done, Data, core::min_(done, bytes - done));
}

} // end namespace video
} // end namespace irr
