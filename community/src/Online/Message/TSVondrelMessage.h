#pragma once

// The signed-in player's mailbox: counts per message type, received and sent header lists,
// message texts, sending and deleting.

#include "TSVondrelWebComponent.h"

#include <string>
#include <vector>

namespace tslive
{

//! A server time "Y-M-D h:m:s" in UTC as the device's local time "%F %T"; empty when unreadable.
std::string TSVondrelConvertTime(const char* utc);
//! The type list of a types mask: each set bit of 1 to 32 (to limit), lowest first, joined by ','.
std::string TSVondrelTypeList(int types, int limit = 32);

class TSVondrelMessage : public TSVondrelWebComponent
{
public:
	static constexpr int kTypes = 6;
	//! The most headers one list reply may carry.
	static constexpr int kMaxMessages = 1000;

	using TSVondrelWebComponent::TSVondrelWebComponent;

	void SendGetMessageCount(int types, int r);                  // 74
	void SendGetMessageHeader(int types, int r, int a, int c);   // 75
	void SendReadMessage(int id);                                // 76
	void SendOnlineMessage(const char* receiver, int type, const char* l, const char* o, int length); // 77
	void SendDeleteMessage(int id);                              // 78
	void SendGetMySentMessageHeader(int types, int a, int c);    // 92
	void SendReadMySentMessage(int id);                          // 93
	void SendDeleteMySentMessage(int id);                        // 94
	void clearMsgCount();
	void clearMessageList();

	int getMsgListCount() const { return static_cast<int>(m_list.size()); }
	//! Number k (0 to 2) of the row of type 1, 2, 4, 8, 16 or 32; -1 otherwise.
	int getMsgCount(int type, int k) const;
	int getMsgID(int i) const;
	const char* getMsgTitle(int i) const;
	//! Replaces the title of header i (outside the list: nothing).
	void setMsgTitle(int i, const std::string& title);
	const char* getMsgSender(int i) const;
	int getMsgReadState(int i) const;
	int getMsgType(int i) const;
	const char* getMsgBody() const { return m_body.c_str(); }
	//! Replaces the last message text (the messages screen stores its decoding there).
	void setMsgBody(const std::string& body) { m_body = body; }
	//! The creation time in local time ("" outside the list).
	std::string getMsgCreatedTime(int i) const;
	int getCurrentMsgPosition() const;

protected:
	void OnUpdateSuccess(int id) override;

private:
	struct Header
	{
		int id;
		std::string title, text, sender, created;
		int read, type;
	};
	const Header* At(int i) const;

	std::vector<Header> m_list;
	int m_currentId = -1;
	std::string m_body;
	int m_counts[kTypes][3] = {};
};

} // namespace tslive
