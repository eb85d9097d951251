// The game's framebuffer on real OpenGL ES 1.1 (Mesa, headless): presenting it turned into the
// window and reading it back as a screenshot. The framebuffer is painted in four coloured
// quarters of the phone's portrait screen; whatever the orientation, the window and the
// screenshot must show at each landscape point the colour of the view point the touch conversion
// of the phone sends there.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EAGLView.h"
#include "GameGlobals.h"
#include "ShellDriver.h"
#include "ShellTestUtil.h"
#include "TestSupport.h"

#include "PlatformGLES.h"
#include "PlatformScreen.h"
#include "PlatformWindow.h"

#include <SDL.h>

namespace
{

constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The colour painted at a view point: quarters of the portrait screen, top row red and green.
unsigned QuarterColour(float vx, float vy)
{
	if (vy < PHONE_VIEW_HEIGHT / 2)
		return vx < PHONE_VIEW_WIDTH / 2 ? kRed : kGreen;
	return vx < PHONE_VIEW_WIDTH / 2 ? kBlue : kWhite;
}

// The view point the phone's conversion sends to a landscape point, worked out from the
// conversion's own formulas: orientation 3 sends (x, y) to (y, 320 - x), 1 to (480 - y, x).
void ViewPointOf(int orientation, float gx, float gy, float* vx, float* vy)
{
	if (orientation == 3)
	{
		*vx = 320.0f - gy;
		*vy = gx;
	}
	else
	{
		*vx = gy;
		*vy = 480.0f - gx;
	}
}

class ScreenTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		shelltest::KeepShellValues(m_saved);
		PlatformWindowSettings settings;
		settings.headless = true;
		std::string error;
		ASSERT_TRUE(Platform_OpenWindow(settings, error)) << error;
		ASSERT_TRUE(Platform_IsHeadless());
		ASSERT_TRUE(m_view.createFramebuffer());
		PaintQuarters();
	}

	void TearDown() override
	{
		m_view.destroyFramebuffer();
		Platform_CloseWindow();
		m_saved.Restore();
	}

	// Paints the framebuffer with GL clears; GL's rows run up from the bottom of the phone.
	void PaintQuarters()
	{
		GLint framebuffer = 0;
		glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
		ASSERT_NE(framebuffer, 0) << "the view's framebuffer is bound after it is made";
		glEnable(GL_SCISSOR_TEST);
		const struct
		{
			int x, y;
			float r, g, b;
		} quarters[] = {{0, 240, 1, 0, 0}, {160, 240, 0, 1, 0}, {0, 0, 0, 0, 1}, {160, 0, 1, 1, 1}};
		for (const auto& q : quarters)
		{
			glScissor(q.x, q.y, 160, 240);
			glClearColor(q.r, q.g, q.b, 1.0f);
			glClear(GL_COLOR_BUFFER_BIT);
		}
		glDisable(GL_SCISSOR_TEST);
		ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	}

	EAGLView m_view;
	mwtest::SavedValues m_saved;
};

