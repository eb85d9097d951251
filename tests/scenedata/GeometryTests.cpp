// The geometry creator: vertex and index counts, boxes, and triangles that face outwards.

#include "CGeometryCreator.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "SMaterial.h"

#include "EngineTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace irr;
using namespace irr::scene;

namespace
{

// Builds meshes with the geometry creator and compares each with figures worked out by hand. The
// main test is a table of shapes, each run through the same steps: count buffers, vertices and
// indices, compare the box, check the triangles one by one, then confirm that the test holds the
// only reference. The triangle check needs a point inside the shape to prove outward facing;
// shapes listed without one are held only to their own vertex normals. A second test covers the
// hill plane's material, its texture repeat and the tile counts it refuses.
u32 VertexCount(const IMesh* mesh)
{
	u32 n = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		n += mesh->getMeshBuffer(i)->getVertexCount();
	return n;
}

u32 IndexCount(const IMesh* mesh)
{
	u32 n = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		n += mesh->getMeshBuffer(i)->getIndexCount();
	return n;
}

// Every index is in range, every triangle has an area, and (for shapes around `inside`) faces
// away from it, as the vertex normals do.
void ExpectSoundTriangles(const IMesh* mesh, const std::string& name, const core::vector3df* inside)
{
	for (u32 m = 0; m < mesh->getMeshBufferCount(); ++m)
	{
		const IMeshBuffer* b = mesh->getMeshBuffer(m);
		// A failed ASSERT in this helper returns from the helper only, so the calling test goes on
		// to its remaining checks and its drop.
		ASSERT_EQ(b->getIndexCount() % 3, 0u) << name;
		for (u32 i = 0; i < b->getIndexCount(); i += 3)
		{
			const u16* t = b->getIndices() + i;
			// The range checks come before the positions are fetched, because those pointers are
			// dereferenced at once.
			ASSERT_LT(t[0], b->getVertexCount()) << name;
			ASSERT_LT(t[1], b->getVertexCount()) << name;
			ASSERT_LT(t[2], b->getVertexCount()) << name;
			const core::vector3df p0 = *b->getPosition(t[0]), p1 = *b->getPosition(t[1]), p2 = *b->getPosition(t[2]);
			// The length of this cross product is twice the triangle's area, and its direction
			// follows the winding. Swapping two indices of a triangle flips it, which the dot
			// products below would show as a negative value.
			const core::vector3df face = (p1 - p0).crossProduct(p2 - p0);
			ASSERT_GT(face.getLength(), 1e-9f) << name << " triangle " << i / 3;
			// The sum is left unnormalised since only the sign of the dot product matters.
			const core::vector3df normals = *b->getNormal(t[0]) + *b->getNormal(t[1]) + *b->getNormal(t[2]);
			EXPECT_GT(face.dotProduct(normals), 0.f) << name << " triangle " << i / 3;
			if (inside)
			{
				// The vector runs from the inner point to the triangle's centre, so a positive
				// product means the face looks outwards.
				EXPECT_GT(face.dotProduct((p0 + p1 + p2) / 3.f - *inside), 0.f) << name << " triangle " << i / 3;
			}
		}
	}
}

} // namespace

