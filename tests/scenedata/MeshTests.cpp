// Mesh containers: mesh buffers of the three vertex types, plain and animated meshes, and the
// mesh cache.

#include "CMeshCache.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "SMeshBuffer.h"

#include "EngineTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::scene;

namespace
{

// Exercises the mesh containers from the inside out: buffers that own vertices and indices, meshes
// that hold buffers, animated meshes that hold meshes as frames, and the cache that holds animated
// meshes by name. Small triangles at known offsets make the expected boxes easy to work out.
// Reference counts run through the whole suite: a container adds a reference to what it is given
// and gives it back when it is dropped, while the test still owes a drop for whatever it created
// with new. Null arguments and out-of-range indices are tried at every level and must leave the
// contents unchanged.
video::S3DVertex V(f32 x, f32 y, f32 z)
{
	return video::S3DVertex(x, y, z, 0.f, 0.f, 1.f, video::SColor(255, 10, 20, 30), x, y);
}

// A buffer holding one triangle at the given corner offset.
SMeshBuffer* Triangle(f32 offset)
{
	// The caller receives the only reference and must drop it, even after handing the buffer to a
	// mesh.
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	const video::S3DVertex v[] = {V(offset, 0, 0), V(offset + 1, 0, 0), V(offset, 1, 0)};
	const u16 i[] = {0, 1, 2};
	b->append(v, 3, i, 3);
	return b;
}

} // namespace

TEST(MeshBuffer, AppendRebasesIndicesAndGrowsTheBox)
{
	// This buffer lives on the stack, so it must not be dropped.
	SMeshBuffer b;
	EXPECT_EQ(b.getVertexType(), video::EVT_STANDARD);
	EXPECT_EQ(b.getIndexType(), video::EIT_16BIT);
	EXPECT_EQ(b.getPrimitiveType(), EPT_TRIANGLES);

	// The first vertices replace the initial box instead of growing it.
	const video::S3DVertex first[] = {V(5, 5, 5), V(6, 7, 8)};
	const u16 firstIdx[] = {0, 1, 1};
	b.append(first, 2, firstIdx, 3);
	EXPECT_EQ(b.getBoundingBox().MinEdge, core::vector3df(5, 5, 5));
	EXPECT_EQ(b.getBoundingBox().MaxEdge, core::vector3df(6, 7, 8));

	const video::S3DVertex second[] = {V(-1, 2, 3), V(0, 0, 0), V(1, 1, 1)};
	// Two vertices are already there, so these indices are stored as 0 + 2, 2 + 2 and 1 + 2, that
	// is 2, 4, 3.
	const u16 secondIdx[] = {0, 2, 1};
	b.append(second, 3, secondIdx, 3);
	ASSERT_EQ(b.getVertexCount(), 5u);
	ASSERT_EQ(b.getIndexCount(), 6u);
	const std::vector<u16> indices(b.getIndices(), b.getIndices() + 6);
	EXPECT_EQ(indices, (std::vector<u16>{0, 1, 1, 2, 4, 3}));
	// Each axis takes its own minimum: x = -1 comes from the first new vertex, y = 0 and z = 0
	// from the second. The maximum still comes from the earlier append.
	EXPECT_EQ(b.getBoundingBox().MinEdge, core::vector3df(-1, 0, 0));
	EXPECT_EQ(b.getBoundingBox().MaxEdge, core::vector3df(6, 7, 8));

	// A wrong box is set on purpose, so the next check passes only if the box is rebuilt from the
	// vertices.
	b.setBoundingBox(core::aabbox3df(0, 0, 0, 0, 0, 0));
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge, core::vector3df(-1, 0, 0));
	// With no vertices left the box collapses to the origin instead of keeping its old extent.
	b.Vertices.clear();
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(b.getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
}

