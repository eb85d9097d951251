// The program's entry: reads the command line, builds the engine device, Root and the
// application, runs the frame loop and tears everything down in order.

#include "ShellOptions.h"
#include "GameShell.h"

#include <cstdio>

int main(int argc, char** argv)
{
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
	if (options.dataDir.empty())
		options.dataDir = MW_DEFAULT_BUNDLE_DIR;
	return RunGameShell(options);
}
