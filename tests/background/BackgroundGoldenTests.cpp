// The bundle's sample level background drawn by the OpenGL ES driver as the level draws it (a
// world pass around the camera centre, the game's portrait framebuffer shown in landscape), with
// a sprite painted under every combination of its flags and as nested frames, at three camera
// positions in three different blocks. The three landscape pictures, one under the other, must
// match the stored picture within a small tolerance; run with MW_REGENERATE_GOLDEN=1 to store a
// new picture after a deliberate change. A few pixels are also checked by meaning, so a picture
// stored upside down or mirrored cannot pass.

#include "ASprite.h"
#include "ASpriteManager.h"
#include "BCLevelSceneNode.h"
#include "Game.h"
#include "GraphicsGLFixture.h"
#include "GSLevel.h"
#include "LevelBackgroundAssets.h"
#include "PngWriter.h"
#include "SpriteWriter.h"
#include "WavWriter.h"

#include "IImage.h"
#include "IReadFile.h"

#include "PlatformImage.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace irr;

namespace
{

const char* const GoldenName = "tests/background/golden/background.png";
// A pixel counts as different when a channel differs by more than this.
const int ChannelTolerance = 24;
// The share of pixels that may differ (edges rasterised a little differently by another Mesa).
const double DifferingShare = 0.01;

// Quarters of the sprite's picture: top-left, top-right, bottom-right, bottom-left.
constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
// The sprite's module in world units.
constexpr int kModule = 64;

struct SCameraPosition
{
	float x, y;
};
// Blocks are 1080 x 720: columns 0, 1, 1 and rows 2, 1, 2.
const SCameraPosition kCameras[] = {{700.0f, 1650.0f}, {1150.0f, 1420.0f}, {1700.0f, 1600.0f}};

class BackgroundGolden : public mwtest::GraphicsGLFixture
{
protected:
	// The game's own framebuffer: portrait 320 x 480, shown turned as landscape 480 x 320.
	BackgroundGolden() : GraphicsGLFixture(320, 480, video::EOO_ROT270) {}

	void SetUp() override
	{
		GraphicsGLFixture::SetUp();
		if (HasFatalFailure())
			return;
		WriteFlagSprite();
		Level = new GSLevel();
		Game::m_Curlevel = Level;
		Node = new (EMH_DEFAULT) BCLevelSceneNode(Smgr->getRootSceneNode(), Smgr, -1, Level);
		Node->drop();
		ASSERT_TRUE(Node->LoadLevelData("data/levels/scrapTown/scrapTown_bg.bin")) << Node->GetLoadError();
	}

	void TearDown() override
	{
		Sprite.reset();
		if (Node)
			Node->remove();
		Game::m_Curlevel = nullptr;
		delete Level;
		GraphicsGLFixture::TearDown();
	}

	// "flags.bsprite": module 0 is a 32 x 32 picture of four coloured quarters shown 64 units
	// wide; frame 0 holds it; frame 1 holds frame 0 mirrored in x and turned, and the module
	// beside it; frame 2 holds frame 1 mirrored in y.
	void WriteFlagSprite()
	{
		bundle::Canvas picture(32, 32);
		picture.FillRect(0, 0, 16, 16, 0xFFFF0000);
		picture.FillRect(16, 0, 32, 16, 0xFF00FF00);
		picture.FillRect(16, 16, 32, 32, 0xFF0000FF);
		picture.FillRect(0, 16, 16, 32, 0xFFFFFF00);
		ASSERT_TRUE(bundle::WriteBytes(App.file("flags.png"), bundle::EncodePng(picture)));

		bundle::SpriteDef def;
		def.images = {"flags.png"};
		def.modules = {{0, 0.0f, 0.0f, 1.0f, 1.0f, kModule, kModule, u""}};
		def.frames.resize(3);
		def.frames[0].fmodules = {{0, 0, 0, 0}};
		def.frames[1].fmodules = {{0, 0, 0, bundle::SPRITE_NESTED_FRAME | bundle::SPRITE_FLIP_X | bundle::SPRITE_ROTATE_90},
			{0, 70, 0, 0}};
		def.frames[2].fmodules = {{1, 0, 0, bundle::SPRITE_NESTED_FRAME | bundle::SPRITE_FLIP_Y}};
		bundle::FitFrameBoxes(def);
		ASSERT_TRUE(bundle::WriteBytes(App.file("flags.bsprite"), bundle::EncodeSprite(def)));
		Sprite = Singleton<ASpriteManager>::GetSingletonPtr()->CreateASprite("flags", "flags.bsprite", true);
		ASSERT_TRUE(Sprite);
	}

	// Where the sprites go around a camera centre (world units, y down).
	static float SpriteX(const SCameraPosition& c, int i) { return c.x - 470.0f + i * 110.0f; }
	static float ModuleRowY(const SCameraPosition& c) { return c.y - 330.0f; }
	static float FrameRowY(const SCameraPosition& c) { return c.y - 180.0f; }

	//! One level frame: a world pass around the camera centre drawing the background, then the
	//! sprites: the module under flags 0 to 7, then the nested frames.
	void DrawLevel(const SCameraPosition& c)
	{
		Level->m_camera.m_x = c.x;
		Level->m_camera.m_y = c.y;
		Frame([&] {
			Gfx->Start2DRender(static_cast<float>(static_cast<int>(c.x)), static_cast<float>(-static_cast<int>(c.y)));
			Node->render(0);
			for (int flags = 0; flags < 8; ++flags)
				Sprite->PaintModule(0, SpriteX(c, flags), ModuleRowY(c), flags);
			const int frames[4][2] = {{1, 0}, {1, ASprite::FLAG_FLIP_X}, {2, 0}, {2, ASprite::FLAG_ROTATE_90}};
			for (int i = 0; i < 4; ++i)
				Sprite->PaintFrame(frames[i][0], SpriteX(c, 2 * i) + 20.0f, FrameRowY(c), frames[i][1]);
			Gfx->End2DRender();
		});
	}