TEST(MeshBuffer, ComponentAccessByVertexType)
{
	SMeshBufferLightMap light;
	light.Vertices.push_back(video::S3DVertex2TCoords(1, 2, 3, 0, 1, 0, video::SColor(0), 0.5f, 0.25f, 0.75f, 1.f));
	SMeshBufferTangents tangents;
	tangents.Vertices.push_back(video::S3DVertexTangents(core::vector3df(1, 2, 3), core::vector3df(0, 0, 1),
		video::SColor(0), core::vector2df(0.1f, 0.2f)));
	SMeshBuffer plain;
	plain.Vertices.push_back(V(1, 2, 3));

	EXPECT_EQ(light.getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(tangents.getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(*light.getTCoords(0, 1), core::vector2df(0.75f, 1.f));
	EXPECT_EQ(*tangents.getTCoords(0, 0), core::vector2df(0.1f, 0.2f));
	EXPECT_EQ(*light.getNormal(0), core::vector3df(0, 1, 0));
	// The same checks run through the common interface, where the buffer has to pick the right
	// vertex layout itself.
	const IMeshBuffer* buffers[] = {&light, &tangents, &plain};
	for (const IMeshBuffer* b : buffers)
	{
		EXPECT_EQ(*b->getPosition(0), core::vector3df(1, 2, 3));
		// Each buffer holds one vertex, so index 1 is the first one out of range and gives null,
		// not a stray pointer.
		EXPECT_EQ(b->getPosition(1), nullptr);
		EXPECT_EQ(b->getNormal(1), nullptr);
		EXPECT_EQ(b->getTCoords(1, 0), nullptr);
		// No vertex type has a third texture coordinate set; the second exists only in the
		// two-coordinate type, as the checks after the loop show.
		EXPECT_EQ(b->getTCoords(0, 2), nullptr);
	}
	EXPECT_EQ(tangents.getTCoords(0, 1), nullptr);
	EXPECT_EQ(plain.getTCoords(0, 1), nullptr);
}

TEST(MeshBuffer, AppendsOtherBuffersAndRefusesIndexOverflow)
{
	SMeshBufferLightMap light;
	light.Vertices.push_back(video::S3DVertex2TCoords(1, 2, 3, 0, 1, 0, video::SColor(7), 0.5f, 0.25f, 0.75f, 1.f));
	light.Indices.push_back(0);

	// Another vertex type keeps the standard part; the same buffer doubles.
	SMeshBuffer* plain = Triangle(0);
	// The triangle has three vertices, so the appended index 0 becomes 3. The second coordinate
	// set is lost, since the standard vertex has no room for it.
	plain->append(&light);
	ASSERT_EQ(plain->getVertexCount(), 4u);
	EXPECT_EQ(plain->Vertices[3].Pos, core::vector3df(1, 2, 3));
	EXPECT_EQ(plain->Vertices[3].Color, video::SColor(7));
	EXPECT_EQ(plain->Vertices[3].TCoords, core::vector2df(0.5f, 0.25f));
	EXPECT_EQ(plain->Indices[3], 3);
	// Source and target are the same object, so the source grows while it is being copied. The
	// four vertices must become exactly eight, and the last index 3 becomes 3 + 4 = 7.
	plain->append(plain);
	EXPECT_EQ(plain->getVertexCount(), 8u);
	EXPECT_EQ(plain->getIndexCount(), 8u);
	EXPECT_EQ(plain->Indices[7], 7);
	plain->append(static_cast<const IMeshBuffer*>(nullptr));

	SMeshBufferLightMap copy;
	copy.append(&light);
	// Between buffers of the same type the whole vertex survives, second coordinate set included.
	EXPECT_EQ(copy.Vertices[0], light.Vertices[0]);

	// More vertices than 16-bit indices reach are refused whole.
	enginetest::ScopedGlobalLogger log;
	// Eight vertices are present, so this block fills the buffer to exactly 65536, whose highest
	// index, 65535, still fits in 16 bits.
	std::vector<video::S3DVertex> many(65536 - 8, V(0, 0, 0));
	plain->append(many.data(), static_cast<u32>(many.size()), nullptr, 0);
	EXPECT_EQ(plain->getVertexCount(), 65536u);
	plain->append(many.data(), 1, nullptr, 0);
	EXPECT_EQ(plain->getVertexCount(), 65536u);
	// Only the refused append logs; filling the buffer to the limit does not.
	EXPECT_EQ(log.logger.lines.size(), 1u);
	plain->drop();
}

TEST(MeshBuffer, MappingHintsAndChangeCounters)
{
	SMeshBuffer b;
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), EHM_NEVER);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), EHM_NEVER);
	b.setHardwareMappingHint(EHM_STATIC);
	b.setHardwareMappingHint(EHM_DYNAMIC, EBT_INDEX);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), EHM_STATIC);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), EHM_DYNAMIC);

	// The counters are compared with their values at this point, so the test does not depend on
	// where they start.
	const u32 vertex = b.getChangedID_Vertex(), index = b.getChangedID_Index();
	b.setDirty(EBT_VERTEX);
	EXPECT_EQ(b.getChangedID_Vertex(), vertex + 1);
	EXPECT_EQ(b.getChangedID_Index(), index);
	// Without an argument both counters move, whereas the call above touched only the vertex one.
	b.setDirty();
	EXPECT_EQ(b.getChangedID_Vertex(), vertex + 2);
	EXPECT_EQ(b.getChangedID_Index(), index + 1);
}

