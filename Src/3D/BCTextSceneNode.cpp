/*
 * Collects quads by material and draws them group by group. Slot i of m_MeshMatBufs,
 * m_MeshVerticeBufs and m_MeshIndexBufs describes one group, so the three arrays must grow and
 * shrink together. In batched mode AppendQuad only fills slots and render draws them. In immediate
 * mode AppendQuad itself calls renderIMM when the material changes or the slot is full, so the
 * last quads still need a draw from outside before the batch is cleared.
 */
#include "BCTextSceneNode.h"

#include "GameAssert.h"

#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

using namespace irr;

const char* const BCTextSceneNode::SceneNodeTypeName = "BCTextSceneNode";

BCTextSceneNode::BCTextSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: BCSceneNodeBase(parent, mgr, id, position, rotation, scale), m_CacheMaxUsed(0), m_CacheMode(CACHE_MODE_BATCHED),
	  m_Alpha(255), m_Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
}

BCTextSceneNode::~BCTextSceneNode()
{
	m_MeshMatBufs.clear();
	m_MeshVerticeBufs.clear();
	m_MeshIndexBufs.clear();
}

namespace
{
constexpr u32 kMaxSlotVertices = 65536;
} // namespace

void BCTextSceneNode::AppendQuad(video::SMaterial& material, video::S3DVertex* inOutVertices, u32 vertexCount,
	const u16* indices, u32 indexCount)
{
	// The material's latest slot: a slot that filled up is followed by another of the same material.
	s32 find = -1;
	for (u32 i = m_MeshMatBufs.size(); i-- > 0;)
		if (m_MeshMatBufs[i] == material)
		{
			find = static_cast<s32>(i);
			break;
		}

	// Indices are 16 bits: a slot never holds more than 65536 vertices. A full slot is drawn at
	// once (immediate mode) or continued in a new slot of the same material.
	if (find != -1 && m_MeshVerticeBufs[find].size() + vertexCount > kMaxSlotVertices)
	{
		if (m_CacheMode == CACHE_MODE_IMMEDIATE)
		{
			renderIMM();
			// Emptying keeps the slot and its material, so find stays valid and the new quad
			// starts at vertex 0.
			m_MeshVerticeBufs[find].set_used(0);
			m_MeshIndexBufs[find].set_used(0);
		}
		else
			find = -1;
	}

	if (m_CacheMode == CACHE_MODE_IMMEDIATE && find == -1 && !m_MeshMatBufs.empty())
	{
		// Another material: what the batch holds is drawn now, and the slot is reused.
		renderIMM();
		m_MeshMatBufs[0] = material;
		m_MeshVerticeBufs[0].set_used(0);
		m_MeshIndexBufs[0].set_used(0);
		find = 0;
	}

	// Reached in batched mode for a new material or a full slot, in immediate mode only while no
	// slot exists yet.
	if (find == -1)
	{
		const u32 size = m_MeshVerticeBufs.size();
		m_MeshMatBufs.push_back(material);
		find = static_cast<s32>(m_MeshMatBufs.size()) - 1;
		GAME_ASSERT(static_cast<u32>(find) == size, "find == size");
		m_MeshVerticeBufs.push_back(core::array<video::S3DVertex>());
		m_MeshIndexBufs.push_back(core::array<u16>());
		GAME_ASSERT(m_MeshIndexBufs.size() == m_MeshVerticeBufs.size(),
			"m_MeshIndexBufs.size() == m_MeshVerticeBufs.size()");
		if (m_CacheMaxUsed < m_MeshMatBufs.size())
			m_CacheMaxUsed = m_MeshMatBufs.size();
	}

	core::array<video::S3DVertex>& vertexBuffer = m_MeshVerticeBufs[find];
	core::array<u16>& indexBuffer = m_MeshIndexBufs[find];
	// Callers number each quad's vertices from 0, so indices are shifted by what the slot holds:
	// after 4 vertices, 0, 1, 3, 3, 1, 2 becomes 4, 5, 7, 7, 5, 6. The slot limit keeps the
	// highest index at 65535, which still fits 16 bits.
	const u32 base = vertexBuffer.size();

	for (u32 i = 0; i < vertexCount; ++i)
	{
		// Passing the same array again lowers it again: z 0 is stored as -0.01, then as -0.02.
		inOutVertices[i].Pos.Z -= 0.01f;
		vertexBuffer.push_back(inOutVertices[i]);
	}
	for (u32 i = 0; i < indexCount; ++i)
		indexBuffer.push_back(static_cast<u16>(base + indices[i]));
}

