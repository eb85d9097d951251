// The quad batch and the rectangle node, drawn into a recording driver: one draw per material,
// flushes on a material change in immediate mode, clearing, depth lowering, opacity, copies, and
// the rectangle's mesh, attributes and drawing.

#include "BC2DSceneNode.h"
#include "TwoDTestUtil.h"

#include "IAttributes.h"
#include "IFileSystem.h"

using namespace twodtest;

namespace
{

// Runs batch nodes and rectangle nodes against a recording driver and compares what reaches it. A
// test makes a material over its own texture, appends quads to a node, triggers drawing through
// renderIMM, render or the scene manager's drawAll, and then reads the recorded draws in order.
// Immediate and batched mode differ in when a quad is drawn and in what clearing leaves behind, so
// the batch tests pick their mode explicitly. The rectangle tests share the fixture but check mesh
// draws instead.
class QuadBatch : public SceneFixture
{
protected:
	void TearDown() override
	{
		// A new texture starts with one reference, which belongs to the fixture; this gives it
		// back.
		for (FakeTexture* t : Textures)
			t->drop();
		SceneFixture::TearDown();
	}

	//! A material of the game's quads with a texture of its own.
	video::SMaterial Material(const c8* textureName)
	{
		// Each call makes another texture object, so two materials differ by texture pointer even
		// if their names were equal.
		Textures.push_back(new (EMH_DEFAULT) FakeTexture(textureName));
		video::SMaterial m;
		// 27 is the number under which the GL tests find the game's vertex alpha renderer, so it
		// has to be cast to the engine's enum.
		m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(27));
		m.setFlag(video::EMF_LIGHTING, false);
		m.setTexture(0, Textures.back());
		return m;
	}

	// Adds a 10 by 10 quad at height 0. The vertices are built anew on each call because
	// AppendQuad changes the depth in the array it is given; a shared array would sink a little
	// with each quad.
	void Append(BCTextSceneNode* node, video::SMaterial& m, f32 x = 0.0f)
	{
		std::vector<video::S3DVertex> v = Quad(x, 0.0f, 10.0f, 10.0f);
		node->AppendQuad(m, v.data(), 4, QuadIndices(), 6);
	}

	std::vector<FakeTexture*> Textures;
};

TEST_F(QuadBatch, QuadsOfOneMaterialBecomeOneDraw)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	video::SMaterial m = Material("a");
	Append(node, m, 0.0f);
	Append(node, m, 20.0f);
	// Appending only collects. Nothing reaches the driver while the material stays the same.
	EXPECT_TRUE(Driver->Draws.empty());

	node->renderIMM();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const RecordingDriver::SDraw& draw = Driver->Draws[0];
	EXPECT_EQ(draw.Vertices.size(), 8u);
	EXPECT_EQ(draw.PrimitiveCount, 4u);
	// The second quad's indices are moved up by the four vertices already in the slot: 0, 1, 3, 3,
	// 1, 2 becomes 4, 5, 7, 7, 5, 6. Twelve indices make the four triangles counted above.
	EXPECT_EQ(draw.Indices, (std::vector<u16>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
	EXPECT_EQ(draw.Material.getTexture(0), m.getTexture(0));
	EXPECT_EQ(draw.Vertices[4].Pos.X, 20.0f);
	// Immediate batches draw without depth writes for transparent materials.
	EXPECT_FALSE(draw.ZWriteOnTransparent);
}

TEST_F(QuadBatch, AnotherMaterialFlushesTheImmediateBatchFirst)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	video::SMaterial a = Material("a");
	video::SMaterial b = Material("b");
	Append(node, a, 0.0f);
	Append(node, a, 10.0f);
	Append(node, b, 50.0f);

	// The two quads of a were drawn the moment b arrived; only b's quad waits.
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Vertices.size(), 8u);
	EXPECT_EQ(Driver->Draws[0].Material.getTexture(0), a.getTexture(0));
	ASSERT_EQ(node->getMaterialCount(), 1u);
	EXPECT_EQ(node->getMaterial(0).getTexture(0), b.getTexture(0));
	EXPECT_EQ(node->GetVertices(0).size(), 4u);
	EXPECT_EQ(node->GetVertices(0)[0].Pos.X, 50.0f);
	EXPECT_EQ(node->GetIndices(0).size(), 6u);

	// Painting order is drawing order: a, then b, then a again.
	Append(node, a, 90.0f);
	// Appending a has already flushed b as the second draw, so renderIMM has one quad left to send
	// as the third. Joining it to the first draw of a would have put it below b.
	node->renderIMM();
	ASSERT_EQ(Driver->Draws.size(), 3u);
	EXPECT_EQ(Driver->Draws[1].Material.getTexture(0), b.getTexture(0));
	EXPECT_EQ(Driver->Draws[2].Material.getTexture(0), a.getTexture(0));
	EXPECT_EQ(Driver->Draws[2].Vertices[0].Pos.X, 90.0f);
}

