#pragma once

// What every benchmark shares: the process set up as the program sets itself up (headless video
// and audio unless the environment says otherwise, the program's heap setting), and the clocks
// a frame is measured with. A frame's CPU is the whole process's: the software renderer draws on
// threads of its own, so the calling thread alone shows only part of what a frame costs.

namespace bench
{
//! Headless video (SDL's offscreen driver) and silent audio (openal-soft's null output) unless
//! the environment chose others, and the program's heap setting. Call first in main. Returns
//! whether the heap setting took.
bool SetUpProcess();

//! CPU seconds of the whole process (every thread), of the calling thread, and wall seconds of a
//! monotonic clock.
double ProcessCpuSeconds();
double ThreadCpuSeconds();
double WallSeconds();
} // namespace bench
