/*
 * Hands out small integer handles for music players and library queries, and keeps one current
 * list shared by all of them. A query is a snapshot of song indices into the platform library,
 * sometimes sorted into groups. MP_GetCollectionSize copies a query into the current list, and the
 * item texts, group choices and queue calls that follow read that list, so it has to run before
 * them. Choosing a group replaces the list with that group's songs, which can then be queued and
 * picked by row. Failures come back as -2 for a bad argument or handle and -1 when no handle is
 * free.
 */
#include "MediaPlayerWrapper.h"

#include "irrUtf8.h"

#include "PlatformMusicLibrary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

enum EGrouping
{
	GROUP_TITLE,
	GROUP_ALBUM,
	GROUP_ARTIST,
	GROUP_PLAYLIST,
	GROUP_PODCAST,
	GROUP_COMPOSER,
	GROUP_GENRE
};

//! A group of songs (an album, an artist, a playlist ...); its first song represents it.
struct MPGroup
{
	std::string name;
	std::vector<int> items;
};

struct MPQuery
{
	EGrouping grouping = GROUP_TITLE;
	// Library indices, not texts. For a grouped query this is the sorted union of the songs in its
	// groups.
	std::vector<int> items;
	std::vector<MPGroup> groups;
};

struct MediaObject
{
	// Shared because two handles of the same player type refer to one player, which lives until
	// the last of them is released.
	std::shared_ptr<PlatformMusicPlayer> player;
	std::unique_ptr<MPQuery> query;
	bool used = false;
};

// Slot 0 is never handed out, as valid handles start at 1.
MediaObject g_MediaObjects[MP_MAX_HANDLES + 1];
int g_CurrentMediaObjectIndex = 0;

//! The current list: songs, or groups of songs.
struct CurrentList
{
	// Tells which of the two vectors is in use; the other stays empty.
	bool ofGroups = false;
	std::vector<int> items;
	std::vector<MPGroup> groups;

	int Count() const { return static_cast<int>(ofGroups ? groups.size() : items.size()); }
};
CurrentList g_pCollections;

// Gives null for a query's handle too, since its slot has no player, so callers need this one
// check.
PlatformMusicPlayer* PlayerOf(int handle)
{
	if (handle < 1 || handle > MP_MAX_HANDLES || !g_MediaObjects[handle].used)
		return nullptr;
	return g_MediaObjects[handle].player.get();
}

MPQuery* QueryOf(int handle)
{
	if (handle < 1 || handle > MP_MAX_HANDLES || !g_MediaObjects[handle].used)
		return nullptr;
	return g_MediaObjects[handle].query.get();
}

// Groups of the library's songs by a text of the song, in name order; songs without it are left
// out.
template <typename Key>
std::vector<MPGroup> GroupBy(const std::vector<SMusicItem>& songs, Key key)
{
	// The map orders names by byte value, so "Zoo" comes before "abba". Indices within a group
	// stay ascending.
	std::map<std::string, std::vector<int>> byName;
	for (size_t i = 0; i < songs.size(); ++i)
	{
		const std::string name = key(songs[i]);
		if (!name.empty())
			byName[name].push_back(static_cast<int>(i));
	}
	std::vector<MPGroup> groups;
	for (auto& entry : byName)
		groups.push_back({entry.first, entry.second});
	return groups;
}

std::vector<int> SongsOf(const std::vector<MPGroup>& groups)
{
	std::vector<int> items;
	for (const MPGroup& group : groups)
		items.insert(items.end(), group.items.begin(), group.items.end());
	// std::unique drops only neighbouring duplicates, so the sort must come first: groups {2, 5}
	// and {0, 2} give 0, 2, 2, 5 and then 0, 2, 5.
	std::sort(items.begin(), items.end());
	items.erase(std::unique(items.begin(), items.end()), items.end());
	return items;
}

std::unique_ptr<MPQuery> BuildQuery(int type)
{
	PlatformMusicLibrary& library = PlatformMusicLibrary::Get();
	const std::vector<SMusicItem>& songs = library.GetItems();
	std::unique_ptr<MPQuery> query(new MPQuery());
	switch (type)
	{
	case MP_QUERY_SONGS:
		query->grouping = GROUP_TITLE;
		for (size_t i = 0; i < songs.size(); ++i)
			query->items.push_back(static_cast<int>(i));
		break;
	case MP_QUERY_ALBUMS:
		query->grouping = GROUP_ALBUM;
		query->groups = GroupBy(songs, [](const SMusicItem& s) { return s.album; });
		break;
	case MP_QUERY_ARTISTS:
		query->grouping = GROUP_ARTIST;
		query->groups = GroupBy(songs, [](const SMusicItem& s) { return s.artist; });
		break;
	case MP_QUERY_PLAYLISTS:
		query->grouping = GROUP_PLAYLIST;
		// A playlist's group keeps the playlist's own order, while the query's items are sorted by
		// library index.
		for (const SMusicPlaylist& list : library.GetPlaylists())
			query->groups.push_back({list.name, list.items});
		break;
	case MP_QUERY_GENRES:
		query->grouping = GROUP_GENRE;
		query->groups = GroupBy(songs, [](const SMusicItem& s) { return s.genre; });
		break;
	// A folder of files holds no podcasts, audiobooks, compilations or composers.
	case MP_QUERY_PODCASTS:
		query->grouping = GROUP_PODCAST;
		break;
	case MP_QUERY_AUDIOBOOKS:
	case MP_QUERY_EMPTY:
		query->grouping = GROUP_TITLE;
		break;
	case MP_QUERY_COMPILATIONS:
		query->grouping = GROUP_ALBUM;
		break;
	case MP_QUERY_COMPOSERS:
		query->grouping = GROUP_COMPOSER;
		break;
	default:
		return nullptr;
	}
	if (query->items.empty())
		query->items = SongsOf(query->groups);
	return query;
}

