// The hub: a player signed in to the stand-in player-services server and to a real chat server
// lands on it, and every entry, reply chain and failure is played through the client root a frame
// at a time. Also the hub's own helpers: Base64 titles, numbered texts filled with values, and
// trophy lists.

#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CommunityFormats.h"
#include "CommunityTestUtil.h"
#include "FrameSprites.h"
#include "LocalChatServer.h"
#include "PlayerServicesStandIn.h"
#include "StringManager.h"
#include "TSLiveStateChat.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveBase64.h"
#include "TSLiveSignInData.h"
#include "TSLiveStateMenu.h"
#include "TSLiveTrophyList.h"
#include "TSVondrelChatRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// ---- Helpers without servers ----------------------------------------------------------------

TEST(HubHelpers, Base64TitlesDecodeAsTheirLengthSays)
{
	struct Case
	{
		std::string text, decoded;
	} cases[] = {
		{"", ""},
		{"SGk=", "Hi"},
		{"SGVsbG8gdGhlcmU=", "Hello there"},
		{"TWFu", "Man"},
		{"TQ==", "M"},
		{"+/+/", "\xfb\xff\xbf"},
		{"T!Fu", std::string("L\x01n", 3)}, // '!' counts as 0
	};
	for (const Case& c : cases)
		EXPECT_EQ(TSLiveBase64DecodeLoose(c.text.c_str(), c.text.size()), c.decoded) << c.text;
	EXPECT_EQ(TSLiveBase64DecodeLoose(nullptr, 4), "");
}

TEST(HubHelpers, NumberedTextsTakeValuesInOrderAndAreNeverFormats)
{
	struct Case
	{
		const char* pattern;
		std::vector<std::string> values;
		std::string text;
	} cases[] = {
		{"You have %d new", {"3"}, "You have 3 new"},
		{"Bind to %s? %s trophies", {"Game", "Game"}, "Bind to Game? Game trophies"},
		{"%s %s %s %n %x", {"a"}, "a   %n %x"}, // missing values stay empty, other directives stay text
		{"100%% sure", {}, "100% sure"},
		{"trailing %", {}, "trailing %"},
	};
	for (const Case& c : cases)
	{
		std::string text;
		if (c.values.size() == 1)
			text = TSLiveFillText(c.pattern, {c.values[0]});
		else if (c.values.size() == 2)
			text = TSLiveFillText(c.pattern, {c.values[0], c.values[1]});
		else
			text = TSLiveFillText(c.pattern, {});
		EXPECT_EQ(text, c.text) << c.pattern;
	}
	EXPECT_EQ(TSLiveFillText(nullptr, {"x"}), "");
}

TEST(HubHelpers, TrophyListRecordsFieldsAndLimits)
{
	EXPECT_TRUE(ProcessTrophyList(nullptr, 10).empty());
	EXPECT_TRUE(ProcessTrophyList("", 0).empty());

	const std::string payload = "501^First^Beat it^10^x|502^Second|^^^^|" + std::string(300, 'n') + "|7^" +
		std::string(200, 'd') + "^desc^5";
	const std::vector<TrophyInfo> list = ProcessTrophyList(payload.c_str(), static_cast<int>(payload.size()));
	ASSERT_EQ(list.size(), 5u);
	EXPECT_EQ(list[0].id, 501);
	EXPECT_EQ(list[0].name, "First");
	EXPECT_EQ(list[0].description, "Beat it");
	EXPECT_EQ(list[0].points, 10);
	EXPECT_EQ(list[0].extra, "x");
	EXPECT_EQ(list[1].id, 502);
	EXPECT_EQ(list[1].description, "");
	EXPECT_EQ(list[1].points, 0);
	EXPECT_EQ(list[2].id, 0);
	// A record is cut to 255 bytes and each field to 127.
	EXPECT_EQ(list[3].id, 0);
	EXPECT_EQ(list[4].name, std::string(kTrophyFieldMax, 'd'));
	EXPECT_EQ(list[4].points, 5);

	// Only the first length bytes count.
	EXPECT_EQ(ProcessTrophyList("1^a|2^b", 3).size(), 1u);
}

