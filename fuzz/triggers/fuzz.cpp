// Trigger files through the engine's XML reader: types, ids, rectangles and every kind's numbers
// from the file are checked before the level uses them, and a refused file leaves no trigger.

#include <cstddef>
#include <cstdint>

#include "CFileSystem.h"
#include "IReadFile.h"
#include "IXMLReader.h"
#include "TriggersFile.h"
#include "irrAlloc.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	irr::c8* copy = new (irr::EMH_DEFAULT) irr::c8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	irr::io::IReadFile* file = irr::io::createMemoryReadFile(copy, static_cast<long>(size), "triggers.xml", true);
	static irr::io::CFileSystem* fs = new irr::io::CFileSystem();
	irr::io::IXMLReader* reader = fs->createXMLReader(file);
	std::vector<std::unique_ptr<CTrigger> > triggers;
	int highest = 0;
	const bool ok = ReadTriggers(reader, triggers, &highest);
	long sum = 0;
	for (const std::unique_ptr<CTrigger>& t : triggers)
	{
		// What the kinds compute from the file must stay defined.
		const irr::core::position2d<irr::s32> c = t->Center();
		sum += c.X + c.Y + t->m_rect.getWidth() + t->m_rect.getHeight() + t->m_id;
	}
	if (reader)
		reader->drop();
	if (file)
		file->drop();
	return (ok && sum == 0x7FFFFFFF && highest < 0) ? 1 : 0;
}
