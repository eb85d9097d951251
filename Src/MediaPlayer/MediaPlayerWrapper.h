#pragma once

// C functions over the music library (Platform/PlatformMusicLibrary.h) that address its players
// and queries by small integer handles, 1 to MP_MAX_HANDLES. Results: 0 success, -1 nothing
// there, -2 a bad handle or argument. List positions refer to the current list: the songs or
// groups that the last size query or group choice produced.

//! Handles are 1 to 31; slot 0 is never used.
constexpr int MP_MAX_HANDLES = 31;
//! Characters a text function copies at most (a terminating 0 follows).
constexpr int MP_MAX_TEXT = 255;

//! Player types of MP_CreateMusicPlayerController.
enum MP_PLAYER_TYPE
{
	MP_APPLICATION_PLAYER = 1,
	MP_SYSTEM_PLAYER = 2
};

//! Query types of MP_createQuery.
enum MP_QUERY_TYPE
{
	MP_QUERY_ALBUMS = 1,
	MP_QUERY_ARTISTS = 2,
	MP_QUERY_SONGS = 3,
	MP_QUERY_PLAYLISTS = 4,
	MP_QUERY_PODCASTS = 5,
	MP_QUERY_AUDIOBOOKS = 6,
	MP_QUERY_COMPILATIONS = 7,
	MP_QUERY_COMPOSERS = 8,
	MP_QUERY_GENRES = 9,
	MP_QUERY_EMPTY = 10
};

//! Skip directions of MP_Skip.
enum MP_SKIP
{
	MP_SKIP_NEXT = 1,
	MP_SKIP_PREVIOUS = 2,
	MP_SKIP_BEGINNING = 3
};

//! Empties every slot; the current index becomes 0.
void MP_Initialize();
//! Whether the music library has been searched; starts searching the user's folder in the
//! background when no search was made or started yet. Queries made before it is ready wait.
bool MP_IsLibraryReady();
//! The first empty slot after the current index, then from 1; it becomes the current index; -1
//! when all are taken.
int MP_GetNextFreeIndex();
//! A new handle holding a player of the type; -2 for another type, -1 without a free handle.
int MP_CreateMusicPlayerController(int type);
//! A new handle holding a library query of the type; -2 for an unknown type.
int MP_createQuery(int type);
//! Frees the object of one handle.
int MP_ReleaseMediaObject(int handle);
//! Frees the object of every used handle.
void MP_ShutDown();

int MP_Play(int player);
int MP_Pause(int player);
int MP_Stop(int player);
//! 1 next, 2 previous, 3 to the beginning; else -2.
int MP_Skip(int player, int how);
//! Seconds into the playing item; -2.0 for a bad handle.
double MP_GetPlaybackTime(int player);

//! The player's queue becomes the query's songs.
int MP_SetQueueWithQuery(int player, int query);
//! The current list becomes the query's songs (grouping by title) or its groups; their count.
int MP_GetCollectionSize(int query);
//! The count of the current list.
int MP_GetCollectionSizeNoQuery();
//! Text of entry i by the query's grouping: songs "i+1. artist - title", albums the album,
//! artists the artist, playlists the name; other groupings -2. Answers the characters copied.
int MP_GetCollectionItem(int query, int i, wchar_t* out);
//! "i+1. artist - title" of song i of the current list.
int MP_GetCollectionItemNoQuery(int i, wchar_t* out);
//! "artist - title" of the now-playing item; empty when nothing plays.
int MP_GetPlayingItemName(int player, wchar_t* out);
//! The current list becomes the songs of group i of the current list; -2 when out of range.
int MP_SetArtist(int player, int i);
int MP_SetPlaylist(int player, int i);
//! Stops the player and queues the songs of the current list.
int MP_SetPlaylistWithCurrentCollection(int player);
//! Song i of the current list becomes the now-playing item.
int MP_SetPlayingItem(int player, int i);
