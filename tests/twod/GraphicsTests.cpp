// The 2D drawing helper on a recording driver: camera set-up and focal length, zoom, the visible
// rectangle, the view of a pass, how quads are converted, batched or drawn at once, the standard
// material, and the solid rectangles and lines.

#include "RenderFX.h"
#include "ProcessSingletons.h"
#include "TwoDTestUtil.h"

#include "ICameraSceneNode.h"

using namespace twodtest;

namespace
{

TEST(GraphicsAlone, NeedsTheEngineDeviceAndDriver)
{
	Root::GetSingletonPtr();
	EXPECT_DEATH(new Graphics(), "Assertion failed: mIrrDevice && mVideoDriver");
	ReleaseAllSingleton();
}

TEST_F(GraphicsFixture, StartsWithA27DegreeCameraAndNoMipMaps)
{
	scene::ICameraSceneNode* camera = Smgr->getActiveCamera();
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(camera->getID(), 255);
	EXPECT_FLOAT_EQ(camera->getFOV(), 0.4712389f);
	EXPECT_FALSE(Driver->getOption(video::EDO_MIP_MAPS));
	// The display is turned by orientation 3.
	EXPECT_EQ(texel_to_pixel_x, -0.375f);
	EXPECT_EQ(texel_to_pixel_y, 0.375f);

	EXPECT_NEAR(Gfx->GetFocalLength(), 1499.508f, 0.001f);
	// A pass turns the camera orthographic with a field of view of 360.
	Gfx->StartUIRender();
	Gfx->EndUIRender();
	EXPECT_TRUE(camera->isOrthogonal());
	EXPECT_NEAR(Gfx->GetFocalLength(Smgr), 268.9196f, 0.001f);

	// A camera that is already there is reused and put back.
	camera->setPosition(core::vector3df(5.0f, 5.0f, 5.0f));
	Gfx->ResetIrrSceneManagerCamera();
	EXPECT_EQ(Smgr->getActiveCamera(), camera);
	EXPECT_EQ(camera->getPosition(), core::vector3df(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(camera->getTarget(), core::vector3df(0.0f, 0.0f, 100.0f));
	EXPECT_FLOAT_EQ(camera->getFOV(), 0.4712389f);
}

TEST_F(GraphicsFixture, ZoomWalksHalfLevelsBetween32And48)
{
	EXPECT_FALSE(Gfx->Zoom(false));
	EXPECT_EQ(Gfx->m_zoomLevel, 48.0f);
	EXPECT_EQ(Gfx->GetWorldScale(), 1.0f);

	EXPECT_TRUE(Gfx->Zoom(true));
	EXPECT_EQ(Gfx->m_zoomLevel, 47.5f);
	EXPECT_FLOAT_EQ(Gfx->GetWorldScale(), 47.0f / 48.0f);
	for (int i = 0; i < 31; ++i)
		EXPECT_TRUE(Gfx->Zoom(true)) << i;
	EXPECT_EQ(Gfx->m_zoomLevel, 32.0f);
	EXPECT_FLOAT_EQ(Gfx->GetWorldScale(), 32.0f / 48.0f);
	EXPECT_FALSE(Gfx->Zoom(true));
	EXPECT_EQ(Gfx->m_zoomLevel, 32.0f);
	EXPECT_FLOAT_EQ(Gfx->GetWorldScale(), 32.0f / 48.0f);

	// The interface pass draws at scale 1 and gives the world scale back.
	Gfx->StartUIRender();
	EXPECT_EQ(Gfx->GetWorldScale(), 1.0f);
	Gfx->EndUIRender();
	EXPECT_FLOAT_EQ(Gfx->GetWorldScale(), 32.0f / 48.0f);

	Gfx->ResetWorldScale();
	EXPECT_EQ(Gfx->GetWorldScale(), 1.0f);
	EXPECT_EQ(Gfx->m_zoomLevel, 48.0f);
}

TEST_F(GraphicsFixture, BungeeZoomStepsTowardsTheDistanceScale)
{
	// The screen is 480 high: below 0.85 x 480 the players fit at scale 1.
	Gfx->m_worldScale = 0.8f;
	EXPECT_TRUE(Gfx->ZoomBungee(0.0f, 100.0f, 0.0f, 2000.0f));
	EXPECT_FLOAT_EQ(Gfx->m_worldScale, 0.8f + 1.0f / 48.0f);

	// At one and a half screen heights the target is 2/3.
	Gfx->m_worldScale = 1.0f;
	Gfx->ZoomBungee(0.0f, 720.0f, 0.0f, 2000.0f);
	EXPECT_FLOAT_EQ(Gfx->m_worldScale, 1.0f - 1.0f / 48.0f);
	// The maximum distance caps it.
	Gfx->m_worldScale = 1.0f;
	Gfx->ZoomBungee(0.0f, 5000.0f, 0.0f, 408.0f);
	EXPECT_FLOAT_EQ(Gfx->m_worldScale, 1.0f);

	// Within a step of the target the scale stays.
	Gfx->m_worldScale = 1.0f - 0.5f / 48.0f;
	Gfx->ZoomBungee(0.0f, 0.0f, 0.0f, 2000.0f);
	EXPECT_FLOAT_EQ(Gfx->m_worldScale, 1.0f - 0.5f / 48.0f);
}

TEST_F(GraphicsFixture, TheVisibleRectangleCoversAZoomedOutPass)
{
	Gfx->m_worldScale = 0.5f;
	Gfx->Start2DRender(0.0f, 0.0f);
	EXPECT_EQ(Gfx->m_visibleRect, core::rect<s32>(-721, -1281, 2001, 2001));
	Gfx->End2DRender();

	Gfx->ResetWorldScale();
	Gfx->Start2DRender(10.7f, -20.2f);
	EXPECT_EQ(Gfx->m_visibleRect, core::rect<s32>(-1 + 10, -1 + 20, 1281 + 10, 721 + 20));

	// World rectangles are compared around the camera centre.
	struct SCase
	{
		core::rect<float> rect;
		bool inside;
	};
	const SCase world[] = {
		{core::rect<float>(0, 0, 5, 5), true},
		{core::rect<float>(-700, 0, -631, 5), false},
		{core::rect<float>(-700, 0, -629, 5), true},
		{core::rect<float>(0, 400, 5, 420), false},
	};
	for (const SCase& c : world)
		EXPECT_EQ(Gfx->IsRectInScreen(c.rect), c.inside) << c.rect.UpperLeftCorner.X << "," << c.rect.UpperLeftCorner.Y;
	Gfx->End2DRender();

	Gfx->StartUIRender();
	EXPECT_TRUE(Gfx->IsRectInScreen(core::rect<float>(0, 0, 5, 5)));
	EXPECT_FALSE(Gfx->IsRectInScreen(core::rect<float>(1290, 0, 1300, 5)));
	Gfx->EndUIRender();
}

TEST_F(GraphicsFixture, ThePassViewTurnsAndCentresTheWorld)
{
	// Camera centre (100, 50) in level pixels, handed as (x, -y).
	Gfx->Start2DRender(100.0f, -50.0f);
	const core::matrix4& view = Driver->Transforms[video::ETS_VIEW];
	EXPECT_TRUE(Driver->Transforms[video::ETS_WORLD].isIdentity());
	const f32 focal = Gfx->m_focalLength;

	struct SCase
	{
		core::vector3df vertex; // as the pass draws it: y already negated
		core::vector3df eye;
	};
	// Orientation 3 turns the picture by -90 degrees: eye (x, y) becomes (y, -x).
	const SCase cases[] = {
		{core::vector3df(100.0f, -50.0f, 0.0f), core::vector3df(0.0f, 0.0f, focal)},
		{core::vector3df(110.0f, -50.0f, 0.0f), core::vector3df(0.0f, -10.0f, focal)},
		{core::vector3df(100.0f, -70.0f, 0.0f), core::vector3df(-20.0f, 0.0f, focal)},
	};
	for (const SCase& c : cases)
	{
		core::vector3df out;
		view.transformVect(out, c.vertex);
		EXPECT_NEAR(out.X, c.eye.X, 1e-3f);
		EXPECT_NEAR(out.Y, c.eye.Y, 1e-3f);
		EXPECT_NEAR(out.Z, c.eye.Z, 1e-3f);
	}
	// The cache node is the application's text layer, moved to the origin.
	EXPECT_EQ(Gfx->m_cacheNode, App->m_textLayer);
	EXPECT_EQ(App->m_textLayer->getAbsolutePosition(), core::vector3df(0.0f, 0.0f, 0.0f));
	Gfx->End2DRender();
	EXPECT_EQ(Gfx->m_cacheNode, nullptr);
	EXPECT_FALSE(Gfx->m_batching);

	// A centre between pixels is cut to whole pixels, so the world never lands between them.
	Gfx->Start2DRender(100.6f, -50.7f);
	core::vector3df out;
	Driver->Transforms[video::ETS_VIEW].transformVect(out, core::vector3df(100.0f, -50.0f, 0.0f));
	EXPECT_NEAR(out.X, 0.0f, 1e-3f);
	EXPECT_NEAR(out.Y, 0.0f, 1e-3f);
	Gfx->End2DRender();
}

TEST_F(GraphicsFixture, InterfaceQuadsAreBatchedInDesignScreenUnits)
{
	video::ITexture* texture = Texture("sprite");
	RenderFX fx;
	fx.m_vOffsets[3] = 0.25f;

	Gfx->StartUIRender();
	std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 20.0f, 10.0f);
	Gfx->RenderQuadPerspective(v.data(), texture, &fx, false);
	// A quad without texture is neither batched nor drawn.
	std::vector<video::S3DVertex> none = Quad(0.0f, 0.0f, 20.0f, 10.0f);
	Gfx->RenderQuadPerspective(none.data(), 0, &fx, false);

	BCTextSceneNode* layer = App->m_textLayer;
	ASSERT_EQ(layer->getMaterialCount(), 1u);
	const video::S3DVertex* stored = layer->GetVertices(0).const_pointer();
	ASSERT_EQ(layer->GetVertices(0).size(), 4u);
	EXPECT_EQ(stored[0].Pos, core::vector3df(-640.0f, 360.0f, -0.01f));
	EXPECT_EQ(stored[2].Pos, core::vector3df(-620.0f, 350.0f, -0.01f));
	EXPECT_EQ(stored[3].TCoords, core::vector2df(0.0f, 1.25f));
	EXPECT_EQ(none[0].Pos, core::vector3df(0.0f, 0.0f, 0.0f));

	// The standard material: the game's vertex-alpha material, unlit, no culling, depth as asked.
	const video::SMaterial& m = layer->getMaterial(0);
	EXPECT_EQ(static_cast<s32>(m.MaterialType), 27);
	EXPECT_EQ(m.getTexture(0), texture);
	EXPECT_FLOAT_EQ(m.MaterialTypeParam, 1.0f / 255.0f);
	EXPECT_EQ(m.MaterialTypeParam3, 0.0f);
	EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
	EXPECT_FALSE(m.getFlag(video::EMF_ZBUFFER));
	EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
	EXPECT_EQ(texture->getMinFilter(), video::ETF_LINEAR);
	EXPECT_EQ(texture->getWrapU(), video::ETW_REPEAT);
	EXPECT_TRUE(Driver->Draws.empty());

	// The end of the pass draws the batch once and empties it.
	Gfx->EndUIRender();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Vertices.size(), 4u);
	EXPECT_EQ(Driver->Draws[0].Material.MaterialTypeParam3, 1.0f);
	EXPECT_EQ(layer->GetVertices(0).size(), 0u);
}

TEST_F(GraphicsFixture, WorldQuadsOfOneTextureBecomeOneDrawAndAChangeFlushes)
{
	video::ITexture* a = Texture("a");
	video::ITexture* b = Texture("b");
	Gfx->Start2DRender(0.0f, 0.0f);
	for (f32 x : {0.0f, 30.0f, 60.0f})
	{
		std::vector<video::S3DVertex> v = Quad(x, 40.0f, 20.0f, 20.0f);
		Gfx->RenderQuadPerspective(v.data(), a, 0, false);
	}
	EXPECT_TRUE(Driver->Draws.empty());
	std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 5.0f, 5.0f);
	Gfx->RenderQuadPerspective(v.data(), b, 0, false);
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Vertices.size(), 12u);
	// World y grows down; the pass works with y up.
	EXPECT_EQ(Driver->Draws[0].Vertices[0].Pos.Y, -40.0f);
	EXPECT_EQ(Driver->Draws[0].Vertices[2].Pos.Y, -60.0f);
	Gfx->End2DRender();
	ASSERT_EQ(Driver->Draws.size(), 2u);
	EXPECT_EQ(Driver->Draws[1].Material.getTexture(0), b);
}

