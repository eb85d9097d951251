/*
 * Turns the command line into a ShellOptions, builds the help text, and works out the folders and
 * files the program starts from. Parsing first reads the arguments one by one and then checks the
 * options that depend on each other; it touches no files. The folder searches take the program's
 * path as an argument, which ProgramPath can supply, and record the places they looked at in a
 * list that JoinPlaces turns into text for a message. Failures come back as false with a message,
 * or as an empty string.
 */
#include "ShellOptions.h"

#include "CApplication.h"
#include "DesktopControls.h"
#include "IGP.h"
#include "ShareLink.h"

#include "PlatformLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
// Reads a whole decimal number of 0 or more that fills the text to its end: "12" and "0" pass,
// while "12x", "-1", an empty text and a number too large for a long are refused. The caller's
// value is written only on success, so a refused text leaves it as it was.
bool ParseCount(const char* text, long& out)
{
	if (!text || !*text)
		return false;
	char* end = nullptr;
	// strtol reports overflow through errno but never clears it, so an error left by an earlier
	// call would otherwise refuse a good number.
	errno = 0;
	long v = std::strtol(text, &end, 10);
	// Text without digits is caught here as well: strtol then leaves end at the start of the text,
	// which is known not to be empty.
	if (errno != 0 || *end != '\0' || v < 0)
		return false;
	out = v;
	return true;
}
} // namespace

