// The trophies screen against the stand-in player-services server: the fetch chain of icons and
// lists with its failures, bad icon payloads and the icon files kept for later visits; then the
// cover flow's drags, the grid's scrolling and taps, and the trophy detail, as drawn.

#include "CGLImage.h"
#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CommunityTestUtil.h"
#include "FrameSprites.h"
#include "PlayerServicesStandIn.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateTrophy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using standin::PlayerServicesStandIn;

namespace
{

// A root whose shared sprites draw frame f of sprite s as the module at (f, s), without fonts.
class FrameRoot : public communitytest::FrameSpriteRoot
{
public:
	using FrameSpriteRoot::FrameSpriteRoot;
	CTSLiveFont* GetFont(int) override { return nullptr; }
};

// The same with the client's own fonts, so the texts are measured and drawn as in the game.
class FontFrameRoot : public communitytest::FrameSpriteRoot
{
public:
	using FrameSpriteRoot::FrameSpriteRoot;
	CTSLiveFont* GetFont(int i) override { return fonts.Get(i); }
	communitytest::ClientFonts fonts;
};

// Records which picture each region comes from as well.
class IconGraphics : public communitytest::NullGraphics
{
public:
	void DrawRegion(CTSLiveImage* image, int srcX, int srcY, int w, int h, int t, int x, int y, unsigned a) override
	{
		NullGraphics::DrawRegion(image, srcX, srcY, w, h, t, x, y, a);
		images.push_back(image);
	}
	std::vector<CTSLiveImage*> images;
};

std::string Png(int side, unsigned char red)
{
	const std::string png = standin::PlainPng(side, red, 20, 30);
	EXPECT_FALSE(png.empty());
	return png;
}

// Trophy record i of the games' list: id 501 + i, worth 10 (i + 1).
std::string Record(int i)
{
	return std::to_string(501 + i) + "^Trophy " + std::to_string(i) + "^Do thing " + std::to_string(i) + "^" +
		std::to_string(10 * (i + 1)) + "^x";
}

std::string Records(int count)
{
	std::string out;
	for (int i = 0; i < count; ++i)
		out += (i ? "|" : "") + Record(i);
	return out;
}

TEST(GameIconPayload, DecodedOnlyInItsFourFieldLayout)
{
	struct Case
	{
		std::string payload;
		bool ok;
		std::string bytes;
	} cases[] = {
		{"d|SGk=|t|ab", true, "Hi"},
		{"d|SGk=|t|", true, "Hi"},
		{"", false, ""},
		{"d|", false, ""}, // short: the length formula would go negative
		{"d|x", false, ""},
		{"d|SGk=|t", false, ""},     // three fields
		{"dd|SGk=|t|ab", false, ""}, // a longer first field moves the picture
		{"d|SGk=|tt|ab", false, ""}, // so does a longer third one
		{"d|SGk=|t|ab|5", false, ""},
		{"d|S!k=|t|ab", false, ""}, // no Base64
		{"d||t|ab", false, ""},
		{"d|====|t|ab", false, ""}, // Base64 of nothing
	};
	for (const Case& c : cases)
	{
		std::vector<unsigned char> out;
		EXPECT_EQ(DecodeGameIconPayload(c.payload.c_str(), static_cast<int>(c.payload.size()), out), c.ok) << c.payload;
		EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.payload;
	}
	std::vector<unsigned char> out;
	EXPECT_FALSE(DecodeGameIconPayload(nullptr, 4, out));
}

TEST(GameIconPayload, IconFileNamesStayWithinNineteenCharacters)
{
	EXPECT_EQ(GameIconFileName(7), "Game-7.png");
	EXPECT_EQ(GameIconFileName(2147483647), "Game-2147483647.png");
	EXPECT_EQ(GameIconFileName(-2147483647 - 1), ""); // one character too long: never kept
	EXPECT_EQ(TrophyIconFileName(12345678), "Trophy-12345678.png");
	EXPECT_EQ(TrophyIconFileName(123456789), "");
	EXPECT_FALSE(IconFromLocalFile(""));
}

class TrophyScreenTest : public communitytest::ClientFolders
{
protected:
	static constexpr const char* kName = "Collector";
	static constexpr const char* kNewcomer = "Newcomer";

