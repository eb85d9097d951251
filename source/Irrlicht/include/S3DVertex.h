#pragma once

#include <irrlicht/vector2d.h>
#include <irrlicht/vector3d.h>

#include "SColor.h"

#include <cstddef>

namespace irr
{
namespace video
{

//! How the vertex data handed to a draw is laid out.
enum E_VERTEX_TYPE
{
	//! S3DVertex (36 bytes).
	EVT_STANDARD = 0,
	//! S3DVertex2TCoords (44 bytes).
	EVT_2TCOORDS,
	//! S3DVertexTangents (60 bytes).
	EVT_TANGENTS,
	//! The vertex pointer is an S3DVertexComponentArrays describing separate component streams.
	EVT_COMPONENT_ARRAYS
};

//! The standard vertex: position, normal, colour and one pair of texture coordinates.
struct S3DVertex
{
	S3DVertex() {}

	S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv)
		: Pos(x, y, z), Normal(nx, ny, nz), Color(c), TCoords(tu, tv)
	{
	}

	S3DVertex(const core::vector3df& pos, const core::vector3df& normal, SColor color, const core::vector2df& tcoords)
		: Pos(pos), Normal(normal), Color(color), TCoords(tcoords)
	{
	}

	core::vector3df Pos;
	core::vector3df Normal;
	SColor Color;
	core::vector2df TCoords;

	bool operator==(const S3DVertex& other) const
	{
		return Pos == other.Pos && Normal == other.Normal && Color == other.Color && TCoords == other.TCoords;
	}
	bool operator!=(const S3DVertex& other) const { return !(*this == other); }

	E_VERTEX_TYPE getType() const { return EVT_STANDARD; }
};

//! A vertex with a second pair of texture coordinates (light maps, detail maps).
struct S3DVertex2TCoords : public S3DVertex
{
	S3DVertex2TCoords() {}

	S3DVertex2TCoords(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv, f32 tu2, f32 tv2)
		: S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), TCoords2(tu2, tv2)
	{
	}

	S3DVertex2TCoords(const core::vector3df& pos, const core::vector3df& normal, SColor color,
		const core::vector2df& tcoords, const core::vector2df& tcoords2)
		: S3DVertex(pos, normal, color, tcoords), TCoords2(tcoords2)
	{
	}

	core::vector2df TCoords2;

	bool operator==(const S3DVertex2TCoords& other) const
	{
		return S3DVertex::operator==(other) && TCoords2 == other.TCoords2;
	}
	bool operator!=(const S3DVertex2TCoords& other) const { return !(*this == other); }

	E_VERTEX_TYPE getType() const { return EVT_2TCOORDS; }
};

//! A vertex with tangent and binormal (normal and parallax maps).
struct S3DVertexTangents : public S3DVertex
{
	S3DVertexTangents() {}

	S3DVertexTangents(const core::vector3df& pos, const core::vector3df& normal, SColor color,
		const core::vector2df& tcoords, const core::vector3df& tangent = core::vector3df(),
		const core::vector3df& binormal = core::vector3df())
		: S3DVertex(pos, normal, color, tcoords), Tangent(tangent), Binormal(binormal)
	{
	}

	core::vector3df Tangent;
	core::vector3df Binormal;

	bool operator==(const S3DVertexTangents& other) const
	{
		return S3DVertex::operator==(other) && Tangent == other.Tangent && Binormal == other.Binormal;
	}
	bool operator!=(const S3DVertexTangents& other) const { return !(*this == other); }

	E_VERTEX_TYPE getType() const { return EVT_TANGENTS; }
};

// The drivers and the component arrays read these records by byte offset.
static_assert(sizeof(S3DVertex) == 36, "S3DVertex is 36 bytes");
static_assert(sizeof(S3DVertex2TCoords) == 44, "S3DVertex2TCoords is 44 bytes");
static_assert(sizeof(S3DVertexTangents) == 60, "S3DVertexTangents is 60 bytes");

//! Bytes per vertex of the fixed vertex types; 0 for component arrays (they carry their strides).
inline u32 getVertexPitchFromType(E_VERTEX_TYPE vertexType)
{
	switch (vertexType)
	{
	case EVT_STANDARD:
		return sizeof(S3DVertex);
	case EVT_2TCOORDS:
		return sizeof(S3DVertex2TCoords);
	case EVT_TANGENTS:
		return sizeof(S3DVertexTangents);
	default:
		return 0;
	}
}

} // end namespace video
} // end namespace irr
