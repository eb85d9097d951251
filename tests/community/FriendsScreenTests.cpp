// The friends screen: a player signed in to the stand-in player-services server (and, for the chat
// invitation, to a real chat server) browses, adds, deletes and votes on friends, invites them and
// picks one for another screen, a frame at a time through the client root. Avatars come from the
// local cache or one download at a time; server ids never name files outside the cache and a
// download that keeps failing is given up.

#include "CGLImage.h"
#include "CTSLive.h"
#include "CommunityTestUtil.h"
#include "FrameSprites.h"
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
	// (a picker writing into pick when given); waits for the avatars to settle. With slowMs the
	// server answers that many milliseconds late from the screen's opening on, and the avatars are
	// not waited for.
	void Open(char* pick = nullptr, int slowMs = 0)
	{
		root = std::make_unique<communitytest::FrameSpriteRoot>(nullptr, nullptr, nullptr, 0, nullptr, false);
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
		// Signed in to the chat, as the sign-in screen waits for before it opens the hub.
		ASSERT_TRUE(RunUntil([&] { return services->Chat().IsConnected(); })) << chat->Log();
		if (slowMs > 0)
		{
			PlayerServicesStandIn::Knobs slow;
			slow.delayMs = slowMs;
			server.SetKnobs(slow);
		}
		screen = new TSLiveStateFriends(root.get(), pick);
		ASSERT_TRUE(root->PushTSLiveState(screen));
		if (slowMs == 0)
		{
			ASSERT_TRUE(RunUntil([&] { return screen->AllAvatarsPresent(); }));
		}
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

	// Taps row `row` of the list: the detail page of that friend opens.
	void OpenDetail(int row)
	{
		TapRow(row);
		ASSERT_EQ(screen->GetSubState(), TSLiveStateFriends::kDetail);
		ASSERT_EQ(screen->GetDetailFriend(), row);
	}
	void DetailItem(int id) { TapItem(screen->GetDetailMenu(), id); }
	// Avatar downloads fail with this service code from now on.
	void FailAvatars(int code)
	{
		PlayerServicesStandIn::Knobs knobs;
		knobs.failWith[101] = code;
		server.SetKnobs(knobs);
		mark = server.Requests().size();
	}
	// The avatar the stand-in gives every player (id "s3" and its stamp, as the list names it) is
	// in the local cache already, as after an earlier visit: only avatars of other ids are asked for.
	void CacheStandardAvatar()
	{
		const std::string picture = "picture bytes";
		ASSERT_TRUE(TSLiveState::SavePicToLocal("s3-2024-01-01 10@00@00", picture.data(), static_cast<int>(picture.size())));
	}
	// Avatar downloads asked for since FailAvatars.
	long AvatarRequests() const
	{
		const auto all = server.Requests();
		return std::count_if(all.begin() + static_cast<long>(mark), all.end(),
			[](const PlayerServicesStandIn::Request& r) { return r.id == 101; });
	}
	// How a case ends, once the screen has settled: the page it shows (kWaiting: not waited for;
	// below 0: the screen has gone), the requests sent since it opened (kUnchecked: not looked at),
	// and the message box's text (null: not looked at). Every page a case ends on is painted: the
	// graphics object records, nothing may fail.
	void ExpectEnd(int subState, const std::vector<int>& requests, const char* box = nullptr);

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
	std::size_t mark = 0;
};

// The chat screen asks for what it shows: only the invitation's requests are checked.
const std::vector<int> kUnchecked{-1};

// Rows of the stand-in's list: Pal (offline), Buddy (online), Asker (asked, not confirmed).
constexpr int kPal = 0, kBuddy = 1, kAsker = 2;

void FriendsScreenTest::ExpectEnd(int subState, const std::vector<int>& requests, const char* box)
{
	if (subState != TSLiveStateFriends::kWaiting)
		RunUntil([&] { return root->GetCurState() != screen || (Settled() && screen->GetSubState() == subState); });
	if (subState < 0)
		EXPECT_NE(root->GetCurState(), screen);
	else
	{
		ASSERT_EQ(root->GetCurState(), screen);
		screen->Paint();
		EXPECT_EQ(screen->GetSubState(), subState);
	}
	if (requests != kUnchecked)
	{
		EXPECT_EQ(Sent(), requests);
	}
	if (box)
	{
		EXPECT_STREQ(screen->GetMessageBox()->GetText(), box);
	}
}