	void SetUp() override
	{
		ClientFolders::SetUp();
		server.AddAccount(kName, "pw");
		server.AddAccount(kNewcomer, "pw");
		std::ofstream(dir.file("oconf.bar")) << server.ConfigText();
		TSLiveState::s_makeServices = &TSLivePlayerServices::Make;
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* {
			return new communitytest::PlainScreen(h, TSLiveState::kLogin);
		};
	}
	void TearDown() override
	{
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveState::m_iKeepFailedCount = 0;
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	void Frame() { communitytest::RunFrame(*root); }
	bool RunUntil(const std::function<bool()>& done) { return communitytest::RunFramesUntil(*root, done); }
	bool Idle() const { return !services->User().IsBusy(); }

	// Signs in, fetches the player's game list as the hub does, and opens the screen.
	void SignInAndOpen(const char* name, bool withFonts = false)
	{
		if (withFonts)
			root = std::make_unique<FontFrameRoot>(nullptr, nullptr, nullptr, 0, nullptr, false);
		else
			root = std::make_unique<FrameRoot>(nullptr, nullptr, nullptr, 0, nullptr, false);
		auto g = std::make_unique<IconGraphics>();
		graphics = g.get();
		root->UseGraphics(std::move(g));
		Frame();
		services = TSLivePlayerServices::Get();
		ASSERT_TRUE(services);
		services->Login().SendLogin(name, "pw", 0, 0, false, "test", "EN");
		ASSERT_TRUE(RunUntil([&] { return services->Login().IsSignedIn(); }));
		services->ShareSession();
		services->User().sendGetUserInfo(nullptr);
		services->User().sendGetUserGameList(nullptr, 0, 0);
		ASSERT_TRUE(RunUntil([&] { return *services->User().getUserName() && Idle(); }));
		sent = server.Requests().size();
		screen = new TSLiveStateTrophy(root.get());
		ASSERT_TRUE(root->PushTSLiveState(screen));
	}
	void Close()
	{
		screen->OnMenuItemClicked(0);
		ASSERT_TRUE(RunUntil([&] { return root->GetCurState() && root->GetCurState()->State() == TSLiveState::kLogin; }));
		root.reset();
	}

	// The requests since the screen opened, as "<id>:<asked id>".
	std::vector<std::string> Sent() const
	{
		std::vector<std::string> out;
		const auto all = server.Requests();
		for (std::size_t i = sent; i < all.size(); ++i)
		{
			const auto& f = all[i].fields;
			const char* key = all[i].id == 84 ? "t" : "p";
			out.push_back(std::to_string(all[i].id) + (f.count(key) ? ":" + f.at(key) : ""));
		}
		return out;
	}

	void Touch(int kind, int x, int y)
	{
		_event e;
		e.kind = kind;
		e.x = x;
		e.y = y;
		screen->HandleEvent(e);
	}
	// A press at (x, y), moves to (x + dx, y + dy) in steps, and a release there.
	void Drag(int x, int y, int dx, int dy)
	{
		Touch(CTSLiveTouchpad::kPress, x, y);
		for (int k = 1; k <= 4; ++k)
			Touch(CTSLiveTouchpad::kMove, x + dx * k / 4, y + dy * k / 4);
		Touch(CTSLiveTouchpad::kRelease, x + dx, y + dy);
	}
	// How often the last paint drew frame f of sprite s.
	int Painted(int s, int f) const
	{
		int n = 0;
		for (const auto& d : graphics->drawn)
			n += d.srcY == s && d.srcX == f;
		return n;
	}
	bool PaintedAt(int s, int f, int x, int y) const
	{
		for (const auto& d : graphics->drawn)
		{
			if (d.srcY == s && d.srcX == f && d.x == x && d.y == y)
				return true;
		}
		return false;
	}
	int IconsPainted(const CGLImage* icon) const
	{
		int n = 0;
		for (CTSLiveImage* image : graphics->images)
			n += icon && image == icon;
		return n;
	}
	void Repaint()
	{
		graphics->drawn.clear();
		graphics->images.clear();
		screen->Paint();
	}

	PlayerServicesStandIn server;
	std::unique_ptr<CTSLive> root;
	TSLivePlayerServices* services = nullptr;
	IconGraphics* graphics = nullptr;
	TSLiveStateTrophy* screen = nullptr;
	std::size_t sent = 0;
};

TEST_F(TrophyScreenTest, FetchChainIconsFailuresAndLaterVisits)
{
	const std::string icon7 = Png(57, 200), icon8 = Png(57, 100);
	server.SetGameTrophies(Records(3));
	server.SetPlayerGames(kName, "7^Marrowick^40|8^Marrowick Duel^20");
	server.SetPlayerTrophies(kName, 7, Record(0) + "|" + Record(2));
	server.SetPlayerTrophies(kName, 8, Record(1));
	server.SetGameIconReply(7, PlayerServicesStandIn::GameIconReply(icon7));
	server.SetGameIconReply(8, PlayerServicesStandIn::GameIconReply(icon8));
	for (int id : {501, 502, 503})
		server.SetTrophyIcon(id, Png(48, static_cast<std::uint8_t>(id)));
	const std::vector<std::string> everything = {"90:7", "90:8", "87:7", "87:8", "86:7", "86:8", "84:501", "84:503",
		"84:502"};
	const std::vector<std::string> listsOnly = {"87:7", "87:8", "86:7", "86:8"};

	struct Case
	{
		const char* what;
		std::map<int, std::string> body; // replies given as they stand
		std::map<int, int> failWith;
		bool clearCache;
		std::vector<std::string> requests;
		bool gameIcons, trophyIcons; // loaded and saved
	} cases[] = {
		{"first visit", {}, {}, true, everything, true, true},
		{"a later visit reads the saved icons", {}, {}, false, listsOnly, true, true},
		{"icon failures are skipped once each", {}, {{90, 1000}, {84, 1000}}, true, everything, false, false},
		// The icon's length would come out negative from this layout: no icon, the chain goes on.
		{"short game icon payload", {{90, "f|90|r|s|d|"}}, {}, true, everything, false, true},
		{"game icon payload with more fields", {{90, "f|90|r|s|d|QUJD|t|x|y"}}, {}, true, everything, false, true},
		{"game icon that is no picture", {{90, "f|90|r|s|d|QUJD|t|x"}}, {}, true, everything, false, true},
		{"trophy icon that is not Base64", {{84, "f|84|r|s|*bad*"}}, {}, true, everything, true, false},
		{"player's list fails: the chain ends", {}, {{87, 1000}}, true, {"90:7", "90:8", "87:7"}, true, false},
		{"full list fails: the chain ends", {}, {{86, 1000}}, true, {"90:7", "90:8", "87:7", "87:8", "86:7"}, true,
			false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		if (c.clearCache)
		{
			for (const char* f : {"game-7.png", "game-8.png", "trophy-501.png", "trophy-502.png", "trophy-503.png"})
				std::remove(dir.file(f).c_str());
		}
		PlayerServicesStandIn::Knobs knobs;
		for (const auto& b : c.body)
			knobs.bodyFor[b.first] = b.second;
		knobs.failWith = c.failWith;
		server.SetKnobs(knobs);
		SignInAndOpen(kName);
		if (HasFatalFailure())
			return;
		ASSERT_EQ(screen->GetGameCount(), 2);
		EXPECT_EQ(screen->GetGame(1).name, "Marrowick Duel");
		EXPECT_EQ(screen->GetGame(0).score, 40);
		ASSERT_TRUE(RunUntil([&] { return screen->IsChainEnded() && Idle(); }));
		// Nothing is asked again, however many frames follow.
		for (int i = 0; i < 30; ++i)
			Frame();
		EXPECT_EQ(Sent(), c.requests);

		for (int game = 0; game < 2; ++game)
		{
			EXPECT_EQ(screen->GetGame(game).icon != nullptr, c.gameIcons) << game;
			EXPECT_EQ(std::ifstream(dir.file(game ? "game-8.png" : "game-7.png")).good(), c.gameIcons) << game;
		}
		if (c.failWith.count(87) == 0 && c.failWith.count(86) == 0)
		{
			ASSERT_EQ(screen->GetGame(0).trophies.size(), 2u);
			EXPECT_EQ(screen->GetGame(0).trophies[1].id, 503);
			ASSERT_EQ(screen->GetFullList(1).trophies.size(), 3u);
			EXPECT_EQ(screen->GetGame(0).trophies[0].icon != nullptr, c.trophyIcons);
			EXPECT_EQ(std::ifstream(dir.file("trophy-502.png")).good(), c.trophyIcons);
		}
		if (c.gameIcons)
		{
			std::ifstream saved(dir.file("game-7.png"), std::ios::binary);
			EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), icon7);
		}
		Close();
		if (HasFatalFailure())
			return;
	}

