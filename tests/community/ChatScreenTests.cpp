// The chat screen, its message list and the invitation overlay: the list's layout, gliding and
// bounds, colours, the one-to-one display and the talker column on rooms without a server; then
// scenarios of a whole client (root, screens, player services on the stand-in server) talking
// through a real chat server with a second chat client.

#include "CGLImage.h"
#include "CTSLive.h"
#include "ChatScenario.h"
#include "CommunityTestUtil.h"
#include "LocalChatServer.h"
#include "PlatformTextEntry.h"
#include "PlayerServicesStandIn.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateChat.h"
#include "TSLiveStateChatInvitation.h"
#include "TSLiveStateEdit.h"
#include "TSVondrelChat.h"
#include "TSVondrelChatRoom.h"
#include "TSVondrelChatRoomList.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using communitytest::ClientFolders;
using communitytest::NullGraphics;
using chatscenario::ChatScenario;
using chatscenario::HomeScreen;
using chatscenario::kOwnRoom;
using chatscenario::s_config;

namespace
{


const auto Touch = &communitytest::TouchEvent;

std::int64_t s_clockShift = 0;
std::int64_t ShiftedClock()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + s_clockShift;
}

// A root without packs and without services; a line lays out one row per byte of 1 pixel each,
// 10 pixels a byte wide.
class ChatScreenTest : public ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		s_clockShift = 0;
		TSLSetClockSource(&ShiftedClock);
		TSLiveStateChat::SetLineMeasure(
			[](const char* text, int width, int& rows, int& w) {
				const int n = static_cast<int>(std::strlen(text));
				rows = n;
				w = n * 10 < width ? n * 10 : width;
			},
			1);
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* { return new HomeScreen(h); };
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		auto g = std::make_unique<NullGraphics>();
		graphics = g.get();
		root->UseGraphics(std::move(g));
		root->Update();
		chat = new TSLiveStateChat(root.get(), new TSVondrelChatRoom(nullptr, "r@c", "r", "me"));
		root->PushTSLiveState(chat);
	}
	void TearDown() override
	{
		root.reset();
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveStateChat::SetLineMeasure(nullptr, 16);
		TSLSetClockSource(nullptr);
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}
	void Say(const char* talker, const std::string& body, const char* room = "r@c")
	{
		chat->OnChatRoomMessage(room, talker, body.c_str());
	}

	std::unique_ptr<CTSLive> root;
	NullGraphics* graphics = nullptr;
	TSLiveStateChat* chat = nullptr;
};

TEST_F(ChatScreenTest, ListHeightBoundsAndThumb)
{
	// The welcome line alone (one byte, "?" without string tables): 27 + 21 is far below 285.
	chat->UpdateMobileHeight();
	EXPECT_EQ(chat->GetMaxOffset(), 0);
	EXPECT_EQ(chat->GetThumbLength(), 0.0f);
	// No scrolling starts on a list that fits.
	chat->OnChatRoomConfigResult("r@c", true);
	ASSERT_EQ(chat->GetView(), TSLiveStateChat::kViewChat);
	chat->HandleEventChat(Touch(CTSLiveTouchpad::kPress, 200, 100));
	EXPECT_FALSE(chat->IsDragging());

	// A line of 217 rows: 27 + 21 + 237 is exactly 285.
	Say("bob", std::string(217, 'x'));
	EXPECT_EQ(chat->GetMaxOffset(), 0);
	EXPECT_EQ(chat->GetThumbLength(), 280.0f);
	Say("bob", std::string(100, 'y'));
	EXPECT_EQ(chat->GetMaxOffset(), 120);
	EXPECT_EQ(chat->GetOffset(), 120); // the newest line shows
	EXPECT_EQ(chat->GetThumbLength(), static_cast<float>(78400 / 400));
}

TEST_F(ChatScreenTest, ARoomKeepsItsNewestLinesAndCutsLongOnes)
{
	for (int i = 0; i < 400; ++i)
		Say("bob", "line " + std::to_string(i));
	const auto* record = chat->GetCurrentRecord();
	ASSERT_EQ(record->lines.size(), TSLiveStateChat::kMaxLines);
	EXPECT_EQ(record->lines.front().text, "line 100");
	EXPECT_EQ(record->lines.back().text, "line 399");

	// A huge body is cut on a character boundary; a huge nick too.
	Say(std::string(500, 'n').c_str(), std::string(1022, 'a') + "\xC3\xA9" + std::string(5000, 'b'));
	EXPECT_EQ(record->lines.back().text, std::string(1022, 'a'));
	EXPECT_EQ(record->lines.back().talker.size(), 63u);
}

TEST_F(ChatScreenTest, ColourPrefixOfReceivedLines)
{
	struct Case
	{
		const char* body;
		int colour;
		const char* text;
	} cases[] = {
		{"\\5\\hello", 5, "hello"},
		{"plain words", 0, "plain words"},
		{"\\9\\out of range", 0, "out of range"},
		{"\\2no second", 0, "\\2no second"},
	};
	for (const Case& c : cases)
	{
		Say("bob", c.body);
		const auto& line = chat->GetCurrentRecord()->lines.back();
		EXPECT_EQ(line.colour, c.colour) << c.body;
		EXPECT_EQ(line.text, c.text) << c.body;
	}
	// A line without a talker adds nothing; a room the screen does not hold is ignored.
	const std::size_t before = chat->GetCurrentRecord()->lines.size();
	Say("", "\\1\\x");
	Say("bob", "x", "other@c");
	EXPECT_EQ(chat->GetCurrentRecord()->lines.size(), before);
}

