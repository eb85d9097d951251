/*
 * Supplies the OpenGL ES 1 parts that the common GL driver leaves to its subclass: texture
 * creation, the table of material renderers, the end-of-frame swap and the two stencil shadow
 * draws. A shadow takes two steps that share the stencil buffer: drawStencilShadowVolume counts
 * volume faces into it without touching colour or depth, then drawStencilShadow blends a colour
 * wherever a count is left. Both do nothing without a stencil buffer, and both bracket their GL
 * changes with one save and restore helper. The factory function at the end builds the driver and
 * hands it out only once its initialisation has succeeded.
 */
#include "COpenGLESDriver.h"

#include "CCommonGLMaterialRenderer.h"
#include "COpenGLESTexture.h"
#include "SIrrCreationParameters.h"
#include "irrAlloc.h"

namespace irr
{
namespace video
{

namespace
{
// GL state a stencil-shadow draw changes, read back before and restored after.
struct SSavedStencilState
{
	GLboolean Lighting, Fog, StencilTest, CullFace, PolygonOffsetFill, Blend;
	GLboolean DepthMask;
	GLboolean ColorMask[4];
	GLint DepthFunc;
	GLint StencilFunc, StencilRef, StencilValueMask;
	GLint StencilFail, StencilPassDepthFail, StencilPassDepthPass;
	GLint CullFaceMode, ShadeModel, FrontFace, BlendSrc, BlendDst;

	// Has to run before the first state change of a draw: restore writes back whatever the fields
	// hold, and they have no values until this has filled them.
	void save()
	{
		Lighting = glIsEnabled(GL_LIGHTING);
		Fog = glIsEnabled(GL_FOG);
		StencilTest = glIsEnabled(GL_STENCIL_TEST);
		CullFace = glIsEnabled(GL_CULL_FACE);
		PolygonOffsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
		Blend = glIsEnabled(GL_BLEND);
		glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask);
		// This query writes four values, red, green, blue and alpha, hence the array.
		glGetBooleanv(GL_COLOR_WRITEMASK, ColorMask);
		glGetIntegerv(GL_DEPTH_FUNC, &DepthFunc);
		glGetIntegerv(GL_STENCIL_FUNC, &StencilFunc);
		glGetIntegerv(GL_STENCIL_REF, &StencilRef);
		glGetIntegerv(GL_STENCIL_VALUE_MASK, &StencilValueMask);
		glGetIntegerv(GL_STENCIL_FAIL, &StencilFail);
		glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilPassDepthFail);
		glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilPassDepthPass);
		glGetIntegerv(GL_CULL_FACE_MODE, &CullFaceMode);
		glGetIntegerv(GL_SHADE_MODEL, &ShadeModel);
		glGetIntegerv(GL_FRONT_FACE, &FrontFace);
		glGetIntegerv(GL_BLEND_SRC, &BlendSrc);
		glGetIntegerv(GL_BLEND_DST, &BlendDst);
	}

	static void enable(GLenum capability, GLboolean on)
	{
		if (on)
			glEnable(capability);
		else
			glDisable(capability);
	}

	void restore() const
	{
		enable(GL_LIGHTING, Lighting);
		enable(GL_FOG, Fog);
		enable(GL_STENCIL_TEST, StencilTest);
		enable(GL_CULL_FACE, CullFace);
		enable(GL_POLYGON_OFFSET_FILL, PolygonOffsetFill);
		enable(GL_BLEND, Blend);
		glDepthMask(DepthMask);
		glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
		glDepthFunc(static_cast<GLenum>(DepthFunc));
		glStencilFunc(static_cast<GLenum>(StencilFunc), StencilRef, static_cast<GLuint>(StencilValueMask));
		glStencilOp(static_cast<GLenum>(StencilFail), static_cast<GLenum>(StencilPassDepthFail),
			static_cast<GLenum>(StencilPassDepthPass));
		glCullFace(static_cast<GLenum>(CullFaceMode));
		glShadeModel(static_cast<GLenum>(ShadeModel));
		glFrontFace(static_cast<GLenum>(FrontFace));
		glBlendFunc(static_cast<GLenum>(BlendSrc), static_cast<GLenum>(BlendDst));
	}
};
} // namespace

COpenGLESDriver::COpenGLESDriver(const SIrrlichtCreationParameters& params, io::IFileSystem* io)
	: CCommonGLDriver(params, io)
{
	setDebugName("COpenGLESDriver");
}

COpenGLESDriver::~COpenGLESDriver()
{
	// The textures were built with a pointer to this driver, so they are dropped here, before the
	// base class destructors start.
	deleteAllTextures();
}

bool COpenGLESDriver::swapBuffers(s32 clearFlags)
{
	presentFrame();
	// Clearing comes after presenting, so it prepares the buffers for the next frame and leaves
	// the finished one intact; 0 clears nothing.
	if (clearFlags)
		clearBuffers(clearFlags);
	return true;
}

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* surface, const c8* name)
{
	return new (EMH_DEFAULT) COpenGLESTexture(surface, name, this);
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	COpenGLESTexture* texture = new (EMH_DEFAULT) COpenGLESTexture(file, name, this);
	// A constructor cannot return a failure, so the texture is asked afterwards; an invalid one is
	// dropped here and the caller sees only null.
	if (!texture->isValid())
	{
		texture->drop();
		return 0;
	}
	return texture;
}

ITexture* COpenGLESDriver::createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name,
	bool flag1, bool flag2)
{
	return new (EMH_DEFAULT) COpenGLESTexture(size, name, this, false);
}

