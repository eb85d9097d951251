#pragma once

#include "CCommonGLTexture.h"

namespace irr
{
namespace video
{
class COpenGLESDriver;

//! The texture class of the OpenGL ES driver: a CCommonGLTexture that reports the driver's own
//! type (so the driver accepts it) and its colour format from its GL formats.
class COpenGLESTexture : public CCommonGLTexture
{
public:
	//! From an image.
	COpenGLESTexture(IImage* image, const c8* name, COpenGLESDriver* driver);
	//! From a BTEX file; isValid() is false for any other content.
	COpenGLESTexture(io::IReadFile* file, const c8* name, COpenGLESDriver* driver);
	//! A render target of the size.
	COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver, bool depthAsTexture);

	//! 10, the type the OpenGL ES driver answers.
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES; }
	//! R5G6B5, R8G8B8, A1R5G5B5, A8R8G8B8 or 8-bit alpha by the GL formats; ECF_UNKNOWN for the
	//! rest (compressed, 4-4-4-4 and luminance textures).
	ECOLOR_FORMAT getColorFormat() const override;
};

} // end namespace video
} // end namespace irr
