#pragma once

#include "CMeshSceneNode.h"

namespace irr
{
namespace scene
{

//! A mesh node that draws its own sphere, centred on the node.
class CSphereSceneNode : public CMeshSceneNode
{
public:
	//! polyCountX segments around and polyCountY rings (the geometry creator's limits apply).
	CSphereSceneNode(f32 radius = 5.0f, u32 polyCountX = 16, u32 polyCountY = 16, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	ESCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }
	//! The sphere is the node's own: another mesh is not taken.
	void setMesh(IMesh*) override {}
	ISceneNode* clone() override;
	f32 getRadius() const { return Radius; }

	//! The node's attributes, then "Radius", "PolyCountX" and "PolyCountY".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back; a new shape rebuilds the sphere, keeping its material.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	void buildMesh();

	f32 Radius;
	u32 PolyCountX;
	u32 PolyCountY;
};

} // end namespace scene
} // end namespace irr
