#pragma once

#include <GLES/gl.h>

#include "EDriverFeatures.h"

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{

//! The number of extension names the handler knows. The index of a name in
//! OpenGLFeatureStrings is its feature bit.
const u32 OPENGL_FEATURE_COUNT = 357;

//! The extension names, by feature bit. Two names end with a blank and therefore never match.
extern const c8* const OpenGLFeatureStrings[OPENGL_FEATURE_COUNT];

//! Feature bits the engine reads.
enum E_OPENGL_FEATURE
{
	IRR_ARB_multisample = 29,
	IRR_ARB_point_sprite = 34,
	IRR_ARB_texture_non_power_of_two = 50,
	IRR_EXT_framebuffer_object = 100,
	IRR_EXT_packed_depth_stencil = 114,
	IRR_EXT_texture_filter_anisotropic = 143,
	IRR_EXT_texture_lod_bias = 145,
	IRR_OES_framebuffer_object = 312,
	IRR_OES_matrix_palette = 314,
	IRR_OES_point_sprite = 316,
	IRR_OES_texture_npot = 339,
	IRR_OES_packed_depth_stencil = 345,
	IRR_EXT_texture_format_BGRA8888 = 352,
	IRR_IMG_texture_compression_pvrtc = 354
};

//! Reads the GL version and extension strings into capability flags and limits. A base of the
//! GL driver; initExtensions runs once at the driver's start-up with the context current.
class CCommonGLExtensionHandler
{
public:
	//! Where initExtensions reads GL from. The default asks GL itself; tests put their own
	//! functions here to drive the parsing with chosen strings and limits.
	struct SGLQueries
	{
		const c8* (*getString)(GLenum name);
		void (*getInteger)(GLenum name, GLint* value);
		void (*getFloat)(GLenum name, GLfloat* value);
	};

	//! Replaces the GL queries (null: GL itself again). Process-wide.
	static void setGLQueries(const SGLQueries* queries);
	//! A GL string through the current queries; null when GL has none (no current context).
	static const c8* getGLString(GLenum name);

	//! Multitexturing is always there on OpenGL ES 1.1.
	static const bool MultiTextureExtension = true;

	CCommonGLExtensionHandler();

	//! Reads the version, the extensions and the limits; stencilBuffer is the creation choice.
	void initExtensions(bool stencilBuffer);

	//! Whether extension bit feature (an OpenGLFeatureStrings index) was found.
	bool queryOpenGLFeature(u32 feature) const
	{
		return feature < OPENGL_FEATURE_COUNT && (FeatureAvailable[feature >> 5] & (1u << (feature & 31))) != 0;
	}

	//! The driver features: render to target, multitexture, bilinear filter, mip maps and their
	//! automatic update, and vertex buffer objects always; non-power-of-two textures and
	//! framebuffer objects when their extensions are there; nothing else.
	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const;

	//! The GL version as major x 100 + minor (1.1 gives 102, 1.0 gives 100).
	u32 getGLVersion() const { return Version; }
	bool hasStencilBuffer() const { return StencilBuffer; }
	bool hasMultiSampling() const { return MultiSamplingExtension; }
	bool hasAnisotropicFiltering() const { return AnisotropyExtension; }
	f32 getMaxAnisotropy() const { return MaxAnisotropy; }
	//! Texture units the driver uses (at most 4).
	u32 getMaxTextureUnits() const { return MaxTextureUnits; }
	u32 getMaxLights() const { return MaxLights; }
	u32 getMaxIndices() const { return MaxIndices; }
	u32 getMaxUserClipPlanes() const { return MaxUserClipPlanes; }
	u32 getMaxPaletteMatrices() const { return MaxSupportedPaletteMatrices; }
	u32 getMaxVertexUnits() const { return MaxSupportedVertexUnits; }
	//! Depth and stencil packed in one buffer (for render targets with a depth texture).
	bool hasPackedDepthStencil() const
	{
		return queryOpenGLFeature(IRR_OES_packed_depth_stencil) || queryOpenGLFeature(IRR_EXT_packed_depth_stencil);
	}
	//! Point sprites with replaced texture coordinates.
	bool hasPointSprites() const
	{
		return queryOpenGLFeature(IRR_OES_point_sprite) || queryOpenGLFeature(IRR_ARB_point_sprite);
	}
	//! Compressed PVRTC textures.
	bool hasPVRTC() const { return queryOpenGLFeature(IRR_IMG_texture_compression_pvrtc); }

protected:
	bool StencilBuffer;
	bool MultiSamplingExtension;
	bool AnisotropyExtension;
	u32 MaxTextureUnits;
	u32 MaxLights;
	u32 MaxIndices;
	f32 MaxAnisotropy;
	u32 MaxUserClipPlanes;
	u32 MaxSupportedPaletteMatrices;
	u32 MaxSupportedVertexUnits;
	u32 Version;
	u32 ShaderLanguageVersion;
	//! One bit per extension name, 357 bits in twelve words.
	u32 FeatureAvailable[(OPENGL_FEATURE_COUNT + 31) / 32];

private:
	void parseVersion(const c8* version);
	void parseExtensions(const c8* extensions);
};

} // end namespace video
} // end namespace irr
