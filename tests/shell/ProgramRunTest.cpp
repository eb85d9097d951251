// The marrowick binary run headless with scripted input and screenshots: the files it writes,
// their pixels, and the scripts it refuses before starting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestUtil.h"
#include "TestSupport.h"

namespace
{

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
	EXPECT_NE(run.output.find("App Terminated."), std::string::npos);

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
		{{"--input", dir.file("missing.txt")}, {"cannot read"}},
		{{"--input", dir.file("shots.txt")}, {"--screenshot-dir is needed"}},
		{{"--screenshot-every", "5"}, {"--screenshot-every needs --screenshot-dir"}},
		{{"--screenshot-every", "0", "--screenshot-dir", dir.file("s")}, {"above 0"}},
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

TEST(ProgramRun, HelpListsTheOptionsKeysAndShareSetting)
{
	const shelltest::RunResult run = shelltest::RunMarrowick({"--help"});
	EXPECT_EQ(run.exitCode, 0);
	for (const char* text : {"--input FILE", "--screenshot-dir DIR", "--screenshot-every K", "MARROWICK_SHARE_HOST",
			 "left (and tilt left)", "jump", "whip", "shoot", "pause", "game controller"})
		EXPECT_NE(run.output.find(text), std::string::npos) << text;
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

} // namespace
