// bundleicons: writes the program's icon, the game's emblem, as PNG files of the desktop's
// usual sizes in the layout of an icon theme.
//
//   bundleicons --out DIR --name NAME
//
// writes DIR/hicolor/<size>x<size>/apps/NAME.png for every size below.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrontEndAssets.h"
#include "PngWriter.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace
{
const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

void PrintUsage(std::FILE* to)
{
	std::fprintf(to, "usage: bundleicons --out DIR --name NAME\n");
}
} // namespace

int main(int argc, char** argv)
{
	std::string outDir;
	std::string name;
	for (int i = 1; i < argc; ++i)
	{
		const char* arg = argv[i];
		if ((!std::strcmp(arg, "--out") || !std::strcmp(arg, "--name")) && i + 1 < argc)
		{
			(arg[2] == 'o' ? outDir : name) = argv[++i];
			continue;
		}
		std::fprintf(stderr, "bundleicons: unexpected argument \"%s\"\n", arg);
		PrintUsage(stderr);
		return 2;
	}
	if (outDir.empty() || name.empty())
	{
		PrintUsage(stderr);
		return 2;
	}
	for (const int size : kSizes)
	{
		const std::string folder = std::to_string(size) + "x" + std::to_string(size);
		const fs::path path = fs::path(outDir) / "hicolor" / folder / "apps" / (name + ".png");
		const std::vector<unsigned char> png = bundle::EncodePng(bundle::MakeEmblemIcon(size));
		if (png.empty() || !bundle::WriteBytes(path.string(), png))
		{
			std::fprintf(stderr, "bundleicons: cannot write %s\n", path.string().c_str());
			return 1;
		}
	}
	return 0;
}
