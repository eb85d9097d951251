#pragma once

// The one object through which the game plays sound. Sounds are named by their path below
// "data/sounds/" without ".wav" ("SFX/BROWSE", "MUSIC/m_menu"). Named banks, listed by the sound
// configuration script, are preloaded together; an effect plays as a one-shot known by a handle;
// one background music plays at a time. The manager tears the sound engine down when the audio
// session is interrupted and rebuilds it, banks and music included, afterwards.

#include <map>
#include <string>
#include <vector>

#include "Singleton.h"
#include "SpareMapNodes.h"

//! Handle of a playing effect: the sound engine's effect id. -1 no sound; -2 marks the background
//! music in the manager's table of playing sounds.
typedef int CSoundHandel;

constexpr CSoundHandel SOUND_HANDLE_NONE = -1;
constexpr CSoundHandel SOUND_HANDLE_MUSIC = -2;
//! What iphoneLoadEffect answers when the engine could not make the effect.
constexpr int SOUND_INVALID_EFFECT = 0xFFFFFF;

//! Sound is paused by PauseSoundALl (the shell reads it too).
extern bool isPausing;
//! An audio-session interruption has begun and its end is not yet handled.
extern bool audioInterrupted;

//! Playing, stopping and the finished test are virtual so that a test can stand a recording
//! manager in for the real one.
class CSoundManager : public Singleton<CSoundManager>
{
public:
	//! Enabled, not started; installs the session's interruption listener.
	CSoundManager();
	//! Empties the tables (the engine is left to ShutDown).
	virtual ~CSoundManager();

	//! Starts the sound engine once (music and effect volumes 1.0). True, also when started already.
	bool StartUp();
	//! Stops every sound, releases the banks and tears the engine down. True.
	bool ShutDown();
	//! When started: tears the engine down and starts it again empty; clears isPausing.
	void Reset();
	//! Off while the user's own music plays: stops, reaping and background music do nothing.
	void SetEnabled(bool enabled) { m_bEnabled = enabled; }

	//! Preloads every sound of a bank of the sound script that is not loaded yet. False when the
	//! manager is not started or the bank is null.
	bool LoadSound(const char* bank);
	//! Stops everything, unloads the music and releases every preloaded sound. The argument is
	//! not read. True.
	bool ReleaseSound(int);

	//! Starts a preloaded sound as a one-shot and answers its handle, -1 when nothing started.
	//! Without allowOverlap a sound of that name still listed is answered instead of a new one.
	virtual CSoundHandel PlaySound(const char* name, int, bool allowOverlap);
	//! Stops and forgets one effect; true only when it was one of the manager's effects.
	virtual bool StopSound(CSoundHandel handle);
	//! With which = -1 stops every effect and the music (true). False when nothing was stopped:
	//! another value, or the manager is not started or not enabled.
	bool StopSound(int, int which);
	//! False while the handle is listed as playing (until the next Update after it ended).
	virtual bool IsFinishedPlay(CSoundHandel handle) const;

	//! Plays a sound as the only background music; it loops when loop is -1.
	void PlaySoundAsBG(const char* name, int loop);
	bool IsBGMPlaying() const;
	//! Pauses the music and stops every effect, once. True.
	bool PauseSoundALl();
	//! Resumes the music paused by PauseSoundALl. True.
	bool ResumeSoundAll();

	//! Sets the music volume (0..1), stored for restarts. True.
	bool SetBGMVolume(float volume);
	//! Sets the effects volume (0..1, the listener gain), stored for restarts. True.
	bool SetSFXVolume(float volume);
	float GetBGMVolume() const;
	float GetSFXVolume() const;

	//! Once a frame: streams the music, ends a pending interruption when nothing stands in the
	//! way, and forgets effects that have finished.
	void Update();

	//! Makes an effect of a preloaded slot; its id, or SOUND_INVALID_EFFECT.
	int iphoneLoadEffect(int slot);

	//! What the shot record hears. While listening, every sound the game asks to start is listed
	//! (a preloaded name, whether or not an earlier one of that name still plays: when that one
	//! ends depends on the mixer's clock) with the effects volume of the moment.
	struct StartedSound
	{
		std::string name;
		float volume;
	};
	void SetListening(bool on) { m_listening = on; }
	//! Lists a sound the game asks for (nothing unless listening, started and not interrupted,
	//! and the name is preloaded). PlaySound lists its own, unless played through PlayNoted.
	void NoteAsked(const char* name);
	//! PlaySound for a caller that listed the sound itself with NoteAsked.
	CSoundHandel PlayNoted(const char* name, int value, bool allowOverlap);
	const std::vector<StartedSound>& GetStartedSounds() const { return m_startedSounds; }
	//! Lists a stop the game asks for, as listening allows NoteAsked: the name of the sound it
	//! stops (whether or not one of that name still plays), "*" for every sound and the music,
	//! "*effects" for the effects a pause stops, "*marked" for an actor's marked sounds stopped as
	//! it starts another.
	void NoteStopped(const char* what);
	const std::vector<std::string>& GetStoppedSounds() const { return m_stoppedSounds; }
	//! Empties both lists, the started and the stopped sounds.
	void ClearStartedSounds()
	{
		m_startedSounds.clear();
		m_stoppedSounds.clear();
	}
	//! The music the game asked for last, "" when it stopped every sound since; it plays unless
	//! sound is paused.
	const std::string& GetMusicName() const { return m_musicName; }

	bool m_bEnabled;
	bool m_bStarted;
	std::map<std::string, int, std::less<>> m_soundSlots;          // preloaded sounds: name -> slot (-1: failed)
	std::map<CSoundHandel, std::string> m_playingSounds;           // started, not yet forgotten; -2 the music
	std::map<std::string, CSoundHandel, std::less<>> m_soloSounds; // sounds played without overlap

private:
	bool m_listening = false;
	bool m_noted = false; // the sound being played was listed by its caller
	std::vector<StartedSound> m_startedSounds;
	std::vector<std::string> m_stoppedSounds;
	std::string m_musicName;

	// The two tables' entries come and go with the sounds: their nodes are kept for the next.
	SpareMapNodes<std::map<CSoundHandel, std::string>> m_sparePlaying;
	SpareMapNodes<std::map<std::string, CSoundHandel, std::less<>>> m_spareSolo;

	void StopAndUnload(CSoundHandel handle);
	bool IsEffectOver(CSoundHandel handle) const;
};

//! The application folder + "data/sounds/" + name + ".wav".
std::string MakePathName(const std::string& name);

//! Whether a sound name stays inside "data/sounds/": not empty, not absolute, no ".." part and
//! no backslash or control character.
bool IsSafeSoundName(const char* name);

//! The audio-session interruption handler: state 1 begins an interruption (every sound stops and
//! the engine shuts down), state 0 ends it (the engine starts again with the volumes and the
//! common bank "ALL_LEVEL", then the game's sound comes back through its hook).
void interruptionListener(void* manager, unsigned long state);

//! What the manager asks of the game; the game sets them at start-up (InstallServiceHooks).
//! Without them there is no user music, and an interruption ends with the common bank alone.
struct SoundManagerHooks
{
	//! Whether the player's own music is playing: game sound stays off, and an interruption does
	//! not end, while it plays.
	bool (*isUserMusicPlaying)() = nullptr;
	//! The game's part of the end of an interruption, with the engine running again: the banks
	//! and the music of what the game is showing.
	void (*restoreGameSound)(CSoundManager& manager) = nullptr;
};
void SetSoundManagerHooks(const SoundManagerHooks& hooks);
//! Whether the hook answers that the player's own music is playing (false without it).
bool IsUserMusicPlaying();
