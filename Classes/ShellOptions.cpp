#include "ShellOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
bool ParseCount(const char* text, long& out)
{
	if (!text || !*text)
		return false;
	char* end = nullptr;
	errno = 0;
	long v = std::strtol(text, &end, 10);
	if (errno != 0 || *end != '\0' || v < 0)
		return false;
	out = v;
	return true;
}
} // namespace

const char* ShellUsage()
{
	return "usage: marrowick [options]\n"
	       "  --data DIR        application folder (default: the bundle the build generates)\n"
	       "  --save-dir DIR    documents folder for game.sav and option.sav\n"
	       "                    (default: $XDG_DATA_HOME/marrowick or ~/.local/share/marrowick)\n"
	       "  --headless        run without a window\n"
	       "  --frames N        stop after N frames\n"
	       "  --fixed-step      every frame advances the clock by exactly 1000/60 ms\n"
	       "  --lang CODE       language code instead of the environment's (en, fr, it, de, es, ja)\n"
	       "  --log-level L     engine log level: information, warning, error or none\n"
	       "  --help            this text\n";
}

bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error)
{
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		auto value = [&](const char* name) -> const char* {
			if (i + 1 >= argc)
			{
				error = std::string(name) + " needs a value";
				return nullptr;
			}
			return argv[++i];
		};
		if (arg == "--help" || arg == "-h")
			options.help = true;
		else if (arg == "--headless")
			options.headless = true;
		else if (arg == "--fixed-step")
			options.fixedStep = true;
		else if (arg == "--data" || arg == "--save-dir" || arg == "--lang" || arg == "--log-level")
		{
			const char* v = value(arg.c_str());
			if (!v)
				return false;
			if (arg == "--data")
				options.dataDir = v;
			else if (arg == "--save-dir")
				options.saveDir = v;
			else if (arg == "--lang")
				options.lang = v;
			else
				options.logLevel = v;
		}
		else if (arg == "--frames")
		{
			const char* v = value("--frames");
			if (!v)
				return false;
			if (!ParseCount(v, options.frames))
			{
				error = "--frames needs a whole number of frames";
				return false;
			}
		}
		else
		{
			error = "unknown option " + arg;
			return false;
		}
	}
	static const char* const kLevels[] = {"information", "warning", "error", "none"};
	bool levelOk = false;
	for (const char* l : kLevels)
		levelOk = levelOk || options.logLevel == l;
	if (!levelOk)
	{
		error = "--log-level must be information, warning, error or none";
		return false;
	}
	return true;
}

std::string DefaultSaveDir()
{
	const char* xdg = std::getenv("XDG_DATA_HOME");
	if (xdg && *xdg == '/')
		return std::string(xdg) + "/marrowick";
	const char* home = std::getenv("HOME");
	if (home && *home == '/')
		return std::string(home) + "/.local/share/marrowick";
	return std::string();
}