TEST_F(GraphicsFixture, OutsideAPassQuadsAreDrawnAtOnce)
{
	video::ITexture* texture = Texture("t");
	std::vector<video::S3DVertex> v = Quad(1.0f, 2.0f, 3.0f, 4.0f);
	Gfx->RenderQuadPerspective(v.data(), texture, 0, true);
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const RecordingDriver::SDraw& draw = Driver->Draws[0];
	EXPECT_EQ(draw.PrimitiveCount, 2u);
	EXPECT_EQ(draw.Indices, (std::vector<u16>{0, 1, 3, 3, 1, 2}));
	EXPECT_EQ(draw.Vertices[0].Pos.Y, -2.0f);
	EXPECT_EQ(draw.Material.MaterialTypeParam3, 1.0f);
	EXPECT_TRUE(draw.Material.getFlag(video::EMF_ZWRITE_ENABLE));
	EXPECT_TRUE(draw.ZWriteOnTransparent);

	// Without the immediate switch nothing is drawn.
	Gfx->m_immediate = false;
	Gfx->RenderQuadPerspective(v.data(), texture, 0, true);
	EXPECT_EQ(Driver->Draws.size(), 1u);
}

TEST_F(GraphicsFixture, MaterialModesAndTheLevelEndRock)
{
	video::ITexture* texture = Texture("rock");
	gRenderingLevelEndRock = true;
	std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 1.0f, 1.0f);
	Gfx->RenderQuadPerspective(v.data(), texture, 0, false);
	gRenderingLevelEndRock = false;
	EXPECT_EQ(texture->getMinFilter(), video::ETF_NEAREST);
	EXPECT_EQ(texture->getMagFilter(), video::ETF_NEAREST);
	EXPECT_EQ(texture->getWrapU(), video::ETW_CLAMP_TO_EDGE);
	EXPECT_EQ(texture->getWrapV(), video::ETW_CLAMP_TO_EDGE);

	// Mode 2: the caller's material with only the texture changed; other modes leave it alone.
	video::ITexture* other = Texture("other");
	Gfx->m_materialMode = Graphics::MATERIAL_MODE_TEXTURE_ONLY;
	Gfx->m_material = video::SMaterial();
	Gfx->m_material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	Gfx->RenderQuadPerspective(v.data(), other, 0, false);
	EXPECT_EQ(Driver->Draws.back().Material.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(Driver->Draws.back().Material.getTexture(0), other);
	Gfx->m_materialMode = 3;
	Gfx->RenderQuadPerspective(v.data(), texture, 0, false);
	EXPECT_EQ(Driver->Draws.back().Material.getTexture(0), other);

	// A pass starts in the standard mode again.
	Gfx->Start2DRender(0.0f, 0.0f);
	EXPECT_EQ(Gfx->m_materialMode, Graphics::MATERIAL_MODE_STANDARD);
	Gfx->End2DRender();
}

