// The GL driver as a whole: start-up, the material path and its render-state cache, texture
// units, transforms, the 2D scene mode and the screen-wide state switches.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "IMaterialRenderer.h"
#include "ITexture.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"
#include "os.h"

#include <GLES/glext.h>

#include <cmath>

namespace irr
{
namespace video
{

namespace
{
// Depth functions by the low three bits of SMaterial::ZBuffer.
const GLenum ZBufferFuncMap[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
	GL_ALWAYS};

// Bits of MatrixDirty.
const u16 DirtyView = 1 << ETS_VIEW;
const u16 DirtyWorld = 1 << ETS_WORLD;
const u16 DirtyProjection = 1 << ETS_PROJECTION;
// Bits 3 to 6, one for each texture matrix. setTransform marks a matrix with 1 << state, so the
// four texture states must keep the values 3 to 6.
const u16 DirtyTextures = 0x78;
// Bits 0 to 6. The flush marker below is bit 7 and stays outside, so it does not count as a matrix
// waiting to be loaded.
const u16 DirtyAllMatrices = 0x7F;
// The GL texture matrices are all identity because the batch was being flushed.
const u16 TexturesIdentityForFlush = 0x80;

void setMaterialColor(GLenum pname, SColor color)
{
	const SColorf c(color);
	const GLfloat values[4] = {c.r, c.g, c.b, c.a};
	// OpenGL ES 1.1 accepts no other face argument here than GL_FRONT_AND_BACK.
	glMaterialfv(GL_FRONT_AND_BACK, pname, values);
}

void setEnabled(GLenum capability, bool enabled)
{
	if (enabled)
		glEnable(capability);
	else
		glDisable(capability);
}

bool flagChanged(const SMaterial& a, const SMaterial& b, u32 flag)
{
	// XOR leaves the bits in which the two differ. flag may combine several bits; a difference in
	// one of them is enough, as with the two culling flags.
	return ((a.Flags ^ b.Flags) & flag) != 0;
}

// The GL form of a 2D texture matrix: scale and rotation in elements 0, 1, 4, 5, translation in
// 8 and 9.
void loadTextureMatrix(const core::matrix4& m)
{
	// GL adds elements 12 and 13 to u and v, so the engine's translation moves there from 8 and 9.
	// With m[8] = 0.25 and no other change, u = 0.5 becomes 0.75.
	const GLfloat values[16] = {m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 1, 0, m[8], m[9], 0, 1};
	glLoadMatrixf(values);
}

// The material type of 2D drawing: "2d_alpha" while either 2D alpha flag is set, else solid.
E_MATERIAL_TYPE materialType2D(const SMaterial& material)
{
	return material.Flags & (EMF_2D_USE_TEXTURE_ALPHA | EMF_2D_USE_VERTEX_ALPHA) ? EMT_2D_ALPHA : EMT_SOLID;
}

// Sets or clears one of the two 2D alpha flags; the material type follows them.
void set2DAlphaFlag(SMaterial& material, u32 flag, bool value)
{
	if (value)
		material.Flags |= flag;
	else
		material.Flags &= ~flag;
	// Flags is written directly here, so the dirty bit has to be set by hand.
	material.DirtyBits |= EMD_STATE;
	material.setMaterialType(materialType2D(material));
}

// The two materials draw alike in one batch: the packed key first, then the fields the key only
// hashes; the diffuse colour counts only while it cannot be written into the vertices.
bool batchEqual(const SMaterial& a, const SMaterial& b)
{
	// Different keys settle the matter cheaply; equal keys prove nothing yet, so the fields are
	// compared too.
	if (a.getSortKey() != b.getSortKey())
		return false;
	if (a.MaterialType != b.MaterialType || a.AmbientColor != b.AmbientColor || a.EmissiveColor != b.EmissiveColor ||
		a.SpecularColor != b.SpecularColor || a.Shininess != b.Shininess || a.Thickness != b.Thickness ||
		a.Flags != b.Flags || a.ZBuffer != b.ZBuffer)
		return false;
	if (!(a.Flags & EMF_DIFFUSE_IS_BATCHABLE) && a.DiffuseColor != b.DiffuseColor)
		return false;
	if (a.MaterialTypeParam != b.MaterialTypeParam || a.MaterialTypeParam2 != b.MaterialTypeParam2 ||
		a.MaterialTypeParam3 != b.MaterialTypeParam3 || a.MaterialTypeParam4 != b.MaterialTypeParam4)
		return false;
	// Textures are compared by address. Texture matrices are not looked at here: the batch applies
	// them to the coordinates as vertices are appended.
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (a.getTexture(i) != b.getTexture(i))
			return false;
	return true;
}
} // namespace

// No GL call is made here. BatchBuffer stays null until genericDriverInit, which is why the
// material setters test it. ResetRenderStates starts true so that the first material switch sends
// its state in full instead of comparing it with LastMaterial.
CCommonGLDriver::CCommonGLDriver(const SIrrlichtCreationParameters& params, io::IFileSystem* io)
	: CNullDriver(io, params.WindowSize), MatrixDirty(0), ProjectionOriented(false), CurrentRenderMode(ERM_NONE),
	  OrthoOrientation(EOO_NONE), Orientation3D(EOO_NONE), ClearColor(0, 0, 0, 0), ClearDepth(1.0f),
	  ResetRenderStates(true), BatchingBefore2D(false), FlushingBatch(false), AppliedFlushingBatch(false),
	  BatchBuffer(0), BatchVertexLimitSetting(16), BatchVertexLimit(16), EnabledArrays(0), CompileData(0),
	  CompileRange(-1), CompileSubRange(-1), SavedVertexLimit(0), SavedVertexBytes(0), SavedIndexBytes(0),
	  SavedBatching(false), BatchVertexBytes(32768), BatchIndexBytes(4096), CurrentRenderTarget(0), LastSetLight(-1),
	  CurrentRendertargetSize(0, 0), RTTTextureMatrixIsIdentity(true), TexGenStages(0), ColorFormat(ECF_R8G8B8),
	  PresentFrame(params.PresentFrame), PresentContext(params.PresentContext)
{
	setDebugName("CCommonGLDriver");
	for (u32 i = 0; i < ETS_COUNT; ++i)
		MatrixIsIdentity[i] = true;
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
	{
		CurrentTexture[i] = 0;
		TexGenModes[i] = 0;
	}
}

CCommonGLDriver::~CCommonGLDriver()
{
	// GL buffer objects go while the context is still there; the base then frees the links.
	removeAllHardwareBuffers();
	if (BatchBuffer)
	{
		// The driver handles the batch's memory, so it is released before the batch itself is
		// dropped.
		releaseDynamicBatch(0, 0);
		BatchBuffer->drop();
		BatchBuffer = 0;
	}
	deleteMaterialRenders();
	// Gives back the references setTexture took for the textures still bound.
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (CurrentTexture[i])
			CurrentTexture[i]->drop();
}

bool CCommonGLDriver::initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer)
{
	return genericDriverInit(screenSize, stencilBuffer);
}

// Brings GL and the driver's cached state to a common starting point. The order matters: the batch
// buffer and the material renderers must exist before the first material switch, and clearing
// comes last.
bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
	// Without a current context GL answers no version; nothing could be drawn then.
	const c8* version = getGLString(GL_VERSION);
	if (!version)
	{
		os::Printer::log("OpenGL|ES driver needs a current OpenGL ES context.", ELL_WARNING);
		return false;
	}
	Name = core::stringw(version);
	printVersion();

