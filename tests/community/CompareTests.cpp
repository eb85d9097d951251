// The comparison of the player's games and trophies with a friend's: a whole client signed in to
// the stand-in server compares with one friend after another, and each comparison's requests,
// common games, trophy pages, icon downloads and cache are checked.

#include "CTSLive.h"
#include "CommunityTestUtil.h"
#include "FrameSprites.h"
#include "PlatformImage.h"
#include "PlayerServicesStandIn.h"
#include "StringManager.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateCompare.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using communitytest::NullGraphics;

namespace
{

const auto Touch = &communitytest::TouchEvent;

// The screen the client starts on: the friends screen's place under the comparison.
class FriendPage : public TSLiveState
{
public:
	explicit FriendPage(TSLiveStateHandler* h) : TSLiveState(h, false) {}
	void SwitchState() override {}
	int State() override { return kFriends; }
	bool IsProcess() override { return false; }
	void Paint() override {}
};

class CompareScenario : public communitytest::ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		TSLiveStateCompare::ForgetPlayerGames();
		for (const char* name : {"alice", "bob", "carol", "dave"})
			server.AddAccount(name, "pw");
		server.AddFriend("alice", "bob", true);
		server.AddFriend("alice", "carol", true);
		server.AddFriend("alice", "dave", true);
		s_config = TSVondrelParseConfig(server.ConfigText());
		TSLiveState::s_makeServices = [] { return static_cast<TSLiveServices*>(new TSLivePlayerServices(s_config)); };
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* { return new FriendPage(h); };
		root = std::make_unique<communitytest::FrameSpriteRoot>(nullptr, nullptr, nullptr, 0, nullptr, false);
		auto g = std::make_unique<NullGraphics>();
		graphics = g.get();
		root->UseGraphics(std::move(g));
		root->Update();
		TSLivePlayerServices* s = TSLivePlayerServices::Get();
		ASSERT_NE(s, nullptr);
		s->Login().SendLogin("alice", "pw", 0, 1, false, nullptr, "EN");
		ASSERT_TRUE(Pump([&] { return s->Login().IsSignedIn(); }));
		s->ShareSession();
		s->User().sendGetUserInfo(nullptr);
		ASSERT_TRUE(Pump([&] { return std::string(s->User().getUserName()) == "alice" && !s->User().IsBusy(); }));
		s->Friends().sendGetUserFriends(0, 0);
		ASSERT_TRUE(Pump([&] { return s->Friends().GetFriendsCount() == 3 && !s->Friends().IsBusy(); }));
		home = root->GetCurState();
	}
	void TearDown() override
	{
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveStateCompare::ForgetPlayerGames();
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	// A frame, then frames until done says so (10 s at most).
	bool Pump(const std::function<bool()>& done)
	{
		communitytest::RunFrame(*root);
		return communitytest::RunFramesUntil(*root, done);
	}
	void Frames(int n)
	{
		for (int i = 0; i < n; ++i)
			communitytest::RunFrame(*root);
	}
	int FriendIndex(const char* name)
	{
		const TSVondrelUserFriend& f = TSLivePlayerServices::Get()->Friends();
		for (int i = 0; i < f.GetFriendsCount(); ++i)
		{
			if (std::string(f.GetName(i)) == name)
				return i;
		}
		return -1;
	}
	// "id:field" of every request since mark: the game id, or the trophy id for 84.
	std::vector<std::string> SentSince(std::size_t mark) const
	{
		std::vector<std::string> sent;
		const auto all = server.Requests();
		for (std::size_t i = mark; i < all.size(); ++i)
		{
			const auto& r = all[i];
			auto field = [&](const char* k) {
				const auto it = r.fields.find(k);
				return it == r.fields.end() ? std::string() : it->second;
			};
			std::string s = std::to_string(r.id);
			if (r.id == 63 || r.id == 87)
				s += ":" + field("n");
			if (r.id == 86 || r.id == 87 || r.id == 90)
				s += ":" + field("p");
			if (r.id == 84)
				s += ":" + field("t");
			sent.push_back(s);
		}
		return sent;
	}
	// A release without movement at (x, y) after a press there.
	void Tap(TSLiveState* screen, int x, int y)
	{
		screen->HandleEvent(Touch(CTSLiveTouchpad::kPress, x, y));
		screen->HandleEvent(Touch(CTSLiveTouchpad::kRelease, x, y));
	}
	int MenuFrames(int f) const
	{
		int n = 0;
		for (const NullGraphics::Drawn& d : graphics->drawn)
			n += d.srcY == 1 && d.srcX == f;
		return n;
	}
	std::string Png()
	{
		const unsigned char rgb[4 * 4 * 3] = {200, 10, 10};
		std::string error;
		const std::string path = dir.file("icon-source.png");
		EXPECT_TRUE(Platform_WritePNG(path, rgb, 4, 4, error)) << error;
		std::ifstream in(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), {});
	}

	static TSVondrelConfig s_config;
	standin::PlayerServicesStandIn server;
	std::unique_ptr<CTSLive> root;
	NullGraphics* graphics = nullptr;
	TSLiveState* home = nullptr;
};
TSVondrelConfig CompareScenario::s_config;

