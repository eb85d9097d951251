// Game records: the lists the tabs show, the status check against record files and the pack,
// and loading a record's resources.

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "CatalogueGame.h"
#include "CatalogueMd5.h"

#include <memory>

using namespace igp;

namespace
{

// Holds the games of one list test. They sit behind unique_ptr, so the raw pointers in `all` stay
// valid when `owned` grows, and `all` keeps the order in which they were added.
struct Games
{
	std::vector<std::unique_ptr<Game>> owned;
	std::vector<Game*> all;

	// Clears all four slots before setting the one asked for, so the game is listed there and
	// nowhere else until the test sets more priorities.
	Game* Add(const std::string& name, int slot, int priority)
	{
		owned.emplace_back(new Game);
		Game* game = owned.back().get();
		game->m_name = name;
		game->m_code = name;
		game->m_available = true;
		for (int s = 0; s < 4; ++s)
			game->SetPriority(0, s);
		game->SetPriority(priority, slot);
		all.push_back(game);
		return game;
	}
};

std::vector<int> Priorities(const std::vector<Game*>& list, int slot)
{
	std::vector<int> out;
	for (Game* game : list)
		out.push_back(game->GetPriority(slot));
	return out;
}

} // namespace

TEST(CatalogueLists, CentredAndRankedOrder)
{
	Games games;
	int priorities[5] = {3, 1, 2, 5, 4};
	for (int i = 0; i < 5; ++i)
	{
		Game* game = games.Add(std::string(1, static_cast<char>('a' + i)), SlotWhatsNew, priorities[i]);
		game->SetPriority(priorities[i], SlotBestSellers);
	}
	std::vector<Game*> list;
	// The centred list puts priority 1 in the middle and the others alternately before and after
	// it: 2 goes left, 3 right, 4 left, 5 right. The 2 returned is the index of the priority 1
	// game.
	EXPECT_EQ(MakeListOfGamesAccordingToPrio(games.all, list, SlotWhatsNew, true, 0), 2);
	EXPECT_EQ(Priorities(list, SlotWhatsNew), (std::vector<int>{4, 2, 1, 3, 5}));
	EXPECT_EQ(MakeListOfGamesAccordingToPrio(games.all, list, SlotBestSellers, false, 1), 0);
	EXPECT_EQ(Priorities(list, SlotBestSellers), (std::vector<int>{1, 2, 3, 4, 5}));
	// The list still holds five games from the call before, so the builder must empty it even when
	// no game has a priority in the slot.
	EXPECT_EQ(MakeListOfGamesAccordingToPrio(games.all, list, SlotForYou, true, 2), 0);
	EXPECT_TRUE(list.empty());
}

TEST(CatalogueLists, EqualPrioritiesKeepSourceOrderAndUnlistedGamesStayOut)
{
	Games games;
	Game* late = games.Add("b", SlotCatalogue, 1);
	Game* early = games.Add("a", SlotCatalogue, 1);
	games.Add("none", SlotCatalogue, 0);
	games.Add("minus", SlotCatalogue, -3);
	Game* gone = games.Add("gone", SlotCatalogue, 1);
	gone->m_available = false; // an unavailable game has no priority anywhere
	// Sorting a copy leaves games.all as added, b then a, so the two calls below differ only in
	// their source order.
	std::vector<Game*> sorted = games.all;
	SortByName(sorted);
	EXPECT_EQ(sorted[0]->m_name, "a");
	EXPECT_EQ(sorted[1]->m_name, "b");
	std::vector<Game*> list;
	MakeListOfGamesAccordingToPrio(sorted, list, SlotCatalogue, false, -1);
	EXPECT_EQ(list, (std::vector<Game*>{early, late}));
	MakeListOfGamesAccordingToPrio(games.all, list, SlotCatalogue, false, -1);
	EXPECT_EQ(list, (std::vector<Game*>{late, early}));
}

TEST(CatalogueGames, DemoCodeOfFourXMeansNoDemo)
{
	Game game;
	EXPECT_FALSE(game.hasDemo());
	game.m_demoCode = "ABDM";
	EXPECT_TRUE(game.hasDemo());
	// Only the last letter differs from four X, so a comparison that stopped after three would
	// fail here.
	game.m_demoCode = "XXXY";
	EXPECT_TRUE(game.hasDemo());
	EXPECT_FALSE(game.hasDemoAndFiles());
}

