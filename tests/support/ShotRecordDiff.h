#pragma once

// The shot records a scripted run writes beside its screenshots (frame_NNNNNN.txt: the screen, the
// camera, every actor, the draw list, the sounds and the music of that frame) against the records
// pinned for its sample under samples/demo/seen/<sample>/. Plain C++: the whole game's check, which
// runs on the release build without a test framework, uses it as the test suites do.

#include <string>

// Compares every frame_*.txt the run wrote in shotsDir with the pins of samples/demo/seen/<sample>/
// (a pin without its run's file, or a run's file without a pin, is a difference too). Answers ""
// when they agree, else one message naming the sample, the first frame that differs and what
// differs there: "level_life frame 000850: actor 3 CDog: y 1852.00 (pinned 1850.00)", "draw 17:
// dst ... (pinned ...)", "sound 2 added: name=...", "music: volume ...". With the environment
// variable MW_RERECORD=1 it writes the run's files over the pins (removing stale ones) and answers "".
std::string CompareShotRecords(const std::string& sample, const std::string& shotsDir);

// The same against the pins in pinsDir (the folder of one sample's records).
std::string CompareShotRecordsWith(const std::string& sample, const std::string& shotsDir, const std::string& pinsDir);
