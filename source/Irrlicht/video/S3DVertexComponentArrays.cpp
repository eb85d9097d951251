/*
 * Describes vertex data as strided component pointers, either over the fixed vertex records
 * through assign or over a buffer laid out by a component mask. For a mask, getStrides runs first,
 * returns the bytes per vertex and leaves each component's offset in its data field.
 * assignPointers then takes the same mask and arrays and turns the offsets into addresses. Two
 * small masks skip the offsets, and both functions must treat them alike.
 */
#include "S3DVertexComponentArrays.h"

#include <cstddef>

namespace irr
{
namespace video
{

namespace
{
void setComponent(S3DVertexComponentArrays::SComponent& c, u32 type, const void* data, u32 stride)
{
	c.Type = type;
	c.Data = const_cast<void*>(data);
	c.Stride = stride;
}

// Byte offsets of the fixed vertex records.
const u32 NormalOffset = 12;
// The normal fills bytes 12 to 23, the four colour bytes 24 to 27, the first coordinate pair 28 to
// 35, and the second pair starts at 36.
const u32 ColorOffset = 24;
const u32 TCoordsOffset = 28;
const u32 TCoords2Offset = 36;

// Whether a component mask holds the coordinates of a texture unit.
bool hasUnit(u32 mask, u32 unit) { return (mask & (EVA_TCOORD0 << unit)) != 0; }
} // namespace

S3DVertexComponentArrays::S3DVertexComponentArrays()
	: PositionScale(0.0f, 0.0f, 0.0f), PositionOffset(0.0f, 0.0f, 0.0f)
{
	// Null data marks a component as absent; getPositionAccessor tests for it.
	setComponent(Position, EVCT_FLOAT, 0, 0);
	setComponent(Normal, EVCT_FLOAT, 0, 0);
	for (u32 i = 0; i < VERTEX_COMPONENT_TEXTURE_UNITS; ++i)
	{
		setComponent(TexCoord[i], EVCT_FLOAT, 0, 0);
		TexCoord[i].Scale.set(0.0f, 0.0f, 0.0f);
		TexCoord[i].Offset.set(0.0f, 0.0f, 0.0f);
	}
	setComponent(Color, EVCT_UBYTE, 0, 0);
	setComponent(SecondaryColor, EVCT_UBYTE, 0, 0);
}

void S3DVertexComponentArrays::assign(const void* vertices, E_VERTEX_TYPE type)
{
	const u8* v = static_cast<const u8*>(vertices);
	switch (type)
	{
	case EVT_STANDARD:
	case EVT_2TCOORDS:
	case EVT_TANGENTS:
	{
		// The three records share these leading offsets and differ in stride, so one branch serves
		// them all.
		const u32 stride = getVertexPitchFromType(type);
		setComponent(Position, EVCT_FLOAT, v, stride);
		setComponent(Normal, EVCT_FLOAT, v + NormalOffset, stride);
		setComponent(TexCoord[0], EVCT_FLOAT, v + TCoordsOffset, stride);
		// The standard vertex reads its one pair of coordinates for both units; the tangent
		// vertex's tangent and binormal are not described.
		const u8* second = type == EVT_STANDARD ? v + TCoordsOffset : type == EVT_2TCOORDS ? v + TCoords2Offset : 0;
		setComponent(TexCoord[1], EVCT_FLOAT, second, stride);
		setComponent(Color, EVCT_UBYTE, v + ColorOffset, stride);
		setComponent(SecondaryColor, EVCT_UBYTE, 0, stride);
		break;
	}
	// Here the pointer leads to another description, not to vertices. The copy is shallow: both
	// then point to the same vertex data. A null pointer leaves this description as it was.
	case EVT_COMPONENT_ARRAYS:
		if (vertices)
			*this = *static_cast<const S3DVertexComponentArrays*>(vertices);
		break;
	default:
		break;
	}
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<core::vector3df, f32>& accessor) const
{
	// A failed call leaves the accessor untouched. The position has one type, so at most one of
	// the two overloads succeeds and a caller can try them in turn.
	if (!Position.Data || Position.Type != EVCT_FLOAT)
		return -1;
	accessor.Type = Position.Type;
	accessor.Stride = Position.Stride;
	accessor.Data = Position.Data;
	accessor.Scale.set(1.0f, 1.0f, 1.0f);
	accessor.Offset.set(0.0f, 0.0f, 0.0f);
	return 0;
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<core::vector3df, s16>& accessor) const
{
	if (!Position.Data || Position.Type != EVCT_SHORT)
		return -1;
	accessor.Type = Position.Type;
	accessor.Stride = Position.Stride;
	accessor.Data = Position.Data;
	// Unlike float positions, shorts take their scale and offset from this object. The constructor
	// sets both to zero, so they must be filled in along with a short position stream.
	accessor.Scale = PositionScale;
	accessor.Offset = PositionOffset;
	return 0;
}

namespace detail
{

namespace
{
// The offset getStrides leaves in a component's data field.
void* offsetAsData(u32 offset) { return reinterpret_cast<void*>(static_cast<std::size_t>(offset)); }
u32 dataAsOffset(const void* data) { return static_cast<u32>(reinterpret_cast<std::size_t>(data)); }
} // namespace

u32 getStrides(u32 componentMask, S3DVertexComponentArrays& arrays)
{
	// This mask and the next set the strides here and leave the data fields alone. In the general
	// case below it is the reverse: offsets are stored, and assignPointers sets the strides.
	if (componentMask == EVA_POSITION)
	{
		arrays.Position.Stride = 12;
		return 12;
	}
	if (componentMask == (EVA_POSITION | EVA_NORMAL))
	{
		arrays.Position.Stride = 24;
		arrays.Normal.Stride = 24;
		return 24;
	}

	// Components are packed in a fixed order. Position, normal, colour and unit 0 land at 0, 12,
	// 24 and 28, and the result is 36.
	u32 offset = 0;
	if (componentMask & EVA_POSITION)
	{
		arrays.Position.Data = offsetAsData(offset);
		offset += 12;
	}
	if (componentMask & EVA_NORMAL)
	{
		arrays.Normal.Data = offsetAsData(offset);
		offset += 12;
	}
	if (componentMask & EVA_COLOR)
	{
		arrays.Color.Data = offsetAsData(offset);
		offset += 4;
	}
	// A unit missing from the mask takes no room: position with only unit 1 puts the coordinates
	// at 12 and returns 20.
	for (u32 unit = 0; unit < VERTEX_COMPONENT_TEXTURE_UNITS; ++unit)
		if (hasUnit(componentMask, unit))
		{
			arrays.TexCoord[unit].Data = offsetAsData(offset);
			offset += 8;
		}
	return offset;
}

void assignPointers(u8* base, u32 stride, u32 componentMask, S3DVertexComponentArrays& arrays)
{
	// The stride argument is not used for these two masks; the one stored by getStrides stands.
	if (componentMask == EVA_POSITION)
	{
		arrays.Position.Data = base;
		return;
	}
	if (componentMask == (EVA_POSITION | EVA_NORMAL))
	{
		arrays.Position.Data = base;
		arrays.Normal.Data = base + 12;
		return;
	}

	// This uses up the offset: a colour at 24 becomes base + 24, and the field then holds an
	// address. Before the arrays are placed on another base, getStrides must run again.
	auto place = [base, stride](S3DVertexComponentArrays::SComponent& c) {
		c.Stride = stride;
		c.Data = base + dataAsOffset(c.Data);
	};
	if (componentMask & EVA_POSITION)
	{
		// Position comes first in the layout, so its offset is 0 and need not be read.
		arrays.Position.Data = base;
		arrays.Position.Stride = stride;
	}
	if (componentMask & EVA_NORMAL)
		place(arrays.Normal);
	if (componentMask & EVA_COLOR)
		place(arrays.Color);
	for (u32 unit = 0; unit < VERTEX_COMPONENT_TEXTURE_UNITS; ++unit)
		if (hasUnit(componentMask, unit))
			place(arrays.TexCoord[unit]);
}

} // end namespace detail

} // end namespace video
} // end namespace irr
