#include "TSLiveSaveFiles.h"

#include "PlatformFiles.h"
#include "TSLivePasswordStore.h"
#include "TSLPlatform.h"
#include "VDApi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace tslive
{

namespace
{

// The files are written through new files named so (then random letters follow).
std::string TemporaryOf(const std::string& path)
{
	return path + ".tmp";
}

} // namespace

bool ReadSaveFile(const char* name, std::size_t maxBytes, std::vector<unsigned char>& out)
{
	out.clear();
	std::string path;
	if (!TSLGetSaveFilePath(path, name))
		return false;
	std::string data, error;
	if (!Platform_ReadFile(path, maxBytes, data, error, true))
		return false;
	out.assign(data.begin(), data.end());
	return true;
}

bool WriteSaveFile(const char* name, const std::vector<unsigned char>& data)
{
	std::string path;
	if (!TSLGetSaveFilePath(path, name))
		return false;
	int error = 0;
	std::string why;
	if (Platform_ReplaceFile(TemporaryOf(path).c_str(), path.c_str(), data.data(), data.size(), &error, true, &why))
		return true;
	TSLReportWriteFailure(path, name, error, why);
	return false;
}

namespace
{

// Whether the file at path starts with the header of the file `name`: the game wrote it whole.
bool HasHeaderOf(const char* name, const std::string& path)
{
	const bool profile = std::strcmp(name, kProfileFile) == 0;
	const std::size_t size = profile ? kProfileHeaderSize : kTrophyHeaderSize;
	std::string data, error;
	return Platform_ReadFile(path, size, data, error, true) && data.size() == size &&
		std::memcmp(data.data(), profile ? kProfileHeader : kTrophyHeader, size) == 0;
}

} // namespace

void RemoveUnfinishedWrites()
{
	for (const char* name : {kProfileFile, kTrophyFile})
	{
		std::string path;
		if (!TSLGetSaveFilePath(path, name))
			continue;
		const std::string temp = TemporaryOf(path);
		Platform_RemoveTemporaries(temp.c_str());
		// The old file's second names a kill left: they go where the file is whole; where it is
		// missing or not the game's, the last whole one takes its name back: a file without its
		// header is moved aside first (as the game's own saves do), so the whole one can.
		const auto whole = [name](const std::string& at) { return HasHeaderOf(name, at); };
		PlatformSettled settled = Platform_SettleSecondNames(temp.c_str(), path.c_str(), whole);
		if (!settled.readFrom.empty() && settled.readFrom != path)
		{
			const std::string aside = Platform_MoveAside(path.c_str(), ".damaged");
			if (!aside.empty())
			{
				VD_WARNING_OUT("%s: %s does not start with the file's header; it is kept as %s", name, path.c_str(),
					aside.c_str());
				settled = Platform_SettleSecondNames(temp.c_str(), path.c_str(), whole);
			}
		}
		for (const std::string& sentence : settled.said)
			VD_WARNING_OUT("%s: %s", name, sentence.c_str());
	}
}

namespace
{

void PutInt(unsigned char* at, int value)
{
	const unsigned v = static_cast<unsigned>(value);
	for (int i = 0; i < 4; ++i)
		at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int GetInt(const unsigned char* at)
{
	return static_cast<int>(at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<unsigned>(at[3]) << 24));
}

bool HasTrophyHeader(const std::vector<unsigned char>& record)
{
	return std::memcmp(record.data(), kTrophyHeader, kTrophyHeaderSize) == 0;
}

// The 1,024 bytes of "trophy.sav" (zeros where the file is missing or short); false without it.
bool ReadTrophyRecord(std::vector<unsigned char>& record)
{
	std::vector<unsigned char> data;
	const bool found = ReadSaveFile(kTrophyFile, kTrophyFileSize, data);
	record.assign(kTrophyFileSize, 0);
	std::copy(data.begin(), data.end(), record.begin());
	return found;
}

void StartRecord(std::vector<unsigned char>& record, int account)
{
	std::memcpy(record.data(), kTrophyHeader, kTrophyHeaderSize);
	PutInt(&record[kTrophyHeaderSize], account);
}

// "profile.sav" is written by the frame and by the password store's worker (its note): each
// write keeps what the other wrote under this lock.
std::mutex g_profileMutex;

// Where the note starts: after the stamp.
constexpr std::size_t kProfileNoteAt = kProfileSize + 4;

bool HasProfileHeader(const std::string& data)
{
	return data.size() > static_cast<std::size_t>(kProfileHeaderSize) &&
		std::memcmp(data.data(), kProfileHeader, kProfileHeaderSize) == 0;
}

// The note a profile's bytes end with (empty without one).
std::string NoteOf(const std::string& data)
{
	if (data.size() < kProfileNoteAt + kProfileNoteSize || data.compare(kProfileNoteAt, 4, kProfileNoteTag) != 0)
		return std::string();
	const char* note = data.data() + kProfileNoteAt + 4;
	return std::string(note, strnlen(note, kProfileNoteSize - 4));
}

// The number a note holds: 0 for none, or for what earlier versions noted there (no number).
std::uint64_t NumberOf(const std::string& note)
{
	if (note.empty() || note.size() > 19 || note.find_first_not_of("0123456789") != std::string::npos)
		return 0;
	return std::strtoull(note.c_str(), nullptr, 10);
}

// The note of the whole "profile.sav" at path (lock held).
std::string NoteIn(const std::string& path)
{
	std::string data, error;
	return Platform_ReadFile(path, 4096, data, error, true) && HasProfileHeader(data) ? NoteOf(data) : std::string();
}

// A profile's bytes up to its stamp (padded where they are fewer), then the note.
void AddNote(std::string& data, const std::string& note)
{
	data.resize(kProfileNoteAt, '\0');
	data.append(kProfileNoteTag, 4);
	data += note.substr(0, kProfileNoteSize - 4);
	data.resize(kProfileNoteAt + kProfileNoteSize, '\0');
}

// Writes "profile.sav" with data (at most its 68 bytes are taken), and the note the file on the
// disk holds.
bool WriteProfile(const std::vector<unsigned char>& data)
{
	std::string path;
	if (!TSLGetSaveFilePath(path, kProfileFile))
		return false;
	std::lock_guard<std::mutex> lock(g_profileMutex);
	std::string bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), kProfileNoteAt)));
	const std::string note = NoteIn(path);
	if (!note.empty())
		AddNote(bytes, note);
	const bool ok = WriteSaveFile(kProfileFile, std::vector<unsigned char>(bytes.begin(), bytes.end()));
	std::fill(bytes.begin(), bytes.end(), '\0');
	return ok;
}