TEST_F(FriendsScreenTest, ADragIsNoTapAndAStillTapOpensTheRow)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 200, 80));
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, 86));
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 200, 86));
	EXPECT_EQ(screen->GetSubState(), TSLiveStateFriends::kList);
	TapRow(kBuddy);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kDetail, {}));
	EXPECT_EQ(screen->GetDetailFriend(), kBuddy);
	// Three friends: no scrolling.
	EXPECT_EQ(screen->GetOffset(0), 0);
	EXPECT_EQ(screen->GetThumbLength(0), 0);
}

TEST_F(FriendsScreenTest, AnUnconfirmedFriendAndAnEmptyRowOpenNothing)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	TapRow(kAsker);
	TapRow(4);
	ExpectEnd(TSLiveStateFriends::kList, {});
}

// Names the screen refuses before asking the server: the player's own (in another case), and one
// with a character a name cannot hold.
TEST_F(FriendsScreenTest, AdditionsRefusedWithoutARequest)
{
	const struct
	{
		const char* name;
		const char* box;
	} cases[] = {{"fRIDA", "s175"}, {"pal-2", "s176"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_NO_FATAL_FAILURE(Open());
		ASSERT_NO_FATAL_FAILURE(AddFriend(c.name));
		ExpectEnd(TSLiveStateFriends::kMessageBox, {}, c.box);
		root.reset();
	}
}

TEST_F(FriendsScreenTest, AddingAPlayerAsksAndReloadsTheList)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(AddFriend("Newbie"));
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kList, {59, 61}));
	EXPECT_EQ(FriendCount(), 4);
	EXPECT_EQ(LastOf(59)->fields.at("n"), "Newbie");
	EXPECT_EQ(LastOf(59)->fields.at("m"), "s151");
}

TEST_F(FriendsScreenTest, ARefusedAdditionShowsTheServersErrorOverTheList)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(AddFriend("Nobody"));
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kMessageBox, {59}));
	EXPECT_STREQ(screen->GetMessageBox()->GetTitle(), "s22");
	EXPECT_EQ(screen->GetPrevSubState(), TSLiveStateFriends::kList);
	EXPECT_EQ(FriendCount(), 3);
}

TEST_F(FriendsScreenTest, CancellingTheDeletionReturnsToTheDetailPage)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	DetailItem(TSLiveStateFriends::kDeleteItem);
	EXPECT_EQ(screen->GetSubState(), TSLiveStateFriends::kDeleteConfirm);
	EXPECT_STREQ(screen->GetMessageBox()->GetText(), "s37");
	Tap(140, 195);
	ExpectEnd(TSLiveStateFriends::kDetail, {});
}

TEST_F(FriendsScreenTest, DeletingTheFriendOnTheDetailPage)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kBuddy));
	DetailItem(TSLiveStateFriends::kDeleteItem);
	Tap(270, 195);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kList, {60, 61}));
	EXPECT_EQ(LastOf(60)->fields.at("n"), "Buddy");
	EXPECT_EQ(FriendCount(), 2);
}

TEST_F(FriendsScreenTest, BackInTheDeletionQuestionClosesTheWholeScreen)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	DetailItem(TSLiveStateFriends::kDeleteItem);
	Tap(5, 290);
	ExpectEnd(-1, {});
}

// A good vote: the reputation, the panel, the vote, the notice and the list again.
TEST_F(FriendsScreenTest, AGoodVoteIsSentAndNoticed)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	Tap(150, 60);
	ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kVote; }));
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 300, 150));
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 150, 150));
	EXPECT_EQ(screen->GetVote(), 5);
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 150, 150));
	ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kMessageBox; }));
	EXPECT_STREQ(screen->GetMessageBox()->GetText(), "s198");
	Tap(240, 160);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kDetail, {67, 68, 61}));
	EXPECT_EQ(LastOf(68)->fields.at("n"), "Pal");
	EXPECT_EQ(LastOf(68)->fields.at("r"), "5");
}

TEST_F(FriendsScreenTest, APressBesideTheVotePanelVotesNothing)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	Tap(150, 60);
	ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kVote; }));
	Tap(10, 10);
	ExpectEnd(TSLiveStateFriends::kDetail, {67});
}