TEST_F(ChatScreenTest, ColourPanelPicksByPositionAndOkKeepsIt)
{
	chat->OnMenuItemClicked(TSLiveStateChat::kItemColour);
	ASSERT_EQ(chat->GetView(), TSLiveStateChat::kViewColour);
	struct Case
	{
		int x, y, colour;
	} cases[] = {{91, 100, 0}, {325, 153, 7}, {169, 100, 1}, {91, 153, 4}};
	for (const Case& c : cases)
	{
		EXPECT_TRUE(chat->HandleEventSetColor(Touch(CTSLiveTouchpad::kPress, c.x, c.y)));
		EXPECT_EQ(chat->GetPickedColour(), c.colour) << c.x << "," << c.y;
	}
	// Below the panel's second row: no colour, the press goes to the OK button's menu.
	chat->HandleEventSetColor(Touch(CTSLiveTouchpad::kPress, 91, 210));
	EXPECT_EQ(chat->GetPickedColour(), 4);
	EXPECT_EQ(chat->GetColour(), 0);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemColourOk);
	EXPECT_EQ(chat->GetColour(), 4);
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewChat);
}

TEST_F(ChatScreenTest, GlidingSlowsByFivePerFrameAndStopsAtTheBounds)
{
	Say("bob", std::string(1000, 'x'));
	chat->SetScroll(500, 12);
	std::vector<int> offsets;
	for (int i = 0; i < 4; ++i)
	{
		chat->UpdateAnimationChat();
		offsets.push_back(chat->GetOffset());
	}
	EXPECT_EQ(offsets, (std::vector<int>{507, 509, 509, 509}));
	chat->SetScroll(3, -40);
	chat->UpdateAnimationChat();
	EXPECT_EQ(chat->GetOffset(), 0);
	EXPECT_EQ(chat->GetSpeed(), 0);
}

TEST_F(ChatScreenTest, OneToOneRoomShowsAvatarsUntilAThirdTalker)
{
	TSVondrelChatRoom* room = chat->GetCurrentRoom();
	// Without services the player has no name: the other player is the first participant.
	room->OnParticipantPresence("Bob", 1);
	room->OnParticipantPresence("me", 1);
	Say("bob", "hi");
	chat->CheckShowAvatar("r@c", "bob");
	ASSERT_TRUE(chat->GetCurrentRecord()->showAvatar);
	// The talker column answers with the other player between y 22 and 74 only.
	ASSERT_NE(chat->GetPosTalker(50), nullptr);
	EXPECT_STREQ(chat->GetPosTalker(50), "Bob");
	EXPECT_EQ(chat->GetPosTalker(80), nullptr);
	EXPECT_EQ(chat->GetPosTalker(21), nullptr);

	// A line from someone who is not in the room: name tags from now on.
	Say("carl", "me too");
	EXPECT_FALSE(chat->GetCurrentRecord()->showAvatar);
	// Lines start at 27: welcome (band 27-53), bob at 48 (band to 74), carl at 70 (band to 96).
	EXPECT_EQ(chat->GetPosTalker(27), nullptr);
	EXPECT_EQ(chat->GetPosTalker(40), nullptr); // a system line's band
	EXPECT_STREQ(chat->GetPosTalker(70), "bob");
	EXPECT_STREQ(chat->GetPosTalker(90), "carl");
	EXPECT_EQ(chat->GetPosTalker(200), nullptr);

	// Tapping another player's name asks to add him; yes without services sends nothing and waits.
	chat->OnChatRoomConfigResult("r@c", true);
	chat->HandleEventChat(Touch(CTSLiveTouchpad::kPress, 420, 90));
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewConfirmAddFriend);
	EXPECT_STREQ(chat->GetAddFriendName(), "carl");
	chat->OnMenuItemClicked(TSLiveStateChat::kItemNo);
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewChat);
}

TEST_F(ChatScreenTest, BubblesAreAsWideAsOneRowOrFull)
{
	chat->OnChatRoomConfigResult("r@c", true);
	Say("bob", "abc"); // three rows: full width
	Say("bob", "z");   // one row, 10 wide
	graphics->scales.clear();
	chat->PaintChat();
	ASSERT_EQ(graphics->scales.size(), 2u);
	EXPECT_FLOAT_EQ(graphics->scales[0].first, 276.0f / 276);
	EXPECT_FLOAT_EQ(graphics->scales[0].second, 13.0f / 104);
	EXPECT_FLOAT_EQ(graphics->scales[1].first, 20.0f / 276);
	EXPECT_FLOAT_EQ(graphics->scales[1].second, 11.0f / 104);
}

TEST_F(ChatScreenTest, AJoinThatNeverAnswersEndsOnceAfterThirtySeconds)
{
	chat->AddChatRoom(new TSVondrelChatRoom(nullptr, "s@c", "s", "me"));
	ASSERT_EQ(chat->GetView(), TSLiveStateChat::kViewWaiting);
	const std::size_t before = chat->GetRecord("s@c")->lines.size();
	s_clockShift = 29000;
	chat->UpdateAnimation();
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewWaiting);
	s_clockShift = 31000;
	chat->UpdateAnimation();
	chat->UpdateAnimation();
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewChat);
	EXPECT_EQ(chat->GetRecord("s@c")->lines.size(), before + 1);
	EXPECT_EQ(chat->GetRecord("s@c")->state, 1);
	// The first room timed out as well, once.
	EXPECT_EQ(chat->GetRecord("r@c")->lines.size(), 2u);
}