TEST_F(QuadBatch, ASlotNeverOutgrowsSixteenBitIndices)
{
	// 16384 quads fill 65536 vertices; the next quad of the material must not wrap its indices.
	for (BCTextSceneNode::CACHE_MODE mode : {BCTextSceneNode::CACHE_MODE_IMMEDIATE, BCTextSceneNode::CACHE_MODE_BATCHED})
	{
		// Both modes record into the same driver, so the draws of the previous round must go
		// before this one counts its own.
		Driver->Draws.clear();
		BCTextSceneNode* node = AddBatch(mode);
		video::SMaterial m = Material("many");
		// The bound is inclusive: 16385 quads, one more than fits. The first 16384 use vertices 0
		// to 65535, the whole range of a u16 index.
		for (int i = 0; i <= 16384; ++i)
			Append(node, m, static_cast<f32>(i % 100));
		if (mode == BCTextSceneNode::CACHE_MODE_IMMEDIATE)
		{
			ASSERT_EQ(Driver->Draws.size(), 1u) << "the full slot was drawn when the next quad came";
			EXPECT_EQ(Driver->Draws[0].Vertices.size(), 65536u);
			EXPECT_EQ(node->GetVertices(0).size(), 4u);
			// The quad after the overflow counts from 0 again, since its vertices are the first in
			// the emptied slot.
			EXPECT_EQ(node->GetIndices(0)[0], 0u);
		}
		else
		{
			// A batched node waits for render and cannot draw early to make room, so one material
			// may own several slots. Code that looks up a slot by material must allow for that.
			ASSERT_EQ(node->getMaterialCount(), 2u) << "the quad went to a new slot of the same material";
			EXPECT_EQ(node->GetVertices(0).size(), 65536u);
			EXPECT_EQ(node->GetVertices(1).size(), 4u);
			EXPECT_EQ(node->GetIndices(1)[0], 0u);
		}
	}
}

TEST_F(QuadBatch, ClearingAnImmediateBatchKeepsItsSlot)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	video::SMaterial a = Material("a");
	Append(node, a);
	// The address is taken while the slot holds a quad, to show later that clearing and refilling
	// did not reallocate the vertices.
	const video::S3DVertex* storage = node->GetVertices(0).const_pointer();
	node->ClearMeshBuffers();

	ASSERT_EQ(node->getMaterialCount(), 1u);
	// The slot falls back to the default material, so even a quad of the same material a counts as
	// a material change afterwards.
	EXPECT_TRUE(node->getMaterial(0) == video::SMaterial());
	EXPECT_EQ(node->GetVertices(0).size(), 0u);
	EXPECT_EQ(node->GetIndices(0).size(), 0u);

	// The next quad flushes the empty slot (nothing to see) and takes it, in the same storage.
	Append(node, a);
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].PrimitiveCount, 0u);
	EXPECT_EQ(node->getMaterialCount(), 1u);
	EXPECT_EQ(node->getMaterial(0).getTexture(0), a.getTexture(0));
	EXPECT_EQ(node->GetVertices(0).const_pointer(), storage);
}

