#pragma once

// Counts the heap allocations of the whole process, every thread and every library, by standing
// in for the C library's malloc family in the executable that links this file (the blocks still
// come from the C library's allocator, so memory behaves as in the program). An allocation is
// each block asked for: malloc, calloc, a realloc to a new size, an aligned allocation, and so
// every operator new of the game, which goes through calloc.
//
// While attribution is on, each allocation is also put down to the code that asked for it: the
// nearest caller that is not the C or C++ runtime, the dynamic loader or one of the allocation
// functions themselves (the game's operator new and IrrAlloc included). When that caller is in
// the executable it is the game's own code. Attribution walks the stack, so it is far too slow
// for frames whose time is measured; counting alone costs two atomic additions. It needs the
// executable's symbols exported (ENABLE_EXPORTS) to know where the allocation functions end.

#include <cstdint>
#include <cstdio>

namespace bench
{
struct SAllocations
{
	std::uint64_t Count = 0;     // blocks allocated
	std::uint64_t Bytes = 0;     // bytes asked for
	std::uint64_t OursCount = 0; // of them, asked for by the game's code (attribution on)
	std::uint64_t OursBytes = 0;
};

//! Finds the code ranges attribution needs; false when the executable's allocation functions
//! cannot be found (symbols not exported), and attribution stays off then.
bool InitAllocationCounter();
//! The counts since the process started.
SAllocations ReadAllocations();
//! The game's allocation sites seen while attributing, with their counts: the first frames of
//! the game's code under each allocation (needs the executable's symbols exported).
void PrintAllocationSites(std::FILE* out);
//! Turns attribution on or off.
void SetAllocationAttribution(bool on);
} // namespace bench
