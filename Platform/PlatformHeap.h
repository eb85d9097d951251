#pragma once

// How the process's heap treats freed memory. The software renderer allocates blocks of 64 to
// 128 KB for its draws and frees them all once the frame's picture is done: a frame of 1000
// draws with a texture change before each frees between 16 and 32 MB at once. Under the C
// library's defaults the freed top of the heap goes back to the kernel at once and the next frame
// takes it again, paying for the system calls, fresh zeroed pages and copies into them: such a
// frame costs ten times what it does with the memory kept, and swings from run to run.

//! The heap setting of the program and of the benchmarks, set once at start-up before the window
//! opens:
//! - blocks below HEAP_MAPPED_BLOCK_BYTES come from the heap rather than from a mapping of their
//!   own, which would be returned to the kernel on every free (the default is 128 KB; a long
//!   batch's vertices alone can pass that);
//! - the top of the heap goes back to the kernel only when more than HEAP_KEPT_TOP_BYTES of it
//!   is free: twice what a frame of 1000 texture-changing draws frees, and enough for 4000 (32 MB
//!   is not), so a frame's blocks are still there for the next one. At most that much freed
//!   memory stays with the process after a peak.
constexpr int HEAP_MAPPED_BLOCK_BYTES = 4 * 1024 * 1024;
constexpr int HEAP_KEPT_TOP_BYTES = 64 * 1024 * 1024;

//! Applies the setting. False when the allocator does not take it (a sanitizer's allocator
//! replaces the C library's); nothing else changes then.
bool Platform_KeepFreedHeapForReuse();
