#include "CCommonGLMaterialRenderer.h"

#include "CCommonGLDriver.h"
#include "os.h"

#include <GLES/gl.h>

namespace irr
{
namespace video
{

namespace
{
void envMode(GLint mode)
{
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void env(GLenum pname, GLint value)
{
	glTexEnvi(GL_TEXTURE_ENV, pname, value);
}

void selectUnit(u32 unit)
{
	glActiveTexture(GL_TEXTURE0 + unit);
}

// GL_COMBINE with an RGB function of up to two sources.
void combineRGB(GLint function, GLint source0, GLint source1)
{
	envMode(GL_COMBINE);
	env(GL_COMBINE_RGB, function);
	env(GL_SRC0_RGB, source0);
	if (source1)
		env(GL_SRC1_RGB, source1);
}

void combineAlpha(GLint function, GLint source0, GLint source1)
{
	env(GL_COMBINE_ALPHA, function);
	env(GL_SRC0_ALPHA, source0);
	if (source1)
		env(GL_SRC1_ALPHA, source1);
}

void blend(GLenum source, GLenum destination)
{
	glBlendFunc(source, destination);
	glEnable(GL_BLEND);
}
} // namespace

void CCommonGLMaterialRenderer::setBaseStates(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services, u32 textureUnits)
{
	Driver->disableTextures(textureUnits);
	if (textureUnits > 1)
		Driver->setTexture(1, material.getTexture(1));
	Driver->setTexture(0, material.getTexture(0));
	services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
}

bool CCommonGLMaterialRenderer::multiTexture() const
{
	return Driver->queryFeature(EVDF_MULTITEXTURE);
}

// 0 solid

void CCommonGLMaterialRenderer_SOLID::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (typeChanged(material, lastMaterial, resetAllRenderstates))
		envMode(GL_MODULATE);
}

// 1 and 2, two layers

void CCommonGLMaterialRenderer_SOLID_2_LAYER::setInterpolation(u32 source0, u32 source1, u32 source2)
{
	if (!multiTexture())
		return;
	selectUnit(1);
	envMode(GL_COMBINE);
	combineAlpha(GL_REPLACE, GL_PRIMARY_COLOR, 0);
	env(GL_COMBINE_RGB, GL_INTERPOLATE);
	env(GL_SRC0_RGB, static_cast<GLint>(source0));
	env(GL_SRC1_RGB, static_cast<GLint>(source1));
	env(GL_SRC2_RGB, static_cast<GLint>(source2));
	env(GL_OPERAND2_RGB, GL_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 2);
	if (typeChanged(material, lastMaterial, resetAllRenderstates))
		setInterpolation(GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onUnsetMaterial()
{
	if (!multiTexture())
		return;
	selectUnit(1);
	envMode(GL_MODULATE);
	env(GL_OPERAND2_RGB, GL_SRC_COLOR);
	selectUnit(0);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 2);
	if (typeChanged(material, lastMaterial, resetAllRenderstates))
		setInterpolation(GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE);
}

// 3 to 9, light maps

void CCommonGLMaterialRenderer_LIGHTMAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 2);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates))
		return;

	const E_MATERIAL_TYPE type = material.MaterialType;
	const bool lit = type == EMT_LIGHTMAP_LIGHTING || type == EMT_LIGHTMAP_LIGHTING_M2 ||
		type == EMT_LIGHTMAP_LIGHTING_M4;
	envMode(lit ? GL_MODULATE : GL_REPLACE);
	if (!multiTexture())
		return;

	selectUnit(1);
	combineRGB(type == EMT_LIGHTMAP_ADD ? GL_ADD_SIGNED : GL_MODULATE, GL_PREVIOUS, GL_TEXTURE);
	combineAlpha(GL_MODULATE, GL_PREVIOUS, GL_PREVIOUS);
	f32 scale = 1.0f;
	if (type == EMT_LIGHTMAP_M2 || type == EMT_LIGHTMAP_LIGHTING_M2)
		scale = 2.0f;
	else if (type == EMT_LIGHTMAP_M4 || type == EMT_LIGHTMAP_LIGHTING_M4)
		scale = 4.0f;
	glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
}