	//! The landscape picture's pixel at a world point seen from camera centre c, as 0xRRGGBB.
	static u32 At(const std::vector<unsigned char>& rgb, s32 width, const SCameraPosition& c, float x, float y)
	{
		const float scale = 480.0f / 1080.0f;
		const s32 px = static_cast<s32>(240.0f + (x - c.x) * scale);
		const s32 py = static_cast<s32>(160.0f + (y - c.y) * scale);
		const unsigned char* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
		return (p[0] << 16) | (p[1] << 8) | p[2];
	}

	static std::vector<u32> Quarters(const std::vector<unsigned char>& rgb, s32 width, const SCameraPosition& c, float x,
		float y)
	{
		const float q = kModule / 4.0f, h = 3.0f * kModule / 4.0f;
		return {At(rgb, width, c, x + q, y + q), At(rgb, width, c, x + h, y + q), At(rgb, width, c, x + h, y + h),
			At(rgb, width, c, x + q, y + h)};
	}

	GSLevel* Level = nullptr;
	BCLevelSceneNode* Node = nullptr;
	ASpritePtr Sprite;
};

TEST_F(BackgroundGolden, TheSampleBackgroundAndSpriteFlagsDrawAsStored)
{
	std::vector<unsigned char> actual;
	s32 width = 0, height = 0;
	for (const SCameraPosition& c : kCameras)
	{
		DrawLevel(c);
		EXPECT_EQ(Node->GetCurrentBlock(), Node->GetScreenBlockIndex(c.x, c.y));
		const std::vector<unsigned char> picture = ReadDisplayRGB(width, height);
		ASSERT_EQ(width, 480);
		ASSERT_EQ(height, 320);

		// By meaning: the sky above the heaps is empty, the ground lies at the bottom, and the
		// sprite shows its quarters in place, mirrored and turned as its flags say.
		EXPECT_EQ(At(picture, width, c, c.x, c.y - 355.0f), 0u) << "nothing above the heaps";
		if (c.y + 360.0f > bundle::kScrapTownGroundTop + 40.0f)
		{
			EXPECT_NE(At(picture, width, c, c.x + 30.0f, c.y + 350.0f), 0u) << "the ground at the bottom";
		}
		EXPECT_EQ(Quarters(picture, width, c, SpriteX(c, 0), ModuleRowY(c)),
			(std::vector<u32>{kRed, kGreen, kBlue, kYellow}));
		EXPECT_EQ(Quarters(picture, width, c, SpriteX(c, ASprite::FLAG_FLIP_X), ModuleRowY(c)),
			(std::vector<u32>{kGreen, kRed, kYellow, kBlue}));
		EXPECT_EQ(Quarters(picture, width, c, SpriteX(c, ASprite::FLAG_FLIP_Y), ModuleRowY(c)),
			(std::vector<u32>{kYellow, kBlue, kGreen, kRed}));
		EXPECT_EQ(Quarters(picture, width, c, SpriteX(c, ASprite::FLAG_ROTATE_90), ModuleRowY(c)),
			(std::vector<u32>{kYellow, kRed, kGreen, kBlue}));
		actual.insert(actual.end(), picture.begin(), picture.end());
	}
	height *= static_cast<s32>(sizeof(kCameras) / sizeof(kCameras[0]));

	const std::string golden = mwtest::SourceDir() + GoldenName;
	const char* regenerate = std::getenv("MW_REGENERATE_GOLDEN");
	if (regenerate && std::string(regenerate) == "1")
	{
		std::string error;
		ASSERT_TRUE(Platform_WritePNG(golden, actual.data(), width, height, error)) << error;
		GTEST_SKIP() << "stored a new " << golden;
	}

	io::IReadFile* file = Device->getFileSystem()->createAndOpenFile(golden.c_str());
	ASSERT_NE(file, nullptr) << golden << " is missing; run with MW_REGENERATE_GOLDEN=1";
	video::IImage* expected = Driver->createImageFromFile(file);
	file->drop();
	ASSERT_NE(expected, nullptr) << golden << " is no picture";
	ASSERT_EQ(expected->getDimension(), core::dimension2d<s32>(width, height));
	u32 differing = 0;
	for (s32 y = 0; y < height; ++y)
		for (s32 x = 0; x < width; ++x)
		{
			const video::SColor e = expected->getPixel(x, y);
			const unsigned char* a = &actual[(static_cast<size_t>(y) * width + x) * 3];
			const int d = std::max({std::abs(int(a[0]) - int(e.getRed())), std::abs(int(a[1]) - int(e.getGreen())),
				std::abs(int(a[2]) - int(e.getBlue()))});
			if (d > ChannelTolerance)
				++differing;
		}
	expected->drop();
	if (differing > DifferingShare * width * height)
	{
		const std::string saved = std::string(::testing::TempDir()) + "background_actual.png";
		std::string error;
		Platform_WritePNG(saved, actual.data(), width, height, error);
		ADD_FAILURE() << differing << " pixels differ from " << golden << "; this run's picture is " << saved;
	}
}

} // namespace
