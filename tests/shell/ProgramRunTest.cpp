// The marrowick binary run headless with scripted input and screenshots: the files it writes,
// their pixels, and the scripts it refuses before starting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CatalogueMd5.h"
#include "CatalogueServer.h"
#include "CatalogueWriter.h"
#include "CatalogueLinks.h"
#include "FrameDigest.h"
#include "IGP.h"
#include "PlatformDevice.h"
#include "PlatformLocale.h"
#include "ShellTestUtil.h"
#include "ShotRecordDiff.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace
{

// Frames after which the start screens have reached the splash, which asks for the options to be
// written at the end.
constexpr int kSplashFrame = 600;

// A copy of the generated bundle in the folder, to damage.
std::string CopyBundle(const mwtest::TempDir& dir)
{
	const std::string copy = dir.file("app");
	fs::copy(mwtest::BundleDir(), copy, fs::copy_options::recursive);
	return copy + "/";
}

size_t Count(const std::string& text, const std::string& what)
{
	size_t n = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		++n;
	return n;
}

// The first half of a file.
void Cut(const std::string& path)
{
	const std::string bytes = mwtest::ReadFile(path);
	mwtest::WriteFile(path, bytes.substr(0, bytes.size() / 2));
}

// Cuts a script just inside a table opened in its second half, so the cut never ends on a comment.
void CutScript(const std::string& path)
{
	const std::string bytes = mwtest::ReadFile(path);
	const size_t open = bytes.find('{', bytes.size() / 2);
	ASSERT_NE(open, std::string::npos) << path;
	mwtest::WriteFile(path, bytes.substr(0, open + 1));
}

// Cuts a script where the comment starts: what is left still runs.
void CutAtComment(const std::string& path, const std::string& comment)
{
	const std::string bytes = mwtest::ReadFile(path);
	const size_t at = bytes.find(comment);
	ASSERT_NE(at, std::string::npos) << path;
	mwtest::WriteFile(path, bytes.substr(0, at + comment.size()));
}

TEST(ProgramRun, ScriptedRunWritesTheScreenshotsItWasAskedFor)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("demo.txt"), "# tap, tilt and a key, as a player would\n"
	                                        "1 touch down 1 400 280\n"
	                                        "2 touch move 1 410 280\n"
	                                        "3 touch up 1 410 280   # and let go\n"
	                                        "3 screenshot\n"
	                                        "4 key down right\n"
	                                        "5 key up right\n"
	                                        "5 tilt 0.0 0.0 -1.0\n"
	                                        "7 quit\n");
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--save-dir",
		dir.file("docs"), "--input", dir.file("demo.txt"), "--screenshot-dir", dir.file("shots"),
		"--screenshot-every", "4"});
	ASSERT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("ran 7 frames headless"), std::string::npos) << "quit ends the run before frame 7";
	EXPECT_NE(run.output.find("game time 100 ms"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("the game has shut down in order"), std::string::npos);

	// Every fourth frame from 0, and the scripted one.
	shelltest::Picture logo;
	ASSERT_TRUE(shelltest::ReadPicture(mwtest::BundleDir() + "data/tessaron_logo.png", logo));
	for (const char* name : {"frame_000000.png", "frame_000003.png", "frame_000004.png"})
	{
		shelltest::Picture picture;
		ASSERT_TRUE(shelltest::ReadPicture(dir.file(std::string("shots/") + name), picture)) << name;
		EXPECT_EQ(picture.width, 480) << name;
		EXPECT_EQ(picture.height, 320) << name;
		// The first frames show the maker's logo picture above the animated title.
		std::string where;
		EXPECT_TRUE(shelltest::PicturesAgree(picture, logo, 0, 200, &where)) << name << " at " << where;
	}
	for (const char* name : {"frame_000001.png", "frame_000002.png", "frame_000007.png", "frame_000008.png"})
		EXPECT_FALSE(mwtest::FileExists(dir.file(std::string("shots/") + name))) << name;
}

// A wait holds the script's frames while the game runs on, until a trace line holds its words:
// the screenshot of the frame after the splash came is the splash, named by the script's frame;
// a line written before the script reached its wait counts as well.
TEST(ProgramRun, AScriptWaitsForATraceLine)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("wait.txt"), "0 wait game state 2   # the splash screen\n"
	                                        "1 screenshot\n"
	                                        "2 quit\n");
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--save-dir",
		dir.file("docs"), "--input", dir.file("wait.txt"), "--screenshot-dir", dir.file("shots")});
	ASSERT_EQ(run.exitCode, 0) << run.output;
	const std::string::size_type ran = run.output.find("ran ");
	ASSERT_NE(ran, std::string::npos) << run.output;
	const long frames = std::strtol(run.output.c_str() + ran + 4, nullptr, 10);
	EXPECT_GT(frames, 100) << "the start screens ran while the script waited";
	EXPECT_TRUE(mwtest::FileExists(dir.file("shots/frame_000001.png")));
	EXPECT_FALSE(mwtest::FileExists(dir.file("shots/frame_" + std::string(6 - std::to_string(frames - 1).size(), '0') +
		std::to_string(frames - 1) + ".png")));
	shelltest::Picture shot, logo;
	ASSERT_TRUE(shelltest::ReadPicture(dir.file("shots/frame_000001.png"), shot));
	ASSERT_TRUE(shelltest::ReadPicture(mwtest::BundleDir() + "data/tessaron_logo.png", logo));
	EXPECT_FALSE(shelltest::PicturesAgree(shot, logo, 0, 200, nullptr)) << "past the logo";

	// The legal notice came before the script reached its wait: the wait ends at once.
	mwtest::WriteFile(dir.file("late.txt"), "590 wait game state 1\n591 quit\n");
	const shelltest::RunResult late = shelltest::RunMarrowick({"--headless", "--fixed-step", "--save-dir",
		dir.file("docs"), "--input", dir.file("late.txt")});
	EXPECT_EQ(late.exitCode, 0) << late.output;
	EXPECT_NE(late.output.find("ran 591 frames"), std::string::npos) << late.output;
}

TEST(ProgramRun, RefusesBadScriptsBeforeStarting)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("bad.txt"), "0 touch down 1 400 280\n"
	                                       "# fine so far\n"
	                                       "12 touch down 1 500 10\n"
	                                       "13 key down hyper\n");
	mwtest::WriteFile(dir.file("shots.txt"), "4 screenshot\n");
	const struct
	{
		std::vector<std::string> args;
		std::vector<std::string> says;
	} cases[] = {
		{{"--input", dir.file("bad.txt")}, {"line 3: the point must lie", "line 4: 'hyper' is not a key name"}},
		{{"--input", dir.file("missing.txt")}, {"the script cannot be read: No such file"}},
		{{"--input", dir.file("shots.txt")}, {"--screenshot-dir is needed"}},
		{{"--screenshot-every", "5"}, {"--screenshot-every needs --screenshot-dir"}},
		{{"--screenshot-every", "0", "--screenshot-dir", dir.file("s")}, {"above 0"}},
		{{"--pinned-digests", dir.file("pins.txt")}, {"--pinned-digests needs --frame-digests"}},
	};
	for (const auto& c : cases)
	{
		std::vector<std::string> args = {"--headless", "--save-dir", dir.file("docs")};
		args.insert(args.end(), c.args.begin(), c.args.end());
		const shelltest::RunResult run = shelltest::RunMarrowick(args);
		EXPECT_EQ(run.exitCode, 2) << run.output;
		for (const std::string& s : c.says)
			EXPECT_NE(run.output.find(s), std::string::npos) << run.output;
		EXPECT_EQ(run.output.find("ran "), std::string::npos) << "no frame ran";
	}
	EXPECT_FALSE(mwtest::FileExists(dir.file("docs"))) << "nothing was started";
}

