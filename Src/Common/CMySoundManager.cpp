#include "CMySoundManager.h"

#include <algorithm>

namespace
{

CSoundManager* Sound()
{
	return Singleton<CSoundManager>::GetSingletonPtr();
}

} // namespace

CSoundHandel CMySoundManager::MyPlaySound(const char* name, bool unique, bool mark, bool stopMarked, int value)
{
	const std::string text = name ? name : "";
	if (unique)
	{
		for (const SoundObject& sound : m_sounds)
		{
			if (sound.name == text)
				return sound.handle;
		}
	}

	if (stopMarked)
	{
		for (const SoundObject& sound : m_sounds)
		{
			if (sound.mark)
				Sound()->StopSound(sound.handle);
		}
		m_sounds.erase(std::remove_if(m_sounds.begin(), m_sounds.end(), [](const SoundObject& s) { return s.mark; }),
			m_sounds.end());
	}

	const CSoundHandel handle = name ? Sound()->PlaySound(name, value, true) : SOUND_HANDLE_NONE;
	m_sounds.push_back({handle, text, mark});
	return handle;
}

bool CMySoundManager::MyStopSound(const char* name)
{
	const std::string text = name ? name : "";
	for (const SoundObject& sound : m_sounds)
	{
		if (sound.name == text)
			Sound()->StopSound(sound.handle);
	}
	return true;
}

void CMySoundManager::MySoundUpdate()
{
	CSoundManager* manager = Sound();
	m_sounds.erase(std::remove_if(m_sounds.begin(), m_sounds.end(),
					   [manager](const SoundObject& s) { return manager->IsFinishedPlay(s.handle); }),
		m_sounds.end());
}
