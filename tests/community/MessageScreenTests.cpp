// The messages screen: a player signed in to the stand-in player-services server, with the
// client's own fonts, goes through the inbox, reading (and a link in a body), friendship requests,
// writing and sending, the sent box, deleting and the failures, a step at a time through the
// client root.

#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CommunityTestUtil.h"
#include "PlatformLink.h"
#include "PlayerServicesStandIn.h"
#include "StringManager.h"
#include "TSLiveBase64.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateMenu.h"
#include "TSLiveStateMessage.h"
#include "TSLPlatform.h"
#include "TSLiveResFile.h"
#include "TSVondrelProtocol.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tslive;
using communitytest::NullGraphics;
using communitytest::TouchEvent;
using standin::PlayerServicesStandIn;

namespace
{

// Shared by both launcher users, the link table and the fixture, because the launcher is set as a
// plain function. It outlives a single test, so each user clears it before counting entries.
std::vector<std::vector<std::string>> s_opened;
// Stands in for the system's link launcher: it starts no program, keeps the argument list for
// later checks and reports success.
bool RecordOpen(const std::vector<std::string>& arguments)
{
	s_opened.push_back(arguments);
	return true;
}

// Encodes the titles and bodies of type 2 messages, which travel as Base64 here. The messages of
// types 1 and 4 below are stored as plain text.
std::string B64(const std::string& text)
{
	return TSLiveBase64Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(MessageLinks, OnlyTheFirstWebLinkOfABodyIsFoundAndOnlySaneOnesOpen)
{
	struct Case
	{
		const char* body;
		int start, end;
		// Finding and opening are separate decisions: a link can have valid offsets and still be
		// refused by TSLGoToLink.
		bool opens;
	} cases[] = {
		{"see http://a.invalid/x now", 4, 22, true},
		{"HTTP://A.INVALID/Y", 0, 18, true},
		{"go https://s.invalid/p\tnext http://b.invalid", 3, 22, true},
		{"two\rhttp://c.invalid\nline", 4, 20, true},
		{"no link here, javascript:alert(1) or file:///etc/passwd", -1, -1, false},
		{"http://d.invalid/\x01\x7f", 0, 19, false}, // control characters: found, never opened
		{"http://", 0, 7, false},                    // no host
		{"", -1, -1, false},
	};
	Platform_SetLinkLauncher(&RecordOpen);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.body);
		// Starting at 0 rather than -1 means an expected -1 has to be written by the call itself.
		int start = 0, end = 0;
		TSLiveStateMessage::checkHttpLink(c.body, start, end);
		EXPECT_EQ(start, c.start);
		EXPECT_EQ(end, c.end);
		s_opened.clear();
		// A body without a link passes an empty string on, so the table also covers TSLGoToLink
		// refusing empty input.
		const std::string link = start >= 0 ? std::string(c.body + start, c.body + end) : "";
		EXPECT_EQ(TSLGoToLink(link.c_str()), c.opens);
		// Fatal on purpose, since s_opened[0] is read next and must exist when a launch is
		// expected.
		ASSERT_EQ(s_opened.size(), c.opens ? 1u : 0u);
		if (c.opens)
		{
			// The whole link has to arrive as one separate argument after the command, not joined
			// into a command line.
			EXPECT_EQ(s_opened[0], (std::vector<std::string>{"xdg-open", link}));
		}
	}
	// A null body has to be accepted and reported as having no link.
	int start = 0, end = 0;
	TSLiveStateMessage::checkHttpLink(nullptr, start, end);
	EXPECT_EQ(start, -1);
	Platform_SetLinkLauncher(nullptr);
}

// The screen under the mailbox in place of the hub.
class Home : public TSLiveState
{
public:
	explicit Home(TSLiveStateHandler* h) : TSLiveState(h, false) {}
	void SwitchState() override {}
	// Reporting the hub's state lets a test recognise that the screen above has closed and this
	// one is current again.
	int State() override { return kHub; }
	bool IsProcess() override { return false; }
};

// Each test gets its own server and client root, while the factories and the launcher are static
// hooks that SetUp installs and TearDown must put back. The helpers build on each other: SignIn
// first, then OpenFromHub, then touches.
class MessageScreenTest : public communitytest::ClientFolders
{
protected:
	static constexpr const char* kName = "Mia";

