// The conveyor belt node against a recording null driver: the geometry of the straight strip and
// the drums, the corners the belt actors read, scrolling by the game clock, animated slices,
// moving and mirroring the geometry, and records that would divide by zero or overflow.

#include "TwoDTestUtil.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "CConveyBeltSceneNode.h"
#include "SpriteWriter.h"
#include "UniqueTimer.h"

#include "CMeshBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace irr;

namespace
{

// In order: straight slices, slices per drum, the x shift of the left and of the right edge per
// unit of height, drum radius, width at the start and slice height. Here the strip is 36 * 32 =
// 1152 high and loses 0.4 * 1152 = 460.8 of its width, so 870 narrows to 409.2.
constexpr BeltProperty_t kDefaultBelt = {36, 10, 0.2f, -0.2f, 20.0f, 870.0f, 32.0f};

class Belt : public twodtest::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Timer.reset(new UniqueTimer());
	}

	void TearDown() override
	{
		Timer.reset();
		SceneFixture::TearDown();
	}

	CConveyBeltSceneNode* Make(const BeltProperty_t& record, core::position2d<s32> position = {0, 0})
	{
		auto* node = new (EMH_DEFAULT) CConveyBeltSceneNode(Smgr->getRootSceneNode(), Smgr, -1, Timer.get(), &record,
			position, 0);
		// The scene root took its own reference when the node was built, so after this drop the
		// scene owns the belt and the returned pointer holds while the node stays in the scene.
		node->drop();
		return node;
	}

	// The buffer holds the strip's slices first, then the top drum's, then the bottom drum's, four
	// vertices each. Vertex 4 * s + k is corner k of slice s; in the strip the corners run lower
	// right, upper right, upper left, lower left. The pointer goes into the buffer's array, so it
	// is good only while that array keeps its size.
	static const video::S3DVertex* Vertex(CConveyBeltSceneNode* node, u32 i)
	{
		return &node->GetMeshBuffer()->Vertices[i];
	}

	// Belts get this as a raw pointer, so it has to outlive every render of a belt.
	std::unique_ptr<UniqueTimer> Timer;
};

