// Stands in for the in-game music player until the audio subsystem exists.
#pragma once

#include "Singleton.h"

//! The overlay player of the user's music library. It keeps the display state protocol (0 hidden,
//! 1 icon, 2 window, 3 maximised; a requested state takes effect at the next update) and has no
//! library to play from yet. Available, as the real one, only on system version 3.
class InGameMediaPlayer : public Singleton<InGameMediaPlayer>
{
public:
	InGameMediaPlayer();
	virtual ~InGameMediaPlayer();

	//! Applies a requested display state and runs the player's logic.
	void Update(float ms);
	//! Draws the overlay of the current display state (nothing to draw yet).
	void Render();
	//! Requests display state 0 to 3 for the next update; ignored when unavailable, out of range
	//! or already current.
	void SwitchState(int state);
	//! true: remembers whether the user's music played and pauses it; false: plays it again.
	void InterruptNotify(bool begin);
	//! Stops the user's music.
	void Stop();
	//! Removes the player's views; with true also stops and deletes the platform player.
	void ShutDown(bool deletePlayer);
	//! True while the user's music plays.
	bool IsPlaying() const { return m_bPlaying; }

	bool m_bAvailable;
	int m_state;           // display state
	int m_requestedState;  // -1: none
	int m_prevState;       // the state before the last change, -1 before any
	bool m_bStateChanged;  // true for the update in which a new state took effect
	bool m_bPlaying;
	bool m_bWasPlaying;
	bool m_bInterrupted;
};
