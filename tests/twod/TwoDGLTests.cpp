// The 2D drawing layer on OpenGL ES (Mesa, offscreen): the game's four materials with the GL state
// they leave and the pixels they make, and Graphics passes drawn into the game's portrait
// framebuffer turned as the shell turns it, read back in landscape.

#include "Game2DScene.h"
#include "GLTestUtil.h"
#include "ProcessSingletons.h"

#include "BCCOpenGLMaterialRenderer.h"
#include "BCMaterialRenderer.h"
#include "BCSceneNodeFactory.h"
#include "BCTextSceneNode.h"
#include "CApplication.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Root.h"

#include "CIrrFactory.h"
#include "ISceneManager.h"
#include "IrrlichtDevice.h"

#include <functional>

using namespace gltest;

namespace
{

// Colours as GL reads them back (0xRRGGBB) and the opaque texture colours that give them.
constexpr u32 kGreen = 0x00FF00;
constexpr u32 kRed = 0xFF0000;
const SColor kGreenTexel(0xFF00FF00);
const SColor kRedTexel(0xFFFF0000);

// Public, so the cases of a table can draw through it.
class TwoD : public PortraitFixture
{
public:
	void SetUp() override
	{
		PortraitFixture::SetUp();
		ASSERT_NE(Driver, nullptr);
		SIrrlichtCreationParameters params;
		params.DriverType = EDT_NULL;
		Device = createDeviceEx(params);
		ASSERT_NE(Device, nullptr);
		Smgr = CIrrFactory::getInstance()->createSceneManager(Driver, Device->getFileSystem(), 0, 0);

		// As the shell and start-up leave things: the display turned by orientation 3, the game's
		// materials and factories registered, the text layer from factory 1, Graphics.
		Driver->setOrientation3D(EOO_ROT270);
		Driver->setOrthoOrientation(EOO_ROT270);
		Root* root = Root::GetSingletonPtr();
		root->m_device = Device;
		root->m_driver = Driver;
		root->RegisterSceneManager(Smgr);
		RendererCount = Driver->getMaterialRendererCount();
		ASSERT_TRUE(InitVideoDriver(Driver));
		Scene2D.Attach(Smgr);
		App = Scene2D.App;
		Gfx = Scene2D.Gfx;

		Driver->beginScene();
		ClearBlack();
	}

	void TearDown() override
	{
		if (Driver)
			Driver->endScene();
		Scene2D.Detach();
		ReleaseAllSingleton();
		for (ITexture* t : Textures)
			t->drop();
		if (Smgr)
			Smgr->drop();
		if (Device)
			Device->drop();
		if (Driver)
			Driver->disableTextures(0);
		PortraitFixture::TearDown();
	}

	ITexture* Texture(SColor color)
	{
		Textures.push_back(new (EMH_DEFAULT) TestGLTexture("t", {4, 4}, color));
		return Textures.back();
	}

	//! The landscape picture's pixel (x across 480, y down 320) in the portrait framebuffer:
	//! orientation 3 runs landscape x down the view and landscape y from its right edge.
	u32 Landscape(s32 x, s32 y)
	{
		Driver->flush();
		return Pixel(Width - 1 - y, x);
	}

	//! A quad of a texture painted at (x, y) with size (w, h) in the units of the open pass.
	void Paint(ITexture* texture, f32 x, f32 y, f32 w, f32 h)
	{
		const core::vector3df n(0.0f, 0.0f, -1.0f);
		const SColor white(0xFFFFFFFF);
		S3DVertex v[4] = {S3DVertex(core::vector3df(x, y, 0), n, white, core::vector2df(0, 0)),
			S3DVertex(core::vector3df(x + w, y, 0), n, white, core::vector2df(1, 0)),
			S3DVertex(core::vector3df(x + w, y + h, 0), n, white, core::vector2df(1, 1)),
			S3DVertex(core::vector3df(x, y + h, 0), n, white, core::vector2df(0, 1))};
		Gfx->RenderQuadPerspective(v, texture, 0, false);
	}

	//! A material of a type over one or two test textures, drawn over the middle of the target.
	void DrawMaterial(s32 type, ITexture* first, ITexture* second, f32 constantAlpha, SColor vertexColor)
	{
		SMaterial m = FlatMaterial(static_cast<E_MATERIAL_TYPE>(type));
		m.setTexture(0, first);
		m.setTexture(1, second);
		m.setMaterialTypeParam(3, constantAlpha);
		Driver->setMaterial(m);
		const auto v = RectVertices(-0.5f, -0.5f, 0.5f, 0.5f, vertexColor);
		const auto i = RectIndices();
		Driver->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2);
		Driver->flush();
	}