TEST_F(QuadBatch, BatchedModeDrawsEachMaterialInOrderOfFirstUse)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
	node->setPosition(core::vector3df(5.0f, 6.0f, 7.0f));
	// setPosition changes the relative transformation. render is called directly below, without a
	// scene pass that would update the absolute one, so it is brought up to date here for the
	// World matrix check.
	node->updateAbsolutePosition();
	video::SMaterial a = Material("a");
	video::SMaterial b = Material("b");
	video::SMaterial c = Material("c");
	Append(node, a);
	Append(node, b);
	Append(node, c);
	// This quad joins the first slot although b and c came in between, so there are three slots
	// and the first holds eight vertices. Batched mode therefore does not keep painting order
	// across materials: this quad is drawn before b and c.
	Append(node, a, 30.0f);
	EXPECT_EQ(node->getMaterialCount(), 3u);
	EXPECT_EQ(node->m_CacheMaxUsed, 3u);

	// Only render draws a batched node.
	node->renderIMM();
	EXPECT_TRUE(Driver->Draws.empty());
	node->render(0);
	ASSERT_EQ(Driver->Draws.size(), 3u);
	const video::SMaterial* expected[3] = {&a, &b, &c};
	for (u32 i = 0; i < 3; ++i)
	{
		const RecordingDriver::SDraw& draw = Driver->Draws[i];
		EXPECT_EQ(draw.Material.getTexture(0), expected[i]->getTexture(0)) << i;
		// Depth writes stay on for transparent materials here, the opposite of an immediate batch.
		EXPECT_TRUE(draw.ZWriteOnTransparent) << i;
		EXPECT_EQ(draw.World.getTranslation(), core::vector3df(5.0f, 6.0f, 7.0f)) << i;
		// The node's full opacity becomes every material's constant alpha of 1.
		EXPECT_EQ(draw.Material.MaterialTypeParam3, 1.0f) << i;
	}
	EXPECT_EQ(Driver->Draws[0].Vertices.size(), 8u);

	// The quads stay across frames until the batch is cleared.
	node->render(0);
	EXPECT_EQ(Driver->Draws.size(), 6u);
	node->ClearMeshBuffers();
	// A batched node gives up its slots on clearing, where an immediate one keeps a single empty
	// slot.
	EXPECT_EQ(node->getMaterialCount(), 0u);
	EXPECT_EQ(node->m_CacheMaxUsed, 0u);
	node->render(0);
	EXPECT_EQ(Driver->Draws.size(), 6u);
}

TEST_F(QuadBatch, AppendedVerticesComeBackLoweredInDepth)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	video::SMaterial a = Material("a");
	std::vector<video::S3DVertex> v = Quad(0.0f, 0.0f, 4.0f, 4.0f, 2.0f);
	node->AppendQuad(a, v.data(), 4, QuadIndices(), 6);
	for (u32 i = 0; i < 4; ++i)
	{
		// The depth of 2 drops by 0.01 both in the caller's array and in the batch. A caller that
		// appends the same array again starts from 1.99.
		EXPECT_FLOAT_EQ(v[i].Pos.Z, 1.99f) << i;
		EXPECT_FLOAT_EQ(node->GetVertices(0)[i].Pos.Z, 1.99f) << i;
	}
}

TEST_F(QuadBatch, ProgrammingErrorsAreFatal)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
	video::SMaterial a = Material("a");
	video::SMaterial b = Material("b");
	// The node is empty, so index 0 is already out of range. EXPECT_DEATH runs the call in a child
	// process, which leaves this node usable for the steps below.
	EXPECT_DEATH(node->getMaterial(0), "Assertion failed: i < getMaterialCount\\(\\)");
	Append(node, a);
	Append(node, b);
	// Two materials can only come from batched mode; an immediate batch never holds them.
	node->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	// Changing the mode left both slots in place, and clearing in immediate mode accepts at most
	// one.
	EXPECT_DEATH(node->ClearMeshBuffers(), "Assertion failed: m_MeshMatBufs.size\\(\\) <= 1");
}

