#pragma once

#include <irrlicht/EHardwareBufferFlags.h>
#include <irrlicht/irrArray.h>
#include <irrlicht/irrMap.h>
#include <irrlicht/irrString.h>

#include "IGPUProgrammingServices.h"
#include "IMeshBuffer.h"
#include "IVideoDriver.h"
#include "SLight.h"

namespace irr
{
namespace io
{
class IFileSystem;
class IWriteFile;
}

namespace video
{
class CFPSCounter;
class CTextureManager;

//! The driver base: everything of IVideoDriver that does not touch the graphics hardware. It
//! keeps the option word, the per-frame counters it hands to the frame counter, the view port
//! and screen size, the material renderer list, the image loaders and writers, the dynamic
//! lights, the hardware-buffer map, fog and ambient settings and the orientation arithmetic,
//! and forwards all texture bookkeeping to its texture manager. On its own it is the null
//! driver; the OpenGL ES driver derives from it.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
	//! A driver over the file system (grabbed) for a screen of the given size.
	CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
	~CNullDriver() override;

	// Frame
	bool beginScene() override;
	bool endScene() override;
	bool swapBuffers(s32 clearFlags) override;
	void clearBuffers(s32 flags) override;
	void setClearColor(const SColor& color) override;
	SColor getClearColor() const override;
	void setClearDepth(f32 depth) override;
	f32 getClearDepth() const override;
	void setClearStencil(s32 stencil) override;
	s32 getClearStencil() const override;
	bool beginScene2D() override;
	bool endScene2D() override;
	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
	void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
	bool checkDriverReset() override;

	// Transforms and materials
	void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
	void setMaterial(const SMaterial& material) override;
	void set2DMaterial(SMaterial& material) override;
	void set2DTexture(const ITexture* texture, bool useAlphaChannel) override;
	void set2DUseVertexAlpha(bool useVertexAlpha) override;

