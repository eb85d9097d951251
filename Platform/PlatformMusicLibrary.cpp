/*
 * Finds songs and playlists below a folder and plays a queue of them. The library walks the folder
 * once, either on the calling thread or on a worker whose result is taken over when it is joined;
 * Search fills a Found of its own, so the two threads share just the result and two flags. The
 * player keeps no song data: its queue holds indices into the library's sorted items, looked up
 * again whenever a stream opens. From then on the audio queue drives it through callbacks, one
 * refilling buffers with packets and one moving to the next song when the last has ended.
 */
#include "PlatformMusicLibrary.h"

#include "PlatformFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <map>
#include <tuple>

namespace fs = std::filesystem;

namespace
{

const char* const kSoundExtensions[] = {".wav", ".flac", ".ogg", ".oga", ".opus", ".mp3", ".aif", ".aiff", ".au",
	".caf", ".w64", ".wv"};

std::string Lower(std::string s)
{
	for (char& c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

bool IsSoundFile(const fs::path& path)
{
	const std::string ext = Lower(path.extension().string());
	for (const char* known : kSoundExtensions)
	{
		if (ext == known)
			return true;
	}
	return false;
}

// Gives songs and playlist entries the same spelling, so they can be compared as strings. The weak
// form accepts paths that do not exist; on an error the path is only tidied by its text.
std::string Canonical(const fs::path& path)
{
	std::error_code ec;
	const fs::path c = fs::weakly_canonical(path, ec);
	return ec ? path.lexically_normal().string() : c.string();
}

} // namespace

PlatformMusicLibrary& PlatformMusicLibrary::Get()
{
	static PlatformMusicLibrary library;
	return library;
}

std::string PlatformMusicLibrary::DefaultFolder()
{
	return Platform_UserFolder("MARROWICK_MUSIC_DIR", "XDG_MUSIC_DIR", "Music");
}

// A std::thread destroyed while still joinable terminates the program, so the worker is told to
// give up and then joined.
PlatformMusicLibrary::~PlatformMusicLibrary()
{
	m_cancel = true;
	if (m_worker.joinable())
		m_worker.join();
}

// Blocks until there is a result: a running worker is waited for rather than scanning a second
// time, and without one the default folder is scanned here.
void PlatformMusicLibrary::EnsureScanned()
{
	if (m_worker.joinable())
		FinishBackground();
	else if (!m_scanned)
		Scan(DefaultFolder());
}

void PlatformMusicLibrary::FinishBackground()
{
	// The join comes first: it makes the worker's writes to m_workerResult visible here, which is
	// why no lock guards it.
	m_worker.join();
	m_items = std::move(m_workerResult.items);
	m_playlists = std::move(m_workerResult.playlists);
	m_workerResult = Found();
	m_scanned = true;
}

// Can be polled without waiting for the search: the join happens only once the worker has set its
// flag as its last step.
bool PlatformMusicLibrary::IsReady()
{
	if (m_worker.joinable() && m_workerDone)
		FinishBackground();
	return m_scanned;
}

void PlatformMusicLibrary::Forget()
{
	if (m_worker.joinable())
	{
		m_cancel = true;
		m_worker.join();
	}
	m_workerResult = Found();
	m_items.clear();
	m_playlists.clear();
	m_folder.clear();
	m_scanned = false;
}

void PlatformMusicLibrary::ScanInBackground(const std::string& folder)
{
	if (m_scanned || m_worker.joinable())
		return;
	m_folder = folder.empty() ? DefaultFolder() : folder;
	m_workerDone = false;
	m_cancel = false;
	// The worker gets its own copy of the folder, so it never reads m_folder while the other
	// thread may change it.
	m_worker = std::thread([this, searched = m_folder]() {
		m_workerResult = Search(searched, m_cancel);
		m_workerDone = true;
	});
}

const std::vector<SMusicItem>& PlatformMusicLibrary::GetItems()
{
	EnsureScanned();
	return m_items;
}

const std::vector<SMusicPlaylist>& PlatformMusicLibrary::GetPlaylists()
{
	EnsureScanned();
	return m_playlists;
}

const SMusicItem* PlatformMusicLibrary::GetItem(int index)
{
	EnsureScanned();
	return index >= 0 && static_cast<size_t>(index) < m_items.size() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

void PlatformMusicLibrary::Scan(const std::string& folder)
{
	Forget();
	m_folder = folder;
	// Forget may have left m_cancel set, so this search gets a flag of its own that stays false.
	const std::atomic<bool> never{false};
	Found found = Search(folder, never);
	m_items = std::move(found.items);
	m_playlists = std::move(found.playlists);
	m_scanned = true;
}

// Collects paths first and opens the songs afterwards, because playlists need the final item
// indices. A cancel noticed along the way gives an empty result, not a partial one.
PlatformMusicLibrary::Found PlatformMusicLibrary::Search(const std::string& folder, const std::atomic<bool>& cancel)
{
	Found found;
	std::vector<fs::path> songs;
	std::vector<fs::path> lists;
	std::error_code ec;
	size_t entries = 0;
	fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
	for (; !ec && it != fs::recursive_directory_iterator() && !cancel; it.increment(ec))
	{
		if (++entries > MAX_ENTRIES)
			break;
		// Direct children have depth 0. With a MAX_DEPTH of 2, the directory a/b/c below the
		// folder is listed but not entered.
		if (it.depth() >= MAX_DEPTH)
			it.disable_recursion_pending();
		if (!it->is_regular_file(ec))
			continue;
		const fs::path& path = it->path();
		const std::string ext = Lower(path.extension().string());
		if (ext == ".m3u" || ext == ".m3u8")
		{
			if (lists.size() < MAX_PLAYLISTS)
				lists.push_back(path);
		}
		else if (IsSoundFile(path) && songs.size() < MAX_ITEMS)
			songs.push_back(path);
	}

	for (const fs::path& path : songs)
	{
		if (cancel)
			return Found();
		PlatformAudioFile file;
		if (!file.Open(path.string().c_str()))
			continue;
		SMusicItem item;
		item.path = Canonical(path);
		item.title = file.GetTitle().empty() ? path.stem().string() : file.GetTitle();
		item.artist = file.GetArtist().empty() ? "Unknown Artist" : file.GetArtist();
		item.album = file.GetAlbum().empty() ? path.parent_path().filename().string() : file.GetAlbum();
		item.genre = file.GetGenre();
		found.items.push_back(item);
	}
	// The path as last key gives songs with equal tags a fixed order. Indices are handed out only
	// after this sort, as it moves the items.
	std::sort(found.items.begin(), found.items.end(), [](const SMusicItem& a, const SMusicItem& b) {
		return std::tie(a.artist, a.album, a.title, a.path) < std::tie(b.artist, b.album, b.title, b.path);
	});

	// If two links lead to one file, both items have the same canonical path and the later index
	// is kept.
	std::map<std::string, int> byPath;
	for (size_t i = 0; i < found.items.size(); ++i)
		byPath[found.items[i].path] = static_cast<int>(i);

	std::sort(lists.begin(), lists.end());
	for (const fs::path& path : lists)
	{
		if (cancel)
			return Found();
		SMusicPlaylist list;
		list.name = path.stem().string();
		// A playlist larger than the cap is read up to it; its first entries still count.
		std::string text, error;
		Platform_ReadFile(path.string(), MAX_PLAYLIST_BYTES, text, error, true);
		std::istringstream in(text);
		std::string line;
		size_t entriesRead = 0;
		while (entriesRead < MAX_PLAYLIST_ENTRIES && std::getline(in, line))
		{
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			if (line.empty() || line[0] == '#')
				continue;
			++entriesRead;
			fs::path entry(line);
			// Relative entries count from the playlist's own folder: "../x.ogg" in /m/lists/a.m3u
			// becomes /m/x.ogg. Entries that match no scanned song are dropped.
			if (entry.is_relative())
				entry = path.parent_path() / entry;
			auto item = byPath.find(Canonical(entry));
			if (item != byPath.end())
				list.items.push_back(item->second);
		}
		found.playlists.push_back(list);
	}
	return found;
}

// ---------------------------------------------------------------------------------------------

PlatformMusicPlayer::PlatformMusicPlayer()
{
}

PlatformMusicPlayer::~PlatformMusicPlayer()
{
	CloseStream();
}

void PlatformMusicPlayer::SetQueue(const std::vector<int>& items)
{
	Stop();
	m_queue = items;
	m_position = 0;
}

// Selects the first occurrence in the queue; an item that is not queued replaces the whole queue.
void PlatformMusicPlayer::SetNowPlayingItem(int item)
{
	auto found = std::find(m_queue.begin(), m_queue.end(), item);
	int position;
	if (found == m_queue.end())
	{
		m_queue.assign(1, item);
		position = 0;
	}
	else
		position = static_cast<int>(found - m_queue.begin());
	MoveTo(position);
}

// Answers -1 for an empty queue, for which the library's GetItem gives null, so Play then stays
// stopped.
int PlatformMusicPlayer::GetNowPlayingItem() const
{
	return m_position >= 0 && static_cast<size_t>(m_position) < m_queue.size() ? m_queue[static_cast<size_t>(m_position)] : -1;
}

void PlatformMusicPlayer::Play()
{
	if (m_state == PLAYING)
		return;
	// A paused stream still holds its position and buffers, so it is resumed; any other start
	// opens the song from its first packet.
	if (m_state == PAUSED && m_stream)
	{
		m_stream->Start();
		m_state = PLAYING;
		return;
	}
	if (!OpenStream())
		return;
	m_stream->Start();
	m_state = PLAYING;
}

void PlatformMusicPlayer::Pause()
{
	if (m_state != PLAYING)
		return;
	if (m_stream)
		m_stream->Pause();
	m_state = PAUSED;
}

void PlatformMusicPlayer::Stop()
{
	CloseStream();
	m_state = STOPPED;
}

void PlatformMusicPlayer::SkipToNextItem()
{
	if (static_cast<size_t>(m_position + 1) < m_queue.size())
		MoveTo(m_position + 1);
	else
		Stop();
}

void PlatformMusicPlayer::SkipToPreviousItem()
{
	MoveTo(m_position > 0 ? m_position - 1 : m_position);
}

void PlatformMusicPlayer::SkipToBeginning()
{
	MoveTo(m_position);
}

double PlatformMusicPlayer::GetCurrentPlaybackTime() const
{
	return m_stream ? m_stream->GetCurrentTime() : 0.0;
}

void PlatformMusicPlayer::MoveTo(int position)
{
	// Read before the state is reset: a playing player goes on with the new song, a paused one
	// ends up stopped at it.
	const bool wasPlaying = m_state == PLAYING;
	CloseStream();
	m_state = STOPPED;
	m_position = position;
	if (wasPlaying)
		Play();
}

bool PlatformMusicPlayer::OpenStream()
{
	CloseStream();
	const int itemIndex = GetNowPlayingItem();
	const SMusicItem* item = PlatformMusicLibrary::Get().GetItem(itemIndex);
	if (!item || !m_file.Open(item->path.c_str()))
		return false;
	if (!m_hasOutput)
	{
		if (PlatformAudio_AcquireOutput(0.0f) != AUDIO_OUTPUT_OK)
		{
			// The output is not held yet, so only the file needs closing; later failures go
			// through CloseStream, which also releases the output.
			m_file.Close();
			return false;
		}
		m_hasOutput = true;
	}
	const SAudioFormat& format = m_file.GetFormat();
	if (PlatformAudioQueue::Create(format, &PlatformMusicPlayer::OnBuffer, this, &m_stream) != AUDIO_OK)
	{
		m_stream = nullptr;
		CloseStream();
		return false;
	}
	m_stream->SetRunningListener(&PlatformMusicPlayer::OnRunning, this);

	// Half a second of packets a buffer.
	const std::uint32_t maxPacket = m_file.GetMaximumPacketSize();
	// At 44100 Hz and 1152 frames a packet this is about 38 packets a second, so 19 a buffer. The
	// lower bound of 1 keeps long packets from giving empty buffers.
	const double packetsPerSecond = format.sampleRate / std::max<std::uint32_t>(1, format.framesPerPacket);
	m_packetsPerBuffer = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(packetsPerSecond * 0.5));
	m_nextPacket = 0;
	m_ending = false;
	for (int i = 0; i < 3 && m_stream; ++i)
	{
		SAudioQueueBuffer* buffer = nullptr;
		if (m_stream->AllocateBuffer(m_packetsPerBuffer * maxPacket, &buffer) != AUDIO_OK)
			break;
		Fill(buffer);
	}
	return m_stream != nullptr;
}

// Can be called repeatedly: the cleared pointer and flag keep the stream from being disposed, and
// the output released, twice. m_state is left to the caller.
void PlatformMusicPlayer::CloseStream()
{
	if (m_stream)
		m_stream->Dispose();
	m_stream = nullptr;
	m_file.Close();
	if (m_hasOutput)
		PlatformAudio_ReleaseOutput();
	m_hasOutput = false;
}

// Runs for the first buffers in OpenStream and then for each one handed back. When no packets are
// left, the buffer is not queued again and the stream is asked to stop; m_ending makes the
// remaining buffers return at once.
void PlatformMusicPlayer::Fill(SAudioQueueBuffer* buffer)
{
	if (m_ending)
		return;
	std::uint32_t bytes = 0;
	const std::uint32_t packets = m_file.ReadPackets(m_nextPacket, m_packetsPerBuffer, buffer->audioData, &bytes, nullptr);
	if (packets > 0 && bytes > 0)
	{
		buffer->audioDataByteSize = bytes;
		m_stream->EnqueueBuffer(buffer, 0, nullptr);
		m_nextPacket += packets;
		return;
	}
	m_ending = true;
	m_stream->Stop(false);
}

void PlatformMusicPlayer::OnBuffer(void* self, PlatformAudioQueue*, SAudioQueueBuffer* buffer)
{
	static_cast<PlatformMusicPlayer*>(self)->Fill(buffer);
}

void PlatformMusicPlayer::OnRunning(void* self, PlatformAudioQueue* queue)
{
	PlatformMusicPlayer* player = static_cast<PlatformMusicPlayer*>(self);
	// Only a stop that Fill began counts as the end of a song; a notice from a queue that is no
	// longer the current one is ignored. The state is still PLAYING here, so MoveTo starts the
	// next song.
	if (queue->IsRunning() || !player->m_ending || player->m_state != PLAYING || queue != player->m_stream)
		return;
	// The song has played to its end: the next one of the queue follows.
	if (static_cast<size_t>(player->m_position + 1) < player->m_queue.size())
		player->MoveTo(player->m_position + 1);
	else
		player->Stop();
}
