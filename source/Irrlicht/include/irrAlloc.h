#pragma once

#include <cstddef>

namespace irr
{
//! Memory hint passed to every engine allocation. The allocator accepts any value and ignores it.
enum MemHint
{
	EMH_DEFAULT = 0
};
} // end namespace irr

//! The one allocator of the program (engine, containers and game): blocks come back cleared to zero;
//! a zero-byte request gets a unique one-byte block; exhaustion stops the program ("mm").
void* IrrAlloc(std::size_t size, irr::MemHint hint);
//! Releases a block of IrrAlloc or of the global operator new; null is ignored.
void IrrFree(void* p);

void* operator new(std::size_t size, irr::MemHint hint);
void* operator new[](std::size_t size, irr::MemHint hint);
void operator delete(void* p, irr::MemHint hint) noexcept;
void operator delete[](void* p, irr::MemHint hint) noexcept;
