#pragma once

// The GL suites' fixture: the shell's headless window with its OpenGL ES 1.1 context (Mesa
// through SDL's offscreen driver), an offscreen framebuffer of a chosen size to draw into and
// read back, and the OpenGL ES driver over it. Also small stand-ins: a GL texture of this driver,
// a recorder for compile mode, and vertex helpers.

#include "CBatchBuffer.h"
#include "COpenGLESDriver.h"
#include "IMeshBuffer.h"
#include "ITexture.h"
#include "S3DVertex.h"
#include "PlatformGLES.h"
#include "SIrrCreationParameters.h"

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
	explicit TestGLDriver(const SIrrlichtCreationParameters& params) : COpenGLESDriver(params, 0, 0) {}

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

//! A texture that claims to be of this driver but has no GL side.
class ForeignTexture : public ITexture
{
public:
	explicit ForeignTexture(E_DRIVER_TYPE type) : ITexture("foreign"), Size(4, 4), Type(type) {}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	E_DRIVER_TYPE getDriverType() const override { return Type; }
	ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}
	core::dimension2d<s32> Size;
	E_DRIVER_TYPE Type;
};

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

//! A mesh buffer over standard vertices with chosen hints and primitive type.
class GLMeshBuffer : public scene::IMeshBuffer
{
public:
	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return Primitive; }
	SMaterial& getMaterial() override { return Material; }
	const SMaterial& getMaterial() const override { return Material; }
	E_VERTEX_TYPE getVertexType() const override { return EVT_STANDARD; }
	const void* getVertices() const override { return Vertices.data(); }
	void* getVertices() override { return Vertices.data(); }
	u32 getVertexCount() const override { return static_cast<u32>(Vertices.size()); }
	E_INDEX_TYPE getIndexType() const override { return EIT_16BIT; }
	const u16* getIndices() const override { return Indices.data(); }
	u16* getIndices() override { return Indices.data(); }
	u32 getIndexCount() const override { return static_cast<u32>(Indices.size()); }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void recalculateBoundingBox() override {}
	const core::vector3df* getPosition(u32 i) const override { return &Vertices[i].Pos; }
	core::vector3df* getPosition(u32 i) override { return &Vertices[i].Pos; }
	const core::vector3df* getNormal(u32 i) const override { return &Vertices[i].Normal; }
	core::vector3df* getNormal(u32 i) override { return &Vertices[i].Normal; }
	const core::vector2df* getTCoords(u32 i, u32) const override { return &Vertices[i].TCoords; }
	core::vector2df* getTCoords(u32 i, u32) override { return &Vertices[i].TCoords; }
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer*) override {}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return Hint; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return Hint; }
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE) override { Hint = hint; }
	void setDirty(scene::E_BUFFER_TYPE) override { ++ChangedID; }
	u32 getChangedID_Vertex() const override { return ChangedID; }
	u32 getChangedID_Index() const override { return ChangedID; }

	std::vector<S3DVertex> Vertices;
	std::vector<u16> Indices;
	SMaterial Material;
	core::aabbox3df Box;
	scene::E_PRIMITIVE_TYPE Primitive = scene::EPT_TRIANGLES;
	scene::E_HARDWARE_MAPPING Hint = scene::EHM_NEVER;
	u32 ChangedID = 1;
};

//! Standard vertices of an axis-aligned rectangle (upper left, upper right, lower left, lower
//! right) in one colour, z 0, normal towards the viewer, texture coordinates over the unit square.
std::vector<S3DVertex> RectVertices(f32 left, f32 top, f32 right, f32 bottom, SColor color);
//! The two triangles of RectVertices, starting at vertex first.
std::vector<u16> RectIndices(u16 first = 0);

//! An unlit material that draws vertex colours with no depth test or culling.
SMaterial FlatMaterial(E_MATERIAL_TYPE type = EMT_SOLID);

//! The headless window, an offscreen framebuffer of Width x Height (colour, depth 24 and
//! stencil 8) bound for drawing, and the driver over it (window size Width x Height).
class GLFixture : public ::testing::Test
{
protected:
	GLFixture(s32 width = 64, s32 height = 64) : Width(width), Height(height) {}
	void SetUp() override;
	void TearDown() override;

	//! The framebuffer pixel at (x, y), y counted down from the top, as 0xRRGGBB.
	u32 Pixel(s32 x, s32 y) const;
	//! The number of pixels of exactly this colour (0xRRGGBB).
	u32 CountPixels(u32 rgb) const;
	//! Clears the framebuffer to opaque black with the driver.
	void ClearBlack();

	s32 Width;
	s32 Height;
	TestGLDriver* Driver = nullptr;
	PlatformFramebuffer Target;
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