TEST(Mesh, HoldsBuffersAndTheirUnionBox)
{
	SMeshBuffer* a = Triangle(0);
	SMeshBuffer* b = Triangle(10);
	// The lookup by material below compares contents, so the two buffers need different materials.
	b->getMaterial().setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	mesh->addMeshBuffer(a);
	mesh->addMeshBuffer(b);
	mesh->addMeshBuffer(nullptr);
	// One reference belongs to the test and one to the mesh.
	EXPECT_EQ(a->getReferenceCount(), 2);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMeshBuffer(2), nullptr);
	EXPECT_EQ(mesh->getMeshBuffer(b->getMaterial()), b);
	EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), a);
	EXPECT_EQ(mesh->getUserProperty().size(), 0u);

	mesh->recalculateBoundingBox();
	EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
	// The second triangle starts at x = 10 and is one unit wide, hence 11.
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(11, 1, 0));

	mesh->setMaterialFlag(video::EMF_WIREFRAME, true);
	EXPECT_TRUE(a->getMaterial().getFlag(video::EMF_WIREFRAME));
	EXPECT_TRUE(b->getMaterial().getFlag(video::EMF_WIREFRAME));

	mesh->drop();
	EXPECT_EQ(a->getReferenceCount(), 1);
	a->drop();
	b->drop();
}

TEST(AnimatedMesh, FramesAndFrameZeroForwarding)
{
	// Calls that are forwarded to frame 0 must cope with there being no frame: counts are 0 and
	// lookups give null.
	SAnimatedMesh* empty = new (EMH_DEFAULT) SAnimatedMesh();
	EXPECT_EQ(empty->getFrameCount(), 0u);
	EXPECT_EQ(empty->getMesh(0), nullptr);
	EXPECT_EQ(empty->getMeshBufferCount(), 0u);
	EXPECT_EQ(empty->getMeshBuffer(0), nullptr);
	EXPECT_EQ(empty->getMeshBuffer(video::SMaterial()), nullptr);
	EXPECT_EQ(empty->getMeshType(), EAMT_UNKNOWN);
	empty->drop();

	SMesh* frames[2];
	for (int f = 0; f < 2; ++f)
	{
		frames[f] = new (EMH_DEFAULT) SMesh();
		SMeshBuffer* b = Triangle(f * 5.f);
		frames[f]->addMeshBuffer(b);
		// The frame now holds the only reference, so this buffer goes away with it.
		b->drop();
		frames[f]->recalculateBoundingBox();
	}
	SAnimatedMesh* mesh = new (EMH_DEFAULT) SAnimatedMesh(frames[0], EAMT_OBJ);
	mesh->addMesh(frames[1]);
	mesh->addMesh(nullptr);
	mesh->recalculateBoundingBox();
	EXPECT_EQ(mesh->getFrameCount(), 2u);
	EXPECT_EQ(mesh->getMeshType(), EAMT_OBJ);
	EXPECT_EQ(mesh->getMesh(1), frames[1]);
	EXPECT_EQ(mesh->getMesh(2), nullptr);
	EXPECT_EQ(mesh->getMesh(-1), nullptr);
	EXPECT_EQ(mesh->getMeshBuffer(0), frames[0]->getMeshBuffer(0));
	// Frame 1 reaches x = 5 + 1 = 6 while frame 0 ends at 1, so the box must cover both frames.
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, core::vector3df(6, 1, 0));

	mesh->setMaterialFlag(video::EMF_LIGHTING, false);
	// Checked on frame 1 because a flag forwarded to frame 0 alone would miss it.
	EXPECT_FALSE(frames[1]->getMeshBuffer(0)->getMaterial().getFlag(video::EMF_LIGHTING));

	mesh->setUserProperty("made in code");
	EXPECT_STREQ(mesh->getUserProperty().c_str(), "made in code");
	const IMesh* asMesh = mesh;
	EXPECT_STREQ(asMesh->getUserProperty().c_str(), "made in code");

	EXPECT_EQ(frames[0]->getReferenceCount(), 2);
	mesh->drop();
	EXPECT_EQ(frames[0]->getReferenceCount(), 1);
	frames[0]->drop();
	frames[1]->drop();
}

