// Bonus files through the engine's XML reader: every class id is checked against the kind table
// and every value against 32 bits before a bonus reaches the level, and a refused file adds none.

#include <cstddef>
#include <cstdint>

#include "BonusManager.h"
#include "CFileSystem.h"
#include "IReadFile.h"
#include "IXMLReader.h"
#include "irrAlloc.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	irr::c8* copy = new (irr::EMH_DEFAULT) irr::c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	irr::io::IReadFile* file = irr::io::createMemoryReadFile(copy, static_cast<long>(size), "bonus.xml", true);
	static irr::io::CFileSystem* fs = new irr::io::CFileSystem();
	irr::io::IXMLReader* reader = fs->createXMLReader(file);
	std::vector<stBonus> bonuses;
	std::string error;
	const bool ok = BonusManager::ReadBonusFile(reader, bonuses, &error);
	long sum = 0;
	for (const stBonus& b : bonuses)
	{
		// Whatever the file said, a bonus that got through names a kind of the table.
		if (!BonusManager::IsValidClass(b.classId) || b.state != 1)
			__builtin_trap();
		sum += b.classId;
	}
	if (!ok && !bonuses.empty())
		__builtin_trap();
	if (reader)
		reader->drop();
	if (file)
		file->drop();
	return sum == -1 ? 1 : 0;
}
