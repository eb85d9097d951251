// The built-in material renderers: the GL state each one leaves, what it undoes when the next
// type takes over, and the renderers that read the material's parameters and 2D flags.

#include "GLTestUtil.h"

#include "CCommonGLMaterialRenderer.h"
#include "EngineTestUtil.h"

using namespace gltest;
using enginetest::ScopedGlobalLogger;

namespace
{
// Expected GL state after a material of a type was set; 0 means "not checked".
struct SExpected
{
	E_MATERIAL_TYPE Type;
	bool Blend;
	// Compared only when Blend is true, so the zeros in the other rows are not read as GL_ZERO.
	GLint BlendSrc, BlendDst;
	bool AlphaTest;
	GLint Unit0Mode, Unit0RGB, Unit0Src0, Unit0Src1, Unit0Alpha, Unit0AlphaSrc0;
	GLint Unit1Mode, Unit1RGB, Unit1Src0, Unit1Src1, Unit1Src2;
	// Zero can mean "not checked" because GL accepts only 1, 2 and 4 as a combiner scale.
	GLfloat Unit1Scale;
};

// Keeps a scene open around each test, with two small grey textures ready for units 0 and 1. A
// test draws with a material of some type and then asks GL directly what state that left behind.
class Renderers : public GLFixture
{
protected:
	void SetUp() override
	{
		GLFixture::SetUp();
		// The texture constructor calls GL, so the base fixture has to be set up first.
		First = new (EMH_DEFAULT) TestGLTexture("first", {4, 4}, SColor(0xFF808080));
		Second = new (EMH_DEFAULT) TestGLTexture("second", {4, 4}, SColor(0xFF808080));
		// The tests read GL state straight after each draw, so draws must not be held back to be
		// merged.
		Driver->setOption(EDO_BATCHING, false);
		Driver->beginScene();
	}
	void TearDown() override
	{
		if (Driver)
		{
			Driver->endScene();
			Driver->disableTextures(0);
		}
		// The textures go before GLFixture::TearDown because their destructors delete GL objects
		// and need the surface.
		if (First)
			First->drop();
		if (Second)
			Second->drop();
		GLFixture::TearDown();
	}

	// Both textures are set whatever the type, so one-layer and two-layer types start from the
	// same material and differ only in what their renderer does with it.
	SMaterial Material(E_MATERIAL_TYPE type, f32 param = 0.0f)
	{
		SMaterial m = FlatMaterial(type);
		m.setTexture(0, First);
		m.setTexture(1, Second);
		m.setMaterialTypeParam(1, param);
		return m;
	}

	void Draw(const SMaterial& m)
	{
		Driver->setMaterial(m);
		const auto v = RectVertices(-0.5f, -0.5f, 0.5f, 0.5f, SColor(0xFFFFFFFF));
		const auto i = RectIndices();
		Driver->drawVertexPrimitiveList(v.data(), i.data(), 0, 4, 2);
	}

