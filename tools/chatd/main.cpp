// Runs a chat server on 127.0.0.1 for playing the community client locally, beside servicesd:
// `chatd CONFIG [name:password ...]` starts prosody at a free port with a certificate made for the
// run and those accounts (give the same ones to servicesd), and writes CONFIG, a client
// configuration that points the player services at servicesd's default address and the chat at
// this server, trusting the run's certificate. Start the game with MARROWICK_COMMUNITY_CONFIG=CONFIG.
// It serves until interrupted, then stops the server and removes its folder.

#include "LocalChatServer.h"
#include "ServeUntilInterrupted.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
	if (argc < 2)
	{
		std::fprintf(stderr, "usage: chatd CONFIG [name:password ...]\n");
		return 2;
	}
	std::vector<std::pair<std::string, std::string>> accounts;
	for (int i = 2; i < argc; ++i)
	{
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
	config << "GGI:1234\nVondrelURL:http://127.0.0.1:8180/vondrel/index.php\nVDPHPVerNo:1\nChatServer:"
		   << server.Address() << "\nChatDomian:" << mwtest::LocalChatServer::kDomain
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