// Only a press on the band of the two icons, released without leaving the panel's width, votes:
// the right half is the bad vote.
TEST_F(FriendsScreenTest, TheVotePanelVotesOnlyForAPressReleasedOnItsIcons)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	Tap(150, 60);
	ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kVote; }));
	const struct
	{
		const char* what;
		int x, y, moveX;
	} cases[] = {
		{"pressed in the panel below the icons", 150, 200, -1},
		{"dragged off the right edge", 150, 150, 405},
		{"dragged off the left edge", 350, 150, 75},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, c.x, c.y));
		if (c.moveX >= 0)
			screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, c.moveX, c.y));
		screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, c.moveX >= 0 ? c.moveX : c.x, c.y));
		RunFrames(3);
		ASSERT_EQ(screen->GetSubState(), TSLiveStateFriends::kVote);
	}
	ASSERT_EQ(Sent(), std::vector<int>{67});
	Tap(300, 150);
	ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == TSLiveStateFriends::kMessageBox; }));
	EXPECT_EQ(LastOf(68)->fields.at("r"), "1");
}

TEST_F(FriendsScreenTest, AChatInvitationToAnOfflineFriendGoesAsAMessage)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	DetailItem(TSLiveStateFriends::kChatItem);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kDetail, {61, 77}));
	const auto mail = server.MessagesTo("Pal");
	ASSERT_EQ(mail.size(), 1u);
	EXPECT_EQ(mail[0].type, 2);
	const auto b64 = [](const char* t) {
		return TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(t), std::strlen(t));
	};
	EXPECT_EQ(mail[0].title, b64("s166"));
	EXPECT_EQ(mail[0].body, b64("s159"));
}

TEST_F(FriendsScreenTest, AChatInvitationToAnOnlineFriendOpensTheChatInThePlayersRoom)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kBuddy));
	DetailItem(TSLiveStateFriends::kChatItem);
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
	ExpectEnd(TSLiveStateFriends::kDetail, kUnchecked);
}

TEST_F(FriendsScreenTest, AnInvitationWhoseFriendHasGoneMeanwhileEndsOnTheList)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	server.RemoveFriend(kName, "Pal");
	DetailItem(TSLiveStateFriends::kChatItem);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kMessageBox, {61}, "s210"));
	EXPECT_EQ(screen->GetPrevSubState(), TSLiveStateFriends::kList);
}

TEST_F(FriendsScreenTest, APlayInvitationLogsOutStartsTheGameWithTheModeAndEndsTheClient)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kBuddy));
	DetailItem(TSLiveStateFriends::kPlayItem);
	ASSERT_EQ(screen->GetSubState(), TSLiveStateFriends::kPlayInvitation);
	Tap(200, 200);
	ASSERT_TRUE(RunUntil([&] { return root->IsTerminated(); }));
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kWaiting, {61, 17}));
	EXPECT_EQ(s_startMode, 3);
	EXPECT_EQ(s_startName, "Buddy");
}

TEST_F(FriendsScreenTest, TheCompareItemOpensTheComparisonWithTheFriendOfThePage)
{
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kBuddy));
	DetailItem(TSLiveStateFriends::kCompareItem);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(-1, kUnchecked));
	const auto* compare = dynamic_cast<TSLiveStateCompare*>(root->GetCurState());
	ASSERT_TRUE(compare);
	EXPECT_EQ(compare->GetFriendName(), "Buddy");
	ASSERT_TRUE(RunUntil([&] { return LastOf(63) && LastOf(63)->fields.count("n"); }));
	EXPECT_EQ(LastOf(63)->fields.at("n"), "Buddy");
}

TEST_F(FriendsScreenTest, APickerIgnoresUnconfirmedFriendsAndTheAddButtonAndHandsATappedNameBack)
{
	char pick[TSLiveStateFriends::kPickBytes] = {};
	ASSERT_NO_FATAL_FAILURE(Open(pick));
	TapRow(kAsker);
	Tap(400, 30);
	ASSERT_EQ(root->GetCurState(), screen);
	TapRow(kPal);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(-1, {}));
	EXPECT_STREQ(pick, "Pal");
}

