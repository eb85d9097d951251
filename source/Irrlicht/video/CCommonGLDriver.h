#pragma once

#include <GLES/gl.h>

#include <irrlicht/irrArray.h>
#include <irrlicht/plane3d.h>

#include "CCommonGLExtensionHandler.h"
#include "CNullDriver.h"
#include "IMaterialRendererServices.h"
#include "S3DVertexComponentArrays.h"
#include "SMaterial.h"

#include <string>

namespace irr
{
struct SIrrlichtCreationParameters;

namespace scene
{
class CBatchBuffer;
}

namespace video
{

//! What the GL driver needs of its own textures beyond ITexture: the GL name to bind, the upload
//! of the sampling parameters changed since the last bind, and drawing into the texture. The GL
//! texture class implements it beside ITexture; the driver refuses textures without it.
class IGLDriverTexture
{
public:
	virtual ~IGLDriverTexture() {}
	//! The GL texture name; 0 for a texture that could not be made.
	virtual GLuint getOpenGLTextureName() const = 0;
	//! Sends the dirty sampling parameters to the texture bound on the active unit.
	virtual void updateParameters() const = 0;
	//! Makes the texture the target of the following draws (view port of its size).
	virtual void bindRTT() = 0;
	//! Ends drawing into the texture.
	virtual void unbindRTT() = 0;
};

//! A driver binding that remembers where compile mode put a mesh buffer's geometry.
class IBatchBinding : public IDriverBinding
{
public:
	IBatchBinding() : CompileRecorder(0), CompileRange(-1), CompileSubRange(-1) {}

	IVideoDriver::ICompileData::IRecorder* CompileRecorder;
	s32 CompileRange;
	s32 CompileSubRange;
};

//! A binding that can keep a process buffer: the vertices FirstVertex to EndVertex - 1 of a
//! component mask, laid out with Stride, at Base (where vertex 0 would be). The buffer is given
//! back to the driver when the binding goes; releaseProcessBuffer of the kept type takes a
//! pointer to this base.
template <class TDerived, class TBase>
class SProcessBufferBindingBase : public TBase
{
public:
	explicit SProcessBufferBindingBase(IVideoDriver* driver)
		: Base(0), FirstVertex(0), EndVertex(0), ComponentMask(0), Stride(0), Driver(driver)
	{
	}

	~SProcessBufferBindingBase() override
	{
		// The driver reads the buffer fields through this base, which is all that is left of
		// the binding while it goes.
		if (Base && Driver)
			Driver->releaseProcessBuffer(EPBT_KEPT, this, 0, 0);
	}

	u8* Base;
	u32 FirstVertex;
	u32 EndVertex;
	u32 ComponentMask;
	u32 Stride;
	IVideoDriver* Driver;
};

//! The OpenGL ES 1.1 driver through which every draw passes. Setting a material or a world
//! matrix sends nothing to GL: the material becomes the batch buffer's current material, and
//! the material switch, render states, matrices and client arrays reach GL just before the next
//! GL draw, so consecutive small draws with equal materials become one GL draw. The batch is
//! flushed before everything GL must see in order (a differing material, view or projection
//! matrix, scissor, colour mask, depth range, clearing, render-target switch, the 2D scene mode,
//! a clip plane, a screen shot, an unbatchable draw, the end of the scene).
class CCommonGLDriver : public CNullDriver, public IMaterialRendererServices, public CCommonGLExtensionHandler
{
public:
	//! What GL currently draws for.
	enum E_RENDER_MODE
	{
		ERM_NONE = 0,
		ERM_2D,
		ERM_3D
	};

	//! A hardware buffer of a mesh buffer: GL buffer objects for its vertices and indices.
	struct SHWBufferLink_opengl : public SHWBufferLink
	{
		explicit SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer)
			: SHWBufferLink(meshBuffer), vbo_verticesID(0), vbo_indicesID(0), vbo_verticesSize(0),
			  vbo_indicesSize(0)
		{
		}

		GLuint vbo_verticesID;
		GLuint vbo_indicesID;
		u32 vbo_verticesSize;
		u32 vbo_indicesSize;
	};

