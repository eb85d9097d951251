// The program's one allocator. Every block from operator new, new[] and the engine's IrrAlloc
// comes back cleared to zero, so members a constructor does not set read as zero.

#include "GameAssert.h"

#include <cstdlib>
#include <new>

#include "irrAlloc.h"

void* IrrAlloc(std::size_t size, irr::MemHint)
{
	// A zero-byte request still gets its own block: the standard library relies on distinct,
	// non-null results.
	void* p = std::calloc(size ? size : 1, 1);
	GAME_ASSERT(p != nullptr, "mm");
	return p;
}

void IrrFree(void* p)
{
	std::free(p);
}

void* operator new(std::size_t size)
{
	return IrrAlloc(size, irr::EMH_DEFAULT);
}

void* operator new[](std::size_t size)
{
	return IrrAlloc(size, irr::EMH_DEFAULT);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	return IrrAlloc(size, irr::EMH_DEFAULT);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return IrrAlloc(size, irr::EMH_DEFAULT);
}

void operator delete(void* p) noexcept
{
	IrrFree(p);
}

void operator delete[](void* p) noexcept
{
	IrrFree(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	IrrFree(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	IrrFree(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
	IrrFree(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	IrrFree(p);
}
