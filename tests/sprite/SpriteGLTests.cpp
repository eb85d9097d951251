// Sprites drawn through OpenGL ES on Mesa and read back: a picture of four coloured quarters
// painted with every flag, inside a frame, with transparency, and the bundle's pad sprite.

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "GraphicsGLFixture.h"
#include "PngWriter.h"
#include "RenderFX.h"
#include "SpriteWriter.h"
#include "WavWriter.h"

#include <functional>
#include <string>
#include <vector>

using namespace irr;

namespace
{

// Quarters of the test picture: top-left, top-right, bottom-right, bottom-left.
constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The design screen (1280 x 720) shown at half size.
class SpriteGL : public mwtest::GraphicsGLFixture
{
protected:
	SpriteGL() : GraphicsGLFixture(640, 360) {}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (!HasFatalFailure())
			WriteQuarters();
	}

	void TearDown() override
	{
		sprite.reset(); // its textures go while the driver is there
		GraphicsGLFixture::TearDown();
	}

	// "quarters.bsprite": module 0 is the whole 64 x 64 picture as 80 x 80 units; frame 0 holds
	// it at (0, 0); frame 1 holds it rotated at (0, 0).
	void WriteQuarters()
	{
		bundle::Canvas picture(64, 64);
		picture.FillRect(0, 0, 32, 32, 0xFFFF0000);
		picture.FillRect(32, 0, 64, 32, 0xFF00FF00);
		picture.FillRect(32, 32, 64, 64, 0xFF0000FF);
		picture.FillRect(0, 32, 32, 64, 0xFFFFFF00);
		ASSERT_TRUE(bundle::WriteBytes(App.file("quarters.png"), bundle::EncodePng(picture)));

		bundle::SpriteDef def;
		def.images = {"quarters.png"};
		def.modules = {{0, 0.0f, 0.0f, 1.0f, 1.0f, 80, 80, u""}};
		def.frames.resize(2);
		def.frames[0].fmodules = {{0, 0, 0, 0}};
		def.frames[1].fmodules = {{0, 0, 0, bundle::SPRITE_ROTATE_90}};
		bundle::FitFrameBoxes(def);
		ASSERT_TRUE(bundle::WriteBytes(App.file("quarters.bsprite"), bundle::EncodeSprite(def)));
		sprite = Singleton<ASpriteManager>::GetSingletonPtr()->CreateASprite("q", "quarters.bsprite", true);
		ASSERT_TRUE(sprite);
	}

	//! Clears to black, runs paint in an interface pass and finishes the frame.
	void Draw(const std::function<void()>& paint)
	{
		Frame([&] {
			Gfx->StartUIRender();
			paint();
			Gfx->EndUIRender();
		});
	}

	//! The pixel at design-screen point (x, y), as 0xRRGGBB.
	u32 At(int x, int y) const { return Pixel(x / 2, y / 2); }

	//! The colours at the centres of the four quarters of the 80 x 80 unit box at (x, y).
	std::vector<u32> Quarters(int x, int y) const
	{
		return {At(x + 20, y + 20), At(x + 60, y + 20), At(x + 60, y + 60), At(x + 20, y + 60)};
	}

	ASpritePtr sprite;
};

TEST_F(SpriteGL, FlagsMirrorAndTurnThePicture)
{
	const int FX = ASprite::FLAG_FLIP_X, FY = ASprite::FLAG_FLIP_Y, ROT = ASprite::FLAG_ROTATE_90;
	const struct
	{
		int flags;
		std::vector<u32> quarters; // top-left, top-right, bottom-right, bottom-left
	} cases[] = {
		{0, {kRed, kGreen, kBlue, kYellow}},
		{FX, {kGreen, kRed, kYellow, kBlue}},
		{FY, {kYellow, kBlue, kGreen, kRed}},
		{FX | FY, {kBlue, kYellow, kRed, kGreen}},
		// A quarter turn clockwise.
		{ROT, {kYellow, kRed, kGreen, kBlue}},
		{FX | ROT, {kBlue, kGreen, kRed, kYellow}},
	};
	for (const auto& c : cases)
	{
		Draw([&] { sprite->PaintModule(0, 400.0f, 200.0f, c.flags); });
		EXPECT_EQ(Quarters(400, 200), c.quarters) << "flags " << c.flags;
		EXPECT_EQ(At(390, 190), 0u) << "nothing outside the quad";
		EXPECT_EQ(At(490, 290), 0u);
	}
}

TEST_F(SpriteGL, AFrameComposesItsModulesFlagsWithTheCallers)
{
	// Frame 1 holds the picture rotated; drawn flipped in x the module's flips toggle: it shows
	// flipped in y and rotated, mirrored to the left of the frame origin.
	Draw([&] { sprite->PaintFrame(1, 600.0f, 200.0f, ASprite::FLAG_FLIP_X); });
	EXPECT_EQ(Quarters(520, 200), (std::vector<u32>{kRed, kYellow, kBlue, kGreen}));
	EXPECT_EQ(At(620, 240), 0u);
}

TEST_F(SpriteGL, AlphaFadesTheQuadOverWhatIsBehind)
{
	RenderFX rfx;
	rfx.m_alpha = 0.5f;
	Draw([&] { sprite->PaintModule(0, 400.0f, 200.0f, 0, nullptr, nullptr, &rfx); });
	const u32 red = At(420, 220) >> 16;
	EXPECT_NEAR(static_cast<int>(red), 127, 3);
	EXPECT_EQ(At(420, 220) & 0xFFFF, 0u);
}

TEST_F(SpriteGL, ThePadsSpriteDrawsOnTheLowerLeftOfTheScreen)
{
	AnimObject2D pad;
	ASSERT_TRUE(pad.Load("data/2d/stick_buttons.bsprite", true));
	Draw([&] { pad.PaintFrame(6, 96.0f, 0.0f, 0); });
	// The stick base around (72, 242) of the 480 x 320 screen: 96 + 72 x 2.25 across, 242 x 2.25
	// down; nothing far from it.
	EXPECT_NE(At(96 + 162, 545), 0u);
	EXPECT_EQ(At(900, 100), 0u);
	EXPECT_EQ(At(96 + 162, 300), 0u);
}

} // namespace
