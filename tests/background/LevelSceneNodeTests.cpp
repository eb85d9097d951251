// The level background node against a recording null driver: loading a file with its textures,
// the block buffer refilled only when the camera enters another block, drawing layer by layer with
// the level's own drawing between the layer groups, hidden groups, and the refusals that leave the
// node empty.

#include "BackgroundTestUtil.h"
#include "ProcessSingletons.h"
#include "ServiceHooks.h"
#include "TwoDTestUtil.h"

#include "BCLevelSceneNode.h"
#include "Game.h"
#include "GSLevel.h"
#include "LevelBackgroundAssets.h"
#include "PngWriter.h"
#include "TestSupport.h"
#include "WavWriter.h"

#include "IFileSystem.h"
#include "IImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace irr;
using namespace bgtest;

namespace
{

// Load writes this path under the temporary folder App, and the node opens the same relative path
// through the folder archive that SetUp mounts there.
const char* const kFile = "data/bg/bg.bin";

//! The recording driver over a file system, making a FakeTexture of every picture it loads and
//! noting before each draw how many times the level had been asked to draw its layers.
class BackgroundDriver : public twodtest::RecordingDriver
{
public:
	// The driver takes its own reference to the file system, so its use of it does not depend on
	// the device's reference.
	explicit BackgroundDriver(io::IFileSystem* files)
	{
		FileSystem = files;
		FileSystem->grab();
		setTextureFullPathMode(false);
	}

	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		// Just the name and size of the picture go into the fake texture; the pixels are not kept,
		// so tests can check which picture a layer uses but not its contents.
		return new (EMH_DEFAULT) mwtest::FakeTexture(name, image->getDimension());
	}

	void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, video::E_INDEX_TYPE iType,
		video::IDriverBinding** binding) override
	{
		// The base class records the draw first and the count is added after it, so Draws[i] and
		// LayerCallsBeforeDraw[i] describe the same draw. A second override that skipped one of
		// them would break that pairing.
		RecordingDriver::drawVertexPrimitiveList(vertices, indices, vertexStart, vertexEnd, primitiveCount, vType,
			pType, iType, binding);
		LayerCallsBeforeDraw.push_back(Level ? Level->m_renderLayerCalls.size() : 0);
	}

	// Borrowed from the fixture, which sets it once the level exists; while it is null, draws are
	// noted with a count of 0.
	const GSLevel* Level = nullptr;
	std::vector<u32> LayerCallsBeforeDraw;
};

// Public, so the cases of a table can load through it.
class LevelNode : public ::testing::Test
{
public:
	// A failed assertion here ends SetUp early, yet GoogleTest still runs TearDown, which is why
	// the pointers start as null and are tested before they are dropped.
	void SetUp() override
	{
		SIrrlichtCreationParameters params;
		params.DriverType = video::EDT_NULL;
		Device = createDeviceEx(params);
		ASSERT_NE(Device, nullptr);
		io::IFileSystem* files = Device->getFileSystem();
		// The folder is mounted while it is still empty. The pictures and the background file are
		// written later and have to be found by their relative names all the same.
		ASSERT_TRUE(files->addFolderFileArchive(App.path().c_str(), true, true));
		// The node draws through this driver and not through the device's own null driver; the
		// device mainly supplies the file system.
		Driver = new (EMH_DEFAULT) BackgroundDriver(files);
		Smgr = CIrrFactory::getInstance()->createSceneManager(Driver, files, 0, 0);
		Root* root = Root::GetSingletonPtr();
		root->m_device = Device;
		root->m_driver = Driver;
		root->RegisterSceneManager(Smgr);

		// The game tells background nodes which level runs, as the application does when it is made.
		InstallServiceHooks();
		Level = new GSLevel();
		Game::m_Curlevel = Level;
		Driver->Level = Level;
		// Both pictures must exist before a load, because a background naming a missing texture is
		// refused as a whole.
		for (const char* name : {"data/bg/a.png", "data/bg/b.png"})
			ASSERT_TRUE(bundle::WriteBytes(App.file(name), bundle::EncodePng(bundle::Canvas(4, 4))));
		Node = new (EMH_DEFAULT) BCLevelSceneNode(Smgr->getRootSceneNode(), Smgr, -1, Level);
		// The root scene node took a reference when the node was made with it as parent. Dropping
		// the creator's reference leaves the parent as sole owner, so Node is valid until the
		// scene manager goes.
		Node->drop();
	}