// Every frame's digest, named as its screenshot would be (the frames a wait holds by the wait's
// frame and their count); handed pinned digests, the run writes its full records of the first
// frame that differs and of the one before it, and of no other frame.
TEST(ProgramRun, FrameDigestsNameEveryFrameAndRecordTheFirstThatDiffers)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("wait.txt"), "0 wait game state 2   # the splash screen\n"
	                                        "2 quit\n");
	auto run = [&dir](const std::string& out, const std::string& pins) {
		std::vector<std::string> args = {"--headless", "--fixed-step", "--save-dir", dir.file(out + "/docs"), "--input",
			dir.file("wait.txt"), "--frame-digests", dir.file(out + "/digests.txt")};
		if (!pins.empty())
			args.insert(args.end(), {"--pinned-digests", pins});
		mwtest::MakeDirs(dir.file(out));
		const shelltest::RunResult result = shelltest::RunMarrowick(args);
		EXPECT_EQ(result.exitCode, 0) << result.output;
		std::vector<std::string> records;
		for (const auto& entry : std::filesystem::directory_iterator(dir.file(out)))
			if (entry.path().filename().string().compare(0, 7, "digest_") == 0)
				records.push_back(entry.path().filename().string());
		std::sort(records.begin(), records.end());
		return records;
	};
	EXPECT_TRUE(run("first", "").empty());
	std::vector<FrameDigest> frames;
	std::string error;
	ASSERT_TRUE(ParseFrameDigests(mwtest::ReadFile(dir.file("first/digests.txt")), frames, error)) << error;
	ASSERT_GT(frames.size(), 100u) << "the start screens ran while the script waited";
	EXPECT_EQ(frames.front().name, "000000");
	EXPECT_EQ(frames[1].name, "000000+1");
	EXPECT_EQ(frames[frames.size() - 2].name, "000000+" + std::to_string(frames.size() - 2)) << "the wait's last frame";
	EXPECT_EQ(frames.back().name, "000001");

	EXPECT_TRUE(run("again", dir.file("first/digests.txt")).empty()) << "the same run agrees with its digests";
	EXPECT_EQ(mwtest::ReadFile(dir.file("again/digests.txt")), mwtest::ReadFile(dir.file("first/digests.txt")));

	frames[40].draws = "00000000";
	FrameDigestWriter pins;
	ASSERT_TRUE(pins.Open(dir.file("pins.txt")));
	for (const FrameDigest& frame : frames)
		pins.Add(frame);
	ASSERT_TRUE(pins.Close());
	EXPECT_EQ(run("broken", dir.file("pins.txt")), (std::vector<std::string>{"digest_000000+39.txt", "digest_000000+40.txt"}));
	const std::string record = mwtest::ReadFile(dir.file("broken/digest_000000+40.txt"));
	EXPECT_EQ(record.compare(0, 35, "frame 000000+40\nscreen state=GSLogo"), 0) << record;
	EXPECT_NE(record.find("\ndraw 0 tex="), std::string::npos) << record;
	EXPECT_NE(record.find("\nmusic name="), std::string::npos) << record;
}

TEST(ProgramRun, HelpListsTheOptionsKeysAndShareSetting)
{
	const shelltest::RunResult run = shelltest::RunMarrowick({"--help"});
	EXPECT_EQ(run.exitCode, 0);
	for (const char* text : {"--input FILE", "--screenshot-dir DIR", "--screenshot-every K", "MARROWICK_SHARE_HOST",
			 "left (and tilt left)", "jump", "whip", "shoot", "pause", "game controller"})
		EXPECT_NE(run.output.find(text), std::string::npos) << text;
}

// Lines of a text, without their line breaks.
std::vector<std::string> LinesOf(const std::string& text)
{
	std::vector<std::string> lines;
	size_t from = 0;
	for (size_t end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from))
		lines.push_back(text.substr(from, end - from));
	if (from < text.size())
		lines.push_back(text.substr(from));
	return lines;
}

// Standard output holds the headless run's report alone; the error stream has the program's
// named lines at the level asked for, and the sound library's own lines (here: a sound driver
// that does not exist) only at information level or when the user sets its level.
TEST(ProgramRun, StandardOutputIsQuietAndMessagesFollowTheLogLevel)
{
	mwtest::TempDir dir;
	const struct
	{
		const char* level;
		const char* soundLevel; // ALSOFT_LOGLEVEL in the environment, null: unset
		std::vector<std::string> says;
		std::vector<std::string> never;
	} cases[] = {
		{"warning", nullptr, {"marrowick: no audio device could be opened"},
			{"the game has shut down in order", "the game's view", "AL lib"}},
		// Each lifecycle line says what it is about: the view's size, the system, the end.
		{"information", nullptr, {"marrowick: the game has shut down in order", "marrowick: information: Irrlicht Engine version",
			 "marrowick: the game's view is the phone's portrait screen: 320 x 480 points, centred at (160, 240)\n",
			 "marrowick: information: Operating system: Linux ", "AL lib: (WW)"},
			{"CENTER = ", "WIDTH = ", "App Terminated", "marrowick: information: #"}},
		{"error", nullptr, {}, {"no audio device", "AL lib"}},
		{"none", "2", {"AL lib: (WW)"}, {"marrowick:"}}, // the user's own level for the library wins
	};
	for (const auto& c : cases)
	{
		shelltest::RunSettings settings;
		settings.errorFile = dir.file("errors.txt");
		settings.setVariables = {"ALSOFT_DRIVERS=nowhere"};
		if (c.soundLevel)
			settings.setVariables.push_back(std::string("ALSOFT_LOGLEVEL=") + c.soundLevel);
		else
			settings.unsetVariables = {"ALSOFT_LOGLEVEL"};
		const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames", "20",
			"--save-dir", dir.file("docs"), "--log-level", c.level}, settings);
		const std::string errors = mwtest::ReadFile(dir.file("errors.txt"));
		ASSERT_EQ(run.exitCode, 0) << c.level << "\n" << run.output << errors;
		EXPECT_EQ(LinesOf(run.output), std::vector<std::string>{
			"Marrowick ran 20 frames headless: game time 316 ms, language 0, game state 0."}) << c.level;
		for (const std::string& line : LinesOf(errors))
			EXPECT_TRUE(line.rfind("marrowick: ", 0) == 0 || line.rfind("AL lib: ", 0) == 0) << c.level << ": " << line;
		for (const std::string& text : c.says)
			EXPECT_NE(errors.find(text), std::string::npos) << c.level << ": " << text << "\n" << errors;
		for (const std::string& text : c.never)
			EXPECT_EQ(errors.find(text), std::string::npos) << c.level << ": " << text << "\n" << errors;
	}
}

// A fatal signal writes one line naming the signal, the version and the save folder, and the
// program still ends as the signal ends it (a sanitizer's handler still reports after the line).
TEST(ProgramRun, AFatalSignalWritesOneLineBeforeTheEnd)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("shot.txt"), "5 screenshot\n");
	for (const int signal : {SIGSEGV, SIGABRT})
	{
		shelltest::RunSettings settings;
		settings.signalFile = dir.file("shots/frame_000005.png");
		settings.signal = signal;
		const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames", "100000",
			"--save-dir", dir.file("docs"), "--input", dir.file("shot.txt"), "--screenshot-dir", dir.file("shots"),
			"--log-level", "none"}, settings);
		fs::remove(settings.signalFile);
		EXPECT_FALSE(run.exitCode == 0) << run.output;
		const std::string line = "marrowick: fatal signal " + std::to_string(signal) + " (SIG" + sigabbrev_np(signal) +
			", " + strsignal(signal) + "); marrowick " + MW_VERSION + ", saves in " + dir.file("docs") + "\n";
		EXPECT_EQ(Count(run.output, "fatal signal"), 1u) << run.output;
		EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
		if (signal == SIGABRT)
		{
			EXPECT_EQ(run.signal, SIGABRT) << "the default action ends the program";
		}
	}
}