TEST_F(GraphicsFixture, SolidRectanglesAndLinesAreDrawnAtOnce)
{
	Gfx->StartUIRender();
	Gfx->Fill2DRect(core::rect<s32>(10, 20, 110, 70), video::SColor(0x80FF0000), 5.0f, false);
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const RecordingDriver::SDraw& rect = Driver->Draws[0];
	EXPECT_EQ(rect.Material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_FALSE(rect.Material.getFlag(video::EMF_LIGHTING));
	EXPECT_FALSE(rect.Material.getFlag(video::EMF_ZBUFFER));
	EXPECT_EQ(rect.Indices, (std::vector<u16>{0, 3, 2, 0, 1, 3}));
	const core::vector3df corners[4] = {core::vector3df(-630.0f, 340.0f, 5.0f), core::vector3df(-530.0f, 340.0f, 5.0f),
		core::vector3df(-630.0f, 290.0f, 5.0f), core::vector3df(-530.0f, 290.0f, 5.0f)};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(rect.Vertices[i].Pos, corners[i]) << i;
		EXPECT_EQ(rect.Vertices[i].Color.toARGB(), 0x80FF0000u) << i;
		EXPECT_EQ(rect.Vertices[i].Normal, core::vector3df(0.0f, 0.0f, 1.0f)) << i;
	}

	// A line flushes what the pass batched after it.
	std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 5.0f, 5.0f);
	Gfx->RenderQuadPerspective(v.data(), Texture("t"), 0, false);
	Gfx->DrawLine(core::position2d<s32>(0, 0), core::position2d<s32>(1280, 720), video::SColor(0xFFFFFFFF));
	ASSERT_EQ(Driver->Draws.size(), 3u);
	EXPECT_EQ(Driver->Draws[1].Primitive, scene::EPT_LINES);
	EXPECT_EQ(Driver->Draws[1].Vertices[0].Pos, core::vector3df(-640.0f, 360.0f, 0.0f));
	EXPECT_EQ(Driver->Draws[1].Vertices[1].Pos, core::vector3df(640.0f, -360.0f, 0.0f));
	EXPECT_EQ(Driver->Draws[2].Vertices.size(), 4u);
	// The emptied slot is still there: the end of the pass flushes it as an empty batch.
	Gfx->EndUIRender();
	ASSERT_EQ(Driver->Draws.size(), 4u);
	EXPECT_EQ(Driver->Draws[3].PrimitiveCount, 0u);

	// Outside the interface pass a line point (x, y) is drawn at (x, -y).
	Gfx->DrawLine(core::position2d<s32>(3, 4), core::position2d<s32>(5, 6), video::SColor(0xFFFFFFFF));
	EXPECT_EQ(Driver->Draws.back().Vertices[0].Pos, core::vector3df(3.0f, -4.0f, 0.0f));
}