TEST_F(QuadBatch, OnlyVisibleNodesRegisterForDrawing)
{
	BCTextSceneNode* shown = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
	BCTextSceneNode* hidden = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
	video::SMaterial a = Material("a");
	video::SMaterial b = Material("b");
	Append(shown, a);
	Append(hidden, b);
	hidden->setVisible(false);

	// Both nodes hold a quad, so a single draw with the texture of a shows that hidden was passed
	// over.
	Smgr->drawAll();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Material.getTexture(0), a.getTexture(0));
}

TEST_F(QuadBatch, ACloneIsAnEmptyBatchUnderTheParent)
{
	BCTextSceneNode* node = AddBatch(BCTextSceneNode::CACHE_MODE_IMMEDIATE);
	node->setID(42);
	node->setPosition(core::vector3df(1.0f, 2.0f, 3.0f));
	video::SMaterial a = Material("a");
	Append(node, a);

	// With null for both arguments the copy ends up under the original's parent and in its
	// manager.
	BCTextSceneNode* copy = node->clone(0, 0);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getParent(), Smgr->getRootSceneNode());
	// The parent holds the one reference, so the caller must not drop this copy, unlike a copy of
	// the rectangle node.
	EXPECT_EQ(copy->getReferenceCount(), 1);
	EXPECT_EQ(copy->getID(), 42);
	EXPECT_EQ(copy->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
	// The mode is not carried over: the original is immediate and the copy is batched.
	EXPECT_EQ(copy->GetCacheMode(), BCTextSceneNode::CACHE_MODE_BATCHED);
	EXPECT_EQ(copy->getMaterialCount(), 0u);
	EXPECT_EQ(copy->m_Alpha, 255);
	// The copy draws in the manager it was made for.
	EXPECT_EQ(copy->getSceneManager(), Smgr);
}

// The rectangle node

TEST_F(QuadBatch, RectangleMeshFollowsSizeAndCorners)
{
	BC2DSceneNode* node = static_cast<BC2DSceneNode*>(GetGameSceneNodeFactory(Smgr)->addSceneNode("BC2DSceneNode"));
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->m_Width, 100);
	node->m_Width = 40;
	node->m_Height = 20;
	node->m_Colors[2] = video::SColor(0xFF00FF00);
	// Carries the changed size and colour into the vertices and the bounding box.
	node->ResizeMesh();

	struct SCorner
	{
		f32 x, y, u, v;
		u32 color;
	};
	// The rectangle is centred on the origin, so 40 by 20 gives x of plus or minus 20 and y of
	// plus or minus 10. Corners run from the upper left through the upper right; y points up while
	// the texture's v runs down.
	const SCorner corners[4] = {{-20, 10, 0, 0, 0xFFFFFFFF}, {20, 10, 1, 0, 0xFFFFFFFF}, {20, -10, 1, 1, 0xFF00FF00},
		{-20, -10, 0, 1, 0xFFFFFFFF}};
	const video::S3DVertex* v = node->m_MeshBuffer->Vertices.const_pointer();
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(v[i].Pos, core::vector3df(corners[i].x, corners[i].y, 0.0f)) << i;
		EXPECT_EQ(v[i].Normal, core::vector3df(0.0f, 0.0f, -1.0f)) << i;
		EXPECT_EQ(v[i].TCoords, core::vector2df(corners[i].u, corners[i].v)) << i;
		EXPECT_EQ(v[i].Color.toARGB(), corners[i].color) << i;
	}
	EXPECT_EQ(node->m_MeshBuffer->getIndexCount(), 6u);
	// The second index is 2 here, where the batch's quads have 1, so the two index orders are not
	// interchangeable.
	EXPECT_EQ(node->m_MeshBuffer->getIndices()[1], 2u);
	EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(-20.0f, -10.0f, 0.0f));
	EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(20.0f, 10.0f, 0.0f));
	// There is one material, and an index beyond it, such as 7, still returns it.
	EXPECT_FALSE(node->getMaterial(7).getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(node->getMaterialCount(), 1u);

	// Drawing culls back faces and shows the vertices white.
	node->render(0);
	ASSERT_EQ(Driver->MeshDraws.size(), 1u);
	EXPECT_EQ(Driver->MeshDraws[0], node->m_MeshBuffer);
	EXPECT_TRUE(Driver->MeshDrawMaterials[0].getFlag(video::EMF_BACK_FACE_CULLING));
	// Corner 2 was green before drawing. render overwrites the colours in the mesh buffer itself,
	// so they are not available there afterwards.
	EXPECT_EQ(v[2].Color.toARGB(), 0xFFFFFFFFu);
}