TEST_F(ChatScreenTest, ClosingRoomsShowsTheNextThenTheFirstThenLeaves)
{
	chat->AddChatRoom(new TSVondrelChatRoom(nullptr, "t@c", "t", "me"));
	chat->AddChatRoom(new TSVondrelChatRoom(nullptr, "s@c", "s", "me"));
	EXPECT_TRUE(chat->IsExist("T"));
	EXPECT_FALSE(chat->IsExist("x"));
	EXPECT_TRUE(chat->IsInRoom("s@c"));
	// Close t (the last in JID order): the first shows.
	chat->HandleEventChat(Touch(CTSLiveTouchpad::kPress, 130, 10));
	chat->HandleEventChat(Touch(CTSLiveTouchpad::kRelease, 130, 10));
	ASSERT_EQ(chat->GetCurrentRoom()->GetJid(), "t@c");
	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveRoom);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	ASSERT_EQ(chat->GetCurrentRoom()->GetJid(), "r@c");
	EXPECT_EQ(chat->GetRecord("t@c"), nullptr);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveRoom);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	ASSERT_EQ(chat->GetCurrentRoom()->GetJid(), "s@c");
	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveRoom);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kHub);
}

TEST_F(ChatScreenTest, AFailedRoomSetUpAndALostConnectionAreShown)
{
	chat->AddChatRoom(new TSVondrelChatRoom(nullptr, "s@c", "s", "me"));
	// A failed configuration shows the time-out text and is no failed keep-alive.
	chat->OnChatRoomConfigResult("s@c", false);
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewInfo);
	EXPECT_EQ(TSLiveState::m_iKeepFailedCount, 0);
	EXPECT_FALSE(root->IsDisconnectQueued());
	// A press closes the box.
	chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 5, 5));
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewChat);

	// A lost connection: a notice in every room, then the disconnect screen.
	const std::size_t r = chat->GetRecord("r@c")->lines.size(), s = chat->GetRecord("s@c")->lines.size();
	chat->OnChatDisconnect(7);
	EXPECT_EQ(chat->GetRecord("r@c")->lines.size(), r + 1);
	EXPECT_EQ(chat->GetRecord("s@c")->lines.size(), s + 1);
	EXPECT_TRUE(root->IsDisconnectQueued());
	TSLiveState::m_iKeepFailedCount = 0;
}

// Escape, handed to the root as the game hands it the key, goes back as the page's buttons do on
// the next frame: from the chat to the question whether to leave it, from a question back to the
// chat (nothing left), out of the colour panel with the colour as it was, and out of a notice.
// While a room is being joined it waits, as a touch does.
TEST_F(ChatScreenTest, EscapeGoesBackAsThePagesButtonsDo)
{
	using C = TSLiveStateChat;
	auto escape = [&] {
		root->handleBackKey();
		root->Update();
		return chat->GetView();
	};
	ASSERT_EQ(chat->GetView(), C::kViewWaiting);
	EXPECT_EQ(escape(), C::kViewWaiting);
	chat->OnChatRoomConfigResult("r@c", true);
	ASSERT_EQ(chat->GetView(), C::kViewChat);
	EXPECT_EQ(escape(), C::kViewConfirmLeaveChat);
	EXPECT_STREQ(chat->GetMessageBox()->GetText(), GetString(200));
	EXPECT_EQ(escape(), C::kViewChat);
	chat->OnMenuItemClicked(C::kItemLeaveRoom);
	EXPECT_EQ(escape(), C::kViewChat);
	EXPECT_EQ(chat->GetRoomCount(), 1);
	chat->OnMenuItemClicked(C::kItemColour);
	chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 325, 153));
	ASSERT_EQ(chat->GetPickedColour(), 7);
	EXPECT_EQ(escape(), C::kViewChat);
	EXPECT_EQ(chat->GetColour(), 0);
	chat->OnRequestFailure(0, -2);
	ASSERT_EQ(chat->GetView(), C::kViewInfo);
	EXPECT_EQ(escape(), C::kViewChat);
	// Once only: a frame later the key is gone.
	root->Update();
	EXPECT_EQ(chat->GetView(), C::kViewChat);
	// Leaving by the keys alone: Escape, then yes.
	escape();
	chat->OnMenuItemClicked(C::kItemYes);
	root->Update();
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kHub);
}