	//! The driver's binding: a compiled range or a kept process buffer of a mesh buffer.
	struct SBinding : public SProcessBufferBindingBase<SBinding, IBatchBinding>
	{
		explicit SBinding(CCommonGLDriver* driver) : SProcessBufferBindingBase<SBinding, IBatchBinding>(driver) {}
		E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }
	};

	//! The driver over the creation parameters' window size, presenting finished frames through
	//! their PresentFrame callback; initDriver must run before use.
	CCommonGLDriver(const SIrrlichtCreationParameters& params, io::IFileSystem* io);
	~CCommonGLDriver() override;

	//! Start-up with the GL context current; false (nothing usable) when GL answers nothing.
	bool initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer);

	// Frame
	bool beginScene() override;
	bool endScene() override;
	void clearBuffers(s32 flags) override;
	void setClearColor(const SColor& color) override { ClearColor = color; }
	SColor getClearColor() const override { return ClearColor; }
	void setClearDepth(f32 depth) override { ClearDepth = depth; }
	f32 getClearDepth() const override { return ClearDepth; }
	bool beginScene2D() override;
	bool endScene2D() override;
	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;

	// Transforms and materials
	void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
	void setMaterial(const SMaterial& material) override;
	void set2DMaterial(SMaterial& material) override;
	void set2DTexture(const ITexture* texture, bool useAlphaChannel) override;
	void set2DUseVertexAlpha(bool useVertexAlpha) override;

	// Textures and render targets
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
		ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
	//! A render-target texture (frame buffer object when supported, else a plain texture filled by
	//! copying the colour buffer), listed in the texture list; option 16 is off while it is made.
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1, bool flag2);
	bool setRenderTarget(ITexture* texture, s32 clearFlags = 0) override;
	void setViewPort(const core::rect<s32>& area) override;

	// Drawing
	void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType = EVT_STANDARD, scene::E_PRIMITIVE_TYPE pType = scene::EPT_TRIANGLES,
		E_INDEX_TYPE iType = EIT_16BIT, IDriverBinding** binding = 0) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end,
		SColor color = SColor(255, 255, 255, 255)) override;
	// The base's image-at-a-position, rectangle-list, one-colour rectangle, triangle, box and
	// polygon forms are kept: they draw through the forms below.
	using CNullDriver::draw2DImage;
	using CNullDriver::draw2DRectangle;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0, SColor color = SColor(255, 255, 255, 255),
		bool useAlphaChannelOfTexture = false) override;
	void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0, const SColor* colors = 0, bool useAlphaChannelOfTexture = false) override;
	void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown, SColor colorRightUp,
		SColor colorRightDown, const core::rect<s32>* clip = 0) override;
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
		SColor color = SColor(255, 255, 255, 255)) override;
	void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
		const core::rect<s32>* clipRect = 0) override;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
		f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;

	// Queries
	ECOLOR_FORMAT getColorFormat() const override { return ColorFormat; }
	const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
	void OnResize(const core::dimension2d<s32>& size) override;

	// Lights
	void deleteAllDynamicLights() override;
	void addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override { return MaxLights; }

	const wchar_t* getName() const override { return Name.c_str(); }
	u32 getMaximalPrimitiveCount() const override { return 65535; }

	// Miscellaneous
	E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }
	IGPUProgrammingServices* getGPUProgrammingServices() override;
	IImage* createScreenShot() override;
	bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
	void enableClipPlane(u32 index, bool enable) override;
	core::stringc getVendorInfo() override { return VendorName; }
	void setAmbientLight(const SColorf& color) override;

	// Orientation
	void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override { OrthoOrientation = orientation; }
	E_ORTHO_ORIENTATION getOrthoOrientation() const override { return OrthoOrientation; }
	void setOrientation3D(E_ORTHO_ORIENTATION orientation) override { Orientation3D = orientation; }
	E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation3D; }

	// State switches
	void setScissor(const core::rect<s32>& rect) override;
	void resetScissor() override;
	void setColorMask(bool red, bool green, bool blue, bool alpha) override;
	void setDepthRange(f32 zNear, f32 zFar) override;
	void setOption(u32 option, bool enabled) override;
	//! Draws and empties the batch.
	void flush() override;

	// Compile mode, process buffers and bindings
	void beginCompile(ICompileData* data) override;
	void endCompile() override;
	u32 getProcessBuffer(u32 firstVertex, u32 endVertex, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
		S3DVertexComponentArrays* arrays, IDriverBinding** binding, bool allocate) override;
	void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* pointer, u32 firstVertex, u32 stride) override;
	IDriverBinding* createBinding() override;

	// Hardware buffers
	bool updateHardwareBuffer(SHWBufferLink* hwBuffer) override;
	SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
	void drawHardwareBuffer(SHWBufferLink* hwBuffer) override;
	void deleteHardwareBuffer(SHWBufferLink* hwBuffer) override;

	// Shaders: not available; each logs and answers 0.
	s32 addShaderMaterial(const c8* vertexShaderProgram = 0, const c8* pixelShaderProgram = 0,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
	s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName = "main",
		E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1, const c8* pixelShaderProgram = 0,
		const c8* pixelShaderEntryPointName = "main", E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;

	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override;

	// Added operations, in slot order.

	//! Draws the indexed parts of a texture side by side from pos, stopping at the first part
	//! that is not a proper rectangle.
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, const core::rect<s32>* clipRect,
		SColor color, bool useAlphaChannelOfTexture);
	// Services for the material renderers.
	void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates) override;
	void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
	void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
	bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
	bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;
	IVideoDriver* getVideoDriver() override { return this; }
	//! A render-target texture of the concrete driver's texture class.
	virtual ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
		bool flag2) = 0;
	//! Registers the built-in material renderers in the order of their type ids.
	virtual void createMaterialRenderers() = 0;

	//! Binds a texture on a unit (null unbinds); the unit remembers it, so binding it again only
	//! sends its changed sampling parameters. False for a unit the driver does not have and for a
	//! texture of another driver.
	bool setTexture(u32 stage, const ITexture* texture);
	//! Unbinds every unit from fromStage up; true when all succeeded.
	bool disableTextures(u32 fromStage = 0);
	//! Software texture generation of a stage (the material renderers' switch): mode 0 none,
	//! 1 sphere map, 2 simple sphere map; enable sets or clears the stage's bit.
	void setTextureGeneration(u32 stage, u32 mode, bool enable);
	u32 getTextureGenerationStages() const { return TexGenStages; }
	u32 getTextureGenerationMode(u32 stage) const { return stage < 4 ? TexGenModes[stage] : 0; }
	//! Never reads the GL error state.
	bool testGLError() { return false; }

	//! The batch buffer holding the current material (owned by the driver).
	scene::CBatchBuffer* getBatchBuffer() const { return BatchBuffer; }
	E_RENDER_MODE getCurrentRenderMode() const { return static_cast<E_RENDER_MODE>(CurrentRenderMode); }
	//! The material whose states GL currently holds.
	const SMaterial& getLastMaterial() const { return LastMaterial; }
	//! The current batching limit: lists spanning fewer vertices go into the batch.
	u32 getBatchVertexLimit() const { return BatchVertexLimit; }
	void setBatchVertexLimitSetting(u32 vertices) { BatchVertexLimitSetting = vertices; }
	//! Bytes of the per-frame batch memory taken at beginScene.
	void setBatchMemory(u32 vertexBytes, u32 indexBytes)
	{
		BatchVertexBytes = vertexBytes;
		BatchIndexBytes = indexBytes;
	}

	//! The material switch for 3D drawing, then for 2D drawing (no blend reset, no matrix marking).
	void setRenderStates3DMode();
	void setRenderStates2DMode();
	//! Loads the matrices changed since the last draw into GL (all of them with force).
	void applyMatricesChanges(bool force);

