#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{
namespace video
{
class IVideoDriver;
class SMaterial;

//! What a driver offers its material renderers while they set a material.
class IMaterialRendererServices
{
public:
	virtual ~IMaterialRendererServices() {}

	//! Sends the fixed-function states of material (colours, shading, lighting, depth, culling,
	//! fog, normalisation, thickness): everything when resetAllRenderstates is true, otherwise
	//! what differs from lastMaterial.
	virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates) = 0;

	//! Shader constants by register; drivers without shaders log and ignore them.
	virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
	virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
	//! Shader constants by name; drivers without shaders log and answer false.
	virtual bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) = 0;
	virtual bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) = 0;

	//! The driver itself.
	virtual IVideoDriver* getVideoDriver() = 0;
};

} // end namespace video
} // end namespace irr
