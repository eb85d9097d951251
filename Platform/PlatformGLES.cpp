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

bool Platform_CreateFramebuffer(int width, int height, bool depthStencil, PlatformFramebuffer& out)
{
	out = PlatformFramebuffer();
	if (!irr::video::hasFramebufferEntryPoints())
		return false;
	oes::glGenFramebuffersOES(1, &out.framebuffer);
	oes::glBindFramebufferOES(GL_FRAMEBUFFER_OES, out.framebuffer);
	oes::glGenRenderbuffersOES(1, &out.color);
	oes::glBindRenderbufferOES(GL_RENDERBUFFER_OES, out.color);
	oes::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width, height);
	oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, out.color);
	if (depthStencil)
	{
		oes::glGenRenderbuffersOES(1, &out.depthStencil);
		oes::glBindRenderbufferOES(GL_RENDERBUFFER_OES, out.depthStencil);
		oes::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH24_STENCIL8_OES, width, height);
		oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
			out.depthStencil);
		oes::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
			out.depthStencil);
	}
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
	if (framebuffer.color)
		oes::glDeleteRenderbuffersOES(1, &framebuffer.color);
	if (framebuffer.depthStencil)
		oes::glDeleteRenderbuffersOES(1, &framebuffer.depthStencil);
	framebuffer = PlatformFramebuffer();
}
