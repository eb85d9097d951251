// Vertex component arrays: describing each fixed vertex type, copying arrays, position
// accessors and the two-step interleaved layout of process buffers.

#include "S3DVertexComponentArrays.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
// Lets the expected addresses below be written as base plus a byte offset, which a void pointer
// does not allow.
const u8* bytes(const void* p) { return static_cast<const u8*>(p); }
// Reads a Data field as a plain number, for the stage at which it holds a byte offset and must not
// be dereferenced.
std::size_t offsetOf(const void* p) { return reinterpret_cast<std::size_t>(p); }
} // namespace

// Only addresses, types and strides are compared, so the vertices need no contents.
TEST(ComponentArrays, AssignDescribesEachFixedVertexType)
{
	S3DVertex2TCoords v2[2];
	S3DVertexTangents vt[2];
	S3DVertex v[2];
	// A standard vertex is 12 bytes of position, 12 of normal, 4 of colour and 8 of texture
	// coordinates, 36 in all. The second unit adds 8 bytes at offset 36; the tangent type adds two
	// 12-byte vectors instead, giving 60.
	const struct
	{
		E_VERTEX_TYPE type;
		const void* memory;
		u32 stride;
		s32 tcoords1Offset; // -1: absent
	} cases[] = {{EVT_STANDARD, v, 36, 28}, {EVT_2TCOORDS, v2, 44, 36}, {EVT_TANGENTS, vt, 60, -1}};

	for (const auto& c : cases)
	{
		S3DVertexComponentArrays a;
		// Set to something other than the default 1 before assign, so that the last check can tell
		// an untouched scale from a reset one.
		a.PositionScale.set(2.0f, 2.0f, 2.0f);
		a.assign(c.memory, c.type);
		const u8* base = bytes(c.memory);
		SCOPED_TRACE(c.type);

		EXPECT_EQ(bytes(a.Position.Data), base);
		EXPECT_EQ(bytes(a.Normal.Data), base + 12);
		EXPECT_EQ(bytes(a.Color.Data), base + 24);
		EXPECT_EQ(bytes(a.TexCoord[0].Data), base + 28);
		if (c.tcoords1Offset < 0)
			EXPECT_EQ(a.TexCoord[1].Data, nullptr);
		else
			EXPECT_EQ(bytes(a.TexCoord[1].Data), base + c.tcoords1Offset);
		EXPECT_EQ(a.SecondaryColor.Data, nullptr);
		using Component = S3DVertexComponentArrays::SComponent;
		// Absent components get the stride too, so a null Data, not a zero stride, marks a
		// component as missing.
		const Component* all[] = {&a.Position, &a.Normal, &a.Color, &a.SecondaryColor, &a.TexCoord[0], &a.TexCoord[1]};
		for (const Component* comp : all)
			EXPECT_EQ(comp->Stride, c.stride);
		EXPECT_EQ(a.Position.Type, u32(EVCT_FLOAT));
		EXPECT_EQ(a.Color.Type, u32(EVCT_UBYTE));
		// Scales and offsets are left alone.
		EXPECT_EQ(a.PositionScale, core::vector3df(2.0f, 2.0f, 2.0f));
	}
}

TEST(ComponentArrays, AssignCopiesComponentArraysAndIgnoresUnknownTypes)
{
	S3DVertexComponentArrays source;
	short positions[6] = {};
	source.Position = {EVCT_SHORT, positions, 6};
	source.PositionScale.set(0.5f, 0.25f, 1.0f);
	source.PositionOffset.set(1.0f, 2.0f, 3.0f);
	source.TexCoord[1].Scale.set(3.0f, 4.0f, 0.0f);
	source.TexCoord[1].Offset.set(-1.0f, -2.0f, 0.0f);

	S3DVertexComponentArrays copy;
	// With this type the memory argument is another component-array record, not vertices. The
	// element pointers are taken over as they are, so both records then refer to the same
	// positions.
	copy.assign(&source, EVT_COMPONENT_ARRAYS);
	EXPECT_EQ(copy.Position.Data, positions);
	EXPECT_EQ(copy.Position.Type, u32(EVCT_SHORT));
	EXPECT_EQ(copy.PositionScale, source.PositionScale);
	EXPECT_EQ(copy.PositionOffset, source.PositionOffset);
	EXPECT_EQ(copy.TexCoord[1].Scale, source.TexCoord[1].Scale);
	EXPECT_EQ(copy.TexCoord[1].Offset, source.TexCoord[1].Offset);

	S3DVertex v;
	// The value 4 is a type assign does not handle: the record keeps what it held, and is neither
	// cleared nor pointed at v.
	copy.assign(&v, static_cast<E_VERTEX_TYPE>(4));
	EXPECT_EQ(copy.Position.Data, positions);
}

