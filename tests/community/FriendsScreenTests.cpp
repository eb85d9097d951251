// The friends screen: a player signed in to the stand-in player-services server (and, for the chat
// invitation, to a real chat server) browses, adds, deletes and votes on friends, invites them and
// picks one for another screen, a frame at a time through the client root. Avatars come from the
// local cache or one download at a time; server ids never name files outside the cache and a
// download that keeps failing is given up.

#include "CGLImage.h"
#include "CTSLive.h"
#include "CommunityTestUtil.h"
#include "LocalChatServer.h"
#include "PlayerServicesStandIn.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateChat.h"
#include "TSLiveStateCompare.h"
#include "TSLiveStateEdit.h"
#include "TSLiveStateFriends.h"
#include "TSLiveStateMenu.h"
#include "TSVondrelChatRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using standin::PlayerServicesStandIn;
using communitytest::TouchEvent;

namespace
{

// The screen below the friends screen: it takes nothing of the services' replies.
class Below : public TSLiveState
{
public:
	explicit Below(TSLiveStateHandler* h) : TSLiveState(h, false) {}
	void SwitchState() override {}
	int State() override { return kHub; }
	bool IsProcess() override { return false; }
	void Paint() override {}
};

int s_startMode = 0;
std::string s_startName;

class FriendsScreenTest : public communitytest::ClientFolders
{
protected:
	static constexpr const char* kName = "Frida";
	static constexpr const char* kPassword = "frida-pw";

