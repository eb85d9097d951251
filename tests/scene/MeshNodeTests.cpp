// The mesh node: registration by its materials' passes, one draw per buffer in the matching
// pass, own copies against read-only materials, cloning, the half-transparent debug drawing,
// and a mesh that gains buffers after it was set.

#include "CMeshSceneNode.h"
#include "IAttributes.h"

#include "SceneTestUtil.h"

#include <gtest/gtest.h>

using namespace scenetest;
using videotest::TestMeshBuffer;

namespace
{
//! A mesh of one buffer per given material type, held by the test.
struct MeshFixture
{
	// Buffers get the index of their type in the list, so tests can address them through buffer().
	explicit MeshFixture(std::initializer_list<video::E_MATERIAL_TYPE> types)
	{
		Mesh = new (EMH_DEFAULT) TestMesh();
		for (video::E_MATERIAL_TYPE type : types)
		{
			TestMeshBuffer* mb = new (EMH_DEFAULT) TestMeshBuffer();
			mb->Material.setMaterialType(type);
			Mesh->add(mb);
			// The mesh holds the buffer from here on, and releases it when the mesh itself goes.
			mb->drop();
		}
	}
	// Gives back the test's reference instead of deleting. The tests declare the scene first, so
	// the fixture is destroyed before it, and nodes still in the scene keep the mesh alive until
	// they go.
	~MeshFixture() { Mesh->drop(); }
	IMeshBuffer* buffer(u32 i) const { return Mesh->getMeshBuffer(i); }

	TestMesh* Mesh;
};
} // namespace

TEST(MeshNode, DrawsEachBufferOnceInThePassOfItsMaterial)
{
	Scene s;
	// The transparent buffer comes first on purpose: drawing in plain buffer order would give 0,
	// 1, while drawing by pass gives 1, 0.
	MeshFixture mesh({video::EMT_TRANSPARENT_ALPHA_CHANNEL, video::EMT_SOLID});
	IMeshSceneNode* node = s.Manager->addMeshSceneNode(mesh.Mesh);
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getType(), ESNT_MESH);
	EXPECT_EQ(node->getReferenceCount(), 1) << "the root holds the only reference";
	EXPECT_EQ(node->getMaterialCount(), 2u);

	s.Manager->drawAll();
	// The node registers once for each pass its materials need, so one node counts twice here.
	EXPECT_EQ(s.Manager->getParameters()->getAttributeAsInt("calls"), 2) << "solid and transparent";
	ASSERT_EQ(s.Driver->MeshDraws.size(), 2u);
	EXPECT_EQ(s.Driver->MeshDraws[0], mesh.buffer(1)) << "the solid buffer in the solid pass";
	EXPECT_EQ(s.Driver->MeshDraws[1], mesh.buffer(0));
	EXPECT_EQ(s.Driver->last(video::ETS_WORLD), node->getAbsoluteTransformation());
}

TEST(MeshNode, OwnMaterialCopiesOrTheBuffersOwnInReadOnlyMode)
{
	Scene s;
	MeshFixture mesh({video::EMT_SOLID});
	IMeshSceneNode* node = s.Manager->addMeshSceneNode(mesh.Mesh);
	// Changes the buffer after the node was given the mesh. The node draws with its own copy, so
	// the first frame still shows the solid type.
	mesh.buffer(0)->getMaterial().setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);

	s.Manager->drawAll();
	EXPECT_EQ(s.Driver->MeshDrawTypes, std::vector<s32>{video::EMT_SOLID}) << "the copy made when the mesh was set";

	// From now on the node uses the buffers' materials directly, for drawing as well as for the
	// material it returns, and the later change becomes visible.
	node->setReadOnlyMaterials(true);
	s.Driver->MeshDrawTypes.clear();
	s.Manager->drawAll();
	EXPECT_EQ(s.Driver->MeshDrawTypes, std::vector<s32>{video::EMT_TRANSPARENT_VERTEX_ALPHA});
	EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
}

TEST(MeshNode, WithoutMeshItHasNoMaterialsAndKeepsItsMeshOnNull)
{
	Scene s;
	EXPECT_EQ(s.Manager->addMeshSceneNode(0), nullptr);
	IMeshSceneNode* empty = s.Manager->addMeshSceneNode(0, 0, 4, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
		core::vector3df(1, 1, 1), true);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMaterialCount(), 0u);
	s.Manager->drawAll();
	EXPECT_TRUE(s.Driver->MeshDraws.empty());

	MeshFixture mesh({video::EMT_SOLID, video::EMT_SOLID});
	empty->setMesh(mesh.Mesh);
	// Null is ignored rather than clearing the mesh, and setting the same mesh again must not add
	// a reference: the count of 2 below is the fixture's and the node's.
	empty->setMesh(0);
	empty->setMesh(mesh.Mesh);
	EXPECT_EQ(empty->getMesh(), mesh.Mesh);
	EXPECT_EQ(mesh.Mesh->getReferenceCount(), 2);
	EXPECT_EQ(empty->getMaterialCount(), 2u);
	// The addresses are compared, not the values: the node hands out the mesh's own box, so later
	// changes to it show through the node.
	EXPECT_EQ(&empty->getBoundingBox(), &mesh.Mesh->getBoundingBox());
}

