// The save file: a new game's bytes, a full round trip, lists of other lengths than the level
// table's, damaged and hostile files, and saves that must never lose the previous file.

#include "DataFixture.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Game.h"
#include "PlatformFiles.h"
#include "SaveFileGuard.h"
#include "TaskSaveError.h"

#include <unistd.h>

namespace
{

using Ints = std::vector<int>;

// The fields of a save file; the counts follow the lists unless a test overrides them.
struct SaveLayout
{
	unsigned version = 1;
	unsigned unlocked = 0;
	unsigned current = 0;
	unsigned difficulty = 1;
	unsigned cans = 0;
	std::vector<unsigned> achievementWords = {0};
	int reservedCounter = 0;
	Ints scores;
	int totalBestTime = 0;
	Ints bestTimes;
	Ints lastTimes;
	Ints reserved = {0, 0, 0};
	std::optional<long long> pairCount; // default: the number of countA entries
	Ints countA;
	Ints countB;
	std::string diedFlags = std::string(30, '\0');
};

std::string Build(const SaveLayout& layout)
{
	Bytes b;
	b.U8(layout.version).U8(layout.unlocked).U8(layout.current).U8(layout.difficulty).U8(layout.cans);
	b.U8(static_cast<unsigned>(layout.achievementWords.size()));
	for (unsigned w : layout.achievementWords)
		b.I32(w);
	b.I32(layout.reservedCounter);
	b.U8(static_cast<unsigned>(layout.scores.size()));
	for (int v : layout.scores)
		b.I32(v);
	b.I32(layout.totalBestTime);
	b.U8(static_cast<unsigned>(layout.bestTimes.size()));
	for (int v : layout.bestTimes)
		b.I32(v);
	for (int v : layout.lastTimes)
		b.I32(v);
	for (int v : layout.reserved)
		b.I32(v);
	b.I32(layout.pairCount.value_or(static_cast<long long>(layout.countA.size())));
	for (size_t i = 0; i < layout.countA.size(); ++i)
		b.I32(layout.countA[i]).I32(layout.countB[i]);
	b.Raw(layout.diedFlags);
	return b.str();
}

// A valid file for 5 levels and 3 main levels.
SaveLayout ValidSpec()
{
	SaveLayout layout;
	layout.unlocked = 2;
	layout.current = 1;
	layout.scores = {100, 200, 300};
	layout.bestTimes = {1, 2, 3, 4, 5};
	layout.lastTimes = {0, 9, 0, 0, 0};
	layout.countA = {1, 2, 3};
	layout.countB = {4, 5, 6};
	return layout;
}

} // namespace

TEST_F(DataTest, NewGameFileBytes)
{
	SetLevelCounts(5, 3);
	Game::CreateSaveGameData(0);
	Game::FlushSaveGameData();

	SaveLayout layout;
	layout.scores = Ints(3, 0);
	layout.bestTimes = Ints(5, 0);
	layout.lastTimes = Ints(5, 0);
	layout.countA = Ints(3, 0);
	layout.countB = Ints(3, 0);
	const std::string file = SaveFile();
	EXPECT_EQ(file.size(), 142u);
	EXPECT_EQ(file, Build(layout));
	EXPECT_FALSE(mwtest::FileExists(SavePath() + ".tmp"));
	EXPECT_TRUE(SaveErrors().empty());
}

TEST_F(DataTest, SaveRoundTrip)
{
	SetLevelCounts(5, 3);
	Game::CreateSaveGameData(0);
	SAVEDATA& s = Game::m_saveData[0];
	s.m_unlockedMainLevel = 2;
	s.m_curMainLevel = 1;
	s.m_difficulty = 3;
	s.m_cans = 7;
	s.m_achievement.m_data[0] = 0x8421;
	s.m_achievement.m_data[1] = 0x5; // only the first word is stored
	s.m_reservedCounter = -5;
	s.m_bestScores = {100, 200, 300};
	s.m_totalBestTime = 12345.9f;
	s.m_bestTimes = {1, 2, 3, 4, 5};
	s.m_lastTimes = {0, 9, 0, 0, 0};
	s.m_reserved[0] = 1;
	s.m_reserved[1] = 65535;
	s.m_reserved[2] = 7;
	s.m_bestCountA = {1, 2, 3};
	s.m_bestCountB = {4, 5, 6};
	s.m_diedFlags[3] = 1;
	s.m_diedFlags[29] = 1;
	Game::FlushSaveGameData();
	const SAVEDATA written = s;

	Game::CleanGameData(0);
	s.m_diedFlags[3] = 0;
	s.m_diedFlags[29] = 0;
	Game::ReadSaveGameData();

	ASSERT_TRUE(Game::HasSaveGameData());
	EXPECT_EQ(s.m_unlockedMainLevel, 2);
	EXPECT_EQ(s.m_curMainLevel, 1);
	EXPECT_EQ(Game::GetDifficulty(), 3);
	EXPECT_EQ(Game::GetWormCansCollect(), 7);
	EXPECT_EQ(s.m_achievement.m_data[0], 0x8421u);
	EXPECT_EQ(s.m_achievement.m_data[1], 0u);
	EXPECT_EQ(s.m_reservedCounter, -5);
	EXPECT_EQ(s.m_bestScores, written.m_bestScores);
	EXPECT_FLOAT_EQ(s.m_totalBestTime, 12345.0f);
	EXPECT_EQ(s.m_bestTimes, written.m_bestTimes);
	EXPECT_EQ(s.m_lastTimes, written.m_lastTimes);
	EXPECT_EQ(s.m_reserved[1], 65535);
	EXPECT_EQ(s.m_reserved[2], 7);
	EXPECT_EQ(s.m_bestCountA, written.m_bestCountA);
	EXPECT_EQ(s.m_bestCountB, written.m_bestCountB);
	EXPECT_EQ(s.m_diedFlags[3], 1);
	EXPECT_EQ(s.m_diedFlags[29], 1);
	EXPECT_EQ(s.m_diedFlags[4], 0);
}

