#pragma once

#include <irrlicht/dimension2d.h>
#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>

#include "IReferenceCounted.h"
#include "SColor.h"

namespace irr
{
namespace video
{

//! A picture in memory: pixels of one colour format, row after row. Images are what the loaders
//! make from files and what textures are made from.
class IImage : public virtual IReferenceCounted
{
public:
	//! The pixels; unlock() when done.
	virtual void* lock() = 0;
	virtual void unlock() = 0;

	virtual const core::dimension2d<s32>& getDimension() const = 0;
	virtual u32 getBitsPerPixel() const = 0;
	virtual u32 getBytesPerPixel() const = 0;
	virtual u32 getImageDataSizeInBytes() const = 0;
	virtual u32 getImageDataSizeInPixels() const = 0;

	//! The pixel at (x, y); transparent black outside the image.
	virtual SColor getPixel(u32 x, u32 y) const = 0;
	//! Sets the pixel at (x, y); nothing outside the image.
	virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;

	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual u32 getRedMask() const = 0;
	virtual u32 getGreenMask() const = 0;
	virtual u32 getBlueMask() const = 0;
	virtual u32 getAlphaMask() const = 0;
	//! Bytes per row.
	virtual u32 getPitch() const = 0;

	//! Copies the image scaled into raw memory of the given size and format (pitch 0: tight rows).
	virtual void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
		u32 pitch = 0) = 0;
	//! Copies the image scaled into another image, converting the format.
	virtual void copyToScaling(IImage* target) = 0;
	//! Copies the whole image into another at pos.
	virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) = 0;
	//! Copies an area into another image at pos, clipped to clipRect when given.
	virtual void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0) = 0;
	//! Copies an area blended by its alpha and modulated by color.
	virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
		const SColor& color, const core::rect<s32>* clipRect = 0) = 0;
	//! Sets every pixel.
	virtual void fill(const SColor& color) = 0;
};

} // end namespace video
} // end namespace irr
