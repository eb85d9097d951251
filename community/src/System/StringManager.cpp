/*
 * Loads one text table per language and looks strings up by id. Each table is one block of text
 * plus an array of start offsets, so a lookup returns a pointer into that block without copying.
 * GetString and GetCountWord work on the tables registered in Client(), and a lookup outside what
 * is held gives "?" instead of null.
 */
#include "StringManager.h"

#include "TSLiveClient.h"
#include "TSLiveStream.h"

#include <string>

namespace tslive
{

namespace
{
const char* const kLanguageNames[StringManager::kLanguages] = {"EN", "JA", "DE", "FR", "IT", "SP"};
const char kUnknown[] = "?";
// Must stay the index of "FR" in kLanguageNames.
constexpr int kFrench = 3;
} // namespace

const char* StringManager::GetLanguageName(int lang)
{
	return lang >= 0 && lang < kLanguages ? kLanguageNames[lang] : nullptr;
}

int StringManager::load()
{
	for (int lang = 0; lang < kLanguages; ++lang)
		load(lang);
	return 0;
}

int StringManager::load(int lang)
{
	if (lang < 0 || lang >= kLanguages)
		return -1;
	Table& table = m_tables[lang];
	// Drops the earlier table, so pointers getString gave out for this language are invalid after
	// a reload.
	table = Table();
	const std::string name = kLanguageNames[lang];

	CTSLiveMemoryStream bin((name + ".bin").c_str());
	table.textLength = bin.GetLength();
	// The extra zeroed byte ends the last string even when the file does not.
	table.text.reset(new char[static_cast<size_t>(table.textLength) + 1]());
	bin.Read(table.text.get(), table.textLength);
	for (int i = 0; i < table.textLength; ++i)
		if (table.text[i] == '|')
			table.text[i] = '\n';

	// Offsets: string 0 at 0, string k + 1 at offset k. Offsets past the text point at its final
	// zero, and a count larger than the file holds is cut to what is there.
	CTSLiveMemoryStream off((name + ".off").c_str());
	int count = off.GetLength() >= 2 ? off.ReadShortLE() : 0;
	if (count < 0)
		count = 0;
	// A 10-byte file that announces 9 offsets has room for (10 - 2) / 2 = 4, which makes 5 strings
	// with string 0.
	if (count > (off.GetLength() - 2) / 2)
		count = (off.GetLength() - 2) / 2;
	table.count = (table.textLength > 0 || count > 0) ? count + 1 : 0;
	table.offsets.reset(new unsigned[static_cast<size_t>(table.count) + 1]());
	for (int k = 0; k < count; ++k)
	{
		const unsigned offset = static_cast<unsigned>(off.ReadUShortLE());
		// The offset is read unsigned, so starts above 32767 stay valid. In a 50-byte text an
		// offset of 70 becomes 50, which reads as an empty string and not as "?".
		table.offsets[k + 1] = offset < static_cast<unsigned>(table.textLength) ? offset : table.textLength;
	}
	return 0;
}

int StringManager::getCount(int lang) const
{
	return lang >= 0 && lang < kLanguages ? m_tables[lang].count : 0;
}

const char* StringManager::getString(int id, int lang) const
{
	if (lang == -1)
		lang = Client().language;
	if (id < 0 || id > kLastId || lang < 0 || lang >= kLanguages)
		return kUnknown;
	const Table& table = m_tables[lang];
	// This also covers a language that was never loaded: its count is 0, so the null text and
	// offsets are not touched.
	if (id >= table.count)
		return kUnknown;
	return table.text.get() + table.offsets[id];
}

const char* GetString(int id, int lang)
{
	const StringManager* strings = Client().strings;
	return strings ? strings->getString(id, lang) : kUnknown;
}

const char* GetCountWord(int count, int singularId, int pluralId, int lang)
{
	// The current language has to be resolved before the test against kFrench; with -1 left in, a
	// count of 0 would take the plural in French too.
	if (lang == -1)
		lang = Client().language;
	const bool singular = count == 1 || (count == 0 && lang == kFrench);
	return GetString(singular ? singularId : pluralId, lang);
}

} // namespace tslive
