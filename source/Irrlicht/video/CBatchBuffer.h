#pragma once

#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"

namespace irr
{
namespace video
{
class IVideoDriver;
}

namespace scene
{

//! The mesh buffer in which the GL driver collects consecutive small draws of one material, so
//! that they reach GL as one indexed triangle list. Vertices are stored interleaved (position,
//! then normal, colour and texture coordinates as the component mask asks) and copied in with
//! the driver's world and texture matrices already applied, and with the material's diffuse
//! colour written per vertex where the material's colour is wanted; indices are 16-bit.
//! The memory is given by the driver (process buffers) or owned by the batch (snapshots). No
//! append made by the driver checks the room: the driver flushes before a draw that would not fit.
class CBatchBuffer : public IMeshBuffer
{
public:
	//! An empty batch without memory, component mask position only, for the driver (not grabbed).
	explicit CBatchBuffer(video::IVideoDriver* driver);
	//! A snapshot for compile mode: exactly-sized owned copies of the source's used vertices and
	//! indices, laid out for the vertex needs of the source's material.
	explicit CBatchBuffer(const CBatchBuffer* source);
	~CBatchBuffer() override;

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	//! Always component arrays: getVertices() points at the S3DVertexComponentArrays.
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Vertices; }
	void* getVertices() override { return &Vertices; }
	u32 getVertexCount() const override;
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return IndexBegin; }
	u16* getIndices() override { return IndexBegin; }
	u32 getIndexCount() const override { return static_cast<u32>(IndexEnd - IndexBegin); }
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	//! The box of all vertices (appending never updates it).
	void recalculateBoundingBox() override;
	const core::vector3df* getPosition(u32 i) const override;
	core::vector3df* getPosition(u32 i) override;
	const core::vector3df* getNormal(u32 i) const override;
	core::vector3df* getNormal(u32 i) override;
	//! Vertex i's coordinates of texture unit 0 or 1; null for other units and non-float ones.
	const core::vector2df* getTCoords(u32 i, u32 unit) const override;
	core::vector2df* getTCoords(u32 i, u32 unit) override;
	//! vertices is an S3DVertexComponentArrays; indexCount / 3 triangles are appended first
	//! (rebased onto the new vertices). Appends nothing when it does not fit.
	void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) override;
	//! Another buffer's vertices and getIndexCount() / 3 triangles. Appends nothing when it does
	//! not fit.
	void append(const IMeshBuffer* other) override;
	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_NEVER; }
	//! Only the vertex hint is kept (buffer types vertex and both).
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return 0; }

	//! Gives the batch vertex memory of bytes bytes: data itself, or owned memory allocated here
	//! (own true, data null; memory of exactly that size already owned is reused). keep: the used
	//! part stays (the caller has already put it there) and the layout moves with the memory;
	//! otherwise the batch is emptied and laid out anew. Null data without own takes the memory
	//! away.
	void setVertexBuffer(void* data, u32 bytes, bool own, bool keep);
	//! The same for the index memory (the capacity is rounded up to whole indices).
	void setIndexBuffer(void* data, u32 bytes, bool own, bool keep);

	//! Makes mask (E_VERTEX_ATTRIBUTE bits, texture units 0 and 1 only) the component mask and
	//! lays the vertex out for it; existing vertices are not converted. Answers the mask.
	u32 commitMaterialChanges(u32 mask);
	u32 getComponentMask() const { return ComponentMask; }
	//! The components the batch's material needs: its renderer's attribute mask and positions;
	//! normals under lighting, and then colours only while the diffuse colour is batchable; the
	//! coordinates of textured units 0 and 1 only.
	u32 getMaterialComponentMask() const;
	//! Bytes of one vertex of the current layout.
	u32 getVertexStride() const { return Vertices.Position.Stride; }

	//! Appends count primitives of a triangle list, strip or fan (other types append nothing)
	//! as a triangle list, rebased so that index firstVertex names the next vertex appended.
	//! Answers the index position where the new indices start.
	u32 append(const u16* indices, u16 firstVertex, u32 count, E_PRIMITIVE_TYPE type);
	//! Copies source vertices first to end - 1 behind the used vertices with every component and
	//! the batch's material. Answers the index of the first copied vertex.
	u32 append(const video::S3DVertexComponentArrays& source, u16 first, u16 end);
	//! Writes source vertices first to end - 1 into the vertex memory from the vertex that begins
	//! at destination on, for the components in mask that the batch has: positions and normals
	//! through the driver's world matrix, texture coordinates through the texture matrices (the
	//! driver's for the batch's own material, the layer's for another, none without material),
	//! colours copied or replaced by the material's diffuse colour.
	void overwrite(const video::S3DVertexComponentArrays& source, u16 first, u16 end, u8* destination, u32 mask,
		const video::SMaterial* material);

	//! The box of vertices first to last - 1 (all zero when first equals last); nothing happens
	//! without vertex memory.
	void getBoundingBox(u32 first, u32 last, core::aabbox3df& box) const;

	//! Empties the batch (the memory stays).
	void clear()
	{
		VertexEnd = VertexBegin;
		IndexEnd = IndexBegin;
	}

	u8* getVertexMemory() const { return VertexBegin; }
	u32 getVertexCapacityBytes() const { return static_cast<u32>(VertexCapacityEnd - VertexBegin); }
	u32 getUsedVertexBytes() const { return static_cast<u32>(VertexEnd - VertexBegin); }
	u32 getFreeVertexBytes() const { return static_cast<u32>(VertexCapacityEnd - VertexEnd); }
	//! Whole vertices of the current layout that fit into the vertex memory.
	u32 getVertexCapacity() const { return getVertexCapacityBytes() / getVertexStride(); }
	u16* getIndexMemory() const { return IndexBegin; }
	u32 getIndexCapacityBytes() const { return static_cast<u32>(IndexCapacityEnd - IndexBegin) * 2; }
	u32 getFreeIndexCount() const { return static_cast<u32>(IndexCapacityEnd - IndexEnd); }

private:
	void layout(u32 mask);
	const core::matrix4* textureMatrix(u32 unit, const video::SMaterial* material) const;
	template <class T>
	T* componentAt(const video::S3DVertexComponentArrays::SComponent& c, u32 i) const;

	video::IVideoDriver* Driver;
	video::SMaterial Material;
	video::S3DVertexComponentArrays Vertices;
	u32 ComponentMask;
	core::aabbox3df BoundingBox;
	u8* VertexBegin;
	u8* VertexEnd;
	u8* VertexCapacityEnd;
	u16* IndexBegin;
	u16* IndexEnd;
	u16* IndexCapacityEnd;
	bool OwnsVertexMemory;
	bool OwnsIndexMemory;
	u32 ChangedID_Vertex;
	E_HARDWARE_MAPPING MappingHint_Vertex;
};

} // end namespace scene
} // end namespace irr
