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

	//! The listed sounds, in the order they were started.
	class SoundList
	{
	public:
		SoundList(const SoundObject* first, size_t count) : m_first(first), m_count(count) {}
		size_t size() const { return m_count; }
		bool empty() const { return m_count == 0; }
		const SoundObject& operator[](size_t i) const { return m_first[i]; }
		const SoundObject* begin() const { return m_first; }
		const SoundObject* end() const { return m_first + m_count; }

	private:
		const SoundObject* m_first;
		size_t m_count;
	};
	SoundList GetSounds() const { return SoundList(m_sounds.data(), m_count); }

private:
	// The first m_count entries are listed; the ones after them are dropped entries kept with
	// their names' storage for the next sounds, so an actor's sounds come and go without the heap.
	std::vector<SoundObject> m_sounds;
	size_t m_count = 0;

	//! Drops the listed entries the predicate picks, keeping the order of the others.
	template <typename Drop> void DropIf(Drop drop);
};
