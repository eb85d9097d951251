#pragma once

#include <irrlicht/EHardwareBufferFlags.h>
#include <irrlicht/EPrimitiveTypes.h>
#include <irrlicht/aabbox3d.h>
#include <irrlicht/vector2d.h>
#include <irrlicht/vector3d.h>

#include "IDriverBinding.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "SVertexIndex.h"

namespace irr
{
namespace scene
{

//! A run of geometry: vertices, indices, a material and a primitive type. The driver draws it
//! with drawMeshBuffer, through a hardware buffer when the mapping hints ask for one.
class IMeshBuffer : public virtual IReferenceCounted
{
public:
	IMeshBuffer() : Binding(0) {}

	//! Deletes the buffer's driver binding.
	~IMeshBuffer() override
	{
		delete Binding;
		Binding = 0;
	}

	virtual E_PRIMITIVE_TYPE getPrimitiveType() const = 0;

	virtual video::SMaterial& getMaterial() = 0;
	virtual const video::SMaterial& getMaterial() const = 0;

	//! How getVertices() is laid out; for EVT_COMPONENT_ARRAYS it points at an
	//! S3DVertexComponentArrays, not at raw vertex memory.
	virtual video::E_VERTEX_TYPE getVertexType() const = 0;
	virtual const void* getVertices() const = 0;
	virtual void* getVertices() = 0;
	virtual u32 getVertexCount() const = 0;

	//! The range of vertices the indices refer to, handed to the draw call: 0 to the vertex count
	//! unless a buffer says otherwise.
	virtual u32 getVertexIndexStart() const { return 0; }
	virtual u32 getVertexIndexEnd() const { return getVertexCount(); }

	virtual video::E_INDEX_TYPE getIndexType() const = 0;
	virtual const u16* getIndices() const = 0;
	virtual u16* getIndices() = 0;
	virtual u32 getIndexCount() const = 0;

	virtual const core::aabbox3df& getBoundingBox() const = 0;
	virtual void setBoundingBox(const core::aabbox3df& box) = 0;
	virtual void recalculateBoundingBox() = 0;

	//! Vertex i's position, normal or texture coordinates of a unit; null when that component is
	//! not stored as floats.
	virtual const core::vector3df* getPosition(u32 i) const = 0;
	virtual core::vector3df* getPosition(u32 i) = 0;
	virtual const core::vector3df* getNormal(u32 i) const = 0;
	virtual core::vector3df* getNormal(u32 i) = 0;
	virtual const core::vector2df* getTCoords(u32 i, u32 unit) const = 0;
	virtual core::vector2df* getTCoords(u32 i, u32 unit) = 0;

	//! Appends vertices of the buffer's own vertex type and indices (rebased onto them).
	virtual void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) = 0;
	//! Appends another buffer's geometry.
	virtual void append(const IMeshBuffer* other) = 0;

	//! Whether the driver should keep the vertices and indices in hardware buffers.
	virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
	//! Marks vertices or indices changed, so that hardware buffers are uploaded again.
	virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
	//! Change counters that setDirty advances.
	virtual u32 getChangedID_Vertex() const = 0;
	virtual u32 getChangedID_Index() const = 0;

	//! Driver-side data kept for this buffer (owned; null until a driver makes one). The driver
	//! passes the field's address to its draw call so compile mode can fill it.
	video::IDriverBinding* Binding;

protected:
	//! Tells the binding that its buffer is going.
	void onDelete() override
	{
		if (Binding)
			Binding->onDelete();
	}
};

} // end namespace scene
} // end namespace irr