	const c8* renderer = getGLString(GL_RENDERER);
	const c8* vendor = getGLString(GL_VENDOR);
	if (renderer && vendor)
	{
		os::Printer::log(renderer, vendor, ELL_INFORMATION);
		VendorName = vendor;
	}

	// Empties the texture cache, so that the first setTexture of a stage binds again instead of
	// trusting an earlier binding.
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
	{
		if (CurrentTexture[i])
			CurrentTexture[i]->drop();
		CurrentTexture[i] = 0;
	}
	initExtensions(stencilBuffer);

	ClearColor = SColor(0, 0, 0, 0);
	ClearDepth = 1.0f;
	glViewport(0, 0, screenSize.Width, screenSize.Height);
	setAmbientLight(SColorf(0.0f, 0.0f, 0.0f, 0.0f));

	glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	glDepthFunc(GL_LEQUAL);
	// Clockwise triangles are front faces, so culling GL_BACK removes the counterclockwise ones.
	glFrontFace(GL_CW);

	UserClipPlanes.clear();
	UserClipPlaneEnabled.clear();
	// One disabled entry for each plane number, so that entry i can stand for GL_CLIP_PLANE0 + i
	// in applyMatricesChanges.
	for (u32 i = 0; i < MaxUserClipPlanes; ++i)
	{
		UserClipPlanes.push_back(core::plane3df(core::vector3df(0.0f, 1.0f, 0.0f), 0.0f));
		UserClipPlaneEnabled.push_back(false);
	}

	// setRenderStates3DMode below takes the current material from this buffer without a null test,
	// so it has to be created first.
	BatchBuffer = new (EMH_DEFAULT) scene::CBatchBuffer(this);
	BatchVertexLimitSetting = 16;
	BatchVertexLimit = 16;
	BatchVertexBytes = 32768;
	BatchIndexBytes = 4096;

	// The 2D quad: float positions and texture coordinates, byte colours, 24 bytes a vertex.
	QuadArrays.Position.Type = EVCT_FLOAT;
	QuadArrays.Position.Data = QuadVertices[0].Pos;
	QuadArrays.Position.Stride = sizeof(SQuadVertex);
	QuadArrays.TexCoord[0].Type = EVCT_FLOAT;
	QuadArrays.TexCoord[0].Data = QuadVertices[0].TCoords;
	QuadArrays.TexCoord[0].Stride = sizeof(SQuadVertex);
	QuadArrays.Color.Type = EVCT_UBYTE;
	QuadArrays.Color.Data = &QuadVertices[0].Color;
	QuadArrays.Color.Stride = sizeof(SQuadVertex);

	// Must come before setRenderStates3DMode: without renderers that call would send no material
	// state, yet still record the material as applied and clear ResetRenderStates.
	createMaterialRenderers();

	glDisable(GL_BLEND);
	glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
	setRenderStates3DMode();
	glAlphaFunc(GL_GREATER, 0.5f);

	setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);

	// Render-target textures are stored upside down: v becomes 1 - v.
	RTTTextureMatrix.makeIdentity();
	// Element 5 negates v and element 9, the translation slot that loadTextureMatrix reads, adds
	// 1: v = 0.25 becomes 0.75.
	RTTTextureMatrix[1] = -0.0f;
	RTTTextureMatrix[4] = -0.0f;
	RTTTextureMatrix[5] = -1.0f;
	RTTTextureMatrix[9] = 1.0f;
	RTTTextureMatrixIsIdentity = false;
	TexGenStages = 0;
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		TexGenModes[i] = 0;

	glEnableClientState(GL_VERTEX_ARRAY);
	// EnabledArrays mirrors GL's client arrays. The new batch has positions only, which matches
	// the one array just enabled.
	EnabledArrays = BatchBuffer->getComponentMask();
	// Model-view is the resting matrix mode: applyMatricesChanges loads that matrix without
	// selecting the mode, and returns to it after the projection and texture matrices.
	glMatrixMode(GL_MODELVIEW);
	clearBuffers(ECBF_COLOR);
	return true;
}

bool CCommonGLDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
	return CCommonGLExtensionHandler::queryFeature(feature);
}

// Materials

void CCommonGLDriver::commitAttributeMask()
{
	// A new mask changes the vertex layout without converting vertices already collected, so a
	// batching driver must have flushed before a material change brings one.
	const u32 mask = BatchBuffer->getMaterialComponentMask();
	if (mask != BatchBuffer->getComponentMask())
		BatchBuffer->commitMaterialChanges(mask);
}

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
	setCurrentMaterial(material);
}

// Makes material the batch's material, then derives from it the vertex layout, the vertex limit
// and the texture matrices, in that order, since each step reads what the one before has set. GL
// states are not sent here; that waits for setRenderStates3DMode or setRenderStates2DMode.
void CCommonGLDriver::setCurrentMaterial(const SMaterial& material)
{
	if (!BatchBuffer)
		return;
	SMaterial& current = BatchBuffer->getMaterial();
	// The flush comes before the copy below, because the collected vertices belong to the material
	// still held in the batch.
	if (getOption(EDO_BATCHING) && !batchEqual(material, current))
		flush();
	// A caller may pass the batch's own material, which then needs no copy.
	if (&material != &current)
		current = material;

	commitAttributeMask();
	// The capacity depends on the stride just laid out. With 240 bytes of memory and 24 bytes a
	// vertex, 10 vertices fit, so a setting of 16 is cut to 10; without memory the limit is 0.
	BatchVertexLimit = core::min_(BatchVertexLimitSetting, BatchBuffer->getVertexCapacity());

	// Texture matrices of the stages the vertices carry coordinates for.
	const u32 units = (BatchBuffer->getComponentMask() >> 4) & 0xF;
	// Bit 4 of the mask is texture unit 0. The loop ends once no higher unit is left: units = 1
	// handles stage 0 only, units = 2 handles stages 0 and 1.
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES && (units >> i); ++i)
	{
		const E_TRANSFORMATION_STATE state = static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + i);
		const ITexture* texture = current.getTexture(i);
		// A matrix of the material's own is set each time. Otherwise identity is set if the stage
		// holds something else, or if a render-target texture is in use: setTransform must then
		// clear the identity flag so that the flip gets loaded. A plain texture on an identity
		// stage marks nothing dirty.
		if (const core::matrix4* m = current.getTextureMatrix(i))
			setTransform(state, *m);
		else if (!MatrixIsIdentity[state])
			setTransform(state, core::IdentityMatrix);
		else if (texture && texture->isRenderTarget())
			setTransform(state, core::IdentityMatrix);
	}
}

// Changes the caller's material in place. One with any of the four 3D flags loses them all and
// gets a 2D type; one without them keeps its type and flags as they are.
void CCommonGLDriver::set2DMaterial(SMaterial& material)
{
	const u32 threeD = EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING;
	if (material.Flags & threeD)
	{
		material.setMaterialType(materialType2D(material));
		material.Flags &= ~static_cast<u32>(EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING | EMF_LIGHTING);
		material.Flags |= EMF_DIFFUSE_IS_BATCHABLE;
		material.DirtyBits |= EMD_STATE | EMD_TYPE_AND_FLAGS;
	}
	// A material that draws alike leaves the batch open, so consecutive 2D draws can still be
	// joined.
	if (BatchBuffer && !batchEqual(material, BatchBuffer->getMaterial()))
	{
		flush();
		setCurrentMaterial(material);
	}
}

// Edits the material inside the batch directly instead of going through setCurrentMaterial.
// Returning early when texture and alpha use are unchanged keeps the collected vertices together.
void CCommonGLDriver::set2DTexture(const ITexture* texture, bool useAlphaChannel)
{
	if (!BatchBuffer)
		return;
	SMaterial& current = BatchBuffer->getMaterial();
	const bool alpha = (current.Flags & EMF_2D_USE_TEXTURE_ALPHA) != 0;
	if (current.getTexture(0) == texture && alpha == useAlphaChannel)
		return;
	// Has to happen before the material is touched, since the waiting vertices were collected for
	// the old texture.
	if (getOption(EDO_BATCHING))
		flush();

	set2DAlphaFlag(current, EMF_2D_USE_TEXTURE_ALPHA, useAlphaChannel);
	current.setTexture(0, const_cast<ITexture*>(texture));
	// Setting or removing the texture can add or remove the coordinates of unit 0 in the vertex
	// layout.
	commitAttributeMask();
}

// Works like set2DTexture: nothing on an unchanged flag, otherwise flush, edit the batch's
// material, lay the vertices out again.
void CCommonGLDriver::set2DUseVertexAlpha(bool useVertexAlpha)
{
	if (!BatchBuffer)
		return;
	SMaterial& current = BatchBuffer->getMaterial();
	if (((current.Flags & EMF_2D_USE_VERTEX_ALPHA) != 0) == useVertexAlpha)
		return;
	if (getOption(EDO_BATCHING))
		flush();

	set2DAlphaFlag(current, EMF_2D_USE_VERTEX_ALPHA, useVertexAlpha);
	commitAttributeMask();
}