const char* ShellUsage()
{
	// Built on the first call and kept for the rest of the run, so the pointer returned stays
	// valid for the caller. The explicit std::string at the front lets the pieces be joined with
	// +, as plain literals cannot be.
	static const std::string text = std::string(
		"usage: marrowick [options]\n"
		"  --data DIR              application folder (default: ../share/marrowick from the\n"
		"                          program's folder when installed, else the bundle beside it)\n"
		"  --save-dir DIR          documents folder for game.sav and option.sav\n"
		"                          (default: $XDG_DATA_HOME/marrowick or ~/.local/share/marrowick)\n"
		"  --fullscreen            start in full screen (F11 or Alt+Return switch at any time)\n"
		"  --window                start in a window (the default)\n"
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
		"  --lang CODE             the menus' language instead of the environment's: en, fr, it, de,\n"
		"                          es or ja, or a locale name such as fr_FR.UTF-8\n"
		"  --level NAME|N          skip the start screens and play a level at once: its name in the\n"
		"                          level table (data/level_config.lua, without a leading '@') or its\n"
		"                          place in that table counted from 1 (a level that cannot load goes\n"
		"                          back to the main menu, and the run ends with code 1)\n"
		"  --log-level L           which messages go to the error stream: information, warning\n"
		"                          (the default), error or none; the engine's and the sound\n"
		"                          libraries' follow it\n"
		"  --trace FILE            a line per level event (bonus taken, checkpoint, death, restart,\n"
		"                          level end, saves, next game state) to FILE ('-': standard error)\n"
		"  --frame-times FILE      a line per frame to FILE: frame, game state, level loading (1/0),\n"
		"                          wall, process CPU and main thread CPU in ms, the wall and CPU of\n"
		"                          presenting it, resident memory in KB; each frame finished before\n"
		"                          it is timed (for the benchmarks under bench/)\n"
		"  --states FILE           the states each actor class has, then a line for each actor\n"
		"                          class and state the first time the run enters it, with the frame\n"
		"                          and the level (for tools/states/report.py)\n"
		"  --frame-digests FILE    a line per frame to FILE: checksums of the frame's actors and\n"
		"                          camera, of its draw list and of its sounds (as a screenshot's\n"
		"                          record holds them)\n"
		"  --pinned-digests FILE   the digests the run should play: the first frame that differs\n"
		"                          has its record and the one of the frame before it written\n"
		"                          beside --frame-digests as digest_NNNNNN.txt\n"
		"  --debug                 the developer keys: 1 freezes play in frame-by-frame stepping\n"
		"                          (again: goes on), 2 runs one frame while it is frozen\n"
		"  --version               the program's version\n"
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

std::string GameLanguageList()
{
	std::string known;
	// The separator goes in front of each code but the first, so the list has no trailing comma.
	for (const char* code : GAME_LANGUAGE_CODES)
		known += (known.empty() ? "" : ", ") + std::string(code);
	return known;
}

// Goes through the arguments once and stops at the first bad one; fields set before that keep
// their new values. A repeated option overwrites the earlier one. --help and --version only set a
// flag, so the rest of the line is still checked and a later unknown option still returns false.
bool ParseShellOptions(int argc, char** argv, ShellOptions& options, std::string& error)
{
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		// Steps i onto the option's value, so the loop does not read it as an option itself. The
		// value is taken as it stands, even with a leading dash, which is what lets "--trace -"
		// name standard error. When nothing follows, the error is set and null returned, and the
		// caller has only to return false.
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
		else if (arg == "--version")
			options.version = true;
		else if (arg == "--headless")
			options.headless = true;
		else if (arg == "--debug")
			options.debug = true;
		else if (arg == "--fullscreen" || arg == "--window")
			options.fullscreen = arg == "--fullscreen";
		else if (arg == "--fixed-step")
			options.fixedStep = true;
		else if (arg == "--data" || arg == "--save-dir" || arg == "--lang" || arg == "--log-level" ||
			arg == "--input" || arg == "--screenshot-dir" || arg == "--level" || arg == "--trace" ||
			arg == "--frame-times" || arg == "--states" || arg == "--frame-digests" || arg == "--pinned-digests")
		{
			const char* v = value(arg.c_str());
			if (!v)
				return false;
			// The last branch of this chain, without a test of its own, stores the log level. An
			// option added to the condition above therefore needs its own branch here, or its
			// value would land in logLevel.
			if (arg == "--data")
				options.dataDir = v;
			else if (arg == "--save-dir")
				options.saveDir = v;
			else if (arg == "--lang")
			{
				// An empty value names no language: refused like every other value that names none.
				if (!*v)
				{
					error = "--lang needs a language code or locale name (the game's languages: " + GameLanguageList() + ")";
					return false;
				}
				options.lang = v;
			}
			else if (arg == "--input")
				options.inputFile = v;
			else if (arg == "--screenshot-dir")
				options.screenshotDir = v;
			else if (arg == "--trace")
				options.traceFile = v;
			else if (arg == "--frame-times")
				options.frameTimesFile = v;
			else if (arg == "--states")
				options.statesFile = v;
			else if (arg == "--frame-digests")
				options.digestsFile = v;
			else if (arg == "--pinned-digests")
				options.pinnedDigestsFile = v;
			else if (arg == "--level")
			{
				// An empty level is the field's default, the same as when the option is not given,
				// so an empty value is refused instead of being silently ignored.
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
			// ParseCount lets 0 through, and 0 in this field stands for no screenshots, so it is
			// refused separately.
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
			// Here 0 is accepted and stays distinct from the default of -1, which means no limit.
			// Since ParseCount refuses negative numbers, the command line cannot ask for -1
			// itself.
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
	PlatformLogLevel level;
	// Checks the name only: the level found is dropped, and options keeps the text. The default
	// name passes through the same check.
	if (!Platform_LogLevelOfName(options.logLevel, &level))
	{
		error = "--log-level must be information, warning, error or none";
		return false;
	}
	// Checked after the loop so the two options may come in either order: "--screenshot-every 10
	// --screenshot-dir out" is as good as the reverse.
	if (options.screenshotEvery > 0 && options.screenshotDir.empty())
	{
		error = "--screenshot-every needs --screenshot-dir";
		return false;
	}
	if (!options.pinnedDigestsFile.empty() && options.digestsFile.empty())
	{
		error = "--pinned-digests needs --frame-digests";
		return false;
	}
	return true;
}

std::string DefaultSaveDir()
{
	const char* xdg = std::getenv("XDG_DATA_HOME");
	// Only an absolute path counts. With XDG_DATA_HOME set to "data" and HOME to "/home/ann", the
	// first is passed over and the result is "/home/ann/.local/share/marrowick".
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
	// An absolute folder is returned exactly as given, and an empty one stays empty instead of
	// turning into the working folder below.
	if (folder.empty() || folder[0] == '/')
		return folder;
	// With an error code passed in, current_path reports failure, such as a working folder that
	// has been removed, without throwing.
	std::error_code error;
	const std::filesystem::path current = std::filesystem::current_path(error);
	if (error)
		return std::string();
	// Works on the text alone, so the folder need not exist yet and symbolic links are not
	// followed: "../saves" from "/home/ann/games" becomes "/home/ann/saves".
	return (current / folder).lexically_normal().string();
}

const char* ProgramVersion()
{
	return MW_VERSION;
}

std::string ProgramPath()
{
	std::error_code error;
	// Linux keeps this link pointing at the running executable, so the result does not depend on
	// argv[0] or the working folder.
	const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? std::string() : self.string();
}

std::string JoinPlaces(const std::vector<std::string>& places)
{
	std::string joined;
	for (const std::string& place : places)
		joined += (joined.empty() ? "" : ", ") + place;
	return joined;
}

std::string FindIconFile(const std::string& programPath, std::vector<std::string>* tried)
{
	if (programPath.empty())
		return std::string();
	const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
	// The name and ".png" are joined as adjacent string literals, so MW_APP_ID has to be a string
	// literal.
	const std::filesystem::path icon = std::filesystem::path("hicolor") / "128x128" / "apps" / (MW_APP_ID ".png");
	for (const std::filesystem::path& candidate :
		{(folder / ".." / "share" / "icons" / icon).lexically_normal(), folder / "icons" / icon})
	{
		// Noted before the test, so the list also holds the place that matched. Paths are appended
		// without clearing the list, which lets one list gather several searches.
		if (tried)
			tried->push_back(candidate.string());
		// A missing or unreadable path makes the test false instead of throwing, and the search
		// moves on to the next candidate.
		std::error_code error;
		if (std::filesystem::is_regular_file(candidate, error))
			return candidate.string();
	}
	return std::string();
}

std::string FindDataDir(const std::string& programPath, std::vector<std::string>* tried)
{
	if (programPath.empty())
		return std::string();
	const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
	// For "/opt/game/bin/marrowick" the order is "/opt/game/share/marrowick", then
	// "/opt/game/bin/bundle". The installed place comes first, so it wins when both hold data.
	for (const std::filesystem::path& candidate :
		{(folder / ".." / "share" / "marrowick").lexically_normal(), folder / "bundle"})
	{
		if (tried)
			tried->push_back(candidate.string());
		std::error_code error;
		// The test looks for the data folder inside the candidate, so an empty or unrelated folder
		// of the right name is passed over; what is returned is the candidate itself, not its data
		// folder.
		if (std::filesystem::is_directory(candidate / "data", error))
			return candidate.string();
	}
	return std::string();
}
