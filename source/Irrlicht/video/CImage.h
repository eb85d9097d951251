#pragma once

#include "IImage.h"

namespace irr
{
namespace video
{

//! The engine's image: pixels of one colour format in one block, row after row with no padding
//! (pitch = width x bytes per pixel). Sizes are checked when an image is made: a negative side
//! counts as 0, and an image whose pixels would not fit in 2 GB is made empty (0 x 0).
class CImage : public IImage
{
public:
	//! An image over data of the size and format. With ownForeignMemory the image uses data
	//! itself and, when deleteMemory is set, frees it (as an array) when it goes; otherwise the
	//! pixels are copied and data stays the caller's. Null data gives cleared pixels.
	CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory = false,
		bool deleteMemory = true);
	//! A new image of the size and format with every byte 0.
	CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
	//! A copy of another image converted to the format (null gives an empty image).
	CImage(ECOLOR_FORMAT format, IImage* imageToConvert);
	//! A copy of the area of size at pos of another image, in its format; pixels outside the
	//! source stay cleared.
	CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);
	~CImage() override;

	void* lock() override { return Data; }
	void unlock() override {}

	const core::dimension2d<s32>& getDimension() const override { return Size; }
	u32 getBitsPerPixel() const override { return BytesPerPixel * 8; }
	u32 getBytesPerPixel() const override { return BytesPerPixel; }
	u32 getImageDataSizeInBytes() const override { return Pitch * static_cast<u32>(Size.Height); }
	u32 getImageDataSizeInPixels() const override { return static_cast<u32>(Size.Width) * static_cast<u32>(Size.Height); }

	SColor getPixel(u32 x, u32 y) const override;
	void setPixel(u32 x, u32 y, const SColor& color) override;

	ECOLOR_FORMAT getColorFormat() const override { return Format; }
	u32 getRedMask() const override;
	u32 getGreenMask() const override;
	u32 getBlueMask() const override;
	u32 getAlphaMask() const override;
	u32 getPitch() const override { return Pitch; }

	//! Nearest-pixel scaling; the same size and format is a plain copy. Nothing for a null
	//! target, a side below 1 or a format that is not one of the six.
	void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
		u32 pitch = 0) override;
	void copyToScaling(IImage* target) override;
	void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) override;
	void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0) override;
	//! Blends the area over the target by its alpha after multiplying every channel by color.
	void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
		const SColor& color, const core::rect<s32>* clipRect = 0) override;
	void fill(const SColor& color) override;

private:
	//! Sets the format, size, pitch and masks; false (and an empty size) when the pixels would
	//! not fit.
	bool initData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
	void allocate();

	// Calls fn(sourceX, sourceY, targetX, targetY, count) for every row of the area that lies
	// inside this image, the target and the clip rectangle.
	template <class F>
	void clipBlit(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect, F fn);

	u8* Data;
	core::dimension2d<s32> Size;
	ECOLOR_FORMAT Format;
	u32 BytesPerPixel;
	u32 Pitch;
	bool DeleteMemory;
};

} // end namespace video
} // end namespace irr
