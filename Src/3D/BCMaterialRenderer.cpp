/*
 * Programs fixed-function OpenGL texture combining and blending for the game's materials and
 * registers their renderers with the video driver. Each onSetMaterial binds textures and basic
 * states first and sends its combiner and blend setup only when the material changed or a reset is
 * asked for; onUnsetMaterial switches blending off again. The helpers change whichever texture
 * unit is active, so SelectUnit has to come before Combine. InitVideoDriver must run before
 * anything is drawn with these materials, and a null driver gets renderers that set nothing.
 */
#include "BCMaterialRenderer.h"

#include "BCCOpenGLMaterialRenderer.h"

#include "CCommonGLDriver.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"
#include "os.h"

#include <GLES/gl.h>

using namespace irr;
using namespace irr::video;

namespace
{
void Env(GLenum name, GLint value)
{
	glTexEnvi(GL_TEXTURE_ENV, name, value);
}

void SelectUnit(u32 unit)
{
	if (CCommonGLExtensionHandler::MultiTextureExtension)
		glActiveTexture(GL_TEXTURE0 + unit);
}

// Combine mode with RGB function(source0, source1) and alpha function(alpha0, alpha1), operands
// the plain colour and alpha.
void Combine(GLint rgbFunction, GLint source0, GLint source1, GLint alphaFunction, GLint alpha0, GLint alpha1)
{
	// The functions and sources below take effect only in GL_COMBINE mode. Two sources are set, so
	// a function that needs a third, such as GL_INTERPOLATE, cannot be passed in.
	Env(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	Env(GL_COMBINE_RGB, rgbFunction);
	Env(GL_SRC0_RGB, source0);
	Env(GL_SRC1_RGB, source1);
	Env(GL_OPERAND0_RGB, GL_SRC_COLOR);
	Env(GL_OPERAND1_RGB, GL_SRC_COLOR);
	Env(GL_COMBINE_ALPHA, alphaFunction);
	Env(GL_SRC0_ALPHA, alpha0);
	Env(GL_SRC1_ALPHA, alpha1);
	Env(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
	Env(GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

void Blend(GLenum source, GLenum destination)
{
	glBlendFunc(source, destination);
	glEnable(GL_BLEND);
}

// The renderer's own state is sent when the material differs from the one GL holds.
bool MustSendState(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates)
{
	// On a reset lastMaterial no longer describes what GL holds, so equality with it proves
	// nothing.
	return resetAllRenderstates || material != lastMaterial;
}

// What the null driver keeps for each game material: it sets nothing, so the ids exist on a driver
// that draws nothing.
class BCNullMaterialRenderer : public IMaterialRenderer
{
public:
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

const c8* const kMaterialNames[4] = {"BC vertex alpha trans", "BC Font", "BC shoot material", "BC sunlight material"};

void Register(IVideoDriver* driver, IMaterialRenderer* renderer, const c8* name)
{
	driver->addMaterialRenderer(renderer, name);
	// The driver has taken its own reference by now; dropping the creation reference leaves it as
	// the owner. Dropping before the call above would destroy the renderer.
	renderer->drop();
}
} // namespace

// 27

void BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	// Units from 1 up are switched off so that a texture left there by another material cannot mix
	// into this one.
	Driver->disableTextures(1);
	Driver->setTexture(0, material.getTexture(0));
	services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
	if (!MustSendState(material, lastMaterial, resetAllRenderstates))
		return;

	SelectUnit(0);
	const f32 constantAlpha = material.MaterialTypeParam3;
	if (constantAlpha < 1.0f)
	{
		// The node's opacity replaces the vertex alpha.
		const GLfloat color[4] = {1.0f, 1.0f, 1.0f, constantAlpha};
		glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
		// Colour stays texture times vertex colour; alpha becomes texture alpha times the
		// constant, so a texel alpha of 0.5 at opacity 0.5 gives 0.25. The white in the constant
		// goes unused, since no colour source reads it.
		Combine(GL_MODULATE, GL_PRIMARY_COLOR, GL_TEXTURE, GL_MODULATE, GL_TEXTURE, GL_CONSTANT);
	}
	else
		Combine(GL_MODULATE, GL_PRIMARY_COLOR, GL_TEXTURE, GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR);
	Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
	SelectUnit(0);
	// Puts unit 0 back to texture times vertex colour, so the constant alpha does not leak into
	// whatever is drawn next.
	Combine(GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR, GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR);
	glDisable(GL_BLEND);
}

std::string BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::recordedBlend(const SMaterial&) const
{
	// Must name the same factors that onSetMaterial passes to Blend, so change the two together.
	return irr::video::blendName(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// 28

void BCCOpenGLMaterialRenderer_FONT::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	Driver->setTexture(1, material.getTexture(1));
	Driver->setTexture(0, material.getTexture(0));
	services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
	if (!MustSendState(material, lastMaterial, resetAllRenderstates))
		return;

	// Without a second unit these settings land on unit 0 and are overwritten below.
	SelectUnit(1);
	// On unit 1 GL_PREVIOUS is the result of unit 0: the second texture's colour is added to it,
	// clamped at 1, while the alphas are multiplied.
	Combine(GL_ADD, GL_TEXTURE, GL_PREVIOUS, GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
	SelectUnit(0);
	Combine(GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR, GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR);
	Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void BCCOpenGLMaterialRenderer_FONT::onUnsetMaterial()
{
	glDisable(GL_BLEND);
}

std::string BCCOpenGLMaterialRenderer_FONT::recordedBlend(const SMaterial&) const
{
	return irr::video::blendName(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// 29 and 30

void BCCOpenGLMaterialRenderer_SHOOT::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	Driver->disableTextures(1);
	Driver->setTexture(0, material.getTexture(0));
	services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
	if (!MustSendState(material, lastMaterial, resetAllRenderstates))
		return;

	SelectUnit(0);
	// On unit 0 GL_PREVIOUS means the vertex colour, so this is again texture times vertex colour
	// and alpha.
	Combine(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS, GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
	// The source is scaled by the alpha stored in the framebuffer and added, so it can only
	// brighten, and it leaves no trace where that alpha is 0.
	Blend(GL_DST_ALPHA, GL_ONE);
}

void BCCOpenGLMaterialRenderer_SHOOT::onUnsetMaterial()
{
	// Restores the usual alpha factors, so code that later enables blending without choosing a
	// function does not inherit the additive one.
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDisable(GL_BLEND);
}

std::string BCCOpenGLMaterialRenderer_SHOOT::recordedBlend(const SMaterial&) const
{
	return irr::video::blendName(true, GL_DST_ALPHA, GL_ONE);
}

bool InitVideoDriver(IVideoDriver* driver)
{
	if (!driver)
	{
		os::Printer::log("Game materials need a video driver", ELL_ERROR);
		return false;
	}

	const s32 type = static_cast<s32>(driver->getDriverType());
	if (type == EDT_NULL)
	{
		for (const c8* name : kMaterialNames)
			Register(driver, new (EMH_DEFAULT) BCNullMaterialRenderer(), name);
		return true;
	}

	// Any other driver would leave ids 27 to 30 unregistered while every sprite, glyph and
	// background quad asks for id 27: answering success there would start a game that draws
	// nothing, so start-up is told it failed.
	CCommonGLDriver* gl = (type >= 10 && type <= 12) ? dynamic_cast<CCommonGLDriver*>(driver) : 0;
	// Null here covers both a driver type outside 10 to 12 and an object that is not a
	// CCommonGLDriver.
	if (!gl)
	{
		os::Printer::log("Game materials are not available for this video driver", ELL_ERROR);
		return false;
	}
	// Ids follow the order of registration, so these four calls must keep their order to become
	// 27, 28, 29 and 30.
	Register(driver, new (EMH_DEFAULT) BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(gl), kMaterialNames[0]);
	Register(driver, new (EMH_DEFAULT) BCCOpenGLMaterialRenderer_FONT(gl), kMaterialNames[1]);
	Register(driver, new (EMH_DEFAULT) BCCOpenGLMaterialRenderer_SHOOT(gl), kMaterialNames[2]);
	// Same class as the entry before, so ids 29 and 30 blend alike and differ only in name.
	Register(driver, new (EMH_DEFAULT) BCCOpenGLMaterialRenderer_SHOOT(gl), kMaterialNames[3]);
	return true;
}
