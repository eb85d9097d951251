// Stands in for the sound manager until the audio subsystem exists.
#pragma once

#include "Singleton.h"

typedef int CSoundHandel;

//! The one object through which the game plays sound. It keeps its started flag and the two
//! volumes; no sound is ever loaded or played yet.
class CSoundManager : public Singleton<CSoundManager>
{
public:
	CSoundManager();
	virtual ~CSoundManager();

	//! Starts the sound engine once (volumes 1.0) and sets the started flag; always true.
	bool StartUp();
	//! Stops the sound engine; the started flag clears.
	bool ShutDown();
	//! One frame of bookkeeping.
	void Update();
	//! Stops and releases every sound; the argument is not read.
	bool ReleaseSound(int);
	//! Restarts the sound engine when started, else prints that it skipped.
	void Reset();
	//! Plays a preloaded sound; -1 when nothing was started (nothing is preloaded yet).
	CSoundHandel PlaySound(const char* name, int, bool allowOverlap);

	bool SetBGMVolume(float volume);
	bool SetSFXVolume(float volume);
	float GetBGMVolume() const;
	float GetSFXVolume() const;

	bool m_bEnabled;
	bool m_bStarted;
};
