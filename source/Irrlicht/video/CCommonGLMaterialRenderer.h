#pragma once

#include "DrawRecord.h"
#include "IMaterialRenderer.h"
#include "SMaterial.h"

#include <string>

namespace irr
{
namespace video
{
class CCommonGLDriver;

//! Base of the fixed-function material renderers of the GL driver: a material type becomes
//! texture units, texture-environment combiners, blending and alpha test. The driver keeps one
//! per material type and calls it when the material changes. The game's own renderers derive
//! from it too.
class CCommonGLMaterialRenderer : public IMaterialRenderer
{
public:
	//! A renderer of the driver (not grabbed: the driver owns its renderers).
	explicit CCommonGLMaterialRenderer(CCommonGLDriver* driver) : Driver(driver) {}
	//! The blend the material is drawn with, as the draw record names it (blendName).
	virtual std::string recordedBlend(const SMaterial&) const { return blendName(false, 0, 0); }

protected:
	//! The usual start of onSetMaterial: units from textureUnits up unbound, the material's
	//! textures bound (unit 1 before unit 0), then the basic render states.
	void setBaseStates(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services, u32 textureUnits);
	//! Whether the renderer's own state must be sent: the type changed or a reset was asked.
	static bool typeChanged(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates)
	{
		return resetAllRenderstates || material.MaterialType != lastMaterial.MaterialType;
	}
	//! Whether more than one texture unit can be used.
	bool multiTexture() const;

	CCommonGLDriver* Driver;
};

//! Type 0 "solid": one texture modulated by the vertex colour.
class CCommonGLMaterialRenderer_SOLID : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 1 "solid_2layer": the second texture blended over the first by the vertex alpha.
class CCommonGLMaterialRenderer_SOLID_2_LAYER : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED | EVA_TCOORD1; }

protected:
	//! Unit 1 interpolates between the two sources by source 2's alpha.
	void setInterpolation(u32 source0, u32 source1, u32 source2);
};

//! Type 2 "solid_2layer_decal": the second texture over the first by its own alpha.
class CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL : public CCommonGLMaterialRenderer_SOLID_2_LAYER
{
public:
	using CCommonGLMaterialRenderer_SOLID_2_LAYER::CCommonGLMaterialRenderer_SOLID_2_LAYER;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
};

//! Types 3 to 9, the light maps (one renderer registered seven times): the second texture
//! modulates (or adds to) the first, scaled by 1, 2 or 4.
class CCommonGLMaterialRenderer_LIGHTMAP : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED | EVA_TCOORD1; }
};

//! Type 10 "detail_map": the second texture added signed to the first.
class CCommonGLMaterialRenderer_DETAIL_MAP : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED | EVA_TCOORD1; }
};

//! Type 11 "sphere_map": texture coordinates of unit 0 generated from the normals.
class CCommonGLMaterialRenderer_SPHERE_MAP : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED | EVA_NORMAL; }
};

//! Type 12 "reflection_2layer": a generated reflection on unit 1 added to the first texture.
class CCommonGLMaterialRenderer_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED | EVA_NORMAL | EVA_TCOORD1; }
};

//! Type 13 "trans_add": added to what is drawn already.
class CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 14 "trans_alphach": blended by the texture's alpha.
class CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 15 "trans_alphach_ref": cut out where the texture's alpha is at most one half; drawn as
//! solid (depth written).
class CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 16 "trans_vertex_alpha": blended by the vertex alpha.
class CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 17 "trans_reflection_2layer": the reflection of type 12, blended.
class CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public CCommonGLMaterialRenderer_REFLECTION_2_LAYER
{
public:
	using CCommonGLMaterialRenderer_REFLECTION_2_LAYER::CCommonGLMaterialRenderer_REFLECTION_2_LAYER;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	bool isTransparent() const override { return true; }
};

//! Type 24 "onetexture_blend": blend factors and colour scale packed in parameter 1
//! (modulation x 65536 + source factor x 256 + destination factor).
class CCommonGLMaterialRenderer_ONETEXTURE_BLEND : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 25 "trans_texture_vertex_alpha": modulated and blended by the combined alpha.
class CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Type 26 "2d_alpha": the 2D drawing renderer, blended, taking alpha from the texture, the
//! vertices or both as the material's 2D alpha flags say.
class CCommonGLMaterialRenderer_2D_ALPHA : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return EVA_COLORED_TEXTURED; }
};

//! Types 18 to 23 (normal and parallax maps, one renderer registered six times): not drawable
//! with fixed-function GL; setting one only warns.
class CCommonGLMaterialRenderer_UNSUPPORTED : public CCommonGLMaterialRenderer
{
public:
	using CCommonGLMaterialRenderer::CCommonGLMaterialRenderer;
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	u32 getVertexAttributeMask() const override { return 0; }
	s32 getRenderCapability() const override { return 1; }
};

} // end namespace video
} // end namespace irr
