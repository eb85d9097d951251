// Save and option files this version cannot read: said on the error stream with the file and
// the reason, kept aside beside the new file where no later save touches them, and never written
// over; temporary files of a cut-off write go at start-up.

#include "DataFixture.h"

#include <filesystem>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "Game.h"
#include "LangMgr.h"
#include "PlatformFiles.h"
#include "SaveFileGuard.h"
#include "TaskSaveError.h"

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

// A save or option file's bytes and what the game makes of them.
struct FileCase
{
	const char* what;
	bool options; // option.sav, else game.sav
	std::string bytes;
	const char* kept; // the suffix of the copy kept aside; null: the file is taken, nothing said
	const char* reason;
};

// The file a case names, and the game's reading and saving of it.
struct Subject
{
	std::string path;
	std::string name;
	std::function<void()> read;
	std::function<void()> save;
};

Subject SubjectOf(bool options, const std::string& optionPath, const std::string& savePath, void (*saveGame)())
{
	if (options)
		return {optionPath, "option.sav", Game::ReadOptionData, [] { Game::SaveOptionData(Game::GetOptionData()); }};
	return {savePath, "game.sav", Game::ReadSaveGameData, saveGame};
}

// Bytes no version of the game wrote, the same in every run, after the first byte given.
std::string RandomBytes(char first, size_t count)
{
	std::mt19937 random(51);
	std::string bytes(1, first);
	while (bytes.size() < count)
		bytes += static_cast<char>(random() & 0xFF);
	return bytes;
}

// The path whose content a save's steps look at, and what it held at the temporary file's write.
std::string s_watched;
std::optional<std::string> s_heldAtWrite;

} // namespace

TEST_F(DataTest, UnreadableSaveFilesAreReportedKeptAsideAndNeverWrittenOver)
{
	SetLevelCounts(5, 3);
	const std::string game = NewGameFile();
	const FileCase cases[] = {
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
		const auto [path, name, read, save] =
			SubjectOf(c.options, OptionPath(), SavePath(), [] { Game::SaveGameDifficulty(2); });
		mwtest::WriteFile(path, c.bytes);

		testing::internal::CaptureStderr();
		read();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_NE(said.find(name + ": "), std::string::npos) << said;
		EXPECT_NE(said.find(c.reason), std::string::npos) << said;
		EXPECT_NE(said.find("kept as " + path + c.kept), std::string::npos) << said;
		EXPECT_EQ(savefile::TakeNotices().size(), 1u);
		EXPECT_FALSE(mwtest::FileExists(path));
		EXPECT_EQ(mwtest::ReadFile(path + c.kept), c.bytes);
		EXPECT_FALSE(Game::HasSaveGameData());

		// The next save writes a new file beside the kept one and leaves that as it was.
		save();
		EXPECT_TRUE(SaveErrors().empty());
		EXPECT_TRUE(mwtest::FileExists(path));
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

	// Said once in the run, however many saves find it again; another such file is its own.
	EXPECT_EQ(savefile::TakeNotices().size(), 1u);
	mwtest::WriteFile(OptionPath(), std::string(1, '\0'));
	mwtest::WriteFile(OptionPath() + ".damaged", "older");
	for (int n = 2; n <= 99; ++n)
		mwtest::WriteFile(OptionPath() + ".damaged." + std::to_string(n), "older");
	testing::internal::CaptureStderr();
	for (int difficulty : {3, 1, 2})
		Game::SaveGameDifficulty(difficulty);
	for (int i = 0; i < 3; ++i)
		Game::SaveOptionData(Game::GetOptionData());
	const std::string again = testing::internal::GetCapturedStderr();
	EXPECT_EQ(again, "marrowick: option.sav: it is damaged: its format byte is 0; it could not be moved aside and is "
					 "left as it is (" + OptionPath() + "): the game does not write over it\n");
	EXPECT_EQ(savefile::TakeNotices().size(), 1u);
	EXPECT_EQ(SaveFile(), damaged);
}

// What writes cut off by a kill left goes at start-up: the plain temporary name of older
// versions and this version's own randomly named files, a link among them removed without
// touching its target. A folder of such a name, and names that are not the game's, stay.
TEST_F(DataTest, TemporaryFilesOfACutOffWriteGoAtStartUpAndTheSavesStay)
{
	SetLevelCounts(5, 3);
	const std::string game = NewGameFile();
	WriteSave(game);
	mwtest::WriteFile(OptionPath(), kOptions);
	mwtest::TempDir outside;
	mwtest::WriteFile(outside.file("notes.txt"), "the player's own");
	mwtest::WriteFile(SavePath() + ".tmp", game.substr(0, 9));
	mwtest::WriteFile(OptionPath() + ".tmp", kOptions.substr(0, 4));
	mwtest::WriteFile(SavePath() + ".tmp.Ab3dE9", game.substr(0, 9));
	std::filesystem::create_symlink(outside.file("notes.txt"), OptionPath() + ".tmp.zz09QQ");
	std::filesystem::create_directory(SavePath() + ".tmp.Folder");
	mwtest::WriteFile(SavePath() + ".tmp.notes", "not the game's");
	mwtest::WriteFile(SavePath() + ".tmp.Ab3dE9x", "not the game's");
	Game::ReadOptionData();
	Game::ReadSaveGameData();
	EXPECT_EQ(TemporaryFiles(), (std::vector<std::string>{"game.sav.tmp.Ab3dE9x", "game.sav.tmp.Folder", "game.sav.tmp.notes"}));
	EXPECT_EQ(mwtest::ReadFile(outside.file("notes.txt")), "the player's own");
	EXPECT_EQ(SaveFile(), game);
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), kOptions);
	EXPECT_TRUE(Game::HasSaveGameData());
	EXPECT_TRUE(savefile::TakeNotices().empty());
}

