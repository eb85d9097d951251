#pragma once

// OpenGL ES 1.1 as the game uses it on Linux: the engine keeps the framebuffer-object entry
// points (GLESEntryPoints.h); the platform looks them up through SDL once a context exists.

#include "GLESEntryPoints.h"

//! Looks the OES framebuffer entry points up for the current context. False, leaving every
//! pointer null, when one of them is missing (the context cannot render offscreen then).
bool Platform_LoadFramebufferEntryPoints();
//! Whether the entry points were loaded.
bool Platform_HasFramebufferEntryPoints();

//! A framebuffer of its own: a colour renderbuffer and, when asked, a depth-stencil one.
struct PlatformFramebuffer
{
	GLuint framebuffer = 0;
	GLuint color = 0;
	GLuint depthStencil = 0;
};

//! Makes and binds a width x height framebuffer in the current context; false (nothing kept) when
//! it is not complete.
bool Platform_CreateFramebuffer(int width, int height, bool depthStencil, PlatformFramebuffer& out);
//! Unbinds and deletes it; an empty one is ignored.
void Platform_DestroyFramebuffer(PlatformFramebuffer& framebuffer);
