#pragma once

#include <irrlicht/EPrimitiveTypes.h>
#include <irrlicht/aabbox3d.h>
#include <irrlicht/dimension2d.h>
#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>
#include <irrlicht/matrix4.h>
#include <irrlicht/plane3d.h>
#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>
#include <irrlicht/triangle3d.h>

#include "EDriverFeatures.h"
#include "EDriverTypes.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SColor.h"
#include "SExposedVideoData.h"
#include "SVertexIndex.h"

namespace irr
{
namespace io
{
class IAttributes;
class IReadFile;
} // end namespace io
namespace scene
{
class IMeshBuffer;
class IMeshManipulator;
} // end namespace scene

namespace video
{
class IDriverBinding;
class IGPUProgrammingServices;
class IImage;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;
class ITexture;
class SMaterial;
struct S3DVertexComponentArrays;
struct SLight;

//! The one drawing interface of the program. Everything that draws goes through it: the frame
//! loop brackets a frame with beginScene and endScene, the scene manager and its nodes set
//! transforms and materials and draw mesh buffers, the game's 2D drawing runs between
//! beginScene2D and endScene2D. Small draws are collected in a batch and drawn together when the
//! material changes or the batch must be flushed.
class IVideoDriver : public virtual IReferenceCounted
{
public:
	//! What compile mode records into, supplied by the caller of beginCompile: a recorder and the
	//! sizes of the batch memory to use while compiling.
	class ICompileData
	{
	public:
		//! Receives the batches of compile mode instead of GL.
		class IRecorder
		{
		public:
			virtual ~IRecorder() {}
			//! Opens a range after previousRange (-1 for none); answers the new range index.
			virtual s32 openRange(s32 previousRange) = 0;
			//! Adds the batch vertices firstVertex to endVertex - 1 with the indices from firstIndex
			//! to endIndex to a range; answers a sub-range handle.
			virtual s32 addSubRange(s32 range, u16 firstVertex, u16 endVertex, const u16* firstIndex,
				const u16* endIndex) = 0;
			//! Takes a copy of the batch that holds the range's geometry (grab it to keep it).
			virtual void commitRange(s32 range, scene::IMeshBuffer* batch) = 0;
			//! The committed geometry of a range.
			virtual scene::IMeshBuffer* getRangeMeshBuffer(s32 range) = 0;
			//! Whether anything was added to the range.
			virtual bool hasContent(s32 range) = 0;
			//! Where a sub-range starts in its range's geometry.
			virtual void getSubRangeVertexStart(s32 range, s32 subRange, u32& firstVertex, u32& second) = 0;
			//! Records that a mesh buffer was drawn into a sub-range.
			virtual void registerMeshBuffer(s32 range, s32 subRange, scene::IMeshBuffer* meshBuffer) = 0;
		};

		virtual ~ICompileData() {}
		virtual IRecorder* getRecorder() = 0;
		//! Bytes of vertex memory the batch uses while compiling.
		virtual u32 getVertexBytes() const = 0;
		//! Bytes of index memory the batch uses while compiling.
		virtual u32 getIndexBytes() const = 0;
	};

	// Frame

	//! Starts a frame: clears the per-frame counters. True.
	virtual bool beginScene() = 0;
	//! Ends a frame: draws what is batched, hands the counters to the frame counter, ages the
	//! hardware buffers. True.
	virtual bool endScene() = 0;
	//! Ends the frame on the device; clears the buffers of clearFlags (E_CLEAR_BUFFER_FLAG) after.
	virtual bool swapBuffers(s32 clearFlags) = 0;
	//! Clears the colour (1) and depth (2) buffers with the clear colour and depth.
	virtual void clearBuffers(s32 flags) = 0;
	virtual void setClearColor(const SColor& color) = 0;
	virtual SColor getClearColor() const = 0;
	virtual void setClearDepth(f32 depth) = 0;
	virtual f32 getClearDepth() const = 0;
	virtual void setClearStencil(s32 stencil) = 0;
	virtual s32 getClearStencil() const = 0;
	//! Enters the 2D scene mode: batching on, pixel projection over the render target, 2D material.
	virtual bool beginScene2D() = 0;
	//! Leaves the 2D scene mode and restores the 3D transforms.
	virtual bool endScene2D() = 0;
	//! Whether the driver supports a feature.
	virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
	//! Switches a feature off (flag true) or on again (flag false).
	virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
	//! Whether the device lost its resources and they must be made again; never in this engine.
	virtual bool checkDriverReset() = 0;