// "1" freezes play in frame-by-frame stepping only with --debug: a player's "1" does nothing.
TEST(ProgramRun, TheDebugKeysWorkOnlyWithTheDebugOption)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("one.txt"), "2 key down 1\n3 key up 1\n");
	for (const bool debug : {false, true})
	{
		std::vector<std::string> args = {"--headless", "--fixed-step", "--frames", "30", "--save-dir", dir.file("docs"),
			"--input", dir.file("one.txt")};
		if (debug)
			args.push_back("--debug");
		const shelltest::RunResult run = shelltest::RunMarrowick(args);
		ASSERT_EQ(run.exitCode, 0) << run.output;
		// Thirty frames of 1000/60 ms, the first of which measures no time; with --debug the
		// game clock stands still from frame 3, when the key goes up.
		EXPECT_NE(run.output.find(debug ? "game time 33 ms" : "game time 483 ms"), std::string::npos)
			<< (debug ? "--debug" : "no --debug") << "\n" << run.output;
	}
}

#if defined(MW_TLS_PROBE_PATH)
// A sanitizer-built run ends in a leak check. It must not die on a dynamic TLS block that lies 16
// bytes into a page (it did, with a fatal error and exit 1 after a clean run, as often as that
// layout came about), and it must still report a real leak.
TEST(ProgramRun, TheLeakCheckSurvivesDynamicTlsAndStillFindsLeaks)
{
	const shelltest::RunResult clean = shelltest::RunProgram(MW_TLS_PROBE_PATH, {MW_TLS_PROBE_MODULE});
	ASSERT_NE(clean.output.find("dynamic TLS block at page offset 16\n"), std::string::npos)
		<< "the probe no longer reaches the layout: " << clean.output;
	EXPECT_EQ(clean.exitCode, 0) << clean.output;
	EXPECT_EQ(clean.output.find("Sanitizer"), std::string::npos) << clean.output;

	const shelltest::RunResult leaky = shelltest::RunProgram(MW_TLS_PROBE_PATH, {MW_TLS_PROBE_MODULE, "leak"});
	EXPECT_NE(leaky.exitCode, 0) << leaky.output;
	EXPECT_NE(leaky.output.find("detected memory leaks"), std::string::npos) << leaky.output;
	EXPECT_NE(leaky.output.find("40 byte(s) leaked in 1 allocation(s)"), std::string::npos) << leaky.output;
}
#endif

// A program that cannot start, or cannot go on, says which file and what is wrong and ends with
// code 1, never with an abort.
TEST(ProgramRun, ADamagedBundleIsReportedWithItsFileAndEndsTheRun)
{
	const struct
	{
		const char* what;
		void (*damage)(const std::string& app);
		int frames;
		const char* says;
	} cases[] = {
		{"no folder", [](const std::string& app) { fs::remove_all(app); }, 3, "/app/' cannot be used: No such file"},
		{"a file", [](const std::string& app) { fs::remove_all(app); mwtest::WriteFile(app.substr(0, app.size() - 1), "x"); },
			3, "/app/' is not a folder"},
		{"an empty folder", [](const std::string& app) { fs::remove_all(app); fs::create_directories(app); }, 3,
			"data/texts/menustr_en.bin: the string table is missing"},
		{"a cut string table", [](const std::string& app) { Cut(app + "data/texts/menustr_en.bin"); }, 3,
			"data/texts/menustr_en.bin: the string table is cut short or damaged"},
		{"a cut script", [](const std::string& app) { CutScript(app + "data/game_config.lua"); }, 3,
			"data/game_config.lua: line "},
		{"a missing script", [](const std::string& app) { fs::remove(app + "data/sound_config.lua"); }, 3,
			"data/sound_config.lua: the script is missing"},
		{"a script without its functions", [](const std::string& app) { mwtest::WriteFile(app + "data/level_config.lua", "-- cut\n"); },
			3, "lua tinker error: a configuration script failed"},
		// A script cut at a comment still runs: the call that misses a function names the script.
		{"a level script cut at a comment", [](const std::string& app) { CutAtComment(app + "data/level_config.lua", "-- n from 1"); },
			3, "`GetLevelInfo' (not a function): data/level_config.lua should define it, restore that script"},
		{"no logo picture", [](const std::string& app) { fs::remove(app + "data/tessaron_logo.png"); }, 3,
			"the game cannot go on: data/tessaron_logo.png: the picture is missing or damaged"},
		{"a garbled logo sprite", [](const std::string& app) { mwtest::WriteFile(app + "data/2d/zov_logo_iphone.bsprite", std::string(64, '\x7f')); },
			3, "the game cannot go on: data/2d/zov_logo_iphone.bsprite: the sprite file is refused"},
		{"a cut language page", [](const std::string& app) { Cut(app + "data/2d/menu_resource.bsprite"); },
			kSplashFrame, "the game cannot go on: data/2d/menu_resource.bsprite: the sprite file is refused"},
	};
	// A language outside the six, on a first run, shows the language page.
	setenv("LANGUAGE", "pt", 1);
	for (const auto& c : cases)
	{
		mwtest::TempDir dir;
		const std::string app = CopyBundle(dir);
		c.damage(app);
		const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames",
			std::to_string(c.frames), "--data", app, "--save-dir", dir.file("docs")});
		EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
		EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
		EXPECT_EQ(run.output.find("Assertion failed"), std::string::npos) << c.what;
		EXPECT_EQ(run.output.find("ran " + std::to_string(c.frames) + " frames"), std::string::npos) << c.what;
	}
	unsetenv("LANGUAGE");
}

// Where the game can go on, it does, and says so once rather than every frame.
TEST(ProgramRun, AMissingFontPictureIsLoggedOnceAndTheGameGoesOn)
{
	mwtest::TempDir dir;
	const std::string app = CopyBundle(dir);
	fs::remove(app + "data/2d/font_t.png");
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames",
		std::to_string(kSplashFrame + 300), "--data", app, "--save-dir", dir.file("docs")});
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("game state 2"), std::string::npos) << "the splash asks for the font every frame";
	EXPECT_EQ(Count(run.output, "Could not open file of texture: data/2d/font_t.png"), 1u) << run.output;
	EXPECT_EQ(Count(run.output, "Font data/2d/font_t.bsprite"), 1u) << run.output;
	EXPECT_NE(run.output.find("its picture 'data/2d/font_t.png' is missing or damaged"), std::string::npos);
}

// The documents folder is resolved once to an absolute path and read only there: a bundle that
// holds the same path shadows nothing.
TEST(ProgramRun, TheSaveFolderIsNeverLookedUpInsideTheBundle)
{
	mwtest::TempDir dir;
	const std::string app = CopyBundle(dir);
	// Option files choosing Italian (2) for the player and German (3) for the bundle's copies.
	const std::string italian("\x01\xE8\x03\xE8\x03\x00\x00\x02\x00\xF4\x01\x01\x00", 13);
	const std::string german("\x01\xE8\x03\xE8\x03\x00\x00\x03\x00\xF4\x01\x01\x00", 13);
	const std::string absolute = dir.file("home/docs");
	mwtest::WriteFile(dir.file("work/docs/option.sav"), italian);
	mwtest::WriteFile(absolute + "/option.sav", italian);
	mwtest::WriteFile(app + "docs/option.sav", german);
	mwtest::WriteFile(app + absolute.substr(1) + "/option.sav", german);

	for (const std::string& saveDir : {std::string("docs"), absolute})
	{
		shelltest::RunSettings settings;
		settings.workingDir = dir.file("work");
		const shelltest::RunResult run = shelltest::RunMarrowick(
			{"--headless", "--fixed-step", "--frames", "3", "--data", app, "--save-dir", saveDir}, settings);
		EXPECT_EQ(run.exitCode, 0) << run.output;
		EXPECT_NE(run.output.find("language 2"), std::string::npos) << saveDir << ": " << run.output;
	}
}

TEST(ProgramRun, WithoutAHomeNoSaveFolderIsFound)
{
	shelltest::RunSettings settings;
	settings.unsetVariables = {"HOME", "XDG_DATA_HOME"};
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--frames", "1"}, settings);
	EXPECT_EQ(run.exitCode, 1);
	EXPECT_NE(run.output.find("no save folder could be found"), std::string::npos) << run.output;
}

