#pragma once

#include <irrlicht/vector3d.h>

#include "EVertexAttributes.h"
#include "S3DVertex.h"

namespace irr
{
namespace video
{

//! Element type of one vertex component (the GL driver maps codes 0 to 3 onto the GL integer
//! types and 4 to 6 onto GL_FLOAT).
enum E_VERTEX_COMPONENT_TYPE
{
	EVCT_BYTE = 0,
	EVCT_UBYTE = 1,
	EVCT_SHORT = 2,
	EVCT_USHORT = 3,
	//! Codes 4 and 5 are never produced by the engine; GL receives them as floats.
	EVCT_RESERVED_4 = 4,
	EVCT_RESERVED_5 = 5,
	EVCT_FLOAT = 6
};

//! Texture units the component arrays describe.
const u32 VERTEX_COMPONENT_TEXTURE_UNITS = 2;

//! Vertex data described as separate component streams: every component has its own element
//! type, data pointer and stride. A component with null data is absent. Integer positions stand
//! for PositionScale * p + PositionOffset per axis; integer texture coordinates likewise with
//! their unit's scale and offset (only the first two values of those are used).
struct S3DVertexComponentArrays
{
	//! One component stream.
	struct SComponent
	{
		//! An E_VERTEX_COMPONENT_TYPE code.
		u32 Type;
		//! The first element (vertex 0); null when the component is absent.
		void* Data;
		//! Bytes from one vertex to the next.
		u32 Stride;
	};

	//! A texture coordinate stream with the scale and offset of integer coordinates.
	struct STexCoordComponent : public SComponent
	{
		core::vector3df Scale;
		core::vector3df Offset;
	};

	//! Reads positions of one element type: a stream with its scale and offset.
	template <class V, class T>
	struct SAccessorEx
	{
		u32 Type;
		u32 Stride;
		const void* Data;
		core::vector3df Scale;
		core::vector3df Offset;

		//! The raw elements of vertex i.
		const T* get(u32 i) const
		{
			return reinterpret_cast<const T*>(static_cast<const u8*>(Data) + i * Stride);
		}
	};

	//! Every component absent, float elements except the byte colours, strides 0.
	S3DVertexComponentArrays();

	//! Describes vertex memory of the given type as component streams: types 0 to 2 set the six
	//! component records (scales and offsets untouched); type 3 copies the whole record from
	//! vertices, which is itself an S3DVertexComponentArrays; other types change nothing.
	void assign(const void* vertices, E_VERTEX_TYPE type);

	//! Fills the accessor and answers 0 when the positions are present and float; else -1 and
	//! the accessor is left alone. Its scale is (1, 1, 1) and its offset (0, 0, 0).
	s32 getPositionAccessor(SAccessorEx<core::vector3df, f32>& accessor) const;
	//! The same for signed 16-bit positions, with the arrays' position scale and offset.
	s32 getPositionAccessor(SAccessorEx<core::vector3df, s16>& accessor) const;

	SComponent Position;
	SComponent Normal;
	STexCoordComponent TexCoord[VERTEX_COMPONENT_TEXTURE_UNITS];
	//! Four unsigned bytes per vertex: red, green, blue, alpha.
	SComponent Color;
	//! Kept for the layout; never filled or read by the engine.
	SComponent SecondaryColor;
	core::vector3df PositionScale;
	core::vector3df PositionOffset;
};

namespace detail
{

//! First step of laying out one interleaved vertex for a component mask: writes each present
//! component's byte offset within the vertex into its Data field (for the masks 1 and 3 the
//! strides instead) and answers the vertex size. Layout: position 12 bytes, normal 12, colour 4,
//! then 8 bytes per texture unit, lowest unit first.
u32 getStrides(u32 componentMask, S3DVertexComponentArrays& arrays);

//! Second step: points every component of the mask into the vertex memory at base, using the
//! offsets getStrides left and the given stride.
void assignPointers(u8* base, u32 stride, u32 componentMask, S3DVertexComponentArrays& arrays);

} // end namespace detail

} // end namespace video
} // end namespace irr
