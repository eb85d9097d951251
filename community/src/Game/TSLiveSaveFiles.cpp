#include "TSLiveSaveFiles.h"

#include "PlatformFiles.h"
#include "TSLivePasswordStore.h"
#include "TSLPlatform.h"
#include "VDApi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tslive
{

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
	const std::string temp = path + ".tmp";
	return Platform_ReplaceFile(temp.c_str(), path.c_str(), data.data(), data.size());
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

} // namespace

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
	std::string fieldName(reinterpret_cast<const char*>(&data[32]),
		strnlen(reinterpret_cast<const char*>(&data[32]), kProfileFieldSize));
	bool kept = true;
	if (autoLogin)
		kept = TSLivePasswordStore::Store(fieldName.c_str(), password);
	else
		TSLivePasswordStore::Clear();
	if (!WriteSaveFile(kProfileFile, data))
	{
		VD_WARNING_OUT("the profile could not be saved to %s", kProfileFile);
		return false;
	}
	return kept;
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
	data.resize(std::max<std::size_t>(data.size(), kProfileSize), 0);
	std::memset(name, 0, static_cast<std::size_t>(nameSize));
	std::memset(password, 0, static_cast<std::size_t>(pwdSize));
	const bool autoLogin = data[31] == 1;
	const std::size_t nameLength = std::min<std::size_t>(
		strnlen(reinterpret_cast<const char*>(&data[32]), kProfileFieldSize), static_cast<std::size_t>(nameSize - 1));
	std::memcpy(name, &data[32], nameLength);
	if (autoLogin)
	{
		std::string fieldName(reinterpret_cast<const char*>(&data[32]),
			strnlen(reinterpret_cast<const char*>(&data[32]), kProfileFieldSize));
		std::string stored;
		const TSLivePasswordStore::Answer answer = TSLivePasswordStore::Lookup(fieldName.c_str(), stored);
		if (answer == TSLivePasswordStore::Answer::Found)
		{
			const std::size_t n = std::min<std::size_t>(stored.size(), static_cast<std::size_t>(pwdSize - 1));
			std::memcpy(password, stored.data(), n);
			std::fill(stored.begin(), stored.end(), '\0');
		}
		else if (answer == TSLivePasswordStore::Answer::Pending && passwordPending)
			*passwordPending = true;
	}
	if (stamp)
		*stamp = data.size() >= static_cast<std::size_t>(kProfileSize + 4) ? GetInt(&data[kProfileSize]) : 0;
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
	if (!WriteSaveFile(kTrophyFile, record))
		VD_WARNING_OUT("the trophies could not be saved to %s", kTrophyFile);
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
		VD_DEBUG_OUT("[NotifyTrophy] No trophy profile, Create a new profile!\n");
	if (!HasTrophyHeader(record))
	{
		VD_WARNING_OUT("%s is damaged: its trophies start afresh", kTrophyFile);
		std::fill(record.begin(), record.end(), 0);
		StartRecord(record, -1);
	}
	record[static_cast<std::size_t>(kTrophyHeaderSize + 4 + index)] = 1;
	if (!WriteSaveFile(kTrophyFile, record))
	{
		VD_WARNING_OUT("the trophies could not be saved to %s", kTrophyFile);
		return false;
	}
	return true;
}

} // namespace tslive