// ---- Signed in against the servers ----------------------------------------------------------

// The test sprites draw frame f of sprite s as the module at (f, s).
using communitytest::NullGraphics;

int s_leaderboardCalls = 0;

// A root whose five shared sprites draw each frame as one module that names it.
class SpriteRoot : public communitytest::FrameSpriteRoot
{
public:
	using FrameSpriteRoot::FrameSpriteRoot;
	// Fonts whose glyph g is the module at (g, kFontRow): the text drawn can be read back.
	CTSLiveFont* GetFont(int i) override
	{
		if (i < 0 || i >= kFonts)
			return nullptr;
		if (!fontSprite)
		{
			bundle::ClientSpriteDef def;
			for (int g = 0; g < 96; ++g)
			{
				def.modules.push_back({g, kFontRow, 1, 1});
				def.frameModules.push_back({g, 0, 0, 0});
			}
			def.frames.push_back({0, 96});
			def.animFrames.push_back({0, 1, 0, 0, 0});
			def.anims.push_back({0, 1});
			const bundle::Bytes bytes = bundle::WriteClientSprite(def);
			fontSprite = std::make_unique<CTSLiveASprite>();
			EXPECT_TRUE(fontSprite->Load(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0));
		}
		if (!fonts[i])
		{
			fonts[i] = std::make_unique<CTSLiveFont>();
			fonts[i]->SetSprite(fontSprite.get());
		}
		return fonts[i].get();
	}
	static constexpr int kFontRow = 100;
	std::unique_ptr<CTSLiveASprite> fontSprite;
	std::unique_ptr<CTSLiveFont> fonts[kFonts];
};

class HubTest : public communitytest::ClientFolders
{
protected:
	static constexpr const char* kName = "Hubby";
	static constexpr const char* kPassword = "hub-pw";

	void SetUp() override
	{
		ClientFolders::SetUp();
		chat = std::make_unique<mwtest::LocalChatServer>(
			std::vector<std::pair<std::string, std::string>>{{"hubby", kPassword}}, true);
		ASSERT_TRUE(chat->Running()) << chat->Error();
		server.AddAccount(kName, kPassword);
		communitytest::WriteChatConfig(dir.file("oconf.bar"), server, *chat);
		WriteStrings();
		strings.load();
		Client().strings = &strings;
		TSLiveState::s_makeServices = &TSLivePlayerServices::Make;
		// The tests sign in through the services themselves: the first screen is a plain one in
		// place of the login screen, which would take their replies for its own.
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* {
			return new communitytest::PlainScreen(h, TSLiveState::kLogin);
		};
		TSLiveStateMenu::s_enterLeaderBoard = [] { ++s_leaderboardCalls; };
		s_leaderboardCalls = 0;
		changeIconBadgeNumber(0);
	}
	void TearDown() override
	{
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveStateMenu::s_enterLeaderBoard = nullptr;
		TSLiveState::m_bAutoLogin = false;
		TSLiveState::m_iKeepFailedCount = 0;
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	// The string table of the test: "s<id>", and the hub's few texts that take values.
	void WriteStrings()
	{
		communitytest::WriteNumberedStrings(dir.path(),
			{{24, "%d new"}, {196, "bind %s (%s)"}, {197, "rebind %s (%s)"}});
	}

	void Frame() { communitytest::RunFrame(*root); }
	bool RunUntil(const std::function<bool()>& done) { return communitytest::RunFramesUntil(*root, done); }
	void RunFrames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}