	IrrlichtDevice* Device = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	mwtest::Game2DScene Scene2D;
	CApplication* App = nullptr;
	Graphics* Gfx = nullptr;
	u32 RendererCount = 0;
	std::vector<ITexture*> Textures;
};

bool Near(u32 rgb, u32 expected, u32 tolerance = 2)
{
	for (u32 shift : {0u, 8u, 16u})
	{
		const s32 a = (rgb >> shift) & 0xFF;
		const s32 b = (expected >> shift) & 0xFF;
		if (static_cast<u32>(a > b ? a - b : b - a) > tolerance)
			return false;
	}
	return true;
}

// Materials

TEST_F(TwoD, TheGameMaterialsFollowTheBuiltInOnes)
{
	ASSERT_EQ(RendererCount, BUILT_IN_MATERIAL_TYPE_COUNT);
	ASSERT_EQ(Driver->getMaterialRendererCount(), RendererCount + 4);
	const char* names[4] = {"BC vertex alpha trans", "BC Font", "BC shoot material", "BC sunlight material"};
	for (u32 i = 0; i < 4; ++i)
	{
		IMaterialRenderer* r = Driver->getMaterialRenderer(27 + i);
		ASSERT_NE(r, nullptr);
		EXPECT_STREQ(Driver->getMaterialRendererName(27 + i), names[i]);
		EXPECT_TRUE(r->isTransparent()) << i;
		EXPECT_EQ(r->getVertexAttributeMask(), 21u) << i;
		// The driver's list holds them alone.
		EXPECT_EQ(r->getReferenceCount(), 1) << i;
	}
	EXPECT_NE(dynamic_cast<BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA*>(Driver->getMaterialRenderer(27)), nullptr);
	EXPECT_NE(dynamic_cast<BCCOpenGLMaterialRenderer_FONT*>(Driver->getMaterialRenderer(28)), nullptr);
	EXPECT_NE(dynamic_cast<BCCOpenGLMaterialRenderer_SHOOT*>(Driver->getMaterialRenderer(29)), nullptr);
	EXPECT_NE(Driver->getMaterialRenderer(29), Driver->getMaterialRenderer(30));
	EXPECT_NE(dynamic_cast<BCCOpenGLMaterialRenderer_SHOOT*>(Driver->getMaterialRenderer(30)), nullptr);
}

