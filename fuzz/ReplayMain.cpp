// Runs a fuzz target over every file of the folders (or files) named on the command line, so the
// seed corpora are replayed by the ordinary test build.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static void RunOne(const fs::path& p)
{
	std::ifstream in(p, std::ios::binary);
	std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv)
{
	int count = 0;
	for (int i = 1; i < argc; ++i)
	{
		fs::path arg(argv[i]);
		if (fs::is_directory(arg))
		{
			std::vector<fs::path> files;
			for (const auto& e : fs::recursive_directory_iterator(arg))
				if (e.is_regular_file())
					files.push_back(e.path());
			std::sort(files.begin(), files.end());
			for (const auto& f : files)
			{
				RunOne(f);
				++count;
			}
		}
		else
		{
			RunOne(arg);
			++count;
		}
	}
	std::printf("replayed %d inputs\n", count);
	return count > 0 ? 0 : 1;
}