	TestGLTexture* First = nullptr;
	TestGLTexture* Second = nullptr;
};

// Skips the check when expected is 0, which none of the modes, operands and sources in the tables
// equals. Reading goes through TexEnv, so a check that runs also leaves its unit active.
void ExpectEnv(u32 unit, GLenum name, GLint expected, const char* what, E_MATERIAL_TYPE type)
{
	if (expected)
	{
		EXPECT_EQ(TexEnv(unit, name), expected) << what << " of type " << type;
	}
}

TEST_F(Renderers, EachTypeLeavesItsGLState)
{
	const GLint M = GL_MODULATE, C = GL_COMBINE, R = GL_REPLACE, P = GL_PREVIOUS, T = GL_TEXTURE,
				PC = GL_PRIMARY_COLOR;
	// Each row reads as a formula. For EMT_LIGHTMAP_M2, unit 0 replaces the colour with the first
	// texture, then unit 1 multiplies previous by its own texture and scales by 2: two texels of
	// 0.5 give 0.5 * 0.5 * 2 = 0.5. GL_INTERPOLATE computes source 0 * source 2 + source 1 * (1 -
	// source 2), so the two solid layer types differ in the order of the layers and in whether the
	// vertex colour or the texture supplies the weight.
	const SExpected cases[] = {
		{EMT_SOLID, false, 0, 0, false, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
		{EMT_SOLID_2_LAYER, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, GL_INTERPOLATE, P, T, PC, 0},
		{EMT_SOLID_2_LAYER_DECAL, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, GL_INTERPOLATE, T, P, T, 0},
		{EMT_LIGHTMAP, false, 0, 0, false, R, 0, 0, 0, 0, 0, C, M, P, T, 0, 1.0f},
		{EMT_LIGHTMAP_ADD, false, 0, 0, false, R, 0, 0, 0, 0, 0, C, GL_ADD_SIGNED, P, T, 0, 1.0f},
		{EMT_LIGHTMAP_M2, false, 0, 0, false, R, 0, 0, 0, 0, 0, C, M, P, T, 0, 2.0f},
		{EMT_LIGHTMAP_M4, false, 0, 0, false, R, 0, 0, 0, 0, 0, C, M, P, T, 0, 4.0f},
		{EMT_LIGHTMAP_LIGHTING, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, M, P, T, 0, 1.0f},
		{EMT_LIGHTMAP_LIGHTING_M2, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, M, P, T, 0, 2.0f},
		{EMT_LIGHTMAP_LIGHTING_M4, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, M, P, T, 0, 4.0f},
		{EMT_DETAIL_MAP, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, GL_ADD_SIGNED, P, T, 0, 0},
		{EMT_SPHERE_MAP, false, 0, 0, false, M, 0, 0, 0, 0, 0, M, 0, 0, 0, 0, 0},
		{EMT_REFLECTION_2_LAYER, false, 0, 0, false, M, 0, 0, 0, 0, 0, C, GL_ADD, P, T, 0, 0},
		{EMT_TRANSPARENT_ADD_COLOR, true, GL_SRC_ALPHA, GL_ONE, false, M, 0, 0, 0, 0, 0, M, 0, 0, 0, 0, 0},
		{EMT_TRANSPARENT_ALPHA_CHANNEL, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, C, M, T, P, R, T, M, 0, 0,
			0, 0, 0},
		{EMT_TRANSPARENT_ALPHA_CHANNEL_REF, false, 0, 0, true, C, M, T, P, R, T, M, 0, 0, 0, 0, 0},
		{EMT_TRANSPARENT_VERTEX_ALPHA, true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, false, C, M, PC, T, R, PC, M, 0, 0, 0,
			0, 0},
		{EMT_TRANSPARENT_REFLECTION_2_LAYER, true, GL_ONE, GL_ONE_MINUS_SRC_COLOR, false, M, 0, 0, 0, 0, 0, C,
			GL_ADD, P, T, 0, 0},
		{EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, M, 0, 0, 0, 0, 0,
			M, 0, 0, 0, 0, 0},
		{EMT_2D_ALPHA, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
	};
	// The checks after the solid draw judge the row before, so each pass tests one type's cleanup
	// and the next type's setup. The last row has no pass after it; its cleanup is covered by the
	// next test.
	for (const SExpected& c : cases)
	{
		// Every type is set coming from "solid", whose switch undoes the type before.
		Draw(Material(EMT_SOLID));
		EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "solid after the type before " << c.Type;
		EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "solid after the type before " << c.Type;
		EXPECT_EQ(TexEnv(1, GL_TEXTURE_ENV_MODE), GL_MODULATE) << "solid after the type before " << c.Type;
		EXPECT_EQ(Driver->getTextureGenerationStages(), 0u);

		Draw(Material(c.Type));
		EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.Blend) << c.Type;
		// With blending off, the factors may be left over from an earlier type and mean nothing.
		if (c.Blend)
		{
			EXPECT_EQ(GetInt(GL_BLEND_SRC), c.BlendSrc) << c.Type;
			EXPECT_EQ(GetInt(GL_BLEND_DST), c.BlendDst) << c.Type;
		}
		EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST) == GL_TRUE, c.AlphaTest) << c.Type;
		ExpectEnv(0, GL_TEXTURE_ENV_MODE, c.Unit0Mode, "unit 0 mode", c.Type);
		ExpectEnv(0, GL_COMBINE_RGB, c.Unit0RGB, "unit 0 RGB", c.Type);
		ExpectEnv(0, GL_SRC0_RGB, c.Unit0Src0, "unit 0 source 0", c.Type);
		ExpectEnv(0, GL_SRC1_RGB, c.Unit0Src1, "unit 0 source 1", c.Type);
		ExpectEnv(0, GL_COMBINE_ALPHA, c.Unit0Alpha, "unit 0 alpha", c.Type);
		ExpectEnv(0, GL_SRC0_ALPHA, c.Unit0AlphaSrc0, "unit 0 alpha source", c.Type);
		ExpectEnv(1, GL_TEXTURE_ENV_MODE, c.Unit1Mode, "unit 1 mode", c.Type);
		ExpectEnv(1, GL_COMBINE_RGB, c.Unit1RGB, "unit 1 RGB", c.Type);
		ExpectEnv(1, GL_SRC0_RGB, c.Unit1Src0, "unit 1 source 0", c.Type);
		ExpectEnv(1, GL_SRC1_RGB, c.Unit1Src1, "unit 1 source 1", c.Type);
		ExpectEnv(1, GL_SRC2_RGB, c.Unit1Src2, "unit 1 source 2", c.Type);
		if (c.Unit1Scale != 0.0f)
		{
			// TexEnv reads integers only, so the float scale is fetched by hand, and its unit has
			// to be selected first.
			glActiveTexture(GL_TEXTURE1);
			GLfloat scale = 0;
			glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
			EXPECT_EQ(scale, c.Unit1Scale) << c.Type;
		}
	}
}

