// The extension handler driven by chosen GL strings and limits: version parsing, extension
// names (the last one of the list included), limits and the feature answers.

#include "CCommonGLExtensionHandler.h"

#include "EngineTestUtil.h"

#include <GLES/glext.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using namespace irr;
using namespace irr::video;
using enginetest::ScopedGlobalLogger;

namespace
{
// What the stand-in GL answers.
struct SFakeGL
{
	// The defaults describe a plain 1.1 context without extensions; a test overrides just the
	// values it is about.
	std::string Version = "OpenGL ES-CM 1.1 Test";
	std::string Extensions;
	// The palette limits are there even when the extension list lacks the matrix palette, so a
	// test can show that the handler disregards them in that case.
	std::map<GLenum, GLint> Integers = {{GL_MAX_TEXTURE_UNITS, 8}, {GL_MAX_LIGHTS, 8},
		{GL_MAX_PALETTE_MATRICES_OES, 32}, {GL_MAX_VERTEX_UNITS_OES, 4}};
	GLfloat MaxAnisotropy = 16.0f;
	// When set, the version query answers with null instead of a string.
	bool NullVersion = false;
};
// The queries are plain function pointers with no room for a context, so they find the running
// test's values through this pointer. It is set between SetUp and TearDown and owns nothing.
SFakeGL* s_gl = nullptr;

// The pointer returned leads into the fixture's string and lasts until that string is changed.
// Names other than the two handled give an empty string, not null.
const c8* fakeString(GLenum name)
{
	if (name == GL_VERSION)
		return s_gl->NullVersion ? nullptr : s_gl->Version.c_str();
	if (name == GL_EXTENSIONS)
		return s_gl->Extensions.c_str();
	return "";
}

// A name that is not in the map leaves the caller's variable untouched, as GL does for a name it
// does not know.
void fakeInteger(GLenum name, GLint* value)
{
	auto it = s_gl->Integers.find(name);
	if (it != s_gl->Integers.end())
		*value = it->second;
}

// Answers one limit and leaves the variable alone for other names.
void fakeFloat(GLenum name, GLfloat* value)
{
	if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
		*value = s_gl->MaxAnisotropy;
}

// Filled by position: string, integer and float queries, in the order the structure declares them.
const CCommonGLExtensionHandler::SGLQueries FakeQueries = {fakeString, fakeInteger, fakeFloat};

class ExtensionHandler : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The pointer is set before the queries are installed, since they follow it without a
		// check.
		s_gl = &gl;
		CCommonGLExtensionHandler::setGLQueries(&FakeQueries);
	}
	void TearDown() override
	{
		// Taken out in the reverse order, so that the fake queries are no longer installed when
		// their pointer becomes null.
		CCommonGLExtensionHandler::setGLQueries(nullptr);
		s_gl = nullptr;
	}

	// Gives a fresh handler each time, returned by value, so handlers made from different strings
	// can be kept side by side and compared.
	CCommonGLExtensionHandler init(bool stencil = false)
	{
		CCommonGLExtensionHandler handler;
		handler.initExtensions(stencil);
		return handler;
	}

	SFakeGL gl;
	ScopedGlobalLogger log;
};

