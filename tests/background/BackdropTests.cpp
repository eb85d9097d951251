// The space and thorn backdrops against a recording null driver: nothing is drawn before they are
// painted, painting through Graphics, the star field's scroll with its wrap and slant, the
// lightning's fixed shift with its fraction kept, and the tilt.

#include "TwoDTestUtil.h"

#include "CSpaceLevelSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;
using twodtest::Quad;
using twodtest::QuadIndices;
using mwtest::FakeTexture;

namespace
{

class Backdrop : public twodtest::GraphicsFixture
{
protected:
	template <class T>
	T* Add()
	{
		T* node = new (EMH_DEFAULT) T(Smgr->getRootSceneNode(), Smgr);
		node->drop();
		return node;
	}

	//! Paints one quad of a texture into the node as the level does: through Graphics in an
	//! interface pass with the node as the cache.
	void Paint(BCTextSceneNode* node, video::ITexture* texture)
	{
		Gfx->StartUIRender();
		Gfx->m_cacheNode = node;
		std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 1280.0f, 720.0f);
		Gfx->RenderQuadPerspective(v.data(), texture, 0, false);
		Gfx->EndUIRender();
	}

	static core::quaternion TurnAboutMinusZ(f32 radians)
	{
		core::quaternion q;
		q.fromAngleAxis(radians, core::vector3df(0, 0, -1));
		return q;
	}

	static void ExpectRotation(const core::quaternion& actual, const core::quaternion& expected)
	{
		EXPECT_NEAR(actual.X, expected.X, 1e-6f);
		EXPECT_NEAR(actual.Y, expected.Y, 1e-6f);
		EXPECT_NEAR(actual.Z, expected.Z, 1e-6f);
		EXPECT_NEAR(actual.W, expected.W, 1e-6f);
	}
};

TEST_F(Backdrop, NothingIsDrawnBeforeThePaintingNorWithoutATexture)
{
	CSpaceLevelSceneNode* space = Add<CSpaceLevelSceneNode>();
	CThornLevelSceneNode* thorn = Add<CThornLevelSceneNode>();
	EXPECT_FALSE(space->IsBackGroundPainted());
	EXPECT_FALSE(thorn->IsBackGroundPainted());
	space->render(0);
	thorn->render(0);
	EXPECT_TRUE(Driver->Draws.empty());

	// Painted with a material that has no texture: painted, and still nothing to draw.
	video::SMaterial untextured;
	std::vector<video::S3DVertex> v = Quad(0, 0, 10, 10);
	space->AppendQuad(untextured, v.data(), 4, QuadIndices(), 6);
	EXPECT_TRUE(space->IsBackGroundPainted());
	space->render(0);
	EXPECT_TRUE(Driver->Draws.empty());
}

TEST_F(Backdrop, TheStarFieldScrollsWrapsAndKeepsItsSlant)
{
	CSpaceLevelSceneNode* space = Add<CSpaceLevelSceneNode>();
	EXPECT_EQ(space->m_scroll, 50.0f);
	FakeTexture* stars = Texture("stars");
	Paint(space, stars);
	ASSERT_TRUE(space->IsBackGroundPainted());
	const video::S3DVertex* v = space->GetVertices(0).const_pointer();
	ASSERT_EQ(v[0].TCoords, core::vector2df(0.0f, 0.0f));

	space->m_scroll = 0.0f;
	space->render(0);
	EXPECT_EQ(v[0].TCoords.X, 0.0f) << "paused";
	EXPECT_FLOAT_EQ(v[1].TCoords.Y, 0.1f);
	EXPECT_FLOAT_EQ(v[2].TCoords.Y, 0.9f);

	space->m_scroll = 0.6f;
	const f32 expected[] = {-0.6f, -0.2f, -0.8f, -0.4f};
	for (f32 u : expected)
	{
		space->render(0);
		EXPECT_NEAR(v[0].TCoords.X, u, 1e-5f);
		EXPECT_NEAR(v[3].TCoords.X, u, 1e-5f);
		EXPECT_NEAR(v[1].TCoords.X, u + 1.0f, 1e-5f);
		EXPECT_NEAR(v[2].TCoords.X, u + 1.0f, 1e-5f);
		EXPECT_FLOAT_EQ(v[1].TCoords.Y, 0.1f) << "the slant stays";
		EXPECT_FLOAT_EQ(v[2].TCoords.Y, 0.9f);
	}

	ASSERT_FALSE(Driver->Draws.empty());
	const video::SMaterial& m = Driver->Draws.back().Material;
	EXPECT_EQ(m.getTexture(0), stars);
	EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
	EXPECT_TRUE(m.getFlag(video::EMF_ZWRITE_ENABLE));
	EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
	EXPECT_EQ(stars->getWrapU(), video::ETW_REPEAT);
	EXPECT_EQ(stars->getWrapV(), video::ETW_REPEAT);
}

TEST_F(Backdrop, TheLightningShiftsByAFixedStepAndKeepsOnlyTheFraction)
{
	CThornLevelSceneNode* thorn = Add<CThornLevelSceneNode>();
	Paint(thorn, Texture("lightning"));
	thorn->m_scroll = 5.0f; // not read
	const video::S3DVertex* v = thorn->GetVertices(0).const_pointer();
	const f32 z = v[0].Pos.Z;
	const f32 expected[] = {-0.37f, -0.74f, -0.11f};
	for (f32 u : expected)
	{
		thorn->render(0);
		EXPECT_NEAR(v[0].TCoords.X, u, 1e-5f);
	}
	const f32 u = v[0].TCoords.X;
	const f32 xy[4][2] = {{-540, 460}, {540, 460}, {540, -460}, {-540, -460}};
	const core::vector2df uv[4] = {{u, 0}, {u + 1, 0}, {u + 1, 1}, {u, 1}};
	for (u32 k = 0; k < 4; ++k)
	{
		EXPECT_EQ(v[k].Pos, core::vector3df(xy[k][0], xy[k][1], z)) << k;
		EXPECT_EQ(v[k].TCoords, uv[k]) << k;
	}
	EXPECT_EQ(Driver->Draws.size(), 3u);
}

TEST_F(Backdrop, TheTiltIsATurnAboutMinusZ)
{
	CSpaceLevelSceneNode* space = Add<CSpaceLevelSceneNode>();
	CThornLevelSceneNode* thorn = Add<CThornLevelSceneNode>();
	EXPECT_FLOAT_EQ(space->m_angle, 0.5235988f);
	ExpectRotation(space->getRotation(), TurnAboutMinusZ(0.5235988f));
	ExpectRotation(thorn->getRotation(), core::quaternion(0, 0, 0, 1));

	space->SetAlpha(90.0f);
	ExpectRotation(space->getRotation(), TurnAboutMinusZ(1.5707964f));
	// A quarter turn about -z takes +x to -y.
	space->updateAbsolutePosition();
	core::vector3df x(1, 0, 0);
	space->getAbsoluteTransformation().rotateVect(x);
	EXPECT_NEAR(x.X, 0.0f, 1e-6f);
	EXPECT_NEAR(x.Y, -1.0f, 1e-6f);

	thorn->SetAlpha(0.0f);
	EXPECT_EQ(thorn->m_angle, 0.0f);
	ExpectRotation(thorn->getRotation(), core::quaternion(0, 0, 0, 1));
}

} // namespace
