#pragma once

// The sound engine: the thin layer under the sound manager. Short sound files are preloaded whole
// as PCM samples (at most SOUND_ENGINE_MAX_PRELOADED at a time), effects play as one-shot OpenAL
// sources, one background-music track streams through an output queue of three buffers refilled
// from the frame (SoundEngine_Update) (a short track looping alone plays round its one buffer
// without waiting for a frame), and the audio session carries the interruption listener.
//
// Every function answers a status, 0 for success, unless it says otherwise; platform statuses
// pass through unchanged. The engine's own codes are below.

#include <cstdint>

#include "PlatformAudioFile.h"

enum : int
{
	SOUND_ENGINE_ERR_NOT_STARTED = 1,  // the engine object does not exist yet
	SOUND_ENGINE_ERR_UNKNOWN_EFFECT = 2,
	SOUND_ENGINE_ERR_BAD_PATH = 3,     // a file path that cannot be opened as a file
};

//! Slots of the preloaded sound table.
constexpr int SOUND_ENGINE_MAX_PRELOADED = 128;
//! The largest sample data a preload takes (a short effect is far smaller).
constexpr std::uint64_t SOUND_ENGINE_MAX_PRELOAD_BYTES = 32u << 20;

//! One entry of the preloaded sound table.
struct PreloadedSound
{
	std::int32_t name;    // the entry's own index while in use; -1 once released
	void* data;           // the samples, owned by the entry
	std::uint32_t size;   // bytes of samples
	SAudioFormat format;  // unsigned 8-bit or little-endian 16-bit linear PCM
};

//! Music volume 0..1, kept across engine restarts (1.0 at start).
extern float BGMVolume;
//! Effects volume 0..1, the listener gain (1.0 at start).
extern float SFXVolume;
//! Multiplies every music and effect gain; nothing changes it (1.0).
extern float gMasterVolumeGain;
//! Poll counter of the other-audio detection on systems below version 3.
extern int g_iIsOtherAudioPlaying;
extern PreloadedSound allinfos[SOUND_ENGINE_MAX_PRELOADED];
//! Entries of allinfos in use (high-water mark).
extern int allinfoCnt;
//! All sound is paused by the sound manager; the shell reads it when the application goes away
//! and comes back (defined with the sound manager).
extern bool isPausing;

//! The audio-session interruption listener: state 1 begins an interruption, 0 ends it.
typedef void (*SoundEngineInterruptionListener)(void* userData, unsigned long state);

//! Sets up the audio session with its interruption listener and activates it.
int SoundEngine_InitAudioSession(SoundEngineInterruptionListener listener, void* userData);
//! Activates the session only.
int SoundEngine_InitAudioSession_3(void* userData);
//! 1 when other programs' audio plays, 0 when not, -1 when the session cannot tell.
int SoundEngine_isOtherAudioPlaying();

//! Creates the OpenAL object and the music streamer, replacing existing ones, and empties the
//! preload table; the listener gain becomes SFXVolume. mixerRate 0 leaves the output's rate alone.
int SoundEngine_Initialize(float mixerRate);
//! Deletes the OpenAL object and the music streamer and releases every preloaded file. Always 0.
int SoundEngine_Teardown();
//! Once a frame: streams the music (refills its buffers) and lets finished sounds end.
void SoundEngine_Update();

//! Reads a sound file's samples into a free slot and answers the slot, or -1 when the file cannot
//! be opened or read, its samples cannot be played (more than two channels, say), it is longer
//! than SOUND_ENGINE_MAX_PRELOAD_BYTES of samples, or every slot is taken. Every sample kind music
//! plays is taken: 8-bit samples stay as they are, all others become 16-bit ones. A refused file
//! is logged with the reason.
int SoundEngine_PreloadSoundFile(const char* path);
//! Logs a sound file the game does not play, at error level: "<what> refused (<why>): <path>".
void SoundEngine_LogRefused(const char* what, const char* path, const char* why);
//! Frees one slot's samples, or with -1 every entry in use (allinfoCnt becomes 0).
int SoundEngine_ReleaseSoundFile(int slot);

//! Creates an effect from a preloaded slot; *effectId is the OpenAL source name.
int SoundEngine_LoadEffect(int slot, std::uint32_t* effectId);
//! Plays the effect from its start.
int SoundEngine_StartEffect(std::uint32_t effectId);
//! Stops the effect (the decay flag has no effect: effects have no decay part).
int SoundEngine_StopEffect(std::uint32_t effectId, bool doDecay);
//! Deletes the effect, its source and its buffer; an unknown id does nothing.
int SoundEngine_UnloadEffect(std::uint32_t effectId);
//! True while the effect's source plays; false for an unknown id or before the engine exists.
bool SoundEngine_IsEffectPlaying(std::uint32_t effectId);
//! Sets every loaded effect's gain to gain x gMasterVolumeGain; the first OpenAL error stops it.
int SoundEngine_SetEffectsVolume(float gain);
//! Sets the listener gain.
int SoundEngine_SetListenerGain(float gain);

//! Loads a music track (creating the streamer, at BGMVolume, when missing). addToQueue appends it
//! to the play list instead of replacing the list; loadAtOnce plays it from one whole-file buffer.
//! A track that cannot be opened or played is logged with the reason (a queued one when its turn
//! comes).
int SoundEngine_LoadBackgroundMusicTrack(const char* path, bool addToQueue, bool loadAtOnce);
//! Deletes the music streamer. Always 0.
int SoundEngine_UnloadBackgroundMusicTrack();
//! Primes the music queue and starts it; loop restarts the play list when it ends.
int SoundEngine_StartBackgroundMusic(bool loop);
//! stopAtEnd: the music ends after the current track; otherwise it stops at once.
int SoundEngine_StopBackgroundMusic(bool stopAtEnd);
int SoundEngine_PauseBackgroundMusic();
int SoundEngine_ResumeBackgroundMusic();
//! The streamer exists and its queue runs.
bool SoundEngine_IsBackgroundMusicPlaying();
//! Stores the track volume and sets the queue's gain to volume x gMasterVolumeGain.
int SoundEngine_SetBackgroundMusicVolume(float volume);
//! The gain the music plays at, as the output holds it; -1 while no track is loaded.
float SoundEngine_GetBackgroundMusicGain();
