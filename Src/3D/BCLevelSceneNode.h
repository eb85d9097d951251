#pragma once

#include "BCLevelBackgroundFile.h"
#include "BCSceneNodeBase.h"
#include "BackgroundLevel.h"
#include "S3DVertex.h"
#include "SMaterial.h"

#include <irrlicht/irrArray.h>

#include <string>

//! A platform level's scenery: the layers of textured quads of the level background file, drawn
//! back to front, with the level's own drawing (actors, effects, foreground) called between
//! groups of layers. Only the quads the file lists for the block of the level grid that holds the
//! camera centre are drawn; they are copied into one shared vertex buffer when the camera enters
//! another block.
class BCLevelSceneNode : public BCSceneNodeBase
{
public:
	typedef BCLevelBackgroundFile::VertexData VertexData;

	static constexpr irr::s32 SCENE_NODE_ID = MAKE_IRR_ID('b', 'c', 'l', 'v');

	//! The engine node constructor; level is the owning level state and must not be null
	//! (fatal assertion "l").
	BCLevelSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id,
		IBackgroundLevel* level,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~BCLevelSceneNode() override;

	//! Loads a level background file through the engine's file system (a null or empty name loads
	//! nothing and succeeds). A file that cannot be read, fails the file's checks or names a
	//! texture that cannot be loaded is refused: false, the reason in GetLoadError(), the node
	//! empty. Loading again replaces what the node held.
	bool LoadLevelData(const char* fileName);
	//! The same from the file's bytes.
	bool LoadLevelDataFromMemory(const void* data, irr::u32 size);
	//! Why the last load failed; empty after a success.
	const char* GetLoadError() const { return m_loadError.c_str(); }

	//! Loader step: adds a quad to layer `layer` (growing the layer lists up to it, new layers
	//! empty with a default material) and makes the layer's material a copy of `material`.
	//! vertices are vertexCount VertexData records, copied as they are; the index arguments are
	//! ignored.
	void AppendQuad(irr::video::SMaterial& material, const VertexData* vertices, irr::u32 vertexCount,
		const irr::u16* indices, irr::u32 indexCount, int layer);
	//! Releases the layer materials, vertices, values, groups, visibility flags and block lists.
	void ClearMeshBuffers();

	//! Whether layer group `group` is drawn; false for a group beyond the list.
	bool GetLayerViewStatus(int group) const;
	//! Shows or hides a layer group; ignored beyond the list.
	void SetLayerViewStatus(int group, bool visible);
	//! The number of layer groups (1 for a loaded background whose layers share one group).
	int GetLayerGroupCount() const { return static_cast<int>(m_groupVisible.size()); }

	//! The block of the level grid that holds the level point (x, y), or -1.
	irr::s32 GetScreenBlockIndex(float x, float y) const { return m_file.GetScreenBlockIndex(x, y); }
	//! Layer `layer`'s quads of the current block: points vertices at the layer's first vertex in the
	//! block vertex buffer and returns its quad count; null and 0 while the current block is -1 or
	//! nothing is loaded.
	irr::s32 GetOptimizedBlkBuffer(int layer, irr::video::S3DVertex** vertices);
	//! Refills the block vertex buffer when the view centre of the running level (the node's own
	//! level while the query finds none) lies in another block than at the last refill.
	void RefreshOptimizedBlkBuffer();
	//! The same for a given centre (level units).
	void RefreshOptimizedBlkBuffer(float x, float y);
	//! The block of the last refill; -1 before the first and while the centre is outside the grid.
	irr::s32 GetCurrentBlock() const { return m_currentBlock; }

	//! Draws the visible layers' quads of the current block at the node's transformation, with
	//! the level's RenderLayer(group, false) before each change of layer group and
	//! RenderLayer(last group, true) after the last layer. Nothing without layers.
	void render(void* renderData) override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_Box; }
	//! Layer material i; i must be below getMaterialCount().
	irr::video::SMaterial& getMaterial(irr::u32 i) override;
	irr::u32 getMaterialCount() const override { return m_layerMaterials.size(); }
	irr::scene::ESCENE_NODE_TYPE getType() const override
	{
		return static_cast<irr::scene::ESCENE_NODE_TYPE>(SCENE_NODE_ID);
	}
	//! A new, empty node for the same level with this node's id and position under parent and mgr
	//! (each null: this node's own). The parent holds the only reference; a clone without any
	//! parent keeps its creation reference for the caller.
	virtual BCLevelSceneNode* clone(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr);
	using irr::scene::ISceneNode::clone;

	//! The level that runs now, asked by every node whose block buffer follows the view; the game
	//! sets it at start-up. Without it (or while it answers null) a node follows its own level.
	typedef IBackgroundLevel* (*RunningLevelQuery)();
	static void SetRunningLevelQuery(RunningLevelQuery query);

	//! The file's bounds: the level uses the first as the left and the third as the top of its
	//! area (after its own scaling).
	const irr::f32* GetBounds() const { return m_file.m_bounds; }
	IBackgroundLevel* GetLevel() const { return m_level; }
	irr::u32 GetLayerCount() const { return m_layerCount; }
	const irr::core::array<VertexData>& GetLayerVertices(irr::u32 layer) const { return m_layerVertices[layer]; }
	irr::u8 GetLayerGroup(irr::u32 layer) const { return m_layerGroups[layer]; }
	irr::u8 GetLayerValue(irr::u32 layer) const { return m_layerValues[layer]; }
	//! The most quads of any block, over all layers (the block buffer's size in quads).
	irr::u32 GetMaxQuads() const { return m_maxQuads; }

	IBackgroundLevel* m_level;
	irr::s32 m_header;
	irr::s32 m_textureCount;
	irr::s32 m_layerCount;
	irr::core::array<irr::video::SMaterial> m_layerMaterials;
	irr::core::array<irr::core::array<VertexData> > m_layerVertices;
	irr::core::array<irr::u8> m_layerValues;
	irr::core::array<irr::u8> m_layerGroups;
	irr::core::array<bool> m_groupVisible;
	//! The file as read: its textures' names, grid and block lists (layer vertices moved out).
	BCLevelBackgroundFile m_file;
	//! Quad k of the block buffer: 4k, 4k+1, 4k+3, 4k+1, 4k+2, 4k+3.
	irr::core::array<irr::u16> m_quadIndices;
	//! Vertex capacity of the block buffer (4 x the busiest block's quads).
	irr::u32 g_vertBuffersLength;
	irr::core::array<irr::video::S3DVertex> m_blockVertices;
	irr::s32 m_currentBlock;
	//! First quad of each layer in the block buffer, and the total.
	irr::core::array<irr::s32> m_layerStarts;
	//! Node-wide opacity given to every layer material as its constant alpha when drawn.
	irr::u8 m_Alpha;

private:
	bool Refuse(const std::string& reason);
	// Grows the layer material and vertex lists to count entries (default material, no vertex).
	void GrowLayers(irr::u32 count);
	void BuildBlockBuffers();

	irr::u32 m_maxQuads;
	std::string m_loadError;
	irr::core::aabbox3d<irr::f32> m_Box;
};