// The IRR_ constants are indices into the name table. One name too many or too few would shift
// those behind it, and a feature would be looked up under another's name.
TEST(ExtensionTable, NamedBitsMatchTheirNames)
{
	// With 357 entries the last index is 356; that one and index 0 are among the cases, which pins
	// both ends of the table.
	ASSERT_EQ(sizeof(OpenGLFeatureStrings) / sizeof(OpenGLFeatureStrings[0]), 357u);
	const struct
	{
		u32 bit;
		const char* name;
	} cases[] = {
		{IRR_ARB_multisample, "GL_ARB_multisample"},
		{IRR_ARB_point_sprite, "GL_ARB_point_sprite"},
		{IRR_ARB_texture_non_power_of_two, "GL_ARB_texture_non_power_of_two"},
		{IRR_EXT_framebuffer_object, "GL_EXT_framebuffer_object"},
		{IRR_EXT_packed_depth_stencil, "GL_EXT_packed_depth_stencil"},
		{IRR_EXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic"},
		{IRR_EXT_texture_lod_bias, "GL_EXT_texture_lod_bias"},
		{IRR_OES_framebuffer_object, "GL_OES_framebuffer_object"},
		{IRR_OES_matrix_palette, "GL_OES_matrix_palette"},
		{IRR_OES_point_sprite, "GL_OES_point_sprite"},
		{IRR_OES_texture_npot, "GL_OES_texture_npot"},
		{IRR_OES_packed_depth_stencil, "GL_OES_packed_depth_stencil"},
		{IRR_IMG_texture_compression_pvrtc, "GL_IMG_texture_compression_pvrtc"},
		{0, "GL_3DFX_multisample"},
		{356, "GL_QCOM_performance_monitor_global_mode"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(OpenGLFeatureStrings[c.bit], c.name);
}

// Finds the number in strings with different text around it and checks the message about 1.1 that
// goes with it.
TEST_F(ExtensionHandler, VersionIsMajorTimesHundredPlusTenths)
{
	// Held as 1.10000002, 1.1 has slightly more than one tenth, which rounds up to 2 and gives
	// 102. Whole versions have nothing to round: 1.0 gives 100 and 2.0 gives 200. A string without
	// a digit before its dot gives 0.
	const struct
	{
		const char* version;
		u32 expected;
		bool better;
	} cases[] = {
		{"OpenGL ES-CM 1.1 Mesa 22.3.6", 102, true},
		{"OpenGL ES-CM 1.0", 100, false},
		{"OpenGL ES-CL 1.1", 102, true},
		{"2.0", 200, true},
		// The tenths are rounded up in single precision: 3.2 reads as 3.2000000477.
		{"OpenGL ES 3.2 build", 303, true},
		{"OpenGL ES 3.0 build", 300, true},
		{"no version here", 0, false},
		{".5 leading dot", 0, false},
	};
	for (const auto& c : cases)
	{
		// The log is emptied so that the message found belongs to this version and not to an
		// earlier case.
		log.logger.lines.clear();
		gl.Version = c.version;
		EXPECT_EQ(init().getGLVersion(), c.expected) << c.version;
		if (c.better)
			EXPECT_TRUE(log.logger.has("OpenGL|ES driver version is 1.1 or better.", ELL_INFORMATION)) << c.version;
		else
			EXPECT_TRUE(log.logger.has("OpenGL|ES driver version is not 1.1 or better.", ELL_WARNING)) << c.version;
	}
}

// Checks how the list is cut into names: at its end, at repeated blanks, and where one name is the
// beginning of another.
TEST_F(ExtensionHandler, EveryExtensionNameIsFoundTheLastOneIncluded)
{
	// Two blanks stand before the last name and none after it; neither may hide it.
	gl.Extensions = "GL_OES_texture_npot GL_EXT_texture_filter_anisotropic  GL_OES_framebuffer_object";
	CCommonGLExtensionHandler h = init();
	EXPECT_TRUE(h.queryOpenGLFeature(IRR_OES_texture_npot));
	EXPECT_TRUE(h.queryOpenGLFeature(IRR_EXT_texture_filter_anisotropic));
	// No blank after it: still examined.
	EXPECT_TRUE(h.queryOpenGLFeature(IRR_OES_framebuffer_object));
	// The extension bit also has to reach the engine's own feature question, which is what callers
	// of the driver ask.
	EXPECT_TRUE(h.queryFeature(EVDF_FRAMEBUFFER_OBJECT));
	EXPECT_FALSE(h.queryOpenGLFeature(IRR_OES_point_sprite));

	// One name alone, and names that only start like a known one.
	gl.Extensions = "GL_OES_point_sprite";
	EXPECT_TRUE(init().queryOpenGLFeature(IRR_OES_point_sprite));
	// One name is longer and one shorter than the known one, so neither a comparison of beginnings
	// nor one cut to the shorter length would pass.
	gl.Extensions = "GL_OES_point_sprite_extra GL_OES_point_sprit ";
	EXPECT_FALSE(init().queryOpenGLFeature(IRR_OES_point_sprite));
}

// The list is cut at blanks, so a name taken from it has none at its end, while two entries of the
// table do. The comparison is exact and those two features stay off even when GL lists them.
TEST_F(ExtensionHandler, TableNamesEndingInABlankNeverMatch)
{
	gl.Extensions = "GL_OES_texture_float GL_OES_texture_float_linear GL_OES_texture_half_float";
	CCommonGLExtensionHandler h = init();
	for (u32 i = 0; i < OPENGL_FEATURE_COUNT; ++i)
	{
		// Made a std::string so that the comparisons below look at the characters and not at the
		// pointers.
		const std::string name = OpenGLFeatureStrings[i];
		if (name == "GL_OES_texture_float " || name == "GL_OES_texture_float_linear ")
		{
			EXPECT_FALSE(h.queryOpenGLFeature(i)) << name;
		}
		else if (name == "GL_OES_texture_half_float")
		{
			// The control case: its table entry has no blank at the end, so it is found in the
			// same list.
			EXPECT_TRUE(h.queryOpenGLFeature(i));
		}
	}
}

// Compares two handlers, one without and one with the extensions, to show which limits come from
// GL, which are capped and which are fixed.
TEST_F(ExtensionHandler, LimitsFollowTheExtensions)
{
	gl.Extensions = "GL_ARB_multisample ";
	// The stencil answer is the argument given to init and has nothing to do with the GL strings.
	CCommonGLExtensionHandler plain = init(true);
	EXPECT_TRUE(plain.hasStencilBuffer());
	EXPECT_TRUE(plain.hasMultiSampling());
	EXPECT_EQ(plain.getMaxTextureUnits(), 4u); // capped at the material's four layers
	EXPECT_EQ(plain.getMaxLights(), 8u);
	EXPECT_EQ(plain.getMaxIndices(), 0xFFFFu);
	EXPECT_EQ(plain.getMaxUserClipPlanes(), 0u);
	EXPECT_FALSE(plain.hasAnisotropicFiltering());
	EXPECT_EQ(plain.getMaxAnisotropy(), 1.0f);
	// Here too GL has numbers ready, 32 and 4, and they count as 0 because the matrix palette
	// extension is not listed.
	EXPECT_EQ(plain.getMaxPaletteMatrices(), 0u);
	EXPECT_EQ(plain.getMaxVertexUnits(), 0u);

	gl.Extensions = "GL_EXT_texture_filter_anisotropic GL_OES_matrix_palette";
	// Below the cap of four, GL's own number is the one that holds.
	gl.Integers[GL_MAX_TEXTURE_UNITS] = 2;
	CCommonGLExtensionHandler extended = init(false);
	EXPECT_FALSE(extended.hasStencilBuffer());
	EXPECT_EQ(extended.getMaxTextureUnits(), 2u);
	EXPECT_TRUE(extended.hasAnisotropicFiltering());
	EXPECT_EQ(extended.getMaxAnisotropy(), 16.0f);
	EXPECT_EQ(extended.getMaxPaletteMatrices(), 32u);
	EXPECT_EQ(extended.getMaxVertexUnits(), 4u);
}

// Asks three handlers the same questions: one without extensions, one with the desktop names and
// one with the OES names.
TEST_F(ExtensionHandler, FeatureAnswers)
{
	gl.Extensions = "";
	// The handler keeps what it read at init, so the strings can be changed for the next one
	// without altering its answers.
	CCommonGLExtensionHandler none = init();
	gl.Extensions = "GL_ARB_texture_non_power_of_two GL_EXT_framebuffer_object ";
	CCommonGLExtensionHandler desktop = init();
	gl.Extensions = "GL_OES_texture_npot GL_OES_framebuffer_object ";
	CCommonGLExtensionHandler es = init();

	// Goes through the plain numbers, so features in neither of the two groups below are checked
	// too; for them the answer has to be false.
	for (u32 f = 0; f <= 30; ++f)
	{
		const E_VIDEO_DRIVER_FEATURE feature = static_cast<E_VIDEO_DRIVER_FEATURE>(f);
		const bool always = f == EVDF_RENDER_TO_TARGET || f == EVDF_MULTITEXTURE || f == EVDF_BILINEAR_FILTER ||
			f == EVDF_MIP_MAP || f == EVDF_MIP_MAP_AUTO_UPDATE || f == EVDF_VERTEX_BUFFER_OBJECT;
		// For these two, either family of extension names is enough, so the desktop and the OES
		// handler must agree.
		const bool byExtension = f == EVDF_TEXTURE_NPOT || f == EVDF_FRAMEBUFFER_OBJECT;
		EXPECT_EQ(none.queryFeature(feature), always) << f;
		EXPECT_EQ(desktop.queryFeature(feature), always || byExtension) << f;
		EXPECT_EQ(es.queryFeature(feature), always || byExtension) << f;
	}
}

} // namespace