// The leave question waits for the player's answer. A tap on its "No" that Escape overtook (the
// tap clicks a few frames after its release, and Escape answered first) is not kept for the next
// question, which would close by itself; and a tap quicker than a frame, press and release between
// two frames as on a busy machine, still answers it.
TEST_F(ChatScreenTest, TheLeaveQuestionStaysUntilThePlayerAnswersIt)
{
	using C = TSLiveStateChat;
	chat->OnChatRoomConfigResult("r@c", true);
	ASSERT_EQ(chat->GetView(), C::kViewChat);
	// The client's touches come in portrait: (x, y) of the landscape screen is (320 - y, x).
	const auto touch = [&](int x, int y, bool pressed) { root->handleTouch(320.0f - y, static_cast<float>(x), pressed); };
	const int noX = 136 + 40, noY = 190 + 16;
	root->handleBackKey();
	root->Update();
	ASSERT_EQ(chat->GetView(), C::kViewConfirmLeaveChat);
	touch(noX, noY, true);
	root->Update();
	touch(noX, noY, false);
	root->Update();
	ASSERT_EQ(chat->GetView(), C::kViewConfirmLeaveChat) << "the tap clicks a few frames later";
	root->handleBackKey();
	root->Update();
	ASSERT_EQ(chat->GetView(), C::kViewChat);

	root->handleBackKey();
	root->Update();
	ASSERT_EQ(chat->GetView(), C::kViewConfirmLeaveChat);
	for (int frame = 0; frame < 3 * Menu::kPressFrames; ++frame)
		root->Update();
	EXPECT_EQ(chat->GetView(), C::kViewConfirmLeaveChat) << "the question closed by itself";

	touch(noX, noY, true);
	touch(noX, noY, false);
	for (int frame = 0; frame < 3 * Menu::kPressFrames && chat->GetView() != C::kViewChat; ++frame)
		root->Update();
	EXPECT_EQ(chat->GetView(), C::kViewChat) << "the quick tap on No";
	EXPECT_EQ(root->GetCurState(), chat);
}

// A line sent with Return and Escape in the same frame (the window hands a key pressed after the
// entry was confirmed on to the game): the entry closes with the line sent, and the Escape asks
// whether to leave the chat, a question that stays until it is answered.
TEST_F(ChatScreenTest, EscapeRightAfterReturnAsksWhetherToLeave)
{
	using C = TSLiveStateChat;
	constexpr int kReturn = '\r', kEscape = 0x1B; // the window's codes of the keys
	chat->OnChatRoomConfigResult("r@c", true);
	chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 200, 300));
	chat->HandleEvent(Touch(CTSLiveTouchpad::kRelease, 200, 300));
	ASSERT_EQ(root->GetCurState()->State(), TSLiveState::kEdit);
	ASSERT_TRUE(Platform_TextEntryTakesText("hi"));
	// The keys of one poll, as the shell hands them: to the entry, else an Escape press to the root.
	const auto key = [&](int code, PlatformTextKey what, bool down) {
		if (!Platform_TextEntryTakesKeyEvent(code, what, down, false) && code == kEscape && down)
			root->handleBackKey();
	};
	key(kReturn, PlatformTextKey::Return, true);
	for (int escapes = 0; escapes < 2; ++escapes)
	{
		key(kEscape, PlatformTextKey::Escape, true);
		key(kEscape, PlatformTextKey::Escape, false);
	}
	key(kReturn, PlatformTextKey::Return, false);
	root->Update();
	ASSERT_EQ(root->GetCurState(), chat);
	EXPECT_EQ(PlatformTextEntry::Active(), nullptr);
	EXPECT_EQ(chat->GetInputBuffer()[0], '\0') << "the line went";
	for (int frame = 0; frame < 3 * Menu::kPressFrames; ++frame)
	{
		EXPECT_EQ(chat->GetView(), C::kViewConfirmLeaveChat) << "frame " << frame;
		root->Update();
	}
}

// A participant coming in and the room's set-up answer a join and end the waiting page. On a room
// already joined they come whenever someone else joins: a question, a notice or the colour panel
// the player has open stays open, and its buttons still do what they say.
TEST_F(ChatScreenTest, SomeoneJoiningLeavesAnOpenQuestionPanelOrNoticeAsItIs)
{
	using C = TSLiveStateChat;
	ASSERT_EQ(chat->GetView(), C::kViewWaiting);
	chat->OnChatRoomPresence("r@c", "me", kParticipantAvailable);
	ASSERT_EQ(chat->GetView(), C::kViewChat);
	const auto tapTalker = [&](const char* name) {
		for (int y = 23; y < 280; ++y)
		{
			const char* talker = chat->GetPosTalker(y);
			if (talker && std::strcmp(talker, name) == 0)
			{
				chat->HandleEventChat(Touch(CTSLiveTouchpad::kPress, 420, y));
				return;
			}
		}
		ADD_FAILURE() << name << " is not in the talker column";
	};
	const struct
	{
		const char* what;
		std::function<void()> open, close;
		int view;
	} cases[] = {
		{"leave the chat", [&] { chat->OnMenuItemClicked(C::kItemLeaveChat); },
			[&] { chat->OnMenuItemClicked(C::kItemNo); }, C::kViewConfirmLeaveChat},
		{"leave the room", [&] { chat->OnMenuItemClicked(C::kItemLeaveRoom); },
			[&] { chat->OnMenuItemClicked(C::kItemNo); }, C::kViewConfirmLeaveRoom},
		{"add a friend", [&] { tapTalker("carl"); }, [&] { chat->OnMenuItemClicked(C::kItemNo); },
			C::kViewConfirmAddFriend},
		{"colour panel", [&] { chat->OnMenuItemClicked(C::kItemColour); },
			[&] { chat->OnMenuItemClicked(C::kItemColourOk); }, C::kViewColour},
		{"notice", [&] { chat->OnRequestFailure(0, -2); },
			[&] { chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 5, 5)); }, C::kViewInfo},
	};
	int joined = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Say("carl", "hi");
		c.open();
		ASSERT_EQ(chat->GetView(), c.view);
		chat->OnChatRoomPresence("r@c", ("pal" + std::to_string(joined++)).c_str(), kParticipantAvailable);
		chat->OnChatRoomConfigResult("r@c", true);
		chat->UpdateAnimation();
		EXPECT_EQ(chat->GetView(), c.view);
		c.close();
		EXPECT_EQ(chat->GetView(), C::kViewChat);
	}
	EXPECT_EQ(root->GetCurState(), chat);
}

