/*
 * Sets up an OpenGL ES driver over the shared GL surface for each test and reads textures and
 * state back from GL itself. SetUp makes the surface, the file system and the driver in that
 * order, and TearDown lets them go in reverse, so the driver is dropped while the surface still
 * exists. The readers bind what they need for a moment and then restore the earlier binding, so
 * tests can use them between checks of the bindings.
 */
#include "GLTextureFixture.h"

#include "CIrrFactory.h"
#include "irrAlloc.h"

namespace gltexturetest
{

void GLTextureFixture::SetUp()
{
	GLSurfaceTest::SetUp();
	// A fatal failure in the base only returns from the base, so it has to be asked for here.
	if (HasFatalFailure())
		return;
	SIrrlichtCreationParameters params;
	params.WindowSize = core::dimension2d<s32>(Width, Height);
	FileSystem = CIrrFactory::getInstance()->createFileSystem();
	Driver = new (EMH_DEFAULT) TestESDriver(params, FileSystem);
	ASSERT_TRUE(Driver->initDriver(params.WindowSize, false, false));
}

void GLTextureFixture::TearDown()
{
	// Still null when SetUp stopped early.
	if (Driver)
		Driver->drop();
	Driver = nullptr;
	if (FileSystem)
		FileSystem->drop();
	FileSystem = nullptr;
	GLSurfaceTest::TearDown();
}

std::vector<u32> GLTextureFixture::ReadTexture(GLuint texture, s32 width, s32 height, GLint level) const
{
	const GLint previous = GetInt(GL_FRAMEBUFFER_BINDING_OES);
	GLuint reader = 0;
	oes::glGenFramebuffersOES(1, &reader);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, reader);
	oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, level);
	std::vector<u32> pixels;
	if (oes::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES)
	{
		std::vector<GLubyte> bytes(static_cast<size_t>(width) * height * 4);
		glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
		for (size_t i = 0; i < bytes.size(); i += 4)
			pixels.push_back(rgba(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]));
	}
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
	oes::glDeleteFramebuffersOES(1, &reader);
	return pixels;
}

GLint GLTextureFixture::TexParameter(GLuint texture, GLenum name) const
{
	const GLint previous = GetInt(GL_TEXTURE_BINDING_2D);
	glBindTexture(GL_TEXTURE_2D, texture);
	GLint value = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
	return value;
}

GLint GetInt(GLenum name)
{
	GLint value = 0;
	glGetIntegerv(name, &value);
	return value;
}

} // namespace gltexturetest