TEST_F(CompareScenario, ComparisonsWithFriendsOneAfterAnother)
{
	if (HasFatalFailure())
		return;
	const std::string png = Png();
	// Alice owns three games; bob shares two of them in another order, carol none, dave six.
	// Ids that are no number are never compared.
	server.SetPlayerGames("alice", "7^Marrowick^30|8^Other^0|9^Third^5|abc^Bad^0|21^a^0|22^b^0|23^c^0|24^d^0");
	server.SetPlayerGames("bob", "9^Third^1|abc^Bad^0|7^Marrowick^10|11^BobOnly^0");
	server.SetPlayerGames("carol", "11^BobOnly^3");
	server.SetPlayerGames("dave", "24^d^0|23^c^0|22^b^0|21^a^0|9^Third^0|7^Marrowick^0");
	// A record longer than the list keeps is cut, not copied whole.
	server.SetGameTrophyList(7, "1^A^x^10|2^" + std::string(400, 'B') + "^x^20|3^C^x^5");
	server.SetGameTrophyList(9, "4^D|5^E");
	server.SetPlayerTrophies("alice", 7, "1^A^x^10");
	server.SetPlayerTrophies("bob", 7, "2^B^x^20");
	server.SetGameIconReply(7, standin::PlayerServicesStandIn::GameIconReply(png));
	server.SetGameIconReply(9, "d|"); // too short for a picture
	server.SetTrophyIcon(1, png);     // trophy 2 has none: an empty reply

	struct Step
	{
		const char* what;
		const char* friendName;
		std::function<void()> knobs;
		std::vector<std::string> sent; //!< up to the common-games page, icons included
		std::vector<int> common, total, held;
		std::function<void(TSLiveStateCompare*)> then;
	} steps[] = {
		{"first comparison: both lists, each player's trophies, the games' lists, the icons", "bob", nullptr,
			{"63:", "63:bob", "87:alice:7", "87:bob:7", "87:alice:9", "87:bob:9", "86:7", "86:9", "90:7", "90:9"},
			{7, 9}, {3, 2}, {2, 0},
			[&](TSLiveStateCompare* c) {
				EXPECT_NE(c->GetCommonGame(0)->icon, nullptr);
				EXPECT_EQ(c->GetCommonGame(1)->icon, nullptr); // the short reply is no icon
				EXPECT_EQ(c->GetCommonGame(0)->name, "Marrowick");
				EXPECT_EQ(c->GetCommonGame(0)->trophies[1].name.size(), kTrophyFieldMax);
				// Rows are tappable: game 0 opens with the two trophies one of them holds. Another
				// game opened while an icon is under way does not take that icon for its own.
				std::size_t mark = server.Requests().size();
				Tap(c, 100, 135);
				c->OnMenuItemClicked(0);
				Tap(c, 100, 175);
				ASSERT_TRUE(Pump([&] { return !SentSince(mark).empty() && !TSLivePlayerServices::Get()->User().IsBusy(); }));
				EXPECT_FALSE(std::ifstream(dir.file("trophy-4.png")).good());
				EXPECT_TRUE(std::ifstream(dir.file("trophy-1.png")).good());
				c->OnMenuItemClicked(0);
				Tap(c, 100, 135);
				ASSERT_EQ(c->GetSubState(), TSLiveStateCompare::kGameTrophies);
				EXPECT_EQ(c->GetListCount(TSLiveStateCompare::kTrophiesList), 2);
				ASSERT_TRUE(Pump([&] { return SentSince(mark).size() == 2 && !TSLivePlayerServices::Get()->User().IsBusy(); }));
				Frames(5);
				EXPECT_EQ(SentSince(mark), (std::vector<std::string>{"84:1", "84:2"})); // each once
				const std::vector<const TrophyInfo*> rows = c->HeldTrophies();
				ASSERT_EQ(rows.size(), 2u);
				EXPECT_NE(rows[0]->icon, nullptr);
				EXPECT_EQ(rows[1]->icon, nullptr);
				graphics->drawn.clear();
				c->Paint();
				EXPECT_EQ(MenuFrames(212), 2); // alice holds 1, bob holds 2
				EXPECT_EQ(MenuFrames(213), 2);
				// Back to the games, and the game again: the downloaded icon is read from the save
				// folder and the failed one is not asked again.
				c->OnMenuItemClicked(0);
				EXPECT_EQ(c->GetSubState(), TSLiveStateCompare::kCommonGames);
				mark = server.Requests().size();
				Tap(c, 100, 135);
				Frames(20);
				EXPECT_TRUE(SentSince(mark).empty());
				c->OnMenuItemClicked(0);
				// A game where neither holds a trophy opens an empty page.
				Tap(c, 100, 175);
				EXPECT_EQ(c->GetSubState(), TSLiveStateCompare::kGameTrophies);
				EXPECT_EQ(c->GetListCount(TSLiveStateCompare::kTrophiesList), 0);
				Frames(10);
				EXPECT_TRUE(SentSince(mark).empty());
				c->OnMenuItemClicked(0);
			}},
		{"no game in common: only the friend's list is asked, the page is empty", "carol", nullptr, {"63:carol"}, {},
			{}, {},
			[&](TSLiveStateCompare* c) {
				graphics->drawn.clear();
				c->Paint();
				EXPECT_EQ(MenuFrames(214) + MenuFrames(215), 4); // four empty rows
				EXPECT_EQ(MenuFrames(211), 0);                   // no scroll bar
			}},
		{"again with bob: the game icon comes from the save folder", "bob", nullptr,
			{"63:bob", "87:alice:7", "87:bob:7", "87:alice:9", "87:bob:9", "86:7", "86:9", "90:9"}, {7, 9}, {3, 2},
			{2, 0},
			[&](TSLiveStateCompare* c) { EXPECT_NE(c->GetCommonGame(0)->icon, nullptr); }},
		{"six games in the player's order scroll", "dave", nullptr,
			{"63:dave", "87:alice:7", "87:dave:7", "87:alice:9", "87:dave:9", "87:alice:21", "87:dave:21",
				"87:alice:22", "87:dave:22", "87:alice:23", "87:dave:23", "87:alice:24", "87:dave:24", "86:7", "86:9",
				"86:21", "86:22", "86:23", "86:24", "90:9", "90:21", "90:22", "90:23", "90:24"},
			{7, 9, 21, 22, 23, 24}, {3, 2, 2, 2, 2, 2}, {1, 0, 0, 0, 0, 0},
			[&](TSLiveStateCompare* c) {
				EXPECT_EQ(c->GetThumbLength(TSLiveStateCompare::kGamesList), 160 * 160 / (6 * 40));
				graphics->drawn.clear();
				c->Paint();
				EXPECT_EQ(MenuFrames(211), 1); // the scroll bar's track
				// A drag is no tap, and the offset stops at the last row.
				c->HandleEvent(Touch(CTSLiveTouchpad::kPress, 100, 280));
				c->HandleEvent(Touch(CTSLiveTouchpad::kMove, 100, 140));
				c->HandleEvent(Touch(CTSLiveTouchpad::kRelease, 100, 140));
				EXPECT_EQ(c->GetSubState(), TSLiveStateCompare::kCommonGames);
				EXPECT_EQ(c->GetListOffset(TSLiveStateCompare::kGamesList), 80);
			}},
		{"no friend's name: nothing is asked, the error shows", "", nullptr, {}, {}, {}, {},
			[&](TSLiveStateCompare* c) {
				ASSERT_EQ(c->GetSubState(), TSLiveStateCompare::kMessage);
				c->HandleEvent(Touch(CTSLiveTouchpad::kPress, 240, 160));
			}},
		{"a failed trophy request shows the error and returns to the friend's page", "bob",
			[&] {
				standin::PlayerServicesStandIn::Knobs k;
				k.failWith[87] = 46;
				server.SetKnobs(k);
			},
			{"63:bob", "87:alice:7"}, {7, 9}, {}, {},
			[&](TSLiveStateCompare* c) {
				ASSERT_EQ(c->GetSubState(), TSLiveStateCompare::kMessage);
				EXPECT_STREQ(c->GetMessageBox()->GetTitle(), GetString(22));
				EXPECT_STREQ(c->GetMessageBox()->GetText(), TSLiveState::GetErrorString(46));
				c->HandleEvent(Touch(CTSLiveTouchpad::kPress, 240, 160));
			}},
	};

	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.what);
		if (step.knobs)
			step.knobs();
		const std::size_t mark = server.Requests().size();
		auto* compare = static_cast<TSLiveStateCompare*>(
			TSLiveStateCompare::Make(root.get(), step.friendName, FriendIndex(step.friendName)));
		ASSERT_TRUE(root->PushTSLiveState(compare));
		EXPECT_EQ(compare->IsProcess(), *step.friendName != 0); // it waits from the start
		ASSERT_TRUE(Pump([&] { return !compare->IsProcess(); })) << ::testing::PrintToString(SentSince(mark));
		// Let the icon downloads run out.
		ASSERT_TRUE(Pump([&] { return SentSince(mark).size() >= step.sent.size() && !TSLivePlayerServices::Get()->User().IsBusy(); }));
		Frames(5);
		EXPECT_EQ(SentSince(mark), step.sent);
		EXPECT_EQ(compare->GetCommonIds(), step.common);
		for (std::size_t i = 0; i < step.total.size(); ++i)
		{
			EXPECT_EQ(compare->GetTotal(static_cast<int>(i)), step.total[i]) << i;
			EXPECT_EQ(compare->GetHeld(static_cast<int>(i)), step.held[i]) << i;
		}
		if (!step.total.empty())
		{
			EXPECT_EQ(compare->GetListCount(TSLiveStateCompare::kGamesList), static_cast<int>(step.common.size()));
		}
		if (step.then)
			step.then(compare);
		if (HasFatalFailure())
			return;
		// Back (or the dismissed box) returns to the friend's page.
		if (root->GetCurState() == compare)
			compare->OnMenuItemClicked(0);
		root->Update();
		EXPECT_EQ(root->GetCurState(), home);
	}
}

} // namespace