	// Users go before what they use: first the global level pointer, the hooks and the singletons,
	// then the scene manager with its nodes, and after that the level those nodes point to, the
	// driver and the device.
	void TearDown() override
	{
		Game::m_Curlevel = nullptr;
		RemoveServiceHooks();
		ReleaseAllSingleton();
		if (Smgr)
			Smgr->drop();
		delete Level;
		if (Driver)
			Driver->drop();
		if (Device)
			Device->drop();
	}

	// False means either that the file could not be written or that the node refused it;
	// GetLoadError tells the reason in the second case. Each call overwrites the same file, so one
	// test can load several backgrounds in turn.
	bool Load(const bundle::LevelBackgroundDef& def)
	{
		if (!bundle::WriteBytes(App.file(kFile), bundle::EncodeLevelBackground(def)))
			return false;
		return Node->LoadLevelData(kFile);
	}

	//! Renders the node with the camera centre at (x, y), from empty records.
	void RenderAt(float x, float y)
	{
		// This moves the camera of the fixture's own level, which decides the block as long as
		// Game::m_Curlevel is that level or null. The records are cleared, but the node keeps its
		// block buffer from the previous render, and the refill test relies on that.
		Level->m_camera.m_x = x;
		Level->m_camera.m_y = y;
		Level->m_renderLayerCalls.clear();
		Driver->Draws.clear();
		Driver->LayerCallsBeforeDraw.clear();
		Node->render(0);
	}

	// Turns the level's record into pairs of the group number and a flag that is true for the call
	// after the last group, so a whole sequence can be compared at once.
	std::vector<std::pair<int, bool>> LayerCalls() const
	{
		std::vector<std::pair<int, bool>> calls;
		for (u32 i = 0; i < Level->m_renderLayerCalls.size(); ++i)
			calls.emplace_back(Level->m_renderLayerCalls[i].X, Level->m_renderLayerCalls[i].Y != 0);
		return calls;
	}

	//! The vertices of quad q of layer `layer` as the file holds them.
	static std::vector<BCLevelSceneNode::VertexData> FileQuad(const bundle::LevelBackgroundDef& def, int layer, int q)
	{
		std::vector<BCLevelSceneNode::VertexData> v;
		for (const bundle::BackgroundVertex& b : def.layers[layer].quads[q].v)
			v.push_back({b.x, b.y, b.u, b.v});
		return v;
	}

	// Both arguments must hold at least four vertices. The file has neither depth nor colour for a
	// vertex, so the node is expected to fill in z = 0 and opaque white.
	static void ExpectQuad(const video::S3DVertex* actual, const std::vector<BCLevelSceneNode::VertexData>& expected)
	{
		for (int k = 0; k < 4; ++k)
		{
			EXPECT_EQ(actual[k].Pos, core::vector3df(expected[k].x, expected[k].y, 0.0f)) << "vertex " << k;
			EXPECT_EQ(actual[k].TCoords, core::vector2df(expected[k].u, expected[k].v)) << "vertex " << k;
			EXPECT_EQ(actual[k].Color, video::SColor(0xFFFFFFFFu));
		}
	}

	mwtest::TempDir App;
	IrrlichtDevice* Device = nullptr;
	BackgroundDriver* Driver = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	GSLevel* Level = nullptr;
	// Not owned here: the root scene node holds it, so TearDown does not drop it.
	BCLevelSceneNode* Node = nullptr;
};

using Calls = std::vector<std::pair<int, bool>>;