	// Signs in through the services and the chat directly, as the sign-in screen does, fetches the
	// counts the hub shows, and enters the hub.
	void SignInAndEnterHub(bool leaderboard = false)
	{
		root = std::make_unique<SpriteRoot>(nullptr, nullptr, nullptr, 0, nullptr, leaderboard);
		auto g = std::make_unique<NullGraphics>();
		graphics = g.get();
		root->UseGraphics(std::move(g));
		Frame(); // the first screen and the services
		services = TSLivePlayerServices::Get();
		ASSERT_TRUE(services);
		services->Login().SendLogin(kName, kPassword, 0, 0, false, "test", "EN");
		ASSERT_TRUE(RunUntil([&] { return services->Login().IsSignedIn(); }));
		services->ShareSession();
		services->User().sendGetUserInfo(nullptr);
		services->Friends().sendGetUserFriendsCount();
		services->Messages().SendGetMessageCount(-1, 1);
		ASSERT_TRUE(RunUntil([&] {
			return *services->User().getUserName() && !services->User().IsBusy() && !services->Friends().IsBusy() &&
				!services->Messages().IsBusy();
		}));
		ASSERT_TRUE(services->Chat().Login("hubby", kPassword));
		// Signed in to the chat, as the sign-in screen waits for before it opens the hub.
		ASSERT_TRUE(RunUntil([&] { return services->Chat().IsConnected(); })) << chat->Log();
		login = root->GetCurState();
		ASSERT_TRUE(TSLiveStateMenu::Enter(root.get()));
		hub = dynamic_cast<TSLiveStateMenu*>(root->GetCurState());
		ASSERT_TRUE(hub);
		sent = server.Requests().size();
	}

	// A finger down and up at (x, y) on the hub, then the frames a tap takes to click.
	bool Tap(int x, int y)
	{
		_event press;
		press.kind = CTSLiveTouchpad::kPress;
		press.x = x;
		press.y = y;
		_event release = press;
		release.kind = CTSLiveTouchpad::kRelease;
		const bool used = hub->HandleEvent(press);
		hub->HandleEvent(release);
		return used;
	}
	bool TapItem(int id)
	{
		const MenuItem* item = hub->GetMainMenu()->GetItemById(id);
		return Tap(item->GetRect().x + 2, item->GetRect().y + 2);
	}

	// The ids of the requests the server got since the hub came.
	std::vector<int> SentSinceHub() const
	{
		std::vector<int> ids;
		const auto all = server.Requests();
		for (std::size_t i = sent; i < all.size(); ++i)
			ids.push_back(all[i].id);
		return ids;
	}
	TSLiveState* Top() const { return root->GetCurState(); }
	// The characters the fonts drew, in order.
	std::string TextDrawn() const
	{
		std::string text;
		for (const NullGraphics::Drawn& d : graphics->drawn)
		{
			if (d.srcY == SpriteRoot::kFontRow)
				text += static_cast<char>(d.srcX + 32);
		}
		return text;
	}
	// How often the hub's main page draws frame f of the menu sprite.
	int MenuFramesPainted(int f)
	{
		graphics->drawn.clear();
		hub->PaintMain();
		int n = 0;
		for (const NullGraphics::Drawn& d : graphics->drawn)
			n += d.srcY == 1 && d.srcX == f;
		return n;
	}
	bool TopIs(int state) const { return Top() && Top()->State() == state; }
	bool HubIdle() const { return Top() == hub && hub->GetSubState() == TSLiveStateMenu::kMain; }

	PlayerServicesStandIn server;
	std::unique_ptr<mwtest::LocalChatServer> chat;
	StringManager strings;
	std::unique_ptr<CTSLive> root;
	TSLivePlayerServices* services = nullptr;
	TSLiveState* login = nullptr;
	NullGraphics* graphics = nullptr;
	TSLiveStateMenu* hub = nullptr;
	std::size_t sent = 0;
};