// A FIFO in place of a file is refused at once: nothing waits for a writer that never comes.
TEST(ProgramRun, FifosInPlaceOfFilesNeverHoldStartUp)
{
	mwtest::TempDir dir;
	const std::string app = CopyBundle(dir);
	mwtest::MakeDirs(dir.file("docs"));
	mwtest::MakeDirs(app + "data/update");
	for (const std::string& path :
		{dir.file("input.txt"), dir.file("docs/option.sav"), dir.file("docs/game.sav"), app + "data/update/fifo.zip"})
		ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;

	const shelltest::RunResult script = shelltest::RunMarrowick({"--headless", "--frames", "3", "--data", app,
		"--save-dir", dir.file("docs"), "--input", dir.file("input.txt")});
	EXPECT_EQ(script.exitCode, 2);
	EXPECT_NE(script.output.find("input.txt: the script is not a regular file"), std::string::npos) << script.output;

	const shelltest::RunResult run = shelltest::RunMarrowick(
		{"--headless", "--fixed-step", "--frames", "3", "--data", app, "--save-dir", dir.file("docs")});
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("Update archive ignored: not a readable zip file: " + app + "data/update/fifo.zip"),
		std::string::npos)
		<< run.output;
	EXPECT_NE(run.output.find("ran 3 frames"), std::string::npos);
}

// A closed terminal ends the run as an interrupt does: the options are written.
TEST(ProgramRun, HangingUpWritesTheOptions)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("shot.txt"), std::to_string(kSplashFrame) + " screenshot\n");
	shelltest::RunSettings settings;
	settings.signalFile = dir.file(std::string("shots/frame_000") + std::to_string(kSplashFrame) + ".png");
	settings.signal = SIGHUP;
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames", "100000",
		"--save-dir", dir.file("docs"), "--input", dir.file("shot.txt"), "--screenshot-dir", dir.file("shots")},
		settings);
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("the game has shut down in order"), std::string::npos);
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/option.sav")).size(), 13u);
}

// Save files this version cannot read, and the temporary files of writes cut off by a kill: the
// run says which file is kept where and why, goes on to the title with new files beside the kept
// ones, and the stale temporary files are gone. A later run keeps the kept files as they are, and
// every file of the player's or another program's in the folder, whatever its name.
TEST(ProgramRun, UnreadableSavesAreSaidAndKeptAsideAndTheGameGoesOn)
{
	mwtest::TempDir dir;
	const std::string docs = dir.file("docs");
	const std::string cutGame("\x01\x00\x00", 3);
	const std::string newerOptions("\x02\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00", 13);
	mwtest::WriteFile(docs + "/game.sav", cutGame);
	mwtest::WriteFile(docs + "/option.sav", newerOptions);
	mwtest::WriteFile(docs + "/game.sav.tmp", "cut");
	mwtest::WriteFile(docs + "/option.sav.tmp", "cut");
	// Those of this version, the community's too, a link never followed.
	mwtest::WriteFile(docs + "/game.sav.tmp.Ab3dE9", "cut");
	mwtest::WriteFile(docs + "/profile.sav.tmp.k2LmN0", "cut");
	mwtest::WriteFile(docs + "/profile.key.tmp.b7Qx1Z", std::string("player\0old", 10));
	mwtest::WriteFile(dir.file("notes.txt"), "the player's own");
	fs::create_symlink(dir.file("notes.txt"), docs + "/trophy.sav.tmp.Zz09QQ");
	const std::vector<std::string> args = {"--headless", "--fixed-step", "--frames", std::to_string(kSplashFrame + 300),
		"--save-dir", docs};
	const shelltest::RunResult run = shelltest::RunMarrowick(args);
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("game.sav: it is damaged"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("kept as " + docs + "/game.sav.damaged"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("option.sav: it was written by a newer version of the game"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("kept as " + docs + "/option.sav.newer"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("game state 2."), std::string::npos) << "on to the title\n" << run.output;
	EXPECT_EQ(mwtest::ReadFile(docs + "/game.sav.damaged"), cutGame);
	EXPECT_EQ(mwtest::ReadFile(docs + "/option.sav.newer"), newerOptions);
	EXPECT_FALSE(mwtest::FileExists(docs + "/game.sav.tmp"));
	EXPECT_FALSE(mwtest::FileExists(docs + "/option.sav.tmp"));
	EXPECT_TRUE(mwtest::NamesHolding(docs, ".tmp").empty());
	EXPECT_EQ(mwtest::ReadFile(dir.file("notes.txt")), "the player's own");
	EXPECT_EQ(mwtest::ReadFile(docs + "/option.sav").size(), 13u) << "the new options beside the kept ones";

	const std::vector<std::string> others = {"thesis.tmp.backup", "letter.tmp.Draft1", "holiday.jpg.part.backup",
		"profile.key.backup", "report.odt.tmp.Xq3Zk1", "GAME.IGP.part.Ab3dE9", "level1_saved.xml.tmp.Zz09QQ",
		"game.sav.tmp.notes", "game.sav.old.txt"};
	for (const std::string& name : others)
		mwtest::WriteFile(docs + "/" + name, "the player's own");
	const shelltest::RunResult again = shelltest::RunMarrowick(args);
	EXPECT_EQ(again.exitCode, 0) << again.output;
	EXPECT_EQ(again.output.find("kept as"), std::string::npos) << again.output;
	EXPECT_EQ(mwtest::ReadFile(docs + "/game.sav.damaged"), cutGame);
	EXPECT_EQ(mwtest::ReadFile(docs + "/option.sav.newer"), newerOptions);
	for (const std::string& name : others)
		EXPECT_EQ(mwtest::ReadFile(docs + "/" + name), "the player's own") << name;
}

// What writes of the catalogue's downloads and of the level editor's files a kill cut off left
// under second names is settled at start as the saves' are: beside a whole file the second names
// go; where the file is missing the newest takes its name back (said), and the older goes. Names
// of other shapes in the folder, the player's own among them, stay.
TEST(ProgramRun, SecondNamesOfTheCataloguesAndTheEditorsFilesAreSettledAtStart)
{
	mwtest::TempDir dir;
	const std::string docs = dir.file("docs");
	const auto put = [&docs](const std::string& name, const std::string& bytes, int age) {
		mwtest::WriteFile(docs + "/" + name, bytes);
		fs::last_write_time(docs + "/" + name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
	};
	put("dateI", "2026-02-01_10:00:00", 0);
	put("dateI.part.kept.Ab12Cd", "2026-01-01_10:00:00", 10);
	put("installid.part.kept.Newer1", "the newer id", 10);
	put("installid.part.kept.Older1", "the older id", 20);
	put("scrapTown_phy_saved.bin", "the edited ground", 0);
	put("scrapTown_phy_saved.bin.tmp.kept.Qw12Er", "the ground before", 10);
	put("scrapTown_trigger_saved.xml.tmp.kept.Lm90Op", "<Triggers />", 10);
	const std::vector<std::string> others = {"holiday.jpg.part.kept", "letter.part.kept.Ab12Cd3", "photo.part.kept.Ab-2Cd",
		"notes.txt.tmp.kept.Ab12Cd", "GAME.IGP.part.Ab3dE9", "level1_saved.xml.tmp.Zz09QQ", "thesis_saved.odt.tmp.kept.Ab12Cd"};
	for (const std::string& name : others)
		put(name, "the player's own", 0);

	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames", "5", "--save-dir", docs});
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_EQ(mwtest::ReadFile(docs + "/dateI"), "2026-02-01_10:00:00");
	EXPECT_EQ(mwtest::ReadFile(docs + "/installid"), "the newer id");
	EXPECT_EQ(mwtest::ReadFile(docs + "/scrapTown_phy_saved.bin"), "the edited ground");
	EXPECT_EQ(mwtest::ReadFile(docs + "/scrapTown_trigger_saved.xml"), "<Triggers />");
	EXPECT_EQ(mwtest::NamesHolding(docs, ".kept."),
		(std::vector<std::string>{"letter.part.kept.Ab12Cd3", "notes.txt.tmp.kept.Ab12Cd", "photo.part.kept.Ab-2Cd",
			"thesis_saved.odt.tmp.kept.Ab12Cd"}))
		<< "only the player's own";
	for (const std::string& name : others)
		EXPECT_EQ(mwtest::ReadFile(docs + "/" + name), "the player's own") << name;
	EXPECT_NE(run.output.find("catalogue: " + docs + "/installid was missing or not readable; its last whole content, which "
											 "the game kept as " + docs + "/installid.part.kept.Newer1 while it saved, takes its name back"),
		std::string::npos)
		<< run.output;
	EXPECT_NE(run.output.find("level editor: " + docs + "/scrapTown_trigger_saved.xml was missing"), std::string::npos)
		<< run.output;
}

// An option file that cannot be written is said, and the run does not end as a success: here a
// flawed one whose every name to keep it under is taken. The start says so once (though the
// options are read twice) without promising a name, the game never writes over it, and the
// run's last line gives the reason.
TEST(ProgramRun, AnOptionFileThatCannotBeWrittenIsReported)
{
	mwtest::TempDir dir;
	const std::string options = dir.file("docs/option.sav");
	const std::string flawed("\x01\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00\x05", 14);
	mwtest::WriteFile(options, flawed);
	mwtest::WriteFile(options + ".damaged", "older");
	for (int n = 2; n <= 99; ++n)
		mwtest::WriteFile(options + ".damaged." + std::to_string(n), "older");
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames",
		std::to_string(kSplashFrame), "--save-dir", dir.file("docs")});
	EXPECT_EQ(run.exitCode, 1) << run.output;
	const std::string taken = "every name to keep the file under is taken (" + options + ".damaged to " + options +
		".damaged.99): the game does not write over it";
	EXPECT_EQ(Count(run.output, "option.sav: it is damaged: it holds 1 byte after its 13"), 1u) << run.output;
	EXPECT_NE(run.output.find(taken), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("keeps the file as"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("the options could not be written to '" + options + "' ([save]option:write): " + options +
				  " is not written over (it is damaged: it holds 1 byte after its 13), and it cannot be kept aside: "
				  "every name to keep it under is taken"),
		std::string::npos)
		<< run.output;
	EXPECT_EQ(mwtest::ReadFile(options), flawed);
	EXPECT_EQ(mwtest::ReadFile(options + ".damaged"), "older");
}

// A write the system refuses (here past a file size limit, as a full disk refuses one) is said
// to the player with the system's own reason, and does not end the game as the limit's signal
// would; the options written before stay whole.
TEST(ProgramRun, AWriteTheSystemRefusesSaysTheSystemsReason)
{
	mwtest::TempDir dir;
	const std::string options("\x01\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00", 13);
	mwtest::WriteFile(dir.file("docs/option.sav"), options);
	shelltest::RunSettings settings;
	settings.fileSizeLimit = 8; // short of the 13 bytes of the options
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames",
		std::to_string(kSplashFrame), "--save-dir", dir.file("docs")}, settings);
	EXPECT_EQ(run.signal, 0) << run.output;
	EXPECT_EQ(run.exitCode, 1) << run.output;
	const std::string why = dir.file("docs/option.sav") + " cannot be written: " + std::strerror(EFBIG);
	EXPECT_NE(run.output.find("the options could not be written to '" + dir.file("docs/option.sav") +
				  "' ([save]option:write): " + why),
		std::string::npos)
		<< run.output;
	EXPECT_NE(run.output.find("the game has shut down in order"), std::string::npos) << run.output;
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/option.sav")), options);
	EXPECT_TRUE(mwtest::NamesHolding(dir.file("docs"), ".sav.tmp").empty());
}

// Output nobody reads any more (a pipe whose reader has gone, as `marrowick | head -1` leaves it)
// does not end the game: it runs to its end, writes its options on the way out and ends well,
// whether the error stream goes into that pipe too or into a file.
TEST(ProgramRun, AClosedOutputDoesNotEndTheGame)
{
	for (const bool errorsToFile : {true, false})
	{
		SCOPED_TRACE(errorsToFile ? "the error stream into a file" : "both streams into the pipe");
		mwtest::TempDir dir;
		shelltest::RunSettings settings;
		settings.closedOutput = true;
		if (errorsToFile)
			settings.errorFile = dir.file("errors.txt");
		const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--frames",
			std::to_string(kSplashFrame), "--save-dir", dir.file("docs")}, settings);
		EXPECT_EQ(run.signal, 0);
		EXPECT_EQ(run.exitCode, 0);
		EXPECT_EQ(mwtest::ReadFile(dir.file("docs/option.sav")).size(), 13u) << "the exit's save";
		if (errorsToFile)
		{
			EXPECT_NE(mwtest::ReadFile(dir.file("errors.txt")).find("the game has shut down in order"), std::string::npos);
		}
	}
}

