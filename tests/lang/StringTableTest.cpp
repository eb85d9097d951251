// Menu string table files: decoding them from memory, loading them through the engine's file
// system, switching languages, and the tables of the generated bundle.

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "DeviceFixture.h"
#include "GameGlobals.h"
#include "LangMgr.h"
#include "MenuStringWriter.h"
#include "Root.h"
#include "SIrrCreationParameters.h"
#include "TestSupport.h"

using bundle::MenuStringWriter;

namespace
{

// A well-formed table of `count` strings "s0", "s1", ...
MenuStringWriter NumberedTable(int count)
{
	MenuStringWriter writer;
	for (int i = 0; i < count; ++i)
		writer.Add("s" + std::to_string(i));
	return writer;
}

// On success the caller owns the buffers in table and releases them with LangMgr::FreeStringTable.
// After a refusal both pointers are expected to be null, so there is nothing to free.
struct Parsed
{
	bool ok;
	const char* failure;
	LangMgr::StringTable table;
};

Parsed Parse(const std::vector<unsigned char>& bytes, int expectCount)
{
	// An exact-size heap copy, so a read past the data is caught by the address sanitizer.
	std::vector<unsigned char> copy(bytes);
	// Spare capacity would hide a short overrun inside the allocation.
	copy.shrink_to_fit();
	Parsed p{};
	// The tests stream this and compare it as a C string, so it must be a valid pointer even if
	// the parser leaves it alone.
	p.failure = "";
	// An empty vector's data() may or may not be null, so the case without data passes null
	// explicitly, with size 0.
	p.ok = LangMgr::ParseStringTable(copy.empty() ? nullptr : copy.data(), static_cast<long>(copy.size()),
		expectCount, p.table, &p.failure);
	return p;
}

class StringTableTest : public DeviceTest
{
protected:
	void SetUp() override
	{
		DeviceTest::SetUp();
		Mount(m_dir.path());
	}

	void TearDown() override
	{
		// LangMgr keeps its tables in static members, so one left loaded would outlast the test
		// and be seen by the next.
		for (int kind = 0; kind < LangMgr::TEXT_CONTENT_COUNT; ++kind)
			LangMgr::UnloadStringRes(kind);
		DeviceTest::TearDown();
	}

	// Writes below the temporary directory but returns the path relative to the mount, which is
	// the form LoadStringRes takes.
	std::string WriteTable(const std::string& name, const MenuStringWriter& writer)
	{
		mwtest::WriteFile(m_dir.file("data/texts/" + name), writer.Bytes());
		return "data/texts/" + name;
	}