	void SetUp() override
	{
		ClientFolders::SetUp();
		chat = std::make_unique<mwtest::LocalChatServer>(
			std::vector<std::pair<std::string, std::string>>{{"frida", kPassword}}, true);
		ASSERT_TRUE(chat->Running()) << chat->Error();
		server.AddAccount(kName, kPassword);
		for (const char* other : {"Pal", "Buddy", "Asker", "Newbie"})
			server.AddAccount(other, "pw");
		for (const std::string& other : extra)
			server.AddAccount(other, "pw");
		ResetFriends();
		server.SetAvatarPicture("picture bytes");
		communitytest::WriteChatConfig(dir.file("oconf.bar"), server, *chat);
		WriteStrings();
		strings.load();
		Client().strings = &strings;
		TSLiveState::s_makeServices = &TSLivePlayerServices::Make;
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* { return new Below(h); };
		TSLiveStateFriends::s_autoStartGame = [](int mode, const char* name) {
			s_startMode = mode;
			s_startName = name;
		};
		s_startMode = 0;
		s_startName.clear();
	}
	void TearDown() override
	{
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveStateFriends::s_autoStartGame = nullptr;
		TSLiveState::m_iKeepFailedCount = 0;
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	// Texts "s<id>"; the playing status takes the game's name.
	void WriteStrings() { communitytest::WriteNumberedStrings(dir.path(), {{30, "playing %s"}}); }

	void Frame() { communitytest::RunFrame(*root); }
	bool RunUntil(const std::function<bool()>& done) { return communitytest::RunFramesUntil(*root, done); }

	// Signs in (services and chat), fetches the friend list as the hub does and opens the screen
	// (a picker writing into pick when given); waits for the avatars to settle.
	void Open(char* pick = nullptr)
	{
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		auto g = std::make_unique<communitytest::NullGraphics>();
		graphics = g.get();
		root->UseGraphics(std::move(g));
		root->SetInviteToPlay(invitePlay);
		Frame();
		services = TSLivePlayerServices::Get();
		ASSERT_TRUE(services);
		services->Login().SendLogin(kName, kPassword, 0, 0, false, "test", "EN");
		ASSERT_TRUE(RunUntil([&] { return services->Login().IsSignedIn(); }));
		services->ShareSession();
		services->User().sendGetUserInfo(nullptr);
		services->Friends().sendGetUserFriends(0, 0);
		ASSERT_TRUE(RunUntil([&] { return !services->User().IsBusy() && !services->Friends().IsBusy(); }));
		ASSERT_TRUE(services->Chat().Login("frida", kPassword));
		ASSERT_TRUE(RunUntil([&] { return services->Chat().IsActive(); })) << chat->Log();
		screen = new TSLiveStateFriends(root.get(), pick);
		ASSERT_TRUE(root->PushTSLiveState(screen));
		ASSERT_TRUE(RunUntil([&] { return screen->AllAvatarsPresent(); }));
		sent = server.Requests().size();
	}

	// A finger down and up at (x, y) on the top screen, then frames to let a menu click.
	void Tap(int x, int y)
	{
		TSLiveState* top = root->GetCurState();
		top->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, x, y));
		if (root->GetCurState() == top)
			top->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, x, y));
		for (int i = 0; i < Menu::kPressFrames + 2; ++i)
			Frame();
	}
	void TapRow(int row) { Tap(200, 53 + 47 * row + 20); }
	void TapItem(Menu* menu, int id)
	{
		const MenuItem* item = menu->GetItemById(id);
		ASSERT_TRUE(item && item->IsVisible());
		Tap(item->GetRect().x + 2, item->GetRect().y + 2);
	}
	void RunFrames(int n)
	{
		for (int i = 0; i < n; ++i)
			Frame();
	}
	bool Settled() { return !screen->IsProcess(); }
	std::vector<int> Sent() const
	{
		std::vector<int> ids;
		const auto all = server.Requests();
		for (std::size_t i = sent; i < all.size(); ++i)
			ids.push_back(all[i].id);
		return ids;
	}
	const PlayerServicesStandIn::Request* LastOf(int id) const
	{
		static PlayerServicesStandIn::Request found;
		const auto all = server.Requests();
		for (auto it = all.rbegin(); it != all.rend(); ++it)
		{
			if (it->id == id)
			{
				found = *it;
				return &found;
			}
		}
		return nullptr;
	}
	// Types name into the add-friend field and confirms it.
	void AddFriend(const char* name)
	{
		TapItem(screen->GetAddMenu(), TSLiveStateFriends::kAddItem);
		auto* edit = dynamic_cast<TSLiveStateEdit*>(root->GetCurState());
		ASSERT_TRUE(edit);
		edit->GetController()->Entry().Insert(name);
		edit->OnMenuItemClicked(1);
		Frame();
	}
	int FriendCount() { return services->Friends().GetFriendsCount(); }
	void ResetFriends()
	{
		for (const char* other : {"Pal", "Buddy", "Asker", "Newbie"})
			server.RemoveFriend(kName, other);
		for (const std::string& other : extra)
			server.RemoveFriend(kName, other);
		server.AddFriend(kName, "Pal", true);
		server.AddFriend(kName, "Buddy", true);
		server.AddFriend(kName, "Asker", false);
		server.SetOnline("Buddy");
	}

	PlayerServicesStandIn server;
	std::unique_ptr<mwtest::LocalChatServer> chat;
	StringManager strings;
	std::unique_ptr<CTSLive> root;
	communitytest::NullGraphics* graphics = nullptr;
	TSLivePlayerServices* services = nullptr;
	TSLiveStateFriends* screen = nullptr;
	std::size_t sent = 0;
	bool invitePlay = true;
	const std::vector<std::string> extra{"F4", "F5", "F6", "F7", "F8", "F9", "F10"};
};

// The chat screen asks for what it shows: only the invitation's requests are checked.
const std::vector<int> kUnchecked{-1};

// Rows of the stand-in's list: Pal (offline), Buddy (online), Asker (asked, not confirmed).
constexpr int kPal = 0, kBuddy = 1, kAsker = 2;