TEST_F(TwoD, EachGameMaterialLeavesItsGLStateAndUndoesIt)
{
	ITexture* a = Texture(SColor(0xFF808080));
	ITexture* b = Texture(SColor(0xFF808080));
	const GLint M = GL_MODULATE, T = GL_TEXTURE, PC = GL_PRIMARY_COLOR, P = GL_PREVIOUS;
	const struct
	{
		s32 Type;
		f32 ConstantAlpha;
		GLint BlendSrc, BlendDst;
		GLint Unit0RGBSrc0, Unit0RGBSrc1, Unit0AlphaSrc0, Unit0AlphaSrc1;
		GLint Unit1RGB; // 0: not checked
	} cases[] = {
		{27, 1.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, PC, T, T, PC, 0},
		{27, 0.5f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, PC, T, T, GL_CONSTANT, 0},
		{28, 1.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, T, PC, T, PC, GL_ADD},
		{29, 1.0f, GL_DST_ALPHA, GL_ONE, T, P, T, P, 0},
		{30, 1.0f, GL_DST_ALPHA, GL_ONE, T, P, T, P, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "material " << c.Type << " alpha " << c.ConstantAlpha);
		DrawMaterial(EMT_SOLID, a, 0, 1.0f, SColor(0xFFFFFFFF));
		DrawMaterial(c.Type, a, b, c.ConstantAlpha, SColor(0xFFFFFFFF));
		EXPECT_TRUE(glIsEnabled(GL_BLEND));
		EXPECT_EQ(GetInt(GL_BLEND_SRC), c.BlendSrc);
		EXPECT_EQ(GetInt(GL_BLEND_DST), c.BlendDst);
		EXPECT_EQ(TexEnv(0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
		EXPECT_EQ(TexEnv(0, GL_COMBINE_RGB), M);
		EXPECT_EQ(TexEnv(0, GL_SRC0_RGB), c.Unit0RGBSrc0);
		EXPECT_EQ(TexEnv(0, GL_SRC1_RGB), c.Unit0RGBSrc1);
		EXPECT_EQ(TexEnv(0, GL_COMBINE_ALPHA), M);
		EXPECT_EQ(TexEnv(0, GL_SRC0_ALPHA), c.Unit0AlphaSrc0);
		EXPECT_EQ(TexEnv(0, GL_SRC1_ALPHA), c.Unit0AlphaSrc1);
		if (c.ConstantAlpha < 1.0f)
		{
			glActiveTexture(GL_TEXTURE0);
			GLfloat color[4] = {0, 0, 0, 0};
			glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
			EXPECT_FLOAT_EQ(color[3], c.ConstantAlpha);
		}
		if (c.Unit1RGB)
		{
			EXPECT_EQ(TexEnv(1, GL_TEXTURE_ENV_MODE), GL_COMBINE);
			EXPECT_EQ(TexEnv(1, GL_COMBINE_RGB), c.Unit1RGB);
			EXPECT_EQ(TexEnv(1, GL_SRC0_RGB), T);
			EXPECT_EQ(TexEnv(1, GL_SRC1_RGB), P);
			EXPECT_EQ(TexEnv(1, GL_COMBINE_ALPHA), M);
		}

		// The next type takes over from a state without blending.
		DrawMaterial(EMT_SOLID, a, 0, 1.0f, SColor(0xFFFFFFFF));
		EXPECT_FALSE(glIsEnabled(GL_BLEND));
		if (c.Type >= 29)
		{
			EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_SRC_ALPHA);
			EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
		}
	}
}

TEST_F(TwoD, TheConstantAlphaReplacesTheVertexAlpha)
{
	ITexture* white = Texture(SColor(0xFFFFFFFF));
	const SColor transparentWhite(0x00FFFFFF);

	// Parameter 1: the vertex alpha applies, and this vertex is fully transparent.
	DrawMaterial(27, white, 0, 1.0f, transparentWhite);
	EXPECT_EQ(Pixel(Width / 2, Height / 2), 0x000000u);

	// Parameter 0.5: half the texture's alpha, whatever the vertex alpha.
	DrawMaterial(27, white, 0, 0.5f, transparentWhite);
	EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), 0x808080)) << std::hex << Pixel(Width / 2, Height / 2);
	// Outside the quad nothing was drawn.
	EXPECT_EQ(Pixel(2, 2), 0x000000u);
}

TEST_F(TwoD, TheFontMaterialAddsItsSecondTexture)
{
	DrawMaterial(28, Texture(SColor(0xFF404040)), Texture(SColor(0xFF202020)), 1.0f, SColor(0xFFFFFFFF));
	EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), 0x606060)) << std::hex << Pixel(Width / 2, Height / 2);
}

TEST_F(TwoD, TheShootMaterialAddsLightWhereTheTargetHasAlpha)
{
	ITexture* light = Texture(SColor(0xFF404040));
	Driver->setClearColor(SColor(0, 0x20, 0x20, 0x20));
	Driver->clearBuffers(ECBF_COLOR);
	DrawMaterial(29, light, 0, 1.0f, SColor(0xFFFFFFFF));
	EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), 0x202020)) << std::hex << Pixel(Width / 2, Height / 2);

	Driver->setClearColor(SColor(255, 0x20, 0x20, 0x20));
	Driver->clearBuffers(ECBF_COLOR);
	DrawMaterial(30, light, 0, 1.0f, SColor(0xFFFFFFFF));
	EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), 0x606060)) << std::hex << Pixel(Width / 2, Height / 2);
}

// Graphics passes, read back in landscape