TEST_F(LevelNode, LoadsOneMaterialPerLayerOverUnfilteredClampedTextures)
{
	const bundle::LevelBackgroundDef def = SmallBackground();
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();
	EXPECT_STREQ(Node->GetLoadError(), "");
	EXPECT_EQ(Node->m_header, 7);
	EXPECT_EQ(Node->m_textureCount, 2);
	ASSERT_EQ(Node->GetLayerCount(), 5u);
	ASSERT_EQ(Node->getMaterialCount(), 5u);
	for (u32 l = 0; l < 5; ++l)
	{
		const video::SMaterial& m = Node->getMaterial(l);
		EXPECT_EQ(static_cast<int>(m.MaterialType), 27);
		EXPECT_EQ(m.getMaterialTypeParam(1), 0.0f);
		EXPECT_FALSE(m.getFlag(video::EMF_WIREFRAME));
		video::ITexture* texture = m.getTexture(0);
		ASSERT_NE(texture, nullptr);
		// kSmallTextures gives, for each layer, the index of its picture in the definition's
		// texture list; several layers share the two pictures.
		EXPECT_STREQ(texture->getName().c_str(), def.textures[kSmallTextures[l]].c_str());
		EXPECT_EQ(texture->getMinFilter(), video::ETF_NEAREST);
		EXPECT_EQ(texture->getMagFilter(), video::ETF_NEAREST);
		EXPECT_EQ(texture->getWrapU(), video::ETW_CLAMP_TO_EDGE);
		EXPECT_EQ(texture->getWrapV(), video::ETW_CLAMP_TO_EDGE);
		EXPECT_EQ(Node->GetLayerVertices(l).size(), 4u * kSmallQuads[l]);
		EXPECT_EQ(Node->GetLayerGroup(l), kSmallGroups[l]);
		EXPECT_EQ(Node->GetLayerValue(l), l) << "the low byte of 0x100 + l";
	}
	EXPECT_EQ(Node->GetBounds()[0], -10.0f);
	EXPECT_EQ(Node->GetBounds()[2], -20.0f);

	EXPECT_EQ(Node->GetLayerGroupCount(), 3);
	for (int g = 0; g < 3; ++g)
		EXPECT_TRUE(Node->GetLayerViewStatus(g));
	// A group number outside 0 to 2 reads as hidden, and setting one neither fails nor adds a
	// group.
	EXPECT_FALSE(Node->GetLayerViewStatus(3));
	EXPECT_FALSE(Node->GetLayerViewStatus(-1));
	Node->SetLayerViewStatus(3, false); // ignored
	EXPECT_EQ(Node->GetLayerGroupCount(), 3);

	// The shared buffers fit the busiest block: block 0 lists one quad of every layer.
	EXPECT_EQ(Node->GetMaxQuads(), 5u);
	// Five quads of four vertices make 20 vertices, and at six indices a quad the index list has
	// 30 entries.
	EXPECT_EQ(Node->g_vertBuffersLength, 20u);
	ASSERT_EQ(Node->m_quadIndices.size(), 30u);
	// Each quad repeats the pattern 0, 1, 3, 1, 2, 3 shifted by four times its number, so quad 1
	// starts at vertex 4.
	const u16 second[6] = {4, 5, 7, 5, 6, 7};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(Node->m_quadIndices[6 + i], second[i]);
	// Loading does not choose a block; that waits for the first refresh or render.
	EXPECT_EQ(Node->GetCurrentBlock(), -1);
	// A pointer that is not null and is never followed, so the check below proves that the call
	// itself writes null when there is nothing to hand out.
	video::S3DVertex* vertices = reinterpret_cast<video::S3DVertex*>(1);
	EXPECT_EQ(Node->GetOptimizedBlkBuffer(0, &vertices), 0);
	EXPECT_EQ(vertices, nullptr) << "no block yet";
}

