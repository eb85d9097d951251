/*
 * Holds the game's texts per content kind and language and converts them between UTF-8 and wide
 * characters. LoadStringRes reads a whole file, ParseStringTable checks and decodes it into one
 * text block with offsets, and GetString returns pointers into that block. Loading, unloading and
 * lookup all work on the current language, so SetLangId drops the old tables before it switches
 * and the caller loads new ones afterwards. The remaining helpers pick localised file names and
 * group the digits of numbers.
 */
#include "LangMgr.h"
#include "PlatformLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GameAssert.h"
#include "GameGlobals.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IrrlichtDevice.h"
#include "Root.h"

LangMgr::MULTILANG LangMgr::s_idLang = LangMgr::LANG_EN;
bool LangMgr::s_pIsStringLoaded[LangMgr::TEXT_CONTENT_COUNT][LangMgr::LANG_COUNT] = {};
LangMgr::StringTable LangMgr::s_pResource[LangMgr::TEXT_CONTENT_COUNT][LangMgr::LANG_COUNT] = {};

namespace
{

const char* const kLangResPaths[LangMgr::LANG_COUNT] = {
	"data/texts/menustr_en.bin",
	"data/texts/menustr_fr.bin",
	"data/texts/menustr_it.bin",
	"data/texts/menustr_de.bin",
	"data/texts/menustr_es.bin",
	"data/texts/menustr_jp.bin",
};

// The languages' codes in the names of their files.
const char* const kLangCodes[LangMgr::LANG_COUNT] = {"en", "fr", "it", "de", "es", "jp"};

// Indexed by language in the order of kLangCodes: en, fr, it, de, es, jp.
const wchar_t kDigitGroupSeparator[LangMgr::LANG_COUNT] = {L',', L' ', L' ', L'.', L' ', L','};

// Strings of a table are decoded through a scratch buffer of this many wide characters.
const int kDecodeBufferSize = 1024;

// The largest table file read: far above any table of whole strings.
const long kMaxTableBytes = 16L * 1024 * 1024;

// What a broken condition of ParseStringTable means to the player.
const char* DescribeTableFailure(const char* failure)
{
	// The condition texts must match the strings ParseStringTable stores as its failure, letter
	// for letter; one without a match gets the general message below.
	static const struct
	{
		const char* condition;
		const char* description;
	} kDescriptions[] = {
		{"stringCount == expectCount", "the string table does not hold the number of strings the game needs"},
		{"nLength >= 0", "the string table is damaged (a negative string length)"},
		{"nLength < buffersize - 1", "the string table is damaged (a string is too long)"},
		{"nUnicodeLen < buffersize", "the string table is damaged (a string is too long)"},
	};
	for (const auto& d : kDescriptions)
	{
		if (std::strcmp(failure, d.condition) == 0)
			return d.description;
	}
	return "the string table is cut short or damaged";
}

bool ValidKind(LangMgr::TextContent kind)
{
	return kind >= 0 && kind < LangMgr::TEXT_CONTENT_COUNT;
}

bool ValidLang(int id)
{
	return id >= 0 && id < LangMgr::LANG_COUNT;
}

unsigned ReadU16(const unsigned char* p)
{
	return p[0] | (p[1] << 8);
}

unsigned ReadU32(const unsigned char* p)
{
	// The top byte is made unsigned before the shift, because a value of 0x80 or more shifted by
	// 24 does not fit a signed int.
	return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}

} // namespace

LangMgr::MULTILANG LangMgr::GetLangId()
{
	return s_idLang;
}

void LangMgr::SetLangId(MULTILANG id)
{
	if (!ValidLang(id))
		return;
	// UnloadStringRes frees the table of s_idLang, so this loop must finish before the language
	// changes. Choosing the current language again unloads its tables too.
	for (int kind = 0; kind < TEXT_CONTENT_COUNT; ++kind)
	{
		if (s_pIsStringLoaded[kind][s_idLang])
			UnloadStringRes(kind);
	}
	s_idLang = id;
}