TEST_F(Renderers, EachTypeUndoesItsStateWhenTheNextTakesOver)
{
	// After a type, an unsupported one is set: it sets nothing, so what GL holds then is what
	// the type's unset step left. 0 means "not checked"; the second block is what the type set
	// on unit 1 beyond the table above.
	const GLint M = GL_MODULATE, P = GL_PREVIOUS, T = GL_TEXTURE, PC = GL_PRIMARY_COLOR;
	const struct
	{
		E_MATERIAL_TYPE Type;
		// Non-zero only for EMT_ONETEXTURE_BLEND, where it packs scale 2, source factor 6 and
		// destination factor 7. The scale of 2 matters: the expected 1.0 afterwards then shows
		// that it was really reset.
		f32 Param;
		// Read while the type is still active; the fields from Blend on are read after the
		// unsupported type has taken over. In the EMT_SOLID_2_LAYER row, operand 2 is thus
		// GL_SRC_ALPHA first and GL_SRC_COLOR, the GL default, after the switch.
		GLint Unit1Operand2, Unit1Alpha, Unit1AlphaSrc0, Unit1AlphaSrc1;
		bool Blend, AlphaTest;
		GLint Unit0Mode, Unit0Alpha, Unit0Src0, Unit0Src1;
		GLfloat Unit0Scale;
		GLint Unit1Mode, Unit1Operand2After;
		GLfloat Unit1Scale;
	} cases[] = {
		{EMT_SOLID, 0, 0, 0, 0, 0, false, false, M, 0, 0, 0, 0, 0, 0, 0},
		{EMT_SOLID_2_LAYER, 0, GL_SRC_ALPHA, GL_REPLACE, PC, 0, false, false, 0, 0, 0, 0, 0, M, GL_SRC_COLOR, 0},
		{EMT_SOLID_2_LAYER_DECAL, 0, GL_SRC_ALPHA, GL_REPLACE, PC, 0, false, false, 0, 0, 0, 0, 0, M, GL_SRC_COLOR, 0},
		{EMT_LIGHTMAP, 0, 0, M, P, P, false, false, M, 0, 0, 0, 0, M, 0, 1.0f},
		{EMT_LIGHTMAP_M4, 0, 0, M, P, P, false, false, M, 0, 0, 0, 0, M, 0, 1.0f},
		{EMT_LIGHTMAP_LIGHTING_M2, 0, 0, M, P, P, false, false, M, 0, 0, 0, 0, M, 0, 1.0f},
		{EMT_DETAIL_MAP, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, M, 0, 0},
		{EMT_SPHERE_MAP, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
		{EMT_REFLECTION_2_LAYER, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, M, 0, 0},
		{EMT_TRANSPARENT_ADD_COLOR, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
		{EMT_TRANSPARENT_ALPHA_CHANNEL, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
		{EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
		{EMT_TRANSPARENT_VERTEX_ALPHA, 0, 0, 0, 0, 0, false, false, M, M, T, P, 0, 0, 0, 0},
		{EMT_TRANSPARENT_REFLECTION_2_LAYER, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, M, 0, 0},
		{EMT_ONETEXTURE_BLEND, 2 * 65536.0f + 6 * 256 + 7, 0, 0, 0, 0, false, false, M, 0, 0, P, 1.0f, 0, 0, 0},
		{EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
		{EMT_2D_ALPHA, 0, 0, 0, 0, 0, false, false, M, 0, 0, 0, 0, 0, 0, 0},
	};
	ScopedGlobalLogger log; // the unsupported type warns
	// Returns a unit's RGB scale and leaves that unit active.
	auto scale = [](u32 unit) {
		glActiveTexture(GL_TEXTURE0 + unit);
		GLfloat value = 0;
		glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &value);
		return value;
	};
	for (const auto& c : cases)
	{
		// Names the type in failures of the checks below that carry no message of their own.
		SCOPED_TRACE(testing::Message() << "type " << c.Type);
		// Passing through solid gives each row the same start, whatever the row before left.
		Draw(Material(EMT_SOLID));
		Draw(Material(c.Type, c.Param));
		ExpectEnv(1, GL_OPERAND2_RGB, c.Unit1Operand2, "unit 1 operand 2", c.Type);
		ExpectEnv(1, GL_COMBINE_ALPHA, c.Unit1Alpha, "unit 1 alpha", c.Type);
		ExpectEnv(1, GL_SRC0_ALPHA, c.Unit1AlphaSrc0, "unit 1 alpha source 0", c.Type);
		ExpectEnv(1, GL_SRC1_ALPHA, c.Unit1AlphaSrc1, "unit 1 alpha source 1", c.Type);
		// The comparison is strict: an 8-bit alpha of 128 (128 / 255 = 0.502) passes the test, 127
		// (0.498) is discarded.
		if (c.Type == EMT_TRANSPARENT_ALPHA_CHANNEL_REF)
		{
			GLfloat ref = 0;
			glGetFloatv(GL_ALPHA_TEST_REF, &ref);
			EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
			EXPECT_FLOAT_EQ(ref, 0.5f);
		}

		Draw(Material(EMT_NORMAL_MAP_SOLID));
		// Blend and AlphaTest are false in every row, since a type that enables either has to
		// switch it off itself; the type that follows does not do it.
		EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.Blend);
		EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST) == GL_TRUE, c.AlphaTest);
		EXPECT_EQ(Driver->getTextureGenerationStages(), 0u);
		ExpectEnv(0, GL_TEXTURE_ENV_MODE, c.Unit0Mode, "unit 0 mode after", c.Type);
		ExpectEnv(0, GL_COMBINE_ALPHA, c.Unit0Alpha, "unit 0 alpha after", c.Type);
		ExpectEnv(0, GL_SRC0_RGB, c.Unit0Src0, "unit 0 source 0 after", c.Type);
		ExpectEnv(0, GL_SRC1_RGB, c.Unit0Src1, "unit 0 source 1 after", c.Type);
		if (c.Unit0Scale != 0.0f)
		{
			EXPECT_EQ(scale(0), c.Unit0Scale);
		}
		ExpectEnv(1, GL_TEXTURE_ENV_MODE, c.Unit1Mode, "unit 1 mode after", c.Type);
		ExpectEnv(1, GL_OPERAND2_RGB, c.Unit1Operand2After, "unit 1 operand 2 after", c.Type);
		if (c.Unit1Scale != 0.0f)
		{
			EXPECT_EQ(scale(1), c.Unit1Scale);
		}
	}
}

// Compares what each renderer reports about itself, without drawing. Against the 21 of EMT_SOLID,
// the types that combine a second texture add 32 and the sphere-mapped ones add 2, so
// EMT_REFLECTION_2_LAYER has 21 + 32 + 2 = 55. EMT_TRANSPARENT_ALPHA_CHANNEL_REF counts as not
// transparent: it uses the alpha test and no blending. EMT_ONETEXTURE_BLEND also answers false,
// although it does enable blending.
TEST_F(Renderers, TypesAnswerTheirVertexNeedsAndTransparency)
{
	const struct
	{
		E_MATERIAL_TYPE type;
		u32 mask;
		bool transparent;
	} cases[] = {
		{EMT_SOLID, 21, false}, {EMT_SOLID_2_LAYER, 53, false}, {EMT_LIGHTMAP_M4, 53, false},
		{EMT_DETAIL_MAP, 53, false}, {EMT_SPHERE_MAP, 23, false}, {EMT_REFLECTION_2_LAYER, 55, false},
		{EMT_TRANSPARENT_ADD_COLOR, 21, true}, {EMT_TRANSPARENT_ALPHA_CHANNEL, 21, true},
		{EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 21, false}, {EMT_TRANSPARENT_VERTEX_ALPHA, 21, true},
		{EMT_TRANSPARENT_REFLECTION_2_LAYER, 55, true}, {EMT_NORMAL_MAP_SOLID, 0, false},
		{EMT_ONETEXTURE_BLEND, 21, false}, {EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, 21, true}, {EMT_2D_ALPHA, 21, true},
	};
	for (const auto& c : cases)
	{
		IMaterialRenderer* r = Driver->getMaterialRenderer(c.type);
		ASSERT_NE(r, nullptr);
		EXPECT_EQ(r->getVertexAttributeMask(), c.mask) << c.type;
		EXPECT_EQ(r->isTransparent(), c.transparent) << c.type;
		// The unsupported type, the one with an empty mask, answers 1; the others answer 0.
		EXPECT_EQ(r->getRenderCapability(), c.mask ? 0 : 1) << c.type;
	}
}

TEST_F(Renderers, SameTypeChangesOnlyTheTexture)
{
	Draw(Material(EMT_SOLID));
	glActiveTexture(GL_TEXTURE0);
	// Solid's set step would write GL_MODULATE here, so finding GL_REPLACE after the second draw
	// proves that the step was not run again for the same type.
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); // behind the driver's back
	SMaterial other = Material(EMT_SOLID);
	other.setTexture(0, Second);
	Draw(other);
	EXPECT_EQ(TexEnv(0, GL_TEXTURE_ENV_MODE), GL_REPLACE);
	// The texture binding belongs to the active unit, so unit 0 is selected before it is read.
	glActiveTexture(GL_TEXTURE0);
	EXPECT_EQ(static_cast<GLuint>(GetInt(GL_TEXTURE_BINDING_2D)), Second->Name);
}

