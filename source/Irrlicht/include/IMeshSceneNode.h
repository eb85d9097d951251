#pragma once

#include "ISceneNode.h"

namespace irr
{
namespace scene
{
class IMesh;

//! A node that draws a mesh, each mesh buffer in the pass (solid or transparent) its material
//! belongs to.
class IMeshSceneNode : public ISceneNode
{
public:
	IMeshSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
		: ISceneNode(id, position, rotation, scale)
	{
	}

	//! Draws another mesh (grabbed; the old one is dropped) and copies its materials; null is
	//! ignored.
	virtual void setMesh(IMesh* mesh) = 0;
	virtual IMesh* getMesh() = 0;
	//! With read-only materials the node draws with the mesh buffers' own materials instead of
	//! its copies.
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
};

} // end namespace scene
} // end namespace irr
