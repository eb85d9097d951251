// Where sprites land: rectangles transformed by flags, frame-modules and animation frames placed
// under a parent's flags and scales, the corners and colours of a module's quad, and what
// painting hands to Graphics (interface pass, culling, texture choice, rotation, the level-end
// inset).

#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "RenderFX.h"

#include <irrlicht/quaternion.h>

#include <cmath>

using namespace spritetest;
using irr::core::rect;

namespace
{

constexpr int FX = ASprite::FLAG_FLIP_X;
constexpr int FY = ASprite::FLAG_FLIP_Y;
constexpr int ROT = ASprite::FLAG_ROTATE_90;

class Sample : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const Bytes bytes = bundle::EncodeSprite(SampleSprite());
		ASSERT_TRUE(sprite.LoadFromMemory("s.bsprite", bytes.data(), static_cast<irr::u32>(bytes.size())));
	}
	ASprite sprite;
};

TEST(SpriteRects, TransformByFlagsStaysNormalised)
{
	const struct
	{
		int flags;
		rect<irr::s32> out;
	} cases[] = {
		{0, {1, 2, 5, 10}},
		{FX, {-5, 2, -1, 10}},
		{FY, {1, -10, 5, -2}},
		{FX | FY, {-5, -10, -1, -2}},
		{ROT, {-10, 1, -2, 5}},
		{FX | ROT, {-10, -5, -2, -1}},
		{FY | ROT, {2, 1, 10, 5}},
	};
	for (const auto& c : cases)
	{
		rect<irr::s32> r(1, 2, 5, 10);
		ASprite::TransformRectByFlags(r, c.flags);
		EXPECT_EQ(r, c.out) << "flags " << c.flags;
		EXPECT_TRUE(r.isValid());
	}
}

TEST_F(Sample, FrameAndAnimationRectangles)
{
	EXPECT_EQ(sprite.GetFrameBoundingRect(0, FX), rect<irr::s32>(-30, 5, -10, 15));
	// The animation frame's own flip and offset, then the caller's flags.
	EXPECT_EQ(sprite.GetAnimFrameBoundingRect(2, 0, 0), rect<irr::s32>(-25, 11, -5, 21));
	EXPECT_EQ(sprite.GetAnimFrameBoundingRect(2, 0, FY), rect<irr::s32>(-25, -21, -5, -11));

	EXPECT_EQ(sprite.GetFrameRectCount(0), 2);
	EXPECT_EQ(sprite.GetFrameRectCount(3), 0);
	EXPECT_EQ(sprite.GetFrameRectCount(-1), 0);
	rect<irr::s32> r(7, 7, 8, 8);
	ASSERT_TRUE(sprite.GetFrameRect(r, 0, 1, FX));
	EXPECT_EQ(r, rect<irr::s32>(-3, 2, -1, 4));
	r = rect<irr::s32>(7, 7, 8, 8);
	EXPECT_FALSE(sprite.GetFrameRect(r, 0, 2, 0)) << "an index equal to the count";
	EXPECT_EQ(r, rect<irr::s32>(7, 7, 8, 8)) << "left untouched";

	EXPECT_EQ(sprite.GetAnimFrameRectCount(0, 0), 2);
	EXPECT_EQ(sprite.GetAnimFrameRectCount(0, 1), 0);
	EXPECT_EQ(sprite.GetAnimFrameRectCount(0, 3), 0);
	EXPECT_EQ(sprite.GetAnimFrameRectCount(3, 0), 0);
	ASSERT_TRUE(sprite.GetAnimFrameRect(r, 2, 0, 0, 0));
	EXPECT_EQ(r, rect<irr::s32>(1, 6, 5, 10));
	EXPECT_FALSE(sprite.GetAnimFrameRect(r, 2, 0, 2, 0));
	EXPECT_FALSE(sprite.GetAnimFrameRect(r, 9, 0, 0, 0));
}

