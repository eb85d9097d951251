#pragma once

// OpenGL ES 1.1 as the game uses it on Linux: the engine keeps the framebuffer-object entry
// points (GLESEntryPoints.h); the platform looks them up through SDL once a context exists.

#include "GLESEntryPoints.h"

#include <vector>

//! Looks the OES framebuffer entry points up for the current context. False, leaving every
//! pointer null, when one of them is missing (the context cannot render offscreen then).
bool Platform_LoadFramebufferEntryPoints();
//! Whether the entry points were loaded.
bool Platform_HasFramebufferEntryPoints();

//! The one kind of offscreen framebuffer: what the game draws into and what the drawing tests draw
//! into. Its colour is a texture (RGBA, 8 bits a channel, nearest sampling, clamped at the edges)
//! that can be drawn onto the screen and read back; its depth is a 16-bit renderbuffer, or, when a
//! stencil is asked for, a 24-bit depth with an 8-bit stencil.
struct PlatformFramebuffer
{
	GLuint framebuffer = 0;
	GLuint colorTexture = 0;
	GLuint depth = 0;
	int width = 0;
	int height = 0;
};

//! Makes and binds a width x height framebuffer in the current context (the bound texture stays
//! as it was); false, with nothing kept, when the entry points are missing or it is not complete.
bool Platform_CreateFramebuffer(int width, int height, bool stencil, PlatformFramebuffer& out);
//! Unbinds and deletes it; an empty one is ignored.
void Platform_DestroyFramebuffer(PlatformFramebuffer& framebuffer);
//! Reads the framebuffer's pixels as RGBA rows from the bottom, binding it for the read and
//! binding the previous framebuffer again after; empty for an empty framebuffer.
std::vector<unsigned char> Platform_ReadFramebuffer(const PlatformFramebuffer& framebuffer);
//! The same into `rgba`, whose storage is reused; false (nothing read) without a framebuffer.
bool Platform_ReadFramebufferInto(const PlatformFramebuffer& framebuffer, std::vector<unsigned char>& rgba);