TEST_F(GraphicsFixture, ATexturedRectangleTakesTheCallersMaterialWithoutCulling)
{
	video::SMaterial material;
	material.setTexture(0, Texture("water"));
	material.setFlag(video::EMF_FRONT_FACE_CULLING, true);
	Gfx->RenderQuad(core::rect<s32>(-100, 10, 300, 110), material);
	EXPECT_FALSE(material.getFlag(video::EMF_BACK_FACE_CULLING));
	EXPECT_FALSE(material.getFlag(video::EMF_FRONT_FACE_CULLING));
	EXPECT_FALSE(material.getFlag(video::EMF_ZBUFFER));

	ASSERT_EQ(Driver->Draws.size(), 1u);
	const RecordingDriver::SDraw& draw = Driver->Draws[0];
	EXPECT_EQ(draw.Material.getTexture(0), material.getTexture(0));
	EXPECT_FALSE(draw.ZWriteOnTransparent);
	EXPECT_EQ(draw.Indices, (std::vector<u16>{0, 3, 2, 0, 1, 3}));
	// x as given, y counted down from the top of the design screen.
	EXPECT_EQ(draw.Vertices[0].Pos, core::vector3df(-100.0f, 350.0f, 0.0f));
	EXPECT_EQ(draw.Vertices[3].Pos, core::vector3df(300.0f, 250.0f, 0.0f));
	EXPECT_EQ(draw.Vertices[2].TCoords, core::vector2df(0.0f, 1.0f));
	EXPECT_EQ(draw.Vertices[1].Color.toARGB(), 0xDDDDDDDDu);
}

TEST_F(GraphicsFixture, OnlyAnImmediateCacheIsFlushed)
{
	App->m_textLayer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCHED);
	Gfx->Start2DRender(0.0f, 0.0f);
	std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 5.0f, 5.0f);
	Gfx->RenderQuadPerspective(v.data(), Texture("t"), 0, false);
	Gfx->End2DRender();
	EXPECT_TRUE(Driver->Draws.empty());
	EXPECT_EQ(App->m_textLayer->getMaterialCount(), 1u);
}

TEST_F(GraphicsFixture, DesignSizesScaleToTheScreenHeight)
{
	EXPECT_FLOAT_EQ(Gfx->GetDimScale(core::dimension2d<s32>(480, 320)), 2.25f);
	EXPECT_FLOAT_EQ(Gfx->GetDimScale(core::dimension2d<s32>(1280, 720)), 1.0f);
	// A design without height does not blow the sprite up to infinity.
	EXPECT_FLOAT_EQ(Gfx->GetDimScale(core::dimension2d<s32>(480, 0)), 1.0f);
}

} // namespace