TEST_F(HubTest, NewMailNoticeClosesOnAPressElsewhereAndFetchesHeadersOnTheBox)
{
	server.AddMessage("Pal", kName, 2, "SGVsbG8gdGhlcmU=", "body", "2024-05-01 12:00:00");
	server.AddMessage("Pal", kName, 1, "plain title", "body", "2024-05-01 12:00:00");
	SignInAndEnterHub();
	if (HasFatalFailure())
		return;
	EXPECT_EQ(TSLiveStateMenu::GetNewMsgCount(), 2);
	EXPECT_EQ(GetIconBadgeNumber(), 2);
	ASSERT_EQ(hub->GetSubState(), TSLiveStateMenu::kNewMail);
	EXPECT_STREQ(hub->GetMessageBox()->GetText(), "2 new");
	EXPECT_STREQ(hub->GetMessageBox()->GetTitle(), "s23");

	// A press beside the box only closes the notice: nothing is asked, the press is not used.
	EXPECT_FALSE(Tap(20, 20));
	EXPECT_EQ(hub->GetSubState(), TSLiveStateMenu::kMain);
	RunFrames(10);
	EXPECT_TRUE(SentSinceHub().empty());

	// A second hub opens with the notice again; a press on the box asks for every header and the
	// messages screen comes with the Base64 titles decoded.
	ASSERT_TRUE(TSLiveStateMenu::Enter(root.get()));
	hub = dynamic_cast<TSLiveStateMenu*>(Top());
	ASSERT_EQ(hub->GetSubState(), TSLiveStateMenu::kNewMail);
	EXPECT_TRUE(Tap(240, 150));
	EXPECT_TRUE(hub->IsProcess());
	ASSERT_TRUE(RunUntil([&] { return TopIs(TSLiveState::kMessages); }));
	EXPECT_EQ(SentSinceHub(), std::vector<int>{75});
	const TSVondrelMessage& m = services->Messages();
	ASSERT_EQ(m.getMsgListCount(), 2);
	EXPECT_STREQ(m.getMsgTitle(0), "Hello there");
	EXPECT_STREQ(m.getMsgTitle(1), "plain title");
}