TEST_F(DataTest, ListsOfOtherLengthsThanTheLevelTable)
{
	SetLevelCounts(5, 3);
	SaveLayout longer = ValidSpec();
	longer.achievementWords = {0x3, 0xFFFF, 0xFFFF};
	longer.scores = {10, 20, 30, 40, 50, 60, 70, 80};
	longer.bestTimes = {1, 2, 3, 4, 5, 6, 7};
	longer.lastTimes = {0, 0, 0, 0, 0, 0, 77};
	longer.countA = {1, 2, 3, 4};
	longer.countB = {5, 6, 7, 8};
	WriteSave(Build(longer));
	Game::ReadSaveGameData();
	const SAVEDATA& s = Game::m_saveData[0];
	ASSERT_TRUE(Game::HasSaveGameData());
	EXPECT_EQ(s.m_achievement.m_data[0], 0x3u);
	EXPECT_EQ(s.m_bestScores, (Ints{10, 20, 30}));
	EXPECT_EQ(s.m_bestTimes, (Ints{1, 2, 3, 4, 5}));
	EXPECT_EQ(s.m_lastTimes, (Ints{0, 0, 0, 0, 0}));
	EXPECT_EQ(s.m_bestCountB, (Ints{5, 6, 7}));

	SaveLayout shorter = ValidSpec();
	shorter.scores = {10, 20};
	shorter.bestTimes = {1};
	shorter.lastTimes = {2};
	shorter.countA = {9};
	shorter.countB = {8};
	WriteSave(Build(shorter));
	Game::ReadSaveGameData();
	EXPECT_EQ(s.m_bestScores, (Ints{10, 20, 0}));
	EXPECT_EQ(s.m_bestTimes, (Ints{1, 0, 0, 0, 0}));
	EXPECT_EQ(s.m_lastTimes, (Ints{2, 0, 0, 0, 0}));
	EXPECT_EQ(s.m_bestCountA, (Ints{9, 0, 0}));
}

TEST_F(DataTest, StoredMainLevelsAreClampedToTheTable)
{
	SetLevelCounts(8, 5);
	SaveLayout layout = ValidSpec();
	layout.unlocked = 9;
	layout.current = 7;
	WriteSave(Build(layout));
	Game::ReadSaveGameData();
	EXPECT_EQ(Game::m_saveData[0].m_unlockedMainLevel, 4);
	EXPECT_EQ(Game::m_saveData[0].m_curMainLevel, 4);
}

TEST_F(DataTest, UnusableSaveFilesGiveNoGame)
{
	SetLevelCounts(5, 3);
	const std::string valid = Build(ValidSpec());
	SaveLayout hugePairs = ValidSpec();
	hugePairs.pairCount = 0x7FFFFFFF;
	SaveLayout negativePairs = ValidSpec();
	negativePairs.pairCount = -2;
	SaveLayout claimedScores = ValidSpec();
	claimedScores.scores.clear();

	struct Case
	{
		const char* name;
		std::string bytes;
		bool write;
	};
	std::string manyScores = Build(claimedScores);
	manyScores[14] = static_cast<char>(255); // 255 scores announced, a few bytes follow
	const Case cases[] = {
		{"missing", "", false},
		{"empty", "", true},
		{"no game", std::string(1, '\0'), true},
		{"version 2", "\x02" + valid.substr(1), true},
		{"version only", "\x01", true},
		{"last died flag missing", valid.substr(0, valid.size() - 1), true},
		{"cut in the best times", valid.substr(0, 40), true},
		{"2^31-1 pairs", Build(hugePairs), true},
		{"negative pairs", Build(negativePairs), true},
		{"255 scores announced", manyScores, true},
	};
	for (const Case& c : cases)
	{
		std::filesystem::remove(SavePath());
		if (c.write)
			WriteSave(c.bytes);
		Game::CreateSaveGameData(0);
		Game::m_saveData[0].m_difficulty = 3;
		Game::m_saveData[0].m_bestScores[0] = 55;
		Game::ReadSaveGameData();
		EXPECT_FALSE(Game::HasSaveGameData()) << c.name;
		EXPECT_EQ(Game::GetDifficulty(), 1) << c.name;
		EXPECT_TRUE(Game::m_saveData[0].m_bestScores.empty()) << c.name;
	}
	EXPECT_TRUE(SaveErrors().empty());

	WriteSave(valid);
	Game::ReadSaveGameData();
	EXPECT_TRUE(Game::HasSaveGameData());
}