TEST_F(TwoD, PassesPutRectanglesWhereTheLandscapePictureShowsThem)
{
	// The landscape picture (480 x 320) shows 1080 x 720 units: 4/9 of a pixel per unit. The
	// interface pass maps the design screen's x from 100 to 1180 onto it.
	struct SCase
	{
		const char* What;
		std::function<void(TwoD&, ITexture*)> Draw;
		s32 Left, Top, Right, Bottom; // landscape pixels, right and bottom excluded
	};
	const SCase cases[] = {
		{"interface quad",
			[](TwoD& t, ITexture* tex) {
				t.Gfx->StartUIRender();
				t.Paint(tex, 280.0f, 180.0f, 360.0f, 180.0f);
				t.Gfx->EndUIRender();
			},
			80, 80, 240, 160},
		{"interface solid rectangle",
			[](TwoD& t, ITexture*) {
				t.Gfx->StartUIRender();
				t.Gfx->Fill2DRect(core::rect<s32>(775, 540, 1090, 630), SColor(0xFF00FF00), 0.0f, false);
				t.Gfx->EndUIRender();
			},
			300, 240, 440, 280},
		{"world quad around the camera",
			[](TwoD& t, ITexture* tex) {
				t.Gfx->Start2DRender(0.0f, 0.0f);
				t.Paint(tex, -90.0f, -45.0f, 180.0f, 90.0f);
				t.Gfx->End2DRender();
			},
			200, 140, 280, 180},
		{"world quad with the camera moved",
			[](TwoD& t, ITexture* tex) {
				t.Gfx->Start2DRender(500.0f, -300.0f);
				t.Paint(tex, 455.0f, 255.0f, 90.0f, 90.0f);
				t.Gfx->End2DRender();
			},
			220, 140, 260, 180},
		{"world quad zoomed out to half",
			[](TwoD& t, ITexture* tex) {
				t.Gfx->m_worldScale = 0.5f;
				t.Gfx->Start2DRender(0.0f, 0.0f);
				t.Paint(tex, 0.0f, 0.0f, 180.0f, 90.0f);
				t.Gfx->End2DRender();
				t.Gfx->ResetWorldScale();
			},
			240, 160, 280, 180},
	};
	ITexture* green = Texture(kGreenTexel);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.What);
		ClearBlack();
		c.Draw(*this, green);
		// Just inside each corner, and just outside each side.
		EXPECT_EQ(Landscape(c.Left + 1, c.Top + 1), kGreen);
		EXPECT_EQ(Landscape(c.Right - 2, c.Top + 1), kGreen);
		EXPECT_EQ(Landscape(c.Left + 1, c.Bottom - 2), kGreen);
		EXPECT_EQ(Landscape(c.Right - 2, c.Bottom - 2), kGreen);
		const s32 midX = (c.Left + c.Right) / 2;
		const s32 midY = (c.Top + c.Bottom) / 2;
		EXPECT_EQ(Landscape(c.Left - 2, midY), 0u);
		EXPECT_EQ(Landscape(c.Right + 1, midY), 0u);
		EXPECT_EQ(Landscape(midX, c.Top - 2), 0u);
		EXPECT_EQ(Landscape(midX, c.Bottom + 1), 0u);
	}
}

TEST_F(TwoD, OnePassDrawsEachRunOfOneTextureOnceInPaintingOrder)
{
	ITexture* green = Texture(kGreenTexel);
	ITexture* red = Texture(kRedTexel);
	Driver->flush();

	// Three quads of one texture: one GL draw.
	u32 before = Driver->allDrawCalls();
	Gfx->StartUIRender();
	for (f32 x : {280.0f, 500.0f, 720.0f})
		Paint(green, x, 100.0f, 100.0f, 100.0f);
	Gfx->EndUIRender();
	Driver->flush();
	EXPECT_EQ(Driver->allDrawCalls() - before, 1u);
	EXPECT_EQ(Landscape((500 + 50 - 100) * 4 / 9, 150 * 4 / 9), kGreen);

	// Green, red over it, green again over the red: each change of texture draws what came
	// before, so the last quad ends on top.
	ClearBlack();
	Driver->flush();
	before = Driver->allDrawCalls();
	Gfx->StartUIRender();
	Paint(green, 280.0f, 400.0f, 200.0f, 200.0f);
	Paint(red, 380.0f, 400.0f, 200.0f, 200.0f);
	Paint(green, 480.0f, 400.0f, 200.0f, 200.0f);
	Gfx->EndUIRender();
	Driver->flush();
	EXPECT_EQ(Driver->allDrawCalls() - before, 3u);
	const s32 y = 500 * 4 / 9;
	EXPECT_EQ(Landscape((330 - 100) * 4 / 9, y), kGreen);
	EXPECT_EQ(Landscape((430 - 100) * 4 / 9, y), kRed);
	EXPECT_EQ(Landscape((530 - 100) * 4 / 9, y), kGreen);
	EXPECT_EQ(Landscape((630 - 100) * 4 / 9, y), kGreen);
}

} // namespace
