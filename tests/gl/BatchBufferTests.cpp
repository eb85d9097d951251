// The batch buffer on its own: index rebasing and triangle conversion, the vertex copy through
// the world and texture matrices, colours under lighting, layouts, memory and snapshots.

#include "CBatchBuffer.h"
#include "CNullDriver.h"
#include "GLTestUtil.h"
#include "IMaterialRenderer.h"
#include "irrAlloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace irr;
using namespace irr::video;
using scene::CBatchBuffer;

namespace
{
// A driver base that keeps the matrices it is given and answers one renderer mask.
class MatrixDriver : public CNullDriver
{
public:
	MatrixDriver() : CNullDriver(0, core::dimension2d<s32>(64, 64)) {}
	void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override { M[state] = mat; }
	const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override { return M[state]; }
	// Tests write the world and texture matrices here directly, and the batch reads them through
	// getTransform. Those left alone stay identity.
	core::matrix4 M[ETS_COUNT];
};

// Stands in for a material's shader: the mask it answers is the set of vertex components the
// material asks for.
class MaskRenderer : public IMaterialRenderer
{
public:
	explicit MaskRenderer(u32 mask) : Mask(mask) {}
	u32 getVertexAttributeMask() const override { return Mask; }
	u32 Mask;
};

// Float positions, normals, texture coordinates and byte colours in separate arrays.
struct SSource
{
	std::vector<f32> Positions;
	std::vector<f32> Normals;
	std::vector<f32> UV;
	std::vector<SColor> Colors;
	// Points into the vectors above, so a copy of an SSource would still refer to the arrays of
	// the original.
	S3DVertexComponentArrays Arrays;

	explicit SSource(u32 count)
		: Positions(count * 3), Normals(count * 3), UV(count * 2), Colors(count, SColor(255, 10, 20, 30))
	{
		// Vertex i lies at (i, 2, 3), so its x tells which source vertex ended up where in the
		// batch. Normals are (0, 0, 1) and texture coordinates (0.25, 0.5) throughout.
		for (u32 i = 0; i < count; ++i)
		{
			Positions[3 * i] = static_cast<f32>(i);
			Positions[3 * i + 1] = 2.0f;
			Positions[3 * i + 2] = 3.0f;
			Normals[3 * i + 2] = 1.0f;
			UV[2 * i] = 0.25f;
			UV[2 * i + 1] = 0.5f;
		}
		// Strides are in bytes: three floats make 12, two make 8, and a colour takes 4.
		Arrays.Position = {EVCT_FLOAT, Positions.data(), 12};
		Arrays.Normal = {EVCT_FLOAT, Normals.data(), 12};
		Arrays.TexCoord[0].Type = EVCT_FLOAT;
		Arrays.TexCoord[0].Data = UV.data();
		Arrays.TexCoord[0].Stride = 8;
		Arrays.Color = {EVCT_UBYTE, Colors.data(), 4};
	}
};

class BatchBuffer : public ::testing::Test
{
protected:
	void SetUp() override
	{
		driver = new (EMH_DEFAULT) MatrixDriver();
		batch = new (EMH_DEFAULT) CBatchBuffer(driver);
		vertices.resize(4096);
		indices.resize(512);
		// Sizes are given in bytes, hence the doubling for the 16-bit indices below. The two flags
		// say that the batch does not own the memory and that it starts empty.
		batch->setVertexBuffer(vertices.data(), static_cast<u32>(vertices.size()), false, false);
		batch->setIndexBuffer(indices.data(), static_cast<u32>(indices.size() * 2), false, false);
	}
	void TearDown() override
	{
		// The batch was made with a pointer to the driver, so it goes first.
		batch->drop();
		driver->drop();
	}

	std::vector<u16> batchIndices() const
	{
		return std::vector<u16>(batch->getIndices(), batch->getIndices() + batch->getIndexCount());
	}

