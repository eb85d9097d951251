/*
 * Reads sound files through libsndfile and hands their data out in packets. Open classifies the
 * file once: either its samples are stored plain and are read raw, one frame to a packet, or
 * libsndfile decodes them to 16-bit samples in blocks of frames. The format it records then steers
 * the size queries and ReadPackets, which must agree on the packet layout. Each read seeks first,
 * so packets can be asked for in whatever order the caller likes. Close returns the object to its
 * empty state, in which sizes, counts and duration are 0 and tags are empty.
 */
#include "PlatformAudioFile.h"

#include <sndfile.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace
{

// Containers that store their samples as plain PCM or float data, which is handed out raw. In
// every other one (FLAC, Ogg, MP3 ...) even a "16-bit" subtype is coded, so libsndfile decodes it.
bool StoresPlainSamples(int major)
{
	switch (major)
	{
	case SF_FORMAT_WAV:
	case SF_FORMAT_WAVEX:
	case SF_FORMAT_W64:
	case SF_FORMAT_RF64:
	case SF_FORMAT_AIFF:
	case SF_FORMAT_AU:
	case SF_FORMAT_CAF:
	case SF_FORMAT_RAW:
		return true;
	default:
		return false;
	}
}

// Bytes of one stored sample of the plain PCM and float kinds; 0 for everything libsndfile
// decodes itself.
int StoredSampleBytes(int format, bool* isFloat, bool* isSigned)
{
	*isFloat = false;
	*isSigned = true;
	if (!StoresPlainSamples(format & SF_FORMAT_TYPEMASK))
		return 0;
	switch (format & SF_FORMAT_SUBMASK)
	{
	case SF_FORMAT_PCM_S8: return 1;
	case SF_FORMAT_PCM_U8: *isSigned = false; return 1;
	case SF_FORMAT_PCM_16: return 2;
	case SF_FORMAT_PCM_24: return 3;
	case SF_FORMAT_PCM_32: return 4;
	case SF_FORMAT_FLOAT: *isFloat = true; *isSigned = false; return 4;
	case SF_FORMAT_DOUBLE: *isFloat = true; *isSigned = false; return 8;
	// Coded subtypes inside a plain container, such as ADPCM in a WAV, end here, so Open sends
	// them down the decoding path.
	default: return 0;
	}
}

} // namespace

PlatformAudioFile::PlatformAudioFile() : m_file(nullptr), m_format(), m_frames(0), m_channels(0), m_signed8(false)
{
}

PlatformAudioFile::~PlatformAudioFile()
{
	Close();
}

