/*
 * Forwards the player's calls to the handle-based media functions, using the controller and query
 * handles obtained in the constructor. Prepare(int) picks a group by its position in the wrapper's
 * current list, so a size query has to produce that list first. Play, Pause and Stop also update
 * the playing flag, which is a reference to the caller's variable.
 */
#include "cMediaPlayer.h"

#include "MediaPlayerWrapper.h"

cMediaPlayer::cMediaPlayer(int controllerType, int queryType, bool& playing)
	: m_playingName(), m_title(), m_group(-1), m_controller(MP_CreateMusicPlayerController(controllerType)),
	  m_query(MP_createQuery(queryType)), m_bPlaying(playing), m_mainQueryType(0)
{
	m_bPlaying = false;
}

cMediaPlayer::~cMediaPlayer()
{
	MP_ReleaseMediaObject(m_query);
	MP_ReleaseMediaObject(m_controller);
}

void cMediaPlayer::Reset(int type)
{
	// The old handle goes first, so its slot is free again when the new query looks for one.
	MP_ReleaseMediaObject(m_query);
	m_query = MP_createQuery(type);
}

void cMediaPlayer::Prepare()
{
	MP_SetQueueWithQuery(m_controller, m_query);
}

void cMediaPlayer::Prepare(int position)
{
	// Any other main type, such as 3 for songs, leaves the current list untouched.
	if (m_mainQueryType == 4)
		MP_SetPlaylist(m_controller, position);
	else if (m_mainQueryType == 1 || m_mainQueryType == 2)
		MP_SetArtist(m_controller, position);
}

void cMediaPlayer::SetPlaylistWithCurrentCollection()
{
	MP_SetPlaylistWithCurrentCollection(m_controller);
}

void cMediaPlayer::SetNowPlayingItem(int position)
{
	MP_SetPlayingItem(m_controller, position);
}

void cMediaPlayer::Play()
{
	MP_Play(m_controller);
	m_bPlaying = true;
}

void cMediaPlayer::Pause()
{
	MP_Pause(m_controller);
	m_bPlaying = false;
}

void cMediaPlayer::Stop()
{
	MP_Stop(m_controller);
	m_bPlaying = false;
}

void cMediaPlayer::Skip(int how)
{
	MP_Skip(m_controller, how);
}

double cMediaPlayer::GetPlaybackTime()
{
	return MP_GetPlaybackTime(m_controller);
}

int cMediaPlayer::GetNumberOfGroups()
{
	// Sizing the query replaces the current list, so once a group is chosen only the list is
	// counted; otherwise the group's songs would be lost.
	return m_group == -1 ? MP_GetCollectionSize(m_query) : MP_GetCollectionSizeNoQuery();
}

int cMediaPlayer::GetGroupName(int position, wchar_t* out)
{
	return m_group == -1 ? MP_GetCollectionItem(m_query, position, out) : MP_GetCollectionItemNoQuery(position, out);
}

int cMediaPlayer::GetCurrentPlayingName(wchar_t* out)
{
	return MP_GetPlayingItemName(m_controller, out);
}

void cMediaPlayer::SetTitleName(const wchar_t* title)
{
	// wcsncpy adds no terminator when the title has 254 or more characters, hence the explicit 0
	// in the last element.
	std::wcsncpy(m_title, title ? title : L"", 254);
	m_title[254] = 0;
}

void cMediaPlayer::Initialize()
{
	MP_Initialize();
}

void cMediaPlayer::ShutDown()
{
	MP_ShutDown();
}
