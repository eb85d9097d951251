/*
 * Turns a parsed level background into per-layer vertex lists and draws just the quads listed for
 * the grid block under the view centre. Loading goes from the file's bytes through m_file.Read to
 * one material per texture, then to layer vertices and group flags, and last to shared buffers
 * sized for the busiest block. Each render call first refreshes the block buffer, which is
 * rewritten only when the block changes, then draws slices of it layer by layer and hands control
 * to the level between groups. Block lists stay in m_file while vertices live in m_layerVertices,
 * so both must come from the same load.
 */
#include "BCLevelSceneNode.h"

#include "BCMaterialRenderer.h"
#include "DebugFlags.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "Root.h"
#include "Stream.h"
#include "TextureCache.h"

#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "irrAlloc.h"

using namespace irr;

namespace
{
BCLevelSceneNode::RunningLevelQuery s_runningLevel = 0;
} // namespace

void BCLevelSceneNode::SetRunningLevelQuery(RunningLevelQuery query)
{
	s_runningLevel = query;
}

BCLevelSceneNode::BCLevelSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id,
	IBackgroundLevel* level,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: BCSceneNodeBase(parent, mgr, id, position, rotation, scale), m_level(level), m_header(0), m_textureCount(0),
	  m_layerCount(0), g_vertBuffersLength(0), m_currentBlock(-1), m_Alpha(255), m_maxQuads(0), m_loadError(""),
	  m_Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
	GAME_ASSERT(level, "l");
}

BCLevelSceneNode::~BCLevelSceneNode()
{
	ClearMeshBuffers();
}

bool BCLevelSceneNode::Refuse(const std::string& reason)
{
	// reason is already a std::string, so text taken from m_file.GetError() survives the
	// m_file.Clear() made in here.
	ClearMeshBuffers();
	m_loadError = reason;
	debug_printf("Level background refused: %s.\n", reason.c_str());
	return false;
}

bool BCLevelSceneNode::LoadLevelData(const char* fileName)
{
	m_loadError.clear();
	// An absent name returns before any clearing, so a background loaded earlier stays in place.
	if (!fileName || !fileName[0])
		return true;
	Root* root = Root::msSingleton;
	if (!root || !root->m_device || !root->m_device->getFileSystem())
		return Refuse("no file system to read it from");
	CFileStream file;
	if (!file.RequestRead(fileName))
		return Refuse("the file cannot be read");
	return LoadLevelDataFromMemory(file.GetBuffer(), file.GetSize());
}