bool PlatformAudioFile::Open(const char* path)
{
	// Reusing the object releases the earlier file first, and a failed open leaves it closed.
	Close();
	SF_INFO info;
	// libsndfile expects a zeroed format field when it opens a file for reading.
	std::memset(&info, 0, sizeof(info));
	// Opened here, close-on-exec, for the library to read and close: a program the game starts
	// (the browser for a link) does not keep the music file open.
	const int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
	if (fd < 0)
	{
		m_error = std::string("System error : ") + std::strerror(path ? errno : EINVAL) + ".";
		return false;
	}
	// SF_TRUE gives the descriptor to libsndfile: sf_close closes it too, so it is not kept here.
	m_file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
	if (!m_file)
	{
		// Without a handle to ask, a null argument yields the error of the failed open.
		m_error = sf_strerror(nullptr);
		return false;
	}
	// ReadPackets seeks before every read, hence the seekable test. A file of zero frames passes
	// and simply has no packets.
	if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || !info.seekable)
	{
		m_error = "not a playable sound file";
		Close();
		return false;
	}

	m_frames = info.frames;
	m_channels = info.channels;
	m_format = SAudioFormat();
	m_format.sampleRate = info.samplerate;
	m_format.channelsPerFrame = static_cast<std::uint32_t>(info.channels);

	bool isFloat = false;
	bool isSigned = true;
	const int sampleBytes = StoredSampleBytes(info.format, &isFloat, &isSigned);
	if (sampleBytes > 0)
	{
		m_format.formatID = AUDIO_FORMAT_LINEAR_PCM;
		m_format.bitsPerChannel = static_cast<std::uint32_t>(sampleBytes * 8);
		// For example, 24-bit stereo gives 3 * 2 = 6 bytes per frame.
		m_format.bytesPerFrame = static_cast<std::uint32_t>(sampleBytes * info.channels);
		m_format.bytesPerPacket = m_format.bytesPerFrame;
		m_format.framesPerPacket = 1;
		m_format.formatFlags = AUDIO_FLAG_PACKED;
		if (isFloat)
			m_format.formatFlags |= AUDIO_FLAG_FLOAT;
		if (sampleBytes == 1)
			m_signed8 = isSigned; // handed out unsigned
		else if (isSigned)
			m_format.formatFlags |= AUDIO_FLAG_SIGNED_INTEGER;
		if (sampleBytes > 1 && sf_command(m_file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE)
		{
			// The raw bytes need swapping on this (little-endian) machine: they are stored big-endian.
			m_format.formatFlags |= AUDIO_FLAG_BIG_ENDIAN;
		}
	}
	else
	{
		// The byte sizes stay 0 for this kind, so the size queries work from m_channels instead.
		m_format.formatID = AUDIO_FORMAT_DECODED;
		m_format.framesPerPacket = AUDIO_DECODED_FRAMES_PER_PACKET;
	}
	m_error.clear();
	return true;
}

void PlatformAudioFile::Close()
{
	// m_error is left alone, so the reason Open sets just before calling this survives.
	if (m_file)
		sf_close(m_file);
	m_file = nullptr;
	m_format = SAudioFormat();
	m_frames = 0;
	m_channels = 0;
	m_signed8 = false;
}

std::uint64_t PlatformAudioFile::GetDataByteCount() const
{
	if (!m_file)
		return 0;
	if (m_format.formatID == AUDIO_FORMAT_LINEAR_PCM)
		return static_cast<std::uint64_t>(m_frames) * m_format.bytesPerFrame;
	return static_cast<std::uint64_t>(m_frames) * static_cast<std::uint64_t>(m_channels) * 2u;
}

std::uint64_t PlatformAudioFile::GetPacketCount() const
{
	if (!m_file)
		return 0;
	if (m_format.formatID == AUDIO_FORMAT_LINEAR_PCM)
		return static_cast<std::uint64_t>(m_frames);
	// Rounds up so that a short tail counts as a packet: 2500 frames give 3523 / 1024 = 3.
	return (static_cast<std::uint64_t>(m_frames) + AUDIO_DECODED_FRAMES_PER_PACKET - 1) / AUDIO_DECODED_FRAMES_PER_PACKET;
}

std::uint32_t PlatformAudioFile::GetMaximumPacketSize() const
{
	if (!m_file)
		return 0;
	if (m_format.formatID == AUDIO_FORMAT_LINEAR_PCM)
		return m_format.bytesPerPacket;
	// A full stereo packet is 1024 * 2 * 2 = 4096 bytes.
	return AUDIO_DECODED_FRAMES_PER_PACKET * static_cast<std::uint32_t>(m_channels) * 2u;
}

double PlatformAudioFile::GetDuration() const
{
	return m_format.sampleRate > 0.0 ? static_cast<double>(m_frames) / m_format.sampleRate : 0.0;
}

