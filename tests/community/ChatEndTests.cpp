// The chat with the client's own words (the bundle's string tables) and the game's glue beside it:
// a whole client and a bare chat client on a real chat server. The bare client also plays the
// stranger who sends what the client never would: colour prefixes out of range, an invitation
// into a room with a 300-character name, an invitation to play.

#include "CTSLiveobject.h"
#include "ChatScenario.h"
#include "ClientStringTables.h"
#include "CommunityAssets.h"
#include "CommunityTexts.h"
#include "CommunityFormats.h"
#include "DebugFlags.h"
#include "StringManager.h"
#include "TSLiveStateChatInvitation.h"

#include <gloox/mucroom.h>
#include <gloox/mucroomhandler.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace tslive;
using chatscenario::ChatScenario;
using chatscenario::kOwnRoom;

namespace
{

std::string Text(int id)
{
	const char* text = bundle::CommunityText(id, 0);
	return text ? text : "";
}

std::string Filled(int id, const std::string& value)
{
	std::string text = Text(id);
	return text.replace(text.find('%'), 2, value);
}

// A room of the bare client without the client's own room layer (no name checks).
struct BareRoomHandler : gloox::MUCRoomHandler
{
	std::vector<std::string> present;
	void handleMUCParticipantPresence(gloox::MUCRoom*, const gloox::MUCRoomParticipant p, const gloox::Presence&) override
	{
		if (p.nick)
			present.push_back(p.nick->resource());
	}
	void handleMUCMessage(gloox::MUCRoom*, const gloox::Message&, bool) override {}
	bool handleMUCRoomCreation(gloox::MUCRoom*) override { return true; }
	void handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&) override {}
	void handleMUCInviteDecline(gloox::MUCRoom*, const gloox::JID&, const std::string&) override {}
	void handleMUCError(gloox::MUCRoom*, gloox::StanzaError) override {}
	void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override {}
	void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override {}
};