TEST_F(DataTest, ClearedGameIsOneByte)
{
	SetLevelCounts(5, 3);
	Game::SaveGameDifficulty(2);
	ASSERT_TRUE(Game::HasSaveGameData());
	Game::CleanGameData(0);
	Game::FlushSaveGameData();
	EXPECT_EQ(SaveFile(), std::string(1, '\0'));
	Game::ReadSaveGameData();
	EXPECT_FALSE(Game::HasSaveGameData());
}

TEST_F(DataTest, DifficultyAndCurrentMainLevel)
{
	SetLevelCounts(5, 3);
	Game::SaveGameDifficulty(2);
	const SAVEDATA& s = Game::m_saveData[0];
	ASSERT_TRUE(Game::HasSaveGameData());
	EXPECT_EQ(s.m_bestScores.size(), 3u);
	EXPECT_EQ(s.m_bestTimes.size(), 5u);
	EXPECT_EQ(SaveFile()[3], 2);

	// Unchanged values write nothing.
	std::filesystem::remove(SavePath());
	Game::SaveGameDifficulty(2);
	Game::SaveGameCurMainLevel(0);
	Game::SaveGameCurMainLevel(1); // above the highest unlocked main level (0)
	Game::SaveGameCurMainLevel(-1);
	EXPECT_FALSE(mwtest::FileExists(SavePath()));
	EXPECT_EQ(s.m_curMainLevel, 0);

	Game::m_saveData[0].m_unlockedMainLevel = 2;
	Game::m_mainLevelStartIndex = new int[3]{0, 2, 3};
	Game::SaveGameCurLevel(4); // level 4 begins nothing: it belongs to main level 2
	EXPECT_EQ(s.m_curMainLevel, 2);
	EXPECT_EQ(SaveFile()[2], 2);
}

TEST_F(DataTest, FailedSaveKeepsTheOldFileAndReportsOnce)
{
	SetLevelCounts(5, 3);
	Game::SaveGameDifficulty(0);
	const std::string old = SaveFile();
	ASSERT_EQ(old.size(), 142u);

	// The system refuses the new file (as a full disk does): the old file is never touched.
	{
		mwtest::FileSizeLimit limit(64);
		Game::SaveGameDifficulty(3);
		Game::m_saveData[0].m_cans = 9;
		Game::FlushSaveGameData();
	}
	EXPECT_EQ(SaveFile(), old);
	EXPECT_EQ(SaveErrors(), (std::vector<std::string>{"[save]write"}));

	// Once writing works again the next change writes the whole record.
	Game::FlushSaveGameData();
	ASSERT_EQ(SaveFile().size(), 142u);
	EXPECT_EQ(SaveFile()[3], 3);
	EXPECT_EQ(SaveFile()[4], 9);
}

TEST_F(DataTest, LargeLevelTablesFitTheFile)
{
	// 100 levels in 80 main levels: far more than a 1024-byte block holds.
	SetLevelCounts(100, 80);
	Game::CreateSaveGameData(0);
	SAVEDATA& s = Game::m_saveData[0];
	for (int i = 0; i < 100; ++i)
		s.m_bestTimes[i] = 1000 + i;
	s.m_bestScores[79] = 4242;
	s.m_bestCountB[79] = 17;
	s.m_diedFlags[29] = 1;
	Game::FlushSaveGameData();
	EXPECT_EQ(SaveFile().size(), 66u + 4 * 80 + 8 * 100 + 8 * 80);
	EXPECT_TRUE(SaveErrors().empty());

	Game::CleanGameData(0);
	Game::ReadSaveGameData();
	ASSERT_TRUE(Game::HasSaveGameData());
	EXPECT_EQ(s.m_bestTimes[99], 1099);
	EXPECT_EQ(s.m_bestScores[79], 4242);
	EXPECT_EQ(s.m_bestCountB[79], 17);
	EXPECT_EQ(s.m_diedFlags[29], 1);
}

TEST_F(DataTest, ListsTooLongForTheirCountAreRefused)
{
	SetLevelCounts(5, 3);
	Game::CreateSaveGameData(0);
	Game::FlushSaveGameData();
	const std::string old = SaveFile();

	SetLevelCounts(300, 10);
	Game::CreateSaveGameData(0);
	Game::FlushSaveGameData();
	EXPECT_EQ(SaveFile(), old);
	EXPECT_FALSE(mwtest::FileExists(SavePath() + ".tmp"));
	EXPECT_EQ(SaveErrors(), (std::vector<std::string>{"[save]write"}));
}

