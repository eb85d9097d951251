// The program's entry: reads the command line, records the application folder and hands over to
// the shell's application loop.

#include "ShellOptions.h"
#include "GameShell.h"

#include "PlatformHeap.h"

#include <cstdio>

int main(int argc, char** argv)
{
	// First, before anything sizeable is allocated: the renderer's freed blocks stay for reuse.
	Platform_KeepFreedHeapForReuse();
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
	if (!RecordAppPath(options.dataDir))
	{
		std::fprintf(stderr, "marrowick: the application folder path is too long\n");
		return 1;
	}
	return RunGameShell(options);
}
