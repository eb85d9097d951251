#pragma once

#include <irrlicht/irrArray.h>

#include "IMeshBuffer.h"
#include "os.h"

namespace irr
{
namespace scene
{

namespace detail
{
// The second texture coordinates of a vertex, where its type has them.
inline core::vector2df* secondTCoords(video::S3DVertex&) { return 0; }
inline core::vector2df* secondTCoords(video::S3DVertex2TCoords& v) { return &v.TCoords2; }
} // namespace detail

//! A mesh buffer over an array of one fixed vertex type T (S3DVertex, S3DVertex2TCoords or
//! S3DVertexTangents) and 16-bit indices. The box starts as (-1, -1, -1) to (1, 1, 1) and follows
//! the vertices only through recalculateBoundingBox() and append().
template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
	CMeshBuffer()
		: ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER),
		  PrimitiveType(EPT_TRIANGLES)
	{
	}

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return PrimitiveType; }
	void setPrimitiveType(E_PRIMITIVE_TYPE type) { PrimitiveType = type; }

	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }

	video::E_VERTEX_TYPE getVertexType() const override { return T().getType(); }
	const void* getVertices() const override { return Vertices.const_pointer(); }
	void* getVertices() override { return Vertices.pointer(); }
	u32 getVertexCount() const override { return Vertices.size(); }

	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices.const_pointer(); }
	u16* getIndices() override { return Indices.pointer(); }
	u32 getIndexCount() const override { return Indices.size(); }

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	//! The box of all vertices; the point (0, 0, 0) without vertices.
	void recalculateBoundingBox() override
	{
		if (Vertices.empty())
		{
			BoundingBox.reset(0.f, 0.f, 0.f);
			return;
		}
		BoundingBox.reset(Vertices[0].Pos);
		for (u32 i = 1; i < Vertices.size(); ++i)
			BoundingBox.addInternalPoint(Vertices[i].Pos);
	}

	// Vertex components; null for a vertex out of range or a unit the vertex type lacks.
	const core::vector3df* getPosition(u32 i) const override { return i < Vertices.size() ? &Vertices[i].Pos : 0; }
	core::vector3df* getPosition(u32 i) override { return i < Vertices.size() ? &Vertices[i].Pos : 0; }
	const core::vector3df* getNormal(u32 i) const override { return i < Vertices.size() ? &Vertices[i].Normal : 0; }
	core::vector3df* getNormal(u32 i) override { return i < Vertices.size() ? &Vertices[i].Normal : 0; }
	const core::vector2df* getTCoords(u32 i, u32 unit) const override
	{
		return const_cast<CMeshBuffer*>(this)->getTCoords(i, unit);
	}
	core::vector2df* getTCoords(u32 i, u32 unit) override
	{
		if (i >= Vertices.size())
			return 0;
		if (unit == 0)
			return &Vertices[i].TCoords;
		return unit == 1 ? detail::secondTCoords(Vertices[i]) : 0;
	}

	//! Appends vertices of type T and indices rebased onto them, growing the box by the new
	//! vertices (an empty buffer's box starts at the first one). Refused (logged) when the buffer
	//! would hold more vertices than 16-bit indices can reach.
	void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) override
	{
		const u32 base = Vertices.size();
		if (vertexCount > 65536 - base)
		{
			os::Printer::log("Mesh buffer append refused: more than 65536 vertices", ELL_WARNING);
			return;
		}
		const T* source = static_cast<const T*>(vertices);
		if (source && vertexCount)
		{
			if (base == 0)
				BoundingBox.reset(source[0].Pos);
			Vertices.reallocate(base + vertexCount);
			for (u32 i = 0; i < vertexCount; ++i)
			{
				Vertices.push_back(source[i]);
				BoundingBox.addInternalPoint(source[i].Pos);
			}
		}
		if (indices && indexCount)
		{
			Indices.reallocate(Indices.size() + indexCount);
			for (u32 i = 0; i < indexCount; ++i)
				Indices.push_back(static_cast<u16>(indices[i] + base));
		}
	}

	//! Appends another buffer's vertices and indices. Vertices of another fixed type keep
	//! position, normal, colour and first texture coordinates; component arrays are not taken.
	void append(const IMeshBuffer* other) override
	{
		if (!other)
			return;
		const video::E_VERTEX_TYPE type = other->getVertexType();
		const u32 pitch = video::getVertexPitchFromType(type);
		if (!pitch)
		{
			os::Printer::log("Mesh buffer append: component arrays cannot be appended", ELL_WARNING);
			return;
		}
		core::array<T> vertices(other->getVertexCount());
		const u8* bytes = static_cast<const u8*>(other->getVertices());
		for (u32 i = 0; i < other->getVertexCount(); ++i)
		{
			T v;
			if (type == getVertexType())
				v = *reinterpret_cast<const T*>(bytes + i * pitch);
			else
				static_cast<video::S3DVertex&>(v) = *reinterpret_cast<const video::S3DVertex*>(bytes + i * pitch);
			vertices.push_back(v);
		}
		core::array<u16> indices(other->getIndexCount());
		for (u32 i = 0; i < other->getIndexCount(); ++i)
			indices.push_back(other->getIndices()[i]);
		append(vertices.const_pointer(), vertices.size(), indices.const_pointer(), indices.size());
	}

	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHint_Index; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
	{
		if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
			MappingHint_Vertex = hint;
		if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
			MappingHint_Index = hint;
	}

	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
	{
		if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
			++ChangedID_Vertex;
		if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
			++ChangedID_Index;
	}

	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return ChangedID_Index; }

	u32 ChangedID_Vertex;
	u32 ChangedID_Index;
	E_HARDWARE_MAPPING MappingHint_Vertex;
	E_HARDWARE_MAPPING MappingHint_Index;
	video::SMaterial Material;
	core::array<T> Vertices;
	core::array<u16> Indices;
	core::aabbox3df BoundingBox;
	E_PRIMITIVE_TYPE PrimitiveType;
};

//! Standard vertices.
typedef CMeshBuffer<video::S3DVertex> SMeshBuffer;
//! Vertices with two texture coordinates.
typedef CMeshBuffer<video::S3DVertex2TCoords> SMeshBufferLightMap;
//! Vertices with tangents.
typedef CMeshBuffer<video::S3DVertexTangents> SMeshBufferTangents;

} // end namespace scene
} // end namespace irr