TEST(GeometryCreator, ShapesHaveTheirCountsAndBoxes)
{
	IGeometryCreator* creator = createGeometryCreator();
	const core::vector3df origin(0, 0, 0);
	// The cylinder and the cone stand on y = 0, so the origin lies in the plane of their base and
	// the product there would be 0, failing a strict comparison. A point slightly up the axis is
	// strictly inside.
	const core::vector3df axisPoint(0, 0.3f, 0);

	struct SCase
	{
		const char* Name;
		std::function<IMesh*()> Make;
		u32 Buffers, Vertices, Indices;
		core::aabbox3df Box;
		const core::vector3df* Inside;
	};
	// Counts are spelled out as products. The 16 by 8 sphere repeats its seam column, giving 17 *
	// 9 vertices, and its two pole rows have one triangle per segment instead of two, leaving the
	// equivalent of 7 full rows: 6 * 16 * 7 indices.
	const SCase cases[] = {
		{"cube", [&] { return creator->createCubeMesh(core::vector3df(2, 4, 6)); }, 1, 24, 36,
			core::aabbox3df(-1, -2, -3, 1, 2, 3), &origin},
		{"sphere", [&] { return creator->createSphereMesh(3.f, 16, 8); }, 1, 17 * 9, 6 * 16 * 7,
			core::aabbox3df(-3, -3, -3, 3, 3, 3), &origin},
		// Three segments around: corners at 0, 120 and 240 degrees.
		{"sphere raised to the least", [&] { return creator->createSphereMesh(1.f, 0, 1); }, 1, 4 * 3, 6 * 3,
			core::aabbox3df(-0.5f, -1, -0.8660254f, 1, 1, 0.8660254f), &origin},
		// 254 segments around: none at 90 degrees.
		{"sphere cut to the most", [&] { return creator->createSphereMesh(1.f, 1000, 1000); }, 1, 255 * 255,
			6 * 254 * 253, core::aabbox3df(-1, -1, -0.9999235f, 1, 1, 0.9999235f), &origin},
		{"cylinder", [&] { return creator->createCylinderMesh(1.f, 2.f, 8); }, 1, 4 * 8 + 4, 12 * 8,
			core::aabbox3df(-1, 0, -1, 1, 2, 1), &axisPoint},
		{"open cylinder", [&] { return creator->createCylinderMesh(1.f, 2.f, 8, video::SColor(0xFFFFFFFF), false); }, 1,
			3 * 8 + 3, 9 * 8, core::aabbox3df(-1, 0, -1, 1, 2, 1), nullptr},
		{"cone", [&] { return creator->createConeMesh(1.f, 2.f, 8); }, 1, 3 * 8 + 2, 6 * 8,
			core::aabbox3df(-1, 0, -1, 1, 2, 1), &axisPoint},
		{"arrow", [&] { return creator->createArrowMesh(4, 8, 1.f, 0.6f, 0.05f, 0.3f); }, 2, (3 * 4 + 3) + (3 * 8 + 2),
			9 * 4 + 6 * 8, core::aabbox3df(-0.3f, 0, -0.3f, 0.3f, 1.f, 0.3f), nullptr},
		{"flat plane", [&] {
			 // Four tiles of 2 by three tiles of 3 span 8 by 9, centred on the origin, hence -4 to
			 // 4 and -4.5 to 4.5.
			 return creator->createHillPlaneMesh(core::dimension2d<f32>(2, 3), core::dimension2d<u32>(4, 3), 0, 0.f,
				 core::dimension2d<f32>(0, 0), core::dimension2d<f32>(1, 1));
		 },
			1, 5 * 4, 6 * 12, core::aabbox3df(-4, 0, -4.5f, 4, 0, 4.5f), nullptr},
		{"hill plane", [&] {
			 return creator->createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(8, 8), 0, 2.f,
				 core::dimension2d<f32>(1, 1), core::dimension2d<f32>(2, 2));
		 },
			1, 9 * 9, 6 * 64, core::aabbox3df(-4, 0, -4, 4, 2, 4), nullptr},
	};

	for (const SCase& c : cases)
	{
		IMesh* mesh = c.Make();
		ASSERT_NE(mesh, nullptr) << c.Name;
		EXPECT_EQ(mesh->getMeshBufferCount(), c.Buffers) << c.Name;
		EXPECT_EQ(VertexCount(mesh), c.Vertices) << c.Name;
		EXPECT_EQ(IndexCount(mesh), c.Indices) << c.Name;
		// The tolerance absorbs rounding but still tells 0.9999235 from 1, a gap of about 0.00008,
		// in the sphere with 254 segments.
		EXPECT_TRUE(mesh->getBoundingBox().MinEdge.equals(c.Box.MinEdge, 1e-5f)) << c.Name;
		EXPECT_TRUE(mesh->getBoundingBox().MaxEdge.equals(c.Box.MaxEdge, 1e-5f)) << c.Name;
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			EXPECT_TRUE(mesh->getMeshBuffer(i)->getBoundingBox().isFullInside(mesh->getBoundingBox())) << c.Name;
		ExpectSoundTriangles(mesh, c.Name, c.Inside);
		// A count of 1 shows that the creator kept no reference, so the drop below frees the mesh.
		EXPECT_EQ(mesh->getReferenceCount(), 1) << c.Name;
		mesh->drop();
	}
	creator->drop();
}

TEST(GeometryCreator, HillPlaneTakesTheMaterialAndRefusesBadTileCounts)
{
	IGeometryCreator* creator = createGeometryCreator();
	video::SMaterial material;
	material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	IMesh* mesh = creator->createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(2, 2), &material,
		0.f, core::dimension2d<f32>(0, 0), core::dimension2d<f32>(3, 4));
	ASSERT_NE(mesh, nullptr);
	const IMeshBuffer* b = mesh->getMeshBuffer(0);
	EXPECT_EQ(b->getMaterial().MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	// The last vertex is the far corner of the plane, where the texture coordinates reach the full
	// repeat count.
	EXPECT_EQ(*b->getTCoords(b->getVertexCount() - 1, 0), core::vector2df(3, 4));
	mesh->drop();

	enginetest::ScopedGlobalLogger log;
	// Zero tiles leave no surface; 256 by 256 needs 257 * 257 = 66049 vertices, beyond 16-bit
	// indices; and adding one to 0xFFFFFFFF wraps to 0 in 32 bits, so a careless product would
	// look small.
	for (const core::dimension2d<u32> tiles : {core::dimension2d<u32>(0, 5), core::dimension2d<u32>(256, 256),
			 core::dimension2d<u32>(0xFFFFFFFFu, 0xFFFFFFFFu)})
		EXPECT_EQ(creator->createHillPlaneMesh(core::dimension2d<f32>(1, 1), tiles, 0, 0.f,
					  core::dimension2d<f32>(0, 0), core::dimension2d<f32>(1, 1)),
			nullptr);
	// One logged line per refusal; this is read before the terrain call adds its own.
	EXPECT_EQ(log.logger.lines.size(), 3u);

	EXPECT_EQ(creator->createTerrainMesh(0, 0, core::dimension2d<f32>(1, 1), 1.f, 0, core::dimension2d<s32>(64, 64)),
		nullptr);
	EXPECT_TRUE(log.logger.has("Terrain meshes are not available in this build", ELL_WARNING));
	creator->drop();
}