TEST_F(LevelNode, RenderDrawsEachLayerWithTheLevelsDrawingBetweenTheGroups)
{
	const bundle::LevelBackgroundDef def = SmallBackground();
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();
	Node->setPosition(core::vector3df(5.0f, 6.0f, 7.0f));
	// render is called directly, without the scene manager's update pass, so the absolute position
	// has to be brought up to date by hand before it can reach the world matrix.
	Node->updateAbsolutePosition();
	RenderAt(20.0f, 20.0f);

	EXPECT_EQ(Node->GetCurrentBlock(), 0);
	EXPECT_EQ(LayerCalls(), (Calls{{0, false}, {1, false}, {2, true}}));
	ASSERT_EQ(Driver->Draws.size(), 5u);
	EXPECT_EQ(Driver->LayerCallsBeforeDraw, (std::vector<u32>{0, 0, 1, 1, 2}))
		<< "groups 0, 0, 1, 1, 2: the level draws before layers 2 and 4 and after the last";
	for (u32 l = 0; l < 5; ++l)
	{
		const twodtest::RecordingDriver::SDraw& draw = Driver->Draws[l];
		ASSERT_EQ(draw.Vertices.size(), 4u);
		// The vertices stay as the file holds them; the node's position is applied through the
		// world matrix alone.
		ExpectQuad(draw.Vertices.data(), FileQuad(def, l, 0));
		EXPECT_EQ(draw.PrimitiveCount, 2u);
		EXPECT_EQ(draw.Indices, (std::vector<u16>{0, 1, 3, 1, 2, 3}));
		EXPECT_EQ(draw.Material.getTexture(0), Node->getMaterial(l).getTexture(0));
		EXPECT_FALSE(draw.Material.getFlag(video::EMF_ZBUFFER)) << "drawing order alone covers";
		EXPECT_FALSE(draw.Material.getFlag(video::EMF_LIGHTING));
		EXPECT_FALSE(draw.Material.getFlag(video::EMF_BACK_FACE_CULLING));
		EXPECT_FALSE(draw.Material.getFlag(video::EMF_FRONT_FACE_CULLING));
		EXPECT_EQ(draw.Material.getMaterialTypeParam(3), 1.0f) << "opacity 255";
		EXPECT_TRUE(draw.ZWriteOnTransparent);
		EXPECT_EQ(draw.World.getTranslation(), core::vector3df(5.0f, 6.0f, 7.0f));
	}

	// The material takes the opacity as a fraction of 255, so 51 / 255 gives 0.2.
	Node->m_Alpha = 51;
	RenderAt(20.0f, 20.0f);
	ASSERT_FALSE(Driver->Draws.empty());
	EXPECT_FLOAT_EQ(Driver->Draws[0].Material.getMaterialTypeParam(3), 0.2f);
}

TEST_F(LevelNode, AHiddenGroupSkipsItsLayersButTheLevelStillDrawsThere)
{
	ASSERT_TRUE(Load(SmallBackground())) << Node->GetLoadError();
	Node->SetLayerViewStatus(1, false);
	EXPECT_FALSE(Node->GetLayerViewStatus(1));
	RenderAt(20.0f, 20.0f);
	EXPECT_EQ(LayerCalls(), (Calls{{0, false}, {1, false}, {2, true}}));
	ASSERT_EQ(Driver->Draws.size(), 3u);
	// With layers 2 and 3 hidden, the third draw is layer 4. It still comes after two calls to the
	// level, since the hidden group keeps its turn.
	EXPECT_EQ(Driver->Draws[2].Material.getTexture(0), Node->getMaterial(4).getTexture(0));
	EXPECT_EQ(Driver->LayerCallsBeforeDraw, (std::vector<u32>{0, 0, 2}));
}

TEST_F(LevelNode, GroupsAreCountedByChangesOfTheGroupByte)
{
	// Groups are numbered by runs of equal bytes and not by the byte itself. In 3, 1, 1, 3, 3 the
	// byte 3 comes back after a change and so opens a third group, and the level is told 0, 1, 2.
	const struct
	{
		std::vector<int> groups;
		int groupCount;
		Calls calls;
	} cases[] = {
		// One group: the level draws once, after every layer.
		{{0, 0, 0, 0, 0}, 1, {{0, true}}},
		// Bytes that skip numbers still count one group per change.
		{{0, 0, 5, 5, 9}, 3, {{0, false}, {1, false}, {2, true}}},
		{{3, 1, 1, 3, 3}, 3, {{0, false}, {1, false}, {2, true}}},
	};
	for (const auto& c : cases)
	{
		bundle::LevelBackgroundDef def = SmallBackground();
		for (int l = 0; l < 5; ++l)
			def.layers[l].group = c.groups[l];
		ASSERT_TRUE(Load(def)) << Node->GetLoadError();
		EXPECT_EQ(Node->GetLayerGroupCount(), c.groupCount);
		RenderAt(20.0f, 20.0f);
		EXPECT_EQ(LayerCalls(), c.calls);
		EXPECT_EQ(Driver->Draws.size(), 5u);
	}
	// Hiding the second of three groups of bytes 0, 0, 5, 5, 9 hides layers 2 and 3.
	Node->SetLayerViewStatus(1, false);
	// The node still holds the last row, 3, 1, 1, 3, 3, whose second group is layers 1 and 2;
	// layers 0, 3 and 4 remain to be drawn.
	RenderAt(20.0f, 20.0f);
	EXPECT_EQ(Driver->Draws.size(), 3u);
}