	// Textures
	ITexture* getTexture(const c8* filename) override;
	ITexture* getTexture(const core::stringc& filename) override;
	ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
	ITexture* getTextureByIndex(u32 index) override;
	u32 getTextureCount() const override;
	void renameTexture(ITexture* texture, const c8* newName) override;
	ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
		ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
	ITexture* addTexture(const c8* name, IImage* image) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
		ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
	ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) override;
	void removeTexture(ITexture* texture) override;
	void removeAllTextures() override;
	void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
	void removeAllHardwareBuffers() override;
	void makeColorKeyTexture(ITexture* texture, SColor color) const override;
	void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
	void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;
	bool setRenderTarget(ITexture* texture, s32 clearFlags = 0) override;
	void setViewPort(const core::rect<s32>& area) override;
	ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
		void* data) override;
	const core::rect<s32>& getViewPort() const override;

	// Drawing
	void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType = EVT_STANDARD, scene::E_PRIMITIVE_TYPE pType = scene::EPT_TRIANGLES,
		E_INDEX_TYPE iType = EIT_16BIT, IDriverBinding** binding = 0) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end,
		SColor color = SColor(255, 255, 255, 255)) override;
	void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) override;
	void draw3DBox(const core::aabbox3df& box, SColor color = SColor(255, 255, 255, 255)) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0, SColor color = SColor(255, 255, 255, 255),
		bool useAlphaChannelOfTexture = false) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth = 0,
		const core::rect<s32>* clipRect = 0, SColor color = SColor(255, 255, 255, 255),
		bool useAlphaChannelOfTexture = false) override;
	void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0, const SColor* colors = 0, bool useAlphaChannelOfTexture = false) override;
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) override;
	void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown, SColor colorRightUp,
		SColor colorRightDown, const core::rect<s32>* clip = 0) override;
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
		SColor color = SColor(255, 255, 255, 255)) override;
	void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
		s32 vertexCount = 10) override;
	void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
		const core::rect<s32>* clipRect = 0) override;
	void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
	void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
		SColor rightUpEdge = SColor(0, 0, 0, 0), SColor leftDownEdge = SColor(0, 0, 0, 0),
		SColor rightDownEdge = SColor(0, 0, 0, 0)) override;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
		f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;

	// Queries and counters
	ECOLOR_FORMAT getColorFormat() const override;
	const core::dimension2d<s32>& getScreenSize() const override;
	const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
	s32 getFPS() const override;
	u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
	u32 getDrawCallCount() const override;
	u32 getDrawCall2DCount() const override;
	u32 getTextureBindingCount() const override;

	// Lights
	void deleteAllDynamicLights() override;
	void addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override;
	u32 getDynamicLightCount() const override;
	const SLight* getDynamicLight(u32 idx) const override;

	// Images
	const wchar_t* getName() const override;
	void addExternalImageLoader(IImageLoader* loader) override;
	void addExternalImageWriter(IImageWriter* writer) override;
	u32 getMaximalPrimitiveCount() const override;
	IImage* createImageFromFile(const c8* filename) override;
	IImage* createImageFromFile(io::IReadFile* file) override;
	bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
	IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
		bool ownForeignMemory = false, bool deleteMemory = true) override;
	IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
	IImage* createImage(ECOLOR_FORMAT format, IImage* imageToConvert) override;
	IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
		const core::dimension2d<s32>& size) override;
	void OnResize(const core::dimension2d<s32>& size) override;

	// Material renderers
	s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) override;
	IMaterialRenderer* getMaterialRenderer(u32 idx) override;
	u32 getMaterialRendererCount() const override;
	const c8* getMaterialRendererName(u32 idx) const override;
	void setMaterialRendererName(s32 idx, const c8* name) override;
	io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
	void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

	// Miscellaneous
	const SExposedVideoData& getExposedVideoData() override;
	E_DRIVER_TYPE getDriverType() const override;
	IGPUProgrammingServices* getGPUProgrammingServices() override;
	scene::IMeshManipulator* getMeshManipulator() override;
	IImage* createScreenShot() override;
	ITexture* findTexture(const c8* filename) override;
	bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
	void enableClipPlane(u32 index, bool enable) override;
	core::stringc getVendorInfo() override;
	void setAmbientLight(const SColorf& color) override;
	void setMaxTextureSize(const core::dimension2d<s32>& size) override;
	const core::dimension2d<s32>& getMaxTextureSize() const override;

	// Orientation
	void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override;
	E_ORTHO_ORIENTATION getOrthoOrientation() const override;
	void setOrientation3D(E_ORTHO_ORIENTATION orientation) override;
	E_ORTHO_ORIENTATION getOrientation3D() const override;
	void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
	void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
	void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
	void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;

	// State switches
	void setScissor(const core::rect<s32>& rect) override;
	void resetScissor() override;
	void setColorMask(bool red, bool green, bool blue, bool alpha) override;
	void setDepthRange(f32 zNear, f32 zFar) override;
	const SColorf& getAmbientLight() const override;
	bool getOption(u32 option) const override;
	void setOption(u32 option, bool enabled) override;

	// Compile mode and process buffers
	void beginCompile(ICompileData* data) override;
	void endCompile() override;
	u32 getProcessBuffer(u32 firstVertex, u32 endVertex, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
		S3DVertexComponentArrays* arrays, IDriverBinding** binding, bool allocate) override;
	void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* pointer, u32 firstVertex, u32 stride) override;
	IDriverBinding* createBinding() override;

	//! A hardware buffer kept for a mesh buffer (grabbed by the link): the change counters last
	//! uploaded, the mapping hints, and the frames since the link was last drawn. Drivers derive
	//! their own links with the GL names.
	struct SHWBufferLink
	{
		explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer)
			: MeshBuffer(meshBuffer), ChangedID_Vertex(0), ChangedID_Index(0), LastUsed(0),
			  Mapped_Vertex(scene::EHM_NEVER), Mapped_Index(scene::EHM_NEVER)
		{
			if (MeshBuffer)
				MeshBuffer->grab();
		}

		virtual ~SHWBufferLink()
		{
			if (MeshBuffer)
				MeshBuffer->drop();
		}

		const scene::IMeshBuffer* MeshBuffer;
		u32 ChangedID_Vertex;
		u32 ChangedID_Index;
		//! Frames since the link was last drawn; a link idle for more than 20000 frames goes.
		u32 LastUsed;
		scene::E_HARDWARE_MAPPING Mapped_Vertex;
		scene::E_HARDWARE_MAPPING Mapped_Index;
	};

	//! Sets the texture manager's full-path switch.
	void setTextureFullPathMode(bool fullPath) override;
	//! The hardware buffer of a mesh buffer: the kept link, or a new one when the hints ask for
	//! one; null for null, for buffers whose hints say never, and when none could be made.
	virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
	//! Uploads what changed; false here (no hardware).
	virtual bool updateHardwareBuffer(SHWBufferLink* hwBuffer);
	//! Makes and maps a link; null here (no hardware).
	virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb);
	//! Draws a link; nothing here.
	virtual void drawHardwareBuffer(SHWBufferLink* hwBuffer);
	//! Ages every link by one frame and deletes those idle for more than 20000 frames.
	virtual void updateAllHardwareBuffers();
	//! Removes a link from the map and deletes it; null does nothing.
	virtual void deleteHardwareBuffer(SHWBufferLink* hwBuffer);
	//! True when either mapping hint of the buffer is other than never.
	virtual bool isHardwareBufferRecommend(const scene::IMeshBuffer* mb);

	// Shader materials: not available; each logs and answers -1.
	s32 addShaderMaterial(const c8* vertexShaderProgram = 0, const c8* pixelShaderProgram = 0,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
	s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
	s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName, const c8* pixelShaderProgramFileName,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
	s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName = "main",
		E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1, const c8* pixelShaderProgram = 0,
		const c8* pixelShaderEntryPointName = "main", E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
	s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
		const c8* vertexShaderEntryPointName = "main", E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1,
		const c8* pixelShaderProgramFileName = 0, const c8* pixelShaderEntryPointName = "main",
		E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1, IShaderConstantSetCallBack* callback = 0,
		E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
	s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
		const c8* vertexShaderEntryPointName = "main", E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1,
		io::IReadFile* pixelShaderProgram = 0, const c8* pixelShaderEntryPointName = "main",
		E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1, IShaderConstantSetCallBack* callback = 0,
		E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;

	//! The file system textures and images are read through.
	virtual io::IFileSystem* getFileSystem();
	//! A texture of this driver from an image; null here (the GL driver makes GL textures).
	virtual ITexture* createDeviceDependentTexture(IImage* surface, const c8* name);
	//! A texture of this driver from a native ("BTEX") texture file; null here.
	virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag);

	//! Lists a texture in the texture manager (grabbed); null is ignored.
	void addTexture(ITexture* texture);
	//! Drops every texture of the texture manager.
	void deleteAllTextures();
	//! Drops every material renderer and empties the list.
	void deleteMaterialRenders();
	//! addMaterialRenderer with the built-in name, then drops the caller's reference.
	s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
	//! True when a draw of count primitives is allowed; otherwise logs and answers false.
	bool checkPrimitiveCount(u32 count) const;
	//! Logs "Using renderer: " and the driver's name.
	void printVersion();
	//! The texture manager (owned).
	CTextureManager* getTextureManager() const { return TextureManager; }

	//! Clips a destination rectangle to clipRect and adjusts its texture rectangle and its four
	//! corner colours (upper left, lower left, lower right, upper right; null leaves them) to
	//! match. False, with nothing changed, when nothing remains to draw; touching edges overlap.
	static bool clip(core::rect<s32>& dest, core::rect<f32>& textureRect, const core::rect<s32>& clipRect,
		SColor* colors);