	mwtest::TempDir m_dir;
};

TEST(StringTableParse, DecodesEveryStringWithItsTerminator)
{
	MenuStringWriter writer;
	writer.Add("");
	// The last two bytes are one UTF-8 character, so these five bytes decode to four wide
	// characters.
	writer.Add("Caf\xC3\xA9");
	writer.Add("");
	// The longest length accepted; the refusal test below shows that 1023 already fails.
	writer.Add(std::string(1022, 'z'));
	std::vector<unsigned char> bytes = writer.Bytes();
	bytes.push_back(0x99); // bytes after the last string are ignored

	Parsed p = Parse(bytes, 4);
	ASSERT_TRUE(p.ok) << p.failure;
	ASSERT_EQ(p.table.m_count, 4);
	// An empty string still takes its terminator's slot.
	const int expectedOffsets[] = {0, 1, 6, 7};
	// Offsets count wide characters, not bytes: 0 + 0 + 1 = 1, then 1 + 4 + 1 = 6, then 6 + 0 + 1
	// = 7.
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(p.table.m_pOffset[i], expectedOffsets[i]) << i;
	EXPECT_STREQ(p.table.m_pText + p.table.m_pOffset[0], L"");
	EXPECT_STREQ(p.table.m_pText + p.table.m_pOffset[1], L"Caf\u00E9");
	EXPECT_EQ(std::wcslen(p.table.m_pText + p.table.m_pOffset[3]), 1022u);
	LangMgr::FreeStringTable(p.table);
	EXPECT_EQ(p.table.m_pText, nullptr);
	EXPECT_EQ(p.table.m_count, 0);
}

TEST(StringTableParse, RefusesBrokenTablesBeforeReadingPastThem)
{
	struct Case
	{
		const char* what;
		std::vector<unsigned char> bytes;
		const char* failure;
	};
	// Puts one entry, whose stated length need not match its text, after count good strings. With
	// count 2 the header says 3, so the table passes the count check and the entry itself is what
	// gets refused.
	auto withRaw = [](int count, int16_t length, const std::string& text) {
		MenuStringWriter w = NumberedTable(count);
		w.AddRaw(length, text);
		w.SetCount(count + 1);
		return w.Bytes();
	};
	// The last entry is a two-byte length and the two bytes of "s2". Dropping three bytes leaves
	// half a length, dropping one leaves half the text.
	std::vector<unsigned char> full = NumberedTable(3).Bytes();
	// The header agrees with the expected 3, so the fault only appears when the third string is
	// looked for.
	MenuStringWriter wrongCount = NumberedTable(2);
	wrongCount.SetCount(3);
	MenuStringWriter negativeCount = NumberedTable(3);
	negativeCount.SetCount(-3);

	const Case cases[] = {
		{"no data", {}, "false"},
		{"count cut short", {3, 0, 0}, "false"},
		{"count other than expected", NumberedTable(2).Bytes(), "stringCount == expectCount"},
		{"more strings announced than present", wrongCount.Bytes(), "false"},
		{"negative count", negativeCount.Bytes(), "stringCount == expectCount"},
		{"length field cut short", std::vector<unsigned char>(full.begin(), full.end() - 3), "false"},
		{"text cut short", std::vector<unsigned char>(full.begin(), full.end() - 1), "false"},
		{"negative length", withRaw(2, -1, "abc"), "nLength >= 0"},
		{"length past the longest string", withRaw(2, 1023, std::string(1023, 'a')), "nLength < buffersize - 1"},
		{"length past the end", withRaw(2, 40, "short"), "false"},
	};
	for (const Case& c : cases)
	{
		Parsed p = Parse(c.bytes, 3);
		EXPECT_FALSE(p.ok) << c.what;
		// The failure text tells which check refused the table, so a case stopped by the wrong
		// check fails too.
		EXPECT_STREQ(p.failure, c.failure) << c.what;
		EXPECT_EQ(p.table.m_pText, nullptr) << c.what;
		EXPECT_EQ(p.table.m_pOffset, nullptr) << c.what;
	}
}

TEST_F(StringTableTest, LoadsTheTableOfTheCurrentLanguage)
{
	const std::string path = WriteTable("menustr_en.bin", NumberedTable(486));
	EXPECT_TRUE(LangMgr::LoadStringRes(path.c_str(), 0, 486));
	EXPECT_STREQ(LangMgr::GetString(0, 0), L"s0");
	EXPECT_STREQ(LangMgr::GetString(0, 485), L"s485");
	const wchar_t* before = LangMgr::GetString(0, 7);
	// Repeated lookups must give the same pointer, not a fresh copy.
	EXPECT_EQ(LangMgr::GetString(0, 7), before);

	// Loading again replaces the table.
	MenuStringWriter other;
	for (int i = 0; i < 486; ++i)
		other.Add("x" + std::to_string(i));
	EXPECT_TRUE(LangMgr::LoadStringRes(WriteTable("other.bin", other).c_str(), 0, 486));
	EXPECT_STREQ(LangMgr::GetString(0, 7), L"x7");

	// A new language unloads the old one's tables; nothing is loaded until LoadStringRes.
	LangMgr::SetLangId(static_cast<LangMgr::MULTILANG>(6));
	// The request for language 6 changed nothing: the current table is still there.
	EXPECT_STREQ(LangMgr::GetString(0, 1), L"x1");
	LangMgr::SetLangId(LangMgr::LANG_DE);
	EXPECT_EQ(LangMgr::GetString(0, 1), nullptr);
	// A null from GetString could just mean that the new language has no table, so the old
	// language's slot is inspected directly to show it was released.
	EXPECT_FALSE(LangMgr::s_pIsStringLoaded[0][LangMgr::LANG_EN]);
	EXPECT_EQ(LangMgr::s_pResource[0][LangMgr::LANG_EN].m_pText, nullptr);
	// The slot follows the current language, not the file name: the same file now fills the German
	// one.
	EXPECT_TRUE(LangMgr::LoadStringRes(path.c_str(), 0, 486));
	EXPECT_TRUE(LangMgr::s_pIsStringLoaded[0][LangMgr::LANG_DE]);
	EXPECT_STREQ(LangMgr::GetString(0, 2), L"s2");

	// Kinds 1 and 2 load the same way, with any count.
	EXPECT_TRUE(LangMgr::LoadStringRes(WriteTable("kind1.bin", NumberedTable(3)).c_str(), 1, 3));
	EXPECT_STREQ(LangMgr::GetString(1, 2), L"s2");
	// Index 3 is one past the last string and gives null.
	EXPECT_EQ(LangMgr::GetString(1, 3), nullptr);
	LangMgr::UnloadStringRes(1);
	EXPECT_EQ(LangMgr::GetString(1, 2), nullptr);
}

// A broken table belongs to a damaged bundle: it is refused with the file and the fault, for the
// start-up to report, and nothing is loaded.
TEST_F(StringTableTest, BrokenTablesAreRefusedWithTheirFault)
{
	// 485 good strings and one bad entry make the 486 expected, so the count check passes and the
	// last entry is at fault.
	MenuStringWriter negative = NumberedTable(485);
	negative.AddRaw(-5, "");
	MenuStringWriter past = NumberedTable(485);
	past.AddRaw(100, "cut");
	struct Case
	{
		const char* file;
		std::vector<unsigned char> bytes;
		const char* fault;
	};
	const Case cases[] = {
		{"count.bin", NumberedTable(485).Bytes(), "the string table does not hold the number of strings the game needs"},
		{"negative.bin", negative.Bytes(), "the string table is damaged (a negative string length)"},
		{"past.bin", past.Bytes(), "the string table is cut short or damaged"},
		{"empty.bin", {}, "the string table is empty"},
		{"absent.bin", {}, "the string table is missing or is not a regular file"},
	};
	for (const Case& c : cases)
	{
		const std::string path = std::string("data/texts/") + c.file;
		// Both empty.bin and absent.bin have no bytes here; only the first is created, which
		// separates an empty file from a missing one.
		if (std::string(c.file) != "absent.bin")
			mwtest::WriteFile(m_dir.file(path), c.bytes);
		// Otherwise the message of the previous case could still be there.
		ClearGameFailure();
		EXPECT_FALSE(LangMgr::LoadStringRes(path.c_str(), 0, 486)) << c.file;
		EXPECT_EQ(std::string(GetGameFailure()), path + ": " + c.fault);
		EXPECT_EQ(LangMgr::GetString(0, 0), nullptr) << c.file;
	}
}

TEST_F(StringTableTest, BundleTablesLoadInEveryLanguage)
{
	Mount(mwtest::BundleDir());
	for (int id = 0; id < LangMgr::LANG_COUNT; ++id)
	{
		const LangMgr::MULTILANG lang = static_cast<LangMgr::MULTILANG>(id);
		LangMgr::SetLangId(lang);
		ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(lang), 0, 486));
		for (int i = 0; i < 486; ++i)
			ASSERT_NE(LangMgr::GetString(0, i), nullptr) << "language " << id << " string " << i;
	}

	// Each switch drops the previous language's tables, so English has to be loaded again.
	LangMgr::SetLangId(LangMgr::LANG_EN);
	ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), 0, 486));
	// The loop above accepts empty strings, as it only checks for null; this one must have text.
	EXPECT_GT(std::wcslen(LangMgr::GetString(0, 56)), 0u); // New Game
}

} // namespace
