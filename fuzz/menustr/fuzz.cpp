// Menu string tables: the table decoder on arbitrary bytes, with the count the game expects and
// with the count the data announces (so the fuzzer reaches the entries), and the UTF-8 decoder.

#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "LangMgr.h"

namespace
{

void ParseWith(const uint8_t* data, size_t size, int expectCount)
{
	LangMgr::StringTable table;
	if (!LangMgr::ParseStringTable(data, static_cast<long>(size), expectCount, table))
		return;
	size_t total = 0;
	for (int i = 0; i < table.m_count; ++i)
		total += std::wcslen(table.m_pText + table.m_pOffset[i]);
	(void)total;
	LangMgr::FreeStringTable(table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Tables of the bundle are a few kilobytes; nothing is gained by larger inputs.
	if (size > (1u << 20))
		return 0;

	ParseWith(data, size, LangMgr::MENU_STRING_COUNT);
	if (size >= 4)
	{
		const int32_t announced = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
			(static_cast<uint32_t>(data[3]) << 24));
		if (announced >= 0 && announced <= 4096)
			ParseWith(data, size, announced);
	}

	wchar_t decoded[64];
	LangMgr::UTF8ToUnicode(data, size, decoded, sizeof(decoded) / sizeof(decoded[0]));
	return 0;
}
