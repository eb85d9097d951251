// The client's system layer without drawing: the porting helpers' field readers, text helpers,
// file table and clock; the streams' byte orders and bounds; packs (name rules, both record
// modes, damaged indexes) and the resource manager; the string tables.

#include "CommunityAssets.h"
#include "CommunityTestUtil.h"
#include "PlatformLog.h"
#include "StringManager.h"
#include "TSLiveResFile.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveStream.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace tslive;
using communitytest::ClientFolders;

namespace
{

// ---- Porting helpers --------------------------------------------------------------------------

TEST(PortingHelpers, FieldReaderTable)
{
	struct Case
	{
		const char* text;
		int field;
		size_t outSize;
		const char* expected;
		int start;
	} const cases[] = {
		{"a||b", 0, 16, "a", 0},
		{"a||b", 1, 16, "", -1},  // empty between two separators
		{"a||b", 2, 16, "b", 3},
		{"a||b", 3, 16, "", -1},  // missing
		{"", 0, 16, "", -1},
		{"abcdef|x", 0, 4, "abc", 0}, // a field longer than the buffer is cut, never overflows
		{"x|abcdef", 1, 1, "", 2},
	};
	for (const Case& c : cases)
	{
		char out[17];
		std::memset(out, '#', sizeof(out));
		EXPECT_EQ(VD_API_PARSE_DATA(c.text, out, c.outSize, c.field, '|'), c.start) << c.text << " #" << c.field;
		EXPECT_STREQ(out, c.expected) << c.text << " #" << c.field;
		EXPECT_EQ(out[c.outSize], '#') << "wrote past the buffer";
	}
	char* copy = nullptr;
	EXPECT_EQ(VD_API_PARSE_DATA_NEW("a|bcd|e", &copy, 1, '|'), 2);
	EXPECT_STREQ(copy, "bcd");
	delete[] copy;
	EXPECT_EQ(VD_API_PARSE_DATA_NEW("a", &copy, 4, '|'), -1);
	EXPECT_STREQ(copy, "");
	delete[] copy;
}

TEST(PortingHelpers, TextHelpers)
{
	char text[] = "  ab  ";
	EXPECT_STREQ(VD_API_STRTRIM(text), "ab  ");
	EXPECT_EQ(VD_API_STRICMP("Hello", "hELLO", -1), 0);
	EXPECT_EQ(VD_API_STRICMP("HelloX", "hELLOy", 5), 0);
	EXPECT_NE(VD_API_STRICMP("HelloX", "hELLOy", 6), 0);
	EXPECT_EQ(VD_API_STRICMP(nullptr, "a", -1), -1);
	const char* s = "a/b/c";
	EXPECT_EQ(VD_API_STRCHR(s, '/', 1), s + 1);
	EXPECT_EQ(VD_API_STRCHR(s, '/', 0), s + 3);
	EXPECT_EQ(VD_API_ATOI(nullptr), 0);
	EXPECT_EQ(VD_API_ATOI("99999999999"), 0x7FFFFFFF);
	EXPECT_EQ(VD_API_ATOI("-42"), -42);
}

TEST_F(ClientFolders, FileTableHoldsEightFiles)
{
	int handles[kFileSlots];
	for (int i = 0; i < kFileSlots; ++i)
	{
		handles[i] = VD_API_FILE_OPEN(dir.file("f" + std::to_string(i)).c_str(), "wb");
		EXPECT_EQ(handles[i], i + 1);
	}
	EXPECT_EQ(VD_API_FILE_OPEN(dir.file("ninth").c_str(), "wb"), 0);
	VD_API_FILE_CLOSE(handles[3]);
	EXPECT_EQ(VD_API_FILE_OPEN(dir.file("ninth").c_str(), "wb"), 4);
	EXPECT_EQ(VD_API_FILE_WRITE("abc", 1, 3, 4), 3);
	VD_API_FILE_CLOSE_ALL();
	const int h = VD_API_FILE_OPEN(dir.file("ninth").c_str(), "rb");
	EXPECT_EQ(VD_API_FILE_GET_LENGTH(h), 3);
	char back[4] = {};
	EXPECT_EQ(VD_API_FILE_READ(back, 1, 3, h), 3);
	EXPECT_STREQ(back, "abc");
	EXPECT_EQ(VD_API_FILE_OPEN(dir.file("missing").c_str(), "rb"), 0);
}

// The client's lines go to the game's log, each at its level: a ninth file the table cannot
// open is a warning, a profile not found where none was saved yet is information.
TEST_F(ClientFolders, ClientLinesReachTheGamesLogAtTheirLevel)
{
	const std::string warning = "marrowick: community: no free file slot for " + dir.file("ninth") + "\n";
	const std::string information = "marrowick: community: LoadProfile(), File profile.sav not found\n";
	struct Case
	{
		PlatformLogLevel level;
		bool warningShown, informationShown;
	} const cases[] = {
		{PlatformLogLevel::Information, true, true},
		{PlatformLogLevel::Warning, true, false},
		{PlatformLogLevel::Error, false, false},
	};
	const PlatformLogLevel before = Platform_GetLogLevel();
	for (const Case& c : cases)
	{
		for (int i = 0; i < kFileSlots; ++i)
			ASSERT_EQ(VD_API_FILE_OPEN(dir.file("f" + std::to_string(i)).c_str(), "wb"), i + 1);
		Platform_SetLogLevel(c.level);
		testing::internal::CaptureStderr();
		EXPECT_EQ(VD_API_FILE_OPEN(dir.file("ninth").c_str(), "wb"), 0);
		char name[17], password[16];
		EXPECT_FALSE(ReadUserInfo(name, sizeof(name), password, sizeof(password), nullptr));
		const std::string log = testing::internal::GetCapturedStderr();
		Platform_SetLogLevel(before);
		VD_API_FILE_CLOSE_ALL();
		EXPECT_EQ(log, (c.warningShown ? warning : "") + (c.informationShown ? information : ""))
			<< Platform_LogLevelName(c.level);
	}
}

TEST_F(ClientFolders, OneMonotonicClock)
{
	const std::int64_t a = VD_API_GET_TIME();
	const std::int64_t b = VD_API_GET_TIME();
	EXPECT_GE(b, a);
	// Time-outs compare differences of this clock: a fake source drives them in tests, and a
	// value past the old 65,536-second wrap still counts up.
	communitytest::HandClock clock(65535999);
	const std::int64_t start = VD_API_GET_TIME();
	clock.Advance(18001);
	EXPECT_EQ(VD_API_GET_TIME() - start, 18001);
}

TEST(PortingHelpers, NamesFromDataStayInTheirFolder)
{
	for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a/./b", "a//b", "a\\b", "x\nz"})
		EXPECT_FALSE(TSLIsSafeRelativeName(bad)) << bad;
	for (const char* good : {"font1.bsprite", "cache/avatar.png", "a..b"})
		EXPECT_TRUE(TSLIsSafeRelativeName(good)) << good;
	EXPECT_FALSE(TSLIsSafeRelativeName(std::string(300, 'a').c_str()));
}

// ---- Streams ----------------------------------------------------------------------------------

TEST(Streams, ByteOrdersAndSigns)
{
	const unsigned char bytes[] = {1, 2, 3, 4, 255, 255, 0x80};
	CTSLiveMemoryStream s(bytes, sizeof(bytes));
	EXPECT_EQ(s.ReadIntLE(), 4 * (1 << 24) + 3 * (1 << 16) + 2 * (1 << 8) + 1);
	s.SetPosition(0);
	EXPECT_EQ(s.ReadIntBE(), 1 * (1 << 24) + 2 * (1 << 16) + 3 * (1 << 8) + 4);
	EXPECT_EQ(s.ReadShortLE(), -1);
	s.Skip(-2);
	EXPECT_EQ(s.ReadUShortLE(), 65535);
	EXPECT_EQ(s.ReadByte(), -128);
	// Past the end: nothing copied, the missing bytes read as zero, the cursor stays at the end.
	EXPECT_EQ(s.ReadIntLE(), 0);
	EXPECT_EQ(s.GetPosition(), 7);
	char out[4];
	EXPECT_EQ(s.Read(out, 4), 0);
	s.SetPosition(5);
	EXPECT_EQ(s.ReadUIntLE(), 0x80FFu);

	CTSLiveMemoryStream w(bytes, 4);
	w.WriteShortBE(0x1234);
	w.WriteShortLE(0x1234);
	w.WriteIntLE(7); // no room left: nothing written
	EXPECT_EQ(w.GetPosition(), 4);
	w.SetPosition(0);
	EXPECT_EQ(w.ReadUIntBE(), 0x12343412u);
}

TEST_F(ClientFolders, FileStreamAndLooseFiles)
{
	{
		CTSLiveFileStream f;
		ASSERT_TRUE(f.Open("loose.bin", 2));
		f.WriteIntBE(0x01020304);
		f.WriteByte(9);
	}
	CTSLiveFileStream f;
	ASSERT_TRUE(f.Open("loose.bin", 1));
	EXPECT_TRUE(f.IsReadOnly());
	EXPECT_EQ(f.GetLength(), 5);
	EXPECT_EQ(f.ReadIntLE(), 0x04030201);
	EXPECT_FALSE(f.Open("../loose.bin", 1));

	CTSLiveMemoryStream whole("loose.bin", nullptr);
	EXPECT_EQ(whole.GetLength(), 5);
	CTSLiveMemoryStream missing("nothing.bin", nullptr);
	EXPECT_EQ(missing.GetLength(), 0);
	EXPECT_EQ(missing.ReadIntLE(), 0);
}

// ---- Packs ------------------------------------------------------------------------------------

class Packs : public ClientFolders
{
protected:
	void WritePack(const std::string& file, const bundle::ClientPackWriter& writer, int mode)
	{
		mwtest::WriteFile(dir.file(file), writer.Build(mode));
	}
	static bundle::Bytes Text(const std::string& s) { return bundle::Bytes(s.begin(), s.end()); }
	// The bundle's string tables of the client's six languages in tsl_str.pak, each language's
	// texts passed through `edit` first.
	void WriteStringPack(const std::function<void(const char*, std::vector<std::string>&)>& edit = nullptr)
	{
		bundle::ClientPackWriter writer;
		for (const char* lang : {"EN", "JA", "DE", "FR", "IT", "SP"})
		{
			std::vector<std::string> texts = bundle::ClientStringTexts(lang);
			if (edit)
				edit(lang, texts);
			bundle::Bytes off, bin;
			bundle::WriteStringTable(texts, off, bin);
			writer.Add(std::string(lang) + ".off", off);
			writer.Add(std::string(lang) + ".bin", bin);
		}
		WritePack("tsl_str.pak", writer, 1);
	}
};

TEST_F(Packs, NamesFoldCaseAndSeparators)
{
	EXPECT_EQ(CTSLiveResFile::ComputeHash("Data/Font1.BSprite"), CTSLiveResFile::ComputeHash("data\\font1.bsprite"));
	EXPECT_EQ(CTSLiveResFile::ComputeHash("a"), 97u);
	EXPECT_EQ(CTSLiveResFile::ComputeHash("ab"), 97u * 31 + 98);
	// Bytes from 128 count as negative values.
	EXPECT_EQ(CTSLiveResFile::ComputeHash("\xE9"), static_cast<std::uint32_t>(-23));
	EXPECT_EQ(CTSLiveResFile::ComputeHash("x"), bundle::ClientNameHash("x"));

	for (int mode : {0, 1})
	{
		bundle::ClientPackWriter writer;
		for (int i = 0; i < 9; ++i)
			writer.Add("dir/rec" + std::to_string(i), Text(std::string(static_cast<size_t>(i + 1), char('a' + i))));
		WritePack("p.pak", writer, mode);
		CTSLiveResFile pack;
		ASSERT_TRUE(pack.Open("p.pak")) << mode;
		EXPECT_EQ(pack.GetCount(), 9);
		for (int i = 0; i < 9; ++i)
		{
			const std::string upper = "DIR\\REC" + std::to_string(i);
			const auto* entry = pack.FindRecord(upper.c_str());
			ASSERT_NE(entry, nullptr) << upper;
			const int size = pack.GetRecordSize(entry);
			EXPECT_EQ(size, i + 1);
			std::string content(static_cast<size_t>(size), '\0');
			EXPECT_EQ(pack.ReadRecord(entry, &content[0], static_cast<unsigned>(size)), size);
			EXPECT_EQ(content, std::string(static_cast<size_t>(i + 1), char('a' + i)));
		}
		EXPECT_EQ(pack.FindRecord("dir/rec9"), nullptr);
	}
}

TEST_F(Packs, CapacityRulesOfBothModes)
{
	bundle::ClientPackWriter writer;
	writer.Add("big", Text("0123456789"));
	for (int mode : {0, 1})
	{
		WritePack("p.pak", writer, mode);
		CTSLiveResFile pack;
		ASSERT_TRUE(pack.Open("p.pak"));
		const auto* entry = pack.FindRecord("big");
		char small[5] = {'#', '#', '#', '#', '#'};
		// Stored: a record larger than the buffer is not read. Compressed: inflated up to the
		// buffer, never past it.
		EXPECT_EQ(pack.ReadRecord(entry, small, 4), mode == 0 ? 0 : 4);
		EXPECT_EQ(small[4], '#');
		EXPECT_EQ(std::string(small, 4), mode == 0 ? "####" : "0123");
	}
}

TEST_F(Packs, DamagedPacksAreRefused)
{
	bundle::ClientPackWriter writer;
	writer.Add("one", Text("1"));
	writer.Add("two", Text("22"));
	const bundle::Bytes good = writer.Build(0);

	struct Case
	{
		const char* what;
		bundle::Bytes bytes;
	};
	auto cut = [&](size_t n) { return bundle::Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
	auto patched = [&](size_t at, unsigned char v) {
		bundle::Bytes b = good;
		b[at] = v;
		return b;
	};
	const Case cases[] = {
		{"empty file", {}},
		{"header only", cut(8)},
		{"index cut short", cut(8 + 8 * 3 - 1)},
		{"count larger than the index", patched(0, 200)},
		{"negative count", patched(3, 0x80)},
		{"end offset past the file", patched(8 + 8 * 2 + 5, 0x10)},
		{"record offset before the index", patched(8 + 4, 3)},
	};
	for (const Case& c : cases)
	{
		mwtest::WriteFile(dir.file("bad.pak"), c.bytes);
		CTSLiveResFile pack;
		EXPECT_FALSE(pack.Open("bad.pak")) << c.what;
		EXPECT_FALSE(pack.IsOpen()) << c.what;
		EXPECT_EQ(pack.GetCount(), 0) << c.what;
		EXPECT_EQ(pack.FindRecord("one"), nullptr) << c.what;
	}
	// A pack without records opens and finds nothing.
	mwtest::WriteFile(dir.file("none.pak"), bundle::ClientPackWriter().Build(0));
	CTSLiveResFile none;
	EXPECT_TRUE(none.Open("none.pak"));
	EXPECT_EQ(none.FindRecord("one"), nullptr);
	// A compressed record whose stream is damaged gives what could be inflated, nothing more.
	bundle::Bytes broken = writer.Build(1);
	broken[broken.size() - 3] ^= 0xFF;
	mwtest::WriteFile(dir.file("broken.pak"), broken);
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.Open("broken.pak"));
	char out[2] = {};
	EXPECT_LE(pack.ReadRecord(pack.FindRecord("two"), out, 2), 2);
}

TEST_F(Packs, ManagerSlotsAndLookupOrder)
{
	bundle::ClientPackWriter first, second;
	first.Add("shared", Text("first"));
	second.Add("shared", Text("second"));
	second.Add("only2", Text("2"));
	WritePack("a.pak", first, 0);
	WritePack("b.pak", second, 1);
	mwtest::WriteFile(dir.file("shared"), "loose");
	mwtest::WriteFile(dir.file("loose.txt"), "loose");
	CTSLiveResFile a, b, c;
	ASSERT_TRUE(a.Open("a.pak"));
	ASSERT_TRUE(b.Open("b.pak"));
	ASSERT_TRUE(c.Open("a.pak"));

	CTSLiveResourceManager manager;
	manager.AddResFile(&a);
	manager.AddResFile(&a);
	manager.AddResFile(&b);
	manager.AddResFile(&c); // a third pack is not registered
	EXPECT_EQ(manager.GetSlot(0), &a);
	EXPECT_EQ(manager.GetSlot(1), &b);

	Client().resources = &manager;
	auto read = [](const char* name) {
		CTSLiveMemoryStream s(name);
		return std::string(reinterpret_cast<const char*>(s.GetData()), static_cast<size_t>(s.GetLength()));
	};
	EXPECT_EQ(read("SHARED"), "first"); // a pack wins over a loose file, slot 0 over slot 1
	EXPECT_EQ(read("only2"), "2");
	EXPECT_EQ(read("loose.txt"), "loose");
	void* entry;
	CTSLiveResFile* pack;
	int size;
	manager.FindRecord("nowhere", &entry, &pack, size);
	EXPECT_EQ(entry, nullptr);
	EXPECT_EQ(pack, &b);
	EXPECT_EQ(size, 0);

	manager.RemoveResFile(&a);
	EXPECT_EQ(read("shared"), "second");
	manager.RemoveResFile(&b);
	EXPECT_EQ(read("shared"), "loose");
}

// ---- String tables ----------------------------------------------------------------------------

TEST_F(Packs, StringTables)
{
	WriteStringPack([](const char* lang, std::vector<std::string>& texts) {
		texts[0] = std::string(lang) + " first";
		texts[1] = "two|lines";
		texts[241] = std::string(lang) + " last";
	});
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.Open("tsl_str.pak"));
	CTSLiveResourceManager manager;
	manager.AddResFile(&pack);
	Client().resources = &manager;

