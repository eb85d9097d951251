#pragma once

#include "IBillboardSceneNode.h"
#include "S3DVertex.h"
#include "SMaterial.h"

namespace irr
{
namespace scene
{

//! A quad at the node's position, turned every frame to face the active camera. It registers in
//! the automatic pass with its material, so a transparent material draws it with the
//! transparent entries.
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
	CBillboardSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255));

	void OnRegisterSceneNode() override;
	//! Builds the quad from the active camera and draws it; nothing without camera or driver.
	void render(void* renderData) override;
	//! A cube around the node reaching half the larger side of the quad.
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	video::SMaterial& getMaterial(u32) override { return Material; }
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }
	ISceneNode* clone() override;

	void setSize(const core::dimension2d<f32>& size) override;
	const core::dimension2d<f32>& getSize() const override { return Size; }
	void setColor(const video::SColor& overallColor) override { setColor(overallColor, overallColor); }
	void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
	void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

	//! The node's attributes, then "Width", "Height", "Shade_Top" and "Shade_Down".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! The four corners as last drawn: lower right, upper right, upper left, lower left.
	const video::S3DVertex* getVertices() const { return Vertices; }

private:
	core::dimension2d<f32> Size;
	core::aabbox3d<f32> Box;
	video::SMaterial Material;
	video::S3DVertex Vertices[4];
	u16 Indices[6];
};

} // end namespace scene
} // end namespace irr