	// A player without games: nothing is asked, no cover is drawn, touches change nothing, and
	// Back still closes the screen.
	server.SetKnobs({});
	SignInAndOpen(kNewcomer);
	if (HasFatalFailure())
		return;
	EXPECT_EQ(screen->GetGameCount(), 0);
	Drag(200, 150, -200, 0);
	Drag(200, 150, 0, 100);
	Touch(CTSLiveTouchpad::kPress, 200, 150);
	Touch(CTSLiveTouchpad::kRelease, 200, 150);
	for (int i = 0; i < 30; ++i)
		Frame();
	EXPECT_TRUE(Sent().empty());
	EXPECT_EQ(screen->GetCoverPosition(), 0);
	EXPECT_EQ(screen->GetSubState(), TSLiveStateTrophy::kView);
	Repaint();
	EXPECT_EQ(Painted(1, 7), 0);
	Close();
}

TEST_F(TrophyScreenTest, CoverFlowGridAndDetailAsTouchedAndDrawn)
{
	// Five games sharing a list of twelve trophies (four lines: the grid scrolls); the player holds
	// 501 and 505 in the first game, whose icons arrive.
	server.SetGameTrophies(Records(12));
	std::string games;
	for (int id = 1; id <= 5; ++id)
	{
		games += (id > 1 ? "|" : "") + std::to_string(id) + "^Game " + std::to_string(id) + "^" + (id == 1 ? "60" : "0");
		server.SetGameIconReply(id, PlayerServicesStandIn::GameIconReply(Png(57, static_cast<std::uint8_t>(id))));
	}
	server.SetPlayerGames(kName, games);
	server.SetPlayerTrophies(kName, 1, Record(0) + "|" + Record(4));
	server.SetTrophyIcon(501, Png(48, 1));
	SignInAndOpen(kName);
	if (HasFatalFailure())
		return;
	ASSERT_TRUE(RunUntil([&] { return screen->IsChainEnded() && Idle(); }));
	ASSERT_EQ(screen->GetGameCount(), 5);

	// Horizontal drags: under 60 pixels the flow springs back, 60 to 179 turns one cover, 180 two;
	// the committed position never passes the first or the last game (slots -2 .. 2 of five).
	struct Turn
	{
		int dx, position, centre;
	} turns[] = {
		{-59, 0, 0}, {-60, -120, 1}, {-179, -240, 3}, {-180, -240, 3}, // clamped at slot -2
		{500, 240, 4}, {-240, 0, 0}, {59, 0, 0}, {60, 120, 2}, {179, 240, 4}, {-480, -240, 3}, {240, 0, 0},
	};
	for (const Turn& t : turns)
	{
		SCOPED_TRACE(t.dx);
		Drag(t.dx > 0 ? 40 : 440, 50, t.dx, 0);
		EXPECT_EQ(screen->GetCoverPosition(), t.position);
		EXPECT_EQ(screen->GetCentreGame(), t.centre);
		EXPECT_EQ(screen->GetDragDistance(), 0);
	}

	// All seven slots are drawn while the flow is in the middle: five covers for five games, each
	// with its grid and scroll bar once every icon pass is over.
	Repaint();
	EXPECT_EQ(Painted(1, 7), 5);
	EXPECT_EQ(Painted(1, 68), 5);
	// The outer covers first, the centre one last, on top: slots -2, 2, -1, 1, 0 (games 3, 4, 1, 2
	// and 0) at x = -126 + 37.8 x slot, truncated.
	std::vector<int> coverXs;
	for (const auto& d : graphics->drawn)
	{
		if (d.srcY == 1 && d.srcX == 7)
			coverXs.push_back(d.x);
	}
	EXPECT_EQ(coverXs, (std::vector<int>{-201, -50, -163, -88, -126}));
	// The centre game's grid: its two held trophies with their icons (505's icon never came: the
	// loading animation), the ten others locked; the scroll bar for more than nine.
	const CGLImage* held = screen->GetGame(0).trophies[0].icon.get();
	ASSERT_TRUE(held);
	EXPECT_EQ(IconsPainted(held), 1);
	EXPECT_EQ(IconsPainted(screen->GetGame(0).icon.get()), 1);
	EXPECT_GE(Painted(1, 223), 10);

	// A vertical drag over the grid scrolls it, within 180 - 60 x 4 .. 0.
	Drag(240, 200, 0, -40);
	EXPECT_EQ(screen->GetTrophyOffset(0), -40);
	Drag(240, 250, 0, -150);
	EXPECT_EQ(screen->GetTrophyOffset(0), -60);
	Drag(240, 120, 0, 100);
	EXPECT_EQ(screen->GetTrophyOffset(0), 0);
	EXPECT_EQ(screen->GetCoverPosition(), 0);

	// Taps: a trophy cell opens its detail; Back does nothing there and a press anywhere closes it.
	struct Tap
	{
		int x, y, selected, subState;
	} taps[] = {
		{130, 110, 0, TSLiveStateTrophy::kDetail},  // first cell
		{280, 170, 5, TSLiveStateTrophy::kDetail},  // second row, third column
		{130, 280, 9, TSLiveStateTrophy::kDetail},  // fourth row (the fourth line, out of view)
		{60, 150, -1, TSLiveStateTrophy::kView},    // beside the grid
	};
	for (const Tap& t : taps)
	{
		SCOPED_TRACE(t.x * 1000 + t.y);
		Touch(CTSLiveTouchpad::kPress, t.x, t.y);
		Touch(CTSLiveTouchpad::kRelease, t.x, t.y);
		EXPECT_EQ(screen->GetSelectedTrophy(), t.selected);
		EXPECT_EQ(screen->GetSubState(), t.subState);
		if (t.subState != TSLiveStateTrophy::kDetail)
			continue;
		Repaint();
		// Held trophies show their icon (or the loading animation), the others the locked frame.
		const bool held501 = t.selected == 0;
		EXPECT_EQ(IconsPainted(held), held501 ? 2 : 1);
		EXPECT_EQ(PaintedAt(1, 223, 213, 121), !held501);
		Touch(CTSLiveTouchpad::kPress, 10, 300); // on Back
		Touch(CTSLiveTouchpad::kRelease, 10, 300);
		EXPECT_EQ(screen->GetSubState(), TSLiveStateTrophy::kView);
		EXPECT_EQ(root->GetCurState(), screen);
	}
	Close();
}

// The detail's trophy name is drawn still while it fits its line of 270 pixels, and scrolls
// through it, a pixel a frame, when it is wider.
TEST_F(TrophyScreenTest, ADetailNameScrollsOnlyWhenWiderThanItsLine)
{
	communitytest::ClientFonts measure;
	CTSLiveFont* font = measure.Get(2);
	ASSERT_TRUE(font);
	const auto width = [&](const std::string& text) {
		font->UpdateStringSize(text.c_str());
		return font->GetMeasuredWidth();
	};
	std::string fits = "M";
	while (width(fits + "m") <= 270)
		fits += "m";
	const std::string wider = fits + "m";
	ASSERT_GT(width(fits), 250);
	ASSERT_GT(width(wider), 270);

	server.SetGameTrophies("501^" + fits + "^Do this^10^x|502^" + wider + "^Do that^20^x");
	server.SetPlayerGames(kName, "1^Game 1^0");
	SignInAndOpen(kName, true);
	if (HasFatalFailure())
		return;
	ASSERT_TRUE(RunUntil([&] { return screen->IsChainEnded() && Idle(); }));
	const struct
	{
		int x;
		const std::string& name;
		int index, scrolled;
	} cases[] = {{130, fits, 0, 0}, {205, wider, 1, 2}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Touch(CTSLiveTouchpad::kPress, c.x, 110);
		Touch(CTSLiveTouchpad::kRelease, c.x, 110);
		ASSERT_EQ(screen->GetSubState(), TSLiveStateTrophy::kDetail);
		ASSERT_EQ(screen->GetSelectedTrophy(), c.index);
		CTSLiveFont* drawn = root->GetFont(2);
		drawn->m_scroll = 0;
		Repaint();
		Repaint();
		EXPECT_EQ(drawn->m_scroll, c.scrolled);
		Touch(CTSLiveTouchpad::kPress, 10, 300);
		Touch(CTSLiveTouchpad::kRelease, 10, 300);
	}
	Close();
}

// A grid of nine trophies or fewer fits its three rows: it has no scroll bar, and a swipe over it
// that is more upright than sideways turns the covers instead of scrolling.
TEST_F(TrophyScreenTest, AGridThatFitsHasNoScrollBarAndAnUprightSwipeTurnsTheCovers)
{
	server.SetGameTrophies(Records(9));
	server.SetPlayerGames(kName, "1^Game 1^0|2^Game 2^0");
	SignInAndOpen(kName);
	if (HasFatalFailure())
		return;
	ASSERT_TRUE(RunUntil([&] { return screen->IsChainEnded() && Idle(); }));
	ASSERT_EQ(screen->GetPageLines(0), 3);
	Repaint();
	EXPECT_EQ(Painted(1, 68), 0);
	Drag(240, 200, -70, -100);
	EXPECT_EQ(screen->GetTrophyOffset(0), 0);
	EXPECT_EQ(screen->GetCoverPosition(), -120);
	EXPECT_EQ(screen->GetCentreGame(), 1);
	Close();
}

} // namespace