protected:
	//! A registered material type.
	struct SMaterialRenderer
	{
		core::stringc Name;
		IMaterialRenderer* Renderer;
	};

	CTextureManager* TextureManager;
	core::array<IImageLoader*> SurfaceLoader;
	core::array<IImageWriter*> SurfaceWriter;
	core::array<SLight> Lights;
	//! The index of an entry is its material type id.
	core::array<SMaterialRenderer> MaterialRenderers;
	core::map<const scene::IMeshBuffer*, SHWBufferLink*> HWBufferMap;
	io::IFileSystem* FileSystem;
	scene::IMeshManipulator* MeshManipulator;
	core::rect<s32> ViewPort;
	core::dimension2d<s32> ScreenSize;
	core::matrix4 TransformationMatrix;
	//! Fed once per frame by endScene (owned).
	CFPSCounter* FPSCounter;
	//! Per-frame counters, cleared by beginScene; drivers add to them as they draw.
	u32 PrimitivesDrawn;
	u32 DrawCallCount;
	u32 DrawCall2DCount;
	u32 TextureBindingCount;
	//! E_DRIVER_OPTION bits.
	u32 Options;
	f32 FogStart;
	f32 FogEnd;
	f32 FogDensity;
	SColor FogColor;
	bool LinearFog;
	bool PixelFog;
	bool RangeFog;
	SExposedVideoData ExposedData;
	bool FeatureEnabled[EVDF_COUNT];
	core::dimension2d<s32> MaxTextureSize;
	SColorf AmbientLight;
};

//! A null driver with an empty material renderer registered for each built-in material type.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

} // end namespace video
} // end namespace irr
