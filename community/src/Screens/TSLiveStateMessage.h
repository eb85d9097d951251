#pragma once

// The player's mailbox: the inbox, the sent box, reading a message (with its first web link
// tappable), writing and sending one, deleting, answering friendship requests and adding a
// message's sender as a friend. Headers, bodies and the message last read live in the message
// service; every change is followed by a fresh header list from the server.

#include "TSLiveState.h"

#include <memory>
#include <string>

namespace tslive
{

class TSLiveStateMessage : public TSLiveState
{
public:
	//! Sub-states.
	enum
	{
		kInbox = 0,
		kReading = 1,
		kWriting = 2,
		kSentBox = 3,
		kWaiting = 4,
		kBox = 5
	};
	//! Menu item ids.
	enum
	{
		kItemWrite = 2048,
		kItemDelete = 2049,
		kItemRefresh = 2052,
		kItemSentBox = 2053,
		kItemReply = 2304,
		kItemReadDelete = 2305,
		kItemAddFriend = 2306,
		kItemChooseRecipient = 2817,
		kItemRight = 1792,
		kItemLeft = 1793
	};
	static constexpr int kRowHeight = 47, kListTop = 58, kTrackHeight = 188;
	static constexpr unsigned kRecipientMax = 15, kTitleMax = 31, kBodyMax = 179;

	//! With a recipient the screen opens on the writing page and closes after sending; without,
	//! on the inbox.
	TSLiveStateMessage(TSLiveStateHandler* handler, const char* recipient = nullptr);
	~TSLiveStateMessage() override;

	void OnMenuItemClicked(int id) override;
	bool HandleEvent(_event e) override;
	void SwitchState() override {}
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kMessages; }
	bool IsProcess() override { return m_sub == kWaiting; }
	void OnRequestSuccess(int id, char* data, int length) override;
	void OnRequestFailure(int id, int code) override;

	//! Messages of the service's current list whose read state is 0.
	static int GetNewMsgCount();
	//! The first "http://" or "https://" in the text (either case): its index and the index of the
	//! first CR, LF, tab or space after it (or the text's length); both -1 when there is none.
	static void checkHttpLink(const char* text, int& start, int& end);
	bool IsTouchInLinkArea(int x, int y) const;

	//! Makes the friends screen as a picker writing a chosen name into buffer (size bytes);
	//! null: the writing page stays without a picker.
	static TSLiveState* (*s_makeFriendsPicker)(TSLiveStateHandler* handler, char* buffer, int size);
	//! The friends screen as that picker (null when buffer cannot hold a name).
	static TSLiveState* MakeFriendsPicker(TSLiveStateHandler* handler, char* buffer, int size);
	//! The hub's maker.
	static TSLiveState* Make(TSLiveStateHandler* handler);

	int GetSubState() const override { return m_sub; }
	int GetPrevSubState() const { return m_prev; }
	int GetSelected() const { return m_selected; }
	int GetOffset() const { return m_offset; }
	const char* GetRecipient() const { return m_recipient; }
	char* RecipientBuffer() { return m_recipient; }
	char* BodyBuffer() { return m_body; }
	const char* GetTitle() const { return m_title; }
	//! The body as the writing page last painted it, with or without the blinking cursor.
	const char* GetShownBody() const { return m_shownBody; }
	const std::string& GetLinkText() const { return m_linkText; }
	bool IsLinkArmed() const { return m_linkArmed; }
	const int* GetLinkGeometry() const { return m_linkPos; }
	bool IsConfirmShown() const { return m_confirmShown; }
	CTSLiveMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	Menu* GetInboxMenu() const { return m_inboxMenu.get(); }
	Menu* GetReadMenu() const { return m_readMenu.get(); }
	Menu* GetWriteMenu() const { return m_writeMenu.get(); }
	Menu* GetConfirmMenu() const { return m_confirmMenu.get(); }
	Menu* GetSentMenu() const { return m_sentMenu.get(); }
	//! The thumb of the list's scroll bar (length 0 without a bar).
	int GetThumbLength() const { return m_thumbLength; }

private:
	void Wait(int previous);
	void ShowBox(int title, const char* text, int previous);
	void ShowConfirm(int rightText, int leftText);
	void HideConfirm();
	void StartWriting(const char* recipient);
	void Send();
	void AskInbox(int previous);
	void AskSentBox(int previous);
	void ReadSelected();
	void ChangeOffset(int offset);
	void ChangeMsgBoxOffset(int offset);
	void UpdateLinkPosition();
	//! The list's or the text's offset, as the page scrolls.
	void ScrollTo(int offset);
	void Glide();
	int VisibleLines() const { return m_sub == kWriting ? 7 : 5; }
	int TextTrack() const { return m_sub == kWriting ? 162 : 115; }
	bool StartDrag(_event e);
	bool MoveDrag(_event e);
	bool HandleList(_event e);
	bool HandleText(_event e);
	bool HandleBox(_event e);
	void PaintPage(int page);
	void PaintList(bool sent);
	void PaintReading();
	void PaintWriting();
	void PaintTextBar(int frame, int track, int visible);
	void PaintLinkUnderline();
	int CountOf() const;

	int m_sub, m_prev;
	int m_selected;
	char m_recipient[kRecipientMax + 1] = {};
	bool m_givenRecipient;
	char m_title[kTitleMax + 1] = {};
	char m_body[kBodyMax + 1] = {};
	char m_shownBody[kBodyMax + 5] = {};
	int m_thumbLength = 0, m_thumbPos = 0, m_offset = 0, m_lastOffset = 0, m_lastY = 0;
	bool m_dragging = false, m_moved = false;
	int m_speed = 0;
	bool m_confirmShown = false;
	std::unique_ptr<Menu> m_inboxMenu, m_readMenu, m_writeMenu, m_confirmMenu, m_sentMenu;
	bool m_deletePending = false, m_sentPending = false, m_openAfterRefresh = false, m_readingSent = false;
	int m_lineCount = 0;
	int m_linkStart = -1, m_linkEnd = -1;
	std::string m_linkText;
	int m_linkPos[4] = {};
	bool m_linkArmed = false;
};

} // namespace tslive
