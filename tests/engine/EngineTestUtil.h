#pragma once

// Helpers shared by the engine suites: a logger that records lines, and whole-file reads through
// the engine's file interfaces.

#include "ILogger.h"
#include "IReadFile.h"
#include "os.h"

#include <string>
#include <utility>
#include <vector>

namespace enginetest
{

//! Records every line it is given, with its level.
class RecordingLogger : public irr::ILogger
{
public:
	irr::ELOG_LEVEL getLogLevel() const override { return irr::ELL_INFORMATION; }
	void setLogLevel(irr::ELOG_LEVEL) override {}
	void log(const irr::c8* text, irr::ELOG_LEVEL ll) override { lines.emplace_back(text, ll); }
	void log(const irr::c8* text, const irr::c8* hint, irr::ELOG_LEVEL ll) override
	{
		lines.emplace_back(std::string(text) + ": " + hint, ll);
	}
	void log(const wchar_t*, const wchar_t*, irr::ELOG_LEVEL) override {}
	void log(const wchar_t*, irr::ELOG_LEVEL) override {}

	bool has(const std::string& text, irr::ELOG_LEVEL ll) const
	{
		for (const auto& l : lines)
			if (l.first == text && l.second == ll)
				return true;
		return false;
	}

	std::vector<std::pair<std::string, irr::ELOG_LEVEL>> lines;
};

//! Installs a recording logger as the engine's global logger for one test.
class ScopedGlobalLogger
{
public:
	ScopedGlobalLogger() { irr::os::Printer::Logger = &logger; }
	~ScopedGlobalLogger() { irr::os::Printer::Logger = nullptr; }
	RecordingLogger logger;
};

//! The rest of a read file from its current position, read in small steps.
inline std::string ReadAll(irr::io::IReadFile* file)
{
	std::string out;
	char buf[333];
	for (irr::s32 n; (n = file->read(buf, sizeof(buf))) > 0;)
		out.append(buf, static_cast<size_t>(n));
	return out;
}

} // namespace enginetest
