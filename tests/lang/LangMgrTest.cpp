// The language id, string look-ups without a table, UTF-8 decoding and digit grouping.

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game.h"
#include "LangMgr.h"
#include "SavedValues.h"
#include "ProgramLog.h"

namespace
{

// The language is process-wide: each test hands it back as it found it.
class LangMgrTest : public ::testing::Test
{
protected:
	void SetUp() override { m_saved.Keep(LangMgr::s_idLang); }
	void TearDown() override { m_saved.Restore(); }

	mwtest::SavedValues m_saved;
};

void SetLang(int id)
{
	// The cast lets tests pass ids that name no language, such as 6, 255 or -1, to see how
	// SetLangId treats them.
	LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(id));
}

// Decodes through buffers of exactly the given sizes, so reading or writing past either is
// caught by the address sanitizer.
std::vector<wchar_t> Decode(const std::vector<unsigned char>& bytes, unsigned long capacity, unsigned long* count)
{
	// An empty input still gets one byte of storage, so src.get() points at real memory while the
	// length handed to the decoder stays 0.
	std::unique_ptr<unsigned char[]> src(new unsigned char[bytes.size() ? bytes.size() : 1]);
	std::copy(bytes.begin(), bytes.end(), src.get());
	std::unique_ptr<wchar_t[]> dst(new wchar_t[capacity ? capacity : 1]);
	*count = LangMgr::UTF8ToUnicode(src.get(), bytes.size(), dst.get(), capacity);
	// The count includes the terminator, so the returned vector ends with it; a count of 0 gives
	// an empty vector.
	return std::vector<wchar_t>(dst.get(), dst.get() + *count);
}

TEST_F(LangMgrTest, StartsInEnglishWithNothingLoaded)
{
	EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
	// With no table loaded an ordinary index gives null, while -1 gives an empty string that needs
	// no table.
	EXPECT_EQ(LangMgr::GetString(0, 5), nullptr);
	ASSERT_NE(LangMgr::GetString(0, -1), nullptr);
	EXPECT_STREQ(LangMgr::GetString(0, -1), L"");
	EXPECT_EQ(LangMgr::GetString(1, 3), nullptr);
}

TEST_F(LangMgrTest, IndexOutsideTheMenuTableLogsAndGivesNull)
{
	struct Case
	{
		int idx;
		std::string printed;
	};
	// The indices sit on the edges of the 486-entry menu table: 486 is one past its end, and -2 is
	// the first negative after the special -1. Index 485 is in range, so it logs nothing, yet
	// still gives null because no table is loaded.
	const Case cases[] = {
		{486, "marrowick: param textContent = 0\nmarrowick: param idx = 486\n"},
		{-2, "marrowick: param textContent = 0\nmarrowick: param idx = -2\n"},
		{485, ""},
	};
	for (const Case& c : cases)
	{
		// Capture starts before each look-up and is taken right after it, so the text compared
		// belongs to a single index.
		mwtest::CaptureProgramLog();
		EXPECT_EQ(LangMgr::GetString(0, c.idx), nullptr) << c.idx;
		EXPECT_EQ(mwtest::TakeProgramLog(), c.printed) << c.idx;
	}
}

TEST_F(LangMgrTest, LanguageIdsAndTheirFiles)
{
	const char* const files[] = {"data/texts/menustr_en.bin", "data/texts/menustr_fr.bin",
		"data/texts/menustr_it.bin", "data/texts/menustr_de.bin", "data/texts/menustr_es.bin",
		"data/texts/menustr_jp.bin"};
	for (int id = 0; id < 6; ++id)
		EXPECT_STREQ(LangMgr::GetLangResPath(static_cast<LangMgr::MULTILANG>(id)), files[id]);
	// A path look-up falls back to the English file for an unknown id, whereas setting an unknown
	// id keeps the current language.
	EXPECT_STREQ(LangMgr::GetLangResPath(static_cast<LangMgr::MULTILANG>(6)), files[0]);
	EXPECT_STREQ(LangMgr::GetLangResPath(static_cast<LangMgr::MULTILANG>(-1)), files[0]);

	// Spanish is set first so that an ignored id can be told apart from a reset to English, whose
	// id is 0.
	SetLang(4);
	EXPECT_TRUE(LangMgr::IsSpanish());
	EXPECT_FALSE(LangMgr::IsJapanese());
	for (int ignored : {6, 255, -1})
	{
		SetLang(ignored);
		EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_ES) << ignored;
	}
	SetLang(5);
	EXPECT_TRUE(LangMgr::IsJapanese());
	EXPECT_FALSE(LangMgr::IsSpanish());
}