TEST_F(HubTest, EntriesOpenTheirScreensAndComingBackRefreshesUnderTheSpinner)
{
	server.AddAccount("Pal", "pal-pw");
	server.AddFriend(kName, "Pal", true);
	SignInAndEnterHub();
	if (HasFatalFailure())
		return;
	ASSERT_EQ(hub->GetSubState(), TSLiveStateMenu::kMain);
	EXPECT_EQ(services->Friends().GetFriendsCount(), 1);
	// Without the game's leaderboard the entry is neither drawn nor touchable.
	EXPECT_FALSE(hub->GetMainMenu()->GetItemById(TSLiveStateMenu::kLeaderboardItem)->IsVisible());
	EXPECT_FALSE(TapItem(TSLiveStateMenu::kLeaderboardItem));

	struct Case
	{
		const char* what;
		std::function<bool()> start;
		int screen;
		std::vector<int> requests;
	} cases[] = {
		{"profile entry", [&] { return TapItem(TSLiveStateMenu::kProfileItem); }, TSLiveState::kProfile, {81}},
		{"avatar", [&] { return Tap(60, 50); }, TSLiveState::kProfile, {81}},
		{"messages entry", [&] { return TapItem(TSLiveStateMenu::kMessagesItem); }, TSLiveState::kMessages, {75}},
		// The friends list only after the game list.
		{"friends entry", [&] { return TapItem(TSLiveStateMenu::kFriendsItem); }, TSLiveState::kFriends, {63, 61}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		sent = server.Requests().size();
		EXPECT_TRUE(c.start());
		ASSERT_TRUE(RunUntil([&] { return TopIs(c.screen); }));
		EXPECT_EQ(SentSinceHub(), c.requests);
		EXPECT_EQ(hub->GetSubState(), TSLiveStateMenu::kMain);

		// Back: the hub shows the spinner until the refresh chain (67, 74, 73) has ended.
		sent = server.Requests().size();
		Top()->OnMenuItemClicked(0);
		EXPECT_TRUE(hub->IsProcess());
		EXPECT_TRUE(hub->IsRefreshRunning());
		ASSERT_TRUE(RunUntil([&] { return HubIdle(); }));
		EXPECT_FALSE(hub->IsRefreshRunning());
		EXPECT_EQ(SentSinceHub(), (std::vector<int>{67, 74, 73}));
	}

	// The stars: the reputation page, which a press closes.
	sent = server.Requests().size();
	EXPECT_TRUE(Tap(150, 75));
	ASSERT_TRUE(RunUntil([&] { return hub->GetSubState() == TSLiveStateMenu::kReputation; }));
	EXPECT_EQ(SentSinceHub(), std::vector<int>{67});
	EXPECT_FALSE(Tap(10, 10));
	EXPECT_EQ(hub->GetSubState(), TSLiveStateMenu::kMain);

	// Chat: the player's own room, joined under the player's name at once. The hub asks nothing for
	// it; the chat screen asks for the friend list once, on its first frame.
	sent = server.Requests().size();
	EXPECT_TRUE(TapItem(TSLiveStateMenu::kChatItem));
	ASSERT_TRUE(RunUntil([&] { return TopIs(TSLiveState::kChat); }));
	auto* chatScreen = dynamic_cast<TSLiveStateChat*>(Top());
	ASSERT_TRUE(chatScreen && chatScreen->GetCurrentRoom());
	EXPECT_EQ(chatScreen->GetCurrentRoom()->GetJid(), "hubby@conference.chat.test");
	ASSERT_TRUE(RunUntil([&] { return chatScreen->GetCurrentRoom()->FindParticipant("hubby") != nullptr; })) << chat->Log();
	ASSERT_TRUE(RunUntil([&] { return chatScreen->FriendsKnown(); }));
	RunFrames(10);
	EXPECT_EQ(SentSinceHub(), std::vector<int>{61});
}

TEST_F(HubTest, StarsBlinkingMailAndTheLeaderboardEntryAsDrawn)
{
	server.AddMessage("Pal", kName, 1, "t", "b", "2024-05-01 12:00:00");
	SignInAndEnterHub(true);
	if (HasFatalFailure())
		return;
	Tap(5, 5); // closes the new-mail notice
	struct Case
	{
		const char* reputation;
		int filled;
	} cases[] = {{"0", 0}, {"3.0", 3}, {"2.5", 3}, {"5", 5}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.reputation);
		PlayerServicesStandIn::Knobs knobs;
		knobs.bodyFor[67] = std::string("f|67|r|s|") + c.reputation + ",3,1"; // bad 3, good 1
		server.SetKnobs(knobs);
		EXPECT_TRUE(Tap(150, 75));
		ASSERT_TRUE(RunUntil([&] { return hub->GetSubState() == TSLiveStateMenu::kReputation; }));
		graphics->drawn.clear();
		hub->PaintReputationDetail();
		// One good vote (singular word) and three bad ones (plural word).
		EXPECT_NE(TextDrawn().find("1s170"), std::string::npos) << TextDrawn(); // blanks only move the pen
		EXPECT_NE(TextDrawn().find("3s171"), std::string::npos) << TextDrawn();
		Tap(5, 5);
		EXPECT_EQ(MenuFramesPainted(76), 5);
		EXPECT_EQ(MenuFramesPainted(74), c.filled);
	}

	// One new message: the icon blinks every ten frames; none: it never does.
	for (int frame = 0; frame < 40; ++frame)
	{
		TSLiveState::m_frameCount = frame;
		EXPECT_EQ(MenuFramesPainted(218), frame % 20 > 9 ? 1 : 0) << frame;
	}
	server.SetKnobs({});
	services->Messages().clearMsgCount();
	for (int frame = 0; frame < 20; ++frame)
	{
		TSLiveState::m_frameCount = frame;
		EXPECT_EQ(MenuFramesPainted(218), 0) << frame;
	}

	// With the game's leaderboard its entry is drawn and works (without: see the entries test).
	EXPECT_EQ(MenuFramesPainted(260), 1);
	EXPECT_TRUE(hub->GetMainMenu()->GetItemById(TSLiveStateMenu::kLeaderboardItem)->IsEnable());
}

