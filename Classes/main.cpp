// The program's entry: reads the command line, records the application folder and hands over to
// the shell's application loop.

#include "ShellOptions.h"
#include "GameShell.h"

#include "PlatformHeap.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
	// First, before anything sizeable is allocated: the renderer's freed blocks stay for reuse.
	Platform_KeepFreedHeapForReuse();
	// An output nobody reads any more (a pipe whose reader has gone) and a file size limit make
	// the writes concerned fail with their reasons, which the game reports; neither ends it.
	std::signal(SIGPIPE, SIG_IGN);
	std::signal(SIGXFSZ, SIG_IGN);
	ShellOptions options;
	std::string error;
	if (!ParseShellOptions(argc, argv, options, error))
	{
		std::fprintf(stderr, "marrowick: %s\n\n%s", error.c_str(), ShellUsage());
		return 2;
	}
	if (options.help)
	{
		std::fputs(ShellUsage(), stdout);
		return 0;
	}
	if (options.version)
	{
		std::printf("marrowick %s\n", ProgramVersion());
		return 0;
	}
	if (options.dataDir.empty())
	{
		// No folder is built in: the data is found from where the program is.
		std::vector<std::string> tried;
		options.dataDir = FindDataDir(ProgramPath(), &tried);
		if (options.dataDir.empty())
		{
			const std::string places = JoinPlaces(tried);
			std::fprintf(stderr, "marrowick: cannot start: the game's data was not found (looked in %s); name its "
								 "folder with --data DIR\n",
				places.empty() ? "no folder: the program's own path is unknown" : places.c_str());
			return 1;
		}
	}
	if (!RecordAppPath(options.dataDir))
	{
		std::fprintf(stderr, "marrowick: the application folder path is too long\n");
		return 1;
	}
	return RunGameShell(options);
}
