// The save file "game.sav": save slot 0's progress, read once at start-up and rewritten whole
// whenever progress changes.

#include "Game.h"

#include "DebugFlags.h"
#include "GameGlobals.h"
#include "PlatformFiles.h"
#include "SaveFileGuard.h"
#include "SignIn.h"
#include "Stream.h"
#include "TaskSaveError.h"

#include <cstring>

SAVEDATA Game::m_saveData[2];

namespace
{

constexpr unsigned char kSaveVersion = 1;
// Bytes of a file with empty lists; every best score adds 4, every level 8 (best and last
// time), every best-count pair 8.
constexpr unsigned long kSaveFixedBytes = 66;
constexpr unsigned long kMaxByteCount = 255;

// Typed reads that notice when the data ends before the value does.
class SaveReader
{
public:
	explicit SaveReader(CMemoryStream& stream) : m_stream(stream), m_ok(true) {}

	unsigned long Remaining() const { return m_stream.GetSize() - m_stream.GetPosition(); }
	bool Ok() const { return m_ok; }
	void Fail() { m_ok = false; }

	unsigned char UChar() { return Need(1) ? m_stream.ReadUChar() : 0; }
	int Int() { return Need(4) ? m_stream.ReadInt() : 0; }

	// A list of count 4-byte entries: those below the list's length are stored, the others are
	// read and dropped; entries the file lacks stay as they are.
	void Ints(std::vector<int>& list, unsigned long count)
	{
		if (!Need(count * 4))
			return;
		for (unsigned long i = 0; i < count; ++i)
		{
			const int value = m_stream.ReadInt();
			if (i < list.size())
				list[i] = value;
		}
	}

