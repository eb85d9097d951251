// Stands in for the sound manager until the audio subsystem exists.
#include "CSoundManager.h"

#include "SoundEngine.h"

#include <cstdio>

CSoundManager::CSoundManager() : m_bEnabled(true), m_bStarted(false)
{
}

CSoundManager::~CSoundManager()
{
}

bool CSoundManager::StartUp()
{
	// A repeated call keeps the volumes set since the first; only a start after ShutDown puts them
	// back to 1.0.
	if (!m_bStarted)
	{
		SetBGMVolume(1.0f);
		SetSFXVolume(1.0f);
		m_bStarted = true;
	}
	return true;
}

bool CSoundManager::ShutDown()
{
	if (m_bStarted)
	{
		// Must come before the flag clears, or ReleaseSound would print its skipped message.
		ReleaseSound(-1);
		m_bStarted = false;
	}
	return true;
}

void CSoundManager::Update()
{
}

bool CSoundManager::ReleaseSound(int which)
{
	if (!m_bStarted)
		std::printf("Release sound %d skipped because NOT started up.\n", which);
	return true;
}

void CSoundManager::Reset()
{
	if (!m_bStarted)
	{
		std::printf("Reset sound manager skipped because NOT started up.\n");
		return;
	}
	// Only the pause flag changes here; both volumes survive a reset.
	isPausing = false;
}

CSoundHandel CSoundManager::PlaySound(const char* name, int, bool)
{
	if (!m_bStarted)
		std::printf("Play sound %s skipped because NOT started up.\n", name ? name : "");
	// The answer is -1 whether started or not, so callers can't tell the two cases apart by it.
	return -1;
}

bool CSoundManager::SetBGMVolume(float volume)
{
	// The music volume goes to the engine and is also kept for the getter, whereas SetSFXVolume
	// only stores its value. Neither clamps it.
	SoundEngine_SetBackgroundMusicVolume(volume);
	BGMVolume = volume;
	return true;
}

bool CSoundManager::SetSFXVolume(float volume)
{
	SFXVolume = volume;
	return true;
}

float CSoundManager::GetBGMVolume() const
{
	return BGMVolume;
}

float CSoundManager::GetSFXVolume() const
{
	return SFXVolume;
}