// The material switch at draw time

void CCommonGLDriver::setRenderStates3DMode()
{
	// This block runs on a change of mode only; between 3D draws the cached states and matrices
	// stay valid.
	if (CurrentRenderMode != ERM_3D)
	{
		// Leaving 2D (or starting): blending back to its 3D default, every matrix and state anew.
		glDisable(GL_BLEND);
		glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
		MatrixDirty |= DirtyView | DirtyWorld | DirtyProjection;
		ResetRenderStates = true;
	}
	// The material switch itself is shared by both modes, so it runs here for 3D materials too.
	setRenderStates2DMode();
	CurrentRenderMode = ERM_3D;
}

// Compares the batch's material with LastMaterial, the one GL was last set up for, and calls the
// renderers on a difference. A material type without a renderer sends nothing but is still
// recorded.
void CCommonGLDriver::setRenderStates2DMode()
{
	const SMaterial& material = BatchBuffer->getMaterial();
	const u32 count = getMaterialRendererCount();
	const u32 type = static_cast<u32>(material.MaterialType);
	const u32 lastType = static_cast<u32>(LastMaterial.MaterialType);
	if (ResetRenderStates || lastType != type || LastMaterial != material)
	{
		// The old renderer is told to clean up only if the type changes; a renderer that stays
		// gets both materials and can send just the differences.
		if (lastType != type && lastType < count)
			getMaterialRenderer(lastType)->onUnsetMaterial();
		if (type < count)
			getMaterialRenderer(type)->onSetMaterial(material, LastMaterial, ResetRenderStates, this);
		// Copied after onSetMaterial, which needs the previous material for its comparison.
		LastMaterial = material;
		ResetRenderStates = false;
	}
	// Runs on every call, also when the material has not changed.
	if (type < count)
		getMaterialRenderer(type)->onRender(this, EVT_STANDARD);
}

// Prepares for GL calls made outside the material path: the renderer undoes its states, and the
// reset flag makes the next switch send everything instead of trusting the cache. Outside 3D mode
// nothing happens.
void CCommonGLDriver::unsetMaterialForDirectGL()
{
	if (CurrentRenderMode != ERM_3D || !BatchBuffer)
		return;
	const u32 type = static_cast<u32>(BatchBuffer->getMaterial().MaterialType);
	if (type < getMaterialRendererCount())
	{
		getMaterialRenderer(type)->onUnsetMaterial();
		ResetRenderStates = true;
	}
}

// Sends the fixed-function states that differ between the two materials. With resetAllRenderstates
// the comparison is skipped and all groups are sent, which is needed whenever GL may not match
// lastMaterial.
void CCommonGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates)
{
	const bool reset = resetAllRenderstates;
	const bool lighting = (material.Flags & EMF_LIGHTING) != 0;

	// The material colours go whenever lighting is on.
	if (reset || lighting)
	{
		setMaterialColor(GL_AMBIENT, material.AmbientColor);
		// With GL_COLOR_MATERIAL on, lighting takes the diffuse colour from the vertex colours,
		// where the batch has written it. That lets draws that differ in diffuse colour share one
		// batch.
		if (material.Flags & EMF_DIFFUSE_IS_BATCHABLE)
			glEnable(GL_COLOR_MATERIAL);
		else
		{
			// Colour material off first: while it is on, GL ignores the diffuse colour sent.
			glDisable(GL_COLOR_MATERIAL);
			setMaterialColor(GL_DIFFUSE, material.DiffuseColor);
		}
		glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
		if (material.Shininess != 0.0f)
			setMaterialColor(GL_SPECULAR, material.SpecularColor);
		setMaterialColor(GL_EMISSION, material.EmissiveColor);
	}

	if (reset || flagChanged(material, lastMaterial, EMF_GOURAUD_SHADING))
		glShadeModel(material.Flags & EMF_GOURAUD_SHADING ? GL_SMOOTH : GL_FLAT);

	if (reset || flagChanged(material, lastMaterial, EMF_LIGHTING))
		setEnabled(GL_LIGHTING, lighting);

	if (reset || flagChanged(material, lastMaterial, EMF_ZBUFFER))
		setEnabled(GL_DEPTH_TEST, (material.Flags & EMF_ZBUFFER) != 0);
	// Only the low three bits select a function, so a difference in higher bits sends nothing. A
	// ZBuffer of 3 gives GL_LEQUAL.
	if (reset || ((material.ZBuffer ^ lastMaterial.ZBuffer) & 7))
		glDepthFunc(ZBufferFuncMap[material.ZBuffer & 7]);

	// Transparent materials write no depth unless option 64 asks for it.
	IMaterialRenderer* renderer = getMaterialRenderer(static_cast<u32>(material.MaterialType));
	const bool transparent = renderer && renderer->isTransparent() && !getOption(EDO_ZWRITE_ON_TRANSPARENT);
	// Sent without a comparison, because the result also depends on the renderer and on a driver
	// option, which the two materials do not show.
	glDepthMask((material.Flags & EMF_ZWRITE_ENABLE) && !transparent ? GL_TRUE : GL_FALSE);

	if (reset || flagChanged(material, lastMaterial, EMF_FRONT_FACE_CULLING | EMF_BACK_FACE_CULLING))
	{
		// With both culling flags set no triangle is drawn, whichever way it faces.
		if (material.Flags & EMF_FRONT_FACE_CULLING)
		{
			glCullFace(material.Flags & EMF_BACK_FACE_CULLING ? GL_FRONT_AND_BACK : GL_FRONT);
			glEnable(GL_CULL_FACE);
		}
		else if (material.Flags & EMF_BACK_FACE_CULLING)
		{
			glCullFace(GL_BACK);
			glEnable(GL_CULL_FACE);
		}
		else
			glDisable(GL_CULL_FACE);
	}

	if (reset || flagChanged(material, lastMaterial, EMF_FOG_ENABLE))
		setEnabled(GL_FOG, (material.Flags & EMF_FOG_ENABLE) != 0);
	if (reset || flagChanged(material, lastMaterial, EMF_NORMALIZE_NORMALS))
		setEnabled(GL_NORMALIZE, (material.Flags & EMF_NORMALIZE_NORMALS) != 0);

	if (reset || material.Thickness != lastMaterial.Thickness)
	{
		glPointSize(material.Thickness);
		glLineWidth(material.Thickness);
	}

	// setTexture and applyMatricesChanges leave the unit they touched last active, so unit 0 is
	// selected again here.
	glActiveTexture(GL_TEXTURE0);
}