const char* LangMgr::GetLangResPath(MULTILANG id)
{
	return ValidLang(id) ? kLangResPaths[id] : kLangResPaths[LANG_EN];
}

std::string LangMgr::GetLocalisedPath(const char* path)
{
	const std::string plain = path ? path : "";
	if (plain.empty() || !ValidLang(s_idLang) || s_idLang == LANG_EN)
		return plain;
	const std::size_t slash = plain.find_last_of('/');
	const std::size_t dot = plain.find_last_of('.');
	// A dot counts as the start of an extension only after the last slash. In French
	// "data/title.png" becomes "data/title_fr.png", and "data.x/title" becomes "data.x/title_fr".
	const std::size_t stemEnd = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : plain.size();
	const std::string own = plain.substr(0, stemEnd) + "_" + kLangCodes[s_idLang] + plain.substr(stemEnd);
	Root* root = Singleton<Root>::msSingleton;
	irr::io::IFileSystem* fs = root && root->m_device ? root->m_device->getFileSystem() : nullptr;
	// Without a Root, a device or the localised file, the plain path is the answer.
	return fs && fs->existFile(own.c_str()) ? own : plain;
}

bool LangMgr::ParseStringTable(const void* data, long size, int expectCount, StringTable& out, const char** failure)
{
	const char* unused;
	// Lets every failure below write its reason, whether or not the caller asked for one.
	const char*& why = failure ? *failure : unused;
	// Overwrites the pointers without freeing them, so the caller must not pass a table that still
	// owns its arrays.
	out = StringTable{};

	const unsigned char* bytes = static_cast<const unsigned char*>(data);
	if (!bytes || size < 4)
	{
		why = "false";
		return false;
	}
	// The data is a four-byte count followed, for each string, by a two-byte length and that many
	// bytes of UTF-8, low byte first. The string "Hi" is stored as 02 00 48 69.
	const int stringCount = static_cast<int>(ReadU32(bytes));
	if (stringCount != expectCount || stringCount < 0)
	{
		why = "stringCount == expectCount";
		return false;
	}

	std::vector<int> offsets(static_cast<size_t>(stringCount));
	std::vector<wchar_t> text;
	wchar_t buffer[kDecodeBufferSize];
	const int buffersize = kDecodeBufferSize;
	long pos = 4;
	for (int i = 0; i < stringCount; ++i)
	{
		if (size - pos < 2)
		{
			why = "false";
			return false;
		}
		// The length is signed: FF FF reads as -1 and is refused below.
		const int nLength = static_cast<short>(ReadU16(bytes + pos));
		pos += 2;
		if (nLength < 0)
		{
			why = "nLength >= 0";
			return false;
		}
		if (nLength >= buffersize - 1)
		{
			why = "nLength < buffersize - 1";
			return false;
		}
		// Compared with the bytes left, so the decoder never reads beyond the block.
		if (size - pos < nLength)
		{
			why = "false";
			return false;
		}
		const unsigned long nUnicodeLen = UTF8ToUnicode(bytes + pos, nLength, buffer, buffersize);
		if (nUnicodeLen >= static_cast<unsigned long>(buffersize))
		{
			why = "nUnicodeLen < buffersize";
			return false;
		}
		// Offsets count wide characters, terminators included: "Hi" followed by "A" gives offsets
		// 0 and 3.
		offsets[i] = static_cast<int>(text.size());
		text.insert(text.end(), buffer, buffer + nUnicodeLen);
		pos += nLength;
	}

	// Filled only after every string has passed, so a failure leaves out empty and nothing to
	// free. On success the caller owns both arrays and releases them with FreeStringTable.
	out.m_count = stringCount;
	out.m_pOffset = new int[offsets.size()];
	std::copy(offsets.begin(), offsets.end(), out.m_pOffset);
	out.m_pText = new wchar_t[text.size()];
	std::copy(text.begin(), text.end(), out.m_pText);
	return true;
}