// A link planted at the temporary name between two saves is never followed: the file it points
// to outside the save folder stays as it was (or is never made), and the save is written whole
// as a file of its own.
TEST_F(DataTest, ALinkAtTheTemporaryNameIsNeverFollowed)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir outside;
	const std::string victim = outside.file("notes.txt");
	const std::string missing = outside.file("made-through-the-link");
	Game::SaveGameDifficulty(3);
	Game::SaveOptionData(Game::GetOptionData());
	int difficulty = 0;
	for (const std::string& path : {SavePath(), OptionPath()})
		for (const std::string& target : {victim, missing})
		{
			SCOPED_TRACE(path + " -> " + target);
			mwtest::WriteFile(victim, "the player's own");
			std::filesystem::create_symlink(target, path + ".tmp");
			OPTION_DATA options = Game::GetOptionData();
			options.m_bgmVolume = static_cast<short>(100 + difficulty);
			difficulty = difficulty % 3 + 1;
			if (path == SavePath())
				Game::SaveGameDifficulty(difficulty);
			else
				Game::SaveOptionData(options);

			EXPECT_EQ(mwtest::ReadFile(victim), "the player's own");
			EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(missing)));
			EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
			EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
			EXPECT_TRUE(SaveErrors().empty());
			if (path == SavePath())
				EXPECT_EQ(SaveFile()[3], difficulty);
			else
			{
				unsigned char bytes[13];
				Game::BuildOptionData(options, bytes);
				EXPECT_EQ(mwtest::ReadFile(path), std::string(reinterpret_cast<char*>(bytes), 13));
			}
		}
}

// What another program puts at the temporary file's name while the game writes it (a link to a
// file elsewhere) is never taken for the save: a swap before the name's check is found there, one
// between the check and the file taking its place is found after, and the old save is put back.
// The save fails with its reason; the file elsewhere stays as it was.
namespace
{

std::string s_victim;
PlatformReplaceStep s_swapAt;

void SwapInALink(PlatformReplaceStep step, const char* temporary)
{
	if (step == s_swapAt)
	{
		ASSERT_TRUE(mwtest::SwapInLink(s_victim, temporary));
	}
}

} // namespace

TEST_F(DataTest, ALinkSwappedInWhileASaveIsWrittenIsNeverTakenForTheSave)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir outside;
	s_victim = outside.file("notes.txt");
	const struct
	{
		PlatformReplaceStep step;
		bool oldSave;
		const char* found;
	} cases[] = {
		{PlatformReplaceStep::Written, true, " was replaced by something else while it was written, and "},
		{PlatformReplaceStep::Checked, true, " was replaced by something else before it took the place of "},
		{PlatformReplaceStep::Checked, false, " was replaced by something else before it took the place of "},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.step == PlatformReplaceStep::Written ? "written" : "checked") +
			(c.oldSave ? ", over a save" : ", first save"));
		std::filesystem::remove(SavePath());
		Game::CleanGameData(0);
		if (c.oldSave)
			Game::SaveGameDifficulty(1);
		const std::string old = c.oldSave ? SaveFile() : std::string();
		mwtest::WriteFile(s_victim, "the player's own");
		s_swapAt = c.step;
		Platform_SetReplaceHook(SwapInALink);
		testing::internal::CaptureStderr();
		Game::SaveGameDifficulty(3);
		const std::string said = testing::internal::GetCapturedStderr();
		Platform_SetReplaceHook(nullptr);

		ASSERT_EQ(SaveErrors(), (std::vector<std::string>{"[save]write"}));
		const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
		const std::string& reason = task->GetReason();
		EXPECT_EQ(reason.rfind(SavePath() + ".tmp.", 0), 0u) << reason;
		EXPECT_NE(reason.find(c.found + SavePath()), std::string::npos) << reason;
		// Said with that reason: each different failure of the file is said.
		EXPECT_EQ(said, "marrowick: game.sav cannot be saved: " + reason + "\n");
		EXPECT_EQ(mwtest::ReadFile(s_victim), "the player's own");
		if (c.oldSave)
		{
			EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));
			EXPECT_EQ(SaveFile(), old);
		}
		else
			EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SavePath())));
		EXPECT_TRUE(TemporaryFiles().empty());
		Game::ReleaseAllTasks();
	}
}

// A program watching the save folder puts a link at a save's temporary name as soon as it sees the
// name made, and comes too late: the new file has left the name for the save's own. The save is in
// place, but the link is removed, never followed, and the failure is said, each time, for game.sav
// and option.sav alike (the hook holds the moment open: the link comes just after the file took
// the save's name).
TEST_F(DataTest, ALinkPutAtTheTemporaryNameOnceTheSaveLeftItIsRemovedAndSaid)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir outside;
	s_victim = outside.file("notes.txt");
	const struct
	{
		std::string path;
		std::function<void(int)> save;
		const char* error;
	} cases[] = {
		{SavePath(), [](int time) { Game::SaveGameDifficulty(2 + time); }, "[save]write"},
		{OptionPath(), [](int) { Game::SaveOptionData(Game::GetOptionData()); }, "[save]option:write"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.path);
		for (int time = 0; time < 2; ++time)
		{
			mwtest::WriteFile(s_victim, "the player's own");
			s_swapAt = PlatformReplaceStep::Placed;
			Platform_SetReplaceHook(SwapInALink);
			testing::internal::CaptureStderr();
			c.save(time);
			const std::string said = testing::internal::GetCapturedStderr();
			Platform_SetReplaceHook(nullptr);

			ASSERT_EQ(SaveErrors(), std::vector<std::string>{c.error}) << "time " << time;
			const auto* task =
				static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
			const std::string& reason = task->GetReason();
			const std::string start = c.path + " is written, but another program put a link at its temporary name " +
				c.path + ".tmp.";
			EXPECT_EQ(reason.rfind(start, 0), 0u) << reason;
			EXPECT_EQ(reason.substr(std::min(reason.size(), start.size() + 6)), " meanwhile, which is removed") << reason;
			EXPECT_EQ(said, "marrowick: " + reason + "\n") << "said every time";
			EXPECT_EQ(mwtest::ReadFile(s_victim), "the player's own");
			EXPECT_TRUE(TemporaryFiles().empty()) << "the link is gone";
			EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.path)));
			Game::ReleaseAllTasks();
		}
	}
	EXPECT_EQ(SaveFile()[3], 3) << "the new save is in place";
}

