// Hinted allocation operators of the engine, and the process-wide values the core templates
// declare. Every engine allocation goes through IrrAlloc, so it comes back cleared to zero.

#include "irrAlloc.h"

#include <irrlicht/fast_atof.h>
#include <irrlicht/matrix4.h>

void* operator new(std::size_t size, irr::MemHint hint)
{
	return IrrAlloc(size, hint);
}

void* operator new[](std::size_t size, irr::MemHint hint)
{
	return IrrAlloc(size, hint);
}

void operator delete(void* p, irr::MemHint) noexcept
{
	IrrFree(p);
}

void operator delete[](void* p, irr::MemHint) noexcept
{
	IrrFree(p);
}

namespace irr
{
namespace core
{
const matrix4 IdentityMatrix(matrix4::EM4CONST_IDENTITY);
irr::core::stringc LOCALE_DECIMAL_POINTS(".");
} // end namespace core
} // end namespace irr