// Texture units

IGLDriverTexture* CCommonGLDriver::getGLTexture(const ITexture* texture) const
{
	// The driver type is checked before the cast; null means that there is no texture or that it
	// belongs to another driver.
	if (!texture || texture->getDriverType() != getDriverType())
		return 0;
	return dynamic_cast<IGLDriverTexture*>(const_cast<ITexture*>(texture));
}

// Binds texture to a stage, or switches the stage off for null, and skips the GL calls when
// CurrentTexture already has it. Answers false for a stage past MaxTextureUnits and for a foreign
// texture.
bool CCommonGLDriver::setTexture(u32 stage, const ITexture* texture)
{
	if (stage >= MaxTextureUnits)
		return false;

	// Remembers whether this stage's unit is already active, so that the parameter update below
	// does not select it twice.
	bool selected = false;
	if (CurrentTexture[stage] == texture)
	{
		// A bound texture that has not changed still goes on to the parameter check below; only an
		// empty stage is finished here.
		if (!texture)
			return true;
	}
	else
	{
		glActiveTexture(GL_TEXTURE0 + stage);
		selected = true;
		// A unit holds its texture: a texture freed while bound could otherwise be followed by
		// a new one at the same address, which the cache would take for the bound one.
		if (texture)
			texture->grab();
		if (CurrentTexture[stage])
			CurrentTexture[stage]->drop();
		CurrentTexture[stage] = texture;
		if (!texture)
		{
			glDisable(GL_TEXTURE_2D);
			return true;
		}
		IGLDriverTexture* gl = getGLTexture(texture);
		if (!gl)
		{
			// Undoes the entry and the reference taken above, so the stage counts as empty and
			// agrees with the disabled unit.
			CurrentTexture[stage] = 0;
			texture->drop();
			glDisable(GL_TEXTURE_2D);
			os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
			return false;
		}
		++TextureBindingCount;
		glEnable(GL_TEXTURE_2D);
		// GL keeps the LOD bias with the texture unit, not with the texture, so it has to be sent
		// at each new binding.
		glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, texture->getLODBias());
		glBindTexture(GL_TEXTURE_2D, gl->getOpenGLTextureName());
	}

	// Parameters go to the texture bound to the active unit, so this waits until binding is done.
	if (texture->getDirtyParameters())
	{
		if (!selected)
			glActiveTexture(GL_TEXTURE0 + stage);
		if (IGLDriverTexture* gl = getGLTexture(texture))
			gl->updateParameters();
	}
	return true;
}

bool CCommonGLDriver::disableTextures(u32 fromStage)
{
	bool ok = true;
	// &= has no short cut, so setTexture runs for each stage. With fromStage at or past
	// MaxTextureUnits nothing happens and the answer is true.
	for (u32 i = fromStage; i < MaxTextureUnits; ++i)
		ok &= setTexture(i, 0);
	return ok;
}

void CCommonGLDriver::setTextureGeneration(u32 stage, u32 mode, bool enable)
{
	if (stage >= MATERIAL_MAX_TEXTURES)
		return;
	// Only recorded here, no GL call is made. The mode is stored even when generation is switched
	// off; bit stage of TexGenStages tells whether it is on, so stage 2 is the value 4.
	TexGenModes[stage] = mode;
	if (enable)
		TexGenStages |= 1u << stage;
	else
		TexGenStages &= ~(1u << stage);
}

// Transforms

void CCommonGLDriver::storeMatrix(E_TRANSFORMATION_STATE state, const core::matrix4& mat, bool identity)
{
	// The caller decides the identity flag, because it may differ from what the matrix itself
	// says, as for render-target textures.
	Matrices[state] = mat;
	MatrixIsIdentity[state] = identity;
}