std::uint32_t PlatformAudioFile::ReadPackets(std::uint64_t start, std::uint32_t count, void* out,
	std::uint32_t* bytesRead, SAudioPacketDescription* descriptions)
{
	*bytesRead = 0;
	const std::uint64_t total = GetPacketCount();
	if (!m_file || !out || start >= total || count == 0)
		return 0;
	// Cuts the request at the end of the data: with 3 packets, start 2 and count 5 leave 1. The
	// minimum is taken in 64 bits before narrowing.
	count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, total - start));

	if (m_format.formatID == AUDIO_FORMAT_LINEAR_PCM)
	{
		if (sf_seek(m_file, static_cast<sf_count_t>(start), SEEK_SET) < 0)
			return 0;
		const sf_count_t want = static_cast<sf_count_t>(count) * m_format.bytesPerFrame;
		const sf_count_t got = sf_read_raw(m_file, out, want);
		if (got <= 0)
			return 0;
		// Only whole frames count: 10 bytes of 4-byte frames make 2 packets and 8 bytes.
		const std::uint32_t packets = static_cast<std::uint32_t>(got / m_format.bytesPerFrame);
		const std::uint32_t bytes = packets * m_format.bytesPerFrame;
		if (m_signed8)
		{
			// Flipping the top bit shifts signed to unsigned: -128 becomes 0, 0 becomes 128 and
			// 127 becomes 255.
			unsigned char* p = static_cast<unsigned char*>(out);
			for (std::uint32_t i = 0; i < bytes; ++i)
				p[i] ^= 0x80u;
		}
		if (descriptions)
		{
			for (std::uint32_t i = 0; i < packets; ++i)
				descriptions[i] = {static_cast<std::int64_t>(i) * m_format.bytesPerFrame, 0, m_format.bytesPerFrame};
		}
		*bytesRead = bytes;
		return packets;
	}

	// Compressed: decode whole packets of frames to native 16-bit samples.
	const sf_count_t firstFrame = static_cast<sf_count_t>(start * AUDIO_DECODED_FRAMES_PER_PACKET);
	if (sf_seek(m_file, firstFrame, SEEK_SET) < 0)
		return 0;
	const sf_count_t frames = sf_readf_short(m_file, static_cast<short*>(out),
		static_cast<sf_count_t>(count) * AUDIO_DECODED_FRAMES_PER_PACKET);
	if (frames <= 0)
		return 0;
	const std::uint32_t frameBytes = static_cast<std::uint32_t>(m_channels) * 2u;
	const std::uint32_t packets = static_cast<std::uint32_t>(
		(frames + AUDIO_DECODED_FRAMES_PER_PACKET - 1) / AUDIO_DECODED_FRAMES_PER_PACKET);
	if (descriptions)
	{
		// Only the last packet can be short: 2500 stereo frames split into 1024, 1024 and 452, at
		// offsets 0, 4096 and 8192, the last holding 1808 bytes.
		sf_count_t left = frames;
		for (std::uint32_t i = 0; i < packets; ++i)
		{
			const sf_count_t n = std::min<sf_count_t>(left, AUDIO_DECODED_FRAMES_PER_PACKET);
			descriptions[i] = {static_cast<std::int64_t>(i) * AUDIO_DECODED_FRAMES_PER_PACKET * frameBytes,
				static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n) * frameBytes};
			left -= n;
		}
	}
	*bytesRead = static_cast<std::uint32_t>(frames) * frameBytes;
	return packets;
}

std::string PlatformAudioFile::GetTitle() const
{
	const char* s = m_file ? sf_get_string(m_file, SF_STR_TITLE) : nullptr;
	// An absent tag comes back as null, from which a std::string must not be built.
	return s ? s : "";
}

std::string PlatformAudioFile::GetArtist() const
{
	const char* s = m_file ? sf_get_string(m_file, SF_STR_ARTIST) : nullptr;
	return s ? s : "";
}

std::string PlatformAudioFile::GetAlbum() const
{
	const char* s = m_file ? sf_get_string(m_file, SF_STR_ALBUM) : nullptr;
	return s ? s : "";
}

std::string PlatformAudioFile::GetGenre() const
{
	const char* s = m_file ? sf_get_string(m_file, SF_STR_GENRE) : nullptr;
	// The returned copy outlives Close, unlike libsndfile's own pointer.
	return s ? s : "";
}