TEST_F(Sample, ModulesArePlacedUnderTheParentsFlagsAndScales)
{
	RenderFX doubled;
	doubled.SetScale(2.0f, 2.0f);
	const struct
	{
		int frame, fmodule, x, y, flags;
		const RenderFX* rfx;
		int outX, outY;
	} cases[] = {
		{0, 0, 0, 0, 0, nullptr, 10, 5},
		// Mirrored about the frame origin: a module at x = 10, 20 wide, lands at -30..-10.
		{0, 0, 0, 0, FX, nullptr, -30, 5},
		{0, 0, 0, 0, FY, nullptr, 10, -15},
		{0, 0, 0, 0, ROT, nullptr, -15, 10},
		{0, 0, 0, 0, FX | ROT, nullptr, -15, -30},
		{0, 0, 0, 0, FY | ROT, nullptr, 5, 10},
		{0, 0, 100, 200, 0, &doubled, 120, 210},
		{0, 0, 100, 200, FX, &doubled, 40, 210},
		// A rotated module's box is 6 wide and 8 high.
		{1, 0, 0, 0, 0, nullptr, -4, -3},
		{1, 0, 0, 0, FX, nullptr, -2, -3},
		{1, 0, 0, 0, FY, nullptr, -4, -5},
		// A nested frame is placed by its origin.
		{2, 0, 0, 0, 0, nullptr, 100, 50},
		{2, 0, 0, 0, ROT, nullptr, -50, 100},
	};
	for (const auto& c : cases)
	{
		int x = 0, y = 0;
		sprite.GetModulePosInFrame(x, y, c.frame, c.fmodule, c.x, c.y, c.flags, c.rfx);
		EXPECT_EQ(x, c.outX) << "frame " << c.frame << " flags " << c.flags;
		EXPECT_EQ(y, c.outY) << "frame " << c.frame << " flags " << c.flags;
	}

	// Through an animation frame: frame 0 at (5, 6) flipped in x.
	int x = 0, y = 0;
	sprite.GetModulePosInAFrame(x, y, 2, 0, 0, 0, 0, 0);
	EXPECT_EQ(x, -25);
	EXPECT_EQ(y, 11);
	// The caller's flip undoes the animation frame's: the module is where it is in the frame,
	// the animation frame's offset mirrored.
	sprite.GetModulePosInAFrame(x, y, 2, 0, 0, 0, 0, FX);
	EXPECT_EQ(x, 5);
	EXPECT_EQ(y, 11);
}

TEST(SpriteDesign, TheDesignScaleEntersPlacement)
{
	bundle::SpriteDef def = SampleSprite();
	def.modules[0].desc = u"DIM_480_320";
	const Bytes bytes = bundle::EncodeSprite(def);
	ASprite sprite;
	ASSERT_TRUE(sprite.LoadFromMemory("s.bsprite", bytes.data(), static_cast<irr::u32>(bytes.size())));
	int x = 0, y = 0;
	sprite.GetModulePosInFrame(x, y, 0, 0, 100, 0, 0);
	EXPECT_EQ(x, 122) << "100 + 10 x 2.25, truncated";
	EXPECT_EQ(y, 11);

	irr::video::S3DVertex v[4];
	ASSERT_TRUE(sprite.BuildModuleQuad(0, 0.0f, 0.0f, 0, nullptr, v));
	EXPECT_FLOAT_EQ(v[2].Pos.X, 45.0f);
	EXPECT_FLOAT_EQ(v[2].Pos.Y, 22.5f);
}

// Which module corner each placement slot shows: the texture corners are 0 (left, top),
// 1 (right, top), 2 (right, bottom), 3 (left, bottom); the slots run top-left, top-right,
// bottom-right, bottom-left.
int CornerAt(const irr::video::S3DVertex& v, const ASprite::Module& m)
{
	const bool right = std::fabs(v.TCoords.X - m.uRight) < 1e-6f;
	const bool bottom = std::fabs(v.TCoords.Y - m.vBottom) < 1e-6f;
	return bottom ? (right ? 2 : 3) : (right ? 1 : 0);
}