void CCommonGLMaterialRenderer_LIGHTMAP::onUnsetMaterial()
{
	if (!multiTexture())
		return;
	selectUnit(1);
	glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
	envMode(GL_MODULATE);
	selectUnit(0);
	envMode(GL_MODULATE);
}

// 10 detail map

void CCommonGLMaterialRenderer_DETAIL_MAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 2);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates) || !multiTexture())
		return;
	selectUnit(1);
	combineRGB(GL_ADD_SIGNED, GL_PREVIOUS, GL_TEXTURE);
	selectUnit(0);
}

void CCommonGLMaterialRenderer_DETAIL_MAP::onUnsetMaterial()
{
	selectUnit(1);
	envMode(GL_MODULATE);
	selectUnit(0);
}

// 11 sphere map

void CCommonGLMaterialRenderer_SPHERE_MAP::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (typeChanged(material, lastMaterial, resetAllRenderstates))
		Driver->setTextureGeneration(0, 2, true);
}

void CCommonGLMaterialRenderer_SPHERE_MAP::onUnsetMaterial()
{
	Driver->setTextureGeneration(0, 0, false);
}

// 12 reflection

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 2);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates) || !multiTexture())
		return;
	selectUnit(1);
	combineRGB(GL_ADD, GL_PREVIOUS, GL_TEXTURE);
	Driver->setTextureGeneration(1, 2, true);
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial()
{
	if (!multiTexture())
		return;
	selectUnit(1);
	envMode(GL_MODULATE);
	Driver->setTextureGeneration(1, 0, false);
	selectUnit(0);
}

// 13 to 17, transparent

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates))
		return;
	glBlendFunc(GL_SRC_ALPHA, GL_ONE);
	envMode(GL_MODULATE);
	glEnable(GL_BLEND);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onUnsetMaterial()
{
	glDisable(GL_BLEND);
}

std::string CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::recordedBlend(const SMaterial&) const
{
	return blendName(true, GL_SRC_ALPHA, GL_ONE);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates) &&
		material.MaterialTypeParam == lastMaterial.MaterialTypeParam)
		return;
	combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
	combineAlpha(GL_REPLACE, GL_TEXTURE, 0);
	blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onUnsetMaterial()
{
	glDisable(GL_BLEND);
}

std::string CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::recordedBlend(const SMaterial&) const
{
	return blendName(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates))
		return;
	combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
	combineAlpha(GL_REPLACE, GL_TEXTURE, 0);
	glEnable(GL_ALPHA_TEST);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onUnsetMaterial()
{
	glDisable(GL_ALPHA_TEST);
}