void COpenGLESDriver::createMaterialRenderers()
{
	// The order of registration is the material type id.
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SOLID(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SOLID_2_LAYER(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(this));

	// One lightmap renderer serves seven consecutive ids. With the list empty at the start, the
	// three above take 0 to 2, this one 3 to 9, and the detail map follows at 10.
	IMaterialRenderer* lightmap = new (EMH_DEFAULT) CCommonGLMaterialRenderer_LIGHTMAP(this);
	for (u32 i = 0; i < 7; ++i)
		addMaterialRenderer(lightmap);
	// Gives up the creation reference once, after the loop; the list's own references keep the
	// shared renderer alive.
	lightmap->drop();

	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_DETAIL_MAP(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SPHERE_MAP(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_REFLECTION_2_LAYER(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));

	// Fills ids 18 to 23, so that the three renderers after it land on 24, 25 and 26. Leaving out
	// an entry would shift every later id.
	IMaterialRenderer* unsupported = new (EMH_DEFAULT) CCommonGLMaterialRenderer_UNSUPPORTED(this);
	for (u32 i = 0; i < 6; ++i)
		addMaterialRenderer(unsupported);
	unsupported->drop();

	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_ONETEXTURE_BLEND(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_2D_ALPHA(this));
}

void COpenGLESDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
	if (!StencilBuffer || count <= 0 || !triangles)
		return;

	// Comes before the save, so the state put back at the end is the one that holds after this
	// call.
	unsetMaterialForDirectGL();
	SSavedStencilState saved;
	saved.save();

	glDisable(GL_LIGHTING);
	glDisable(GL_FOG);
	glDepthFunc(GL_LEQUAL);
	// With depth writes off, both passes test against the same scene depth, and the volume hides
	// nothing drawn later.
	glDepthMask(GL_FALSE);
	glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
	glEnable(GL_STENCIL_TEST);
	glEnable(GL_POLYGON_OFFSET_FILL);
	glPolygonOffset(0.0f, 1.0f);
	// Only positions are read: arrays left on by earlier draws would be read past their ends.
	setupArrayEnables(EVA_POSITION);
	// GL keeps only the address, so the triangles must stay in place until both passes are drawn.
	// The count is in vertices: 12 means four triangles.
	glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles);
	glStencilMask(~0u);
	glStencilFunc(GL_ALWAYS, 0, ~0u);
	// Without culling, each pass would draw both kinds of face, and the increments and decrements
	// would no longer tell inside from outside.
	glEnable(GL_CULL_FACE);

	// Front and back faces count the volume in and out of the stencil.
	struct SPass
	{
		GLenum Cull;
		GLenum Fail, DepthFail, Pass;
	};
	// Depth-fail example: for a surface inside one volume, the back face lies behind it and adds
	// 1, while the front face passes and changes nothing, leaving 1. If both faces are behind the
	// surface, +1 and -1 leave 0. The incrementing pass goes first because GL_DECR stops at 0.
	static const SPass ZFail[2] = {{GL_FRONT, GL_KEEP, GL_INCR, GL_KEEP}, {GL_BACK, GL_KEEP, GL_DECR, GL_KEEP}};
	static const SPass ZPass[2] = {{GL_BACK, GL_KEEP, GL_KEEP, GL_INCR}, {GL_FRONT, GL_KEEP, GL_KEEP, GL_DECR}};
	for (const SPass& pass : zfail ? ZFail : ZPass)
	{
		glCullFace(pass.Cull);
		glStencilOp(pass.Fail, pass.DepthFail, pass.Pass);
		glDrawArrays(GL_TRIANGLES, 0, count);
	}
	++DrawCallCount;

	saved.restore();
}

void COpenGLESDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
	SColor leftDownEdge, SColor rightDownEdge)
{
	if (!StencilBuffer)
		return;

	disableTextures(0);
	SSavedStencilState saved;
	saved.save();

	glDisable(GL_LIGHTING);
	glDisable(GL_FOG);
	glDepthMask(GL_FALSE);
	glShadeModel(GL_FLAT);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glEnable(GL_STENCIL_TEST);
	// Any count other than 0 passes, so a pixel inside three volumes is darkened once, just like a
	// pixel inside one.
	glStencilFunc(GL_NOTEQUAL, 0, ~0u);
	glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
	++DrawCallCount;

	// A quad over the whole screen, coloured by corner, where the stencil is not 0.
	glPushMatrix();
	glLoadIdentity();
	static const GLfloat Positions[12] = {-1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
	// Same order as the strip's positions: upper left, lower left, upper right, lower right. The
	// parameters arrive in a different order.
	const SColor colors[4] = {leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge};
	setupArrayEnables(EVA_POSITION | EVA_COLOR);
	glVertexPointer(3, GL_FLOAT, 0, Positions);
	glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	// Only after the quad, which still needs the counts; when not cleared, they remain and later
	// volumes add to them.
	if (clearStencilBuffer)
		glClear(GL_STENCIL_BUFFER_BIT);
	glPopMatrix();

	saved.restore();
}

IVideoDriver* createOpenGLES1Driver(const SIrrlichtCreationParameters& params, io::IFileSystem* io)
{
	COpenGLESDriver* driver = new (EMH_DEFAULT) COpenGLESDriver(params, io);
	// Initialisation is separate from construction so that it can report failure; the drop then
	// releases the half-started driver through its destructor.
	if (!driver->initDriver(params.WindowSize, params.Vsync, params.Stencilbuffer))
	{
		driver->drop();
		return 0;
	}
	return driver;
}

} // end namespace video
} // end namespace irr