// A program racing a save may act twice: it puts a link at the temporary name before the name
// takes the save's place, and acts again before the save's name is checked, or every time the old
// save is given its name back. The old save keeps a second name of the game's own all along
// ("game.sav.tmp.kept." and six letters or digits), whatever names the player's own copies have
// taken (game.sav.old to game.sav.old.99): it is put back whatever the second act was. Where it
// cannot be (a folder now stands at its name, or the name is taken again each time), what took
// the name is removed unless it is a folder, the old save stays under its second name, and the
// next start reads it back. The reason says which; the player's copies are never touched.
namespace
{

enum class SecondAct
{
	LinkAtTheTemporaryName,
	LinkAtTheSave,
	FolderAtTheSave,
	LinkAtTheSaveEveryTime
};
SecondAct s_secondAct;
std::string s_save;

void ActTwice(PlatformReplaceStep step, const char* temporary)
{
	if (step == PlatformReplaceStep::Checked)
	{
		ASSERT_TRUE(mwtest::SwapInLink(s_victim, temporary));
	}
	if (step == PlatformReplaceStep::PutBack && s_secondAct == SecondAct::LinkAtTheSaveEveryTime)
	{
		ASSERT_TRUE(mwtest::SwapInLink(s_victim, s_save));
	}
	if (step != PlatformReplaceStep::Placed)
		return;
	if (s_secondAct != SecondAct::FolderAtTheSave)
	{
		ASSERT_TRUE(mwtest::SwapInLink(s_victim, s_secondAct == SecondAct::LinkAtTheTemporaryName ? temporary : s_save));
	}
	else
	{
		ASSERT_EQ(unlink(s_save.c_str()), 0);
		std::filesystem::create_directory(s_save);
		mwtest::WriteFile(s_save + "/inside", "");
	}
}

} // namespace

TEST_F(DataTest, ARaceActingTwiceNeverLosesTheOldSave)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir outside;
	s_victim = outside.file("notes.txt");
	s_save = SavePath();
	std::vector<std::string> copies;
	for (int n = 1; n <= 99; ++n)
	{
		copies.push_back(SavePath() + ".old" + (n == 1 ? std::string() : "." + std::to_string(n)));
		mwtest::WriteFile(copies.back(), "the player's copy " + std::to_string(n));
	}
	const struct
	{
		SecondAct act;
		const char* ending;
	} cases[] = {
		{SecondAct::LinkAtTheTemporaryName, ", which is left as it was"},
		{SecondAct::LinkAtTheSave, ", which is left as it was"},
		{SecondAct::FolderAtTheSave, ", and what stood there is kept as "},
		{SecondAct::LinkAtTheSaveEveryTime, ", and the link put there is removed, and what stood there is kept as "},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(static_cast<int>(c.act));
		Game::CleanGameData(0);
		Game::SaveGameDifficulty(1);
		const std::string old = SaveFile();
		mwtest::WriteFile(s_victim, "the player's own");
		s_secondAct = c.act;
		Platform_SetReplaceHook(ActTwice);
		Game::SaveGameDifficulty(3);
		Platform_SetReplaceHook(nullptr);

		const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
		ASSERT_NE(task, nullptr);
		const std::string reason = task->GetReason();
		EXPECT_NE(reason.find(" was replaced by something else before it took the place of " + SavePath() + c.ending),
			std::string::npos)
			<< reason;
		EXPECT_EQ(mwtest::ReadFile(s_victim), "the player's own");
		if (c.act == SecondAct::LinkAtTheTemporaryName || c.act == SecondAct::LinkAtTheSave)
		{
			EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));
			EXPECT_EQ(SaveFile(), old);
			EXPECT_TRUE(TemporaryFiles().empty());
		}
		else
		{
			const std::string kept = reason.substr(reason.rfind(' ') + 1);
			EXPECT_EQ(TemporaryFiles(), (std::vector<std::string>{kept.substr(kept.rfind('/') + 1)}));
			EXPECT_EQ(kept.rfind(SavePath() + ".tmp.kept.", 0), 0u) << reason;
			EXPECT_EQ(mwtest::ReadFile(kept), old);
			EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(SavePath())))
				<< "the link that took the save's name stays no longer";
			// The next start: what stands at the save's name is no save and goes aside, and the
			// old save takes its name back.
			Game::ReleaseAllTasks();
			Game::CleanGameData(0);
			Game::ReadSaveGameData();
			EXPECT_EQ(SaveFile(), old);
			EXPECT_TRUE(Game::HasSaveGameData());
			EXPECT_EQ(Game::GetDifficulty(), 1);
			EXPECT_TRUE(TemporaryFiles().empty());
			std::filesystem::remove_all(SavePath() + ".damaged");
			savefile::TakeNotices();
		}
		Game::ReleaseAllTasks();
	}
	for (size_t n = 0; n < copies.size(); ++n)
		EXPECT_EQ(mwtest::ReadFile(copies[n]), "the player's copy " + std::to_string(n + 1));
}