// A sample of the start screens played from a fresh save folder in English, with its trace in
// trace.txt and its screenshots in shots/, their records and digests held to the sample's pins.
namespace
{
shelltest::RunResult RunShellSample(const mwtest::TempDir& dir, const std::string& stem)
{
	return shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en", "--save-dir",
		dir.file("docs"), "--input", std::string(MW_SOURCE_DIR) + "/samples/demo/" + stem + ".txt", "--screenshot-dir",
		dir.file("shots"), "--trace", dir.file("trace.txt")}, stem, dir.file("shots")));
}
} // namespace

// The menus' road of the sample script: every settings page and back, a new game to the first
// level, paused and resumed. The changed settings are in the option file, and a new start with
// the same save folder keeps them.
TEST(ProgramRun, TheMenuRoadReachesTheLevelAndItsSettingsSurviveARestart)
{
	mwtest::TempDir dir;
	const std::string script = std::string(MW_SOURCE_DIR) + "/samples/demo/menu_road.txt";
	const shelltest::RunResult run = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", script, "--screenshot-dir", dir.file("shots")}, "menu_road", dir.file("shots")));
	ASSERT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("game state 6"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("Level scrapTown: loaded"), std::string::npos) << run.output;
	for (const char* frame : {"000700", "000870", "001080", "001300", "001620", "001810", "002090", "002360"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	EXPECT_EQ(CompareShotRecords("menu_road", dir.file("shots")), "");

	// Version, effects, music, scheme, language, tilt, turning: 16-bit little-endian values.
	auto value = [](const std::string& bytes, int i) {
		return static_cast<int>(static_cast<unsigned char>(bytes[1 + 2 * i]) | static_cast<unsigned char>(bytes[2 + 2 * i]) << 8);
	};
	const std::string options = mwtest::ReadFile(dir.file("docs/option.sav"));
	ASSERT_EQ(options.size(), 13u);
	EXPECT_NEAR(value(options, 1), 1000 * 165 / 265, 4) << "the music dragged 100 of the bar's 265 points down";
	EXPECT_EQ(value(options, 2), 1) << "the second control scheme";
	EXPECT_EQ(value(options, 3), 0) << "English again";

	// A new start reads them back and writes them again unchanged.
	mwtest::WriteFile(dir.file("menu.txt"), "600 touch down 1 240 160\n602 touch up 1 240 160\n700 quit\n");
	const shelltest::RunResult again = shelltest::RunMarrowick({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", dir.file("menu.txt")});
	ASSERT_EQ(again.exitCode, 0) << again.output;
	EXPECT_NE(again.output.find("game state 3"), std::string::npos) << again.output;
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/option.sav")), options);
}

// The controls page's turning switch, tapped off in the sample script: the page and the save of
// the options as the run ends both keep it off, and a new start reads it back off and keeps it so.
TEST(ProgramRun, TheTurningSwitchTappedOffStaysOffAcrossARestart)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunShellSample(dir, "menu_turning");
	ASSERT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(mwtest::ReadFile(dir.file("trace.txt")).find("menu page MSControlMenu"), std::string::npos);
	EXPECT_EQ(CompareShotRecords("menu_turning", dir.file("shots")), "");

	// Version, effects, music, scheme, language, tilt, turning: 16-bit little-endian values.
	const std::string options = mwtest::ReadFile(dir.file("docs/option.sav"));
	ASSERT_EQ(options.size(), 13u);
	EXPECT_EQ(options.substr(11, 2), std::string(2, '\0')) << "turning off";

	mwtest::WriteFile(dir.file("menu.txt"), "600 touch down 1 240 160\n602 touch up 1 240 160\n700 quit\n");
	const shelltest::RunResult again = shelltest::RunMarrowick({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", dir.file("menu.txt"), "--trace", dir.file("trace2.txt")});
	ASSERT_EQ(again.exitCode, 0) << again.output;
	EXPECT_NE(mwtest::ReadFile(dir.file("trace2.txt")).find(", turning 0\n"), std::string::npos);
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/option.sav")), options);
}

// The whole road of the sample script, screen by screen as the trace names them, with a
// screenshot of each; then a finished level and its summary.
TEST(ProgramRun, TheGameRoadReachesEveryScreen)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunShellSample(dir, "game_road");
	ASSERT_EQ(run.exitCode, 0) << run.output;
	const std::string trace = mwtest::ReadFile(dir.file("trace.txt"));
	// Each screen in the order the road meets it.
	const char* road[] = {"game state 0\n", "game state 1\n", "game state 2\n", "game state 3\n",
		"menu page MSMainMenu\n", "menu page MSDifficultySelectMenu\n", "game state 6\n", "level: 1 entered",
		"game state 4 pushed", "menu page MSIGMMenu", "menu page MSNewSettingMenu", "menu page MSOptionMenu",
		"menu page MSNewLanguageMenu", "game state 4 popped", "level: game over", "game state 7\n", "game state 6\n",
		"level: 1 entered", "level: game over", "game state 7\n", "game state 3\n", "menu page MSMainMenu",
		"menu page MSLevelSelectMenu", "game state 6\n", "level: 1 entered", "game state 4 pushed",
		"game state 4 popped"};
	size_t at = 0;
	for (const char* screen : road)
	{
		const size_t found = trace.find(screen, at);
		ASSERT_NE(found, std::string::npos) << "not reached after the earlier screens: " << screen << "\n" << trace;
		at = found + 1;
	}
	for (const char* frame : {"000100", "000400", "000560", "000700", "000790", "001000", "001060", "001150", "001300",
			 "001490", "001900", "002100", "002700", "003100", "003330", "003370", "003480", "003700", "003760"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	EXPECT_EQ(CompareShotRecords("game_road", dir.file("shots")), "");

	// The music dragged down and English again are in the option file.
	const std::string options = mwtest::ReadFile(dir.file("docs/option.sav"));
	ASSERT_EQ(options.size(), 13u);
	auto value = [&options](int i) {
		return static_cast<int>(static_cast<unsigned char>(options[1 + 2 * i]) | static_cast<unsigned char>(options[2 + 2 * i]) << 8);
	};
	EXPECT_LT(value(1), 1000) << "the music dragged down";
	EXPECT_EQ(value(3), 0) << "English again";

	// The shortest level that play can finish: it ends and its summary shows.
	const shelltest::RunResult end = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs2"), "--level", "skyFall", "--input",
		std::string(MW_SOURCE_DIR) + "/samples/demo/level_end.txt", "--screenshot-dir", dir.file("shots2"), "--trace",
		dir.file("trace2.txt")}, "level_end", dir.file("shots2")));
	ASSERT_EQ(end.exitCode, 0) << end.output;
	const std::string endTrace = mwtest::ReadFile(dir.file("trace2.txt"));
	// Started with --level and no saved game: the level's results have no game to go into.
	EXPECT_NE(endTrace.find("the finished main level is not saved: there is no saved game"), std::string::npos) << endTrace;
	EXPECT_FALSE(mwtest::FileExists(dir.file("docs2/game.sav")));
	EXPECT_NE(endTrace.find("game state 8\n"), std::string::npos) << endTrace;
	// The summary leads on to the next main level (the thorn world).
	const size_t summary = endTrace.find("game state 8\n");
	ASSERT_NE(summary, std::string::npos) << endTrace;
	EXPECT_NE(endTrace.find("level: 8 entered", summary), std::string::npos) << endTrace;
	EXPECT_TRUE(mwtest::FileExists(dir.file("shots2/frame_000700.png")));
	EXPECT_EQ(CompareShotRecords("level_end", dir.file("shots2")), "");
}

// The best score and best time game.sav keeps for a main level: the scores follow the header's
// eight bytes of achievements and counter, the times the total best time.
struct SavedBest
{
	int score = -1;
	int time = -1;
};

SavedBest ReadSavedBest(const std::string& file, size_t mainLevel)
{
	auto word = [&file](size_t at) {
		if (at + 4 > file.size())
			return -1;
		unsigned value = 0;
		for (size_t i = 0; i < 4; ++i)
			value |= static_cast<unsigned>(static_cast<unsigned char>(file[at + i])) << (8 * i);
		return static_cast<int>(value);
	};
	SavedBest best;
	if (file.size() < 15)
		return best;
	const size_t scores = static_cast<unsigned char>(file[14]);
	const size_t timesAt = 15 + 4 * scores + 4;
	if (mainLevel < scores)
		best.score = word(15 + 4 * mainLevel);
	if (timesAt < file.size() && mainLevel < static_cast<unsigned char>(file[timesAt]))
		best.time = word(timesAt + 1 + 4 * mainLevel);
	return best;
}

// The glyphs of the level select's best-time line in a shot record: the letter font's draws on its
// row below the cards, by their texels (where the digits differ the line does).
std::string BestTimeLine(const std::string& recordFile)
{
	std::istringstream record(mwtest::ReadFile(recordFile));
	std::string glyphs;
	for (std::string line; std::getline(record, line);)
	{
		if (line.find("tex=data/2d/font_t.png ") == std::string::npos)
			continue;
		const size_t src = line.find("src="), dst = line.find("dst=");
		if (src == std::string::npos || dst == std::string::npos)
			continue;
		const size_t top = line.find(',', dst) + 1;
		if (line.compare(top, 4, "240,") == 0)
			glyphs += line.substr(src, line.find(' ', src) - src) + " ";
	}
	return glyphs;
}

// Three sessions of one player on one save folder. The first (progress_save.txt) starts a new game,
// finishes the first level, and in the next one drags the music down and picks French in the pause
// menu's settings; the second (progress_read.txt) starts from the start screens and reads back
// what the first wrote: the option file's values and the saved game's progress, traced as read,
// shown in French, and the level select with the second level's card open. The third
// (progress_replay.txt) plays the first level again, faster, and keeps its new bests; the fourth
// (progress_anew.txt) starts a new game over the saved one.
TEST(ProgramRun, TheNextSessionReadsBackTheProgressAndOptionsTheFirstSaved)
{
	mwtest::TempDir dir;
	const std::string demo = std::string(MW_SOURCE_DIR) + "/samples/demo/";
	const shelltest::RunResult first = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", demo + "progress_save.txt", "--screenshot-dir", dir.file("shots1"),
		"--trace", dir.file("trace1.txt")}, "progress_save", dir.file("shots1")));
	ASSERT_EQ(first.exitCode, 0) << first.output;
	const std::string trace1 = mwtest::ReadFile(dir.file("trace1.txt"));
	EXPECT_EQ(trace1.find(".sav read"), std::string::npos) << "a fresh folder has nothing to read\n" << trace1;
	size_t at = 0;
	for (const char* line : {"menu page MSDifficultySelectMenu", "level: 1 entered", "level: ends toward level 2 (won",
			 "level: saved the finished main level", "game state 8\n", "level: 2 entered", "menu page MSNewLanguageMenu"})
	{
		at = trace1.find(line, at);
		ASSERT_NE(at, std::string::npos) << "not after the lines before it: " << line << "\n" << trace1;
	}
	EXPECT_EQ(CompareShotRecords("progress_save", dir.file("shots1")), "");

	// Version, effects, music, scheme, language, tilt, turning: 16-bit little-endian values.
	const std::string options = mwtest::ReadFile(dir.file("docs/option.sav"));
	ASSERT_EQ(options.size(), 13u);
	int values[6];
	for (int i = 0; i < 6; ++i)
		values[i] = static_cast<unsigned char>(options[1 + 2 * i]) | static_cast<unsigned char>(options[2 + 2 * i]) << 8;
	EXPECT_LT(values[1], 1000) << "the music dragged down";
	EXPECT_EQ(values[3], 1) << "French";
	// Format, first main level open, current main level, difficulty.
	const std::string game = mwtest::ReadFile(dir.file("docs/game.sav"));
	ASSERT_GE(game.size(), 4u);
	EXPECT_EQ(static_cast<int>(game[1]), 1) << "the finished first level opens the second";
	EXPECT_EQ(static_cast<int>(game[3]), 1) << "the normal difficulty";

	const shelltest::RunResult second = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", demo + "progress_read.txt", "--screenshot-dir", dir.file("shots2"),
		"--trace", dir.file("trace2.txt")}, "progress_read", dir.file("shots2")));
	ASSERT_EQ(second.exitCode, 0) << second.output;
	const std::string trace2 = mwtest::ReadFile(dir.file("trace2.txt"));
	std::ostringstream read;
	read << "game: option.sav read: effects " << values[0] << ", music " << values[1] << ", controls " << values[2]
		 << ", language " << values[3] << ", tilt " << values[4] << ", turning " << values[5] << "\n";
	at = 0;
	for (const std::string& line : {read.str(), std::string("game: game.sav read: difficulty 1, main levels open to 1,"),
			 std::string("game state 3\n"), std::string("menu page MSLevelSelectMenu"),
			 std::string("level select: cards open for levels 1 2;"), std::string("menu page MSOptionMenu")})
	{
		at = trace2.find(line, at);
		ASSERT_NE(at, std::string::npos) << "not after the lines before it: " << line << "\n" << trace2;
	}
	EXPECT_EQ(CompareShotRecords("progress_read", dir.file("shots2")), "");
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/game.sav")), game) << "reading changes nothing";

	// A third session chooses the finished first level again from the level select and finishes it
	// faster: its best time and best score in game.sav are the replay's, and the level select shows
	// the new best time where it showed the first run's.
	const SavedBest firstBest = ReadSavedBest(game, 0);
	ASSERT_GT(firstBest.time, 0) << "the first run kept a best time";
	const shelltest::RunResult third = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", demo + "progress_replay.txt", "--screenshot-dir", dir.file("shots3"),
		"--trace", dir.file("trace3.txt")}, "progress_replay", dir.file("shots3")));
	ASSERT_EQ(third.exitCode, 0) << third.output;
	const std::string trace3 = mwtest::ReadFile(dir.file("trace3.txt"));
	const SavedBest replayBest = ReadSavedBest(mwtest::ReadFile(dir.file("docs/game.sav")), 0);
	EXPECT_LT(replayBest.time, firstBest.time) << trace3;
	EXPECT_GT(replayBest.score, firstBest.score) << trace3;
	std::ostringstream newTime, newScore, saved;
	newTime << "level: main level 0 of player 0 has a new best time of " << replayBest.time << " ms (was " << firstBest.time
			<< " ms)\n";
	newScore << "level: main level 0 of player 0 has a new best score of " << replayBest.score << " (was " << firstBest.score
			 << ")\n";
	saved << "level: saved the finished main level (score " << replayBest.score << ", " << replayBest.time << " ms)";
	at = 0;
	for (const std::string& line : {std::string("menu page MSLevelSelectMenu"), std::string("level: 1 entered"),
			 std::string("level: the hint of actor 100 closes"), newTime.str(), newScore.str(), saved.str(),
			 std::string("game state 8\n"), std::string("level: 2 entered"), std::string("game state 3\n"),
			 std::string("menu page MSLevelSelectMenu")})
	{
		at = trace3.find(line, at);
		ASSERT_NE(at, std::string::npos) << "not after the lines before it: " << line << "\n" << trace3;
	}
	EXPECT_EQ(trace3.find("treasure box"), std::string::npos) << "the replay passes the box by\n" << trace3;
	EXPECT_EQ(trace3.find("trophy 1 shown"), std::string::npos) << "the level's trophy is won once\n" << trace3;
	// The level select's best-time line, drawn before the replay and after it, differs.
	EXPECT_NE(BestTimeLine(dir.file("shots3/frame_000800.txt")), BestTimeLine(dir.file("shots3/frame_002390.txt")));
	EXPECT_EQ(CompareShotRecords("progress_replay", dir.file("shots3")), "");

	// A fourth session starts a new game over the saved one: the question, "yes", and game.sav is
	// written at once holding no game (the single byte 0), before a difficulty is chosen.
	const shelltest::RunResult fourth = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", demo + "progress_anew.txt", "--screenshot-dir", dir.file("shots4"),
		"--trace", dir.file("trace4.txt")}, "progress_anew", dir.file("shots4")));
	ASSERT_EQ(fourth.exitCode, 0) << fourth.output;
	const std::string trace4 = mwtest::ReadFile(dir.file("trace4.txt"));
	at = 0;
	for (const char* line : {"menu page MSMainMenu", "menu page MSDialogCleanGameData", "game: game.sav written",
			 "menu page MSDifficultySelectMenu"})
	{
		at = trace4.find(line, at);
		ASSERT_NE(at, std::string::npos) << "not after the lines before it: " << line << "\n" << trace4;
	}
	EXPECT_EQ(mwtest::ReadFile(dir.file("docs/game.sav")), std::string(1, '\0')) << trace4;
	EXPECT_EQ(CompareShotRecords("progress_anew", dir.file("shots4")), "");
}