bool BCLevelSceneNode::LoadLevelDataFromMemory(const void* data, u32 size)
{
	// The steps below append to the layer lists, so these must start empty or a second load would
	// add to the first one's layers.
	ClearMeshBuffers();
	m_loadError.clear();
	if (!m_file.Read(data, size))
		return Refuse(m_file.GetError());

	m_header = m_file.m_header;
	m_textureCount = static_cast<s32>(m_file.m_textureNames.size());
	m_layerCount = static_cast<s32>(m_file.m_layers.size());

	// One material per texture, sampled unfiltered and clamped so neighbouring tiles of an atlas
	// never bleed into each other.
	core::array<video::SMaterial> materials;
	materials.reallocate(m_textureCount);
	for (s32 i = 0; i < m_textureCount; ++i)
	{
		video::ITexture* texture =
			Singleton<TextureCache>::GetSingletonPtr()->getTexture(m_file.m_textureNames[i].c_str());
		if (!texture)
			return Refuse(std::string("its texture ") + m_file.m_textureNames[i].c_str() + " cannot be loaded");
		materials.push_back(video::SMaterial());
		video::SMaterial& material = materials.getLast();
		material.setTexture(0, texture);
		texture->setMinFilter(video::ETF_NEAREST);
		texture->setMagFilter(video::ETF_NEAREST);
		texture->setWrap(video::ETW_CLAMP_TO_EDGE);
		// The wire flag is copied once at load; render does not look at g_bWireMode again.
		material.setFlag(video::EMF_WIREFRAME, g_bWireMode);
	}

	for (s32 layer = 0; layer < m_layerCount; ++layer)
	{
		BCLevelBackgroundFile::Layer& source = m_file.m_layers[layer];
		// The entry must exist before m_layerVertices[layer] is indexed for the reserve below; the
		// growth inside AppendQuad would come too late for that.
		GrowLayers(static_cast<u32>(layer) + 1);
		if (!source.vertices.empty())
		{
			// The layer's quads, all at once, with its texture's material as the game's 2D material.
			video::SMaterial& material = materials[source.textureIndex];
			material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(EBCMT_VERTEX_ALPHA_TRANS));
			material.setMaterialTypeParam(1, 0.0f);
			m_layerVertices[layer].reallocate(static_cast<u32>(source.vertices.size()));
			AppendQuad(material, source.vertices.data(), static_cast<u32>(source.vertices.size()), 0, 0, layer);
		}
		// The vertices now live in m_layerVertices. clear() alone keeps the capacity, hence the
		// shrink; from here on source.GetQuadCount() gives 0.
		source.vertices.clear();
		source.vertices.shrink_to_fit();
	}
	// Layers without quads still get their (empty) entries, so every layer can be walked.
	GrowLayers(static_cast<u32>(m_layerCount));

	for (s32 i = 0; i < m_layerCount; ++i)
	{
		m_layerValues.push_back(m_file.m_layers[i].value);
		m_layerGroups.push_back(m_file.m_layers[i].group);
	}

	// One flag per run of equal group bytes: bytes 0, 0, 2, 2, 5 give three flags, this one plus
	// one for each of the two changes. A byte that returns after another starts a new run with its
	// own flag.
	m_groupVisible.push_back(true);
	for (s32 i = 1; i < m_layerCount; ++i)
		if (m_layerGroups[i] != m_layerGroups[i - 1])
			m_groupVisible.push_back(true);

	BuildBlockBuffers();
	return true;
}

void BCLevelSceneNode::AppendQuad(video::SMaterial& material, const VertexData* vertices, u32 vertexCount,
	const u16*, u32, int layer)
{
	if (layer < 0)
		return;
	GrowLayers(static_cast<u32>(layer) + 1);
	// Each call replaces the layer's material but adds to its vertices, so the last call decides
	// the material of the whole layer.
	m_layerMaterials[layer] = material;
	for (u32 i = 0; i < vertexCount; ++i)
		m_layerVertices[layer].push_back(vertices[i]);
}

void BCLevelSceneNode::GrowLayers(u32 count)
{
	// Only the material list is measured, so both lists must always grow together. A smaller count
	// changes nothing.
	while (m_layerMaterials.size() < count)
	{
		m_layerMaterials.push_back(video::SMaterial());
		m_layerVertices.push_back(core::array<VertexData>());
	}
}

void BCLevelSceneNode::BuildBlockBuffers()
{
	m_maxQuads = m_file.m_maxQuads;
	g_vertBuffersLength = 4 * m_maxQuads;
	m_quadIndices.set_used(6 * m_maxQuads);
	for (u32 k = 0; k < m_maxQuads; ++k)
	{
		// The largest k is MAX_BLOCK_QUADS - 1 = 16383, whose base is 65532 and last corner 65535,
		// the highest value a u16 holds.
		const u16 b = static_cast<u16>(4 * k);
		// Two triangles sharing the diagonal between corners 1 and 3; for k = 1 the indices are 4,
		// 5, 7 and 5, 6, 7.
		const u16 quad[6] = {b, static_cast<u16>(b + 1), static_cast<u16>(b + 3), static_cast<u16>(b + 1),
			static_cast<u16>(b + 2), static_cast<u16>(b + 3)};
		for (u32 i = 0; i < 6; ++i)
			m_quadIndices[6 * k + i] = quad[i];
	}
	m_blockVertices.set_used(g_vertBuffersLength);
	// Depth, normal and white colour are written once here, because a refill touches just x, y and
	// the texture coordinates.
	for (u32 i = 0; i < g_vertBuffersLength; ++i)
		m_blockVertices[i] = video::S3DVertex(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, video::SColor(0xFFFFFFFFu), 0.0f, 0.0f);
	// The extra entry holds the total, so layer + 1 can be read for the last layer too.
	m_layerStarts.set_used(m_layerCount + 1);
	for (u32 i = 0; i < m_layerStarts.size(); ++i)
		m_layerStarts[i] = 0;
	m_currentBlock = -1;
}