TEST_F(FriendsScreenTest, WithoutPlayInvitationsTheChatItemSitsAloneInTheRow)
{
	invitePlay = false;
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
	Tap(100, 150);
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kDetail, {}));
	EXPECT_FALSE(screen->GetDetailMenu()->GetItemById(TSLiveStateFriends::kPlayItem)->IsVisible());
	EXPECT_EQ(screen->GetDetailMenu()->GetItemById(TSLiveStateFriends::kChatItem)->GetRect().x, 162);
}

TEST_F(FriendsScreenTest, TenFriendsScrollByADragTheThumbFollowsTheDragOpensNothing)
{
	for (const std::string& name : extra)
		server.AddFriend(kName, name, true);
	ASSERT_NO_FATAL_FAILURE(Open());
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 200, 200));
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, 100));
	EXPECT_EQ(screen->GetOffset(0), 100);
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, -400));
	EXPECT_EQ(screen->GetOffset(0), 5 * 47);
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 200, -400));
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kList, {}));
	EXPECT_EQ(screen->GetThumbLength(0), 235 * 235 / (10 * 47));
}

// A flick glides on after the finger lifts: the speed of the last frame's drag, shrinking by five a
// frame while above five, then creeping a pixel a frame until a row lies flush with the top.
TEST_F(FriendsScreenTest, AFlickGlidesOnAndComesToRestOnARow)
{
	for (const std::string& name : extra)
		server.AddFriend(kName, name, true);
	ASSERT_NO_FATAL_FAILURE(Open());
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 200, 200));
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kMove, 200, 180));
	Frame();
	screen->HandleEvent(TouchEvent(CTSLiveTouchpad::kRelease, 200, 180));
	ASSERT_EQ(screen->GetOffset(0), 20);
	std::vector<int> offsets;
	for (int i = 0; i < 30; ++i)
	{
		Frame();
		offsets.push_back(screen->GetOffset(0));
	}
	const std::vector<int> expected{40, 55, 65, 70, 74, 77, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92,
		93, 94, 94, 94, 94, 94, 94, 94, 94, 94};
	EXPECT_EQ(offsets, expected);
	EXPECT_EQ(screen->GetSubState(), TSLiveStateFriends::kList);
}

TEST_F(FriendsScreenTest, AnAvatarIdThatIsNoPlainNameNeverNamesAFileAPlainOneIsCached)
{
	server.SetAvatarId("Pal", "../escape");
	server.SetAvatarId("Buddy", "B1");
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kList, {}));
	EXPECT_FALSE(std::ifstream(dir.file("../escape.png")).good());
	EXPECT_FALSE(std::ifstream(dir.file("escape.png")).good());
	EXPECT_TRUE(std::ifstream(dir.file("b1.png")).good());
	EXPECT_TRUE(screen->GetAvatar(kPal));
	EXPECT_TRUE(screen->GetAvatar(kBuddy));
}

TEST_F(FriendsScreenTest, AnAvatarTimingOutIsAskedOnceMoreThenLeftAsThePlaceholderWithoutABox)
{
	ASSERT_NO_FATAL_FAILURE(CacheStandardAvatar());
	server.SetAvatarId("Pal", "t1");
	FailAvatars(41);
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kList, {}));
	EXPECT_EQ(AvatarRequests(), 2);
	ASSERT_TRUE(screen->GetAvatar(kPal));
	EXPECT_TRUE(screen->GetAvatar(kPal)->IsNull());
	RunFrames(20);
	EXPECT_EQ(AvatarRequests(), 2);
}

TEST_F(FriendsScreenTest, AnAvatarFailingOtherwiseIsAskedOnce)
{
	ASSERT_NO_FATAL_FAILURE(CacheStandardAvatar());
	server.SetAvatarId("Pal", "t2");
	FailAvatars(46);
	ASSERT_NO_FATAL_FAILURE(Open());
	ASSERT_NO_FATAL_FAILURE(ExpectEnd(TSLiveStateFriends::kList, {}));
	EXPECT_EQ(AvatarRequests(), 1);
	EXPECT_TRUE(screen->GetAvatar(kPal)->IsNull());
}