// A game.sav.old (what earlier versions kept while they saved, or the player's own copy) is never
// read, moved nor removed. While game.sav holds no save and it holds a whole one, the game says
// where it is, once, so the player can take it back; otherwise nothing is said of it.
TEST_F(DataTest, AnEarlierVersionsGameSavOldIsLeftAloneAndPointedToWhileThereIsNoSave)
{
	SetLevelCounts(5, 3);
	const std::string whole = Build(ValidSpec());
	const struct
	{
		const char* what;
		std::string save;  // game.sav (empty: none)
		std::string old;   // game.sav.old.2 (game.sav.old is the player's note)
		bool said;
	} cases[] = {
		{"no save, a whole one kept", "", whole, true},
		{"a save", whole, whole, false},
		{"no save, the kept one damaged", "", std::string("\x01\x02", 2), false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::filesystem::remove(SavePath());
		if (!c.save.empty())
			WriteSave(c.save);
		mwtest::WriteFile(SavePath() + ".old", "the player's note");
		mwtest::WriteFile(SavePath() + ".old.2", c.old);
		Game::CleanGameData(0);
		testing::internal::CaptureStderr();
		Game::ReadSaveGameData();
		Game::ReadSaveGameData();
		const std::string said = testing::internal::GetCapturedStderr();
		EXPECT_EQ(Game::HasSaveGameData(), !c.save.empty()) << "never read";
		const std::vector<std::string> notices = savefile::TakeNotices();
		EXPECT_EQ(notices.size(), c.said ? 1u : 0u);
		const std::string pointer = SavePath() + ".old.2 holds a whole one";
		const size_t at = said.find(pointer);
		EXPECT_EQ(at != std::string::npos, c.said) << said;
		EXPECT_TRUE(at == std::string::npos || said.find(pointer, at + 1) == std::string::npos) << "said once";
		EXPECT_EQ(mwtest::ReadFile(SavePath() + ".old"), "the player's note");
		EXPECT_EQ(mwtest::ReadFile(SavePath() + ".old.2"), c.old);
	}
}

// On a disk that gives no file a second name (a FAT stick), the old save is kept as a copy of the
// game's own shape while a save replaces it: put back where a racing program took the new save's
// place, gone once the new save holds the name. A flawed save kept aside before it is replaced is
// copied the way every save is written: whole under a temporary name first, so that
// game.sav.damaged never holds a part of it.
namespace
{

int RefuseLinks(const char*, const char*)
{
	errno = EPERM;
	return -1;
}

std::vector<bool> s_damagedAtWrite;

void WatchWrites(PlatformReplaceStep step, const char*)
{
	if (step == PlatformReplaceStep::Written)
		s_damagedAtWrite.push_back(mwtest::FileExists(s_save + ".damaged"));
}

} // namespace

TEST_F(DataTest, OnADiskWithoutSecondNamesTheOldSaveIsKeptAsACopy)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir outside;
	s_victim = outside.file("notes.txt");
	mwtest::WriteFile(s_victim, "the player's own");
	s_save = SavePath();
	Platform_SetLink(RefuseLinks);
	const std::string flawed = Build(ValidSpec()) + "xx";
	WriteSave(flawed);
	Game::ReadSaveGameData();
	ASSERT_TRUE(Game::HasSaveGameData());
	s_damagedAtWrite.clear();
	Platform_SetReplaceHook(WatchWrites);
	Game::SaveGameDifficulty(3);
	EXPECT_EQ(s_damagedAtWrite, (std::vector<bool>{false, true})) << "the copy is written before it has its name";
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".damaged"), flawed);
	EXPECT_EQ(SaveFile()[3], 3);
	EXPECT_TRUE(TemporaryFiles().empty());

	const std::string old = SaveFile();
	s_secondAct = SecondAct::LinkAtTheTemporaryName;
	Platform_SetReplaceHook(ActTwice);
	Game::SaveGameDifficulty(1);
	Platform_SetReplaceHook(nullptr);
	Platform_SetLink(nullptr);
	const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
	ASSERT_NE(task, nullptr);
	EXPECT_NE(task->GetReason().find(", which is left as it was"), std::string::npos) << task->GetReason();
	EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));
	EXPECT_EQ(SaveFile(), old);
	EXPECT_EQ(mwtest::ReadFile(s_victim), "the player's own");
	EXPECT_TRUE(TemporaryFiles().empty());
	savefile::TakeNotices();
}

