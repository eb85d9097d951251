#pragma once

#include "CMeshSceneNode.h"

namespace irr
{
namespace scene
{

//! A mesh node that draws its own cube, centred on the node, of a given edge length.
class CCubeSceneNode : public CMeshSceneNode
{
public:
	CCubeSceneNode(f32 size = 10.0f, s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
	//! The cube is the node's own: another mesh is not taken.
	void setMesh(IMesh*) override {}
	ISceneNode* clone() override;
	f32 getSize() const { return Size; }

	//! The node's attributes, then the float "Size".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back; a new size rebuilds the cube, keeping its material.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	void buildMesh();

	f32 Size;
};

} // end namespace scene
} // end namespace irr
