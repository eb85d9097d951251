/*
 * Forwards three ways of making an OpenGL ES texture to the common GL texture base, and translates
 * the GL format and pixel type held there back into an engine colour format.
 */
#include "COpenGLESTexture.h"

#include "COpenGLESDriver.h"

namespace irr
{
namespace video
{

COpenGLESTexture::COpenGLESTexture(IImage* image, const c8* name, COpenGLESDriver* driver)
	: CCommonGLTexture(image, name, driver)
{
}

COpenGLESTexture::COpenGLESTexture(io::IReadFile* file, const c8* name, COpenGLESDriver* driver)
	: CCommonGLTexture(file, name, driver)
{
}

COpenGLESTexture::COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver,
	bool depthAsTexture)
	: CCommonGLTexture(size, name, driver, depthAsTexture, false, false)
{
}

ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
	if (InternalFormat == GL_ALPHA)
		return ECF_A8;
	// The GL format alone is ambiguous: GL_RGB is R5G6B5 with 5_6_5 shorts but R8G8B8 with bytes,
	// so both fields must match.
	if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_SHORT_5_6_5)
		return ECF_R5G6B5;
	if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_BYTE)
		return ECF_R8G8B8;
	if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
		return ECF_A1R5G5B5;
	if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_BYTE)
		return ECF_A8R8G8B8;
	return ECF_UNKNOWN;
}

} // end namespace video
} // end namespace irr
