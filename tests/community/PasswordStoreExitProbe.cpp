// A run of the game's password store and saved files, ended as the game ends:
//
//   password_store_exit_probe DOCUMENTS-FOLDER [--file-limit BYTES] [--no-keyring] [--limit MS] [--clock SECONDS]
//       COMMAND...
//
//   lookup PROMPTS-FILE
//       asks for the password of "player" (the store's limit set to ten minutes), waits until the
//       service on the session bus shows the prompt, and returns from main. The store's own end
//       is timed (from the return to the end of everything the store does at exit) and printed
//       as "quit waited N ms".
//   store NAME PASSWORD | clear | start | save FLAG NAME PASSWORD | trophy INDEX | wait FILE | flush
//       stores the password for the name, forgets it, starts the store as the game does, saves
//       "profile.sav" (automatic sign-in flag 0 or 1, stamp 5), marks a trophy, waits (a minute
//       at most) until FILE exists, or waits until the store has done all it was asked so far (a
//       game still running when the secret service answers), each printing "COMMAND: ok" or
//       "COMMAND: failed", in the order given; then returns from main at once: what the run
//       leaves on disk is what the next run finds.
//   find NAME
//       looks the password of the name up, frame after frame until the store answers (a minute at
//       most), and prints "find: " and the password, or "find: <none>"; then "then: " and each
//       further password the sign-in would try in turn.
//   earlier-item NAME PASSWORD MARK
//       stores the password for the name in the secret service as the version before the numbered
//       words did: under the service and the account, with MARK as the key file it named older
//       ("older-key-file"), without a number; prints "earlier-item: ok" or "earlier-item: failed".
//   rewrite FILE HEX
//       rewrites FILE in place with the bytes HEX spells (Platform_RewritePrivateFile), printing
//       "rewrite: ok" or "rewrite: failed (" and the reason ")".
//
// --file-limit makes every file the run writes stop at BYTES (a full disk, as the files see it);
// --no-keyring runs without a session bus, as where no secret service runs; --limit gives each
// call of the secret service MS milliseconds (5 s unless given); --clock stands the clock whose
// seconds a new word's number is never below at SECONDS.

#include "PlatformPrivateFiles.h"
#include "TSLPlatform.h"
#include "TSLivePasswordStore.h"
#include "TSLiveSaveFiles.h"

#include <libsecret/secret.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

using tslive::TSLivePasswordStore;