TEST(CatalogueGames, StatusCheckLooksForTheRegionRecordFirst)
{
	std::vector<PackEntry> pack;
	ASSERT_TRUE(ParsePackIndex(bundle::CataloguePack({{"ABCD_en.IGP", "x"}, {"ABCD_en_GB.IGP", "y"},
		{"EFGH_en.IGP", "z"}}), pack));
	Game regional, plain, missing;
	regional.m_code = "ABCD";
	plain.m_code = "EFGH";
	missing.m_code = "IJKL";
	regional.CheckForStatus(pack, "en", "GB");
	plain.CheckForStatus(pack, "en", "GB");
	missing.CheckForStatus(pack, "en", "GB");
	EXPECT_TRUE(regional.m_available);
	// Entry 0, ABCD_en.IGP, would match too; index 1 shows that the name with the region wins over
	// the one with the language alone.
	EXPECT_EQ(regional.m_packIndex, 1);
	EXPECT_EQ(regional.m_fileName, "ABCD_en_GB.IGP");
	EXPECT_TRUE(plain.m_available);
	EXPECT_EQ(plain.m_fileName, "EFGH_en.IGP");
	EXPECT_FALSE(missing.m_available);
	EXPECT_EQ(missing.GetPriority(0), 0);
}

TEST(CatalogueGames, DownloadedRecordFailingItsCheckIsDropped)
{
	CatalogueFolderFixture folders;
	std::string record = RecordNamed("Fresh");
	folders.PutDocument("GOOD.IGP", record);
	folders.PutDocument("BAD.IGP", record + "tampered");
	folders.PutBundle("OLD.IGP", record + "older");
	std::vector<PackEntry> pack;
	Game good, bad, bundled;
	good.m_fileName = "GOOD.IGP";
	bad.m_fileName = "BAD.IGP";
	bundled.m_fileName = "OLD.IGP";
	good.m_md5 = bad.m_md5 = bundled.m_md5 = Md5Hex(record);
	good.CheckForStatus(pack, "en", "GB");
	bad.CheckForStatus(pack, "en", "GB");
	bundled.CheckForStatus(pack, "en", "GB");
	EXPECT_TRUE(good.m_available);
	EXPECT_FALSE(bad.m_available);
	// A failed check also deletes the downloaded file, while the bundled record, whose digest
	// differs as well, stays available.
	EXPECT_FALSE(folders.HasDocument("BAD.IGP"));
	EXPECT_TRUE(bundled.m_available); // the application's own file cannot be replaced
	// The digests expected above come from Md5Hex itself, so a wrong but consistent hash would
	// pass there; these well-known values pin the algorithm and the upper-case form.
	EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
	EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
}

TEST(CatalogueGames, ResourcesAndScreenshotsComeFromThePack)
{
	CatalogueFolderFixture folders;
	std::string packData = bundle::CataloguePack({{"ABCD_en.IGP", RecordNamed("Alpha")}, {"EFGH_en.IGP", RecordNamed("Echo")}});
	std::vector<PackEntry> pack;
	ASSERT_TRUE(ParsePackIndex(packData, pack));
	Game featured, listed;
	featured.m_code = "EFGH";
	listed.m_code = "ABCD";
	for (int s = 0; s < 4; ++s)
	{
		// One game has a priority in slot 2 alone, the other in slot 0 alone. This is set before
		// LoadRes because it decides whether a splash is loaded.
		featured.SetPriority(s == 2 ? 1 : 0, s);
		listed.SetPriority(s == 0 ? 1 : 0, s);
	}
	for (Game* game : {&featured, &listed})
	{
		// LoadRes is given the pack's bytes but not its parsed index, so the status check, which
		// stores the entry found in the game, goes first.
		game->CheckForStatus(pack, "en", "GB");
		ASSERT_TRUE(game->LoadRes(packData, "en", false));
	}
	EXPECT_EQ(featured.m_name, "Echo");
	EXPECT_EQ(featured.m_description, "Echo description");
	ASSERT_TRUE(featured.m_splash);
	EXPECT_EQ(featured.m_splash->Width(), 16);
	EXPECT_EQ(featured.m_demoState, DemoNoFiles);
	EXPECT_FALSE(listed.m_splash); // no featured priority: no splash
	EXPECT_EQ(listed.m_name, "Alpha");

	// A game one featured tab shows, whichever it is ("WN", "BS" or "For You" alone), has its cover
	// picture.
	for (int slot = 1; slot < 4; ++slot)
	{
		// A new game for each slot, so a splash loaded in an earlier round cannot satisfy this
		// one.
		Game only;
		only.m_code = "EFGH";
		for (int s = 0; s < 4; ++s)
			only.SetPriority(s == slot ? 1 : 0, s);
		only.CheckForStatus(pack, "en", "GB");
		ASSERT_TRUE(only.LoadRes(packData, "en", false)) << slot;
		ASSERT_TRUE(only.m_splash) << "featured in slot " << slot << " alone";
		EXPECT_EQ(only.m_splash->Width(), 16) << slot;
	}

	ASSERT_TRUE(featured.LoadScreenshots(packData));
	EXPECT_FALSE(featured.IsLandscape(0));
	EXPECT_TRUE(featured.IsLandscape(1));
	featured.ReleaseScreenshots();
	EXPECT_FALSE(featured.ScreenshotsLoaded());
	// Asking after the release is allowed and gives an empty string.
	EXPECT_EQ(featured.Screenshot(0), "");
}
