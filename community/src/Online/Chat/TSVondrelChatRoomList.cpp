/*
 * Keeps room pointers in a sorted map; replacing, removing and clearing each delete the room
 * dropped, and a null name counts as the empty key.
 */
#include "TSVondrelChatRoomList.h"

#include "TSVondrelChatRoom.h"

#include <iterator>

namespace tslive
{

int TSVondrelChatRoomList::Add(const char* name, TSVondrelChatRoom* room)
{
	// A new name starts with a null slot, so only a replacement is left and deleted; adding the
	// same room again keeps it alive.
	TSVondrelChatRoom*& slot = m_rooms[name ? name : ""];
	if (slot && slot != room)
	{
		slot->Leave();
		delete slot;
	}
	slot = room;
	return 1;
}

TSVondrelChatRoom* TSVondrelChatRoomList::Find(const char* name) const
{
	auto it = m_rooms.find(name ? name : "");
	return it == m_rooms.end() ? nullptr : it->second;
}

TSVondrelChatRoom* TSVondrelChatRoomList::Get(int i) const
{
	if (i < 0 || i >= Count())
		return nullptr;
	return std::next(m_rooms.begin(), i)->second;
}

TSVondrelChatRoom* TSVondrelChatRoomList::Remove(const char* name)
{
	auto it = m_rooms.find(name ? name : "");
	if (it == m_rooms.end())
		return nullptr;
	delete it->second;
	it = m_rooms.erase(it);
	// With rooms a, b and c, removing b gives c, and removing c wraps round to a.
	if (it != m_rooms.end())
		return it->second;
	return m_rooms.empty() ? nullptr : m_rooms.begin()->second;
}

void TSVondrelChatRoomList::Clear()
{
	for (auto& entry : m_rooms)
		delete entry.second;
	m_rooms.clear();
}

} // namespace tslive
