// XML actors files through the engine's XML reader: parameter counts, trigger lists and names
// from the file never write past the record.

#include <cstddef>
#include <cstdint>

#include "ActorsFile.h"
#include "CFileSystem.h"
#include "IReadFile.h"
#include "IXMLReader.h"
#include "irrAlloc.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	irr::c8* copy = new (irr::EMH_DEFAULT) irr::c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	irr::io::IReadFile* file = irr::io::createMemoryReadFile(copy, static_cast<long>(size), "actors.xml", true);
	static irr::io::CFileSystem* fs = new irr::io::CFileSystem();
	irr::io::IXMLReader* reader = fs->createXMLReader(file);
	int sum = 0;
	ReadXmlActors(reader, [&sum](const irr::s16* record) {
		for (int i = 0; i < ACTOR_RECORD_SIZE; ++i)
			sum += record[i];
		return true;
	});
	if (reader)
		reader->drop();
	if (file)
		file->drop();
	return sum == 0x7FFFFFFF;
}
