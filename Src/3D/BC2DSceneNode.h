#pragma once

#include "BCSceneNodeBase.h"
#include "CMeshBuffer.h"
#include "SColor.h"

//! One coloured, textured rectangle of a given width and height, centred on the node.
class BC2DSceneNode : public BCSceneNodeBase
{
public:
	static constexpr irr::s32 SCENE_NODE_ID = MAKE_IRR_ID('b', 'c', '2', 'd');
	static const char* const SceneNodeTypeName;

	BC2DSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* mgr, irr::s32 id, irr::s32 width,
		irr::s32 height, const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
		const irr::core::quaternion& rotation = irr::core::quaternion(0, 0, 0, 1),
		const irr::core::vector3df& scale = irr::core::vector3df(1.0f, 1.0f, 1.0f));
	~BC2DSceneNode() override;

	//! Rebuilds the four vertices from the size and the corner colours.
	void ResizeMesh();

	//! The base attributes, then "Width", "Height" and "Color0" to "Color3".
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads the size (negative values become 0) and colours, rebuilds the mesh, then the base.
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;
	//! Draws the rectangle with back-face culling, its vertices opaque white.
	void render(void* renderData) override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_MeshBuffer->getBoundingBox(); }
	//! The rectangle's material, whatever the index.
	irr::video::SMaterial& getMaterial(irr::u32 i) override { return m_MeshBuffer->getMaterial(); }
	irr::u32 getMaterialCount() const override { return 1; }
	irr::scene::ESCENE_NODE_TYPE getType() const override
	{
		return static_cast<irr::scene::ESCENE_NODE_TYPE>(SCENE_NODE_ID);
	}
	//! A copy under the same parent and manager, with the same size, id, position and material.
	//! Like every engine clone() it hands the caller one reference.
	irr::scene::ISceneNode* clone() override;

	irr::scene::CMeshBuffer<irr::video::S3DVertex>* m_MeshBuffer;
	irr::s32 m_Width;
	irr::s32 m_Height;
	//! 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
	irr::video::SColor m_Colors[4];
};
