// The level editor's demo script run by the marrowick binary: what it edits reaches the files it
// saves, and a save folder that cannot take them hears of each one.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <string>

#include "ShellTestUtil.h"
#include "ShotRecordDiff.h"
#include "TestSupport.h"

namespace
{

const char* const kSavedFiles[] = {
	"scrapTown_phy_saved.bin", "scrapTown_actor_saved.xml", "scrapTown_trigger_saved.xml", "scrapTown_bonus_saved.xml"};

shelltest::RunResult RunEditorDemo(const mwtest::TempDir& dir, unsigned long fileSizeLimit)
{
	shelltest::RunSettings settings;
	settings.fileSizeLimit = fileSizeLimit;
	return shelltest::RunMarrowick(WithFrameDigests({"--headless", "--fixed-step", "--lang", "en", "--level", "scrapTown",
									   "--input", std::string(MW_SOURCE_DIR) + "/samples/demo/editor_edit.txt",
									   "--screenshot-dir", dir.file("shots"), "--save-dir", dir.file("docs")},
									   "editor_edit", dir.file("shots")),
		settings);
}

// The demo drags the hero's starting place from his feet, level (600, 1900), up and to the right,
// and saves the level's four files: the actors file holds the new place.
TEST(EditorRun, TheDemoMovesTheHerosStartAndSavesTheLevel)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunEditorDemo(dir, 0);
	ASSERT_EQ(run.exitCode, 0) << run.output;
	for (const char* file : kSavedFiles)
		EXPECT_TRUE(mwtest::FileExists(dir.file(std::string("docs/") + file))) << file;
	EXPECT_EQ(run.output.find("cannot be saved"), std::string::npos) << run.output;
	EXPECT_EQ(CompareShotRecords("editor_edit", dir.file("shots")), "");

	// The hero's record (class 1) in the saved actors file.
	const std::string actors = mwtest::ReadFile(dir.file("docs/scrapTown_actor_saved.xml"));
	const std::regex hero(
		R"re(<CLASS_ID data="1" />\s*<ID data="-?\d+" />\s*<POSX data="(-?\d+)" />\s*<POSY data="(-?\d+)" />)re");
	std::smatch found;
	ASSERT_TRUE(std::regex_search(actors, found, hero)) << actors;
	EXPECT_EQ(std::stoi(found[1]), 693) << "dropped 93 to the right of his feet";
	EXPECT_EQ(std::stoi(found[2]), 1770) << "and 130 above them";
}

// On a full disk (no file can grow past 16 bytes) "Save Current Level" writes none of the four
// files and names each with the system's reason; the run goes on to the script's end.
TEST(EditorRun, OnAFullDiskEachUnwrittenFileIsSaid)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = RunEditorDemo(dir, 16);
	EXPECT_EQ(run.signal, 0) << run.output;
	EXPECT_NE(run.output.find("Level scrapTown: loaded"), std::string::npos) << run.output;
	for (const char* file : kSavedFiles)
	{
		const std::string path = dir.file(std::string("docs/") + file);
		EXPECT_NE(run.output.find(std::string(file) + " cannot be saved: " + path + " cannot be written: " +
					  std::strerror(EFBIG)),
			std::string::npos)
			<< run.output;
		EXPECT_FALSE(mwtest::FileExists(path)) << file;
	}
	EXPECT_TRUE(mwtest::NamesHolding(dir.file("docs"), ".tmp").empty());
}

} // namespace