	// Transforms and materials

	//! Sets a transformation matrix (view, world, projection or a stage's texture matrix).
	virtual void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) = 0;
	virtual const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const = 0;
	//! Makes a material current for the following draws.
	virtual void setMaterial(const SMaterial& material) = 0;
	//! Adapts a material to 2D drawing (no lighting, depth or culling) in place and makes it current.
	virtual void set2DMaterial(SMaterial& material) = 0;
	//! Sets the texture of 2D drawing and whether its alpha is used.
	virtual void set2DTexture(const ITexture* texture, bool useAlphaChannel) = 0;
	//! Sets whether 2D drawing uses the vertex alpha.
	virtual void set2DUseVertexAlpha(bool useVertexAlpha) = 0;

	// Textures

	//! The texture of a file: the registered one, or loaded and registered on first use; null when
	//! it cannot be loaded. Names compare in lower case.
	virtual ITexture* getTexture(const c8* filename) = 0;
	virtual ITexture* getTexture(const core::stringc& filename) = 0;
	//! The texture of an open file, registered under the file's name; flag is passed to the
	//! native texture loader.
	virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
	//! Texture i of the list sorted by name; null when out of range.
	virtual ITexture* getTextureByIndex(u32 index) = 0;
	virtual u32 getTextureCount() const = 0;
	//! Renames a texture exactly as given (no lower-casing) and keeps the list sorted.
	virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
	//! A new empty texture of a size and format, registered under name; null on failure.
	virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
		ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
	//! A new texture from an image, registered under name; null on failure.
	virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
	//! A new render-target texture, registered (the list holds it); null when none can be made.
	virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
		ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
	//! Deprecated: addRenderTargetTexture with one more reference, the caller's.
	virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) = 0;
	//! Drops a texture from the list (it lives on while others hold it).
	virtual void removeTexture(ITexture* texture) = 0;
	//! Drops every texture from the list.
	virtual void removeAllTextures() = 0;
	//! Deletes the hardware buffer kept for a mesh buffer, if any.
	virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
	virtual void removeAllHardwareBuffers() = 0;
	//! Makes every pixel of the colour transparent (16-bit A1R5G5B5 and 32-bit A8R8G8B8 textures).
	virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
	//! The same with the colour of the pixel at a position.
	virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
	//! Turns a height map into a normal map (height from the colours, kept in the alpha).
	virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;
	//! Draws into a texture from now on (null: the screen again), after clearing clearFlags.
	virtual bool setRenderTarget(ITexture* texture, s32 clearFlags = 0) = 0;
	//! The area of the render target drawn into, clipped to it.
	virtual void setViewPort(const core::rect<s32>& area) = 0;
	//! A texture from pixel data in the device's own format; null when not supported.
	virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
		void* data) = 0;
	virtual const core::rect<s32>& getViewPort() const = 0;

	// Drawing

	//! Draws primitiveCount primitives over the vertices vertexStart to vertexEnd - 1. Small lists
	//! are batched. binding may point at a mesh buffer's binding slot for compile mode.
	virtual void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart,
		u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType = EVT_STANDARD,
		scene::E_PRIMITIVE_TYPE pType = scene::EPT_TRIANGLES, E_INDEX_TYPE iType = EIT_16BIT,
		IDriverBinding** binding = 0) = 0;
	virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end,
		SColor color = SColor(255, 255, 255, 255)) = 0;
	//! The three edges of a triangle.
	virtual void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) = 0;
	//! The twelve edges of a box.
	virtual void draw3DBox(const core::aabbox3df& box, SColor color = SColor(255, 255, 255, 255)) = 0;
	//! The whole texture with its upper left corner at destPos.
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
	//! A part of a texture at destPos, tinted by color.
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
		SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
	//! The indexed parts of a texture side by side from pos, each advancing the position by its
	//! width plus kerningWidth.
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth = 0,
		const core::rect<s32>* clipRect = 0, SColor color = SColor(255, 255, 255, 255),
		bool useAlphaChannelOfTexture = false) = 0;
	//! A part of a texture stretched over destRect, with four corner colours (upper left, lower
	//! left, lower right, upper right) or opaque white when colors is null.
	virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0, const SColor* colors = 0,
		bool useAlphaChannelOfTexture = false) = 0;
	//! A filled rectangle.
	virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) = 0;
	//! A filled rectangle with a colour per corner.
	virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
		SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip = 0) = 0;
	virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
		SColor color = SColor(255, 255, 255, 255)) = 0;
	//! vertexCount chords of a circle (nothing below 2).
	virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
		s32 vertexCount = 10) = 0;
	//! The quad of the current 2D texture's sourceRect over destRect with four corner colours
	//! (upper left, lower left, lower right, upper right), clipped to clipRect when given.
	virtual void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
		const SColor* colors, const core::rect<s32>* clipRect = 0) = 0;
	//! Draws a shadow volume into the stencil buffer (triangles as count vertices).
	virtual void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) = 0;
	//! Fills the stencilled shadow with a colour per screen corner.
	virtual void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
		SColor rightUpEdge = SColor(0, 0, 0, 0), SColor leftDownEdge = SColor(0, 0, 0, 0),
		SColor rightDownEdge = SColor(0, 0, 0, 0)) = 0;
	//! Draws a mesh buffer, through its hardware buffer when it has one.
	virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;
	//! Sets the fog (linear from start to end, else exponential with density).
	virtual void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
		f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) = 0;

	// Queries and counters

	//! The colour format of the frame buffer.
	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual const core::dimension2d<s32>& getScreenSize() const = 0;
	//! The size of the current render target (the screen when none).
	virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
	//! Frames per second of the last full measuring window.
	virtual s32 getFPS() const = 0;
	//! Primitives drawn: mode 0 the last frame, 1 per second on average, any other value in total.
	virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
	//! Draw calls, 2D draw calls and texture bindings of the last frame.
	virtual u32 getDrawCallCount() const = 0;
	virtual u32 getDrawCall2DCount() const = 0;
	virtual u32 getTextureBindingCount() const = 0;

	// Lights

	virtual void deleteAllDynamicLights() = 0;
	virtual void addDynamicLight(const SLight& light) = 0;
	//! How many dynamic lights the hardware can use.
	virtual u32 getMaximalDynamicLightAmount() const = 0;
	virtual u32 getDynamicLightCount() const = 0;
	//! Light i; null when out of range.
	virtual const SLight* getDynamicLight(u32 idx) const = 0;

	// Images

	//! The driver's name (for the OpenGL ES driver the GL version text).
	virtual const wchar_t* getName() const = 0;
	//! Adds an image loader (grabbed; null is ignored); later loaders are asked after earlier ones.
	virtual void addExternalImageLoader(IImageLoader* loader) = 0;
	//! Adds an image writer (grabbed; null is ignored).
	virtual void addExternalImageWriter(IImageWriter* writer) = 0;
	//! The most primitives one draw call may have.
	virtual u32 getMaximalPrimitiveCount() const = 0;
	//! An image from a file through the loaders; null when none could load it.
	virtual IImage* createImageFromFile(const c8* filename) = 0;
	virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
	//! Writes an image with the first writer for the file name's extension that succeeds.
	virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
	//! An image over pixel data: copied, or used in place with ownForeignMemory (and freed with the
	//! image when deleteMemory is true).
	virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
		bool ownForeignMemory = false, bool deleteMemory = true) = 0;
	//! A new empty image.
	virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
	//! A copy of an image converted to another format.
	virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToConvert) = 0;
	//! A copy of an area of an image.
	virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
		const core::dimension2d<s32>& size) = 0;
	//! The screen changed size.
	virtual void OnResize(const core::dimension2d<s32>& size) = 0;

	// Material renderers

	//! Registers a renderer (grabbed) as the next material type; answers its id, -1 for null. A
	//! null name takes the built-in name of the id while there is one.
	virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) = 0;
	//! The renderer of a material type; null when out of range.
	virtual IMaterialRenderer* getMaterialRenderer(u32 idx) = 0;
	virtual u32 getMaterialRendererCount() const = 0;
	//! The name of a material type; null when out of range.
	virtual const c8* getMaterialRendererName(u32 idx) const = 0;
	//! Renames a material type that is not built in.
	virtual void setMaterialRendererName(s32 idx, const c8* name) = 0;
	//! The material as an attribute list (the caller drops it).
	virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
	//! Reads a material back from an attribute list.
	virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;

	// Miscellaneous

	virtual const SExposedVideoData& getExposedVideoData() = 0;
	//! The driver's own type (E_DRIVER_TYPE).
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	//! Shader services; null when there are none.
	virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
	virtual scene::IMeshManipulator* getMeshManipulator() = 0;
	//! The screen as a new image (the caller drops it); null when not possible.
	virtual IImage* createScreenShot() = 0;
	//! The registered texture of a name, without loading anything; null when none.
	virtual ITexture* findTexture(const c8* filename) = 0;
	//! Sets user clip plane index; false when there is no such plane.
	virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
	virtual void enableClipPlane(u32 index, bool enable) = 0;
	//! The GPU maker's name.
	virtual core::stringc getVendorInfo() = 0;
	virtual void setAmbientLight(const SColorf& color) = 0;
	//! Stores the largest texture size wanted; the driver only keeps it for its callers.
	virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
	virtual const core::dimension2d<s32>& getMaxTextureSize() const = 0;

	// Orientation

	//! How 2D drawing is turned onto the screen.
	virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
	virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
	//! How 3D drawing is turned onto the screen (the camera applies it to its matrices).
	virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
	virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;
	//! Adjusts a perspective projection (16 floats) for an orientation so the picture keeps its
	//! proportions after a quarter turn.
	virtual void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
	//! Turns a view matrix (16 floats) for an orientation.
	virtual void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
	//! Moves a point from the screen frame to the internal frame by the 3D orientation.
	virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) = 0;
	//! Moves a point from the internal frame to the screen frame by the 3D orientation.
	virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) = 0;

	// State switches

	//! Limits drawing to a rectangle of the internal frame.
	virtual void setScissor(const core::rect<s32>& rect) = 0;
	virtual void resetScissor() = 0;
	virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
	virtual void setDepthRange(f32 zNear, f32 zFar) = 0;
	virtual const SColorf& getAmbientLight() const = 0;
	//! True when any bit of the option mask is set (E_DRIVER_OPTION).
	virtual bool getOption(u32 option) const = 0;
	//! Switches options on or off; switching on a texture-format option first clears the others.
	virtual void setOption(u32 option, bool enabled) = 0;
	//! Draws what the batch holds; nothing here.
	virtual void flush() {}

	// Compile mode and process buffers

	//! Records batches into the compile data's recorder until endCompile, drawing nothing.
	virtual void beginCompile(ICompileData* data) = 0;
	virtual void endCompile() = 0;
	//! Points the components of arrays into scratch memory for vertices firstVertex to
	//! endVertex - 1 (for one draw, or kept by a binding); answers an E_PROCESS_BUFFER_RESULT.
	virtual u32 getProcessBuffer(u32 firstVertex, u32 endVertex, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
		S3DVertexComponentArrays* arrays, IDriverBinding** binding, bool allocate) = 0;
	//! Gives process-buffer memory back: the block at pointer + firstVertex * stride (temporary),
	//! or the buffer kept by the binding pointer points at (kept).
	virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* pointer, u32 firstVertex, u32 stride) = 0;
	//! A new binding of this driver (the caller owns it); null when the driver makes none.
	virtual IDriverBinding* createBinding() = 0;

	//! Whether getTexture makes names absolute before looking them up (on at first); the game
	//! switches it off at start-up, so a texture is known by the name it is asked for.
	virtual void setTextureFullPathMode(bool fullPath) = 0;

	~IVideoDriver() override {}
};

} // end namespace video
} // end namespace irr