namespace
{

std::chrono::steady_clock::time_point g_returned;
std::int64_t g_seconds = 0;

std::int64_t StandingClock()
{
	return g_seconds;
}

// Registered before the store is first used, so it runs after everything the store does at exit.
void SayQuitWait()
{
	using namespace std::chrono;
	const long long ms = duration_cast<milliseconds>(steady_clock::now() - g_returned).count();
	std::fprintf(stderr, "quit waited %lld ms\n", ms);
}

int Usage(const char* self)
{
	std::fprintf(stderr,
		"usage: %s DOCUMENTS-FOLDER [--file-limit BYTES] [--no-keyring] [--limit MS] [--clock SECONDS] lookup "
		"PROMPTS-FILE | "
		"{store NAME PASSWORD | clear | start | save FLAG NAME PASSWORD | trophy INDEX | wait FILE | flush | find NAME | "
		"earlier-item NAME PASSWORD MARK | rewrite FILE HEX}...\n",
		self);
	return 2;
}

void Say(const char* command, bool ok)
{
	std::fprintf(stderr, "%s: %s\n", command, ok ? "ok" : "failed");
}

// The bytes two hexadecimal digits each spell.
std::string FromHex(const char* hex)
{
	std::string bytes;
	for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
		bytes += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
	return bytes;
}

// The password the store finds for name, once it has answered.
std::string Find(const char* name)
{
	std::string password;
	for (int frame = 0; frame < 6000; ++frame)
	{
		switch (TSLivePasswordStore::Lookup(name, password))
		{
		case TSLivePasswordStore::Answer::Found: return password;
		case TSLivePasswordStore::Answer::None: return "<none>";
		case TSLivePasswordStore::Answer::Pending: break;
		}
		usleep(10000);
	}
	return "<no answer>";
}

// Stores password for name as the version before the numbered words kept it in the secret service.
bool StoreAsAnEarlierVersionDid(const char* name, const char* password, const char* mark)
{
	static const SecretSchema schema = {"org.marrowick.CommunitySignIn",
		SECRET_SCHEMA_DONT_MATCH_NAME,
		{
			{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
			{"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
			{"older-key-file", SECRET_SCHEMA_ATTRIBUTE_STRING},
			{nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
		},
		0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
	GError* error = nullptr;
	const bool stored = secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "Marrowick community sign-in",
		password, nullptr, &error, "service", "marrowick-community", "account", name, "older-key-file", mark, nullptr);
	if (error)
	{
		std::fprintf(stderr, "earlier-item: %s\n", error->message);
		g_error_free(error);
	}
	return stored;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 3)
		return Usage(argv[0]);
	tslive::TSLSetDocumentsPath(argv[1]);
	int i = 2;
	for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i)
	{
		if (std::strcmp(argv[i], "--no-keyring") == 0)
			unsetenv("DBUS_SESSION_BUS_ADDRESS");
		else if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc)
			TSLivePasswordStore::SetServiceLimitMs(std::atoi(argv[++i]));
		else if (std::strcmp(argv[i], "--clock") == 0 && i + 1 < argc)
		{
			g_seconds = std::atoll(argv[++i]);
			TSLivePasswordStore::SetWallClock(&StandingClock);
		}
		else if (std::strcmp(argv[i], "--file-limit") == 0 && i + 1 < argc)
		{
			std::signal(SIGXFSZ, SIG_IGN);
			struct rlimit limit;
			getrlimit(RLIMIT_FSIZE, &limit);
			limit.rlim_cur = std::strtoul(argv[++i], nullptr, 10);
			if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
				return 5;
		}
		else
			return Usage(argv[0]);
	}
	if (i < argc && std::strcmp(argv[i], "lookup") == 0)
	{
		if (argc != i + 2)
			return Usage(argv[0]);
		const char* prompts = argv[i + 1];
		std::atexit(&SayQuitWait);
		TSLivePasswordStore::SetServiceLimitMs(600000);
		std::string password;
		if (TSLivePasswordStore::Lookup("player", password) != TSLivePasswordStore::Answer::Pending)
			return 3;
		for (int wait = 0; wait < 3000 && access(prompts, F_OK) != 0; ++wait)
			usleep(10000);
		g_returned = std::chrono::steady_clock::now();
		return access(prompts, F_OK) == 0 ? 0 : 4;
	}
	while (i < argc)
	{
		const std::string command = argv[i];
		const int left = argc - i - 1;
		if (command == "store" && left >= 2)
		{
			Say("store", TSLivePasswordStore::Store(argv[i + 1], argv[i + 2]));
			i += 3;
		}
		else if (command == "clear" || command == "start" || command == "flush")
		{
			if (command == "clear")
				TSLivePasswordStore::Clear();
			else if (command == "start")
				TSLivePasswordStore::Start();
			else
				TSLivePasswordStore::Flush();
			Say(command.c_str(), true);
			i += 1;
		}
		else if (command == "save" && left >= 3)
		{
			Say("save", tslive::SaveUserInfo(std::strcmp(argv[i + 1], "1") == 0, argv[i + 2], argv[i + 3], 5));
			i += 4;
		}
		else if (command == "trophy" && left >= 1)
		{
			Say("trophy", tslive::NotifyTrophy(std::atoi(argv[i + 1])));
			i += 2;
		}
		else if (command == "find" && left >= 1)
		{
			std::fprintf(stderr, "find: %s\n", Find(argv[i + 1]).c_str());
			for (std::string next; TSLivePasswordStore::NextPassword(argv[i + 1], next);)
				std::fprintf(stderr, "then: %s\n", next.c_str());
			i += 2;
		}
		else if (command == "earlier-item" && left >= 3)
		{
			Say("earlier-item", StoreAsAnEarlierVersionDid(argv[i + 1], argv[i + 2], argv[i + 3]));
			i += 4;
		}
		else if (command == "rewrite" && left >= 2)
		{
			const std::string bytes = FromHex(argv[i + 2]);
			int error = 0;
			if (Platform_RewritePrivateFile(argv[i + 1], bytes.data(), bytes.size(), &error))
				Say("rewrite", true);
			else
				std::fprintf(stderr, "rewrite: failed (%s)\n", std::strerror(error));
			i += 3;
		}
		else if (command == "wait" && left >= 1)
		{
			for (int wait = 0; wait < 6000 && access(argv[i + 1], F_OK) != 0; ++wait)
				usleep(10000);
			Say("wait", access(argv[i + 1], F_OK) == 0);
			i += 2;
		}
		else
			return Usage(argv[0]);
	}
	return 0;
}
