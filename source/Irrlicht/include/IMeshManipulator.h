#pragma once

#include "IReferenceCounted.h"
#include "SColor.h"

namespace irr
{
namespace scene
{
class IMesh;
class IMeshBuffer;

//! Operations on the geometry of meshes. The driver owns one (getMeshManipulator).
class IMeshManipulator : public virtual IReferenceCounted
{
public:
	//! Reverses the winding of every triangle of a triangle-list buffer (front becomes back).
	virtual void flipSurfaces(IMeshBuffer* buffer) const = 0;
	//! The same for every buffer of a mesh.
	virtual void flipSurfaces(IMesh* mesh) const = 0;
	//! Sets the colour of every vertex of a buffer that stores colours.
	virtual void setVertexColors(IMeshBuffer* buffer, video::SColor color) const = 0;
	//! The same for every buffer of a mesh.
	virtual void setVertexColors(IMesh* mesh, video::SColor color) const = 0;
};

} // end namespace scene
} // end namespace irr