// A file is what its first byte says only when the rest agrees: the game writes "no game" as the
// single byte 0 alone, and a newer version's file keeps this version's fields (in their ranges)
// before its own. Anything else is damaged, whatever its first byte claims.
TEST_F(DataTest, TheFirstByteNamesNoGameOrANewerVersionOnlyWhenTheRestAgrees)
{
	SetLevelCounts(5, 3);
	const std::string game = NewGameFile();
	const FileCase cases[] = {
		{"the single byte 0 of no game", false, std::string(1, '\0'), nullptr, ""},
		{"a save whose first byte became 0", false, '\0' + game.substr(1), ".damaged",
			"it is damaged: it starts with the byte 0 of a file without a game, yet holds 142 bytes"},
		{"two zero bytes", false, std::string(2, '\0'), ".damaged", "holds 2 bytes"},
		{"random bytes from 68", false, RandomBytes('\x44', 2341), ".damaged",
			"it is damaged: it starts with the format byte 68, but the rest is not laid out as a saved game"},
		{"random bytes from 2", false, RandomBytes('\x02', 2341), ".damaged", "the format byte 2, but"},
		{"a newer save with fields added", false, "\x03" + game.substr(1) + "later fields", ".newer",
			"newer version of the game (save format 3)"},
		{"a save format far ahead", false, "\x50" + game.substr(1), ".damaged", "the format byte 80, but"},
		{"random options from 68", true, RandomBytes('\x44', 13), ".damaged",
			"it is damaged: it starts with the format byte 68, but the rest is not laid out as the game's options"},
		{"newer options out of range", true, "\x02" + std::string(12, '\xFF'), ".damaged", "the format byte 2, but"},
		{"newer options with values added", true, "\x02" + kOptions.substr(1) + "\x05\x00", ".newer",
			"newer version of the game (option format 2)"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string path = c.options ? OptionPath() : SavePath();
		mwtest::WriteFile(path, c.bytes);
		testing::internal::CaptureStderr();
		if (c.options)
			Game::ReadOptionData();
		else
			Game::ReadSaveGameData();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_FALSE(Game::HasSaveGameData());
		if (!c.kept)
		{
			EXPECT_EQ(said, "");
			EXPECT_TRUE(savefile::TakeNotices().empty());
			EXPECT_EQ(mwtest::ReadFile(path), c.bytes);
			continue;
		}
		EXPECT_NE(said.find(c.reason), std::string::npos) << said;
		EXPECT_EQ(savefile::TakeNotices().size(), 1u);
		EXPECT_FALSE(mwtest::FileExists(path));
		EXPECT_EQ(mwtest::ReadFile(path + c.kept), c.bytes);
		std::filesystem::remove(path + c.kept);
	}

	// The damaged save is not written over by the next new game: it was kept first.
	WriteSave('\0' + game.substr(1));
	Game::ReadSaveGameData();
	Game::SaveGameDifficulty(2);
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".damaged"), '\0' + game.substr(1));
	EXPECT_EQ(SaveFile()[3], 2);
}

