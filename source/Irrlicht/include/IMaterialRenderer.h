#pragma once

#include "EVertexAttributes.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"

namespace irr
{
namespace video
{
class IMaterialRendererServices;
class SMaterial;

//! Turns one material type into render state. The driver keeps one renderer per material type
//! id, calls onUnsetMaterial of the old type's renderer when the type changes and then
//! onSetMaterial of the new one, and onRender before each draw.
class IMaterialRenderer : public virtual IReferenceCounted
{
public:
	//! Sets the material's state; resetAllRenderstates asks for everything to be sent again.
	virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates, IMaterialRendererServices* services)
	{
	}

	//! Called before each draw with this material; false would skip the draw.
	virtual bool onRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype) { return true; }

	//! Undoes what onSetMaterial set, before another type's renderer takes over.
	virtual void onUnsetMaterial() {}

	//! Transparent renderers are drawn in the transparent pass and without depth writes.
	virtual bool isTransparent() const { return false; }

	//! The vertex components the renderer reads (E_VERTEX_ATTRIBUTE bits).
	virtual u32 getVertexAttributeMask() const = 0;

	//! 0 when the renderer can draw on this hardware, 1 when it cannot.
	virtual s32 getRenderCapability() const { return 0; }
};

} // end namespace video
} // end namespace irr