TEST_F(HubTest, TheSilentRefreshRunsAMinuteAfterTheLastAndGivesWayToThePlayer)
{
	SignInAndEnterHub();
	if (HasFatalFailure())
		return;
	// A minute to the millisecond: not yet, however long the frames take (the clock stands still
	// for them). A minute and a millisecond: the refresh runs without the spinner.
	{
		const communitytest::HandClock still(VD_API_GET_TIME());
		hub->SetRefreshClock(still.Now() - TSLiveStateMenu::kRefreshMs);
		RunFrames(3);
		EXPECT_FALSE(hub->IsRefreshRunning());
	}
	const std::int64_t started = VD_API_GET_TIME();
	hub->SetRefreshClock(started - TSLiveStateMenu::kRefreshMs - 1);
	Frame();
	EXPECT_TRUE(hub->IsRefreshRunning());
	EXPECT_FALSE(hub->IsProcess());
	ASSERT_TRUE(RunUntil([&] { return !hub->IsRefreshRunning(); }));
	EXPECT_EQ(SentSinceHub(), (std::vector<int>{67, 74, 73}));
	EXPECT_GE(hub->GetRefreshClock(), started) << "the next minute counts from this refresh";

	// A refresh that is due while the hub is busy waits; one under way gives way to a tap on the
	// profile, whose reply opens the profile instead of being lost behind the refresh.
	hub->SetRefreshClock(VD_API_GET_TIME() - TSLiveStateMenu::kRefreshMs - 1);
	// The replies are slow enough that the refresh is still under way after the click's frames,
	// however busy the machine is.
	PlayerServicesStandIn::Knobs slow;
	slow.delayMs = 3000;
	server.SetKnobs(slow);
	sent = server.Requests().size();
	Frame();
	ASSERT_TRUE(hub->IsRefreshRunning());
	EXPECT_TRUE(TapItem(TSLiveStateMenu::kProfileItem));
	RunFrames(7); // the click
	EXPECT_FALSE(hub->IsRefreshRunning());
	EXPECT_TRUE(hub->IsProcess());
	ASSERT_TRUE(RunUntil([&] { return TopIs(TSLiveState::kProfile); }));
	// The refresh's first request was under way when the player tapped and travels on its own
	// connection: it may reach the server before or after the profile's. The profile was asked
	// for, and the rest of the refresh (74, 73) never was.
	std::vector<int> ids = SentSinceHub();
	EXPECT_LE(std::count(ids.begin(), ids.end(), 67), 1);
	ids.erase(std::remove(ids.begin(), ids.end(), 67), ids.end());
	EXPECT_EQ(ids, std::vector<int>{81});
}

