#pragma once

// The program's log lines (PlatformLog.h), caught while a test runs code that writes them: the
// level is information until the lines are taken, then what it was.

#include "PlatformLog.h"

#include <gtest/gtest.h>

#include <string>

namespace mwtest
{

inline PlatformLogLevel& LevelBeforeCapture()
{
	static PlatformLogLevel level = PlatformLogLevel::Warning;
	return level;
}

//! Starts catching the error stream with every log line written.
inline void CaptureProgramLog()
{
	LevelBeforeCapture() = Platform_GetLogLevel();
	Platform_SetLogLevel(PlatformLogLevel::Information);
	testing::internal::CaptureStderr();
}

//! What was written since CaptureProgramLog; the level goes back.
inline std::string TakeProgramLog()
{
	std::string text = testing::internal::GetCapturedStderr();
	Platform_SetLogLevel(LevelBeforeCapture());
	return text;
}

} // namespace mwtest