	bool Need(unsigned long bytes)
	{
		if (m_ok && bytes > Remaining())
			m_ok = false;
		return m_ok;
	}

private:
	CMemoryStream& m_stream;
	bool m_ok;
};

int ClampMainLevel(int mainLevel)
{
	return mainLevel >= Game::m_mainLevelCount ? Game::m_mainLevelCount - 1 : mainLevel;
}

int Entry(const std::vector<int>& list, size_t i)
{
	return i < list.size() ? list[i] : 0;
}

// Sizes the per-main-level and per-level result lists of a slot to the level table, all zero.
void SizeResultLists(SAVEDATA& s)
{
	const size_t mainLevels = Game::m_mainLevelCount > 0 ? static_cast<size_t>(Game::m_mainLevelCount) : 0;
	const size_t levels = Game::m_totalLevelNumber > 0 ? static_cast<size_t>(Game::m_totalLevelNumber) : 0;
	s.m_bestScores.assign(mainLevels, 0);
	s.m_bestCountA.assign(mainLevels, 0);
	s.m_bestCountB.assign(mainLevels, 0);
	s.m_bestTimes.assign(levels, 0);
	s.m_lastTimes.assign(levels, 0);
}

// Reads a version-1 file's fields into a fresh slot; false when the file ends before its data
// does or its counts do not fit it. *rest (when given) is the count of bytes after the data.
bool DecodeSaveGameData(const void* data, unsigned long size, SAVEDATA& parsed, unsigned long* rest = nullptr)
{
	// The stream only reads; it never writes to or frees the caller's bytes.
	CMemoryStream stream(static_cast<char*>(const_cast<void*>(data)), size);
	SaveReader in(stream);
	if (in.UChar() != kSaveVersion)
		return false;

	SizeResultLists(parsed);

	parsed.m_unlockedMainLevel = ClampMainLevel(in.UChar());
	parsed.m_curMainLevel = ClampMainLevel(in.UChar());
	parsed.m_difficulty = in.UChar();
	// The difficulty indexes the damage and health tables: a value no game writes plays as a
	// new game's difficulty.
	if (parsed.m_difficulty > 3)
		parsed.m_difficulty = 1;
	parsed.m_cans = in.UChar();

	const unsigned long words = in.UChar();
	if (in.Need(words * 4))
	{
		for (unsigned long i = 0; i < words; ++i)
		{
			const unsigned int word = static_cast<unsigned int>(stream.ReadInt());
			if (i == 0)
				parsed.m_achievement.m_data[0] = word;
		}
	}
	parsed.m_reservedCounter = in.Int();

	in.Ints(parsed.m_bestScores, in.UChar());
	parsed.m_totalBestTime = static_cast<float>(in.Int());
	const unsigned long times = in.UChar();
	in.Ints(parsed.m_bestTimes, times);
	in.Ints(parsed.m_lastTimes, times);
	for (unsigned short& reserved : parsed.m_reserved)
		reserved = static_cast<unsigned short>(in.Int());

	// The pair count is a full 32-bit field: it must fit the bytes that are left before
	// anything is read for it.
	const int pairs = in.Int();
	if (pairs < 0 || static_cast<unsigned long>(pairs) > in.Remaining() / 8)
		in.Fail();
	for (int i = 0; in.Ok() && i < pairs; ++i)
	{
		const int a = stream.ReadInt();
		const int b = stream.ReadInt();
		if (static_cast<size_t>(i) < parsed.m_bestCountA.size())
		{
			parsed.m_bestCountA[i] = a;
			parsed.m_bestCountB[i] = b;
		}
	}
	if (in.Need(SAVEDATA::DIED_FLAG_LEVELS))
		stream.Read(parsed.m_diedFlags, SAVEDATA::DIED_FLAG_LEVELS);
	if (rest)
		*rest = in.Ok() ? in.Remaining() : 0;
	return in.Ok();
}

// What a "game.sav" is to this version. The game writes a slot without a game as the single
// byte 0: only that exact file means "no game"; anything else that starts with 0 is damaged. A
// format byte ahead of this version is taken as a newer game's file only when the rest could be
// one: later formats keep this one's fields and add theirs after them, so this version's reading
// of the fields must fit the file. Other bytes are damage, whatever their first byte says.
savefile::Verdict CheckSaveGameFile(const std::string& bytes, std::string* why)
{
	const unsigned char version = static_cast<unsigned char>(bytes[0]);
	if (version == 0)
	{
		if (bytes.size() == 1)
			return savefile::Verdict::Readable;
		*why = "it is damaged: it starts with the byte 0 of a file without a game, yet holds " +
			std::to_string(bytes.size()) + " bytes";
		return savefile::Verdict::Damaged;
	}
	SAVEDATA parsed{};
	if (version == kSaveVersion)
	{
		unsigned long rest = 0;
		if (DecodeSaveGameData(bytes.data(), static_cast<unsigned long>(bytes.size()), parsed, &rest))
		{
			if (rest == 0)
				return savefile::Verdict::Readable;
			// This version never writes them: damage, though the data before them reads.
			*why = "it is damaged: it holds " + std::to_string(rest) + (rest == 1 ? " byte" : " bytes") +
				" after its data";
			return savefile::Verdict::Flawed;
		}
		*why = "it is damaged: it ends before its data does, or its lists do not fit its size";
		return savefile::Verdict::Damaged;
	}
	std::string framed = bytes;
	framed[0] = static_cast<char>(kSaveVersion);
	if (savefile::IsLaterFormat(version, kSaveVersion) &&
		DecodeSaveGameData(framed.data(), static_cast<unsigned long>(framed.size()), parsed))
	{
		*why = "it was written by a newer version of the game (save format " + std::to_string(version) + ")";
		return savefile::Verdict::Newer;
	}
	*why = "it is damaged: it starts with the format byte " + std::to_string(version) +
		", but the rest is not laid out as a saved game";
	return savefile::Verdict::Damaged;
}

} // namespace

void SaveError(const char* message, const std::string& reason)
{
	if (!Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR))
		Game::PushTask(new TaskSaveError(message, reason));
}