TEST(MeshCache, AddFindRemove)
{
	CMeshCache* cache = new (EMH_DEFAULT) CMeshCache();
	SMesh* frame = new (EMH_DEFAULT) SMesh();
	SAnimatedMesh* a = new (EMH_DEFAULT) SAnimatedMesh(frame);
	SAnimatedMesh* b = new (EMH_DEFAULT) SAnimatedMesh();
	SAnimatedMesh* stranger = new (EMH_DEFAULT) SAnimatedMesh();

	cache->addMesh("models/A.B3D", a);
	cache->addMesh("sphere", b);
	// An entry needs both a name and a mesh; these two calls add nothing, so the count stays at 2.
	cache->addMesh(nullptr, stranger);
	cache->addMesh("null", nullptr);
	EXPECT_EQ(a->getReferenceCount(), 2);
	ASSERT_EQ(cache->getMeshCount(), 2u);

	// Names are compared as given.
	EXPECT_EQ(cache->getMeshByFilename("models/A.B3D"), a);
	EXPECT_EQ(cache->getMeshByFilename("models/a.b3d"), nullptr);
	EXPECT_EQ(cache->getMeshByFilename(nullptr), nullptr);
	EXPECT_TRUE(cache->isMeshLoaded("sphere"));
	EXPECT_EQ(cache->getMeshByIndex(1), b);
	EXPECT_EQ(cache->getMeshByIndex(2), nullptr);

	// A frame mesh stands for its animated mesh.
	EXPECT_EQ(cache->getMeshIndex(static_cast<IMesh*>(frame)), 0);
	EXPECT_STREQ(cache->getMeshFilename(static_cast<IMesh*>(frame)), "models/A.B3D");
	EXPECT_STREQ(cache->getMeshFilename(1u), "sphere");
	EXPECT_EQ(cache->getMeshFilename(stranger), nullptr);
	EXPECT_EQ(cache->getMeshFilename(5u), nullptr);
	EXPECT_EQ(cache->getMeshIndex(stranger), -1);
	EXPECT_EQ(cache->getMeshIndex(static_cast<IMesh*>(nullptr)), -1);

	EXPECT_TRUE(cache->setMeshFilename(b, "ball"));
	EXPECT_FALSE(cache->setMeshFilename(stranger, "x"));
	EXPECT_FALSE(cache->setMeshFilename(9u, "x"));
	EXPECT_EQ(cache->getMeshByFilename("ball"), b);

	// Removing by frame takes out the animated mesh that contains it and releases the cache's
	// reference.
	cache->removeMesh(static_cast<IMesh*>(frame));
	EXPECT_EQ(a->getReferenceCount(), 1);
	EXPECT_EQ(cache->getMeshCount(), 1u);
	cache->removeMesh(stranger);
	EXPECT_EQ(cache->getMeshCount(), 1u);

	// Unused meshes are those only the cache holds.
	cache->addMesh("a", a);
	SAnimatedMesh* onlyCached = new (EMH_DEFAULT) SAnimatedMesh();
	cache->addMesh("only", onlyCached);
	// From here the cache is the only holder, which is what marks the entry as unused. The other
	// two meshes are also held by the test and therefore stay.
	onlyCached->drop();
	cache->clearUnusedMeshes();
	EXPECT_EQ(cache->getMeshCount(), 2u);
	EXPECT_FALSE(cache->isMeshLoaded("only"));

	cache->clear();
	EXPECT_EQ(cache->getMeshCount(), 0u);
	EXPECT_EQ(b->getReferenceCount(), 1);
	// Added again so that dropping the cache itself, without clear, is also shown to release its
	// meshes.
	cache->addMesh("b", b);
	cache->drop();
	EXPECT_EQ(b->getReferenceCount(), 1);
	a->drop();
	b->drop();
	stranger->drop();
	frame->drop();
}