TEST_F(HubTest, TrophiesAndTheBindQuestion)
{
	struct Case
	{
		const char* what;
		int bound;               // the account of "trophy.sav" before; -2: no file
		std::vector<int> earned; // trophy flags set before
		int answer;              // 0: none asked, else the question's entry
		const char* question;
		std::vector<int> requests;
		int boundAfter;          // -3: the player's number
		int screen;
	} cases[] = {
		{"bound to the player", -3, {}, 0, nullptr, {63}, -3, TSLiveState::kTrophies},
		{"no account, nothing earned", -2, {}, TSLiveStateMenu::kBindYes, "bind Marrowick (Marrowick)", {63, 86, 63},
			-3, TSLiveState::kTrophies},
		{"no account, two earned", -1, {0, 2}, TSLiveStateMenu::kBindYes, "bind Marrowick (Marrowick)",
			{63, 86, 85, 81, 63}, -3, TSLiveState::kTrophies},
		{"another account", 4242, {1}, TSLiveStateMenu::kBindYes, "rebind Marrowick (Marrowick)", {63, 63}, -3,
			TSLiveState::kTrophies},
		{"declined", 4242, {}, TSLiveStateMenu::kBindNo, "rebind Marrowick (Marrowick)", {63}, 4242,
			TSLiveState::kHub},
	};
	PlayerServicesStandIn::Knobs knobs;
	knobs.bodyFor[63] = "f|63|r|s|7^Marrowick^30";
	knobs.bodyFor[86] = "f|86|r|s|501^First^a^10^x|502^Second^b^20^y|503^Third^c^30^z";
	server.SetKnobs(knobs);
	SignInAndEnterHub();
	if (HasFatalFailure())
		return;
	const int me = services->User().getUserNumber();
	ASSERT_GT(me, 0);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::remove(dir.file("trophy.sav").c_str());
		if (c.bound != -2)
			BindTrophyAccount(c.bound == -3 ? me : c.bound);
		for (int index : c.earned)
			NotifyTrophy(index);
		sent = server.Requests().size();

		EXPECT_TRUE(TapItem(TSLiveStateMenu::kTrophiesItem));
		if (c.answer)
		{
			ASSERT_TRUE(RunUntil([&] { return hub->GetSubState() == TSLiveStateMenu::kBindQuestion; }));
			EXPECT_FALSE(hub->IsProcess()); // an invitation may show over the question
			EXPECT_STREQ(hub->GetMessageBox()->GetTitle(), "s38");
			EXPECT_STREQ(hub->GetMessageBox()->GetText(), c.question);
			const MenuItem* answer = hub->GetQuestionMenu()->GetItemById(c.answer);
			_event press;
			press.kind = CTSLiveTouchpad::kPress;
			press.x = answer->GetRect().x + 2;
			press.y = answer->GetRect().y + 2;
			_event release = press;
			release.kind = CTSLiveTouchpad::kRelease;
			EXPECT_TRUE(hub->HandleEvent(press));
			hub->HandleEvent(release);
		}
		if (c.screen == TSLiveState::kHub)
			ASSERT_TRUE(RunUntil([&] { return HubIdle(); }));
		else
			ASSERT_TRUE(RunUntil([&] { return TopIs(c.screen); }));
		EXPECT_EQ(SentSinceHub(), c.requests);
		EXPECT_EQ(ReadTrophyAccount(), c.boundAfter == -3 ? me : c.boundAfter);
		if (c.earned.size() == 2 && c.bound == -1)
		{
			// The trophies earned while unbound went up: the first and the third of the list.
			const auto all = server.Requests();
			bool found = false;
			for (const auto& r : all)
				found = found || (r.id == 85 && r.fields.count("t") && r.fields.at("t") == "501,503");
			EXPECT_TRUE(found);
		}
		if (Top() != hub)
		{
			Top()->OnMenuItemClicked(0);
			ASSERT_TRUE(RunUntil([&] { return HubIdle(); }));
		}
	}
}

