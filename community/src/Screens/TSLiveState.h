#pragma once

// The screens of the client. Every screen is a TSLiveState and, through it, a TSVondrelObserver:
// the one screen registered as observer receives the player services' request results and the
// chat's events. The base owns what all screens share: the services (created with the first
// screen, freed with the last), the count of failed keep-alives that brings up the disconnect
// screen, error texts, the queueing of room invitations, a default Back / Go menu and small
// helpers (input checks, country codes, the local picture cache, the spinner and avatars).

#include "CTSLiveTouchpad.h"
#include "TSLiveMenu.h"
#include "TSVondrelObserver.h"

#include <memory>

namespace tslive
{

class CTSLiveASprite;
class CTSLiveFont;
class CTSLiveGraphics;
class CTSLiveImage;
class CGLImage;
class TSLiveState;


//! What the screens ask of the client root.
class TSLiveStateHandler
{
public:
	virtual ~TSLiveStateHandler() = default;
	//! Puts a screen on top; false (the caller keeps it) when the stack is full.
	virtual bool PushTSLiveState(TSLiveState* state) = 0;
	//! Takes the top screen off (it is deleted at the start of the next frame); the new top
	//! screen runs SwitchState when switchState is set.
	virtual bool PopTSLiveState(bool switchState) = 0;
	virtual TSLiveState* GetCurState() = 0;
	virtual void TerminateGame() = 0;
	virtual void ClearScreen() = 0;
	virtual CTSLiveFont* GetFont(int i) = 0;
	virtual CTSLiveGraphics* GetGraphics() = 0;
	virtual CTSLiveASprite* GetASprite(int i) = 0;
	virtual void DrawButton(const _TouchRect& rect) = 0;
	virtual void DrawImage(CTSLiveImage* image, int x, int y, int anchor) = 0;

	//! The chat screen on the stack (popped ones not yet deleted included), or null.
	virtual TSLiveState* GetChatState() = 0;
	//! Asks for the disconnect screen: the root puts it over the top screen of that moment at the
	//! start of the next frame.
	virtual void QueueDisconnect() = 0;
	//! Hands an invitation to the invitation overlay, creating it over returnTo when there is
	//! none; false when the client has no invitation overlay to show it in.
	virtual bool QueueInvitation(TSLiveState* returnTo, const char* room, const char* invitor, const char* reason) = 0;
};

//! What a screen's services are to the base: polled once a frame, told who observes them, and
//! asked to drop their pending requests. The player services and the chat fill it in.
class TSLiveServices
{
public:
	virtual ~TSLiveServices() = default;
	virtual void Update() = 0;
	virtual void RegisterObserver(TSVondrelObserver* observer) = 0;
	//! Drops the pending requests of the message, user and friends services.
	virtual void CancelRequests() = 0;
	//! Logs the chat out (the last screen goes).
	virtual void Logout() = 0;
	//! Whether a request is under way or waiting to be sent.
	virtual bool IsBusy() const { return false; }
};

class TSLiveState : public TSVondrelObserver
{
public:
	//! Screen ids.
	enum
	{
		kProfile = 1,
		kFriends = 2,
		kHub = 3,
		kLogin = 4,
		kChat = 6,
		kEdit = 7,
		kMessages = 8,
		kTrophies = 9,
		kChatInvitation = 10,
		kDisconnect = 11
	};
	//! Failed keep-alives in a row that bring up the disconnect screen.
	static constexpr int kKeepFailedLimit = 3;
	static constexpr int kCountries = 83;

	TSLiveState(TSLiveStateHandler* handler, bool cancel);
	~TSLiveState() override;
	TSLiveState(const TSLiveState&) = delete;
	TSLiveState& operator=(const TSLiveState&) = delete;

	void OnMenuItemClicked(int id) override;
	void OnNetworkError() override { OnRequestFailure(0, -2); }
	void OnRequestTimeout(int id) override { OnRequestFailure(id, 41); }
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	void OnChatConnected() override {}
	void OnChatDisconnect(int reason) override;
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override {}
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char* room, const char* invitor, const char* reason,
		const char* password) override;
	void OnChatRoomMessage(const char* a, const char* b, const char* c) override;
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char* a, const char* b, int c) override;
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}

	//! The frame's touch: the base hands it to the default menu.
	virtual bool HandleEvent(_event e);
	//! The keyboard's way back (Escape) while this screen is on top; a screen without one of its
	//! own ignores it.
	virtual void OnBackKey() {}
	virtual void SwitchState() = 0;
	virtual void Paint();
	virtual void UpdateAnimation();
	virtual int State() = 0;
	virtual bool IsProcess() = 0;
	//! The screen's own page or step, for whoever follows the client (0 for a screen of one).
	virtual int GetSubState() const { return 0; }
	//! How many entries of a growing list the screen shows (the chat room's lines); -1 none.
	virtual int GetShownCount() const { return -1; }
	virtual void PaintLoading();
	virtual void PaintAvatar(CGLImage* image, int x, int y, int w, int h);
	virtual void CancelRequest();

	//! Makes this screen the observer of the services and the chat.
	void RegisterOnlineObject();
	static const char* GetErrorString(int code);
	//! The string id of an error code's text.
	static int GetErrorStringId(int code);
	void EnableGo(bool on);
	//! Letters a-z, A-Z, digits and '_' only; an empty text passes.
	static bool CheckInput(const char* text);
	//! No blank in the text.
	static bool CheckEmail(const char* text);
	static const char* IndexToCountry(int index);
	static int CountryToIndex(const char* code);

	//! Reads the file of that name (lower-cased) of the documents folder into a new buffer the
	//! caller frees with delete[]; false when the name is not a safe cache name or the file does
	//! not open.
	static bool LoadFileFromLocal(const char* name, char*& data, int& length);
	//! A new picture from "<name>.png" of the documents folder (null when missing); a new empty
	//! picture for a null or empty name.
	static CGLImage* LoadPicFromLocal(const char* name);
	//! Replaces the file of that name (lower-cased) in the documents folder.
	static bool SaveFileToLocal(const char* name, const char* data, int length);
	static bool SavePicToLocal(const char* name, const char* data, int length);

	//! A scroll bar's thumb for a text of textHeight pixels in a window of viewHeight, on a track
	//! of trackLength, scrolled by scroll: its length (at least 10) and position on the track.
	//! False, with the thumb at the top filling the track, when the text fits (an empty text
	//! included): there is nothing to scroll and nothing to divide by.
	static bool ScrollThumb(int textHeight, int viewHeight, int trackLength, int scroll, int& position, int& length);

	TSLiveStateHandler* GetHandler() const { return m_handler; }
	Menu* GetMenu() const { return m_menu.get(); }

	// Shared by every screen.
	static TSLiveServices* m_services;
	static int m_instanceCount;
	static int m_frameCount;
	static bool m_bAutoLogin;
	static int m_iKeepFailedCount;
	//! Makes the services when the first screen comes (null: the client runs without them).
	static TSLiveServices* (*s_makeServices)();

protected:
	TSLiveStateHandler* m_handler;
	std::unique_ptr<Menu> m_menu;
	std::unique_ptr<CTSLiveMessageBox> m_messageBox;
};

} // namespace tslive
