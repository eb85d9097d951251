// Runs the stand-in player-services server on 127.0.0.1 for playing the community client
// locally: `servicesd [port] [name:password ...] [name+name ...]` (port 8180 by default, where the
// bundle's "oconf.bar" points; port 0 takes a free port the system picks as the server listens,
// so servers started side by side never meet; "amy+bob" makes the two accounts friends). Every
// account gets two demo games holding some trophies, with icons. Once it listens it says
// "servicesd: serving URL" on standard output, URL naming the port it took. It serves until
// interrupted.

#include "PlayerServicesStandIn.h"
#include "ServeUntilInterrupted.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
	int port = 8180;
	int first = 1;
	if (argc > 1 && std::string(argv[1]).find(':') == std::string::npos)
	{
		port = std::atoi(argv[1]);
		first = 2;
	}
	standin::PlayerServicesStandIn server(port);
	if (server.Port() == 0)
	{
		std::fprintf(stderr, "servicesd: cannot listen on 127.0.0.1:%d\n", port);
		return 1;
	}
	std::vector<std::string> players;
	for (int i = first; i < argc; ++i)
	{
		const std::string account = argv[i];
		const std::size_t colon = account.find(':');
		const std::size_t plus = account.find('+');
		if (colon != std::string::npos)
		{
			server.AddAccount(account.substr(0, colon), account.substr(colon + 1));
			players.push_back(account.substr(0, colon));
		}
		else if (plus != std::string::npos)
			server.AddFriend(account.substr(0, plus), account.substr(plus + 1), true);
	}
	server.AddDemoGames(players);
	std::printf("servicesd: serving %s\n", server.Url().c_str());
	std::fflush(stdout);
	tools::ServeUntilInterrupted();
	return 0;
}
