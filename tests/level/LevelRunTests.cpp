// The marrowick binary started straight into a level of the generated bundle (--level): every
// level of the table loads and runs; a missing or damaged level file stops the level at its
// loading step with the file named, the game goes back to the main menu and the run ends with
// code 1, never with a crash; and a scripted run with fixed steps repeats exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LevelDataAssets.h"
#include "LevelFileWriters.h"
#include "ShellTestUtil.h"
#include "ShotRecordDiff.h"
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
	EXPECT_NE(run.output.find("the game has shut down in order"), std::string::npos) << what << ": the program ended in order\n" << run.output;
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

TEST(LevelRun, AMissingLevelFileStopsTheLevelAtItsStepAndTheGameGoesBackToTheMenu)
{
	RunWithoutFiles(0, 5);
}

TEST(LevelRun, AMissingSpriteStopsTheLevelAtItsStepAndTheGameGoesBackToTheMenu)
{
	RunWithoutFiles(5, sizeof(kMissingFiles) / sizeof(kMissingFiles[0]));
}

// Runs the damaged-data cases [from, to): each replaces one of zazuded's files for a run.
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

	const struct
	{
		const char* what;
		std::string file;
		std::string bytes;
		int step;
	} cases[] = {
		{"an unknown trigger type", level + "_trigger.xml",
			"<Triggers><Trigger Type=\"3\"><Box data=\"0,0,10,10\" id=\"1\" /><Flag flag=\"0\" /></Trigger></Triggers>", 4},
		{"a trigger naming no level", level + "_trigger.xml",
			"<Triggers><Trigger Type=\"131072\"><Box data=\"0,0,10,10\" id=\"1\" /><Flag flag=\"0\" />"
			"<transferparam id=\"noSuchLevel\" x=\"1\" y=\"1\" time=\"1\" /></Trigger></Triggers>",
			4},
		{"a cut physics file", level + "_phy.bin", physics.substr(0, physics.size() / 2), 3},
		{"a polygon of nine points", level + "_phy.bin",
			[&] {
				const std::vector<unsigned char> b = bundle::EncodePhysicsFile(tooManyPoints);
				return std::string(b.begin(), b.end());
			}(),
			3},
		{"an actor record too long", level + "_actor.bin", std::string(tooLong.begin(), tooLong.end()), 5},
		{"no hero", level + "_actor.bin", std::string(noHero.begin(), noHero.end()), 5},
		{"a cut background", level + "_bg.bin", background.substr(0, background.size() / 2), 10},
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
		EXPECT_NE(run.output.find("the level stops at loading step " + std::to_string(c.step) + " ("), std::string::npos)
			<< c.what << "\n" << run.output;
		EXPECT_NE(run.output.find("game state 3."), std::string::npos) << c.what << "\n" << run.output;
		ExpectNoCrash(run, c.what);
	}
}

TEST(LevelRun, DamagedTriggersAndPhysicsReturnToTheMenuAndNeverAbort)
{
	RunWithDamagedData(0, 4);
}

TEST(LevelRun, DamagedActorsAndBackgroundReturnToTheMenuAndNeverAbort)
{
	RunWithDamagedData(4, 7);
}

// The level script may answer a foreground entry with no table (nil, nothing, a number): the
// entry is left out and the level loads with the others, which look as in the shipped level (the
// same picture, frame for frame). An entry whose table names no sprite file stops the level at its
// background step, naming the level script.
TEST(LevelRun, AForegroundEntryWithoutATableIsLeftOutAndTheLevelLoadsWithTheOthers)
{
	mwtest::TempDir dir;
	const std::string app = CopyBundle(dir);
	const std::string script = app + "data/level_config.lua";
	const std::string shipped = mwtest::ReadFile(script);
	const std::string wrap = "\nlocal shippedCount, shippedEntry = GetForegroundAnimNum, GetForegroundProperty\n";
	// The tutorial picture goes with a tap; the lava shows.
	mwtest::WriteFile(dir.file("look.txt"), "30 touch down 1 240 160\n31 touch up 1 240 160\n150 screenshot\n151 quit\n");
	auto shot = [&](const std::string& data, const std::string& name) {
		const std::string shots = dir.file(name);
		const shelltest::RunResult run = RunLevel("inferno_1", dir.file(name + "-docs"),
			{"--input", dir.file("look.txt"), "--screenshot-dir", shots}, data);
		EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.output;
		EXPECT_NE(run.output.find("Level inferno_1: loaded"), std::string::npos) << name << "\n" << run.output;
		ExpectNoCrash(run, name);
		return mwtest::ReadFile(shots + "/frame_000150.png");
	};
	const std::string asShipped = shot(mwtest::BundleDir(), "shipped");
	mwtest::WriteFile(script, shipped + wrap + R"(
function GetForegroundAnimNum(n) return shippedCount(n) + 3 end
function GetForegroundProperty(n, k)
	if k == 1 then return nil end
	if k == 3 then return end
	if k == 5 then return 7 end
	return shippedEntry(n, k == 2 and 1 or k - 2)
end
)");
	const std::string withEmptyEntries = shot(app, "empty");
	EXPECT_FALSE(asShipped.empty());
	EXPECT_TRUE(asShipped == withEmptyEntries) << "the lava's bubbles and smoke as shipped";

	mwtest::WriteFile(script, shipped + wrap + R"(
function GetForegroundProperty(n, k)
	local entry = shippedEntry(n, k)
	return entry and { ground_type = entry.ground_type, layer = entry.layer } or entry
end
)");
	const shelltest::RunResult run = RunLevel("inferno_1", dir.file("docs"), {"--frames", kLoadFrames}, app);
	EXPECT_EQ(run.exitCode, 1) << run.output;
	EXPECT_NE(run.output.find("the level stops at loading step 10 ("), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("data/level_config.lua: a foreground of the level names no sprite file"), std::string::npos)
		<< run.output;
	ExpectNoCrash(run, "no sprite file");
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

// How many times `what` shows in `text`.
size_t CountOf(const std::string& text, const std::string& what)
{
	size_t count = 0;
	for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
		++count;
	return count;
}

// How many times `what` shows in `text` after the first `mark`.
size_t CountAfter(const std::string& text, const std::string& mark, const std::string& what)
{
	const size_t at = text.find(mark);
	return at == std::string::npos ? 0 : CountOf(text.substr(at), what);
}

// A sample script played from its level (--level), with the trace on the error stream, and what
// the trace must show: `lines` in this order, none of `never`, each of `once` no more than once,
// the screenshots of `shots`, and what `check` asks of the whole output besides.
struct SSample
{
	const char* name;
	const char* level;
	const char* script;
	std::vector<std::string> lines;
	std::vector<std::string> never;
	std::vector<std::string> once;
	std::vector<const char*> shots;
	std::function<void(const std::string&)> check;
	// The actor states the run must enter, each "CLASS STATE" as the --states record names them:
	// what the sample is there to play, seen whether or not it leaves a trace line.
	std::vector<std::string> states = {};
	// A look at what the run drew: called with the folder of its screenshots and shot records.
	std::function<void(const std::string&)> checkShots = nullptr;
};

// The "CLASS STATE" pairs a --states record says the run entered, each with the frame it was
// first entered in.
std::map<std::string, long> EnteredStates(const std::string& record)
{
	std::map<std::string, long> entered;
	std::istringstream lines(record);
	for (std::string line; std::getline(lines, line);)
	{
		std::istringstream words(line);
		std::string kind, level, actor, state;
		long frame = 0;
		int classId = 0;
		if (words >> kind && kind == "entered" && words >> frame >> level >> classId >> actor >> state)
			entered.emplace(actor + " " + state, frame);
	}
	return entered;
}

// The centre of each item a shot record draws with the texture, in screen points.
std::vector<std::pair<float, float>> DrawnCentres(const std::string& record, const std::string& texture)
{
	std::vector<std::pair<float, float>> centres;
	std::istringstream lines(record);
	for (std::string line; std::getline(lines, line);)
	{
		if (line.rfind("draw ", 0) != 0 || line.find(" tex=" + texture + " ") == std::string::npos)
			continue;
		const size_t dst = line.find(" dst=");
		std::istringstream values(line.substr(dst + 5, line.find(' ', dst + 5) - dst - 5));
		std::vector<float> v;
		for (std::string value; std::getline(values, value, ',');)
			v.push_back(std::stof(value));
		if (v.size() == 4) // an upright quad: left, top, right, bottom
		{
			centres.push_back({(v[0] + v[2]) / 2.0f, (v[1] + v[3]) / 2.0f});
			continue;
		}
		float x = 0.0f, y = 0.0f; // a turned quad: its corners
		for (size_t i = 0; i + 1 < v.size(); i += 2)
		{
			x += v[i];
			y += v[i + 1];
		}
		centres.push_back({x * 2.0f / v.size(), y * 2.0f / v.size()});
	}
	return centres;
}

// With the engines turned and firing, both jets are drawn under the submarine's hull: each turns
// about its own place on the hull, not about a point far away.
void ExpectTheJetsOnTheHull(const std::string& shots)
{
	const std::string record = mwtest::ReadFile(shots + "/frame_000250.txt");
	ASSERT_NE(record.find("CSubmarine"), std::string::npos) << record;
	const std::vector<std::pair<float, float>> hull = DrawnCentres(record, "data/2d/lv_underwater/submarine.png");
	const std::vector<std::pair<float, float>> jets = DrawnCentres(record, "data/2d/lv_underwater/submarine_jet.png");
	ASSERT_EQ(hull.size(), 1u) << record;
	ASSERT_EQ(jets.size(), 2u) << "both jets are drawn\n" << record;
	for (const auto& jet : jets)
	{
		// The hull is about 115 x 67 points; the jets hang below its middle, 40 points to either side.
		EXPECT_NEAR(jet.first, hull[0].first, 70.0f) << record;
		EXPECT_NEAR(jet.second, hull[0].second + 40.0f, 40.0f) << record;
	}
}

// The fire cat's throws hurt the hero below the 90% he comes with, once the cat is awake.
void ExpectTheFoughtCatHurtsTheHero(const std::string& out)
{
	int lowest = 100;
	const std::string hud = "level: HUD 0 shows ";
	for (size_t p = out.find(hud, out.find("wakes actor 22")); p != std::string::npos; p = out.find(hud, p + 1))
		lowest = std::min(lowest, std::atoi(out.c_str() + p + hud.size()));
	EXPECT_LT(lowest, 90) << out;
}

// The garbage truck's driver turns round at the end of each idle loop: he faces both ways.
void ExpectTheDriverTurnsBothWays(const std::string& out)
{
	EXPECT_NE(out.find("level: garbage truck 100's driver turns round to face left"), std::string::npos) << out;
	EXPECT_NE(out.find("level: garbage truck 100's driver turns round to face right"), std::string::npos) << out;
}

// Every phase of the garbage truck leaves it fewer hit points than the one before (its phase
// lines end in its hit points; its other lines, of its trump, its turns and its drops, do not).
void ExpectTheTrucksHitPointsFall(const std::string& out)
{
	int last = 1000;
	const std::string phase = "level: garbage truck 100 ";
	for (size_t p = out.find(phase); p != std::string::npos; p = out.find(phase, p + 1))
	{
		const std::string line = out.substr(p, out.find('\n', p) - p);
		if (line.find(" hit points") == std::string::npos)
			continue;
		const int hp = std::atoi(line.c_str() + line.rfind(", ") + 2);
		EXPECT_LT(hp, last) << out.substr(p, 60);
		last = hp;
	}
}

// The place of an actor of a frame's record ("actor 1 CWorm id=0 x=3601.56 y=1287.75 ...").
std::pair<float, float> RecordedPlace(const std::string& record, const std::string& what)
{
	const size_t at = record.find(what);
	if (at == std::string::npos)
		return {0.0f, 0.0f};
	const size_t x = record.find(" x=", at), y = record.find(" y=", at);
	return {std::strtof(record.c_str() + x + 3, nullptr), std::strtof(record.c_str() + y + 3, nullptr)};
}

// An actor in the shot record of `frame`: its line, from `what` ("CWorm id=0") on; empty when it names none.
std::string ActorLine(const std::string& shots, const char* frame, const std::string& what)
{
	const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
	const size_t at = record.find(what);
	return at == std::string::npos ? std::string() : record.substr(at, record.find('\n', at) - at);
}

// The long tongue's hit throws the hero back, away from the tongue, and up off the floor (1384).
void ExpectTheTongueThrowsTheHeroBack(const std::string& shots)
{
	const std::string record = mwtest::ReadFile(shots + "/frame_001050.txt");
	const std::pair<float, float> hero = RecordedPlace(record, "CWorm id=0");
	const std::pair<float, float> tongue = RecordedPlace(record, "CLongTongue id=17");
	ASSERT_GT(tongue.first, 0.0f) << record;
	EXPECT_NE(record.find("state=CWormStateHurt"), std::string::npos) << record;
	EXPECT_LT(hero.first, tongue.first - 80.0f) << "thrown back, away from the tongue\n" << record;
	EXPECT_LT(hero.second, 1384.0f - 60.0f) << "thrown up off the floor\n" << record;
}

// Whether a frame's record shows an actor ("CMaggot id=44") in play.
bool RecordedActive(const std::string& record, const std::string& what)
{
	const size_t at = record.find(what);
	return at != std::string::npos && record.compare(record.find(" active=", at) + 8, 1, "1") == 0;
}

// After the restart at the thorn level's post the maggot's arena stays as its death left it: the
// maggot out of play, the slide platform it brought out in play, and no wall where the hero runs
// on past the wall's place (x 4600, 60 wide).
void ExpectTheMaggotsArenaStaysOpen(const std::string& shots)
{
	const std::string arena = mwtest::ReadFile(shots + "/frame_002300.txt");
	ASSERT_NE(arena.find("CMaggot id=44"), std::string::npos) << arena;
	EXPECT_FALSE(RecordedActive(arena, "CMaggot id=44")) << "the dead maggot comes back\n" << arena;
	EXPECT_TRUE(RecordedActive(arena, "CSlidePlatform id=43")) << "the brought-out platform is gone\n" << arena;
	const std::string past = mwtest::ReadFile(shots + "/frame_002400.txt");
	EXPECT_FALSE(RecordedActive(past, "CLucencyWall id=45")) << past;
	EXPECT_GT(RecordedPlace(past, "CWorm id=0").first, 4630.0f) << "held where the wall stood\n" << past;
}

// The place a trace line names after `what` ("... at (604, 896)"); (0, 0) when no line does.
std::pair<float, float> TracedPlace(const std::string& out, const std::string& what, bool last = false)
{
	const size_t at = last ? out.rfind(what) : out.find(what);
	if (at == std::string::npos)
		return {0.0f, 0.0f};
	const size_t open = out.find('(', at);
	const size_t comma = out.find(", ", open);
	return {std::strtof(out.c_str() + open + 1, nullptr), std::strtof(out.c_str() + comma + 2, nullptr)};
}

// The hero course's slide: the climb takes the hero up the slope (up and to the left), and the
// slide ends with him standing on the ground at its foot, past its triangle (576..1076), not
// inside it.
void ExpectTheSlideClimbsAndEndsOnTheGround(const std::string& out)
{
	const std::pair<float, float> from = TracedPlace(out, "player 0 climbs a slide from");
	const std::pair<float, float> to = TracedPlace(out, "player 0 stops climbing a slide at");
	EXPECT_LT(to.second, from.second - 40.0f) << "up the slope\n" << out;
	EXPECT_LT(to.first, from.first - 60.0f) << "up the slope\n" << out;
	const std::pair<float, float> off = TracedPlace(out, "player 0 leaves a slide at", true);
	EXPECT_GT(off.first, 1076.0f - 28.0f) << out;
	EXPECT_FLOAT_EQ(off.second, 1184.0f) << "standing on the ground\n" << out;
}

// The thorn level's slide platform (its top at about y 1440, the floor at 1684): the hero stands
// on it, runs along it and stops on it again, never falling to the floor.
void ExpectTheHeroStaysOnTheSlidePlatform(const std::string& shots)
{
	const char* const frames[3] = {"000260", "000274", "000300"};
	const char* const states[3] = {"state=CWormStateWait", "state=CWormStateRun", "state=CWormStateWait"};
	float x[3] = {};
	for (int i = 0; i < 3; ++i)
	{
		const std::string record = mwtest::ReadFile(shots + "/frame_" + frames[i] + ".txt");
		const std::pair<float, float> hero = RecordedPlace(record, "CWorm id=0");
		const std::string line = record.substr(record.find("CWorm id=0"), 120);
		EXPECT_NE(line.find(states[i]), std::string::npos) << frames[i] << " " << line;
		EXPECT_LT(hero.second, 1460.0f) << frames[i] << ": on the platform, not the floor\n" << line;
		x[i] = hero.first;
	}
	EXPECT_GT(x[1], x[0] + 20.0f) << "runs along it";
	EXPECT_NEAR(x[2], x[1], 30.0f) << "stops on it";
}

// The space race's hero tilted hard to the left stops at the end of his reach, 195 degrees round
// the tunnel (the tilt is limited before it sets his goal), instead of circling on past it.
void ExpectTheRocketHeroHeldAtTheLeftEndOfHisReach(const std::string& shots)
{
	const std::string record = mwtest::ReadFile(shots + "/frame_000320.txt");
	const std::pair<float, float> hero = RecordedPlace(record, "CFlyWorm id=0");
	ASSERT_LT(hero.first, -100.0f) << "on the left of the tunnel\n" << record;
	const double degrees = std::fmod(std::atan2(hero.second, hero.first) * 180.0 / 3.14159265358979 + 360.0, 360.0);
	EXPECT_NEAR(degrees, 195.0, 3.0) << record;
}

// The submarine docked at the valve stays where the valve holds it while its engines are fired.
void ExpectTheDockedSubmarineToStayWhileFired(const std::string& shots)
{
	const std::string first = mwtest::ReadFile(shots + "/frame_000380.txt");
	const std::string last = mwtest::ReadFile(shots + "/frame_000440.txt");
	const std::pair<float, float> at = RecordedPlace(first, "CSubmarine id=30");
	ASSERT_GT(at.first, 0.0f) << first;
	EXPECT_EQ(RecordedPlace(last, "CSubmarine id=30"), at) << last;
}

// At the screenshot of `frame` the hero stands right of `x`, where a level end would have ended
// the level before.
std::function<void(const std::string&)> ExpectTheHeroPast(int frame, float x)
{
	return [frame, x](const std::string& shots) {
		char name[32];
		std::snprintf(name, sizeof name, "/frame_%06d.txt", frame);
		const std::string record = mwtest::ReadFile(shots + name);
		EXPECT_GT(RecordedPlace(record, "CWorm id=0").first, x) << record;
	};
}

// The floating hero with up held: still inside the view as he rises, then held on its top edge
// (the camera's centre less half its 720 px height), at most a frame's rise above it, while the
// camera stays at the level's top.
void ExpectTheFloatingHeroHeldAtTheViewTop(const std::string& shots)
{
	const std::string rising = mwtest::ReadFile(shots + "/frame_000100.txt");
	const std::string held = mwtest::ReadFile(shots + "/frame_000125.txt");
	const float risingTop = RecordedPlace(rising, "camera").second - 360.0f;
	EXPECT_GT(RecordedPlace(rising, "CWorm id=0").second, risingTop + 50.0f) << rising;
	const float top = RecordedPlace(held, "camera").second - 360.0f;
	const float y = RecordedPlace(held, "CWorm id=0").second;
	EXPECT_LE(y, top) << held;
	EXPECT_GT(y, top - 17.0f) << held;
}

// The game times (ms) of the trace lines holding `what`, in their order.
std::vector<long> TraceTimes(const std::string& out, const std::string& what)
{
	std::vector<long> times;
	std::istringstream lines(out);
	for (std::string line; std::getline(lines, line);)
		if (!line.empty() && line[0] == '[' && line.find(what) != std::string::npos)
			times.push_back(std::stol(line.substr(1)));
	return times;
}

// The hero in the shot record of `frame`.
std::string HeroLine(const std::string& shots, const char* frame)
{
	return ActorLine(shots, frame, "CWorm id=0");
}

// An actor's line in the shot record of each frame holds its text (a state, a picture, a place).
template <size_t N>
void ExpectTheActorAt(const std::string& shots, const std::string& actor,
	const std::pair<const char*, const char*> (&poses)[N])
{
	for (const auto& [frame, pose] : poses)
	{
		const std::string line = ActorLine(shots, frame, actor);
		EXPECT_NE(line.find(pose), std::string::npos) << frame << ": " << line;
	}
}

// The hero's line in the shot record of each frame holds its text.
template <size_t N>
void ExpectTheHeroAt(const std::string& shots, const std::pair<const char*, const char*> (&poses)[N])
{
	ExpectTheActorAt(shots, "CWorm id=0", poses);
}

// The hero's line at a frame, and whether the plasma bolt is drawn in it.
struct SHeroAndBolt
{
	const char* frame;
	const char* hero;
	bool bolt;
};

// At each listed frame the hero's line holds its text and the bolt is drawn or not, as listed.
template <size_t N>
void ExpectTheHeroAndBoltAt(const std::string& shots, const SHeroAndBolt (&expected)[N])
{
	for (const auto& shot : expected)
	{
		const std::string hero = HeroLine(shots, shot.frame);
		EXPECT_NE(hero.find(shot.hero), std::string::npos) << shot.frame << ": " << hero;
		const std::string record = mwtest::ReadFile(shots + "/frame_" + shot.frame + ".txt");
		EXPECT_EQ(record.find("tex=data/2d/lv_common/big_shot.png") != std::string::npos, shot.bolt) << shot.frame;
	}
}

// At each listed frame the hero is on heroCourse's hanging line (y 1101), not dropped to the ground.
template <size_t N>
void ExpectTheHeroOnTheCoursesLineAt(const std::string& shots, const SHeroAndBolt (&expected)[N])
{
	for (const auto& shot : expected)
	{
		const std::string hero = HeroLine(shots, shot.frame);
		EXPECT_LT(RecordedPlace(hero, "CWorm id=0").second, 1110.0f) << shot.frame << ": on the line: " << hero;
	}
}

// The duel's raven stunned at `stunned`, and aiming again, unhurt, at each of `aiming`.
void ExpectTheRavenStunnedThenAiming(const std::string& shots, const char* stunned,
	std::initializer_list<const char*> aiming)
{
	EXPECT_NE(ActorLine(shots, stunned, "CZazuded id=200 ").find(" state=CZazudedStun "), std::string::npos);
	for (const char* frame : aiming)
	{
		const std::string raven = ActorLine(shots, frame, "CZazuded id=200 ");
		EXPECT_NE(raven.find(" active=1 hp=1 state=CZazudedAiming "), std::string::npos) << frame << ": " << raven;
	}
}

// How many swarms the shot record of `frame` lists with `what` in their line (" active=1 ").
int SwarmsRecorded(const std::string& shots, const char* frame, const std::string& what)
{
	const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
	int count = 0;
	for (size_t at = record.find("CSwarm id="); at != std::string::npos; at = record.find("CSwarm id=", at + 1))
		if (record.substr(at, record.find('\n', at) - at).find(what) != std::string::npos)
			++count;
	return count;
}

// As the hero runs back past it, the lair's line fire stands off its start (2400) inside its span
// toward the spout, where its last step left a flame: a line fire wrapping at every step stays at
// its start, and one spreading the other way stands beyond it.
void ExpectTheLineFireWithinItsSpan(const std::string& shots)
{
	const std::string fire = ActorLine(shots, "001110", "CFireActor id=24 ");
	ASSERT_NE(fire.find(" active=1 "), std::string::npos) << fire;
	const float x = RecordedPlace(fire, "CFireActor").first;
	EXPECT_GE(x, 2100.0f) << fire;
	EXPECT_LT(x, 2400.0f) << fire;
	EXPECT_FALSE(DrawnCentres(mwtest::ReadFile(shots + "/frame_001110.txt"), "data/2d/lv03/effect_fire.png").empty());
}

// The cat's first life lost drops a fire ball at each side of the view: both are drawn on the
// screen, falling, one in its left half and one in its right. Balls launched far above the view
// are put to sleep before they are ever drawn.
void ExpectTheHeavenFiresFallingInView(const std::string& shots)
{
	const std::string record = mwtest::ReadFile(shots + "/frame_001256.txt");
	const std::vector<std::pair<float, float>> balls = DrawnCentres(record, "data/2d/lv03/effect_fire.png");
	ASSERT_EQ(balls.size(), 2u) << record;
	const bool leftFirst = balls[0].first < balls[1].first;
	const std::pair<float, float> left = leftFirst ? balls[0] : balls[1], right = leftFirst ? balls[1] : balls[0];
	EXPECT_GT(left.first, 0.0f);
	EXPECT_LT(left.first, 240.0f);
	EXPECT_GT(right.first, 240.0f);
	EXPECT_LT(right.first, 480.0f);
	for (const auto& ball : balls)
	{
		EXPECT_GT(ball.second, 0.0f) << record;
		EXPECT_LT(ball.second, 220.0f) << "above the ground: " << record;
	}
}

// The game time of the first trace line after `from` that holds `what` ("[  19200 ms] level: ..."),
// -1 when there is none.
long TraceTime(const std::string& out, const std::string& what, size_t from = 0)
{
	const size_t at = out.find(what, from);
	if (at == std::string::npos)
		return -1;
	const size_t open = out.rfind('[', at);
	return open == std::string::npos ? -1 : std::atol(out.c_str() + open + 1);
}

// The fire cat arrives above a hero who is in the air and waits: it throws itself at him only once
// he has landed, well after its arrival. A cat that throws at a hero in the air throws at once.
void ExpectTheCatWaitsForTheHeroToLand(const std::string& out)
{
	const long arrived = TraceTime(out, "level: fire cat 22 arrives at (");
	const long thrown = TraceTime(out, "level: fire cat 22 throws itself from (", out.find("level: fire cat 22 arrives at ("));
	ASSERT_GE(arrived, 0) << out;
	EXPECT_GT(thrown, arrived + 300) << out;
}

// inferno_2's snowman (30 hit points) in the records of the screenshots before the death, shot
// down to 9, and after the restart, standing again where it first rose, whole.
void ExpectTheSnowmanWholeAfterTheRestart(const std::string& shots)
{
	const std::string before = ActorLine(shots, "000105", "CSnowMan id=214 ");
	EXPECT_NE(before.find(" hp=9 "), std::string::npos) << "shot down before the death: " << before;
	const std::string after = ActorLine(shots, "000130", "CSnowMan id=214 ");
	ASSERT_FALSE(after.empty()) << "no snowman after the restart";
	EXPECT_NE(after.find(" x=900.00 "), std::string::npos) << after;
	EXPECT_NE(after.find(" active=1 hp=30 state=CSnowManStand "), std::string::npos) << after;
}

// ratRun's bare hero hurt by the balloon plays the bare hurt animation (81), not the suit's (10).
void ExpectTheBareHurtAnimation(const std::string& shots)
{
	const std::string hero = HeroLine(shots, "000150");
	EXPECT_NE(hero.find("state=CWormStateHurt anim=81 "), std::string::npos) << hero;
}

// ratRun's hero hanging from the pulley wheel with down and right held fires in the hanging pose
// aimed down and forward (46), carried where the wheel is, and hangs on when he lets the gun go.
void ExpectTheGunAimedDownFromTheWheel(const std::string& shots)
{
	for (const char* frame : {"000680", "000696"})
	{
		const std::string hero = HeroLine(shots, frame);
		EXPECT_NE(hero.find("state=CWormStateShoot anim=46 "), std::string::npos) << frame << ": " << hero;
		const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
		EXPECT_EQ(RecordedPlace(record, "CWorm id=0").first, RecordedPlace(record, "CWheel id=25").first) << record;
	}
	const std::string after = HeroLine(shots, "000720");
	EXPECT_NE(after.find("state=CWormStateHang "), std::string::npos) << after;
}

// ratRun's hero hanging from the pulley wheel fires straight down with down alone held (the
// hanging pose 44) and, with left held too, down and back the way the wheel came: the pose aimed
// down and forward (46) turned round, its muzzle flash drawn mirrored (the source rectangle runs
// right to left). He hangs on after.
void ExpectTheGunAimedStraightDownAndBackFromTheWheel(const std::string& shots)
{
	const std::string down = HeroLine(shots, "000680");
	EXPECT_NE(down.find("state=CWormStateShoot anim=44 "), std::string::npos) << down;
	const std::string back = HeroLine(shots, "000712");
	EXPECT_NE(back.find("state=CWormStateShoot anim=46 "), std::string::npos) << back;
	const std::string record = mwtest::ReadFile(shots + "/frame_000712.txt");
	EXPECT_NE(record.find("tex=data/2d/zov_shoot_effect.png src=76,2,48,30 "), std::string::npos) << record;
	const std::string after = HeroLine(shots, "000750");
	EXPECT_NE(after.find("state=CWormStateHang "), std::string::npos) << after;
}

// ratRun's gate (x 1900, raised to y 1100 over the ground at 1500): the hero's head meets its
// underside under the gate, between its raised place and the ground.
void ExpectTheBumpUnderTheGate(const std::string& out)
{
	const std::pair<float, float> bump = TracedPlace(out, "player 0 bumps a ceiling at");
	EXPECT_NEAR(bump.first, 1900.0f, 40.0f) << out;
	EXPECT_LT(bump.second, 1400.0f) << out;
	EXPECT_GT(bump.second, 1100.0f) << out;
}

// electWorks's small fan (x 3650, its stream 300 px high): the hero who jumps into it rises in
// it, is let go over the top of its zone (in the jump state, still over the fan and higher than
// the zone reaches) and falls back into it. A stream without a top would keep him blown.
void ExpectTheSmallFanLetsTheHeroGoOverItsTop(const std::string& shots)
{
	EXPECT_NE(HeroLine(shots, "000495").find("state=CWormStateBlown "), std::string::npos) << HeroLine(shots, "000495");
	const std::string over = HeroLine(shots, "000515");
	EXPECT_NE(over.find("state=CWormStateJump "), std::string::npos) << over;
	const std::pair<float, float> place = RecordedPlace(over, "CWorm id=0");
	EXPECT_NEAR(place.first, 3650.0f, 70.0f) << over;
	EXPECT_LT(place.second, 1030.0f) << over;
	EXPECT_NE(HeroLine(shots, "000545").find("state=CWormStateBlown "), std::string::npos) << HeroLine(shots, "000545");
}

// The intestine's organ wheel emitter (200, 2150) with the hero leaping over it: in the frame he
// is within 49 px of it across he is more than 49 px above it, and after he has landed past it
// the emitter is still awake (one that took a hero passing over it for one standing on it would
// sleep).
void ExpectTheWheelEmitterAwakeAfterTheLeap(const std::string& shots)
{
	const std::pair<float, float> hero = RecordedPlace(mwtest::ReadFile(shots + "/frame_000474.txt"), "CWorm id=0");
	EXPECT_LE(std::fabs(hero.first - 200.0f), 49.0f) << hero.first;
	EXPECT_LT(hero.second, 2150.0f - 49.0f) << hero.second;
	const std::string emitter = ActorLine(shots, "000560", "CShitBall2 id=402 ");
	EXPECT_NE(emitter.find(" active=1 "), std::string::npos) << emitter;
}

// intestine_boss_shots: the plasma bolt meets the organ boss as it takes off; hurt low in the air, it
// rises on and falls straight down still hurt (its short hurt picture is over long before it lands,
// and it neither squirts nor jumps until it has), then the gun's rounds hurt it once.
void ExpectTheOrganBossHurtInTheAir(const std::string& shots)
{
	const std::pair<const char*, float> air[] = {{"002016", 1100.0f}, {"002040", 750.0f}, {"002062", 1150.0f}};
	for (const auto& [frame, above] : air)
	{
		const std::string boss = ActorLine(shots, frame, "COrganBoss id=400 ");
		EXPECT_NE(boss.find("state=COrganBossHurt "), std::string::npos) << frame << ": " << boss;
		EXPECT_LT(RecordedPlace(boss, "COrganBoss").second, above) << frame << ": " << boss;
		EXPECT_NEAR(RecordedPlace(boss, "COrganBoss").first, 649.9f, 1.0f) << frame << ": " << boss;
	}
	const std::string shot = ActorLine(shots, "002196", "COrganBoss id=400 ");
	EXPECT_NE(shot.find(" hp=269 "), std::string::npos) << shot;
}

// labBoss's cock hit by the launcher's ball as it takes off rises on after its hit: its place at
// the hit and a little later, higher up (a cock that lost its take-off speed to the hit would
// hang where it was hit until its take-off picture ends).
void ExpectTheCockRisingOnAfterItsHit(const std::string& shots)
{
	const std::string hit = ActorLine(shots, "000944", "CEggCock id=31 ");
	EXPECT_NE(hit.find("state=CEggCockHurtState "), std::string::npos) << hit;
	const std::string later = ActorLine(shots, "000962", "CEggCock id=31 ");
	EXPECT_NE(later.find("state=CEggCockFlyState anim=5 "), std::string::npos) << later;
	EXPECT_LT(RecordedPlace(later, "CEggCock").second, RecordedPlace(hit, "CEggCock").second - 30.0f) << hit << "\n" << later;
}

const SSample kSamples[] = {
	// The sample life in scrapTown: its trace tells the level's events in their order, from the
	// HUD and the first bonus through the dogs' bites, the treasure box (a bonus for each of the
	// five lashes), the gun, the checkpoint post, a death on the spikes and the restart there with
	// a life less (the box's heart gave one), to the level's end (without a saved game its results are not saved) and the summary. A hint
	// that never closed, or a submarine that never reached its exit, would stop the trace before
	// the post.
	{"TheSampleLifeDiesComesBackAtTheCheckpointAndEndsTheLevel", "scrapTown", "level_life.txt",
		{"level: 1 entered", "level: HUD 0 shows 100% hit points, 9 lives, 1000 rounds", "level: bonus 0 taken",
			"level: checkpoint trigger 2 reached by player 0", "level: HUD 0 shows 89% hit points",
			"level: treasure box 8 gives bonus", "level: HUD 0 shows 84% hit points, 9 lives, 999 rounds",
			"taken at (6860, 1852) by player 0", "level: checkpoint 1 reached by player 0 at (12000, 1900)",
			"level: HUD 0 shows 79% hit points", "level: every hero is down, the death sequence starts (lives left)",
			"level: player 0 died at", "level: restart, player 0 at (12000, 1900) with 9 lives",
			"level: HUD 0 shows 100% hit points, 9 lives", "level: ends toward level 2 (won",
			"level: the heroes have flown away", "level: the finished main level is not saved: there is no saved game",
			"level: next game state 8 (summary)", "game state 8."},
		{}, {}, {"000090", "000850", "001385", "001800", "003390", "003420", "004240"},
		[](const std::string& out) { EXPECT_EQ(CountOf(out, "gives bonus"), 5u) << "a bonus for each of the five lashes"; },
		{"CDog CDogHopping", "CWorm CWormStateShoot", "CWorm CWormStateHang", "CSubmarine CSubmarineStateMove", "CWorm CWormStateDead"}},

	// The garbage truck sample: the boss trigger wakes the truck, and the hero's gun takes it
	// through every phase to its end, each with fewer hit points than the one before.
	{"TheGarbageTruckSampleFightsTheTruckThroughItsPhases", "scrapTown", "garbage_truck.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 stamps", "level: garbage truck 100 jumps",
			"level: garbage truck 100 runs", "level: garbage truck 100 is destroyed, 0 hit points"},
		{"died at"}, {}, {}, ExpectTheTrucksHitPointsFall},

	// The space race flown by a tilt script. Held to the right of the tunnel the hero misses the
	// rocks, wins and the next part follows.
	{"ATiltScriptWinsTheSpaceRace", "space_1", "space_win.txt",
		{"level: 2 entered", "level: ends toward level 3 (won)", "level: the finished main level is not saved: there is no saved game", "game state 8"},
		{}, {}, {"000900"}, nullptr},
	// Held level he tumbles over every rock, the raven finishes first and its duel is next: the
	// race is lost, though its heroes go on to the duel as a won race's go on.
	{"ALevelDeviceLosesTheSpaceRaceToTheRaven", "space_1", "space_lose.txt",
		{"level: 2 entered", "level: ends toward level 0 (lost to the raven)", "level: 0 entered", "Level zazuded: loaded"},
		{"(won"}, {}, {"002000"}, nullptr},

	// The raven's duel and the laboratory run to their ends, the hero never dying on the way. The
	// duel has no level end to walk into: entered from level select the raven has one hit point,
	// the lash on the stunned raven takes it, and the defeat (achievement 2) ends the level as a
	// win toward the level after the race, space_1 (the level the game counts as played before, 1,
	// plus one). The laboratory passes its checkpoint and leaves through its level end. A raven
	// that never falls, or a hero stopped before the end, leaves the trace short of it.
	{"TheDuelSampleRunsToTheLevelEnd", "zazuded", "duel_end.txt",
		{"level: 0 entered", "level: raven boss 200 whipped while stunned, 0 hit points left",
			"level: raven boss 200 defeated: achievement 2, on to level 2", "level: ends toward level 2 (won)",
			"level: the finished main level is not saved: there is no saved game", "level: next game state 8 (summary)", "level: 2 entered"},
		{"died at"}, {}, {"001000"}, nullptr},
	{"TheLaboratorySampleRunsToTheLevelEnd", "lab_01", "lab_end.txt",
		{"level: 9 entered", "level: checkpoint 1 reached by player 0 at (2200, 1400)", "level: ends toward level 10 (won",
			"level: the finished main level is not saved: there is no saved game", "level: next game state 8 (summary)"},
		{"died at"}, {}, {"001250"}, nullptr},

	// The two fire levels run from start to end: the hero passes the checkpoint post and the
	// level's end sends the heroes on to the next level of the table, unhurt and without a death.
	// Scenery that walls the way, a post placed past the end or an end that never fires stops the
	// trace.
	{"TheFirstFireLevelSampleRunsPastTheCheckpointToTheLevelEnd", "inferno_1", "inferno_1_end.txt",
		{"level: 3 entered", "level: checkpoint 1 reached by player 0 at (7000,", "level: ends toward level 4 (won",
			"level: the heroes have flown away", "level: next game state 8 (summary)"},
		{"died at"}, {"level: ends toward level 4 (won"}, {"000090", "000850", "001690"}, nullptr},
	{"TheSecondFireLevelSampleRunsPastTheCheckpointToTheLevelEnd", "inferno_2", "inferno_2_end.txt",
		{"level: 4 entered", "level: checkpoint 1 reached by player 0 at (6000,", "level: ends toward level 5 (won",
			"level: the heroes have flown away", "level: next game state 8 (summary)"},
		{"died at"}, {"level: ends toward level 5 (won"}, {"000090", "000790", "001560"}, nullptr},

	// The fire cat's lair: the perched cat's fire ball burns the pillar, the cat escapes, and past
	// the arena the boss trigger wakes the fought cat (id 22), which hurts the hero there. A cat
	// that misses its platform never shoots; one the trigger cannot wake never reaches the hero.
	{"TheFireCatSampleBurnsThePillarAndWakesTheFoughtCat", "fireCatBoss", "fire_cat.txt",
		{"level: 5 entered", "level: pillar 20 destroyed", "level: fire cat 25 escapes",
			"level: checkpoint 1 reached by player 0", "level: boss trigger 1 wakes actor 22",
			"level: line fire 24 wraps back to its start from (2100, 1400)"},
		{}, {}, {"000300", "000660", "001205"}, ExpectTheFoughtCatHurtsTheHero},

	// The fire cat's lair played to its end: a lash held up into each of the cat's nine dives takes
	// a life; the last ends the level, won, once. A boss the lash cannot hurt, or a death that never
	// ends the level, stops the trace there.
	{"TheFireCatEndSampleWinsTheLair", "fireCatBoss", "fire_cat_end.txt",
		[] {
			std::vector<std::string> lines = {"level: 5 entered", "level: pillar 20 destroyed", "level: boss trigger 1 wakes actor 22"};
			for (int lives = 8; lives >= 0; --lives)
				lines.push_back("level: fire cat 22 loses a life, " + std::to_string(lives) + " left");
			lines.insert(lines.end(), {"level: ends toward level 6 (won", "level: next game state 8 (summary)"});
			return lines;
		}(),
		{"died at"}, {"ends toward level"}, {"001178", "004060", "004354"}, nullptr},

	// The thorn sample's maggot fight: the maggot's boss trigger opens its hint, which holds the
	// level until a tap; from a little over 200 px the hero's plasma bolt and then his gun rounds
	// hurt the maggot and each makes it spit a volley; his lashes kill it, and it spits its last
	// spread. A bolt or rounds that fall short leave its hit points and stop the trace there.
	{"TheThornSampleShootsTheMaggotFromAfarAndLashesItToDeath", "thorn_01", "thorn.txt",
		{"level: 8 entered", "level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots",
			"level: boss trigger 2 wakes actor 60", "level: boss trigger 7 wakes actor 44",
			"level: the hint of actor 44 opens and holds the level until a tap", "level: the hint of actor 44 closes",
			"level: HUD 0 shows 100% hit points, 10 lives, 0 plasma shots",
			"level: maggot 44 hit by attack kind 2, 170 hit points left", "level: maggot 44 spits a volley",
			"level: maggot 44 hit by attack kind 1, 169 hit points left", "level: maggot 44 spits a volley",
			"level: maggot 44 hit by attack kind 0, 160 hit points left",
			"level: maggot 44 hit by attack kind 0, 0 hit points left", "level: maggot 44 spits its last spread"},
		{"died at"}, {}, {"000470", "000572", "000640", "000970"}, nullptr},
	// The thorn queen's arena: the maggot's fight of the thorn sample, then on into the arena its
	// death woke. Its platforms circle into view, the wound spits and an egg of it hatches a swarm,
	// and the queen wakes with the hit points the maggot's death gave her, her boss trigger opens
	// her hint (as the maggot's opened its own) and she winces under the hero's shots. An arena
	// left asleep stops the trace at the platforms; a queen without hit points never wakes.
	{"TheThornQueenSampleWalksIntoTheArenaTheMaggotsDeathWoke", "thorn_01", "thorn_queen.txt",
		{"level: 8 entered", "level: checkpoint 1 reached by player 0", "level: boss trigger 2 wakes actor 60",
			"level: the hint of actor 44 opens", "level: the hint of actor 44 closes",
			"level: circling platform 81 comes into view", "level: wound 84 spits an egg", "level: wound 84 hatches a swarm",
			"level: queen 85 wakes with 300 hit points", "level: boss trigger 8 wakes actor 85",
			"level: the hint of actor 85 opens and holds the level until a tap", "level: the hint of actor 85 closes",
			"level: queen 85 hit, 299 hit points left", "level: queen 85 hit, 290 hit points left"},
		{"died at"}, {}, {"001290", "001980", "002360", "003800"}, nullptr},

	// The thorn level played to its end: the hero lashes the queen at her side, eight hit points a
	// lash, until her death ends the level, once.
	{"TheThornQueenEndSampleWinsTheLevel", "thorn_01", "thorn_queen_end.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: queen 85 wakes with 300 hit points",
			"level: the hint of actor 85 opens", "level: the hint of actor 85 closes", "level: queen 85 hit, 292 hit points left", "level: queen 85 hit, 148 hit points left",
			"level: queen 85 hit, 4 hit points left", "level: queen 85 dies", "level: ends toward level 9 (won",
			"level: next game state 8 (summary)"},
		{"died at"}, {"ends toward level"}, {"001400", "001540", "003405", "003540"}, nullptr},

	// The underwater sample: the hero jumps into the submarine, docks at the valve, drives to the
	// vehicle exit and walks on to the level's end. A submarine that is never boarded, misses the
	// valve or never reaches the exit stops the trace there; one that crashes names the crash.
	// Driven with its engines turned, it draws both jets on its hull.
	{"TheUnderwaterSampleBoardsTheSubmarineDocksAndLeavesItAtTheExit", "underWater_1", "underwater.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)", "level: submarine 30 docks at valve 31",
			"level: submarine 30 lets its heroes out at (34", "level: checkpoint 1 reached by player 0",
			"level: ends toward level 11 (won", "level: next game state 8 (summary)", "level: 11 entered"},
		{"crashes", "died at"}, {}, {}, nullptr, {}, ExpectTheJetsOnTheHull},

	// The odd jobs sample: past the refrigerator, the office worker and the bomb cat's sinkers, the
	// plasma shot brings down the Hercules and the hero walks on through the level end to the
	// chunk's scrapyard. A Hercules that still holds the way, or a hero lost on the way, stops the
	// trace.
	{"TheOddJobsSampleWalksPastTheHerculesToTheLevelEnd", "oddJobs", "odd_jobs.txt",
		{"level: 11 entered", "level: checkpoint 1 reached by player 0 at (2900, 1400)", "level: ends toward level 12 (won",
			"level: next game state 8 (summary)", "level: 12 entered"},
		{"died at"}, {}, {"000330", "001540", "002000"}, nullptr},

	// The chunk's scrapyard: the shadow on the way in follows the hero, so jumping lashes beat it
	// first (four hits of ten); then the boss trigger wakes the chunk, the hero whips the crane's
	// first box along the floor a roll at a time onto the spring, and the spring throws it onto the
	// chunk, which loses a box's worth of hit points. Four more rounds follow the chunk's patrol.
	// From 50 hit points on it spits without pause: the hero shoots the box on from out of the
	// fishes' reach, shoots the trumps out of the magnet, and goes in only for the last knock
	// before the spring. The tenth box beats the chunk, which staggers off, and the level is won. A
	// shadow the lashes miss, a box that stops short of the spring, a chunk the box passes through,
	// a trump left lying, a magnet that never comes back with a box or a hero worn down by the fish
	// stops the trace; a dead shadow is hit no more, and the level ends once.
	{"TheChunkSampleBeatsTheShadowAndTheChunk", "chunkArena", "chunk.txt",
		[] {
			std::vector<std::string> lines = {"level: 12 entered", "level: shadow 301 hit at (14068, 1616), 30 hit points left",
				"level: shadow 301 hit at (14061, 1603), 0 hit points left", "level: shadow 301 killed at (14061, 1603)",
				"level: boss trigger 1 wakes actor 300", "level: chunk 300's box knocked at (15995, 1792)",
				"level: chunk 300's box knocked at (16463, 1792)", "level: chunk 300's spring throws the box at (16510, 1740)"};
			for (int hp = 90; hp >= 0; hp -= 10)
				lines.push_back("level: chunk 300 hit by a box, " + std::to_string(hp) + " hit points left");
			for (const char* line : {"level: ends toward level 13 (won", "level: the heroes have flown away",
					 "level: next game state 8 (summary)", "level: 13 entered"})
				lines.push_back(line);
			return lines;
		}(),
		{"died at"}, {"shadow 301 killed", "ends toward level"},
		{"000170", "000680", "001890", "005610", "012200", "012700"}, nullptr},

	// The rat run sample: the bare hero jumps onto the loose armor and wears it, hangs on the
	// pulley wheel until it drops him at its line's end, and the blue door woken at its switch
	// sinks away before the rat's trigger. A wheel the line never takes would carry him nowhere; a
	// door that never sinks would stop him short of the rat.
	{"TheRatRunSampleWearsTheArmorRidesTheWheelAndSinksTheDoor", "ratRun", "rat_run.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: wheel 25 carries a hero at (2460, 1270)",
			"level: wheel 25 drops its hero at (33", "level: checkpoint 1 reached by player 0",
			"level: boss trigger 3 wakes actor 31", "level: blue door 31 has sunk", "level: boss trigger 4 wakes actor 32"},
		{"died at"}, {}, {"000130", "000680", "000805"}, nullptr},

	// The rat run played to its end: the rat carries the hero left to the end of its ride and drops
	// him, and he walks right to the level's end, once. A rat that never lets its rider go, or a
	// level end that never fires, stops the trace there.
	{"TheRatRunEndSampleRidesTheRatAndWinsTheLevel", "ratRun", "rat_run_end.txt",
		{"level: 13 entered", "level: boss trigger 4 wakes actor 32", "level: rat 32 carries a hero at (",
			"level: rat 32 drops its hero at (45", "level: ends toward level 14 (won", "level: the heroes have flown away",
			"level: next game state 8 (summary)"},
		{"died at"}, {"ends toward level"}, {"001197", "001700", "001950"}, nullptr},

	// The planet escort: the hero's helicopter jump carries him over the gap, Duzi rides the moving
	// hook up, over the gap and down, the hero's lash stuns the plant as Duzi walks by it (a plant
	// that shrugs off the lash swallows him), the spring board the hero
	// jumps off throws him, the hero's lashes hit the walking machine, which hurts him as it walks
	// through him, his rounds break it, and Duzi goes through the exit door, which ends the level
	// toward the next one. A companion the hook never offers itself to, or a board that never
	// springs back, stops the trace; a machine that never hurts leaves the hero's hit points full.
	{"ThePlanetEscortSampleBreaksTheMachineAndTakesDuziToTheDoor", "planetEscort", "planet_escort.txt",
		{"level: 14 entered", "level: duzi 10 grabs hook 11 at (858, 792)", "level: duzi 10 lets go of hook 11 at (1400, 752)",
			"level: plant 16 stunned", "level: duzi 10 thrown by seesaw 13 at (2397, 772)", "level: machine 14 hit, 52 hit points left",
			"level: HUD 0 shows 89% hit points, 9 lives, 1000 rounds",
			"level: duzi 10 goes through the door at (3242, 792)", "level: machine 14 breaks at (",
			"level: ends toward level 15 (won", "level: next game state 8 (summary)"},
		{"turns into the monster", "swallows the companion", "died at"}, {}, {"000114", "000700", "000850", "001345", "001900"},
		nullptr},

	// The electric works sample: the laser camera fires as the hero comes under it, the fan button
	// he steps on switches the fan off, his whip sets off the first capacitor, whose blast sets off
	// the second and kills the bee between them; under the DVD tower stack he waits while it fires
	// its rounds and moves tower by tower to its second site; and the gold fish tank he walks into
	// breaks and ends the level. A stack whose towers never finish a shot stops after its first
	// disk.
	{"TheElectricSampleChainsTheCapacitorsAndBreaksTheFishTank", "electWorks", "electric.txt",
		{"level: 15 entered", "level: laser camera 63 fires", "level: checkpoint 1 reached by player 0",
			"level: fan 64 switched off", "level: fan button 69 pressed", "level: dvd tower manager 80 stacks 3 towers",
			"level: capacitor 65 set off", "level: capacitor 67 set off", "level: electric bee 66 killed",
			"level: dvd stack 80 fired round 1", "level: dvd stack 80 fired round 3", "level: dvd stack 80 moves by 300",
			"level: dvd tower jumps to 4440, 1140", "level: dvd tower jumps to 4440, 1104",
			"level: dvd tower jumps to 4440, 1068", "level: fish tank 68 broken", "level: ends toward level 16 (won",
			"level: next game state 8 (summary)"},
		{"died at"}, {}, {"000360", "000496", "000960", "001250", "001268", "001320"}, nullptr},

	// The laboratory's bosses: the whipped pump monkey floats away, and walking on the hero wakes
	// the egg-laying cock and its launcher with their boss triggers, and the cock's hint opens (the
	// launcher's trigger, whose actor has no hint, must not take it away); his lash on the
	// launcher's switch sends a ball that beats the cock, whose death carries him past the arena
	// once (a trigger that kept carrying him would hold him there), where the flying chicken's
	// hint opens and his lashes hurt the chicken; the level goes on, as only the chicken's death
	// ends it.
	{"TheLabBossSampleBeatsTheCockWithTheLaunchersBallAndLashesTheChicken", "labBoss", "lab_boss.txt",
		{"level: 16 entered", "level: boss trigger 5 wakes actor 35", "level: boss trigger 2 wakes actor 31",
			"level: the hint of actor 31 opens and holds the level until a tap", "level: the hint of actor 31 closes",
			"level: switch 36 whipped, launcher 35 loads a ball", "level: egg cock 31 hit, 0 hit points left",
			"level: boss trigger 6 wakes actor 34", "level: the hint of actor 34 opens and holds the level until a tap",
			"level: the hint of actor 34 closes", "level: flying chicken 34 hit by attack kind 0, 110 hit points left",
			"level: flying chicken 34 hit by attack kind 0, 100 hit points left"},
		{"died at", "ends toward level"}, {}, {"000100", "000700", "001020", "001300", "001440"}, nullptr},

	// The intestine sample: on his way down the deep level the hero stands on the organ wheels'
	// emitter, which sleeps under him; the transfer pad takes him up to the arena, where the boss
	// trigger wakes the organ boss (id 400); the hero's
	// lashes bring its hit points down to its death, whose achievement ends the level toward the
	// next one. An emitter out of a standing hero's reach never sleeps; a boss that never lands
	// takes no lash; one that never dies leaves the level running and the hero dead.
	{"TheIntestineSampleBeatsTheOrganBossAndEndsTheLevel", "intestine", "intestine.txt",
		{"level: 17 entered", "level: organ wheel emitter 402 sleeps under the lone hero standing on it",
			"level: boss trigger 1 wakes actor 400", "level: organ boss hit by attack kind 0, 292 hit points left",
			"level: organ boss hit by attack kind 0, 4 hit points left", "level: organ boss hit by attack kind 0, 0 hit points left",
			"level: ends toward level 18 (won", "level: next game state 8 (summary)"},
		{"died at"}, {"sleeps under the lone hero"}, {"000500", "001290", "002258", "002903"}, nullptr},

	// The usb snake sample: the hero's rounds bring the usb snake (its hits traced) to 0 while its
	// small snake wraps and bites him once, and he walks on to the level's end.
	{"TheUsbSnakeSampleBeatsTheSnakeAndWalksToTheEnd", "usbSnake", "usb_snake.txt",
		{"level: 18 entered", "level: usb snake hit, 148 hit points left", "level: usb snake hit, 0 hit points left",
			"level: HUD 0 shows 98% hit points", "level: ends toward level 19 (won", "level: next game state 8 (summary)"},
		{"died at"}, {}, {"000600"}, nullptr},

	// The bungee duel's key script wins all three rounds: each ends when the rival's rope gives
	// way, the next starts, and the third wins the duel (once), which ends the level toward the
	// next one. A hero who loses a try, or a rival who never tires, stops the trace there.
	{"TheBungeeScriptWinsTheThreeRoundsAndTheDuel", "bungee_01", "bungee.txt",
		{"level: 19 entered", "level: bungee rival 200 hits the right wall in round 1, 90 hit points left",
			"level: bungee rival 200's rope gives way in round 1", "level: bungee round 1 won, round 2 begins",
			"level: bungee rival 200 hits the right wall in round 2, 90 hit points left",
			"level: bungee rival 200's rope gives way in round 2", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 hits the right wall in round 3, 90 hit points left",
			"level: bungee rival 200's rope gives way in round 3", "level: bungee duel won in round 3",
			"level: next game state 8 (summary)", "level: 20 entered"},
		{"try is over"}, {"duel won"}, {"000700", "002700", "004910"}, nullptr},

	// The planet's surface: the hero shoots the flying saucer down as it comes for him, stuns the
	// plant with a shot and walks past it unhurt, wakes the meteor shower at its trigger, whose
	// stones hit him while he waits until he shoots some down, and walks on to the level's end. A
	// saucer the gun cannot bring down, a plant a shot does not stun (it bites him to death) or a
	// shower that never starts stops the trace.
	{"ThePlanetSurfaceSampleShootsTheSaucerStunsThePlantAndWalksThroughTheShower", "planetHazard", "planet_hazard.txt",
		{"level: 20 entered", "level: ufo 10 shot down at", "level: ufo 10 has fallen away", "level: plant 11 stunned",
			"level: boss trigger 2 wakes actor 12", "level: meteor shower 12 starts", "level: meteor shower 12 hits player 0",
			"level: meteor shower 12 loses a stone to a shot", "level: ends toward level 21 (won",
			"level: next game state 8 (summary)"},
		{"ufo 10 holds a hero", "plant 11 snaps", "died at"}, {}, {"000080", "000320", "000560"}, nullptr},

	// The ending scene plays itself from its level's records: the hero meets the girl, turns away
	// once her crown rests, walks off into the credits; after them the rock falls, the hero comes
	// back for the crown 75 px right of his start (600) and the level ends, once, finishing the
	// game, to the main menu. A scene that stalls stops the trace at its step.
	{"TheEndingSampleRunsTheSceneThroughTheCreditsToTheLevelEnd", "end", "ending.txt",
		{"level: 21 entered", "level: ending hero 404 meets the girl at x", "level: ending hero 404 sees the crown at rest",
			"level: ending hero 404 has walked off, the credits start", "level: rock 400 falls after the credits",
			"level: ending hero 404 sees the rock in the water", "level: ending hero 404 has taken the crown at x 675",
			"level: ends toward level -1 (won: the game is finished)", "level: next game state 3", "game state 3"},
		{"(lost"}, {"the scene ends"}, {"000260", "000900", "003430"}, nullptr},

	// The electric works' fan: the hero jumps over the fan button's trigger, so the fan still runs,
	// and its stream blows him up and along while he fires his plasma shot and, carried a second
	// time, lashes. A stream that misses him leaves him in his plain jump; one switched off by
	// the trigger never carries him.
	{"TheFanSampleFiresAndLashesWhileTheStreamCarriesTheHero", "electWorks", "electric_fan.txt",
		{"level: 15 entered", "level: checkpoint 1 reached by player 0", "level: HUD 0 shows 90% hit points, 10 lives, 0 plasma shots"},
		{"fan 64 switched off", "died at"}, {}, {"000410", "000495", "000540"}, nullptr,
		{"CWorm CWormStateBlown", "CWorm CWormStateBlownShoot", "CWorm CWormStateBlownWhip"}},

	// The submarine's air runs out: boarded and driven away from the valve, it crashes thirty
	// seconds later, the hero inside dies with it and the level starts again with a life less. A
	// submarine whose air never runs down, or a crash that keeps its hero alive, stops the trace
	// there.
	{"TheSubmarineCrashSampleRunsOutOfAirAwayFromTheValve", "underWater_1", "underwater_crash.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)", "level: submarine 30 crashes at (331, 1462), out of air",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at",
			"level: restart, player 0 at (200, 1700) with 8 lives"},
		{"docks at valve", "lets its heroes out"}, {"crashes"}, {"000125", "001905", "001940", "001990"}, nullptr,
		{"CSubmarine CSubmarineStateDead"}},

	// The scrap city's beasts: lashes up into the first raven's swoop hurt it and bring it down,
	// squatting lashes burst the kennel dog, and the dog by the submarine, which only snaps at a
	// hero on his feet, bites him where he hangs from a crate pile's top, twice, two seconds apart,
	// which the HUD shows once it has drained. A lash that flies over the dog, or a dog that never
	// bites a hanging hero, leaves its states unplayed.
	{"TheBeastsSampleBringsDownTheRavenBurstsTheDogAndIsBittenHanging", "scrapTown", "scrap_beasts.txt",
		{"level: 1 entered", "level: checkpoint trigger 2 reached by player 0",
			"level: HUD 0 shows 99% hit points, 10 lives, 1 plasma shots", "level: HUD 0 shows 89% hit points, 10 lives, 1 plasma shots"},
		{"died at"}, {}, {"000485", "000560", "000694", "001115", "001200", "001350"}, nullptr,
		{"CRaven CRavenStateHurt", "CRaven CRavenStateDead", "CDog CDogHurt", "CDog CDogToDie", "CWorm CWormStateHang",
			"CDog CDogBiting"}},

	// The Hercules met head on: it grabs the hero who runs into it and punches him away (the HUD
	// drops by the punch), his lash puts it on guard, and his plasma shot, which the guard does not
	// stop, brings it down. A Hercules that lets him walk through, or one the lash kills, leaves
	// its states unplayed.
	{"TheHerculesSampleIsPunchedPutsItOnGuardAndShootsItDown", "oddJobs", "hercules.txt",
		{"level: 11 entered", "level: checkpoint 1 reached by player 0 at (2900, 1400)",
			"level: HUD 0 shows 79% hit points, 10 lives, 1 plasma shots", "level: HUD 0 shows 75% hit points, 10 lives, 0 plasma shots"},
		{"died at"}, {}, {"000686", "000720", "000845", "000930"}, nullptr,
		{"CWorm CWormStateBindHurt", "CHercules CHerculesStatePunch", "CHercules CHerculesStateDefend",
			"CHercules CHerculesStateDead"}},

	// The red squirrel met head on: past the beaten shadow the hero walks into it, and it catches
	// him and slams him five times (the HUD drops ten points a slam) before it throws him on into
	// the chunk's boss trigger, whose hint opens; back from there his lash makes it flinch, and his
	// plasma shot kills it. A squirrel that lets him walk through, or one the lash kills, leaves
	// its states unplayed.
	{"TheSquirrelSampleIsSlammedAndThrownThenLashesAndShootsTheSquirrel", "chunkArena", "squirrel.txt",
		{"level: 12 entered", "level: shadow 301 killed", "level: HUD 0 shows 89% hit points, 10 lives, 1250 rounds",
			"level: HUD 0 shows 79% hit points", "level: HUD 0 shows 69% hit points", "level: HUD 0 shows 59% hit points",
			"level: the hint of actor 300 opens", "level: the hint of actor 300 closes",
			"level: bonus 4 taken at (14800, 1740) by player 0", "level: HUD 0 shows 50% hit points, 10 lives, 0 plasma shots"},
		{"died at"}, {}, {"000749", "000800", "000880", "001120", "001185"}, nullptr,
		{"CSquirrel CSquirrelAttack", "CSquirrel CSquirrelHurt", "CSquirrel CSquirrelDead"}},

	// The space race's shield: flown high on the right, the hero takes the shield, a shake spends
	// it for the shielded phase and he still wins the race. A shake without a shield in stock, or
	// one the race does not read, leaves the phase unplayed.
	{"TheShieldSampleShakesTheShieldIntoItsPhaseAndWinsTheRace", "space_1", "space_shield.txt",
		{"level: 2 entered", "level: ends toward level 3 (won)", "level: next game state 8 (summary)"},
		{"(lost"}, {"ends toward level"}, {"000260", "000320"}, nullptr, {"CFlyWorm CWormStateFlyInvincible"}},

	// The falling level: the floating hero fires the gun (a round a HUD line), lashes once the gun
	// has stopped and steers on to the level's end. A lash pressed while the gun still fires is
	// lost, as the firing state takes no lash: the script waits for the gun to stop.
	{"TheFallingLevelSampleFiresLashesAndReachesTheLevelEnd", "skyFall", "sky_fall.txt",
		{"level: 7 entered", "level: HUD 0 shows 100% hit points, 9 lives, 999 rounds",
			"level: HUD 0 shows 100% hit points, 9 lives, 973 rounds", "level: ends toward level 8 (won, the heroes fly away first)"},
		{"died at"}, {"ends toward level"}, {"000180", "000243", "000480"}, nullptr,
		{"CWorm CZovFallStateFly", "CWorm CZovFallStateShoot", "CWorm CZovFallStateWhip"}},
	// The laboratory past the cage: the hero's upward lash bursts the iron fish before it can
	// touch him (his hit points never drop below the 90% he comes with), and his lash sends the
	// long tongue back under the ground.
	{"TheLaboratoryTongueSampleBurstsTheFishAndLashesTheTongue", "lab_01", "lab_tongue.txt",
		{"level: 9 entered", "level: checkpoint 1 reached by player 0 at (2200, 1400)"}, {"died at", "HUD 0 shows 8"}, {},
		{"000990", "001035"}, nullptr, {"CIronFish CIronFishdDead", "CLongTongue CLongTongueStateHurt"}},

	// The bottle monkey let come up to the hero throws a bottle, which flies from the monkey's chest
	// over the ground to him and hurts him, before his rounds drive it back. A bottle that starts too
	// low shatters at the monkey's feet.
	{"TheBottleMonkeySampleLetsTheMonkeyThrow", "labBoss", "lab_bottle.txt",
		{"level: 16 entered", "level: bottle monkey 33's bottle hits player 0", "level: HUD 0 shows 95% hit points"},
		{"died at", "bottle shatters"}, {}, {"000238", "000360"}, nullptr,
		{"CAttachActor CThrowBottleState", "CBottleMonkey CBottleMonkeyHurtState"}},

	// The planet's surface met unarmed: the saucer holds the hero in its beam and lets him go
	// before a shot brings it down, and the plant he walks into snaps at him.
	{"ThePlanetCaughtSampleHangsInTheBeamAndWalksIntoThePlant", "planetHazard", "planet_caught.txt",
		{"level: 20 entered", "level: ufo 10 holds a hero at", "level: ufo 10 lets its hero go", "level: ufo 10 shot down at",
			"level: plant 11 snaps"},
		{"died at"}, {}, {"000130", "000435"}, nullptr, {"CUfo CUfoStateAttack", "CPlant CPlantStateAttack"}},
	// The hero's rounds knock Duzi down where the escort starts (the whip would only make him hop).
	{"TheDuziShotSampleKnocksDuziDown", "planetEscort", "duzi_shot.txt", {"level: 14 entered"},
		{"turns into the monster", "died at"}, {}, {"000100"}, nullptr, {"CDuzi CDuziGrovel"}},
	// The electric works' first bee, shot from under it while it waits: it recovers and drops its
	// guard as the hero's jump reaches it, stings him and flies up and away.
	{"TheElectricBeeSampleShootsTheWaitingBeeAndJumpsIntoIt", "electWorks", "elect_bee.txt",
		{"level: 15 entered", "level: HUD 0 shows 100% hit points, 9 lives, 999 rounds", "level: HUD 0 shows 99% hit points"},
		{"died at", "electric bee 62 killed"}, {}, {"000160", "000186", "000202", "000220"}, nullptr,
		{"CElectBee CElectBeeStateHurt", "CElectBee CElectBeeStateFlyDown", "CElectBee CElectBeeStateAttack",
			"CElectBee CElectBeeStateFlyUp"}},
	// The flying chicken worn down by rounds held up at it, each landing as it recovers, so that no
	// bomb of its own goes off beside it outside its stun: down to 40% it fires homing eggs. (The egg
	// cock before it fires homing eggs too: the trace line tells the chicken's apart.)
	{"TheFlyingChickenSampleWearsItDownToItsHomingEggs", "labBoss", "lab_chicken.txt",
		{"level: 16 entered", "level: the hint of actor 34 closes", "level: flying chicken 34 hit by attack kind 1, 48 hit points left",
			"level: flying chicken 34 fires a homing egg"},
		{"died at", "flying chicken 34 hit by attack kind 2"}, {}, {"001500", "002095", "002125"}, nullptr,
		{"CAttachActor CEggWeaponMissileState"}},
	// The thorn level's hive: a jumping lash up makes it wince; near it the hive hatches a swarm,
	// which turns about the hero before it stings him, and more lashes drop the hive to the
	// ground. A hive out of the lash's reach, or one that never hatches near a hero, leaves its
	// states unentered.
	{"TheThornHiveSampleLashesTheHiveDownWhileItsSwarmTurns", "thorn_01", "thorn_hive.txt",
		{"level: 8 entered", "level: HUD 0 shows 99% hit points, 10 lives"}, {"died at"}, {},
		{"000200", "000280", "000370", "000640", "000680"}, nullptr,
		{"CHoneycomb CHoneycombStateHurt", "CHoneycomb CHoneycombStateHatch", "CHoneycomb CHoneycombStateDead",
			"CSwarm CSwarmStateFly", "CSwarm CSwarmStateTurn"}},
	// The hive hit in the frame it hatches: its second swarm comes out at its heart, and the lash
	// that meets it there takes 10 of its hit points and sets it wincing. A hatch that lets the hit
	// go shows the hive idle with 20 hit points at 457.
	{"TheThornHiveHatchSampleLashesTheHiveAsItHatches", "thorn_01", "thorn_hive_hatch.txt",
		{"level: 8 entered", "level: hive 40 hatches a swarm with 0 of its 3 out",
			"level: hive 40 hatches a swarm with 1 of its 3 out"},
		{"died at"}, {"hatches a swarm with 1 of"}, {"000455", "000456", "000457"}, nullptr,
		{"CHoneycomb CHoneycombStateHatch", "CHoneycomb CHoneycombStateHurt"},
		[](const std::string& shots) {
			const auto hive = [&shots](const char* frame) { return ActorLine(shots, frame, "CHoneycomb id=40"); };
			EXPECT_NE(hive("000455").find(" hp=20 state=CHoneycombStateIdle "), std::string::npos) << hive("000455");
			EXPECT_NE(hive("000456").find(" hp=20 state=CHoneycombStateHatch "), std::string::npos) << hive("000456");
			EXPECT_NE(hive("000457").find(" hp=10 state=CHoneycombStateHurt "), std::string::npos) << hive("000457");
			// The new swarm at the hive's heart beside the first.
			const std::string record = mwtest::ReadFile(shots + "/frame_000457.txt");
			EXPECT_NE(record.find("CSwarm id=0 x=1399.92 y=1340.05 active=1 hp=4 state=CSwarmStateFly"), std::string::npos)
				<< record;
		}},

	// Duzi whipped over the hook falls into the gap under its path; far below the view he turns into
	// the monster, catches the hero (whose hit points drop), carries him back to the first back
	// position and spits him out high above it; then he walks on into the hook, which carries him
	// over the gap. A level without its gap never turns him; a monster that never catches the hero
	// never carries him back.
	{"TheDuziMonsterSampleFallsIntoTheGapCatchesTheHeroAndTheHookCarriesDuziOver", "planetEscort", "duzi_monster.txt",
		{"level: 14 entered", "level: duzi 10 turns into the monster at (",
			"level: duzi 10 carries the caught heroes back toward x 800 from (", "level: HUD 0 shows 99% hit points",
			"level: duzi 10 spits the heroes out at (",
			"level: duzi 10 grabs hook 11 at (", "level: duzi 10 lets go of hook 11 at (1400, 752)"},
		{"died at"}, {"turns into the monster", "spits the heroes out"}, {"000452", "000640", "001240"}, nullptr,
		{"CDuzi CDuziChange", "CDuzi CDuziGrab", "CWorm CWormStateStandOnVehicle"}},

	// The thorn level's far end: the maggot lashed to death with the plasma bolt kept, the wound
	// killed by one lash, the queen left alone until she prepares and hatches her swarms, the
	// centipede lunging away from a hero who stands past it and wincing under his lash (the drop
	// of blood it spurts comes down on him and holds him in his hurt), the spider spitting venom
	// from its thread until the bolt shot up at the end of its swing brings it down, and on to the
	// level's right wall, where the level goes on: only the queen's death ends it (a level end
	// there wins it with the queen alive). A centipede lunging both ways, or a spider out of the
	// bolt's line, kills the hero or leaves its states unentered.
	{"TheThornFarSamplePassesTheQueenCentipedeAndSpiderWithoutAnEndToWalkInto", "thorn_01", "thorn_far.txt",
		{"level: 8 entered", "level: the hint of actor 44 closes", "level: maggot 44 hit by attack kind 0, 192 hit points left",
			"level: maggot 44 spits its last spread", "level: queen 85 wakes with 300 hit points",
			"level: the hint of actor 85 closes", "level: queen 85 hatches 4 swarms",
			"level: centipede 41 takes a hit of kind 0, 30 hit points left", "level: centipede 41's blood hits player 0 at (",
			"level: HUD 0 shows 79% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 76% hit points, 10 lives, 0 plasma shots"},
		{"died at", "attack kind 2", "queen 85 hit", "ends toward level"}, {},
		{"000880", "001178", "001700", "001760", "002016", "002430", "002545", "002825"}, nullptr,
		{"CVulnus CVulnusStateDead", "CQueen CQueenStatePrepare", "CQueen CQueenStateHatch", "CCentipede CCentipedeStateAttack",
			"CCentipede CCentipedeStateHurt", "CCentipede CCentipedeStateBack", "CSpider CSpiderStateInit",
			"CSpider CSpiderStateFall", "CSpider CSpiderStateMove", "CSpider CSpiderStateAttack", "CSpider CSpiderStateDead",
			"CVenom CVenomStateInit", "CVenom CVenomStateFall", "CVenom CVenomStateDead"},
		ExpectTheHeroPast(2825, 9200.0f)},
	// The deeper fire level's gems and its snowman, each met by a hero standing on the level's own
	// ground: the lift he stops on starts every lift and carries him to its top; the rising gem he
	// stands on rolls and rises; his plasma shot drives the standing snowman under at once (its very
	// next line), his gun kills it as it throws, and the gem it leaves rolls under him and arms the
	// transfer, which carries him on to the fire cat's lair. A gem that never takes him for standing
	// stops the trace at the lift.
	{"TheGemsSampleRidesTheLiftsAndTheRisingGemAndTheSnowmansGemCarriesItsKiller", "inferno_2", "inferno_2_gems.txt",
		{"level: 4 entered", "level: player 0 on lift 210 starts the lifts", "level: lift 210 carries player 0 up to its top, at (1791, 18",
			"level: gem 212 rises under every living hero", "level: snowman 214 hit by attack kind 2, 20 hit points left",
			"level: snowman 214 sinks, driven under", "level: snowman 214 throws after standing 500 ms (last volley: 2), 4 hit points left",
			"level: snowman 214 dies at", "level: snowman 214 places gem 215 and the transfer at",
			"level: ends toward level 5 (won)", "level: 5 entered"},
		{"died at"}, {"hit by attack kind 2"}, {"000292", "000443", "000560", "000850", "000887", "001112"},
		[](const std::string& out) {
			// The plasma hit and the sinking it causes are the snowman's next two lines: no volley
			// and no other sinking in between.
			const size_t hit = out.find("level: snowman 214 hit by attack kind 2");
			ASSERT_NE(hit, std::string::npos);
			const size_t next = out.find("level: snowman 214", out.find('\n', hit));
			ASSERT_NE(next, std::string::npos);
			EXPECT_EQ(out.compare(next, 38, "level: snowman 214 sinks, driven under"), 0) << out.substr(hit, 400);
		},
		{"CGemTransfer CGemTransferRollMoveState", "CGemTransfer CGemTransferState", "CSnowMan CSnowManDie"}},
	// A life lost in the chunk's scrapyard: the squirrel slams the hero (five slams, ten points
	// each), the woken chunk takes his rounds as a shot and spits, the arena's spring throws him
	// and the chunk's body and fish wear him down until he dies. The level starts again at its
	// beginning with a life less, where the squirrel catches him again, the chunk's trigger wakes
	// it once more and its magnet carries a new box in. A squirrel or a chunk left as the death
	// found it, or a crane that kept its phase, stops the trace after the restart.
	{"TheChunkFallSampleDiesInTheArenaAndMeetsTheSquirrelAndTheChunkAgain", "chunkArena", "chunk_fall.txt",
		{"level: 12 entered", "level: HUD 0 shows 59% hit points, 10 lives", "level: the hint of actor 300 opens",
			"level: boss trigger 1 wakes actor 300", "level: chunk 300's spring throws player 0 at (",
			"level: chunk 300's magnet drops the box at (", "level: every hero is down, the death sequence starts (lives left)",
			"level: restart, player 0 at (13400, 1800) with 9 lives", "level: HUD 0 shows 59% hit points, 10 lives",
			"level: boss trigger 1 wakes actor 300", "level: chunk 300's magnet drops the box at ("},
		{"shadow 301 killed", "game over"}, {"died at"}, {"000180", "000660", "001540", "001640", "002140", "002300"}, nullptr,
		{"CChunkManager CChunkStateBoxOrGun", "CShadow CShadowBite", "CSquirrel CSquirrelAttack", "CWorm CWormStateDead"}},
	// A life lost in the fire cat's lair: a lash up into the cat's first dive takes one of its nine
	// lives, its throws wear the hero down until he dies, and he starts again at the post with a
	// life less. The pillar stays down (it falls once), the boss trigger wakes the cat again, and
	// the first lash there leaves it eight lives: the restart gave it back the life it had lost.
	{"TheFireCatFallSampleDiesInTheFightAndMeetsTheCatWithAllItsLives", "fireCatBoss", "fire_cat_fall.txt",
		{"level: 5 entered", "level: pillar 20 destroyed", "level: boss trigger 1 wakes actor 22",
			"level: fire cat 22 loses a life, 8 left", "level: a fire ball lands at (2553, 1392)",
			"level: a fire ball lands at (3433, 1392)", "level: every hero is down, the death sequence starts (lives left)",
			"level: restart, player 0 at (1600, 1400) with 9 lives", "level: boss trigger 1 wakes actor 22",
			"level: the hint of actor 22 closes", "level: fire cat 22 loses a life, 8 left"},
		{"7 left", "game over"}, {"pillar 20 destroyed", "fire cat 25 escapes", "died at"},
		{"001178", "001256", "001560", "002826", "002906", "003349"}, nullptr, {}, ExpectTheHeavenFiresFallingInView},
	// A life lost in the rat run: the bare hero puts on the loose armor, whips the balloon down and
	// the gate control, and stands under the raised gate, which hurts him each time it drops onto
	// him until he dies before any checkpoint. The level starts again at its beginning with a life
	// less; the loose armor is his to put on once more, while the spare suit stays out of play, and
	// the balloon circles again, to be whipped down again. An armor left worn by the death, or a
	// balloon left down, stops the trace after the restart.
	{"TheRatRunFallSampleDiesUnderTheGateAndFindsTheArmorAndTheBalloonAgain", "ratRun", "rat_run_fall.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: balloon 22 hit by attack kind 0",
			"level: HUD 0 shows 89% hit points, 9 lives", "level: HUD 0 shows 9% hit points, 9 lives",
			"level: every hero is down, the death sequence starts (lives left)",
			"level: restart, player 0 at (200, 1500) with 8 lives", "level: a hero puts on the armor 20",
			"level: balloon 22 hit by attack kind 0"},
		{"armor 21", "game over"}, {"died at"}, {"000060", "000570", "001280", "001355", "001490", "001600"}, nullptr,
		{"CGate CGateStateInit", "CWorm CWormStateDead"}},
	// The pulley wheel let go: hanging from it as it rolls, the hero fires the gun sideways, then
	// jumps off, and the wheel lets him go before its line's end. A wheel that never hears him let
	// go would carry him on and drop him at the line's end.
	{"TheRatWheelSampleFiresHangingAndLetsGoOfTheWheel", "ratRun", "rat_wheel.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: wheel 25 carries a hero at (2460, 1270)",
			"level: HUD 0 shows 90% hit points, 9 lives, 999 rounds", "level: wheel 25 let go at ("},
		{"drops its hero", "died at"}, {}, {"000400", "000640", "000672", "000740", "000800"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"}},
	// A life lost at the odd jobs: a lash up drops the refrigerator at once (the cow is in view);
	// a lash dazes the office worker and a round into the dazed worker kills him, and his coin is
	// picked up; the bomb cat comes back to throw again while the hero waits in its reach; the
	// Hercules's punches wear him down until he dies. Back from the post over the bonus row, he
	// finds the row's bonuses again but not the worker's coin, which the restart took away. A
	// lash that only hurts the refrigerator, a dazed worker the gun cannot finish, or a coin that
	// comes back stops or breaks the trace.
	{"TheOddJobsFallSampleFellsTheRefrigeratorAndTheWorkerThenDiesToTheHercules", "oddJobs", "odd_jobs_fall.txt",
		{"level: 11 entered", "level: refrigerator 300 falls", "level: office worker 302 hit by attack kind 0",
			"level: office worker 302 dies at (", "taken at (2059, 1292) by player 0",
			"level: checkpoint 1 reached by player 0 at (2900, 1400)", "level: bomb cat 303 comes back to throw",
			"level: every hero is down, the death sequence starts (lives left)",
			"level: restart, player 0 at (2900, 1400) with 9 lives", "level: bonus 3 taken at (2100, 1340)",
			"level: bonus 2 taken at (1900, 1340)"},
		{"office worker 302 hit by attack kind 1", "game over"}, {"taken at (2059, 1292)", "died at"},
		{"000180", "000740", "000770", "001060", "001930", "002100", "003242", "003320", "003465"}, nullptr,
		{"CSupercow CSupercowStateLanuch", "CHercules CHerculesStatePunch", "CWorm CWormStateDead"}},
	// The snowman lashed: each lash that meets the risen snowman takes five of its thirty hit
	// points and drives it under at once (its very next line), twice.
	{"TheSnowmanLashSampleDrivesTheSnowmanUnderWithEachLash", "inferno_2", "snowman_lash.txt",
		{"level: 4 entered", "level: snowman 214 hit by attack kind 0, 25 hit points left", "level: snowman 214 sinks, driven under",
			"level: snowman 214 hit by attack kind 0, 20 hit points left", "level: snowman 214 sinks, driven under"},
		{"died at"}, {}, {"000226", "000240", "000339"},
		[](const std::string& out) {
			for (const char* hit : {"level: snowman 214 hit by attack kind 0, 25", "level: snowman 214 hit by attack kind 0, 20"})
			{
				const size_t at = out.find(hit);
				ASSERT_NE(at, std::string::npos) << hit;
				const size_t next = out.find("level: snowman 214", out.find('\n', at));
				ASSERT_NE(next, std::string::npos);
				EXPECT_EQ(out.compare(next, 38, "level: snowman 214 sinks, driven under"), 0) << out.substr(at, 300);
			}
		}},
	// The perched fire cat's glances: it aims a first time, glancing about until its count of
	// glances runs out, turns to its plain aim and shoots; it aims a second time, and that fire
	// ball burns the pillar down. A count of glances that never runs out keeps the cat aiming and
	// the pillar standing.
	{"TheFireCatAimSampleAimsTwiceBeforeThePillarFalls", "fireCatBoss", "fire_cat_aim.txt",
		{"level: 5 entered", "level: fire cat 25 aims", "level: fire cat 25 aims", "level: pillar 20 destroyed",
			"level: fire cat 25 escapes"},
		{"died at"}, {"pillar 20 destroyed"}, {"000200", "000400", "000516", "000560"}, nullptr},
	// The balloon shot down: the hero in his armor fires the gun at the balloon as it comes round,
	// and the round drops it as a lash does, to burst on the ground. A round that burst it where it
	// floats would name it so.
	{"TheBalloonShotSampleDropsTheBalloonWithARound", "ratRun", "balloon_shot.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: balloon 22 hit by attack kind 1, falls"},
		{"bursts", "died at"}, {"balloon 22 hit"}, {"000262", "000300"}, nullptr, {"CBalloon CBalloonDead"}},

	// The laboratory met head on until a volt kills the hero: a low lash bursts the jump brain, a
	// round only rings off the destructible eye window and a jumping lash breaks it (the
	// indestructible one stays), a lash up strikes the belt's switch and starts the belt, and the
	// cage carries him to the end of its line. Past the roller he stands on a volt the cage has
	// switched on again until it kills him; back at the checkpoint post the cage, at the start of
	// its line again, sets off with him once more.
	{"TheLabVoltSampleBreaksTheLabsActorsAndDiesOnAVolt", "lab_01", "lab_volt.txt",
		{"level: 9 entered", "level: levin ball 10 discharges", "level: jump brain 11 destroyed at (1200, 1392)",
			"level: eye window 12 takes no harm from attack kind 1", "level: eye window 12 hit by attack kind 0, 0 hit points left",
			"level: eye window 12 destroyed", "level: switch 19 struck, belt 14 runs",
			"level: checkpoint 1 reached by player 0 at (2200, 1400)",
			"level: iron cage 15 sets off with every hero inside at (2400, 1400)",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at (3000, 1384) with 10 lives",
			"level: restart, player 0 at (2200, 1400) with 9 lives",
			"level: iron cage 15 sets off with every hero inside at (2400, 1400)"},
		{"eye window 13 destroyed", "eye window 13 hit"}, {"eye window 12 destroyed", "jump brain 11 destroyed"},
		{"000240", "000390", "000470", "000600", "001240", "001290", "001420", "002500", "002580", "002700"}, nullptr,
		{"CWorm CWormStateStandOnVehicle", "CWorm CWormStateDead"}},

	// The electric works until the DVD towers kill the hero: the laser camera sweeps up and down
	// over him, its beam off between sweeps; his whip sets off the first capacitor, whose blast
	// wrecks the small fan between the two and sets off the second; on the stack's girder his
	// lashes bring its two lower towers down, and the last one's disks kill him. After the restart
	// at the checkpoint post the capacitors go off again, the wreck stays a wreck (its destruction
	// is not traced again), the fan button's trigger switches the other fan no more, the stack
	// stands whole again, and a round breaks the gold fish tank from afar, which wins the level.
	{"TheElectTowersSampleWrecksTheFanDownsTheTowersAndBreaksTheTankFromAfar", "electWorks", "elect_towers.txt",
		{"level: 15 entered", "level: laser camera 63 fires", "level: laser camera 63 has swept up, its beam off",
			"level: laser camera 63 has swept down, its beam off", "level: checkpoint 1 reached by player 0 at (2500, 1400)",
			"level: fan 64 switched off", "level: capacitor 65 set off", "level: fan 70 destroyed", "level: capacitor 67 set off",
			"level: dvd tower 83 destroyed", "level: dvd tower 82 destroyed", "level: dvd stack 80 moves by 300",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at (3992, 1125) with 10 lives",
			"level: restart, player 0 at (2500, 1400) with 9 lives", "level: dvd tower manager 80 stacks 3 towers",
			"level: capacitor 65 set off", "level: capacitor 67 set off", "level: fish tank 68 broken by attack kind 1",
			"level: ends toward level 16 (won"},
		{"broken by a hero's touch"}, {"fan 64 switched"},
		{"000300", "000540", "000790", "001040", "001140", "002300", "002380", "002540", "002600", "002690", "002740"},
		[](const std::string& out) {
			EXPECT_EQ(CountAfter(out, "level: restart", "fan 70 destroyed"), 0u) << "a wrecked fan stays wrecked after a restart";
			// The second capacitor's blast reaches the wreck while its destruction picture still
			// plays: it is not disabled until that ends, so the picture and the blast start again.
			EXPECT_EQ(CountOf(out.substr(0, out.find("level: restart")), "fan 70 destroyed"), 2u) << out;
		}},

	// The flying chicken brought down with the gun's last rounds: the hero spends his rounds on the
	// bottle monkey and on the beaten egg cock, then fires up at the chicken; with 99 rounds or
	// fewer left the hurt chicken puts out a gun bonus instead of firing, and his rounds kill it,
	// which wins the level two seconds later.
	{"TheChickenAmmoSampleGetsTheGunBonusAndShootsTheChickenDown", "labBoss", "lab_chicken_ammo.txt",
		{"level: 16 entered", "level: bottle monkey 33's bottle shatters", "level: egg cock 31 hit, 0 hit points left",
			"level: the hint of actor 34 closes", "level: flying chicken 34 hit by attack kind 1",
			"level: HUD 0 shows 47% hit points, 9 lives, 100 rounds", "level: flying chicken 34 puts out a gun bonus at (3349, 947)",
			"level: flying chicken 34 hit by attack kind 1, 0 hit points left", "level: ends toward level 17 (won)"},
		{"died at"}, {"puts out a gun bonus", "ends toward level"},
		{"000600", "001700", "002100", "002695", "002910", "003010", "003130", "003300"}, nullptr},

	// The intestine until the organ boss kills the hero where it lands; after the restart at the
	// checkpoint post its trigger wakes it again, his plasma bolt hurts it and leaves it beyond his
	// next lash for a moment (the lash after it is the next hit), and a later lash hurts it.
	{"TheIntestineAcidSampleDiesUnderTheOrganBossAndMeetsItAgain", "intestine", "intestine_acid.txt",
		{"level: 17 entered", "level: checkpoint 1 reached by player 0 at (2400, 1200)", "level: boss trigger 1 wakes actor 400",
			"level: the hint of actor 400 closes", "level: every hero is down, the death sequence starts (lives left)",
			"level: player 0 died at (958, 1184) with 10 lives", "level: restart, player 0 at (2400, 1200) with 9 lives",
			"level: boss trigger 1 wakes actor 400", "level: the hint of actor 400 closes",
			"level: organ boss hit by attack kind 2, 270 hit points left", "level: organ boss hit by attack kind 0, 262 hit points left"},
		{}, {}, {"002155", "002455", "002855", "003115", "003185", "003415", "003665", "003775"}, nullptr},

	// The garbage truck's ammunition drop: the gun held by the idle truck (whose driver turns
	// round at the end of each idle loop) falls below 100 rounds, refills by itself (the HUD holds
	// at 100, never 99) and the truck drops a gun bonus; its 250 rounds replace what the slow
	// refill still owed (36 rounds left: 286, not 350). A lash makes the idle truck hop into its
	// stamp; the trump knocked away by rounds drops anew; the running truck turns at the left end
	// of its run, and a round at its back ricochets.
	{"TheTruckAmmoSampleDrainsTheGunForTheTrucksDropAndPlaysItsPhases", "scrapTown", "truck_ammo.txt",
		{"level: boss trigger 11 wakes actor 100", "level: HUD 0 shows 64% hit points, 10 lives, 100 rounds",
			"level: garbage truck 100 drops a gun bonus at (9802, 1052) for player 0",
			"level: bonus 3 taken at (9802, 1824) by player 0", "level: HUD 0 shows 64% hit points, 10 lives, 286 rounds",
			"level: garbage truck 100 hops under the lash", "level: garbage truck 100 stamps, 90 hit points",
			"level: garbage truck 100 drops its trump at x", "level: garbage truck 100's trump is knocked away",
			"level: garbage truck 100 drops its trump at x", "level: garbage truck 100 jumps",
			"level: garbage truck 100 runs, 30 hit points", "level: garbage truck 100 turns at (9699, 1892) and runs right",
			"level: garbage truck 100: a round from behind ricochets"},
		{"died at", "lives, 99 rounds"}, {}, {"001137", "001268", "001283", "001300", "001388", "001406"},
		ExpectTheDriverTurnsBothWays},

	// scrapTown by touch alone: the pad's menu circle pauses, the settings switch to the touch
	// stick, the stick walks and steers, the action circle's sectors jump (over the checkpoint
	// trigger), lash and fire. The kennel dog that hurt the hero throws him a hit-point bonus when
	// he lashes it; the roll-up trigger's tube shoots him up; six lashes empty the treasure box,
	// which lets out an enemy.
	{"ThePadSampleWalksJumpsLashesAndFiresByTouch", "scrapTown", "scrap_pad.txt",
		{"game state 4 pushed", "game state 4 popped", "level: bonus 5 taken at (1750, 1840) by player 0",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 2 left", "level: bonus 0 taken at (2947, 1858) by player 0",
			"level: player 0 rolls up in the tube of trigger 4", "level: player 0 is shot up out of the tube at (3700, 1600)",
			"level: submarine 30 boarded", "level: submarine 30 lets its heroes out", "level: treasure box 8 gives bonus",
			"level: treasure box 8 is empty and lets out an enemy", "level: HUD 0 shows 100% hit points, 10 lives, 3 plasma shots"},
		{"checkpoint trigger 2 reached", "died at"}, {"is empty and lets out an enemy"}, {"000400", "000560", "000840", "001430"},
		[](const std::string& out) { EXPECT_EQ(CountOf(out, "gives bonus"), 5u) << "five bonuses, then the enemy"; }},

	// A death before any checkpoint: over the checkpoint trigger, the dog and the raven take the
	// hero's hit points, and the level starts again from its start with a life less.
	{"TheRestartSampleDiesBeforeAnyCheckpointAndStartsAgainAtTheStart", "scrapTown", "scrap_restart.txt",
		{"level: 1 entered", "level: every hero is down, the death sequence starts (lives left)",
			"level: player 0 died at (2592, 1884) with 10 lives", "level: restart, player 0 at (600, 1900) with 9 lives",
			"level: HUD 0 shows 100% hit points, 9 lives, 1000 rounds"},
		{"checkpoint trigger 2 reached", "checkpoint 1 reached"}, {"died at"}, {"000300", "001000", "001002", "001004"}, nullptr,
		{"CRaven CRavenStatePeck", "CDog CDogHopping"}},

	// The submarine at the view's edges: turned back at its left edge, its engines turned past a
	// whole turn, up to the level's top, where the view's top edge turns it back down.
	{"TheSubmarineEdgesSampleClimbsToTheTopOfTheView", "underWater_1", "underwater_edges.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)",
			"level: submarine 30 turns back at the view's left edge", "level: submarine 30 turns back at the view's top edge"},
		{"crashes", "died at", "docks at valve"}, {},
		{"000400", "000580", "000610", "000720"}, nullptr, {"CSubmarine CSubmarineStateMove"}},
	// The escort's plant left alone: Duzi walks into it and is swallowed; it chews and bursts, and
	// Duzi comes out of it as the monster while its splinters fly (the plant is a husk once the last
	// has fallen away), catches the hero and carries him back to the first back position. The hero's
	// fall into the gap then restarts the level, and the husk grows into a plant again. A plant that
	// never lets Duzi go never turns him; splinters hidden at once make the husk before the monster;
	// a husk the restart keeps never grows again.
	{"TheDuziPlantSampleSwallowsDuziWhoComesOutAsTheMonster", "planetEscort", "duzi_plant.txt",
		{"level: 14 entered", "level: duzi 10 lets go of hook 11 at (1400, 752)", "level: plant 16 swallows the companion",
			"level: duzi 10 turns into the monster at (1700, 750)",
			"level: duzi 10 carries the caught heroes back toward x 800 from (", "level: plant 16 is a husk",
			"level: duzi 10 spits the heroes out at (",
			"level: player 0 died at (", "level: plant 16 grows again", "level: restart, player 0 at (200, 800) with 8 lives"},
		{"plant 16 stunned", "plant 16 snaps"}, {"swallows the companion", "turns into the monster", "grows again"},
		{"000880", "001000", "001050", "001290"}, nullptr, {"CDuzi CDuziBind", "CPlant CPlantStateBind", "CDuzi CDuziGrab"}},
	// Duzi shot down on the spring board lies there while the hero presses its near end; the hero
	// jumps off, the board springs back and the lying Duzi bounces straight up and forward at the
	// plain spring speed. A lying Duzi the board's message misses stays down and never jumps; one
	// that takes a walking throw or a whipped jump leaves another path in the pinned shots.
	{"TheDuziBounceSampleBouncesTheLyingDuziOffTheSpringBoard", "planetEscort", "duzi_bounce.txt",
		{"level: 14 entered", "level: duzi 10 lets go of hook 11 at (1400, 752)", "level: plant 16 stunned",
			"level: duzi 10 lying down bounces off seesaw 13 at (2385, 773)"},
		{"thrown by seesaw", "turns into the monster", "died at"}, {"bounces off seesaw"},
		{"001330", "001360", "001395", "001470"}, nullptr, {"CDuzi CDuziGrovel", "CDuzi CDuziJump"}},
	// The office worker met with the plasma shot: the hero walks past him to the bonus row's plasma
	// shot, turns back and fires it, and the one shot kills the worker, undazed, where the gun only
	// stuns him. A plasma shot that stunned him as the gun does would leave him alive.
	{"TheOddJobsPlasmaSampleKillsTheOfficeWorkerWithOneShot", "oddJobs", "odd_jobs_plasma.txt",
		{"level: 11 entered", "level: refrigerator 300 falls", "level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots",
			"level: office worker 302 hit by attack kind 2", "level: office worker 302 dies at ("},
		{"attack kind 0", "attack kind 1", "died at"}, {"office worker 302 hit"}, {"000600", "000636", "000650", "000670"},
		nullptr},
	// A life lost in the fire cat's lair before the pillar falls: the hero runs past the perched
	// cat and the post and dies in the burning fire beyond, with the pillar left standing out of
	// view. The restart at the post keeps the pillar standing and the cat perched: the cat aims
	// again, and once the hero walks back its fire ball burns the pillar down and it escapes on its
	// platform. A restart that took the pillar for fallen, or the perched cat for gone, leaves out
	// the lines after it.
	{"TheFireCatResetSampleDiesBeforeThePillarFallsAndFindsItStanding", "fireCatBoss", "fire_cat_reset.txt",
		{"level: 5 entered", "level: checkpoint 1 reached by player 0 at (1600, 1400)",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at (2000, 1384) with 10 lives",
			"level: restart, player 0 at (1600, 1400) with 9 lives", "level: fire cat 25 aims", "level: bonus 0 taken at (800, 1340)",
			"level: pillar 20 destroyed", "level: fire cat 25 escapes"},
		{"game over", "wakes actor 22"}, {"pillar 20 destroyed", "fire cat 25 escapes", "died at"},
		{"000600", "002150", "002240", "002681", "002721"}, nullptr},
	// The submarine at the view's right edge: along the level's top past its end, where the view
	// stops at the level's right end and its right edge turns the submarine back.
	{"TheSubmarineRightEdgeSampleIsTurnedBackPastTheLevelsEnd", "underWater_1", "underwater_right.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)",
			"level: ends toward level 11 (won, the heroes fly away first)",
			"level: submarine 30 turns back at the view's right edge"},
		{"crashes", "died at", "lets its heroes out", "the level ends"}, {},
		{"000400", "000700", "000756", "000790"}, nullptr, {"CSubmarine CSubmarineStateMove"}},
	// The submarine boarded without its engines turned and fired straight up: let go, it coasts up
	// a straight line and the water slows it to a stop, its x never changing. A submarine that
	// took a speed with no sideways part for one at rest would rise on and never stop.
	{"TheSubmarineStraightUpSampleCoastsToAStopOnAStraightLine", "underWater_1", "underwater_straight_up.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)"},
		{"crashes", "died at", "turns back at", "docks at valve"}, {"boarded at"},
		{"000170", "000200", "000230", "000260", "000290"}, nullptr, {"CSubmarine CSubmarineStateMove"},
		[](const std::string& shots) {
			const auto place = [&shots](const char* frame) {
				return RecordedPlace(ActorLine(shots, frame, "CSubmarine id=30 "), "CSubmarine id=30");
			};
			for (const char* frame : {"000170", "000200", "000230", "000260", "000290"})
				EXPECT_FLOAT_EQ(place(frame).first, 900.0f) << frame << ": the submarine left its straight line";
			const float y170 = place("000170").second, y200 = place("000200").second, y230 = place("000230").second;
			EXPECT_LT(y200, y170) << "not coasting up";
			EXPECT_LT(y230, y200) << "not coasting up";
			// 266 px/s at the let-go, slowed by 200 px/s each second: 108 px in the first half
			// second, 58 in the next.
			EXPECT_NEAR(y170 - y200, 108.0f, 2.0f);
			EXPECT_NEAR(y200 - y230, 58.0f, 2.0f);
			EXPECT_FLOAT_EQ(place("000260").second, place("000290").second) << "the submarine did not stop";
		}},
	// The raven's hooks let fall: the view running left keeps the raven inside it, the hooks that
	// reach the floor turn back up, and their hits take the hero down; the duel starts again at
	// the checkpoint.
	{"TheDuelHooksSampleLetsTheHooksFallAndDiesToThem", "zazuded", "duel_hooks.txt",
		{"level: 0 entered", "level: checkpoint 1 reached by player 0 at (1200, 1200)",
			"level: raven boss 200's hook 0 turns back up at the floor",
			"level: raven boss 200 kept inside the view at its left edge",
			"level: raven boss 200 kept inside the view at its right edge",
			"level: raven boss 200 kept inside the view at its top edge",
			"level: every hero is down, the death sequence starts (lives left)",
			"level: player 0 died at (0, 1184) with 10 lives", "level: restart, player 0 at (1200, 1200) with 9 lives"},
		{"whipped while stunned", "defeated"}, {"died at"}, {"000200", "000600", "001500", "002240", "002330"}, nullptr,
		{"CZazuded CZazudedShoot"}},
	// The laboratory's long tongue met without a lash: it hurts the hero and throws him back and up
	// with its own bounce, and he lands short of it.
	{"TheLongTongueSampleThrowsTheUnlashingHeroBack", "lab_01", "lab_tongue_hurt.txt",
		{"level: 9 entered", "level: checkpoint 1 reached by player 0 at (2200, 1400)",
			"level: long tongue 17 throws player 0 back from (", "level: HUD 0 shows 89% hit points"},
		{"died at"}, {"throws player 0 back"}, {"001050", "001085"}, nullptr, {"CWorm CWormStateHurt"},
		ExpectTheTongueThrowsTheHeroBack},
	// The chunk's box lashed back, away from the spring: it rolls off the floor and drops out of the
	// arena without hitting the chunk, and once the hero has knocked the trump away the magnet
	// fetches a new box. A box that rolled on toward the spring whatever the lash's side would be
	// thrown onto the chunk.
	{"TheChunkBackSampleLashesTheBoxAwayFromTheSpring", "chunkArena", "chunk_back.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300", "level: chunk 300's magnet drops the box at (15995, 1200)",
			"level: chunk 300's box knocked at", "level: chunk 300's box knocked back, away from the spring",
			"level: chunk 300's magnet drops the box at (15999, 1200)"},
		{"hit by a box", "spring throws the box", "died at"}, {"knocked back"}, {"001350", "001370", "001400", "002001"},
		nullptr},
	// The fire cat after a running hero: he has run beyond its reach while it sneaked, so it throws
	// itself from its reach's end (3535, not from where it sneaked to); its next sneak would leave
	// the view, which stops at the lair's end, and it throws from the view's right edge.
	{"TheFireCatSneakSampleKeepsTheCatWithinReachAndView", "fireCatBoss", "fire_cat_sneak.txt",
		{"level: 5 entered", "level: boss trigger 1 wakes actor 22",
			"level: fire cat 22 throws itself from (3535, 1064), brought within reach",
			"level: fire cat 22 sneaks toward (4400, 987), held at the view's right edge",
			"level: fire cat 22 throws itself from (4400, 988)"},
		{"died at", "loses a life"}, {}, {"001160", "001264", "001300"}, nullptr,
		{"CFireCat CFireCatSneaking", "CFireCat CFireCatThrowItself"}},
	// The snowman's volleys: shot down to a third of its hit points, it throws three balls, and
	// after three balls it throws again the moment it has risen. A stand time that ignored the
	// last volley would keep it standing the second as after one ball.
	{"TheSnowmanVolleySampleThrowsAtOnceAfterThreeBalls", "inferno_2", "snowman_volley.txt",
		{"level: 4 entered", "level: snowman 214 throws after standing 1000 ms (last volley: 1), 30 hit points left",
			"level: snowman 214 hit by attack kind 1, 10 hit points left",
			"level: snowman 214 throws after standing 1000 ms (last volley: 1), 9 hit points left",
			"level: snowman 214 sinks", "level: snowman 214 rises at x",
			"level: snowman 214 throws after standing 0 ms (last volley: 3), 9 hit points left"},
		{"driven under", "died at"}, {}, {"000265", "000301"}, nullptr},
	// The refrigerator shot down: with the cow in view each round of the gun held up takes its
	// damage off the refrigerator's hit points (200, two a round) until it falls and launches the
	// cow. A refrigerator that took no harm from rounds would hang on.
	{"TheFridgeShotSampleWearsTheRefrigeratorDownWithRounds", "oddJobs", "fridge_shot.txt",
		{"level: 11 entered", "level: refrigerator 300 hit by attack kind 1, 198 hit points left",
			"level: refrigerator 300 hit by attack kind 1, 100 hit points left",
			"level: refrigerator 300 hit by attack kind 1, 0 hit points left", "level: refrigerator 300 falls"},
		{"attack kind 0", "died at"}, {"refrigerator 300 falls"}, {"000250", "000254", "000300"}, nullptr,
		{"CRefrigerator CRefrigeratorStateFall", "CSupercow CSupercowStateLanuch"}},

	// The bungee duel lost twice in round 2: the mouth's bite takes the hero's rope (once a try),
	// then his own wall hits wear a fresh rope, one step every two seconds, until it gives way.
	// Each lost try starts the round again. A bite that misses, a rope the restart leaves worn (the
	// first hit after it would snap it) or a rope that never gives way stops the trace.
	{"TheBungeeCutSampleLosesTwoTriesToTheBiteAndToTheWalls", "bungee_01", "bungee_cut.txt",
		{"level: 19 entered", "level: bungee round 1 won, round 2 begins",
			"level: bungee player 0's rope is bitten through in round 2",
			"level: bungee player 0's try is over in round 2, the round starts again",
			"level: bungee player 0 hits the left wall in round 2, rope worn 1 of 9",
			"level: bungee player 0 hits the left wall in round 2, rope worn 8 of 9",
			"level: bungee player 0 hits the left wall in round 2, rope worn 9 of 9",
			"level: bungee player 0's rope gives way in round 2",
			"level: bungee player 0's try is over in round 2, the round starts again"},
		{"round 2 won", "died at"}, {"bitten through", "player 0's rope gives way"},
		{"001640", "002250", "002950", "003050", "003350"}, nullptr,
		{"CBungeeWorm CWormStateBungee", "CWeirdMouth CWeirdMouthStateRound2"}},
	// The mouth bites through the rope of a hero still kicking at the bottom of the shaft: thrown
	// back, his kick ends as he falls, which turns him to his rising picture where he stops. A kick
	// left running after the bite, or one ending into another picture, shows otherwise.
	{"TheBungeeBiteKickSampleEndsTheKickAsTheBittenHeroFalls", "bungee_01", "bungee_bite_kick.txt",
		{"level: 19 entered", "level: bungee round 1 won, round 2 begins",
			"level: bungee player 0 kicks right at the bottom at (881, 8803) in round 2",
			"level: bungee player 0's rope is bitten through in round 2",
			"level: bungee player 0's kick ends as he falls at (762, 8617) in round 2"},
		{"died at", "try is over"}, {"bitten through", "kick ends as he falls"}, {"001632", "001645", "001666"}, nullptr,
		{"CWeirdMouth CWeirdMouthStateRound2"},
		[](const std::string& shots) {
			const std::string bitten = ActorLine(shots, "001645", "CBungeeWorm id=0");
			EXPECT_NE(bitten.find(" anim=10 "), std::string::npos) << bitten;
			const std::string ended = ActorLine(shots, "001666", "CBungeeWorm id=0");
			EXPECT_NE(ended.find(" x=762.45 "), std::string::npos) << ended;
			EXPECT_NE(ended.find(" anim=1 "), std::string::npos) << ended;
		}},

	// A death at the thorn level's centipede and the restart at the post: the maggot the hero
	// killed before stays dead, and its wall and the platform it brought out stay as it left them.
	{"TheThornFallSampleDiesAtTheCentipedeAndRestartsWithTheArenaOpen", "thorn_01", "thorn_fall.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: the hint of actor 85 closes",
			"level: player 0 died at (", "level: restart, player 0 at (2100, 1700) with 9 lives",
			"level: boss trigger 7 wakes actor 44"},
		{"ends toward level"}, {"the hint of actor 44 opens", "died at"}, {"002030", "002075", "002300", "002400"},
		nullptr, {"CCentipede CCentipedeStateAttack", "CWorm CWormStateDead"}, ExpectTheMaggotsArenaStaysOpen},
	// The hero course's slide: let go on it, the hero slides down its slope by himself; up held
	// climbs him back up it; let go again, he slides down to the ground at its foot.
	// The gun fired for a moment on the slide: once it has stopped he slides on, and the slide
	// carries him to its foot. A shoot state that keeps him in its stop pose down the slope, or
	// hands him to the wait state on it, shows otherwise.
	{"TheSlideShootSampleSlidesOnOnceTheGunHasStopped", "heroCourse", "hero_slide_shoot.txt",
		{"level: 6 entered", "level: player 0 leaves a slide at (739, 978)", "level: player 0 leaves a slide at (1112, 1184)"},
		{"died at"}, {}, {"000108", "000116", "000132"}, nullptr, {"CWorm CWormStateShoot", "CWorm CWormStateSlide"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> hero[] = {
				{"000108", " state=CWormStateShoot anim=36 "}, {"000116", " state=CWormStateSlide anim=64 "}, {"000132", " state=CWormStateWait "}};
			ExpectTheHeroAt(shots, hero);
		}},
	{"TheSlideSampleSlidesClimbsAndSlidesDownToTheGround", "heroCourse", "hero_slide.txt",
		{"level: 6 entered", "level: player 0 climbs a slide from (", "level: player 0 stops climbing a slide at (",
			"level: player 0 leaves a slide at ("},
		{"died at"}, {"climbs a slide"}, {"000106", "000120", "000150", "000215"}, ExpectTheSlideClimbsAndEndsOnTheGround,
		{"CWorm CWormStateSlide"}},
	// The top of the slide: let go a step past the start block's edge (x 576), the hero stands on
	// the block's corner; run on and let go on the slope, he slides down it by himself to stand at
	// its foot. A slide whose corner he stops on holds him there in its pose, or lets him creep.
	{"TheSlideEdgeSampleStandsOnTheBlocksCornerAndSlidesDownFromTheSlope", "heroCourse", "hero_slide_edge.txt",
		{"level: 6 entered", "level: player 0 leaves a slide at ("}, {"died at"}, {"leaves a slide"},
		{"000100", "000140", "000200"}, nullptr, {"CWorm CWormStateWait", "CWorm CWormStateSlide"},
		[](const std::string& shots) {
			const std::string edge = HeroLine(shots, "000100");
			EXPECT_NE(edge.find(" state=CWormStateWait anim=4 "), std::string::npos) << edge;
			EXPECT_LT(RecordedPlace(edge, "CWorm id=0").first, 600.0f) << edge;
			const std::string sliding = HeroLine(shots, "000140");
			EXPECT_NE(sliding.find(" state=CWormStateSlide anim=64 "), std::string::npos) << sliding;
			const std::string foot = HeroLine(shots, "000200");
			EXPECT_NE(foot.find(" state=CWormStateWait "), std::string::npos) << foot;
			EXPECT_GT(RecordedPlace(foot, "CWorm id=0").first, 1076.0f - 28.0f) << foot;
		}},
	// The thorn level's slide platform: a running jump onto its slippery top, where the hero stands,
	// runs along it and stops on it again.
	{"TheSlidePlatformSampleStandsAndRunsOnItsSlipperyTop", "thorn_01", "thorn_slide_ground.txt",
		{"level: 8 entered", "level: bonus 4 taken"}, {"died at"}, {}, {"000260", "000274", "000300"}, nullptr,
		{"CWorm CWormStateWait", "CWorm CWormStateRun"}, ExpectTheHeroStaysOnTheSlidePlatform},
	// The rocket's flame while the rocket still speeds up from its start: the shoot key held
	// ignites it and then boosts it; let go, it dies down to the idle flame.
	{"TheSpaceFlameSampleIgnitesBoostsAndLetsTheFlameDieDown", "space_1", "space_flame.txt",
		{"level: 2 entered", "level: player 0's rocket flame ignites", "level: player 0's rocket flame boosts",
			"level: player 0's rocket flame dies down"},
		{}, {"flame ignites", "flame boosts", "flame dies down"}, {"000066", "000100", "000130"},
		nullptr, {"CFlyWorm CWormStateFlyNormal"}},
	// The conveyor belt past scrapTown's post: the hero jumping under the belt's lower end meets a
	// piece still riding down the band, which hurts him; his lash then knocks a piece that has
	// dropped off the band away to the right, harmless from then on.
	{"TheBeltSampleIsHurtByAPieceOnTheBandAndKnocksOneAway", "scrapTown", "scrap_belt.txt",
		{"level: 1 entered", "level: checkpoint 1 reached by player 0 at (12000, 1900)",
			"level: conveyor belt 204's piece on the band hurts player 0", "level: HUD 0 shows 79% hit points",
			"level: conveyor belt 204's piece knocked away to the right"},
		{"died at", "knocked away to the left"}, {}, {"002638", "002826", "002840"}, nullptr, {"CWorm CWormStateHurt"}},
	// scrapTown's first raven hurt three times before it falls: two rounds of the gun and a lash
	// each knock it back with a burst of feathers, and the last lash brings it down. A raven that
	// died of the first hurt, or a hurt state that took no more hits, leaves out lines below.
	{"TheRavenSampleHurtsTheRavenThreeTimesBeforeItFalls", "scrapTown", "scrap_raven.txt",
		{"level: 1 entered", "level: raven 201 hit by attack kind 1, 18 hit points left",
			"level: raven 201 hit by attack kind 1, 16 hit points left", "level: raven 201 hit by attack kind 0, 6 hit points left",
			"level: raven 201 hit by attack kind 0, 0 hit points left"},
		{"died at"}, {"0 hit points left"}, {"000486", "000558", "000715", "000790"}, nullptr,
		{"CRaven CRavenStateHurt", "CRaven CRavenStateDead"}},
	// The usb snake's small snake let by: jumped over, it crawls on away from the big snake until
	// it is 1000 px from it and is dropped again from the big snake, then wraps the hero and bites.
	{"TheUsbSnakeFarSampleDropsTheSmallSnakeAgainWhenItCrawlsTooFar", "usbSnake", "usb_snake_far.txt",
		{"level: 18 entered", "level: usb snake's small snake has crawled too far at (598, 1192) and drops again",
			"level: HUD 0 shows 99% hit points"},
		{"died at", "usb snake hit"}, {"crawled too far"}, {"000300", "000455", "000700", "000880", "000960", "001040"},
		nullptr, {"CWorm CWormStateJump", "CAttachActor CUsbSnakeWrap", "CAttachActor CUsbSnakeLeave"}},
	// The laboratory's eye windows' eyeballs lashed: the whip bursts them one by one as they fly
	// about the hero, whichever window sent them.
	{"TheLabEyeballsSampleBurstsTheFlyingEyeballsWithTheWhip", "lab_01", "lab_eyeballs.txt",
		{"level: 9 entered", "level: eye window 13's eyeball destroyed", "level: eye window 12's eyeball destroyed",
			"level: jump brain 11 destroyed at (", "level: eye window 13's eyeball destroyed"},
		{"died at", "eye window 12 destroyed", "eye window 13 destroyed"}, {}, {"000352", "000368", "000400", "000480"},
		nullptr, {"CAttachActor CFlyEyeState"}},
	// The laboratory's launcher left alone: woken by its boss trigger it throws from its two
	// points for its 15 s, while the hero rides the cage, and stops.
	{"TheLabLauncherSampleThrowsForItsTimeAndStops", "lab_01", "lab_launcher.txt",
		{"level: 9 entered", "level: boss trigger 4 wakes actor 50", "level: iron cage 15 sets off with every hero inside",
			"level: launcher 50 has thrown for its time and stops"},
		{"died at"}, {"has thrown for its time"}, {"000360", "000600", "001240"}, nullptr,
		{"CAttachActor CLauncherBallState"}},
	// A launcher's ball lashed down from the riding cage: the lash's hit takes its 10 hit points and
	// breaks it. A ball deaf to hits would fly on through the whip.
	{"TheLabLauncherLashSampleBreaksABallWithALash", "lab_01", "lab_launcher_lash.txt",
		{"level: 9 entered", "level: boss trigger 4 wakes actor 50", "level: iron cage 15 sets off with every hero inside",
			"level: launcher 50's ball hit, 0 hit points left"},
		{"died at"}, {"ball hit"}, {"000664", "000668"}, nullptr, {"CAttachActor CLauncherBallState"}},
	// The electric works with the gold fish tank leapt over at a run: past it the hero runs to the
	// level's right wall and stands there while the level goes on, as only the tank's breaking ends
	// it; walking back into the tank breaks it and wins the level. A level end past the tank wins
	// the level before the tank breaks.
	{"TheTankLeapSampleFindsNoLevelEndPastTheFishTank", "electWorks", "elect_tank_leap.txt",
		{"level: 15 entered", "level: fish tank 68 broken by a hero's touch", "level: ends toward level 16 (won"},
		{"died at"}, {"ends toward level"}, {"001600", "001700", "001800", "001870", "001882", "001920"}, nullptr, {},
		ExpectTheHeroPast(1800, 5200.0f)},
	// The laboratory's bosses walked through without a lash: past the cock's arena the chicken's
	// boss trigger wakes it, and it and the cock wear the hero down until he dies; the level has no
	// end to walk into past the chicken (only its death leads on), and after the restart at the
	// level's start the asleep chicken hurts him no more. A level end at the right edge ends the
	// level before the death.
	{"TheChickenFallSampleDiesPastTheChickenWithoutAnEndToWalkInto", "labBoss", "lab_chicken_fall.txt",
		{"level: 16 entered", "level: boss trigger 6 wakes actor 34", "level: the hint of actor 34 closes",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at (",
			"level: restart, player 0 at (200, 1400) with 8 lives", "level: HUD 0 shows 100% hit points, 8 lives, 1000 rounds"},
		{"ends toward level", "flying chicken 34 hit"}, {"died at"}, {"000700", "001000", "001002", "001004", "001200"},
		[](const std::string& out) {
			EXPECT_EQ(CountAfter(out, "level: restart", "level: HUD 0 shows"), 1u) << "the restarted hero is hurt no more";
		},
		{"CFlyChicken CFlyChickenInitState"}},
	// The flying chicken woken again after the hero's death: walked back to it from the level's
	// start, it comes into view and its trigger wakes it, and it hides its gun bonus at itself anew
	// in the record it took the first time rather than taking another one each time it wakes.
	{"TheChickenAgainSampleWakesTheChickenAgainAfterTheRestart", "labBoss", "lab_chicken_again.txt",
		{"level: 16 entered", "level: boss trigger 6 wakes actor 34", "level: player 0 died at (",
			"level: restart, player 0 at (200, 1400) with 8 lives", "level: the hint of actor 31 closes",
			"level: flying chicken 34 woken again, its gun bonus 0 hidden at it anew", "level: boss trigger 6 wakes actor 34",
			"level: the hint of actor 34 closes"},
		{"ends toward level", "flying chicken 34 hit"}, {"died at", "woken again"}, {"000700", "000703", "000818", "001000"},
		nullptr, {"CFlyChicken CFlyChickenInitState"}},
	// ratRun's raised gate met from below: the hero jumps under it as it drops back, his head meets
	// its underside, which throws him back down, and the dropping gate hurts him. A ceiling that
	// only stopped his rise would leave him up there as the gate came down.
	{"TheGateBumpSampleThrowsTheHeroDownFromTheGatesUnderside", "ratRun", "rat_gate_bump.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: balloon 22 hit by attack kind 0",
			"level: player 0 bumps a ceiling at (", "level: HUD 0 shows 89% hit points, 9 lives"},
		{"died at"}, {"bumps a ceiling"}, {"000540", "000562", "000564", "000580"}, ExpectTheBumpUnderTheGate,
		{"CGate CGateStateInit", "CWorm CWormStateHurt"}},
	// ratRun's hero hurt before he wears the armor: walked past it, he meets the balloon bare and
	// plays the bare hurt, not the suit's.
	{"TheBareHurtSampleHurtsTheHeroWithoutHisSuit", "ratRun", "rat_bare_hurt.txt",
		{"level: 13 entered", "level: HUD 0 shows 99% hit points, 9 lives"}, {"puts on the armor", "died at"}, {},
		{"000140", "000150", "000166"}, nullptr, {"CWorm CWormStateHurt"}, ExpectTheBareHurtAnimation},
	// The hero course's slide with the gun: held while he slides, he fires and slides on down the
	// slope; a jump then takes him off it carrying the slope's speed, which dies away in the air
	// at three rates (no key, against it, with it) before he lands past the slide's foot. A shot
	// that stopped him on the slope, or a jump that dropped the slope's speed, takes off from
	// elsewhere, or not at all.
	{"TheSlideShotSampleFiresSlidingAndJumpsOffCarryingTheSlopesSpeed", "heroCourse", "hero_slide_shot.txt",
		{"level: 6 entered", "level: player 0 takes off with a speed offset of 758 px/s at (830, 1032)",
			"level: player 0 leaves a slide at ("},
		{"died at"}, {"takes off with a speed offset"}, {"000110", "000120", "000140", "000170"}, nullptr,
		{"CWorm CWormStateShoot", "CWorm CWormStateJump"}},
	// A fight from inside the iron cage: riding it, the hero lashes, fires the plasma shot and
	// squats, each through the cage's own nested machine, while the cage carries him on. A cage
	// that let no attack through leaves these states unentered.
	{"TheCageFightSampleLashesFiresAndSquatsInsideTheIronCage", "lab_01", "lab_cage_fight.txt",
		{"level: 9 entered", "level: boss trigger 4 wakes actor 50", "level: iron cage 15 sets off with every hero inside at (",
			"level: HUD 0 shows 85% hit points, 10 lives, 0 plasma shots"},
		{"died at"}, {"sets off with every hero inside"}, {"000450", "000480", "000526", "000586"}, nullptr,
		{"CWorm CWormStateStandOnVehicle", "CWorm CWormStateWhip", "CWorm CWormStateShoot", "CWorm CWormStateSquat"}},
	// scrapTown in German on the on-screen pad's edges: the menu circle held three frames pauses
	// once, a finger in the stick's dead zone holds no direction until it slides out to the right,
	// a touch on the ray between the jump and whip sectors presses neither, and the shoot sector
	// takes touches left of either's edge, below and above the centre. A dead zone that steered,
	// or a ray that jumped or lashed, adds a key below.
	{"ThePadLangSampleKeepsThePadsDeadZoneAndSectorsInGerman", "scrapTown", "pad_lang.txt",
		{"level: 1 entered", "level: pad presses menu", "level: pad releases menu", "level: pad presses right",
			"level: pad releases right", "level: pad presses shoot", "level: pad releases shoot",
			"level: pad presses shoot", "level: pad releases shoot"},
		{"pad presses left", "pad presses up", "pad presses down", "pad presses jump", "pad presses whip", "died at"},
		{"pad presses menu", "pad presses right"}, {"000210", "000300", "000350", "000390", "000455", "000505"},
		[](const std::string& out) { EXPECT_EQ(CountOf(out, "level: pad presses"), 4u) << out; },
		{"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const std::string before = mwtest::ReadFile(shots + "/frame_000350.txt");
			const std::string resting = mwtest::ReadFile(shots + "/frame_000390.txt");
			EXPECT_EQ(RecordedPlace(resting, "CWorm id=0").first, RecordedPlace(before, "CWorm id=0").first)
				<< "a finger in the dead zone moves the hero\n" << resting;
			EXPECT_GT(RecordedPlace(mwtest::ReadFile(shots + "/frame_000455.txt"), "CWorm id=0").first,
				RecordedPlace(resting, "CWorm id=0").first + 20.0f) << "slid out of it, he runs";
		}},
	// The music player's list opened from the HUD in scrapTown covers the screen and holds the
	// game: the running hero stays where it caught him, right key held, until its back button
	// closes it. A game that ran on behind the list moves him between the two shots.
	{"TheMusicHoldSampleHoldsTheLevelUnderThePlayersList", "scrapTown", "music_hold.txt",
		{"level: 1 entered", "game: the music list holds the game", "game: the music list lets the game go on",
			"level: bonus 2 taken"},
		{"died at"}, {"holds the game"}, {"000130", "000190", "000240"}, nullptr, {},
		[](const std::string& shots) {
			const float caught = RecordedPlace(mwtest::ReadFile(shots + "/frame_000130.txt"), "CWorm id=0").first;
			EXPECT_EQ(RecordedPlace(mwtest::ReadFile(shots + "/frame_000190.txt"), "CWorm id=0").first, caught)
				<< "the game ran on behind the list";
			EXPECT_GT(RecordedPlace(mwtest::ReadFile(shots + "/frame_000240.txt"), "CWorm id=0").first, caught + 100.0f)
				<< "closed, he runs on";
		}},
	// The spring board pressed again while it springs back: the hero steps off its end, which lets
	// it spring back, and straight back on, which presses it again from the depth it had come back
	// to. A board that waits for its spring-back to end before it can be pressed again, or a step
	// that never leaves it, loses the trace line.
	{"TheSpringAgainSamplePressesTheSpringBoardAgainAsItSpringsBack", "planetEscort", "spring_again.txt",
		{"level: 14 entered", "level: plant 16 stunned", "level: seesaw 13 pressed again as it springs back"},
		{"died at"}, {"pressed again"}, {"000307", "000338", "000341", "000342", "000356"}, nullptr,
		{"CSeesaw CSeesawStatePress"}},
	// The maggot's platform chain left to run: plain platforms only for its first twenty seconds,
	// then the pattern counts the returns and the fifth comes back with thorns. A chain whose
	// running time is never counted, or a pattern that never turns, loses the line.
	{"TheThornChainSampleLetsTheChainRunUntilAPlatformComesBackWithThorns", "thorn_01", "thorn_chain.txt",
		{"level: 8 entered", "level: boss trigger 2 wakes actor 60", "level: maggot platform 60 comes back with thorns"},
		{"died at", "the hint of actor 44 opens"}, {"comes back with thorns"}, {"000400", "001926", "002000"}, nullptr,
		{"CMaggotPlatform CMaggotPlatformStateMove"}},
	// Duzi lashed back to the level's left edge: the second lash's jump would carry him out past
	// it, and the edge holds him there, where he lands and walks on. A Duzi the edge lets through
	// never says so, and leaves the level.
	{"TheDuziEdgeSampleLashesDuziBackToTheLevelsEdgeWhichHoldsHim", "planetEscort", "duzi_edge.txt",
		{"level: 14 entered", "level: duzi 10 held at the level's edge at (20, 792)"}, {"died at"},
		{"held at the level's edge"}, {"000200", "000264", "000282", "000320"}, nullptr,
		{"CDuzi CDuziJump", "CDuzi CDuziMove"}},
	// The stunned raven of the duel drifting down while the hero's jump lifts the view: the view's
	// bottom edge keeps it inside, as its other edges do. Left alone, its stun wears off.
	{"TheDuelBottomSampleKeepsTheStunnedRavenAboveTheViewsBottomEdge", "zazuded", "duel_bottom.txt",
		{"level: 0 entered", "level: raven boss 200 stunned for 4000 ms",
			"level: raven boss 200 kept inside the view at its bottom edge", "level: raven boss 200's stun wears off"},
		{"died at", "whipped while stunned"}, {"stunned for", "wears off"}, {"000226", "000236", "000250", "000412"}, nullptr,
		{"CZazuded CZazudedStun", "CWorm CWormStateJump"}},
	// The space race's device jolted sideways spends the shield the hero took (no shake of its z),
	// and tilted hard the other way it takes the hero no farther than the end of his reach.
	{"TheSpaceTiltSampleJoltsTheShieldAwayAndTiltsToTheEndOfTheReach", "space_1", "space_tilt.txt",
		{"level: 2 entered"}, {"ends toward level"}, {}, {"000200", "000260", "000280", "000300", "000320"},
		nullptr, {"CFlyWorm CWormStateFlyInvincible"}, ExpectTheRocketHeroHeldAtTheLeftEndOfHisReach},
	// The submarine's engines fired while it is docked, and fired again as their flames die down:
	// the docked submarine stays at the valve.
	{"TheUnderwaterDockSampleFiresTheEnginesWhileDocked", "underWater_1", "underwater_dock.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)", "level: submarine 30 docks at valve 31"},
		{"crashes", "lets its heroes out", "turns back"}, {"docks at valve"}, {"000380", "000440", "000470"}, nullptr,
		{"CSubmarine CSubmarineStateMove"}, ExpectTheDockedSubmarineToStayWhileFired},
	// The kennel dog lashed by a hurt hero throws him a hit-point bonus at each lash that lands
	// until its three are spent, the last as it bursts.
	{"TheDogBonusSampleSpendsTheKennelDogsHitPointBonuses", "scrapTown", "scrap_dog_bonus.txt",
		{"level: 1 entered", "level: HUD 0 shows 69% hit points",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 2 left",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 1 left",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 0 left"},
		{"died at"}, {"0 left"}, {"000560", "000700", "000784"}, nullptr, {"CDog CDogHopping", "CDog CDogHurt", "CDog CDogToDie"}},
	// The laboratory's launcher switch: the launcher of lab_01 throws from two points by itself, so
	// the switch it is bound to, lashed, loads no ball (only a launcher of one point throws by
	// hand). A lash before the struck switch is ready again is lost; the next one strikes it.
	{"TheLabSwitchSampleStrikesTheLauncherSwitchTwice", "lab_01", "lab_switch.txt",
		{"level: 9 entered", "level: boss trigger 4 wakes actor 50",
			"level: switch 20 whipped, launcher 50 throws by itself and loads no ball",
			"level: switch 20 whipped, launcher 50 throws by itself and loads no ball"},
		{"died at", "loads a ball", "iron cage 15 sets off"}, {}, {"000400", "000426", "000460", "000506"},
		[](const std::string& out) {
			EXPECT_EQ(CountOf(out, "level: switch 20 whipped"), 2u) << "the lash before the switch is ready again is lost";
		}},
	// The electric works' first bee shot twice from under it: over its first hit it dives, misses
	// the hero who stands still and chases him back up; over the second he is up in his jump, no
	// longer below it, so it chases him at once and stings him on the way.
	{"TheBeeChaseSampleSendsTheHitBeeAfterTheHero", "electWorks", "elect_bee_chase.txt",
		{"level: 15 entered", "level: HUD 0 shows 100% hit points, 9 lives, 999 rounds",
			"level: electric bee 62 gets over its hit and gets ready to dive",
			"level: electric bee 62 dives past its hero and chases him",
			"level: HUD 0 shows 100% hit points, 9 lives, 998 rounds",
			"level: electric bee 62 gets over its hit and chases its hero", "level: HUD 0 shows 99% hit points"},
		{"died at", "electric bee 62 killed", "idles", "flies up"}, {}, {"000160", "000186", "000204", "000266", "000280"},
		[](const std::string& out) {
			EXPECT_EQ(CountOf(out, "gets over its hit"), 2u) << out;
		},
		{"CElectBee CElectBeeStateHurt", "CElectBee CElectBeeStateFlyDown"}},
	// The organ boss jumps at its hero whichever side he is on: right at him where it drops in, left
	// twice after him once he has jumped over it to the arena's far side, and, with him more than
	// 500 px away when it has landed, a long jump back right.
	{"TheIntestineJumpsSampleSendsTheOrganBossBothWaysAndFar", "intestine", "intestine_jumps.txt",
		{"level: 17 entered", "level: boss trigger 1 wakes actor 400", "level: the hint of actor 400 closes",
			"level: organ boss jumps right at its hero 318 px away\n", "level: organ boss jumps left at its hero 462 px away\n",
			"level: organ boss jumps left at its hero 348 px away\n",
			"level: organ boss jumps right at its hero 550 px away, a long jump"},
		{"died at", "organ boss hit"}, {}, {"002067", "002195", "002295", "002367", "002399"}, nullptr},
	// The snowman after a death in its arena: shot down to a third of its hit points, it wears the
	// standing hero down until he dies. The restart puts it back where it first rose, whole and with
	// no volley behind it: a lash before its first throw takes five of its thirty hit points and
	// drives it under, and risen again it throws as after no volley (it stood its full second). A
	// restart that kept its hit points or its last volley shows in these lines and in its record.
	{"TheSnowmanResetSampleFindsTheSnowmanWholeAfterTheRestart", "inferno_2", "snowman_reset.txt",
		{"level: 4 entered", "level: snowman 214 hit by attack kind 1, 10 hit points left",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at",
			"level: restart, player 0 at (200, 540) with 8 lives", "level: snowman 214 rises at x 900",
			"level: snowman 214 hit by attack kind 0, 25 hit points left", "level: snowman 214 sinks, driven under",
			"level: snowman 214 rises at x", "level: snowman 214 throws after standing 1000 ms (last volley: 0), 25 hit points left"},
		{"game over", "snowman 214 dies"}, {"restart, player 0", "attack kind 0"},
		{"000105", "000111", "000130", "000192", "000194", "000203"},
		[](const std::string& out) {
			// The lash meets the snowman before it has thrown since the restart.
			const size_t restart = out.find("level: restart, player 0");
			ASSERT_NE(restart, std::string::npos);
			const size_t lash = out.find("level: snowman 214 hit by attack kind 0", restart);
			EXPECT_LT(lash, out.find("level: snowman 214 throws", restart)) << out.substr(restart);
		},
		{"CSnowMan CSnowManHide", "CWorm CWormStateDead"}, ExpectTheSnowmanWholeAfterTheRestart},
	// ratRun's pulley wheel: the hero hanging from it fires with down and right held, in the hanging
	// pose aimed down and forward, and hangs on after. The aim's table read one place off shows
	// another pose; a wheel that let him go while he fires shows him falling. (The wheel lets its
	// hero go as the run ends, so its drop is not a line it must not write.)
	{"TheWheelAimSampleFiresDownAndForwardHangingFromTheWheel", "ratRun", "rat_wheel_aim.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: wheel 25 carries a hero at (2460, 1270)",
			"level: HUD 0 shows 90% hit points, 9 lives, 980 rounds"},
		{"let go at", "died at"}, {}, {"000640", "000680", "000696", "000720"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"}, ExpectTheGunAimedDownFromTheWheel},
	// The seesaw's angled throw: the hero stands short of the seesaw resting raised on its left, Duzi
	// walks by him over the board, and as Duzi reaches its right end the hero lands on the raised
	// half. The board swings over and throws Duzi off its far end with one whole step of its throw
	// (his distance from the centre over half the board, truncated): at its apex he is a little past
	// where he left and about 500 px up. A throw scaled by the distance untruncated, the spring
	// board's plain bounce or no throw at all puts him elsewhere at that frame.
	{"TheSeesawThrowSampleThrowsDuziOffTheBoardsFarEnd", "planetEscort", "seesaw_throw.txt",
		{"level: 14 entered", "level: duzi 10 lets go of hook 11 at (1400, 752)", "level: plant 16 stunned",
			"level: duzi 10 thrown by seesaw 12 at (2097, 792)"},
		{"bounces off seesaw", "turns into the monster", "died at"}, {"thrown by seesaw"},
		{"001080", "001130", "001140", "001150", "001180", "001230"}, nullptr, {"CSeesaw CSeesawStateSway", "CDuzi CDuziJump"},
		[](const std::string& shots) {
			const std::string record = mwtest::ReadFile(shots + "/frame_001180.txt");
			const std::pair<float, float> duzi = RecordedPlace(record, "CDuzi id=10");
			EXPECT_NEAR(duzi.first, 2131.0f, 5.0f) << record;
			EXPECT_NEAR(duzi.second, 297.0f, 10.0f) << record;
		}},
	// The spider lashed down without the plasma bolt: the hero stands under its thread and jumps and
	// lashes at it every little while. Each lash that reaches it takes 10 of its 30 hit points; the
	// first ends its spitting, the second finds it swinging, where it plays its hurt animation and
	// swings on, and the third brings it down. A spider that a lash kills outright, or one that
	// stops swinging when hurt, shows another state at those frames.
	{"TheThornSpiderSampleLashesTheSpiderDownFromJumps", "thorn_01", "thorn_spider.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: queen 85 hatches 4 swarms"},
		{"died at", "0 plasma shots"}, {}, {"002170", "002195", "002345", "002395", "002420"}, nullptr,
		{"CSpider CSpiderStateMove", "CSpider CSpiderStateAttack", "CSpider CSpiderStateDead"},
		[](const std::string& shots) {
			const auto spider = [&shots](const char* frame) { return ActorLine(shots, frame, "CSpider id="); };
			EXPECT_NE(spider("002170").find(" hp=30 state=CSpiderStateAttack "), std::string::npos) << spider("002170");
			EXPECT_NE(spider("002195").find(" hp=20 state=CSpiderStateMove "), std::string::npos) << spider("002195");
			EXPECT_NE(spider("002345").find(" hp=10 state=CSpiderStateMove anim=3 "), std::string::npos) << spider("002345");
			EXPECT_NE(spider("002395").find(" hp=0 state=CSpiderStateDead "), std::string::npos) << spider("002395");
		}},
	// The spider met under its thread with the plasma bolt kept: the hero's jump into it as it swings
	// down hurts him (its body, not its venom: none is spat), and a bolt that meets it within its
	// hurt time after a lash is shrugged off, where the same bolt a few frames later kills it. A
	// spider whose body does no harm leaves him unhurt at 2398; one that takes every hit falls dead.
	{"TheThornSpiderTouchSampleHurtsAJumpingHeroAndShrugsOffABoltInItsHurtTime", "thorn_01", "thorn_spider_touch.txt",
		{"level: 8 entered", "level: queen 85 hatches 4 swarms", "level: HUD 0 shows 69% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 66% hit points, 10 lives, 0 plasma shots"},
		{"died at", "venom hits player"}, {}, {"002398", "002904", "002934"}, nullptr,
		{"CSpider CSpiderStateMove", "CWorm CWormStateHurt"},
		[](const std::string& shots) {
			const auto spider = [&shots](const char* frame) { return ActorLine(shots, frame, "CSpider id="); };
			const std::string hero = ActorLine(shots, "002398", "CWorm id=0 ");
			EXPECT_NE(hero.find(" state=CWormStateHurt "), std::string::npos) << hero;
			EXPECT_NE(spider("002398").find(" hp=30 state=CSpiderStateMove "), std::string::npos) << spider("002398");
			EXPECT_NE(spider("002904").find(" hp=20 state=CSpiderStateMove anim=3 "), std::string::npos) << spider("002904");
			EXPECT_NE(spider("002934").find(" hp=20 state=CSpiderStateMove "), std::string::npos) << spider("002934");
		}},
	// The spider hit as it spits: the first jumping lash meets it in its second spit before the drop
	// leaves its jaws; it plays its hurt animation there and the series ends, one drop falling of the
	// two. Left with 10 hit points by a later lash, it swings out over the standing hero and spits,
	// and the lash that meets it in its second spit brings it down from the spit itself. A spit that
	// drops on through its hurt shows two drops at 2175; one that a killing hit does not end shows it
	// spitting on at 2711 with no hit points.
	{"TheThornSpiderSpitSampleKillsTheSpiderInTheMiddleOfItsSpit", "thorn_01", "thorn_spider_spit.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: queen 85 hatches 4 swarms"},
		{"died at", "0 plasma shots"}, {}, {"002163", "002175", "002673", "002710", "002711", "002745"}, nullptr,
		{"CSpider CSpiderStateAttack", "CSpider CSpiderStateDead"},
		[](const std::string& shots) {
			const auto spider = [&shots](const char* frame) { return ActorLine(shots, frame, "CSpider id="); };
			EXPECT_NE(spider("002163").find(" hp=20 state=CSpiderStateAttack anim=3 "), std::string::npos) << spider("002163");
			const std::string hurt = mwtest::ReadFile(shots + "/frame_002175.txt");
			int drops = 0;
			for (size_t at = hurt.find("elect_spider_mucus"); at != std::string::npos; at = hurt.find("elect_spider_mucus", at + 1))
				++drops;
			EXPECT_EQ(drops, 1) << hurt;
			EXPECT_NE(spider("002673").find(" hp=10 state=CSpiderStateAttack anim=5 "), std::string::npos) << spider("002673");
			EXPECT_NE(spider("002710").find(" hp=10 state=CSpiderStateAttack anim=5 "), std::string::npos) << spider("002710");
			EXPECT_NE(spider("002711").find(" hp=0 state=CSpiderStateDead "), std::string::npos) << spider("002711");
			EXPECT_NE(spider("002745").find(" active=0 hp=0 "), std::string::npos) << spider("002745");
		}},
	// The spider comes back: the hero walks on past it until it leaves play, and back; it hangs again
	// where it first hung and lowers itself on its thread, and the plasma bolt shot up under it kills
	// it on its way down, where it falls straight from under its anchor. A spider that stays out of
	// play once it has left, or a descent that a killing hit does not end, shows otherwise.
	{"TheThornSpiderBackSampleMeetsTheSpiderAgainAndKillsItOnItsWayDown", "thorn_01", "thorn_spider_back.txt",
		{"level: 8 entered", "level: queen 85 hatches 4 swarms", "level: HUD 0 shows 76% hit points, 10 lives, 0 plasma shots"},
		{"died at"}, {}, {"002260", "002340", "002370", "002430", "002431", "002465"}, nullptr,
		{"CSpider CSpiderStateFall", "CSpider CSpiderStateMove", "CSpider CSpiderStateDead"},
		[](const std::string& shots) {
			const auto spider = [&shots](const char* frame) { return ActorLine(shots, frame, "CSpider id="); };
			EXPECT_NE(spider("002260").find(" active=1 hp=30 "), std::string::npos) << spider("002260");
			EXPECT_NE(spider("002340").find(" active=0 hp=30 "), std::string::npos) << spider("002340");
			EXPECT_NE(spider("002370").find(" x=7700.00 y=1246.80 active=1 hp=30 state=CSpiderStateFall "), std::string::npos)
				<< spider("002370");
			EXPECT_NE(spider("002430").find(" active=1 hp=30 state=CSpiderStateFall "), std::string::npos) << spider("002430");
			EXPECT_NE(spider("002431").find(" x=7700.00 y=1447.06 active=1 hp=0 state=CSpiderStateDead "), std::string::npos)
				<< spider("002431");
		}},
	// The egg-laying cock's round before the launcher hurts it: the hero stands at the switch firing
	// ahead while the cock walks at him, throws its eggs, lays one and takes off; then his lashes
	// send the launcher's balls at it in the air. Its first hit kills it (200 hit points, a ball's
	// 200), and every hit leaves it flying on where it was: a cock that answered a hit in the air
	// with its counter-attack, or one that never laid, shows neither line.
	{"TheCockFlightSampleHurtsTheCockInTheAirAndItFliesOn", "labBoss", "lab_cock_flight.txt",
		{"level: 16 entered", "level: boss trigger 2 wakes actor 31", "level: the hint of actor 31 closes",
			"level: egg cock 31 lays an egg", "level: switch 36 whipped, launcher 35 loads a ball",
			"level: egg cock 31 hit, 0 hit points left", "level: egg cock 31 flies on after its hit"},
		{"died at"}, {"lays an egg"}, {"000830", "000880", "000925", "000955", "001000", "001060"}, nullptr,
		{"CEggCock CEggCockLayState", "CEggCock CEggCockFlyState", "CEggCock CEggCockHurtState",
			"CAttachActor CEggWeaponShotState", "CAttachActor CEggWeaponMissileState"}},
	// The space race on a device turned over while the tutorial picture holds the level: the tilt
	// that takes the hero up the right side of the tunnel on a device held the usual way (as in
	// space_flame.txt) takes him up its left side, since the turned device's axes point the other
	// way. A rocket that steered by the raw tilt would climb the right side.
	{"TheSpaceTurnedSampleSteersTheRocketTheOtherWayOnATurnedDevice", "space_1", "space_turned.txt",
		{"level: 2 entered", "level: the tutorial picture closes"}, {"ends toward level"}, {}, {"000100", "000160"},
		nullptr, {"CFlyWorm CWormStateFlyNormal"},
		[](const std::string& shots) {
			const std::string record = mwtest::ReadFile(shots + "/frame_000160.txt");
			const std::pair<float, float> hero = RecordedPlace(record, "CFlyWorm id=0");
			EXPECT_LT(hero.first, -100.0f) << "on the left of the tunnel\n" << record;
		}},
	// The plasma shot on the idling garbage truck takes its damage and nothing else: no hop (the
	// lash's) and no ricochet (a round's from behind); the hit points it leaves start the stamping.
	// A truck that ignored the plasma would idle on at 100.
	{"TheTruckPlasmaSampleHurtsTheIdlingTruckIntoItsStamping", "scrapTown", "truck_plasma.txt",
		{"level: boss trigger 11 wakes actor 100", "level: HUD 0 shows 84% hit points, 10 lives, 0 plasma shots",
			"level: garbage truck 100 hit by attack kind 2, 80 hit points left", "level: garbage truck 100 stamps, 80 hit points",
			"level: garbage truck 100 drops its trump at x"},
		{"died at", "hops under the lash", "ricochets"}, {"hit by attack kind 2"}, {"001290", "001320", "001350"},
		nullptr, {"CGarbageTruckBoss CGarbageTruckManStamp"}},
	// The kennel dog lashed twice while the hero is unhurt throws nothing; brought down once it has
	// hurt him, it throws all three of its bonuses at once. A dog that threw one at a time, or one
	// for an unhurt hero, leaves other lines.
	{"TheDogBurstSampleThrowsAllThreeBonusesAsTheDogFalls", "scrapTown", "scrap_dog_burst.txt",
		{"level: 1 entered", "level: dog 21 throws 3 hit-point bonuses to its attacker, 0 left",
			"level: HUD 0 shows 100% hit points"},
		{"died at", "throws 1 hit-point bonus", "throws 2 hit-point bonuses"}, {"throws 3"}, {"000350", "000432", "000450"},
		nullptr, {"CDog CDogHopping", "CDog CDogHurt", "CDog CDogToDie"}},
	// A rock tumbles the rocket hero just left of the tunnel's bottom: he tumbles far, as a hero as
	// far right of the bottom does (the near tumble is for a hero close to the bottom).
	{"TheSpaceTumbleSampleTumblesTheHeroFarOnTheLeftOfTheBottom", "space_1", "space_tumble.txt",
		{"level: 2 entered", "level: player 0's rocket tumbles, far from the tunnel's bottom, at 108 degrees"},
		{"tumbles, near"}, {}, {"000060", "000080"}, nullptr, {"CFlyWorm CWormStateFlyCollide"}},
	// The bungee hero shifted within the view: down held takes him 50 px below the point the
	// camera follows (the range's end, where he stays while it is held), up held 200 px above it,
	// and a tap of down a little way back from there. A shift that ignores the keys, overshoots its
	// range or is traced again each time the held key restarts it at the range's end fails here.
	{"TheBungeeLookSampleShiftsTheHeroDownAndUpInTheView", "bungee_01", "bungee_look.txt",
		{"level: 19 entered", "level: bungee player 0 shifts down from offset 50 in round 1",
			"level: bungee player 0 shifts up from offset -50 in round 1",
			"level: bungee player 0 shifts down from offset 200 in round 1"},
		{"try is over", "shifts down from offset -50", "shifts up from offset 200"}, {"shifts up from"},
		{"000090", "000240", "000300"}, nullptr, {},
		[](const std::string& shots) {
			const auto below = [&shots](const char* frame) {
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				return RecordedPlace(record, "CBungeeWorm id=0").second - RecordedPlace(record, "camera").second;
			};
			EXPECT_NEAR(below("000090"), 50.0f, 1.0f);
			EXPECT_NEAR(below("000240"), -200.0f, 1.0f);
			EXPECT_GT(below("000300"), -200.0f);
			EXPECT_LT(below("000300"), -150.0f);
		}},
	// The meteor shower waited out: the hero stays under it past the trigger, shoots some stones
	// down and lashes at others, and once its time has run out and its last stone is gone the
	// emitter is over, dead and put away. A shower that never ends, or ends with stones still
	// falling, fails here. Of the stones that strike him only those he takes are called hits:
	// the first, and the first after his blinking has run out; those that strike him while he
	// blinks or plays his hurt cost him nothing, and the trace says so.
	{"ThePlanetShowerSampleWaitsTheMeteorShowerOut", "planetHazard", "planet_shower.txt",
		{"level: 20 entered", "level: meteor shower 12 starts", "level: meteor shower 12 hits player 0",
			"level: meteor shower 12 loses a stone to a shot",
			"level: meteor shower 12 strikes player 0 while he blinks after a hit (0.70 s left), no damage",
			"level: meteor shower 12 hits player 0", "level: meteor shower 12 strikes player 0 in his hurt state, no damage",
			"level: meteor shower 12 strikes player 0 while he blinks after a hit (1.63 s left), no damage",
			"level: meteor shower 12 is over"},
		{"died at", "ends toward level"}, {"is over"}, {"000500", "000800", "001040"}, nullptr, {},
		[](const std::string& shots) {
			const std::string record = mwtest::ReadFile(shots + "/frame_001040.txt");
			EXPECT_NE(record.find("CMeteor id=12 x=2500.00 y=200.00 active=0 hp=0 "), std::string::npos) << record;
		}},
	// Duzi hit again: rounds while he lies keep him down two seconds from the last of them (at
	// frame 190 he would long be up after the first burst alone), and a lash as he comes down from
	// a hop, before he has landed, sends him up again (at frame 320 he would be landing). Hits that
	// Duzi ignores lying or in the air leave him walking, or landing, at those frames.
	{"TheDuziAgainSampleKeepsDuziDownAndLashesHimUpAgain", "planetEscort", "duzi_again.txt",
		{"level: 14 entered", "level: duzi 10 shot again as he lies, ", "level: duzi 10 lashed again in the air at ("},
		{"turns into the monster", "died at"}, {"lashed again"}, {"000100", "000190", "000320"}, nullptr,
		{"CDuzi CDuziGrovel", "CDuzi CDuziJump"},
		[](const std::string& shots) {
			const auto duzi = [&shots](const char* frame) { return ActorLine(shots, frame, "CDuzi id=10"); };
			EXPECT_NE(duzi("000190").find(" state=CDuziGrovel "), std::string::npos) << duzi("000190");
			const std::string up = duzi("000320");
			EXPECT_NE(up.find(" state=CDuziJump "), std::string::npos) << up;
			EXPECT_LT(RecordedPlace(up, "CDuzi").second, 780.0f) << up;
		}},
	// The falling hero's plasma bolt: taken on the way down and fired, then a press that fires
	// nothing but gives the gun back (the HUD's rounds again), and the gun held after it. A press
	// that fires a round at once, or a bolt the gun does not follow, shows other HUD lines, or the
	// first round within the press's frames rather than the hold's half a second later.
	{"TheSkyPlasmaSampleFiresTheBoltThenGivesTheGunBack", "skyFall", "sky_plasma.txt",
		{"level: 7 entered", "level: bonus 4 taken at (1200, 3200) by player 0",
			"level: HUD 0 shows 100% hit points, 9 lives, 1 plasma shots",
			"level: HUD 0 shows 100% hit points, 9 lives, 0 plasma shots",
			"level: HUD 0 shows 100% hit points, 9 lives, 1000 rounds",
			"level: HUD 0 shows 100% hit points, 9 lives, 999 rounds"},
		{"died at"}, {"0 plasma shots"}, {"000385", "000420", "000460"},
		[](const std::string& out) {
			const auto timeOf = [&out](const std::string& what) {
				const size_t at = out.find(what, out.find("0 plasma shots"));
				const size_t open = out.rfind('[', at);
				return at == std::string::npos || open == std::string::npos ? -1L : std::strtol(out.c_str() + open + 1, nullptr, 10);
			};
			const long given = timeOf("1000 rounds"), fired = timeOf("999 rounds");
			ASSERT_GT(given, 0L) << out;
			EXPECT_GE(fired - given, 400L) << out;
		},
		{"CWorm CZovFallStateShoot"}},
	// ratRun's pulley wheel again: the hero hanging from it fires straight down, then down and back.
	// A straight-down aim read as another pose, or a backward aim that keeps facing forward, shows
	// another animation or an unmirrored flash. (The wheel lets its hero go as the run ends.)
	{"TheWheelDownSampleFiresStraightDownAndDownBackFromTheWheel", "ratRun", "rat_wheel_down.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: wheel 25 carries a hero at (2460, 1270)",
			"level: HUD 0 shows 90% hit points, 9 lives, 980 rounds"},
		{"let go at", "died at"}, {}, {"000640", "000680", "000712", "000750"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"}, ExpectTheGunAimedStraightDownAndBackFromTheWheel},
	// The fire cat after a hero at the lair's left end, where the view stops: its sneak would take it
	// past the view's left edge, so it keeps to the edge and throws itself from there. A cat that
	// left the view sneaks and throws from farther left.
	{"TheFireCatLeftSampleKeepsTheCatAtTheViewsLeftEdge", "fireCatBoss", "fire_cat_left.txt",
		{"level: 5 entered", "level: boss trigger 1 wakes actor 22",
			"level: fire cat 22 throws itself from (500, 986), brought within reach",
			"level: fire cat 22 sneaks toward (0, 1027), held at the view's left edge",
			"level: fire cat 22 throws itself from (0, 1028)"},
		{"died at", "loses a life", "right edge"}, {"held at the view's left edge"}, {"001110", "001443", "001445", "001480"},
		nullptr, {"CFireCat CFireCatSneaking", "CFireCat CFireCatThrowItself"}, ExpectTheLineFireWithinItsSpan},
	// The office worker shot in the middle of his throw: the shot stops the throw with the picture of
	// a thrower hit (1) before the stunned one (2), and he throws again after. A shot that stunned a
	// thrower as it stuns a walker shows the stunned picture at once.
	{"TheOddJobsShotSampleStopsTheWorkersThrowWithItsOwnPicture", "oddJobs", "odd_jobs_shot.txt",
		{"level: 11 entered", "level: refrigerator 300 falls", "level: office worker 302 hit by attack kind 1\n",
			"level: office worker 302 hit by attack kind 1 as he throws"},
		{"died at", "dies at", "attack kind 0"}, {"as he throws"}, {"000725", "000742", "000757", "000812"}, nullptr,
		{"COfficeWork COfficeWorkStateShoot", "COfficeWork COfficeWorkStateHurt"},
		[](const std::string& shots) {
			const auto worker = [&shots](const char* frame) { return ActorLine(shots, frame, "COfficeWork id=302 "); };
			EXPECT_NE(worker("000725").find(" state=COfficeWorkStateShoot anim=4 "), std::string::npos) << worker("000725");
			EXPECT_NE(worker("000742").find(" state=COfficeWorkStateHurt anim=1 "), std::string::npos) << worker("000742");
			EXPECT_NE(worker("000757").find(" state=COfficeWorkStateHurt anim=2 "), std::string::npos) << worker("000757");
			EXPECT_NE(worker("000812").find(" state=COfficeWorkStateInit "), std::string::npos) << worker("000812");
		}},
	// The gun in the fan's stream: after the plasma shot the hero squats and a new press frees the
	// gun, fired straight down (the squatting pose aimed down); back in the stream he holds it on,
	// steering up and then back, and lets go while the stream still carries him. A gun that stays
	// waiting after the last plasma shot, or a stream that never lets him fire, leaves no line of
	// it; a steering that does not answer moves where he stops.
	{"TheFanGunSampleFiresTheGunWhileTheStreamCarriesTheHero", "electWorks", "electric_fan_gun.txt",
		{"level: 15 entered", "level: checkpoint 1 reached by player 0", "level: HUD 0 shows 90% hit points, 10 lives, 0 plasma shots",
			"level: HUD 0 shows 90% hit points, 10 lives, 1245 rounds",
			"level: player 0 fires the gun in the fan's stream at (3012, 1340)",
			"level: player 0 stops firing in the fan's stream at (2982, 1266)"},
		{"fan 64 switched off", "died at"}, {"fires the gun in the fan's stream"}, {"000438", "000504", "000530"}, nullptr,
		{"CWorm CWormStateSquat", "CWorm CWormStateBlownShoot"},
		[](const std::string& shots) {
			const std::string hero = HeroLine(shots, "000438");
			EXPECT_NE(hero.find("x=3354.14 y=1384.00 active=1 hp=900 state=CWormStateShoot anim=33 "), std::string::npos) << hero;
		}},
	// The hero course's hanging line: caught on it, the hero goes back along it hand over hand (the
	// moving pose, his x falling), looks up, fires three rounds hanging and hangs on, and a jump lets
	// go of it: he drops to the ground below. A left key the line does not answer, a shot that
	// drops him, or a jump the line ignores lets him go elsewhere or not at all.
	{"TheHangSampleGoesBackAlongTheLineLooksUpFiresAndLetsGo", "heroCourse", "hero_hang.txt",
		{"level: 6 entered", "level: HUD 0 shows 100% hit points, 9 lives, 996 rounds",
			"level: player 0 lets go of the hanging line at (1424, 1100)", "level: bonus 1 taken at (1400, 1140) by player 0"},
		{"died at"}, {"lets go of the hanging line"}, {"000216", "000262", "000276", "000340"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const auto hero = [&shots](const char* frame) { return HeroLine(shots, frame); };
			EXPECT_NE(hero("000216").find("state=CWormStateHang anim=54 "), std::string::npos) << hero("000216");
			EXPECT_NE(hero("000262").find("state=CWormStateHang anim=55 "), std::string::npos) << hero("000262");
			EXPECT_NE(hero("000276").find("x=1423.76 y=1100.12 active=1 hp=1000 state=CWormStateShoot anim=48 "), std::string::npos)
				<< hero("000276");
			EXPECT_NE(hero("000340").find("state=CWormStateWait "), std::string::npos) << hero("000340");
		}},
	// The thorn level before the maggot dies: a jumping lash up knocks a swarm of the hive out of
	// the air; the hero runs under the maggot unharmed to the wall that closes its arena, which holds
	// him short of it (its box starts 30 px left of x 4600); back within 200 px of the maggot the
	// plasma bolt hits it, and the hit counts without a wince or a volley. A swarm a lash passes
	// through, a wall without its box, or a maggot that winces at any range shows otherwise.
	{"TheThornWallSampleLashesASwarmMeetsTheWallAndShootsTheMaggotFromClose", "thorn_01", "thorn_wall.txt",
		{"level: 8 entered", "level: a swarm hit by attack kind 0 at", "level: the hint of actor 44 closes",
			"level: maggot 44 hit by attack kind 2, 170 hit points left"},
		{"died at", "maggot 44 spits", "HUD 0 shows 9"}, {"a swarm hit by"}, {"000330", "000340", "000870", "000950"},
		nullptr, {"CSwarm CSwarmStateDead", "CMaggot CMaggotStateIdle"},
		[](const std::string& shots) {
			const std::string hero = HeroLine(shots, "000870");
			EXPECT_NE(hero.find(" x=4542.00 y=1684.00 "), std::string::npos) << hero;
			const std::string wall = ActorLine(shots, "000870", "CLucencyWall id=45");
			EXPECT_NE(wall.find(" active=1 "), std::string::npos) << wall;
			const std::string maggot = ActorLine(shots, "000950", "CMaggot id=44");
			EXPECT_NE(maggot.find(" hp=170 state=CMaggotStateIdle "), std::string::npos) << maggot;
			EXPECT_LT(RecordedPlace(mwtest::ReadFile(shots + "/frame_000950.txt"), "CWorm id=0").first - 3900.0f, 200.0f);
		}},
	// The thorn queen hit by the plasma bolt as she prepares to hatch: she winces instead, and wakes
	// again later. With the hero past her on her right she hatches her four swarms on her right
	// side: at x 6300 they start to the right of her, where with him on her left (thorn_far.txt)
	// they start at about 6280. A queen that ignores a hit while preparing, or hatches on one side
	// only, shows otherwise.
	{"TheThornQueenSideSampleHurtsTheQueenAsSheGetsReadyAndSeesHerHatchOnHerRight", "thorn_01", "thorn_queen_side.txt",
		{"level: 8 entered", "level: queen 85 wakes with 300 hit points", "level: queen 85 hit, 270 hit points left",
			"level: queen 85 wakes with 270 hit points", "level: queen 85 hatches 4 swarms"},
		{"died at"}, {"hatches"}, {"001680", "002375"}, nullptr,
		{"CQueen CQueenStatePrepare", "CQueen CQueenStateHurt", "CQueen CQueenStateHatch"},
		[](const std::string& shots) {
			const std::string queen = ActorLine(shots, "001680", "CQueen id=85");
			EXPECT_NE(queen.find(" hp=270 state=CQueenStateHurt "), std::string::npos) << queen;
			const std::string record = mwtest::ReadFile(shots + "/frame_002375.txt");
			EXPECT_GT(RecordedPlace(record, "CWorm id=0").first, 6300.0f) << record;
			int swarms = 0;
			for (size_t at = record.find("CSwarm id="); at != std::string::npos; at = record.find("CSwarm id=", at + 1))
			{
				const std::string line = record.substr(at, record.find('\n', at) - at);
				if (line.find(" active=1 ") == std::string::npos)
					continue;
				++swarms;
				EXPECT_GT(RecordedPlace(line, "CSwarm id=").first, 6300.0f) << line;
			}
			EXPECT_EQ(swarms, 4) << record;
		}},
	// The thorn queen hatching while one of her swarms still flies: of the four she hatched three
	// have stung the hero and died, and her next hatch brings back those three alone, beside the
	// fourth. A queen that hatches only with her whole brood gone never hatches here; one that
	// brings back a swarm still flying hatches four.
	{"TheThornQueenSwarmsSampleHatchesOnlyTheSwarmsThatAreGone", "thorn_01", "thorn_queen_swarms.txt",
		{"level: 8 entered", "level: queen 85 hatches 4 swarms", "level: HUD 0 shows 89% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 79% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 69% hit points, 10 lives, 1 plasma shots", "level: queen 85 hatches 3 swarms"},
		{"died at", "queen 85 hit", "a swarm hit by"}, {"hatches 3 swarms"}, {"002560", "002570"}, nullptr,
		{"CQueen CQueenStateHatch"},
		[](const std::string& shots) {
			const std::string hatching = ActorLine(shots, "002560", "CQueen id=85");
			EXPECT_NE(hatching.find(" state=CQueenStateHatch "), std::string::npos) << hatching;
			EXPECT_EQ(SwarmsRecorded(shots, "002560", " active=1 "), 1);
			EXPECT_EQ(SwarmsRecorded(shots, "002570", " active=1 "), 4);
		}},
	// The thorn queen hit by the plasma bolt while she hatches: the hit ends her hatch in her hurt,
	// and her four swarms stay unhatched. A queen that finishes her hatch whatever hits her says
	// she hatches.
	{"TheThornQueenHatchHitSampleHurtsTheQueenInTheMiddleOfHerHatch", "thorn_01", "thorn_queen_hatch_hit.txt",
		{"level: 8 entered", "level: queen 85 wakes with 300 hit points", "level: queen 85 hit, 270 hit points left"},
		{"died at", "hatches"}, {"queen 85 hit"}, {"001768", "001772"}, nullptr,
		{"CQueen CQueenStateHatch", "CQueen CQueenStateHurt"},
		[](const std::string& shots) {
			const std::string hatching = ActorLine(shots, "001768", "CQueen id=85");
			EXPECT_NE(hatching.find(" hp=300 state=CQueenStateHatch "), std::string::npos) << hatching;
			const std::string hurt = ActorLine(shots, "001772", "CQueen id=85");
			EXPECT_NE(hurt.find(" hp=270 state=CQueenStateHurt "), std::string::npos) << hurt;
		}},
	// The duel raven's hooks met by the whip and by the gun's rounds: each turns back the way it
	// came, away from the hero on its right, and falls away; neither hurts him. A lash or a shot
	// that left the hook's course alone would send it on to the right (and the lashed one into him,
	// a hurt to 99% hit points) before the run ends.
	{"TheDuelWhipSampleKnocksAHookBackWithTheLashAndShootsTheNextAway", "zazuded", "duel_whip.txt",
		{"level: 0 entered", "level: checkpoint 1 reached by player 0 at (1200, 1200)",
			"level: raven boss 200's hook 1 knocked back by the whip, flying left", "level: raven boss 200's hook 1 turns back up at the floor",
			"level: raven boss 200's hook 2 shot away by the gun, flying left", "level: raven boss 200's hook 2 turns back up at the floor"},
		{"died at", "level: HUD 0 shows 99% hit points", "flying right"}, {"knocked back by the whip", "shot away by the gun"},
		{"000276", "000290", "000312"}, nullptr, {"CWorm CWormStateWhip", "CWorm CWormStateShoot"}},
	// The bungee hero turned left kicks in every place of round 1: in the air (into the left wall),
	// at the bottom, where the kick ends before he rises, and at the top, where its end drops him at
	// once. Up held in the stretch stops him at y 8764, short of the 8800 the rope runs out at; down
	// held as he slows near the top turns him at y 391, below the top line at 350. Down and up at
	// the bottom shift nothing: each shift is traced once.
	{"TheBungeeKicksSampleKicksLeftInTheAirAtTheBottomAndAtTheTop", "bungee_01", "bungee_kicks.txt",
		{"level: 19 entered", "level: bungee player 0 kicks left in the air at (790,",
			"level: bungee player 0 hits the left wall in round 1, rope worn 1 of 9",
			"level: bungee player 0 shifts up from offset 50 in round 1",
			"level: bungee player 0 stops at the rope's end at y 8764 in round 1",
			"level: bungee player 0 kicks left at the bottom at (715, 8764) in round 1",
			"level: bungee player 0's kick ends at the bottom at (632, 8764) in round 1",
			"level: bungee player 0 shifts down from offset 117 in round 1",
			"level: bungee player 0 turns at the top at y 391 in round 1",
			"level: bungee player 0 kicks left at the top at (632, 395) in round 1",
			"level: bungee player 0's kick ends at the top at (549,"},
		{"died at", "kicks right", "rope is bitten"}, {"shifts up", "shifts down", "kicks left at the bottom"},
		{"000110", "000303", "000325", "000576", "000590"}, nullptr, {"CBungeeWorm CWormStateBungee"}},
	// The rival kicked into the left wall: the hero slips past it above and kicks it left from its
	// right, three times, until it hits the left wall, whose hit wears its rope and throws it back
	// toward the middle. A rival that takes no hit from the left wall, or one kept off it, shows
	// otherwise.
	{"TheBungeeLeftWallSampleKicksTheRivalIntoTheLeftWall", "bungee_01", "bungee_left_wall.txt",
		{"level: 19 entered", "level: bungee player 0 kicks left in the air at (1290, 5274) in round 1",
			"level: bungee player 0 kicks left in the air at (831, 7943) in round 1",
			"level: bungee rival 200 hits the left wall in round 1, 90 hit points left"},
		{"died at", "right wall", "kicks right"}, {"hits the left wall"}, {"000240", "000262", "000278"}, nullptr,
		{"CZovo CZovoStateBungee"},
		[](const std::string& shots) {
			const std::string kicked = ActorLine(shots, "000240", "CZovo id=200");
			EXPECT_NE(kicked.find(" hp=100 "), std::string::npos) << kicked;
			const std::string wall = ActorLine(shots, "000262", "CZovo id=200");
			EXPECT_NE(wall.find(" x=411.22 "), std::string::npos) << wall;
			EXPECT_NE(wall.find(" hp=90 state=CZovoStateBungee anim=12 "), std::string::npos) << wall;
			const std::string back = ActorLine(shots, "000278", "CZovo id=200");
			EXPECT_NE(back.find(" x=558.47 "), std::string::npos) << back;
		}},
	// Duzi lashed into the gap while the hero runs on over it: the monster rises at x 1058 and flies
	// right after him, catches him past the gap at x 1458 and carries him back left to the first
	// back position, where it spits him out high above. A monster that flies only left never
	// reaches him.
	{"TheDuziAheadSampleSendsTheMonsterRightAfterTheHeroPastTheGap", "planetEscort", "duzi_ahead.txt",
		{"level: 14 entered", "level: duzi 10 turns into the monster at (1058, 908)",
			"level: duzi 10 carries the caught heroes back toward x 800 from (1458, 762)",
			"level: HUD 0 shows 99% hit points", "level: duzi 10 spits the heroes out at (818, 195)"},
		{"died at"}, {"turns into the monster", "spits the heroes out"}, {"000300", "000400", "000430", "000600"},
		nullptr, {"CDuzi CDuziChange", "CDuzi CDuziGrab"}},
	// Duzi meets the plant alone: the hero dies in the gap and stays at the start after the restart,
	// so the plant (not yet woken: the hero never came near it) wakes for Duzi coming near, and
	// swallows him. The monster flies back to the hero at the start, catches him at x 220, left of
	// every back position, and carries him right to the first, x 800. A plant that wakes only for
	// the hero lets Duzi walk through it.
	{"ThePlanetAloneSampleWakesThePlantForDuziAndCarriesTheHeroRight", "planetEscort", "planet_alone.txt",
		{"level: 14 entered", "level: player 0 died at (1143, 1088) with 9 lives",
			"level: restart, player 0 at (200, 800) with 8 lives", "level: duzi 10 lets go of hook 11 at (1400, 752)",
			"level: plant 16 swallows the companion", "level: duzi 10 turns into the monster at (1700, 750)",
			"level: plant 16 is a husk",
			"level: duzi 10 carries the caught heroes back toward x 800 from (220, 770)",
			"level: duzi 10 spits the heroes out at (780, 197)"},
		{"plant 16 snaps", "plant 16 stunned", "goes through the door"}, {"died at", "swallows the companion"},
		{"000120", "001100", "001140", "001300", "001360", "001530"}, nullptr,
		{"CPlant CPlantStateBind", "CDuzi CDuziBind", "CDuzi CDuziChange", "CDuzi CDuziGrab"}},
	// The seesaw under the hero: his landing on its left half tips it left, his run over the centre
	// tips it right, and back over the centre before that swing ends, left again, turned back in
	// its swing; then right once more. Each swing, from rest or turned back, bounces back once from
	// the end it reaches. A board that ignores him until a swing ends, or a turned back swing that
	// does not bounce, shows otherwise.
	{"TheSeesawSwaySampleTurnsTheBoardBackInItsSwingBothWays", "planetEscort", "seesaw_sway.txt",
		{"level: 14 entered", "level: plant 16 stunned", "level: seesaw 12 tips to the left under the hero at 1950",
			"level: seesaw 12 bounces back from its left end", "level: seesaw 12 tips to the right under the hero at 2008",
			"level: seesaw 12 tips to the left under the hero at 1992, turned back in its swing",
			"level: seesaw 12 bounces back from its left end",
			"level: seesaw 12 tips to the right under the hero at 2001, turned back in its swing",
			"level: seesaw 12 bounces back from its right end"},
		{"died at", "thrown by seesaw"}, {}, {"001010", "001026", "001036", "001046"}, nullptr,
		{"CSeesaw CSeesawStateSway"}},
	// The floating hero with up held rises to the top of the view, whose camera stops at the level's
	// top, and is held on its top edge there. Without the hold he would float on out of the view.
	{"TheSkyTopSampleHoldsTheFloatingHeroOnTheViewsTopEdge", "skyFall", "sky_top.txt", {"level: 7 entered"},
		{"died at"}, {}, {"000100", "000125"}, nullptr, {"CWorm CZovFallStateFly"},
		ExpectTheFloatingHeroHeldAtTheViewTop},
	// The floating hero's gun held until it runs dry: it fires faster than the slow refill brings
	// rounds back, so with shoot still held he falls back to his plain float, and a round the
	// refill brings back is fired alone. A gun that fires on with no rounds, or one that waits for
	// a new press once it is dry, shows otherwise.
	{"TheSkyGunDrySampleFiresTheFloatingHerosGunUntilItRunsDry", "skyFall", "sky_gun_dry.txt",
		{"level: 7 entered", "level: HUD 0 shows 100% hit points, 9 lives, 1000 rounds",
			"level: HUD 0 shows 100% hit points, 9 lives, 100 rounds"},
		{"died at", ", 99 rounds", "plasma shots"}, {", 100 rounds"}, {"001830", "001850", "001860"}, nullptr,
		{"CWorm CZovFallStateShoot"},
		[](const std::string& shots) {
			const char* const expected[][2] = {{"001830", " state=CZovFallStateShoot anim=99 "},
				{"001850", " state=CZovFallStateShoot anim=98 "}, {"001860", " state=CZovFallStateShoot anim=99 "}};
			for (const auto& shot : expected)
			{
				const std::string hero = HeroLine(shots, shot[0]);
				EXPECT_NE(hero.find(shot[1]), std::string::npos) << shot[0] << ": " << hero;
			}
		}},
	// The floating hero's gun taken back and held while his plasma bolt still flies: the gun stays
	// silent under the bolt (no round leaves the HUD's 1000), and shoot let go before the bolt is
	// gone keeps him in his firing pose until it is. A shooting state that drops the pose at the
	// release, while the bolt is still drawn, shows the plain float a frame too early.
	{"TheSkyPlasmaReleaseSampleKeepsTheFiringPoseWhileTheBoltFlies", "skyFall", "sky_plasma_release.txt",
		{"level: 7 entered", "level: HUD 0 shows 100% hit points, 9 lives, 1 plasma shots",
			"level: HUD 0 shows 100% hit points, 9 lives, 0 plasma shots",
			"level: HUD 0 shows 100% hit points, 9 lives, 1000 rounds"},
		{"died at", "999 rounds"}, {"0 plasma shots"}, {"000397", "000402", "000410"}, nullptr, {"CWorm CZovFallStateShoot"},
		[](const std::string& shots) {
			const SHeroAndBolt expected[] = {{"000397", " state=CZovFallStateShoot anim=99 ", true},
				{"000402", " state=CZovFallStateShoot anim=99 ", true}, {"000410", " state=CZovFallStateShoot anim=98 ", false}};
			ExpectTheHeroAndBoltAt(shots, expected);
		}},
	// The falling level's treasure box lashed by the floating hero: five bonuses, then a green organ
	// worm let out, which his lash bursts as it lunges at him (he keeps all his hit points). A
	// floating lash that strikes only the box, not the actors, lets the worm reach him.
	{"TheSkyTreasureSampleEmptiesTheBoxAndLashesTheWormItLetsOut", "skyFall", "sky_treasure.txt",
		{"level: 7 entered", "level: treasure box 2 gives bonus", "level: treasure box 2 gives bonus",
			"level: treasure box 2 gives bonus", "level: treasure box 2 gives bonus", "level: treasure box 2 gives bonus",
			"level: treasure box 2 is empty and lets out an enemy"},
		{"died at", "90% hit points"}, {"is empty and lets out an enemy"}, {"000410", "000486", "000496"}, nullptr,
		{"CWorm CZovFallStateWhip", "CGreenOrganWorm CGreenOrganWormStateOrganAttack", "CGreenOrganWorm CGreenOrganWormStateDead"},
		[](const std::string& shots) {
			const std::string lunge = ActorLine(shots, "000486", "CGreenOrganWorm");
			EXPECT_NE(lunge.find(" state=CGreenOrganWormStateOrganAttack "), std::string::npos) << lunge;
			const std::string burst = ActorLine(shots, "000496", "CGreenOrganWorm");
			EXPECT_NE(burst.find(" state=CGreenOrganWormStateDead "), std::string::npos) << burst;
			const std::string hero = HeroLine(shots, "000496");
			EXPECT_NE(hero.find(" state=CZovFallStateWhip "), std::string::npos) << hero;
		}},
	// The same worm left alone: it lunges at the floating hero below it and bites him, a tenth of
	// his hit points, and he floats on in his hurt picture. A floating hero no actor can hurt keeps
	// all his hit points and his plain float.
	{"TheSkyOrganBiteSampleLetsTheWormFromTheBoxBiteTheFloatingHero", "skyFall", "sky_organ_bite.txt",
		{"level: 7 entered", "level: treasure box 2 is empty and lets out an enemy",
			"level: HUD 0 shows 90% hit points, 9 lives, 1000 rounds"},
		{"died at", "80% hit points"}, {"is empty and lets out an enemy", "90% hit points"}, {"000486", "000500"}, nullptr,
		{"CWorm CZovFallStateFly", "CGreenOrganWorm CGreenOrganWormStateOrganAttack"},
		[](const std::string& shots) {
			const std::string before = HeroLine(shots, "000486");
			EXPECT_NE(before.find(" hp=1000 state=CZovFallStateFly anim=98 "), std::string::npos) << before;
			const std::string bitten = HeroLine(shots, "000500");
			EXPECT_NE(bitten.find(" hp=900 state=CZovFallStateFly anim=95 "), std::string::npos) << bitten;
		}},
	// The worm goes on biting the floating hero: hurt, he recovers and floats plainly again; a jump
	// let go while he is hurt flickers into the spin until the next bite; a step in the knock-back
	// drifts on and dies away; bitten as he fires, he winces gun in hand and recovers firing. A
	// hurt picture that never ends, or a knock-back that never wears off, leaves him hurt.
	{"TheSkyBiteRecoverSampleLetsTheFloatingHeroRecoverFromEachBite", "skyFall", "sky_bite_recover.txt",
		{"level: 7 entered", "level: treasure box 2 is empty and lets out an enemy",
			"level: HUD 0 shows 90% hit points, 9 lives, 1000 rounds", "level: HUD 0 shows 80% hit points, 9 lives, 1000 rounds",
			"level: HUD 0 shows 70% hit points, 9 lives, 861 rounds"},
		{"died at", "60% hit points"}, {"is empty and lets out an enemy", "90% hit points"},
		{"000496", "000510", "000580", "000636", "000670", "000706", "000736", "000952", "001092"}, nullptr,
		{"CWorm CZovFallStateFly", "CWorm CZovFallStateShoot", "CGreenOrganWorm CGreenOrganWormStateOrganAttack"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> pictures[] = {
				{"000496", " hp=900 state=CZovFallStateFly anim=95 "},     // bitten
				{"000510", " hp=900 state=CZovFallStateFly anim=67 "},     // the jump let go: the spin
				{"000580", " hp=900 state=CZovFallStateFly anim=94 "},     // recovering
				{"000636", " hp=900 state=CZovFallStateFly anim=98 "},     // floating
				{"000706", " hp=800 state=CZovFallStateShoot anim=96 "},   // recovering, firing
				{"000736", " hp=800 state=CZovFallStateShoot anim=99 "},   // floating, firing
				{"000952", " hp=700 state=CZovFallStateShoot anim=97 "},   // bitten as he fires
				{"001092", " hp=700 state=CZovFallStateFly anim=98 "},     // floating again
			};
			ExpectTheHeroAt(shots, pictures);
			// The step taken in the knock-back carries him on past where he let go, and dies away.
			const std::string drifting = HeroLine(shots, "000670");
			EXPECT_NE(drifting.find(" x=1580.17 "), std::string::npos) << drifting;
			const std::string stopped = HeroLine(shots, "000706");
			EXPECT_NE(stopped.find(" x=1608.11 "), std::string::npos) << stopped;
		}},
	// The Hercules's guard runs out: lashed once, it stands on guard, and with no blow to renew it
	// the guard ends by itself and it walks its round again, toward the hero who stepped back. A
	// guard that never wears off leaves it standing still in its guard picture.
	{"TheHerculesGuardSampleLowersItsGuardOnceNoBlowRenewsIt", "oddJobs", "hercules_guard.txt",
		{"level: 11 entered", "level: HUD 0 shows 79% hit points", "level: Hercules 304 lowers its guard"},
		{"died at", "0 plasma shots"}, {"lowers its guard"}, {"000720", "000845", "000975"}, nullptr,
		{"CHercules CHerculesStatePunch", "CHercules CHerculesStateDefend"},
		[](const std::string& shots) {
			const std::string guard = ActorLine(shots, "000845", "CHercules id=304");
			EXPECT_NE(guard.find(" state=CHerculesStateDefend "), std::string::npos) << guard;
			const std::string walk = ActorLine(shots, "000975", "CHercules id=304");
			EXPECT_NE(walk.find(" hp=500 state=CHerculesStatePatrol anim=1 "), std::string::npos) << walk;
		}},
	// The pillar hurt by the hero's own weapons: each hit takes off its damage, and its picture
	// follows its hit points by steps: the second lash shows the next one, the gun's two rounds
	// after it leave that one. A pillar that ignores the hero's blows, or shows a picture its hit
	// points do not call for, shows otherwise.
	{"TheFireCatPillarSampleWearsThePillarDownWithTheWhipAndTheGun", "fireCatBoss", "fire_cat_pillar.txt",
		{"level: 5 entered", "level: pillar 20 hit by attack kind 0, 30 hit points left",
			"level: pillar 20 hit by attack kind 0, 20 hit points left", "level: pillar 20 hit by attack kind 1, 18 hit points left",
			"level: pillar 20 hit by attack kind 1, 16 hit points left"},
		{"died at", "pillar 20 destroyed"}, {}, {"000090", "000150", "000220"}, nullptr, {},
		[](const std::string& shots) {
			const char* const expected[][2] = {{"000090", " hp=30 state=CActorInitState anim=0 "},
				{"000150", " hp=20 state=CActorInitState anim=1 "}, {"000220", " hp=16 state=CActorInitState anim=1 "}};
			for (const auto& shot : expected)
			{
				const std::string pillar = ActorLine(shots, shot[0], "CFireCatPillar id=20");
				EXPECT_NE(pillar.find(shot[1]), std::string::npos) << shot[0] << ": " << pillar;
			}
		}},
	// The office worker turns back to a hero close behind him: walking off from the end of his
	// round with the hero following, he turns round (a step back toward him) and throws at once. A
	// worker that walks on with the hero at his back shows no turn and throws no money.
	{"TheOddJobsBackSampleTurnsTheWorkerRoundToTheHeroBehindHim", "oddJobs", "odd_jobs_back.txt",
		{"level: 11 entered", "level: office worker 302 turns back to the hero behind him on his left", "level: HUD 0 shows 9"},
		{"died at", "office worker 302 hit"}, {"turns back to the hero"}, {"000360", "000395", "000410", "000425"}, nullptr,
		{"COfficeWork COfficeWorkStateShoot", "CWorm CWormStateHurt"},
		[](const std::string& shots) {
			const std::string away = ActorLine(shots, "000395", "COfficeWork id=302");
			EXPECT_NE(away.find(" x=1999.90 "), std::string::npos) << away;
			const std::string back = ActorLine(shots, "000410", "COfficeWork id=302");
			EXPECT_NE(back.find(" x=1994.80 "), std::string::npos) << back;
			EXPECT_NE(back.find(" state=COfficeWorkStateShoot "), std::string::npos) << back;
		}},
	// The office worker's daze played to its end: lashed as he walks by, he staggers through the
	// whole daze, hops once more near its end (its sound starts as the tenth picture shows), and
	// only then throws again; a lash into that throw does not stop it. A daze cut short, one
	// without its hop, or a throw a lash breaks off shows otherwise.
	{"TheOddJobsDazeSampleLetsTheLashedWorkerStaggerThroughHisDaze", "oddJobs", "odd_jobs_daze.txt",
		{"level: 11 entered", "level: HUD 0 shows 9", "level: office worker 302 hit by attack kind 0",
			"level: office worker 302 throws on through a lash", "level: HUD 0 shows 89% hit points"},
		{"died at", "office worker 302 dies", "attack kind 1", "attack kind 2"}, {"office worker 302 hit"},
		{"000440", "000482", "000503", "000520"}, nullptr, {"COfficeWork COfficeWorkStateHurt", "COfficeWork COfficeWorkStateShoot"},
		[](const std::string& shots) {
			const std::string dazed = ActorLine(shots, "000440", "COfficeWork id=302");
			EXPECT_NE(dazed.find(" state=COfficeWorkStateHurt anim=3 "), std::string::npos) << dazed;
			const std::string hop = ActorLine(shots, "000482", "COfficeWork id=302");
			EXPECT_NE(hop.find(" state=COfficeWorkStateHurt anim=3 frame=10"), std::string::npos) << hop;
			const std::string record = mwtest::ReadFile(shots + "/frame_000482.txt");
			EXPECT_NE(record.find(" name=SFX/WORMHOP "), std::string::npos) << record;
			const std::string after = ActorLine(shots, "000520", "COfficeWork id=302");
			EXPECT_NE(after.find(" state=COfficeWorkStateShoot "), std::string::npos) << after;
		}},
	// inferno_1's lava smoke drifts right more slowly than the hero runs: running right he leaves
	// it behind on the left, and running back he leaves it behind on the right, where each cloud
	// goes once it is past the band beyond the view's edge. A cloud that never leaves on the right
	// would stay running, off screen, for as long as he heads left.
	{"TheInfernoSmokeSampleLeavesTheSmokeBehindOnBothSides", "inferno_1", "inferno_smoke_back.txt",
		{"level: 3 entered", "level: a floating cloud leaves the view on the left at",
			"level: a floating cloud leaves the view on the right at"},
		{"died at"}, {}, {"000200", "000440", "000480"}, nullptr},
	// The laboratory's belt switch struck again: the first lash sets the belt running, a lash while
	// the switch still swings is lost, and the next one strikes it again while the belt runs on. A
	// switch that took every blow, or a belt started anew, shows otherwise.
	{"TheLabBeltSwitchSampleStrikesTheSwitchAgainWhileTheBeltRuns", "lab_01", "lab_belt_switch.txt",
		{"level: 9 entered", "level: switch 19 struck, belt 14 runs", "level: switch 19 hit as it still swings, nothing happens",
			"level: switch 19 struck, belt 14 runs on"},
		{"died at"}, {"belt 14 runs on", "nothing happens"}, {"000476", "000500", "000580"},
		[](const std::string& out) {
			EXPECT_EQ(CountOf(out, "level: switch 19 struck"), 2u) << "the lash as the switch swings is lost";
		}},
	// The electric works' gold fish tank broken by the plasma shot from afar, before the hero ever
	// touches it: a tank that took only rounds and touches would stand, and the level go on.
	{"TheTankPlasmaSampleBreaksTheFishTankWithThePlasmaShot", "electWorks", "elect_tank_plasma.txt",
		{"level: 15 entered", "level: capacitor 65 set off", "level: HUD 0 shows 90% hit points, 10 lives, 0 plasma shots",
			"level: fish tank 68 broken by attack kind 2", "level: ends toward level 16 (won"},
		{"died at", "broken by a hero's touch"}, {"fish tank 68 broken"}, {"000652", "000670", "000700"}, nullptr},
	// The usb snake's small snake sent right: dropped with the hero on its right, it crawls right
	// to him. A small snake that always crawled left would leave him be and crawl off.
	{"TheUsbSnakeRightSampleSendsTheSmallSnakeRightToTheHero", "usbSnake", "usb_snake_right.txt",
		{"level: 18 entered", "level: usb snake's small snake crawls left toward player 0",
			"level: usb snake's small snake crawls right toward player 0", "level: HUD 0 shows 99% hit points",
			"level: usb snake's small snake crawls right toward player 0"},
		{"died at", "usb snake hit", "crawled too far"}, {}, {"000220", "000340", "000470"}, nullptr,
		{"CAttachActor CUsbSnakeMove", "CAttachActor CUsbSnakeWrap", "CAttachActor CUsbSnakeLeave"}},
	// The pump monkey lashed again as it laughs: the second lash changes nothing, and it floats
	// away as after one. A monkey that laughed anew would start its laugh again and float later.
	{"TheLabPumpSampleLashesThePumpMonkeyAgainAsItLaughs", "labBoss", "lab_pump.txt",
		{"level: 16 entered", "level: pump monkey 32 hit, laughs and stops its machine",
			"level: pump monkey 32 hit once it has stopped working, takes no notice"},
		{"died at"}, {"laughs and stops its machine"}, {"000100", "000112", "000150"}, nullptr, {},
		[](const std::string& shots) {
			const std::string monkey = ActorLine(shots, "000150", "CPumpMonkey id=32");
			EXPECT_NE(monkey.find(" anim=2 "), std::string::npos) << "it floats away on time: " << monkey;
		}},
	// The ridden rat's bite pressed again: a press while the bite shows its first frames is not
	// taken, a later one starts the bite anew. A rat that restarts on every press, or never again
	// until the bite has ended, traces otherwise.
	{"TheRatBiteSampleRestartsTheBiteOnlyPastItsFirstFrames", "ratRun", "rat_bite.txt",
		{"level: 13 entered", "level: rat 32 carries a hero at (", "level: rat 32 bites\n",
			"level: rat 32's bite has just started, the key is not taken", "level: rat 32 bites again, its bite started anew"},
		{"died at"}, {"bites again", "not taken"}, {"001197", "001231", "001247"}, nullptr},
	// ratRun's blue door leaving play before it opens: back in play it keeps the closed height it
	// took the first time (1500) and still sinks when the hero reaches its switch. A door that takes
	// its closed height anew, or never comes back, traces otherwise.
	{"TheRatDoorBackSampleBringsTheClosedDoorBackIntoPlay", "ratRun", "rat_door_back.txt",
		{"level: 13 entered", "level: wheel 25 drops its hero at (33", "level: blue door 31 back in play, closed at (4000, 1500)",
			"level: boss trigger 3 wakes actor 31", "level: blue door 31 has sunk"},
		{"died at"}, {"back in play", "has sunk"}, {"000900", "001045", "001100"}, nullptr},
	// The thorn level's centipede killed: the plasma bolt into its lunge takes all its 40 hit
	// points at once; its blood bursts out onto the hero beside it, it plays its death and, its
	// blood settled, leaves play for good (inactive, never woken again as the hero walks on). Past
	// it, a hero stepping under the spider's thread as it spits is hit by the falling venom. A
	// centipede the bolt only hurts, one that wakes again once dead, or venom that passes through
	// the hero shows otherwise.
	{"TheThornCentipedeSampleKillsTheCentipedeWithTheBoltAndStepsIntoTheVenom", "thorn_01", "thorn_centipede.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: queen 85 hatches 4 swarms",
			"level: HUD 0 shows 80% hit points, 10 lives, 0 plasma shots", "level: centipede 41 dies",
			"level: centipede 41's blood hits player 0 at (", "level: HUD 0 shows 79% hit points, 10 lives, 0 plasma shots",
			"level: venom hits player 0 at ("},
		{"died at", "attack kind 2"}, {"centipede 41 dies", "venom hits"}, {"002016", "002040", "002250"}, nullptr,
		{"CCentipede CCentipedeStateAttack", "CCentipede CCentipedeStateHurt", "CVenom CVenomStateDead"},
		[](const std::string& shots) {
			const std::string dying = ActorLine(shots, "002040", "CCentipede id=41");
			EXPECT_NE(dying.find(" active=1 hp=0 state=CCentipedeStateHurt anim=6 "), std::string::npos) << dying;
			const std::string gone = ActorLine(shots, "002250", "CCentipede id=41");
			EXPECT_NE(gone.find(" active=0 hp=0 "), std::string::npos) << gone;
			const std::string hero = HeroLine(shots, "002250");
			EXPECT_NE(hero.find(" state=CWormStateHurt "), std::string::npos) << hero;
		}},
	// The maggot's platform chain left to run past its first minute: it speeds up at twenty and at
	// forty seconds, and the platforms come back in its later patterns, a return a second at its top
	// speed: from forty seconds two with thorns after three plain ones, from sixty after two. A chain
	// whose later stages are never reached, or whose pattern keeps its first counts, shows otherwise.
	{"TheThornChainFastSampleRunsTheChainThroughItsLaterSpeedsAndPatterns", "thorn_01", "thorn_chain_fast.txt",
		{"level: 8 entered", "level: boss trigger 2 wakes actor 60", "level: the maggot platforms speed up to 150 px/s",
			"level: the maggot platforms speed up to 200 px/s", "level: maggot platform 60 comes back with thorns"},
		{"died at", "the hint of actor 44 opens"}, {"speed up to 150", "speed up to 200"}, {"003010", "004150"},
		[](const std::string& out) {
			const long woken = TraceTimes(out, "speed up to 150 px/s").at(0) - 20000;
			const std::vector<long> thorns = TraceTimes(out, "comes back with thorns");
			std::vector<long> gaps;
			for (size_t i = 1; i < thorns.size(); ++i)
				if (thorns[i - 1] >= woken + 40000)
					gaps.push_back(thorns[i] - thorns[i - 1]);
			const std::vector<long> expected = {4000, 1000, 4000, 1000, 4000, 1000, 4000, 1000, 3000, 1000};
			EXPECT_EQ(gaps, expected) << out;
		},
		{"CMaggotPlatform CMaggotPlatformStateMove"}},
	// The thorn level's wound with its three swarms out: standing a little short of it, the hero is
	// stung by each swarm its eggs hatch, until three fly at once; the egg it spits then lands and
	// hatches nothing (five eggs, four swarms). A wound that hatches with its pool full shows a fifth
	// hatch.
	{"TheThornWoundFullSampleHatchesNothingWhileItsThreeSwarmsFly", "thorn_01", "thorn_wound_full.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: wound 84 hatches a swarm at (",
			"level: wound 84 spits an egg"},
		{"died at"}, {}, {"003100", "003140"},
		[](const std::string& out) {
			EXPECT_EQ(CountOf(out, "wound 84 spits an egg"), 5u) << out;
			EXPECT_EQ(CountOf(out, "wound 84 hatches a swarm"), 4u) << out;
		},
		{"CVulnus CVulnusStateHatch", "CSwarm CSwarmStateFly"},
		[](const std::string& shots) {
			// Three of its swarms fly when its last egg comes down.
			const std::string record = mwtest::ReadFile(shots + "/frame_003100.txt");
			int flying = 0;
			for (size_t at = record.find("CSwarm id=0 x="); at != std::string::npos; at = record.find("CSwarm id=0 x=", at + 1))
			{
				const std::string line = record.substr(at, record.find('\n', at) - at);
				const float x = std::strtof(line.c_str() + 14, nullptr);
				if (x > 4000.0f && x < 6000.0f && line.find(" active=1 ") != std::string::npos && line.find(" hp=0 ") == std::string::npos)
					++flying;
			}
			EXPECT_EQ(flying, 3) << record;
		}},
	// The thorn level's wound lashed as it spits its first egg: the lash kills it in the middle of
	// its spit. A wound that takes hits only while it waits outlives the lash.
	{"TheThornWoundSampleKillsTheWoundAsItSpits", "thorn_01", "thorn_wound.txt",
		{"level: 8 entered", "level: maggot 44 spits its last spread", "level: wound 84 spits an egg",
			"level: wound 84 dies as it spits"},
		{"died at", "wound 84 spits venom"}, {"wound 84 dies"}, {"001285", "001292"}, nullptr,
		{"CVulnus CVulnusStateHatch", "CVulnus CVulnusStateDead"},
		[](const std::string& shots) {
			const std::string spitting = ActorLine(shots, "001285", "CVulnus id=84");
			EXPECT_NE(spitting.find(" state=CVulnusStateHatch "), std::string::npos) << spitting;
			const std::string dead = ActorLine(shots, "001292", "CVulnus id=84");
			EXPECT_NE(dead.find(" state=CVulnusStateDead "), std::string::npos) << dead;
		}},
	// A swarm of the thorn level's hive shot down with the gun: a round hits it (attack kind 1)
	// and it dies at once. A swarm the rounds pass through never says so.
	{"TheThornSwarmGunSampleShootsASwarmDownWithTheGun", "thorn_01", "thorn_swarm_gun.txt",
		{"level: 8 entered", "level: a swarm hit by attack kind 1 at ("}, {"died at", "attack kind 0"}, {}, {"000428"},
		nullptr, {"CSwarm CSwarmStateDead"}},
	// The thorn level's hive at a hero who stands within its reach: it hatches a swarm every three
	// seconds until its three are out, then waits while all three fly (over half a second past its
	// interval here) until one is gone and hatches it again. A hive that hatches with its pool
	// full, or waits with a swarm to spare, shows otherwise.
	{"TheThornHiveFullSampleHatchesUntilItsThreeSwarmsAreOut", "thorn_01", "thorn_hive_full.txt",
		{"level: 8 entered", "level: hive 40 hatches a swarm with 0 of its 3 out",
			"level: hive 40 hatches a swarm with 1 of its 3 out", "level: hive 40 hatches a swarm with 2 of its 3 out"},
		{"died at", "with 3 of its 3 out", "a swarm hit by"}, {}, {"000700", "001200"},
		[](const std::string& out) {
			const std::vector<long> hatches = TraceTimes(out, "hive 40 hatches a swarm");
			ASSERT_GE(hatches.size(), 4u) << out;
			EXPECT_LT(hatches[2] - hatches[1], 3100) << "a swarm to spare: the hive hatches on its interval";
			EXPECT_GT(hatches[3] - hatches[2], 3500) << "the pool full: the hive waits past its interval";
		},
		{"CHoneycomb CHoneycombStateHatch", "CSwarm CSwarmStateFly"},
		[](const std::string& shots) {
			const std::string record = mwtest::ReadFile(shots + "/frame_000700.txt");
			int out = 0;
			for (size_t at = record.find("CSwarm id="); at != std::string::npos; at = record.find("CSwarm id=", at + 1))
				if (record.substr(at, record.find('\n', at) - at).find(" active=1 ") != std::string::npos)
					++out;
			EXPECT_EQ(out, 3) << record;
		}},
	// The hero's course by its other ways. Climbing back up the slide with right held, the hero is
	// pushed back down it (further right at 112 than at 107); down held at the ledge keeps him on
	// its edge until he lets go; up let go before the swing's end sends him off low; a lash pressed
	// in the flight is struck as it ends; and squatting on the transfer pad counts as standing on
	// it. A slide that ignores the keys while he climbs, a climb that pulls up at once, a let-go
	// always high, a press dropped at the flight's end or a pad that waits only for a standing or
	// running hero shows otherwise.
	{"TheLedgeSampleHangsOnTheLedgeSwingsOffLowAndSquatsOnThePad", "heroCourse", "hero_ledge.txt",
		{"level: 6 entered", "level: player 0 climbs a slide from (", "level: player 0 holds on to a ledge at (2476, 1116)",
			"level: player 0 pulls himself up a ledge at (2476, 1116)", "level: player 0 swings off to the left, low, at (2974, 980)",
			"level: player 0 lashes out of a swing at ("},
		{"died at"}, {"holds on to a ledge", "pulls himself up a ledge", "swings off", "lashes out of a swing"},
		{"000107", "000112", "000380", "000400", "000560", "000589", "000745", "000825"}, nullptr,
		{"CWorm CWormStateClimb", "CWorm CWormStateSwing", "CWorm CWormStateSquat", "CWorm CWormStateTransfer"},
		[](const std::string& shots) {
			const std::string before = HeroLine(shots, "000107"), pushed = HeroLine(shots, "000112");
			EXPECT_NE(before.find("state=CWormStateSlide anim=63 "), std::string::npos) << before;
			EXPECT_NE(pushed.find("state=CWormStateSlide anim=63 "), std::string::npos) << pushed;
			EXPECT_GT(RecordedPlace(pushed, "CWorm id=0").first, RecordedPlace(before, "CWorm id=0").first) << before << pushed;
			const std::string squat = HeroLine(shots, "000745");
			EXPECT_NE(squat.find("state=CWormStateSquat "), std::string::npos) << squat;
			const std::string carried = HeroLine(shots, "000825");
			EXPECT_NE(carried.find(" x=4700.00 y=1200.00 "), std::string::npos) << carried;
		}},
	// The bare hero at the rat run's start: squatting bare (anim 85), standing up (86) and down again
	// at once; a jump where he stands (82) that a press of the whip leaves a jump; and the bare
	// landing (83), with no armor under him, which plays out and gives way to the bare stand (79).
	// Poses of the suit, a squat that ignores a second press, a whip that works bare or a landing
	// that never ends shows otherwise.
	{"TheBareMovesSampleSquatsAgainJumpsAndLandsWithoutTheSuit", "ratRun", "rat_bare_moves.txt", {"level: 13 entered"},
		{"died at", "puts on the armor"}, {}, {"000038", "000042", "000065", "000086", "000100"}, nullptr,
		{"CWorm CWormStateSquat", "CWorm CWormStateJump"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000038", "state=CWormStateSquat anim=86 "},
				{"000042", "state=CWormStateSquat anim=85 "}, {"000065", "state=CWormStateJump anim=82 "},
				{"000086", "state=CWormStateWait anim=83 "}, {"000100", "state=CWormStateWait anim=79 "}};
			ExpectTheHeroAt(shots, poses);
		}},
	// A full bare jump: held all the way, he comes down as fast as he went up (1200 px/s), and that
	// turns the bare jump (82) into the bare falling pose (92) in the frame before he lands; then
	// the bare landing (83). A jump that never reaches that speed or a pose of the suit shows
	// otherwise.
	{"TheBareFallSampleTurnsAFullBareJumpIntoTheFallingPose", "ratRun", "rat_bare_fall.txt",
		{"level: 13 entered", "level: player 0 falls bare at "}, {"died at", "puts on the armor"}, {"falls bare"},
		{"000070", "000098", "000100"}, nullptr, {"CWorm CWormStateJump"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000070", "state=CWormStateJump anim=82 "},
				{"000098", "state=CWormStateJump anim=92 "}, {"000100", "state=CWormStateWait anim=83 "}};
			ExpectTheHeroAt(shots, poses);
		}},
	// A jump up through the pulley wheel's rolling line away from the wheel: the line is none to
	// hang from, so the hero lets go of it in the air (kind 8) and comes down under it, the wheel
	// left where it hangs.
	{"TheLineJumpSampleLetsGoOfTheWheelsLineInTheAir", "ratRun", "rat_line_jump.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: player 0 lets go of a line of kind 8 in the air at ("},
		{"died at", "carries a hero", "hangs"}, {}, {"000680", "000700", "000730"}, nullptr, {"CWorm CWormStateJump"},
		[](const std::string& shots) {
			const std::string landed = HeroLine(shots, "000730");
			EXPECT_NE(landed.find("state=CWormStateWait "), std::string::npos) << landed;
		}},
	// Turning round on ratRun's pulley wheel: each press of left or right turns the hanging hero
	// that way, and he hangs on as the wheel rolls. Presses the wheel ignores stop the trace.
	{"TheWheelTurnSampleTurnsTheHangingHeroLeftAndRight", "ratRun", "rat_wheel_turn.txt",
		{"level: 13 entered", "level: wheel 25 carries a hero at (2460, 1270)", "level: player 0 turns left on the wheel at (",
			"level: player 0 turns right on the wheel at ("},
		{"died at", "let go at"}, {"turns left on the wheel", "turns right on the wheel"}, {"000640", "000656", "000668"},
		nullptr, {"CWorm CWormStateHang"}},
	// The small fan's stream lets a hero go at its top: jumping into it he rises past its zone's
	// top, where it stops carrying him, and falls back into it.
	{"TheFanTopSampleLetsTheHeroGoOverTheSmallFansStream", "electWorks", "elect_fan_top.txt",
		{"level: 15 entered", "level: fan 64 switched off"}, {"died at", "set off", "fan 70 destroyed"}, {}, {"000495", "000515", "000545"},
		nullptr, {"CWorm CWormStateBlown"}, ExpectTheSmallFanLetsTheHeroGoOverItsTop},
	// The intestine's wheel emitter stays awake under a hero who leaps over it: only a lone hero
	// standing on it puts it to sleep.
	{"TheWheelLeapSampleKeepsTheWheelEmitterAwakeUnderALeap", "intestine", "intestine_wheel_leap.txt",
		{"level: 17 entered"}, {"died at", "sleeps under the lone hero"}, {}, {"000474", "000560", "000660", "001340"}, nullptr, {},
		ExpectTheWheelEmitterAwakeAfterTheLeap},
	// The organ boss under the hero's shots: the plasma bolt hurts it low in the air as it takes
	// off, the gun's rounds once more (then it cannot be hurt for a while), and lashes to its death.
	{"TheBossShotsSampleHurtsTheOrganBossInTheAirAndWithTheGun", "intestine", "intestine_boss_shots.txt",
		{"level: 17 entered", "level: boss trigger 1 wakes actor 400", "level: organ boss hit by attack kind 2, 270 hit points left",
			"level: organ boss jumps right at its hero 308 px away", "level: organ boss hit by attack kind 1, 269 hit points left",
			"level: organ boss hit by attack kind 0, 261 hit points left", "level: organ boss hit by attack kind 0, 0 hit points left",
			"level: ends toward level 18 (won"},
		{"died at", "kind 1, 268 hit points"}, {"hit by attack kind 2", "hit by attack kind 1"},
		{"002016", "002040", "002062", "002196", "002944", "003040"}, nullptr, {"COrganBoss COrganBossHurt", "CWorm CWormStateShoot"},
		ExpectTheOrganBossHurtInTheAir},
	// The deep emitter's wheels: with the view in the pit band's window the emitter lets no wheel
	// go; a wheel let go once the hero is past it flies off the long slope to the right wall and
	// drops past the kill line near the level's bottom (a wheel gone in the pit band would show
	// y 5970 or so).
	{"TheDeepWheelsSampleHoldsTheWheelsInTheWindowAndLosesOneAtTheBottom", "intestine", "intestine_deep_wheels.txt",
		{"level: 17 entered", "level: organ wheel emitter 404 lets no wheel go with the view at (2170, 5804)",
			"level: organ wheel of emitter 404 is gone at (3380, 9059)"},
		{"died at"}, {"is gone at"}, {"001290", "001500", "001720"}, nullptr},
	// The dung balls reach their drop point: each ball the emitter lets go lands under it and leaps
	// on 340 px to the left at each bounce, and at its fourth bounce, on the drop point (305, 3776),
	// it drops through the band (seen from the band a little to the right, where the balls fly high
	// over the hero). A ball that missed the point would leap on and show no drop.
	{"TheBallDropSampleDropsTheDungBallsThroughTheBandAtTheirDropPoint", "intestine", "intestine_ball_drop.txt",
		{"level: 17 entered", "level: organ wheel emitter 402 sleeps under the lone hero standing on it",
			"level: a dung ball drops through the floor at (305, 377", "level: a dung ball drops through the floor at (305, 377",
			"level: a dung ball drops through the floor at (305, 377"},
		{"died at"}, {}, {"000770", "000790", "000820"}, nullptr},
	// The egg-laying cock hit by the launcher's ball while it takes off: after its hit it goes on
	// with its take-off picture and its rise, where the hit found it.
	{"TheCockTakeOffSampleHitsTheCockAsItTakesOff", "labBoss", "lab_cock_takeoff.txt",
		{"level: 16 entered", "level: the hint of actor 31 closes", "level: egg cock 31 lays an egg",
			"level: switch 36 whipped, launcher 35 loads a ball", "level: egg cock 31 hit, 0 hit points left",
			"level: egg cock 31 flies on after its hit (animation 5)"},
		{"died at"}, {"flies on after its hit"}, {"000944", "000962"}, nullptr,
		{"CEggCock CEggCockHurtState", "CEggCock CEggCockFlyState"}, ExpectTheCockRisingOnAfterItsHit},
	// scrapTown's ledge (climbed from its left, centre 3100) and roll-up tube from their other
	// sides: the hero walks back into the ledge from its right facing it and stands there without
	// climbing; shot up out of the tube he lands on the girder above it, still inside the tube's
	// box, and stands there and steps along it without being rolled up again. A ledge that takes
	// him from either side shows him climbing at 450; a second roll-up shows in the trace and
	// leaves him elsewhere than on the girder.
	{"TheLedgeAndTubeSampleLeaveTheHeroBeFromTheirOtherSides", "scrapTown", "scrap_ledge_tube.txt",
		{"level: 1 entered", "level: player 0 rolls up in the tube of trigger 4",
			"level: player 0 is shot up out of the tube at (3700, 1600)"},
		{"died at"}, {"rolls up in the tube"}, {"000450", "000470", "000600", "000704", "000764"}, nullptr,
		{"CWorm CWormStateClimb"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000450", "state=CWormStateRun "},
				{"000470", "state=CWormStateWait "}, {"000704", "state=CWormStateWait "}, {"000764", "state=CWormStateWait "}};
			ExpectTheHeroAt(shots, poses);
			EXPECT_GT(RecordedPlace(HeroLine(shots, "000470"), "CWorm id=0").first, 3100.0f);
			for (const char* frame : {"000704", "000764"})
				EXPECT_EQ(RecordedPlace(HeroLine(shots, frame), "CWorm id=0").second, 1464.0f) << frame << ": on the girder";
		}},
	// Two gun refills at once in the raven's duel: the bonus row's refill (250 rounds to come, one
	// every 20 ms) is still filling the gun when the treasure box's refill is taken 2.5 s later,
	// which adds its 250 to those still to come: the HUD, back on the gun, shows 1500 rounds. A
	// second refill that replaces what the first has still to give shows about 1380.
	{"TheDuelAmmoSampleAddsASecondGunRefillToTheFirst", "zazuded", "duel_ammo.txt",
		{"level: 0 entered", "level: bonus 3 taken at (1400, 1140) by player 0", "level: treasure box 1 gives bonus 3",
			"level: bonus 3 taken at (1700, 1152) by player 0", "level: HUD 0 shows 90% hit points, 10 lives, 1500 rounds"},
		{"died at"}, {}, {"000240", "000350", "000420"}, nullptr, {"CWorm CWormStateWhip"}},
	// The snowman lashed in the middle of its throw goes under at once, before its volley is
	// over (its sinking the very frame after the hit), and shot down from its next rise it dies
	// standing, before any throw. A throw that ignores the lash until its volley ends, or a
	// standing snowman that throws at no hit points left, shows otherwise.
	{"TheSnowmanKillSampleDrivesItUnderMidThrowAndShootsItDownStanding", "inferno_2", "snowman_kill.txt",
		{"level: 4 entered", "level: snowman 214 rises at x 867",
			"level: snowman 214 throws after standing 1000 ms (last volley: 1), 30 hit points left",
			"level: snowman 214 hit by attack kind 0, 25 hit points left", "level: snowman 214 sinks, driven under",
			"level: snowman 214 rises at x 953", "level: snowman 214 dies at (953, 532)"},
		{"died at"}, {}, {"000205", "000250", "000262"},
		[](const std::string& out) {
			const size_t hit = out.find("level: snowman 214 hit by attack kind 0, 25");
			ASSERT_NE(hit, std::string::npos) << out;
			EXPECT_EQ(out.find("level: snowman 214 throws", out.rfind("level: snowman 214", hit - 1)),
				out.rfind("level: snowman 214", hit - 1)) << "the lash meets it as it throws\n" << out;
			const std::vector<long> hits = TraceTimes(out, "snowman 214 hit by attack kind 0");
			const std::vector<long> sinks = TraceTimes(out, "snowman 214 sinks, driven under");
			ASSERT_EQ(hits.size(), 1u) << out;
			ASSERT_EQ(sinks.size(), 1u) << out;
			EXPECT_LE(sinks[0] - hits[0], 17) << "under the frame after the lash, its volley cut short\n" << out;
			const size_t rise = out.find("level: snowman 214 rises at x 953");
			EXPECT_GT(out.find("throws", rise), out.find("level: snowman 214 dies at", rise)) << "dead as it stands\n" << out;
		},
		{"CSnowMan CSnowManDie"}},
	// The office worker met from his right: with the hero close behind him on his right as he walks
	// off left, he turns round to face him and throws; a burst of the gun stuns him, and a lash
	// while he still staggers dazes him (his daze picture, 3). A worker who turns only toward a
	// hero on his left, or who shrugs off a lash while stunned, shows otherwise.
	{"TheOddJobsMirrorSampleTurnsTheWorkerToTheHeroOnHisRightAndDazesHimStunned", "oddJobs", "odd_jobs_mirror.txt",
		{"level: 11 entered", "level: office worker 302 turns back to the hero behind him on his right",
			"level: office worker 302 hit by attack kind 1", "level: office worker 302 lashed while stunned, dazed"},
		{"died at", "office worker 302 dies", "on his left"}, {"turns back to the hero"},
		{"000520", "000550", "000580", "000650", "000660"}, nullptr, {"COfficeWork COfficeWorkStateShoot"},
		[](const std::string& shots) {
			const std::string stunned = ActorLine(shots, "000650", "COfficeWork id=302");
			EXPECT_NE(stunned.find("state=COfficeWorkStateHurt anim=2 "), std::string::npos) << stunned;
			const std::string dazed = ActorLine(shots, "000660", "COfficeWork id=302");
			EXPECT_NE(dazed.find("state=COfficeWorkStateHurt anim=3 "), std::string::npos) << dazed;
		}},
	// The red squirrel's idle played through while the hero keeps out of its reach: at the end of
	// its second picture it turns round, left, right and left again, catching nobody. An idle that
	// stops after its first picture, or never turns, shows otherwise.
	{"TheSquirrelIdleSampleTurnsTheSquirrelRoundInItsIdle", "chunkArena", "squirrel_idle.txt",
		{"level: 12 entered", "level: squirrel 302 turns left in its idle", "level: squirrel 302 turns right in its idle",
			"level: squirrel 302 turns left in its idle"},
		{"died at", "HUD 0 shows 9"}, {}, {"000160", "000201", "000261"}, nullptr, {"CSquirrel CSquirrelWait"},
		[](const std::string& shots) {
			for (const char* frame : {"000160", "000201", "000261"})
			{
				const std::string squirrel = ActorLine(shots, frame, "CSquirrel id=302");
				EXPECT_NE(squirrel.find("state=CSquirrelWait "), std::string::npos) << frame << ": " << squirrel;
			}
		}},
	// The garbage truck fought from its right side: the hero passes it, comes back to stand on its
	// right, and his lash, his rounds up at the trump (knocked to the left, the way he faces) and
	// at its front take it into its run, which heads right at him. A run that always heads left, a
	// trump knocked the wrong way or rounds the truck takes for shots at its back show otherwise.
	{"TheTruckRightSampleFightsTheTruckFromItsRightSide", "scrapTown", "truck_right.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 hops under the lash",
			"level: garbage truck 100 stamps, 90 hit points", "level: garbage truck 100's trump is knocked away to the left",
			"level: garbage truck 100 jumps, 60 hit points", "level: garbage truck 100 runs, 30 hit points"},
		{"died at", "knocked away to the right", "ricochets"}, {}, {"001538", "001553", "001570", "001645"}, nullptr,
		{"CGarbageTruckBoss CGarbageTruckRun"},
		[](const std::string& shots) {
			for (const char* frame : {"001538", "001645"})
			{
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				EXPECT_GT(RecordedPlace(record, "CWorm id=0").first, RecordedPlace(record, "CGarbageTruckBoss id=100").first)
					<< frame << "\n" << record;
			}
			const std::string running = ActorLine(shots, "001645", "CGarbageTruckBoss id=100");
			EXPECT_NE(running.find("state=CGarbageTruckRun "), std::string::npos) << running;
			EXPECT_GT(RecordedPlace(running, "CGarbageTruckBoss").first, 10000.0f) << running;
		}},
	// A conveyor piece knocked to the left: the hero beyond the belt's lower end turns back and
	// lashes to the left at the pieces dropping off the band. A knock that always flies right, or
	// a lash that misses pieces below the band, shows otherwise.
	{"TheBeltLeftSampleKnocksAPieceAwayToTheLeft", "scrapTown", "scrap_belt_left.txt",
		{"level: 1 entered", "level: checkpoint 1 reached by player 0 at (12000, 1900)",
			"level: conveyor belt 204's piece knocked away to the left"},
		{"died at", "knocked away to the right"}, {}, {"001696", "002066", "002074"}, nullptr, {"CWorm CWormStateWhip"}},
	// scrapTown's first raven brought down by its first hit: the plasma shot takes all its hit points,
	// and it falls without a hurt before (no feathers of a hurt to burst). A raven that needs a
	// second hit, or one hurt instead of falling, leaves out the line or the state below.
	{"TheRavenPlasmaSampleBringsTheRavenDownWithItsFirstHit", "scrapTown", "scrap_raven_plasma.txt",
		{"level: 1 entered", "level: raven 201 hit by attack kind 2, 0 hit points left"}, {"died at"},
		{"raven 201 hit by"}, {"000440", "000450", "000480"}, nullptr, {"CRaven CRavenStateDead"}},
	// The space race won on the tunnel's left side: the winner's swing round starts from the hero's
	// angle there, past the winner's place at 30 degrees, and turns him back down to it. A swing
	// that only ever climbs would carry him round the wrong way and never reach the place.
	{"TheSpaceLeftSampleSwingsTheWinnerBackFromTheTunnelsLeft", "space_1", "space_left.txt",
		{"level: player 0's rocket swings round to the winner's place from 152 degrees"}, {"tumbles"}, {"swings round"},
		{"000300", "000560", "000620"}, nullptr, {"CFlyWorm CWormStateFlyWin"},
		[](const std::string& shots) {
			// Left of the tunnel's axis while he races, at the winner's place right of it after the swing.
			const std::string racing = ActorLine(shots, "000300", "CFlyWorm"), won = ActorLine(shots, "000620", "CFlyWorm");
			EXPECT_LT(RecordedPlace(racing, "CFlyWorm").first, 0.0f) << racing;
			EXPECT_GT(RecordedPlace(won, "CFlyWorm").first, 0.0f) << won;
		}},
	// The hero's course from the other side: turned left, the gun fired straight down (anim 33, the
	// flash mirrored, the shells thrown out on his left); then the swing point caught facing left,
	// his hand left of it, so that he swings off to the right. A let-go that ignores where he hangs,
	// or a down shot that keeps the unmirrored flash or throws its shells to the right, shows it.
	{"TheSwingRightSampleFiresDownFacingLeftAndSwingsOffToTheRight", "heroCourse", "hero_swing_right.txt",
		{"level: 6 entered", "level: player 0 swings off to the right, high, at (2986, 980)"},
		{"died at", "swings off to the left"}, {"swings off"}, {"000098", "000570", "000620"}, nullptr,
		{"CWorm CWormStateShoot", "CWorm CWormStateSwing"},
		[](const std::string& shots) {
			const std::string down = HeroLine(shots, "000098");
			EXPECT_NE(down.find("state=CWormStateShoot anim=33 "), std::string::npos) << down;
			const std::string record = mwtest::ReadFile(shots + "/frame_000098.txt");
			// The mean x of a draw's screen corners (dst: x y pairs), NAN without that draw.
			const auto middle = [](const std::string& line) {
				const size_t at = line.find(" dst=");
				if (at == std::string::npos)
					return NAN;
				std::istringstream corners(line.substr(at + 5, line.find(' ', at + 5) - at - 5));
				float sum = 0.0f;
				int count = 0, index = 0;
				for (std::string value; std::getline(corners, value, ','); ++index)
					if (index % 2 == 0)
					{
						sum += std::strtof(value.c_str(), nullptr);
						++count;
					}
				return count ? sum / static_cast<float>(count) : NAN;
			};
			float muzzle = NAN;
			std::vector<float> shells;
			std::istringstream lines(record);
			for (std::string line; std::getline(lines, line);)
				if (line.find("tex=data/2d/zov_shoot_effect.png src=46,2,2,46 ") != std::string::npos)
					muzzle = middle(line); // the flash, mirrored: fired facing left
				else if (line.find("tex=data/2d/lv_common/bonus.png src=250,52,202,52,") != std::string::npos)
					shells.push_back(middle(line)); // a spent shell in flight
			ASSERT_FALSE(std::isnan(muzzle)) << record;
			ASSERT_FALSE(shells.empty()) << record;
			for (float x : shells)
				EXPECT_LT(x, muzzle) << record;
			const std::string flown = HeroLine(shots, "000620");
			EXPECT_GT(RecordedPlace(flown, "CWorm id=0").first, 3100.0f) << flown;
		}},
	// The fan's stream with down held: the hero sinks through it and drops out of it lower than the
	// stream alone lets him go (at frame 420 without down he is at y 1325, with it at 1366). A down
	// key the stream ignores leaves him as high.
	{"TheFanDownSampleSinksThroughTheStreamWithDownHeld", "electWorks", "electric_fan_down.txt",
		{"level: 15 entered", "level: checkpoint 1 reached by player 0"}, {"fan 64 switched off", "died at"}, {},
		{"000408", "000420"}, nullptr, {"CWorm CWormStateBlown"},
		[](const std::string& shots) {
			const std::string blown = HeroLine(shots, "000408");
			EXPECT_NE(blown.find("state=CWormStateBlown "), std::string::npos) << blown;
			const std::string dropped = HeroLine(shots, "000420");
			EXPECT_NE(dropped.find("state=CWormStateJump "), std::string::npos) << dropped;
			EXPECT_GT(RecordedPlace(dropped, "CWorm id=0").second, 1345.0f) << dropped;
		}},
	// Left held on the hero course's slide as the hero runs down it: he runs against the slope (anim 1)
	// and his speed down it brakes away, so he is still carried down, ever slower, and stays far above
	// the slide's foot (x 1106, where he lands when he lets go at once), sliding on when he lets go.
	// A turn that takes the uphill speed at once, or a key the slide ignores, shows otherwise.
	{"TheSlideBrakeSampleBrakesAgainstTheSlopeWithLeftHeld", "heroCourse", "hero_slide_brake.txt",
		{"level: 6 entered"}, {"died at"}, {}, {"000116", "000124", "000132", "000160"}, nullptr,
		{"CWorm CWormStateRun", "CWorm CWormStateSlide"},
		[](const std::string& shots) {
			float last = 0.0f, step = 1e9f;
			for (const char* frame : {"000116", "000124", "000132"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find("state=CWormStateRun anim=1 "), std::string::npos) << frame << ": " << hero;
				const float x = RecordedPlace(hero, "CWorm id=0").first;
				if (last > 0.0f)
				{
					EXPECT_GT(x, last) << frame << ": still carried down the slope: " << hero;
					EXPECT_LT(x - last, step) << frame << ": ever slower: " << hero;
					step = x - last;
				}
				last = x;
			}
			EXPECT_LT(last, 1000.0f);
			const std::string after = HeroLine(shots, "000160");
			EXPECT_NE(after.find("state=CWormStateSlide "), std::string::npos) << after;
		}},
	// The saucer that let its hero go rises on in its attack, its flight playing on, and goes back
	// to its chase only once it is high enough above him; then it holds him again. A saucer that
	// stays in its attack after the drop never holds him a second time, and one that chases again
	// at once comes back from lower down.
	{"ThePlanetSaucerSampleRisesAfterItsDropAndHoldsTheHeroAgain", "planetHazard", "planet_saucer.txt",
		{"level: 20 entered", "level: ufo 10 holds a hero at (421, 122)", "level: ufo 10 lets its hero go",
			"level: ufo 10 holds a hero at (395, 56)"},
		{"died at", "shot down"}, {}, {"000130", "000250", "000262", "000290"}, nullptr,
		{"CUfo CUfoStateAttack", "CUfo CUfoStateInit"},
		[](const std::string& shots) {
			const std::string rising = ActorLine(shots, "000250", "CUfo id=10");
			EXPECT_NE(rising.find(" state=CUfoStateAttack "), std::string::npos) << rising;
			const std::string back = ActorLine(shots, "000262", "CUfo id=10");
			EXPECT_NE(back.find(" state=CUfoStateInit "), std::string::npos) << back;
			// Still short of its height above him at frame 250, so still rising in its attack.
			const std::string shot = mwtest::ReadFile(shots + "/frame_000250.txt");
			EXPECT_GT(RecordedPlace(shot, "CUfo id=10").second, RecordedPlace(shot, "CWorm id=0").second - 300.0f) << shot;
		}},
	// The plant's snap runs anew in each frame the hero is in its reach, and plays out once he is
	// out of it: the hero bitten as he jumps into it goes up out of reach, the plant waits again,
	// and snaps a second time as he comes down. A snap that never plays out bites once only.
	{"ThePlanetPlantJumpSampleLetsTheSnapPlayOutAboveThePlant", "planetHazard", "planet_plant_jump.txt",
		{"level: 20 entered", "level: ufo 10 shot down at", "level: plant 11 snaps"}, {"died at"}, {},
		{"000432", "000456", "000478"},
		[](const std::string& out) { EXPECT_EQ(TraceTimes(out, "level: plant 11 snaps").size(), 2u) << out; },
		{"CPlant CPlantStateAttack"},
		[](const std::string& shots) {
			const std::string waiting = ActorLine(shots, "000456", "CPlant id=11");
			EXPECT_NE(waiting.find(" state=CPlantStateInit "), std::string::npos) << waiting;
		}},
	// A life of the fire cat taken at the lair's left end, where the view stops: the left one of the
	// two fire balls it drops lands 100 px inside the view and rolls into the end of the ground
	// line, where it stops. A ball launched out of the view never lands; one that runs off the line
	// or wraps never stops there.
	{"TheFireCatEdgeLifeSampleRollsAHeavenFireToTheLinesEnd", "fireCatBoss", "fire_cat_edge_life.txt",
		{"level: 5 entered", "level: boss trigger 1 wakes actor 22", "level: fire cat 22 throws itself from (0, 1049)",
			"level: fire cat 22 loses a life, 8 left", "level: a fire ball lands at (100, 1392)",
			"level: a rolling fire stops at the end of its line at (40, "},
		{"died at", "7 left"}, {"stops at the end of its line"}, {"001420", "001434", "001460"}, nullptr,
		{"CFireCat CFireCatGotoHeaven"}},
	// The fire cat arrives above the hero as he jumps: it waits until he has landed before it throws
	// itself at him.
	{"TheFireCatJumpSampleWaitsForTheHeroToLand", "fireCatBoss", "fire_cat_jump.txt",
		{"level: 5 entered", "level: boss trigger 1 wakes actor 22", "level: fire cat 22 sneaks toward (2536, 1064)",
			"level: fire cat 22 arrives at (2537, 1066)", "level: fire cat 22 throws itself from (2533, 1061)"},
		{"died at", "loses a life"}, {"arrives at"}, {"001152", "001200"}, ExpectTheCatWaitsForTheHeroToLand,
		{"CWorm CWormStateJump", "CFireCat CFireCatThrowItself"}},
	// The long tongue lashed back under comes out again at its hole once its hurt time is over,
	// and hops after a hero who stays out of its lash's reach.
	{"TheTongueBackSampleBringsTheLashedTongueOutAgain", "lab_01", "lab_tongue_back.txt",
		{"level: 9 entered", "level: long tongue 17 comes back out at (3700, 1400)"}, {"died at"},
		{"comes back out"}, {"001200", "001260"}, nullptr, {"CLongTongue CLongTongueStateHurt", "CLongTongue CLongTongueStateJump"},
		[](const std::string& shots) {
			for (const char* frame : {"001200", "001260"})
			{
				const std::string tongue = ActorLine(shots, frame, "CLongTongue id=17 ");
				EXPECT_NE(tongue.find(" x=3700.00 "), std::string::npos) << frame << ": " << tongue;
				EXPECT_NE(tongue.find("state=CLongTongueStateJump "), std::string::npos) << frame << ": " << tongue;
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find(" hp=900 "), std::string::npos) << "out of the lash's reach: " << hero;
			}
		}},
	// The long tongue met from its right: a hero held in the fan's stream over it is out of its
	// reach; once he comes down on its right it lashes that way and throws him on to the right.
	{"TheTongueRightSampleLashesTheHeroOnItsRightSide", "lab_01", "lab_tongue_right.txt",
		{"level: 9 entered", "level: long tongue 17 throws player 0 back from (3734, 1318)"}, {"died at"}, {},
		{"001070", "001090", "001110"}, nullptr, {"CLongTongue CLongTongueStateAttack_InOut", "CWorm CWormStateHurt"},
		[](const std::string& shots) {
			const std::string held = HeroLine(shots, "001070");
			EXPECT_NE(held.find(" hp=900 "), std::string::npos) << "out of reach over the tongue: " << held;
			float last = 3700.0f;
			for (const char* frame : {"001090", "001110"})
			{
				const float x = RecordedPlace(mwtest::ReadFile(shots + "/frame_" + frame + ".txt"), "CWorm id=0").first;
				EXPECT_GT(x, last) << frame << ": thrown on to the right of the tongue (x 3700)";
				last = x;
			}
		}},
	// The gun fired inside the laboratory's roller: firing does not hold the hero up, he keeps
	// his fall speed as he sinks through the roller (from y 1102 to 1160 between the two shots).
	// A shot that stops his fall each frame leaves him only the roller's own sinking (to 1155).
	{"TheRollerShootSampleKeepsSinkingThroughTheRollerAsHeFires", "lab_01", "roller_shoot.txt",
		{"level: 9 entered", "level: iron cage 15 sets off with every hero inside at (2400, 1400)",
			"level: player 0 fires on a roller at (3450, "},
		{"died at"}, {"fires on a roller"}, {"001240", "001262"}, nullptr, {"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const std::string first = HeroLine(shots, "001240");
			const std::string later = HeroLine(shots, "001262");
			EXPECT_NE(first.find("state=CWormStateShoot "), std::string::npos) << first;
			EXPECT_NE(later.find("state=CWormStateShoot "), std::string::npos) << later;
			EXPECT_GT(RecordedPlace(later, "CWorm id=0").second, RecordedPlace(first, "CWorm id=0").second + 56.0f) << first << later;
		}},
	// A life lost with the office worker never beaten: the restart leaves him in play as he was,
	// walking and throwing (no coin of his to take away), and his money hurts the hero again as he
	// walks back past him. Running by, the hero leaves the notes falling behind him, and they drop
	// off the view's left side.
	{"TheOddJobsAliveSampleRestartsWithTheWorkerStillThrowing", "oddJobs", "odd_jobs_alive.txt",
		{"level: 11 entered", "level: checkpoint 1 reached by player 0 at (2900, 1400)",
			"level: office worker 302's note leaves the view on the left at (",
			"level: every hero is down, the death sequence starts (lives left)",
			"level: restart, player 0 at (2900, 1400) with 9 lives", "level: HUD 0 shows 99% hit points, 9 lives"},
		{"office worker 302 dies", "office worker 302 hit by", "game over"}, {"restart,"},
		{"000300", "001915", "001990", "002090"}, nullptr, {"COfficeWork COfficeWorkStateShoot"},
		[](const std::string& shots) {
			const std::string worker = ActorLine(shots, "002090", "COfficeWork id=302");
			EXPECT_NE(worker.find(" active=1 hp=1 state=COfficeWorkStateInit "), std::string::npos) << worker;
			const std::string hero = HeroLine(shots, "002090");
			EXPECT_NE(hero.find("state=CWormStateHurt "), std::string::npos) << hero;
		}},
	// The office worker's notes left behind on the right: the hero runs on to the post, then back
	// left past the worker as he throws, and the view moving left past the falling notes drops
	// them off its right side (those of his first throws went off the left as he ran by).
	{"TheOddJobsRightSampleDropsTheNotesOffTheRightAsTheHeroRunsBack", "oddJobs", "odd_jobs_right.txt",
		{"level: 11 entered", "level: checkpoint 1 reached by player 0 at (2900, 1400)",
			"level: office worker 302's note leaves the view on the left at (",
			"level: office worker 302's note leaves the view on the right at ("},
		{"died at", "office worker 302 dies", "office worker 302 hit by"}, {"on the right"}, {"000600"}, nullptr,
		{"COfficeWork COfficeWorkStateShoot"},
		[](const std::string& shots) {
			const std::string worker = ActorLine(shots, "000600", "COfficeWork id=302");
			const std::string hero = HeroLine(shots, "000600");
			EXPECT_LT(RecordedPlace(hero, "CWorm id=0").first, RecordedPlace(worker, "COfficeWork id=302").first)
				<< hero << worker;
		}},
	// The garbage truck fought from its right side with the gun drained: its gun bonus falls on its
	// right, beside the hero, and its run, heading right, turns back at the right end.
	{"TheTruckRightDropSampleDropsTheBonusOnTheRightAndTurnsAtTheRightEnd", "scrapTown", "truck_right_drop.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 drops a gun bonus at (10198, 1052) for player 0",
			"level: bonus 3 taken at (10198, ", "level: garbage truck 100 hops under the lash", "level: garbage truck 100 jumps",
			"level: garbage truck 100 runs, 30 hit points", "level: garbage truck 100 turns at (10301, 1892) and runs left"},
		{"died at", "and runs right"}, {"drops a gun bonus"}, {"001584", "001675"}, nullptr},
	// The plasma shot fired from the hanging line: the hero fires it in his hanging plasma pose
	// (anim 58) and, his one plasma shot spent, stays on the line and hangs on once it has played
	// (still at y 1101). A hanging hero given the standing pose, or sent to the ground states while
	// he has no plasma left, drops off the line.
	{"ThePlasmaHangSampleFiresFromTheLineAndHangsOn", "heroCourse", "hero_plasma_hang.txt",
		{"level: 6 entered", "level: bonus 4 taken at (2000, 1140) by player 0", "10 lives, 1 plasma shots",
			"10 lives, 0 plasma shots"},
		{"died at"}, {"0 plasma shots"}, {"000334", "000346", "000380"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"},
		[](const std::string& shots) {
			for (const char* frame : {"000334", "000346"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find("state=CWormStateShoot anim=58 "), std::string::npos) << frame << ": " << hero;
				EXPECT_LT(RecordedPlace(hero, "CWorm id=0").second, 1110.0f) << frame << ": on the line: " << hero;
			}
			const std::string after = HeroLine(shots, "000380");
			EXPECT_NE(after.find("state=CWormStateHang "), std::string::npos) << after;
			EXPECT_LT(RecordedPlace(after, "CWorm id=0").second, 1110.0f) << "still on the line: " << after;
		}},
	// Presses of the plasma gun while its shot is on its way: of the four plasma shots the treasure
	// box's bonuses leave, the first press fires one; two presses while its firing pose plays and
	// its beam shows fire nothing, and a press once it is gone fires the second. A gun that fired
	// through its beam would leave one shot or none, and play its sound again in the pressed frames.
	{"ThePlasmaPressesSampleFiresNothingWhileTheShotIsOnItsWay", "scrapTown", "scrap_plasma_presses.txt",
		{"level: 1 entered", "level: HUD 0 shows 100% hit points, 10 lives, 4 plasma shots",
			"level: HUD 0 shows 100% hit points, 10 lives, 3 plasma shots",
			"level: HUD 0 shows 100% hit points, 10 lives, 2 plasma shots"},
		{"0 plasma shots", "died at"}, {"100% hit points, 10 lives, 2 plasma shots"},
		{"001430", "001456", "001476", "001500"},
		[](const std::string& out) {
			const std::string after = out.substr(out.find("10 lives, 4 plasma shots"));
			EXPECT_EQ(after.find("1 plasma shots"), std::string::npos) << "a third shot fired:\n" << after;
		},
		{"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			for (const char* frame : {"001456", "001476"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find("state=CWormStateShoot anim=41 "), std::string::npos) << frame << ": " << hero;
			}
			// The first shot's sound still plays at the press of 1456; by 1476 it is over.
			const std::string pressed = mwtest::ReadFile(shots + "/frame_001476.txt");
			EXPECT_EQ(pressed.find("SFX/PLASMAGUN"), std::string::npos) << "no shot at the second press:\n" << pressed;
			EXPECT_NE(HeroLine(shots, "001476").find(" frame=3"), std::string::npos) << "the firing pose at its end";
			const std::string second = mwtest::ReadFile(shots + "/frame_001500.txt");
			EXPECT_NE(second.find("SFX/PLASMAGUN"), std::string::npos) << "the second shot:\n" << second;
		}},
	// The submarine's hull broken by bumps: dived hard into the sea floor again and again with its
	// engines held on, it loses ten hit points a hard bump, and the tenth crashes it long before
	// its air runs out; the hero inside dies with it and starts again with a life less. A bump that
	// costs the hull nothing, or a crash that blames the air, breaks the lines below.
	{"TheSubmarineHullSampleCrashesWhenBumpsBreakTheHull", "underWater_1", "underwater_hull.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)",
			"level: submarine 30 crashes at (194, 1680), its hull broken",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at",
			"level: restart, player 0 at (200, 1700) with 8 lives"},
		{"docks at valve", "lets its heroes out", "out of air"}, {"crashes"}, {"000390", "001300", "001440", "001500", "001580"},
		nullptr, {"CSubmarine CSubmarineStateDead"},
		[](const std::string& shots) {
			// The hull's hit points fall by the bumps: one bump down at the first dive, the crash at 0.
			const std::string first = ActorLine(shots, "000390", "CSubmarine id=30 ");
			EXPECT_NE(first.find(" hp=90 state=CSubmarineStateMove "), std::string::npos) << first;
			const std::string crashed = ActorLine(shots, "001500", "CSubmarine id=30 ");
			EXPECT_NE(crashed.find(" hp=0 state=CSubmarineStateDead "), std::string::npos) << crashed;
		}},
	// The kennel dog kept to 300 px either side of its kennel (2700): it chases the hero who ran past
	// it, stops at the right end of its ground and waits there as he runs on. A dog that ignores its
	// ground chases him on past 3000; one that stops without its waiting state runs on in place.
	{"TheDogEdgeSampleStopsTheKennelDogAtTheEndOfItsGround", "scrapTown", "scrap_dog_edge.txt",
		{"level: 1 entered", "level: dog 21 stops at the end of its ground at (3000, 1892)"}, {"died at"},
		{"dog 21 stops"}, {"000240", "000360", "000400", "000440"}, nullptr, {"CDog CDogWaiting", "CDog CDogRunning"},
		[](const std::string& shots) {
			for (const char* frame : {"000400", "000440"})
			{
				const std::string dog = ActorLine(shots, frame, "CDog id=21 ");
				EXPECT_NE(dog.find("CDog id=21 x=3000.50 "), std::string::npos) << frame << ": " << dog;
				EXPECT_NE(dog.find(" state=CDogWaiting "), std::string::npos) << frame << ": " << dog;
			}
		}},
	// The DVD stack lashed down to its last tower: the hero follows it to the stack's second site
	// and his lash brings it to 0 hit points as the stack moves back. It stands on, jumps back with
	// the stack and falls only once landed; with it the stack has no tower left. A tower that fell
	// in the middle of the move would fall before its jump back.
	{"TheElectTowersDownSampleFellsTheLastTowerOnlyOnceTheMovingStackHasLanded", "electWorks", "elect_towers_down.txt",
		{"level: 15 entered", "level: dvd tower 83 destroyed", "level: dvd tower 82 destroyed",
			"level: dvd stack 80 moves by 300", "level: dvd tower jumps to 4440, 1140", "level: dvd stack 80 moves by -300",
			"level: dvd tower jumps to 4140, 1140", "level: dvd tower 81 destroyed", "level: dvd stack 80 has no tower left"},
		{"died at"}, {"has no tower left"}, {"001040", "001141", "001300", "001350"}, nullptr, {},
		[](const std::string& shots) {
			const std::string tower = ActorLine(shots, "001300", "CDvdTower id=81 ");
			EXPECT_NE(tower.find(" active=1 hp=0 "), std::string::npos) << tower;
			const std::string stack = ActorLine(shots, "001350", "CDvdTowerManager id=80 ");
			EXPECT_NE(stack.find(" active=0 "), std::string::npos) << stack;
		}},
	// The bottle monkey shot from its right: it faces the hero and backs off away from him, to the
	// left (a monkey that backed off the way it faces would run into his rounds).
	{"TheBottleMonkeyRightSampleBacksOffToTheLeftFromAHeroOnItsRight", "labBoss", "lab_bottle_right.txt",
		{"level: 16 entered", "level: bottle monkey 33 backs off at -400 px/s after its hit"},
		{"died at", "backs off at 400 px/s"}, {}, {"000265", "000300"}, nullptr, {"CBottleMonkey CBottleMonkeyHurtState"}},
	// The first bee shot from a step past it: the hit knocks it away from the hero, to the left and
	// up (a bee knocked toward its attacker would fly into him).
	{"TheElectBeeRightSampleKnocksTheBeeAwayToTheLeft", "electWorks", "elect_bee_right.txt",
		{"level: 15 entered", "level: electric bee 62 hit, knocked away at -50, -50 px/s"}, {"died at", "knocked away at 50"}, {},
		{"000160", "000190"}, nullptr, {"CElectBee CElectBeeStateHurt"}},
	// The DVD stack woken with the hero walking back out of its reach: its wait runs out with no
	// hero within 800 px, and it fires no round until he has come back within reach.
	{"TheElectTowersAwaySampleHoldsTheStackUntilTheHeroComesBack", "electWorks", "elect_towers_away.txt",
		{"level: 15 entered", "level: dvd tower manager 80 stacks 3 towers",
			"level: dvd stack 80 has waited, no hero within reach (-1007 px across)", "level: dvd stack 80 fired round 1"},
		{"died at"}, {"has waited, no hero within reach"}, {"000800", "001090"}, nullptr},
	// planetEscort's exit door and a round reaching Duzi in the frame the door takes him in: the
	// door's call wins, he goes through and the level ends. A round that knocked him down there
	// would leave him lying in front of a door that calls only once, and the level would never end.
	{"TheDuziDoorShotSampleTakesDuziInDespiteTheRound", "planetEscort", "duzi_door_shot.txt",
		{"level: 14 entered", "level: duzi 10 goes through the door at (3242, 792), a round on him",
			"level: ends toward level 15 (won"},
		{"turns into the monster", "died at"}, {"goes through the door"}, {"001790", "001846", "001900"}, nullptr,
		{"CDuzi CDuziBye"}},
	// planetEscort's Duzi lashed over the exit door: he lands beyond it, the level's right edge holds
	// him, and lashed back he drops into the door from above, in the air, and the level ends. A
	// jumping Duzi deaf to the door would land inside it after its only call, and walk off.
	{"TheDuziOverDoorSampleLashesDuziOverTheDoorAndBackIntoIt", "planetEscort", "duzi_over_door.txt",
		{"level: 14 entered", "level: duzi 10 held at the level's edge at (3580, 792)",
			"level: duzi 10 goes through the door at (3343, 654)", "level: ends toward level 15 (won"},
		{"turns into the monster", "died at", "a round on him"}, {"goes through the door"},
		{"001850", "002062", "002150", "002200"}, nullptr, {"CDuzi CDuziJump", "CDuzi CDuziBye"}},
	// The thorn level's centipede lashed to death: a hero jumping straight up beside it is out of
	// its reach upwards, so it waits on; each lash into its lunge takes 10 of its 40 hit points and
	// spurts a drop of its blood, which comes down on the hero; the fourth kills it, and its seven
	// drops fly out and come down about him, one onto him; its blood settled, it leaves play. Blood
	// that splashes where it starts, a lunge at a hero high above it or a hit that takes no hit
	// points shows otherwise.
	{"TheThornCentipedeBloodSampleLashesItToDeathUnderItsOwnBlood", "thorn_01", "thorn_centipede_blood.txt",
		{"level: 8 entered", "level: centipede 41 takes a hit of kind 0, 30 hit points left",
			"level: centipede 41's blood hits player 0 at (", "level: centipede 41 takes a hit of kind 0, 20 hit points left",
			"level: centipede 41 takes a hit of kind 0, 10 hit points left",
			"level: centipede 41 takes a hit of kind 0, 0 hit points left", "level: centipede 41 dies",
			"level: centipede 41's blood hits player 0 at ("},
		{"died at"}, {"centipede 41 dies"}, {"001984", "002040", "002468", "002476", "002540"}, nullptr,
		{"CCentipede CCentipedeStateAttack", "CCentipede CCentipedeStateHurt", "CCentipede CCentipedeStateBack"},
		[](const std::string& shots) {
			// High above it and within its reach sideways, the hero leaves it waiting.
			const std::string above = HeroLine(shots, "001984");
			const std::string waiting = ActorLine(shots, "001984", "CCentipede id=41");
			EXPECT_NE(waiting.find(" state=CCentipedeStateWait "), std::string::npos) << waiting;
			const auto hero = RecordedPlace(above, "CWorm id=0"), centipede = RecordedPlace(waiting, "CCentipede id=41");
			EXPECT_LT(hero.second, centipede.second - 150.0f) << above;
			EXPECT_LT(std::fabs(hero.first - centipede.first), 250.0f) << above;
			// The kill's drops are in the air above the ground it stands on (a drop splashed on it is
			// drawn about 10 points lower), not splashed at its foot.
			const std::string burst = mwtest::ReadFile(shots + "/frame_002468.txt");
			int flying = 0;
			for (const auto& centre : DrawnCentres(burst, "data/2d/lv_thron/blood.png"))
				flying += centre.second < 226.0f ? 1 : 0;
			EXPECT_GE(flying, 5) << burst;
			const std::string gone = ActorLine(shots, "002540", "CCentipede id=41");
			EXPECT_NE(gone.find(" active=0 hp=0 "), std::string::npos) << gone;
		}},
	// The shadow left high above the hero: it chases him up off the arena's spring, touches him as
	// he drops straight down and stops some 400 px above the ground. With the hero standing that far
	// below it, it stays hovering there well past its wait (40 frames and more, the wait is 36): a
	// shadow that swoops at any hero within its reach across, however far below, shows otherwise.
	{"TheShadowAboveSampleLeavesTheShadowHoveringFarAboveTheHero", "chunkArena", "shadow_above.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300", "level: chunk 300's spring throws player 0 at ("},
		{"died at", "shadow 301 hit"}, {}, {"000690", "000720", "000760"}, nullptr, {"CShadow CShadowBite"},
		[](const std::string& shots) {
			for (const char* frame : {"000720", "000760"})
			{
				const std::string shadow = ActorLine(shots, frame, "CShadow id=301");
				EXPECT_NE(shadow.find(" state=CShadowInit "), std::string::npos) << frame << ": " << shadow;
			}
			const std::string record = mwtest::ReadFile(shots + "/frame_000760.txt");
			const auto hero = RecordedPlace(record, "CWorm id=0"), shadow = RecordedPlace(record, "CShadow id=301");
			EXPECT_NE(HeroLine(shots, "000760").find(" state=CWormStateWait "), std::string::npos) << record;
			EXPECT_GT(hero.second - shadow.second, 299.0f) << record;
			EXPECT_LE(std::fabs(hero.first - shadow.first), 299.0f) << record;
		}},
	// The perched cat's aim drawn the other way: its glances start on the other side (picture 18),
	// and at their end it picks the narrowed aim (picture 14) before the plain one (15). An aim that
	// always starts its glances on one side, or always ends them in the plain aim, shows otherwise.
	{"TheFireCatGlanceSampleStartsTheGlancesOnTheOtherSideAndNarrowsTheAim", "fireCatBoss", "fire_cat_glance.txt",
		{"level: 5 entered", "level: fire cat 25 aims"}, {"died at", "pillar 20 destroyed"}, {"fire cat 25 aims"},
		{"000170", "000340", "000405"}, nullptr, {"CFireCat CFireCatAiming"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> aims[] = {{"000170", " anim=18 "}, {"000340", " anim=14 "}, {"000405", " anim=15 "}};
			for (const auto& [frame, anim] : aims)
			{
				const std::string cat = ActorLine(shots, frame, "CFireCat id=25");
				EXPECT_NE(cat.find(" state=CFireCatAiming "), std::string::npos) << frame << ": " << cat;
				EXPECT_NE(cat.find(anim), std::string::npos) << frame << ": " << cat;
			}
		}},
	// The swing's low flight to the left with left held, over the ledge's left edge; turned back
	// right below its top, the hero catches the edge while the flight lasts and climbs (anim 25)
	// from the swing straight onto the ledge. A flight that cannot end in a climb falls to the
	// ground under the edge instead.
	{"TheSwingClimbSampleSwingsOffLeftWithLeftHeldAndClimbsTheLedgeFromTheFlight", "heroCourse", "hero_swing_climb.txt",
		{"level: 6 entered", "level: player 0 swings off to the left, low, at (2974, 980)"},
		{"died at", "swings off to the right", "holds on to a ledge"}, {"swings off"}, {"000540", "000557", "000562", "000600"},
		nullptr, {"CWorm CWormStateSwing", "CWorm CWormStateClimb"},
		[](const std::string& shots) {
			const std::string over = HeroLine(shots, "000540"), past = HeroLine(shots, "000557");
			for (const std::string& flight : {over, past})
				EXPECT_NE(flight.find("state=CWormStateSwing anim=66 "), std::string::npos) << flight;
			// Left held carries him on left of the edge (x 2500), still above its top (y 1040).
			EXPECT_LT(RecordedPlace(past, "CWorm id=0").first, 2440.0f) << past;
			EXPECT_LT(RecordedPlace(past, "CWorm id=0").second, 1040.0f) << past;
			const std::string climb = HeroLine(shots, "000562");
			EXPECT_NE(climb.find(" x=2476.00 y=1116.00 "), std::string::npos) << climb;
			EXPECT_NE(climb.find("state=CWormStateClimb anim=25 "), std::string::npos) << climb;
			const std::string up = HeroLine(shots, "000600");
			EXPECT_NE(up.find(" x=2500.00 y=1024.00 "), std::string::npos) << up;
			EXPECT_NE(up.find("state=CWormStateWait "), std::string::npos) << up;
		}},
	// The super jump tube met hovering (anim 67): it shoots the hero straight up out of the hover in
	// the jump pose (anim 6), left held on the frame it catches him moving him not at all, and he
	// comes down on the girder above it. A tube that leaves him hovering shows the hover pose
	// rising, or none.
	{"TheTubeHoverSampleShootsTheHoveringHeroStraightUpInTheJumpPose", "scrapTown", "scrap_tube_hover.txt",
		{"level: 1 entered", "level: the tutorial picture closes"}, {"died at", "rolls up in the tube", "boarded at"}, {},
		{"000730", "000736", "000740", "000800"}, nullptr, {"CWorm CWormStateJump"},
		[](const std::string& shots) {
			const std::string hover = HeroLine(shots, "000730"), caught = HeroLine(shots, "000736"), lifted = HeroLine(shots, "000740");
			EXPECT_NE(hover.find("state=CWormStateJump anim=67 "), std::string::npos) << hover;
			EXPECT_NE(caught.find(" x=5239.56 "), std::string::npos) << caught;
			for (const std::string& up : {caught, lifted})
				EXPECT_NE(up.find("state=CWormStateJump anim=6 "), std::string::npos) << up;
			const auto from = RecordedPlace(hover, "CWorm id=0"), to = RecordedPlace(lifted, "CWorm id=0");
			EXPECT_LT(to.second, from.second - 90.0f) << hover << lifted;
			EXPECT_LT(to.first - from.first, 40.0f) << hover << lifted;
			const std::string girder = HeroLine(shots, "000800");
			EXPECT_NE(girder.find(" y=1584.00 "), std::string::npos) << girder;
			EXPECT_NE(girder.find("state=CWormStateWait "), std::string::npos) << girder;
		}},
	// A jump while the gun fires on the hanging line: the hero lets go straight from the firing
	// (shoot state to jump, anim 6) and drops to the ground under the line, where he fires standing
	// (anim 35). A let-go that leaves him counted as hanging makes him fire in the hanging pose (48)
	// on the ground and drop out of the firing at once, as from the line.
	{"TheHangFireDropSampleLetsGoOfTheLineWhileTheGunFires", "heroCourse", "hero_hang_fire_drop.txt",
		{"level: 6 entered", "level: HUD 0 shows 100% hit points, 9 lives, 997 rounds",
			"level: player 0 lets go of the hanging line at (1544, 1100)"},
		{"died at"}, {"lets go of the hanging line"}, {"000276", "000284", "000320", "000336"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const std::string firing = HeroLine(shots, "000276"), dropping = HeroLine(shots, "000284"), down = HeroLine(shots, "000320");
			const std::string standing = HeroLine(shots, "000336");
			EXPECT_NE(standing.find(" y=1184.00 active=1 hp=1000 state=CWormStateShoot anim=35 "), std::string::npos) << standing;
			EXPECT_NE(firing.find(" x=1543.76 y=1100.23 active=1 hp=1000 state=CWormStateShoot anim=48 "), std::string::npos) << firing;
			EXPECT_NE(dropping.find("state=CWormStateJump anim=6 "), std::string::npos) << dropping;
			EXPECT_GT(RecordedPlace(dropping, "CWorm id=0").second, 1110.0f) << dropping;
			EXPECT_NE(down.find(" x=1543.76 y=1184.00 "), std::string::npos) << down;
			EXPECT_NE(down.find("state=CWormStateWait "), std::string::npos) << down;
		}},
	// Bitten to death hanging from the crate pile's top: the last bite finds him still hanging in
	// its hold (hurt, anim 73) and kills him there, straight out of the hurt, where he hangs.
	// The restart brings him back at the checkpoint trigger standing (wait, anim 4), whatever he
	// died in: its point is on the ground short of the first crate pile, so he stays standing
	// there. A hero brought back in his hanging state or picture, still where he died, or put
	// inside the pile (he would drop and his hands catch its slope), shows otherwise.
	{"TheBittenDeadSampleDiesOfTheDogsBitesHangingFromThePile", "scrapTown", "scrap_bitten_dead.txt",
		{"level: HUD 0 shows 9% hit points, 10 lives, 1 plasma shots",
			"level: every hero is down, the death sequence starts (lives left)",
			"level: player 0 died at (3740, 1832) with 10 lives", "level: restart, player 0 at (1950, 1900) with 9 lives"},
		{"lets go of the hanging line"}, {"died at", "restart, player 0"}, {"004496", "004500", "004568", "004584"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateHurt", "CWorm CWormStateDead"},
		[](const std::string& shots) {
			const std::string bitten = HeroLine(shots, "004496"), dead = HeroLine(shots, "004500");
			EXPECT_NE(bitten.find(" x=3740.36 y=1832.23 active=1 hp=14 state=CWormStateHurt anim=73 "), std::string::npos) << bitten;
			EXPECT_NE(dead.find(" x=3740.36 "), std::string::npos) << dead;
			EXPECT_NE(dead.find(" hp=0 "), std::string::npos) << dead;
			for (const char* frame : {"004568", "004584"})
			{
				const std::string back = HeroLine(shots, frame);
				EXPECT_NE(back.find(" x=1950.00 y=1884.00 active=1 hp=1000 state=CWormStateWait anim=4 "), std::string::npos)
					<< frame << ": " << back;
			}
		}},
	// The bottle monkey shot from its right backs off to the left end of its line, turns there and
	// runs away to the right at its run-away speed, past the hero to the line's other end, and leaps
	// off it upward out of the level. A monkey running away the way it faced at its hit would run
	// off the left end; one that stayed on its line would stand at the right end.
	{"TheBottleMonkeyAwaySampleRunsAwayToTheRightFromTheLeftEndOfItsLine", "labBoss", "lab_bottle_away.txt",
		{"level: 16 entered", "level: bottle monkey 33 backs off at -400 px/s after its hit",
			"level: bottle monkey 33 runs away at 600 px/s"},
		{"died at", "runs away at -600 px/s"}, {"runs away at"}, {"000300", "000345", "000420", "000445", "000470"}, nullptr,
		{"CBottleMonkey CBottleMonkeyRunAwayState"},
		[](const std::string& shots) {
			const std::string atEnd = ActorLine(shots, "000345", "CBottleMonkey id=33 ");
			const std::string past = ActorLine(shots, "000420", "CBottleMonkey id=33 ");
			const std::string leaping = ActorLine(shots, "000445", "CBottleMonkey id=33 ");
			for (const std::string& monkey : {atEnd, past, leaping})
				EXPECT_NE(monkey.find(" active=1 hp=48 state=CBottleMonkeyRunAwayState "), std::string::npos) << monkey;
			const float hero = RecordedPlace(HeroLine(shots, "000420"), "CWorm").first;
			EXPECT_LT(RecordedPlace(atEnd, "CBottleMonkey").first, 900.0f) << atEnd;
			EXPECT_GT(RecordedPlace(past, "CBottleMonkey").first, hero + 200.0f) << past;
			EXPECT_LT(RecordedPlace(leaping, "CBottleMonkey").second, 1100.0f) << "off its line, leaping up: " << leaping;
			const std::string gone = ActorLine(shots, "000470", "CBottleMonkey id=33 ");
			EXPECT_NE(gone.find(" active=0 "), std::string::npos) << gone;
		}},
	// The bottle monkey shot down from its left: each hit takes 2 of its 50 hit points and drives it
	// back, and the 25th leaves it none; dead, it runs away the way it faces, to the left past the
	// hero, and leaps off the left end of its line. A monkey that only ran away at a line end would
	// stand on, hurt, at none left.
	{"TheBottleMonkeyDownSampleRunsAwayOnceItsHitPointsAreGone", "labBoss", "lab_bottle_down.txt",
		{"level: 16 entered", "level: bottle monkey 33 backs off at 400 px/s after its hit",
			"level: bottle monkey 33 runs away at -600 px/s"},
		{"died at", "runs away at 600 px/s"}, {"runs away at"}, {"001200", "002100", "002115", "002135", "002170"}, nullptr,
		{"CBottleMonkey CBottleMonkeyRunAwayState"},
		[](const std::string& shots) {
			const std::string last = ActorLine(shots, "002100", "CBottleMonkey id=33 ");
			EXPECT_NE(last.find(" active=1 hp=2 "), std::string::npos) << last;
			const std::string running = ActorLine(shots, "002115", "CBottleMonkey id=33 ");
			const std::string leaping = ActorLine(shots, "002135", "CBottleMonkey id=33 ");
			for (const std::string& monkey : {running, leaping})
				EXPECT_NE(monkey.find(" active=1 hp=0 state=CBottleMonkeyRunAwayState "), std::string::npos) << monkey;
			EXPECT_LT(RecordedPlace(running, "CBottleMonkey").first, RecordedPlace(last, "CBottleMonkey").first - 50.0f) << running;
			EXPECT_LT(RecordedPlace(leaping, "CBottleMonkey").first, 820.0f) << leaping;
			EXPECT_LT(RecordedPlace(leaping, "CBottleMonkey").second, 1200.0f) << "off its line, leaping up: " << leaping;
			const std::string gone = ActorLine(shots, "002170", "CBottleMonkey id=33 ");
			EXPECT_NE(gone.find(" active=0 "), std::string::npos) << gone;
		}},
	// The waiting bee shot from under it three times: each hit sheds eight of its sixteen bits, and
	// the third, with none left unshed, starts again from the first. A bee that ran on past its last
	// bit would shed none at the third hit (pieces 16 and on).
	{"TheElectBeeBitsSampleShedsTheFirstBitsAgainAtTheThirdHit", "electWorks", "elect_bee_bits.txt",
		{"level: 15 entered", "level: electric bee 62 sheds pieces 0 to 7", "level: electric bee 62 sheds pieces 8 to 15",
			"level: electric bee 62 sheds pieces 0 to 7"},
		{"died at", "sheds pieces 16"}, {}, {"000186", "000200", "000214"}, nullptr, {"CElectBee CElectBeeStateHurt"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> hits[] = {{"000186", " hp=18 "}, {"000200", " hp=16 "}, {"000214", " hp=14 "}};
			for (const auto& [frame, hp] : hits)
			{
				const std::string bee = ActorLine(shots, frame, "CElectBee id=62 ");
				EXPECT_NE(bee.find(std::string(hp) + "state=CElectBeeStateHurt "), std::string::npos) << frame << ": " << bee;
			}
		}},
	// The kennel dog's bonuses spent by the gun's rounds: the first three hits while the hero is hurt
	// throw him one each, and the hits after them hurt the dog and throw none (a dog that kept
	// throwing would count a fourth). The first raven, flown off up and away, is put to sleep once it
	// is 2700 px above the view's centre though still within its reach across.
	{"TheDogRoundsSampleHurtsTheKennelDogPastItsBonusesAndTheRavenSleepsFarAboveTheView", "scrapTown",
		"scrap_dog_rounds.txt",
		{"level: 1 entered", "level: dog 21 throws 1 hit-point bonus to its attacker, 2 left",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 1 left",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 0 left"},
		{"died at"}, {"0 left"}, {"000700", "000900", "001205"},
		[](const std::string& out) { EXPECT_EQ(CountOf(out, "dog 21 throws"), 3u) << out; },
		{"CRaven CRavenStateFlyAway", "CDog CDogHurt"},
		[](const std::string& shots) {
			const std::string spent = ActorLine(shots, "000900", "CDog id=21 ");
			EXPECT_NE(spent.find(" active=1 "), std::string::npos) << spent;
			EXPECT_NE(spent.find(" hp=14 "), std::string::npos) << "five rounds past the third bonus: " << spent;
			const std::string record = mwtest::ReadFile(shots + "/frame_001205.txt");
			const std::string raven = ActorLine(shots, "001205", "CRaven id=201 ");
			EXPECT_NE(raven.find(" active=0 "), std::string::npos) << raven;
			const std::pair<float, float> camera = RecordedPlace(record, "camera"), bird = RecordedPlace(raven, "CRaven");
			EXPECT_LT(std::fabs(camera.first - bird.first), 2460.0f) << record;
			EXPECT_GT(camera.second - bird.second, 2700.0f) << record;
		}},
	// The duel after the race lost gives the raven two hit points: the first whip leaves it one, and
	// a raven still alive at its flee's end is not thrown off but takes aim again and shoots. One
	// that fled on for good, or was thrown off alive, shows no aim after the flee.
	{"TheDuelAfterRaceSampleWhipsTheRavenOnceAndItAimsAgain", "space_1", "duel_after_race.txt",
		{"level: ends toward level 0 (lost to the raven)", "level: 0 entered", "level: raven boss 200 stunned",
			"level: raven boss 200 whipped while stunned, 1 hit points left"},
		{"died at", "defeated"}, {"whipped while stunned"}, {"002100", "002200", "002300"}, nullptr,
		{"CZazuded CZazudedFlee"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> states[] = {
				{"002100", " state=CZazudedFlee "}, {"002200", " state=CZazudedAiming "}, {"002300", " state=CZazudedShoot "}};
			for (const auto& [frame, state] : states)
			{
				const std::string raven = ActorLine(shots, frame, "CZazuded id=200 ");
				EXPECT_NE(raven.find(" active=1 hp=1 "), std::string::npos) << frame << ": " << raven;
				EXPECT_NE(raven.find(state), std::string::npos) << frame << ": " << raven;
			}
		}},
	// The truck lashed as it runs: a lash hops only an idle or stamping truck, so the lashes on the
	// running truck take ten hit points each with no second hop, and the third brings it down. A
	// truck that hopped under every lash leaves its run and its hit points.
	{"TheTruckRunLashSampleLashesTheRunningTruckDown", "scrapTown", "truck_run_lash.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 hops under the lash",
			"level: garbage truck 100 runs, 30 hit points", "level: garbage truck 100 is destroyed, 0 hit points"},
		{"died at"}, {"hops under the lash"}, {"001720", "001750"}, nullptr, {"CGarbageTruckBoss CGarbageTruckDie"},
		[](const std::string& shots) {
			const std::string running = ActorLine(shots, "001720", "CGarbageTruckBoss id=100 ");
			EXPECT_NE(running.find(" hp=18 state=CGarbageTruckRun "), std::string::npos) << running;
			const std::string down = ActorLine(shots, "001750", "CGarbageTruckBoss id=100 ");
			EXPECT_NE(down.find(" hp=0 state=CGarbageTruckDie "), std::string::npos) << down;
		}},
	// The balloon shot down right over the hero: it falls onto him and on through him to the ground,
	// where it bursts beside his feet. A balloon that took his body for the ground would stop on his
	// head and burst there.
	{"TheBalloonOnHeroSampleDropsTheBalloonThroughTheHeroToTheGround", "ratRun", "balloon_on_hero.txt",
		{"level: 13 entered", "level: a hero puts on the armor 20", "level: balloon 22 hit by attack kind 1, falls"},
		{"bursts", "died at"}, {"balloon 22 hit"}, {"000218", "000224", "000240"}, nullptr, {"CBalloon CBalloonDead"},
		[](const std::string& shots) {
			const std::string falling = mwtest::ReadFile(shots + "/frame_000224.txt");
			const auto hero = RecordedPlace(falling, "CWorm id=0"), balloon = RecordedPlace(falling, "CBalloon id=22");
			EXPECT_LE(std::fabs(balloon.first - hero.first), 20.0f) << falling;
			EXPECT_GT(balloon.second, hero.second - 40.0f) << falling;
			const std::string burst = mwtest::ReadFile(shots + "/frame_000240.txt");
			EXPECT_NE(ActorLine(shots, "000240", "CBalloon id=22").find(" active=0 "), std::string::npos) << burst;
			EXPECT_GT(RecordedPlace(burst, "CBalloon id=22").second, 1480.0f) << burst;
		}},
	// The chunk hit by the hero's plasma shot: it flinches as from a round (the shot's long flinch,
	// picture 2) and keeps all its hit points; rounds striking it while it flinches change nothing.
	// A chunk blind to the plasma would not flinch until the rounds came.
	{"TheChunkPlasmaSampleMakesTheChunkFlinchAsFromARound", "chunkArena", "chunk_plasma.txt",
		{"level: 12 entered", "level: bonus 4 taken at (14800, 1740) by player 0",
			"level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots", "level: boss trigger 1 wakes actor 300",
			"level: HUD 0 shows 100% hit points, 10 lives, 0 plasma shots",
			"level: HUD 0 shows 100% hit points, 10 lives, 998 rounds"},
		{"hit by a box", "died at"}, {"0 plasma shots"}, {"001160", "001205"}, nullptr, {"CChunkManager CChunkStateBoxOrGun"},
		[](const std::string& shots) {
			for (const char* frame : {"001160", "001205"})
			{
				const std::string chunk = ActorLine(shots, frame, "CChunkManager id=300");
				EXPECT_NE(chunk.find(" hp=100 state=CChunkStateBoxOrGun anim=2 "), std::string::npos) << frame << ": " << chunk;
			}
		}},
	// inferno_2's treasure box stands over the rising gem: the treasure the lash drops starts inside
	// the gem's body (its top at y 500, drawn at 216 on screen) and falls through it to the floor
	// (y 540, drawn at 233.8). A treasure held up by an actor's body would stop on the gem's top.
	{"TheInfernoTreasureSampleDropsTheTreasureThroughTheGemToTheFloor", "inferno_2", "inferno_2_treasure.txt",
		{"level: 4 entered", "level: lift 210 carries player 0 up to its top", "level: treasure box 3 gives bonus"},
		{"died at", "gem 212 rises"}, {"treasure box 3 gives"}, {"000438", "000470"}, nullptr, {"CGemTransfer CGemTransferInitState"},
		[](const std::string& shots) {
			// The one bonus drawn over the gem (the HUD's and the bonus row's lie elsewhere on screen).
			auto treasure = [&](const char* frame) {
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				std::vector<std::pair<float, float>> found;
				for (const auto& c : DrawnCentres(record, "data/2d/lv_common/bonus.png"))
					if (c.first > 230.0f && c.first < 300.0f && c.second > 150.0f)
						found.push_back(c);
				EXPECT_EQ(found.size(), 1u) << frame << "\n" << record;
				return found.empty() ? std::pair<float, float>(0.0f, 0.0f) : found.front();
			};
			for (const char* frame : {"000438", "000470"})
			{
				const std::string gem = ActorLine(shots, frame, "CGemTransfer id=212");
				EXPECT_NE(gem.find(" x=3000.00 y=540.00 active=1 "), std::string::npos) << frame << ": " << gem;
			}
			EXPECT_GT(treasure("000438").second, 212.0f) << "inside the gem's body, below its top";
			EXPECT_NEAR(treasure("000470").second, 223.1f, 1.0f) << "resting on the floor";
		}},
	// The chunk's box thrown while the chunk is away at its patrol's left end: it flies up and down
	// beside the spring without touching it and is lost below the floor; the chunk, not lashed,
	// stays idle with the hit points the first box left it. A box that always struck the chunk, or
	// one never lost once thrown, would show otherwise.
	{"TheChunkMissSampleThrowsTheBoxPastTheAbsentChunk", "chunkArena", "chunk_miss.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300", "level: chunk 300 hit by a box, 90 hit points left",
			"level: chunk 300's box knocked at (16312, 1792)", "level: chunk 300's box knocked at (16468, 1792)",
			"level: chunk 300's spring throws the box at (16510, 1740)",
			"level: chunk 300's thrown box misses it and falls at (16510, 1959)"},
		{"hit by a box, 80", "died at"}, {"hit by a box", "misses it and falls"},
		{"002900", "003010", "003070", "003110"}, nullptr, {},
		[](const std::string& shots) {
			for (const char* frame : {"003010", "003070", "003110"})
			{
				const std::string chunk = ActorLine(shots, frame, "CChunkManager id=300");
				EXPECT_NE(chunk.find(" hp=90 state=CChunkStateInit "), std::string::npos) << frame << ": " << chunk;
				EXPECT_LT(RecordedPlace(mwtest::ReadFile(shots + "/frame_" + frame + ".txt"), "CChunkManager id=300").first, 16200.0f)
					<< frame << ": " << chunk;
			}
		}},
	// The chunk struck by a box while it stands idle: the hero lashes the box onto the spring with the
	// chunk walking back behind him, so that his whip misses it, and the chunk walks into the box as
	// it comes down. Idle until that frame, it takes the blow's hit points at once and flinches. A
	// chunk that took a box's hit points only while it spits would keep its 90 and never flinch.
	{"TheChunkIdleBoxSampleStrikesTheIdleChunkWithTheBox", "chunkArena", "chunk_idle_box.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300", "level: chunk 300 hit by a box, 90 hit points left",
			"level: chunk 300's box knocked at (16312, 1792)", "level: chunk 300's box knocked at (16468, 1792)",
			"level: chunk 300's spring throws the box at (16510, 1740)", "level: chunk 300 hit by a box, 80 hit points left"},
		{"hit by a box, 70", "misses it and falls", "died at"}, {"hit by a box, 80"},
		{"003200", "003260", "003326", "003327", "003370"}, nullptr, {"CChunkManager CChunkStateBoxOrGun"},
		[](const std::string& shots) {
			const std::string lash = mwtest::ReadFile(shots + "/frame_003200.txt");
			EXPECT_NE(ActorLine(shots, "003200", "CWorm id=0").find(" state=CWormStateWhip "), std::string::npos) << lash;
			EXPECT_LT(RecordedPlace(lash, "CChunkManager id=300").first, RecordedPlace(lash, "CWorm id=0").first - 150.0f)
				<< "the chunk behind the lashing hero, out of his whip's reach";
			for (const char* frame : {"003200", "003260", "003326"})
			{
				const std::string chunk = ActorLine(shots, frame, "CChunkManager id=300");
				EXPECT_NE(chunk.find(" hp=90 state=CChunkStateInit "), std::string::npos) << frame << ": " << chunk;
			}
			const std::string hit = ActorLine(shots, "003327", "CChunkManager id=300");
			EXPECT_NE(hit.find(" hp=80 state=CChunkStateBoxOrGun "), std::string::npos) << hit;
		}},
	// A fire ball of the perched cat flying through a hero who jumps into its path: his body is no
	// ground to it, so it flies on, lands where it lands when he stands (374, 1392) and rolls into the
	// pillar; a ball in flight does not hurt. A ball that landed on any body it met would come down
	// on him, far short of the pillar.
	{"TheFireCatBallJumpSampleFliesTheBallOnThroughTheJumpingHero", "fireCatBoss", "fire_cat_ball_jump.txt",
		{"level: 5 entered", "level: fire cat 25 aims", "level: fire cat 25 aims", "level: a fire ball lands at (374, 1392)",
			"level: pillar 20 destroyed"},
		{"died at", "HUD 0 shows 99%"}, {"a fire ball lands"}, {"000446", "000470", "000489"}, nullptr, {},
		[](const std::string& shots) {
			const std::string hero = ActorLine(shots, "000446", "CWorm id=0");
			EXPECT_NE(hero.find(" hp=1000 state=CWormStateJump "), std::string::npos) << hero;
			EXPECT_LT(RecordedPlace(hero, "CWorm id=0").second, 1300.0f) << hero;
			EXPECT_EQ(DrawnCentres(mwtest::ReadFile(shots + "/frame_000446.txt"), "data/2d/lv03/effect_fire.png").size(), 1u);
		}},
	// The monster catching the hero far right of its back position (x 800, from 2234): rising with
	// him it is high (y 200 or above) while still far from it, flies on at its full 800 px/s over
	// the last 80 px at a fifth of it, and spits him out 20 px short of the back position. A
	// monster that only drifts on once high, or never slows, spits him out elsewhere or later.
	{"TheDuziFarCatchSampleFliesTheCaughtHeroBackHighAndSlowsBeforeTheSpit", "planetEscort", "duzi_far_catch.txt",
		{"level: 14 entered", "level: plant 16 stunned", "level: plant 16 swallows the companion",
			"level: duzi 10 turns into the monster at (1700, 750)",
			"level: duzi 10 carries the caught heroes back toward x 800 from (2234, 777)",
			"level: duzi 10 spits the heroes out at (820, 197)"},
		{"died at", "plant 16 snaps"}, {"spits the heroes out"}, {"000880", "001030", "001075", "001120", "001140", "001152"},
		nullptr, {"CPlant CPlantStateBind", "CDuzi CDuziChange", "CDuzi CDuziGrab"},
		[](const std::string& shots) {
			// Frame by frame the carry covers 800 px/s (13.3 px) high up and far out, 160 px/s
			// (2.7 px) within 80 px of the back position.
			const std::pair<const char*, bool> high[] = {{"001120", true}, {"001140", false}};
			for (const auto& [frame, far] : high)
			{
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				const std::pair<float, float> duzi = RecordedPlace(record, "CDuzi id=10");
				EXPECT_NE(ActorLine(shots, frame, "CDuzi id=10").find(" state=CDuziGrab anim=8 "), std::string::npos) << record;
				EXPECT_LE(duzi.second, 200.0f) << frame << ": high up\n" << record;
				if (far)
					EXPECT_GT(duzi.first, 880.0f) << frame << ": still far from the back position\n" << record;
				else
					EXPECT_LE(duzi.first, 880.0f) << frame << ": within the last stretch\n" << record;
			}
		}},
	// The seesaw swung under the hero with Duzi on it: tipped left under both, turned back right in
	// its swing with Duzi on its rising half, back left, then right again from rest. Each turn
	// hands Duzi a throw, but his throw factor (twice his distance from the centre over the
	// board's length) is cut to whole numbers, 0 short of the board's ends: he rides on. A throw
	// that keeps the fraction flings him off the board.
	{"TheSeesawDuziOnSampleSwingsTheBoardUnderDuziWithoutThrowingHim", "planetEscort", "seesaw_duzi_on.txt",
		{"level: 14 entered", "level: plant 16 stunned", "level: seesaw 12 tips to the left under the hero at 1976",
			"level: seesaw 12 tips to the right under the hero at 2009, turned back in its swing",
			"level: seesaw 12 tips to the left under the hero at 1992, turned back in its swing",
			"level: seesaw 12 bounces back from its left end", "level: seesaw 12 tips to the right under the hero at 2009",
			"level: seesaw 12 bounces back from its right end"},
		{"died at", "thrown by seesaw", "plant 16 swallows"}, {}, {"001053", "001061", "001068", "001112", "001130"},
		nullptr, {"CSeesaw CSeesawStateSway"},
		[](const std::string& shots) {
			// Duzi walks on over the board through every swing, on its left half, then its right.
			const std::pair<const char*, bool> walks[] = {{"001053", true}, {"001068", true}, {"001130", false}};
			for (const auto& [frame, left] : walks)
			{
				const std::string duzi = ActorLine(shots, frame, "CDuzi id=10");
				EXPECT_NE(duzi.find(" state=CDuziMove "), std::string::npos) << frame << ": " << duzi;
				const float x = RecordedPlace(duzi, "CDuzi id=10").first;
				EXPECT_LT(std::fabs(x - 2000.0f), 100.0f) << frame << ": on the board\n" << duzi;
				EXPECT_EQ(x < 2000.0f, left) << frame << ": " << duzi;
			}
		}},
	// The hanging hero looking up (pose 55) out of the dog's bite: the dog by the submarine runs
	// and hops under him all the while he holds up and never bites, and bites him once he looks
	// ahead again. A dog that bit the looking hero takes his hit points before he lets go of up.
	{"TheDogLookUpSampleSparesTheHangingHeroWhileHeLooksUp", "scrapTown", "scrap_dog_look_up.txt",
		{"level: 1 entered", "level: HUD 0 shows 99% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 89% hit points, 10 lives, 1 plasma shots"},
		{"died at"}, {"89% hit points"}, {"001115", "001300", "001450", "001660"}, nullptr,
		{"CWorm CWormStateHang", "CDog CDogHopping", "CDog CDogBiting"},
		[](const std::string& shots) {
			for (const char* frame : {"001115", "001300", "001450"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find(" hp=950 state=CWormStateHang anim=55 "), std::string::npos) << frame << ": " << hero;
			}
			const std::string dog = ActorLine(shots, "001660", "CDog id=22 ");
			EXPECT_NE(dog.find(" state=CDogBiting "), std::string::npos) << dog;
			const std::string hero = HeroLine(shots, "001660");
			EXPECT_NE(hero.find(" hp=870 "), std::string::npos) << hero;
		}},
	// The submarine's engines fired again while their flames die down: once the dying down has
	// played they start again at once. Jets that went out first, or burned on from their dying
	// down, leave out the line.
	{"TheUnderwaterRelitSampleStartsTheEnginesAgainAsTheyDieDown", "underWater_1", "underwater_relit.txt",
		{"level: 10 entered", "level: submarine 30 boarded at (900, 1700)",
			"level: submarine 30's engines start again as they die down"},
		{"crashes", "died at"}, {"start again as they die down"}, {"000202", "000206", "000209", "000215"}, nullptr,
		{"CSubmarine CSubmarineStateMove"}},
	// The garbage truck shaken after its stamp: at this difficulty the shake makes it whole again,
	// and the lash after it makes it hop and idle on at 90 hit points: only the first hit after it
	// wakes makes it stamp at once. A truck that stamped under every first hit of an idle, or a
	// shake that left its hit points, shows otherwise.
	{"TheTruckShakeSampleShakesTheStampingTruckWholeAndItIdlesOnUnderTheLash", "scrapTown", "truck_shake.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 hops under the lash",
			"level: garbage truck 100 stamps, 90 hit points", "level: garbage truck 100 shakes, 90 hit points",
			"level: garbage truck 100 hops under the lash"},
		{"died at", "jumps"}, {"stamps"}, {"001556", "001730", "001790"}, nullptr, {"CGarbageTruckBoss CGarbageTruckManShake"},
		[](const std::string& shots) {
			const std::string shaking = ActorLine(shots, "001556", "CGarbageTruckBoss id=100 ");
			EXPECT_NE(shaking.find(" hp=100 state=CGarbageTruckManShake "), std::string::npos) << shaking;
			const std::string idle = ActorLine(shots, "001790", "CGarbageTruckBoss id=100 ");
			EXPECT_NE(idle.find(" hp=90 state=CGarbageTruckManIdle "), std::string::npos) << idle;
		}},
	// Rounds at the back of the running truck from its right: once its run has turned at the right
	// end and heads left, away from the hero beyond it, every round ricochets and it keeps its hit
	// points. Rounds the truck took from behind, or a ricochet only from its left, show otherwise.
	{"TheTruckBackRightSampleRicochetsRoundsOffTheTrucksBackFromItsRight", "scrapTown", "truck_back_right.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 runs, 30 hit points",
			"level: garbage truck 100 turns at (10301, 1892) and runs left", "level: garbage truck 100: a round from behind ricochets"},
		{"died at", "is destroyed"}, {}, {"001695", "001712", "001728"},
		[](const std::string& out) { EXPECT_GE(CountOf(out, "a round from behind ricochets"), 10u) << out; },
		{"CGarbageTruckBoss CGarbageTruckRun"},
		[](const std::string& shots) {
			for (const char* frame : {"001695", "001728"})
			{
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				EXPECT_GT(RecordedPlace(record, "CWorm id=0").first, RecordedPlace(record, "CGarbageTruckBoss id=100").first)
					<< frame << "\n" << record;
				const std::string truck = ActorLine(shots, frame, "CGarbageTruckBoss id=100 ");
				EXPECT_NE(truck.find(" hp=28 state=CGarbageTruckRun "), std::string::npos) << frame << ": " << truck;
			}
		}},
	// The dog by the submarine under a hero more than 500 px above it: right over it he is out of
	// its reach, so it waits below him without a hop, and as the view rises with him it sleeps.
	// A dog that took the height for near hops at him there.
	{"TheDogHighSampleWaitsUnderTheHeroHighAboveIt", "scrapTown", "scrap_dog_high.txt",
		{"level: 1 entered", "level: dog 22 stops at the end of its ground at (5308, 1892)"}, {"died at"}, {},
		{"000706", "000710", "000714", "000718"}, nullptr, {"CDog CDogHopping"},
		[](const std::string& shots) {
			EXPECT_NE(ActorLine(shots, "000706", "CDog id=22 ").find(" state=CDogHopping "), std::string::npos);
			for (const char* frame : {"000710", "000714"})
			{
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				const std::pair<float, float> hero = RecordedPlace(record, "CWorm id=0"), dog = RecordedPlace(record, "CDog id=22");
				EXPECT_LE(std::fabs(hero.first - dog.first), 50.0f) << frame << "\n" << record;
				EXPECT_GT(dog.second - hero.second, 500.0f) << frame << "\n" << record;
				const std::string waiting = ActorLine(shots, frame, "CDog id=22 ");
				EXPECT_NE(waiting.find(" active=1 hp=30 state=CDogWaiting "), std::string::npos) << frame << ": " << waiting;
			}
			const std::string asleep = ActorLine(shots, "000718", "CDog id=22 ");
			EXPECT_NE(asleep.find(" active=0 "), std::string::npos) << asleep;
		}},
	// The garbage truck woken again after a death before the checkpoint post: the trumps of its
	// stamp kill the standing hero, the level starts again at the checkpoint trigger he passed, and
	// the boss trigger wakes the truck a second time, whose gun bonus, made at its first waking,
	// waits hidden at it anew. A trigger that fired only once, or a truck that made a second gun
	// bonus, leaves out the lines.
	{"TheTruckAgainSampleWakesTheTruckAgainAfterADeathBeforeThePost", "scrapTown", "truck_again.txt",
		{"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 stamps, 90 hit points",
			"level: every hero is down, the death sequence starts (lives left)", "level: player 0 died at (10238, 1884) with 10 lives",
			"level: restart, player 0 at (1950, 1900) with 9 lives", "level: submarine 30 boarded at (5500, 1900)",
			"level: boss trigger 11 wakes actor 100", "level: garbage truck 100 woken again, its gun bonus"},
		{"checkpoint 1 reached"}, {"woken again"}, {"001553", "001556", "001700"},
		[](const std::string& out) { EXPECT_EQ(CountOf(out, "boss trigger 11 wakes actor 100"), 2u) << out; },
		{"CWorm CWormStateDead", "CGarbageTruckBoss CGarbageTruckManStamp"}},
	// A trump dropped over the very end of a girder meets its side, not its top: it is pushed out
	// sideways (right, clear of the girder), where a trump met from above would only be lifted onto
	// the girder.
	{"TheTruckSideSamplePushesTheTrumpSidewaysOffAGirdersEnd", "scrapTown", "truck_side.txt",
		{"level: garbage truck 100 stamps, 80 hit points", "level: garbage truck 100 drops its trump at x 9290",
			"level: garbage truck 100's trump meets the ground side on, pushed out to (9296, "},
		{"died at"}, {"side on"}, {"001487", "001488", "001520"}, nullptr, {"CGarbageTruckBoss CGarbageTruckManStamp"}},
	// The DVD stack's two lower towers lashed down in the middle of a round, after the bottom one
	// has fired: the stack's place in the round moves down with the fallen tower, so the last
	// tower takes its turn at once and the round ends. A place left where it was would end the
	// round without the last tower's shot.
	{"TheElectTowersRoundSampleLetsTheLastTowerFireAfterTheLowerOnesFallMidRound", "electWorks", "elect_towers_round.txt",
		{"level: 15 entered", "level: dvd stack 80 fired round 3", "level: dvd tower 83 destroyed", "level: dvd tower 82 destroyed",
			"level: dvd stack 80 loses tower 83, which has fired this round", "level: dvd stack 80 fired round 4"},
		{"died at", "moves by", "loses tower 82"}, {"loses tower 83", "fired round 4"}, {"001090", "001164", "001166"}, nullptr, {},
		[](const std::string& shots) {
			for (const char* frame : {"001090", "001164"})
				for (const char* id : {"CDvdTower id=83 ", "CDvdTower id=82 "})
				{
					const std::string tower = ActorLine(shots, frame, id);
					EXPECT_NE(tower.find(" active=1 hp=10 "), std::string::npos) << frame << ": " << tower;
				}
			for (const char* id : {"CDvdTower id=83 ", "CDvdTower id=82 "})
			{
				const std::string tower = ActorLine(shots, "001166", id);
				EXPECT_NE(tower.find(" active=0 hp=0 "), std::string::npos) << tower;
			}
			const std::string last = ActorLine(shots, "001166", "CDvdTower id=81 ");
			EXPECT_NE(last.find(" active=1 hp=40 state=CActorInitState anim=1 "), std::string::npos) << "the last tower fires: " << last;
		}},
	// The DVD stack's two upper towers lashed down while the bottom one's disk is out, after a move
	// has put the two hurt towers on top: the bottom tower has had its turn, so the round is over in
	// the frame they fall. A stack that waited on the bottom tower's disk would end it only once the
	// disk is gone.
	{"TheElectTowersTopSampleEndsTheRoundAsTheUpperTowersFallWhileTheDiskIsOut", "electWorks", "elect_towers_top.txt",
		{"level: 15 entered", "level: dvd stack 80 fired round 3", "level: dvd stack 80 moves by 300",
			"level: dvd tower jumps to 4440, 1068", "level: dvd tower 82 destroyed", "level: dvd tower 81 destroyed",
			"level: dvd stack 80 fired round 1"},
		{"died at", "loses tower", "dvd tower 83 destroyed"}, {"moves by", "dvd tower 81 destroyed"}, {"001198", "001256", "001258"},
		[](const std::string& out) {
			const long fall = TraceTime(out, "level: dvd tower 81 destroyed");
			EXPECT_EQ(TraceTime(out, "level: dvd stack 80 fired round 1", out.find("moves by 300")), fall) << out;
		},
		{},
		[](const std::string& shots) {
			for (const char* id : {"CDvdTower id=82 ", "CDvdTower id=81 "})
			{
				const std::string before = ActorLine(shots, "001256", id);
				EXPECT_NE(before.find(" x=4440.00 "), std::string::npos) << before;
				EXPECT_NE(before.find(" active=1 hp=10 "), std::string::npos) << before;
				const std::string after = ActorLine(shots, "001258", id);
				EXPECT_NE(after.find(" active=0 hp=0 "), std::string::npos) << after;
			}
			const std::string bottom = ActorLine(shots, "001258", "CDvdTower id=83 ");
			EXPECT_NE(bottom.find(" y=1140.00 active=1 hp=30 "), std::string::npos) << bottom;
		}},
	// A kick on the way up: the hero kicks right out of the middle of the shaft as the rope carries
	// him back up, and the kick ends short of the wall while he still rises, which turns him to his
	// rising picture (1) and leaves him where it ended. Down pressed while the kick carries him
	// shifts nothing. A kick ending into the falling picture, one that stops his rise, or a shift
	// taken in the middle of the kick, shows otherwise.
	{"TheBungeeRiseKickSampleEndsTheKickIntoTheRisingPicture", "bungee_01", "bungee_rise_kick.txt",
		{"level: 19 entered", "level: bungee player 0 stops at the rope's end at y 8801 in round 1",
			"level: bungee player 0 kicks right in the air at (820, 8516) in round 1",
			"level: bungee player 0's kick ends in the air at (1570, 5714) in round 1"},
		{"hits the", "turns at the top", "try is over", "shifts"}, {"kick ends"}, {"000400", "000411", "000450"}, nullptr,
		{"CBungeeWorm CWormStateBungee"},
		[](const std::string& shots) {
			const std::string kicking = ActorLine(shots, "000400", "CBungeeWorm id=0");
			EXPECT_NE(kicking.find(" anim=8 "), std::string::npos) << kicking;
			for (const char* frame : {"000411", "000450"})
			{
				const std::string risen = ActorLine(shots, frame, "CBungeeWorm id=0");
				EXPECT_NE(risen.find(" x=1570.18 "), std::string::npos) << frame << ": " << risen;
				EXPECT_NE(risen.find(" anim=1 "), std::string::npos) << frame << ": " << risen;
			}
			const auto y = [&shots](const char* frame) {
				return RecordedPlace(mwtest::ReadFile(shots + "/frame_" + frame + ".txt"), "CBungeeWorm id=0").second;
			};
			EXPECT_GT(y("000400"), y("000411"));
			EXPECT_GT(y("000411"), y("000450"));
		}},
	// The raven's duel won again on a saved game whose trophies hold the duel's: its defeat ends
	// the level at once, with no trophy page, and the finished main level goes into the game. A
	// defeat that took the held trophy for a new one opens its page and waits for a tap.
	{"TheDuelAgainSampleWinsTheDuelWithItsTrophyHeldAndShowsNoTrophyPage", "zazuded", "duel_again.txt",
		{"game: game.sav read: difficulty 1", "level: 0 entered", "level: raven boss 200 whipped while stunned, 0 hit points left",
			"level: raven boss 200 defeated: achievement 2, on to level 2", "level: ends toward level 2 (won)",
			"level: saved the finished main level", "level: next game state 8 (summary)", "level: 2 entered"},
		{"died at", "trophy 2 shown", "achievement 2 won"}, {"ends toward level 2"}, {"000080", "000430", "000600", "000700", "001000"}, nullptr},
	// The hanging refrigerator bumped from below: each of two jumps under it is one bump, a third
	// of its 200 hit points, though his head touches its circle as well as the band under it. A
	// refrigerator that took the circle's touch for a bump of its own loses two thirds to the first
	// jump and falls at the second.
	{"TheFridgeBumpSampleTakesAThirdOfTheRefrigeratorAJump", "oddJobs", "fridge_bump.txt", {"level: 11 entered"},
		{"refrigerator 300 falls", "refrigerator 300 hit", "died at"}, {}, {"000200", "000280"}, nullptr, {},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> bumps[] = {{"000200", " hp=133 "}, {"000280", " hp=66 "}};
			for (const auto& [frame, hp] : bumps)
			{
				const std::string fridge = ActorLine(shots, frame, "CRefrigerator id=300 ");
				EXPECT_NE(fridge.find(std::string(hp) + "state=CRefrigeratorStateWait "), std::string::npos) << frame << ": " << fridge;
			}
		}},
	// The kennel dog's bonuses while it is between a quarter and a half of its 30 hit points: rounds
	// from an unhurt hero bring it to 14 with none thrown; once the raven has pecked him, the hits
	// to 12 and 10 throw one each, the hit to 8, with one left, throws none, and only the hit to 6,
	// below a quarter, after a pause in which the hero takes the first bonus, throws the last. A dog
	// that kept its last bonus back in the middle would never throw two there; one that let it go
	// would throw it at 8, before the hero takes any.
	{"TheDogHalfSampleThrowsTwoBonusesWhileTheKennelDogIsHalfDownAndKeepsTheLast", "scrapTown",
		"scrap_dog_half.txt",
		{"level: 1 entered", "level: HUD 0 shows 99% hit points", "level: dog 21 throws 1 hit-point bonus to its attacker, 2 left",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 1 left", "level: bonus 0 taken at (2043, 1862)",
			"level: dog 21 throws 1 hit-point bonus to its attacker, 0 left"},
		{"died at", "bonuses to its attacker"}, {"0 left"}, {"000470", "000800", "000945"},
		[](const std::string& out) { EXPECT_EQ(CountOf(out, "dog 21 throws"), 3u) << out; },
		{"CDog CDogHurt", "CDog CDogToDie"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> seen[] = {
				{"000470", " hp=14 state=CDogHurt "}, {"000800", " hp=8 state=CDogWaiting "}, {"000945", " hp=0 state=CDogToDie "}};
			ExpectTheActorAt(shots, "CDog id=21 ", seen);
			const std::string unhurt = HeroLine(shots, "000470");
			EXPECT_NE(unhurt.find(" hp=1000 "), std::string::npos) << "hurt before the dog is down to 14: " << unhurt;
		}},
	// A hurt hero braked on the slide platform (its left slope from x 1820 up to its peak at 1900,
	// its top about y 1440): a swarm stings him as he hops with his take-off speed nearly spent, so
	// he drifts slowly right; he comes down on the left slope still hurt, the slope turns his drift
	// into a slide to the left, the way his braking points, and the brake stops him dead there. A
	// brake that let that slide go on would take him back down the slope, a pixel, before the
	// slope's friction stops him.
	{"TheThornHurtBrakeSampleStopsTheHurtHeroWhereHeLandsOnTheSlope", "thorn_01", "thorn_hurt_brake.txt",
		{"level: 8 entered", "level: player 0 takes off with a speed offset of -500 px/s at (1850, 1433)",
			"level: HUD 0 shows 99% hit points"},
		{"died at"}, {}, {"000420", "002270", "002286", "002305"}, nullptr, {"CWorm CWormStateHurt"},
		[](const std::string& shots) {
			const std::string stung = HeroLine(shots, "002270"), landed = HeroLine(shots, "002286"), later = HeroLine(shots, "002305");
			for (const std::string& hero : {stung, landed, later})
				EXPECT_NE(hero.find("state=CWormStateHurt anim=10 "), std::string::npos) << hero;
			const std::pair<float, float> air = RecordedPlace(stung, "CWorm"), down = RecordedPlace(landed, "CWorm"),
										   after = RecordedPlace(later, "CWorm");
			EXPECT_LT(air.second, 1400.0f) << "stung in the air: " << stung;
			EXPECT_GT(down.first, air.first + 5.0f) << "drifting right: " << landed;
			EXPECT_GT(down.first, 1820.0f) << landed;
			EXPECT_LT(down.first, 1900.0f) << "on the left slope: " << landed;
			EXPECT_NEAR(down.second, 1430.0f, 10.0f) << "on the gem's top: " << landed;
			EXPECT_GE(after.first, down.first - 0.1f) << "braked where he landed, not sliding back: " << later;
			EXPECT_LT(after.first, down.first + 0.5f) << later;
		}},
	// A death in the thorn level before the maggot's, and the restart at the post: the thorn
	// platforms of the maggot's chain take the hero's last hit points while the queen, asleep in her
	// arena, still has the 0 hit points of before the fight. The restart leaves her at 0 (the
	// maggot's death gives her her 300 later; a queen given them back at the restart would have
	// them early). Every swarm was dead at the death, and the restart revives the hive's three,
	// within the view's margin, where they fly with no hatch of the hive.
	{"TheThornChainDeathSampleRestartsBeforeTheMaggotsDeathWithTheQueenAtZero", "thorn_01", "thorn_chain_death.txt",
		{"level: 8 entered", "level: the hint of actor 44 closes", "level: maggot platform 62 comes back with thorns",
			"level: player 0 died at (", "level: restart, player 0 at (2100, 1700) with 9 lives"},
		{"maggot 44 spits its last spread", "queen 85 wakes", "hive 40 hatches"}, {"died at"},
		{"002400", "005100", "005185", "005260"}, nullptr, {"CSwarm CSwarmStateFly"},
		[](const std::string& shots) {
			EXPECT_EQ(SwarmsRecorded(shots, "005100", " active=1 "), 0) << "a swarm out before the death";
			for (const char* frame : {"005100", "005185"})
			{
				const std::string queen = ActorLine(shots, frame, "CQueen id=85 ");
				EXPECT_NE(queen.find(" active=0 hp=0 "), std::string::npos) << frame << ": " << queen;
			}
			EXPECT_NE(HeroLine(shots, "005185").find(" x=2100.00 "), std::string::npos) << HeroLine(shots, "005185");
			EXPECT_EQ(SwarmsRecorded(shots, "005260", " active=1 hp=4 state=CSwarmStateFly "), 3) << "the hive's swarms revived by the restart";
		}},
	// The thorn queen's last hit points taken while her four swarms fly: she is left with 4, waits,
	// prepares and hatches the four, and the lash that kills her comes while all four are in the
	// air. Her death kills them, and in that frame each one's flight sees itself dead and ends in
	// the swarm's dead state: they leave play with her. No swarm is hit or stings here, so that is
	// the only way into the dead state; a flight blind to a death from outside never gets there.
	{"TheThornQueenLastHatchSampleKillsHerWithHerFourSwarmsOut", "thorn_01", "thorn_queen_last_hatch.txt",
		{"level: 8 entered", "level: queen 85 wakes with 300 hit points", "level: queen 85 hit, 4 hit points left",
			"level: queen 85 hatches 4 swarms", "level: queen 85 dies"},
		{"died at", "a swarm hit by"}, {"queen 85 hatches", "queen 85 dies"}, {"003760", "003797", "003798"}, nullptr,
		{"CSwarm CSwarmStateDead"},
		[](const std::string& shots) {
			EXPECT_EQ(SwarmsRecorded(shots, "003797", " active=1 hp=4 state=CSwarmStateFly "), 4);
			EXPECT_NE(ActorLine(shots, "003797", "CQueen id=85 ").find(" hp=4 state=CQueenStateIdle "), std::string::npos);
			EXPECT_NE(ActorLine(shots, "003798", "CQueen id=85 ").find(" state=CQueenStateDead "), std::string::npos);
			EXPECT_EQ(SwarmsRecorded(shots, "003798", " active=1 "), 0) << "a swarm flies on past her death";
			for (const char* frame : {"003760", "003797"})
				EXPECT_NE(HeroLine(shots, frame).find(" hp=900 "), std::string::npos) << "stung: " << HeroLine(shots, frame);
		}},
	// The egg cock's homing egg diving at a hero who stands well to the left of the arena's end,
	// further to the side than below it: it slants down to the left at 45 degrees, turns up at him
	// while his jump takes him above it and slants down again as he falls back under it. An egg
	// that flew straight at him from the start, or kept its slant under a hero above it, shows
	// neither change of way.
	{"TheCockDiveSampleSlantsTheHomingEggAtAHeroFarToItsLeftAndTurnsItUpAtHisJump", "labBoss", "lab_cock_dive.txt",
		{"level: 16 entered", "level: the hint of actor 31 closes",
			"level: the homing egg of actor 31 dives down and to the left at 45 degrees at (2286, 1089)",
			"level: the homing egg of actor 31 dives up at the hero above it at (2116, 1259)",
			"level: the homing egg of actor 31 dives down and to the left at 45 degrees at (1899, 1228)"},
		{"died at", "dives straight at the hero", "dives down and to the right"}, {"dives up at the hero"},
		{"000780", "000800", "000824", "000838"}, nullptr, {"CAttachActor CEggWeaponMissileState"}},
	// The racing raven among the objects the hero has not reached: it turns back from a bubble
	// ahead of it, and the bump of the tumbling hero pushes it down onto the rocks at the tunnel's
	// bottom, where the next rock turns it up and down each frame until it flies into it and is
	// slowed. A raven deaf to the rocks ahead, or one that flies through a rock it meets, fails here.
	{"TheSpaceRavenRocksSampleTurnsTheRavenFromABubbleAndIntoARock", "space_1", "space_raven_rocks.txt",
		{"level: 2 entered", "level: racing raven 301 turns away from a bonus, drifting up", "level: racing raven 301 bumps player 0",
			"level: racing raven 301 dodges a rock, drifting up", "level: racing raven 301 dodges a rock, drifting down",
			"level: racing raven 301 hits a rock at depth -6523"},
		{"takes a speed ball", "ends toward"}, {"turns away from a bonus", "bumps player 0"}, {"000249", "000259"}, nullptr,
		{"CSpaceZazUded CSpaceZazUdedStateFlyCollide"}},
	// The bee over the small fan, hit from above by a round the fan's stream carries the hero up to
	// fire down at it: the hit knocks it down and to the left, away from him (one knocked toward its
	// attacker would fly up into him). Two rounds from under it knock it up until, after the second,
	// it chases him along more than 300 px above the height it keeps over him: too far for its reach
	// to bring it in, it waits only because it is nearly in line above him. A bee that never took
	// that for ready would chase on over him.
	{"TheElectBeeAboveSampleKnocksTheBeeDownFromAboveAndLinesItUpHighOverTheHero", "electWorks", "elect_bee_above.txt",
		{"level: 15 entered", "level: electric bee 66 hit, knocked away at -50, 50 px/s",
			"level: electric bee 66 gets over its hit and chases its hero", "level: electric bee 66 hit, knocked away at -50, -50 px/s",
			"level: electric bee 66 gets over its hit and gets ready to dive", "level: electric bee 66 hit, knocked away at -50, -50 px/s",
			"level: electric bee 66 gets over its hit and chases its hero"},
		{"died at", "electric bee 66 killed", "set off"}, {"knocked away at -50, 50 px/s"}, {"000524", "000562", "000616", "000666", "000690"},
		nullptr, {"CElectBee CElectBeeStateHurt", "CElectBee CElectBeeStateWait"},
		[](const std::string& shots) {
			const std::string hit = ActorLine(shots, "000524", "CElectBee id=66 ");
			EXPECT_NE(hit.find(" state=CElectBeeStateHurt "), std::string::npos) << hit;
			EXPECT_LT(RecordedPlace(HeroLine(shots, "000524"), "CWorm").second, RecordedPlace(hit, "CElectBee").second)
				<< "the hero not above the bee he hits: " << HeroLine(shots, "000524");
			const std::string bee = ActorLine(shots, "000690", "CElectBee id=66 ");
			EXPECT_NE(bee.find(" state=CElectBeeStateWait "), std::string::npos) << bee;
			const std::pair<float, float> b = RecordedPlace(bee, "CElectBee"), h = RecordedPlace(HeroLine(shots, "000690"), "CWorm");
			EXPECT_GT(h.second - 150.0f - b.second, 300.0f) << "within its reach: " << bee;
			EXPECT_LT(std::fabs(h.first - b.first), 80.0f) << "not in line above him: " << bee;
		}},
	// A try lost while the rival's rope is worn to its last step (9 of 9) but still holds, at 10
	// hit points: the try the bite ends does not start the round again. The line must end at the
	// round: a try that starts the round again anyway, or a rival whose rope gives way on its own,
	// fails here. The level then starts the round itself and lifts the screen the try left dark: a
	// round played on a dark screen (no fade drawn over the lifting frame) fails too.
	{"TheBungeeWornRivalSampleEndsTheTryWithoutStartingTheRoundAgain", "bungee_01", "bungee_worn_rival.txt",
		{"level: 19 entered", "level: bungee round 1 won, round 2 begins",
			"level: bungee rival 200 hits the right wall in round 2, 20 hit points left",
			"level: bungee rival 200 hits the right wall in round 2, 10 hit points left",
			"level: bungee player 0's rope is bitten through in round 2",
			"level: bungee player 0's try is over in round 2\n"},
		{"the round starts again", "rope gives way in round 2", "round 2 won", "died at"},
		{"bitten through", "try is over"}, {"001620", "001650", "001827", "001840", "001900"}, nullptr,
		{"CWeirdMouth CWeirdMouthStateRound2"},
		[](const std::string& shots) {
			// The fade is drawn over the whole screen (no texture) while it lifts, and not at all
			// once the screen is clear; a screen left dark draws none either, but clears to black.
			const auto fades = [&shots](const char* frame) {
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				return CountOf(record, " tex=- dst=-44.4,0,524.4,320 ");
			};
			EXPECT_EQ(fades("001840"), 1u) << "the new round not lifting into view";
			EXPECT_EQ(fades("001900"), 0u);
			EXPECT_NE(ActorLine(shots, "001840", "CZovo id=200 ").find(" hp=100 "), std::string::npos) << "round started again";
		}},
	{"TheBungeeSnapKickSampleThrowsTheRopelessHeroOffTheWallAgain", "bungee_01", "bungee_snap_kick.txt",
		{"level: 19 entered", "level: bungee player 0 hits the left wall in round 1, rope worn 8 of 9",
			"level: bungee player 0 kicks left in the air at (474, 8479) in round 1",
			"level: bungee player 0 hits the left wall in round 1, rope worn 9 of 9",
			"level: bungee player 0's rope gives way in round 1",
			"level: bungee player 0's try is over in round 1, the round starts again"},
		{"died at", "bitten", "rival 200 hits", "round 1 won"}, {"gives way", "try is over"},
		{"001314", "001315", "001316", "001340", "001365", "001440"}, nullptr, {"CBungeeWorm CWormStateBungee"},
		[](const std::string& shots) {
			const std::string kicking = ActorLine(shots, "001314", "CBungeeWorm id=0");
			EXPECT_NE(kicking.find(" x=376.66 "), std::string::npos) << kicking;
			// The rope gave way with him beyond the wall (x 400): still beyond it, in his falling
			// picture, the next frame throws him off again at the full speed.
			const std::string snapped = ActorLine(shots, "001315", "CBungeeWorm id=0");
			EXPECT_NE(snapped.find(" x=396.63 "), std::string::npos) << snapped;
			EXPECT_NE(snapped.find(" anim=23 "), std::string::npos) << snapped;
			const std::string thrown = ActorLine(shots, "001316", "CBungeeWorm id=0");
			EXPECT_NE(thrown.find(" x=417.79 "), std::string::npos) << "not thrown off the wall again: " << thrown;
			// The throw ends after he has dropped into the mouth: he keeps its picture.
			for (const char* frame : {"001340", "001365"})
			{
				const std::string mouth = ActorLine(shots, frame, "CBungeeWorm id=0");
				EXPECT_NE(mouth.find(" y=9138.04 "), std::string::npos) << frame << ": " << mouth;
				EXPECT_NE(mouth.find(" anim=12 "), std::string::npos) << frame << ": " << mouth;
			}
		}},
	{"TheBungeeRivalViewSampleKeepsTheRivalToTheViewThroughTheHerosShifts", "bungee_01", "bungee_rival_view.txt",
		{"level: 19 entered", "level: bungee player 0 shifts down from offset 50 in round 1",
			"level: bungee rival 200 keeps to the view as player 0 shifts down at (1418, 1104) in round 1",
			"level: bungee player 0 shifts up from offset -23 in round 1",
			"level: bungee rival 200 keeps to the view as player 0 shifts up at (1349, 4226) in round 1"},
		{"died at", "left wall"}, {"keeps to the view as player 0 shifts down", "keeps to the view as player 0 shifts up"},
		{"000082", "000156"}, nullptr, {"CZovo CZovoStateBungee"}},
	// The snowman shot from below and to its left: with up and right held the gun fires up at a
	// slant (the hero's slanting gun pose, anim 29) and the slanting rounds meet its body, each
	// taking a hit point. A slanting aim that passed the snowman by, or rounds that flew over it,
	// would leave its hit points whole.
	{"TheSnowmanUpShotSampleHitsItWithRoundsSlantingUp", "inferno_2", "snowman_up_shot.txt",
		{"level: 4 entered", "level: snowman 214 sinks", "level: snowman 214 rises at x 867",
			"level: snowman 214 hit by attack kind 1, 29 hit points left",
			"level: snowman 214 hit by attack kind 1, 23 hit points left",
			"level: snowman 214 hit by attack kind 1, 15 hit points left"},
		{"died at", "driven under", "attack kind 0", "14 hit points left"}, {}, {"000175", "000195"}, nullptr,
		{"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const std::string hero = HeroLine(shots, "000175");
			EXPECT_NE(hero.find(" state=CWormStateShoot anim=29 "), std::string::npos) << hero;
			const std::string snowman = ActorLine(shots, "000175", "CSnowMan id=214 ");
			EXPECT_NE(snowman.find(" hp=23 "), std::string::npos) << snowman;
			EXPECT_LT(RecordedPlace(hero, "CWorm id=0").first + 50.0f, RecordedPlace(snowman, "CSnowMan id=214").first)
				<< "not shooting from its left: " << snowman;
			const std::string after = ActorLine(shots, "000195", "CSnowMan id=214 ");
			EXPECT_NE(after.find(" hp=15 "), std::string::npos) << after;
		}},
	// Left tapped for one frame as the hero slides down the hero course's slide: that frame turns
	// him up the slope in his running pose (anim 1), which lifts him off it; let go in the next, he
	// stays in the slide state rather than running on, stands braked where he is for a few frames
	// and then slides down by himself to its foot (x 1076 less his half width). A tap taken for a
	// run, or a slide state that let go of him, shows otherwise at once.
	{"TheSlideTapSampleStandsBrakedOnTheSlopeAfterAOneFrameTap", "heroCourse", "hero_slide_tap.txt",
		{"level: 6 entered", "level: player 0 leaves a slide at (805, 1013)", "level: player 0 leaves a slide at (1104, 1184)"},
		{"died at", "climbs a slide"}, {}, {"000111", "000112", "000115", "000150", "000190"}, nullptr,
		{"CWorm CWormStateSlide", "CWorm CWormStateWait"},
		[](const std::string& shots) {
			const std::string turned = HeroLine(shots, "000111");
			EXPECT_NE(turned.find(" state=CWormStateSlide anim=1 "), std::string::npos) << turned;
			const std::string tapped = HeroLine(shots, "000112");
			EXPECT_NE(tapped.find(" state=CWormStateSlide "), std::string::npos) << tapped;
			const std::string braked = HeroLine(shots, "000115");
			EXPECT_NE(braked.find(" state=CWormStateWait "), std::string::npos) << braked;
			EXPECT_FLOAT_EQ(RecordedPlace(braked, "CWorm id=0").first, RecordedPlace(tapped, "CWorm id=0").first) << braked;
			const std::string sliding = HeroLine(shots, "000150");
			EXPECT_NE(sliding.find(" state=CWormStateSlide "), std::string::npos) << sliding;
			EXPECT_GT(RecordedPlace(sliding, "CWorm id=0").first, RecordedPlace(braked, "CWorm id=0").first + 100.0f) << sliding;
			const std::string foot = HeroLine(shots, "000190");
			EXPECT_NE(foot.find(" state=CWormStateWait "), std::string::npos) << foot;
			EXPECT_GT(RecordedPlace(foot, "CWorm id=0").first, 1076.0f - 28.0f) << foot;
		}},
	// The chunk's thrown box meeting the trump its magnet carries over the spring, with the chunk
	// away at its patrol's left end: the trump is knocked away to the left, off the box's side, and
	// the box flies on and is lost. A thrown box that passed through the trump would leave it to be
	// dropped on the hero, and one the trump stopped would never fall past the floor.
	{"TheChunkBoxTrumpSampleKnocksTheCarriedTrumpAwayWithTheThrownBox", "chunkArena", "chunk_box_trump.txt",
		{"level: 12 entered", "level: chunk 300 hit by a box, 90 hit points left",
			"level: chunk 300's box knocked at (16468, 1792)", "level: chunk 300's spring throws the box at (16510, 1740)",
			"level: chunk 300's thrown box knocks its trump away to the left at (16575, 1200)",
			"level: chunk 300's thrown box misses it and falls at (16510, 1957)"},
		{"hit by a box, 80", "died at"}, {"knocks its trump away", "misses it and falls"}, {"003085", "003126", "003168"},
		nullptr, {}},
	// The racing raven meeting the hero in his speed ball's burst, high on the left of the tunnel:
	// it takes his burst speed for the bump, and its push carries him up against the tunnel's top
	// end. On his way across the tunnel's bottom the rocks burst against the invincible hero
	// without tumbling him: the first rock's is the one tumble. The first bump ends at the hero's
	// full speed, and the raven falls back to its own; the second takes his burst speed only for
	// its first step, and ends at the raven's full speed, which it keeps.
	{"TheSpaceRavenBurstSampleBumpsTheHeroAtBurstSpeedUpToTheTopEnd", "space_1", "space_raven_burst.txt",
		{"level: 2 entered", "level: racing raven 301 bumps player 0\n",
			"level: racing raven 301 ends its bump at 8000, flying on at 6000",
			"level: racing raven 301 bumps player 0, faster than full speed",
			"level: racing raven 301 ends its bump at 6000, flying on at 6000"},
		{"shielded", "ends toward"}, {"faster than full speed", "rocket tumbles", "ends its bump at 6000"},
		{"000268", "000276", "000290", "000304"}, nullptr,
		{"CSpaceZazUded CSpaceZazUdedStateFlyCollide"}},
	// The racing raven meeting the hero in his shielded phase: it leaves him unpushed and drifts
	// off for the whole bump at its own full speed, up to the tunnel's top end. On the way the
	// rocks of the tunnel's bottom burst against the shield without tumbling him.
	{"TheSpaceRavenShieldedSampleBumpsTheShieldedHeroWithoutPushingHim", "space_1", "space_raven_shielded.txt",
		{"level: 2 entered", "level: racing raven 301 bumps player 0\n", "level: racing raven 301 bumps player 0, shielded"},
		{"faster than full speed", "ends toward"}, {"shielded", "rocket tumbles"}, {"000246", "000268", "000280"}, nullptr,
		{"CSpaceZazUded CSpaceZazUdedStateFlyCollide", "CFlyWorm CWormStateFlyInvincible"}},
	// The racing raven catching the hero up at the right end of his reach, above him: its bump
	// pushes him down against the end, which holds him at -15 degrees round the tunnel rather than
	// letting the push carry him on past it (the push is traced once, where it meets the end).
	{"TheSpaceRavenRightEndSamplePushesTheHeroAgainstTheEndOfHisReach", "space_1", "space_raven_right_end.txt",
		{"level: 2 entered", "level: racing raven 301 bumps player 0\n",
			"level: player 0's rocket tumbles, far from the tunnel's bottom, at 110 degrees",
			"level: racing raven 301 bumps player 0\n",
			"level: racing raven 301 pushes player 0 to the end of his reach at -15 degrees",
			"level: racing raven 301 ends its bump at 8000, flying on at 6000"},
		{"shielded", "faster than full speed", "ends toward"}, {"pushes player 0"}, {"000600", "000609", "000630", "000660"},
		nullptr, {"CSpaceZazUded CSpaceZazUdedStateFlyCollide"}},
	// A bottle that reaches the ground in the frame it touches the hero hurts him and is gone: it
	// does not also burst on the floor (no shatter line, no glass breaking).
	{"TheBottleLandSampleHurtsTheHeroWithoutBurstingOnTheFloor", "labBoss", "lab_bottle_land.txt",
		{"level: 16 entered", "level: bottle monkey 33's bottle hits player 0 125 px from where it left, as it lands",
			"level: HUD 0 shows 99% hit points"},
		{"shatters", "died at"}, {"bottle hits player"}, {"000240", "000249", "000251"}, nullptr, {},
		[](const std::string& shots) {
			// The frame of the hit (his cry starts in it) rings with no breaking glass.
			const std::string hit = mwtest::ReadFile(shots + "/frame_000251.txt");
			EXPECT_EQ(CountOf(hit, " name=SFX/OW5 "), 1u) << hit;
			EXPECT_EQ(CountOf(hit, " name=SFX/GLASS3 "), 0u) << "the bottle burst on the floor too";
		}},
	// The first bee made to face right: shot from far off on its right, it chases the hero to the
	// right over the hit; shot again from under it, it stings his jump as it dives and flies up
	// and away the way it faces, to the right of him (a fly-up that ignored its facing would go
	// left, as in elect_bee.txt).
	{"TheBeeUpRightSampleStingsTheHeroAndFliesUpToTheRight", "electWorks", "elect_bee_up_right.txt",
		{"level: 15 entered", "level: electric bee 62 hit, knocked away at -50, -50 px/s",
			"level: electric bee 62 gets over its hit and chases its hero", "level: electric bee 62 hit, knocked away at 50, -50 px/s",
			"level: electric bee 62 gets over its hit and gets ready to dive", "level: HUD 0 shows 99% hit points"},
		{"died at", "electric bee 62 killed", "dives past"}, {}, {"000176", "000188", "000256", "000272", "000282", "000300"},
		nullptr, {"CElectBee CElectBeeStateAttack", "CElectBee CElectBeeStateFlyUp"},
		[](const std::string& shots) {
			const auto bee = [&shots](const char* frame) {
				return RecordedPlace(ActorLine(shots, frame, "CElectBee id=62 "), "CElectBee");
			};
			const float hero = RecordedPlace(ActorLine(shots, "000282", "CWorm id=0 "), "CWorm").first;
			EXPECT_GT(bee("000282").first, bee("000272").first + 50.0f) << "not flying off to the right";
			EXPECT_GT(bee("000282").first, hero + 50.0f);
			EXPECT_LT(bee("000282").second, bee("000272").second - 50.0f) << "not flying up";
			EXPECT_GT(bee("000300").first, bee("000282").first);
		}},
	// The launcher stops at the end of its time with a ball still on its way: it stays awake (and
	// stopped: its stop is told once) while the ball flies on, and sleeps once it is gone.
	{"TheLauncherLastSampleLetsItsLastBallFlyOnAfterItStops", "lab_01", "lab_launcher_last.txt",
		{"level: 9 entered", "level: boss trigger 4 wakes actor 50",
			"level: launcher 50 has thrown for its time and stops, with balls still on their way"},
		{"died at"}, {"has thrown for its time"}, {"000600", "001300", "001311", "001318", "001340"}, nullptr,
		{"CAttachActor CLauncherBallState"},
		[](const std::string& shots) {
			for (const char* frame : {"001311", "001318"})
				EXPECT_NE(ActorLine(shots, frame, "CLauncher id=50 ").find(" active=1 "), std::string::npos) << frame;
			EXPECT_NE(ActorLine(shots, "001340", "CLauncher id=50 ").find(" active=0 "), std::string::npos);
		}},
	// The organ boss lashed to death as it comes down on the hero: it dies 30 px over the floor,
	// drops straight down and lies dying where it lands. A dead boss that splashes its landing acid
	// (turning to its landing picture) as it lands, or one that drifts on past where it died, fails.
	{"TheBossAirDeathSampleLandsTheDeadOrganBossWithoutASplash", "intestine", "intestine_boss_air_death.txt",
		{"level: 17 entered", "level: boss trigger 1 wakes actor 400", "level: organ boss hit by attack kind 0, 5 hit points left",
			"level: organ boss jumps left at its hero 273 px away", "level: organ boss hit by attack kind 0, 0 hit points left",
			"level: ends toward level 18 (won"},
		{"died at"}, {", 0 hit points left", "jumps left at its hero 273"}, {"003024", "003025", "003030", "003112"},
		nullptr, {"COrganBoss COrganBossDead"},
		[](const std::string& shots) {
			const std::string falling = ActorLine(shots, "003024", "COrganBoss id=400 ");
			EXPECT_NE(falling.find(" hp=5 "), std::string::npos) << falling;
			EXPECT_NE(falling.find("state=COrganBossJump "), std::string::npos) << falling;
			const float x = RecordedPlace(falling, "COrganBoss").first;
			const std::string dead = ActorLine(shots, "003025", "COrganBoss id=400 ");
			EXPECT_NE(dead.find("state=COrganBossDead "), std::string::npos) << dead;
			EXPECT_LT(RecordedPlace(dead, "COrganBoss").second, 1150.0f) << "not in the air: " << dead;
			const std::string landed = ActorLine(shots, "003030", "COrganBoss id=400 ");
			EXPECT_NE(landed.find("state=COrganBossDead anim=7 "), std::string::npos) << "not dying as it lies: " << landed;
			EXPECT_FLOAT_EQ(RecordedPlace(landed, "COrganBoss").second, 1172.0f) << "not on the floor: " << landed;
			for (const std::string& line : {dead, landed})
				EXPECT_NEAR(RecordedPlace(line, "COrganBoss").first, x, 0.5f) << "not straight down: " << line;
		}},
	// The spring board pressed by a hero the monster catches on it: the caught hero, hidden in the
	// monster, has left the board, which springs back in the next frame although the monster holds
	// him right over its middle. A board that waits for him to be carried off its length first, or
	// one that stays pressed by a hero no longer there, fails here.
	{"TheSpringCaughtSampleLetsTheBoardGoAsTheMonsterTakesTheHero", "planetEscort", "spring_caught.txt",
		{"level: 14 entered", "level: plant 16 swallows the companion", "level: duzi 10 turns into the monster at (1700, 750)",
			"level: duzi 10 carries the caught heroes back toward x 800 from (2406, 730)"},
		{"died at"}, {"carries the caught heroes"}, {"001036", "001038", "001039", "001041"}, nullptr,
		{"CDuzi CDuziGrab", "CSeesaw CSeesawStatePress"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> board[] = {{"001036", "state=CSeesawStatePress anim=1 "},
				{"001038", "state=CSeesawStatePress anim=1 "}, {"001039", "state=CSeesawStatePress anim=2 "},
				{"001041", "state=CSeesawStateInit anim=3 "}};
			ExpectTheActorAt(shots, "CSeesaw id=13 ", board);
			EXPECT_NE(HeroLine(shots, "001036").find("state=CWormStateWait "), std::string::npos) << HeroLine(shots, "001036");
			for (const char* frame : {"001038", "001039"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find("state=CWormStateStandOnVehicle "), std::string::npos) << frame << ": " << hero;
				EXPECT_LT(std::fabs(RecordedPlace(hero, "CWorm").first - 2400.0f), 10.0f) << "not over the board: " << hero;
			}
		}},
	// The monster catching the hero high up at the level's left end, far left of its back position
	// (x 800): carried right and up, it is high (y 200 or above) while still more than 80 px left of
	// it, flies on right toward it and slows for the last 80 px, and spits him out 18 px short of
	// it. A monster that flies a high carry away from its back position, or only to the left, never
	// gets there.
	{"TheDuziLeftCatchSampleFliesTheHighCarryRightToTheBackPosition", "planetEscort", "duzi_left_catch.txt",
		{"level: 14 entered", "level: duzi 10 turns into the monster at (1092, 1179)",
			"level: duzi 10 carries the caught heroes back toward x 800 from (158, 473)",
			"level: duzi 10 spits the heroes out at (782, 200)"},
		{"died at"}, {"spits the heroes out"}, {"000484", "000486", "000520", "000528", "000540", "000550"}, nullptr,
		{"CDuzi CDuziChange", "CDuzi CDuziGrab"},
		[](const std::string& shots) {
			const std::pair<float, float> far = RecordedPlace(ActorLine(shots, "000528", "CDuzi id=10 "), "CDuzi");
			const std::pair<float, float> near = RecordedPlace(ActorLine(shots, "000540", "CDuzi id=10 "), "CDuzi");
			EXPECT_LE(far.second, 200.0f) << "not high yet";
			EXPECT_LT(far.first, 720.0f) << "not far left of the back position when high";
			EXPECT_LE(near.second, 200.0f);
			EXPECT_GT(near.first, far.first + 30.0f) << "not flying right toward the back position";
			EXPECT_LT(near.first, 780.0f);
		}},
	// The flying chicken puts its gun bonus out on its left when it faces right: the hero, a step
	// to its left, is on his last hundred rounds as it is hit.
	{"TheChickenBonusLeftSamplePutsTheGunBonusOutOnTheChickensLeft", "labBoss", "lab_chicken_bonus_left.txt",
		{"level: 16 entered", "level: the hint of actor 34 closes", "level: flying chicken 34 hit by attack kind 1",
			"level: flying chicken 34 puts out a gun bonus at (3184, 1127)"},
		{"died at", "ends toward"}, {"puts out a gun bonus"}, {"002880", "003010"}, nullptr, {},
		[](const std::string& shots) {
			const std::pair<float, float> chicken = RecordedPlace(ActorLine(shots, "003010", "CFlyChicken id=34 "), "CFlyChicken");
			EXPECT_GT(chicken.first, 3184.0f + 40.0f) << "the bonus is not out on the chicken's left";
			EXPECT_GT(chicken.first, RecordedPlace(ActorLine(shots, "003010", "CWorm id=0 "), "CWorm").first);
		}},
	// The centipede's lunge cuts the hero in two a second time, after the restart its first cut
	// brought: the two halves the first cut made are drawn again from where he stood and fly apart
	// as they did. Halves that stayed where the first cut left them, or never flew apart again,
	// would show otherwise.
	{"TheThornCutAgainSampleCutsTheHeroInTwoAgainAfterTheRestart", "thorn_01", "thorn_cut_again.txt",
		{"level: 8 entered", "level: restart, player 0 at (2100, 1700) with 9 lives",
			"level: restart, player 0 at (2100, 1700) with 8 lives"},
		{"ends toward level"}, {"the hint of actor 44 opens"}, {"002030", "002075", "003110", "003130", "003180"},
		nullptr, {"CCentipede CCentipedeStateAttack", "CWorm CWormStateDead"},
		[](const std::string& shots) {
			const auto spread = [&shots](const char* frame) {
				const auto halves = DrawnCentres(mwtest::ReadFile(shots + "/frame_" + frame + ".txt"), "data/2d/zov_hurt_05.png");
				EXPECT_EQ(halves.size(), 4u) << frame;
				float low = 1e9f, high = -1e9f;
				for (const auto& centre : halves)
					low = std::min(low, centre.first), high = std::max(high, centre.first);
				return halves.empty() ? 0.0f : high - low;
			};
			EXPECT_GT(spread("002030"), 80.0f) << "the first cut's halves fly apart";
			EXPECT_LT(spread("003110"), 20.0f) << "the second cut's halves start together where he stood";
			EXPECT_GT(spread("003130"), 80.0f) << "the second cut's halves fly apart";
			const std::pair<float, float> cut = RecordedPlace(ActorLine(shots, "003110", "CWorm id=0 "), "CWorm");
			EXPECT_GT(cut.first, 6900.0f) << "cut at the centipede";
		}},
	// The arena's spring throwing a hero who holds the jump key: he leaves it at the fast throw's
	// speed, 2200 px/s, not the 1600 of shadow_above.txt's throw, and in the 34 frames from 660 he
	// rises over 600 px, where the plain throw carries him some 400 (to near y 1230).
	{"TheSpringHighSampleThrowsTheHeroFasterWithJumpHeld", "chunkArena", "chunk_spring_high.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300", "level: chunk 300's spring throws player 0 at ("},
		{"died at"}, {}, {"000660", "000694"}, nullptr, {},
		[](const std::string& shots) {
			const std::string high = HeroLine(shots, "000694");
			EXPECT_NE(high.find(" state=CWormStateJump "), std::string::npos) << high;
			EXPECT_LT(RecordedPlace(high, "CWorm").second, 1100.0f) << high;
			EXPECT_LT(RecordedPlace(high, "CWorm").second, RecordedPlace(HeroLine(shots, "000660"), "CWorm").second - 500.0f);
		}},
	// The hero shifted down in the view as the rival drops after him in round 2: it aims at him
	// then, not 100 px below him, and comes level with him as it chases. A rival that kept to the
	// place below him would be about 50 px under him at 1450.
	{"TheBungeeLowAimSampleBringsTheRivalLevelWithTheShiftedHero", "bungee_01", "bungee_low_aim.txt",
		{"level: 19 entered", "level: bungee round 1 won, round 2 begins",
			"level: bungee player 0 shifts down from offset 50 in round 2"},
		{"died at", "try is over"}, {"shifts down"}, {"001430", "001450"}, nullptr, {"CZovo CZovoStateBungee2"},
		[](const std::string& shots) {
			const auto y = [&](const char* what) {
				const std::string line = ActorLine(shots, "001450", what);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			const float rival = y("CZovo id=200 "), hero = y("CBungeeWorm id=0 ");
			ASSERT_GT(hero, 0.0f);
			EXPECT_LE(rival, hero) << "the rival keeps below the hero";
			EXPECT_GT(rival, hero - 100.0f) << "the rival is not level with the hero";
		}},
	// The truck lashed while it stamps hops under the lash as it does standing idle: lifted off the
	// ground and sent up, still in its stamp, before it jumps.
	{"TheTruckStampLashSampleHopsTheStampingTruck", "scrapTown", "truck_stamp_lash.txt",
		{"level: garbage truck 100 stamps, 80 hit points", "level: garbage truck 100 hops under the lash"},
		{"died at", "garbage truck 100 jumps"}, {"hops under the lash"}, {"001374", "001378", "001382"}, nullptr,
		{"CGarbageTruckBoss CGarbageTruckManStamp"},
		[](const std::string& shots) {
			const std::string before = ActorLine(shots, "001374", "CGarbageTruckBoss id=100 ");
			const std::string hop = ActorLine(shots, "001378", "CGarbageTruckBoss id=100 ");
			for (const std::string& truck : {before, hop})
				EXPECT_NE(truck.find("state=CGarbageTruckManStamp "), std::string::npos) << truck;
			EXPECT_LT(RecordedPlace(hop, "CGarbageTruckBoss").second, RecordedPlace(before, "CGarbageTruckBoss").second - 10.0f)
				<< before << "\n" << hop;
		}},
	// The duel raven's hook lashed from the raven's left: it turns back the way it came, away to
	// the right, and falls away without hurting the hero. A lash that left its course alone would
	// send it on into him (flying left, a hurt to 99% hit points).
	{"TheDuelWhipLeftSampleKnocksAHookBackToTheRight", "zazuded", "duel_whip_left.txt",
		{"level: 0 entered", "level: raven boss 200's hook 0 knocked back by the whip, flying right",
			"level: raven boss 200's hook 0 turns back up at the floor"},
		{"died at", "level: HUD 0 shows 99% hit points", "flying left", "checkpoint 1 reached"}, {"knocked back by the whip"},
		{"000144", "000150", "000160", "000175"}, nullptr, {"CWorm CWormStateWhip"}},
	// The laboratory finished over ten seconds past its par time (180 s): the score is only what
	// the hero took on the way (bonuses and hits), with no time bonus. Within those ten seconds the
	// time left would be added; past them a sum that took it off would give a score below zero.
	{"TheLaboratorySlowEndSampleScoresNoTimeBonus", "lab_01", "lab_slow_end.txt",
		{"level: 9 entered", "level: ends toward level 10 (won",
			"level: the finished main level is not saved: there is no saved game (score 2070, 200067 ms)"},
		{"died at"}, {}, {"000600", "011905", "012110"}, nullptr},
	// The office worker's own touch: the hero jumps over the money thrown at him and stands, and
	// the worker walking his round walks into him. Not invincible from a money hit, he is hurt by
	// the touch itself and takes his hurt pose where he stands.
	{"TheOfficeWorkerTouchSampleHurtsTheStandingHero", "oddJobs", "odd_jobs_touch.txt",
		{"level: 11 entered", "level: office worker 302's touch hurts player 0 at (1992, 1384)",
			"level: HUD 0 shows 99% hit points"},
		{"died at"}, {"touch hurts"}, {"000325", "000384"}, nullptr, {"CWorm CWormStateHurt"}},
	// The laboratory's roller (axis at y 980, its box from 1014) met from high above: a jump from
	// its top falls back so fast that the frame he meets it started above the axis (977 at frame
	// 1363). The sink then starts from where he meets it, near the top of the round profile: he
	// settles a pixel lower (1364) and later sinks on through the box.
	{"TheRollerDropSampleSettlesTheHeroOntoTheRollersTop", "lab_01", "roller_drop.txt",
		{"level: 9 entered", "level: iron cage 15 sets off with every hero inside at (2400, 1400)",
			"level: player 0 falls into a roller from above its axis at (3450, "},
		{"died at", "fires on a roller"}, {}, {"001340", "001363", "001364", "001390"}, nullptr, {"CWorm CWormStateJump"},
		[](const std::string& shots) {
			const float high = RecordedPlace(HeroLine(shots, "001340"), "CWorm id=0").second;
			const float above = RecordedPlace(HeroLine(shots, "001363"), "CWorm id=0").second;
			const float met = RecordedPlace(HeroLine(shots, "001364"), "CWorm id=0").second;
			const float later = RecordedPlace(HeroLine(shots, "001390"), "CWorm id=0").second;
			EXPECT_LT(high, 900.0f) << "high above the roller";
			EXPECT_LT(above, 980.0f) << "above the axis the frame before";
			EXPECT_GT(met, above) << "settles onto the top";
			EXPECT_LT(met, above + 3.0f) << "a pixel, not a fall's frame";
			EXPECT_GT(later, 998.0f) << "sinks on through the roller";
		}},
	// A standing jump on the thorn level's slide platform: stopped on its left slope, the hero
	// takes off with no speed from it, straight up, and lands where he left it. A jump that took a
	// speed from the slope would drift him along it.
	{"TheThornSlopeHopSampleJumpsStraightUpFromTheSlope", "thorn_01", "thorn_slope_hop.txt",
		{"level: 8 entered", "level: player 0 takes off with no speed offset at (1858, 1432)"},
		{"died at", "takes off with a speed offset"}, {"takes off with no speed offset"},
		{"000300", "000320", "000340", "000360"}, nullptr, {"CWorm CWormStateJump"},
		[](const std::string& shots) {
			const std::pair<float, float> stood = RecordedPlace(HeroLine(shots, "000300"), "CWorm id=0");
			for (const char* frame : {"000320", "000340", "000360"})
				EXPECT_FLOAT_EQ(RecordedPlace(HeroLine(shots, frame), "CWorm id=0").first, stood.first) << frame;
			EXPECT_LT(RecordedPlace(HeroLine(shots, "000340"), "CWorm id=0").second, stood.second - 200.0f) << "up in the jump";
			EXPECT_NEAR(RecordedPlace(HeroLine(shots, "000360"), "CWorm id=0").second, stood.second, 1.0f) << "landed again";
		}},
	// The bee over the small fan hit by a round from the large fan's stream before it has woken,
	// the hero more than 500 px off. He drops back against the stream, so he is still out of its
	// reach when it gets over the hit: it hovers again where it is. A bee that chased whoever hit
	// it, or that flew up as if it had chased him, would leave its place.
	{"TheBeeFarIdleSampleLeavesTheBeeHoveringOverAHitFromOutOfItsReach", "electWorks", "elect_bee_far_idle.txt",
		{"level: 15 entered", "level: player 0 fires the gun in the fan's stream",
			"level: electric bee 66 hit, knocked away at 50, -50 px/s", "level: electric bee 66 gets over its hit and idles"},
		{"died at", "electric bee 66 gets over its hit and chases", "electric bee 66 gets over its hit and flies up"},
		{"electric bee 66 hit"}, {"000437", "000446", "000456", "000476"}, nullptr, {"CElectBee CElectBeeStateHurt"},
		[](const std::string& shots) {
			const auto place = [&shots](const char* frame, const char* what) {
				return RecordedPlace(ActorLine(shots, frame, what), what);
			};
			EXPECT_GT(place("000446", "CElectBee id=66 ").first - place("000446", "CWorm id=0 ").first, 500.0f)
				<< "the hero came within the bee's reach";
			for (const char* frame : {"000456", "000476"})
			{
				EXPECT_NE(ActorLine(shots, frame, "CElectBee id=66 ").find("state=CElectBeeStateIdle"), std::string::npos) << frame;
				EXPECT_NEAR(place(frame, "CElectBee id=66 ").first, 3660.0f, 5.0f) << frame;
			}
		}},
	// The same bee hit from as far off, but the stream carries the hero well within its reach
	// while it gets over the hit. Never having chased him, it flies up first; it is at once far
	// enough from him, but lower than where it would wait, so it chases him and then waits above
	// him. A bee that took the hit as a chase would go for him at once.
	{"TheBeeFarFlyUpSampleFliesUpOverAHitBeforeItEverChased", "electWorks", "elect_bee_far_flyup.txt",
		{"level: 15 entered", "level: electric bee 66 hit, knocked away at 50, -50 px/s",
			"level: electric bee 66 gets over its hit and flies up"},
		{"died at", "electric bee 66 gets over its hit and chases", "electric bee 66 gets over its hit and idles"},
		{"electric bee 66 hit"}, {"000438", "000448", "000452", "000460"}, nullptr,
		{"CElectBee CElectBeeStateFlyUp"},
		[](const std::string& shots) {
			const std::string chase = ActorLine(shots, "000452", "CElectBee id=66 ");
			EXPECT_NE(chase.find("state=CElectBeeStateChase"), std::string::npos) << chase;
			const std::string wait = ActorLine(shots, "000460", "CElectBee id=66 ");
			EXPECT_NE(wait.find("state=CElectBeeStateWait"), std::string::npos) << wait;
			EXPECT_LT(RecordedPlace(wait, "CElectBee").second,
				RecordedPlace(ActorLine(shots, "000460", "CWorm id=0 "), "CWorm").second - 150.0f);
		}},
	// The laser camera's beam resting off at the top of its sweep: the hero runs through its line
	// while it is off and is never hurt. A beam that hurt whoever stood in its line whether it
	// shone or not would cost him a tenth of his hit points there.
	{"TheLaserOffSampleLetsTheHeroThroughTheRestingBeamUnhurt", "electWorks", "elect_laser_off.txt",
		{"level: 15 entered", "level: laser camera 63 fires", "level: laser camera 63 has swept up, its beam off",
			"level: checkpoint 1 reached by player 0"},
		{"died at", "HUD 0 shows 9", "HUD 0 shows 8", "swept down"}, {}, {"000300", "000336", "000340", "000380", "000450"},
		nullptr, {"CLaserCamera CLaserCameraStateAttack"},
		[](const std::string& shots) {
			// The resting beam crosses the hero's height about 270 px left of the camera (x 2000).
			const float hero = RecordedPlace(ActorLine(shots, "000340", "CWorm id=0 "), "CWorm id=0 ").first;
			EXPECT_GT(hero, 1690.0f);
			EXPECT_LT(hero, 1750.0f);
		}},
	// The duel raven shot as its stun wears off: a gun round stuns it only after a second of aiming,
	// so the round that hits it 166 ms into its aim leaves it aiming, and it flies on at the hero. A
	// raven stunned by any round while it aims would be stunned a second time.
	{"TheDuelStunGuardSampleLeavesTheRavenShotTooSoonAfterItsStunAiming", "zazuded", "duel_stun_guard.txt",
		{"level: 0 entered", "level: raven boss 200 stunned for 4000 ms", "level: raven boss 200's stun wears off",
			"level: raven boss 200 shot 166 ms into its aim, too soon to be stunned"},
		{"died at"}, {"stunned for", "too soon to be stunned"}, {"000380", "000420", "000460"}, nullptr,
		{"CZazuded CZazudedStun", "CZazuded CZazudedAiming"},
		[](const std::string& shots) {
			ExpectTheRavenStunnedThenAiming(shots, "000380", {"000420", "000460"});
		}},
	// The green organ spares a hero who carries a speed offset: led back a lunge at a time to the
	// slide platform the maggot's death brought out, it waits at the platform's left end, and a jump
	// off the slippery top toward it (a take-off with a speed offset) carries the hero through it
	// unhurt. An organ that hurt every hero it touched would cost him hit points there.
	{"TheThornOrganSpareSampleLetsAHeroWithASpeedOffsetThrough", "thorn_01", "thorn_organ_spare.txt",
		{"level: 8 entered", "level: wound 84 dies",
			"level: player 0 takes off with a speed offset of -500 px/s at (4270, 1390)",
			"level: green organ 46 spares player 0, who carries a speed offset, at (4254, 1367)"},
		{"died at", "level: HUD 0 shows 99% hit points"}, {"spares player 0"},
		{"002060", "002222", "002288", "002292", "002362"}, nullptr, {},
		[](const std::string& shots) {
			const std::string through = HeroLine(shots, "002292"), landed = HeroLine(shots, "002362");
			const std::string organ = ActorLine(shots, "002292", "CGreenOrganWorm id=46 ");
			EXPECT_NE(through.find(" state=CWormStateJump "), std::string::npos) << through;
			EXPECT_LT(std::fabs(RecordedPlace(through, "CWorm").first - RecordedPlace(organ, "CGreenOrganWorm").first), 40.0f)
				<< through << "\n" << organ;
			EXPECT_NE(landed.find(" hp=1000 state=CWormStateWait "), std::string::npos) << landed;
		}},
	// The chunk's thrown box meeting its trump once the magnet has carried it left past the box's
	// x: the trump is knocked away to the right, back the way it came. A knock that ignored which
	// side of the box the trump is on would send it left, as in chunk_box_trump.txt.
	{"TheChunkBoxTrumpRightSampleKnocksTheCarriedTrumpAwayToTheRight", "chunkArena", "chunk_box_trump_right.txt",
		{"level: 12 entered", "level: chunk 300's box knocked at (16468, 1792)",
			"level: chunk 300's spring throws the box at (16510, 1740)",
			"level: chunk 300's thrown box knocks its trump away to the right at (16475, 1200)",
			"level: chunk 300's thrown box misses it and falls at (16510, 1957)"},
		{"away to the left", "hit by a box, 80", "died at"}, {"knocks its trump away", "misses it and falls"},
		{"003100", "003150", "003186"}, nullptr, {}},
	// The chunk lashed again while it still flinches from a lash: the second hit is let pass, and
	// the chunk goes on from its one flinch to spitting its fish.
	{"TheChunkWhipTwiceSampleLetsTheSecondLashPassInOneFlinch", "chunkArena", "chunk_whip_twice.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300",
			"level: chunk 300 lets a hit of kind 0 pass, still reacting to the last", "level: HUD 0 shows 99% hit points"},
		{"died at", "hit by a box"}, {"lets a hit"}, {"001178", "001190", "001226"}, nullptr,
		{"CChunkManager CChunkStateBoxOrGun", "CChunkManager CChunkStateShoot"}},
	// The gun aimed down and ahead (anim 31), let go: its stop (32) plays out in the shoot state
	// and leaves for the wait, and down still held turns the wait into a squat. A stop the shoot
	// state did not know for one would keep him in it.
	{"TheScrapGunDownSampleStopsTheDownAndAheadAimIntoTheWait", "scrapTown", "scrap_gun_down.txt",
		{"level: 1 entered"}, {"died at"}, {}, {"000070", "000082", "000086", "000100"}, nullptr,
		{"CWorm CWormStateShoot", "CWorm CWormStateSquat"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000070", "state=CWormStateShoot anim=31 "},
				{"000082", "state=CWormStateShoot anim=32 "}, {"000086", "state=CWormStateWait anim=4 "},
				{"000100", "state=CWormStateSquat "}};
			ExpectTheHeroAt(shots, poses);
		}},
	// The gun's aim turned straight round while it fires: ahead to the right and then to the left,
	// straight up and then straight down, each in one frame. The aim takes the new way at once;
	// blended with the old one, up and down would cancel out and leave it where it was.
	{"TheScrapGunTurnSampleTurnsTheFiringAimStraightRound", "scrapTown", "scrap_gun_turn.txt",
		{"level: 1 entered", "level: player 0's gun turns straight round from (1, 0) to (-1, 0) at (600, 1884)",
			"level: player 0's gun turns straight round from (0, -1) to (0, 1) at (600, 1884)"},
		{"died at"}, {"from (1, 0)", "from (0, -1)"}, {"000066", "000110", "000126"}, nullptr,
		{"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			// Fired ahead (anim 35), straight up (27) and straight down (33).
			const std::pair<const char*, const char*> poses[] = {{"000066", "state=CWormStateShoot anim=35 "},
				{"000110", "state=CWormStateShoot anim=27 "}, {"000126", "state=CWormStateShoot anim=33 "}};
			ExpectTheHeroAt(shots, poses);
		}},
	// Set down on the top of the climb-up trigger he pulls himself up, where the town has no
	// ground, the hero gets no jump from a press in that first frame, nor a squat from down held:
	// neither was there ground a frame ago. He drops, the press opening his helicopter glide
	// (anim 67) as one in the air does; a take-off would lift him above the trigger's top.
	{"TheScrapClimbTopSampleGivesNoJumpOrSquatWithNoGroundUnderTheHero", "scrapTown", "scrap_climb_top.txt",
		{"level: 1 entered", "level: player 0 presses jump with no ground under him (under him a frame ago: 0) at (3100, 1600)",
			"level: player 0 holds down with no ground under him at (3100, 1600)"},
		{"died at"}, {"presses jump with no ground", "holds down with no ground"}, {"000412", "000413", "000430", "000445"},
		nullptr, {"CWorm CWormStateClimb", "CWorm CWormStateJump"},
		[](const std::string& shots) {
			const auto y = [&](const char* frame) {
				const std::string line = HeroLine(shots, frame);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			EXPECT_NE(HeroLine(shots, "000412").find("state=CWormStateWait "), std::string::npos);
			const float top = y("000412");
			ASSERT_GT(top, 0.0f);
			for (const char* frame : {"000413", "000430", "000445"})
			{
				EXPECT_NE(HeroLine(shots, frame).find("state=CWormStateJump anim=67 "), std::string::npos) << frame;
				EXPECT_GT(y(frame), top) << frame << ": lifted above the wall's top";
			}
			EXPECT_GT(y("000445"), y("000430")) << "not dropping";
		}},
	// The long tongue, lashed back under, comes out again while the hero walks off: its coming-out
	// picture ends in the very frame he steps 500 px away, and with him out of its reach it goes back
	// under; a tongue that hopped or lashed at a hero that far, or that waited out its picture first,
	// would stay out.
	{"TheTongueLeaveSampleSendsTheTongueUnderAsItsPictureEndsWithTheHeroGone", "lab_01", "lab_tongue_leave.txt",
		{"level: 9 entered", "level: long tongue 17 comes back out at (3700, 1400)",
			"level: long tongue 17's picture ends with player 0 out of its reach (500 px across, 8 px up or down)"},
		{"died at"}, {"out of its reach"}, {"001165", "001173", "001174", "001185"}, nullptr,
		{"CLongTongue CLongTongueStateOut", "CLongTongue CLongTongueStateInGround"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> states[] = {{"001165", "state=CLongTongueStateOut anim=0 "},
				{"001173", "state=CLongTongueStateOut anim=0 frame=2"}, {"001174", "state=CLongTongueStateInGround "},
				{"001185", "state=CLongTongueStateInGround "}};
			ExpectTheActorAt(shots, "CLongTongue id=17 ", states);
		}},
	// The seesaw turned back in its swing by the hero alone, before Duzi has come up to it (he is
	// still on the ground short of its left end): on over the centre as it swings left, and back
	// as it swings right. Then the hero jumps off as it swings right, and it swings on to its right
	// end and bounces back without him. A board that waited for the end of a swing, or stopped
	// once he was off, shows otherwise.
	{"TheSeesawAloneTurnsSampleTurnsTheBoardBackUnderTheHeroAloneAndSwingsOnWithoutHim", "planetEscort",
		"seesaw_alone_turns.txt",
		{"level: 14 entered", "level: seesaw 12 tips to the left under the hero at 1950",
			"level: seesaw 12 tips to the right under the hero at 2009, turned back in its swing",
			"level: seesaw 12 tips to the left under the hero at 1992, turned back in its swing",
			"level: seesaw 12 bounces back from its left end", "level: seesaw 12 tips to the right under the hero at 2008",
			"level: seesaw 12 bounces back from its right end"},
		{"died at", "thrown by seesaw"}, {}, {"001006", "001012", "001019", "001031", "001040"}, nullptr,
		{"CSeesaw CSeesawStateSway"},
		[](const std::string& shots) {
			for (const char* frame : {"001012", "001019"})
			{
				const std::string duzi = ActorLine(shots, frame, "CDuzi id=10 ");
				EXPECT_GT(RecordedPlace(duzi, "CDuzi").second, 785.0f) << "Duzi on the board already: " << duzi;
			}
			const std::string hero = HeroLine(shots, "001031");
			EXPECT_NE(hero.find("state=CWormStateJump "), std::string::npos) << hero;
			EXPECT_LT(RecordedPlace(hero, "CWorm").second, 700.0f) << "not off the board: " << hero;
		}},
	// The rival keeps within 2500 px of the hero it chases: left rising above a hero whose rope
	// gave way on the way up, it turns back and drops after him at 3200 px/s.
	{"TheBungeeRivalBackSampleTurnsTheRisingRivalBackAfterTheFallenHero", "bungee_01", "bungee_rival_back.txt",
		{"level: 19 entered", "level: bungee player 0 hits the left wall in round 1, rope worn 8 of 9",
			"level: bungee player 0 hits the left wall in round 1, rope worn 9 of 9",
			"level: bungee player 0's rope gives way in round 1"},
		{"died at", "bitten", "rival 200 hits", "round 1 won"}, {"gives way"},
		{"001452", "001454", "001520", "001530", "001540", "001550", "001640"}, nullptr, {"CZovo CZovoStateBungee"},
		[](const std::string& shots) {
			const auto y = [&](const char* frame, const char* what) {
				const std::string line = ActorLine(shots, frame, what);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			const float rising = y("001520", "CZovo id=200 "), highest = y("001530", "CZovo id=200 ");
			ASSERT_GT(rising, 0.0f);
			EXPECT_LT(highest, rising) << "the rival rising on after the hero's rope gave way";
			EXPECT_GT(y("001530", "CBungeeWorm id=0 ") - highest, 2000.0f) << "far above the fallen hero";
			// Turned back: 534 px down in the ten frames (3200 px/s), the hero still far below.
			const float back = y("001540", "CZovo id=200 "), later = y("001550", "CZovo id=200 ");
			EXPECT_GT(back, highest) << "the rival not turned back";
			EXPECT_NEAR(later - back, 534.0f, 2.0f) << "not dropping at 3200 px/s";
			EXPECT_LE(y("001550", "CBungeeWorm id=0 ") - later, 2500.0f);
		}},
	// Round 3 of the duel, the rival made dizzy four times: a dizzy spin heading into the left side
	// turns back, a dizziness ending far below the hero sends it after him, its drips run past the
	// hundredth drop and start again from the first, and, carried up past the top of the shaft while
	// dizzy, it is stopped there and drops back instead of rising on out of the shaft.
	{"TheBungeeDizzySampleKeepsTheDizzyRivalInsideTheShaft", "bungee_01", "bungee_dizzy.txt",
		{"level: 19 entered", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 turns dizzy at (1414, 6983) in round 3",
			"level: bungee rival 200's dizzy spin turns away from the left side at (572, 3341) in round 3",
			"level: bungee rival 200 comes out of its dizziness 356 px below player 0 and chases him in round 3",
			"level: bungee rival 200's drips start again from the first drop at (601, 3793) in round 3",
			"level: bungee rival 200 rises past the top of the shaft and drops back at (1202, 192) in round 3"},
		{"died at", "duel won", "round 3 won"},
		{"drips start again", "rises past the top"},
		{"002510", "002992", "003227", "004415", "004417", "004425"}, nullptr, {"CZovo CZovoStateBungee3"},
		[](const std::string& shots) {
			const auto rival = [&](const char* frame) { return ActorLine(shots, frame, "CZovo id=200 "); };
			const auto y = [&](const char* frame) {
				const std::string line = rival(frame);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			// Dizzy (anim 10) as its drips start again.
			EXPECT_NE(rival("003227").find(" anim=10 "), std::string::npos) << rival("003227");
			// Up to the top, stopped past it, then dropping back: it never rises above 200 px.
			EXPECT_GT(y("004415"), 200.0f);
			EXPECT_GT(y("004425"), y("004417")) << "the rival not dropping back";
			EXPECT_GT(y("004417"), 180.0f) << "the rival rising on past the top";
		}},
	// A run along a maggot platform as a wave lifts it: the platform carries the hero up with it,
	// but its drift to the left does not hold him back, so he covers his full running speed
	// (500 px/s: 33 px in the four frames between the pins) while he rises.
	{"TheThornChainRunSampleRunsAlongARisingPlatformAtHisOwnSpeed", "thorn_01", "thorn_chain_run.txt",
		{"level: 8 entered", "level: the hint of actor 44 closes",
			"level: player 0 runs on a rising maggot platform at (3681, 1444)"},
		{"died at"}, {}, {"002090", "002094", "002098", "002126"}, nullptr,
		{"CMaggotPlatform CMaggotPlatformStateMove"},
		[](const std::string& shots) {
			const auto place = [&](const char* frame) { return RecordedPlace(HeroLine(shots, frame), "CWorm id=0"); };
			const std::pair<float, float> from = place("002094"), to = place("002098");
			EXPECT_NE(HeroLine(shots, "002098").find(" state=CWormStateRun "), std::string::npos) << HeroLine(shots, "002098");
			EXPECT_NEAR(to.first - from.first, 33.0f, 0.5f) << "held back or pushed on by the platform's drift";
			EXPECT_LT(to.second, from.second - 5.0f) << "not carried up by the rising platform";
			EXPECT_GT(place("002126").second, 1650.0f) << "still up on the chain";
		}},
	// A carrier takes a hero only as he comes down on it from a jump: run straight through along
	// the sea floor, the waiting submarine offers him a ride every frame he is inside it, and he
	// turns each offer down and runs on. The submarine waits on, unused, where it lay.
	{"TheUnderwaterPassSampleRunsThroughTheWaitingSubmarineWithoutBoardingIt", "underWater_1", "underwater_pass.txt",
		{"level: 10 entered", "level: player 0 turns down the ride submarine 30 offers, not in a jump, at (758, 1684)"},
		{"boarded", "died at"}, {}, {"000118", "000160"}, nullptr, {},
		[](const std::string& shots) {
			for (const char* frame : {"000118", "000160"})
			{
				const std::string sub = ActorLine(shots, frame, "CSubmarine id=30 ");
				EXPECT_NE(sub.find(" x=900.00 y=1700.00 active=1 "), std::string::npos) << frame << ": " << sub;
				EXPECT_NE(sub.find(" state=CSubmarineStateWait "), std::string::npos) << frame << ": " << sub;
				EXPECT_NE(HeroLine(shots, frame).find(" state=CWormStateRun "), std::string::npos) << frame << ": " << HeroLine(shots, frame);
			}
			EXPECT_GT(RecordedPlace(HeroLine(shots, "000160"), "CWorm id=0").first, 1100.0f) << "held at the submarine";
		}},
	// A jump pressed in the first frame off a ledge: the hero still runs, with no ground under his
	// body, but his feet were on the ledge a frame ago and are just above the band below, so the
	// press takes him off. A press that needs ground under his body lets him drop onto the band.
	{"TheIntestineLedgeJumpSampleJumpsInTheFirstFrameOffTheLedge", "intestine", "intestine_ledge_jump.txt",
		{"level: 17 entered",
			"level: player 0 presses jump with no ground under him (under him a frame ago: 1) at (2892, 1184)"},
		{"died at", "(under him a frame ago: 0)"}, {"presses jump with no ground"}, {"000064", "000066", "000080"},
		nullptr, {},
		[](const std::string& shots) {
			const auto place = [&](const char* frame) { return RecordedPlace(HeroLine(shots, frame), "CWorm id=0"); };
			EXPECT_NE(HeroLine(shots, "000064").find(" state=CWormStateRun "), std::string::npos) << HeroLine(shots, "000064");
			EXPECT_NE(HeroLine(shots, "000066").find(" state=CWormStateJump "), std::string::npos) << HeroLine(shots, "000066");
			EXPECT_LT(place("000066").second, place("000064").second - 20.0f) << "not taking off";
			EXPECT_LT(place("000080").second, 1000.0f) << "no jump: dropped onto the band";
		}},
	// The chunk lashed while it flinches from a box: struck idle by the box the spring threw, it takes
	// the blow's hit points and flinches, and a lash landing in that flinch is let pass; the chunk
	// goes on to spit with the box's blow alone taken. A chunk that let a lash pass only while it
	// flinched from a lash or a shot would flinch anew from this one.
	{"TheChunkBoxLashSampleLetsTheLashPassWhileTheChunkFlinchesFromTheBox", "chunkArena", "chunk_box_lash.txt",
		{"level: 12 entered", "level: boss trigger 1 wakes actor 300", "level: chunk 300 hit by a box, 90 hit points left",
			"level: chunk 300's spring throws the box at (16510, 1740)", "level: chunk 300 hit by a box, 80 hit points left",
			"level: chunk 300 lets a hit of kind 0 pass, still reacting to the last"},
		{"hit by a box, 70", "misses it and falls", "died at"}, {"lets a hit", "hit by a box, 80"},
		{"003326", "003328", "003338", "003350"}, nullptr, {"CChunkManager CChunkStateBoxOrGun"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> chunk[] = {{"003326", " hp=90 state=CChunkStateInit "},
				{"003328", " hp=80 state=CChunkStateBoxOrGun "}, {"003338", " hp=80 state=CChunkStateBoxOrGun "},
				{"003350", " hp=80 state=CChunkStateShoot "}};
			ExpectTheActorAt(shots, "CChunkManager id=300", chunk);
			for (const char* frame : {"003328", "003338"})
			{
				const std::string hero = ActorLine(shots, frame, "CWorm id=0");
				EXPECT_NE(hero.find(" state=CWormStateWhip "), std::string::npos) << frame << ": " << hero;
			}
		}},
	// A lash straight up from right under the swing point's centre: with his hand on neither side of
	// it there is no way round it to swing, so it catches nothing and the hero stays standing where
	// he lashed. A swing point that took any lash meeting it would swing him off to one side.
	{"TheSwingCentreSampleCatchesNothingWithALashRightUnderTheCentre", "heroCourse", "hero_swing_centre.txt",
		{"level: 6 entered", "level: player 0's lash meets the swing point at its centre (2980) and catches nothing"},
		{"died at", "swings off"}, {}, {"000610", "000624", "000640", "000700"}, nullptr, {},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000610", " x=2980.50 y=1024.00 active=1 hp=1000 state=CWormStateWait "},
				{"000624", " x=2980.50 y=1024.00 active=1 hp=1000 state=CWormStateWhip "},
				{"000640", " x=2980.50 y=1024.00 active=1 hp=1000 state=CWormStateWhip "},
				{"000700", " x=2980.50 y=1024.00 active=1 hp=1000 state=CWormStateWait "}};
			ExpectTheHeroAt(shots, poses);
		}},
	// The green organ sparing a hero with a speed offset over two frames running: a short hop off the
	// slippery top keeps him low, inside the organ as he takes off and in the next frame. He is
	// spared all the way through and told so once. An organ that forgot it had spared him would
	// tell him again in the second frame.
	{"TheThornOrganLowSampleSparesTheHeroOnceOverTwoFrames", "thorn_01", "thorn_organ_low.txt",
		{"level: 8 entered", "level: wound 84 dies",
			"level: player 0 takes off with a speed offset of -500 px/s at (4270, 1390)",
			"level: green organ 46 spares player 0, who carries a speed offset, at (4254, 1367)"},
		{"died at", "level: HUD 0 shows 99% hit points"}, {"spares player 0"}, {"002291", "002292", "002293", "002362"},
		nullptr, {},
		[](const std::string& shots) {
			for (const char* frame : {"002291", "002292", "002293"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find(" hp=1000 state=CWormStateJump "), std::string::npos) << frame << ": " << hero;
			}
			// Low in the short hop: 11 px up from the frame before, where the full jump rises 22.
			const std::string low = HeroLine(shots, "002292");
			EXPECT_GT(RecordedPlace(low, "CWorm").second, 1350.0f) << low;
			EXPECT_NE(HeroLine(shots, "002362").find(" hp=1000 "), std::string::npos) << HeroLine(shots, "002362");
		}},
	// The chunk's box lashed in the frame it comes to rest, while its picture still shows it rolling:
	// the blow is lost and the box stays where it stopped, until a later lash knocks it on. A box
	// that took a blow in that frame would roll on at once, a lash early.
	{"TheChunkBoxRestSampleLosesTheLashThatLandsAsTheBoxStops", "chunkArena", "chunk_box_rest.txt",
		{"level: 12 entered", "level: chunk 300's magnet drops the box at (15995, 1200)",
			"level: chunk 300's box knocked at (15995, 1792)",
			"level: chunk 300's box hit as it comes to rest, still rolling in its picture, at (16151, 1792)",
			"level: chunk 300's box knocked at (16151, 1792)"},
		{"died at", "knocked at (16307"}, {"comes to rest", "knocked at (16151"},
		{"001340", "001368", "001369", "001385", "001420"}, nullptr, {},
		[](const std::string& shots) {
			for (const char* frame : {"001368", "001369"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find(" state=CWormStateWhip "), std::string::npos) << frame << ": " << hero;
			}
		}},
	// The thorn level's maggot platform chain ridden as the hero fires: up on a plain platform he
	// fires the plasma bolt and then holds the gun, and the platform carries him on through both.
	// A hero the platform stopped carrying as he fires drops off it before the gun.
	{"TheThornPlatformShootSampleRidesTheMaggotPlatformAsHeFires", "thorn_01", "thorn_platform_shoot.txt",
		{"level: 8 entered", "level: the hint of actor 44 closes", "level: player 0 fires on a maggot platform at (",
			"level: HUD 0 shows 100% hit points, 10 lives, 0 plasma shots", "level: player 0 fires on a maggot platform at ("},
		{"died at"}, {}, {"002096", "002140", "002160", "002190"}, nullptr, {"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			for (const char* frame : {"002096", "002140", "002160"})
				EXPECT_NE(HeroLine(shots, frame).find(" state=CWormStateShoot "), std::string::npos) << frame << ": " << HeroLine(shots, frame);
			// Carried left along the chain, 2.5 px a frame, as he fires the bolt and the gun.
			const auto x = [&](const char* frame) { return RecordedPlace(HeroLine(shots, frame), "CWorm id=0").first; };
			EXPECT_NEAR(x("002096") - x("002140"), 110.0f, 5.0f);
			EXPECT_NEAR(x("002140") - x("002160"), 50.0f, 5.0f);
			EXPECT_NE(HeroLine(shots, "002190").find(" hp=1000 state=CWormStateWait "), std::string::npos) << HeroLine(shots, "002190");
		}},
	// The floating hero fires out of his spin and out of his recovery: shoot held in the spin (a
	// jump let go after a bite) fires in the floating pose, and held as he recovers from the next
	// bite it keeps the recovery going, gun in hand, from where it was. A shooting state that keeps
	// the spin's or the recovery's plain picture shows him firing in it.
	{"TheSkySpinFireSampleFiresOutOfTheSpinAndTheRecovery", "skyFall", "sky_spin_fire.txt",
		{"level: 7 entered", "level: treasure box 2 is empty and lets out an enemy",
			"level: HUD 0 shows 90% hit points, 9 lives, 1000 rounds", "level: HUD 0 shows 90% hit points, 9 lives, 984 rounds",
			"level: HUD 0 shows 80% hit points, 9 lives, 984 rounds", "level: HUD 0 shows 80% hit points, 9 lives, 983 rounds"},
		{"died at", "70% hit points"}, {"is empty and lets out an enemy"}, {"000566", "000572", "000724", "000764"}, nullptr,
		{"CWorm CZovFallStateShoot"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> pictures[] = {
				{"000566", " hp=900 state=CZovFallStateFly anim=67 "},   // the spin
				{"000572", " hp=900 state=CZovFallStateShoot anim=99 "}, // firing, floating
				{"000724", " hp=800 state=CZovFallStateShoot anim=96 "}, // firing, recovering
				{"000764", " hp=800 state=CZovFallStateFly anim=98 "},   // floating
			};
			ExpectTheHeroAt(shots, pictures);
		}},
	// A runner meets the small fan's stream, which blows straight up: running right with it lifts
	// him over the fan, and running back left through it on the floor he keeps his running speed,
	// where the large fan's slanting stream holds a runner against it; turned right again over the
	// fan, he runs that frame and is lifted the next. A stream that held every runner facing
	// against its side leaves him standing at the fan.
	{"TheElectSmallFanBackSampleLetsTheRunnerThroughTheStraightStream", "electWorks", "elect_small_fan_back.txt",
		{"level: 15 entered"}, {"died at", "fires the gun in the fan's stream"}, {}, {"000480", "000580", "000584", "000586", "000588"},
		nullptr, {"CWorm CWormStateBlown"},
		[](const std::string& shots) {
			const auto state = [&](const char* frame, const char* what) {
				EXPECT_NE(HeroLine(shots, frame).find(what), std::string::npos) << frame << ": " << HeroLine(shots, frame);
			};
			const auto x = [&](const char* frame) { return RecordedPlace(HeroLine(shots, frame), "CWorm id=0").first; };
			state("000480", " state=CWormStateBlown ");
			// Over the fan (3650) at 8.4 px a frame, his running speed.
			state("000580", " state=CWormStateRun ");
			state("000584", " state=CWormStateRun ");
			EXPECT_NEAR(x("000580") - x("000584"), 33.5f, 1.0f);
			EXPECT_NEAR(x("000584"), 3650.0f, 40.0f);
			state("000586", " state=CWormStateRun ");
			state("000588", " state=CWormStateBlown ");
		}},
	// A lash in the small fan's stream, which is too weak to lift the hero off the floor: its pose,
	// once played out, holds him in the blown lash while the stream has him on the floor, and he
	// stands once he leaves its side. A blown lash that handed a hero with ground under him back to
	// being blown shows him blown, not lashing, once the pose is over.
	{"TheElectSmallFanLashSampleHoldsTheLashPoseOnTheFloorInTheStream", "electWorks", "elect_small_fan_lash.txt",
		{"level: 15 entered"}, {"died at"}, {}, {"000476", "000500", "000520", "000540"}, nullptr, {"CWorm CWormStateBlownWhip"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> pictures[] = {
				{"000476", " y=1384.00 active=1 hp=900 state=CWormStateBlownWhip anim=14 "}, // the wind-up
				{"000500", " y=1384.00 active=1 hp=900 state=CWormStateBlownWhip anim=18 "}, // the pose
				{"000520", " y=1384.00 active=1 hp=900 state=CWormStateBlownWhip anim=18 "}, // played out
				{"000540", " y=1384.00 active=1 hp=900 state=CWormStateWait "},
			};
			ExpectTheHeroAt(shots, pictures);
		}},
	// All three towers of the DVD stack lashed down in one frame while the bottom one's disk is
	// out: the round under way has no tower left to give its next shot, so it ends there, never
	// counted as fired, and the stack is gone.
	{"TheElectTowersLastSampleEndsTheStackWhenItsLastTowersFallMidRound", "electWorks", "elect_towers_last.txt",
		{"level: 15 entered", "level: dvd stack 80 fired round 3", "level: dvd stack 80 moves by 300",
			"level: dvd tower jumps to 4440, 1068", "level: dvd tower 83 destroyed", "level: dvd tower 82 destroyed",
			"level: dvd tower 81 destroyed", "level: dvd stack 80 loses tower 83, which has fired this round",
			"level: dvd stack 80 has no tower left", "level: dvd stack 80 loses its last tower in the middle of round 1"},
		{"died at", "fired round 4"}, {"moves by", "has no tower left", "in the middle of round"},
		{"001026", "001198", "001256", "001258"},
		[](const std::string& out) {
			const long fall = TraceTime(out, "level: dvd tower 81 destroyed");
			EXPECT_EQ(TraceTime(out, "level: dvd stack 80 loses its last tower in the middle of round 1"), fall) << out;
			EXPECT_EQ(out.find("fired round 1", out.find("moves by 300")), std::string::npos) << "a round counted after the move";
		},
		{},
		[](const std::string& shots) {
			for (const char* id : {"CDvdTower id=83 ", "CDvdTower id=82 ", "CDvdTower id=81 "})
			{
				EXPECT_NE(ActorLine(shots, "001026", id).find(" x=4140.00 "), std::string::npos) << ActorLine(shots, "001026", id);
				EXPECT_NE(ActorLine(shots, "001026", id).find(" active=1 hp=10 "), std::string::npos) << ActorLine(shots, "001026", id);
				EXPECT_NE(ActorLine(shots, "001256", id).find(" x=4440.00 "), std::string::npos) << ActorLine(shots, "001256", id);
				EXPECT_NE(ActorLine(shots, "001256", id).find(" active=1 hp=10 "), std::string::npos) << ActorLine(shots, "001256", id);
				EXPECT_NE(ActorLine(shots, "001258", id).find(" active=0 hp=0 "), std::string::npos) << ActorLine(shots, "001258", id);
			}
			const std::string stack = ActorLine(shots, "001258", "CDvdTowerManager id=80 ");
			EXPECT_NE(stack.find(" active=0 "), std::string::npos) << "the stack not gone: " << stack;
		}},
	// The flying chicken pulled up by a hero high above it: its climb grows until it is held at its
	// top speed, 150 px/s up, as its fall is held at 150 px/s down. A chicken held only on its way
	// down would climb on faster, or be turned to fall.
	{"TheChickenClimbSampleHoldsTheChickenAtItsTopSpeedUp", "labBoss", "lab_chicken_climb.txt",
		{"level: 16 entered", "level: boss trigger 6 wakes actor 34", "level: the hint of actor 34 closes",
			"level: flying chicken 34 climbs at its top speed at (3900, 1362)"},
		{"died at", "flying chicken 34 hit"}, {"at (3900, 1362)"}, {"000724", "000736", "000740", "000748"},
		nullptr, {},
		[](const std::string& shots) {
			const auto y = [&](const char* frame, const char* what) {
				const std::string line = ActorLine(shots, frame, what);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			ASSERT_GT(y("000736", "CFlyChicken id=34 "), 0.0f);
			EXPECT_LT(y("000724", "CWorm id=0 ") + 250.0f, y("000724", "CFlyChicken id=34 ")) << "the hero far above the chicken";
			// 150 px/s up: 10 px in the four frames (67 ms).
			EXPECT_NEAR(y("000736", "CFlyChicken id=34 ") - y("000740", "CFlyChicken id=34 "), 10.0f, 0.3f);
			EXPECT_LT(y("000748", "CFlyChicken id=34 "), y("000740", "CFlyChicken id=34 ")) << "the chicken not climbing on";
			EXPECT_GT(y("000748", "CWorm id=0 "), y("000736", "CWorm id=0 ")) << "the hero not on his way down";
		}},
	// The egg cock's homing egg diving at a hero well to its right: it slants down to the right at
	// 45 degrees, turns up at him (still to its right) while his jump takes him above it, and slants
	// down to the right again a frame later. An egg that took a hero up and to its right for one
	// below it would fly on down, or up to the left, and meet him elsewhere.
	{"TheCockDiveRightSampleTurnsTheHomingEggUpAtAHeroAboveAndToItsRight", "labBoss", "lab_cock_dive_right.txt",
		{"level: 16 entered", "level: the hint of actor 34 closes",
			"level: the homing egg of actor 31 dives down and to the right at 45 degrees at (2723, 1090)",
			"level: the homing egg of actor 31 dives up at the hero above it at (2892, 1259)",
			"level: the homing egg of actor 31 dives down and to the right at 45 degrees at (2902, 1259)"},
		{"died at", "dives straight at the hero", "dives down and to the left"}, {"dives up at the hero"},
		{"001728", "001732", "001736"}, nullptr, {"CAttachActor CEggWeaponMissileState"},
		[](const std::string& shots) {
			for (const char* frame : {"001728", "001732", "001736"})
				EXPECT_NE(HeroLine(shots, frame).find(" x=3300.00 "), std::string::npos) << frame << ": " << HeroLine(shots, frame);
			EXPECT_NE(HeroLine(shots, "001736").find(" state=CWormStateJump "), std::string::npos) << HeroLine(shots, "001736");
		}},
	{"TheBungeeDizzyBottomSampleLetsTheRivalClimbFromRestAtTheBottom", "bungee_01", "bungee_dizzy_bottom.txt",
		{"level: 19 entered", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 turns dizzy at (609, 1277) in round 3",
			"level: bungee player 0 stops at the rope's end at y 8800 in round 3",
			"level: bungee rival 200 comes out of its dizziness at the bottom of the shaft and rises at (650, 8899) in round 3"},
		{"died at", "duel won", "round 3 won"}, {"at the bottom of the shaft"},
		{"003415", "003427", "003440"}, nullptr, {"CZovo CZovoStateBungee3"},
		[](const std::string& shots) {
			const auto at = [&](const char* frame, const char* who, const char* what) {
				const std::string line = ActorLine(shots, frame, who);
				const size_t found = line.find(what);
				return found == std::string::npos ? -1.0f : std::stof(line.substr(found + std::string(what).size()));
			};
			const auto rivalY = [&](const char* frame) { return at(frame, "CZovo id=200 ", " y="); };
			const auto heroY = [&](const char* frame) { return at(frame, "CBungeeWorm id=0 ", " y="); };
			// Dizzy (anim 10) at the bottom of the shaft, below the hero at the rope's end.
			EXPECT_EQ(at("003415", "CZovo id=200 ", " anim="), 10.0f) << ActorLine(shots, "003415", "CZovo id=200 ");
			EXPECT_GT(rivalY("003415"), 8890.0f);
			// Out of its dizziness it climbs while he still waits at the rope's end.
			EXPECT_GT(heroY("003427"), 8799.0f) << "the hero no longer at the bottom";
			EXPECT_LT(rivalY("003427"), 8898.0f) << "the rival waiting at the bottom for the hero";
			// From rest: he, rising a few frames later, is soon far above it.
			EXPECT_LT(rivalY("003440"), rivalY("003427"));
			EXPECT_GT(rivalY("003440") - heroY("003440"), 500.0f);
		}},
	{"TheBungeeDizzyLeftSampleSpinsTheRivalAwayFromTheLeftSide", "bungee_01", "bungee_dizzy_left.txt",
		{"level: 19 entered", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 turns dizzy at (574, 516) in round 3, spinning away from the side"},
		{"died at", "duel won", "round 3 won"}, {"turns dizzy at (574, 516)"}, {"003152", "003160"}, nullptr,
		{"CZovo CZovoStateBungee3"},
		[](const std::string& shots) {
			const auto x = [&](const char* frame) {
				const std::string line = ActorLine(shots, frame, "CZovo id=200 ");
				const size_t at = line.find(" x=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			// Dizzy (anim 10) near the left side, it spins off to the right, away from it.
			EXPECT_NE(ActorLine(shots, "003152", "CZovo id=200 ").find(" anim=10 "), std::string::npos)
				<< ActorLine(shots, "003152", "CZovo id=200 ");
			EXPECT_LT(x("003152"), 600.0f);
			EXPECT_GT(x("003160"), x("003152") + 50.0f) << "the dizzy rival not spinning away from the left side";
		}},
	{"TheDuelLashAimSampleLeavesTheLashedAimingRavenUnstunned", "zazuded", "duel_lash_aim.txt",
		{"level: 0 entered", "level: raven boss 200 stunned for 4000 ms", "level: raven boss 200's stun wears off",
			"level: raven boss 200 hit by attack kind 0 as it aims, not stunned"},
		{"died at", "too soon to be stunned"}, {"stunned for", "as it aims, not stunned"}, {"000400", "000426", "000445"},
		nullptr, {"CZazuded CZazudedStun", "CZazuded CZazudedAiming"},
		[](const std::string& shots) {
			// Lashed as it aims, it aims on: only the gun's rounds stun it.
			ExpectTheRavenStunnedThenAiming(shots, "000400", {"000426", "000445"});
		}},
	{"TheBungeeRivalSinksSampleSendsTheDizzyRivalUpFromPastTheBottom", "bungee_01", "bungee_rival_sinks.txt",
		{"level: 19 entered", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 turns dizzy at (611, 1065) in round 3, spinning away from the side",
			"level: bungee player 0's rope gives way in round 3",
			"level: bungee rival 200 sinks past the bottom of the shaft in phase 7 and is sent up at (662, 9070) in round 3"},
		{"died at", "duel won", "round 3 won"}, {"sinks past the bottom"}, {"003874", "003881", "003882", "003890"}, nullptr,
		{"CZovo CZovoStateBungee3"},
		[](const std::string& shots) {
			const auto rival = [&](const char* frame) { return ActorLine(shots, frame, "CZovo id=200 "); };
			const auto y = [&](const char* frame) {
				const std::string line = rival(frame);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			// Dizzy (anim 10) as it sinks; past the bottom it takes its rising picture (anim 8) and rises.
			EXPECT_NE(rival("003874").find(" anim=10 "), std::string::npos) << rival("003874");
			EXPECT_GT(y("003882"), 9050.0f);
			for (const char* frame : {"003882", "003890"})
				EXPECT_NE(rival(frame).find(" anim=8 "), std::string::npos) << frame << ": " << rival(frame);
			EXPECT_LT(y("003890"), y("003882")) << "the rival not sent back up";
		}},
	// ratRun's blue door pushes only to the right: a hero who flies over its trigger, so that it
	// stays closed, passes through it from the left and is stopped by it from the right, 28 px (his
	// body's radius) off its right side at 4040. A door that stops him from the left, lets him back
	// through from the right, or sinks shows otherwise.
	{"TheRatDoorThroughSampleLetsTheHeroThroughTheClosedDoorOneWayOnly", "ratRun", "rat_door_through.txt",
		{"level: 13 entered", "level: wheel 25 let go at (", "level: player 0 passes through a one-way wall at ("},
		{"died at", "wakes actor 31", "has sunk"}, {}, {"000800", "000822", "000970"}, nullptr, {},
		[](const std::string& shots) {
			const auto place = [&](const char* frame, const char* what) {
				return RecordedPlace(mwtest::ReadFile(shots + "/frame_" + frame + ".txt"), what);
			};
			// His body (28 px round him) in the door's box (3960 to 4040) as he flies through it, well
			// above the ground.
			EXPECT_GT(place("000822", "CWorm id=0").first, 3960.0f - 28.0f);
			EXPECT_LT(place("000822", "CWorm id=0").first, 4040.0f + 28.0f);
			EXPECT_LT(place("000822", "CWorm id=0").second, 1300.0f);
			// Walking back left, he stands against its right side; the door is closed where it stood.
			EXPECT_NEAR(place("000970", "CWorm id=0").first, 4068.0f, 1.0f) << HeroLine(shots, "000970");
			EXPECT_NE(HeroLine(shots, "000970").find("state=CWormStateWait "), std::string::npos) << HeroLine(shots, "000970");
			const std::pair<float, float> door = place("000970", "CBlueDoor id=31");
			EXPECT_EQ(door.first, 4000.0f);
			EXPECT_EQ(door.second, 1500.0f);
		}},
	// Stepping off the slope onto the start block as left is let go, the hero is still in the slide
	// for that frame, off its slippery ground: with down held and with up held alike he takes the
	// sliding-down pose (64) where he stands, then stands on the block (and squats for down). A
	// slide that kept carrying him by the slope's rules there would show no such frame.
	{"TheSlideTopSampleTakesTheSlidingPoseOnTheBlockForAFrame", "heroCourse", "hero_slide_top.txt",
		{"level: 6 entered", "level: player 0 takes the sliding-down pose off the slide's ground (up held: 0) at (573, 884)",
			"level: player 0 takes the sliding-down pose off the slide's ground (up held: 1) at (579, 884)"},
		{"died at"}, {"(up held: 0)", "(up held: 1)"}, {"000214", "000215", "000230", "000400", "000401"}, nullptr,
		{"CWorm CWormStateSquat"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000214", "x=572.76 y=884.00 active=1 hp=1000 state=CWormStateSlide anim=64 "},
				{"000215", "x=572.76 y=884.00 active=1 hp=1000 state=CWormStateWait anim=4 "}, {"000230", "state=CWormStateSquat "},
				{"000400", "x=579.04 y=884.17 active=1 hp=1000 state=CWormStateSlide anim=64 "},
				{"000401", "x=579.04 y=884.17 active=1 hp=1000 state=CWormStateWait anim=4 "}};
			ExpectTheHeroAt(shots, poses);
		}},
	// A round of the gun lost to the fire that burns the pillar: the fire's hit (50 hit points) meets
	// the pillar after its update and the hero's next round (2) before the one after; of the two the
	// pillar keeps the stronger and falls to it. A pillar that kept the later hit would take the
	// round's 2 hit points in that frame and stand.
	{"TheFireCatPillarRoundSampleLosesTheRoundToTheFiresStrongerHit", "fireCatBoss", "fire_cat_pillar_round.txt",
		{"level: 5 entered", "level: fire cat 25 aims", "level: a fire ball lands at (374, 1392)",
			"level: pillar 20 hit by attack kind 1, 30 hit points left",
			"level: actor 20 keeps a hit of kind 2 (50 hit points) over a weaker one of kind 1 (2) before its update",
			"level: pillar 20 hit by attack kind 2, 0 hit points left", "level: pillar 20 destroyed"},
		{"died at", "pillar 20 hit by attack kind 1, 28 hit points left"}, {"keeps a hit", "pillar 20 destroyed"},
		{"000498", "000501"}, nullptr},
	// The organ boss held at the arena's edges: a round high in its jump hurts it there, and it comes
	// straight down at x 745, 255 px short of the hero by the arena's right wall. Its next jump, a
	// short one of some 265 px, would carry it past the right edge (x 1000): held there, it lands on
	// him. On the far side a round low in its long jump brings it down at x 275, and its short jump
	// at the hero by the left wall is held at the left edge (x 14). A boss not held would come down
	// past the ends of the arena's floor.
	{"TheIntestineBossEdgeSampleHoldsTheOrganBossAtTheArenasEdges", "intestine", "intestine_boss_edge.txt",
		{"level: 17 entered", "level: boss trigger 1 wakes actor 400", "level: the hint of actor 400 closes",
			"level: organ boss jumps right at its hero 301 px away\n", "level: organ boss hit by attack kind 1, 299 hit points left",
			"level: organ boss jumps right at its hero 254 px away\n", "level: organ boss held at the arena's right edge from x",
			"level: organ boss jumps left at its hero 519 px away, a long jump",
			"level: organ boss hit by attack kind 1, 298 hit points left", "level: organ boss jumps left at its hero 274 px away\n",
			"level: organ boss held at the arena's left edge from x"},
		{"died at"}, {}, {"002068", "002100", "002150", "002160", "002370", "002475", "002500", "002530"}, nullptr, {},
		[](const std::string& shots) {
			const auto boss = [&](const char* frame) { return RecordedPlace(ActorLine(shots, frame, "COrganBoss id=400"), "COrganBoss"); };
			EXPECT_NEAR(boss("002100").first, 745.0f, 1.0f) << ActorLine(shots, "002100", "COrganBoss id=400");
			EXPECT_FLOAT_EQ(boss("002160").first, 1000.0f) << ActorLine(shots, "002160", "COrganBoss id=400");
			EXPECT_NEAR(boss("002475").first, 275.0f, 1.0f) << ActorLine(shots, "002475", "COrganBoss id=400");
			EXPECT_FLOAT_EQ(boss("002530").first, 14.0f) << ActorLine(shots, "002530", "COrganBoss id=400");
			EXPECT_NE(ActorLine(shots, "002160", "CWorm id=0").find(" state=CWormStateHurt "), std::string::npos)
				<< ActorLine(shots, "002160", "CWorm id=0");
		}},
	// The long tongue's coming-out picture ends in the very frame the hero, jumping out of the
	// roller's top 250 px across from it, rises past 500 px above it: out of its reach, it goes back
	// under. A tongue that took only the distance across would hop after him from its hole.
	{"TheTongueHighSampleSendsTheTongueUnderAsItsPictureEndsWithTheHeroFarAbove", "lab_01", "lab_tongue_high.txt",
		{"level: 9 entered", "level: long tongue 17 comes back out at (3700, 1400)",
			"level: long tongue 17's picture ends with player 0 out of its reach (250 px across, 504 px up or down)"},
		{"died at"}, {"out of its reach"}, {"001130", "001165", "001173", "001174", "001190"}, nullptr,
		{"CLongTongue CLongTongueStateOut", "CLongTongue CLongTongueStateInGround"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> states[] = {{"001130", "state=CLongTongueStateHurt "},
				{"001165", "state=CLongTongueStateOut anim=0 "}, {"001173", "state=CLongTongueStateOut anim=0 frame=2"},
				{"001174", "state=CLongTongueStateInGround "}};
			ExpectTheActorAt(shots, "CLongTongue id=17 ", states);
			const auto hero = [&](const char* frame) { return RecordedPlace(HeroLine(shots, frame), "CWorm id=0"); };
			EXPECT_NEAR(hero("001173").first, 3450.0f, 1.0f) << "over the roller, 250 px across";
			EXPECT_GT(hero("001173").second, 1392.0f - 510.0f);
			EXPECT_LT(hero("001173").second, 1392.0f - 500.0f) << "over 500 px above the tongue";
		}},
	// The large fan's stream leans 30 degrees to the right: a hero standing on the floor just left of
	// the fan's foot is below the foot of its zone, and it leaves him be until he steps on into it.
	// A stream that took only its width along its axis would blow him away where he stands.
	{"TheFanFootSampleLeavesTheHeroBelowTheLeaningStreamBe", "electWorks", "elect_fan_foot.txt",
		{"level: 15 entered", "level: player 0 takes off with a speed offset of 1101 px/s"},
		{"died at", "fan 64 switched off", "fan button 69 pressed"}, {}, {"000400", "000440", "000470"}, nullptr,
		{"CWorm CWormStateBlown"},
		[](const std::string& shots) {
			const std::string standing = HeroLine(shots, "000400");
			EXPECT_NE(standing.find(" state=CWormStateWait "), std::string::npos) << standing;
			const std::pair<float, float> at = RecordedPlace(standing, "CWorm id=0");
			EXPECT_NEAR(at.first, 2816.0f, 4.0f) << "at the fan's foot, left of it";
			EXPECT_NEAR(at.second, 1384.0f, 1.0f) << "on the floor";
			const std::string blown = HeroLine(shots, "000440");
			EXPECT_NE(blown.find(" state=CWormStateBlown "), std::string::npos) << blown;
		}},
	// The duel raven's hook fired straight down at the hero, met by the gun's rounds aimed up: it
	// cannot be turned back the way it came, so it turns off at 45 degrees. The raven whipped high
	// in the air as its stunned drift carries it up is still above the aim point it is thrown
	// toward when its flee start is over, so it is thrown off downward (a low death throws it up).
	{"TheDuelHighDeathSampleTurnsAStraightHookAsideAndThrowsTheRavenDown", "zazuded", "duel_high_death.txt",
		{"level: 0 entered", "level: raven boss 200's hook 6, shot flying straight down, turns off to the left at 45 degrees",
			"level: raven boss 200's hook 6 shot away by the gun, flying left", "level: raven boss 200 stunned for 4000 ms",
			"level: raven boss 200 whipped while stunned, 0 hit points left",
			"level: raven boss 200 thrown off to the left and down toward (1233, 934) from (1948, 873)",
			"level: raven boss 200 defeated"},
		{"died at"}, {"shot flying straight down", "thrown off"},
		{"001006", "001012", "001016", "001103", "001160", "001216", "001224", "001300"}, nullptr,
		{"CZazuded CZazudedStun", "CZazuded CZazudedFlee"},
		[](const std::string& shots) {
			const auto place = [&](const char* frame, const char* what) {
				return RecordedPlace(ActorLine(shots, frame, what), what);
			};
			const auto whipped = place("001103", "CZazuded id=200 "), high = place("001216", "CZazuded id=200 ");
			const auto hero = place("001216", "CWorm id=0 ");
			EXPECT_GT(hero.second - whipped.second, 250.0f) << "whipped high above the floor the hero stands on";
			EXPECT_LT(high.second, whipped.second) << "its drift not carrying it up";
			EXPECT_GT(hero.second - high.second, 250.0f);
			// Thrown: to the left and down at once, then curving back right as it drops away.
			const auto thrown = place("001224", "CZazuded id=200 "), away = place("001300", "CZazuded id=200 ");
			EXPECT_LT(thrown.first, high.first);
			EXPECT_GT(thrown.second, high.second) << "not thrown down";
			EXPECT_GT(away.second, thrown.second);
		}},
	// The flying chicken turning after a hero who runs back under it as it turns: its turn ends
	// with its drift still carrying it away from him, so it stays turned, drifting on, until its
	// drift comes round to him, and only then flies after him. A chicken that flew on at the end of
	// its turn whichever way it drifts would leave out the line, and fly off away from the hero.
	{"TheChickenBehindSampleEndsItsTurnDriftingAwayFromTheHero", "labBoss", "lab_chicken_behind.txt",
		{"level: 16 entered", "level: the hint of actor 34 closes",
			"level: flying chicken 34 has turned but still drifts away from the hero at (3499, 1272)"},
		{"died at", "flying chicken 34 hit"}, {"at (3499, 1272)"}, {"000650", "000658", "000680"}, nullptr, {},
		[](const std::string& shots) {
			const auto place = [&](const char* frame, const char* what) {
				return RecordedPlace(ActorLine(shots, frame, what), what);
			};
			const std::string turned = ActorLine(shots, "000658", "CFlyChicken id=34 ");
			EXPECT_NE(turned.find(" anim=8 "), std::string::npos) << "not in its turn: " << turned;
			const auto under = place("000650", "CFlyChicken id=34 "), drifting = place("000658", "CFlyChicken id=34 ");
			const auto hero = place("000658", "CWorm id=0 ");
			EXPECT_GT(drifting.first, under.first) << "not drifting on to the right";
			EXPECT_LT(hero.first, drifting.first - 50.0f) << "the hero not behind it";
			const std::string flying = ActorLine(shots, "000680", "CFlyChicken id=34 ");
			EXPECT_NE(flying.find(" anim=7 "), std::string::npos) << "not flying after him again: " << flying;
			EXPECT_LT(place("000680", "CFlyChicken id=34 ").first, drifting.first) << "not back on its way to him";
		}},
	// The rival at the top of the shaft takes the hero's speed as he rises to it: carried past the
	// top at 613 px/s it is stopped there and drops back, but its first step down still leaves it
	// past the top, where it is stopped again, now falling, and keeps its falling picture.
	{"TheBungeeTopTwiceSampleStopsTheRivalPastTheTopAgainAsItDrops", "bungee_01", "bungee_top_twice.txt",
		{"level: 19 entered", "level: bungee round 2 won, round 3 begins",
			"level: bungee rival 200 rises past the top of the shaft and drops back at (1461, 190) in round 3",
			"level: bungee rival 200 rises past the top of the shaft and drops back at (1461, 199) in round 3"},
		{"died at", "duel won", "round 3 won"}, {}, {"004900", "004902", "004908"}, nullptr, {"CZovo CZovoStateBungee3"},
		[](const std::string& shots) {
			const auto rival = [&](const char* frame) { return ActorLine(shots, frame, "CZovo id=200 "); };
			const auto y = [&](const char* frame) {
				const std::string line = rival(frame);
				const size_t at = line.find(" y=");
				return at == std::string::npos ? -1.0f : std::stof(line.substr(at + 3));
			};
			EXPECT_LE(y("004902"), 200.0f) << "the rival not past the top";
			EXPECT_GT(y("004908"), y("004902")) << "the rival not dropping back";
			// Its falling picture (anim 9) from the first stop on.
			for (const char* frame : {"004902", "004908"})
				EXPECT_NE(rival(frame).find(" anim=9 "), std::string::npos) << frame << ": " << rival(frame);
		}},
	// A peck that comes while the hero is hurt takes him over at once: the dog's hop has him in
	// the hurt pose (10) when the first raven starts its peck, and in the next frame he is in the
	// pecked pose (72) without standing up in between.
	{"ThePeckHurtSamplePecksTheHeroWhileTheDogsHopStillHurtsHim", "scrapTown", "scrap_peck_hurt.txt",
		{"level: 1 entered", "level: player 0 pecked while hurt at (2425, 1884)"}, {"died at"}, {"pecked while hurt"},
		{"000440", "000453", "000454", "000470"}, nullptr, {"CRaven CRavenStatePeck", "CDog CDogHopping"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"000440", "state=CWormStateHurt anim=10 "},
				{"000453", "state=CWormStateHurt anim=10 "}, {"000454", "state=CWormStateHurt anim=72 "},
				{"000470", "state=CWormStateHurt anim=72 "}};
			ExpectTheHeroAt(shots, poses);
			const std::string raven = ActorLine(shots, "000454", "CRaven id=201 ");
			EXPECT_NE(raven.find(" state=CRavenStatePeck "), std::string::npos) << raven;
		}},
	// The floating hero takes the plasma bonus with the gun still held: from then on the gun is
	// silent (no gun sound since the last shot before the bonus), and he keeps the firing pose
	// (99), shoot held or let go, until a new press fires the bolt. A gun that fires on while he
	// holds the plasma, or a press that does not fire the bolt, shows otherwise. Once the bolt is
	// gone the endless firing pose ends into the floating one (a pose left endless held him in the
	// shoot state for the rest of the fall, the gun and the whip locked out), and a new press frees
	// the gun again.
	{"TheSkyGunPlasmaSampleSilencesTheHeldGunOnceThePlasmaIsTaken", "skyFall", "sky_gun_plasma.txt",
		{"level: 7 entered", "level: bonus 4 taken at (1200, 3200) by player 0",
			"level: HUD 0 shows 100% hit points, 9 lives, 1 plasma shots",
			"level: HUD 0 shows 100% hit points, 9 lives, 0 plasma shots",
			"level: player 0 ends the gun's endless firing pose after the last plasma shot at (1200, "},
		{"died at"}, {"1 plasma shots", "0 plasma shots"}, {"000352", "000356", "000405", "000410", "000480", "000520"}, nullptr,
		{"CWorm CZovFallStateShoot"},
		[](const std::string& shots) {
			// frame, whether the gun's sound was heard since the shot before, whether the plasma
			// gun's was, whether the bolt is drawn
			const struct
			{
				const char* frame;
				bool gun;
				bool plasma;
				bool bolt;
				const char* pose;
			} expected[] = {{"000352", true, false, false, " state=CZovFallStateShoot anim=99 "},
				{"000356", false, false, false, " state=CZovFallStateShoot anim=99 "},
				{"000405", false, false, false, " state=CZovFallStateShoot anim=99 "},
				{"000410", false, true, true, " state=CZovFallStateShoot anim=99 "},
				{"000480", false, false, false, " state=CZovFallStateFly anim=98 "},
				{"000520", true, false, false, " state=CZovFallStateShoot anim=99 "}};
			for (const auto& shot : expected)
			{
				const std::string record = mwtest::ReadFile(shots + "/frame_" + shot.frame + ".txt");
				EXPECT_EQ(record.find(" name=SFX/GUN1 ") != std::string::npos, shot.gun) << shot.frame;
				EXPECT_EQ(record.find(" name=SFX/PLASMAGUN ") != std::string::npos, shot.plasma) << shot.frame;
				EXPECT_EQ(record.find("tex=data/2d/lv_common/big_shot.png") != std::string::npos, shot.bolt) << shot.frame;
				const std::string hero = HeroLine(shots, shot.frame);
				EXPECT_NE(hero.find(shot.pose), std::string::npos) << shot.frame << ": " << hero;
			}
		}},
	// Shoot let go in the small fan's stream while the plasma bolt still flies: the press that
	// frees the gun after the shot's pose and a frame of holding it start the gun's firing pose
	// (48), which stays through the release, with no round fired, until the bolt is gone; only
	// then does he stop firing and take the closing pose (49). A stream that drops the pose at the
	// release shows the closing pose while the bolt is still drawn.
	{"TheElectFanReleaseSampleKeepsTheGunsPoseInTheStreamWhileTheBoltFlies", "electWorks", "elect_fan_release.txt",
		{"level: 15 entered", "level: HUD 0 shows 90% hit points, 10 lives, 0 plasma shots",
			"level: HUD 0 shows 90% hit points, 10 lives, 1250 rounds",
			"level: player 0 fires the gun in the fan's stream at (3679, 1384)",
			"level: player 0 stops firing in the fan's stream at (3679, 1384)"},
		{"died at", ", 1249 rounds"}, {"fires the gun in the fan's stream", "stops firing in the fan's stream"},
		{"000558", "000559", "000560", "000562"}, nullptr, {"CWorm CWormStateBlownShoot"},
		[](const std::string& shots) {
			const SHeroAndBolt expected[] = {{"000558", " state=CWormStateBlownShoot anim=48 ", true},
				{"000559", " state=CWormStateBlownShoot anim=48 ", true},
				{"000560", " state=CWormStateBlownShoot anim=48 ", true},
				{"000562", " state=CWormStateBlownShoot anim=49 ", false}};
			ExpectTheHeroAndBoltAt(shots, expected);
		}},
	// A hit whose points still drain as the hero catches a ledge's edge kills him on it: the kennel
	// dog's hop meets him in his jump at the climb-up trigger with 79 hit points left, he holds on
	// (down held) and dies there. Leaving the ledge alive he would be set down on the trigger's top
	// (3100, 1600); dead, he stays where he held on.
	{"TheScrapLedgeDeathSampleLeavesTheHeroWhereHeDiesHoldingOn", "scrapTown", "scrap_ledge_death.txt",
		{"level: 1 entered", "level: player 0 holds on to a ledge at (3076, 1676)",
			"level: player 0 died at (3076, 1676) with 10 lives", "level: restart, player 0 at (1950, 1900) with 9 lives"},
		{"pulls himself up", "(3100, 1600)"}, {"holds on to a ledge", "died at"},
		{"001900", "001997", "002002", "002012", "002050", "002090"}, nullptr,
		{"CWorm CWormStateClimb", "CWorm CWormStateDead", "CDog CDogHopping"},
		[](const std::string& shots) {
			const std::pair<const char*, const char*> poses[] = {{"001997", "state=CWormStateJump "},
				{"002002", "x=3076.00 y=1676.00 active=1 hp=38 state=CWormStateClimb anim=26 "},
				{"002012", "x=3076.00 y=1676.00 active=0 hp=0 "}};
			ExpectTheHeroAt(shots, poses);
			// Caught in the air: the hop took no hurt state, his points only started to drain.
			EXPECT_NE(HeroLine(shots, "001997").find(" hp=79 "), std::string::npos) << HeroLine(shots, "001997");
		}},
	// The gun's rounds meeting a hook from the raven's left: the hook flying left at the hero is
	// turned back the way it came, away to the right, as the whip's lash turns it.
	{"TheDuelGunLeftSampleShootsAHookBackToTheRight", "zazuded", "duel_gun_left.txt",
		{"level: 0 entered", "level: raven boss 200's hook 0 shot away by the gun, flying right",
			"level: raven boss 200's hook 0 turns back up at the floor"},
		{"died at", "level: HUD 0 shows 99% hit points", "flying left", "knocked back by the whip", "checkpoint 1 reached"},
		{"shot away by the gun"}, {"000140", "000146", "000160", "000175"}, nullptr, {"CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const auto hero = RecordedPlace(ActorLine(shots, "000146", "CWorm id=0 "), "CWorm id=0 ");
			const auto raven = RecordedPlace(ActorLine(shots, "000146", "CZazuded id=200 "), "CZazuded id=200 ");
			EXPECT_LT(hero.first, raven.first) << "the hero not left of the raven";
		}},
	// A hook fired straight down with the hero stepped to its left: the rounds cannot turn it back
	// the way it came, so it turns off to the right at 45 degrees, away from him.
	{"TheDuelStraightRightSampleTurnsAStraightHookOffToTheRight", "zazuded", "duel_straight_right.txt",
		{"level: 0 entered", "level: raven boss 200's hook 6, shot flying straight down, turns off to the right at 45 degrees",
			"level: raven boss 200's hook 6 shot away by the gun, flying right"},
		{"died at", "turns off to the left"}, {"shot flying straight down"}, {"001006", "001012", "001016", "001030"},
		nullptr, {"CZazuded CZazudedShoot", "CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const auto place = [&](const char* frame, const char* what) {
				return RecordedPlace(ActorLine(shots, frame, what), what);
			};
			// The hook leaves from the raven, a few px right of the hero's stand; his step left keeps
			// him on its left when the rounds meet it.
			const auto raven = place("001006", "CZazuded id=200 "), hero = place("001012", "CWorm id=0 ");
			EXPECT_LT(hero.first, raven.first);
			EXPECT_LT(raven.first - hero.first, 40.0f) << "the hook not fired straight down at him";
		}},
	// The rival sent down after a fallen hero while still in the rising part of its swing: it
	// drops at 3200 px/s past the bottom of the shaft, where it is stopped and sent up again, as
	// in any other part of its swing; left dropping it would sink on into the mouth.
	{"TheBungeeRivalDeepSampleSendsTheDroppingRivalUpFromTheBottom", "bungee_01", "bungee_rival_deep.txt",
		{"level: 19 entered", "level: bungee player 0's rope gives way in round 1",
			"level: bungee rival 200, sent down on its way up, sinks past the bottom of the shaft in phase 4 and is sent up again at (1125, 9086) in round 1"},
		{"died at", "bitten", "rival 200 hits", "round 1 won", "starts again"}, {"sent down on its way up"},
		{"001640", "001656", "001658", "001675"}, nullptr, {"CZovo CZovoStateBungee"},
		[](const std::string& shots) {
			const auto y = [&](const char* frame) {
				return RecordedPlace(ActorLine(shots, frame, "CZovo id=200 "), "CZovo id=200 ").second;
			};
			EXPECT_GE(y("001656"), 9050.0f) << "the rival not past the bottom of the shaft";
			EXPECT_LT(y("001658"), y("001656")) << "not sent up";
			EXPECT_LT(y("001675"), y("001658") - 300.0f) << "not rising on";
		}},
	// The seesaw at rest on its left end, tipped right by the hero with Duzi on its left half: the
	// tip from rest hands Duzi its throw at once (its angle, 90 degrees less the board's 20, is the
	// board's left end rising), and too near the centre to be thrown he rides the swing on; the
	// board hands it again (at 110 degrees) as it comes to rest on its right end. A tip from rest
	// that forgot Duzi on the rising half hands only the second.
	{"TheSeesawDuziRideSampleHandsDuziTheThrowAsTheBoardTipsFromRest", "planetEscort", "seesaw_duzi_ride.txt",
		{"level: 14 entered", "level: plant 16 stunned", "level: seesaw 12 tips to the left under the hero at 1950",
			"level: seesaw 12 bounces back from its left end", "level: seesaw 12 tips to the right under the hero at 2009",
			"level: duzi 10 rides seesaw 12's swing at 70 degrees, too near its centre to be thrown (factor -0.65)",
			"level: seesaw 12 bounces back from its right end",
			"level: duzi 10 rides seesaw 12's swing at 110 degrees, too near its centre to be thrown (factor -0.47)"},
		{"died at", "thrown by seesaw", "plant 16 swallows"}, {"at 70 degrees"}, {"001030", "001046", "001054", "001068"},
		nullptr, {"CSeesaw CSeesawStateSway"},
		[](const std::string& shots) {
			// Duzi walks on over the board's left half throughout, lifted with it as it swings right.
			float lifted = 0.0f;
			for (const char* frame : {"001030", "001046", "001054", "001068"})
			{
				const std::string duzi = ActorLine(shots, frame, "CDuzi id=10 ");
				EXPECT_NE(duzi.find(" state=CDuziMove "), std::string::npos) << frame << ": " << duzi;
				const std::pair<float, float> at = RecordedPlace(duzi, "CDuzi id=10");
				EXPECT_GT(at.first, 1890.0f) << frame << ": on the board\n" << duzi;
				EXPECT_LT(at.first, 2000.0f) << frame << ": on its left half\n" << duzi;
				if (std::string(frame) == "001054")
					lifted = at.second;
			}
			EXPECT_LT(lifted, 770.0f) << "Duzi not lifted by the rising half";
			const std::string hero = HeroLine(shots, "001046");
			EXPECT_GT(RecordedPlace(hero, "CWorm").first, 2000.0f) << hero;
		}},
	// The seesaw swung back and forth by the hero with Duzi on its right half: a swing to the left
	// turned back to the right hands Duzi no throw (his half is the one that sinks), and the swing
	// to the right turned back to the left hands him one at once, at the board's angle short of its
	// end (86 degrees), on the right half (a positive factor); too near the centre, he rides on.
	{"TheSeesawDuziZigzagSampleHandsDuziTheThrowOnlyWhenHisHalfRises", "planetEscort", "seesaw_duzi_zigzag.txt",
		{"level: 14 entered", "level: seesaw 12 tips to the right under the hero at 2009",
			"level: seesaw 12 tips to the left under the hero at 1992",
			"level: duzi 10 rides seesaw 12's swing at 110 degrees, too near its centre to be thrown (factor 0.24)",
			"level: seesaw 12 tips to the right under the hero at 2009, turned back in its swing",
			"level: seesaw 12 tips to the left under the hero at 1992, turned back in its swing",
			"level: duzi 10 rides seesaw 12's swing at 86 degrees, too near its centre to be thrown (factor 0.33)",
			"level: seesaw 12 bounces back from its left end"},
		{"died at", "thrown by seesaw", "plant 16 swallows"}, {"at 86 degrees"}, {"001096", "001100", "001102", "001108"},
		[](const std::string& out) {
			// Nothing handed to Duzi as the left swing turns back to the right.
			const size_t right = out.find("tips to the right under the hero at 2009, turned back in its swing");
			const size_t left = out.find("tips to the left under the hero at 1992, turned back in its swing");
			ASSERT_NE(right, std::string::npos);
			ASSERT_NE(left, std::string::npos);
			EXPECT_EQ(out.substr(right, left - right).find("rides seesaw"), std::string::npos) << out.substr(right, left - right);
		},
		{"CSeesaw CSeesawStateSway"},
		[](const std::string& shots) {
			for (const char* frame : {"001096", "001100", "001102", "001108"})
			{
				const std::string duzi = ActorLine(shots, frame, "CDuzi id=10 ");
				EXPECT_NE(duzi.find(" state=CDuziMove "), std::string::npos) << frame << ": " << duzi;
				const float x = RecordedPlace(duzi, "CDuzi id=10").first;
				EXPECT_GT(x, 2000.0f) << frame << ": on the right half\n" << duzi;
				EXPECT_LT(x, 2110.0f) << frame << ": on the board\n" << duzi;
			}
			const std::pair<const char*, bool> sides[] = {{"001096", true}, {"001100", false}, {"001102", true}};
			for (const auto& [frame, left] : sides)
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_EQ(RecordedPlace(hero, "CWorm").first < 2000.0f, left) << frame << ": " << hero;
			}
		}},
	// The gun let go on the hanging line while the plasma bolt still flies: a new press after the
	// shot frees the gun, and he takes its hanging pose (48); let go while the bolt is on its way,
	// he keeps that pose, and only once the bolt is gone takes the gun's closing pose (49). A gun
	// that closed at once on the release shows the closing pose beside the bolt.
	{"TheHangGunBoltSampleKeepsTheGunsPoseWhileTheBoltFlies", "heroCourse", "hero_hang_gun_bolt.txt",
		{"level: 6 entered", "level: bonus 4 taken at (2000, 1140) by player 0", "10 lives, 1 plasma shots",
			"10 lives, 0 plasma shots"},
		{"died at"}, {"0 plasma shots"}, {"000355", "000357", "000359"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const SHeroAndBolt expected[] = {{"000355", " state=CWormStateShoot anim=48 ", true},
				{"000357", " state=CWormStateShoot anim=48 ", true}, {"000359", " state=CWormStateShoot anim=49 ", false}};
			ExpectTheHeroAndBoltAt(shots, expected);
			ExpectTheHeroOnTheCoursesLineAt(shots, expected);
		}},
	// A conveyor piece below the view stays in play until it is past the line where the belt takes
	// it back (y 1800): the hero jumps up from the girder beyond the belt's lower end, the view rises
	// after him, and the pieces riding down the band and dropping off its end go on below the view's
	// bottom. A belt that took back every piece once it is below the view leaves no such line.
	{"TheBeltBelowSampleKeepsThePiecesBelowTheViewInPlay", "scrapTown", "scrap_belt_below.txt",
		{"level: 1 entered", "level: checkpoint 1 reached by player 0 at (12000, 1900)",
			"level: conveyor belt 204's piece goes on below the view at ("},
		{"died at"}, {}, {"002530", "002600", "002690"},
		[](const std::string& out) {
			const std::string what = "level: conveyor belt 204's piece goes on below the view at (";
			int below = 0, offTheBand = 0;
			for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
			{
				const size_t comma = out.find(", ", at + what.size());
				ASSERT_NE(comma, std::string::npos);
				const int y = std::stoi(out.substr(comma + 2));
				EXPECT_LE(y, 1800) << "a piece past the line that takes it back still in play";
				++below;
				if (y > 1640)
					++offTheBand;
			}
			EXPECT_GT(below, 0);
			EXPECT_GT(offTheBand, 0) << "no piece that has dropped off the band's end goes on below the view";
		},
		{"CWorm CWormStateJump"},
		[](const std::string& shots) {
			// On the girder over the spikes, and high in his jump with the view above the band's end.
			const std::pair<const char*, const char*> poses[] = {{"002600", "state=CWormStateWait "}};
			ExpectTheHeroAt(shots, poses);
			EXPECT_NEAR(RecordedPlace(ActorLine(shots, "002600", "CWorm id=0 "), "CWorm").second, 1584.0f, 1.0f);
			for (const char* frame : {"002530", "002690"})
			{
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				const size_t at = record.find("camera x=");
				ASSERT_NE(at, std::string::npos) << frame;
				const float cameraY = std::stof(record.substr(record.find(" y=", at) + 3));
				EXPECT_LT(cameraY + 360.0f, 1640.0f) << frame << ": the view's bottom not above the band's end";
			}
		}},
	// A bee that flies up after its hit goes back to hovering once its hero is out of its reach: the
	// stream carries the hero a few px within the reach of the bee he hit from far off as it gets over
	// the hit, and its first step up and away takes it out of reach again. A flight up that only
	// ever ends above the hero would chase him instead.
	{"TheBeeFlyUpIdleSampleHoversAgainWhenItsFirstStepUpLeavesTheHeroOutOfReach", "electWorks",
		"elect_bee_flyup_idle.txt",
		{"level: 15 entered", "level: electric bee 66 hit, knocked away at 50, -50 px/s",
			"level: electric bee 66 gets over its hit and flies up",
			"level: electric bee 66 has its hero out of reach and hovers again at ("},
		{"died at", "bee 66 gets over its hit and idles", "bee 66 gets over its hit and chases"}, {"hovers again"},
		{"000439", "000451", "000452", "000453"}, nullptr, {"CElectBee CElectBeeStateFlyUp"},
		[](const std::string& shots) {
			const auto across = [&](const char* frame) {
				const float bee = RecordedPlace(ActorLine(shots, frame, "CElectBee id=66 "), "CElectBee").first;
				const float hero = RecordedPlace(ActorLine(shots, frame, "CWorm id=0 "), "CWorm").first;
				return bee - hero;
			};
			// Within its reach (500 px across) as it gets over the hit, out of it after its first step up,
			// and hovering in the next frame.
			const std::pair<const char*, const char*> states[] = {{"000451", "state=CElectBeeStateHurt "},
				{"000452", "state=CElectBeeStateFlyUp "}, {"000453", "state=CElectBeeStateIdle "}};
			ExpectTheActorAt(shots, "CElectBee id=66", states);
			EXPECT_LT(across("000451"), 501.0f) << "the hero not within the bee's reach as it gets over the hit";
			EXPECT_GE(across("000452"), 501.0f) << "its first step up not out of the hero's reach";
		}},
	// A hook fired at the hero on its left, shot once he has run on under it to its right: it already
	// flies away from him, so the rounds leave its way as it is (down and to the left) rather than
	// turning it round at him.
	{"TheDuelGunBehindSampleLeavesAHookFlyingAwayOnItsWay", "zazuded", "duel_gun_behind.txt",
		{"level: 0 entered", "level: raven boss 200's hook 0, shot as it already flies away from player 0, keeps its way",
			"level: raven boss 200's hook 0 shot away by the gun, flying left",
			"level: raven boss 200's hook 0 turns back up at the floor"},
		{"died at", "level: HUD 0 shows 99% hit points", "flying right", "knocked back by the whip", "checkpoint 1 reached"},
		{"already flies away"}, {"000154", "000156", "000170", "000190"}, nullptr, {"CWorm CWormStateShoot"}},
	// Plasma shots carry from one part of a main level into the next: the course's shot, taken and
	// kept, joins the falling level's own, and the floating hero holds two. A press while the first
	// bolt still flies fires nothing; only the press after it is gone fires the second, some 830 ms
	// after the first. A press taken while the bolt flies fires the second bolt 10 frames after it.
	{"TheSkyPlasmaTwiceSampleFiresNothingWhileTheFirstBoltFlies", "heroCourse", "sky_plasma_twice.txt",
		{"level: 6 entered", "level: bonus 4 taken at (2000, 1140) by player 0", "10 lives, 1 plasma shots",
			"level: saved the heroes for the next part of the main level", "level: 7 entered",
			"level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots", "level: bonus 4 taken at (1200, 3200) by player 0",
			"level: HUD 0 shows 100% hit points, 10 lives, 2 plasma shots",
			"level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 100% hit points, 10 lives, 0 plasma shots"},
		{"died at"}, {"2 plasma shots", "0 plasma shots"}, {"001784", "001793", "001812", "001834"},
		[](const std::string& out) {
			const auto timeOf = [&out](const std::string& what, size_t from) {
				const size_t at = out.find(what, from);
				const size_t open = out.rfind('[', at);
				return at == std::string::npos || open == std::string::npos ? -1L : std::strtol(out.c_str() + open + 1, nullptr, 10);
			};
			const size_t two = out.find("2 plasma shots");
			ASSERT_NE(two, std::string::npos) << out;
			const long first = timeOf("1 plasma shots", two), second = timeOf("0 plasma shots", two);
			ASSERT_GT(first, 0L) << out;
			EXPECT_GE(second - first, 500L) << "the press while the first bolt flew fired the second\n" << out;
		},
		{"CWorm CWormStateHang", "CWorm CZovFallStateShoot"},
		[](const std::string& shots) {
			const SHeroAndBolt expected[] = {{"001784", " state=CZovFallStateShoot ", true},
				{"001793", " state=CZovFallStateShoot ", true}, {"001812", " state=CZovFallStateShoot ", false},
				{"001834", " state=CZovFallStateShoot ", true}};
			ExpectTheHeroAndBoltAt(shots, expected);
		}},
	// In a fan's stream the plasma shot is held back only while its own pose still plays: the hero
	// stays in the small fan's stream until the stream's falling pose (6) has played out, and his
	// press then fires the shot at once from the stream's firing pose (58). A pose that has ended
	// taken for one still playing keeps the shot back and the HUD at one shot.
	{"TheElectFanLatePlasmaSampleFiresThePlasmaShotAfterTheStreamsPoseIsOver", "electWorks", "elect_fan_late_plasma.txt",
		{"level: 15 entered", "level: HUD 0 shows 100% hit points, 10 lives, 1 plasma shots",
			"level: HUD 0 shows 90% hit points, 10 lives, 0 plasma shots"},
		{"died at"}, {"0 plasma shots"}, {"000590", "000602", "000616"}, nullptr, {"CWorm CWormStateBlownShoot"},
		[](const std::string& shots) {
			const SHeroAndBolt expected[] = {{"000590", " state=CWormStateBlown anim=6 frame=1", false},
				{"000602", " state=CWormStateBlownShoot anim=58 ", true}, {"000616", " state=CWormStateBlownShoot anim=58 ", true}};
			ExpectTheHeroAndBoltAt(shots, expected);
		}},
	// A dead bee is put away once its debris has fallen out of the view, or a second and a half
	// after its death at the latest: killed high above the view's centre, its debris thrown up is
	// still falling in view then, and the bee goes all the same. A bee that waited for its debris
	// alone would stay on past that.
	{"TheBeeHighKillSamplePutsTheDeadBeeAwayWithItsDebrisStillInView", "electWorks", "elect_bee_high_kill.txt",
		{"level: 15 entered", "level: electric bee 66 killed",
			"level: electric bee 66 is gone at its time limit, with debris still in view"},
		{"died at"}, {"electric bee 66 killed", "is gone at its time limit"}, {"000760", "000836", "000880", "000924", "000930"}, nullptr,
		{"CElectBee CElectBeeStateDead"},
		[](const std::string& shots) {
			const std::string dead = ActorLine(shots, "000836", "CElectBee id=66 ");
			EXPECT_NE(dead.find("state=CElectBeeStateDead "), std::string::npos) << dead;
			// More than 287 px above the view's centre (y 1234, the hero on the ground).
			EXPECT_LT(RecordedPlace(dead, "CElectBee").second, 1234.0f - 287.0f) << dead;
			// Still there in the last frame of the 1.5 s, gone in the next shot; a piece of its
			// debris (drawn turned) inside the view when it goes.
			EXPECT_NE(ActorLine(shots, "000924", "CElectBee id=66 ").find(" active=1 "), std::string::npos)
				<< ActorLine(shots, "000924", "CElectBee id=66 ");
			EXPECT_NE(ActorLine(shots, "000930", "CElectBee id=66 ").find(" active=0 "), std::string::npos)
				<< ActorLine(shots, "000930", "CElectBee id=66 ");
			const std::string record = mwtest::ReadFile(shots + "/frame_000924.txt");
			EXPECT_NE(record.find("tex=data/2d/lv_common/bonus.png src=300,52,252,52,300,100,252,100 dst="), std::string::npos)
				<< record;
		}},
	// A rolling shot egg is set down only by the ground under it: meeting the level's right wall
	// side on, it rolls on into the wall rather than stopping or turning back. An egg that took the
	// wall's face for ground would stop there or be lifted onto it.
	{"TheEggWallSampleRollsTheCocksShotEggsOnIntoTheLevelsRightWall", "labBoss", "lab_egg_wall.txt",
		{"level: 16 entered", "level: the hint of actor 34 closes", "level: a shot egg meets the ground side on at ("},
		{"died at"}, {}, {"001518", "001608", "001698", "001716"},
		[](const std::string& out) {
			const std::pair<float, float> wall = TracedPlace(out, "a shot egg meets the ground side on at");
			EXPECT_GT(wall.first, 4370.0f) << out;
			EXPECT_LT(wall.first, 4410.0f) << out;
			EXPECT_NEAR(wall.second, 1392.0f, 4.0f) << out;
		},
		{"CAttachActor CEggWeaponShotState"},
		[](const std::string& shots) {
			// The eggs rolling on the ground (the cock's sprite drawn 32 level px wide, its bottom at
			// the ground): the one nearest the wall's face (x 4400) still short of it, then past it.
			// Level places from the view's centre and the drawn place (2.25 level px a pixel).
			const auto farthest = [&](const char* frame, bool leftEdge) {
				const std::string record = mwtest::ReadFile(shots + "/frame_" + frame + ".txt");
				const size_t camera = record.find("camera x=");
				if (camera == std::string::npos)
					return 0.0f;
				const float cx = std::strtof(record.c_str() + camera + 9, nullptr);
				const float cy = std::strtof(record.c_str() + record.find(" y=", camera) + 3, nullptr);
				float most = 0.0f;
				const std::string egg = "tex=data/2d/lv05/cock.png src=";
				for (size_t at = record.find(egg); at != std::string::npos; at = record.find(egg, at + 1))
				{
					float d[4] = {};
					const char* p = record.c_str() + record.find("dst=", at) + 4;
					for (float& v : d)
					{
						char* end = nullptr;
						v = std::strtof(p, &end);
						p = end + 1;
					}
					const float x1 = cx + (d[0] - 240.0f) * 2.25f, x2 = cx + (d[2] - 240.0f) * 2.25f;
					const float bottom = cy + (d[3] - 160.0f) * 2.25f;
					if (x2 - x1 < 40.0f && std::fabs(bottom - 1392.0f) < 4.0f)
						most = std::max(most, leftEdge ? x1 : x2);
				}
				return most;
			};
			EXPECT_GT(farthest("001698", false), 4300.0f);
			EXPECT_LT(farthest("001698", false), 4400.0f) << "an egg already at the wall";
			EXPECT_GT(farthest("001716", true), 4400.0f) << "the eggs stopped at the wall's face";
			EXPECT_EQ(HeroLine(shots, "001716").find(" x=44"), std::string::npos) << HeroLine(shots, "001716");
		}},
	// A plasma shot fired from the hanging line with another still kept: the lair's shot carried
	// into the course and the course's own make two. He fires one from the line and, his firing pose
	// over, hangs on it again as he does after his last one; a hero handed to the wait state by the
	// kept shot would drop off the line to the ground (y 1184).
	{"TheHangPlasmaKeptSampleFiresFromTheLineAndHangsOnIt", "fireCatBoss", "hang_plasma_kept.txt",
		{"level: 5 entered", "level: ends toward level 6 (won", "level: 6 entered", "11 lives, 2 plasma shots",
			"11 lives, 1 plasma shots"},
		{"died at", "0 plasma shots"}, {"2 plasma shots"}, {"004690", "004703", "004720", "004740", "004760"}, nullptr,
		{"CWorm CWormStateHang", "CWorm CWormStateShoot"},
		[](const std::string& shots) {
			const SHeroAndBolt expected[] = {{"004703", " state=CWormStateShoot anim=58 ", true},
				{"004720", " state=CWormStateShoot anim=58 ", true}, {"004740", " state=CWormStateHang ", false},
				{"004760", " state=CWormStateHang ", false}};
			ExpectTheHeroAndBoltAt(shots, expected);
			ExpectTheHeroOnTheCoursesLineAt(shots, expected);
		}},
	// The lair from its own start (the level select, a restart before its post): the hero stands
	// still on the floor (1384) where he starts, clear of the pillar's shape, and a jump there rises
	// freely. Started inside the shape, he sank into the floor, shook, and his jump bumped it at once.
	{"TheLairStartSampleStandsTheHeroStillAndJumpsFreely", "fireCatBoss", "lair_start.txt", {"level: 5 entered"},
		{"bumps a ceiling"}, {}, {"000040", "000041", "000066", "000120"}, nullptr, {}, [](const std::string& shots) {
			for (const char* frame : {"000040", "000041", "000120"})
			{
				const std::string hero = HeroLine(shots, frame);
				EXPECT_NE(hero.find(" y=1384.00 "), std::string::npos) << frame << ": " << hero;
				EXPECT_NE(hero.find(" state=CWormStateWait "), std::string::npos) << frame << ": " << hero;
			}
			const std::string jump = HeroLine(shots, "000066");
			EXPECT_NE(jump.find(" state=CWormStateJump "), std::string::npos) << jump;
			EXPECT_LT(RecordedPlace(jump, "CWorm id=0").second, 1384.0f - 150.0f) << "risen freely\n" << jump;
		}},
	// The perched fire cat's first aim drawing its taunting mode opens with the taunt of picture 17,
	// the other of its two (the glance sample meets picture 18). An aim that always took one taunt
	// would show the other picture here.
	{"TheFireCatTauntSampleOpensAnAimWithItsOtherTaunt", "fireCatBoss", "fire_cat_taunt.txt",
		{"level: 5 entered", "level: fire cat 25 aims"}, {"died at"}, {"fire cat 25 aims"}, {"000080"}, nullptr,
		{"CFireCat CFireCatAiming"}, [](const std::string& shots) {
			const std::string cat = ActorLine(shots, "000080", "CFireCat id=25");
			EXPECT_NE(cat.find(" state=CFireCatAiming anim=17 "), std::string::npos) << cat;
		}},
};

void PrintTo(const SSample& sample, std::ostream* os)
{
	*os << sample.script;
}

class SampleRun : public ::testing::TestWithParam<SSample>
{
};

TEST_P(SampleRun, PlaysItsLevelAsItsTraceTells)
{
	const SSample& sample = GetParam();
	mwtest::TempDir dir;
	const std::string script = sample.script;
	const std::string stem = script.substr(0, script.rfind('.'));
	// A sample with a saved game of its own (samples/demo/saved/STEM/) starts on a copy of it.
	const std::string saved = std::string(MW_SOURCE_DIR) + "/samples/demo/saved/" + stem;
	if (fs::is_directory(saved))
		fs::copy(saved, dir.file("docs"), fs::copy_options::recursive);
	const shelltest::RunResult run = RunLevel(sample.level, dir.file("docs"),
		WithFrameDigests({"--input", std::string(MW_SOURCE_DIR) + "/samples/demo/" + script, "--trace", "-",
							 "--screenshot-dir", dir.file("shots"), "--states", dir.file("states.txt")},
			stem, dir.file("shots")));
	ASSERT_EQ(run.exitCode, 0) << run.output;
	ExpectNoCrash(run, sample.script);
	const std::map<std::string, long> entered = EnteredStates(mwtest::ReadFile(dir.file("states.txt")));
	for (const std::string& state : sample.states)
		EXPECT_EQ(entered.count(state), 1u) << "the sample never enters " << state;
	const std::string& out = run.output;
	size_t at = 0;
	for (const std::string& line : sample.lines)
	{
		const size_t found = out.find(line, at);
		ASSERT_NE(found, std::string::npos) << "'" << line << "' after the lines before it\n" << out;
		at = found;
	}
	for (const std::string& line : sample.never)
		EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
	for (const std::string& line : sample.once)
		EXPECT_LE(CountOf(out, line), 1u) << line << "\n" << out;
	for (const char* frame : sample.shots)
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("shots/frame_") + frame + ".png"))) << frame;
	if (sample.check)
		sample.check(out);
	if (sample.checkShots)
		sample.checkShots(dir.file("shots"));
	// Every frame's digest, and what each screenshot frame holds (the actors, the draw list, the
	// sounds and the music), as pinned for the sample.
	EXPECT_EQ(CompareShotRecords(stem, dir.file("shots")), "");
}

INSTANTIATE_TEST_SUITE_P(LevelRun, SampleRun, ::testing::ValuesIn(kSamples),
	[](const ::testing::TestParamInfo<SSample>& info) { return std::string(info.param.name); });

// docs/running.md lists these samples in one table (level, sample, how it ends): the same samples
// of the same levels, in the same order, so the page never names a sample this table dropped or
// misses one it gained.
TEST(SampleTable, TheRunningPageListsEverySampleOfThisTable)
{
	const std::string page = mwtest::ReadFile(mwtest::SourceDir() + "docs/running.md");
	ASSERT_FALSE(page.empty());
	const std::string heading = "## The level samples and how they end\n";
	const size_t start = page.find(heading);
	ASSERT_NE(start, std::string::npos) << "no section " << heading;
	const size_t end = page.find("\n## ", start + heading.size());
	std::istringstream section(page.substr(start, end == std::string::npos ? std::string::npos : end - start));

	std::vector<std::string> listed;
	for (std::string line; std::getline(section, line);)
	{
		// A row: | `level` | `sample` | how it ends |
		if (line.rfind("| `", 0) != 0)
			continue;
		const size_t levelEnd = line.find('`', 3);
		const size_t sampleStart = line.find("| `", levelEnd);
		ASSERT_NE(sampleStart, std::string::npos) << line;
		const size_t sampleEnd = line.find('`', sampleStart + 3);
		listed.push_back(line.substr(3, levelEnd - 3) + " " + line.substr(sampleStart + 3, sampleEnd - sampleStart - 3));
	}
	std::vector<std::string> played;
	for (const SSample& sample : kSamples)
		played.push_back(std::string(sample.level) + " " + sample.script);
	EXPECT_EQ(listed, played);
}

// The kennel dog of scrapTown comes at a hero who stops on the level's ground within its run
// range, and his lashes, standing and forward (no direction key held), hurt it until it bursts
// before it reaches him. The lash sweeps at his hand's height across the dog's head: a dog whose
// box ends below the lash is never hurt, and the hero would have to squat for every dog.
TEST(LevelRun, AStandingHerosForwardLashesHurtTheDogThatRunsAtHim)
{
	mwtest::TempDir dir;
	std::ostringstream script;
	script << "30 touch down 1 240 160\n31 touch up 1 240 160\n" // past the tutorial picture
		   << "40 key down right\n240 key up right\n";           // 450 px short of the kennel dog
	for (int frame = 250; frame < 330; frame += 14)
		script << frame << " key down x\n" << frame + 6 << " key up x\n";
	script << "330 quit\n";
	mwtest::WriteFile(dir.file("lash.txt"), script.str());
	const shelltest::RunResult run =
		RunLevel("scrapTown", dir.file("docs"), {"--input", dir.file("lash.txt"), "--states", dir.file("states.txt")});
	ASSERT_EQ(run.exitCode, 0) << run.output;
	ExpectNoCrash(run, "lash.txt");
	const std::map<std::string, long> entered = EnteredStates(mwtest::ReadFile(dir.file("states.txt")));
	for (const char* state : {"CWorm CWormStateWhip", "CDog CDogRunning", "CDog CDogHurt", "CDog CDogToDie"})
		ASSERT_EQ(entered.count(state), 1u) << "never entered: " << state;
	EXPECT_LT(entered.at("CDog CDogRunning"), entered.at("CDog CDogHurt")) << "the dog comes at him first";
	for (const char* state : {"CWorm CWormStateSquat", "CWorm CWormStateJump", "CWorm CWormStateHurt"})
		EXPECT_EQ(entered.count(state), 0u) << "the hero stands his ground: " << state;
}

} // namespace
