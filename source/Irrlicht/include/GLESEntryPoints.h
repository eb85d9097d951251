#pragma once

// OpenGL ES 1.1 as the engine uses it. The core entry points come from the system's GLESv1_CM
// library; the framebuffer-object extension (OES) is not exported there, so its entry points are
// looked up once a context exists and kept in the pointers below. Call them as
// oes::glGenFramebuffersOES(...).

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace oes
{
extern PFNGLISRENDERBUFFEROESPROC glIsRenderbufferOES;
extern PFNGLBINDRENDERBUFFEROESPROC glBindRenderbufferOES;
extern PFNGLDELETERENDERBUFFERSOESPROC glDeleteRenderbuffersOES;
extern PFNGLGENRENDERBUFFERSOESPROC glGenRenderbuffersOES;
extern PFNGLRENDERBUFFERSTORAGEOESPROC glRenderbufferStorageOES;
extern PFNGLGETRENDERBUFFERPARAMETERIVOESPROC glGetRenderbufferParameterivOES;
extern PFNGLISFRAMEBUFFEROESPROC glIsFramebufferOES;
extern PFNGLBINDFRAMEBUFFEROESPROC glBindFramebufferOES;
extern PFNGLDELETEFRAMEBUFFERSOESPROC glDeleteFramebuffersOES;
extern PFNGLGENFRAMEBUFFERSOESPROC glGenFramebuffersOES;
extern PFNGLCHECKFRAMEBUFFERSTATUSOESPROC glCheckFramebufferStatusOES;
extern PFNGLFRAMEBUFFERRENDERBUFFEROESPROC glFramebufferRenderbufferOES;
extern PFNGLFRAMEBUFFERTEXTURE2DOESPROC glFramebufferTexture2DOES;
extern PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC glGetFramebufferAttachmentParameterivOES;
} // namespace oes

namespace irr
{
namespace video
{

//! Looks the OES framebuffer entry points up with the platform's lookup function for the current
//! context. False, leaving every pointer null, when one of them is missing.
bool loadFramebufferEntryPoints(void* (*getProcAddress)(const char* name));

//! Whether the entry points were loaded; without them render targets have no framebuffer.
bool hasFramebufferEntryPoints();

} // end namespace video
} // end namespace irr