TEST(ChatBase64, EncodesAndRefusesMalformedText)
{
	char* out = nullptr;
	int n = 0;
	TSLiveStateChat::base64_encode("Man!", 4, out, n);
	EXPECT_STREQ(out, "TWFuIQ==");
	EXPECT_EQ(n, 8);
	TSLiveStateChat::base64_encode("", 0, out, n); // frees the earlier result
	EXPECT_STREQ(out, "");
	delete[] out;
	TSLiveStateChat::base64_encode(nullptr, 3, out, n);
	EXPECT_EQ(out, nullptr);
	EXPECT_EQ(n, -1);

	std::vector<unsigned char> bytes;
	EXPECT_TRUE(TSLiveBase64Decode("TWFuIQ==", 8, bytes));
	EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Man!");
	for (const char* bad : {"TWFuIQ=", "TW=uIQ==", "TWFu!Q==", "=WFu", "TQ==TWFu"})
		EXPECT_FALSE(TSLiveBase64Decode(bad, std::strlen(bad), bytes)) << bad;
}

// ---- The invitation overlay without a chat server ---------------------------------------------

class InvitationTest : public ChatScreenTest
{
protected:
	void SetUp() override
	{
		ChatScreenTest::SetUp();
		root->PopTSLiveState(false);
		root->Update();
		TSLiveStateChatInvitation::s_startGame = [](int mode, const char* name) {
			s_started = std::to_string(mode) + " " + name;
		};
		s_started.clear();
	}
	void TearDown() override
	{
		TSLiveStateChatInvitation::s_startGame = nullptr;
		ChatScreenTest::TearDown();
	}
	static std::string s_started;
};
std::string InvitationTest::s_started;

TEST_F(InvitationTest, NewestShowsFirstAndTheFiftyFirstIsRefused)
{
	TSLiveState* home = root->GetCurState();
	home->OnChatRoomInvitation("a@c", "ann", "come", "");
	home->OnChatRoomInvitation("b@c", "ben", "come", "");
	home->OnChatRoomInvitation("c@c", "cat", "come", "");
	auto* overlay = dynamic_cast<TSLiveStateChatInvitation*>(root->GetInvitationOverlay());
	ASSERT_NE(overlay, nullptr);
	root->Update();
	ASSERT_EQ(root->GetCurState(), overlay);
	EXPECT_EQ(overlay->GetShown()->room, "c@c");
	EXPECT_STREQ(overlay->GetMessageBox()->GetTitle(), "?(3)");
	EXPECT_STREQ(overlay->GetMessageBox()->GetText(), "?cat\ncome");
	overlay->OnMenuItemClicked(TSLiveStateChat::kItemNo);
	EXPECT_EQ(overlay->GetShown()->room, "b@c");
	EXPECT_STREQ(overlay->GetMessageBox()->GetTitle(), "?(2)");

	for (int i = 0; i < 48; ++i)
		EXPECT_EQ(overlay->AddInvitation("x@c", "x", ""), 1);
	EXPECT_EQ(overlay->AddInvitation("y@c", "y", ""), 0);
	EXPECT_EQ(overlay->GetCount(), 50);
	EXPECT_EQ(overlay->GetShown()->room, "x@c");
	// A room text with "-gameinv-" further in is a room invitation.
	EXPECT_FALSE(TSLiveStateChatInvitation::IsGameInvitation("room-gameinv-x@c"));
	EXPECT_TRUE(TSLiveStateChatInvitation::IsGameInvitation("-gameinv-x@c"));
}

TEST_F(InvitationTest, AcceptingAGameInvitationStartsTheGameWithTheInviter)
{
	root->GetCurState()->OnChatRoomInvitation("-gameinv-7@c", "averyveryverylongname@chat.test", "play", "");
	root->Update();
	auto* overlay = dynamic_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	ASSERT_NE(overlay, nullptr);
	overlay->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	// No services here: the game starts at once (with services, when the log-out is answered).
	EXPECT_EQ(s_started, "2 averyveryverylo");
	EXPECT_TRUE(root->IsTerminated());
	EXPECT_TRUE(overlay->HandleEvent(Touch(CTSLiveTouchpad::kPress, 270, 200)));
}

