#pragma once

// The one base of the drawing suites: the shell's headless window with its OpenGL ES 1.1 context
// (Mesa through SDL's offscreen driver) and an offscreen framebuffer of the game's own kind
// (Platform_CreateFramebuffer: a colour texture and a 16-bit depth) of a chosen size, bound for
// drawing and read back. Suites put their driver, device or scene on top.

#include "PlatformGLES.h"

#include <gtest/gtest.h>

#include <vector>

namespace mwtest
{

class GLSurfaceTest : public ::testing::Test
{
protected:
	//! A framebuffer of width x height pixels; with a stencil (the stencil-shadow tests) its depth
	//! is 24 bits with an 8-bit stencil.
	GLSurfaceTest(int width, int height, bool stencil = false) : Width(width), Height(height), Stencil(stencil) {}

	//! Opens the window and makes and binds the framebuffer; a failure fails the test.
	void SetUp() override;
	//! Deletes the framebuffer and closes the window.
	void TearDown() override;

	//! The framebuffer pixel at (x, y), y counted down from the top, as 0xRRGGBB.
	unsigned Pixel(int x, int y) const;
	//! The framebuffer pixel at (x, y), y counted up from the bottom as GL counts, as 0xRRGGBBAA.
	unsigned PixelRGBA(int x, int y) const;
	//! The number of pixels of exactly this colour (0xRRGGBB).
	unsigned CountPixels(unsigned rgb) const;
	//! Every pixel as RGBA rows from the bottom.
	std::vector<unsigned char> ReadRGBA() const;

	const int Width;
	const int Height;
	const bool Stencil;
	PlatformFramebuffer Target;
};

} // namespace mwtest
