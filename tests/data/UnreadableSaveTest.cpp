// Save and option files this version cannot read: said on the error stream with the file and
// the reason, kept aside beside the new file where no later save touches them, and never written
// over; temporary files of a cut-off write go at start-up.

#include "DataFixture.h"

#include <filesystem>
#include <functional>
#include <string>

#include "Game.h"
#include "SaveFileGuard.h"

namespace
{

// A whole new game's file for 5 levels in 3 main levels.
std::string NewGameFile()
{
	Game::CreateSaveGameData(0);
	std::vector<unsigned char> bytes;
	EXPECT_TRUE(Game::BuildSaveGameData(bytes));
	Game::CleanGameData(0);
	return std::string(bytes.begin(), bytes.end());
}

const std::string kOptions("\x01\xE8\x03\xF4\x01\x01\x00\x03\x00\xF4\x01\x01\x00", 13);

bool PathExists(const std::string& path)
{
	return std::filesystem::exists(path);
}

} // namespace

TEST_F(DataTest, UnreadableSaveFilesAreReportedKeptAsideAndNeverWrittenOver)
{
	SetLevelCounts(5, 3);
	const std::string game = NewGameFile();
	const struct
	{
		const char* what;
		bool options; // option.sav, else game.sav
		std::string bytes;
		const char* kept; // the suffix of the copy
		const char* reason;
	} cases[] = {
		{"a cut game", false, game.substr(0, game.size() / 2), ".damaged", "it is damaged"},
		{"an empty game file", false, "", ".damaged", "the file is empty"},
		{"a newer game", false, "\x02" + game.substr(1), ".newer", "newer version of the game (save format 2)"},
		{"newer options", true, "\x02" + kOptions.substr(1), ".newer", "newer version of the game (option format 2)"},
		{"cut options", true, kOptions.substr(0, 7), ".damaged", "it holds 7 of its 13 bytes"},
		{"options of format 0", true, std::string(1, '\0') + kOptions.substr(1), ".damaged", "its format byte is 0"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string path = c.options ? OptionPath() : SavePath();
		const std::string name = c.options ? "option.sav" : "game.sav";
		const std::function<void()> read = c.options ? Game::ReadOptionData : Game::ReadSaveGameData;
		const std::function<void()> save = [&] {
			if (c.options)
				Game::SaveOptionData(Game::GetOptionData());
			else
				Game::SaveGameDifficulty(2);
		};
		mwtest::WriteFile(path, c.bytes);

		testing::internal::CaptureStderr();
		read();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_NE(said.find(name + ": "), std::string::npos) << said;
		EXPECT_NE(said.find(c.reason), std::string::npos) << said;
		EXPECT_NE(said.find("kept as " + path + c.kept), std::string::npos) << said;
		EXPECT_EQ(savefile::TakeNotices().size(), 1u);
		EXPECT_FALSE(PathExists(path));
		EXPECT_EQ(mwtest::ReadFile(path + c.kept), c.bytes);
		EXPECT_FALSE(Game::HasSaveGameData());

		// The next save writes a new file beside the kept one and leaves that as it was.
		save();
		EXPECT_TRUE(SaveErrors().empty());
		EXPECT_TRUE(PathExists(path));
		EXPECT_EQ(mwtest::ReadFile(path + c.kept), c.bytes);

		// Another such file is kept under the next free name, the first copy untouched.
		mwtest::WriteFile(path, c.bytes);
		read();
		EXPECT_EQ(mwtest::ReadFile(path + c.kept + ".2"), c.bytes);
		EXPECT_EQ(mwtest::ReadFile(path + c.kept), c.bytes);
		savefile::TakeNotices();
		Game::CleanGameData(0);
		for (const char* suffix : {"", ".2"})
			std::filesystem::remove(path + c.kept + suffix);
		std::filesystem::remove(path);
	}
}

TEST_F(DataTest, AFileMadeUnreadableWhileTheGameRunsIsKeptBeforeASaveReplacesIt)
{
	SetLevelCounts(5, 3);
	Game::SaveGameDifficulty(1);
	const std::string newer = "\x07" + SaveFile().substr(1);
	WriteSave(newer); // another, newer game wrote it meanwhile
	testing::internal::CaptureStderr();
	Game::SaveGameDifficulty(3);
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_NE(said.find("kept as " + SavePath() + ".newer"), std::string::npos) << said;
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".newer"), newer);
	EXPECT_EQ(SaveFile()[3], 3);
	EXPECT_TRUE(SaveErrors().empty());
}

TEST_F(DataTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
	SetLevelCounts(5, 3);
	const std::string damaged("\x01\x02", 2);
	WriteSave(damaged);
	// Every name it could be kept under is taken.
	mwtest::WriteFile(SavePath() + ".damaged", "first");
	for (int n = 2; n <= 99; ++n)
		mwtest::WriteFile(SavePath() + ".damaged." + std::to_string(n), "older");
	testing::internal::CaptureStderr();
	Game::ReadSaveGameData();
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_NE(said.find("could not be moved aside"), std::string::npos) << said;
	EXPECT_FALSE(Game::HasSaveGameData());

	testing::internal::CaptureStderr();
	Game::SaveGameDifficulty(2);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(SaveFile(), damaged);
	EXPECT_EQ(SaveErrors(), (std::vector<std::string>{"[save]write"}));
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".damaged"), "first");
}

TEST_F(DataTest, TemporaryFilesOfACutOffWriteGoAtStartUpAndTheSavesStay)
{
	SetLevelCounts(5, 3);
	const std::string game = NewGameFile();
	WriteSave(game);
	mwtest::WriteFile(OptionPath(), kOptions);
	mwtest::WriteFile(SavePath() + ".tmp", game.substr(0, 9));
	mwtest::WriteFile(OptionPath() + ".tmp", kOptions.substr(0, 4));
	Game::ReadOptionData();
	Game::ReadSaveGameData();
	EXPECT_FALSE(PathExists(SavePath() + ".tmp"));
	EXPECT_FALSE(PathExists(OptionPath() + ".tmp"));
	EXPECT_EQ(SaveFile(), game);
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), kOptions);
	EXPECT_TRUE(Game::HasSaveGameData());
	EXPECT_TRUE(savefile::TakeNotices().empty());
}
