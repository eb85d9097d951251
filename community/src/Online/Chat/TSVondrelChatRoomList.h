#pragma once

// The rooms of the chat screen under a text key (the room JID), in byte order; the list owns them.

#include <map>
#include <string>

namespace tslive
{

class TSVondrelChatRoom;

class TSVondrelChatRoomList
{
public:
	TSVondrelChatRoomList() = default;
	~TSVondrelChatRoomList() { Clear(); }
	TSVondrelChatRoomList(const TSVondrelChatRoomList&) = delete;
	TSVondrelChatRoomList& operator=(const TSVondrelChatRoomList&) = delete;

	int Count() const { return static_cast<int>(m_rooms.size()); }
	//! Stores room under name. A different room already under that name is left and deleted, so
	//! no room drops out of the list's ownership while still joined. Returns 1.
	int Add(const char* name, TSVondrelChatRoom* room);
	TSVondrelChatRoom* Find(const char* name) const;
	//! The room at position i in name order, or null.
	TSVondrelChatRoom* Get(int i) const;
	//! Deletes the room under name; the room to show next: the one after it in name order, else
	//! the first, else null. An absent name changes nothing and gives null.
	TSVondrelChatRoom* Remove(const char* name);
	void Clear();

private:
	std::map<std::string, TSVondrelChatRoom*> m_rooms;
};

} // namespace tslive
