#include "ShellOptions.h"

#include "DesktopControls.h"
#include "IGP.h"
#include "ShareLink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
	static const std::string text = std::string(
		"usage: marrowick [options]\n"
		"  --data DIR              application folder (default: the bundle the build generates)\n"
		"  --save-dir DIR          documents folder for game.sav and option.sav\n"
		"                          (default: $XDG_DATA_HOME/marrowick or ~/.local/share/marrowick)\n"
		"  --headless              run without a window (also when neither DISPLAY nor\n"
		"                          WAYLAND_DISPLAY is set); a headless run without --frames or a\n"
		"                          scripted quit stops after 300 frames\n"
		"  --frames N              stop after N frames\n"
		"  --fixed-step            every frame advances the clock by exactly 1000/60 ms and frames\n"
		"                          run back to back, so runs repeat exactly\n"
		"  --input FILE            scripted input: one event a line, frames counted from 0, '#'\n"
		"                          comments; events of a frame happen before it runs:\n"
		"                            30 touch down 1 400 280   (down, move or up; id; landscape point)\n"
		"                            40 key down right         (down or up; a key name as below)\n"
		"                            50 text Ann               (typed into the open text field)\n"
		"                            120 tilt 0.6 0.0 -0.8     (accelerometer reading in g)\n"
		"                            200 screenshot            (the picture of frame 200)\n"
		"                            300 quit                  (the run ends before frame 300)\n"
		"  --screenshot-dir DIR    where screenshots go, as frame_NNNNNN.png (landscape 480 x 320)\n"
		"  --screenshot-every K    a screenshot of every K-th frame (0, K, 2K ...)\n"
		"  --lang CODE             language code instead of the environment's (en, fr, it, de, es, ja)\n"
		"  --level NAME|N          skip the start screens and play a level at once: its name in the\n"
		"                          level table (data/level_config.lua, without a leading '@') or its\n"
		"                          place in that table counted from 1 (a level that cannot load goes\n"
		"                          back to the main menu, and the run ends with code 1)\n"
		"  --log-level L           engine log level: information, warning, error or none\n"
		"  --trace FILE            a line per level event (bonus taken, checkpoint, death, restart,\n"
		"                          level end, saves, next game state) to FILE ('-': standard error)\n"
		"  --frame-times FILE      a line per frame to FILE: frame, game state, level loading (1/0),\n"
		"                          wall, process CPU and main thread CPU in ms, the wall and CPU of\n"
		"                          presenting it, resident memory in KB; each frame finished before\n"
		"                          it is timed (for the benchmarks under bench/)\n"
		"  --help                  this text\n") +
		DesktopControls::DescribeBindings() +
		"share link:\n"
		"  The information page's share button asks the redirect service named by the\n"
		"  environment variable " + SHARE_HOST_VARIABLE + " (host or host:port, optionally with\n"
		"  http:// or https:// in front) for the share address and opens it in the browser\n"
		"  with xdg-open; unset, sharing reports that no server can be reached. No device\n"
		"  identifier is sent.\n"
		"catalogue:\n"
		"  The catalogue's configuration and redirect services are the host named by the\n"
		"  environment variable " + CATALOGUE_HOST_VARIABLE + " (host or host:port, optionally with\n"
		"  http:// in front); unset, the built-in addresses are tried.\n";
	return text.c_str();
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
		else if (arg == "--data" || arg == "--save-dir" || arg == "--lang" || arg == "--log-level" ||
			arg == "--input" || arg == "--screenshot-dir" || arg == "--level" || arg == "--trace" ||
			arg == "--frame-times")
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
			else if (arg == "--input")
				options.inputFile = v;
			else if (arg == "--screenshot-dir")
				options.screenshotDir = v;
			else if (arg == "--trace")
				options.traceFile = v;
			else if (arg == "--frame-times")
				options.frameTimesFile = v;
			else if (arg == "--level")
			{
				if (!*v)
				{
					error = "--level needs a level name or number";
					return false;
				}
				options.level = v;
			}
			else
				options.logLevel = v;
		}
		else if (arg == "--screenshot-every")
		{
			const char* v = value("--screenshot-every");
			if (!v)
				return false;
			if (!ParseCount(v, options.screenshotEvery) || options.screenshotEvery == 0)
			{
				error = "--screenshot-every needs a whole number of frames above 0";
				return false;
			}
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
	if (options.screenshotEvery > 0 && options.screenshotDir.empty())
	{
		error = "--screenshot-every needs --screenshot-dir";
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

std::string AbsoluteSaveDir(const std::string& given)
{
	const std::string folder = given.empty() ? DefaultSaveDir() : given;
	if (folder.empty() || folder[0] == '/')
		return folder;
	std::error_code error;
	const std::filesystem::path current = std::filesystem::current_path(error);
	if (error)
		return std::string();
	return (current / folder).lexically_normal().string();
}
