// Stands in for the sound engine's music controls until the audio subsystem exists.
#include "SoundEngine.h"

bool isPausing = false;
float BGMVolume = 1.0f;
float SFXVolume = 1.0f;

void SoundEngine_SetBackgroundMusicVolume(float)
{
}

void SoundEngine_PauseBackgroundMusic()
{
}

void SoundEngine_ResumeBackgroundMusic()
{
}
