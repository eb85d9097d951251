#include "CMySoundManager.h"

#include <utility>

namespace
{

CSoundManager* Sound()
{
	return Singleton<CSoundManager>::GetSingletonPtr();
}

bool SameName(const std::string& listed, const char* name)
{
	return listed == (name ? name : "");
}

} // namespace

template <typename Drop> void CMySoundManager::DropIf(Drop drop)
{
	size_t kept = 0;
	for (size_t i = 0; i < m_count; ++i)
	{
		if (drop(m_sounds[i]))
			continue;
		if (kept != i)
			std::swap(m_sounds[kept], m_sounds[i]);
		++kept;
	}
	m_count = kept;
}

CSoundHandel CMySoundManager::MyPlaySound(const char* name, bool unique, bool mark, bool stopMarked, int value)
{
	// Listed as asked for: whether an earlier one of the name still plays depends on the mixer's
	// clock, not on the game.
	Sound()->NoteAsked(name);
	if (stopMarked)
		Sound()->NoteStopped("*marked");
	if (unique)
	{
		for (const SoundObject& sound : GetSounds())
		{
			if (SameName(sound.name, name))
				return sound.handle;
		}
	}

	if (stopMarked)
	{
		for (const SoundObject& sound : GetSounds())
		{
			if (sound.mark)
				Sound()->StopSound(sound.handle);
		}
		DropIf([](const SoundObject& s) { return s.mark; });
	}

	const CSoundHandel handle = name ? Sound()->PlayNoted(name, value, true) : SOUND_HANDLE_NONE;
	if (m_count == m_sounds.size())
		m_sounds.push_back(SoundObject());
	SoundObject& entry = m_sounds[m_count++];
	entry.handle = handle;
	entry.name.assign(name ? name : "");
	entry.mark = mark;
	return handle;
}

bool CMySoundManager::MyStopSound(const char* name)
{
	// Listed as asked for, as a start is: whether one of the name still plays is the mixer's.
	Sound()->NoteStopped(name ? name : "");
	for (const SoundObject& sound : GetSounds())
	{
		if (SameName(sound.name, name))
			Sound()->StopSound(sound.handle);
	}
	return true;
}

void CMySoundManager::MySoundUpdate()
{
	CSoundManager* manager = Sound();
	DropIf([manager](const SoundObject& s) { return manager->IsFinishedPlay(s.handle); });
}
