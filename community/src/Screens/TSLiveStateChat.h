#pragma once

// The chat screen: up to eight rooms as tabs along the top, the current room's lines as speech
// bubbles in the sender's colour, an input line at the bottom and a column of buttons on the left
// (invite a friend, leave this room, leave the chat, pick a colour). In a room of two whose lines
// all come from the two players, both avatars show instead of name tags. A room's lines are kept
// up to a bound (the oldest go first) and each line is laid out once, when it arrives.

#include "TSLiveState.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tslive
{

class CGLImage;
class TSVondrelChatRoom;
class TSVondrelChatRoomList;

//! Adds the no (1793) and yes (1792) buttons of a question box to menu.
void TSLiveAddYesNoMenu(Menu* menu, TSVondrelObserver* observer);

class TSLiveStateChat : public TSLiveState
{
public:
	//! Rooms the screen holds at most (tabs).
	static constexpr int kMaxRooms = 8;
	//! Lines a room keeps; older ones are dropped as new ones come. Without a bound, a peer that
	//! floods a room would grow the screen's memory, and the layout walked every frame, without
	//! end; 300 lines are far more than a player scrolls back through.
	static constexpr std::size_t kMaxLines = 300;
	//! A room that reports nothing for this long is shown as ready.
	static constexpr std::int64_t kJoinTimeoutMs = 30000;
	//! Participants from which inviting is refused.
	static constexpr int kMaxParticipants = 20;
	//! The talker of the lines the screen adds itself.
	static constexpr const char* kSystemTalker = "Tessaron";

	enum View
	{
		kViewChat = 1,
		kViewWaiting = 2,
		kViewColour = 3,
		kViewConfirmLeaveChat = 4,
		kViewConfirmLeaveRoom = 5,
		kViewConfirmAddFriend = 6,
		kViewInfo = 7
	};
	enum Item
	{
		kItemSend = 3072,
		kItemLeaveChat = 3073,
		kItemColour = 3074,
		kItemInvite = 3075,
		kItemLeaveRoom = 3076,
		kItemColourOk = 1794,
		kItemYes = 1792,
		kItemNo = 1793
	};

	//! One line of a room.
	struct MsgRecord
	{
		std::string talker, text;
		int colour = 0;
		bool isFriend = true;
		// The layout, made when the line is added: rows at 260 pixels and the one-row width.
		int rows = 1, width = 0;
	};
	//! The record of one room.
	struct ChatRoomInfo
	{
		ChatRoomInfo();
		~ChatRoomInfo();
		std::deque<MsgRecord> lines;
		int state = 1; //!< 1 ready, 2 joining
		std::int64_t joinStart = -1;
		bool showAvatar = true;
		bool otherIsFriend = true;
		std::unique_ptr<CGLImage> otherPicture;
	};

	//! How a text lays out at a width: its rows and, for one row, its width.
	using LineMeasure = std::function<void(const char* text, int width, int& rows, int& oneRowWidth)>;

	//! A chat screen on a room that has just been created or accepted and is being joined; the
	//! screen owns the room.
	TSLiveStateChat(TSLiveStateHandler* handler, TSVondrelChatRoom* room);
	~TSLiveStateChat() override;

	//! The chat's entry: joins the player's own room (named after the player, under the player's
	//! name) and pushes a chat screen on it. Null, and nothing pushed, when the room cannot be made
	//! (the chat is not signed in).
	static TSLiveStateChat* OpenOwnRoom(TSLiveStateHandler* handler);

	//! Adds a room that is being joined as a new tab and shows it.
	void AddChatRoom(TSVondrelChatRoom* room);
	bool IsInRoom(const char* roomJid) const;
	//! Whether some room's JID is name followed by "@" (name compared without regard to case).
	bool IsExist(const char* name) const;
	int GetRoomCount() const;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;
	void OnChatDisconnect(int reason) override;
	void OnChatRoomMessage(const char* room, const char* talker, const char* body) override;
	void OnChatRoomPresence(const char* room, const char* nick, int status) override;
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char* room, bool success) override;
	bool HandleEvent(_event e) override;
	//! Escape goes back as the page's buttons do: in the chat it asks to leave the chat, in a
	//! question it answers no, and it closes the colour panel (the colour stays) and a notice.
	void OnBackKey() override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kChat; }
	bool IsProcess() override { return false; }

	// The message list.
	void CheckShowAvatar(const char* room, const char* nick);
	void UpdateMobileHeight();
	//! The talker whose name is at y in the talker column, or null.
	const char* GetPosTalker(int y);
	void UpdateAnimationChat();
	void PaintChat();
	void PaintSetColor();
	bool HandleEventChat(_event e);
	bool HandleEventSetColor(_event e);

	// Read by tests and the invitation overlay.
	int GetView() const { return m_view; }
	int GetSubState() const override { return m_view; }
	int GetShownCount() const override { return m_current ? static_cast<int>(m_current->lines.size()) : 0; }
	TSVondrelChatRoom* GetCurrentRoom() const { return m_room; }
	TSVondrelChatRoomList* GetRoomList() const { return m_roomList.get(); }
	const ChatRoomInfo* GetRecord(const std::string& roomJid) const;
	const ChatRoomInfo* GetCurrentRecord() const { return m_current; }
	int GetColour() const { return m_colour; }
	int GetPickedColour() const { return m_pickedColour; }
	int GetOffset() const { return m_offset; }
	int GetMaxOffset() const { return m_maxOffset; }
	float GetThumbLength() const { return m_thumb; }
	int GetSpeed() const { return m_speed; }
	bool IsDragging() const { return m_dragging; }
	bool FriendsKnown() const { return m_friendsKnown; }
	const char* GetAddFriendName() const { return m_addFriend.c_str(); }
	//! The buffer the text entry screen fills (at most 255 bytes).
	char* GetInputBuffer() { return m_input; }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	void SetScroll(int offset, int speed) { m_offset = offset; m_speed = speed; }

	//! The player's user name (the user service's).
	const char* MyName() const;

	//! The friend picker the invite button opens: it writes the chosen name into picked (16
	//! bytes) and pops itself. Null: inviting asks for the friend list and stops there.
	static TSLiveState* (*s_makeFriendPicker)(TSLiveStateHandler* handler, char* picked);
	//! A picture shown in place of the signed-in player's own (null: the one signing in and the
	//! profile keep, g_pAvatarImage).
	static CGLImage* s_playerAvatar;
	//! Replaces the layout of lines (null: font 3 of the root, or without fonts 8 pixels a byte
	//! and 16-pixel rows). Tests fix the figures with it.
	static void SetLineMeasure(LineMeasure measure, int lineHeight);

	//! Standard Base64 (RFC 4648, "=" padding) of length bytes into a new text the caller frees
	//! with delete[]; null data gives null and outLength -1.
	static void base64_encode(const char* data, int length, char*& out, int& outLength);