TEST_F(InvitationTest, WithEightRoomsOpenAnInvitationIsRefusedUntilThePress)
{
	auto* chat = new TSLiveStateChat(root.get(), new TSVondrelChatRoom(nullptr, "r0@c", "r0", "me"));
	root->PushTSLiveState(chat);
	for (int i = 1; i < TSLiveStateChat::kMaxRooms; ++i)
	{
		const std::string name = "r" + std::to_string(i);
		chat->AddChatRoom(new TSVondrelChatRoom(nullptr, name + "@c", name, "me"));
	}
	chat->OnChatRoomInvitation("r9@c", "ann", "come", "");
	root->Update();
	auto* overlay = dynamic_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	ASSERT_NE(overlay, nullptr);
	overlay->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	EXPECT_TRUE(overlay->IsRoomFull());
	EXPECT_EQ(chat->GetRoomCount(), TSLiveStateChat::kMaxRooms);
	// Releases and moves are used and change nothing; the press closes it.
	EXPECT_TRUE(overlay->HandleEvent(Touch(CTSLiveTouchpad::kRelease, 270, 200)));
	EXPECT_EQ(overlay->GetCount(), 1);
	EXPECT_TRUE(overlay->HandleEvent(Touch(CTSLiveTouchpad::kPress, 10, 10)));
	root->Update();
	EXPECT_EQ(root->GetCurState(), chat);
}

// ---- A whole client against the stand-in and a chat server -------------------------------------


TEST_F(ChatScenario, ChatInTheOwnRoomWithTabsAndColours)
{
	if (HasFatalFailure())
		return;
	TSLiveStateChat* chat = OpenOwnRoom();
	ASSERT_TRUE(Pump([&] { return chat->GetView() == TSLiveStateChat::kViewChat; }));
	// The friend list is asked once, on the first frame.
	ASSERT_TRUE(Pump([&] { return chat->FriendsKnown(); }));

	// Bob joins and talks in colour 2.
	std::unique_ptr<TSVondrelChatRoom> bobRoom = JoinOwnRoom(chat);
	ASSERT_TRUE(bobRoom);
	EXPECT_EQ(chat->GetCurrentRoom()->GetParticipantCount(), 2);
	bobRoom->SendChatMessage(TSVondrelFormatRoomMessage(2, "hello alice").c_str());
	ASSERT_TRUE(Pump([&] { return HasLine(chat, kOwnRoom, "bob", "hello alice", 2); }));
	// Bob is no friend of alice: his line carries no friend mark.
	EXPECT_FALSE(chat->GetRecord(kOwnRoom)->lines.back().isFriend);

	// Alice picks colour 5, types on the keyboard and presses Return: the text entry closes and the
	// text goes out at once, one line.
	chat->OnMenuItemClicked(TSLiveStateChat::kItemColour);
	chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 169, 153));
	chat->OnMenuItemClicked(TSLiveStateChat::kItemColourOk);
	chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 200, 300));
	chat->HandleEvent(Touch(CTSLiveTouchpad::kRelease, 200, 300));
	ASSERT_EQ(root->GetCurState()->State(), TSLiveState::kEdit);
	ASSERT_TRUE(Platform_TextEntryTakesText("hi bob"));
	ASSERT_TRUE(Platform_TextEntryTakesKey(PlatformTextKey::Return));
	root->Update();
	ASSERT_EQ(root->GetCurState(), chat) << "Return sends: the text entry is closed";
	EXPECT_EQ(PlatformTextEntry::Active(), nullptr);
	EXPECT_EQ(chat->GetInputBuffer()[0], '\0');
	ASSERT_TRUE(Pump([&] {
		return !bobSeen.messages.empty() && bobSeen.messages.back() == kOwnRoom + " alice \\5\\hi bob";
	}));
	ASSERT_TRUE(Pump([&] { return HasLine(chat, kOwnRoom, "alice", "hi bob", 5); }));
	// An empty input sends nothing.
	chat->OnMenuItemClicked(TSLiveStateChat::kItemSend);

	// The new-room tab opens "2-alice", then "3-alice"; after closing 2 the next takes 2 again.
	auto newTab = [&] {
		const int x = 60 * chat->GetRoomCount() + 5;
		chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, x, 10));
		chat->HandleEvent(Touch(CTSLiveTouchpad::kRelease, x, 10));
		return chat->GetCurrentRoom()->GetJid();
	};
	EXPECT_EQ(newTab(), "2-alice@conference.chat.test");
	ASSERT_TRUE(Pump([&] { return chat->GetView() == TSLiveStateChat::kViewChat; }));
	EXPECT_EQ(newTab(), "3-alice@conference.chat.test");
	ASSERT_TRUE(Pump([&] { return chat->GetView() == TSLiveStateChat::kViewChat; }));
	EXPECT_EQ(chat->GetRoomCount(), 3);
	// Tab 0 ("2-alice" sorts first) and close it.
	chat->HandleEvent(Touch(CTSLiveTouchpad::kPress, 10, 10));
	chat->HandleEvent(Touch(CTSLiveTouchpad::kRelease, 10, 10));
	ASSERT_EQ(chat->GetCurrentRoom()->GetJid(), "2-alice@conference.chat.test");
	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveRoom);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	EXPECT_EQ(chat->GetCurrentRoom()->GetJid(), "3-alice@conference.chat.test");
	EXPECT_EQ(newTab(), "2-alice@conference.chat.test");

	// Leaving the chat leaves every room: bob sees alice go.
	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveChat);
	ASSERT_EQ(chat->GetView(), TSLiveStateChat::kViewConfirmLeaveChat);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	root->Update();
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kHub);
	EXPECT_EQ(root->GetChatState(), nullptr);
	ASSERT_TRUE(Pump([&] { return bobSeen.Saw(kOwnRoom + " alice 5"); }));
}