TEST_F(ScreenTest, ScreenshotsAreLandscapeAsThePlayerSeesThem)
{
	mwtest::TempDir dir;
	for (irr::video::E_ORTHO_ORIENTATION orientation : {irr::video::EOO_ROT270, irr::video::EOO_ROT90})
	{
		Driver_SetOrientations(nullptr, orientation);
		const std::string path = dir.file("shot" + std::to_string(orientation) + ".png");
		std::string error;
		ASSERT_TRUE(m_view.TakeScreenshot(path, error)) << error;
		shelltest::Picture picture;
		ASSERT_TRUE(shelltest::ReadPicture(path, picture));
		ASSERT_EQ(picture.width, 480);
		ASSERT_EQ(picture.height, 320);
		for (int gy = 5; gy < 320; gy += 10)
		{
			for (int gx = 5; gx < 480; gx += 10)
			{
				float vx, vy;
				ViewPointOf(orientation, gx + 0.5f, gy + 0.5f, &vx, &vy);
				ASSERT_EQ(picture.Pixel(gx, gy), QuarterColour(vx, vy))
					<< "orientation " << orientation << " at (" << gx << ", " << gy << ")";
			}
		}
	}

	// Upright (the catalogue's way), the screenshot is the portrait screen itself.
	Driver_SetOrientations(nullptr, irr::video::EOO_NONE);
	std::string error;
	ASSERT_TRUE(m_view.TakeScreenshot(dir.file("upright.png"), error)) << error;
	shelltest::Picture upright;
	ASSERT_TRUE(shelltest::ReadPicture(dir.file("upright.png"), upright));
	EXPECT_EQ(upright.width, 320);
	EXPECT_EQ(upright.height, 480);
	EXPECT_EQ(upright.Pixel(10, 10), kRed);
	EXPECT_EQ(upright.Pixel(310, 470), kWhite);

	EXPECT_FALSE(m_view.TakeScreenshot(dir.file("no/such/folder/x.png"), error));
	EXPECT_FALSE(error.empty());
}