std::string CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::recordedBlend(const SMaterial&) const
{
	return blendName(false, 0, 0, true);
}

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates))
		return;
	envMode(GL_COMBINE);
	combineAlpha(GL_REPLACE, GL_PRIMARY_COLOR, 0);
	env(GL_COMBINE_RGB, GL_MODULATE);
	env(GL_SRC0_RGB, GL_PRIMARY_COLOR);
	env(GL_SRC1_RGB, GL_TEXTURE);
	blend(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
	envMode(GL_MODULATE);
	combineAlpha(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
	env(GL_COMBINE_RGB, GL_MODULATE);
	env(GL_SRC0_RGB, GL_TEXTURE);
	env(GL_SRC1_RGB, GL_PREVIOUS);
	glDisable(GL_BLEND);
}

std::string CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::recordedBlend(const SMaterial&) const
{
	return blendName(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onSetMaterial(material, lastMaterial, resetAllRenderstates,
		services);
	if (typeChanged(material, lastMaterial, resetAllRenderstates))
		blend(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onUnsetMaterial()
{
	CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial();
	glDisable(GL_BLEND);
}

std::string CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::recordedBlend(const SMaterial&) const
{
	return blendName(true, GL_ONE, GL_ONE_MINUS_SRC_COLOR);
}

// 24 one texture blend

namespace
{
GLenum blendFactor(u32 factor)
{
	static const GLenum Factors[11] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR,
		GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
		GL_SRC_ALPHA_SATURATE};
	return factor < 11 ? Factors[factor] : GL_ZERO;
}

bool readsAlpha(u32 factor)
{
	return factor >= 6 && factor <= 10;
}

// Parameter 1 as the unsigned packed word; values outside its range saturate.
u32 packedParameter(f32 value)
{
	if (!(value > 0.0f))
		return 0;
	if (value >= 4294967295.0f)
		return 0xFFFFFFFFu;
	return static_cast<u32>(value);
}
} // namespace

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);

	const u32 packed = packedParameter(material.MaterialTypeParam);
	const u32 modulation = (packed >> 16) & 0xFF;
	const u32 source = (packed >> 8) & 0xFF;
	const u32 destination = packed & 0xFF;

	envMode(GL_COMBINE);
	env(GL_COMBINE_RGB, GL_MODULATE);
	env(GL_SRC0_RGB, GL_TEXTURE);
	glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, static_cast<f32>(modulation));
	blend(blendFactor(source), blendFactor(destination));

	if (readsAlpha(source) || readsAlpha(destination))
	{
		combineAlpha(GL_REPLACE, GL_TEXTURE, 0);
		env(GL_SRC1_RGB, GL_PRIMARY_COLOR);
	}
	else
		env(GL_SRC1_RGB, GL_PREVIOUS);
}

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onUnsetMaterial()
{
	envMode(GL_MODULATE);
	glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
	env(GL_SRC1_RGB, GL_PREVIOUS);
	glDisable(GL_BLEND);
}

std::string CCommonGLMaterialRenderer_ONETEXTURE_BLEND::recordedBlend(const SMaterial& material) const
{
	const u32 packed = packedParameter(material.MaterialTypeParam);
	return blendName(true, blendFactor((packed >> 8) & 0xFF), blendFactor(packed & 0xFF));
}

// 25 texture with vertex alpha

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
	const SMaterial& lastMaterial, bool resetAllRenderstates, IMaterialRendererServices* services)
{
	setBaseStates(material, lastMaterial, resetAllRenderstates, services, 1);
	if (!typeChanged(material, lastMaterial, resetAllRenderstates))
		return;
	envMode(GL_MODULATE);
	blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onUnsetMaterial()
{
	glDisable(GL_BLEND);
}

std::string CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::recordedBlend(const SMaterial&) const
{
	return blendName(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// 26 2D

void CCommonGLMaterialRenderer_2D_ALPHA::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	Driver->setTexture(0, material.getTexture(0));
	services->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);

	const bool textureAlpha = (material.Flags & EMF_2D_USE_TEXTURE_ALPHA) != 0;
	const bool vertexAlpha = (material.Flags & EMF_2D_USE_VERTEX_ALPHA) != 0;
	if (textureAlpha == vertexAlpha)
		envMode(GL_MODULATE);
	else
	{
		envMode(GL_COMBINE);
		combineAlpha(GL_REPLACE, textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR, 0);
		env(GL_COMBINE_RGB, GL_MODULATE);
		env(GL_SRC0_RGB, GL_TEXTURE);
		env(GL_SRC1_RGB, GL_PRIMARY_COLOR);
	}
}

void CCommonGLMaterialRenderer_2D_ALPHA::onUnsetMaterial()
{
	glDisable(GL_BLEND);
	envMode(GL_MODULATE);
}

std::string CCommonGLMaterialRenderer_2D_ALPHA::recordedBlend(const SMaterial&) const
{
	return blendName(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// 18 to 23

void CCommonGLMaterialRenderer_UNSUPPORTED::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	os::Printer::log("Unsupported material renderer", ELL_WARNING);
}

} // end namespace video
} // end namespace irr