// The community button's round trip of the sample script: the main menu's corner starts the
// client on its login screen, a name is typed and confirmed with Return, a password with OK, and
// Back ends the client: the game is back at the main menu, and no screen of the client is left.
TEST(ProgramRun, TheCommunityRoadGoesToTheClientAndBackToTheMainMenu)
{
	mwtest::TempDir dir;
	const std::string script = std::string(MW_SOURCE_DIR) + "/samples/demo/community_road.txt";
	const shelltest::RunResult run = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", script, "--screenshot-dir", dir.file("shots"), "--trace",
		dir.file("trace.txt")}, "community_road", dir.file("shots")));
	ASSERT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("game state 3"), std::string::npos) << run.output;
	const std::string trace = mwtest::ReadFile(dir.file("trace.txt"));
	const auto created = trace.find("community: client created");
	const auto removed = trace.find("community: client removed, 0 screens left");
	const auto back = trace.find("community: back to the main menu");
	ASSERT_NE(created, std::string::npos) << trace;
	ASSERT_NE(removed, std::string::npos) << trace;
	ASSERT_NE(back, std::string::npos) << trace;
	EXPECT_LT(created, removed);
	EXPECT_LT(removed, back);
	EXPECT_EQ(trace.find("community: client created", created + 1), std::string::npos) << "one client only";
	for (const char* frame : {"000700", "000780", "000810", "000830", "000870", "000900", "000930"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	EXPECT_EQ(CompareShotRecords("community_road", dir.file("shots")), "");
	// The typed name reached the login screen, which remembers it (never the password) when the
	// text entry closes.
	const std::string profile = mwtest::ReadFile(dir.file("docs/profile.sav"));
	EXPECT_NE(profile.find("Ann"), std::string::npos);
	EXPECT_EQ(profile.find("secret"), std::string::npos);
	// The game's clock stands still while the client runs: the main menu comes within two frames
	// of game time after the client is gone.
	auto timeOf = [&](std::size_t at) {
		const std::size_t open = trace.rfind('[', at);
		return open == std::string::npos ? -1 : std::atoi(trace.c_str() + open + 1);
	};
	EXPECT_LE(timeOf(back) - timeOf(removed), 2 * 17) << trace;
}

// The catalogue's round trip of the sample script against the stand-in server: the main menu's
// corner opens it, the served configuration names a sixth game whose record is fetched and
// listed, the buy button's link is resolved through the redirect service and handed to the
// opener, the tabs change, and the featured tab's back button returns to the main menu.
TEST(ProgramRun, TheCatalogueRoadOpensTheCatalogueAndComesBack)
{
	const std::string record = bundle::CatalogueGameRecord(bundle::CataloguePicture(161, 255, 0xFF8040C0),
		bundle::CataloguePicture(57, 57, 0xFF8040C0), "Wave Rider", "Action", "Wave Rider: a surfing game.",
		std::vector<std::string>{bundle::CataloguePicture(160, 240, 0xFF8040C0),
			bundle::CataloguePicture(240, 160, 0xFF8040C0), bundle::CataloguePicture(160, 240, 0xFF8040C0)}
			.data());
	std::vector<bundle::CatalogueGameDef> games = bundle::SampleCatalogueGames();
	bundle::CatalogueGameDef wave;
	wave.code = "WAVE";
	for (int& p : wave.priority)
		p = 6;
	wave.url = "http://127.0.0.1/records/WAVE.IGP";
	wave.fileName = "WAVE.IGP";
	wave.md5 = igp::Md5Hex(record);
	games.push_back(wave);
	const std::string config = bundle::CatalogueConfig(games);
	CatalogueServer server([&](const std::string& line, const std::string&) {
		if (line.find("/getAdvertisedGames140.php") != std::string::npos)
			return HttpReply(200, config);
		if (line.find("/records/WAVE.IGP") != std::string::npos)
			return HttpReply(200, record);
		if (line.find("/redir/review.php") != std::string::npos)
			return HttpReply(200, "thanks");
		if (line.find("/redir/") != std::string::npos)
			return HttpReply(200, "https://store.example/app/lantern");
		return HttpReply(404, "missing");
	});
	const std::string host = "127.0.0.1:" + std::to_string(server.Port());
	setenv(CATALOGUE_HOST_VARIABLE, host.c_str(), 1);
	mwtest::TempDir dir;
	const std::string script = std::string(MW_SOURCE_DIR) + "/samples/demo/catalogue_road.txt";
	const shelltest::RunResult run = shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en",
		"--save-dir", dir.file("docs"), "--input", script, "--screenshot-dir", dir.file("shots"), "--trace",
		dir.file("trace.txt")}, "catalogue_road", dir.file("shots")));
	unsetenv(CATALOGUE_HOST_VARIABLE);
	ASSERT_EQ(run.exitCode, 0) << run.output;
	const std::string trace = mwtest::ReadFile(dir.file("trace.txt"));
	std::vector<std::size_t> at;
	for (const char* step : {"catalogue: opened", "catalogue: state 6, 5 games listed",
			 "catalogue: link resolved and handed to the opener", "catalogue: tab 3", "catalogue: tab 4",
			 "catalogue: review posted", "catalogue: tab 0", "catalogue: state 9", "catalogue: closed"})
	{
		at.push_back(trace.find(step, at.empty() ? 0 : at.back()));
		ASSERT_NE(at.back(), std::string::npos) << step << "\n" << trace;
	}
	EXPECT_NE(trace.find("6 games listed"), std::string::npos) << "the fetched record is listed\n" << trace;
	EXPECT_TRUE(mwtest::FileExists(dir.file("docs/WAVE.IGP")));
	EXPECT_TRUE(mwtest::FileExists(dir.file("docs/dateI"))) << "the install ping went first";
	bool pinged = false, bought = false;
	for (const std::string& line : server.Requests())
	{
		pinged = pinged || line.find("/redir/iphoneloading.php") != std::string::npos;
		bought = bought || (line.find("/redir/") != std::string::npos && line.find("spec_cat=BS") != std::string::npos);
	}
	std::string review;
	for (const std::string& request : server.WholeRequests())
		if (request.find("POST /redir/review.php") != std::string::npos)
			review = request;
	EXPECT_NE(review.find("&nickname=Ann&email=ann%40example.org&title=ALLG&text=A_fine_game%26more"),
		std::string::npos) << review;
	// The whole body: the consent left ticked sends useMail=1; the device is named by its model,
	// its system's version and the install's own identifier, each in its field.
	char country[8];
	Platform_GetCountryCode(country, sizeof country);
	const std::string body = "game=MWCK&action=post&useMail=1&ver=v1.4.0&country=" +
		(std::strlen(country) == 2 ? std::string(country) : std::string("XX")) + "&lg=en&d=" +
		igp::UrlEncode(Platform_GetDeviceModel()) + "&f=" + igp::UrlEncode(Platform_GetSystemVersion()) +
		"&udid=" + mwtest::ReadFile(dir.file("docs/installid")) +
		"&nickname=Ann&email=ann%40example.org&title=ALLG&text=A_fine_game%26more&rating=0";
	ASSERT_NE(review.find("\r\n\r\n"), std::string::npos) << review;
	EXPECT_EQ(review.substr(review.find("\r\n\r\n") + 4), body);
	EXPECT_TRUE(pinged) << "the install ping";
	EXPECT_TRUE(bought) << "the buy link of the featured tab";
	EXPECT_NE(run.output.find("game state 3"), std::string::npos) << run.output;
	for (const char* frame : {"000700", "001000", "001100", "001200", "001260", "001320", "001384", "001430", "001540", "001600", "001700"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	EXPECT_EQ(CompareShotRecords("catalogue_road", dir.file("shots")), "");
}

} // namespace

