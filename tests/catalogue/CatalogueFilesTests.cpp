// The catalogue's file readers over good and bad data, and its string table.

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "IGP.h"
#include "CatalogueGame.h"
#include "CatalogueMd5.h"
#include "CatalogueStrings.h"
#include "CatalogueTexture.h"

#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace igp;

TEST(CatalogueFiles, RegionTablesKeepTheLastPairOfTheRegion)
{
	struct Case
	{
		const char* table;
		const char* region;
		bool found;
		const char* value;
	} cases[] = {
		{"US:0.99$;GB:0.59 pounds;", "GB", true, "0.59 pounds"},
		{"US:0.99$;GB:0.59 pounds;", "FR", false, ""},
		{"  US : 1 ; GB:2;", "US", true, "1"},
		{"GB:1;GB:2;", "GB", true, "2"},
		{"GB:1;GB:2", "GB", true, "1"},   // the last pair lacks its ";"
		{"GB1;US:3;", "GB", false, ""},   // no ":" in the first pair
		{":1;GB:;GB:4;", "GB", true, "4"}, // empty key and value are no pairs
		{"gb:5;", "GB", true, "5"},
		{"", "GB", false, ""},
		{";;;:::", "GB", false, ""},
	};
	for (const Case& c : cases)
	{
		std::string value;
		EXPECT_EQ(RegionValue(c.table, c.region, value), c.found) << c.table;
		if (c.found)
		{
			EXPECT_EQ(value, c.value) << c.table;
		}
	}
	EXPECT_EQ(RegionInt("US:120;GB:80;", "GB"), 80);
	EXPECT_EQ(RegionInt("US:120;", "GB"), 0);
}

TEST(CatalogueFiles, ConfigurationReadsGamesForTheRegion)
{
	bundle::CatalogueGameDef game = ConfigGame("ABCD", 1, 2, 3, 4);
	game.demoCode = "ABDM";
	game.tables[0] = "GB:80;";
	game.tables[1] = "GB:7;";
	game.tables[4] = "GB:free;";
	game.tables[5] = "US:0.99;GB:0.59;";
	game.md5 = "0123456789ABCDEF0123456789ABCDEF";
	game.url = "http://x/ABCD.IGP";
	game.fileName = "ABCD.IGP";
	bundle::CatalogueGameDef plain = ConfigGame("EFGH", 5, 0, 0, 0);
	std::vector<GameConfig> games;
	ASSERT_EQ(ParseConfig(bundle::CatalogueConfig({game, plain}), "GB", games), ConfigStatus::Ok);
	ASSERT_EQ(games.size(), 2u);
	EXPECT_EQ(games[0].code, "ABCD");
	EXPECT_EQ(games[0].demoCode, "ABDM");
	EXPECT_EQ(games[0].priority[3], 4);
	EXPECT_EQ(games[0].reviewCount, 80);
	EXPECT_EQ(games[0].rating, 7);
	EXPECT_EQ(games[0].demoPrice, "free");
	EXPECT_EQ(games[0].price, "0.59");
	EXPECT_FALSE(games[0].noRatings);
	EXPECT_EQ(games[0].url, "http://x/ABCD.IGP");
	EXPECT_EQ(games[0].fileName, "ABCD.IGP");
	EXPECT_TRUE(games[1].noRatings);
	EXPECT_EQ(games[1].price, "");
}

