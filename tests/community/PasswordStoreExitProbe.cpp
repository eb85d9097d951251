// A run of the game's password store that quits while the store may still wait on the secret
// service, as the game quits:
//
//   password_store_exit_probe DOCUMENTS-FOLDER lookup PROMPTS-FILE
//       asks for the password of "player" (the store's limit set to ten minutes), waits until the
//       service on the session bus shows the prompt, and returns from main. How long it then
//       takes to end is how long quitting waits on the store.
//   password_store_exit_probe DOCUMENTS-FOLDER store NAME PASSWORD
//   password_store_exit_probe DOCUMENTS-FOLDER clear
//       stores the password for the name, or forgets it, and returns from main at once: what the
//       store leaves on disk is what the next run finds.

#include "TSLPlatform.h"
#include "TSLivePasswordStore.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using tslive::TSLivePasswordStore;

int main(int argc, char** argv)
{
	const std::string command = argc >= 3 ? argv[2] : "";
	if (!((command == "lookup" && argc == 4) || (command == "store" && argc == 5) || (command == "clear" && argc == 3)))
	{
		std::fprintf(stderr, "usage: %s DOCUMENTS-FOLDER lookup PROMPTS-FILE | store NAME PASSWORD | clear\n", argv[0]);
		return 2;
	}
	tslive::TSLSetDocumentsPath(argv[1]);
	if (command == "store")
		return TSLivePasswordStore::Store(argv[3], argv[4]) ? 0 : 3;
	if (command == "clear")
	{
		TSLivePasswordStore::Clear();
		return 0;
	}
	TSLivePasswordStore::SetServiceLimitMs(600000);
	std::string password;
	if (TSLivePasswordStore::Lookup("player", password) != TSLivePasswordStore::Answer::Pending)
		return 3;
	for (int i = 0; i < 3000 && access(argv[3], F_OK) != 0; ++i)
		usleep(10000);
	return access(argv[3], F_OK) == 0 ? 0 : 4;
}