bool Game::WriteDocumentFile(const char* path, void* data, unsigned long size, std::string* why)
{
	const std::string temp = savefile::TemporaryOf(path);
	// What an earlier write of this very file left when a kill cut it off goes first.
	Platform_RemoveTemporaries(temp.c_str());
	std::string reason;
	bool placed = false;
	if (Platform_ReplaceFile(temp.c_str(), path, data, size, nullptr, true, &reason, 0666, &placed))
		return true;
	savefile::ReportWriteFailure(path, reason, placed);
	if (why)
		*why = reason;
	return false;
}

void Game::CreateSaveGameData(int slot)
{
	CleanGameData(slot);
	SAVEDATA& s = m_saveData[slot];
	SizeResultLists(s);
	s.m_bHasGame = true;
	s.m_reserved[0] = s.m_reserved[1] = s.m_reserved[2] = 0;
}

void Game::CleanGameData(int slot)
{
	SAVEDATA& s = m_saveData[slot];
	s.m_bHasGame = false;
	s.m_bestScores.clear();
	s.m_bestTimes.clear();
	s.m_lastTimes.clear();
	s.m_bestCountA.clear();
	s.m_bestCountB.clear();
	s.m_difficulty = 1;
	s.m_unlockedMainLevel = 0;
	s.m_curMainLevel = 0;
	s.m_reservedCounter = 0;
	s.m_totalBestTime = 0.0f;
	s.m_achievement.Reset();
	s.m_cans = 0;
}

bool Game::HasSaveGameData()
{
	return m_saveData[0].m_bHasGame;
}

int Game::GetDifficulty()
{
	return m_saveData[0].m_difficulty;
}

int Game::GetWormCansCollect()
{
	return m_saveData[0].m_cans;
}

void Game::ReadSaveGameData()
{
	if (!signin::open_content_read(0, "save", nullptr))
		return;

	savefile::RemoveStaleTemporary(SAVE_GAME_FILE_NAME);
	std::string bytes;
	const bool valid = savefile::Read(SAVE_GAME_FILE_NAME, CheckSaveGameFile, bytes) == savefile::Found::Readable &&
		ParseSaveGameData(bytes.data(), static_cast<unsigned long>(bytes.size()));
	if (!valid)
		CleanGameData(0);
	else
	{
		const SAVEDATA& s = m_saveData[0];
		level_trace("game: game.sav read: difficulty %d, main levels open to %d, at main level %d, %d cans\n", s.m_difficulty,
			s.m_unlockedMainLevel, s.m_curMainLevel, static_cast<int>(s.m_cans));
	}

	signin::close_content("save", nullptr);
}

bool Game::ParseSaveGameData(const void* data, unsigned long size)
{
	if (!data || size == 0 || *static_cast<const unsigned char*>(data) != kSaveVersion)
		return false;
	// Decoded into a fresh slot first, so that a file which ends early changes nothing.
	SAVEDATA parsed{};
	if (!DecodeSaveGameData(data, size, parsed))
		return false;

	CreateSaveGameData(0);
	SAVEDATA& slot = m_saveData[0];
	slot.m_unlockedMainLevel = parsed.m_unlockedMainLevel;
	slot.m_curMainLevel = parsed.m_curMainLevel;
	slot.m_difficulty = parsed.m_difficulty;
	slot.m_cans = parsed.m_cans;
	slot.m_achievement.m_data[0] = parsed.m_achievement.m_data[0];
	slot.m_reservedCounter = parsed.m_reservedCounter;
	slot.m_bestScores = parsed.m_bestScores;
	slot.m_totalBestTime = parsed.m_totalBestTime;
	slot.m_bestTimes = parsed.m_bestTimes;
	slot.m_lastTimes = parsed.m_lastTimes;
	std::memcpy(slot.m_reserved, parsed.m_reserved, sizeof slot.m_reserved);
	slot.m_bestCountA = parsed.m_bestCountA;
	slot.m_bestCountB = parsed.m_bestCountB;
	std::memcpy(slot.m_diedFlags, parsed.m_diedFlags, sizeof slot.m_diedFlags);
	return true;
}