// The text of a 16-byte field of "profile.sav", up to its NUL.
std::string Field(const std::vector<unsigned char>& data, int at)
{
	const char* field = reinterpret_cast<const char*>(&data[static_cast<std::size_t>(at)]);
	return std::string(field, strnlen(field, kProfileFieldSize));
}

// A "profile.sav" that holds a password in its own field (an older game's, another program's):
// with automatic sign-in the password store takes it, and the file is written back with the field
// zeroed, so the password is in plain text no longer. When the store cannot take it, the file
// keeps it (it is read again next time). data is the file padded; fileSize its length.
void TakePasswordFromFile(std::vector<unsigned char> data, std::size_t fileSize, bool autoLogin,
	const std::string& name, const std::string& password)
{
	if (autoLogin && !TSLivePasswordStore::Store(name.c_str(), password.c_str()))
		return;
	data.resize(fileSize);
	std::fill(data.begin() + kProfileHeaderSize + 1 + kProfileFieldSize,
		data.begin() + std::min<std::size_t>(fileSize, kProfileSize), 0);
	WriteProfile(data);
	std::fill(data.begin(), data.end(), 0);
}

} // namespace

std::uint64_t ReadKeyNumberNote(const std::string& profilePath)
{
	std::lock_guard<std::mutex> lock(g_profileMutex);
	return NumberOf(NoteIn(profilePath));
}

bool WriteKeyNumberNote(const std::string& profilePath, std::uint64_t number, std::string& why)
{
	std::lock_guard<std::mutex> lock(g_profileMutex);
	std::string data, error;
	if (!Platform_ReadFile(profilePath, 4096, data, error, true))
	{
		if (Platform_PathExists(profilePath.c_str()))
		{
			why = profilePath + " " + error;
			return false;
		}
		// No profile yet: an empty one, without automatic sign-in, holds the note.
		data.assign(kProfileHeader, kProfileHeaderSize);
	}
	else if (!HasProfileHeader(data))
	{
		why = profilePath + " does not start with the file's header";
		return false;
	}
	if (NumberOf(NoteOf(data)) >= number)
		return true;
	AddNote(data, std::to_string(number));
	int failure = 0;
	const bool ok = Platform_ReplaceFile(TemporaryOf(profilePath).c_str(), profilePath.c_str(), data.data(), data.size(),
		&failure, true, &why);
	if (!ok && why.empty())
		why = profilePath + " " + Platform_WriteFailure(profilePath.c_str(), failure);
	return ok;
}

