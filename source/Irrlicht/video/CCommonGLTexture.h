#pragma once

#include <GLES/gl.h>

#include "CCommonGLDriver.h"
#include "ITexture.h"

namespace irr
{
namespace io
{
class IReadFile;
}
namespace video
{
class IImage;

//! A texture of the OpenGL ES driver: all the GL work, for a texture made from a decoded image,
//! from a BTEX texture file, or as a render target backed by a frame buffer object. The pixels
//! are uploaded once and released; a lock makes a fresh image that unlock uploads again. Every
//! constructor leaves the texture bound on the active unit as it found it, so the driver's
//! record of its units stays true.
class CCommonGLTexture : public ITexture, public IGLDriverTexture
{
public:
	//! A texture from an image (grabbed only when it already has the stored size and format).
	CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver);
	//! A texture from a BTEX file at its current position; invalid for any other content.
	CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
	//! A render target of the size (the last two flags are not read).
	CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver, bool depthAsTexture,
		bool flag1 = false, bool flag2 = false);
	~CCommonGLTexture() override;

	//! A fresh image of the texture's size (8-bit alpha for alpha textures, else A8R8G8B8); the
	//! pixels are not read back from GL. A render target's image rows are turned upside down.
	void* lock(bool readOnly = false) override;
	//! Uploads the locked image unless the lock was read-only; the image stays held.
	void unlock() override;
	//! The source's own size (not raised to a power of two).
	const core::dimension2d<s32>& getOriginalSize() const override { return ImageSize; }
	//! The held image's size while one is held, else the original size.
	const core::dimension2d<s32>& getSize() const override;
	E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }
	//! The held image's pitch; 0 when none is held.
	u32 getPitch() const override;
	//! Scales the held image down level by level and uploads each, unless GL makes the levels.
	void regenerateMipMapLevels() override;
	//! Replaces the texture with an area of the colour buffer.
	void copyPixelsFromColorBuffer(const core::rect<s32>& area) override;

	//! True when the GL texture exists.
	bool isValid() const { return TextureName != 0; }
	GLuint getOpenGLTextureName() const override { return TextureName; }
	//! Sends the dirty sampling parameters to the texture bound on the active unit.
	void updateParameters() const override;
	//! Draws into the texture from now on: its frame buffer, a view port of its size.
	void bindRTT() override;
	//! Ends drawing into the texture: the frame buffer bound before bindRTT comes back; without a
	//! frame buffer the colour buffer is copied into the texture.
	void unbindRTT() override;

	//! The storage format for an image format under the driver's texture options.
	ECOLOR_FORMAT getBestColorFormat(ECOLOR_FORMAT format) const;

	GLint getOpenGLInternalFormat() const { return InternalFormat; }
	GLenum getOpenGLPixelFormat() const { return PixelFormat; }
	GLenum getOpenGLPixelType() const { return PixelType; }
	//! Whether GL makes the mip-map levels when level 0 changes.
	bool hasAutomaticMipMapUpdate() const { return AutomaticMipmapUpdate; }
	//! The render target's frame buffer; 0 for plain textures and failed frame buffers.
	GLuint getOpenGLFrameBuffer() const { return ColorFrameBuffer; }

protected:
	//! Holds the image to upload: the given one when it fits, else a scaled or converted copy.
	void getImageData(IImage* image);
	//! Uploads the held image as level 0 (a new texture) or over the existing pixels.
	void copyTexture(bool newTexture);
	//! The GL keeps blue-first textures, so A8R8G8B8 pixels are uploaded without reordering.
	bool bgraTexture() const;

	core::dimension2d<s32> ImageSize;
	CCommonGLDriver* Driver;
	IImage* Image = 0;
	GLuint TextureName = 0;
	GLint InternalFormat = GL_RGBA;
	//! GL_BGRA (the engine's A8R8G8B8 byte order) until set otherwise.
	GLenum PixelFormat = 0x80E1;
	GLenum PixelType = GL_UNSIGNED_BYTE;
	GLuint ColorFrameBuffer = 0;
	GLuint DepthRenderBuffer = 0;
	GLuint StencilRenderBuffer = 0;
	bool AutomaticMipmapUpdate = false;
	bool DepthAsTexture = false;
	bool ReadOnlyLock = false;
	//! The frame buffer that was bound when bindRTT ran.
	GLint PreviousFrameBuffer = 0;
};

//! True when the bound frame buffer is complete; otherwise logs why and "FBO error".
bool checkFBOStatus(CCommonGLDriver* driver);

//! Uploads one level of pixels as stored by the engine, rows read tightly packed. A8R8G8B8 pixels
//! (pixel format GL_BGRA, bytes blue first) go as they are when the GL takes blue-first bytes
//! (bgraTexture: GL_EXT_texture_format_BGRA8888; the level is then stored blue first too);
//! otherwise they, and A1R5G5B5 pixels always, are reordered into the layouts OpenGL ES accepts
//! first. sub replaces the pixels of an existing level from its corner, which must have been
//! uploaded with the same bgraTexture.
void uploadTextureLevel(bool sub, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
	GLenum pixelFormat, GLenum pixelType, const void* pixels, bool bgraTexture = false);

} // end namespace video
} // end namespace irr