TEST_F(Sample, FlagsTurnTheModulesCorners)
{
	const struct
	{
		int flags;
		int corners[4];
	} cases[] = {
		{0, {0, 1, 2, 3}},
		{FX, {1, 0, 3, 2}},
		{FY, {3, 2, 1, 0}},
		{FX | FY, {2, 3, 0, 1}},
		// A quarter turn clockwise on a screen whose y grows down.
		{ROT, {3, 0, 1, 2}},
		{FX | ROT, {2, 1, 0, 3}},
		{FY | ROT, {0, 3, 2, 1}},
		{FX | FY | ROT, {1, 2, 3, 0}},
	};
	const ASprite::Module m = sprite.GetModule(0);
	for (const auto& c : cases)
	{
		irr::video::S3DVertex v[4];
		ASSERT_TRUE(sprite.BuildModuleQuad(0, 100.0f, 50.0f, c.flags, nullptr, v));
		for (int s = 0; s < 4; ++s)
			EXPECT_EQ(CornerAt(v[s], m), c.corners[s]) << "flags " << c.flags << " slot " << s;
		// The slots themselves: 20 x 10, or 10 x 20 when rotated.
		const bool rotated = (c.flags & ROT) != 0;
		const float w = rotated ? 10.0f : 20.0f, h = rotated ? 20.0f : 10.0f;
		EXPECT_EQ(v[0].Pos, irr::core::vector3df(100.0f, 50.0f, 0.0f));
		EXPECT_EQ(v[1].Pos, irr::core::vector3df(100.0f + w, 50.0f, 0.0f));
		EXPECT_EQ(v[2].Pos, irr::core::vector3df(100.0f + w, 50.0f + h, 0.0f));
		EXPECT_EQ(v[3].Pos, irr::core::vector3df(100.0f, 50.0f + h, 0.0f));
		EXPECT_EQ(v[0].Normal, irr::core::vector3df(0.0f, 0.0f, -1.0f));
	}
	irr::video::S3DVertex v[4];
	EXPECT_FALSE(sprite.BuildModuleQuad(2, 0.0f, 0.0f, 0, nullptr, v)) << "a marker has no quad";
}

TEST_F(Sample, CornerColoursAlphaAndDepth)
{
	RenderFX rfx;
	rfx.SetColors(0x40112233, 0xFF445566, 0x80778899, 0x00AABBCC);
	rfx.m_depth = 7.0f;
	irr::video::S3DVertex v[4];
	// Colour k travels with texture corner k, wherever the flags put it.
	ASSERT_TRUE(sprite.BuildModuleQuad(0, 0.0f, 0.0f, FX, &rfx, v));
	EXPECT_EQ(v[0].Color.toARGB(), 0xFF445566u);
	EXPECT_EQ(v[1].Color.toARGB(), 0x40112233u);
	EXPECT_EQ(v[2].Color.toARGB(), 0x00AABBCCu);
	EXPECT_EQ(v[3].Color.toARGB(), 0x80778899u);
	EXPECT_EQ(v[0].Pos.Z, 7.0f);

	// Alpha below 1 replaces every corner's alpha byte; negative counts as 0.
	const struct
	{
		float alpha;
		irr::u32 corner0;
	} cases[] = {{0.5f, 0x7F112233u}, {0.0f, 0x00112233u}, {-3.0f, 0x00112233u}, {1.0f, 0x40112233u}};
	for (const auto& c : cases)
	{
		rfx.m_alpha = c.alpha;
		ASSERT_TRUE(sprite.BuildModuleQuad(0, 0.0f, 0.0f, 0, &rfx, v));
		EXPECT_EQ(v[0].Color.toARGB(), c.corner0) << "alpha " << c.alpha;
		if (c.alpha == 0.5f)
		{
			EXPECT_EQ(v[3].Color.toARGB(), 0x7FAABBCCu);
		}
	}
}