// m_Alpha and m_loadError are left alone, so the opacity carries over to the next load. Hidden
// groups do not: their flags are dropped and a new load shows every group.
void BCLevelSceneNode::ClearMeshBuffers()
{
	m_layerMaterials.clear();
	m_layerVertices.clear();
	m_layerValues.clear();
	m_layerGroups.clear();
	m_groupVisible.clear();
	m_layerStarts.clear();
	m_quadIndices.clear();
	m_blockVertices.clear();
	m_file.Clear();
	m_header = m_textureCount = m_layerCount = 0;
	g_vertBuffersLength = 0;
	m_maxQuads = 0;
	m_currentBlock = -1;
}

bool BCLevelSceneNode::GetLayerViewStatus(int group) const
{
	if (group < 0 || static_cast<u32>(group) >= m_groupVisible.size())
		return false;
	return m_groupVisible[group];
}

void BCLevelSceneNode::SetLayerViewStatus(int group, bool visible)
{
	if (group >= 0 && static_cast<u32>(group) < m_groupVisible.size())
		m_groupVisible[group] = visible;
}

s32 BCLevelSceneNode::GetOptimizedBlkBuffer(int layer, video::S3DVertex** vertices)
{
	if (vertices)
		*vertices = 0;
	if (m_currentBlock < 0 || layer < 0 || layer >= m_layerCount || m_blockVertices.empty())
		return 0;
	// With starts 0, 3, 3, 7, layer 1 has no quads and layer 2 has 4, beginning at quad 3, which
	// is vertex 12.
	const s32 first = m_layerStarts[layer];
	const s32 count = m_layerStarts[layer + 1] - first;
	if (vertices)
		*vertices = &m_blockVertices[4 * first];
	return count;
}

void BCLevelSceneNode::RefreshOptimizedBlkBuffer()
{
	// The running level's view, as the level draws through the node of its own background.
	IBackgroundLevel* running = s_runningLevel ? s_runningLevel() : 0;
	const core::vector2df centre = (running ? running : m_level)->GetViewCentre();
	RefreshOptimizedBlkBuffer(centre.X, centre.Y);
}

void BCLevelSceneNode::RefreshOptimizedBlkBuffer(float x, float y)
{
	// With no room for even one quad there is nothing to refill, and m_currentBlock stays -1.
	if (m_blockVertices.empty())
		return;
	const s32 block = GetScreenBlockIndex(x, y);
	if (block == m_currentBlock)
		return;
	// Recorded before the outside test: -1 makes GetOptimizedBlkBuffer return no quads, and coming
	// back to the former block then counts as a change and refills.
	m_currentBlock = block;
	if (block < 0)
		return;

	// n counts quads across all layers and is not reset between them, so the layers lie one after
	// another in the buffer.
	u32 n = 0;
	for (s32 layer = 0; layer < m_layerCount; ++layer)
	{
		m_layerStarts[layer] = static_cast<s32>(n);
		const core::array<VertexData>& vc = m_layerVertices[layer];
		GAME_ASSERT(vc.size() % 4 == 0, "vc.size() % 4 == 0");
		const BCLevelBackgroundFile::Layer& lists = m_file.m_layers[layer];
		const u32 squareCnt = lists.GetBlockQuadCount(block);
		GAME_ASSERT((n + squareCnt) * 4 <= g_vertBuffersLength, "(arr.size() + squareCnt) * 4 <= g_vertBuffersLength");
		const u16* quads = lists.GetBlockQuads(block);
		for (u32 i = 0; i < squareCnt; ++i, ++n)
			for (u32 k = 0; k < 4; ++k)
			{
				// Quad number 7 reads the layer's vertices 28 to 31 and lands at the next free
				// place, 4n to 4n + 3.
				const VertexData& from = vc[4 * quads[i] + k];
				video::S3DVertex& to = m_blockVertices[4 * n + k];
				to.Pos.X = from.x;
				to.Pos.Y = from.y;
				to.TCoords.X = from.u;
				to.TCoords.Y = from.v;
			}
	}
	m_layerStarts[m_layerCount] = static_cast<s32>(n);
}

