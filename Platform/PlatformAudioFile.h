#pragma once

// Audio files, decoded with libsndfile: the phone's audio-file service as the sound engine and the
// music library use it. A file describes its data as it is stored (sample format, byte order,
// channels), so the engine can refuse what it cannot play, and hands the data out in packets.

#include <cstdint>
#include <string>

//! Format ids of SAudioFormat::formatID.
enum : std::uint32_t
{
	//! Linear PCM: one frame per packet, samples as described by the flags and bits.
	AUDIO_FORMAT_LINEAR_PCM = 0x6C70636Du, // 'lpcm'
	//! A compressed file (FLAC, Ogg, MP3 ...): its packets are blocks of up to
	//! AUDIO_DECODED_FRAMES_PER_PACKET frames that the file decodes to native 16-bit samples.
	AUDIO_FORMAT_DECODED = 0x736E6466u, // 'sndf'
};

//! Flags of SAudioFormat::formatFlags for linear PCM.
enum : std::uint32_t
{
	AUDIO_FLAG_FLOAT = 1u << 0,
	AUDIO_FLAG_BIG_ENDIAN = 1u << 1,
	AUDIO_FLAG_SIGNED_INTEGER = 1u << 2,
	AUDIO_FLAG_PACKED = 1u << 3,
	AUDIO_FLAG_NON_MIXABLE = 1u << 6,
};

//! Status of a file that cannot be opened as a sound file.
constexpr int AUDIO_FILE_ERR_OPEN = 0x7768743F; // 'wht?'

//! Frames in one packet of a compressed file.
constexpr std::uint32_t AUDIO_DECODED_FRAMES_PER_PACKET = 1024;

//! A stream's format, field for field as the engine's algorithms read it. A zero field means
//! "any" when two formats are compared.
struct SAudioFormat
{
	double sampleRate;
	std::uint32_t formatID;
	std::uint32_t formatFlags;
	std::uint32_t bytesPerPacket;
	std::uint32_t framesPerPacket;
	std::uint32_t bytesPerFrame;
	std::uint32_t channelsPerFrame;
	std::uint32_t bitsPerChannel;
	std::uint32_t reserved;
};

//! Where one packet lies in a buffer of packets (variable-sized packets only).
struct SAudioPacketDescription
{
	std::int64_t startOffset;
	std::uint32_t variableFramesInPacket;
	std::uint32_t dataByteSize;
};

struct sf_private_tag;

//! One audio file open for reading. 8-bit samples are always handed out unsigned (as OpenAL
//! wants them), whatever the file stores; every other sample keeps its stored byte order.
class PlatformAudioFile
{
public:
	PlatformAudioFile();
	~PlatformAudioFile();
	PlatformAudioFile(const PlatformAudioFile&) = delete;
	PlatformAudioFile& operator=(const PlatformAudioFile&) = delete;

	//! Opens a file; false (with a reason in GetError) when it is missing or not a sound file.
	bool Open(const char* path);
	void Close();
	bool IsOpen() const { return m_file != nullptr; }
	const std::string& GetError() const { return m_error; }

	const SAudioFormat& GetFormat() const { return m_format; }
	//! Bytes of the whole data as ReadPackets hands it out.
	std::uint64_t GetDataByteCount() const;
	//! Frames (one sample of every channel) of the whole file.
	std::uint64_t GetFrameCount() const { return m_file ? static_cast<std::uint64_t>(m_frames) : 0; }
	std::uint64_t GetPacketCount() const;
	//! The largest packet in bytes.
	std::uint32_t GetMaximumPacketSize() const;
	//! The duration in seconds.
	double GetDuration() const;

	//! Reads up to `count` packets from packet `start` into `out` (room for count packets of the
	//! maximum size). Fills `descriptions` (when given) for each packet read. Answers the number
	//! of packets read (0 at the end or on a read error) and stores their bytes in *bytesRead.
	std::uint32_t ReadPackets(std::uint64_t start, std::uint32_t count, void* out, std::uint32_t* bytesRead,
		SAudioPacketDescription* descriptions);

	//! The file's tags (empty when absent).
	std::string GetTitle() const;
	std::string GetArtist() const;
	std::string GetAlbum() const;
	std::string GetGenre() const;

private:
	sf_private_tag* m_file;
	SAudioFormat m_format;
	std::int64_t m_frames;
	int m_channels;
	bool m_signed8;  // stored 8-bit samples are signed and are turned unsigned on reading
	std::string m_error;
};
