// The marrowick binary started straight into a level of the generated bundle (--level): every
// level of the table loads and runs; a missing or damaged level file stops the level at its
// loading step with the file named, the game goes back to the main menu and the run ends with
// code 1, never with a crash; and a scripted run with fixed steps repeats exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "LevelDataAssets.h"
#include "LevelFileWriters.h"
#include "ShellTestUtil.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace
{

// Enough frames for the thirteen loading steps and the finish.
constexpr const char* kLoadFrames = "30";

std::string CopyBundle(const mwtest::TempDir& dir)
{
	const std::string copy = dir.file("app");
	fs::copy(mwtest::BundleDir(), copy, fs::copy_options::recursive);
	return copy + "/";
}

shelltest::RunResult RunLevel(const std::string& level, const std::string& saveDir, const std::vector<std::string>& extra,
	const std::string& dataDir = "")
{
	std::vector<std::string> args = {"--headless", "--fixed-step", "--save-dir", saveDir, "--level", level};
	if (!dataDir.empty())
	{
		args.push_back("--data");
		args.push_back(dataDir);
	}
	args.insert(args.end(), extra.begin(), extra.end());
	return shelltest::RunMarrowick(args);
}

// Nothing of a crash or a sanitizer report.
void ExpectNoCrash(const shelltest::RunResult& run, const std::string& what)
{
	EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << what << "\n" << run.output;
	EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << what << "\n" << run.output;
	EXPECT_EQ(run.output.find("Assertion"), std::string::npos) << what << "\n" << run.output;
	EXPECT_NE(run.output.find("App Terminated."), std::string::npos) << what << ": the program ended in order\n" << run.output;
}

// The menu titles of the bundle's level table, by level ("" for the ending scene, whose loading
// screen shows no title).
std::vector<std::string> TableTitles()
{
	const std::string script = mwtest::ReadFile(mwtest::BundleDir() + "/data/level_config.lua");
	const std::regex entry("en_name = \"[^\"]*\", menu_title = \"([^\"]*)\"[^}]*?ltype = ([0-9]+)");
	std::vector<std::string> titles;
	for (auto it = std::sregex_iterator(script.begin(), script.end(), entry); it != std::sregex_iterator(); ++it)
		titles.push_back((*it)[2] == "5" ? std::string() : (*it)[1].str());
	return titles;
}

} // namespace

// The table's levels in four shards (level i in shard i % 4), so that the shards run side by side.
class EveryLevelOfTheTable : public ::testing::TestWithParam<int>
{
};

TEST_P(EveryLevelOfTheTable, LoadsAndRunsByNameOrNumber)
{
	mwtest::TempDir dir;
	const std::vector<bundle::PlayableLevelLayout> levels = bundle::BundleLevelLayouts();
	const std::vector<std::string> titles = TableTitles();
	ASSERT_EQ(titles.size(), levels.size());
	for (size_t i = static_cast<size_t>(GetParam()); i < levels.size(); i += 4)
	{
		// By number for some, by name for the others ("@" names with or without it).
		const std::string asked = i % 2 ? std::to_string(i + 1) : (i == 0 ? "@" + levels[i].name : levels[i].name);
		const shelltest::RunResult run =
			RunLevel(asked, dir.file("docs"), {"--frames", kLoadFrames, "--lang", "en", "--trace", "-"});
		EXPECT_EQ(run.exitCode, 0) << asked << "\n" << run.output;
		EXPECT_NE(run.output.find("game state 6."), std::string::npos) << asked << "\n" << run.output;
		EXPECT_NE(run.output.find("Level " + levels[i].name + ": loaded"), std::string::npos) << asked << "\n" << run.output;
		// The loading screen names the level it loads: its title in the table.
		const std::string shows = "level: loading screen shows \"";
		if (titles[i].empty())
			EXPECT_EQ(run.output.find(shows), std::string::npos) << asked << "\n" << run.output;
		else
			EXPECT_NE(run.output.find(shows + titles[i] + "\""), std::string::npos) << asked << "\n" << run.output;
		ExpectNoCrash(run, asked);
	}
}

INSTANTIATE_TEST_SUITE_P(LevelRun, EveryLevelOfTheTable, ::testing::Range(0, 4));

TEST(LevelRun, AnUnknownLevelIsRefusedBeforeAnyFrameWithTheTableListed)
{
	mwtest::TempDir dir;
	const std::string pastTheEnd = std::to_string(bundle::BundleLevelLayouts().size() + 1);
	for (const std::string& asked : {std::string("nowhere"), std::string("0"), pastTheEnd, std::string("-1")})
	{
		const shelltest::RunResult run = RunLevel(asked, dir.file("docs"), {"--frames", "5"});
		EXPECT_EQ(run.exitCode, 2) << asked << "\n" << run.output;
		EXPECT_NE(run.output.find("the level table has no such level"), std::string::npos) << run.output;
		EXPECT_NE(run.output.find("2 scrapTown"), std::string::npos) << run.output;
		EXPECT_EQ(run.output.find("ran "), std::string::npos) << "no frame ran";
	}
	const shelltest::RunResult help = shelltest::RunMarrowick({"--help"});
	EXPECT_NE(help.output.find("--level NAME|N"), std::string::npos);
}

