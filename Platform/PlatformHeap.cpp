#include "PlatformHeap.h"

#include <malloc.h>

bool Platform_KeepFreedHeapForReuse()
{
	// Setting either threshold also stops the C library from moving both by itself.
	const bool mapped = mallopt(M_MMAP_THRESHOLD, HEAP_MAPPED_BLOCK_BYTES) == 1;
	const bool kept = mallopt(M_TRIM_THRESHOLD, HEAP_KEPT_TOP_BYTES) == 1;
	return mapped && kept;
}
