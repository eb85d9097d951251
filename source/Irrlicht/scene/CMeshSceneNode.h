#pragma once

#include <irrlicht/irrArray.h>

#include "IMeshSceneNode.h"
#include "SMaterial.h"

namespace irr
{
namespace scene
{

//! Draws a mesh. The node keeps its own copies of the mesh buffers' materials (taken when the
//! mesh is set) unless it runs with read-only materials, in which case the buffers' own materials
//! are used. It registers for the solid pass, the transparent pass or both, and draws each buffer
//! in the pass its material belongs to.
class CMeshSceneNode : public IMeshSceneNode
{
public:
	//! A detached node drawing mesh (grabbed; may be null).
	CMeshSceneNode(IMesh* mesh, s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CMeshSceneNode() override;

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	//! The mesh's box, or the last box taken without mesh.
	const core::aabbox3d<f32>& getBoundingBox() const override;
	//! Material i: the buffer's own (as a copy) in read-only mode, else the node's copy.
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_MESH; }
	//! A copy with the same mesh, materials and read-only flag, without parent and manager.
	ISceneNode* clone() override;

	//! The node's attributes, then "Mesh" (the mesh's name in the mesh cache) and
	//! "ReadOnlyMaterials".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	//! Reads them back, loading the named mesh through the manager when it changed.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	void setMesh(IMesh* mesh) override;
	IMesh* getMesh() override { return Mesh; }
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

protected:
	//! Rebuilds the node's materials from the mesh buffers (a missing buffer repeats the material
	//! before it).
	void copyMaterials();
	//! The name of the mesh in the manager's mesh cache; empty when it has none.
	core::stringc meshName() const;

	core::array<video::SMaterial> Materials;
	core::aabbox3d<f32> Box;
	video::SMaterial ReadOnlyMaterial;
	IMesh* Mesh;
	s32 PassCount;
	bool ReadOnlyMaterials;
};

} // end namespace scene
} // end namespace irr