TEST_F(Sample, RotationTurnsAboutThePivotOnlyWhileSwitchedOn)
{
	RenderFX rfx;
	irr::core::quaternion half;
	half.fromAngleAxis(irr::core::PI, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	rfx.SetRotate(half);
	rfx.m_pivotX = 50.0f;
	rfx.m_pivotY = 40.0f;
	irr::video::S3DVertex v[4];
	ASSERT_TRUE(sprite.BuildModuleQuad(0, 100.0f, 50.0f, 0, &rfx, v));
	// Half a turn about the pivot sends p to 2 * pivot - p.
	EXPECT_NEAR(v[0].Pos.X, 0.0f, 1e-3f);
	EXPECT_NEAR(v[0].Pos.Y, 30.0f, 1e-3f);
	EXPECT_NEAR(v[2].Pos.X, -20.0f, 1e-3f);
	EXPECT_NEAR(v[2].Pos.Y, 20.0f, 1e-3f);

	rfx.Reset();
	ASSERT_TRUE(sprite.BuildModuleQuad(0, 100.0f, 50.0f, 0, &rfx, v));
	EXPECT_EQ(v[0].Pos, irr::core::vector3df(100.0f, 50.0f, 0.0f)) << "Reset keeps the quaternion but not the flag";
}

// Painting through Graphics.

class Painting : public SpriteScene
{
protected:
	void SetUp() override
	{
		SpriteScene::SetUp();
		WriteSprite("data/2d/sample.bsprite", SampleSprite());
		sprite = Singleton<ASpriteManager>::GetSingletonPtr()->CreateASprite("data/2d/sample.bsprite",
			"data/2d/sample.bsprite", true);
		ASSERT_TRUE(sprite);
	}

	void TearDown() override
	{
		sprite.reset();
		gRenderingLevelEndRock = false;
		SpriteScene::TearDown();
	}

	ASpritePtr sprite;
};

TEST_F(Painting, TheInterfacePassPutsTheTopLeftOfTheScreenAtMinus640Plus360)
{
	Driver->Draws.clear();
	Gfx->StartUIRender();
	sprite->PaintModule(0, 0.0f, 0.0f, 0);
	Gfx->EndUIRender();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	ASSERT_EQ(Driver->Draws[0].Vertices.size(), 4u);
	EXPECT_EQ(Driver->Draws[0].Vertices[0].Pos.X, -640.0f);
	EXPECT_EQ(Driver->Draws[0].Vertices[0].Pos.Y, 360.0f);
	EXPECT_EQ(Driver->Draws[0].Vertices[2].Pos.X, -620.0f);
	EXPECT_EQ(Driver->Draws[0].Vertices[2].Pos.Y, 350.0f);
	EXPECT_EQ(Driver->Draws[0].Texture, sprite->GetTex(0));
}

TEST_F(Painting, FramesPaintTheirModulesInOrderWithComposedFlags)
{
	// Frame 1: module 1 (8 x 6) rotated at (-4, -3), then module 0 flipped in x at (0, 0).
	std::vector<PaintedQuad> quads = PaintedInUI([&] { sprite->PaintFrame(1, 200.0f, 100.0f, FX); });
	ASSERT_EQ(quads.size(), 2u);

	// Drawn flipped in x, the rotated module's own flags toggle both flips: it is painted with
	// flip y and rotate.
	const ASprite::Module m1 = sprite->GetModule(1);
	const int expected[4] = {0, 3, 2, 1};
	for (int s = 0; s < 4; ++s)
		EXPECT_EQ(CornerAt(quads[0].v[s], m1), expected[s]) << "slot " << s;
	EXPECT_EQ(quads[0].v[0].Pos.X, 198.0f);
	EXPECT_EQ(quads[0].v[0].Pos.Y, 97.0f);
	EXPECT_EQ(quads[0].v[2].Pos.X, 204.0f);
	EXPECT_EQ(quads[0].v[2].Pos.Y, 105.0f);
	EXPECT_EQ(quads[0].texture, sprite->GetTex(1));

	// Turned twice, the rotated module is upside down: both flips, no rotation.
	const std::vector<PaintedQuad> turned = PaintedInUI([&] { sprite->PaintFrame(1, 200.0f, 100.0f, ROT); });
	ASSERT_EQ(turned.size(), 2u);
	const int halfTurn[4] = {2, 3, 0, 1};
	for (int s = 0; s < 4; ++s)
		EXPECT_EQ(CornerAt(turned[0].v[s], m1), halfTurn[s]) << "slot " << s;
	EXPECT_EQ(turned[0].v[2].Pos.X - turned[0].v[0].Pos.X, 8.0f) << "8 wide again";

	// The flipped module drawn flipped again: straight, mirrored to the left of the origin.
	const ASprite::Module m0 = sprite->GetModule(0);
	EXPECT_EQ(CornerAt(quads[1].v[0], m0), 0);
	EXPECT_EQ(quads[1].v[0].Pos.X, 180.0f);
	EXPECT_EQ(quads[1].v[2].Pos.X, 200.0f);
	EXPECT_EQ(quads[1].texture, sprite->GetTex(0));

	// A nested frame, flipped in y inside frame 2; the marker paints nothing.
	quads = PaintedInUI([&] { sprite->PaintFrame(2, 0.0f, 0.0f, 0); });
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(quads[0].v[0].Pos.X, 110.0f);
	EXPECT_EQ(quads[0].v[0].Pos.Y, 35.0f);
	EXPECT_EQ(CornerAt(quads[0].v[0], m0), 3);

	// An animation frame: frame 0 at (5, 6) flipped in x.
	quads = PaintedInUI([&] { sprite->PaintAFrame(2, 0, 300.0f, 300.0f, 0); });
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(quads[0].v[0].Pos.X, 275.0f);
	EXPECT_EQ(quads[0].v[0].Pos.Y, 311.0f);
	EXPECT_EQ(CornerAt(quads[0].v[0], m0), 1);
}

TEST_F(Painting, TheSelectedImagePaintsEveryModule)
{
	auto textures = [&] {
		std::vector<const irr::video::ITexture*> out;
		for (const PaintedQuad& q : PaintedInUI([&] { sprite->PaintFrame(1, 200.0f, 100.0f, 0); }))
			out.push_back(q.texture);
		return out;
	};
	irr::video::ITexture* a = sprite->GetTex(0);
	irr::video::ITexture* b = sprite->GetTex(1);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(textures(), (std::vector<const irr::video::ITexture*>{b, a})) << "each module its own image";

	EXPECT_TRUE(sprite->SetCurTexIdById(1));
	EXPECT_TRUE(sprite->SetCurTexIdById(0));
	EXPECT_EQ(textures(), (std::vector<const irr::video::ITexture*>{a, a}));
	EXPECT_EQ(sprite->GetCurTexPrt(), a);

	EXPECT_TRUE(sprite->SetCurTexIdByName("data/2d/b.png"));
	EXPECT_EQ(textures(), (std::vector<const irr::video::ITexture*>{b, b}));

	EXPECT_FALSE(sprite->SetCurTexIdById(2));
	EXPECT_FALSE(sprite->SetCurTexIdById(-1));
	EXPECT_FALSE(sprite->SetCurTexIdByName("data/2d/c.png"));

	sprite->SetCurTexForce(a);
	EXPECT_EQ(textures(), (std::vector<const irr::video::ITexture*>{a, a}));
}

TEST_F(SpriteScene, AnImageMappedAfterItWasSelectedPaintsWithItsTexture)
{
	WriteSprite("data/2d/sample.bsprite", SampleSprite());
	ASpriteManager* manager = Singleton<ASpriteManager>::GetSingletonPtr();
	ASpritePtr sprite = manager->CreateASprite("s", "data/2d/sample.bsprite", false);
	ASSERT_TRUE(sprite);
	auto paint = [&](int module) { return PaintedInUI([&] { sprite->PaintModule(module, 100.0f, 100.0f, 0); }); };

	// Painted while its image is unmapped: nothing; once mapped, the picture shows.
	EXPECT_TRUE(paint(0).empty());
	ASSERT_TRUE(manager->LoadSpriteImage(sprite, "*a.png"));
	std::vector<PaintedQuad> quads = paint(0);
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(quads[0].texture, sprite->GetTex(0));

	// The same for an image selected by hand before it is mapped.
	EXPECT_TRUE(sprite->SetCurTexIdById(1));
	EXPECT_TRUE(paint(1).empty());
	ASSERT_TRUE(manager->LoadSpriteImage(sprite, "*b.png"));
	quads = paint(1);
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(quads[0].texture, sprite->GetTex(1));
}

TEST_F(Painting, OffScreenQuadsAreCulled)
{
	EXPECT_TRUE(PaintedInUI([&] { sprite->PaintModule(0, 5000.0f, 0.0f, 0); }).empty());
	EXPECT_TRUE(PaintedInUI([&] { sprite->PaintModule(0, -21.0f, -11.0f, 0); }).empty());
	EXPECT_EQ(PaintedInUI([&] { sprite->PaintModule(0, -19.0f, -9.0f, 0); }).size(), 1u);

	// Rotated quads are culled by where they end up.
	RenderFX rfx;
	irr::core::quaternion half;
	half.fromAngleAxis(irr::core::PI, irr::core::vector3df(0.0f, 0.0f, 1.0f));
	rfx.SetRotate(half);
	rfx.m_pivotX = 2000.0f;
	EXPECT_TRUE(PaintedInUI([&] { sprite->PaintModule(0, 10.0f, 10.0f, 0, nullptr, nullptr, &rfx); }).empty());
	rfx.m_pivotX = 640.0f;
	rfx.m_pivotY = 360.0f;
	EXPECT_EQ(PaintedInUI([&] { sprite->PaintModule(0, 10.0f, 10.0f, 0, nullptr, nullptr, &rfx); }).size(), 1u);
}

TEST_F(Painting, TheLevelEndRockInsetsTextureCoordinatesByATexel)
{
	gRenderingLevelEndRock = true;
	std::vector<PaintedQuad> quads = PaintedInUI([&] { sprite->PaintModule(0, 100.0f, 100.0f, 0); });
	ASSERT_EQ(quads.size(), 1u);
	// The pictures are 16 x 16.
	EXPECT_FLOAT_EQ(quads[0].v[0].TCoords.X, 1.0f / 16.0f);
	EXPECT_FLOAT_EQ(quads[0].v[0].TCoords.Y, 1.0f / 16.0f);
	EXPECT_FLOAT_EQ(quads[0].v[2].TCoords.X, 0.5f - 1.0f / 16.0f);
	EXPECT_FLOAT_EQ(quads[0].v[2].TCoords.Y, 0.5f - 1.0f / 16.0f);
}

TEST_F(SpriteScene, ASpriteWithoutImagesPaintsNothing)
{
	bundle::SpriteDef def = SampleSprite();
	def.images.clear();
	const Bytes bytes = bundle::EncodeSprite(def);
	ASprite sprite;
	ASSERT_TRUE(sprite.LoadFromMemory("s.bsprite", bytes.data(), static_cast<irr::u32>(bytes.size())));
	EXPECT_TRUE(PaintedInUI([&] {
		sprite.PaintFrame(0, 100.0f, 100.0f, 0);
		sprite.PaintModule(2, 0.0f, 0.0f, 0); // not even the zero-size check
		sprite.PaintAFrame(0, 1, 100.0f, 100.0f, 0);
	}).empty());
}

} // namespace