TEST(CatalogueFiles, BadConfigurationsAreRefused)
{
	bundle::CatalogueGameDef game = ConfigGame("ABCD", 1, 1, 1, 1);
	std::string good = bundle::CatalogueConfig({game});
	std::vector<GameConfig> games;

	EXPECT_EQ(ParseConfig(bundle::CatalogueConfig({game}, "v1.3.0"), "GB", games), ConfigStatus::BadVersion);
	EXPECT_EQ(ParseConfig("<html>404</html>", "GB", games), ConfigStatus::BadVersion);
	EXPECT_EQ(ParseConfig("", "GB", games), ConfigStatus::BadVersion);

	// Game counts: 100 is the most, negative none.
	std::vector<bundle::CatalogueGameDef> hundred(100, game), more(101, game);
	EXPECT_EQ(ParseConfig(bundle::CatalogueConfig(hundred), "GB", games), ConfigStatus::Ok);
	EXPECT_EQ(games.size(), 100u);
	EXPECT_EQ(ParseConfig(bundle::CatalogueConfig(more), "GB", games), ConfigStatus::BadCount);
	std::string negative = good;
	negative[6] = negative[7] = negative[8] = negative[9] = '\xff';
	EXPECT_EQ(ParseConfig(negative, "GB", games), ConfigStatus::BadCount);

	// A count above the games present, a table longer than 1,022 bytes, a negative URL length.
	std::string twoDeclared = good;
	twoDeclared[6] = 2;
	EXPECT_EQ(ParseConfig(twoDeclared, "GB", games), ConfigStatus::BadData);
	bundle::CatalogueGameDef longTable = game;
	longTable.tables[5] = std::string(1023, ' ');
	EXPECT_EQ(ParseConfig(bundle::CatalogueConfig({longTable}), "GB", games), ConfigStatus::BadData);
	longTable.tables[5] = std::string(1022, ' ');
	EXPECT_EQ(ParseConfig(bundle::CatalogueConfig({longTable}), "GB", games), ConfigStatus::Ok);
	std::string negativeUrl = good;
	negativeUrl[good.size() - 2] = '\x80';
	EXPECT_EQ(ParseConfig(negativeUrl, "GB", games), ConfigStatus::BadData);
	EXPECT_TRUE(games.empty());
}

TEST(CatalogueFiles, IgpDataAndPackIndex)
{
	IgpData data;
	ASSERT_TRUE(ParseIgpData(bundle::CatalogueIgpData("MWCK", "v1.4.0", {"en", "fr", "ja"}), data));
	EXPECT_EQ(data.game, "MWCK");
	EXPECT_EQ(data.version, "v1.4.0");
	EXPECT_EQ(data.languages, (std::vector<std::string>{"en", "fr", "ja"}));
	std::string cut = bundle::CatalogueIgpData("MWCK", "v1.4.0", {"en", "fr"});
	cut.pop_back();
	EXPECT_FALSE(ParseIgpData(cut, data));

	std::vector<PackEntry> entries;
	std::string pack = bundle::CataloguePack({{"ABCD_en_GB.IGP", "one"}, {"ABCD_en.IGP", "two"}});
	ASSERT_TRUE(ParsePackIndex(pack, entries));
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(pack.substr(entries[1].offset, 3), "two");
	EXPECT_EQ(PackIndexForFile(entries, "ABCD_en.IGP"), 1);
	EXPECT_EQ(PackIndexForFile(entries, "abcd_en.IGP"), -1);
	std::string huge = pack;
	huge[3] = 0x7f; // a count far beyond the data
	EXPECT_FALSE(ParsePackIndex(huge, entries));
}

