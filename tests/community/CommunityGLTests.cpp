// The client's pictures and 2D passes drawn through OpenGL ES 1.1 on Mesa and read back: a
// paletted region lands turned onto the portrait viewport with its transparent colour left out,
// the same with the palette expanded on the CPU; the other orientation, full-frame and scaled
// fills, PNG textures, and sprites sharing one picture through the cache.

#include "CGLImage.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "CommunityAssets.h"
#include "CommunityTestUtil.h"
#include "GLSurface.h"
#include "PngWriter.h"
#include "PlatformPictures.h"
#include "TSLivePhotoPicker.h"
#include "TSLiveResFile.h"
#include "TSLiveState.h"
#include "TSLiveStream.h"

#include <fstream>
#include <memory>

using namespace tslive;

namespace
{

class ClientGL : public mwtest::GLSurfaceTest
{
protected:
	ClientGL() : GLSurfaceTest(320, 480) {}

	void SetUp() override
	{
		GLSurfaceTest::SetUp();
		TSLSetResourcePath(dir.path());
		Client() = ClientContext();
		tslSetOrientation(0);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	void TearDown() override
	{
		CGLImage::SetPaletteUpload(CGLImage::PaletteUpload::Auto);
		tslSetOrientation(0);
		Client() = ClientContext();
		GLSurfaceTest::TearDown();
	}

	//! The pixel at landscape frame point (x, y), held landscape left.
	unsigned At(int x, int y) const { return Pixel(319 - y, x); }

	// A 64 x 32 4-bit picture: left half red, right half green, a transparent 8 x 8 hole at the
	// top left of the green half, and a full blue (0x001F) 8 x 8 square at the bottom left.
	static bundle::Bytes TestPicture()
	{
		bundle::IndexedPicture p(64, 32, 16);
		p.palette[1] = bundle::Rgb565(255, 0, 0);
		p.palette[2] = bundle::Rgb565(0, 255, 0);
		p.palette[3] = bundle::Rgb565(0, 0, 255);
		p.Fill(0, 0, 32, 32, 1);
		p.Fill(32, 0, 64, 32, 2);
		p.Fill(32, 0, 40, 8, 0);
		p.Fill(0, 24, 8, 32, 3);
		return bundle::WriteGtx(p);
	}

	mwtest::TempDir dir;
};

TEST_F(ClientGL, PalettedRegionReadBack)
{
	for (auto mode : {CGLImage::PaletteUpload::Auto, CGLImage::PaletteUpload::ExpandOnCpu})
	{
		CGLImage::SetPaletteUpload(mode);
		if (mode == CGLImage::PaletteUpload::Auto)
		{
			EXPECT_TRUE(CGLImage::DriverHasPalettedTextures()) << "Mesa takes paletted textures as they are";
		}
		const bundle::Bytes gtx = TestPicture();
		CTSLiveMemoryStream stream(gtx.data(), static_cast<int>(gtx.size()));
		CGLImage image(stream, false);
		ASSERT_FALSE(image.IsNull());
		EXPECT_EQ(image.GetPitch(), 32);
		EXPECT_EQ(image.GetBitsPerPixel(), 4);
		ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

		glClear(GL_COLOR_BUFFER_BIT);
		CTSLiveGraphicsGL g;
		g.BeginDraw2D(320, 480);
		g.DrawRegion(&image, 24, 0, 24, 16, 0, 100, 50, 0);
		g.EndDraw2D();
		const bool cpu = mode == CGLImage::PaletteUpload::ExpandOnCpu;
		EXPECT_EQ(At(100, 50), 0xFF0000u) << cpu;         // source column 24: red
		EXPECT_EQ(At(107, 65), 0xFF0000u) << cpu;
		EXPECT_EQ(At(108, 50), 0x000000u) << cpu;         // the transparent hole
		EXPECT_EQ(At(115, 57), 0x000000u) << cpu;
		EXPECT_EQ(At(116, 50), 0x00FF00u) << cpu;         // green beyond the hole
		EXPECT_EQ(At(108, 58), 0x00FF00u) << cpu;
		EXPECT_EQ(At(124, 50), 0x000000u) << cpu;         // nothing past the region
		EXPECT_EQ(At(100, 66), 0x000000u) << cpu;
		EXPECT_EQ(CountPixels(0xFF0000) + CountPixels(0x00FF00), 24u * 16 - 64) << cpu;

		// Blue moves up a bit into the RGB5A1 entry (0x001F becomes 0x003F): full blue stays full.
		glClear(GL_COLOR_BUFFER_BIT);
		g.BeginDraw2D(320, 480);
		g.DrawRegion(&image, 0, 24, 8, 8, 0, 200, 100, 0);
		g.EndDraw2D();
		EXPECT_EQ(At(200, 100), 0x0000FFu) << cpu;
		EXPECT_EQ(At(207, 107), 0x0000FFu) << cpu;
		EXPECT_EQ(CountPixels(0x0000FF), 64u) << cpu;
	}
}

TEST_F(ClientGL, OrientationsFillsAndScale)
{
	CTSLiveGraphicsGL g;
	g.BeginDraw2D(320, 480);
	g.m_color = 0xFFFFFFFF;
	g.FillRect(0, 0, 1, 1);
	g.EndDraw2D();
	// The frame's top-left corner is shown at the view's top right.
	EXPECT_EQ(Pixel(319, 0), 0xFFFFFFu);
	EXPECT_EQ(CountPixels(0xFFFFFF), 1u);

	glClear(GL_COLOR_BUFFER_BIT);
	tslSetOrientation(1);
	g.BeginDraw2D(320, 480);
	g.m_color = 0xFFFFFFFF;
	g.FillRect(0, 0, 1, 1);
	g.EndDraw2D();
	EXPECT_EQ(Pixel(0, 479), 0xFFFFFFu); // half a turn more
	tslSetOrientation(0);

	glClear(GL_COLOR_BUFFER_BIT);
	g.BeginDraw2D(320, 480);
	g.ResetClip();
	g.m_color = 0xFF0000FF;
	g.FillRect(0, 0, 480, 320);
	g.EndDraw2D();
	EXPECT_EQ(CountPixels(0x0000FF), 320u * 480);

	glClear(GL_COLOR_BUFFER_BIT);
	g.BeginDraw2D(320, 480);
	g.BeginScale(0.5f, 0.5f, 240, 160);
	g.m_color = 0xFF00FF00;
	g.FillRect(0, 0, 480, 320);
	g.EndScale();
	g.EndDraw2D();
	EXPECT_EQ(CountPixels(0x00FF00), 160u * 240);
	EXPECT_EQ(At(120, 80), 0x00FF00u);
	EXPECT_EQ(At(119, 80), 0x000000u);
	EXPECT_EQ(At(359, 239), 0x00FF00u);
	EXPECT_EQ(At(360, 239), 0x000000u);
	EXPECT_EQ(g.GetClipRight(), 480);

	// A veil: half-transparent grey over what is drawn; every pass leaves the matrix stacks as
	// they were.
	GLint depth = 0;
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	EXPECT_EQ(depth, 1);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ClientGL, PngTexturesAndImageLifetimes)
{
	struct Case
	{
		int w, h, side;
	} const cases[] = {{100, 40, 128}, {20, 20, 64}, {64, 65, 128}};
	for (const Case& c : cases)
	{
		bundle::Canvas canvas(c.w, c.h);
		canvas.FillRect(0, 0, c.w, c.h, 0xFFFF0000);
		const std::vector<unsigned char> png = bundle::EncodePng(canvas);
		CGLImage image(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size()));
		EXPECT_FALSE(image.IsNull());
		EXPECT_NE(image.GetTexture(), 0u);
		EXPECT_EQ(image.GetWidth(), c.side);
		EXPECT_EQ(image.GetPitch(), c.side * 4);
	}
	CGLImage junk("not a picture", 13);
	EXPECT_FALSE(junk.IsNull());
	EXPECT_EQ(junk.GetTexture(), 0u);
	EXPECT_EQ(junk.GetWidth(), 0);
	CGLImage empty;
	EXPECT_TRUE(empty.IsNull());

