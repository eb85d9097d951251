#include "CCommonGLExtensionHandler.h"

#include "os.h"

#include <GLES/glext.h>

#include <cmath>
#include <cstring>
#include <string>

namespace irr
{
namespace video
{

const c8* const OpenGLFeatureStrings[OPENGL_FEATURE_COUNT] = {
	"GL_3DFX_multisample", "GL_3DFX_tbuffer", "GL_3DFX_texture_compression_FXT1", "GL_APPLE_client_storage",
	"GL_APPLE_element_array", "GL_APPLE_fence", "GL_APPLE_flush_buffer_range", "GL_APPLE_specular_vector",
	"GL_APPLE_transform_hint", "GL_APPLE_vertex_array_object", "GL_APPLE_vertex_array_range", "GL_APPLE_ycbcr_422",
	"GL_ARB_color_buffer_float", "GL_ARB_depth_buffer_float", "GL_ARB_depth_texture", "GL_ARB_draw_buffers",
	"GL_ARB_draw_instanced", "GL_ARB_fragment_program", "GL_ARB_fragment_program_shadow", "GL_ARB_fragment_shader",
	"GL_ARB_framebuffer_object", "GL_ARB_framebuffer_sRGB", "GL_ARB_geometry_shader4", "GL_ARB_half_float_pixel",
	"GL_ARB_half_float_vertex", "GL_ARB_imaging", "GL_ARB_instanced_arrays", "GL_ARB_map_buffer_range",
	"GL_ARB_matrix_palette", "GL_ARB_multisample", "GL_ARB_multitexture", "GL_ARB_occlusion_query",
	"GL_ARB_pixel_buffer_object", "GL_ARB_point_parameters", "GL_ARB_point_sprite", "GL_ARB_shader_objects",
	"GL_ARB_shading_language_100", "GL_ARB_shadow", "GL_ARB_shadow_ambient", "GL_ARB_texture_border_clamp",
	"GL_ARB_texture_buffer_object", "GL_ARB_texture_compression", "GL_ARB_texture_compression_rgtc",
	"GL_ARB_texture_cube_map", "GL_ARB_texture_env_add", "GL_ARB_texture_env_combine", "GL_ARB_texture_env_crossbar",
	"GL_ARB_texture_env_dot3", "GL_ARB_texture_float", "GL_ARB_texture_mirrored_repeat",
	"GL_ARB_texture_non_power_of_two", "GL_ARB_texture_rectangle", "GL_ARB_texture_rg", "GL_ARB_transpose_matrix",
	"GL_ARB_vertex_array_object", "GL_ARB_vertex_blend", "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
	"GL_ARB_vertex_shader", "GL_ARB_window_pos", "GL_ATI_draw_buffers", "GL_ATI_element_array",
	"GL_ATI_envmap_bumpmap", "GL_ATI_fragment_shader", "GL_ATI_map_object_buffer", "GL_ATI_pixel_format_float",
	"GL_ATI_pn_triangles", "GL_ATI_separate_stencil", "GL_ATI_text_fragment_shader", "GL_ATI_texture_env_combine3",
	"GL_ATI_texture_float", "GL_ATI_texture_mirror_once", "GL_ATI_vertex_array_object",
	"GL_ATI_vertex_attrib_array_object", "GL_ATI_vertex_streams", "GL_EXT_422_pixels", "GL_EXT_abgr", "GL_EXT_bgra",
	"GL_EXT_bindable_uniform", "GL_EXT_blend_color", "GL_EXT_blend_equation_separate", "GL_EXT_blend_func_separate",
	"GL_EXT_blend_logic_op", "GL_EXT_blend_minmax", "GL_EXT_blend_subtract", "GL_EXT_clip_volume_hint",
	"GL_EXT_cmyka", "GL_EXT_color_subtable", "GL_EXT_compiled_vertex_array", "GL_EXT_convolution",
	"GL_EXT_coordinate_frame", "GL_EXT_copy_texture", "GL_EXT_cull_vertex", "GL_EXT_depth_bounds_test",
	"GL_EXT_draw_buffers2", "GL_EXT_draw_instanced", "GL_EXT_draw_range_elements", "GL_EXT_fog_coord",
	"GL_EXT_framebuffer_blit", "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_object",
	"GL_EXT_framebuffer_sRGB", "GL_EXT_geometry_shader4", "GL_EXT_gpu_program_parameters", "GL_EXT_gpu_shader4",
	"GL_EXT_histogram", "GL_EXT_index_array_formats", "GL_EXT_index_func", "GL_EXT_index_material",
	"GL_EXT_index_texture", "GL_EXT_light_texture", "GL_EXT_misc_attribute", "GL_EXT_multi_draw_arrays",
	"GL_EXT_multisample", "GL_EXT_packed_depth_stencil", "GL_EXT_packed_float", "GL_EXT_packed_pixels",
	"GL_EXT_paletted_texture", "GL_EXT_pixel_buffer_object", "GL_EXT_pixel_transform",
	"GL_EXT_pixel_transform_color_table", "GL_EXT_point_parameters", "GL_EXT_polygon_offset", "GL_EXT_rescale_normal",
	"GL_EXT_secondary_color", "GL_EXT_separate_specular_color", "GL_EXT_shadow_funcs",
	"GL_EXT_shared_texture_palette", "GL_EXT_stencil_clear_tag", "GL_EXT_stencil_two_side", "GL_EXT_stencil_wrap",
	"GL_EXT_subtexture", "GL_EXT_texture", "GL_EXT_texture3D", "GL_EXT_texture_array", "GL_EXT_texture_buffer_object",
	"GL_EXT_texture_compression_latc", "GL_EXT_texture_compression_rgtc", "GL_EXT_texture_compression_s3tc",
	"GL_EXT_texture_cube_map", "GL_EXT_texture_env_add", "GL_EXT_texture_env_combine", "GL_EXT_texture_env_dot3",
	"GL_EXT_texture_filter_anisotropic", "GL_EXT_texture_integer", "GL_EXT_texture_lod_bias",
	"GL_EXT_texture_mirror_clamp", "GL_EXT_texture_object", "GL_EXT_texture_perturb_normal",
	"GL_EXT_texture_shared_exponent", "GL_EXT_texture_sRGB", "GL_EXT_timer_query", "GL_EXT_transform_feedback",
	"GL_EXT_vertex_array", "GL_EXT_vertex_shader", "GL_EXT_vertex_weighting", "GL_FfdMaskSGIX",
	"GL_GREMEDY_frame_terminator", "GL_GREMEDY_string_marker", "GL_HP_convolution_border_modes",
	"GL_HP_image_transform", "GL_HP_occlusion_test", "GL_HP_texture_lighting", "GL_IBM_cull_vertex",
	"GL_IBM_multimode_draw_arrays", "GL_IBM_rasterpos_clip", "GL_IBM_texture_mirrored_repeat",
	"GL_IBM_vertex_array_lists", "GL_INGR_blend_func_separate", "GL_INGR_color_clamp", "GL_INGR_interlace_read",
	"GL_INGR_palette_buffer", "GL_INTEL_parallel_arrays", "GL_INTEL_texture_scissor", "GL_MESA_pack_invert",
	"GL_MESA_resize_buffers", "GL_MESA_window_pos", "GL_MESAX_texture_stack", "GL_MESA_ycbcr_texture",
	"GL_NV_blend_square", "GL_NV_conditional_render", "GL_NV_copy_depth_to_color", "GL_NV_depth_buffer_float",
	"GL_NV_depth_clamp", "GL_NV_evaluators", "GL_NV_fence", "GL_NV_float_buffer", "GL_NV_fog_distance",
	"GL_NV_fragment_program", "GL_NV_fragment_program2", "GL_NV_fragment_program4", "GL_NV_fragment_program_option",
	"GL_NV_framebuffer_multisample_coverage", "GL_NV_geometry_program4", "GL_NV_geometry_shader4",
	"GL_NV_gpu_program4", "GL_NV_half_float", "GL_NV_light_max_exponent", "GL_NV_multisample_filter_hint",
	"GL_NV_occlusion_query", "GL_NV_packed_depth_stencil", "GL_NV_parameter_buffer_object", "GL_NV_pixel_data_range",
	"GL_NV_point_sprite", "GL_NV_present_video", "GL_NV_primitive_restart", "GL_NV_register_combiners",
	"GL_NV_register_combiners2", "GL_NV_texgen_emboss", "GL_NV_texgen_reflection", "GL_NV_texture_compression_vtc",
	"GL_NV_texture_env_combine4", "GL_NV_texture_expand_normal", "GL_NV_texture_rectangle", "GL_NV_texture_shader",
	"GL_NV_texture_shader2", "GL_NV_texture_shader3", "GL_NV_transform_feedback", "GL_NV_vertex_array_range",
	"GL_NV_vertex_array_range2", "GL_NV_vertex_program", "GL_NV_vertex_program1_1", "GL_NV_vertex_program2",
	"GL_NV_vertex_program2_option", "GL_NV_vertex_program3", "GL_NV_vertex_program4", "GL_OES_read_format",
	"GL_OML_interlace", "GL_OML_resample", "GL_OML_subsample", "GL_PGI_misc_hints", "GL_PGI_vertex_hints",
	"GL_REND_screen_coordinates", "GL_S3_s3tc", "GL_SGI_color_matrix", "GL_SGI_color_table",
	"GL_SGI_depth_pass_instrument", "GL_SGIS_detail_texture", "GL_SGIS_fog_function", "GL_SGIS_generate_mipmap",
	"GL_SGIS_multisample", "GL_SGIS_pixel_texture", "GL_SGIS_point_line_texgen", "GL_SGIS_point_parameters",
	"GL_SGIS_sharpen_texture", "GL_SGIS_texture4D", "GL_SGIS_texture_border_clamp", "GL_SGIS_texture_color_mask",
	"GL_SGIS_texture_edge_clamp", "GL_SGIS_texture_filter4", "GL_SGIS_texture_lod", "GL_SGIS_texture_select",
	"GL_SGI_texture_color_table", "GL_SGIX_async", "GL_SGIX_async_histogram", "GL_SGIX_async_pixel",
	"GL_SGIX_blend_alpha_minmax", "GL_SGIX_calligraphic_fragment", "GL_SGIX_clipmap", "GL_SGIX_convolution_accuracy",
	"GL_SGIX_depth_pass_instrument", "GL_SGIX_depth_texture", "GL_SGIX_flush_raster", "GL_SGIX_fog_offset",
	"GL_SGIX_fog_scale", "GL_SGIX_fragment_lighting", "GL_SGIX_framezoom", "GL_SGIX_igloo_interface",
	"GL_SGIX_impact_pixel_texture", "GL_SGIX_instruments", "GL_SGIX_interlace", "GL_SGIX_ir_instrument1",
	"GL_SGIX_list_priority", "GL_SGIX_pixel_texture", "GL_SGIX_pixel_tiles", "GL_SGIX_polynomial_ffd",
	"GL_SGIX_reference_plane", "GL_SGIX_resample", "GL_SGIX_scalebias_hint", "GL_SGIX_shadow",
	"GL_SGIX_shadow_ambient", "GL_SGIX_sprite", "GL_SGIX_subsample", "GL_SGIX_tag_sample_buffer",
	"GL_SGIX_texture_add_env", "GL_SGIX_texture_coordinate_clamp", "GL_SGIX_texture_lod_bias",
	"GL_SGIX_texture_multi_buffer", "GL_SGIX_texture_scale_bias", "GL_SGIX_texture_select", "GL_SGIX_vertex_preclip",
	"GL_SGIX_ycrcb", "GL_SGIX_ycrcba", "GL_SGIX_ycrcb_subsample", "GL_SUN_convolution_border_modes",
	"GL_SUN_global_alpha", "GL_SUN_mesh_array", "GL_SUN_slice_accum", "GL_SUN_triangle_list", "GL_SUN_vertex",
	"GL_SUNX_constant_data", "GL_WIN_phong_shading", "GL_WIN_specular_fog", "GL_OES_blend_equation_separate",
	"GL_OES_blend_func_separate", "GL_OES_blend_subtract", "GL_OES_byte_coordinates",
	"GL_OES_compressed_ETC1_RGB8_texture", "GL_OES_compressed_paletted_texture", "GL_OES_draw_texture",
	"GL_OES_extended_matrix_palette", "GL_OES_fixed_point", "GL_OES_framebuffer_object", "GL_OES_matrix_get",
	"GL_OES_matrix_palette", "GL_OES_point_size_array", "GL_OES_point_sprite", "GL_OES_query_matrix",
	"GL_OES_single_precision", "GL_OES_stencil_wrap", "GL_OES_texture_cube_map", "GL_OES_texture_env_crossbar",
	"GL_OES_texture_mirrored_repeat", "GL_OES_EGL_image", "GL_OES_depth24", "GL_OES_depth32",
	"GL_OES_element_index_uint", "GL_OES_fbo_render_mipmap", "GL_OES_fragment_precision_high", "GL_OES_mapbuffer",
	"GL_OES_rgb8_rgba8", "GL_OES_stencil1", "GL_OES_stencil4", "GL_OES_stencil8", "GL_OES_texture_3D",
	"GL_OES_texture_float_linear ", "GL_OES_texture_half_float_linear", "GL_OES_texture_float ",
	"GL_OES_texture_half_float", "GL_OES_texture_npot", "GL_OES_vertex_half_float", "GL_AMD_compressed_3DC_texture",
	"GL_AMD_compressed_ATC_texture", "GL_EXT_texture_type_2_10_10_10_REV", "GL_OES_depth_texture",
	"GL_OES_packed_depth_stencil", "GL_OES_standard_derivatives", "GL_OES_vertex_type_10_10_10_2",
	"GL_OES_get_program_binary", "GL_AMD_program_binary_Z400", "GL_EXT_texture_compression_dxt1",
	"GL_AMD_performance_monitor", "GL_EXT_texture_format_BGRA8888", "GL_IMG_read_format",
	"GL_IMG_texture_compression_pvrtc", "GL_QCOM_driver_control", "GL_QCOM_performance_monitor_global_mode"
};

namespace
{
const c8* glString(GLenum name) { return reinterpret_cast<const c8*>(glGetString(name)); }
void glInteger(GLenum name, GLint* value) { glGetIntegerv(name, value); }
void glFloat(GLenum name, GLfloat* value) { glGetFloatv(name, value); }

const CCommonGLExtensionHandler::SGLQueries GLQueries = {glString, glInteger, glFloat};
const CCommonGLExtensionHandler::SGLQueries* Queries = &GLQueries;

// An integer limit; a query that writes nothing (no context) leaves the fallback.
u32 readLimit(GLenum name, u32 fallback)
{
	GLint value = static_cast<GLint>(fallback);
	Queries->getInteger(name, &value);
	return value > 0 ? static_cast<u32>(value) : 0;
}

// A decimal number at the start of text: optional '-', digits, '.', digits, and an optional
// exponent 'e' with an optional '-'. Parsed without the C locale, which may use a comma.
f32 readDecimal(const c8* text)
{
	bool negative = false;
	if (*text == '-')
	{
		negative = true;
		++text;
	}
	double mantissa = 0.0;
	s32 scale = 0;
	for (; *text >= '0' && *text <= '9'; ++text)
		mantissa = mantissa * 10.0 + (*text - '0');
	if (*text == '.')
		for (++text; *text >= '0' && *text <= '9'; ++text)
		{
			mantissa = mantissa * 10.0 + (*text - '0');
			--scale;
		}
	if (*text == 'e' || *text == 'E')
	{
		++text;
		bool negativeExponent = false;
		if (*text == '-')
		{
			negativeExponent = true;
			++text;
		}
		s32 exponent = 0;
		for (; *text >= '0' && *text <= '9' && exponent < 1000; ++text)
			exponent = exponent * 10 + (*text - '0');
		scale += negativeExponent ? -exponent : exponent;
	}
	const double value = mantissa * std::pow(10.0, scale);
	return static_cast<f32>(negative ? -value : value);
}
} // namespace

void CCommonGLExtensionHandler::setGLQueries(const SGLQueries* queries)
{
	Queries = queries ? queries : &GLQueries;
}

const c8* CCommonGLExtensionHandler::getGLString(GLenum name)
{
	return Queries->getString(name);
}

CCommonGLExtensionHandler::CCommonGLExtensionHandler()
	: StencilBuffer(false), MultiSamplingExtension(false), AnisotropyExtension(false), MaxTextureUnits(1),
	  MaxLights(1), MaxIndices(0xffff), MaxAnisotropy(1.0f), MaxUserClipPlanes(0), MaxSupportedPaletteMatrices(0),
	  MaxSupportedVertexUnits(0), Version(0), ShaderLanguageVersion(0)
{
	std::memset(FeatureAvailable, 0, sizeof(FeatureAvailable));
}

void CCommonGLExtensionHandler::parseVersion(const c8* version)
{
	Version = 0;
	const c8* dot = version ? std::strchr(version, '.') : 0;
	if (dot && dot > version)
	{
		// The number around the first dot, up to the next blank.
		const c8* start = dot - 1;
		const c8* end = std::strchr(dot, ' ');
		const std::string number = end ? std::string(start, end) : std::string(start);
		const f32 v = readDecimal(number.c_str());
		if (v > 0.0f && v < 1000000.0f)
		{
			const f32 whole = std::floor(v);
			Version = static_cast<u32>(whole * 100.0f + std::ceil((v - whole) * 10.0f));
		}
	}

	if (Version > 100)
		os::Printer::log("OpenGL|ES driver version is 1.1 or better.", ELL_INFORMATION);
	else
		os::Printer::log("OpenGL|ES driver version is not 1.1 or better.", ELL_WARNING);
}

void CCommonGLExtensionHandler::parseExtensions(const c8* extensions)
{
	std::memset(FeatureAvailable, 0, sizeof(FeatureAvailable));
	if (!extensions)
		return;

	// Every name between blanks, the last one included even without a blank after it.
	const c8* p = extensions;
	while (*p)
	{
		const c8* end = std::strchr(p, ' ');
		const std::size_t length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
		if (length)
			for (u32 i = 0; i < OPENGL_FEATURE_COUNT; ++i)
				if (std::strlen(OpenGLFeatureStrings[i]) == length &&
					std::memcmp(OpenGLFeatureStrings[i], p, length) == 0)
				{
					FeatureAvailable[i >> 5] |= 1u << (i & 31);
					break;
				}
		if (!end)
			break;
		p = end + 1;
	}
}

void CCommonGLExtensionHandler::initExtensions(bool stencilBuffer)
{
	parseVersion(getGLString(GL_VERSION));
	parseExtensions(getGLString(GL_EXTENSIONS));

	MultiSamplingExtension = queryOpenGLFeature(IRR_ARB_multisample);
	AnisotropyExtension = queryOpenGLFeature(IRR_EXT_texture_filter_anisotropic);
	StencilBuffer = stencilBuffer;

	MaxTextureUnits = core::min_(readLimit(GL_MAX_TEXTURE_UNITS, MaxTextureUnits), 4u);
	MaxLights = readLimit(GL_MAX_LIGHTS, MaxLights);
	if (AnisotropyExtension)
	{
		GLfloat value = MaxAnisotropy;
		Queries->getFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
		MaxAnisotropy = value;
	}
	if (queryOpenGLFeature(IRR_OES_matrix_palette))
	{
		MaxSupportedPaletteMatrices = readLimit(GL_MAX_PALETTE_MATRICES_OES, 0);
		MaxSupportedVertexUnits = readLimit(GL_MAX_VERTEX_UNITS_OES, 0);
	}
	else
	{
		MaxSupportedPaletteMatrices = 0;
		MaxSupportedVertexUnits = 0;
	}
}

bool CCommonGLExtensionHandler::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
	switch (feature)
	{
	case EVDF_RENDER_TO_TARGET:
	case EVDF_MULTITEXTURE:
	case EVDF_BILINEAR_FILTER:
	case EVDF_MIP_MAP:
	case EVDF_MIP_MAP_AUTO_UPDATE:
	case EVDF_VERTEX_BUFFER_OBJECT:
		return true;
	case EVDF_TEXTURE_NPOT:
		return queryOpenGLFeature(IRR_ARB_texture_non_power_of_two) || queryOpenGLFeature(IRR_OES_texture_npot);
	case EVDF_FRAMEBUFFER_OBJECT:
		return queryOpenGLFeature(IRR_EXT_framebuffer_object) || queryOpenGLFeature(IRR_OES_framebuffer_object);
	default:
		return false;
	}
}

} // end namespace video
} // end namespace irr