void BCLevelSceneNode::render(void*)
{
	if (m_layerCount == 0)
		return;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;

	driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, false);
	// Drawing order alone decides what covers what: layers back to front, the level's own
	// drawing between the groups.
	for (u32 i = 0; i < m_layerMaterials.size(); ++i)
	{
		// Set again on every draw, so a change made to these four flags through getMaterial does
		// not last.
		video::SMaterial& material = m_layerMaterials[i];
		material.setFlag(video::EMF_BACK_FACE_CULLING, false);
		material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
		material.setFlag(video::EMF_LIGHTING, false);
		material.setFlag(video::EMF_ZBUFFER, false);
	}
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	RefreshOptimizedBlkBuffer();

	// An m_Alpha of 255 gives exactly 1.0, at which the material takes alpha from the vertices;
	// 128 gives about 0.502, which replaces the vertex alpha.
	const f32 alpha = m_Alpha / 255.0f;
	s32 group = 0;
	u8 groupByte = m_layerGroups[0];
	for (s32 i = 0; i < m_layerCount; ++i)
	{
		if (m_layerGroups[i] != groupByte)
		{
			// This runs before the visibility test, so hiding a group skips its quads but not the
			// level's own drawing. Group bytes 0, 0, 1 lead to RenderLayer(0, false) before the
			// third layer and RenderLayer(1, true) at the end.
			m_level->RenderLayer(group, false);
			// The level's drawing may have set another world transformation, so the node's own is
			// sent again.
			driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
			++group;
			groupByte = m_layerGroups[i];
		}
		// Visibility is kept per group as counted here, so group bytes that skip numbers still
		// name an entry.
		if (!m_groupVisible[group])
			continue;
		video::SMaterial& material = m_layerMaterials[i];
		if (material.getMaterialTypeParam(3) != alpha)
			material.setMaterialTypeParam(3, alpha);
		driver->setMaterial(material);
		driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, true);
		video::S3DVertex* vertices = 0;
		const s32 quads = GetOptimizedBlkBuffer(i, &vertices);
		// The indices start at 0 for each layer because vertices already points at its first quad;
		// 3 quads send 12 vertices and 6 triangles.
		if (vertices && quads > 0)
			driver->drawVertexPrimitiveList(vertices, m_quadIndices.const_pointer(), 0, 4 * quads, 2 * quads,
				video::EVT_STANDARD, scene::EPT_TRIANGLES, video::EIT_16BIT);
	}
	m_level->RenderLayer(group, true);
}

video::SMaterial& BCLevelSceneNode::getMaterial(u32 i)
{
	GAME_ASSERT(i < getMaterialCount(), "i < getMaterialCount()");
	return m_layerMaterials[i];
}

BCLevelSceneNode* BCLevelSceneNode::clone(scene::ISceneNode* parent, scene::ISceneManager* mgr)
{
	// Resolved first because the reference handling at the end depends on the parent really used,
	// not on the argument passed.
	if (!parent)
		parent = Parent;
	if (!mgr)
		mgr = SceneManager;

	BCLevelSceneNode* node = new (EMH_DEFAULT) BCLevelSceneNode(parent, mgr, ID, m_level, RelativeTranslation,
		core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
	node->cloneMembers(this);
	node->RestoreSceneManager(mgr);
	// Dropping the creation reference of a node nobody holds would destroy it.
	if (parent)
		node->drop();
	return node;
}
