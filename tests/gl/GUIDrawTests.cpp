// The GUI environment drawn through the OpenGL ES driver and read back: panels, frames and the
// built-in font's pixels land where the elements are, scaled from the GUI's pixels.

#include "GLTestUtil.h"

#include "IGUIEnvironment.h"

using namespace gltest;

namespace
{

class GUIDraw : public GLFixture
{
protected:
	GUIDraw() : GLFixture(240, 160) {}
};

TEST_F(GUIDraw, AWindowWithAButtonAndTextIsDrawnScaledOntoTheTarget)
{
	gui::IGUIEnvironment* env = gui::createGUIEnvironment(nullptr, Driver, nullptr);
	// The GUI works in 480 x 320 pixels, drawn at half size.
	env->setScreenSize(core::dimension2d<s32>(480, 320));
	env->setTargetSize(core::dimension2d<s32>(240, 160));
	gui::IGUIWindow* window = env->addWindow(core::rect<s32>(40, 40, 240, 240), false, L"Tools", nullptr, 0);
	env->addButton(core::rect<s32>(10, 40, 150, 80), window, 2, L"BOX");

	Driver->beginScene();
	ClearBlack();
	Driver->beginScene2D();
	env->drawAll();
	Driver->endScene2D();
	Driver->flush();

	// The window's panel and its title bar, at half their GUI positions.
	const unsigned title = Pixel(110, 24);
	const unsigned panel = Pixel(110, 110);
	EXPECT_EQ(title, 0x324678u) << std::hex << title;
	EXPECT_NE(panel, 0u);
	EXPECT_NE(panel, title);
	EXPECT_EQ(Pixel(10, 10), 0u) << "outside the window nothing is drawn";

	// The button's face with dark text pixels of "BOX" inside it (target 25..95 x 40..60).
	unsigned dark = 0;
	for (int y = 40; y < 60; ++y)
		for (int x = 25; x < 95; ++x)
			dark += Pixel(x, y) == 0u ? 1u : 0u;
	EXPECT_GT(dark, 15u);
	EXPECT_LT(dark, 200u);
	// The title's white text.
	unsigned white = 0;
	for (int y = 20; y < 28; ++y)
		for (int x = 20; x < 60; ++x)
			white += Pixel(x, y) == 0xFFFFFFu ? 1u : 0u;
	EXPECT_GT(white, 10u);

	Driver->endScene();
	env->drop();
}

} // namespace
