/*
 * Defines glDrawArrays and glDrawElements in the executable, so its calls land here, are noted and
 * then go on to the next definition. The notes gather in unlocked file-level state, so drawing,
 * ResetDraws and ReadDraws belong on one thread. ReadDraws leaves the totals running until the
 * next reset.
 */
#include "DrawCounter.h"

#include "PlatformWindow.h"

#include <GLES/gl.h>

#include <dlfcn.h>

namespace bench
{
namespace
{
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);
using DrawElementsFn = void (*)(GLenum, GLsizei, GLenum, const void*);

constexpr int kMaxTextures = 256;
SDraws s_draws;
GLuint s_textures[kMaxTextures]; // the different textures of the frame
int s_textureCount = 0;          // how many there were (beyond the table, some may repeat)
bool s_untextured = false;
GLuint s_lastTexture = 0;
bool s_anyDraw = false;

// RTLD_NEXT looks only past this object; finding the wrapper itself would recurse without end.
template <typename Fn> Fn Next(const char* name)
{
	return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// The texture a draw samples on unit 0; 0 when texturing is off there.
GLuint TextureOfDraw()
{
	GLint unit = GL_TEXTURE0;
	glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
	// The queries below answer for the active unit, so unit 0 is selected and the caller's unit
	// restored after.
	if (unit != GL_TEXTURE0)
		glActiveTexture(GL_TEXTURE0);
	GLint texture = 0;
	if (glIsEnabled(GL_TEXTURE_2D))
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
	if (unit != GL_TEXTURE0)
		glActiveTexture(static_cast<GLenum>(unit));
	return static_cast<GLuint>(texture);
}

void Note(GLenum mode, GLsizei count)
{
	if (!Platform_IsGameContextCurrent())
	{
		++s_draws.PresentDraws;
		return;
	}
	++s_draws.Draws;
	// Six vertices as GL_TRIANGLES give 2 triangles, as does a strip of 4; lines and points add
	// none.
	if (mode == GL_TRIANGLES)
		s_draws.Triangles += static_cast<std::uint32_t>(count / 3);
	else if ((mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN) && count > 2)
		s_draws.Triangles += static_cast<std::uint32_t>(count - 2);

	const GLuint texture = TextureOfDraw();
	// Textures 5, 5, 7, 5 make three switches. s_anyDraw makes an untextured first draw count,
	// though its 0 equals the reset s_lastTexture.
	if (!s_anyDraw || texture != s_lastTexture)
		++s_draws.Switches;
	s_anyDraw = true;
	s_lastTexture = texture;
	if (texture == 0)
	{
		s_untextured = true;
		return;
	}
	const int known = s_textureCount < kMaxTextures ? s_textureCount : kMaxTextures;
	for (int i = 0; i < known; ++i)
		if (s_textures[i] == texture)
			return;
	if (s_textureCount < kMaxTextures)
		s_textures[s_textureCount] = texture;
	++s_textureCount;
}
} // namespace

void ResetDraws()
{
	s_draws = SDraws();
	s_textureCount = 0;
	s_untextured = false;
	s_anyDraw = false;
	s_lastTexture = 0;
}

SDraws ReadDraws()
{
	SDraws draws = s_draws;
	// Textures 5 and 7 plus untextured draws give 3.
	draws.Textures = static_cast<std::uint32_t>(s_textureCount) + (s_untextured ? 1u : 0u);
	return draws;
}
} // namespace bench

extern "C" GL_API void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
	static const bench::DrawArraysFn next = bench::Next<bench::DrawArraysFn>("glDrawArrays");
	bench::Note(mode, count);
	next(mode, first, count);
}

extern "C" GL_API void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
	static const bench::DrawElementsFn next = bench::Next<bench::DrawElementsFn>("glDrawElements");
	bench::Note(mode, count);
	next(mode, count, type, indices);
}