void LangMgr::FreeStringTable(StringTable& table)
{
	delete[] table.m_pText;
	delete[] table.m_pOffset;
	// Clears the pointers, so a second call deletes null and does nothing.
	table = StringTable{};
}

bool LangMgr::LoadStringRes(const char* path, TextContent textContent, int expectCount)
{
	GAME_ASSERT(ValidKind(textContent), "textContent >= 0 && textContent < TEXT_CONTENT_COUNT");
	// The old table goes before the new file is read; if loading then fails, GetString returns
	// null for this kind.
	if (s_pIsStringLoaded[textContent][s_idLang])
		UnloadStringRes(textContent);

	Root* root = Root::GetSingletonPtr();
	irr::io::IFileSystem* fs = root->m_device ? root->m_device->getFileSystem() : nullptr;
	GAME_ASSERT(fs != nullptr, "false");

	// The tables belong to the bundle, but a damaged bundle is the player's to mend: every
	// failure is reported with the file and what is wrong, and the caller decides what follows.
	irr::io::IReadFile* file = path ? fs->createAndOpenFile(path) : nullptr;
	if (!file)
	{
		ReportGameFailure(path, "the string table is missing or is not a regular file");
		return false;
	}
	const long size = file->getSize();
	if (size <= 0 || size > kMaxTableBytes)
	{
		file->drop();
		ReportGameFailure(path, size <= 0 ? "the string table is empty" : "the string table is too large");
		return false;
	}
	std::vector<unsigned char> block(static_cast<size_t>(size));
	const irr::s32 got = file->read(block.data(), static_cast<irr::u32>(size));
	file->drop();
	// A short read or an error result both differ from size, so a partly filled block is never
	// parsed.
	if (got != size)
	{
		ReportGameFailure(path, "the string table cannot be read");
		return false;
	}

	StringTable table;
	const char* failure = "false";
	if (!ParseStringTable(block.data(), size, expectCount, table, &failure))
	{
		ReportGameFailure(path, DescribeTableFailure(failure));
		return false;
	}

	// The arrays now belong to this slot and are freed by UnloadStringRes, so the local table must
	// not be freed here.
	s_pResource[textContent][s_idLang] = table;
	s_pIsStringLoaded[textContent][s_idLang] = true;
	return true;
}

void LangMgr::UnloadStringRes(TextContent textContent)
{
	if (!ValidKind(textContent))
		return;
	FreeStringTable(s_pResource[textContent][s_idLang]);
	s_pIsStringLoaded[textContent][s_idLang] = false;
}

const wchar_t* LangMgr::GetString(TextContent textContent, int idx)
{
	static const wchar_t kEmpty[] = L"";
	// -1 stands for no text and yields an empty string, while the other refused indexes yield
	// null, which callers have to check.
	if (idx == -1)
		return kEmpty;
	if (idx < -1 || (textContent == TEXT_CONTENT_MENU && idx >= MENU_STRING_COUNT))
	{
		Platform_Log(PlatformLogLevel::Information, "param textContent = %d", textContent);
		Platform_Log(PlatformLogLevel::Information, "param idx = %d", idx);
		return nullptr;
	}
	if (!ValidKind(textContent) || !s_pIsStringLoaded[textContent][s_idLang])
		return nullptr;
	const StringTable& table = s_pResource[textContent][s_idLang];
	if (idx >= table.m_count)
		return nullptr;
	// Points into the loaded table and becomes invalid when that table is unloaded, which a
	// language change also does.
	return table.m_pText + table.m_pOffset[idx];
}

bool LangMgr::IsSpanish()
{
	return s_idLang == LANG_ES;
}

bool LangMgr::IsJapanese()
{
	return s_idLang == LANG_JP;
}