// A folder at the plain temporary name older versions wrote through: an empty one goes at
// start-up; one that holds something is the player's and stays, and hinders no save.
TEST_F(DataTest, AFolderInPlaceOfTheTemporaryFileIsRemovedWhenEmptyElseLeftAlone)
{
	SetLevelCounts(5, 3);
	for (const std::string& path : {SavePath(), OptionPath()})
		std::filesystem::create_directory(path + ".tmp");
	testing::internal::CaptureStderr();
	Game::ReadOptionData();
	Game::ReadSaveGameData();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_FALSE(mwtest::FileExists(SavePath() + ".tmp"));
	EXPECT_FALSE(mwtest::FileExists(OptionPath() + ".tmp"));
	Game::SaveGameDifficulty(2);
	Game::SaveOptionData(Game::GetOptionData());
	EXPECT_TRUE(SaveErrors().empty());
	EXPECT_TRUE(mwtest::FileExists(SavePath()));
	EXPECT_TRUE(mwtest::FileExists(OptionPath()));

	// A folder with a file in it is not the game's to remove; the saves go on beside it.
	mwtest::WriteFile(SavePath() + ".tmp/notes.txt", "the player's");
	std::filesystem::create_directory(OptionPath() + ".tmp");
	testing::internal::CaptureStderr();
	Game::ReadSaveGameData();
	Game::SaveGameDifficulty(3);
	Game::SaveOptionData(Game::GetOptionData());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_TRUE(SaveErrors().empty());
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".tmp/notes.txt"), "the player's");
	EXPECT_TRUE(std::filesystem::is_directory(OptionPath() + ".tmp"));
	EXPECT_EQ(SaveFile()[3], 3);
}

// A file of this version's format that holds what this version never writes (bytes after its
// data, values out of their ranges): its values are read as ever and the player is told once;
// the first save keeps it aside before it replaces it, and the saves after leave the copy be.
TEST_F(DataTest, AFlawedFileIsReadSaidOnceAndKeptAsideBeforeTheFirstSaveReplacesIt)
{
	SetLevelCounts(5, 3);
	std::string hardGame = NewGameFile();
	hardGame[3] = 3; // the difficulty
	// kOptions with one value replaced: the six values follow the format byte, two bytes each.
	const auto optionsWith = [](int value, short number) {
		std::string bytes = kOptions;
		bytes[1 + 2 * value] = static_cast<char>(number & 0xFF);
		bytes[2 + 2 * value] = static_cast<char>(number >> 8);
		return bytes;
	};
	struct Case
	{
		const char* what;
		bool options;
		std::string bytes;
		const char* reason;
		int (*read)(); // a value the game read from the file
		int value;
	} const cases[] = {
		{"a game with bytes after its data", false, hardGame + "tail", "it holds 4 bytes after its data",
			[] { return Game::GetDifficulty(); }, 3},
		// Before any other option file: the language in use is the one of the start.
		{"a language the game lacks", true, optionsWith(3, 9), "its values are not all in their ranges",
			[] { return static_cast<int>(Game::GetOptionData().m_language); }, LangMgr::GetLangId()},
		{"options with a byte after their 13", true, kOptions + "\x05", "it holds 1 byte after its 13",
			[] { return static_cast<int>(Game::GetOptionData().m_language); }, 3},
		{"a music volume past the whole", true, optionsWith(1, 1200), "its values are not all in their ranges",
			[] { return static_cast<int>(Game::GetOptionData().m_bgmVolume); }, 1000},
		{"a control scheme the game lacks", true, optionsWith(2, 5), "its values are not all in their ranges",
			[] { return static_cast<int>(Game::GetOptionData().m_controlMode); }, 2},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const auto [path, name, read, save] =
			SubjectOf(c.options, OptionPath(), SavePath(), [] { Game::FlushSaveGameData(); });
		mwtest::WriteFile(path, c.bytes);

		testing::internal::CaptureStderr();
		read();
		std::string said = testing::internal::GetCapturedStderr();
		EXPECT_NE(said.find(name + ": it is damaged: " + c.reason), std::string::npos) << said;
		EXPECT_NE(said.find("keeps the file as " + path + ".damaged before its next save replaces it"), std::string::npos)
			<< said;
		EXPECT_EQ(savefile::TakeNotices().size(), 1u);
		EXPECT_EQ(mwtest::ReadFile(path), c.bytes) << "left in place until a save";
		EXPECT_EQ(c.read(), c.value);

		testing::internal::CaptureStderr();
		save();
		said = testing::internal::GetCapturedStderr();
		EXPECT_TRUE(SaveErrors().empty());
		EXPECT_NE(said.find("kept as " + path + ".damaged"), std::string::npos) << said;
		EXPECT_EQ(mwtest::ReadFile(path + ".damaged"), c.bytes);
		EXPECT_EQ(mwtest::ReadFile(path).size(), c.options ? 13u : hardGame.size());
		EXPECT_TRUE(savefile::TakeNotices().empty()) << "told once";

		// The new file is whole: the next save and the next start find nothing to keep.
		save();
		read();
		EXPECT_FALSE(mwtest::FileExists(path + ".damaged.2"));
		EXPECT_TRUE(savefile::TakeNotices().empty());
		Game::CleanGameData(0);
		std::filesystem::remove(path + ".damaged");
		std::filesystem::remove(path);
	}
}

