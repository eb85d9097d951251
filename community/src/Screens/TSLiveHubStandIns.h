#pragma once

// Stand-ins for the screens the hub opens that are not built yet: friends, messages, profile,
// trophies and chat. Each says what it stands for, shows the background and the Back button, and
// returns to the hub (which refreshes) when Back is pressed. The chat stand-in holds the player's
// own room as the chat screen will, and leaves it when it goes. The hub makes its screens through
// replaceable makers (TSLiveStateMenu::s_make...), so the real screens take their place there.

#include "TSLiveState.h"

#include <memory>
#include <string>

namespace tslive
{

class TSVondrelChatRoom;

class TSLiveStateStandIn : public TSLiveState
{
public:
	TSLiveStateStandIn(TSLiveStateHandler* handler, int state, const char* name);

	void SwitchState() override {}
	void Paint() override;
	int State() override { return m_state; }
	bool IsProcess() override { return false; }
	const std::string& GetName() const { return m_name; }

	static TSLiveState* MakeFriends(TSLiveStateHandler* handler);
	static TSLiveState* MakeMessages(TSLiveStateHandler* handler);
	static TSLiveState* MakeProfile(TSLiveStateHandler* handler);
	static TSLiveState* MakeTrophies(TSLiveStateHandler* handler);
	//! Takes the room (null: none).
	static TSLiveState* MakeChat(TSLiveStateHandler* handler, TSVondrelChatRoom* room);

private:
	int m_state;
	std::string m_name;
};

//! The chat screen's stand-in: the room is left and freed with the screen.
class TSLiveStateChatStandIn : public TSLiveStateStandIn
{
public:
	TSLiveStateChatStandIn(TSLiveStateHandler* handler, TSVondrelChatRoom* room);
	~TSLiveStateChatStandIn() override;
	TSVondrelChatRoom* GetRoom() const { return m_room.get(); }
	//! Keeps the room's participant list (presence: the participant status).
	void OnChatRoomPresence(const char* room, const char* nick, int presence) override;

private:
	std::unique_ptr<TSVondrelChatRoom> m_room;
};

} // namespace tslive
