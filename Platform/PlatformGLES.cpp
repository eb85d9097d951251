/*
 * Builds, reads back and deletes offscreen render targets through the OES framebuffer calls. The
 * entry points have to be loaded first; creating, reading and destroying each check for them
 * before touching GL. A zero framebuffer name marks an empty target. Creation leaves the new
 * target bound, a read puts the earlier binding back, and destruction binds framebuffer 0.
 */
#include "PlatformGLES.h"

#include <SDL.h>

bool Platform_LoadFramebufferEntryPoints()
{
	return irr::video::loadFramebufferEntryPoints([](const char* name) { return SDL_GL_GetProcAddress(name); });
}

bool Platform_HasFramebufferEntryPoints()
{
	return irr::video::hasFramebufferEntryPoints();
}

bool Platform_CreateFramebuffer(int width, int height, bool stencil, PlatformFramebuffer& out)
{
	// Cleared before the checks, so a refused call still hands back an empty target. GL names
	// already held in `out` are overwritten, not deleted: destroy an old target first.
	out = PlatformFramebuffer();
	if (!irr::video::hasFramebufferEntryPoints() || width <= 0 || height <= 0)
		return false;
	out.width = width;
	out.height = height;
	oes::glGenFramebuffersOES(1, &out.framebuffer);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, out.framebuffer);

	GLint previousTexture = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
	glGenTextures(1, &out.colorTexture);
	glBindTexture(GL_TEXTURE_2D, out.colorTexture);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	// Only level 0 exists, and GL's default minifying filter wants mipmaps; without this the
	// texture would be incomplete.
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
	oes::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, out.colorTexture, 0);

	oes::glGenRenderbuffersOES(1, &out.depth);
	oes::glBindRenderbufferOES(GL_RENDERBUFFER_OES, out.depth);
	// With a stencil, one packed renderbuffer holds both parts, so it is attached twice below but
	// has a single name to delete.
	oes::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, stencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16_OES,
		width, height);
	oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, out.depth);
	if (stencil)
		oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
			out.depth);

	if (oes::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
	{
		Platform_DestroyFramebuffer(out);
		return false;
	}
	return true;
}

void Platform_DestroyFramebuffer(PlatformFramebuffer& framebuffer)
{
	if (!framebuffer.framebuffer || !irr::video::hasFramebufferEntryPoints())
		return;
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
	oes::glDeleteFramebuffersOES(1, &framebuffer.framebuffer);
	if (framebuffer.colorTexture)
		glDeleteTextures(1, &framebuffer.colorTexture);
	if (framebuffer.depth)
		oes::glDeleteRenderbuffersOES(1, &framebuffer.depth);
	// Zeroed names make a second call a no-op.
	framebuffer = PlatformFramebuffer();
}

bool Platform_ReadFramebufferInto(const PlatformFramebuffer& framebuffer, std::vector<unsigned char>& rgba)
{
	if (!framebuffer.framebuffer || !irr::video::hasFramebufferEntryPoints())
		return false;
	GLint previous = 0;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer.framebuffer);
	// Four bytes a pixel: 320 x 240 takes 307200. The cast comes first so the product is not
	// computed in int.
	rgba.resize(static_cast<size_t>(framebuffer.width) * framebuffer.height * 4);
	// RGBA rows are multiples of 4 bytes, so this alignment adds no padding.
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, framebuffer.width, framebuffer.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
	return true;
}

std::vector<unsigned char> Platform_ReadFramebuffer(const PlatformFramebuffer& framebuffer)
{
	std::vector<unsigned char> rgba;
	if (!Platform_ReadFramebufferInto(framebuffer, rgba))
		rgba.clear();
	return rgba;
}
