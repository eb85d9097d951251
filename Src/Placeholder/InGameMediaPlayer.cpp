// Stands in for the in-game music player until the audio subsystem exists.
#include "InGameMediaPlayer.h"

#include "GameGlobals.h"

// Runs display changes through a single request slot, which SwitchState fills and the next Update
// empties, so a later valid request replaces one still waiting. Playback is tracked apart from
// that in flags, which InterruptNotify and Stop change at once.
InGameMediaPlayer::InGameMediaPlayer()
	: m_bAvailable(IPHONE_SYSTEM_VERSION == 3), m_state(0), m_requestedState(-1), m_prevState(-1),
	  m_bStateChanged(false), m_bPlaying(false), m_bWasPlaying(false), m_bInterrupted(false)
{
}

InGameMediaPlayer::~InGameMediaPlayer()
{
	ShutDown(true);
}

void InGameMediaPlayer::Update(float)
{
	// Cleared before the early return, so the flag also drops in an update without a request.
	m_bStateChanged = false;
	if (!m_bAvailable || m_requestedState < 0)
		return;
	m_prevState = m_state;
	m_state = m_requestedState;
	m_requestedState = -1;
	m_bStateChanged = true;
}

void InGameMediaPlayer::Render()
{
}

void InGameMediaPlayer::SwitchState(int state)
{
	if (m_bAvailable && state >= 0 && state <= 3 && state != m_state)
		m_requestedState = state;
}

void InGameMediaPlayer::InterruptNotify(bool begin)
{
	if (begin)
	{
		m_bInterrupted = true;
		m_bWasPlaying = m_bPlaying;
		m_bPlaying = false;
	}
	else
	{
		m_bInterrupted = false;
		if (m_bWasPlaying)
			m_bPlaying = true;
		// Forgotten once used, so a repeated end of interruption cannot restart stopped music.
		m_bWasPlaying = false;
	}
}

void InGameMediaPlayer::Stop()
{
	m_bPlaying = false;
}

void InGameMediaPlayer::ShutDown(bool deletePlayer)
{
	if (deletePlayer)
		Stop();
}