// A flawed file keeps its name until its replacement takes it: at the new file's write (where a
// kill would stop the game) the name still holds it, a save the system refuses leaves it there
// (kept aside once, however often the save is tried), and the next save that works replaces it.
TEST_F(DataTest, AFlawedFileKeepsItsNameUntilItsReplacementIsWritten)
{
	SetLevelCounts(5, 3);
	std::string hardGame = NewGameFile();
	hardGame[3] = 3;
	for (const bool options : {false, true})
	{
		const auto [path, name, read, save] =
			SubjectOf(options, OptionPath(), SavePath(), [] { Game::SaveGameDifficulty(Game::GetDifficulty() % 3 + 1); });
		SCOPED_TRACE(name);
		const std::string flawed = options ? kOptions + "\x05" : hardGame + "tail";
		mwtest::WriteFile(path, flawed);
		read();

		for (int i = 0; i < 2; ++i)
		{
			mwtest::FileSizeLimit limit(8); // short of either file
			save();
		}
		EXPECT_EQ(mwtest::ReadFile(path), flawed);
		EXPECT_EQ(mwtest::ReadFile(path + ".damaged"), flawed);
		EXPECT_FALSE(mwtest::FileExists(path + ".damaged.2"));
		ASSERT_EQ(SaveErrors().size(), 1u);
		const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
		EXPECT_EQ(task->GetReason(), path + " cannot be written: " + std::strerror(EFBIG));
		Game::ReleaseAllTasks();

		s_watched = path;
		s_heldAtWrite.reset();
		Platform_SetReplaceHook([](PlatformReplaceStep step, const char*) {
			if (step == PlatformReplaceStep::Written)
				s_heldAtWrite = mwtest::ReadFile(s_watched);
		});
		save();
		Platform_SetReplaceHook(nullptr);
		EXPECT_EQ(s_heldAtWrite, flawed);
		EXPECT_TRUE(SaveErrors().empty());
		EXPECT_NE(mwtest::ReadFile(path), flawed);
		EXPECT_EQ(mwtest::ReadFile(path + ".damaged"), flawed);
		EXPECT_FALSE(mwtest::FileExists(path + ".damaged.2"));
		EXPECT_TRUE(TemporaryFiles().empty());
	}
}

// A flawed file with every name to keep it under taken: the start says so (promising no name),
// once however often the file is read, and the saves refused meanwhile give that reason.
TEST_F(DataTest, AFlawedFileThatCannotBeKeptIsSaidOnceAndItsRefusedSaveSaysWhy)
{
	const std::string flawed = kOptions + "\x05";
	mwtest::WriteFile(OptionPath(), flawed);
	mwtest::WriteFile(OptionPath() + ".damaged", "older");
	for (int n = 2; n <= 99; ++n)
		mwtest::WriteFile(OptionPath() + ".damaged." + std::to_string(n), "older");
	testing::internal::CaptureStderr();
	Game::ReadOptionData();
	Game::ReadOptionData();
	Game::SaveOptionData(Game::GetOptionData());
	Game::SaveOptionData(Game::GetOptionData());
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "marrowick: option.sav: it is damaged: it holds 1 byte after its 13; the game goes on with what it "
					"read from it, but every name to keep the file under is taken (" + OptionPath() + ".damaged to " +
			OptionPath() + ".damaged.99): the game does not write over it\n");
	EXPECT_EQ(savefile::TakeNotices().size(), 1u);
	ASSERT_EQ(SaveErrors(), (std::vector<std::string>{"[save]option:write"}));
	const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
	EXPECT_EQ(task->GetReason(), OptionPath() + " is not written over (it is damaged: it holds 1 byte after its 13), "
		"and it cannot be kept aside: every name to keep it under is taken (" + OptionPath() + ".damaged to " +
		OptionPath() + ".damaged.99)");
	EXPECT_EQ(mwtest::ReadFile(OptionPath()), flawed);
	EXPECT_EQ(mwtest::ReadFile(OptionPath() + ".damaged"), "older");
}