TEST_F(ScreenTest, PresentingTurnsThePictureIntoTheWindow)
{
	int windowW, windowH;
	Platform_GetWindowSize(&windowW, &windowH);
	ASSERT_EQ(windowW, 960);
	ASSERT_EQ(windowH, 640);
	for (irr::video::E_ORTHO_ORIENTATION orientation : {irr::video::EOO_ROT270, irr::video::EOO_ROT90})
	{
		Driver_SetOrientations(nullptr, orientation);
		Platform_DrawPicture(m_view.GetFramebufferTexture(), orientation);
		std::vector<unsigned char> pixels(static_cast<size_t>(windowW) * windowH * 4);
		glReadPixels(0, 0, windowW, windowH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		Platform_ShowPicture();
		EXPECT_TRUE(Platform_IsGameContextCurrent()) << "presenting gives the context back to the game";

		for (int wy = 3; wy < windowH; wy += 20)
		{
			for (int wx = 3; wx < windowW; wx += 20)
			{
				// Window rows as read run up from the bottom.
				const unsigned char* p = &pixels[(static_cast<size_t>(windowH - 1 - wy) * windowW + wx) * 4];
				const unsigned shown = (p[0] << 16) | (p[1] << 8) | p[2];
				float vx, vy;
				ViewPointOf(orientation, (wx + 0.5f) / 2, (wy + 0.5f) / 2, &vx, &vy);
				ASSERT_EQ(shown, QuarterColour(vx, vy))
					<< "orientation " << orientation << " at window (" << wx << ", " << wy << ")";
			}
		}
	}
}

// In a window of any shape, and in full screen (a window the size of the desktop: here wide and
// 4:3 screens' shapes, within the headless surface's size), the picture keeps its 3:2
// proportions, centred between black bars.
TEST_F(ScreenTest, ThePictureKeepsItsProportionsInAnyWindowShape)
{
	const irr::video::E_ORTHO_ORIENTATION orientation = irr::video::EOO_ROT270;
	Driver_SetOrientations(nullptr, orientation);
	const int shapes[][2] = {{960, 540}, {800, 600}, {400, 600}};
	for (const auto& shape : shapes)
	{
		SDL_SetWindowSize(static_cast<SDL_Window*>(Platform_GetNativeWindow()), shape[0], shape[1]);
		int w, h;
		Platform_GetWindowSize(&w, &h);
		const PictureRect r = Platform_FitPicture(w, h, orientation);
		EXPECT_NEAR(r.width / r.height, 1.5f, 0.01f) << w << " x " << h;
		ASSERT_EQ(w, shape[0]);
		ASSERT_EQ(h, shape[1]);

		Platform_DrawPicture(m_view.GetFramebufferTexture(), orientation);
		std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
		glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		Platform_ShowPicture();
		auto shownAt = [&](int wx, int wy) {
			const unsigned char* p = &pixels[(static_cast<size_t>(h - 1 - wy) * w + wx) * 4];
			return static_cast<unsigned>((p[0] << 16) | (p[1] << 8) | p[2]);
		};
		// A bar's middle is black; the picture's corners show the quarters as they are turned.
		const int barX = r.x > 1.0f ? static_cast<int>(r.x / 2) : w / 2;
		const int barY = r.x > 1.0f ? h / 2 : static_cast<int>(r.y / 2);
		EXPECT_EQ(shownAt(barX, barY), 0u) << w << " x " << h;
		for (const float fx : {0.1f, 0.9f})
			for (const float fy : {0.1f, 0.9f})
			{
				float vx, vy;
				ViewPointOf(orientation, fx * 480.0f, fy * 320.0f, &vx, &vy);
				EXPECT_EQ(shownAt(static_cast<int>(r.x + fx * r.width), static_cast<int>(r.y + fy * r.height)),
					QuarterColour(vx, vy))
					<< w << " x " << h << " at " << fx << ", " << fy;
			}
	}
}

// The picture composed on the CPU, as a window on an X11 display is presented, is the one drawn
// through GL pixel for pixel at a whole-number scale: a framebuffer of all-different pixels shows
// any pixel taken from the wrong place. At a scale that is not whole it is refused (GL draws then),
// and in a larger window the picture sits centred with the bars left alone.
TEST_F(ScreenTest, TheComposedPictureIsTheOneGLDraws)
{
	std::vector<unsigned char> painted(320 * 480 * 4);
	for (int i = 0; i < 320 * 480; ++i)
	{
		painted[i * 4] = static_cast<unsigned char>(i);
		painted[i * 4 + 1] = static_cast<unsigned char>(i >> 8);
		painted[i * 4 + 2] = static_cast<unsigned char>(i * 7 + (i >> 16));
		painted[i * 4 + 3] = 255;
	}
	glBindTexture(GL_TEXTURE_2D, m_view.GetFramebufferTexture());
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, painted.data());
	glBindTexture(GL_TEXTURE_2D, 0);
	const std::vector<unsigned char> rgba = Platform_ReadFramebuffer(m_view.GetFramebuffer());
	ASSERT_EQ(rgba, painted);

	ShownPictureComposer composer;
	for (irr::video::E_ORTHO_ORIENTATION orientation : {irr::video::EOO_ROT270, irr::video::EOO_ROT90})
	{
		Platform_DrawPicture(m_view.GetFramebufferTexture(), orientation);
		std::vector<unsigned char> drawn(960 * 640 * 4);
		glReadPixels(0, 0, 960, 640, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
		Platform_ShowPicture();

		std::vector<std::uint32_t> composed(960 * 640, 0xDEADBEEF);
		ASSERT_TRUE(composer.Compose(rgba.data(), 320, 480, orientation, composed.data(), 960, 640, 960));
		for (int wy = 0; wy < 640; ++wy)
			for (int wx = 0; wx < 960; ++wx)
			{
				const unsigned char* p = &drawn[(static_cast<size_t>(639 - wy) * 960 + wx) * 4];
				const std::uint32_t gl = (p[0] << 16) | (p[1] << 8) | p[2];
				ASSERT_EQ(composed[static_cast<size_t>(wy) * 960 + wx], gl)
					<< "orientation " << orientation << " at window (" << wx << ", " << wy << ")";
			}

		// A taller window: the picture centred at twice its size, the bars above and below as they were.
		std::vector<std::uint32_t> framed(1024 * 700, 0x123456);
		ASSERT_TRUE(composer.Compose(rgba.data(), 320, 480, orientation, framed.data(), 960, 700, 1024));
		EXPECT_EQ(framed[static_cast<size_t>(29) * 1024 + 500], 0x123456u) << "the bar above";
		EXPECT_EQ(framed[static_cast<size_t>(30) * 1024], composed[0]);
		EXPECT_EQ(framed[static_cast<size_t>(669) * 1024 + 959], composed[static_cast<size_t>(639) * 960 + 959]);
		EXPECT_EQ(framed[static_cast<size_t>(100) * 1024 + 960], 0x123456u) << "past the row's end";
		EXPECT_EQ(framed[static_cast<size_t>(670) * 1024 + 500], 0x123456u) << "the bar below";
	}

	// Upright in a landscape window the scale is 4/3: not whole, refused, nothing written.
	std::vector<std::uint32_t> untouched(960 * 640, 7);
	EXPECT_FALSE(composer.Compose(rgba.data(), 320, 480, irr::video::EOO_NONE, untouched.data(), 960, 640, 960));
	EXPECT_EQ(untouched, std::vector<std::uint32_t>(960 * 640, 7));
	EXPECT_FALSE(composer.Compose(rgba.data(), 320, 480, irr::video::EOO_ROT270, untouched.data(), 700, 500, 700))
		<< "a scale of 1.46";
}

GLint Integer(GLenum name)
{
	GLint value = -1;
	glGetIntegerv(name, &value);
	return value;
}

GLint ColourAttachment(GLenum what)
{
	GLint value = -1;
	oes::glGetFramebufferAttachmentParameterivOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, what, &value);
	return value;
}

