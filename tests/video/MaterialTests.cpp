// The material record: defaults, the packed sort key and its dirty bits, the colour-material
// switch, texture layers and the comparison.

#include "SMaterial.h"

#include "VideoTestUtil.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::video;
using videotest::FakeTexture;

TEST(Material, DefaultsAndKeyBeforeAndAfterUpdate)
{
	SMaterial m;
	EXPECT_EQ(m.Flags, 903u);
	EXPECT_EQ(m.ZBuffer, 3u);
	EXPECT_EQ(m.DirtyBits, 252u);
	EXPECT_EQ(m.SortKey, 1u);
	EXPECT_EQ(m.MaterialType, EMT_SOLID);
	EXPECT_EQ(m.AmbientColor, SColor(255, 255, 255, 255));
	EXPECT_EQ(m.EmissiveColor, SColor(0, 0, 0, 0));
	EXPECT_FLOAT_EQ(m.Thickness, 1.0f);

	// Only the state hash is filled in: dirty bits 0 and 1 were clear.
	m.updateHashValue();
	EXPECT_EQ(m.SortKey, 0x00000A71u);
	EXPECT_EQ(m.DirtyBits, 248u);

	// Lighting off and on again marks the type-and-flag part stale.
	m.setFlag(EMF_LIGHTING, false);
	m.setFlag(EMF_LIGHTING, true);
	EXPECT_EQ(m.getSortKey(), 0x03000A71u);
}

TEST(Material, MaterialTypeFillsTheTopFourBits)
{
	const struct
	{
		E_MATERIAL_TYPE type;
		u32 topBits; // key bits 29 to 31
	} cases[] = {{EMT_SOLID, 0}, {EMT_SOLID_2_LAYER, 7}, {EMT_SOLID_2_LAYER_DECAL, 6}, {EMT_LIGHTMAP_LIGHTING, 1},
		{EMT_LIGHTMAP_LIGHTING_M2, 0}};
	for (const auto& c : cases)
	{
		SMaterial m;
		m.setMaterialType(c.type);
		const u32 key = m.getSortKey();
		EXPECT_EQ(key >> 29, c.topBits) << "type " << c.type;
		EXPECT_EQ((key >> 28) & 1, 0u) << "type " << c.type;
	}
}

TEST(Material, ColourMaterialSwitchLivesInKeyBitZero)
{
	SMaterial m;
	const u32 dirty = m.DirtyBits;

	// Diffuse equals ambient, so the diffuse stays batchable without colour material.
	m.setFlag(EMF_COLOR_MATERIAL, false);
	EXPECT_EQ(m.SortKey & 1, 0u);
	EXPECT_FALSE(m.getFlag(EMF_COLOR_MATERIAL));
	EXPECT_TRUE(m.Flags & EMF_DIFFUSE_IS_BATCHABLE);
	EXPECT_EQ(m.DirtyBits, dirty);

	m.setDiffuseColor(SColor(255, 10, 20, 30));
	m.checkIfDiffuseIsBatchable();
	EXPECT_FALSE(m.Flags & EMF_DIFFUSE_IS_BATCHABLE);
	EXPECT_TRUE(m.DirtyBits & EMD_TYPE_AND_FLAGS);

	// Switching lighting off makes any diffuse batchable again.
	m.setFlag(EMF_LIGHTING, false);
	EXPECT_TRUE(m.Flags & EMF_DIFFUSE_IS_BATCHABLE);
	EXPECT_TRUE(m.getSortKey() & (4u << 23)) << "flag bit 2 enters key bit 25";
}

TEST(Material, FlagsMarkTheMatchingPartStale)
{
	// Flag bits 0 to 4 go to the type-and-flag part, the others to the state hash.
	const struct
	{
		E_MATERIAL_FLAG flag;
		u32 dirty;
	} cases[] = {{EMF_GOURAUD_SHADING, EMD_TYPE_AND_FLAGS}, {EMF_FOG_ENABLE, EMD_TYPE_AND_FLAGS},
		{EMF_WIREFRAME, EMD_STATE}, {EMF_ZBUFFER, EMD_STATE}, {EMF_2D_USE_TEXTURE_ALPHA, EMD_STATE}};
	for (const auto& c : cases)
	{
		SMaterial m;
		m.updateHashValue();
		const bool was = m.getFlag(c.flag);
		m.setFlag(c.flag, was); // no change, nothing stale
		EXPECT_EQ(m.DirtyBits & 7, 0u);
		m.setFlag(c.flag, !was);
		EXPECT_EQ(m.DirtyBits & 7, c.dirty) << "flag " << c.flag;
		EXPECT_EQ(m.getFlag(c.flag), !was);
	}
}

TEST(Material, TexturesAndMatricesChangeHashAndLayers)
{
	FakeTexture* a = new (EMH_DEFAULT) FakeTexture("a");
	FakeTexture* b = new (EMH_DEFAULT) FakeTexture("b");
	{
		SMaterial m;
		m.setTexture(0, a);
		EXPECT_EQ(a->getReferenceCount(), 2);
		EXPECT_TRUE(m.DirtyBits & EMD_TEXTURES);
		m.updateHashValue();
		m.setTexture(0, a); // the same texture marks nothing stale
		EXPECT_FALSE(m.DirtyBits & EMD_TEXTURES);

		m.setTexture(4, b); // no such layer
		EXPECT_EQ(b->getReferenceCount(), 1);

		SMaterial copy(m);
		EXPECT_EQ(a->getReferenceCount(), 3);
		EXPECT_EQ(copy.getSortKey(), m.getSortKey());
		EXPECT_FALSE(copy != m);

		core::matrix4 shift;
		shift.setTextureTranslate(0.5f, 0.0f);
		copy.setTextureMatrix(0, shift);
		EXPECT_EQ(copy.DirtyBits & 0x10, 0x10u);
		ASSERT_NE(copy.getTextureMatrix(0), nullptr);
		// A layer without a matrix equals any layer with the same texture.
		EXPECT_FALSE(copy != m);

		m.setTextureMatrix(0, core::matrix4());
		EXPECT_TRUE(copy != m);

		copy = m; // the matrix is copied into the existing one
		EXPECT_FALSE(copy != m);
		EXPECT_NE(copy.getTextureMatrix(0), m.getTextureMatrix(0));

		m.setTexture(0, b);
		EXPECT_EQ(a->getReferenceCount(), 2);
		EXPECT_TRUE(copy != m);
	}
	EXPECT_EQ(a->getReferenceCount(), 1);
	EXPECT_EQ(b->getReferenceCount(), 1);
	a->drop();
	b->drop();
}

TEST(Material, DiffuseDifferenceIsOutsideTheKeyButStillCompared)
{
	SMaterial a;
	SMaterial b;
	b.setDiffuseColor(SColor(255, 1, 2, 3));
	EXPECT_EQ(a.getSortKey(), b.getSortKey());
	EXPECT_TRUE(a != b);

	b.setDiffuseColor(a.DiffuseColor);
	b.setMaterialTypeParam(4, 1.0f);
	EXPECT_TRUE(b.DirtyBits & EMD_STATE);
	EXPECT_TRUE(a != b);
	EXPECT_FLOAT_EQ(b.getMaterialTypeParam(4), 1.0f);

	b.setMaterialTypeParam(4, 0.0f);
	b.setZBufferFunc(0x0F); // only the low three bits
	EXPECT_EQ(b.ZBuffer, 7u);
	EXPECT_EQ(b.getZBufferFunc(), 7u);
	EXPECT_TRUE(a != b);
}
