// Save files: the reader on arbitrary bytes under a few level tables. A file the reader accepts
// must write back into bytes that read back to the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Game.h"

namespace
{

struct LevelTable
{
	int levels;
	int mainLevels;
};

// The sample bundle's table, an empty one and one larger than an old 1024-byte save block.
const LevelTable kTables[] = {{6, 3}, {0, 0}, {100, 80}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// A save file of the largest table is a few kilobytes.
	if (size > (1u << 16))
		return 0;

	for (const LevelTable& table : kTables)
	{
		Game::m_totalLevelNumber = table.levels;
		Game::m_mainLevelCount = table.mainLevels;
		Game::CleanGameData(0);
		if (!Game::ParseSaveGameData(data, static_cast<unsigned long>(size)))
			continue;

		std::vector<unsigned char> written;
		if (!Game::BuildSaveGameData(written))
			std::abort();
		if (!Game::ParseSaveGameData(written.data(), static_cast<unsigned long>(written.size())))
			std::abort();
		std::vector<unsigned char> again;
		if (!Game::BuildSaveGameData(again) || again != written)
			std::abort();
	}
	return 0;
}
