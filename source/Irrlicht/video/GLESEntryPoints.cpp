/*
 * Holds the pointers to the OES framebuffer and renderbuffer functions and fills them by name
 * through a lookup function from the caller. Loading is all or nothing: either each pointer in the
 * table is set, or all are null and the load returns false. Callers load first and check
 * hasFramebufferEntryPoints before calling through a pointer in oes.
 */
#include "GLESEntryPoints.h"

#include <cstring>

namespace oes
{
PFNGLISRENDERBUFFEROESPROC glIsRenderbufferOES = nullptr;
PFNGLBINDRENDERBUFFEROESPROC glBindRenderbufferOES = nullptr;
PFNGLDELETERENDERBUFFERSOESPROC glDeleteRenderbuffersOES = nullptr;
PFNGLGENRENDERBUFFERSOESPROC glGenRenderbuffersOES = nullptr;
PFNGLRENDERBUFFERSTORAGEOESPROC glRenderbufferStorageOES = nullptr;
PFNGLGETRENDERBUFFERPARAMETERIVOESPROC glGetRenderbufferParameterivOES = nullptr;
PFNGLISFRAMEBUFFEROESPROC glIsFramebufferOES = nullptr;
PFNGLBINDFRAMEBUFFEROESPROC glBindFramebufferOES = nullptr;
PFNGLDELETEFRAMEBUFFERSOESPROC glDeleteFramebuffersOES = nullptr;
PFNGLGENFRAMEBUFFERSOESPROC glGenFramebuffersOES = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC glCheckFramebufferStatusOES = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEROESPROC glFramebufferRenderbufferOES = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DOESPROC glFramebufferTexture2DOES = nullptr;
PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC glGetFramebufferAttachmentParameterivOES = nullptr;
} // namespace oes

namespace irr
{
namespace video
{

namespace
{
bool s_loaded = false;

struct EntryPoint
{
	const char* name;
	void* slot; // the address of one of the pointers above
};

// Name and slot come from one token, so they cannot disagree. A further function needs both a
// pointer above and a row here.
#define MW_OES_ENTRY(fn) {#fn, static_cast<void*>(&oes::fn)}
const EntryPoint kEntryPoints[] = {
	MW_OES_ENTRY(glIsRenderbufferOES),
	MW_OES_ENTRY(glBindRenderbufferOES),
	MW_OES_ENTRY(glDeleteRenderbuffersOES),
	MW_OES_ENTRY(glGenRenderbuffersOES),
	MW_OES_ENTRY(glRenderbufferStorageOES),
	MW_OES_ENTRY(glGetRenderbufferParameterivOES),
	MW_OES_ENTRY(glIsFramebufferOES),
	MW_OES_ENTRY(glBindFramebufferOES),
	MW_OES_ENTRY(glDeleteFramebuffersOES),
	MW_OES_ENTRY(glGenFramebuffersOES),
	MW_OES_ENTRY(glCheckFramebufferStatusOES),
	MW_OES_ENTRY(glFramebufferRenderbufferOES),
	MW_OES_ENTRY(glFramebufferTexture2DOES),
	MW_OES_ENTRY(glGetFramebufferAttachmentParameterivOES),
};
#undef MW_OES_ENTRY
} // namespace

bool loadFramebufferEntryPoints(void* (*getProcAddress)(const char* name))
{
	// Function and object pointers have the same size and form on our platforms.
	static_assert(sizeof(oes::glGenFramebuffersOES) == sizeof(void*), "pointer sizes differ");
	for (const EntryPoint& entry : kEntryPoints)
	{
		// A null lookup function counts as a failed lookup, so passing null clears the table and
		// returns false.
		void* address = getProcAddress ? getProcAddress(entry.name) : nullptr;
		if (!address)
		{
			// Earlier rows, or an earlier successful load, may have filled some slots. If the
			// fifth name fails, the first four are reset too, so no half-filled set remains.
			for (const EntryPoint& e : kEntryPoints)
				std::memset(e.slot, 0, sizeof(void*));
			s_loaded = false;
			return false;
		}
		// The slot is untyped, so the address is copied as bytes instead of being cast to each
		// function type.
		std::memcpy(entry.slot, &address, sizeof(address));
	}
	s_loaded = true;
	return true;
}

bool hasFramebufferEntryPoints()
{
	return s_loaded;
}

} // end namespace video
} // end namespace irr