TEST_F(LangMgrTest, AnimationsFollowTheLanguage)
{
	for (int id = 0; id < LangMgr::LANG_COUNT; ++id)
	{
		SetLang(id);
		EXPECT_EQ(Game::AdjustAnimByLanguage(0), id);
		// The language id is added to the base animation: base 6 in Spanish, id 4, gives 10.
		EXPECT_EQ(Game::AdjustAnimByLanguage(6), 6 + id);
	}
}

TEST_F(LangMgrTest, DecodesUtf8)
{
	struct Case
	{
		const char* what;
		std::vector<unsigned char> bytes;
		unsigned long capacity;
		std::vector<wchar_t> expected; // terminator included
	};
	// Capacity counts the terminator, so five letters into 3 places give two letters and a zero.
	// E3 81 82 joins its payload bits 3, 01 and 02 into 0x3042. A sequence cut short gives one '?'
	// however many of its bytes are present, while invalid lead bytes give one each. Follow bytes
	// are masked, not checked: C3 41 becomes (3 << 6) | 1 = 0xC1.
	const Case cases[] = {
		{"one, two and three bytes", {0x41, 0xC3, 0xA9, 0xE3, 0x81, 0x82}, 16, {0x41, 0xE9, 0x3042, 0}},
		{"three bytes led by E8 to EF", {0xE8, 0xAA, 0x9E, 0xEF, 0xBF, 0xBD}, 16, {0x8A9E, 0xFFFD, 0}},
		{"stray continuation byte", {0x41, 0x80, 0x42}, 16, {0x41, L'?', 0x42, 0}},
		{"stops at a zero byte", {0x41, 0x00, 0x42}, 16, {0x41, 0}},
		{"stops when full", {'a', 'b', 'c', 'd', 'e'}, 3, {'a', 'b', 0}},
		{"room for the terminator only", {'a'}, 1, {0}},
		{"empty input", {}, 4, {0}},
		{"four bytes", {0xF0, 0x9F, 0x98, 0x80, 0x41}, 16, {0x1F600, 0x41, 0}},
		{"invalid lead bytes", {0xF8, 0xFF, 0x41}, 16, {L'?', L'?', 0x41, 0}},
		{"two-byte sequence cut short", {0x41, 0xC3}, 16, {0x41, L'?', 0}},
		{"three-byte sequence cut short", {0x41, 0xE3, 0x81}, 16, {0x41, L'?', 0}},
		{"four-byte sequence cut short", {0xF0, 0x9F, 0x98}, 16, {L'?', 0}},
		{"follow bytes are taken as they are", {0xC3, 0x41}, 16, {0xC1, 0}},
	};
	for (const Case& c : cases)
	{
		unsigned long count = 0;
		EXPECT_EQ(Decode(c.bytes, c.capacity, &count), c.expected) << c.what;
		EXPECT_EQ(count, c.expected.size()) << c.what;
	}

	// Zero capacity leaves no room even for the terminator, so the count is 0, not the 1 of an
	// empty result. Starting from 1 shows that the value was really set.
	unsigned long count = 1;
	Decode({0x41}, 0, &count);
	EXPECT_EQ(count, 0u);
}