// Copies UTF-8 text as 32-bit characters, at most MP_MAX_TEXT and a terminating 0; answers the
// characters copied. Bad bytes become U+FFFD (irr::core::decodeUtf8).
int CopyText(const std::string& text, wchar_t* out)
{
	int n = 0;
	// The loop has no step of its own: decodeUtf8 moves i past the bytes it reads. The buffer
	// needs room for MP_MAX_TEXT + 1 characters because of the final 0.
	for (size_t i = 0; i < text.size() && n < MP_MAX_TEXT;)
		out[n++] = static_cast<wchar_t>(irr::core::decodeUtf8(text.data(), text.size(), i));
	out[n] = 0;
	return n;
}

// Number 3 with artist "A" and title "B" gives "3. A - B"; an index the library doesn't know gives
// an empty line.
std::string SongLine(int number, int item)
{
	const SMusicItem* song = PlatformMusicLibrary::Get().GetItem(item);
	if (!song)
		return "";
	return std::to_string(number) + ". " + song->artist + " - " + song->title;
}

} // namespace

void MP_Initialize()
{
	for (MediaObject& object : g_MediaObjects)
		object = MediaObject();
	g_CurrentMediaObjectIndex = 0;
	g_pCollections = CurrentList();
}

bool MP_IsLibraryReady()
{
	PlatformMusicLibrary& library = PlatformMusicLibrary::Get();
	// Asked for on every call, so polling this function is enough to get the search started.
	library.ScanInBackground();
	return library.IsReady();
}

// Searches onward from the last handle given and then wraps: after 3 it tries 4 and up, then 1 to
// 3. A handle just released is therefore reused as late as possible. The slot isn't marked used
// here; the caller must do that.
int MP_GetNextFreeIndex()
{
	for (int i = g_CurrentMediaObjectIndex + 1; i <= MP_MAX_HANDLES; ++i)
	{
		if (!g_MediaObjects[i].used)
			return g_CurrentMediaObjectIndex = i;
	}
	for (int i = 1; i <= g_CurrentMediaObjectIndex && i <= MP_MAX_HANDLES; ++i)
	{
		if (!g_MediaObjects[i].used)
			return g_CurrentMediaObjectIndex = i;
	}
	return -1;
}

int MP_CreateMusicPlayerController(int type)
{
	// Each kind of player is one per process, as the phone's are.
	static std::weak_ptr<PlatformMusicPlayer> s_players[2];
	if (type != MP_APPLICATION_PLAYER && type != MP_SYSTEM_PLAYER)
		return -2;
	const int handle = MP_GetNextFreeIndex();
	if (handle < 0)
		return -1;
	// The weak pointer finds a player still held by some handle without keeping it alive itself.
	// Once its last handle is released, the next call makes a new one.
	std::shared_ptr<PlatformMusicPlayer> player = s_players[type - 1].lock();
	if (!player)
	{
		player = std::make_shared<PlatformMusicPlayer>();
		s_players[type - 1] = player;
	}
	g_MediaObjects[handle].player = player;
	g_MediaObjects[handle].used = true;
	return handle;
}

int MP_createQuery(int type)
{
	if (type < MP_QUERY_ALBUMS || type > MP_QUERY_EMPTY)
		return -2;
	const int handle = MP_GetNextFreeIndex();
	if (handle < 0)
		return -1;
	g_MediaObjects[handle].query = BuildQuery(type);
	g_MediaObjects[handle].used = true;
	return handle;
}

int MP_ReleaseMediaObject(int handle)
{
	if (handle < 1 || handle > MP_MAX_HANDLES || !g_MediaObjects[handle].used)
		return -2;
	// Drops this handle's share of a player or its query. The current list holds copies, so it
	// survives the release of the query it came from.
	g_MediaObjects[handle] = MediaObject();
	return 0;
}

void MP_ShutDown()
{
	for (int i = 1; i <= MP_MAX_HANDLES; ++i)
		g_MediaObjects[i] = MediaObject();
	g_pCollections = CurrentList();
}

int MP_Play(int handle)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player)
		return -2;
	player->Play();
	return 0;
}

int MP_Pause(int handle)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player)
		return -2;
	player->Pause();
	return 0;
}