// A save killed at any of its steps leaves game.sav whole, the old save or the new; the second
// name the old save had meanwhile goes at the next start, however many saves were cut off, and
// the player's own game.sav.old and game.sav.old.2 stay as they are.
namespace
{

std::string s_folder;
std::string s_killed;
PlatformReplaceStep s_killAt;

// The folder as a kill at this step leaves it.
void KillAt(PlatformReplaceStep step, const char*)
{
	if (step != s_killAt)
		return;
	std::filesystem::remove_all(s_killed);
	std::filesystem::copy(s_folder, s_killed,
		std::filesystem::copy_options::copy_symlinks | std::filesystem::copy_options::recursive);
}

} // namespace

TEST_F(DataTest, SavesCutOffAtAnyStepLeaveAWholeSaveAndNothingOfTheirsAfterTheNextStart)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir snapshot;
	s_folder = m_docs.path();
	s_killed = snapshot.file("folder");
	mwtest::WriteFile(SavePath() + ".old", "the player's own");
	mwtest::WriteFile(SavePath() + ".old.2", "the player's other");
	Game::SaveGameDifficulty(1);
	for (int round = 0; round < 3; ++round)
		for (PlatformReplaceStep step : {PlatformReplaceStep::Written, PlatformReplaceStep::Checked, PlatformReplaceStep::Placed})
		{
			SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(static_cast<int>(step)));
			const std::string old = SaveFile();
			s_killAt = step;
			Platform_SetReplaceHook(KillAt);
			Game::SaveGameDifficulty(Game::GetDifficulty() % 3 + 1);
			Platform_SetReplaceHook(nullptr);
			const std::string saved = SaveFile();
			ASSERT_NE(saved, old);

			// The next start, in the folder the kill left.
			std::filesystem::remove_all(s_folder);
			std::filesystem::copy(s_killed, s_folder,
				std::filesystem::copy_options::copy_symlinks | std::filesystem::copy_options::recursive);
			Game::CleanGameData(0);
			Game::ReadSaveGameData();
			const std::string found = SaveFile();
			EXPECT_TRUE(found == old || (step == PlatformReplaceStep::Placed && found == saved));
			EXPECT_TRUE(Game::HasSaveGameData());
			EXPECT_EQ(mwtest::NamesHolding(s_folder, ""),
				(std::vector<std::string>{"game.sav", "game.sav.old", "game.sav.old.2"}));
			EXPECT_TRUE(savefile::TakeNotices().empty()) << "nothing to tell";
		}
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".old"), "the player's own");
	EXPECT_EQ(mwtest::ReadFile(SavePath() + ".old.2"), "the player's other");
}