TEST(MeshNode, CloneSharesTheMeshAndCopiesTheMaterials)
{
	Scene s;
	MeshFixture mesh({video::EMT_SOLID});
	IMeshSceneNode* node = s.Manager->addMeshSceneNode(mesh.Mesh, 0, 8, core::vector3df(1, 2, 3));
	// The node's copy now differs from the solid buffer, which lets the checks below tell a copied
	// material from one taken from the buffer.
	node->getMaterial(0).setMaterialType(video::EMT_LIGHTMAP);
	node->setReadOnlyMaterials(true);

	IMeshSceneNode* copy = static_cast<IMeshSceneNode*>(node->clone());
	EXPECT_EQ(copy->getMesh(), mesh.Mesh);
	// The fixture, the node and the clone hold one reference each.
	EXPECT_EQ(mesh.Mesh->getReferenceCount(), 3);
	EXPECT_TRUE(copy->isReadOnlyMaterials());
	EXPECT_EQ(copy->getParent(), nullptr);
	EXPECT_EQ(copy->getSceneManager(), nullptr);
	// Leaving read-only mode uncovers the clone's own material. It is the node's lightmap type, so
	// the copies are carried over even while they are not in use.
	copy->setReadOnlyMaterials(false);
	EXPECT_EQ(copy->getMaterial(0).MaterialType, video::EMT_LIGHTMAP);

	// Takes the original out, so that the one draw recorded below can only be the clone's.
	node->remove();
	s.Manager->getRootSceneNode()->addChild(copy);
	copy->drop();
	s.Manager->update(0.0f);
	s.Manager->drawAll();
	EXPECT_EQ(s.Driver->MeshDrawTypes, std::vector<s32>{video::EMT_LIGHTMAP});
	EXPECT_EQ(s.Driver->last(video::ETS_WORLD).getTranslation(), core::vector3df(1, 2, 3));
}

TEST(MeshNode, HalfTransparentDebugDrawingReplacesOnlyTheFirstPassOfAFrame)
{
	Scene s;
	MeshFixture mesh({video::EMT_SOLID, video::EMT_TRANSPARENT_ALPHA_CHANNEL});
	IMeshSceneNode* node = s.Manager->addMeshSceneNode(mesh.Mesh);
	node->setDebugDataVisible(16);
	// The second frame must look like the first, so the choice of the first pass has to start
	// afresh with every frame.
	for (int frame = 0; frame < 2; ++frame)
	{
		s.Driver->MeshDrawTypes.clear();
		s.Manager->drawAll();
		// The first pass draws both buffers see-through in place of the solid one; the second pass
		// then draws just the transparent buffer with its real material. Hence three draws for two
		// buffers.
		EXPECT_EQ(s.Driver->MeshDrawTypes,
			(std::vector<s32>{video::EMT_TRANSPARENT_ADD_COLOR, video::EMT_TRANSPARENT_ADD_COLOR,
				video::EMT_TRANSPARENT_ALPHA_CHANNEL}))
			<< "frame " << frame;
	}
}

TEST(MeshNode, BuffersAddedAfterTheMeshWasSetDrawWithTheirOwnMaterial)
{
	Scene s;
	MeshFixture mesh({video::EMT_SOLID});
	s.Manager->addMeshSceneNode(mesh.Mesh);
	// The node copied one material when the mesh was set, so this buffer's index 1 lies past the
	// end of its copies and drawing must fall back on the buffer's own material.
	TestMeshBuffer* extra = new (EMH_DEFAULT) TestMeshBuffer();
	extra->Material.setMaterialType(video::EMT_LIGHTMAP);
	mesh.Mesh->add(extra);
	extra->drop();
	// A null buffer must be passed over, both when the node registers and when it draws.
	mesh.Mesh->add(0);

	s.Manager->drawAll();
	EXPECT_EQ(s.Driver->MeshDrawTypes, (std::vector<s32>{video::EMT_SOLID, video::EMT_LIGHTMAP}));
}

TEST(MeshNode, AttributesNameTheMeshByItsCacheEntry)
{
	Scene s;
	MeshFixture mesh({video::EMT_SOLID});
	IMeshSceneNode* node = s.Manager->addMeshSceneNode(mesh.Mesh);
	node->setReadOnlyMaterials(true);
	io::IAttributes* attributes = s.FileSystem->createEmptyAttributes();
	node->serializeAttributes(attributes);
	// The mesh was handed to the node directly and has no cache entry to take a name from, so the
	// attribute is an empty string.
	EXPECT_EQ(attributes->getAttributeAsString("Mesh"), core::stringc("")) << "not in the cache";
	EXPECT_TRUE(attributes->getAttributeAsBool("ReadOnlyMaterials"));

	// Made without a mesh and outside any scene, so reading the attributes must cope with having
	// no manager to ask for one.
	CMeshSceneNode copy(0);
	copy.deserializeAttributes(attributes);
	EXPECT_TRUE(copy.isReadOnlyMaterials());
	attributes->drop();
}