TEST_F(HubTest, FailuresShowTheErrorBoxAndNetworkErrorsDoNotCount)
{
	SignInAndEnterHub();
	if (HasFatalFailure())
		return;
	PlayerServicesStandIn::Knobs knobs;
	knobs.failWith[81] = 46;
	server.SetKnobs(knobs);
	EXPECT_TRUE(TapItem(TSLiveStateMenu::kProfileItem));
	ASSERT_TRUE(RunUntil([&] { return hub->GetSubState() == TSLiveStateMenu::kErrorBox; }));
	EXPECT_STREQ(hub->GetMessageBox()->GetTitle(), "s22");
	EXPECT_STREQ(hub->GetMessageBox()->GetText(), "s138");
	EXPECT_EQ(Top(), hub);
	EXPECT_TRUE(Tap(5, 5)); // the press closes the box
	EXPECT_EQ(hub->GetSubState(), TSLiveStateMenu::kMain);

	// A connection closed without an answer: a network error, shown, not counted.
	knobs = {};
	knobs.closeWithoutReply = true;
	server.SetKnobs(knobs);
	const int failed = TSLiveState::m_iKeepFailedCount;
	EXPECT_TRUE(Tap(150, 75));
	ASSERT_TRUE(RunUntil([&] { return hub->GetSubState() == TSLiveStateMenu::kErrorBox; }));
	EXPECT_STREQ(hub->GetMessageBox()->GetText(), "s136");
	EXPECT_EQ(TSLiveState::m_iKeepFailedCount, failed);
	RunFrames(5);
	EXPECT_FALSE(root->IsDisconnectQueued());
	EXPECT_TRUE(TopIs(TSLiveState::kHub));

	// A failed silent refresh ends the refresh, so the next one still comes a minute later.
	knobs = {};
	knobs.failWith[74] = 46;
	server.SetKnobs(knobs);
	Tap(5, 5);
	hub->SetRefreshClock(VD_API_GET_TIME() - TSLiveStateMenu::kRefreshMs - 1);
	Frame();
	ASSERT_TRUE(hub->IsRefreshRunning());
	ASSERT_TRUE(RunUntil([&] { return hub->GetSubState() == TSLiveStateMenu::kErrorBox; }));
	EXPECT_FALSE(hub->IsRefreshRunning());
}

TEST_F(HubTest, LeavingByBackLogOutAndLeaderboard)
{
	struct Case
	{
		const char* what;
		int entry;
		bool failLogout;
		bool leaderboard;
		bool terminated;     // the client ends (else: back on the sign-in screen)
		bool chatSignedOut;  // at once, with the entry
	} cases[] = {
		{"back", 0, false, false, true, true},
		{"back, logout fails", 0, true, false, true, true},
		{"log out", TSLiveStateMenu::kLogoutItem, false, false, false, true},
		{"log out, logout fails", TSLiveStateMenu::kLogoutItem, true, false, false, true},
		{"leaderboard", TSLiveStateMenu::kLeaderboardItem, false, true, true, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		PlayerServicesStandIn::Knobs knobs;
		if (c.failLogout)
			knobs.failWith[17] = 46;
		server.SetKnobs(knobs);
		s_leaderboardCalls = 0;
		TSLiveState::m_bAutoLogin = true;
		SignInAndEnterHub(c.leaderboard);
		if (HasFatalFailure())
			return;
		if (c.entry == 0)
		{
			_event press;
			press.kind = CTSLiveTouchpad::kPress;
			press.x = 10;
			press.y = 290;
			_event release = press;
			release.kind = CTSLiveTouchpad::kRelease;
			EXPECT_TRUE(hub->HandleEvent(press));
			hub->HandleEvent(release);
		}
		else
			EXPECT_TRUE(TapItem(c.entry));
		// The click sends the logout; until its answer the hub waits (and may still be read).
		ASSERT_TRUE(RunUntil([&] { return services->Login().IsBusy(); }));
		EXPECT_TRUE(hub->IsProcess());
		EXPECT_EQ(!services->Chat().IsActive(), c.chatSignedOut);
		ASSERT_TRUE(RunUntil([&] { return root->IsTerminated() || Top() == login; }));
		EXPECT_EQ(SentSinceHub(), std::vector<int>{17});
		EXPECT_EQ(root->IsTerminated(), c.terminated);
		EXPECT_EQ(s_leaderboardCalls, c.leaderboard ? 1 : 0);
		if (!c.terminated)
		{
			EXPECT_FALSE(TSLiveState::m_bAutoLogin);
		}
		root.reset();
	}
}

} // namespace