TEST_F(Renderers, SphereMapsSwitchTheSoftwareTextureGeneration)
{
	Draw(Material(EMT_SPHERE_MAP));
	EXPECT_EQ(Driver->getTextureGenerationStages(), 1u);
	EXPECT_EQ(Driver->getTextureGenerationMode(0), 2u);
	Draw(Material(EMT_REFLECTION_2_LAYER));
	// Only stage 1 generates coordinates now, as the two modes below show, so the 2 is not the
	// number of generating stages. Stage 0 must have been cleared when the sphere map type was
	// left.
	EXPECT_EQ(Driver->getTextureGenerationStages(), 2u);
	EXPECT_EQ(Driver->getTextureGenerationMode(1), 2u);
	EXPECT_EQ(Driver->getTextureGenerationMode(0), 0u);
	Draw(Material(EMT_SOLID));
	EXPECT_EQ(Driver->getTextureGenerationStages(), 0u);
}

// The parameter is scale * 65536 + source factor * 256 + destination factor. 67079 is 65536 + 6 *
// 256 + 7, so scale 1 with factors 6 and 7. An unknown factor such as 99 becomes GL_ZERO. These
// values are whole numbers far below 2^24, so an f32 holds them exactly.
TEST_F(Renderers, OneTextureBlendReadsItsPackedParameter)
{
	const struct
	{
		f32 param;
		GLint src, dst;
		// Source 1 of unit 0's combiner. It is the vertex colour in the rows whose factors use the
		// source alpha, and GL_PREVIOUS in the others.
		GLint secondSource;
		GLfloat scale;
	} cases[] = {
		{67079.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_PRIMARY_COLOR, 1.0f}, // 1, 6, 7
		{65793.0f, GL_ONE, GL_ONE, GL_PREVIOUS, 1.0f},                             // 1, 1, 1
		{2 * 65536.0f + 2 * 256 + 5, GL_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_PREVIOUS, 2.0f},
		{65536.0f + 10 * 256 + 99, GL_SRC_ALPHA_SATURATE, GL_ZERO, GL_PRIMARY_COLOR, 1.0f},
		{-5.0f, GL_ZERO, GL_ZERO, GL_PREVIOUS, 0.0f}, // out of range: all zero
	};
	for (const auto& c : cases)
	{
		Draw(Material(EMT_ONETEXTURE_BLEND, c.param));
		EXPECT_TRUE(glIsEnabled(GL_BLEND)) << c.param;
		EXPECT_EQ(GetInt(GL_BLEND_SRC), c.src) << c.param;
		EXPECT_EQ(GetInt(GL_BLEND_DST), c.dst) << c.param;
		EXPECT_EQ(TexEnv(0, GL_TEXTURE_ENV_MODE), GL_COMBINE) << c.param;
		EXPECT_EQ(TexEnv(0, GL_SRC1_RGB), c.secondSource) << c.param;
		if (c.secondSource == GL_PRIMARY_COLOR)
		{
			EXPECT_EQ(TexEnv(0, GL_COMBINE_ALPHA), GL_REPLACE);
			EXPECT_EQ(TexEnv(0, GL_SRC0_ALPHA), GL_TEXTURE);
		}
		if (c.scale != 0.0f)
		{
			// Unit 0 is still active from the TexEnv calls above, so this reads its scale.
			GLfloat scale = 0;
			glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
			EXPECT_EQ(scale, c.scale) << c.param;
		}
	}
	Draw(Material(EMT_SOLID));
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_EQ(TexEnv(0, GL_SRC1_RGB), GL_PREVIOUS);
	EXPECT_EQ(TexEnv(0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

// One flag alone makes the alpha come from that source only, which takes a combiner with
// GL_REPLACE for alpha. With both flags, or neither, plain GL_MODULATE multiplies texture and
// vertex alpha. All draws use the same type, so the flags have to take effect without a change of
// type.
TEST_F(Renderers, TwoDAlphaFollowsTheAlphaFlags)
{
	const struct
	{
		u32 flags;
		GLint mode;
		GLint alphaSource;
	} cases[] = {
		{0, GL_MODULATE, 0},
		{EMF_2D_USE_TEXTURE_ALPHA, GL_COMBINE, GL_TEXTURE},
		{EMF_2D_USE_VERTEX_ALPHA, GL_COMBINE, GL_PRIMARY_COLOR},
		{EMF_2D_USE_TEXTURE_ALPHA | EMF_2D_USE_VERTEX_ALPHA, GL_MODULATE, 0},
	};
	for (const auto& c : cases)
	{
		SMaterial m = Material(EMT_2D_ALPHA);
		m.Flags |= c.flags;
		// Flags was written directly, not through setFlag, so the state is marked as changed by
		// hand.
		m.DirtyBits |= EMD_STATE;
		Draw(m);
		EXPECT_TRUE(glIsEnabled(GL_BLEND)) << c.flags;
		EXPECT_EQ(TexEnv(0, GL_TEXTURE_ENV_MODE), c.mode) << c.flags;
		if (c.alphaSource)
		{
			EXPECT_EQ(TexEnv(0, GL_COMBINE_ALPHA), GL_REPLACE) << c.flags;
			EXPECT_EQ(TexEnv(0, GL_SRC0_ALPHA), c.alphaSource) << c.flags;
			EXPECT_EQ(TexEnv(0, GL_COMBINE_RGB), GL_MODULATE) << c.flags;
		}
	}
}

TEST_F(Renderers, UnsupportedTypesWarnAndStillDraw)
{
	ScopedGlobalLogger log;
	// The state before: unlit, untextured, white.
	Draw(FlatMaterial());
	// Wipes the white rectangle of the draw above; otherwise the pixel count at the end would pass
	// even if no unsupported type drew anything.
	Driver->setClearColor(SColor(255, 0, 0, 0));
	Driver->clearBuffers(ECBF_COLOR);
	// Walks the enum by value, so it covers the types declared between these two, both included.
	for (u32 type = EMT_NORMAL_MAP_SOLID; type <= EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type)
	{
		// Emptied on each pass, so a warning found below belongs to this type and not to an
		// earlier one.
		log.logger.lines.clear();
		SMaterial m = FlatMaterial(static_cast<E_MATERIAL_TYPE>(type));
		Draw(m);
		EXPECT_TRUE(log.logger.has("Unsupported material renderer", ELL_WARNING)) << type;
	}
	// The geometry is drawn with the state that was current.
	EXPECT_GT(CountPixels(0xFFFFFF), 0u);
}

TEST_F(Renderers, SphereMapWithoutNormalsIsReportedAndDrawn)
{
	ScopedGlobalLogger log;
	const f32 positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0};
	const f32 uv[] = {0, 0, 1, 0, 0, 1};
	// Normal is left unset for the first draw; that is the missing component the two messages
	// report. Strides are in bytes: three floats make 12, two make 8.
	S3DVertexComponentArrays arrays;
	arrays.Position = {EVCT_FLOAT, const_cast<f32*>(positions), 12};
	arrays.TexCoord[0].Type = EVCT_FLOAT;
	arrays.TexCoord[0].Data = const_cast<f32*>(uv);
	arrays.TexCoord[0].Stride = 8;
	const u16 indices[] = {0, 1, 2};

	SMaterial m = Material(EMT_SPHERE_MAP);
	Driver->setMaterial(m);
	Driver->drawVertexPrimitiveList(&arrays, indices, 0, 3, 1, EVT_COMPONENT_ARRAYS);
	EXPECT_TRUE(log.logger.has("COpenGLESDriver::softTexGen: requesting sphere map tex gen with no normals", ELL_ERROR));
	EXPECT_TRUE(log.logger.has("missing normal component", ELL_WARNING));
	// The triangle is counted despite the error, so the draw was not abandoned.
	EXPECT_EQ(Driver->primitives(), 1u);

	// With normals the coordinates are generated without complaint.
	log.logger.lines.clear();
	const f32 normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1};
	arrays.Normal = {EVCT_FLOAT, const_cast<f32*>(normals), 12};
	// The material is still current, so only the added normals differ from the first draw. The
	// primitive counter runs on through the scene, hence 2 below.
	Driver->drawVertexPrimitiveList(&arrays, indices, 0, 3, 1, EVT_COMPONENT_ARRAYS);
	EXPECT_TRUE(log.logger.lines.empty());
	EXPECT_EQ(Driver->primitives(), 2u);
}

} // namespace
