// Runs a chat server on 127.0.0.1 for playing the community client locally, beside servicesd:
// `chatd CONFIG [--services URL] [name:password ...]` starts prosody at a free port (the system
// picks it as prosody listens) with a certificate made for the run and those accounts (give the
// same ones to servicesd), and writes CONFIG, a client configuration that points the player
// services at URL (servicesd's default address, http://127.0.0.1:8180/vondrel/index.php, when
// none is given) and the chat at this server, trusting the run's certificate. Start the game with
// MARROWICK_COMMUNITY_CONFIG=CONFIG. Once CONFIG is written it says "chatd: serving ..." on
// standard output, with the chat's address. It serves until interrupted, then stops the server
// and removes its folder.

#include "LocalChatServer.h"
#include "ServeUntilInterrupted.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
	if (argc < 2)
	{
		std::fprintf(stderr, "usage: chatd CONFIG [--services URL] [name:password ...]\n");
		return 2;
	}
	std::string services = "http://127.0.0.1:8180/vondrel/index.php";
	std::vector<std::pair<std::string, std::string>> accounts;
	for (int i = 2; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "--services") == 0)
		{
			if (i + 1 >= argc || std::strchr(argv[i + 1], '\n'))
			{
				std::fprintf(stderr, "chatd: --services needs the services' address on one line\n");
				return 2;
			}
			services = argv[++i];
			continue;
		}
		const std::string account = argv[i];
		const std::size_t colon = account.find(':');
		if (colon != std::string::npos)
			accounts.emplace_back(account.substr(0, colon), account.substr(colon + 1));
	}
	mwtest::LocalChatServer server(accounts);
	if (!server.Running())
	{
		std::fprintf(stderr, "chatd: %s\n", server.Error().c_str());
		return 1;
	}
	std::ofstream config(argv[1], std::ios::trunc);
	config << "GGI:1234\nVondrelURL:" << services << "\nVDPHPVerNo:1\nChatServer:" << server.Address()
		   << "\nChatDomian:" << mwtest::LocalChatServer::kDomain
		   << "\nChatRoomDomian:" << mwtest::LocalChatServer::kRoomDomain << "\nCAFile:" << server.CAFile() << "\n";
	config.close();
	if (!config)
	{
		std::fprintf(stderr, "chatd: cannot write %s\n", argv[1]);
		return 1;
	}
	std::printf("chatd: serving %s for %s; configuration in %s\n", server.Address().c_str(),
		mwtest::LocalChatServer::kDomain, argv[1]);
	std::fflush(stdout);
	tools::ServeUntilInterrupted();
	return 0;
}
