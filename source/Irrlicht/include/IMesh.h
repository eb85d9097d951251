#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/irrString.h>

#include "EMaterialFlags.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace video
{
class SMaterial;
}
namespace scene
{
class IMeshBuffer;

//! Geometry as a list of mesh buffers with one bounding box.
class IMesh : public virtual IReferenceCounted
{
public:
	virtual u32 getMeshBufferCount() const = 0;
	//! Buffer nr; null when out of range.
	virtual IMeshBuffer* getMeshBuffer(u32 nr) const = 0;
	//! The first buffer whose material equals material; null when none.
	virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
	virtual const core::aabbox3df& getBoundingBox() const = 0;
	virtual void setBoundingBox(const core::aabbox3df& box) = 0;
	//! Sets a flag on the material of every buffer.
	virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) = 0;
	//! A free text a loader may attach; empty by default.
	virtual core::stringc getUserProperty() const { return core::stringc(); }
};

} // end namespace scene
} // end namespace irr