TEST_F(Belt, TheDefaultBeltHasAStraightStripNarrowingToItsEndAndTwoDrums)
{
	CConveyBeltSceneNode* belt = Make(kDefaultBelt);
	scene::CMeshBuffer<video::S3DVertex>* buffer = belt->GetMeshBuffer();
	ASSERT_NE(buffer, nullptr);
	// 36 strip slices and two drums of 10 make 56 quads, each with its own 4 vertices and 6
	// indices.
	ASSERT_EQ(buffer->Vertices.size(), 224u);
	ASSERT_EQ(buffer->Indices.size(), 336u);
	// The second quad is two triangles sharing the diagonal from vertex 4 to vertex 6.
	const u16 second[6] = {4, 6, 5, 4, 7, 6};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(buffer->Indices[6 + i], second[i]);

	// Everything is shifted down by the strip's height and both radii.
	const f32 shift = -(36 * 32.0f + 40.0f);
	EXPECT_EQ(Vertex(belt, 0)->Pos, core::vector3df(870.0f, shift, 0.0f));
	EXPECT_EQ(Vertex(belt, 3)->Pos, core::vector3df(0.0f, shift, 0.0f));
	const u32 last = 4 * 35;
	EXPECT_NEAR(Vertex(belt, last + 1)->Pos.X - Vertex(belt, last + 2)->Pos.X, 409.2f, 1e-3f);
	EXPECT_NEAR(Vertex(belt, last + 1)->Pos.Y, 36 * 32.0f + shift, 1e-3f);
	for (u32 k = 0; k < 4; ++k)
		EXPECT_EQ(Vertex(belt, k)->Color, video::SColor(0xFFFFFFFFu));
	const core::vector2df straightUV[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
	for (u32 k = 0; k < 4; ++k)
		EXPECT_EQ(Vertex(belt, 4 * 7 + k)->TCoords, straightUV[k]);

	// The top drum starts where the strip ends, at depth 0; the bottom drum starts at depth 2R.
	const video::S3DVertex* top = Vertex(belt, 4 * 36);
	EXPECT_NEAR(top[0].Pos.X, Vertex(belt, last + 1)->Pos.X, 1e-3f);
	EXPECT_NEAR(top[0].Pos.Z, 0.0f, 1e-5f);
	EXPECT_EQ(top[0].Normal, core::vector3df(0, 0, 1));
	// Half the drum's circumference measured in slice heights, about -1.96. Spread over the drum's
	// 10 slices, the second slice starts at about -0.196, which keeps the texture at the strip's
	// scale.
	const f32 t = -3.1415925f * 20.0f / 32.0f;
	EXPECT_NEAR(top[4].TCoords.Y, t / 10.0f, 1e-5f);
	// 36 strip slices and 10 of the top drum come before the bottom drum, so its slices are 46 to
	// 55.
	const video::S3DVertex* bottom = Vertex(belt, 4 * 46);
	EXPECT_EQ(bottom[0].Pos, core::vector3df(870.0f, shift, 40.0f));
	EXPECT_EQ(bottom[0].Normal, core::vector3df(0, 0, -1));
	EXPECT_NEAR(Vertex(belt, 4 * 55 + 1)->Pos.Z, 0.0f, 1e-4f) << "the last drum slice ends at the front";

	// The corners: the end of the strip at the top, its start at the bottom.
	const video::S3DVertex* shape = belt->GetShapeVertices();
	EXPECT_EQ(shape[0].Pos, Vertex(belt, 4 * 36 - 2)->Pos);
	EXPECT_EQ(shape[1].Pos, Vertex(belt, 4 * 36 - 3)->Pos);
	EXPECT_EQ(shape[2].Pos, Vertex(belt, 3)->Pos);
	EXPECT_EQ(shape[3].Pos, Vertex(belt, 0)->Pos);

	const video::SMaterial& m = buffer->getMaterial();
	EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
	EXPECT_TRUE(m.getFlag(video::EMF_ZWRITE_ENABLE));
	// Mirroring the belt through setPosition reverses the winding of its triangles, so culling
	// either face would hide it in one of its two orientations.
	EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
	EXPECT_FALSE(m.getFlag(video::EMF_FRONT_FACE_CULLING));
	EXPECT_EQ(belt->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_EQ(belt->getMaterialCount(), 1u);
}

TEST_F(Belt, AStraightSlopeWithoutDrumsIsAParallelogram)
{
	// With both edges shifting 0.5 per unit of height, each slice of 10 moves 5 to the right and
	// the width stays 100. No drums and no radius leave a downward shift of 5 * 10 = 50.
	CConveyBeltSceneNode* belt = Make({5, 0, 0.5f, 0.5f, 0.0f, 100.0f, 10.0f});
	ASSERT_EQ(belt->GetMeshBuffer()->Vertices.size(), 20u);
	for (u32 i = 0; i < 5; ++i)
	{
		const video::S3DVertex* q = Vertex(belt, 4 * i);
		EXPECT_FLOAT_EQ(q[0].Pos.X - q[3].Pos.X, 100.0f) << "slice " << i;
		EXPECT_FLOAT_EQ(q[3].Pos.X, i * 5.0f) << "slice " << i;
		EXPECT_FLOAT_EQ(q[3].Pos.Y, i * 10.0f - 50.0f) << "slice " << i;
	}
}

TEST_F(Belt, TheTextureScrollsByTheClockAndJumpsBackAfterAWholeTexture)
{
	CConveyBeltSceneNode* belt = Make(kDefaultBelt);
	mwtest::FakeTexture* texture = new (EMH_DEFAULT) mwtest::FakeTexture("belt");
	belt->SetTexture(texture);
	// The test gives up its reference here, so the belt's own has to keep the texture alive for
	// the renders below.
	texture->drop();
	Timer->Tick(16);
	belt->SetSpeed(50.0f);

	// 16 ms at 50 units a second over slices 32 high: 0.025 a frame.
	belt->render(0);
	// Fetched once and read again after later renders: scrolling rewrites the coordinates in
	// place.
	const video::S3DVertex* q = Vertex(belt, 4 * 3);
	EXPECT_NEAR(q[0].TCoords.Y, 0.975f, 1e-5f);
	EXPECT_NEAR(q[1].TCoords.Y, -0.025f, 1e-5f);
	EXPECT_EQ(q[2].TCoords, core::vector2df(0.0f, q[1].TCoords.Y));
	EXPECT_EQ(q[3].TCoords, core::vector2df(0.0f, q[0].TCoords.Y));
	ASSERT_EQ(Driver->MeshDraws.size(), 1u);
	EXPECT_EQ(Driver->MeshDraws[0], belt->GetMeshBuffer());
	EXPECT_EQ(Driver->MeshDrawMaterials[0].getTexture(0), texture);

	// 40 frames more: the second coordinate passes -1 and both jump back by one.
	for (int i = 0; i < 40; ++i)
		belt->render(0);
	// Near the 39th of these frames the coordinate is about -1, and rounding decides whether it
	// jumps then or one frame later. Both ways end at -0.025; the wider tolerance allows for the
	// summed rounding.
	EXPECT_NEAR(q[1].TCoords.Y, -0.025f, 1e-4f);
	EXPECT_NEAR(q[0].TCoords.Y, 0.975f, 1e-4f);

	const f32 frozen = q[0].TCoords.Y;
	belt->SetSpeed(0.0f);
	belt->render(0);
	EXPECT_EQ(q[0].TCoords.Y, frozen);
}

TEST_F(Belt, SlicesOfNoHeightNeitherScrollNorDivideByZero)
{
	// The last field, the slice height, is 0.5 here. The drums are included because their texture
	// coordinates are divided by the slice height as well.
	CConveyBeltSceneNode* belt = Make({4, 2, 0.2f, -0.2f, 20.0f, 100.0f, 0.5f});
	Timer->Tick(16);
	belt->render(0);
	for (u32 i = 0; i < belt->GetMeshBuffer()->Vertices.size(); ++i)
	{
		const core::vector2df& uv = Vertex(belt, i)->TCoords;
		EXPECT_TRUE(std::isfinite(uv.X) && std::isfinite(uv.Y)) << "vertex " << i;
	}
	// SetSpeed is not called, yet a belt of normal height scrolls without it, as the animation
	// test's last step shows. The unchanged (1, 1) is therefore due to the slice height.
	EXPECT_EQ(Vertex(belt, 0)->TCoords, core::vector2df(1.0f, 1.0f));
}

TEST_F(Belt, SliceCountsOutsideWhatABeltCanHoldAreCut)
{
	// A negative count is taken as zero, so -3 strip slices still leave two drums of 10. The
	// ceiling is 16384 quads, whose 65536 vertices are the most 16-bit indices can name. In the
	// last case 16000 + 2 * 1000 = 18000 quads are asked for.
	const struct
	{
		BeltProperty_t record;
		u32 quads;
	} cases[] = {
		{{-3, 10, 0.2f, -0.2f, 20.0f, 870.0f, 32.0f}, 20},
		{{5, -1, 0.2f, -0.2f, 20.0f, 870.0f, 32.0f}, 5},
		{{100000, 0, 0.0f, 0.0f, 0.0f, 10.0f, 1.0f}, 16384},
		{{16000, 1000, 0.0f, 0.0f, 5.0f, 10.0f, 1.0f}, 16384},
	};
	for (const auto& c : cases)
	{
		CConveyBeltSceneNode* belt = Make(c.record);
		EXPECT_EQ(belt->GetMeshBuffer()->Vertices.size(), 4 * c.quads);
		const u32 vertices = belt->GetMeshBuffer()->Vertices.size();
		u16 highest = 0;
		for (u32 i = 0; i < belt->GetMeshBuffer()->Indices.size(); ++i)
			highest = std::max(highest, belt->GetMeshBuffer()->Indices[i]);
		EXPECT_LT(static_cast<u32>(highest), std::max(vertices, 1u)) << "indices stay on the belt's vertices";
	}
	// Drums alone give no corners, although the belt does have vertices, because the corners are
	// taken from the strip's first and last slice.
	CConveyBeltSceneNode* none = Make({0, 10, 0.2f, -0.2f, 20.0f, 870.0f, 32.0f});
	for (u32 k = 0; k < 4; ++k)
		EXPECT_EQ(none->GetShapeVertices()[k].Pos, core::vector3df(0, 0, 0)) << "no strip, no corners";
}

TEST_F(Belt, MovingShiftsTheGeometryAndMirroringTwiceRestoresIt)
{
	CConveyBeltSceneNode* belt = Make({3, 2, 0.2f, -0.2f, 10.0f, 200.0f, 20.0f}, {10, 20});
	const u32 count = belt->GetMeshBuffer()->Vertices.size();
	std::vector<core::vector3df> before;
	for (u32 i = 0; i < count; ++i)
		before.push_back(Vertex(belt, i)->Pos);

	// Kept on its side: x and z follow the node, y runs the other way.
	belt->setPosition(15.0f, 27.0f, 1.0f, true);
	EXPECT_EQ(belt->getPosition(), core::vector3df(15.0f, 27.0f, 1.0f));
	for (u32 i = 0; i < count; ++i)
		EXPECT_EQ(Vertex(belt, i)->Pos, before[i] + core::vector3df(5.0f, -7.0f, 1.0f)) << i;
	// The corners have to be refreshed with the vertices, or the actors reading them would follow
	// the old place.
	EXPECT_EQ(belt->GetShapeVertices()[3].Pos, Vertex(belt, 0)->Pos);

	std::vector<core::vector3df> moved;
	for (u32 i = 0; i < count; ++i)
		moved.push_back(Vertex(belt, i)->Pos);
	// The position is already the node's own, so nothing shifts and only the mirroring acts. With
	// s = x - y of the node, here -12, a point (x, y) goes to (s - y, s - x). A second pass gives
	// s - (s - x) = x, which is why the same call restores the geometry.
	belt->setPosition(core::vector3df(15.0f, 27.0f, 1.0f), false);
	const f32 s = 15.0f - 27.0f;
	EXPECT_FLOAT_EQ(Vertex(belt, 0)->Pos.X, s - moved[0].Y);
	EXPECT_FLOAT_EQ(Vertex(belt, 0)->Pos.Y, s - moved[0].X);
	EXPECT_EQ(belt->GetShapeVertices()[3].Pos, Vertex(belt, 0)->Pos);
	belt->setPosition(15.0f, 27.0f, 1.0f, false);
	for (u32 i = 0; i < count; ++i)
		EXPECT_EQ(Vertex(belt, i)->Pos, moved[i]) << i;
}

TEST_F(Belt, AnAnimationPutsItsCurrentModuleOnEverySlice)
{
	bundle::SpriteDef def;
	def.images = {"belt.png"};
	def.modules = {{0, 0.0f, 0.0f, 0.5f, 0.5f, 8, 8, u""}, {0, 0.5f, 0.25f, 1.0f, 0.75f, 8, 8, u""}};
	def.frames.resize(1);
	def.frames[0].fmodules = {{0, 0, 0, 0}};
	bundle::FitFrameBoxes(def);
	const std::vector<unsigned char> bytes = bundle::EncodeSprite(def);
	auto sprite = std::make_shared<ASprite>();
	ASSERT_TRUE(sprite->LoadFromMemory("data/2d/belt.bsprite", bytes.data(), static_cast<u32>(bytes.size())));
	AnimObject2D animation;
	animation.m_sprite = sprite;
	// The value serves directly as a module index: the sprite's one frame shows module 0, yet the
	// coordinates expected below are module 1's rectangle.
	animation.m_aframe = 1;

	CConveyBeltSceneNode* belt = Make({2, 1, 0.1f, -0.1f, 10.0f, 100.0f, 20.0f});
	belt->SetAnimation(&animation);
	belt->render(0);
	// Here u runs up the belt, from vertex 0 to vertex 1, and v across it: a quarter turn from the
	// layout of a plain texture, where u runs across.
	const core::vector2df plain[4] = {{0.5f, 0.75f}, {1.0f, 0.75f}, {1.0f, 0.25f}, {0.5f, 0.25f}};
	for (u32 q = 0; q < 4; ++q)
		for (u32 k = 0; k < 4; ++k)
			EXPECT_EQ(Vertex(belt, 4 * q + k)->TCoords, plain[k]) << "quad " << q << " vertex " << k;

	// The belt reads the animation object at each render, so a change to it shows without another
	// SetAnimation. The flip swaps the u values and leaves v alone.
	animation.m_drawFlags = ASprite::FLAG_FLIP_X;
	belt->render(0);
	const core::vector2df flipped[4] = {{1.0f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.25f}, {1.0f, 0.25f}};
	for (u32 k = 0; k < 4; ++k)
		EXPECT_EQ(Vertex(belt, k)->TCoords, flipped[k]);

	// An animation frame past the sprite's modules keeps the picture.
	animation.m_aframe = 7;
	belt->render(0);
	EXPECT_EQ(Vertex(belt, 0)->TCoords, flipped[0]);

	// Without the animation the belt scrolls again from where it is.
	Timer->Tick(16);
	belt->SetAnimation(nullptr);
	belt->render(0);
	EXPECT_NE(Vertex(belt, 0)->TCoords.Y, flipped[0].Y);
	// Going back to scrolling also restores the plain layout across the belt, where vertex 0 has u
	// = 1. Only v carries on from the animation's value.
	EXPECT_EQ(Vertex(belt, 0)->TCoords.X, 1.0f);
}

} // namespace