// The client reads the bundle's string tables; the game's glue object exists, as in the game, and
// the level trace goes to a file.
class ChatEnd : public ChatScenario
{
protected:
	void BeforeClient() override
	{
		communitytest::WriteClientStringTables(dir);
		ASSERT_EQ(strings.load(), 0);
		Client().strings = &strings;
		host = std::make_unique<CTSLiveobject>(dir.path(), dir.path());
		ASSERT_TRUE(SetLevelTraceFile(dir.file("trace.txt").c_str()));
	}
	void TearDown() override
	{
		ChatScenario::TearDown();
		host.reset();
		EXPECT_EQ(TSLiveStateChatInvitation::s_startGame, nullptr);
		SetLevelTraceFile(nullptr);
	}
	std::string Trace()
	{
		SetLevelTraceFile(nullptr);
		std::ifstream in(dir.file("trace.txt"));
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	StringManager strings;
	std::unique_ptr<CTSLiveobject> host;
};

TEST(ChatTexts, EveryChatTextIsWrittenAndTakesItsValueOnce)
{
	// The ids the chat screen, its list and the invitation overlay show; those with a value hold
	// exactly one "%s" or "%d" and no other "%" (the client fills them by hand).
	const struct
	{
		int id;
		const char* value;
	} ids[] = {{3, nullptr}, {38, nullptr}, {151, nullptr}, {158, nullptr}, {159, nullptr}, {160, "%s"},
		{161, nullptr}, {162, "%d"}, {165, nullptr}, {166, nullptr}, {172, "%s"}, {189, nullptr}, {192, nullptr},
		{199, nullptr}, {200, nullptr}, {202, "%s"}, {204, nullptr}, {206, nullptr}, {208, nullptr}};
	for (const char* language : {"EN", "DE", "FR", "IT", "SP", "JA"})
	{
		const std::vector<std::string> texts = bundle::ClientStringTexts(language);
		for (const auto& c : ids)
		{
			const std::string& text = texts.at(static_cast<std::size_t>(c.id));
			EXPECT_EQ(text, bundle::CommunityText(c.id, bundle::CommunityTextLanguage(language))) << language << " " << c.id;
			EXPECT_FALSE(text.empty()) << language << " " << c.id;
			const std::size_t percent = text.find('%');
			EXPECT_EQ(percent == std::string::npos ? "" : text.substr(percent, 2), c.value ? c.value : "") << text;
			if (percent != std::string::npos)
			{
				EXPECT_EQ(text.find('%', percent + 1), std::string::npos) << text;
			}
		}
	}
	// Notices are drawn as system lines only when their talker is the system talker.
	EXPECT_EQ(Text(161), TSLiveStateChat::kSystemTalker);
}

TEST_F(ChatEnd, InviteAFriendWhoJoinsTalksInColoursAndLeavesWhileAStrangerSendsOddThings)
{
	if (HasFatalFailure())
		return;
	TSLiveStateChat* chat = OpenOwnRoomWithBobOnline();
	ASSERT_NE(chat, nullptr);
	s_picked = "bob";
	EXPECT_TRUE(HasLine(chat, kOwnRoom, "Tessaron", Text(204), 0));

	// Alice invites bob, who is online: the invitation carries text 159 in his language.
	chat->OnMenuItemClicked(TSLiveStateChat::kItemInvite);
	ASSERT_TRUE(Pump([&] { return !bobSeen.invitations.empty(); }));
	EXPECT_EQ(bobSeen.invitations[0], kOwnRoom + " alice " + Text(159));
	std::unique_ptr<TSVondrelChatRoom> bobRoom = JoinOwnRoom(chat);
	ASSERT_TRUE(bobRoom);
	ASSERT_TRUE(Pump([&] { return HasLine(chat, kOwnRoom, "Tessaron", Filled(172, "bob"), 0); }));

	// What bob's lines look like at alice's: the colour prefix only when it is 0 to 7.
	const struct
	{
		const char* body;
		int colour;
		const char* text;
	} lines[] = {{"\\5\\hello", 5, "hello"}, {"\\12\\loud", 0, "loud"}, {"\\12345\\long", 0, "\\12345\\long"}};
	for (const auto& l : lines)
	{
		bobRoom->SendChatMessage(l.body);
		EXPECT_TRUE(Pump([&] { return HasLine(chat, kOwnRoom, "bob", l.text, l.colour); })) << l.body;
	}

	// A room with a 300-character name invites alice: the invitation is dropped, nothing shows.
	BareRoomHandler bare;
	const std::string longRoom = std::string(300, 'p') + "@" + mwtest::LocalChatServer::kRoomDomain;
	auto room = std::make_unique<gloox::MUCRoom>(bob->GetClient(), gloox::JID(longRoom + "/bob"), &bare, nullptr);
	room->join();
	ASSERT_TRUE(Pump([&] { return !bare.present.empty(); })) << "the server took no room of 300 characters" << chatServer->Log();
	room->invite(gloox::JID("alice@" + std::string(mwtest::LocalChatServer::kDomain)), "come");
	PumpFor(400);
	EXPECT_EQ(root->GetInvitationOverlay(), nullptr);
	EXPECT_EQ(root->GetCurState(), chat);
	room.reset();

	// Bob leaves: alice reads the departure notice.
	bobRoom->Leave();
	ASSERT_TRUE(Pump([&] { return HasLine(chat, kOwnRoom, "Tessaron", Filled(160, "bob"), 0); }));
	EXPECT_EQ(chat->GetCurrentRoom()->GetParticipantCount(), 1);
}

TEST_F(ChatEnd, AnAcceptedInvitationToPlaySignsOutAndReachesTheGame)
{
	if (HasFatalFailure())
		return;
	const std::string room = std::string("-gameinv-7@") + mwtest::LocalChatServer::kRoomDomain;
	std::unique_ptr<TSVondrelChatRoom> bobRoom(bob->CreateChatRoom("-gameinv-7", "bob"));
	ASSERT_TRUE(bobRoom);
	ASSERT_TRUE(Pump([&] { return bobSeen.Saw(room + " bob 1"); }));
	ASSERT_TRUE(bobRoom->Invite("alice", "play"));
	ASSERT_TRUE(Pump([&] { return root->GetCurState()->State() == TSLiveState::kChatInvitation; }));
	auto* overlay = static_cast<TSLiveStateChatInvitation*>(root->GetCurState());
	EXPECT_EQ(overlay->GetMessageBox()->GetTitle(), Text(189) + "(1)");
	EXPECT_EQ(overlay->GetMessageBox()->GetText(), Text(165) + "bob\nplay");

	// Accepting signs out first; the game hears of it once the sign-out is answered.
	overlay->OnMenuItemClicked(TSLiveStateChat::kItemYes);
	EXPECT_TRUE(overlay->IsBusy());
	EXPECT_FALSE(root->IsTerminated());
	ASSERT_TRUE(Pump([&] { return root->IsTerminated(); }));
	const auto& requests = services.Requests();
	EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.id == 17; }));
	EXPECT_NE(Trace().find("community: invitation to play from bob accepted (mode 2)"), std::string::npos);
	bobRoom->Leave();
}

} // namespace