	// A ".gtx" of an unknown format, of a side that is no power of two, or cut short gives a
	// null picture without a texture.
	bundle::Bytes gtx = TestPicture();
	for (int damage = 0; damage < 3; ++damage)
	{
		bundle::Bytes bad = gtx;
		if (damage == 0)
			bad[0] = 0x42;
		else if (damage == 1)
			bad[4] = 63;
		else
			bad.resize(bad.size() - 1);
		CTSLiveMemoryStream stream(bad.data(), static_cast<int>(bad.size()));
		CGLImage image(stream, true);
		EXPECT_TRUE(image.IsNull()) << damage;
		EXPECT_EQ(image.GetTexture(), 0u) << damage;
	}
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ClientGL, FontsShareTheirPictureAndDrawText)
{
	// The bundle's font pack, read through the resource manager.
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_font.pak").c_str()));
	CTSLiveResourceManager manager;
	manager.AddResFile(&pack);
	CTSLiveImageCache cache;
	Client().resources = &manager;
	Client().images = &cache;

	auto first = std::make_unique<CTSLiveFont>();
	auto second = std::make_unique<CTSLiveFont>();
	first->Load("font1", "font");
	second->Load("font2", "font");
	EXPECT_EQ(cache.GetCount(), 1);
	EXPECT_TRUE(first->GetSprite()->OwnsImage());
	EXPECT_FALSE(second->GetSprite()->OwnsImage());
	EXPECT_EQ(first->GetSprite()->GetImage(), second->GetSprite()->GetImage());
	ASSERT_NE(first->GetSprite()->GetImage(), nullptr);
	EXPECT_EQ(first->GetCharHeight(), 11);

	CTSLiveGraphicsGL g;
	g.BeginDraw2D(320, 480);
	second->m_color = 0xFFFFFF00;
	second->DrawString(&g, "HI", 10, 10, 0);
	g.EndDraw2D();
	EXPECT_GT(CountPixels(0xFFFF00), 10u);
	EXPECT_EQ(CountPixels(0xFFFF00) + CountPixels(0x000000), 320u * 480);

	// The creator goes first: its picture leaves the cache with it.
	first.reset();
	EXPECT_EQ(cache.GetCount(), 0);
}


// Draws on a GL graphics object and nothing else: no fonts, sprites or screens.
class DrawOnlyHandler : public TSLiveStateHandler
{
public:
	bool PushTSLiveState(TSLiveState*) override { return false; }
	bool PopTSLiveState(bool) override { return false; }
	TSLiveState* GetCurState() override { return nullptr; }
	void TerminateGame() override {}
	void ClearScreen() override {}
	CTSLiveFont* GetFont(int) override { return nullptr; }
	CTSLiveGraphics* GetGraphics() override { return &graphics; }
	CTSLiveASprite* GetASprite(int) override { return nullptr; }
	void DrawButton(const _TouchRect&) override {}
	void DrawImage(CTSLiveImage* image, int x, int y, int anchor) override { graphics.DrawImage(image, x, y, anchor); }
	TSLiveState* GetChatState() override { return nullptr; }
	void QueueDisconnect() override {}
	bool QueueInvitation(TSLiveState*, const char*, const char*, const char*) override { return false; }
	CTSLiveGraphicsGL graphics;
};

TEST_F(ClientGL, ThePhotoPickerShowsThePictureFittedIntoItsPreviewSquare)
{
	// 360 x 90 yellow: fitted to 180 x 45, centred on (240, 155).
	PlatformPicture p;
	p.width = 360;
	p.height = 90;
	for (int i = 0; i < p.width * p.height; ++i)
		p.rgba.insert(p.rgba.end(), {255, 255, 0, 255});
	std::vector<std::uint8_t> png;
	ASSERT_TRUE(Platform_EncodePNG(p, png));
	std::ofstream(dir.file("wide.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
	TSLivePhotoPicker picker(dir.path());
	ASSERT_EQ(picker.Count(), 1);
	DrawOnlyHandler handler;
	handler.graphics.BeginDraw2D(320, 480);
	picker.Paint(&handler);
	handler.graphics.EndDraw2D();
	EXPECT_EQ(At(240, 155), 0xFFFF00u);
	EXPECT_EQ(At(152, 134), 0xFFFF00u);
	EXPECT_EQ(At(327, 175), 0xFFFF00u);
	EXPECT_EQ(At(240, 125), 0x202020u); // the backdrop above it
	EXPECT_EQ(At(145, 155), 0x202020u);
	// The filtered edge may blend a little: all but the border row and column are the picture.
	EXPECT_GE(CountPixels(0xFFFF00), 178u * 43);
	EXPECT_LE(CountPixels(0xFFFF00), 180u * 45);
}

} // namespace