TEST_F(ScreenTest, TheFramebufferIsThePhonesPortraitScreenWithDepth)
{
	// A colour texture (presenting draws it) and a 16-bit depth, no stencil: the one kind of
	// offscreen framebuffer, which the drawing tests draw into too.
	EXPECT_EQ(ColourAttachment(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES), GL_TEXTURE);
	EXPECT_EQ(ColourAttachment(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_OES),
		static_cast<GLint>(m_view.GetFramebufferTexture()));
	EXPECT_EQ(Integer(GL_DEPTH_BITS), 16);
	EXPECT_EQ(Integer(GL_STENCIL_BITS), 0);
	EXPECT_EQ(Integer(GL_RED_BITS), 8);
	EXPECT_EQ(Integer(GL_ALPHA_BITS), 8);
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], 320);
	EXPECT_EQ(viewport[3], 480);

	// Made anew (as on a resize), the framebuffer is complete again and still draws.
	m_view.destroyFramebuffer();
	EXPECT_EQ(m_view.GetFramebufferTexture(), 0u);
	ASSERT_TRUE(m_view.createFramebuffer());
	EXPECT_NE(m_view.GetFramebufferTexture(), 0u);
}

// The same kind with a stencil (for stencil shadows): the depth grows to 24 bits beside it. It
// reads back as drawn, and the framebuffer bound before is bound again after the read.
TEST_F(ScreenTest, AFramebufferWithAStencilReadsBackAsDrawn)
{
	const GLint viewFramebuffer = Integer(GL_FRAMEBUFFER_BINDING_OES);
	PlatformFramebuffer stencilled;
	ASSERT_TRUE(Platform_CreateFramebuffer(8, 4, true, stencilled));
	EXPECT_EQ(ColourAttachment(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES), GL_TEXTURE);
	EXPECT_EQ(Integer(GL_DEPTH_BITS), 24);
	EXPECT_EQ(Integer(GL_STENCIL_BITS), 8);
	glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(viewFramebuffer));

	const std::vector<unsigned char> rgba = Platform_ReadFramebuffer(stencilled);
	ASSERT_EQ(rgba.size(), 8u * 4u * 4u);
	for (size_t i = 0; i < rgba.size(); i += 4)
		ASSERT_EQ(rgba[i + 1], 255) << i / 4;
	EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_OES), viewFramebuffer);

	Platform_DestroyFramebuffer(stencilled);
	EXPECT_EQ(stencilled.framebuffer, 0u);
	EXPECT_FALSE(Platform_CreateFramebuffer(0, 4, false, stencilled)) << "no framebuffer without pixels";
}

} // namespace