bool Game::BuildSaveGameData(std::vector<unsigned char>& out)
{
	const SAVEDATA& s = m_saveData[0];
	if (!s.m_bHasGame)
	{
		// A slot without a game: the single byte 0, which reads back as no game.
		out.assign(1, 0);
		return true;
	}

	const unsigned long scores = s.m_bestScores.size();
	const unsigned long times = s.m_bestTimes.size();
	const unsigned long pairs = s.m_bestCountA.size();
	// Their counts are single bytes: a longer list cannot be stored without corrupting the file.
	if (scores > kMaxByteCount || times > kMaxByteCount)
		return false;

	out.assign(kSaveFixedBytes + 4 * scores + 8 * times + 8 * pairs, 0);
	CMemoryStream stream(reinterpret_cast<char*>(out.data()), out.size());
	stream.WriteUChar(kSaveVersion);
	stream.WriteUChar(static_cast<unsigned char>(s.m_unlockedMainLevel));
	stream.WriteUChar(static_cast<unsigned char>(s.m_curMainLevel));
	stream.WriteUChar(static_cast<unsigned char>(s.m_difficulty));
	stream.WriteUChar(s.m_cans);
	stream.WriteUChar(1);
	stream.WriteInt(static_cast<int>(s.m_achievement.m_data[0]));
	stream.WriteInt(s.m_reservedCounter);
	stream.WriteUChar(static_cast<unsigned char>(scores));
	for (int score : s.m_bestScores)
		stream.WriteInt(score);
	stream.WriteInt(TruncateToInt(s.m_totalBestTime));
	stream.WriteUChar(static_cast<unsigned char>(times));
	for (int time : s.m_bestTimes)
		stream.WriteInt(time);
	for (unsigned long i = 0; i < times; ++i)
		stream.WriteInt(Entry(s.m_lastTimes, i));
	for (unsigned short reserved : s.m_reserved)
		stream.WriteInt(reserved);
	stream.WriteInt(static_cast<int>(pairs));
	for (unsigned long i = 0; i < pairs; ++i)
	{
		stream.WriteInt(s.m_bestCountA[i]);
		stream.WriteInt(Entry(s.m_bestCountB, i));
	}
	stream.Write(s.m_diedFlags, SAVEDATA::DIED_FLAG_LEVELS);
	return stream.GetPosition() == out.size();
}

bool Game::FlushSaveGameData()
{
	if (!signin::open_content_write(0, "save", nullptr, false))
	{
		SaveError("[save]content_write");
		return false;
	}

	// A file there that this version cannot read is kept aside first, never written over.
	std::vector<unsigned char> bytes;
	std::string why;
	const bool written = BuildSaveGameData(bytes) && savefile::MayReplace(SAVE_GAME_FILE_NAME, CheckSaveGameFile, &why) &&
		WriteDocumentFile(SAVE_GAME_FILE_NAME, bytes.data(), bytes.size(), &why);
	if (written)
		level_trace("game: game.sav written\n");
	else
		SaveError("[save]write", why);

	signin::close_content("save", nullptr);
	return written;
}

void Game::SaveGameDifficulty(int difficulty)
{
	SAVEDATA& s = m_saveData[0];
	if (s.m_bHasGame && s.m_difficulty == difficulty)
		return;
	if (!s.m_bHasGame)
		CreateSaveGameData(0);
	s.m_difficulty = difficulty;
	FlushSaveGameData();
}

void Game::SaveGameCurMainLevel(int mainLevel)
{
	SAVEDATA& s = m_saveData[0];
	if (!s.m_bHasGame || mainLevel < 0 || mainLevel > s.m_unlockedMainLevel || mainLevel == s.m_curMainLevel)
		return;
	s.m_curMainLevel = mainLevel;
	FlushSaveGameData();
}

void Game::SaveGameCurLevel(int level)
{
	if (m_saveData[0].m_bHasGame)
		SaveGameCurMainLevel(GetMainLevelIdByLevel(level));
}
