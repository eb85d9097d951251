// Stands in for the sound engine's music controls until the audio subsystem exists.
#pragma once

//! True while the music is paused.
extern bool isPausing;
//! The stored music and effect volumes (1.0 at start); they outlive engine restarts.
extern float BGMVolume;
extern float SFXVolume;

//! Sets the music volume. There is no music to play yet, so only the value is kept by callers.
void SoundEngine_SetBackgroundMusicVolume(float volume);
void SoundEngine_PauseBackgroundMusic();
void SoundEngine_ResumeBackgroundMusic();