protected:
	//! The start-up sequence.
	bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);

	//! The GL side of a texture of this driver; null for textures of other drivers.
	IGLDriverTexture* getGLTexture(const ITexture* texture) const;
	//! Before GL state is changed directly in 3D mode: the current renderer undoes its state and
	//! every render state is sent again at the next material switch.
	void unsetMaterialForDirectGL();
	//! Enables exactly the client arrays of mask (the position array is always on).
	void setupArrayEnables(u32 mask);

private:
	struct SQuadVertex
	{
		f32 Pos[3];
		f32 TCoords[2];
		SColor Color;
	};

	void setCurrentMaterial(const SMaterial& material);
	void commitAttributeMask();
	void storeMatrix(E_TRANSFORMATION_STATE state, const core::matrix4& mat, bool identity);
	bool appendToBatch(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd, u32 primitiveCount,
		E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, IDriverBinding** binding);
	void drawVertexPrimitiveListInternal(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
		bool fromBufferObject, bool indicesInBufferObject);
	void drawPrimitives(const u16* indices, u32 vertexStart, u32 vertexEnd, u32 count, scene::E_PRIMITIVE_TYPE pType,
		bool indicesInBufferObject);
	u32 setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool fromBufferObject, bool& textureMatrixMode);
	u8* convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType);
	void softTexGen(u32 stages, void* buffers[4], S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd);
	void takeDynamicBatch(u32 vertexBytes, u32 indexBytes);
	void releaseDynamicBatch(u32* vertexBytes, u32* indexBytes);
	bool uploadHardwareBuffer(SHWBufferLink_opengl* link, bool vertices);
	void drawQuads(const core::rect<s32>& dest, const core::rect<f32>& textureRect, const SColor* colors);
	//! The draw record's part (CCommonGLDriverRecord.cpp): the quads, triangles and lines of a list
	//! as the game hands it over, with the current material's texture and matrices.
	void recordPrimitives(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType);
	//! A point of the current transforms on the landscape screen, y down.
	core::vector2df recordedScreenPoint(const core::vector3df& position, const core::matrix4& transform) const;
	//! What takes a position to clip space in 3D mode (projection, view, world).
	core::matrix4 recordedTransform() const;
	//! The blend of the current material, as the draw record names it.
	std::string recordedBlend() const;

	core::stringw Name;
	core::matrix4 Matrices[ETS_COUNT];
	bool MatrixIsIdentity[ETS_COUNT];
	u16 MatrixDirty;
	bool ProjectionOriented;
	core::matrix4 Saved2DMatrices[3];
	s32 CurrentRenderMode;
	E_ORTHO_ORIENTATION OrthoOrientation;
	E_ORTHO_ORIENTATION Orientation3D;
	SColor ClearColor;
	f32 ClearDepth;
	bool ResetRenderStates;
	bool BatchingBefore2D;
	bool FlushingBatch;
	bool AppliedFlushingBatch;
	scene::CBatchBuffer* BatchBuffer;
	u32 BatchVertexLimitSetting;
	u32 BatchVertexLimit;
	SMaterial LastMaterial;
	u32 EnabledArrays;
	ICompileData* CompileData;
	s32 CompileRange;
	s32 CompileSubRange;
	u32 SavedVertexLimit;
	u32 SavedVertexBytes;
	u32 SavedIndexBytes;
	bool SavedBatching;
	u32 BatchVertexBytes;
	u32 BatchIndexBytes;
	ITexture* CurrentRenderTarget;
	const ITexture* CurrentTexture[MATERIAL_MAX_TEXTURES];
	s32 LastSetLight;
	core::array<core::plane3df> UserClipPlanes;
	core::array<bool> UserClipPlaneEnabled;
	core::dimension2d<s32> CurrentRendertargetSize;
	core::stringc VendorName;
	core::matrix4 RTTTextureMatrix;
	bool RTTTextureMatrixIsIdentity;
	SQuadVertex QuadVertices[4];
	S3DVertexComponentArrays QuadArrays;
	u32 TexGenStages;
	u32 TexGenModes[MATERIAL_MAX_TEXTURES];
	ECOLOR_FORMAT ColorFormat;
	S3DVertexComponentArrays ScratchArrays;

protected:
	//! Hands the finished frame to the platform, when it asked for it.
	void presentFrame() const
	{
		if (PresentFrame)
			PresentFrame(PresentContext);
	}

private:
	void (*PresentFrame)(void* context);
	void* PresentContext;
};

} // end namespace video
} // end namespace irr
