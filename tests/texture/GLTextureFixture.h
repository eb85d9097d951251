#pragma once

// The GL texture suite's fixture: the shared GL surface (support/GLSurface.h) and the OpenGL ES
// driver over it. Textures are read back by attaching them to a framebuffer of their own.

#include "COpenGLESDriver.h"
#include "COpenGLESTexture.h"
#include "GLSurface.h"
#include "IFileSystem.h"
#include "SIrrCreationParameters.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace gltexturetest
{

using namespace irr;
using namespace irr::video;

//! The OpenGL ES driver with switches for the features textures and render targets ask about.
class TestESDriver : public COpenGLESDriver
{
public:
	TestESDriver(const SIrrlichtCreationParameters& params, io::IFileSystem* fs) : COpenGLESDriver(params, fs) {}

	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override
	{
		if (feature == EVDF_TEXTURE_NPOT && !NonPowerOfTwo)
			return false;
		if (feature == EVDF_MIP_MAP_AUTO_UPDATE && !AutomaticMipMaps)
			return false;
		if (feature == EVDF_FRAMEBUFFER_OBJECT && !FramebufferObjects)
			return false;
		return COpenGLESDriver::queryFeature(feature);
	}

	bool NonPowerOfTwo = true;
	bool AutomaticMipMaps = true;
	bool FramebufferObjects = true;
};

//! Bytes red, green, blue, alpha as 0xRRGGBBAA.
inline u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r << 24 | g << 16 | b << 8 | a; }

class GLTextureFixture : public mwtest::GLSurfaceTest
{
protected:
	static constexpr s32 Size = 32;

	GLTextureFixture() : GLSurfaceTest(Size, Size) {}
	void SetUp() override;
	void TearDown() override;

	//! The pixels of a texture level, rows from the first uploaded one, as 0xRRGGBBAA; empty
	//! when the level cannot be attached to a framebuffer.
	std::vector<u32> ReadTexture(GLuint texture, s32 width, s32 height, GLint level = 0) const;
	//! A texture parameter of a GL texture (the binding of the active unit is kept).
	GLint TexParameter(GLuint texture, GLenum name) const;

	io::IFileSystem* FileSystem = nullptr;
	TestESDriver* Driver = nullptr;
};

//! A GL enum or integer state.
GLint GetInt(GLenum name);

} // namespace gltexturetest
