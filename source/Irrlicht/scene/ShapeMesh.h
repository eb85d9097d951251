#pragma once

#include <irrlicht/irrArray.h>

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "SMaterial.h"

namespace irr
{
namespace scene
{

//! Puts a newly built shape mesh (its creation reference is taken over) in place of a shape
//! node's mesh. The node's materials are kept buffer by buffer, so a new size or resolution does
//! not lose the look; new buffers start with their own material. A shape that could not be built
//! (null) leaves the node as it was.
inline void replaceShapeMesh(IMesh* built, IMesh*& mesh, core::array<video::SMaterial>& materials)
{
	if (!built)
		return;
	const core::array<video::SMaterial> kept = materials;
	if (mesh)
		mesh->drop();
	mesh = built;
	materials.clear();
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		if (i < kept.size())
			materials.push_back(kept[i]);
		else if (IMeshBuffer* mb = mesh->getMeshBuffer(i))
			materials.push_back(mb->getMaterial());
		else
			materials.push_back(video::SMaterial());
	}
}

} // end namespace scene
} // end namespace irr
