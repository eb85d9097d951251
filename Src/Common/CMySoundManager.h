#pragma once

// The sounds one actor started: it keeps a sound from overlapping itself, stops all sounds of one
// name and cuts off the sounds it marked as interruptible when a new sound asks for it.

#include <string>
#include <vector>

#include "CSoundManager.h"

class CMySoundManager
{
public:
	//! One sound the actor started, in the order they were started.
	struct SoundObject
	{
		CSoundHandel handle; // -1 when nothing started
		std::string name;
		bool mark;           // a later play that asks for it cuts this one off
	};

	CMySoundManager() {}
	//! Forgets the list; the sounds play on.
	~CMySoundManager() {}

	//! unique: a sound of that name already listed is answered instead of a new one. stopMarked:
	//! every marked sound is stopped and dropped first. The new sound is listed (also when it
	//! did not start) with its mark. Overlap at the sound manager is always allowed.
	CSoundHandel MyPlaySound(const char* name, bool unique, bool mark, bool stopMarked, int value);
	//! Stops every listed sound of that name; the entries go at the next MySoundUpdate. True.
	bool MyStopSound(const char* name);
	//! Drops every entry whose sound the sound manager reports finished, keeping the order.
	void MySoundUpdate();

	const std::vector<SoundObject>& GetSounds() const { return m_sounds; }

private:
	std::vector<SoundObject> m_sounds;
};