TEST_F(LevelNode, TheBlockBufferHoldsTheListedQuadsOfTheCameraBlockInListOrder)
{
	bundle::LevelBackgroundDef def = SmallBackground();
	// A block's list holds quad numbers of its own layer. Putting 2 before 0 shows that the buffer
	// follows the list and does not sort it.
	def.layers[2].blocks[2] = {2, 0};
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();

	RenderAt(120.0f, 20.0f); // block 1
	EXPECT_EQ(Node->GetCurrentBlock(), 1);
	video::S3DVertex* v = nullptr;
	// The return value counts quads, not vertices, and v is set to the layer's first vertex in the
	// shared buffer.
	ASSERT_EQ(Node->GetOptimizedBlkBuffer(0, &v), 1);
	ExpectQuad(v, FileQuad(def, 0, 1));
	EXPECT_EQ(Node->GetOptimizedBlkBuffer(1, &v), 0);
	ASSERT_EQ(Node->GetOptimizedBlkBuffer(2, &v), 1);
	// The layers are packed one after another: layer 0 fills vertices 0 to 3, layer 1 has no quad
	// here and takes no room, so layer 2 begins at vertex 4.
	EXPECT_EQ(v, &Node->m_blockVertices[4]) << "layer 2 follows layer 0's quad";
	ExpectQuad(v, FileQuad(def, 2, 1));
	EXPECT_EQ(Driver->Draws.size(), 2u) << "layers without quads in the block draw nothing";

	// Blocks are 100 units wide and high, so x = 250 is column 2, and y = 99 is still row 0, just
	// short of the next row.
	RenderAt(250.0f, 99.0f); // block 2
	ASSERT_EQ(Node->GetOptimizedBlkBuffer(2, &v), 2);
	ExpectQuad(v, FileQuad(def, 2, 2));
	ExpectQuad(v + 4, FileQuad(def, 2, 0));
	ASSERT_EQ(Driver->Draws.size(), 1u);
	// Both quads of the layer go out in a single draw of four triangles.
	EXPECT_EQ(Driver->Draws[0].PrimitiveCount, 4u);
	EXPECT_EQ(Driver->Draws[0].Indices, (std::vector<u16>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));
}

TEST_F(LevelNode, TheBufferIsRefilledOnlyWhenTheCameraEntersAnotherBlock)
{
	const bundle::LevelBackgroundDef def = SmallBackground();
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();
	RenderAt(20.0f, 20.0f);
	// A marker that a refill would overwrite: it survives while the camera stays in block 0.
	Node->m_blockVertices[0].Pos.X = 999.0f;
	RenderAt(90.0f, 90.0f); // still block 0
	EXPECT_EQ(Node->m_blockVertices[0].Pos.X, 999.0f);

	// On the grid's right edge the camera is outside it: nothing is drawn, the level still is.
	RenderAt(300.0f, 20.0f);
	EXPECT_EQ(Node->GetCurrentBlock(), -1);
	EXPECT_TRUE(Driver->Draws.empty());
	EXPECT_EQ(LayerCalls(), (Calls{{0, false}, {1, false}, {2, true}}));
	video::S3DVertex* v = nullptr;
	EXPECT_EQ(Node->GetOptimizedBlkBuffer(0, &v), 0);
	EXPECT_EQ(v, nullptr);

	// Leaving the grid set the block to -1, so coming back counts as entering block 0 and the
	// refill replaces the marker.
	RenderAt(20.0f, 20.0f);
	EXPECT_EQ(Node->GetCurrentBlock(), 0);
	ExpectQuad(&Node->m_blockVertices[0], FileQuad(def, 0, 0));
	EXPECT_EQ(Driver->Draws.size(), 5u);
}