TEST_F(LangMgrTest, GroupsDigitsByLanguage)
{
	struct Case
	{
		int lang;
		const wchar_t* digits;
		int maxLength;
		const wchar_t* expected;
	};
	// French and Spanish leave four digits ungrouped, while Italian groups them. The limit
	// excludes the terminator, and grouping is all or nothing: 1234567 needs two separators, so it
	// changes at 9 but stays whole at 8.
	const Case cases[] = {
		{LangMgr::LANG_EN, L"1234567", 15, L"1,234,567"},
		{LangMgr::LANG_DE, L"1234567", 15, L"1.234.567"},
		{LangMgr::LANG_FR, L"1234567", 15, L"1 234 567"},
		{LangMgr::LANG_EN, L"1234", 15, L"1,234"},
		{LangMgr::LANG_JP, L"1234", 15, L"1,234"},
		{LangMgr::LANG_IT, L"1234", 15, L"1 234"},
		{LangMgr::LANG_FR, L"1234", 15, L"1234"},
		{LangMgr::LANG_ES, L"1234", 15, L"1234"},
		{LangMgr::LANG_ES, L"12345", 15, L"12 345"},
		{LangMgr::LANG_EN, L"123", 15, L"123"},
		{LangMgr::LANG_DE, L"123", 15, L"123"},
		{LangMgr::LANG_EN, L"", 15, L""},
		{LangMgr::LANG_EN, L"123456", 15, L"123,456"},
		{LangMgr::LANG_EN, L"1234567", 8, L"1234567"},
		{LangMgr::LANG_EN, L"1234567", 9, L"1,234,567"},
		{LangMgr::LANG_EN, L"1234567", 5, L"1234567"},
		{LangMgr::LANG_EN, L"1234", -1, L"1234"},
	};
	for (const Case& c : cases)
	{
		SetLang(c.lang);
		// The buffer holds the longest allowed string and its terminator, and no more.
		const size_t length = std::wcslen(c.digits);
		// The digits must fit even when the limit is shorter: 1234567 within 5 takes max(8, 6) = 8
		// characters, and within 9 takes 10. A negative limit counts as 0 here.
		const size_t size = std::max<size_t>(length + 1, static_cast<size_t>(std::max(c.maxLength, 0)) + 1);
		std::unique_ptr<wchar_t[]> buffer(new wchar_t[size]);
		std::wcscpy(buffer.get(), c.digits);
		// Grouping is done in place, so the caller gets its own buffer back, changed or not.
		EXPECT_EQ(LangMgr::GetLocalizedNumberString(buffer.get(), c.maxLength), buffer.get());
		EXPECT_STREQ(buffer.get(), c.expected) << c.digits << " in language " << c.lang << " within " << c.maxLength;
	}

	EXPECT_EQ(LangMgr::GetLocalizedNumberString(nullptr, 10), nullptr);

	SetLang(LangMgr::LANG_EN);
	// Without an explicit limit the array's size sets it: 10 elements hold the nine grouped
	// characters and a terminator, while the 9 below are one too few.
	wchar_t exact[10] = L"1234567";
	EXPECT_STREQ(LangMgr::GetLocalizedNumberString(exact), L"1,234,567");
	wchar_t tight[9] = L"1234567";
	EXPECT_STREQ(LangMgr::GetLocalizedNumberString(tight), L"1234567");
}

TEST_F(LangMgrTest, NumbersLongerThanTheLimitAreNotTouched)
{
	SetLang(LangMgr::LANG_EN);
	// No terminator within the allowed length: the string is left alone and nothing past
	// maxLength + 1 characters is read.
	std::unique_ptr<wchar_t[]> buffer(new wchar_t[5]);
	// Copying exactly five characters fills the buffer and leaves no terminator, so a read of a
	// sixth would leave the allocation.
	std::wmemcpy(buffer.get(), L"12345", 5);
	EXPECT_EQ(LangMgr::GetLocalizedNumberString(buffer.get(), 4), buffer.get());
	// The length is given explicitly because the buffer has no terminator to stop at.
	EXPECT_EQ(std::wstring(buffer.get(), 5), L"12345");
}

} // namespace
