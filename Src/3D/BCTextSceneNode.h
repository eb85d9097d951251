#pragma once

#include "BCSceneNodeBase.h"
#include "S3DVertex.h"
#include "SMaterial.h"

#include <irrlicht/irrArray.h>

//! The quad batch. It collects quads grouped by material (one vertex and one index buffer per
//! distinct material, in order of first use) and draws each group with one indexed draw. It is the
//! 2D draw cache of Graphics, the application's text layer and the base of the scrolling
//! backdrops.
class BCTextSceneNode : public BCSceneNodeBase
{
public:
	enum CACHE_MODE
	{
		//! Any number of materials, drawn when the node renders; kept until ClearMeshBuffers.
		CACHE_MODE_BATCHED = 0,
		//! At most one material: a quad of another material first draws and empties the batch.
		CACHE_MODE_IMMEDIATE = 1
	};

	static constexpr irr::s32 SCENE_NODE_ID = MAKE_IRR_ID('b', 'c', 't', 'x');
	static const char* const SceneNodeTypeName;

	BCTextSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id = -1,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~BCTextSceneNode() override;

	//! Switches how materials are added; the quads already held stay.
	void ChangeCacheMode(CACHE_MODE mode) { m_CacheMode = mode; }
	CACHE_MODE GetCacheMode() const { return m_CacheMode; }

	//! Adds geometry under a material: callers pass one quad, 4 vertices with the indices
	//! 0, 1, 3, 3, 1, 2. The vertices are changed in place: each one's z is lowered by 0.01 in the
	//! caller's array, and that lowered vertex is what the batch keeps.
	void AppendQuad(irr::video::SMaterial& material, irr::video::S3DVertex* inOutVertices, irr::u32 vertexCount,
		const irr::u16* indices, irr::u32 indexCount);
	//! Empties the batch. In immediate mode the one slot stays (with a default material and its
	//! buffers' storage), so a steady frame allocates nothing; in batched mode everything goes.
	void ClearMeshBuffers();

	//! Draws every material group, each with one indexed draw, at the node's transformation.
	void render(void* renderData) override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_Box; }
	//! Material i of the batch; i must be below getMaterialCount().
	irr::video::SMaterial& getMaterial(irr::u32 i) override;
	irr::u32 getMaterialCount() const override { return m_MeshMatBufs.size(); }
	irr::scene::ESCENE_NODE_TYPE getType() const override
	{
		return static_cast<irr::scene::ESCENE_NODE_TYPE>(SCENE_NODE_ID);
	}

	//! The drawing of render for an immediate-mode batch, with depth writes for transparent
	//! materials off; nothing for a batched-mode node or an empty one.
	virtual void renderIMM();
	//! A new batch node with this node's id and position under parent and mgr (each null: this
	//! node's own), in batched mode and without quads. The parent holds the only reference; a
	//! clone without any parent keeps its creation reference for the caller.
	virtual BCTextSceneNode* clone(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr);
	using irr::scene::ISceneNode::clone;

	//! Vertices and indices held for material i (for tests and tools).
	const irr::core::array<irr::video::S3DVertex>& GetVertices(irr::u32 i) const { return m_MeshVerticeBufs[i]; }
	const irr::core::array<irr::u16>& GetIndices(irr::u32 i) const { return m_MeshIndexBufs[i]; }

	irr::core::array<irr::video::SMaterial> m_MeshMatBufs;
	irr::core::array<irr::core::array<irr::video::S3DVertex> > m_MeshVerticeBufs;
	irr::core::array<irr::core::array<irr::u16> > m_MeshIndexBufs;
	//! Buffer pairs in use at most since the last full clear.
	irr::u32 m_CacheMaxUsed;
	CACHE_MODE m_CacheMode;
	//! Node-wide opacity given to every material as its constant alpha when drawn.
	irr::u8 m_Alpha;

protected:
	//! Draws each group; zWriteOnTransparent is the driver option set around every group.
	void drawGroups(bool zWriteOnTransparent);

	irr::core::aabbox3d<irr::f32> m_Box;
};