TEST_F(LevelNode, TheRunningLevelsCameraChoosesTheBlock)
{
	ASSERT_TRUE(Load(SmallBackground())) << Node->GetLoadError();
	GSLevel running;
	running.m_camera.m_x = 150.0f;
	running.m_camera.m_y = 150.0f;
	Game::m_Curlevel = &running;
	Node->RefreshOptimizedBlkBuffer();
	// Column 1 of row 1 in a grid three blocks wide: 1 * 3 + 1 = 4.
	EXPECT_EQ(Node->GetCurrentBlock(), 4);
	Game::m_Curlevel = nullptr;
	Level->m_camera.m_x = 20.0f;
	Level->m_camera.m_y = 20.0f;
	Node->RefreshOptimizedBlkBuffer();
	EXPECT_EQ(Node->GetCurrentBlock(), 0) << "without a running level, the owner's camera";

	// The node knows the running level only through the query the game hands down.
	RemoveServiceHooks();
	// The running level's camera is still at (150, 150), which would give block 4, so staying at 0
	// shows that it was not asked.
	Game::m_Curlevel = &running;
	Node->RefreshOptimizedBlkBuffer();
	EXPECT_EQ(Node->GetCurrentBlock(), 0) << "no query: the owner's camera";
	// running is destroyed at the end of this body, before TearDown, so the global must stop
	// pointing to it first.
	Game::m_Curlevel = Level;
}

TEST_F(LevelNode, ACapitalDAtTheStartOfATextureNameIsLookedUpInLowerCase)
{
	bundle::LevelBackgroundDef def = SmallBackground();
	def.textures[0] = "Data/bg/a.png";
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();
	EXPECT_STREQ(Node->getMaterial(0).getTexture(0)->getName().c_str(), "data/bg/a.png");
}

TEST_F(LevelNode, LayersWithoutQuadsKeepTheirPlaceAndDrawNothing)
{
	bundle::LevelBackgroundDef def = SmallBackground();
	def.layers[1].quads.clear();
	def.layers[4].quads.clear();
	// The lists of the 3 x 2 blocks must be emptied along with the quads, as their entries would
	// otherwise name quads that are gone.
	for (int l : {1, 4})
		def.layers[l].blocks.assign(6, {});
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();
	ASSERT_EQ(Node->getMaterialCount(), 5u);
	EXPECT_EQ(Node->getMaterial(4).getTexture(0), nullptr) << "a default material";
	EXPECT_TRUE(Node->GetLayerVertices(4).empty());
	RenderAt(20.0f, 20.0f);
	EXPECT_EQ(Driver->Draws.size(), 3u);
	// Layer 4 is the whole of the last group, and even without quads it keeps that group in the
	// count, so the level still gets its third call.
	EXPECT_EQ(LayerCalls(), (Calls{{0, false}, {1, false}, {2, true}}));
}

TEST_F(LevelNode, ABackgroundWithoutLayersDrawsNothingAtAll)
{
	bundle::LevelBackgroundDef def;
	def.textures = {"data/bg/a.png"};
	def.columns = def.rows = 1;
	def.blockWidth = def.blockHeight = 100.0f;
	ASSERT_TRUE(Load(def)) << Node->GetLoadError();
	RenderAt(20.0f, 20.0f);
	EXPECT_TRUE(Driver->Draws.empty());
	// No layers means no groups, so even the closing call that a one-group background gets is left
	// out.
	EXPECT_TRUE(LayerCalls().empty());
}