namespace
{

// A file of the sample level taken away, and the loading step that stops.
struct SMissingFile
{
	const char* file;
	int step;
};

// One table, run in two halves (the level's own files, the sprites it loads) to keep each test short.
const SMissingFile kMissingFiles[] = {
	{"data/levels/scrapTown/scrapTown_bonus.xml", 2},
	{"data/levels/scrapTown/scrapTown_phy.bin", 3},
	{"data/levels/scrapTown/scrapTown_trigger.xml", 4},
	{"data/levels/scrapTown/scrapTown_actor.bin", 5},
	{"data/levels/scrapTown/scrapTown_bg.bin", 10},
	{"data/2d/zov_all.bsprite", 5},
	{"data/2d/lv_common/effect_dust.bsprite", 9},
	{"data/2d/lv_scraptown/tyres.bsprite", 9},
	{"data/2d/font_big.bsprite", 9},
	{"data/2d/lv_scraptown/bg.bsprite", 10},
	{"data/2d/lv_scraptown/cloud.bsprite", 10},
	{"data/2d/cow.bsprite", 10},
};

void RunWithoutFiles(size_t from, size_t to)
{
	mwtest::TempDir dir;
	const std::string app = CopyBundle(dir);
	for (size_t i = from; i < to; ++i)
	{
		const SMissingFile& c = kMissingFiles[i];
		const std::string path = app + c.file;
		fs::rename(path, path + ".away");
		const shelltest::RunResult run = RunLevel("scrapTown", dir.file("docs"), {"--frames", kLoadFrames}, app);
		fs::rename(path + ".away", path);

		EXPECT_EQ(run.exitCode, 1) << c.file << "\n" << run.output;
		const std::string stop = "the level stops at loading step " + std::to_string(c.step) + " (";
		EXPECT_NE(run.output.find(stop), std::string::npos) << c.file << "\n" << run.output;
		EXPECT_NE(run.output.find(c.file), std::string::npos) << "the file is named\n" << run.output;
		EXPECT_NE(run.output.find("game state 3."), std::string::npos) << c.file << ": back in the main menu\n" << run.output;
		EXPECT_NE(run.output.find("a level could not be loaded"), std::string::npos) << run.output;
		ExpectNoCrash(run, c.file);
	}
}

} // namespace

TEST(LevelRun, AMissingLevelFileStopsTheLevelAtItsStepAndTheGameGoesBackToTheMenu)
{
	RunWithoutFiles(0, 5);
}

TEST(LevelRun, AMissingSpriteStopsTheLevelAtItsStepAndTheGameGoesBackToTheMenu)
{
	RunWithoutFiles(5, sizeof(kMissingFiles) / sizeof(kMissingFiles[0]));
}