// At start, where game.sav holds no save (missing, damaged, a link to a file elsewhere, a folder)
// and second names of the game's own hold earlier saves (what saves whose old file could not be
// put back left), the newest whole one takes the save's name back and is read, and the others go.
// Where it cannot take the name (a read-only folder), the game reads it where it stays and says
// so. Whatever stood at game.sav is kept aside, and one notice names it (a link as a link, a folder
// as a folder, whatever a link leads to), where it is kept, and which second name took its place.
TEST_F(DataTest, AtStartTheLastWholeSaveKeptUnderASecondNameIsReadWhereGameSavHoldsNone)
{
	SetLevelCounts(5, 3);
	mwtest::TempDir outside;
	const std::string elsewhere = outside.file("notes.txt");
	mwtest::WriteFile(elsewhere, "the player's own");
	SaveLayout layout = ValidSpec();
	layout.difficulty = 3;
	const std::string newest = Build(layout);
	layout.difficulty = 2;
	const std::string older = Build(layout);
	// In a read-only folder what stands at game.sav stays there, and the player is told what it is.
	const std::string kept = "; it is kept as " + SavePath() + ".damaged, and ";
	const struct
	{
		const char* what;
		std::function<void()> make;
		const char* readOnlyIs; // null: the folder is writable
		std::string stood;      // where it is: how the notice begins, after "game.sav: "
	} cases[] = {
		{"missing", [] {}, nullptr, SavePath() + " is missing; "},
		{"damaged", [this] { WriteSave(std::string("\x07 not a save", 12)); }, nullptr,
			"it is damaged: it starts with the format byte 7, but the rest is not laid out as a saved game" + kept},
		{"a link to a file elsewhere", [&] { std::filesystem::create_symlink(elsewhere, SavePath()); }, nullptr,
			SavePath() + " is a link" + kept},
		{"a link that leads nowhere", [&] { std::filesystem::create_symlink(outside.file("gone"), SavePath()); },
			nullptr, SavePath() + " is a link" + kept},
		{"a folder", [this] { mwtest::WriteFile(SavePath() + "/inside", ""); }, nullptr, SavePath() + " is a folder" + kept},
		{"missing, in a read-only folder", [] {}, "missing", ""},
		{"a link, in a read-only folder", [&] { std::filesystem::create_symlink(elsewhere, SavePath()); }, "a link", ""},
		{"a folder, in a read-only folder", [this] { mwtest::WriteFile(SavePath() + "/inside", ""); }, "a folder", ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Names of their own in each case: what is said is said once in a run.
		const std::string n = std::to_string(&c - cases);
		const std::string newer = SavePath() + ".tmp.kept.Newer" + n, earlier = SavePath() + ".tmp.kept.Early" + n,
						  broken = SavePath() + ".tmp.kept.Broke" + n;
		std::filesystem::remove_all(SavePath());
		std::filesystem::remove_all(SavePath() + ".damaged");
		const auto now = std::filesystem::file_time_type::clock::now();
		for (const auto& [name, bytes, age] : {std::make_tuple(earlier, older, 200), std::make_tuple(newer, newest, 100),
				 std::make_tuple(broken, std::string("\x01\x02", 2), 0)})
		{
			mwtest::WriteFile(name, bytes);
			std::filesystem::last_write_time(name, now - std::chrono::seconds(age));
		}
		c.make();
		Game::CleanGameData(0);
		testing::internal::CaptureStderr();
		{
			std::optional<mwtest::ReadOnlyFolder> folder;
			if (c.readOnlyIs)
			{
				folder.emplace(m_docs.path());
				ASSERT_TRUE(folder->Made());
			}
			Game::ReadSaveGameData();
		}
		const std::string said = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(Game::HasSaveGameData()) << said;
		EXPECT_EQ(Game::GetDifficulty(), 3) << "the newest whole save";
		EXPECT_EQ(mwtest::ReadFile(elsewhere), "the player's own");
		const std::vector<std::string> notices = savefile::TakeNotices();
		if (c.readOnlyIs)
		{
			EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(SavePath())), std::string(c.readOnlyIs) != "missing");
			const std::string settled =
				"game.sav: " + SavePath() + " is " + c.readOnlyIs + "; the game reads its last whole content from " + newer;
			EXPECT_NE(said.find(settled), std::string::npos) << said;
			EXPECT_NE(std::find_if(notices.begin(), notices.end(),
						  [&](const std::string& n) { return n.rfind(settled, 0) == 0; }),
				notices.end())
				<< "in the message the player meets";
			if (std::string(c.readOnlyIs) == "missing")
			{
				EXPECT_EQ(notices.size(), 1u);
			}
			EXPECT_EQ(mwtest::ReadFile(newer), newest);
		}
		else
		{
			EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SavePath())));
			EXPECT_EQ(SaveFile(), newest);
			const std::string notice = "game.sav: " + c.stood + "its last whole content, which the game kept as " +
				newer + " while it saved, takes its name back";
			EXPECT_EQ(notices, std::vector<std::string>{notice}) << "one notice, in the player's message";
			EXPECT_NE(said.find("marrowick: " + notice + "\n"), std::string::npos) << said;
			EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{}) << "the others go";
		}
	}
}

// A folder the system cannot flush after the new file took the save's name fails the save, with
// the system's reason, as a refused write does.
TEST_F(DataTest, AFolderTheSystemCannotFlushFailsTheSave)
{
	Platform_SetFolderSync([](int) { return EIO; });
	testing::internal::CaptureStderr();
	Game::SaveGameDifficulty(3);
	const std::string said = testing::internal::GetCapturedStderr();
	Platform_SetFolderSync(nullptr);
	ASSERT_EQ(SaveErrors(), (std::vector<std::string>{"[save]write"}));
	const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
	// The new save is in place: the reason says so, and that the disk did not confirm it.
	const std::string reason = SavePath() + " is written, but could not be confirmed on the disk: " + std::strerror(EIO);
	EXPECT_EQ(task->GetReason(), reason);
	EXPECT_EQ(said, "marrowick: " + reason + "\n");
	EXPECT_EQ(SaveFile()[3], 3);
	EXPECT_TRUE(TemporaryFiles().empty());
}

// A write the system refuses (here a file size limit, as a full disk refuses one) says the
// system's own reason, once, on the error stream and in the player's message; the old file stays
// whole and no temporary file is left.
TEST_F(DataTest, AWriteTheSystemRefusesSaysTheSystemsReason)
{
	SetLevelCounts(100, 80); // a save of 1,826 bytes
	Game::SaveGameDifficulty(2);
	const std::string old = SaveFile();
	ASSERT_EQ(old.size(), 1826u);

	testing::internal::CaptureStderr(); // into a file: the message fits well under the limit
	{
		mwtest::FileSizeLimit limit(1024);
		Game::SaveGameDifficulty(3);
		Game::SaveGameDifficulty(1);
	}
	const std::string said = testing::internal::GetCapturedStderr();
	const std::string reason = SavePath() + " cannot be written: " + std::strerror(EFBIG);
	EXPECT_EQ(said, "marrowick: game.sav cannot be saved: " + reason + "\n");
	ASSERT_EQ(SaveErrors(), (std::vector<std::string>{"[save]write"}));
	const auto* task = static_cast<const TaskSaveError*>(Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR));
	EXPECT_EQ(task->GetReason(), reason);
	EXPECT_EQ(SaveFile(), old);
	EXPECT_TRUE(TemporaryFiles().empty());
}
