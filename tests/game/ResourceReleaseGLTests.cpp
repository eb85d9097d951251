// The shared caches emptied between screens, through OpenGL ES on Mesa: the driver forgets every
// texture it lists, so their memory goes; a sprite still held across (a HUD's or a menu's picture)
// keeps drawing its own picture; fonts and sprites asked for afterwards load their pictures anew
// and draw as before.

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "CAttachActorManager.h"
#include "Font.h"
#include "FontManager.h"
#include "Game.h"
#include "GraphicsGLFixture.h"
#include "PngWriter.h"
#include "SafeDelete.h"
#include "SpriteWriter.h"
#include "WavWriter.h"

#include "ITexture.h"

#include <functional>
#include <memory>
#include <vector>

using namespace irr;

namespace
{

// The design screen (1280 x 720) shown at half size.
class ResourceReleaseGL : public mwtest::GraphicsGLFixture
{
protected:
	ResourceReleaseGL() : GraphicsGLFixture(640, 360) {}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (HasFatalFailure())
			return;
		// "halves.bsprite": one 80 x 80 unit module of a 32 x 32 picture, red above green.
		bundle::Canvas picture(32, 32);
		picture.FillRect(0, 0, 32, 16, 0xFFFF0000);
		picture.FillRect(0, 16, 32, 32, 0xFF00FF00);
		ASSERT_TRUE(bundle::WriteBytes(App.file("halves.png"), bundle::EncodePng(picture)));
		bundle::SpriteDef def;
		def.images = {"halves.png"};
		def.modules = {{0, 0.0f, 0.0f, 1.0f, 1.0f, 80, 80, u""}};
		def.frames.resize(1);
		def.frames[0].fmodules = {{0, 0, 0, 0}};
		bundle::FitFrameBoxes(def);
		ASSERT_TRUE(bundle::WriteBytes(App.file("halves.bsprite"), bundle::EncodeSprite(def)));
	}

	void TearDown() override
	{
		// What holds textures goes while the driver is there.
		held.reset();
		again.reset();
		SAFE_DELETE(Singleton<CAttachActorManager>::msSingleton);
		GraphicsGLFixture::TearDown();
	}

	//! Clears to black, runs paint in an interface pass and finishes the frame; the picture.
	std::vector<unsigned char> Draw(const std::function<void()>& paint)
	{
		Frame([&] {
			Gfx->StartUIRender();
			paint();
			Gfx->EndUIRender();
		});
		return ReadRGBA();
	}

	//! The pixel at design-screen point (x, y), as 0xRRGGBB.
	u32 At(int x, int y) const { return Pixel(x / 2, y / 2); }

	std::vector<unsigned char> DrawHalves(AnimObject2D& object)
	{
		return Draw([&] { object.PaintFrame(0, 200.0f, 200.0f, 0); });
	}

	std::vector<unsigned char> DrawText(FontManager::FontType type)
	{
		Font* font = Singleton<FontManager>::GetSingletonPtr()->GetFont(type);
		EXPECT_NE(font, nullptr);
		return Draw([&] {
			if (font)
				font->DrawText(L"LEVEL 12", 640.0f, 300.0f, Font::ALIGN_CENTER);
		});
	}

	std::unique_ptr<AnimObject2D> held;
	std::unique_ptr<AnimObject2D> again;
};

TEST_F(ResourceReleaseGL, TheDriverForgetsItsTexturesWhileHeldPicturesStillDraw)
{
	held.reset(new AnimObject2D());
	ASSERT_TRUE(held->Load("halves.bsprite", true));
	const std::vector<unsigned char> halves = DrawHalves(*held);
	EXPECT_EQ(At(240, 220), 0xFF0000u);
	EXPECT_EQ(At(240, 260), 0x00FF00u);
	const std::vector<unsigned char> text = DrawText(FontManager::FONT_M);
	const std::vector<unsigned char> title = DrawText(FontManager::FONT_T);
	video::ITexture* picture = held->GetASpritePtr()->GetTex(0);
	ASSERT_NE(picture, nullptr);
	ASSERT_GT(Driver->getTextureCount(), 1u);

	Game::ReleaseAllResource();

	EXPECT_EQ(Driver->getTextureCount(), 0u);
	EXPECT_EQ(Singleton<ASpriteManager>::GetSingletonPtr()->GetASpriteCount(), 0);
	EXPECT_EQ(Singleton<FontManager>::GetSingletonPtr()->PeekFont(FontManager::FONT_M), nullptr);

	// The held sprite keeps its own texture: the same picture, not loaded again.
	EXPECT_EQ(held->GetASpritePtr()->GetTex(0), picture);
	EXPECT_EQ(DrawHalves(*held), halves);
	EXPECT_EQ(Driver->getTextureCount(), 0u);

	// Fonts and sprites asked for now load their pictures anew and draw as before.
	EXPECT_EQ(DrawText(FontManager::FONT_M), text);
	EXPECT_EQ(DrawText(FontManager::FONT_T), title);
	again.reset(new AnimObject2D());
	ASSERT_TRUE(again->Load("halves.bsprite", true));
	EXPECT_EQ(DrawHalves(*again), halves);
	EXPECT_GT(Driver->getTextureCount(), 1u);

	// The held sprite's texture lives as long as the sprite, then goes.
	picture->grab();
	held.reset();
	EXPECT_EQ(picture->getReferenceCount(), 1);
	picture->drop();
}

} // namespace