TEST_F(LevelNode, RefusedLoadsLeaveTheNodeEmpty)
{
	const struct
	{
		const char* what;
		std::function<bool(LevelNode&)> load;
	} cases[] = {
		{"a file that does not exist", [](LevelNode& t) { return t.Node->LoadLevelData("data/bg/none.bin"); }},
		{"a texture that does not exist",
			[](LevelNode& t) {
				bundle::LevelBackgroundDef def = SmallBackground();
				def.textures[1] = "data/bg/missing.png";
				return t.Load(def);
			}},
		{"a texture outside the application folder",
			[](LevelNode& t) {
				bundle::LevelBackgroundDef def = SmallBackground();
				def.textures[1] = "../bg/b.png";
				return t.Load(def);
			}},
		{"a file ending inside its block lists",
			[](LevelNode& t) {
				Bytes bytes = bundle::EncodeLevelBackground(SmallBackground());
				// The block lists come last in the file, so losing a single byte cuts into them.
				bytes.resize(bytes.size() - 1);
				bundle::WriteBytes(t.App.file(kFile), bytes);
				return t.Node->LoadLevelData(kFile);
			}},
	};
	for (const auto& c : cases)
	{
		// Each case starts from a loaded and rendered background, so the checks show that a
		// refused load clears the old contents and does not merely leave an empty node empty.
		ASSERT_TRUE(Load(SmallBackground())) << Node->GetLoadError();
		RenderAt(20.0f, 20.0f);
		EXPECT_FALSE(c.load(*this)) << c.what;
		EXPECT_STRNE(Node->GetLoadError(), "") << c.what;
		EXPECT_EQ(Node->getMaterialCount(), 0u) << c.what;
		EXPECT_EQ(Node->GetLayerCount(), 0u) << c.what;
		EXPECT_EQ(Node->GetLayerGroupCount(), 0) << c.what;
		EXPECT_EQ(Node->GetCurrentBlock(), -1) << c.what;
		RenderAt(20.0f, 20.0f);
		EXPECT_TRUE(Driver->Draws.empty()) << c.what;
	}
	// No name loads nothing and succeeds.
	EXPECT_TRUE(Node->LoadLevelData(nullptr));
	EXPECT_TRUE(Node->LoadLevelData(""));
	EXPECT_EQ(Node->GetLayerCount(), 0u);
}

TEST_F(LevelNode, ACloneIsAnEmptyNodeOfTheSameLevelHeldByItsParent)
{
	ASSERT_TRUE(Load(SmallBackground())) << Node->GetLoadError();
	Node->setID(42);
	Node->setPosition(core::vector3df(1.0f, 2.0f, 3.0f));
	// Null for the parent and the manager means those of the original. The ID, position and level
	// are carried over, but the loaded layers are not.
	BCLevelSceneNode* copy = Node->clone(nullptr, nullptr);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->GetLevel(), Level);
	EXPECT_EQ(copy->getID(), 42);
	EXPECT_EQ(copy->getPosition(), core::vector3df(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(copy->getParent(), Smgr->getRootSceneNode());
	EXPECT_EQ(copy->getSceneManager(), Smgr);
	EXPECT_EQ(copy->getMaterialCount(), 0u);
	EXPECT_EQ(copy->getReferenceCount(), 1) << "the parent's reference only";
}

TEST_F(LevelNode, TheBundlesSampleDrawsEveryLayerAtTheFirstSign)
{
	// The sample comes from the real bundle, mounted beside the temporary folder, so this test
	// also notices when that data changes.
	ASSERT_TRUE(Device->getFileSystem()->addFolderFileArchive(mwtest::BundleDir().c_str(), true, true));
	ASSERT_TRUE(Node->LoadLevelData("data/levels/scrapTown/scrapTown_bg.bin")) << Node->GetLoadError();
	EXPECT_EQ(Node->GetLayerCount(), 5u);
	EXPECT_EQ(Node->GetLayerGroupCount(), 3);
	RenderAt(bundle::kScrapTownFirstSignX, bundle::kScrapTownGroundTop - 300.0f);
	EXPECT_EQ(Driver->Draws.size(), 5u);
	EXPECT_EQ(LayerCalls(), (Calls{{0, false}, {1, false}, {2, true}}));
}

using LevelNodeDeathTest = LevelNode;

// GoogleTest runs suites whose name ends in DeathTest before the others, hence the alias of the
// fixture.
TEST_F(LevelNodeDeathTest, ANodeWithoutLevelAndAMaterialPastTheLayersAreFatal)
{
	EXPECT_DEATH(new (EMH_DEFAULT) BCLevelSceneNode(nullptr, Smgr, -1, nullptr), "Assertion failed: l ");
	ASSERT_TRUE(Load(SmallBackground()));
	// The five layers own materials 0 to 4, so 5 is the first index past the end. The statement
	// runs in a child process, and the pattern is a regular expression, so the brackets are
	// escaped.
	EXPECT_DEATH(Node->getMaterial(5), "i < getMaterialCount\\(\\)");
}

} // namespace