// Stores the matrix and marks it; GL gets it in applyMatricesChanges. View and projection flush
// first, since collected vertices still need the old ones when drawn. World and texture matrices
// need no flush: they are applied to vertices as these are appended.
void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
	switch (state)
	{
	case ETS_VIEW:
		flush();
		storeMatrix(state, mat, mat.isIdentity());
		MatrixDirty |= DirtyView;
		break;
	case ETS_WORLD:
		// In 2D mode batched vertices take the world matrix when they are appended.
		storeMatrix(state, mat, mat.isIdentity());
		if (CurrentRenderMode != ERM_2D)
			MatrixDirty |= DirtyWorld;
		break;
	case ETS_PROJECTION:
		flush();
		storeMatrix(state, mat, false);
		// A fresh matrix has not been turned yet, so applyMatricesChanges may apply the 2D
		// orientation to it once.
		ProjectionOriented = false;
		MatrixDirty |= DirtyProjection;
		break;
	case ETS_TEXTURE_0:
	case ETS_TEXTURE_1:
	case ETS_TEXTURE_2:
	case ETS_TEXTURE_3:
	{
		// A render-target texture always needs its flip, so its matrix never counts as identity.
		const u32 unit = state - ETS_TEXTURE_0;
		// The texture is read from the batch's material, so a new material has to be in place
		// before its texture matrices are set, as setCurrentMaterial does.
		const ITexture* texture = BatchBuffer ? BatchBuffer->getMaterial().getTexture(unit) : 0;
		storeMatrix(state, mat, mat.isIdentity() && !(texture && texture->isRenderTarget()));
		MatrixDirty |= 1 << state;
		break;
	}
	default:
		break;
	}
}

const core::matrix4& CCommonGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
	// Projection may come back changed: in an oriented 2D scene applyMatricesChanges turns the
	// stored matrix itself.
	return static_cast<u32>(state) < ETS_COUNT ? Matrices[state] : CNullDriver::getTransform(state);
}

// Loads the marked matrices into GL in the order model-view, projection, textures, and clears
// their marks. A flush uses the view matrix alone and identity texture matrices, as its vertices
// are already transformed; other draws use the full set. force loads them regardless of the marks.
void CCommonGLDriver::applyMatricesChanges(bool force)
{
	// Entering or leaving a flush changes what model-view must hold even if no matrix was set. On
	// leaving, an identity world needs no reload, because view alone is then already the right
	// product.
	if (FlushingBatch != AppliedFlushingBatch)
	{
		if (FlushingBatch)
			MatrixDirty |= DirtyView;
		else if (!MatrixIsIdentity[ETS_WORLD])
			MatrixDirty |= DirtyView | DirtyWorld;
		AppliedFlushingBatch = FlushingBatch;
	}
	if (!force && !(MatrixDirty & DirtyAllMatrices))
		return;

	// During a flush a changed world matrix does not cause a load; its mark stays for a later
	// draw.
	if (force || (MatrixDirty & DirtyView) || ((MatrixDirty & DirtyWorld) && !FlushingBatch))
	{
		const core::matrix4& view = Matrices[ETS_VIEW];
		const core::matrix4& world = Matrices[ETS_WORLD];
		// Batched vertices already carry their world transform.
		if (FlushingBatch || MatrixIsIdentity[ETS_WORLD])
			glLoadMatrixf(view.pointer());
		else if (MatrixIsIdentity[ETS_VIEW])
			glLoadMatrixf(world.pointer());
		else
			glLoadMatrixf((view * world).pointer());
		MatrixDirty &= ~(DirtyView | DirtyWorld);

		// Clip planes are taken in the model-view space of the moment they are given.
		for (u32 i = 0; i < UserClipPlanes.size(); ++i)
			if (UserClipPlaneEnabled[i])
			{
				const core::plane3df& p = UserClipPlanes[i];
				const GLfloat equation[4] = {p.Normal.X, p.Normal.Y, p.Normal.Z, p.D};
				glClipPlanef(GL_CLIP_PLANE0 + i, equation);
			}
	}

	if (force || (MatrixDirty & DirtyProjection))
	{
		core::matrix4& projection = Matrices[ETS_PROJECTION];
		// The turn is multiplied into the stored matrix, so ProjectionOriented keeps a later
		// forced load from turning it a second time.
		if (CurrentRenderMode == ERM_2D && OrthoOrientation != EOO_NONE && !ProjectionOriented)
		{
			// Turn the 2D picture onto the framebuffer: the logical frame is rotated about z and
			// moved back into the render target before the pixel projection acts.
			const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
			const f32 w = static_cast<f32>(size.Width);
			const f32 h = static_cast<f32>(size.Height);
			f32 angle;
			core::vector3df t;
			switch (OrthoOrientation)
			{
			case EOO_ROT90:
				// On a 320 by 480 target this gives x' = y and y' = 480 - x: logical (0, 0) lands
				// at (0, 480), the lower left corner, and (480, 0) at the upper left.
				angle = -core::PI / 2.0f;
				t.set(0.0f, h, 0.0f);
				break;
			case EOO_ROT180:
				angle = core::PI;
				t.set(w, h, 0.0f);
				break;
			default:
				// Here x' = w - y and y' = x, so on the same 320 by 480 target logical (0, 0)
				// lands at (320, 0), the upper right corner.
				angle = core::PI / 2.0f;
				t.set(w, 0.0f, 0.0f);
				break;
			}
			core::matrix4 r;
			const f32 c = static_cast<f32>(std::cos(static_cast<double>(angle)));
			const f32 s = static_cast<f32>(std::sin(static_cast<double>(angle)));
			r[0] = c;
			r[1] = s;
			r[4] = -s;
			r[5] = c;
			r[10] = 1.0f;
			r[12] = t.X;
			r[13] = t.Y;
			r[14] = t.Z;
			// Replaces the translation, so the 3/8 pixel shift from beginScene2D is gone and pixel
			// (0, 0) maps exactly to (-1, 1).
			projection[12] = -1.0f;
			projection[13] = 1.0f;
			projection[14] = 0.0f;
			// The right-hand matrix acts first, so points are turned in pixels and projected
			// afterwards.
			projection = projection * r;
			MatrixIsIdentity[ETS_PROJECTION] = false;
			ProjectionOriented = true;
		}
		glMatrixMode(GL_PROJECTION);
		glLoadMatrixf(projection.pointer());
		glMatrixMode(GL_MODELVIEW);
		MatrixDirty &= ~DirtyProjection;
	}

	if (FlushingBatch)
	{
		// The batch carries its texture transforms in its coordinates.
		if (!force && (MatrixDirty & TexturesIdentityForFlush))
			return;
		glMatrixMode(GL_TEXTURE);
		for (u32 i = 0; i < MaxTextureUnits; ++i)
		{
			glActiveTexture(GL_TEXTURE0 + i);
			glLoadIdentity();
		}
		MatrixDirty |= TexturesIdentityForFlush;
		// These marks can go, because the marker just set makes the code below mark all four again
		// when it is reached outside a flush.
		MatrixDirty &= ~DirtyTextures;
		glMatrixMode(GL_MODELVIEW);
		return;
	}

	if (force || (MatrixDirty & TexturesIdentityForFlush))
	{
		MatrixDirty |= DirtyTextures;
		MatrixDirty &= ~TexturesIdentityForFlush;
	}
	if (!(MatrixDirty & DirtyTextures))
		return;
	glMatrixMode(GL_TEXTURE);
	for (u32 i = 0; i < MaxTextureUnits; ++i)
	{
		const E_TRANSFORMATION_STATE state = static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + i);
		if (!(MatrixDirty & (1 << state)))
			continue;
		glActiveTexture(GL_TEXTURE0 + i);
		if (MatrixIsIdentity[state])
			glLoadIdentity();
		else
		{
			const ITexture* texture = BatchBuffer ? BatchBuffer->getMaterial().getTexture(i) : 0;
			if (!(texture && texture->isRenderTarget()) || RTTTextureMatrixIsIdentity)
				loadTextureMatrix(Matrices[state]);
			else
				loadTextureMatrix(Matrices[state] * RTTTextureMatrix);
		}
		MatrixDirty &= ~(1 << state);
	}
	glMatrixMode(GL_MODELVIEW);
	// Also clears the marks of stages past MaxTextureUnits, which the loop never reaches; left
	// standing, they would bring later calls here for nothing.
	MatrixDirty &= ~DirtyTextures;
}