	MatrixDriver* driver = nullptr;
	CBatchBuffer* batch = nullptr;
	std::vector<u8> vertices;
	std::vector<u16> indices;
};

// Each index becomes index - first + the vertices already in the batch. With 4 vertices there and
// first = 2, index 0 becomes 2 and index 3 becomes 5.
TEST_F(BatchBuffer, IndicesAreRebasedAndTurnedIntoTriangleLists)
{
	SSource source(16);
	const u16 list[] = {0, 1, 2, 2, 1, 3};
	const u16 strip[] = {0, 1, 2, 3};
	const struct
	{
		u32 existingVertices;
		const u16* indices;
		u16 first;
		// Counts primitives, not indices. A strip of n triangles reads n + 2 indices, so
		// 0xFFFFFFFE wraps round to 0 in 32 bits and must append nothing.
		u32 count;
		scene::E_PRIMITIVE_TYPE type;
		// A strip of 0, 1, 2, 3 gives 0, 1, 2 and 1, 2, 3 with no swap in the second triangle. A
		// fan gives 0, 2, 3 there. Lines, quads, a zero count and null indices leave the list
		// empty.
		std::vector<u16> expected;
	} cases[] = {
		{10, list, 0, 2, scene::EPT_TRIANGLES, {10, 11, 12, 12, 11, 13}},
		{0, list, 0, 2, scene::EPT_TRIANGLES, {0, 1, 2, 2, 1, 3}},
		{4, list, 2, 2, scene::EPT_TRIANGLES, {2, 3, 4, 4, 3, 5}},
		{0, strip, 0, 2, scene::EPT_TRIANGLE_STRIP, {0, 1, 2, 1, 2, 3}},
		{0, strip, 0, 2, scene::EPT_TRIANGLE_FAN, {0, 1, 2, 0, 2, 3}},
		{0, list, 0, 2, scene::EPT_LINES, {}},
		{0, list, 0, 2, scene::EPT_QUADS, {}},
		{0, list, 0, 0, scene::EPT_TRIANGLES, {}},
		{0, strip, 0, 0xFFFFFFFEu, scene::EPT_TRIANGLE_STRIP, {}},
		{0, nullptr, 0, 2, scene::EPT_TRIANGLES, {}},
	};
	for (const auto& c : cases)
	{
		batch->clear();
		// Brings in the vertices that the new indices must be shifted past.
		batch->append(source.Arrays, 0, static_cast<u16>(c.existingVertices));
		ASSERT_EQ(batch->getVertexCount(), c.existingVertices);
		EXPECT_EQ(batch->append(c.indices, c.first, c.count, c.type), 0u);
		EXPECT_EQ(batchIndices(), c.expected) << c.type;
	}
	// The answer is where the new indices start.
	batch->clear();
	// Two triangles fill indices 0 to 5, so the next append starts at 6 and adds three. The lines
	// after it add nothing but still answer 9.
	batch->append(list, 0, 2, scene::EPT_TRIANGLES);
	EXPECT_EQ(batch->append(list, 0, 1, scene::EPT_TRIANGLES), 6u);
	EXPECT_EQ(batch->append(list, 0, 1, scene::EPT_LINES), 9u);
}

TEST_F(BatchBuffer, VerticesTakeTheWorldAndTextureMatrices)
{
	batch->getMaterial().setTexture(0, nullptr);
	batch->commitMaterialChanges(EVA_POSITION | EVA_NORMAL | EVA_COLOR | EVA_TCOORD0);
	driver->M[ETS_WORLD].setTranslation(core::vector3df(5.0f, 0.0f, 0.0f));
	core::matrix4 texture;
	texture.setTextureScale(2.0f, 4.0f);
	// Element 8 is the offset added to u after scaling, so the coordinates become 0.25 * 2 + 0.5 =
	// 1 and 0.5 * 4 = 2.
	texture[8] = 0.5f;
	driver->M[ETS_TEXTURE_0] = texture;

	SSource source(3);
	// The range is first and end, not first and count: 1 to 3 takes source vertices 1 and 2, whose
	// x moves by 5 to 6 and 7.
	EXPECT_EQ(batch->append(source.Arrays, 1, 3), 0u);
	ASSERT_EQ(batch->getVertexCount(), 2u);
	EXPECT_EQ(*batch->getPosition(0), core::vector3df(6.0f, 2.0f, 3.0f));
	EXPECT_EQ(*batch->getPosition(1), core::vector3df(7.0f, 2.0f, 3.0f));
	// Normals take no translation.
	EXPECT_EQ(*batch->getNormal(0), core::vector3df(0.0f, 0.0f, 1.0f));
	EXPECT_EQ(*batch->getTCoords(1, 0), core::vector2df(1.0f, 2.0f));

	// A rotation turns normals too.
	driver->M[ETS_WORLD].makeIdentity();
	driver->M[ETS_WORLD].setRotationDegrees(core::vector3df(90.0f, 0.0f, 0.0f));
	batch->append(source.Arrays, 0, 1);
	// Two vertices were there before, so the new one is number 2. A quarter turn about x takes its
	// normal from (0, 0, 1) to (0, -1, 0), within rounding.
	const core::vector3df n = *batch->getNormal(2);
	EXPECT_NEAR(n.Y, -1.0f, 1e-5f);
	EXPECT_NEAR(n.Z, 0.0f, 1e-5f);
}

// Positions and texture coordinates are scaled first and then offset: x is 2 * 0.5 + 1 = 2, z is
// -6 * 2 = -12, u is 100 * 0.01 + 0.5 = 1.5. A short normal has no scale of its own here, and
// 32767 comes out as 1.
TEST_F(BatchBuffer, QuantisedComponentsAreExpanded)
{
	batch->commitMaterialChanges(EVA_POSITION | EVA_NORMAL | EVA_TCOORD0);
	const s16 positions[] = {2, 4, -6};
	const s16 normals[] = {0, 32767, 0};
	const s16 uv[] = {100, 200};
	S3DVertexComponentArrays a;
	a.Position = {EVCT_SHORT, const_cast<s16*>(positions), 6};
	a.PositionScale.set(0.5f, 0.5f, 2.0f);
	a.PositionOffset.set(1.0f, 0.0f, 0.0f);
	a.Normal = {EVCT_SHORT, const_cast<s16*>(normals), 6};
	a.TexCoord[0].Type = EVCT_SHORT;
	a.TexCoord[0].Data = const_cast<s16*>(uv);
	a.TexCoord[0].Stride = 4;
	a.TexCoord[0].Scale.set(0.01f, 0.001f, 0.0f);
	a.TexCoord[0].Offset.set(0.5f, 0.0f, 0.0f);

	batch->append(a, 0, 1);
	EXPECT_EQ(*batch->getPosition(0), core::vector3df(2.0f, 2.0f, -12.0f));
	EXPECT_NEAR(batch->getNormal(0)->Y, 1.0f, 1e-6f);
	EXPECT_NEAR(batch->getTCoords(0, 0)->X, 1.5f, 1e-6f);
	EXPECT_NEAR(batch->getTCoords(0, 0)->Y, 0.2f, 1e-6f);
}

TEST_F(BatchBuffer, ColoursFollowTheMaterialUnderLighting)
{
	batch->commitMaterialChanges(EVA_POSITION | EVA_COLOR);
	SSource source(2);
	const SColor diffuse(255, 200, 100, 50);

	// Lighting off: the vertices' own colours.
	SMaterial& m = batch->getMaterial();
	m.setFlag(EMF_LIGHTING, false);
	batch->append(source.Arrays, 0, 2);
	// Points at the colour of vertex 0. Later appends write into the same memory, so the pointer
	// holds for the whole test.
	const SColor* colors = static_cast<const SColor*>(static_cast<S3DVertexComponentArrays*>(batch->getVertices())->Color.Data);
	const u32 stride = batch->getVertexStride();
	auto colorAt = [&](u32 i) {
		SColor c;
		// Colours are interleaved with positions, so the next one is a whole vertex stride away,
		// not 4 bytes.
		std::memcpy(&c, reinterpret_cast<const u8*>(colors) + i * stride, 4);
		return c;
	};
	EXPECT_EQ(colorAt(0), source.Colors[0]);

	// Lit without colour material: the diffuse colour, and the colour material is switched on.
	m.setFlag(EMF_LIGHTING, true);
	m.setFlag(EMF_COLOR_MATERIAL, false);
	m.DiffuseColor = diffuse;
	// Appending also changes the batch's own material: the diffuse colour is now in the vertices,
	// so the colour material flag has to be on for it to count under lighting.
	batch->append(source.Arrays, 0, 1);
	EXPECT_EQ(colorAt(2), diffuse);
	EXPECT_TRUE(m.getFlag(EMF_COLOR_MATERIAL));

	// No source colours: the diffuse colour whatever the lighting.
	source.Arrays.Color.Data = nullptr;
	m.setFlag(EMF_LIGHTING, false);
	batch->append(source.Arrays, 0, 1);
	EXPECT_EQ(colorAt(3), diffuse);
}

TEST_F(BatchBuffer, LayoutFollowsTheComponentMask)
{
	std::vector<u8> memory(4400);
	batch->commitMaterialChanges(EVA_POSITION | EVA_NORMAL | EVA_COLOR | EVA_TCOORD0);
	batch->setVertexBuffer(memory.data(), 4400, false, false);
	EXPECT_EQ(batch->getVertexStride(), 36u);
	// 4400 / 36 is 122 whole vertices, and the 8 bytes left over go unused.
	EXPECT_EQ(batch->getVertexCapacity(), 122u);
	EXPECT_EQ(batch->getVertexCount(), 0u);

	const struct
	{
		u32 mask;
		// The sum of the parts present: 12 each for position and normal, 4 for the colour, 8 for
		// each texture unit. All five give 12 + 12 + 4 + 8 + 8 = 44.
		u32 stride;
	} layouts[] = {{1, 12}, {3, 24}, {1 | 4, 16}, {1 | 4 | 16, 24}, {1 | 2 | 4 | 16 | 32, 44}, {1 | 32, 20}};
	for (const auto& l : layouts)
	{
		EXPECT_EQ(batch->commitMaterialChanges(l.mask), l.mask);
		EXPECT_EQ(batch->getVertexStride(), l.stride) << l.mask;
		// A component outside the mask must have a null pointer, so that a reader can tell it is
		// absent.
		const S3DVertexComponentArrays& a = *static_cast<const S3DVertexComponentArrays*>(batch->getVertices());
		EXPECT_EQ(a.Normal.Data != nullptr, (l.mask & EVA_NORMAL) != 0);
		EXPECT_EQ(a.Color.Data != nullptr, (l.mask & EVA_COLOR) != 0);
		EXPECT_EQ(batch->getTCoords(0, 1) != nullptr, (l.mask & EVA_TCOORD1) != 0);
	}

	// Every vertex's coordinates of unit 1, and the box of an empty range.
	batch->commitMaterialChanges(EVA_POSITION | EVA_TCOORD0 | EVA_TCOORD1);
	SSource source(5);
	// SSource fills only unit 0, so unit 1 reads the same array.
	source.Arrays.TexCoord[1] = source.Arrays.TexCoord[0];
	batch->append(source.Arrays, 0, 5);
	for (u32 i = 0; i < 5; ++i)
		EXPECT_EQ(*batch->getTCoords(i, 1), core::vector2df(0.25f, 0.5f)) << i;
	// Starts out non-empty, to show that an empty range resets the box to zero and does not leave
	// it as it was.
	core::aabbox3df box(1, 1, 1, 2, 2, 2);
	batch->getBoundingBox(3, 3, box);
	EXPECT_EQ(box.MinEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(box.MaxEdge, core::vector3df(0, 0, 0));
	// The end is exclusive: vertices 1 to 3 are measured, and vertex 4 would have stretched x to
	// 4.
	batch->getBoundingBox(1, 4, box);
	EXPECT_EQ(box.MinEdge, core::vector3df(1, 2, 3));
	EXPECT_EQ(box.MaxEdge, core::vector3df(3, 2, 3));
}

TEST_F(BatchBuffer, MemoryKeptOrRenewed)
{
	batch->commitMaterialChanges(EVA_POSITION | EVA_COLOR);
	SSource source(4);
	batch->append(source.Arrays, 0, 4);
	const u16 list[] = {0, 1, 2};
	batch->append(list, 0, 1, scene::EPT_TRIANGLES);

	// Kept: the used part moves with the memory (the caller copied it there).
	std::vector<u8> moved(vertices.begin(), vertices.end());
	batch->setVertexBuffer(moved.data(), static_cast<u32>(moved.size()), false, true);
	EXPECT_EQ(batch->getVertexCount(), 4u);
	EXPECT_EQ(*batch->getPosition(3), core::vector3df(3.0f, 2.0f, 3.0f));
	// The component pointers must follow the new memory too. The colour sits behind the 12 bytes
	// of the position.
	EXPECT_EQ(static_cast<const u8*>(static_cast<S3DVertexComponentArrays*>(batch->getVertices())->Color.Data),
		moved.data() + 12);
	std::vector<u16> fewer(2);
	// Four bytes hold two indices, so the three in use are cut to what fits.
	batch->setIndexBuffer(fewer.data(), 4, false, true);
	EXPECT_EQ(batch->getIndexCount(), 2u);

	// Renewed: empty. Owned memory of the same size is reused, and null takes it away.
	batch->setVertexBuffer(nullptr, 240, true, false);
	EXPECT_EQ(batch->getVertexCount(), 0u);
	u8* owned = batch->getVertexMemory();
	ASSERT_NE(owned, nullptr);
	batch->setVertexBuffer(nullptr, 240, true, false);
	EXPECT_EQ(batch->getVertexMemory(), owned);
	batch->setVertexBuffer(nullptr, 0, false, false);
	EXPECT_EQ(batch->getVertexMemory(), nullptr);
	EXPECT_EQ(batch->getVertexCapacity(), 0u);
	// Odd index sizes round up to whole indices.
	batch->setIndexBuffer(nullptr, 7, true, false);
	// Seven bytes round up to four 16-bit indices, which is 8 bytes.
	EXPECT_EQ(batch->getIndexCapacityBytes(), 8u);
}

TEST_F(BatchBuffer, SnapshotOwnsExactCopiesLaidOutForItsMaterial)
{
	IMaterialRenderer* renderer = new (EMH_DEFAULT) MaskRenderer(EVA_POSITION | EVA_COLOR | EVA_TCOORD0);
	driver->addMaterialRenderer(renderer, "mask");
	// The driver holds its own reference after the add, so the one from new is given up.
	renderer->drop();
	SMaterial& m = batch->getMaterial();
	m.setFlag(EMF_LIGHTING, false);
	batch->commitMaterialChanges(EVA_POSITION | EVA_COLOR);
	SSource source(3);
	batch->append(source.Arrays, 0, 3);
	const u16 list[] = {0, 1, 2};
	batch->append(list, 0, 1, scene::EPT_TRIANGLES);

	CBatchBuffer* copy = new (EMH_DEFAULT) CBatchBuffer(batch);
	// Emptying the original shows that the copy does not lean on its memory or counts.
	batch->clear();
	// The renderer also asks for texture coordinates, but unit 0 has no texture, so they are left
	// out.
	EXPECT_EQ(copy->getComponentMask(), static_cast<u32>(EVA_POSITION | EVA_COLOR));
	EXPECT_EQ(copy->getVertexCount(), 3u);
	EXPECT_EQ(copy->getIndexCount(), 3u);
	// Exactly three vertices of 12 + 4 bytes, with no spare room as in the 4096 bytes of the
	// original.
	EXPECT_EQ(copy->getVertexCapacityBytes(), 3 * 16u);
	EXPECT_NE(copy->getVertexMemory(), batch->getVertexMemory());
	EXPECT_EQ(*copy->getPosition(2), core::vector3df(2.0f, 2.0f, 3.0f));
	copy->drop();
}

TEST_F(BatchBuffer, MaterialNeedsKeepOnlyTexturedUnitsZeroAndOne)
{
	// Normals are not asked for here, so EVA_NORMAL in an expected mask comes from lighting alone.
	// The last four bits are the texture units 0 to 3.
	const u32 everything = EVA_POSITION | EVA_COLOR | 16 | 32 | 64 | 128;
	IMaterialRenderer* renderer = new (EMH_DEFAULT) MaskRenderer(everything);
	driver->addMaterialRenderer(renderer, "all");
	renderer->drop();
	ITexture* texture = gltest::NewForeignTexture(EDT_NULL);

	const struct
	{
		bool lit;
		// When false, the material is lit with a diffuse colour that cannot be batched, and the
		// vertex colour drops out of the mask.
		bool diffuseBatchable;
		// Bit i puts a texture in unit i. 0x2 keeps only the coordinates of unit 1, while 0xC
		// fills units 2 and 3, which the batch never keeps.
		u32 texturedUnits;
		u32 mask;
	} cases[] = {
		{false, true, 0xF, EVA_POSITION | EVA_COLOR | EVA_TCOORD0 | EVA_TCOORD1},
		{true, true, 0x2, EVA_POSITION | EVA_NORMAL | EVA_COLOR | EVA_TCOORD1},
		{true, false, 0x1, EVA_POSITION | EVA_NORMAL | EVA_TCOORD0},
		{true, true, 0xC, EVA_POSITION | EVA_NORMAL | EVA_COLOR},
	};
	for (const auto& c : cases)
	{
		SMaterial& m = batch->getMaterial();
		// Flags and textures would otherwise carry over from the previous case.
		m = SMaterial();
		m.setFlag(EMF_LIGHTING, c.lit);
		if (!c.diffuseBatchable)
		{
			m.setFlag(EMF_COLOR_MATERIAL, false);
			m.setDiffuseColor(SColor(255, 1, 2, 3));
			// Works from the flag and the colour just set, so it has to come after both.
			m.checkIfDiffuseIsBatchable();
		}
		for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
			m.setTexture(i, c.texturedUnits & (1u << i) ? texture : 0);
		EXPECT_EQ(batch->getMaterialComponentMask(), c.mask) << c.texturedUnits;

		// A snapshot lays itself out for the same needs.
		CBatchBuffer* copy = new (EMH_DEFAULT) CBatchBuffer(batch);
		EXPECT_EQ(copy->getComponentMask(), c.mask) << c.texturedUnits;
		copy->drop();
	}
	// The material still points at the texture from the last case, so it is reset before the test
	// drops the texture.
	batch->getMaterial() = SMaterial();
	texture->drop();
}

// An append that does not fit is refused whole: with 12 vertices for 10 places, not even the
// indices go in. Ten vertices fill the buffer exactly and are taken.
TEST_F(BatchBuffer, MeshBufferAppendRefusesWhatDoesNotFit)
{
	batch->commitMaterialChanges(EVA_POSITION);
	std::vector<u8> small(120);
	batch->setVertexBuffer(small.data(), 120, false, false); // 10 vertices
	SSource source(12);
	const u16 list[] = {0, 1, 2};
	// The last argument here counts indices, unlike the primitive count of the other append.
	batch->append(&source.Arrays, 12, list, 3);
	EXPECT_EQ(batch->getVertexCount(), 0u);
	EXPECT_EQ(batch->getIndexCount(), 0u);
	batch->append(&source.Arrays, 10, list, 3);
	EXPECT_EQ(batch->getVertexCount(), 10u);
	EXPECT_EQ(batch->getIndexCount(), 3u);
}

} // namespace
