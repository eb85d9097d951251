/*
 * Hands test geometry to code that reads meshes through irr::scene::IMeshBuffer. The test fills
 * the public vectors and fields, and the getters read straight from them, so an edit shows at the
 * next call. Nothing is worked out from the vertices: the box, hints and change count hold what
 * was last stored there, and both append calls do nothing. Code that compares change counts
 * notices an edit only after setDirty or a direct change of ChangedID.
 */
#pragma once

// A mesh buffer over standard vertices and 16-bit indices whose contents, primitive type,
// mapping hints and change count the test sets directly.

#include "IMeshBuffer.h"
#include "S3DVertex.h"
#include "SMaterial.h"

#include <vector>

namespace mwtest
{

class StandardMeshBuffer : public irr::scene::IMeshBuffer
{
public:
	irr::scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return Primitive; }
	irr::video::SMaterial& getMaterial() override { return Material; }
	const irr::video::SMaterial& getMaterial() const override { return Material; }
	irr::video::E_VERTEX_TYPE getVertexType() const override { return irr::video::EVT_STANDARD; }
	// Points into the vector's own storage: adding vertices may move it and leave an earlier
	// pointer stale.
	const void* getVertices() const override { return Vertices.data(); }
	void* getVertices() override { return Vertices.data(); }
	irr::u32 getVertexCount() const override { return static_cast<irr::u32>(Vertices.size()); }
	irr::video::E_INDEX_TYPE getIndexType() const override { return irr::video::EIT_16BIT; }
	const irr::u16* getIndices() const override { return Indices.data(); }
	irr::u16* getIndices() override { return Indices.data(); }
	irr::u32 getIndexCount() const override { return static_cast<irr::u32>(Indices.size()); }
	const irr::core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const irr::core::aabbox3df& box) override { Box = box; }
	// Leaves Box alone, so a test that moves vertices must store the matching box itself.
	void recalculateBoundingBox() override {}
	// The index is not checked here or in the getters below: it must be under getVertexCount().
	const irr::core::vector3df* getPosition(irr::u32 i) const override { return &Vertices[i].Pos; }
	irr::core::vector3df* getPosition(irr::u32 i) override { return &Vertices[i].Pos; }
	const irr::core::vector3df* getNormal(irr::u32 i) const override { return &Vertices[i].Normal; }
	irr::core::vector3df* getNormal(irr::u32 i) override { return &Vertices[i].Normal; }
	const irr::core::vector2df* getTCoords(irr::u32 i, irr::u32) const override { return &Vertices[i].TCoords; }
	irr::core::vector2df* getTCoords(irr::u32 i, irr::u32) override { return &Vertices[i].TCoords; }
	void append(const void*, irr::u32, const irr::u16*, irr::u32) override {}
	void append(const IMeshBuffer*) override {}
	irr::scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return VertexHint; }
	irr::scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return IndexHint; }
	void setHardwareMappingHint(irr::scene::E_HARDWARE_MAPPING hint, irr::scene::E_BUFFER_TYPE buffer) override
	{
		// EBT_VERTEX_AND_INDEX passes both tests and so sets both hints.
		if (buffer == irr::scene::EBT_VERTEX || buffer == irr::scene::EBT_VERTEX_AND_INDEX)
			VertexHint = hint;
		if (buffer == irr::scene::EBT_INDEX || buffer == irr::scene::EBT_VERTEX_AND_INDEX)
			IndexHint = hint;
	}
	// One count serves both buffers: from 0, setDirty(EBT_INDEX) makes the vertex count read 1
	// too.
	void setDirty(irr::scene::E_BUFFER_TYPE) override { ++ChangedID; }
	irr::u32 getChangedID_Vertex() const override { return ChangedID; }
	irr::u32 getChangedID_Index() const override { return ChangedID; }

	std::vector<irr::video::S3DVertex> Vertices;
	std::vector<irr::u16> Indices;
	irr::video::SMaterial Material;
	irr::core::aabbox3df Box;
	irr::scene::E_PRIMITIVE_TYPE Primitive = irr::scene::EPT_TRIANGLES;
	irr::scene::E_HARDWARE_MAPPING VertexHint = irr::scene::EHM_NEVER;
	irr::scene::E_HARDWARE_MAPPING IndexHint = irr::scene::EHM_NEVER;
	irr::u32 ChangedID = 0;
};

} // namespace mwtest
