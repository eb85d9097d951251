#pragma once

// A whole client (root, screens, player services on the stand-in server) signed in as "alice" to
// the stand-in and to a real chat server, with "bob" as a second, bare chat client beside it.

#include "CTSLive.h"
#include "CommunityTestUtil.h"
#include "LocalChatServer.h"
#include "PlayerServicesStandIn.h"
#include "TSLivePlayerServices.h"
#include "TSLiveStateChat.h"
#include "TSVondrelChat.h"
#include "TSVondrelChatRoom.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace chatscenario
{

using namespace tslive;
using communitytest::ClientFolders;
using communitytest::NullGraphics;

// The screen the client starts on (the hub's place); it notes the chat's session.
class HomeScreen : public TSLiveState
{
public:
	explicit HomeScreen(TSLiveStateHandler* h) : TSLiveState(h, false) {}
	void SwitchState() override {}
	int State() override { return kHub; }
	bool IsProcess() override { return false; }
	void Paint() override {}
	void OnChatConnected() override { s_connected = true; }
	inline static bool s_connected = false;
};

inline TSVondrelConfig s_config;
// Alice's own room.
inline const std::string kOwnRoom = "alice@conference.chat.test";


class ChatScenario : public ClientFolders
{
protected:
	void SetUp() override
	{
		ClientFolders::SetUp();
		chatServer = std::make_unique<mwtest::LocalChatServer>(std::vector<std::pair<std::string, std::string>>{
			{"alice", "alice-pw"}, {"bob", "bob-pw"}, {"carol", "carol-pw"}});
		ASSERT_TRUE(chatServer->Running()) << chatServer->Error();
		services.AddAccount("alice", "alice-pw");
		services.AddAccount("bob", "bob-pw");
		services.AddAccount("carol", "carol-pw");
		s_config = TSVondrelParseConfig(services.ConfigText());
		s_config.chatServer = chatServer->Address();
		s_config.chatDomain = mwtest::LocalChatServer::kDomain;
		s_config.roomDomain = mwtest::LocalChatServer::kRoomDomain;
		s_config.caFile = chatServer->CAFile();
		TSLiveState::s_makeServices = [] { return static_cast<TSLiveServices*>(new TSLivePlayerServices(s_config)); };
		BeforeClient();
		CTSLive::s_makeFirstScreen = [](TSLiveStateHandler* h) -> TSLiveState* { return new HomeScreen(h); };
		HomeScreen::s_connected = false;
		root = std::make_unique<CTSLive>(nullptr, nullptr, nullptr, 0, nullptr, false);
		root->UseGraphics(std::make_unique<NullGraphics>());
		root->Update();
		TSLivePlayerServices* s = TSLivePlayerServices::Get();
		ASSERT_NE(s, nullptr);
		s->Login().SendLogin("alice", "alice-pw", 0, 1, false, nullptr, "EN");
		ASSERT_TRUE(Pump([&] { return s->Login().IsSignedIn(); }));
		s->ShareSession();
		s->User().sendGetUserInfo("alice");
		ASSERT_TRUE(Pump([&] { return std::string(s->User().getUserName()) == "alice"; }));
		ASSERT_TRUE(s->Chat().Login("alice", "alice-pw"));
		ASSERT_TRUE(Pump([&] { return HomeScreen::s_connected; })) << chatServer->Log();

		bob = std::make_unique<TSVondrelChat>(s_config);
		bob->RegisterObserver(&bobSeen);
		ASSERT_TRUE(bob->Login("bob", "bob-pw"));
		ASSERT_TRUE(Pump([&] { return bobSeen.connected; }));
	}
	void TearDown() override
	{
		root.reset();
		if (bob)
			bob->Logout();
		bob.reset();
		TSLiveState::s_makeServices = nullptr;
		CTSLive::s_makeFirstScreen = nullptr;
		TSLiveStateChat::s_makeFriendPicker = nullptr;
		EXPECT_EQ(TSLiveState::m_instanceCount, 0);
		ClientFolders::TearDown();
	}

	//! Signs bob in to the player services too, so that his friends see him online.
	void SignInBobToServices()
	{
		TSVondrelLogin bobLogin(s_config);
		communitytest::QuietObserver quiet;
		bobLogin.RegisterObserver(&quiet);
		bobLogin.SendLogin("bob", "bob-pw", 0, 1, false, nullptr, "EN");
		ASSERT_TRUE(Pump([&] {
			bobLogin.Update();
			return bobLogin.IsSignedIn();
		}));
	}
	//! The chat screen's friend picker becomes one that picks s_picked at once and closes.
	static void UseAPickerThatChoosesAtOnce()
	{
		TSLiveStateChat::s_makeFriendPicker = [](TSLiveStateHandler* h, char* picked) -> TSLiveState* {
			struct Picker : HomeScreen
			{
				Picker(TSLiveStateHandler* h, char* p) : HomeScreen(h), picked(p) {}
				void UpdateAnimation() override
				{
					std::strncpy(picked, s_picked.c_str(), 15);
					m_handler->PopTSLiveState(true);
				}
				int State() override { return kFriends; }
				char* picked;
			};
			return new Picker(h, picked);
		};
	}
	inline static std::string s_picked;

	//! Bob a friend of alice and signed in to the services (online), the friend picker that picks at
	//! once, and alice in her own room with her friends known; null (and a failure) otherwise.
	TSLiveStateChat* OpenOwnRoomWithBobOnline()
	{
		services.AddFriend("alice", "bob", true);
		SignInBobToServices();
		if (HasFatalFailure())
			return nullptr;
		UseAPickerThatChoosesAtOnce();
		TSLiveStateChat* chat = OpenOwnRoom();
		if (!chat || !Pump([&] { return chat->GetView() == TSLiveStateChat::kViewChat && chat->FriendsKnown(); }))
		{
			ADD_FAILURE() << "alice's own room did not open";
			return nullptr;
		}
		return chat;
	}

	//! What a scenario puts in place before the client starts (its folders' files, hooks).
	virtual void BeforeClient() {}

	//! Client frames (and bob's) until done, or 30 s (a bound for a broken run only: a loaded
	//! machine with the sanitizers may need many seconds for a sign-in).
	bool Pump(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(30))
	{
		const auto deadline = std::chrono::steady_clock::now() + bound;
		while (std::chrono::steady_clock::now() < deadline)
		{
			root->Update();
			if (bob)
				bob->Update();
			if (done())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return false;
	}
	void PumpFor(int ms)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
		Pump([&] { return std::chrono::steady_clock::now() >= end; });
	}
	TSLivePlayerServices& S() { return *TSLivePlayerServices::Get(); }

	//! A second client (bob unless said) accepts an invitation to alice's own room and is seen in
	//! it on her screen. The server keeps a new room locked until alice's client has sent its
	//! configuration, which comes after her screen already shows the room joined; a join that
	//! reaches the server before then is refused, and the joining client tries again by itself.
	//! Null (and a failure) when it is not seen within the usual bound.
	std::unique_ptr<TSVondrelChatRoom> JoinOwnRoom(TSLiveStateChat* chat, TSVondrelChat* client = nullptr,
		const char* nick = "bob")
	{
		if (!client)
			client = bob.get();
		std::unique_ptr<TSVondrelChatRoom> room(client->AcceptRoomInvitation(kOwnRoom.c_str(), nick));
		const bool seen = room && Pump([&] {
			if (client != bob.get())
				client->Update();
			return chat->GetCurrentRoom()->FindParticipant(nick) != nullptr;
		});
		if (seen)
			return room;
		ADD_FAILURE() << nick << " was never seen in alice's room";
		return nullptr;
	}
	TSLiveStateChat* OpenOwnRoom()
	{
		TSLiveStateChat* chat = TSLiveStateChat::OpenOwnRoom(root.get());
		EXPECT_NE(chat, nullptr);
		EXPECT_EQ(root->GetCurState(), chat);
		return chat;
	}
	bool HasLine(TSLiveStateChat* chat, const std::string& jid, const std::string& talker, const std::string& text,
		int colour = -1)
	{
		const auto* record = chat->GetRecord(jid);
		for (std::size_t i = 0; record && i < record->lines.size(); ++i)
		{
			const auto& l = record->lines[i];
			if (l.talker == talker && l.text == text && (colour < 0 || l.colour == colour))
				return true;
		}
		return false;
	}

	struct BobEvents : communitytest::QuietObserver
	{
		bool connected = false;
		std::vector<std::string> invitations, messages, presences;
		void OnChatRoomPresence(const char* room, const char* nick, int status) override
		{
			presences.push_back(std::string(room) + " " + nick + " " + std::to_string(status));
		}
		bool Saw(const std::string& presence) const
		{
			return std::find(presences.begin(), presences.end(), presence) != presences.end();
		}
		void OnChatConnected() override { connected = true; }
		void OnChatRoomInvitation(const char* room, const char* invitor, const char* reason, const char*) override
		{
			invitations.push_back(std::string(room) + " " + invitor + " " + reason);
		}
		void OnChatRoomMessage(const char* room, const char* nick, const char* body) override
		{
			messages.push_back(std::string(room) + " " + nick + " " + body);
		}
	};

	standin::PlayerServicesStandIn services;
	std::unique_ptr<mwtest::LocalChatServer> chatServer;
	std::unique_ptr<CTSLive> root;
	std::unique_ptr<TSVondrelChat> bob;
	BobEvents bobSeen;
};

} // namespace chatscenario