TEST_F(QuadBatch, RectangleAttributesRoundTripAndANegativeSizeIsNone)
{
	BC2DSceneNode* node = static_cast<BC2DSceneNode*>(GetGameSceneNodeFactory(Smgr)->addSceneNode("BC2DSceneNode"));
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	node->m_Width = 64;
	node->m_Colors[3] = video::SColor(0x80102030);
	node->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("Width"), 64);
	EXPECT_EQ(attributes->getAttributeAsInt("Height"), 100);
	EXPECT_EQ(attributes->getAttributeAsColor("Color3").toARGB(), 0x80102030u);

	BC2DSceneNode* other = static_cast<BC2DSceneNode*>(GetGameSceneNodeFactory(Smgr)->addSceneNode("BC2DSceneNode"));
	other->deserializeAttributes(attributes);
	EXPECT_EQ(other->m_Width, 64);
	EXPECT_EQ(other->m_Colors[3].toARGB(), 0x80102030u);
	// Reading the attributes also rebuilds the mesh: vertex 1 is the upper right corner, at half
	// of 64.
	EXPECT_EQ(other->m_MeshBuffer->Vertices[1].Pos.X, 32.0f);

	// A width of -5 is stored as 0, which collapses the box in x instead of turning it inside out.
	attributes->setAttribute("Width", -5);
	other->deserializeAttributes(attributes);
	EXPECT_EQ(other->m_Width, 0);
	EXPECT_EQ(other->getBoundingBox().MinEdge.X, 0.0f);
	EXPECT_EQ(other->getBoundingBox().MaxEdge.X, 0.0f);
	// createEmptyAttributes hands its reference to the caller, who gives it back here.
	attributes->drop();
}

TEST_F(QuadBatch, ARectangleCopyLeavesTheCallerOneReference)
{
	BC2DSceneNode* node = static_cast<BC2DSceneNode*>(GetGameSceneNodeFactory(Smgr)->addSceneNode("BC2DSceneNode"));
	node->m_Width = 30;
	node->ResizeMesh();
	node->getMaterial(0).setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);

	scene::ISceneNode* copy = node->clone();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getParent(), Smgr->getRootSceneNode());
	// One reference is the parent's and one the caller's, so the drop below leaves the copy alive
	// under the root.
	EXPECT_EQ(copy->getReferenceCount(), 2);
	EXPECT_EQ(static_cast<BC2DSceneNode*>(copy)->m_Width, 30);
	EXPECT_EQ(copy->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	copy->drop();

	// A parent copied with the engine's member copy takes the rectangle along and holds it alone.
	BCTextSceneNode* holder = AddBatch(BCTextSceneNode::CACHE_MODE_BATCHED);
	// addChild takes the node away from the root, so the holder's copy finds it as its only child.
	holder->addChild(node);
	BCTextSceneNode* holderCopy = holder->clone(0, 0);
	ASSERT_EQ(holderCopy->getChildren().size(), 1u);
	scene::ISceneNode* childCopy = *holderCopy->getChildren().begin();
	// Copying the children must give back the caller's reference that clone leaves, or the count
	// would be 2 and the child would outlive its parent.
	EXPECT_EQ(childCopy->getReferenceCount(), 1);
	EXPECT_EQ(childCopy->getType(), static_cast<scene::ESCENE_NODE_TYPE>(BC2DSceneNode::SCENE_NODE_ID));
}

} // namespace
