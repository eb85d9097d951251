#pragma once

// The shot records a scripted run writes beside its screenshots (frame_NNNNNN.txt: the screen, the
// camera, every actor, the draw list, the sounds and the music of that frame) against the records
// pinned for its sample under samples/demo/seen/<sample>/. Plain C++: the whole game's check, which
// runs on the release build without a test framework, uses it as the test suites do.

#include <string>
#include <vector>

// Compares the frame digests the run wrote in shotsDir (digests.txt, FrameDigest.h) and every
// frame_*.txt it wrote there with the pins of samples/demo/seen/<sample>/ (a pin without its run's
// file, or a run's file without a pin, is a difference too). Answers "" when they agree, else a
// line naming the sample, the first frame whose digest differs and which of its three digests
// differ, with the records of that frame and of the one before it that the run wrote
// ("level_life frame 000849: the digest differs from its pin in the draw list (the run's records ...:
// shots/digest_000848.txt, shots/digest_000849.txt)"), and a line naming the first screenshot frame
// that differs and what differs there: "level_life frame 000850: actor 3 CDog: y 1852.00 (pinned
// 1850.00)", "draw 17: dst ... (pinned ...)", "sound 2 added: name=...", "music: volume ...".
// With the environment variable MW_RERECORD=1 it writes the run's files over the pins (removing
// stale ones), says on standard output what changed ("re-recorded level_life: frame 000850:
// ..."), and answers "".
std::string CompareShotRecords(const std::string& sample, const std::string& shotsDir);

// A run's arguments with the options that have it digest every frame into shotsDir and compare the
// digests as it plays with the sample's pinned ones (--frame-digests, --pinned-digests).
std::vector<std::string> WithFrameDigests(std::vector<std::string> args, const std::string& sample, const std::string& shotsDir);

// The same against the pins in pinsDir (the folder of one sample's records).
std::string CompareShotRecordsWith(const std::string& sample, const std::string& shotsDir, const std::string& pinsDir);