// The 2D scene mode

bool CCommonGLDriver::beginScene2D()
{
	// Draws what is waiting while the old matrices and render mode are still in place.
	flush();
	// endScene2D switches batching off again only if it was off here. There is one slot for this
	// and one set of saved matrices, so 2D scenes cannot be nested.
	BatchingBefore2D = getOption(EDO_BATCHING);
	if (!BatchingBefore2D)
		CNullDriver::setOption(EDO_BATCHING, true);

	Saved2DMatrices[0] = Matrices[ETS_PROJECTION];
	Saved2DMatrices[1] = Matrices[ETS_WORLD];
	Saved2DMatrices[2] = Matrices[ETS_VIEW];

	setTransform(ETS_VIEW, core::IdentityMatrix);
	setTransform(ETS_WORLD, core::IdentityMatrix);
	setTransform(ETS_TEXTURE_0, core::IdentityMatrix);
	setTransform(ETS_TEXTURE_1, core::IdentityMatrix);

	// Must be set before the projection is loaded, since applyMatricesChanges turns it only in 2D
	// mode.
	CurrentRenderMode = ERM_2D;

	// The 2D base material: unlit, smooth, no depth or culling, white.
	SMaterial material;
	material.SortKey = 1;
	material.MaterialType = EMT_SOLID;
	// set2DMaterial below takes EMF_ZWRITE_ENABLE out again, so the states sent after it have
	// depth writes off.
	material.Flags = EMF_GOURAUD_SHADING | EMF_DIFFUSE_IS_BATCHABLE | EMF_ZWRITE_ENABLE;
	material.ZBuffer = 3;
	material.AmbientColor = SColor(255, 255, 255, 255);
	material.SpecularColor = SColor(255, 255, 255, 255);
	material.DiffuseColor = SColor(255, 255, 255, 255);
	material.EmissiveColor = SColor(0, 0, 0, 0);
	material.Shininess = 0.0f;
	material.Thickness = 1.0f;
	material.DirtyBits = 253;
	set2DMaterial(material);
	// Sent in full, because the 3D states GL holds at this point are not to be relied on.
	setBasicRenderStates(material, LastMaterial, true);

	// Pixels of the render target, y down, shifted by 3/8 of a pixel.
	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	const f32 w = static_cast<f32>(size.Width);
	const f32 h = static_cast<f32>(size.Height);
	core::matrix4 projection(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		projection[i] = 0.0f;
	// For a 320 by 480 target x' = (x + 0.375) / 160 - 1 and y' = 1 - (y + 0.375) / 240, so x runs
	// from about -1 to 1 and y from about 1 down to -1. Depth z becomes 0.5 z + 0.5.
	projection[0] = 2.0f / w;
	projection[5] = 2.0f / (0.0f - h);
	projection[10] = 0.5f;
	projection[12] = -(w + 0.0f) / w + (2.0f / w) * 0.375f;
	projection[13] = -(h + 0.0f) / (0.0f - h) + (2.0f / (0.0f - h)) * 0.375f;
	projection[14] = 0.5f;
	projection[15] = 1.0f;
	setTransform(ETS_PROJECTION, projection);
	return true;
}

bool CCommonGLDriver::endScene2D()
{
	// The last 2D vertices need the 2D matrices and mode, so they are drawn before anything is
	// restored.
	flush();
	if (!BatchingBefore2D)
		CNullDriver::setOption(EDO_BATCHING, false);
	// With the mode set here, setRenderStates3DMode will see no change of mode and ask for no
	// reset, so the reset is requested by hand. It also makes setTransform mark the world matrix
	// dirty again.
	CurrentRenderMode = ERM_3D;
	ResetRenderStates = true;
	setTransform(ETS_WORLD, Saved2DMatrices[1]);
	setTransform(ETS_VIEW, Saved2DMatrices[2]);
	setTransform(ETS_PROJECTION, Saved2DMatrices[0]);
	return true;
}

// Screen-wide state

void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
	core::rect<s32> vp = area;
	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	vp.clipAgainst(core::rect<s32>(0, 0, size.Width, size.Height));
	// GL counts y from the bottom edge. On a 320 by 480 target the area (10, 20) to (110, 220)
	// becomes x 10, y 260, 100 by 200. An area that is empty after clipping leaves GL's viewport
	// alone, but is still stored.
	if (vp.getWidth() > 0 && vp.getHeight() > 0)
		glViewport(vp.UpperLeftCorner.X, size.Height - vp.LowerRightCorner.Y, vp.getWidth(), vp.getHeight());
	ViewPort = vp;
}

