/*
 * Opens a headless window with an offscreen framebuffer for each test and reads drawn pixels back
 * with glReadPixels, which takes them from whatever framebuffer is bound at that moment.
 */
#include "GLSurface.h"

#include "PlatformWindow.h"

#include <string>

namespace mwtest
{

void GLSurfaceTest::SetUp()
{
	PlatformWindowSettings settings;
	settings.headless = true;
	settings.width = Width;
	settings.height = Height;
	std::string error;
	ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
	ASSERT_TRUE(Platform_CreateFramebuffer(Width, Height, Stencil, Target));
}

void GLSurfaceTest::TearDown()
{
	// Goes before the window closes, since deleting GL objects needs the context.
	Platform_DestroyFramebuffer(Target);
	Platform_CloseWindow();
}

unsigned GLSurfaceTest::Pixel(int x, int y) const
{
	// GL's row 0 is the bottom: with Height 320, y 0 reads row 319. The shift drops alpha, so
	// 0x112233FF gives 0x112233.
	return PixelRGBA(x, Height - 1 - y) >> 8;
}

unsigned GLSurfaceTest::PixelRGBA(int x, int y) const
{
	GLubyte p[4] = {0, 0, 0, 0};
	glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return static_cast<unsigned>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

unsigned GLSurfaceTest::CountPixels(unsigned rgb) const
{
	const std::vector<unsigned char> p = ReadRGBA();
	unsigned count = 0;
	// Steps one RGBA pixel at a time; alpha is not compared.
	for (size_t i = 0; i < p.size(); i += 4)
		if (static_cast<unsigned>(p[i] << 16 | p[i + 1] << 8 | p[i + 2]) == rgb)
			++count;
	return count;
}

std::vector<unsigned char> GLSurfaceTest::ReadRGBA() const
{
	std::vector<unsigned char> rgba(static_cast<size_t>(Width) * Height * 4);
	// Rows of Width * 4 bytes then get no padding; an alignment of 8 would pad a 5-pixel row from
	// 20 to 24 bytes and overrun the vector.
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	return rgba;
}

} // namespace mwtest
