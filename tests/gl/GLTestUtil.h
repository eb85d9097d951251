#pragma once

// The GL suites' fixture: the shared GL surface (support/GLSurface.h: the headless window and an
// offscreen framebuffer of the game's kind) with the OpenGL ES driver over it. Also small
// stand-ins: a GL texture of this driver, a recorder for compile mode, and vertex helpers.

#include "CBatchBuffer.h"
#include "COpenGLESDriver.h"
#include "FakeTexture.h"
#include "GLSurface.h"
#include "IMeshBuffer.h"
#include "ITexture.h"
#include "S3DVertex.h"
#include "SIrrCreationParameters.h"
#include "StandardMeshBuffer.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gltest
{

using namespace irr;
using namespace irr::video;

//! The OpenGL ES driver with its per-frame counters and protected state open to the tests.
class TestGLDriver : public COpenGLESDriver
{
public:
	explicit TestGLDriver(const SIrrlichtCreationParameters& params) : COpenGLESDriver(params, 0) {}

	u32 drawCalls() const { return DrawCallCount; }
	u32 drawCalls2D() const { return DrawCall2DCount; }
	//! GL draws of the frame so far, 2D and 3D.
	u32 allDrawCalls() const { return DrawCallCount + DrawCall2DCount; }
	u32 primitives() const { return PrimitivesDrawn; }
	u32 textureBindings() const { return TextureBindingCount; }
	void setStencilBuffer(bool on) { StencilBuffer = on; }
};

//! A real GL texture of this driver: a solid colour of a size, with an optional frame buffer so
//! it can be drawn into. It counts the parameter uploads and render-target switches it sees.
class TestGLTexture : public ITexture, public IGLDriverTexture
{
public:
	TestGLTexture(const c8* name, core::dimension2d<s32> size, SColor color, bool withFramebuffer = false);
	~TestGLTexture() override;

	void* lock(bool) override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES; }
	ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	GLuint getOpenGLTextureName() const override { return Name; }
	void updateParameters() const override;
	void bindRTT() override;
	void unbindRTT() override;

	core::dimension2d<s32> Size;
	GLuint Name = 0;
	GLuint Framebuffer = 0;
	mutable u32 ParameterUploads = 0;
	u32 Binds = 0;
	u32 Unbinds = 0;
};

//! A texture that claims to be of the given driver but has no GL side.
inline mwtest::FakeTexture* NewForeignTexture(E_DRIVER_TYPE type)
{
	return new (EMH_DEFAULT) mwtest::FakeTexture("foreign", core::dimension2d<s32>(4, 4), type);
}


//! Records what compile mode hands to its recorder.
class TestRecorder : public IVideoDriver::ICompileData::IRecorder, public IVideoDriver::ICompileData
{
public:
	explicit TestRecorder(u32 vertexBytes = 8192, u32 indexBytes = 2048) : VertexBytes(vertexBytes), IndexBytes(indexBytes) {}
	~TestRecorder() override;

	s32 openRange(s32 previousRange) override;
	s32 addSubRange(s32 range, u16 firstVertex, u16 endVertex, const u16* firstIndex, const u16* endIndex) override;
	void commitRange(s32 range, scene::IMeshBuffer* batch) override;
	scene::IMeshBuffer* getRangeMeshBuffer(s32 range) override;
	bool hasContent(s32 range) override;
	void getSubRangeVertexStart(s32 range, s32 subRange, u32& firstVertex, u32& second) override;
	void registerMeshBuffer(s32 range, s32 subRange, scene::IMeshBuffer* meshBuffer) override;

	IVideoDriver::ICompileData::IRecorder* getRecorder() override { return this; }
	u32 getVertexBytes() const override { return VertexBytes; }
	u32 getIndexBytes() const override { return IndexBytes; }

	struct SSubRange
	{
		s32 Range;
		u16 FirstVertex;
		u16 EndVertex;
		std::vector<u16> Indices;
	};
	u32 VertexBytes;
	u32 IndexBytes;
	s32 Ranges = 0;
	std::vector<SSubRange> SubRanges;
	std::vector<scene::IMeshBuffer*> Committed; // grabbed
	std::vector<const scene::IMeshBuffer*> Registered;
};

//! A mesh buffer over standard vertices with chosen hints and primitive type; it starts changed
//! once.
class GLMeshBuffer : public mwtest::StandardMeshBuffer
{
public:
	GLMeshBuffer() { ChangedID = 1; }
	//! Sets both mapping hints.
	void SetHint(scene::E_HARDWARE_MAPPING hint) { setHardwareMappingHint(hint, scene::EBT_VERTEX_AND_INDEX); }
};

//! Standard vertices of an axis-aligned rectangle (upper left, upper right, lower left, lower
//! right) in one colour, z 0, normal towards the viewer, texture coordinates over the unit square.
std::vector<S3DVertex> RectVertices(f32 left, f32 top, f32 right, f32 bottom, SColor color);
//! The two triangles of RectVertices, starting at vertex first.
std::vector<u16> RectIndices(u16 first = 0);

//! An unlit material that draws vertex colours with no depth test or culling.
SMaterial FlatMaterial(E_MATERIAL_TYPE type = EMT_SOLID);

//! The shared GL surface of Width x Height and the driver over it (window size Width x Height).
class GLFixture : public mwtest::GLSurfaceTest
{
protected:
	GLFixture(s32 width = 64, s32 height = 64, bool stencil = false) : GLSurfaceTest(width, height, stencil) {}
	void SetUp() override;
	void TearDown() override;

	//! Clears the framebuffer to opaque black with the driver.
	void ClearBlack();

	TestGLDriver* Driver = nullptr;
};

//! The game's own framebuffer: portrait 320 x 480.
class PortraitFixture : public GLFixture
{
protected:
	PortraitFixture() : GLFixture(320, 480) {}
};

//! A GL enum or integer state.
GLint GetInt(GLenum name);
//! The texture-environment value of a unit (the unit stays selected).
GLint TexEnv(u32 unit, GLenum name);

} // namespace gltest