std::string LangMgr::UnicodeToUTF8(const wchar_t* text)
{
	std::string out;
	for (const wchar_t* c = text; c && *c; ++c)
	{
		const unsigned long code = static_cast<unsigned long>(*c);
		if (code < 0x80)
			out += static_cast<char>(code);
		else if (code < 0x800)
		{
			// U+00E9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
			out += static_cast<char>(0xC0 | (code >> 6));
			out += static_cast<char>(0x80 | (code & 0x3F));
		}
		else if (code < 0x10000 && (code < 0xD800 || code > 0xDFFF))
		{
			out += static_cast<char>(0xE0 | (code >> 12));
			out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (code & 0x3F));
		}
		else if (code >= 0x10000 && code <= 0x10FFFF)
		{
			out += static_cast<char>(0xF0 | (code >> 18));
			out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
			out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (code & 0x3F));
		}
		else
			out += '?';
	}
	return out;
}

unsigned long LangMgr::UTF8ToUnicode(const unsigned char* src, unsigned long srcLength, wchar_t* dst,
	unsigned long dstCapacity)
{
	if (!dst || dstCapacity == 0)
		return 0;

	unsigned long in = 0;
	unsigned long out = 0;
	// One place is kept back for the terminator, which is also counted in the result: "Hi" returns
	// 3.
	while (in < srcLength && src[in] != 0 && out < dstCapacity - 1)
	{
		const unsigned lead = src[in];
		unsigned long value;
		unsigned long follow; // bytes after the lead byte
		if (lead < 0x80)
		{
			value = lead;
			follow = 0;
		}
		else if (lead < 0xC0 || lead >= 0xF8)
		{
			// A continuation byte without a lead, or a byte from F8 up, becomes one question mark
			// and decoding goes on with the next byte.
			value = '?';
			follow = 0;
		}
		else if (lead < 0xE0)
		{
			value = lead & 0x1F;
			follow = 1;
		}
		else if (lead < 0xF0)
		{
			value = lead & 0x0F;
			follow = 2;
		}
		else
		{
			value = lead & 0x07;
			follow = 3;
		}

		// The sequence would run past the source, so it ends the text with a question mark instead
		// of being read.
		if (follow > srcLength - in - 1)
		{
			dst[out++] = L'?';
			break;
		}
		// Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 x 64 + 0x29 = 0xE9.
		for (unsigned long k = 1; k <= follow; ++k)
			value = (value << 6) | (src[in + k] & 0x3F);
		dst[out++] = static_cast<wchar_t>(value);
		in += 1 + follow;
	}
	dst[out++] = 0;
	return out;
}

wchar_t* LangMgr::GetLocalizedNumberString(wchar_t* digits, int maxLength)
{
	if (!digits || maxLength < 0)
		return digits;

	// Never look past the longest the caller allows: a longer string is left as it is.
	int n = 0;
	while (n <= maxLength && digits[n] != 0)
		++n;
	if (n > maxLength || n <= 3)
		return digits;
	// French and Spanish leave four digits ungrouped: 1234 stays as it is, 12345 is split.
	if (n == 4 && (s_idLang == LANG_FR || s_idLang == LANG_ES))
		return digits;

	// One separator per full group of three that has a digit before it: 6 digits need 1, 7 digits
	// need 2.
	const int separators = (n - 1) / 3;
	if (n + separators > maxLength)
		return digits;

	const wchar_t separator = kDigitGroupSeparator[s_idLang];
	// Works from the right within the same buffer; the write position never falls behind the read
	// position, so no unread digit is overwritten. The buffer needs room for maxLength characters
	// and the terminator. In English "1234567" moves its end from 7 to 9 and becomes "1,234,567".
	int from = n - 1;
	int to = n + separators - 1;
	digits[to + 1] = 0;
	int inGroup = 0;
	while (from >= 0)
	{
		digits[to--] = digits[from--];
		// The check on from keeps a separator from being put before the first digit, as with
		// 123456.
		if (++inGroup == 3 && from >= 0)
		{
			digits[to--] = separator;
			inGroup = 0;
		}
	}
	return digits;
}
