#pragma once

// One music-player controller and one library query of the media wrapper, with the query type of
// the top list, the chosen group and whether the user's music plays.

#include <cwchar>

class cMediaPlayer
{
public:
	//! A controller of controllerType and a query of queryType; `playing` is the flag the
	//! player keeps up to date (the overlay that owns it reads it).
	cMediaPlayer(int controllerType, int queryType, bool& playing);
	//! Releases the query and the controller handles.
	~cMediaPlayer();

	//! A new query of that type in place of the current one.
	void Reset(int type);
	void SetMainQueryType(int type) { m_mainQueryType = type; }
	int GetMainQueryType() const { return m_mainQueryType; }
	//! The controller's queue becomes the query's songs.
	void Prepare();
	//! Albums, artists (main types 1, 2) and playlists (4): the current list becomes the songs of
	//! the group at position.
	void Prepare(int position);
	//! Queues the current list on the controller (stopping the user's music).
	void SetPlaylistWithCurrentCollection();
	void SetNowPlayingItem(int position);
	void Play();
	void Pause();
	void Stop();
	//! 1 next, 2 previous, 3 to the beginning.
	void Skip(int how);
	double GetPlaybackTime();
	//! Entries of the list: the query's (group -1) or the current list's.
	int GetNumberOfGroups();
	int GetGroupName(int position, wchar_t* out);
	int GetCurrentPlayingName(wchar_t* out);
	void SetTitleName(const wchar_t* title);
	void Initialize();
	void ShutDown();

	wchar_t m_playingName[256];
	wchar_t m_title[255];
	int m_group;          // -1: the list shows the query; else the chosen group's songs
	int m_controller;     // media handle
	int m_query;          // media handle
	bool& m_bPlaying;
	int m_mainQueryType;  // 1 albums, 2 artists, 3 songs, 4 playlists
};