	StringManager strings;
	EXPECT_EQ(strings.load(), 0);
	Client().strings = &strings;
	Client().language = 2;
	EXPECT_STREQ(GetString(0), "DE first");
	EXPECT_STREQ(GetString(0, 0), "EN first");
	EXPECT_STREQ(GetString(0, 1), "JA first") << "the second slot is Japanese";
	EXPECT_STREQ(GetString(1, 5), "two\nlines");
	EXPECT_STREQ(GetString(241, 3), "FR last");
	EXPECT_STREQ(GetString(242), "?");
	EXPECT_STREQ(GetString(-1), "?");
	EXPECT_EQ(strings.getCount(4), 242);
}

// A count's word in each language of the bundle's tables: one takes the singular everywhere, none
// the plural, but in French (and Japanese has one word for both).
TEST_F(Packs, ACountTakesItsLanguagesNumber)
{
	WriteStringPack();
	CTSLiveResFile pack;
	ASSERT_TRUE(pack.Open("tsl_str.pak"));
	CTSLiveResourceManager manager;
	manager.AddResFile(&pack);
	Client().resources = &manager;
	StringManager strings;
	ASSERT_EQ(strings.load(), 0);
	Client().strings = &strings;

	constexpr int kVote = 170, kVotes = 171;
	const struct
	{
		int lang;
		const char *none, *one, *two;
	} cases[] = {{0, "votes", "vote", "votes"}, {1, "票", "票", "票"}, {2, "Stimmen", "Stimme", "Stimmen"},
		{3, "vote", "vote", "votes"}, {4, "voti", "voto", "voti"}, {5, "votos", "voto", "votos"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.lang);
		EXPECT_STREQ(GetCountWord(0, kVote, kVotes, c.lang), c.none);
		EXPECT_STREQ(GetCountWord(1, kVote, kVotes, c.lang), c.one);
		EXPECT_STREQ(GetCountWord(2, kVote, kVotes, c.lang), c.two);
		Client().language = c.lang;
		EXPECT_STREQ(GetCountWord(0, kVote, kVotes), c.none) << "the client's own language";
	}
}

TEST_F(ClientFolders, ShortAndDamagedStringTables)
{
	// A table that holds fewer strings than the ids asked for, with an offset past its text,
	// and a language with no files at all: every missing text reads "?".
	bundle::Bytes off = {3, 0, 2, 0, 0xFF, 0x7F, 4, 0};
	mwtest::WriteFile(dir.file("EN.off"), off);
	mwtest::WriteFile(dir.file("EN.bin"), std::string("a\0b\0c", 5));
	StringManager strings;
	strings.load();
	EXPECT_STREQ(strings.getString(0, 0), "a");
	EXPECT_STREQ(strings.getString(1, 0), "b");
	EXPECT_STREQ(strings.getString(2, 0), "");
	EXPECT_STREQ(strings.getString(3, 0), "c");
	EXPECT_STREQ(strings.getString(4, 0), "?");
	EXPECT_STREQ(strings.getString(0, 2), "?");
	EXPECT_STREQ(GetString(0), "?"); // no running client
}

} // namespace
