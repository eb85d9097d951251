#pragma once

// The game's fixed-function OpenGL ES 1.1 material renderers. This header reaches into the
// engine's GL driver and is only for the code that registers and tests them; everything else
// names the materials by their ids (BCMaterialRenderer.h).

#include "CCommonGLMaterialRenderer.h"

//! Material 27: texture colour times vertex colour; texture alpha times vertex alpha, or times the
//! material's third type parameter when that is below 1; blended by source alpha.
class BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public irr::video::CCommonGLMaterialRenderer
{
public:
	explicit BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(irr::video::CCommonGLDriver* driver)
		: CCommonGLMaterialRenderer(driver)
	{
	}
	void onSetMaterial(const irr::video::SMaterial& material, const irr::video::SMaterial& lastMaterial,
		bool resetAllRenderstates, irr::video::IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const irr::video::SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	irr::u32 getVertexAttributeMask() const override { return irr::video::EVA_COLORED_TEXTURED; }
};

//! Material 28: the glyph (texture 0 times vertex colour) with texture 1 added to its colour;
//! blended by source alpha.
class BCCOpenGLMaterialRenderer_FONT : public irr::video::CCommonGLMaterialRenderer
{
public:
	explicit BCCOpenGLMaterialRenderer_FONT(irr::video::CCommonGLDriver* driver) : CCommonGLMaterialRenderer(driver) {}
	void onSetMaterial(const irr::video::SMaterial& material, const irr::video::SMaterial& lastMaterial,
		bool resetAllRenderstates, irr::video::IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const irr::video::SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	irr::u32 getVertexAttributeMask() const override { return irr::video::EVA_COLORED_TEXTURED; }
};

//! Materials 29 and 30: the texture added to what is drawn, weighted by the destination alpha.
class BCCOpenGLMaterialRenderer_SHOOT : public irr::video::CCommonGLMaterialRenderer
{
public:
	explicit BCCOpenGLMaterialRenderer_SHOOT(irr::video::CCommonGLDriver* driver) : CCommonGLMaterialRenderer(driver) {}
	void onSetMaterial(const irr::video::SMaterial& material, const irr::video::SMaterial& lastMaterial,
		bool resetAllRenderstates, irr::video::IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	std::string recordedBlend(const irr::video::SMaterial& material) const override;
	bool isTransparent() const override { return true; }
	irr::u32 getVertexAttributeMask() const override { return irr::video::EVA_COLORED_TEXTURED; }
};