bool SaveUserInfo(bool autoLogin, const char* name, const char* password, int stamp)
{
	std::vector<unsigned char> data(kProfileSize, 0);
	std::memcpy(data.data(), kProfileHeader, kProfileHeaderSize);
	data[31] = autoLogin ? 1 : 0;
	if (name)
		std::memcpy(&data[32], name, std::min<std::size_t>(std::strlen(name), kProfileFieldSize));
	if (stamp > 0)
	{
		data.resize(kProfileSize + 4);
		PutInt(&data[kProfileSize], stamp);
	}
	const std::string fieldName = Field(data, kProfileHeaderSize + 1);
	bool kept = true;
	if (autoLogin)
		kept = TSLivePasswordStore::Store(fieldName.c_str(), password);
	else
		TSLivePasswordStore::Clear();
	return WriteProfile(data) && kept;
}

bool ReadUserInfo(char* name, int nameSize, char* password, int pwdSize, int* stamp, bool* passwordPending)
{
	if (passwordPending)
		*passwordPending = false;
	if (!name || nameSize <= 0 || !password || pwdSize <= 0)
		return false;
	std::vector<unsigned char> data;
	if (!ReadSaveFile(kProfileFile, 4096, data))
	{
		VD_DEBUG_OUT("LoadProfile(), File %s not found \n", kProfileFile);
		return false;
	}
	if (data.size() <= static_cast<std::size_t>(kProfileHeaderSize) ||
		std::memcmp(data.data(), kProfileHeader, kProfileHeaderSize) != 0)
		return false;
	const std::size_t fileSize = data.size();
	// The stamp of a file cut inside it reads the bytes that are there.
	data.resize(std::max<std::size_t>(fileSize, kProfileSize + 4), 0);
	std::memset(name, 0, static_cast<std::size_t>(nameSize));
	std::memset(password, 0, static_cast<std::size_t>(pwdSize));
	const bool autoLogin = data[31] == 1;
	const std::string fieldName = Field(data, kProfileHeaderSize + 1);
	std::memcpy(name, fieldName.data(), std::min<std::size_t>(fieldName.size(), static_cast<std::size_t>(nameSize - 1)));
	std::string stored = Field(data, kProfileHeaderSize + 1 + kProfileFieldSize);
	if (!stored.empty())
		TakePasswordFromFile(data, fileSize, autoLogin, fieldName, stored);
	else if (autoLogin)
	{
		const TSLivePasswordStore::Answer answer = TSLivePasswordStore::Lookup(fieldName.c_str(), stored);
		if (answer == TSLivePasswordStore::Answer::Pending && passwordPending)
			*passwordPending = true;
	}
	if (autoLogin)
		std::memcpy(password, stored.data(), std::min<std::size_t>(stored.size(), static_cast<std::size_t>(pwdSize - 1)));
	std::fill(stored.begin(), stored.end(), '\0');
	if (stamp)
		*stamp = fileSize > static_cast<std::size_t>(kProfileSize) ? GetInt(&data[kProfileSize]) : 0;
	return true;
}

int ReadTrophyAccount()
{
	std::vector<unsigned char> record;
	if (!ReadTrophyRecord(record))
		return -1;
	return GetInt(&record[kTrophyHeaderSize]);
}

bool BindTrophyAccount(int account)
{
	std::vector<unsigned char> record;
	if (ReadTrophyRecord(record) && HasTrophyHeader(record) && GetInt(&record[kTrophyHeaderSize]) != -1)
		std::fill(record.begin(), record.end(), 0);
	StartRecord(record, account);
	WriteSaveFile(kTrophyFile, record); // a failure is said in the log
	return true;
}

unsigned char* LoadTrophyData(int account)
{
	std::vector<unsigned char> record;
	if (!ReadTrophyRecord(record) || !HasTrophyHeader(record) || GetInt(&record[kTrophyHeaderSize]) != account)
		return nullptr;
	unsigned char* flags = new unsigned char[kTrophyCount];
	std::memcpy(flags, &record[kTrophyHeaderSize + 4], kTrophyCount);
	return flags;
}

bool NotifyTrophy(int index)
{
	if (index < 0 || index >= kTrophyCount)
		return false;
	std::vector<unsigned char> record;
	if (!ReadTrophyRecord(record))
	{
		// A new player's first trophy: a record of its own, nothing was lost.
		VD_DEBUG_OUT("[NotifyTrophy] No trophy profile, Create a new profile!\n");
		StartRecord(record, -1);
	}
	else if (!HasTrophyHeader(record))
	{
		VD_WARNING_OUT("%s is damaged: its trophies start afresh", kTrophyFile);
		std::fill(record.begin(), record.end(), 0);
		StartRecord(record, -1);
	}
	record[static_cast<std::size_t>(kTrophyHeaderSize + 4 + index)] = 1;
	return WriteSaveFile(kTrophyFile, record);
}

} // namespace tslive
