#pragma once

namespace irr
{
namespace video
{

//! Features a driver may support (IVideoDriver::queryFeature). The numbering is the engine's;
//! the OpenGL ES driver answers true for 0, 2, 3, 4, 5 and 23, and for 21 and 22 when the
//! extensions are there.
enum E_VIDEO_DRIVER_FEATURE
{
	EVDF_RENDER_TO_TARGET = 0,
	EVDF_HARDWARE_TL,
	EVDF_MULTITEXTURE,
	EVDF_BILINEAR_FILTER,
	EVDF_MIP_MAP,
	EVDF_MIP_MAP_AUTO_UPDATE,
	EVDF_STENCIL_BUFFER,
	EVDF_VERTEX_SHADER_1_1,
	EVDF_VERTEX_SHADER_2_0,
	EVDF_VERTEX_SHADER_3_0,
	EVDF_PIXEL_SHADER_1_1,
	EVDF_PIXEL_SHADER_1_2,
	EVDF_PIXEL_SHADER_1_3,
	EVDF_PIXEL_SHADER_1_4,
	EVDF_PIXEL_SHADER_2_0,
	EVDF_PIXEL_SHADER_3_0,
	EVDF_ARB_VERTEX_PROGRAM_1,
	EVDF_ARB_FRAGMENT_PROGRAM_1,
	EVDF_ARB_GLSL,
	EVDF_HLSL,
	EVDF_TEXTURE_NSQUARE,
	EVDF_TEXTURE_NPOT,
	EVDF_FRAMEBUFFER_OBJECT,
	EVDF_VERTEX_BUFFER_OBJECT,
	//! The number of features; not a feature.
	EVDF_COUNT
};

} // end namespace video
} // end namespace irr