// The detail page fills a star for each whole point of the friend's reputation, whatever its
// fraction, and leaves the others of the five empty.
TEST_F(FriendsScreenTest, TheDetailPageFillsAStarForEachWholePointOfReputation)
{
	const struct
	{
		const char* reputation;
		int full;
	} cases[] = {{"0.5", 0}, {"2.49", 2}, {"3.5", 3}, {"4.99", 4}, {"5", 5}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.reputation);
		server.SetReputation("Pal", c.reputation);
		ASSERT_NO_FATAL_FAILURE(Open());
		ASSERT_NO_FATAL_FAILURE(OpenDetail(kPal));
		graphics->drawn.clear();
		screen->Paint();
		// The frame-naming menu sprite draws frame f from (f, 1): 74 a full star, 76 an empty one.
		std::string stars;
		for (const communitytest::NullGraphics::Drawn& d : graphics->drawn)
		{
			if (d.srcY == 1 && d.y == 70 && (d.srcX == 74 || d.srcX == 76))
				stars += d.srcX == 74 ? '*' : '.';
		}
		EXPECT_EQ(stars, std::string(static_cast<std::size_t>(c.full), '*') + std::string(static_cast<std::size_t>(5 - c.full), '.'));
		root.reset();
	}
}

// Each friend has an avatar of his own and the server answers slowly. A page opened over the list
// while an avatar is on its way drops that download; back on the list, the avatars still missing
// come one after another all the same.
TEST_F(FriendsScreenTest, AvatarsStillMissingComeAfterAPageOpenedOverTheListCloses)
{
	// Each page is left the way the player leaves it: its Back, or the chat's leave button and yes.
	const auto back = [&] { Tap(5, 290); };
	const struct
	{
		const char* page;
		std::function<void()> open, close;
	} cases[] = {
		{"add friend", [&] { TapItem(screen->GetAddMenu(), TSLiveStateFriends::kAddItem); }, [&] { Tap(22, 130); }},
		{"message",
			[&] {
				OpenDetail(kPal);
				DetailItem(TSLiveStateFriends::kWriteItem);
			},
			back},
		{"comparison",
			[&] {
				OpenDetail(kPal);
				DetailItem(TSLiveStateFriends::kCompareItem);
			},
			back},
		{"chat",
			[&] {
				OpenDetail(kBuddy);
				DetailItem(TSLiveStateFriends::kChatItem);
				RunUntil([&] { return root->GetCurState()->State() == TSLiveState::kChat; });
			},
			[&] {
				// Once the room is joined (the chat takes no touch while it joins).
				auto* chatScreen = dynamic_cast<TSLiveStateChat*>(root->GetCurState());
				ASSERT_TRUE(chatScreen);
				ASSERT_TRUE(RunUntil([&] { return chatScreen->GetView() == TSLiveStateChat::kViewChat; }));
				Tap(10, 250);
				Tap(270, 200);
			}},
	};
	int visit = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.page);
		const std::vector<std::string> ids{"pal" + std::to_string(visit), "buddy" + std::to_string(visit),
			"asker" + std::to_string(visit)};
		++visit;
		server.SetAvatarId("Pal", ids[0]);
		server.SetAvatarId("Buddy", ids[1]);
		server.SetAvatarId("Asker", ids[2]);
		server.SetKnobs({});
		ASSERT_NO_FATAL_FAILURE(Open(nullptr, 300));
		ASSERT_NO_FATAL_FAILURE(c.open());
		ASSERT_NE(root->GetCurState(), screen);
		ASSERT_TRUE(screen->IsAvatarDownloading());
		ASSERT_FALSE(screen->AllAvatarsPresent());
		ASSERT_NO_FATAL_FAILURE(c.close());
		ASSERT_EQ(root->GetCurState(), screen);
		// Three answers of 300 ms each, with a wide margin for a busy machine.
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!screen->AllAvatarsPresent() && std::chrono::steady_clock::now() < end)
			Frame();
		EXPECT_TRUE(screen->AllAvatarsPresent());
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_TRUE(screen->GetAvatar(i)) << ids[static_cast<std::size_t>(i)];
			EXPECT_TRUE(std::ifstream(dir.file(ids[static_cast<std::size_t>(i)] + ".png")).good())
				<< ids[static_cast<std::size_t>(i)];
		}
		root.reset();
	}
}

} // namespace