private:
	ChatRoomInfo* NewRecord(const std::string& jid);
	ChatRoomInfo* RecordOf(const char* roomJid);
	void AppendLine(ChatRoomInfo* record, const std::string& talker, const std::string& text, int colour,
		bool isFriend);
	void ShowNewest();
	void CloseCurrentRoom();
	void InvitePickedFriend();
	void ComputeFriendFlags();
	void Info(int title, const char* text);
	void Confirm(int view, int title, const char* text);
	bool IsFriend(const char* name) const;
	bool IsMe(const char* name) const;
	//! The other player of a room of two, or null.
	const char* OtherOf(TSVondrelChatRoom* room) const;
	TSVondrelChatRoom* RoomOfRecord(const ChatRoomInfo* record) const;
	int LineHeight() const;
	void Measure(MsgRecord& line) const;
	void EndAvatarFetch();
	//! Ends the fetch; the record fetched shows a missing avatar unless it got a picture.
	void FinishAvatarFetch();
	void NewRoomFromTab();

	TSVondrelChatRoom* m_room = nullptr;
	std::unique_ptr<TSVondrelChatRoomList> m_roomList;
	int m_view = kViewWaiting;
	char m_input[256] = {};
	std::map<std::string, std::unique_ptr<ChatRoomInfo>> m_records;
	ChatRoomInfo* m_current = nullptr;
	int m_colour = 0;
	int m_pickedColour = 0;
	std::unique_ptr<Menu> m_chatMenu, m_colourMenu, m_confirmMenu;
	bool m_fetching = false;
	ChatRoomInfo* m_fetchRecord = nullptr;
	int m_offset = 0, m_previousOffset = 0, m_lastTouchY = 0;
	bool m_dragging = false;
	int m_speed = 0, m_maxOffset = 0;
	float m_thumb = 0.0f;
	std::unique_ptr<char[]> m_pickedFriend;
	std::string m_addFriend;
	bool m_friendsKnown = false;
	bool m_friendsAsked = false;
	bool m_inputPressed = false, m_tabPressed = false;
	bool m_invitationPending = false;
};

} // namespace tslive