TEST(ComponentArrays, PositionAccessorsMatchTheElementType)
{
	S3DVertex v[3];
	v[2].Pos.set(1.0f, 2.0f, 3.0f);
	S3DVertexComponentArrays floats;
	floats.assign(v, EVT_STANDARD);

	S3DVertexComponentArrays::SAccessorEx<core::vector3df, f32> fa;
	S3DVertexComponentArrays::SAccessorEx<core::vector3df, s16> sa;
	// A marker value: it must still be 99 after the failed request below, which shows that a type
	// mismatch leaves the accessor unwritten.
	sa.Stride = 99;
	ASSERT_EQ(floats.getPositionAccessor(fa), 0);
	EXPECT_EQ(fa.Stride, 36u);
	EXPECT_EQ(fa.Scale, core::vector3df(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(fa.Offset, core::vector3df(0.0f, 0.0f, 0.0f));
	// Element 2 starts at byte 2 * 36 = 72 and its third float is Z, at byte 80.
	EXPECT_FLOAT_EQ(fa.get(2)[2], 3.0f);
	EXPECT_EQ(floats.getPositionAccessor(sa), -1);
	EXPECT_EQ(sa.Stride, 99u);

	s16 quantised[3] = {4, 5, 6};
	S3DVertexComponentArrays shorts;
	shorts.Position = {EVCT_SHORT, quantised, 6};
	shorts.PositionScale.set(0.5f, 0.5f, 0.5f);
	shorts.PositionOffset.set(1.0f, 0.0f, 0.0f);
	ASSERT_EQ(shorts.getPositionAccessor(sa), 0);
	EXPECT_EQ(sa.Scale, shorts.PositionScale);
	EXPECT_EQ(sa.Offset, shorts.PositionOffset);
	// The accessor returns the stored 5, not the scaled 2.5; Scale and Offset are handed over for
	// the caller to apply.
	EXPECT_EQ(sa.get(0)[1], 5);
	EXPECT_EQ(shorts.getPositionAccessor(fa), -1);

	S3DVertexComponentArrays empty;
	EXPECT_EQ(empty.getPositionAccessor(fa), -1);
}

TEST(ComponentArrays, StridesAndPointersLayOutOneInterleavedVertex)
{
	const struct
	{
		// Components missing from the mask take no room: with position and the second unit only,
		// that unit follows directly at byte 12 and the vertex is 12 + 8 = 20 bytes.
		u32 mask;
		u32 size;
		s32 normal, color, unit0, unit1; // byte offsets; -1 when not laid out
	} cases[] = {
		{EVA_POSITION, 12, -1, -1, -1, -1},
		{EVA_POSITION | EVA_NORMAL, 24, 12, -1, -1, -1},
		{EVA_POSITION | EVA_COLOR | EVA_TCOORD0, 24, -1, 12, 16, -1},
		{EVA_POSITION | EVA_NORMAL | EVA_COLOR | EVA_TCOORD0 | EVA_TCOORD1, 44, 12, 24, 28, 36},
		{EVA_POSITION | EVA_TCOORD1, 20, -1, -1, -1, 12},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mask);
		S3DVertexComponentArrays a;
		// The first step sizes the vertex and leaves offsets in the record; assignPointers then
		// needs that same record, size and mask to turn them into addresses.
		const u32 size = detail::getStrides(c.mask, a);
		EXPECT_EQ(size, c.size);

		std::vector<u8> memory(size * 8);
		// Vertex 2 is the first of the block: the base lies two vertices before it.
		u8* base = memory.data() - 2 * size;
		detail::assignPointers(base, size, c.mask, a);

		EXPECT_EQ(bytes(a.Position.Data), base);
		EXPECT_EQ(a.Position.Stride, size);
		const struct
		{
			const S3DVertexComponentArrays::SComponent* comp;
			s32 offset;
		} parts[] = {{&a.Normal, c.normal}, {&a.Color, c.color}, {&a.TexCoord[0], c.unit0}, {&a.TexCoord[1], c.unit1}};
		for (const auto& p : parts)
		{
			if (p.offset < 0)
				continue;
			EXPECT_EQ(bytes(p.comp->Data), base + p.offset);
			EXPECT_EQ(p.comp->Stride, size);
		}
	}
}

TEST(ComponentArrays, GetStridesLeavesOffsetsInTheDataFields)
{
	S3DVertexComponentArrays a;
	EXPECT_EQ(detail::getStrides(EVA_POSITION | EVA_COLOR | EVA_TCOORD0, a), 24u);
	// Position's offset 0 looks the same as the null of the absent normal, so between the two
	// steps the mask, not Data, tells which components are present.
	EXPECT_EQ(offsetOf(a.Position.Data), 0u);
	EXPECT_EQ(offsetOf(a.Color.Data), 12u);
	EXPECT_EQ(offsetOf(a.TexCoord[0].Data), 16u);
	EXPECT_EQ(a.Normal.Data, nullptr);
}
