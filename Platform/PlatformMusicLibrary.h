#pragma once

// The player's own music, in place of the phone's media library: a folder of sound files that
// libsndfile reads (WAV, FLAC, Ogg, MP3 ...), searched with every folder below it, and the
// playlists ("*.m3u") found there. Titles, artists, albums and genres come from the files' tags,
// else from the file name ("Unknown Artist", and the folder's name as the album).
//
// The folder is, in this order: the MARROWICK_MUSIC_DIR environment variable, the user's
// XDG_MUSIC_DIR (from the environment or ~/.config/user-dirs.dirs), or ~/Music.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "PlatformAudio.h"

struct SMusicItem
{
	std::string path;
	std::string title;
	std::string artist;
	std::string album;
	std::string genre;
};

//! A named list of songs (indices into the library's items).
struct SMusicPlaylist
{
	std::string name;
	std::vector<int> items;
};

class PlatformMusicLibrary
{
public:
	//! A search is bounded, so no folder can hold the game up for long: it looks at no more than
	//! MAX_ENTRIES folder entries, MAX_DEPTH folders deep, keeps at most MAX_ITEMS songs and
	//! MAX_PLAYLISTS playlists, and reads at most MAX_PLAYLIST_BYTES and MAX_PLAYLIST_ENTRIES
	//! lines of each playlist.
	static constexpr size_t MAX_ENTRIES = 200000;
	static constexpr int MAX_DEPTH = 16;
	static constexpr size_t MAX_ITEMS = 20000;
	static constexpr size_t MAX_PLAYLISTS = 1000;
	static constexpr size_t MAX_PLAYLIST_BYTES = 1024 * 1024;
	static constexpr size_t MAX_PLAYLIST_ENTRIES = 5000;

	//! The process's library; the default folder is searched on first use, unless a background
	//! search was started.
	static PlatformMusicLibrary& Get();
	//! The folder the library reads by default (see above).
	static std::string DefaultFolder();

	PlatformMusicLibrary() = default;
	//! Stops a background search and waits for it.
	~PlatformMusicLibrary();
	PlatformMusicLibrary(const PlatformMusicLibrary&) = delete;
	PlatformMusicLibrary& operator=(const PlatformMusicLibrary&) = delete;

	//! Forgets what was found and searches `folder` (songs sorted by artist, album, title),
	//! now, on this thread.
	void Scan(const std::string& folder);
	//! Starts searching `folder` (the default folder when empty) on a thread of its own, so the
	//! game goes on meanwhile; nothing when the library is searched already or being searched.
	void ScanInBackground(const std::string& folder = std::string());
	//! Whether a search has finished, without waiting for one under way.
	bool IsReady();
	//! Stops a search under way and forgets what was found: the next use searches again.
	void Forget();

	//! The folder searched, or being searched.
	const std::string& GetFolder() const { return m_folder; }
	//! The search's results; they wait for a background search to finish.
	const std::vector<SMusicItem>& GetItems();
	const std::vector<SMusicPlaylist>& GetPlaylists();
	const SMusicItem* GetItem(int index);

private:
	struct Found
	{
		std::vector<SMusicItem> items;
		std::vector<SMusicPlaylist> playlists;
	};
	static Found Search(const std::string& folder, const std::atomic<bool>& cancel);
	void EnsureScanned();
	void FinishBackground();

	std::string m_folder;
	bool m_scanned = false;
	std::vector<SMusicItem> m_items;
	std::vector<SMusicPlaylist> m_playlists;

	std::thread m_worker;
	std::atomic<bool> m_workerDone{false};
	std::atomic<bool> m_cancel{false};
	Found m_workerResult;
};

//! A music player: a queue of the library's songs, one of them now playing, streamed through an
//! output queue of its own (three half-second buffers refilled by the audio run loop). At the end
//! of a song the next one of the queue plays; after the last the player stops.
class PlatformMusicPlayer
{
public:
	enum EState
	{
		STOPPED,
		PLAYING,
		PAUSED
	};

	PlatformMusicPlayer();
	~PlatformMusicPlayer();
	PlatformMusicPlayer(const PlatformMusicPlayer&) = delete;
	PlatformMusicPlayer& operator=(const PlatformMusicPlayer&) = delete;

	//! Stops and takes a new queue of library items; the first becomes the now-playing item.
	void SetQueue(const std::vector<int>& items);
	const std::vector<int>& GetQueue() const { return m_queue; }
	//! Makes a library item the now-playing one (added as the whole queue when it is not in it).
	void SetNowPlayingItem(int item);
	//! The now-playing library item, -1 for none.
	int GetNowPlayingItem() const;

	void Play();
	void Pause();
	void Stop();
	void SkipToNextItem();
	void SkipToPreviousItem();
	void SkipToBeginning();
	EState GetState() const { return m_state; }
	//! Seconds into the now-playing item.
	double GetCurrentPlaybackTime() const;

private:
	bool OpenStream();
	void CloseStream();
	void Fill(SAudioQueueBuffer* buffer);
	void MoveTo(int position);
	static void OnBuffer(void* self, PlatformAudioQueue* queue, SAudioQueueBuffer* buffer);
	static void OnRunning(void* self, PlatformAudioQueue* queue);

	std::vector<int> m_queue;
	int m_position = 0;
	EState m_state = STOPPED;
	PlatformAudioFile m_file;
	PlatformAudioQueue* m_stream = nullptr;
	bool m_hasOutput = false;
	std::uint64_t m_nextPacket = 0;
	std::uint32_t m_packetsPerBuffer = 0;
	bool m_ending = false;  // the song has been read to its end
	double m_pausedTime = 0.0;
};
