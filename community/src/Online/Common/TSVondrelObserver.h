#pragma once

// What the player services and the chat report to: the one screen registered as their observer.
// Every player-services request ends in exactly one of OnRequestSuccess, OnRequestFailure,
// OnNetworkError or OnRequestTimeout.

namespace tslive
{

class TSVondrelObserver
{
public:
	virtual ~TSVondrelObserver() = default;
	virtual void OnMenuItemClicked(int id) = 0;
	virtual void OnNetworkError() = 0;
	virtual void OnRequestTimeout(int id) = 0;
	virtual void OnRequestSuccess(int id, char* data, int length) = 0;
	virtual void OnRequestFailure(int id, int code) = 0;
	virtual void OnChatConnected() = 0;
	virtual void OnChatDisconnect(int reason) = 0;
	virtual void OnChatRoster(const char*, const char*, const char*, int) = 0;
	virtual void OnChatRosterPresence(const char*, const char*, const char*, int) = 0;
	virtual void OnChatSession(char*) = 0;
	virtual void OnChatMessage(char*, char*) = 0;
	virtual void OnChatAddBuddy(const char*) = 0;
	virtual void OnChatRemoveBuddy(const char*) = 0;
	virtual void OnChatBuddyRequest(const char*, const char*) = 0;
	virtual void OnChatRoomInvitation(const char* room, const char* invitor, const char* reason,
		const char* password) = 0;
	virtual void OnChatRoomMessage(const char*, const char*, const char*) = 0;
	virtual void OnChatRoomFound(const char*, const char*) = 0;
	virtual void OnChatRoomPresence(const char*, const char*, int) = 0;
	virtual void OnChatRoomInvitationDecline(const char*, const char*, const char*) = 0;
	virtual void OnChatRoomConfigResult(const char*, bool) = 0;
};

} // namespace tslive
