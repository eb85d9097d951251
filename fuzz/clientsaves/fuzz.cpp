// Community client saved files: the same bytes as "profile.sav" and as "trophy.sav", read with
// every reader, then a trophy recorded and the record bound, which must rebuild damaged files.

#include "../ClientFuzz.h"

#include "TSLivePasswordStore.h"
#include "TSLiveSaveFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 8192)
		return 0;
	tslive::TSLivePasswordStore::ForceBackend(tslive::TSLivePasswordStore::Backend::UserFile);
	clientfuzz::Folder();
	clientfuzz::Write(tslive::kProfileFile, data, size);
	clientfuzz::Write(tslive::kTrophyFile, data, size);
	char name[17], password[17];
	int stamp = 0;
	tslive::ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp);
	char tiny[2], tinyPassword[1];
	tslive::ReadUserInfo(tiny, sizeof(tiny), tinyPassword, sizeof(tinyPassword), nullptr);
	const int account = tslive::ReadTrophyAccount();
	delete[] tslive::LoadTrophyData(account);
	tslive::NotifyTrophy(size ? data[0] * 4 : 0);
	tslive::BindTrophyAccount(account == -1 ? 5 : -1);
	delete[] tslive::LoadTrophyData(5);
	return 0;
}