int MP_Stop(int handle)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player)
		return -2;
	player->Stop();
	return 0;
}

int MP_Skip(int handle, int how)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player)
		return -2;
	switch (how)
	{
	case MP_SKIP_NEXT: player->SkipToNextItem(); return 0;
	case MP_SKIP_PREVIOUS: player->SkipToPreviousItem(); return 0;
	case MP_SKIP_BEGINNING: player->SkipToBeginning(); return 0;
	default: return -2;
	}
}

double MP_GetPlaybackTime(int handle)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	return player ? player->GetCurrentPlaybackTime() : -2.0;
}

// Bypasses the current list. With a grouped query, the songs of all its groups are queued in
// library order, without repeats.
int MP_SetQueueWithQuery(int handle, int queryHandle)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	MPQuery* query = QueryOf(queryHandle);
	if (!player || !query)
		return -2;
	player->SetQueue(query->items);
	return 0;
}

int MP_GetCollectionSize(int queryHandle)
{
	MPQuery* query = QueryOf(queryHandle);
	if (!query)
		return -2;
	// Replaces the list whichever query filled it before, so row numbers from an earlier call no
	// longer apply.
	g_pCollections = CurrentList();
	if (query->grouping == GROUP_TITLE)
		g_pCollections.items = query->items;
	else
	{
		g_pCollections.ofGroups = true;
		g_pCollections.groups = query->groups;
	}
	return g_pCollections.Count();
}

int MP_GetCollectionSizeNoQuery()
{
	return g_pCollections.Count();
}

// Row i is looked up in the current list, not in the query, which only selects the kind of text.
// After a group is chosen the list holds songs, so an album or artist query gets -2 here and
// MP_GetCollectionItemNoQuery has to be used.
int MP_GetCollectionItem(int queryHandle, int i, wchar_t* out)
{
	MPQuery* query = QueryOf(queryHandle);
	if (!query || !out || i < 0 || i >= g_pCollections.Count())
		return -2;
	if (!g_pCollections.ofGroups)
	{
		if (query->grouping != GROUP_TITLE)
			return -2;
		return CopyText(SongLine(i + 1, g_pCollections.items[static_cast<size_t>(i)]), out);
	}
	const MPGroup& group = g_pCollections.groups[static_cast<size_t>(i)];
	const SMusicItem* first = group.items.empty() ? nullptr : PlatformMusicLibrary::Get().GetItem(group.items[0]);
	switch (query->grouping)
	{
	case GROUP_ALBUM: return CopyText(first ? first->album : "", out);
	case GROUP_ARTIST: return CopyText(first ? first->artist : "", out);
	case GROUP_PLAYLIST: return CopyText(group.name, out);
	default: return -2;
	}
}

int MP_GetCollectionItemNoQuery(int i, wchar_t* out)
{
	if (!out || g_pCollections.ofGroups || i < 0 || i >= g_pCollections.Count())
		return -2;
	return CopyText(SongLine(i + 1, g_pCollections.items[static_cast<size_t>(i)]), out);
}

int MP_GetPlayingItemName(int handle, wchar_t* out)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player || !out)
		return -2;
	// A stopped player yields an empty text and 0, which differs from the -2 of a bad handle.
	const SMusicItem* song = player->GetState() == PlatformMusicPlayer::STOPPED
		? nullptr
		: PlatformMusicLibrary::Get().GetItem(player->GetNowPlayingItem());
	return CopyText(song ? song->artist + " - " + song->title : "", out);
}

namespace
{

// Narrows the list from groups to the songs of group i. The player is checked but not touched;
// MP_SetPlaylistWithCurrentCollection queues the result. A second call fails until
// MP_GetCollectionSize loads groups again.
int ChooseGroup(int handle, int i)
{
	if (!PlayerOf(handle) || !g_pCollections.ofGroups || i < 0 || i >= g_pCollections.Count())
		return -2;
	// Must be a copy, as the next line destroys the groups it is taken from.
	const std::vector<int> items = g_pCollections.groups[static_cast<size_t>(i)].items;
	g_pCollections = CurrentList();
	g_pCollections.items = items;
	return 0;
}

} // namespace

int MP_SetArtist(int handle, int i)
{
	// The kind of group isn't checked, so this works on albums as well as artists.
	return ChooseGroup(handle, i);
}

int MP_SetPlaylist(int handle, int i)
{
	return ChooseGroup(handle, i);
}

int MP_SetPlaylistWithCurrentCollection(int handle)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player || g_pCollections.ofGroups)
		return -2;
	player->SetQueue(g_pCollections.items);
	return 0;
}

int MP_SetPlayingItem(int handle, int i)
{
	PlatformMusicPlayer* player = PlayerOf(handle);
	if (!player)
		return -2;
	if (g_pCollections.ofGroups || i < 0 || i >= g_pCollections.Count())
		return -2;
	// Turns the row into a library index: with a list of {4, 9}, row 1 selects song 9.
	player->SetNowPlayingItem(g_pCollections.items[static_cast<size_t>(i)]);
	return 0;
}