TEST_F(ChatScenario, TheOtherPlayersAvatarIsFetchedOnceAndABadPayloadIsNotKept)
{
	if (HasFatalFailure())
		return;
	// "hello" in Base64 after the payload's first character: no picture.
	standin::PlayerServicesStandIn::Knobs knobs;
	knobs.bodyFor[101] = "f|101|r|s|aGVsbG8=";
	services.SetKnobs(knobs);
	TSLiveStateChat* chat = OpenOwnRoom();
	ASSERT_TRUE(Pump([&] { return chat->GetView() == TSLiveStateChat::kViewChat; }));
	ASSERT_TRUE(Pump([&] { return chat->FriendsKnown(); }));
	std::unique_ptr<TSVondrelChatRoom> bobRoom = JoinOwnRoom(chat);
	ASSERT_TRUE(bobRoom);
	ASSERT_TRUE(Pump([&] { return chat->GetRecord(kOwnRoom)->otherPicture != nullptr; }));
	const auto* record = chat->GetRecord(kOwnRoom);
	EXPECT_TRUE(record->showAvatar);
	EXPECT_TRUE(record->otherPicture->IsNull());
	PumpFor(200);
	int photo = 0, download = 0;
	for (const auto& r : services.Requests())
	{
		photo += r.id == 70;
		download += r.id == 101;
	}
	EXPECT_EQ(photo, 1);
	EXPECT_EQ(download, 1);
	// Nothing was written to the picture cache.
	for (const auto& e : std::filesystem::directory_iterator(dir.path()))
		EXPECT_NE(e.path().extension(), ".png") << e.path();

	// In a room of two the talker column names the other player; a third talker brings name tags.
	ASSERT_NE(chat->GetPosTalker(50), nullptr);
	EXPECT_STREQ(chat->GetPosTalker(50), "bob");
	std::unique_ptr<TSVondrelChat> carol = std::make_unique<TSVondrelChat>(s_config);
	BobEvents carolSeen;
	carol->RegisterObserver(&carolSeen);
	ASSERT_TRUE(carol->Login("carol", "carol-pw"));
	ASSERT_TRUE(Pump([&] {
		carol->Update();
		return carolSeen.connected;
	}));
	std::unique_ptr<TSVondrelChatRoom> carolRoom = JoinOwnRoom(chat, carol.get(), "carol");
	ASSERT_TRUE(carolRoom);
	EXPECT_EQ(chat->GetCurrentRoom()->GetParticipantCount(), 3);
	EXPECT_FALSE(record->showAvatar);
	carolRoom->Leave();
	bobRoom->Leave();
	carol->Logout();
}

TEST_F(ChatScenario, InviteAFriendOnlineByChatAndOfflineByMessage)
{
	if (HasFatalFailure())
		return;
	// Bob is signed in to the player services too (online); carol is not.
	services.AddFriend("alice", "carol", true);
	TSLiveStateChat* chat = OpenOwnRoomWithBobOnline();
	ASSERT_NE(chat, nullptr);

	s_picked = "bob";
	chat->OnMenuItemClicked(TSLiveStateChat::kItemInvite);
	EXPECT_EQ(chat->GetView(), TSLiveStateChat::kViewWaiting);
	ASSERT_TRUE(Pump([&] { return !bobSeen.invitations.empty(); }));
	EXPECT_EQ(bobSeen.invitations[0], kOwnRoom + " alice ?");
	EXPECT_EQ(root->GetCurState(), chat);

	s_picked = "carol";
	chat->OnMenuItemClicked(TSLiveStateChat::kItemInvite);
	ASSERT_TRUE(Pump([&] { return !services.MessagesTo("carol").empty(); }));
	const auto message = services.MessagesTo("carol")[0];
	EXPECT_EQ(message.type, 2);
	EXPECT_EQ(message.from, "alice");
	EXPECT_EQ(message.title, "Pw==");
	EXPECT_EQ(message.body, "Pw==");

	// A friend already in the room gets nothing.
	std::unique_ptr<TSVondrelChatRoom> bobRoom = JoinOwnRoom(chat);
	ASSERT_TRUE(bobRoom);
	EXPECT_EQ(chat->GetCurrentRoom()->GetParticipantCount(), 2);
	EXPECT_TRUE(chat->GetRecord(kOwnRoom)->otherIsFriend);
	bobRoom->SendChatMessage("\\1\\hi");
	ASSERT_TRUE(Pump([&] { return HasLine(chat, kOwnRoom, "bob", "hi", 1); }));
	EXPECT_TRUE(chat->GetRecord(kOwnRoom)->lines.back().isFriend);
	bobSeen.invitations.clear();
	s_picked = "bob";
	chat->OnMenuItemClicked(TSLiveStateChat::kItemInvite);
	PumpFor(300);
	EXPECT_TRUE(bobSeen.invitations.empty());
	EXPECT_EQ(root->GetCurState(), chat);
	bobRoom->Leave();
}