TEST_F(FriendsScreenTest, ListDetailAndEveryActionAgainstTheServer)
{
	struct Case
	{
		const char* what;
		std::function<void()> act;
		std::vector<int> requests;     // sent by the action, in order
		int subState;                  // where the screen ends
		const char* box;               // the message box's text there (null: not checked)
		std::function<void()> check;   // more to check (may be empty)
		std::function<void()> before = {}; // server and client set-up before the screen opens
	};
	std::size_t mark = 0;
	char pick[TSLiveStateFriends::kPickBytes] = {};
	bool picker = false;
	auto avatarRequests = [&] {
		const auto all = server.Requests();
		return std::count_if(all.begin() + static_cast<long>(mark), all.end(),
			[](const PlayerServicesStandIn::Request& r) { return r.id == 101; });
	};
	auto failAvatars = [&](int code) {
		PlayerServicesStandIn::Knobs knobs;
		knobs.failWith[101] = code;
		server.SetKnobs(knobs);
		mark = server.Requests().size();
	};
	auto openDetail = [&](int row) {
		TapRow(row);
		ASSERT_EQ(screen->GetSubState(), TSLiveStateFriends::kDetail);
		ASSERT_EQ(screen->GetDetailFriend(), row);
	};
	auto detailItem = [&](int id) { TapItem(screen->GetDetailMenu(), id); };
	const Case cases[] = {
		{"a drag is no tap; a still tap opens the row",
			[&] {
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 200, 80));
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, 86));
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 200, 86));
				EXPECT_EQ(screen->GetSubState(), TSLiveStateFriends::kList);
				TapRow(kBuddy);
			},
			{}, TSLiveStateFriends::kDetail, nullptr,
			[&] {
				EXPECT_EQ(screen->GetDetailFriend(), kBuddy);
				// Three friends: no scrolling.
				EXPECT_EQ(screen->GetOffset(0), 0);
				EXPECT_EQ(screen->GetThumbLength(0), 0);
			}},
		{"an unconfirmed friend and an empty row open nothing", [&] { TapRow(kAsker); TapRow(4); }, {},
			TSLiveStateFriends::kList, nullptr, {}},
		{"the own name in another case is refused without a request", [&] { AddFriend("fRIDA"); }, {},
			TSLiveStateFriends::kMessageBox, "s175", {}},
		{"a name with '-' is refused with the bad-input text", [&] { AddFriend("pal-2"); }, {},
			TSLiveStateFriends::kMessageBox, "s176", {}},
		{"adding a player asks and reloads the list", [&] { AddFriend("Newbie"); }, {59, 61},
			TSLiveStateFriends::kList, nullptr,
			[&] {
				EXPECT_EQ(FriendCount(), 4);
				EXPECT_EQ(LastOf(59)->fields.at("n"), "Newbie");
				EXPECT_EQ(LastOf(59)->fields.at("m"), "s151");
			}},
		{"cancelling the deletion returns to the detail page",
			[&] {
				openDetail(kPal);
				detailItem(TSLiveStateFriends::kDeleteItem);
				EXPECT_EQ(screen->GetSubState(), TSLiveStateFriends::kDeleteConfirm);
				EXPECT_STREQ(screen->GetMessageBox()->GetText(), "s37");
				Tap(140, 195);
			},
			{}, TSLiveStateFriends::kDetail, nullptr, {}},
		{"deleting the friend on the detail page",
			[&] {
				openDetail(kBuddy);
				detailItem(TSLiveStateFriends::kDeleteItem);
				Tap(270, 195);
			},
			{60, 61}, TSLiveStateFriends::kList, nullptr,
			[&] {
				EXPECT_EQ(LastOf(60)->fields.at("n"), "Buddy");
				EXPECT_EQ(FriendCount(), 2);
			}},
		{"Back in the deletion question closes the whole screen",
			[&] {
				openDetail(kPal);
				detailItem(TSLiveStateFriends::kDeleteItem);
				Tap(5, 290);
			},
			{}, -1, nullptr, {}},
		{"a good vote: reputation, the panel, the vote, the notice and the list again",
			[&] {
				openDetail(kPal);
				Tap(150, 60);
				ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kVote; }));
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 300, 150));
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 150, 150));
				EXPECT_EQ(screen->GetVote(), 5);
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 150, 150));
				ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kMessageBox; }));
				EXPECT_STREQ(screen->GetMessageBox()->GetText(), "s198");
				Tap(240, 160);
			},
			{67, 68, 61}, TSLiveStateFriends::kDetail, nullptr,
			[&] {
				EXPECT_EQ(LastOf(68)->fields.at("n"), "Pal");
				EXPECT_EQ(LastOf(68)->fields.at("r"), "5");
			}},
		{"a press beside the vote panel votes nothing",
			[&] {
				openDetail(kPal);
				Tap(150, 60);
				ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kVote; }));
				Tap(10, 10);
			},
			{67}, TSLiveStateFriends::kDetail, nullptr, {}},
		{"a chat invitation to an offline friend goes as a message",
			[&] {
				openDetail(kPal);
				detailItem(TSLiveStateFriends::kChatItem);
			},
			{61, 77}, TSLiveStateFriends::kDetail, nullptr,
			[&] {
				const auto mail = server.MessagesTo("Pal");
				ASSERT_EQ(mail.size(), 1u);
				EXPECT_EQ(mail[0].type, 2);
				const auto b64 = [](const char* t) {
					return TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(t), std::strlen(t));
				};
				EXPECT_EQ(mail[0].title, b64("s166"));
				EXPECT_EQ(mail[0].body, b64("s159"));
			}},
		{"a chat invitation to an online friend opens the chat in the player's room",
			[&] {
				openDetail(kBuddy);
				detailItem(TSLiveStateFriends::kChatItem);
				ASSERT_TRUE(RunUntil([&] { return root->GetCurState()->State() == TSLiveState::kChat; }));
				auto* chatScreen = dynamic_cast<TSLiveStateChat*>(root->GetCurState());
				ASSERT_TRUE(chatScreen && chatScreen->GetCurrentRoom());
				EXPECT_EQ(chatScreen->GetCurrentRoom()->GetJid(), "frida@conference.chat.test");
				const std::vector<int> sentThen = Sent();
				ASSERT_FALSE(sentThen.empty());
				EXPECT_EQ(sentThen[0], 61);
				EXPECT_EQ(std::count(sentThen.begin(), sentThen.end(), 77), 0);
				root->PopTSLiveState(true);
				Frame();
			},
			kUnchecked, TSLiveStateFriends::kDetail, nullptr, {}},
		{"an invitation whose friend has gone meanwhile ends on the list",
			[&] {
				openDetail(kPal);
				server.RemoveFriend(kName, "Pal");
				detailItem(TSLiveStateFriends::kChatItem);
			},
			{61}, TSLiveStateFriends::kMessageBox, "s210",
			[&] {
				EXPECT_EQ(screen->GetPrevSubState(), TSLiveStateFriends::kList);
			}},
		{"a play invitation logs out, starts the game with the mode and ends the client",
			[&] {
				openDetail(kBuddy);
				detailItem(TSLiveStateFriends::kPlayItem);
				ASSERT_EQ(screen->GetSubState(), TSLiveStateFriends::kPlayInvitation);
				Tap(200, 200);
				ASSERT_TRUE(RunUntil([&] { return root->IsTerminated(); }));
			},
			{61, 17}, TSLiveStateFriends::kWaiting, nullptr,
			[&] {
				EXPECT_EQ(s_startMode, 3);
				EXPECT_EQ(s_startName, "Buddy");
			}},
		{"the compare item opens the comparison with the friend of the page",
			[&] {
				openDetail(kBuddy);
				detailItem(TSLiveStateFriends::kCompareItem);
			},
			kUnchecked, -1, nullptr,
			[&] {
				const auto* compare = dynamic_cast<TSLiveStateCompare*>(root->GetCurState());
				ASSERT_TRUE(compare);
				EXPECT_EQ(compare->GetFriendName(), "Buddy");
				ASSERT_TRUE(RunUntil([&] { return LastOf(63) && LastOf(63)->fields.count("n"); }));
				EXPECT_EQ(LastOf(63)->fields.at("n"), "Buddy");
			}},
		{"a picker ignores unconfirmed friends and the add button and hands a tapped name back",
			[&] {
				TapRow(kAsker);
				Tap(400, 30);
				ASSERT_EQ(root->GetCurState(), screen);
				TapRow(kPal);
			},
			{}, -1, nullptr, [&] { EXPECT_STREQ(pick, "Pal"); }, [&] { picker = true; }},
		{"without play invitations the chat item sits alone in the row",
			[&] {
				openDetail(kPal);
				Tap(100, 150);
			},
			{}, TSLiveStateFriends::kDetail, nullptr,
			[&] {
				EXPECT_FALSE(screen->GetDetailMenu()->GetItemById(TSLiveStateFriends::kPlayItem)->IsVisible());
				EXPECT_EQ(screen->GetDetailMenu()->GetItemById(TSLiveStateFriends::kChatItem)->GetRect().x, 162);
			},
			[&] { invitePlay = false; }},
		{"a refused addition shows the server's error over the list", [&] { AddFriend("Nobody"); }, {59},
			TSLiveStateFriends::kMessageBox, nullptr,
			[&] {
				EXPECT_STREQ(screen->GetMessageBox()->GetTitle(), "s22");
				EXPECT_EQ(screen->GetPrevSubState(), TSLiveStateFriends::kList);
				EXPECT_EQ(FriendCount(), 3);
			}},
		{"ten friends scroll by a drag, the thumb follows, the drag opens nothing",
			[&] {
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 200, 200));
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, 100));
				EXPECT_EQ(screen->GetOffset(0), 100);
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, -400));
				EXPECT_EQ(screen->GetOffset(0), 5 * 47);
				screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 200, -400));
			},
			{}, TSLiveStateFriends::kList, nullptr,
			[&] { EXPECT_EQ(screen->GetThumbLength(0), 235 * 235 / (10 * 47)); },
			[&] {
				for (const std::string& name : extra)
					server.AddFriend(kName, name, true);
			}},
		{"an avatar id that is no plain name never names a file; a plain one is cached", [] {}, {},
			TSLiveStateFriends::kList, nullptr,
			[&] {
				EXPECT_FALSE(std::ifstream(dir.file("../escape.png")).good());
				EXPECT_FALSE(std::ifstream(dir.file("escape.png")).good());
				EXPECT_TRUE(std::ifstream(dir.file("b1.png")).good());
				EXPECT_TRUE(screen->GetAvatar(kPal));
				EXPECT_TRUE(screen->GetAvatar(kBuddy));
			},
			[&] {
				server.SetAvatarId("Pal", "../escape");
				server.SetAvatarId("Buddy", "B1");
			}},
		{"an avatar timing out is asked once more, then left as the placeholder without a box", [] {}, {},
			TSLiveStateFriends::kList, nullptr,
			[&] {
				EXPECT_EQ(avatarRequests(), 2);
				ASSERT_TRUE(screen->GetAvatar(kPal));
				EXPECT_TRUE(screen->GetAvatar(kPal)->IsNull());
				RunFrames(20);
				EXPECT_EQ(avatarRequests(), 2);
			},
			[&] {
				server.SetAvatarId("Pal", "t1");
				failAvatars(41);
			}},
		{"an avatar failing otherwise is asked once", [] {}, {}, TSLiveStateFriends::kList, nullptr,
			[&] {
				EXPECT_EQ(avatarRequests(), 1);
				EXPECT_TRUE(screen->GetAvatar(kPal)->IsNull());
			},
			[&] {
				server.SetAvatarId("Pal", "t2");
				failAvatars(46);
			}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		if (c.before)
			c.before();
		Open(picker ? pick : nullptr);
		if (HasFatalFailure())
			return;
		c.act();
		if (HasFatalFailure())
			return;
		if (c.subState != TSLiveStateFriends::kWaiting)
			RunUntil([&] { return root->GetCurState() != screen || (Settled() && screen->GetSubState() == c.subState); });
		if (c.subState < 0)
			EXPECT_NE(root->GetCurState(), screen);
		else
		{
			ASSERT_EQ(root->GetCurState(), screen);
			// Paint every page the case ends on: the graphics object records, nothing may fail.
			screen->Paint();
			EXPECT_EQ(screen->GetSubState(), c.subState);
		}
		if (c.requests != kUnchecked)
		{
			EXPECT_EQ(Sent(), c.requests);
		}
		if (c.box)
		{
			EXPECT_STREQ(screen->GetMessageBox()->GetText(), c.box);
		}
		if (c.check)
			c.check();
		root.reset();
		server.SetKnobs({});
		ResetFriends();
		server.SetAvatarId("Pal", "s3");
		server.SetAvatarId("Buddy", "s3");
		invitePlay = true;
		picker = false;
	}
}

} // namespace
