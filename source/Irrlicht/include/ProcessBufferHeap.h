#pragma once

#include "ILogger.h"

namespace irr
{

//! The process-wide scratch heap for short-lived buffers. Blocks are cut from the top of one
//! buffer, may be released in any order and merge with free neighbours; a request that does not
//! fit is served by the general allocator and recognised again on release. Main thread only.

//! Sets the heap's size in bytes (rounded up to 4). Answers 0 when done (or when the size is
//! already the current one), 1 when blocks are still allocated (nothing changes), 2 when the
//! buffer could not be allocated (no heap). Size 0 frees the heap.
int setProcessBufferHeapSize(int size);

//! A block of size bytes, aligned to 4, not cleared; from the general allocator (zero-filled)
//! when the heap has no room. A negative size gets null.
void* allocProcessBuffer(int size);

//! Releases a block of allocProcessBuffer; null is ignored.
void releaseProcessBuffer(void* p);

//! Sends one line per allocated heap block ("0x<address>: <payload bytes>") to the logger at
//! the given level; answers the count of allocated blocks. A null logger only counts.
int dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level);

} // end namespace irr