TEST_F(ChatScenario, ReceiveAndAcceptAnInvitationThenTheSameRoomAgain)
{
	if (HasFatalFailure())
		return;
	const std::string room = "bobsroom@conference.chat.test";
	std::unique_ptr<TSVondrelChatRoom> bobRoom(bob->CreateChatRoom("bobsroom", "bob"));
	ASSERT_TRUE(bobRoom);
	ASSERT_TRUE(Pump([&] { return bobSeen.Saw(room + " bob 1"); }));
	ASSERT_TRUE(bobRoom->Invite("alice", "join me"));
	ASSERT_TRUE(Pump([&] { return root->GetCurState()->State() == TSLiveState::kChatInvitation; }));
	auto* overlay = static_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	EXPECT_EQ(overlay->GetShown()->invitor, "bob");
	EXPECT_EQ(overlay->GetShown()->reason, "join me");

	overlay->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	auto* chat = dynamic_cast<TSLiveStateChat*>(root->GetCurState());
	ASSERT_NE(chat, nullptr);
	EXPECT_EQ(root->GetInvitationOverlay(), nullptr);
	ASSERT_TRUE(Pump([&] { return bobSeen.Saw(room + " alice 1") && chat->GetView() == TSLiveStateChat::kViewChat; }));
	bobRoom->SendChatMessage("\\3\\welcome");
	ASSERT_TRUE(Pump([&] { return HasLine(chat, room, "bob", "welcome", 3); }));
	// The emptied overlay waits under the chat screen and goes when it is the top again.
	EXPECT_EQ(root->GetStackCount(), 3);

	// A second invitation into the same room: accepted without a second join.
	ASSERT_TRUE(bobRoom->Invite("alice", "again"));
	ASSERT_TRUE(Pump([&] { return root->GetCurState()->State() == TSLiveState::kChatInvitation; }));
	static_cast<TSLiveStateChatInvitation*>(root->GetCurState())->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	root->Update();
	EXPECT_EQ(root->GetCurState(), chat);
	EXPECT_EQ(chat->GetRoomCount(), 1);

	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveChat);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	root->Update();
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kHub);
	ASSERT_TRUE(Pump([&] { return bobSeen.Saw(room + " alice 5"); }));
	bobRoom->Leave();
}

TEST_F(ChatScenario, AcceptingOneOfThreeInvitationsKeepsTheOthersOverTheNewChatScreen)
{
	if (HasFatalFailure())
		return;
	std::vector<std::unique_ptr<TSVondrelChatRoom>> rooms;
	for (const char* name : {"b1", "b2", "b3"})
	{
		rooms.emplace_back(bob->CreateChatRoom(name, "bob"));
		ASSERT_TRUE(rooms.back());
		const std::string jid = std::string(name) + "@conference.chat.test";
		ASSERT_TRUE(Pump([&] { return bobSeen.Saw(jid + " bob 1"); }));
		ASSERT_TRUE(rooms.back()->Invite("alice", name));
		ASSERT_TRUE(Pump([&] {
			auto* o = dynamic_cast<TSLiveStateChatInvitation*>(root->GetInvitationOverlay());
			return o && o->GetShown() && o->GetShown()->reason == name;
		}));
	}
	auto* first = dynamic_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	ASSERT_NE(first, nullptr);
	ASSERT_EQ(first->GetCount(), 3);
	first->OnMenuItemClicked(TSLiveStateChat::kItemYes);

	// The chat screen on b3, and over it a new overlay with b1 and b2, b2 shown.
	auto* second = dynamic_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	ASSERT_NE(second, nullptr);
	ASSERT_NE(second, first);
	EXPECT_EQ(second->GetCount(), 2);
	EXPECT_EQ(second->GetShown()->reason, "b2");
	EXPECT_EQ(first->GetCount(), 0);
	auto* chat = dynamic_cast<TSLiveStateChat*>(root->GetChatState());
	ASSERT_NE(chat, nullptr);
	EXPECT_TRUE(chat->IsInRoom("b3@conference.chat.test"));

	// b2 is accepted into the chat screen as a second tab; b1 is refused.
	second->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	EXPECT_EQ(chat->GetRoomCount(), 2);
	EXPECT_EQ(chat->GetCurrentRoom()->GetJid(), "b2@conference.chat.test");
	second->OnMenuItemClicked(TSLiveStateChat::kItemNo);
	root->Update();
	EXPECT_EQ(root->GetCurState(), chat);
	ASSERT_TRUE(Pump([&] { return bobSeen.Saw("b2@conference.chat.test alice 1"); }));
	EXPECT_FALSE(bobSeen.Saw("b1@conference.chat.test alice 1"));

	// A later invitation shows over the chat screen, not in the emptied overlay under it, which
	// would paint the chat screen after it is gone.
	ASSERT_TRUE(rooms[0]->Invite("alice", "late"));
	ASSERT_TRUE(Pump([&] {
		auto* o = dynamic_cast<TSLiveStateChatInvitation*>(root->GetInvitationOverlay());
		return o && o->GetShown() && o->GetShown()->reason == "late";
	}));
	EXPECT_NE(root->GetInvitationOverlay(), first);
	Pump([&] { return root->GetCurState() != chat; }, std::chrono::seconds(5));
	auto* late = dynamic_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	EXPECT_TRUE(late && late->GetBelow() == chat);
	if (late)
	{
		late->OnMenuItemClicked(TSLiveStateChat::kItemNo);
		root->Update();
	}
	EXPECT_EQ(root->GetCurState(), chat);
	EXPECT_EQ(root->GetInvitationOverlay(), nullptr);

	// Leaving the chat also takes the emptied first overlay off.
	chat->OnMenuItemClicked(TSLiveStateChat::kItemLeaveChat);
	chat->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	root->Update();
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kHub);
	EXPECT_EQ(root->GetStackCount(), 1);
	PumpFor(100);
	for (auto& r : rooms)
		r->Leave();
}

} // namespace