// Runs the damaged-data cases [from, to): each replaces one of zazuded's files for a run. The level
// stops at the step that reads the file, the report names that file and says what is wrong, and
// the game goes back to the menu.
static void RunWithDamagedData(size_t from, size_t to)
{
	mwtest::TempDir dir;
	const std::string app = CopyBundle(dir);
	const std::string level = "data/levels/zazuded/zazuded";
	const bundle::PlayableLevelLayout layout = bundle::LevelLayout("zazuded");
	std::vector<unsigned char> tooLong = bundle::MakeLevelActors(layout);
	tooLong[0] = 200; // a record of 200 values: more than a record holds
	const std::vector<unsigned char> noHero =
		bundle::EncodeBinaryActors({bundle::ActorValues(68, {{bundle::ACTOR_SLOT_CLASS_ID, 13}, {bundle::ACTOR_SLOT_POSX, 500},
			{bundle::ACTOR_SLOT_POSY, 1200}, {bundle::ACTOR_SLOT_EX_FLAGS, 0}})});
	bundle::PhysicsFileDef tooManyPoints;
	bundle::PhysicsShapeDef nine = bundle::GroundBox(0, 1200, 2400, 1400);
	for (int i = 0; i < 5; ++i)
		nine.points.push_back({2400 - i * 100, 1400 + i});
	tooManyPoints.shapes.push_back(nine);
	const std::string physics = mwtest::ReadFile(app + level + "_phy.bin");
	const std::string background = mwtest::ReadFile(app + level + "_bg.bin");
	const std::string triggers = mwtest::ReadFile(app + level + "_trigger.xml");
	const std::string bonuses = mwtest::ReadFile(app + level + "_bonus.xml");
	std::string flipped = bonuses;
	flipped[flipped.find("<Bonus>") + 1] = '\x9c';

	const struct
	{
		const char* what;
		std::string file;
		std::string bytes;
		int step;
		const char* reason; // part of the report after the file's name
	} cases[] = {
		{"an unknown trigger type", level + "_trigger.xml",
			"<Triggers><Trigger Type=\"3\"><Box data=\"0,0,10,10\" id=\"1\" /><Flag flag=\"0\" /></Trigger></Triggers>", 4,
			"unknown type 3"},
		{"a trigger naming no level", level + "_trigger.xml",
			"<Triggers><Trigger Type=\"131072\"><Box data=\"0,0,10,10\" id=\"1\" /><Flag flag=\"0\" />"
			"<transferparam id=\"noSuchLevel\" x=\"1\" y=\"1\" time=\"1\" /></Trigger></Triggers>",
			4, "noSuchLevel"},
		{"a cut trigger file", level + "_trigger.xml", triggers.substr(0, triggers.size() / 2), 4,
			"not a readable XML document"},
		{"an empty trigger file", level + "_trigger.xml", "", 4, "not a readable XML document: no document element"},
		{"a trigger number with letters after it", level + "_trigger.xml",
			"<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,10,10\" id=\"1\" /><Flag flag=\"7x\" /></Trigger></Triggers>", 4,
			"\"7x\" is not a whole number"},
		{"a cut physics file", level + "_phy.bin", physics.substr(0, physics.size() / 2), 3, ""},
		{"a polygon of nine points", level + "_phy.bin",
			[&] {
				const std::vector<unsigned char> b = bundle::EncodePhysicsFile(tooManyPoints);
				return std::string(b.begin(), b.end());
			}(),
			3, ""},
		{"an actor record too long", level + "_actor.bin", std::string(tooLong.begin(), tooLong.end()), 5,
			"more than 127 values"},
		{"no hero", level + "_actor.bin", std::string(noHero.begin(), noHero.end()), 5, "no hero"},
		{"a cut background", level + "_bg.bin", background.substr(0, background.size() / 2), 10, ""},
		{"random bytes for bonuses", level + "_bonus.xml", "\x13\x8f<\xff\x00>&&\x7f", 2, "not a readable XML document"},
		{"an unclosed bonus element", level + "_bonus.xml", "<Bonuses><Bonus><CLASS_ID data=\"1\"/>", 2,
			"not a readable XML document"},
		{"a flipped byte in the bonus file", level + "_bonus.xml", flipped, 2, "not a readable XML document"},
		{"a bonus value with letters after it", level + "_bonus.xml",
			"<Bonuses><Bonus><CLASS_ID data=\"1\"/><POSX data=\"750abc\"/><POSY data=\"1\"/></Bonus></Bonuses>", 2,
			"\"750abc\" is not a 32-bit number"},
		{"a bonus value past 32 bits", level + "_bonus.xml",
			"<Bonuses><Bonus><CLASS_ID data=\"1e39\"/><POSX data=\"7\"/><POSY data=\"1\"/></Bonus></Bonuses>", 2,
			"\"1e39\" is not a 32-bit number"},
	};
	for (size_t i = from; i < to && i < sizeof(cases) / sizeof(cases[0]); ++i)
	{
		const auto& c = cases[i];
		const std::string path = app + c.file;
		const std::string kept = mwtest::ReadFile(path);
		mwtest::WriteFile(path, c.bytes);
		const shelltest::RunResult run = RunLevel("zazuded", dir.file("docs"), {"--frames", kLoadFrames}, app);
		mwtest::WriteFile(path, kept);

		EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
		const std::string stop = "the level stops at loading step " + std::to_string(c.step) + " (";
		const size_t at = run.output.find(stop);
		ASSERT_NE(at, std::string::npos) << c.what << "\n" << run.output;
		const std::string report = run.output.substr(at, run.output.find('\n', at) - at);
		const size_t named = report.find(c.file);
		EXPECT_NE(named, std::string::npos) << c.what << ": the damaged file is named\n" << report;
		if (named != std::string::npos)
			EXPECT_NE(report.find(c.reason, named), std::string::npos) << c.what << ": and what is wrong\n" << report;
		EXPECT_NE(run.output.find("game state 3."), std::string::npos) << c.what << "\n" << run.output;
		ExpectNoCrash(run, c.what);
	}
}

TEST(LevelRun, DamagedTriggersAndPhysicsReturnToTheMenuAndNeverAbort)
{
	RunWithDamagedData(0, 7);
}

TEST(LevelRun, DamagedActorsAndBackgroundReturnToTheMenuAndNeverAbort)
{
	RunWithDamagedData(7, 10);
}

TEST(LevelRun, DamagedBonusFilesReturnToTheMenuAndNeverAbort)
{
	RunWithDamagedData(10, 15);
}

TEST(LevelRun, AScriptedRunWithFixedStepsRepeatsExactly)
{
	mwtest::TempDir dir;
	// The tutorial picture waits for a tap; then the hero walks, climbs the crates, jumps.
	mwtest::WriteFile(dir.file("walk.txt"), "30 touch down 1 240 160\n31 touch up 1 240 160\n40 key down right\n"
											"120 key down z\n124 key up z\n200 key up right\n210 key down left\n"
											"240 key up left\n260 quit\n");
	mwtest::WriteFile(dir.file("stand.txt"), "30 touch down 1 240 160\n31 touch up 1 240 160\n260 quit\n");
	auto hashOf = [&](const char* script) {
		const shelltest::RunResult run = RunLevel("scrapTown", dir.file("docs"), {"--input", dir.file(script)});
		EXPECT_EQ(run.exitCode, 0) << run.output;
		const size_t at = run.output.find("state hash ");
		EXPECT_NE(at, std::string::npos) << run.output;
		return at == std::string::npos ? std::string() : run.output.substr(at, 19);
	};
	const std::string first = hashOf("walk.txt");
	const std::string second = hashOf("walk.txt");
	EXPECT_FALSE(first.empty());
	EXPECT_EQ(first, second) << "the same script, the same level state";
	EXPECT_NE(first, hashOf("stand.txt")) << "the hash sees where the hero went";
}

