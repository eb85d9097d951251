// A program that quits while the password store waits on the secret service: it asks for the
// password of "player" (the store's limit set to a minute), waits until the service on the
// session bus shows the prompt, and returns from main. How long it then takes to end is how long
// quitting waits on the store.
//
//   password_store_exit_probe DOCUMENTS-FOLDER PROMPTS-FILE

#include "TSLPlatform.h"
#include "TSLivePasswordStore.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
	if (argc != 3)
	{
		std::fprintf(stderr, "usage: %s DOCUMENTS-FOLDER PROMPTS-FILE\n", argv[0]);
		return 2;
	}
	tslive::TSLSetDocumentsPath(argv[1]);
	tslive::TSLivePasswordStore::SetServiceLimitMs(60000);
	std::string password;
	if (tslive::TSLivePasswordStore::Lookup("player", password) != tslive::TSLivePasswordStore::Answer::Pending)
		return 3;
	for (int i = 0; i < 3000 && access(argv[2], F_OK) != 0; ++i)
		usleep(10000);
	return access(argv[2], F_OK) == 0 ? 0 : 4;
}
