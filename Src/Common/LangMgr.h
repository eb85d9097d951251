#pragma once

#include <cstddef>
#include <string>

//! The current language and the menu texts of that language. Each language's texts are one
//! table file of UTF-8 strings, decoded once into wide strings; screens ask for them by number.
//! Static members only; main thread only.
class LangMgr
{
public:
	//! Language ids, in the order of the per-language animations of the sprites.
	enum MULTILANG : int
	{
		LANG_EN = 0,
		LANG_FR = 1,
		LANG_IT = 2,
		LANG_DE = 3,
		LANG_ES = 4,
		LANG_JP = 5,
		LANG_COUNT = 6
	};

	//! Kind of text table: 0 is the menu string table; 1 and 2 have room but nothing loads them.
	typedef int TextContent;
	enum
	{
		TEXT_CONTENT_MENU = 0,
		TEXT_CONTENT_COUNT = 3
	};

	enum
	{
		MENU_STRING_COUNT = 486, //!< strings in the menu table
		MAX_STRING_BYTES = 1022  //!< longest UTF-8 string of a table file
	};

	//! One decoded table: every string followed by a zero in one block, and the start of each.
	struct StringTable
	{
		wchar_t* m_pText;
		int* m_pOffset;
		int m_count;
	};

	//! The current language id.
	static MULTILANG GetLangId();

	//! Unloads every table loaded for the current language and makes `id` current; ids outside
	//! 0 to 5 are ignored. Callers load the new language's table with LoadStringRes.
	static void SetLangId(MULTILANG id);

	//! "data/texts/menustr_<code>.bin" of the language; ids outside 1 to 5 give English.
	static const char* GetLangResPath(MULTILANG id);

	//! The current language's own version of a file of the application folder, named with the
	//! language's code (that of its string table) before the extension ("data/2d/help.png" in
	//! French is "data/2d/help_fr.png") when the engine's file system has it; otherwise, and in
	//! English, the path as given.
	static std::string GetLocalisedPath(const char* path);

	//! Loads the table of kind `textContent` for the current language from `path` through the
	//! engine's file system, expecting `expectCount` strings. A table that is missing, cannot be
	//! read or is malformed answers false, with the file and the fault reported
	//! (ReportGameFailure); nothing is loaded for the kind then.
	static bool LoadStringRes(const char* path, TextContent textContent, int expectCount);

	//! Frees the table of the kind for the current language.
	static void UnloadStringRes(TextContent textContent);

	//! String `idx` of the table: index -1 gives an empty string; an index below -1 or past the
	//! menu table prints a diagnostic and gives null; null as well when the table is not loaded
	//! or the index is at or past its count. Valid until the table is unloaded.
	static const wchar_t* GetString(TextContent textContent, int idx);

	static bool IsSpanish();
	static bool IsJapanese();

	//! Decodes `srcLength` UTF-8 bytes (stopping early at a zero byte) into at most
	//! `dstCapacity` wide characters, the last of them a terminating zero. Continuation bytes out
	//! of place and lead bytes F8 to FF give "?"; a sequence cut short by the end of the input
	//! gives one "?" and ends the decoding. Answers the count written, terminator included.
	static unsigned long UTF8ToUnicode(const unsigned char* src, unsigned long srcLength, wchar_t* dst,
		unsigned long dstCapacity);
	//! Encodes a zero-terminated wide string as UTF-8 (null gives ""); characters that are no
	//! Unicode scalar value become "?".
	static std::string UnicodeToUTF8(const wchar_t* text);

	//! Inserts the language's digit-group separators into a string of digits in place
	//! (1,234,567 / 1.234.567 / 1 234 567). `maxLength` is the longest the string may become,
	//! terminator not counted; when the grouped string would be longer it is left unchanged.
	static wchar_t* GetLocalizedNumberString(wchar_t* digits, int maxLength);

	//! The same for a whole array: the longest length is the array's size less the terminator.
	template <std::size_t N>
	static wchar_t* GetLocalizedNumberString(wchar_t (&digits)[N])
	{
		return GetLocalizedNumberString(digits, static_cast<int>(N) - 1);
	}

	//! Decodes a table file held in memory: a 32-bit count that must equal `expectCount`, then
	//! per string a 16-bit length (0 to 1022) and that many UTF-8 bytes, all inside `size`.
	//! On success `out` owns new blocks (free them with FreeStringTable); on failure nothing is
	//! allocated and `failure`, when given, names the broken condition.
	static bool ParseStringTable(const void* data, long size, int expectCount, StringTable& out,
		const char** failure = nullptr);

	//! Frees the blocks of a table and empties it.
	static void FreeStringTable(StringTable& table);

	static MULTILANG s_idLang;
	static bool s_pIsStringLoaded[TEXT_CONTENT_COUNT][LANG_COUNT];
	static StringTable s_pResource[TEXT_CONTENT_COUNT][LANG_COUNT];
};
