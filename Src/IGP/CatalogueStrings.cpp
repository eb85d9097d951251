/*
 * Turns the bytes of a string library into text looked up by id. Load opens the library through
 * ResLib, reads one language's text entry and offset entry, checks them and keeps widened copies,
 * from which Txt and Get answer. A failed load leaves the table empty, and lookups then give empty
 * strings.
 */
#include "CatalogueStrings.h"

#include "CatalogueFiles.h"
#include "irrUtf8.h"

namespace igp
{

bool ResLib::Open(const std::string& data)
{
	m_offsets.clear();
	m_next = 0;
	ByteReader reader(data);
	int count = reader.I16();
	if (!reader.Ok() || count <= 0)
		return false;
	// Offsets count from the end of the table: a count of 3 puts that end at 2 + 4 * 3 = 14 and
	// gives two entries, the last offset only closing the second.
	std::size_t base = 2 + 4 * static_cast<std::size_t>(count);
	for (int i = 0; i < count; ++i)
	{
		int32_t offset = reader.I32();
		if (!reader.Ok() || offset < 0 || base + static_cast<std::size_t>(offset) > data.size() ||
			(!m_offsets.empty() && base + static_cast<std::size_t>(offset) < m_offsets.back()))
		{
			m_offsets.clear();
			return false;
		}
		m_offsets.push_back(base + static_cast<std::size_t>(offset));
	}
	m_data = data;
	return true;
}

std::size_t ResLib::GetSize(int index) const
{
	if (index < 0 || index >= EntryCount())
		return 0;
	return m_offsets[index + 1] - m_offsets[index];
}

bool ResLib::ReadEntry(int index, std::string& out)
{
	if (index < m_next || index >= EntryCount())
		return false;
	out.assign(m_data, m_offsets[index], GetSize(index));
	m_next = index + 1;
	return true;
}

bool StringTable::ConvertOffsets(const std::string& block, std::vector<uint32_t>& offsets)
{
	offsets.clear();
	ByteReader reader(block);
	int count = reader.U16();
	if (!reader.Ok() || count > StringCount)
		return false;
	for (int k = 0; k < count; ++k)
	{
		uint32_t offset = reader.U16() >> 1;
		if (!reader.Ok())
			return false;
		// Halved 16-bit offsets stay below 32768, so a drop means the byte offset wrapped: after
		// 65000 (32500), a raw 200 gives 100 and becomes 32868.
		if (k > 0 && offset < offsets.back())
			offset += 32768;
		offsets.push_back(offset);
	}
	return true;
}

bool StringTable::Load(const std::string& library, int language)
{
	Free();
	ResLib lib;
	std::string text, block;
	// The text entry comes first because ReadEntry refuses to go back.
	if (language < 0 || language > 5 || !lib.Open(library) || !lib.ReadEntry(2 * language, text) ||
		!lib.ReadEntry(2 * language + 1, block))
		return false;
	std::size_t units = text.size() / 2;
	if (units > MaxStringCharacters)
		return false;
	std::vector<uint32_t> offsets;
	if (!ConvertOffsets(block, offsets))
		return false;
	for (uint32_t offset : offsets)
		if (offset > units)
			return false;
	m_text.resize(units);
	for (std::size_t i = 0; i < units; ++i)
		m_text[i] = static_cast<char32_t>(static_cast<unsigned char>(text[2 * i]) |
			(static_cast<unsigned char>(text[2 * i + 1]) << 8));
	// One terminator past the block, so the last string always ends.
	m_text.push_back(0);
	m_offsets = offsets;
	// The block leaves out string 0, which starts at 0, so its offset k belongs to id k + 1.
	m_offsets.insert(m_offsets.begin(), 0);
	return true;
}

bool StringTable::LoadFromBundle(int language)
{
	std::string library;
	if (!ReadWholeFile(BundlePath("strings.bar"), ScratchSize, library))
	{
		Free();
		return false;
	}
	return Load(library, language);
}

void StringTable::Free()
{
	m_text.clear();
	m_offsets.clear();
}

const char32_t* StringTable::Txt(int id) const
{
	static const char32_t empty[1] = {0};
	if (id < 0 || static_cast<std::size_t>(id) >= m_offsets.size())
		return empty;
	// The pointer is into m_text and lasts until the next Load or Free.
	return m_text.c_str() + m_offsets[id];
}

std::string StringTable::Get(int id) const
{
	std::string out;
	for (const char32_t* c = Txt(id); *c; ++c)
		irr::core::appendUtf8(out, *c);
	return out;
}

} // namespace igp