	void SetUp() override
	{
		ClientFolders::SetUp();
		// Accounts come before the friend entries that name them. Nova gets no friend entry, which
		// the scenario relies on to see the add button.
		for (const char* name : {kName, "Pal", "Stranger", "Nova"})
			server.AddAccount(name, "pw");
		server.AddFriend(kName, "Pal", true);
		server.AddFriend(kName, "Stranger", false);
		// The factory lambda below captures nothing, so it can reach the config only because
		// s_config is static. It must be filled before the root creates its services.
		s_config = TSVondrelParseConfig(server.ConfigText());
		TSLiveState::s_makeServices = [] { return static_cast<TSLiveServices*>(new TSLivePlayerServices(s_config)); };
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* { return new Home(h); };
		Platform_SetLinkLauncher(&RecordOpen);
		s_opened.clear();
		// No picker by default; the scenario installs its own, and TearDown restores the regular
		// MakeFriendsPicker.
		TSLiveStateMessage::s_makeFriendsPicker = nullptr;
	}
	void TearDown() override
	{
		// The root has to go first: the instance count checked below can be zero only after every
		// state it holds has been destroyed.
		root.reset();
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveStateMessage::s_makeFriendsPicker = &TSLiveStateMessage::MakeFriendsPicker;
		Platform_SetLinkLauncher(nullptr);
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	// Frames until done() holds; the bound only stops a test that already fails (see RunFramesUntil).
	bool RunUntil(const std::function<bool()>& done)
	{
		// A steady clock keeps the limit correct even if the system time is changed during the
		// run.
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (std::chrono::steady_clock::now() < end)
		{
			// Tested before the first frame, so a condition that already holds costs no Update.
			// After the time limit it is evaluated once more for the result.
			if (done())
				return true;
			root->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return done();
	}
	// Dereferences the current services object, so it may be used only after SignIn has found it
	// to be non-null.
	TSLivePlayerServices& S() { return *TSLivePlayerServices::Get(); }
	// Covers the message, friend and user requests but not the login, which SignIn waits for
	// separately.
	bool Idle() { return !S().Messages().IsBusy() && !S().Friends().IsBusy() && !S().User().IsBusy(); }

	// A failed ASSERT leaves only this helper, not the test that called it. Callers therefore have
	// to check HasFatalFailure before going on.
	void SignIn()
	{
		root = std::make_unique<communitytest::FontRoot>(nullptr, nullptr, nullptr, 0, nullptr, false);
		root->UseGraphics(std::make_unique<NullGraphics>());
		root->Update();
		ASSERT_NE(TSLivePlayerServices::Get(), nullptr);
		S().Login().SendLogin(kName, "pw", 0, 1, false, nullptr, "EN");
		ASSERT_TRUE(RunUntil([&] { return S().Login().IsSignedIn(); }));
		// Done after the login has succeeded and before the first user request, so that the other
		// protocols have a session to work with.
		S().ShareSession();
		S().User().sendGetUserInfo(kName);
		// Waiting for Idle as well as the name keeps start-up requests from being counted against
		// a later step.
		ASSERT_TRUE(RunUntil([&] { return std::string(S().User().getUserName()) == kName && Idle(); }));
	}
	// The hub's way in: the headers first, then the screen its maker makes.
	void OpenFromHub()
	{
		S().Messages().SendGetMessageHeader(63, 0, 0, 0);
		// Requires a non-empty list, so a test must add at least one message for the player before
		// calling this; otherwise the wait runs to its limit.
		ASSERT_TRUE(RunUntil([&] { return Idle() && S().Messages().getMsgListCount() > 0; }));
		TSLiveState* made = TSLiveStateMenu::s_makeMessages(root.get());
		screen = dynamic_cast<TSLiveStateMessage*>(made);
		ASSERT_NE(screen, nullptr);
		// The root takes the screen over and screen stays a plain pointer that the test never
		// deletes.
		ASSERT_TRUE(root->PushTSLiveState(screen));
	}

	// Events go to whichever state is current, so the same helper serves a pushed screen and
	// anything that replaces it.
	void Touch(int kind, int x, int y) { root->GetCurState()->HandleEvent(TouchEvent(kind, x, y)); }
	void Tap(int x, int y)
	{
		Touch(CTSLiveTouchpad::kPress, x, y);
		Touch(CTSLiveTouchpad::kRelease, x, y);
	}
	// Aims 20 pixels below the top edge of a row. The row number is a position on the display, so
	// it matches the message index only while the list is not scrolled.
	void TapRow(int row) { Tap(100, TSLiveStateMessage::kListTop + TSLiveStateMessage::kRowHeight * row + 20); }
	// The first tap selects the row and the second, on the selected row, opens it.
	void OpenRow(int row)
	{
		TapRow(row);
		TapRow(row);
	}
	// Ids of the requests the server has logged from index from onwards, in order of arrival, so
	// both a missing and an extra request show up.
	std::vector<int> SentSince(std::size_t from) const
	{
		std::vector<int> ids;
		const auto all = server.Requests();
		for (std::size_t i = from; i < all.size(); ++i)
			ids.push_back(all[i].id);
		return ids;
	}

	static TSVondrelConfig s_config;
	// Declared before root, so it is destroyed after it and the client never outlives the server
	// it talks to.
	PlayerServicesStandIn server;
	std::unique_ptr<CTSLive> root;
	TSLiveStateMessage* screen = nullptr;
};
TSVondrelConfig MessageScreenTest::s_config;

// One long session driven by a table. Each step starts from the page, selection and messages the
// previous one left, so steps cannot be reordered, removed or inserted without checking those that
// follow.
TEST_F(MessageScreenTest, MailboxScenario)
{
	// The second link is there to show that only the first one is picked up; the space before
	// "now" ends it.
	const std::string linkBody = "See https://example.invalid/x?a=1 now, then http://second.invalid";
	// The rows keep the order of these calls: 0 is a friend's message, 1 a friendship request, 2 a
	// notice and 3 the overlong message from Nova. The steps address them by these numbers.
	server.AddMessage("Pal", kName, 2, B64("Hi Mia"), B64(linkBody), "2024-05-01 12:00:00");
	server.AddMessage("Stranger", kName, 4, "Friend?", "Stranger asks to be your friend", "2024-05-01 12:01:00");
	server.AddMessage("Pal", kName, 1, "News", "Patch notes", "2024-05-01 12:02:00");
	// A body far longer than the text layout's line table.
	server.AddMessage("Nova", kName, 2, B64("Long"), B64(std::string(3000, '\n')),
		"2024-05-01 12:03:00");
	SignIn();
	if (HasFatalFailure())
		return;
	OpenFromHub();
	if (HasFatalFailure())
		return;
	// Writes the name straight into the screen's buffer and returns no state, so the picking step
	// stays on the writing page.
	TSLiveStateMessage::s_makeFriendsPicker = [](TSLiveStateHandler*, char* buffer, int size) -> TSLiveState* {
		std::snprintf(buffer, static_cast<std::size_t>(size), "%s", "Pal");
		return nullptr;
	};
	TSVondrelMessage& m = S().Messages();
	// Builds a check for the message box; a negative title stands for the single-space title. The
	// title is looked up when the check runs, but text is only a pointer obtained while the table
	// is built.
	auto box = [&](int title, const char* text) {
		return [=] {
			EXPECT_STREQ(screen->GetMessageBox()->GetTitle(), title >= 0 ? GetString(title) : " ");
			EXPECT_STREQ(screen->GetMessageBox()->GetText(), text);
		};
	};
	auto click = [&](int id) { return [=] { screen->OnMenuItemClicked(id); }; };
	auto pressBox = [&] { Tap(5, 5); };
	// Performs a whole attempt: open the writing page, fill both buffers, send. The returned
	// function keeps the two pointers, not copies, so the strings must live until the step runs.
	auto write = [&](const char* to, const char* body) {
		return [=] {
			screen->OnMenuItemClicked(TSLiveStateMessage::kItemWrite);
			std::snprintf(screen->RecipientBuffer(), TSLiveStateMessage::kRecipientMax + 1, "%s", to);
			std::snprintf(screen->BodyBuffer(), TSLiveStateMessage::kBodyMax + 1, "%s", body);
			screen->OnMenuItemClicked(1);
		};
	};
	// Returns an empty message when nothing has arrived, so the comparison fails normally instead
	// of reading past an empty list.
	auto lastMessageTo = [&](const std::string& to) {
		const auto list = server.MessagesTo(to);
		return list.empty() ? PlayerServicesStandIn::Message{} : list.back();
	};
	// A named string because write keeps only its pointer; a temporary's c_str() would be dangling
	// by the time the step runs. Of its first line's 40 characters, 31 are expected in the title.
	const std::string fortyLine = std::string(40, 'a') + "\nrest";

	struct Step
	{
		const char* what;
		std::function<void()> act;
		// Sub-state to wait for after act. In these steps 0 is the inbox, 1 reading, 2 writing, 3
		// the sent box and 5 the box.
		int sub;
		// Exact request ids in order, empty when the step must stay local. For example {77, 75} is
		// a send followed by an inbox refresh, while a refused send gives {77} alone.
		std::vector<int> requests;
		std::function<void()> check;
	} steps[] = {
		{"the hub's headers, four rows and no scroll bar", [] {}, 0, {},
			[&] {
				EXPECT_EQ(screen->GetSelected(), 0);
				// Four rows of 47 pixels make 188, exactly the visible height, so there is nothing
				// to scroll.
				EXPECT_EQ(screen->GetThumbLength(), 0);
				EXPECT_FALSE(screen->GetMenu()->GetItemById(1)->IsVisible());
			}},
		{"refresh decodes the players' titles only", click(TSLiveStateMessage::kItemRefresh), 0, {75},
			[&] {
				EXPECT_STREQ(m.getMsgTitle(0), "Hi Mia");
				EXPECT_STREQ(m.getMsgTitle(1), "Friend?");
				EXPECT_EQ(TSLiveStateMessage::GetNewMsgCount(), 4);
			}},
		{"a first tap only selects", [&] { TapRow(1); }, 0, {}, [&] { EXPECT_EQ(screen->GetSelected(), 1); }},
		{"a friendship request opens as a box with two answers", [&] { TapRow(1); }, 5, {75, 76},
			[&] {
				// The second pair of parentheses runs the check at once instead of handing it to
				// the table.
				box(-1, "Stranger asks to be your friend")();
				EXPECT_TRUE(screen->IsConfirmShown());
			}},
		{"accepting it answers and refreshes", click(TSLiveStateMessage::kItemRight), 0, {62, 75},
			[&] { EXPECT_EQ(server.Requests().rbegin()[1].fields.at("c"), "1"); }},
		{"a friend's message reads with its first link and no add button", [&] { OpenRow(0); }, 1, {76, 61},
			[&] {
				EXPECT_EQ(std::string(m.getMsgBody()), linkBody);
				EXPECT_EQ(screen->GetLinkText(), "https://example.invalid/x?a=1");
				EXPECT_TRUE(screen->GetReadMenu()->GetItemById(TSLiveStateMessage::kItemReply)->IsVisible());
				EXPECT_FALSE(screen->GetReadMenu()->GetItemById(TSLiveStateMessage::kItemAddFriend)->IsVisible());
			}},
		{"tapping the link opens it as one argument",
			[&] {
				// A frame is painted first so that the geometry read next belongs to this page.
				root->Update();
				const int* p = screen->GetLinkGeometry();
				const int lh = root->GetFont(3)->GetLineHeight();
				// The geometry holds the link's start and end points. On one line the middle
				// between them is tapped; if the link wraps, the tap goes between its start and x
				// 389 on the first line. Half a line height is added to hit the text's middle.
				const int x = p[1] == p[3] ? (p[0] + p[2]) / 2 : (p[0] + 389) / 2, y = p[1] + lh / 2;
				ASSERT_TRUE(screen->IsTouchInLinkArea(x, y));
				EXPECT_FALSE(screen->IsTouchInLinkArea(x, y + 3 * lh));
				Tap(x, y);
			},
			1, {},
			[&] {
				EXPECT_TRUE(screen->IsLinkArmed());
				ASSERT_EQ(s_opened.size(), 1u);
				EXPECT_EQ(s_opened[0], (std::vector<std::string>{"xdg-open", "https://example.invalid/x?a=1"}));
			}},
		{"back refreshes the inbox", click(0), 0, {75}, [] {}},
		{"a notice offers neither reply nor add", [&] { OpenRow(2); }, 1, {76, 61},
			[&] {
				EXPECT_FALSE(screen->GetReadMenu()->GetItemById(TSLiveStateMessage::kItemReply)->IsVisible());
				EXPECT_FALSE(screen->GetReadMenu()->GetItemById(TSLiveStateMessage::kItemAddFriend)->IsVisible());
			}},
		{"back", click(0), 0, {75}, [] {}},
		{"a stranger's overlong message reads and scrolls within its lines", [&] { OpenRow(3); }, 1, {76, 61},
			[&] {
				root->Update();
				EXPECT_TRUE(screen->GetReadMenu()->GetItemById(TSLiveStateMessage::kItemAddFriend)->IsVisible());
				EXPECT_EQ(screen->GetLinkText(), "");
				Touch(CTSLiveTouchpad::kPress, 200, 210);
				// Eleven moves, from 200 down to -29800, drag far more than the layout can hold,
				// so the offset has to be stopped by the limit and not by the finger.
				for (int y = 200; y > -30000; y -= 3000)
					Touch(CTSLiveTouchpad::kMove, 200, y);
				Touch(CTSLiveTouchpad::kRelease, 200, 0);
				const int lh = root->GetFont(3)->GetLineHeight();
				EXPECT_GT(screen->GetOffset(), 0);
				// The body has 3000 line breaks, but scrolling may go no further than the lines
				// the layout can store.
				EXPECT_LE(screen->GetOffset(), lh * CTSLiveFont::kMaxLines);
				root->Update();
			}},
		{"adding its sender as a friend", click(TSLiveStateMessage::kItemAddFriend), 1, {59},
			[&] { EXPECT_EQ(server.Requests().back().fields.at("n"), "Nova"); }},
		{"back", click(0), 0, {75}, [] {}},
		{"no recipient", write("", "text"), 5, {}, box(22, GetString(179))},
		{"closing the box goes back to writing", pressBox, 2, {}, [] {}},
		{"a recipient with a space", write("Pa l", "text"), 5, {}, box(22, TSLiveState::GetErrorString(67))},
		{"no body", write("Pal", ""), 5, {}, box(22, GetString(188))},
		{"back to writing", pressBox, 2, {}, [] {}},
		{"the cursor blinks every fifteen frames", [] {}, 2, {},
			[&] {
				// Whether each painted frame shows the cursor; the runs between the first and the
				// last change are fifteen frames long.
				std::vector<int> runs{0};
				bool shown = false;
				for (int i = 0; i < 80; ++i)
				{
					root->Update();
					const bool cursor = std::string(screen->GetShownBody()) == "|";
					// The body is empty at this point, so the shown text is exactly the cursor or
					// nothing. Each change starts a new run, except on frame 0, where there is no
					// earlier frame to compare with.
					if (i > 0 && cursor != shown)
						runs.push_back(0);
					shown = cursor;
					++runs.back();
				}
				// Also protects the size() - 2 below, which is unsigned and would wrap around with
				// fewer than two runs.
				ASSERT_GE(runs.size(), 5u);
				// The first and last runs may be cut off by where the 80 frames begin and end, so
				// only those in between must be 15.
				EXPECT_EQ(std::vector<int>(runs.begin() + 1, runs.end() - 1), std::vector<int>(runs.size() - 2, 15));
			}},
		{"the friends picker fills the recipient", click(TSLiveStateMessage::kItemChooseRecipient), 2, {61},
			[&] { EXPECT_STREQ(screen->GetRecipient(), "Pal"); }},
		{"sending: the first line, Base64, then the inbox with a box", write("Pal", "Hello Pal\nsecond line"), 5,
			{77, 75},
			[&] {
				box(241, GetString(178))();
				const auto sent = lastMessageTo("Pal");
				// The title is taken from the text before the line break and encoded on its own,
				// while the body keeps both lines.
				EXPECT_EQ(sent.title, B64("Hello Pal"));
				EXPECT_EQ(sent.body, B64("Hello Pal\nsecond line"));
				EXPECT_EQ(sent.type, 2);
			}},
		{"the box closes onto the inbox", pressBox, 0, {}, [] {}},
		{"a forty-character first line gives a 31-character title", write("Pal", fortyLine.c_str()), 5, {77, 75},
			[&] { EXPECT_EQ(lastMessageTo("Pal").title, B64(std::string(31, 'a'))); }},
		{"closed", pressBox, 0, {}, [] {}},
		{"an unknown recipient reads as a bad name", write("Ghost", "hi"), 5, {77},
			[&] {
				// The stand-in answers an unknown player with its own code; the code that means
				// "no such player" is shown as a bad name below.
				EXPECT_STREQ(screen->GetMessageBox()->GetTitle(), GetString(22));
			}},
		{"back to writing after the failure", pressBox, 2, {}, [] {}},
		{"back from writing", click(0), 0, {75}, [] {}},
		{"the sent box, titles decoded", click(TSLiveStateMessage::kItemSentBox), 3, {92},
			[&] {
				// Only the two accepted messages to Pal are listed; the attempt to write to Ghost
				// left nothing here.
				ASSERT_EQ(m.getMsgListCount(), 2);
				EXPECT_STREQ(m.getMsgTitle(0), "Hello Pal");
				EXPECT_STREQ(m.getMsgSender(0), "Pal");
			}},
		{"a sent message reads decoded, without reply or add", [&] { OpenRow(0); }, 1, {93},
			[&] {
				EXPECT_EQ(std::string(m.getMsgBody()), "Hello Pal\nsecond line");
				EXPECT_FALSE(screen->GetReadMenu()->GetItemById(TSLiveStateMessage::kItemReply)->IsVisible());
			}},
		{"back goes to the sent box", click(0), 3, {92}, [] {}},
		{"delete asks first", click(TSLiveStateMessage::kItemDelete), 5, {}, box(38, GetString(177))},
		{"yes deletes the sent message", click(TSLiveStateMessage::kItemRight), 3, {94, 92},
			[&] { EXPECT_EQ(m.getMsgListCount(), 1); }},
		{"refresh back on the inbox", click(0), 0, {75}, [] {}},
		{"delete, then no", click(TSLiveStateMessage::kItemDelete), 5, {}, [] {}},
		{"no keeps it", click(TSLiveStateMessage::kItemLeft), 0, {}, [&] { EXPECT_EQ(m.getMsgListCount(), 4); }},
		{"delete, then yes", click(TSLiveStateMessage::kItemDelete), 5, {}, [] {}},
		{"yes deletes the received message", click(TSLiveStateMessage::kItemRight), 0, {78, 75},
			[&] {
				EXPECT_EQ(m.getMsgListCount(), 3);
				EXPECT_EQ(server.MessagesTo(kName).size(), 3u);
			}},
		{"six messages scroll by whole rows and no further", [&] {
			 // Three messages remain after the deletion, so these bring the list to six, two more
			 // than fit.
			 for (int i = 0; i < 3; ++i)
				 server.AddMessage("Pal", kName, 1, "more", "more", "2024-05-02 10:00:00");
			 screen->OnMenuItemClicked(TSLiveStateMessage::kItemRefresh);
		 },
			0, {75},
			[&] {
				ASSERT_EQ(m.getMsgListCount(), 6);
				// Visible height squared over content height: 188 * 188 / 282 gives 125 in whole
				// pixels.
				EXPECT_EQ(screen->GetThumbLength(), 188 * 188 / (6 * 47));
				Touch(CTSLiveTouchpad::kPress, 100, 240);
				Touch(CTSLiveTouchpad::kMove, 100, 60);
				Touch(CTSLiveTouchpad::kRelease, 100, 60);
				// The finger moves 180 pixels, but the content is only 282 - 188 = 94 pixels
				// taller than the view, so the offset stops at two rows.
				EXPECT_EQ(screen->GetOffset(), 2 * 47);
				EXPECT_EQ(screen->GetSelected(), 0); // a drag selects nothing
				// Sixty frames without touching show that an offset already on a row boundary
				// stays put.
				for (int i = 0; i < 60; ++i)
					root->Update();
				EXPECT_EQ(screen->GetOffset(), 2 * 47);
			}},
		{"a flick glides on, slowing, and settles on a row", [] {}, 0, {},
			[&] {
				Touch(CTSLiveTouchpad::kPress, 100, 100);
				// Frames run between these events, unlike in the drag above, so the movement is
				// spread over time and leaves a glide after release.
				root->Update();
				Touch(CTSLiveTouchpad::kMove, 100, 110);
				root->Update();
				Touch(CTSLiveTouchpad::kRelease, 100, 110);
				// The list stood at 94, and pulling the finger down 10 pixels brings it to 84.
				ASSERT_EQ(screen->GetOffset(), 84);
				std::vector<int> offsets;
				for (int i = 0; i < 20; ++i)
				{
					root->Update();
					offsets.push_back(screen->GetOffset());
				}
				// The steps shrink from 10 through 5, 4, 3 and 2 to 1 pixel a frame, and the glide
				// ends at 47, one whole row, where it remains.
				EXPECT_EQ(offsets, (std::vector<int>{74, 69, 65, 62, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49,
									   48, 47, 47, 47}));
			}},
		{"a failed refresh shows the error", [&] {
			 PlayerServicesStandIn::Knobs k;
			 k.failWith[75] = 12;
			 server.SetKnobs(k);
			 screen->OnMenuItemClicked(TSLiveStateMessage::kItemRefresh);
		 },
			5, {75}, box(22, TSLiveState::GetErrorString(12))},
		{"and a press goes back", [&] {
			 // The forced failure is lifted before the box is closed, so later requests are
			 // answered normally again.
			 server.SetKnobs({});
			 pressBox();
		 },
			0, {}, [] {}},
		{"a refused message to a player that does not exist reads as a bad name", [&] {
			 PlayerServicesStandIn::Knobs k;
			 // The server's code 58 has to be shown with the text of error 67, the same one a
			 // recipient containing a space gets.
			 k.failWith[77] = 58;
			 server.SetKnobs(k);
			 write("Pal", "x")();
		 },
			5, {77}, box(22, TSLiveState::GetErrorString(67))},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.what);
		// Taken before act, since a click may send its request immediately.
		const std::size_t from = server.Requests().size();
		step.act();
		// Waits for the page and for all replies, so a chain such as delete then refresh is
		// complete before its ids are compared. It is fatal because every later step depends on
		// this page.
		ASSERT_TRUE(RunUntil([&] { return screen->GetSubState() == step.sub && Idle(); }))
			<< "sub-state " << screen->GetSubState();
		EXPECT_EQ(SentSince(from), step.requests);
		step.check();
		root->Update(); // a painted frame on every page
	}
	server.SetKnobs({});
}

TEST_F(MessageScreenTest, WritingToAFriendClosesAfterTheSentBox)
{
	SignIn();
	if (HasFatalFailure())
		return;
	// Given a recipient, the screen opens directly on the writing page with no row selected, and
	// needs no message headers beforehand.
	auto* writer = new TSLiveStateMessage(root.get(), "Pal");
	ASSERT_TRUE(root->PushTSLiveState(writer));
	EXPECT_EQ(writer->GetSubState(), TSLiveStateMessage::kWriting);
	EXPECT_TRUE(writer->GetMenu()->GetItemById(1)->IsVisible());
	EXPECT_EQ(writer->GetSelected(), -1);
	std::snprintf(writer->BodyBuffer(), TSLiveStateMessage::kBodyMax + 1, "%s", "hi");
	writer->OnMenuItemClicked(1);
	ASSERT_TRUE(RunUntil([&] { return writer->GetSubState() == TSLiveStateMessage::kBox; }));
	EXPECT_STREQ(writer->GetMessageBox()->GetText(), GetString(178));
	EXPECT_EQ(server.MessagesTo("Pal").size(), 1u);
	// The press alone closes the screen, and after the next frame Home is current again, so writer
	// must not be used from here on.
	writer->HandleEvent(TouchEvent(CTSLiveTouchpad::kPress, 5, 5));
	root->Update();
	EXPECT_EQ(root->GetCurState()->State(), TSLiveState::kHub);

	// An empty inbox: no selection, and delete does nothing.
	auto* inbox = new TSLiveStateMessage(root.get());
	// No message was ever added for this player, so the list is empty and this screen is pushed
	// directly; OpenFromHub would wait for a message.
	ASSERT_TRUE(root->PushTSLiveState(inbox));
	EXPECT_EQ(inbox->GetSubState(), TSLiveStateMessage::kInbox);
	EXPECT_EQ(inbox->GetSelected(), -1);
	EXPECT_EQ(inbox->GetThumbLength(), 0);
	// With nothing selected, the question that normally precedes a deletion must not appear, so
	// the sub-state stays the inbox.
	inbox->OnMenuItemClicked(TSLiveStateMessage::kItemDelete);
	EXPECT_EQ(inbox->GetSubState(), TSLiveStateMessage::kInbox);
	root->Update();
}

} // namespace