void CCommonGLDriver::setScissor(const core::rect<s32>& rect)
{
	// Vertices collected so far must not be cut by the new rectangle.
	flush();
	glEnable(GL_SCISSOR_TEST);
	const s32 x0 = rect.UpperLeftCorner.X;
	const s32 y0 = rect.UpperLeftCorner.Y;
	const s32 x1 = rect.LowerRightCorner.X;
	const s32 y1 = rect.LowerRightCorner.Y;
	const s32 w = x1 - x0;
	const s32 h = y1 - y0;
	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	switch (Orientation3D)
	{
	case EOO_ROT90:
		// Logical x runs up the framebuffer here, so the axes and the two sizes change places:
		// (10, 20) to (110, 220) gives x 20, y 10, 200 by 100.
		glScissor(y0, x0, h, w);
		break;
	case EOO_ROT180:
		// Both axes are reversed; the vertical reversal cancels GL's bottom-up counting, so y0 is
		// used as it is.
		glScissor(size.Width - x1, y0, w, h);
		break;
	case EOO_ROT270:
		// On a 320 by 480 target (10, 20) to (110, 220) gives x 100, y 370, 200 by 100.
		glScissor(size.Width - y1, size.Height - x1, h, w);
		break;
	default:
		glScissor(x0, size.Height - y1, w, h);
		break;
	}
}

void CCommonGLDriver::resetScissor()
{
	glDisable(GL_SCISSOR_TEST);
}

void CCommonGLDriver::setColorMask(bool red, bool green, bool blue, bool alpha)
{
	// Collected vertices still belong to the old mask, so they are drawn first.
	flush();
	glColorMask(red, green, blue, alpha);
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
	// As with the colour mask, waiting vertices are drawn with the old range.
	flush();
	glDepthRangef(zNear, zFar);
}

void CCommonGLDriver::clearBuffers(s32 flags)
{
	// Waiting vertices were issued before the clear and must reach GL before it, or they would
	// show up on the cleared target.
	flush();
	GLbitfield mask = 0;
	if (flags & ECBF_COLOR)
	{
		const SColorf c(ClearColor);
		glClearColor(c.r, c.g, c.b, c.a);
		mask |= GL_COLOR_BUFFER_BIT;
	}
	if (flags & ECBF_DEPTH)
	{
		// Clearing needs depth writes; the state cache is told so.
		glDepthMask(GL_TRUE);
		if (!(LastMaterial.Flags & EMF_ZWRITE_ENABLE))
		{
			// A current material without depth writes now differs from LastMaterial, so the next
			// material switch runs and turns the mask off again.
			LastMaterial.Flags |= EMF_ZWRITE_ENABLE;
			LastMaterial.DirtyBits |= EMD_STATE;
		}
		glClearDepthf(ClearDepth);
		mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (mask)
		glClear(mask);
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
	CNullDriver::OnResize(size);
	glViewport(0, 0, size.Width, size.Height);
}

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
	// A width of 0 means that no render target size is set. The 2D projection, viewport and
	// scissor all take their size from here.
	return CurrentRendertargetSize.Width != 0 ? CurrentRendertargetSize : ScreenSize;
}

// Shaders are not available on OpenGL ES 1.1

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
	os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
	E_PIXEL_SHADER_TYPE psCompileTarget, IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	s32 userData)
{
	os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

void CCommonGLDriver::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

void CCommonGLDriver::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setVertexShaderConstant(const c8* name, const f32* floats, s32 count)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

bool CCommonGLDriver::setPixelShaderConstant(const c8* name, const f32* floats, s32 count)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

ITexture* CCommonGLDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	// The file is neither read nor dropped; it stays with the caller.
	return 0;
}

} // end namespace video
} // end namespace irr
