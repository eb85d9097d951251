#pragma once

#include "EMaterialTypes.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IReadFile;
}
namespace video
{
class IMaterialRendererServices;

//! Vertex shader targets of high-level shader materials.
enum E_VERTEX_SHADER_TYPE
{
	EVST_VS_1_1 = 0,
	EVST_VS_2_0,
	EVST_VS_2_a,
	EVST_VS_3_0
};

//! Pixel shader targets of high-level shader materials.
enum E_PIXEL_SHADER_TYPE
{
	EPST_PS_1_1 = 0,
	EPST_PS_1_2,
	EPST_PS_1_3,
	EPST_PS_1_4,
	EPST_PS_2_0,
	EPST_PS_2_a,
	EPST_PS_2_b,
	EPST_PS_3_0
};

//! Called by a shader material before it draws, to set its constants.
class IShaderConstantSetCallBack : public virtual IReferenceCounted
{
public:
	virtual void OnSetConstants(IMaterialRendererServices* services, s32 userData) = 0;
};

//! Shader materials. OpenGL ES 1.1 has no shaders: every call of this engine's drivers reports
//! that and answers -1 (no material type made).
class IGPUProgrammingServices
{
public:
	virtual ~IGPUProgrammingServices() {}

	//! A material type from assembler shader programs; -1 when none could be made.
	virtual s32 addShaderMaterial(const c8* vertexShaderProgram = 0, const c8* pixelShaderProgram = 0,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;

	//! The same with the programs read from open files (either may be null).
	virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
		IShaderConstantSetCallBack* callback = 0, E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;

	//! The same with the programs read from named files (either name may be null).
	virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
		const c8* pixelShaderProgramFileName, IShaderConstantSetCallBack* callback = 0,
		E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;

	//! A material type from high-level shader programs; -1 when none could be made.
	virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram,
		const c8* vertexShaderEntryPointName = "main", E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1,
		const c8* pixelShaderProgram = 0, const c8* pixelShaderEntryPointName = "main",
		E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1, IShaderConstantSetCallBack* callback = 0,
		E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;

	//! The same with the programs read from named files.
	virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
		const c8* vertexShaderEntryPointName = "main", E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1,
		const c8* pixelShaderProgramFileName = 0, const c8* pixelShaderEntryPointName = "main",
		E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1, IShaderConstantSetCallBack* callback = 0,
		E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;

	//! The same with the programs read from open files.
	virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
		const c8* vertexShaderEntryPointName = "main", E_VERTEX_SHADER_TYPE vsCompileTarget = EVST_VS_1_1,
		io::IReadFile* pixelShaderProgram = 0, const c8* pixelShaderEntryPointName = "main",
		E_PIXEL_SHADER_TYPE psCompileTarget = EPST_PS_1_1, IShaderConstantSetCallBack* callback = 0,
		E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
};

} // end namespace video
} // end namespace irr