// The frame times file has a line for every frame, in order, with the game state, the level's
// loading frames marked, costs that are times and a resident memory; a file that cannot be
// written stops the run before its first frame.
TEST(ProgramRun, FrameTimesHaveALineForEveryFrameWithTheLoadingMarked)
{
	mwtest::TempDir dir;
	const std::string times = dir.file("times.txt");
	const shelltest::RunResult run = shelltest::RunMarrowick({"--headless", "--fixed-step", "--save-dir",
		dir.file("docs"), "--level", "scrapTown", "--frames", "30", "--frame-times", times});
	ASSERT_EQ(run.exitCode, 0) << run.output;
	std::istringstream lines(mwtest::ReadFile(times));
	std::string line;
	ASSERT_TRUE(std::getline(lines, line));
	EXPECT_EQ(line[0], '#') << "a heading first";
	long expected = 0;
	int loading = 0, lastLoading = -1;
	for (; std::getline(lines, line); ++expected)
	{
		std::istringstream fields(line);
		long frame = -1, rss = -1;
		int state = -1, isLoading = -1;
		double wall = -1, cpu = -1, main = -1, presentWall = -1, presentCpu = -1;
		ASSERT_TRUE(fields >> frame >> state >> isLoading >> wall >> cpu >> main >> presentWall >> presentCpu >> rss)
			<< line;
		EXPECT_EQ(frame, expected);
		EXPECT_EQ(state, 6) << "the level from the first frame";
		EXPECT_GE(wall, 0.0);
		EXPECT_GE(cpu, main) << "the process's CPU holds the main thread's";
		EXPECT_EQ(presentWall, 0.0) << "a headless frame is not presented";
		EXPECT_GT(rss, 0) << line;
		if (isLoading)
		{
			++loading;
			EXPECT_EQ(lastLoading, expected - 1) << "the loading frames come together, from the first";
			lastLoading = static_cast<int>(expected);
		}
	}
	EXPECT_EQ(expected, 30);
	EXPECT_GE(loading, 13) << "the loading steps, a frame each";
	EXPECT_LT(loading, 30) << "the level loaded";

	const shelltest::RunResult refused = shelltest::RunMarrowick(
		{"--headless", "--save-dir", dir.file("docs"), "--frames", "5", "--frame-times", dir.file("no/such/folder/t.txt")});
	EXPECT_NE(refused.exitCode, 0);
	EXPECT_NE(refused.output.find("frame times"), std::string::npos) << refused.output;
}