void BCTextSceneNode::ClearMeshBuffers()
{
	if (m_CacheMode == CACHE_MODE_IMMEDIATE)
	{
		// Immediate mode counts on one slot at most, so a batch with more must be cleared before
		// ChangeCacheMode switches to it.
		GAME_ASSERT(m_MeshMatBufs.size() <= 1, "m_MeshMatBufs.size() <= 1");
		if (m_MeshMatBufs.size() == 1)
		{
			GAME_ASSERT(m_MeshVerticeBufs.size() == 1, "m_MeshVerticeBufs.size() == 1");
			GAME_ASSERT(m_MeshIndexBufs.size() == 1, "m_MeshIndexBufs.size() == 1");
			m_MeshMatBufs[0] = video::SMaterial();
			m_MeshVerticeBufs[0].set_used(0);
			m_MeshIndexBufs[0].set_used(0);
		}
		return;
	}

	m_CacheMaxUsed = 0;
	m_MeshMatBufs.clear();
	m_MeshVerticeBufs.clear();
	m_MeshIndexBufs.clear();
}

void BCTextSceneNode::drawGroups(bool zWriteOnTransparent)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;

	driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, zWriteOnTransparent);
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

	const f32 alpha = m_Alpha / 255.0f;
	for (u32 i = 0; i < m_MeshMatBufs.size(); ++i)
	{
		// The opacity goes into the stored material, not a copy, and remains there after the draw;
		// 255 gives 1.0 and 51 gives 0.2.
		video::SMaterial& material = m_MeshMatBufs[i];
		if (material.getMaterialTypeParam(3) != alpha)
			material.setMaterialTypeParam(3, alpha);
		driver->setMaterial(material);
		driver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, zWriteOnTransparent);

		const core::array<video::S3DVertex>& vertexBuffer = m_MeshVerticeBufs[i];
		const core::array<u16>& indexBuffer = m_MeshIndexBufs[i];
		driver->drawVertexPrimitiveList(vertexBuffer.const_pointer(), indexBuffer.const_pointer(), 0,
			vertexBuffer.size(), indexBuffer.size() / 3, video::EVT_STANDARD, scene::EPT_TRIANGLES,
			video::EIT_16BIT);
	}
}

void BCTextSceneNode::render(void*)
{
	drawGroups(true);
}

void BCTextSceneNode::renderIMM()
{
	// Drawing empties nothing: the caller resets the buffers afterwards, or the same quads are
	// drawn again next time.
	if (m_CacheMode == CACHE_MODE_BATCHED || m_MeshMatBufs.empty())
		return;
	drawGroups(false);
}

video::SMaterial& BCTextSceneNode::getMaterial(u32 i)
{
	GAME_ASSERT(i < getMaterialCount(), "i < getMaterialCount()");
	return m_MeshMatBufs[i];
}

BCTextSceneNode* BCTextSceneNode::clone(scene::ISceneNode* parent, scene::ISceneManager* mgr)
{
	if (!parent)
		parent = Parent;
	if (!mgr)
		mgr = SceneManager;

	BCTextSceneNode* node = new (EMH_DEFAULT)
		BCTextSceneNode(parent, mgr, ID, RelativeTranslation, core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
	node->cloneMembers(this);
	// Has to follow cloneMembers, which leaves the copy without a manager. m_Alpha is not carried
	// over and starts at 255 again.
	node->RestoreSceneManager(mgr);
	// Dropping the creation reference of a node nobody holds would destroy it.
	if (parent)
		node->drop();
	return node;
}