// The sample life in scrapTown: its trace tells the level's events in their order, from the HUD
// and the first bonus through the dogs' bites, the treasure box, the gun, the checkpoint post, a
// death on the spikes and the restart there with a life less (the box's heart gave one), to the
// level's end (without a saved game its results are not saved) and the summary. A hint that never
// closed, or a submarine that never reached its exit, would stop the trace before the post.
TEST(LevelRun, TheSampleLifeDiesComesBackAtTheCheckpointAndEndsTheLevel)
{
	mwtest::TempDir dir;
	const std::string script = std::string(MW_SOURCE_DIR) + "/samples/demo/level_life.txt";
	const shelltest::RunResult run = RunLevel("scrapTown", dir.file("docs"),
		{"--input", script, "--trace", "-", "--screenshot-dir", dir.file("shots")});
	ASSERT_EQ(run.exitCode, 0) << run.output;
	ExpectNoCrash(run, "the sample life");
	const std::string& out = run.output;
	size_t at = 0;
	for (const char* line : {"level: 1 entered", "level: HUD 0 shows 100% hit points, 9 lives, 1000 rounds",
			 "level: bonus 0 taken", "level: checkpoint trigger 2 reached by player 0", "level: HUD 0 shows 89% hit points", "level: treasure box 8 gives bonus",
			 "level: HUD 0 shows 84% hit points, 9 lives, 999 rounds", "taken at (6860, 1852) by player 0",
			 "level: checkpoint 1 reached by player 0 at (12000, 1900)", "level: HUD 0 shows 79% hit points",
			 "level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at",
			 "level: restart, player 0 at (12000, 1900) with 9 lives", "level: HUD 0 shows 100% hit points, 9 lives",
			 "level: ends toward level 2 (won", "level: the heroes have flown away",
			 "level: the finished main level is not saved: there is no saved game",
			 "level: next game state 8 (summary)", "game state 8."})
	{
		const size_t found = out.find(line, at);
		ASSERT_NE(found, std::string::npos) << "'" << line << "' after the lines before it\n" << out;
		at = found;
	}
	size_t treasures = 0;
	for (size_t p = out.find("gives bonus"); p != std::string::npos; p = out.find("gives bonus", p + 1))
		++treasures;
	EXPECT_EQ(treasures, 5u) << "a bonus for each of the five lashes";
	for (const char* frame : {"000090", "000850", "001385", "001800", "003390", "003420", "004240"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

namespace
{

// The trace of a sample script's run holds `lines` in this order.
void ExpectTraceInOrder(const shelltest::RunResult& run, const std::vector<std::string>& lines)
{
	size_t at = 0;
	for (const std::string& line : lines)
	{
		const size_t found = run.output.find(line, at);
		ASSERT_NE(found, std::string::npos) << "'" << line << "' after the lines before it\n" << run.output;
		at = found;
	}
}

// A sample script's run, which must end in order with `lines` in its trace, in this order.
shelltest::RunResult RunSample(const std::string& level, const std::string& script, const mwtest::TempDir& dir,
	const std::vector<std::string>& lines)
{
	const shelltest::RunResult run = RunLevel(level, dir.file("docs"),
		{"--input", std::string(MW_SOURCE_DIR) + "/samples/demo/" + script, "--trace", "-", "--screenshot-dir", dir.file("shots")});
	EXPECT_EQ(run.exitCode, 0) << run.output;
	ExpectNoCrash(run, script);
	ExpectTraceInOrder(run, lines);
	return run;
}

} // namespace

// The underwater sample: the hero jumps into the submarine, docks at the valve, drives to the
// vehicle exit and walks on to the level's end. A submarine that is never boarded, misses the
// valve or never reaches the exit stops the trace there; one that crashes names the crash.
TEST(LevelRun, TheUnderwaterSampleBoardsTheSubmarineDocksAndLeavesItAtTheExit)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("underWater_1", "underwater.txt", dir,
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)", "level: submarine 30 docks at valve 31",
			"level: submarine 30 lets its heroes out at (34", "level: checkpoint 1 reached by player 0",
			"level: ends toward level 11 (won", "level: next game state 8 (summary)", "level: 11 entered"});
	EXPECT_EQ(run.output.find("crashes"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
}

// The planet escort: Duzi rides the moving hook up, over and down, the spring board the hero jumps
// off throws him, the hero's lashes and rounds break the walking machine, and Duzi goes through
// the exit door, which ends the level toward the next one. A companion the hook never offers
// itself to, or a board that never springs back, stops the trace.
TEST(LevelRun, ThePlanetEscortSampleBreaksTheMachineAndTakesDuziToTheDoor)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("planetEscort", "planet_escort.txt", dir,
		{"level: 14 entered", "level: duzi 10 grabs hook 11 at (858, 1392)", "level: duzi 10 lets go of hook 11 at (1400, 1350)",
			"level: duzi 10 thrown by seesaw 13 at (2398, 1372)", "level: machine 14 hit, 52 hit points left",
			"level: duzi 10 goes through the door at (3242, 1392)", "level: machine 14 breaks at (",
			"level: ends toward level 15 (won", "level: next game state 8 (summary)"});
	EXPECT_EQ(run.output.find("turns into the monster"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000700", "001345", "001900"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The planet's surface: the hero shoots the flying saucer down as it comes for him, stuns the
// plant with a shot and walks past it unhurt, wakes the meteor shower at its trigger, whose stones
// hit him while he waits until he shoots some down, and walks on to the level's end. A saucer the gun cannot bring down, a
// plant a shot does not stun (it bites him to death) or a shower that never starts stops the trace.
TEST(LevelRun, ThePlanetSurfaceSampleShootsTheSaucerStunsThePlantAndWalksThroughTheShower)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("planetHazard", "planet_hazard.txt", dir,
		{"level: 20 entered", "level: ufo 10 shot down at", "level: ufo 10 has fallen away", "level: plant 11 stunned",
			"level: boss trigger 2 wakes actor 12", "level: meteor shower 12 starts", "level: meteor shower 12 hits player 0",
			"level: meteor shower 12 loses a stone to a shot", "level: ends toward level 21 (won", "level: next game state 8 (summary)"});
	EXPECT_EQ(run.output.find("ufo 10 holds a hero"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("plant 11 snaps"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000080", "000320", "000560"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The fire cat's lair: the perched cat's fire ball burns the pillar, the cat escapes, and past the
// arena the boss trigger wakes the fought cat (id 22), which hurts the hero there. A cat that
// misses its platform never shoots; one the trigger cannot wake never reaches the hero.
TEST(LevelRun, TheFireCatSampleBurnsThePillarAndWakesTheFoughtCat)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("fireCatBoss", "fire_cat.txt", dir,
		{"level: 5 entered", "level: pillar 20 destroyed", "level: fire cat 25 escapes",
			"level: checkpoint 1 reached by player 0", "level: boss trigger 1 wakes actor 22"});
	// The fought cat's throws hurt the hero below the 90% he comes with.
	int lowest = 100;
	const std::string hud = "level: HUD 0 shows ";
	for (size_t p = run.output.find(hud, run.output.find("wakes actor 22")); p != std::string::npos; p = run.output.find(hud, p + 1))
		lowest = std::min(lowest, std::atoi(run.output.c_str() + p + hud.size()));
	EXPECT_LT(lowest, 90) << run.output;
	for (const char* frame : {"000300", "000600", "001205"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// Levels played to their end by a player's keys alone. In the fire cat's lair a lash held up into
// each of the cat's nine dives takes a life; the last ends the level, won. In the thorn level the
// hero lashes the queen at her side, eight hit points a lash, until her death ends the level. In
// the rat run the rat carries him left to the end of its ride and drops him, and he walks right to
// the level's end. A boss the lash cannot hurt, a death that never ends the level, a rat that never
// lets its rider go or a level end that never fires stops the trace there.
TEST(LevelRun, TheEndSamplesPlayTheirLevelsToAWin)
{
	struct Case
	{
		const char* level;
		const char* script;
		std::vector<std::string> lines;
		std::vector<const char*> frames;
	};
	std::vector<std::string> fireCat = {"level: 5 entered", "level: pillar 20 destroyed", "level: boss trigger 1 wakes actor 22"};
	for (int lives = 8; lives >= 0; --lives)
		fireCat.push_back("level: fire cat 22 loses a life, " + std::to_string(lives) + " left");
	fireCat.insert(fireCat.end(), {"level: ends toward level 6 (won", "level: next game state 8 (summary)"});
	const Case cases[] = {
		{"fireCatBoss", "fire_cat_end.txt", fireCat, {"001172", "004140", "004465"}},
		{"thorn_01", "thorn_queen_end.txt",
			{"level: 8 entered", "level: maggot 44 spits its last spread", "level: queen 85 wakes with 300 hit points",
				"level: queen 85 hit, 292 hit points left", "level: queen 85 hit, 148 hit points left",
				"level: queen 85 hit, 4 hit points left", "level: queen 85 dies", "level: ends toward level 9 (won",
				"level: next game state 8 (summary)"},
			{"001300", "003165", "003300"}},
		{"ratRun", "rat_run_end.txt",
			{"level: 13 entered", "level: boss trigger 4 wakes actor 32", "level: rat 32 carries a hero at (",
				"level: rat 32 drops its hero at (45", "level: ends toward level 14 (won",
				"level: the heroes have flown away", "level: next game state 8 (summary)"},
			{"001197", "001700", "001950"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.script);
		mwtest::TempDir dir;
		const shelltest::RunResult run = RunSample(c.level, c.script, dir, c.lines);
		EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
		EXPECT_EQ(run.output.find("ends toward level", run.output.find("ends toward level") + 1), std::string::npos)
			<< "the level ends once";
		for (const char* frame : c.frames)
			EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	}
}

// The garbage truck sample: the boss trigger wakes the truck, and the hero's gun takes it through
// every phase to its end, each with fewer hit points than the one before.
TEST(LevelRun, TheGarbageTruckSampleFightsTheTruckThroughItsPhases)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("scrapTown", "garbage_truck.txt", dir,
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 stamps",
			"level: garbage truck 100 jumps", "level: garbage truck 100 runs",
			"level: garbage truck 100 is destroyed, 0 hit points"});
	int last = 1000;
	const std::string phase = "level: garbage truck 100 ";
	for (size_t p = run.output.find(phase); p != std::string::npos; p = run.output.find(phase, p + 1))
	{
		const int hp = std::atoi(run.output.c_str() + run.output.find(", ", p) + 2);
		EXPECT_LT(hp, last) << run.output.substr(p, 60);
		last = hp;
	}
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
}

// The space race flown by a tilt script, its trace lines in order and its last screenshot.
static void RunSpaceRace(const char* script, const std::vector<const char*>& lines, const char* lastShot)
{
	mwtest::TempDir dir;
	const std::string shots = dir.file("shots");
	const shelltest::RunResult run = RunLevel("space_1", dir.file("docs"),
		{"--input", std::string(MW_SOURCE_DIR) + "/samples/demo/" + script, "--trace", "-", "--screenshot-dir", shots});
	ASSERT_EQ(run.exitCode, 0) << script << "\n" << run.output;
	ExpectNoCrash(run, script);
	size_t at = 0;
	for (const char* line : lines)
	{
		const size_t found = run.output.find(line, at);
		ASSERT_NE(found, std::string::npos) << script << ": '" << line << "'\n" << run.output;
		at = found;
	}
	EXPECT_TRUE(mwtest::FileExists(shots + "/frame_" + lastShot + ".png")) << script;
}

// Held to the right of the tunnel the hero misses the rocks, wins and the next part follows.
TEST(LevelRun, ATiltScriptWinsTheSpaceRace)
{
	RunSpaceRace("space_win.txt",
		{"level: 2 entered", "level: the finished main level is not saved: there is no saved game", "game state 8"}, "000900");
}

// Held level he tumbles over every rock, the raven finishes first and its duel is next.
TEST(LevelRun, ALevelDeviceLosesTheSpaceRaceToTheRaven)
{
	RunSpaceRace("space_lose.txt", {"level: 2 entered", "level: 0 entered", "Level zazuded: loaded"}, "002000");
}

// The electric works sample: the laser camera fires as the hero comes under it, the fan button he
// steps on switches the fan off, his whip sets off the first capacitor, whose blast sets off the
// second and kills the bee between them; under the DVD tower stack he waits while it fires its
// rounds and moves tower by tower to its second site; and the gold fish tank he walks into breaks
// and ends the level. A stack whose towers never finish a shot stops after its first disk.
TEST(LevelRun, TheElectricSampleChainsTheCapacitorsAndBreaksTheFishTank)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("electWorks", "electric.txt", dir,
		{"level: 15 entered", "level: laser camera 63 fires", "level: checkpoint 1 reached by player 0",
			"level: fan 64 switched off", "level: fan button 69 pressed", "level: dvd tower manager 80 stacks 3 towers",
			"level: capacitor 65 set off", "level: capacitor 67 set off", "level: electric bee 66 killed",
			"level: dvd stack 80 fired round 1", "level: dvd stack 80 fired round 3", "level: dvd stack 80 moves by 300",
			"level: dvd tower jumps to 4440, 1140", "level: dvd tower jumps to 4440, 1104",
			"level: dvd tower jumps to 4440, 1068", "level: fish tank 68 broken", "level: ends toward level 16 (won",
			"level: next game state 8 (summary)"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000360", "000496", "000960", "001250", "001268", "001320"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The rat run sample: the bare hero jumps onto the loose armor and wears it, hangs on the pulley
// wheel until it drops him at its line's end, and the blue door woken at its switch sinks away
// before the rat's trigger. A wheel the line never takes would carry him nowhere; a door that
// never sinks would stop him short of the rat.
TEST(LevelRun, TheRatRunSampleWearsTheArmorRidesTheWheelAndSinksTheDoor)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("ratRun", "rat_run.txt", dir,
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: wheel 25 carries a hero at (2460, 1270)",
			"level: wheel 25 drops its hero at (33", "level: checkpoint 1 reached by player 0",
			"level: boss trigger 3 wakes actor 31", "level: blue door 31 has sunk", "level: boss trigger 4 wakes actor 32"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000130", "000680", "000805"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The thorn sample's maggot fight: from a little over 200 px the hero's plasma bolt and then his
// gun rounds hurt the maggot and each makes it spit a volley; his lashes kill it, and it spits its
// last spread. A bolt or rounds that fall short leave its hit points and stop the trace there.
TEST(LevelRun, TheThornSampleShootsTheMaggotFromAfarAndLashesItToDeath)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("thorn_01", "thorn.txt", dir,
		{"level: 8 entered", "level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots",
			"level: boss trigger 2 wakes actor 60", "level: HUD 0 shows 100% hit points, 10 lives, 0 plasma shots",
			"level: maggot 44 hit by attack kind 2, 170 hit points left", "level: maggot 44 spits a volley",
			"level: maggot 44 hit by attack kind 1, 169 hit points left", "level: maggot 44 spits a volley",
			"level: maggot 44 hit by attack kind 0, 160 hit points left",
			"level: maggot 44 hit by attack kind 0, 0 hit points left", "level: maggot 44 spits its last spread"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000452", "000520", "000850"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The thorn queen's arena: the maggot's fight of the thorn sample, then on into the arena its death
// woke. Its platforms circle into view, the wound spits and an egg of it hatches a swarm, and the
// queen wakes with the hit points the maggot's death gave her and winces under the hero's shots. An
// arena left asleep stops the trace at the platforms; a queen without hit points never wakes.
TEST(LevelRun, TheThornQueenSampleWalksIntoTheArenaTheMaggotsDeathWoke)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("thorn_01", "thorn_queen.txt", dir,
		{"level: 8 entered", "level: checkpoint 1 reached by player 0", "level: boss trigger 2 wakes actor 60",
			"level: circling platform 81 comes into view", "level: wound 84 spits an egg", "level: wound 84 hatches a swarm",
			"level: queen 85 wakes with 300 hit points", "level: queen 85 hit, 299 hit points left",
			"level: queen 85 hit, 290 hit points left"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"001170", "002120", "003560"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The laboratory's bosses: the whipped pump monkey floats away, and walking on the hero wakes
// the egg-laying cock and its launcher with their boss triggers; his lash on the launcher's switch
// sends a ball that beats the cock, whose death carries him past the arena once (a trigger that
// kept carrying him would hold him there), where his lashes bring the flying chicken down until
// it flies away and wins the level.
TEST(LevelRun, TheLabBossSampleBeatsTheCockWithTheLaunchersBallAndWinsTheLevel)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("labBoss", "lab_boss.txt", dir,
		{"level: 16 entered", "level: boss trigger 2 wakes actor 31", "level: boss trigger 5 wakes actor 35",
			"level: switch 36 whipped, launcher 35 loads a ball", "level: egg cock 31 hit, 0 hit points left",
			"level: flying chicken 34 hit by attack kind 0", "level: ends toward level 17 (won"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000100", "000900", "001200"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The intestine sample: past the dung balls and organ wheels the boss trigger wakes the organ boss
// (id 400); the hero's lashes bring its hit points down to its death, whose achievement ends the
// level toward the next one. A boss that never lands takes no lash; one that never dies leaves the
// level running and the hero dead.
TEST(LevelRun, TheIntestineSampleBeatsTheOrganBossAndEndsTheLevel)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("intestine", "intestine.txt", dir,
		{"level: 17 entered", "level: boss trigger 1 wakes actor 400", "level: organ boss hit by attack kind 0, 292 hit points left",
			"level: organ boss hit by attack kind 0, 4 hit points left", "level: organ boss hit by attack kind 0, 0 hit points left",
			"level: ends toward level 18 (won", "level: next game state 8 (summary)"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000225", "001200", "001845"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The usb snake sample: the hero's rounds bring the usb snake (its hits traced) to 0 while its
// small snake wraps and bites him once, and he walks on to the level's end.
TEST(LevelRun, TheUsbSnakeSampleBeatsTheSnakeAndWalksToTheEnd)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("usbSnake", "usb_snake.txt", dir,
		{"level: 18 entered", "level: usb snake hit, 148 hit points left", "level: usb snake hit, 0 hit points left",
			"level: HUD 0 shows 98% hit points", "level: ends toward level 19 (won", "level: next game state 8 (summary)"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	EXPECT_TRUE(mwtest::FileExists(dir.file("shots/frame_000600.png")));
}

// The bungee duel's key script wins all three rounds: each ends when the rival's rope gives way,
// the next starts, and the third wins the duel, which ends the level toward the next one. A hero
// who loses a try, or a rival who never tires, stops the trace there.
TEST(LevelRun, TheBungeeScriptWinsTheThreeRoundsAndTheDuel)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("bungee_01", "bungee.txt", dir,
		{"level: 19 entered", "level: bungee rival 200 hits the right wall in round 1, 90 hit points left",
			"level: bungee rival 200's rope gives way in round 1", "level: bungee round 1 won, round 2 begins",
			"level: bungee rival 200 hits the right wall in round 2, 90 hit points left",
			"level: bungee rival 200's rope gives way in round 2", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 hits the right wall in round 3, 90 hit points left",
			"level: bungee rival 200's rope gives way in round 3", "level: bungee duel won in round 3",
			"level: next game state 8 (summary)", "level: 20 entered"});
	EXPECT_EQ(run.output.find("try is over"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("duel won", run.output.find("duel won") + 1), std::string::npos) << "the duel ends once";
	for (const char* frame : {"000700", "002700", "004910"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The ending scene plays itself from its level's records: the hero meets the girl, turns away once
// her crown rests, walks off into the credits; after them the rock falls, the hero comes back for
// the crown 75 px right of his start (600) and the level ends to the main menu. A scene that
// stalls stops the trace at its step.
TEST(LevelRun, TheEndingSampleRunsTheSceneThroughTheCreditsToTheLevelEnd)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("end", "ending.txt", dir,
		{"level: 21 entered", "level: ending hero 404 meets the girl at x", "level: ending hero 404 sees the crown at rest",
			"level: ending hero 404 has walked off, the credits start", "level: rock 400 falls after the credits",
			"level: ending hero 404 sees the rock in the water", "level: ending hero 404 has taken the crown at x 675",
			"level: next game state 3", "game state 3"});
	EXPECT_EQ(run.output.find("the scene ends", run.output.find("the scene ends") + 1), std::string::npos) << "the level ends once";
	for (const char* frame : {"000260", "000900", "003430"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The raven's duel and the laboratory run to their ends, the hero never dying on the way. The duel
// has no level end to walk into: entered from level select the raven has one hit point, the lash
// on the stunned raven takes it, and the defeat (achievement 2) ends the level as a win toward the
// level after the race, space_1 (the level the game counts as played before, 1, plus one). The
// laboratory passes its checkpoint and leaves through its level end. A raven that never falls, or
// a hero stopped before the end, leaves the trace short of it.
TEST(LevelRun, TheDuelAndLaboratorySamplesRunToTheLevelEnd)
{
	struct Case
	{
		const char* level;
		const char* script;
		std::vector<std::string> lines;
		const char* lastShot;
	};
	const Case cases[] = {
		{"zazuded", "duel_end.txt",
			{"level: 0 entered", "level: raven boss 200 whipped while stunned, 0 hit points left",
				"level: raven boss 200 defeated: achievement 2, on to level 2", "level: ends toward level 2 (won)",
				"level: the finished main level is not saved: there is no saved game", "level: next game state 8 (summary)",
				"level: 2 entered"},
			"001000"},
		{"lab_01", "lab_end.txt",
			{"level: 9 entered", "level: checkpoint 1 reached by player 0 at (2200, 1400)", "level: ends toward level 10 (won",
				"level: the finished main level is not saved: there is no saved game", "level: next game state 8 (summary)"},
			"001250"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.script);
		mwtest::TempDir dir;
		const shelltest::RunResult run = RunSample(c.level, c.script, dir, c.lines);
		EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + c.lastShot + ".png")));
	}
}

// The two fire levels run from start to end: the hero passes the checkpoint post and the level's
// end sends the heroes on to the next level of the table, unhurt and without a death. Scenery
// that walls the way, a post placed past the end or an end that never fires stops the trace.
TEST(LevelRun, TheFireLevelSamplesRunPastTheCheckpointToTheLevelEnd)
{
	struct Case
	{
		const char* level;
		const char* script;
		const char* entered;
		const char* checkpoint;
		const char* end;
		std::vector<const char*> frames;
	};
	const Case cases[] = {
		{"inferno_1", "inferno_1_end.txt", "level: 3 entered", "level: checkpoint 1 reached by player 0 at (7000,",
			"level: ends toward level 4 (won", {"000090", "000850", "001690"}},
		{"inferno_2", "inferno_2_end.txt", "level: 4 entered", "level: checkpoint 1 reached by player 0 at (6000,",
			"level: ends toward level 5 (won", {"000090", "000790", "001560"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.level);
		mwtest::TempDir dir;
		const shelltest::RunResult run = RunSample(c.level, c.script, dir,
			{c.entered, c.checkpoint, c.end, "level: the heroes have flown away", "level: next game state 8 (summary)"});
		EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
		EXPECT_EQ(run.output.find(c.end, run.output.find(c.end) + 1), std::string::npos) << "the level ends once";
		for (const char* frame : c.frames)
			EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	}
}

// The odd jobs sample: past the refrigerator, the office worker and the bomb cat's sinkers, the
// plasma shot brings down the Hercules and the hero walks on through the level end to the chunk's
// scrapyard. A Hercules that still holds the way, or a hero lost on the way, stops the trace.
TEST(LevelRun, TheOddJobsSampleWalksPastTheHerculesToTheLevelEnd)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunSample("oddJobs", "odd_jobs.txt", dir,
		{"level: 11 entered", "level: checkpoint 1 reached by player 0 at (2900, 1400)",
			"level: ends toward level 12 (won", "level: next game state 8 (summary)", "level: 12 entered"});
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	for (const char* frame : {"000330", "001540", "002000"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}

// The chunk's scrapyard: the shadow on the way in follows the hero, so jumping lashes beat it
// first (four hits of ten); then the boss trigger wakes the chunk, the hero whips the crane's first
// box along the floor a roll at a time onto the spring, and the spring throws it onto the chunk,
// which loses a box's worth of hit points. Four more rounds follow the chunk's patrol. From 50 hit
// points on it spits without pause: the hero shoots the box on from out of the fishes' reach,
// shoots the trumps out of the magnet, and goes in only for the last knock before the spring. The
// tenth box beats the chunk, which staggers off, and the level is won. A shadow the lashes miss, a
// box that stops short of the spring, a chunk the box passes through, a trump left lying, a magnet
// that never comes back with a box or a hero worn down by the fish stops the trace.
TEST(LevelRun, TheChunkSampleBeatsTheShadowAndTheChunk)
{
	mwtest::TempDir dir;
	std::vector<std::string> lines = {"level: 12 entered", "level: shadow 301 hit at (14068, 1616), 30 hit points left",
		"level: shadow 301 hit at (14061, 1603), 0 hit points left", "level: shadow 301 killed at (14061, 1603)",
		"level: boss trigger 1 wakes actor 300", "level: chunk 300's box knocked at (15995, 1792)",
		"level: chunk 300's box knocked at (16463, 1792)", "level: chunk 300's spring throws the box at (16510, 1740)"};
	for (int hp = 90; hp >= 0; hp -= 10)
		lines.push_back("level: chunk 300 hit by a box, " + std::to_string(hp) + " hit points left");
	for (const char* line : {"level: ends toward level 13 (won", "level: the heroes have flown away",
			 "level: next game state 8 (summary)", "level: 13 entered"})
		lines.push_back(line);
	const shelltest::RunResult run = RunSample("chunkArena", "chunk.txt", dir, lines);
	EXPECT_EQ(run.output.find("died at"), std::string::npos) << run.output;
	EXPECT_EQ(run.output.find("shadow 301 killed", run.output.find("shadow 301 killed") + 1), std::string::npos)
		<< "a dead shadow is hit no more";
	EXPECT_EQ(run.output.find("ends toward level", run.output.find("ends toward level") + 1), std::string::npos)
		<< "the level ends once";
	for (const char* frame : {"000170", "000680", "001890", "005610", "012200", "012700"})
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
}
