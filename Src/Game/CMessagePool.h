#pragma once

// Messages between the objects of a level. A message is a small record copied into the
// receiver's queue; the receiver picks messages by the sender's tag and by kind bits while it
// updates, and empties its queue at the end of its own update. So a message lives from its
// sending until the end of the receiver's next update.

#include "Typeable.h"

#include <deque>

//! One message: five words copied by value. Parameters carry an integer or a float by message.
struct MZ_MESSAGE_PACK
{
	MZ_MESSAGE_PACK() {}
	MZ_MESSAGE_PACK(MZ_MESSAGE_TAG tag, irr::s32 kind, irr::s32 first, irr::s32 second, void* object)
		: m_tag(tag), m_kind(kind), m_param1(first), m_param2(second), m_object(object)
	{
	}

	//! A parameter word read or written as a float.
	float GetParam1Float() const;
	float GetParam2Float() const;
	static irr::s32 FloatWord(float value);

	MZ_MESSAGE_TAG m_tag = 0; //!< the sender's tag
	irr::s32 m_kind = -1;     //!< kind bits; -1 (every bit) when the sender names none
	irr::s32 m_param1 = 0;
	irr::s32 m_param2 = 0;
	void* m_object = nullptr; //!< usually the sender itself; null when the message carries none
};

//! The message queue of one actor. Lookups see the packs in arrival order; a pointer handed out
//! stays valid until the queue is cleaned, also while more packs arrive (a deque never moves its
//! elements when it grows at the end). Cleaning keeps one block of storage, so a few messages a
//! frame do not allocate.
class CMessagePool
{
public:

	//! Appends a copy of the pack.
	void ReceiveMsg(const MZ_MESSAGE_PACK& pack);
	//! The n-th (from 0, oldest first) pack whose sender tag answers `tag` and whose kind shares a
	//! bit with kindMask; null when there are not n + 1 of them.
	MZ_MESSAGE_PACK* GetMsg(int n, MZ_MESSAGE_TAG tag, int kindMask);
	//! The packs whose sender tag answers `tag`, whatever their kind.
	int GetMsgCount(MZ_MESSAGE_TAG tag) const;
	//! Discards every pack.
	void CleanMsgPool() { m_packs.clear(); }

	int GetSize() const { return static_cast<int>(m_packs.size()); }
	const std::deque<MZ_MESSAGE_PACK>& GetPacks() const { return m_packs; }

private:
	std::deque<MZ_MESSAGE_PACK> m_packs;
};