// The host game's record is found for its language and country, for its language, and, where
// the pack has none in the player's language, in another language: the review form's game picker
// then still names the host game.
TEST(CatalogueFiles, TheHostGamesRecordIsFoundInAnyLanguageThePackHasIt)
{
	std::vector<PackEntry> entries;
	ASSERT_TRUE(ParsePackIndex(bundle::CataloguePack({{"ABCD_fr.IGP", "a"}, {"MWCK_de.IGP", "b"}, {"MWCKX_fr.IGP", "c"},
								   {"MWCK_fr.IGP", "d"}, {"MWCK_fr_CA.IGP", "e"}}),
		entries));
	const struct
	{
		const char* language;
		const char* country;
		int entry;
	} cases[] = {
		{"fr", "CA", 4}, // language and country
		{"fr", "FR", 3}, // language
		{"it", "IT", 1}, // another language's record, not another game's
		{"ja", "JP", 1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(PackIndexForHostGame(entries, "MWCK", c.language, c.country), c.entry) << c.language << "_" << c.country;
	EXPECT_EQ(PackIndexForHostGame(entries, "ZZZZ", "fr", "FR"), -1) << "no record of the host game at all";
	EXPECT_EQ(PackIndexForHostGame(entries, "MWC", "it", "IT"), -1) << "a longer code is another game";
}

TEST(CatalogueFiles, GameRecordsFollowImageReferences)
{
	std::string splash = bundle::CataloguePicture(16, 24, 0xFFFFFFFF);
	// Record: splash, icon referring back to the splash's flag byte (position 0), texts, then
	// screenshots, the second referring to the splash too.
	std::string record = bundle::CatalogueImageRecord(splash) + bundle::CatalogueImageReference(0) +
		bundle::CatalogueTextRecord("Näme") + bundle::CatalogueTextRecord("2nd") + bundle::CatalogueTextRecord("desc") +
		bundle::CatalogueImageRecord("s0") + bundle::CatalogueImageReference(0) + bundle::CatalogueImageRecord("s2");
	GameRecordData data;
	ASSERT_TRUE(ParseGameRecord(record, 0, RecordSplash | RecordIconAndTexts | RecordScreenshots, data));
	EXPECT_EQ(data.icon, splash);
	EXPECT_EQ(data.name, "Näme");
	EXPECT_EQ(data.description, "desc");
	EXPECT_EQ(data.screenshots[0], "s0");
	EXPECT_EQ(data.screenshots[1], splash);
	EXPECT_EQ(data.screenshots[2], "s2");

	// A reference to another reference, outside the file, a length past the end: refused.
	std::string chain = bundle::CatalogueImageReference(5) + bundle::CatalogueImageReference(0);
	ByteReader chained(chain, 5);
	std::string bytes;
	EXPECT_FALSE(ReadImageRecord(chained, bytes));
	std::string outside = bundle::CatalogueImageReference(1000);
	ByteReader outsideReader(outside);
	EXPECT_FALSE(ReadImageRecord(outsideReader, bytes));
	std::string cut = record.substr(0, record.size() - 1);
	EXPECT_FALSE(ParseGameRecord(cut, 0, RecordScreenshots, data));
	EXPECT_FALSE(ParseGameRecord(record, record.size() + 1, RecordSplash, data));
}

TEST(CatalogueFiles, WindowKeepsTheLanguagePair)
{
	std::vector<std::string> images;
	for (int i = 0; i < 27 + 6; ++i)
		images.push_back("image" + std::to_string(i));
	std::vector<std::string> read;
	std::string language[2];
	ASSERT_TRUE(ParseWindow(bundle::CatalogueWindow(images), 3, 1, read, language));
	EXPECT_EQ(read[WindowBackdrop], "image11");
	EXPECT_EQ(language[0], "image29");
	EXPECT_EQ(language[1], "image30");
	images.pop_back();
	EXPECT_FALSE(ParseWindow(bundle::CatalogueWindow(images), 3, 1, read, language));
}

TEST(CatalogueFiles, DemoDataIsUnpackedOnceAndOnlyUnderSafeNames)
{
	CatalogueFolderFixture folders;
	std::vector<std::pair<std::string, std::string>> entry;
	entry.emplace_back("DEMO_icon.png", "icon");
	entry.emplace_back("../escape.txt", "bad");
	for (int i = 0; i < 11; ++i)
		entry.emplace_back("DEMO_gametitle_" + std::to_string(i) + ".txt", "title");
	folders.PutBundle("demodata", bundle::CatalogueDemoData({entry}));
	ASSERT_TRUE(UnpackDemoFiles());
	EXPECT_EQ(folders.Document("DEMO_icon.png"), "icon");
	EXPECT_EQ(folders.Document("first_run"), "peace");
	EXPECT_FALSE(mwtest::FileExists(folders.documents.path() + "/../escape.txt"));

	// With "first_run" present the data is not read again.
	folders.PutDocument("DEMO_icon.png", "kept");
	ASSERT_TRUE(UnpackDemoFiles());
	EXPECT_EQ(folders.Document("DEMO_icon.png"), "kept");

	std::vector<DemoFile> files;
	std::string cut = bundle::CatalogueDemoData({entry});
	cut.resize(cut.size() - 3);
	EXPECT_FALSE(ParseDemoData(cut, files));
}

// A link planted at a download's temporary name between two writes is never followed: its
// target outside the folder stays as it was and the file written is one of its own.
TEST(CatalogueFiles, ALinkAtTheTemporaryNameIsNeverFollowed)
{
	CatalogueFolderFixture folders;
	mwtest::TempDir outside;
	const std::string victim = outside.file("notes.txt");
	mwtest::WriteFile(victim, "the player's own");
	ASSERT_TRUE(WriteDocumentsFile("GAME.IGP", "first"));
	ASSERT_EQ(symlink(victim.c_str(), folders.documents.file("GAME.IGP.part").c_str()), 0);
	ASSERT_TRUE(WriteDocumentsFile("GAME.IGP", "second"));
	EXPECT_EQ(mwtest::ReadFile(victim), "the player's own");
	EXPECT_EQ(folders.Document("GAME.IGP"), "second");
	struct stat info;
	ASSERT_EQ(lstat(folders.documents.file("GAME.IGP").c_str(), &info), 0);
	EXPECT_TRUE(S_ISREG(info.st_mode));
	EXPECT_NE(lstat(folders.documents.file("GAME.IGP.part").c_str(), &info), 0);
}

// The documents folder may be one the player also uses: the catalogue's start leaves every name
// in it alone, those shaped like a download's temporary file included. What a kill left of a
// download goes when the same file is written again, a link among it removed without touching its
// target; other names stay.
TEST(CatalogueFiles, DownloadsCutOffByAKillGoWhenTheirFileIsWrittenAgain)
{
	CatalogueFolderFixture folders;
	mwtest::TempDir outside;
	const std::string victim = outside.file("notes.txt");
	mwtest::WriteFile(victim, "the player's own");
	folders.PutDocument("GAME.IGP.part.Ab3dE9", "cut");
	ASSERT_EQ(symlink(victim.c_str(), folders.documents.file("DEMO_icon.png.part.zz09QQ").c_str()), 0);
	folders.PutDocument("GAME.IGP.part.notes", "not a download's");
	folders.PutDocument("GAME.IGP", "whole");
	const std::vector<std::string> others = {"holiday.jpg.part.backup", "letter.odt.part.Xq3Zk1", "thesis.tmp.backup"};
	for (const std::string& name : others)
		folders.PutDocument(name, "the player's own");
	ASSERT_TRUE(ConfigureCatalogue(folders.bundle.path(), folders.documents.path(), ""));
	for (const std::string& name : others)
		EXPECT_EQ(folders.Document(name), "the player's own") << "at start: " << name;

	ASSERT_TRUE(WriteDocumentsFile("GAME.IGP", "new"));
	ASSERT_TRUE(WriteDocumentsFile("DEMO_icon.png", "icon"));
	EXPECT_EQ(mwtest::NamesHolding(folders.documents.path(), "GAME"),
		(std::vector<std::string>{"GAME.IGP", "GAME.IGP.part.notes"}));
	EXPECT_FALSE(mwtest::FileExists(folders.documents.file("DEMO_icon.png.part.zz09QQ")));
	for (const std::string& name : others)
		EXPECT_EQ(folders.Document(name), "the player's own") << name;
	EXPECT_EQ(mwtest::ReadFile(victim), "the player's own");
}

// The save folder is the game's and the player's as well as the catalogue's: at start the
// catalogue settles only the second names of the files it writes. A game.sav or option.sav second
// name of the catalogue's shape is neither put in the save's place nor removed beside it, while
// the catalogue's own is (the newest taking the name back, said). A configuration that names the
// game's save as a game record neither fetches, reads, nor removes it.
TEST(CatalogueFiles, TheCatalogueSettlesAndWritesOnlyItsOwnFiles)
{
	for (bool saveThere : {false, true})
	{
		SCOPED_TRACE(saveThere ? "beside game.sav" : "without game.sav");
		CatalogueFolderFixture folders;
		if (saveThere)
			folders.PutDocument("game.sav", "the progress");
		folders.PutDocument("game.sav.part.kept.abc123", "not the catalogue's");
		folders.PutDocument("option.sav.part.kept.xyz789", "not the catalogue's");
		folders.PutDocument("WAVE.IGP.part.kept.Ab12Cd", "the record before");
		const std::vector<std::string> said = SettleDocuments();
		EXPECT_EQ(folders.Document("WAVE.IGP"), "the record before");
		EXPECT_FALSE(folders.HasDocument("WAVE.IGP.part.kept.Ab12Cd"));
		EXPECT_EQ(folders.Document("game.sav.part.kept.abc123"), "not the catalogue's");
		EXPECT_EQ(folders.Document("option.sav.part.kept.xyz789"), "not the catalogue's");
		EXPECT_EQ(folders.HasDocument("game.sav"), saveThere);
		EXPECT_FALSE(folders.HasDocument("option.sav"));
		ASSERT_EQ(said.size(), 1u);
		EXPECT_NE(said[0].find("WAVE.IGP"), std::string::npos) << said[0];

		for (const char* name : {"game.sav", "option.sav", "profile.key", "notes.txt"})
		{
			EXPECT_FALSE(IsCatalogueFileName(name)) << name;
			EXPECT_FALSE(WriteDocumentsFile(name, "the catalogue's")) << name;
			EXPECT_FALSE(RemoveDocumentsFile(name)) << name;
		}
		EXPECT_EQ(folders.HasDocument("game.sav"), saveThere);
		if (saveThere)
		{
			EXPECT_EQ(folders.Document("game.sav"), "the progress");
			Game game;
			game.m_fileName = "game.sav";
			game.m_md5 = Md5Hex("a record");
			game.m_url = "http://127.0.0.1/game.sav";
			game.CheckForStatus({}, "en", "GB");
			EXPECT_FALSE(game.m_available);
			EXPECT_EQ(folders.Document("game.sav"), "the progress");
		}
	}
	for (const char* name : {"dateI", "installid", "first_run", "IGPCFG_en_GB", "IGPCFG_en_GB_old",
			 "priceUpdate_en_GB", "WAVE_en_save", "MOSD_icon.png", "MOSD_gametitle_jp.txt",
			 "MOSD_gamedescription_jp.txt", "WAVE_en_GB.IGP"})
		EXPECT_TRUE(IsCatalogueFileName(name)) << name;
}

TEST(CatalogueStrings, TableOfALanguage)
{
	std::vector<std::vector<std::string>> languages(2);
	for (int i = 0; i < StringCount; ++i)
	{
		languages[0].push_back("en" + std::to_string(i));
		languages[1].push_back("fr" + std::to_string(i));
	}
	languages[1][19] = "D'accord ✓";
	std::string library = bundle::CatalogueStrings(languages);
	StringTable table;
	ASSERT_TRUE(table.Load(library, 1));
	EXPECT_EQ(table.Get(0), "fr0");
	EXPECT_EQ(table.Get(1), "fr1");
	EXPECT_EQ(table.Get(19), "D'accord ✓");
	EXPECT_EQ(table.Get(50), "fr50");
	EXPECT_EQ(table.Get(51), "");
	EXPECT_EQ(table.Get(-1), "");
	EXPECT_FALSE(table.Load(library, 2)); // no such language in the library
	EXPECT_FALSE(table.Load("", 0));
}

TEST(CatalogueStrings, OffsetsUndoOneWrapAndEntriesReadForwardOnly)
{
	// Byte offsets 65,534 then 4 (wrapped): character indices 32,767 then 2 + 32,768.
	std::string block("\x02\x00\xfe\xff\x04\x00", 6);
	std::vector<uint32_t> offsets;
	ASSERT_TRUE(StringTable::ConvertOffsets(block, offsets));
	EXPECT_EQ(offsets, (std::vector<uint32_t>{32767, 32770}));

	ResLib lib;
	ASSERT_TRUE(lib.Open(bundle::CatalogueResLib({"one", "two", "three"})));
	std::string entry;
	ASSERT_TRUE(lib.ReadEntry(2, entry));
	EXPECT_EQ(entry, "three");
	EXPECT_FALSE(lib.ReadEntry(0, entry));
	EXPECT_EQ(lib.GetSize(3), 0u);
	EXPECT_FALSE(lib.Open(std::string("\x00\x00", 2)));
	EXPECT_FALSE(lib.Open(std::string("\x02\x00\x00\x00\x00\x00\x50\x00\x00\x00", 10))); // past the end
}

namespace
{

// A picture of the bundle: its size and how many colours it has (a placeholder square of one
// colour in a frame has two).
struct Drawn
{
	int width = 0, height = 0;
	std::size_t colours = 0;
};

Drawn Look(const std::string& png)
{
	Drawn d;
	std::vector<uint8_t> rgba;
	if (!DecodeImage(png, d.width, d.height, rgba))
		return d;
	std::set<uint32_t> colours;
	for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
		colours.insert(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 | rgba[i + 3]);
	d.colours = colours.size();
	return d;
}

} // namespace

// The light pages show the header 6 points below the screen's top: their background holds the
// header's dark bottom edge above it, so the title bar reaches the top with no strip of the page.
TEST(CatalogueFiles, TheTitleBarReachesTheTopOfTheLightPages)
{
	const std::vector<std::string> images = BundleWindowImages();
	ASSERT_EQ(images.size(), static_cast<std::size_t>(WindowImageCount));
	int width = 0, height = 0, headerWidth = 0, headerHeight = 0;
	std::vector<uint8_t> page, header;
	ASSERT_TRUE(DecodeImage(images[5], width, height, page));
	ASSERT_TRUE(DecodeImage(images[16], headerWidth, headerHeight, header));
	ASSERT_EQ(width, headerWidth);
	auto pixel = [](const std::vector<uint8_t>& rgba, int w, int x, int y) {
		const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
		return uint32_t(rgba[at]) << 24 | uint32_t(rgba[at + 1]) << 16 | uint32_t(rgba[at + 2]) << 8 | rgba[at + 3];
	};
	for (int y = 0; y < 6; ++y)
		for (int x : {0, width / 2, width - 1})
			EXPECT_EQ(pixel(page, width, x, y), pixel(header, width, x, headerHeight - 1)) << x << ", " << y;
	EXPECT_NE(pixel(page, width, width / 2, 6), pixel(header, width, width / 2, headerHeight - 1)) << "the page below";
}

// The bundle's catalogue pictures are drawn for their roles, at the sizes the screens show them:
// no interface picture is a flat square any more, each language has its own pair, and every
// sample game's cover, icon and screenshots are pictures.
TEST(CatalogueFiles, TheBundlesPicturesAreDrawnAtTheirSizes)
{
	const std::string folder = mwtest::BundleDir() + "data/catalogue/";
	std::string window, pack, config;
	ASSERT_TRUE(ReadWholeFile(folder + "window", MaxPackSize, window));
	const struct
	{
		int index, width, height;
		const char* role;
	} pictures[] = {
		{0, 32, 32, "the rows' arrow"}, {1, 103, 51, "buy button"}, {2, 62, 61, "back button"},
		{3, 103, 51, "video button"}, {4, 130, 54, "send button"}, {5, 320, 480, "page background"},
		{6, 30, 30, "best sellers tab"}, {7, 30, 30, "what's new tab"}, {8, 30, 30, "catalogue tab"},
		{9, 30, 30, "review tab"}, {10, 320, 174, "screenshot frame"}, {11, 320, 480, "backdrop"},
		{12, 19, 19, "ticked box"}, {13, 19, 19, "empty box"}, {14, 320, 2, "line"}, {15, 116, 111, "rank star"},
		{16, 320, 43, "header"}, {17, 67, 54, "OK button"}, {18, 291, 224, "review box"}, {19, 30, 30, "for you tab"},
		{20, 30, 30, "full star"}, {21, 30, 30, "half star"}, {22, 30, 30, "empty star"}, {23, 64, 64, "icon holder"},
		{24, 204, 33, "switch"}, {25, 135, 174, "narrow screenshot frame"}, {26, 43, 23, "new mark"},
	};
	std::vector<std::string> images;
	std::string pairs[6][2];
	for (int l = 0; l < 6; ++l)
		ASSERT_TRUE(ParseWindow(window, 6, l, images, pairs[l]));
	ASSERT_EQ(images.size(), std::size(pictures));
	for (const auto& p : pictures)
	{
		const Drawn d = Look(images[p.index]);
		EXPECT_EQ(d.width, p.width) << p.role;
		EXPECT_EQ(d.height, p.height) << p.role;
		EXPECT_GT(d.colours, 2u) << p.role << " is a flat placeholder";
	}
	for (int l = 0; l < 6; ++l)
		for (int k = 0; k < 2; ++k)
		{
			EXPECT_GT(Look(pairs[l][k]).colours, 2u) << "language " << l << ", picture " << k;
			for (int m = 0; m < l; ++m)
				EXPECT_NE(pairs[l][k], pairs[m][k]) << "languages " << m << " and " << l << " share picture " << k;
		}

	ASSERT_TRUE(ReadWholeFile(folder + "textures", MaxPackSize, pack));
	std::vector<PackEntry> entries;
	ASSERT_TRUE(ParsePackIndex(pack, entries));
	for (const bundle::CatalogueGameDef& game : bundle::SampleCatalogueGames())
	{
		const int at = PackIndexForFile(entries, game.code + "_en.IGP");
		ASSERT_GE(at, 0) << game.code;
		GameRecordData record;
		ASSERT_TRUE(ParseGameRecord(pack, entries[at].offset, RecordSplash | RecordIconAndTexts | RecordScreenshots,
			record));
		const struct
		{
			const std::string& png;
			int width, height;
		} shown[] = {{record.splash, 161, 255}, {record.icon, 57, 57}, {record.screenshots[0], 160, 240},
			{record.screenshots[1], 240, 160}, {record.screenshots[2], 160, 240}};
		for (const auto& s : shown)
		{
			const Drawn d = Look(s.png);
			EXPECT_EQ(d.width, s.width) << game.code;
			EXPECT_EQ(d.height, s.height) << game.code;
			EXPECT_GT(d.colours, 2u) << game.code << " has a flat " << s.width << " x " << s.height << " picture";
		}
	}
}
