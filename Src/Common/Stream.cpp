/*
 * Turns little-endian bytes into typed values and back on top of two virtual calls, Read and
 * Write, that move raw bytes. CFileStream fills a heap buffer with a whole file, and CMemoryStream
 * walks a block with one position shared by reads, writes and seeks. Attach joins the two by
 * moving the buffer across, so the load comes first, then Attach, then the typed reads. The typed
 * calls drop the returned count, so a short transfer goes unreported there.
 */
#include "Stream.h"

#include "GameAssert.h"
#include "Root.h"

#include "PlatformFiles.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "IFileSystem.h"
#include "IrrlichtDevice.h"

unsigned char CStream::ReadUChar()
{
	// Zeroed first because Read may deliver nothing at the end, and 0 is then the answer.
	unsigned char b = 0;
	Read(&b, 1);
	return b;
}

short CStream::ReadShort()
{
	unsigned char b[2] = {};
	Read(b, 2);
	// Bytes 34 12 give 0x1234; FE FF give 65534, which the cast turns into -2.
	return static_cast<short>(b[0] | (b[1] << 8));
}

int CStream::ReadInt()
{
	unsigned char b[4] = {};
	Read(b, 4);
	// Unsigned arithmetic, since a top byte of 0x80 or more shifted by 24 does not fit a signed
	// int.
	const unsigned int v = static_cast<unsigned int>(b[0]) | (static_cast<unsigned int>(b[1]) << 8) |
		(static_cast<unsigned int>(b[2]) << 16) | (static_cast<unsigned int>(b[3]) << 24);
	return static_cast<int>(v);
}

float CStream::ReadFloat()
{
	const int bits = ReadInt();
	float f;
	// Copies the bits rather than converting the number: bytes 00 00 80 3F become 1.0.
	std::memcpy(&f, &bits, sizeof f);
	return f;
}

void CStream::WriteUChar(unsigned char value)
{
	Write(&value, 1);
}

void CStream::WriteShort(short value)
{
	const unsigned short v = static_cast<unsigned short>(value);
	const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
	Write(b, 2);
}

void CStream::WriteShort(short* value)
{
	WriteShort(*value);
}

void CStream::WriteInt(int value)
{
	const unsigned int v = static_cast<unsigned int>(value);
	const unsigned char b[4] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
		static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>(v >> 24)};
	Write(b, 4);
}

CMemoryStream::CMemoryStream(char* data, unsigned long size)
	: mpData(data), m_position(0), m_size(static_cast<unsigned int>(size)), m_ownsData(false)
{
}

CMemoryStream::~CMemoryStream()
{
	if (m_ownsData)
		delete[] mpData;
}

void CMemoryStream::Attach(CFileStream& file)
{
	mpData = file.m_pBuffer;
	m_size = file.m_size;
	m_position = 0;
	m_ownsData = true;
	// The file stream must let go of the buffer, or its Clean would free it a second time.
	file.m_pBuffer = nullptr;
	file.m_size = 0;
}

unsigned long CMemoryStream::SetPosition(unsigned long position)
{
	GAME_ASSERT(mpData, "mpData");
	if (position >= m_size)
		return 0;
	const unsigned int old = m_position;
	m_position = static_cast<unsigned int>(position);
	return static_cast<unsigned int>(m_position - old);
}

unsigned long CMemoryStream::Seek(unsigned long position)
{
	return SetPosition(position);
}

unsigned long CMemoryStream::Seek(unsigned long offset, int whence)
{
	GAME_ASSERT(mpData, "mpData");
	switch (whence)
	{
	case 0:
		m_position = 0;
		return SetPosition(offset);
	case 1:
		// The sum wraps at 32 bits, so a large offset steps back: from 10, offset 0xFFFFFFFC lands
		// on 6.
		return SetPosition(static_cast<unsigned int>(m_position + offset));
	case 2:
		// Counted back from the end; the end itself (offset 0) is refused like any position
		// outside the block.
		if (offset == 0 || offset > m_size)
			return 0;
		// In a block of 100 bytes, offset 4 lands on 96 and offset 100 on 0.
		return SetPosition(m_size - offset);
	default:
		return 0;
	}
}

unsigned long CMemoryStream::Read(void* out, unsigned long size)
{
	GAME_ASSERT(mpData, "mpData");
	GAME_ASSERT(out, "out");
	const unsigned long remaining = m_size - m_position;
	if (size >= remaining)
		size = remaining;
	std::memcpy(out, mpData + m_position, size);
	m_position += static_cast<unsigned int>(size);
	return size;
}

unsigned long CMemoryStream::Write(const void* in, unsigned long size)
{
	GAME_ASSERT(mpData, "mpData");
	GAME_ASSERT(in, "in");
	// A position beyond the end leaves no room; a plain unsigned subtraction would wrap to a huge
	// count.
	const unsigned long room = m_position < m_size ? m_size - m_position : 0;
	if (size > room)
		size = room;
	std::memcpy(mpData + m_position, in, size);
	m_position += static_cast<unsigned int>(size);
	return size;
}

CFileStream::CFileStream() : m_pBuffer(nullptr), m_size(0)
{
}

CFileStream::~CFileStream()
{
	Clean();
}

static irr::io::IFileSystem* EngineFileSystem()
{
	irr::IrrlichtDevice* device = Root::GetSingletonPtr()->m_device;
	GAME_ASSERT(device, "Root::GetSingletonPtr()->m_device");
	return device->getFileSystem();
}

bool CFileStream::RequestRead(const char* name)
{
	irr::io::IReadFile* file = EngineFileSystem()->createAndOpenFile(name);
	if (!file)
		return false;

	const long size = file->getSize();
	// Done only after the open succeeded, so a missing file leaves the earlier contents in place.
	Clean();
	// A size that does not fit the buffer is refused whole, never cut to its low bits.
	if (size < 0 || static_cast<unsigned long>(size) > MAX_FILE_BYTES)
	{
		file->drop();
		return false;
	}
	m_size = static_cast<unsigned int>(size);
	// Rounded up to whole 32-bit words; the padding comes back zeroed from the allocator.
	m_pBuffer = new char[(static_cast<unsigned long>(m_size) + 3) & ~3ul];
	const irr::s32 count = file->read(m_pBuffer, m_size);
	file->drop();
	return count > 0 && static_cast<unsigned int>(count) == m_size;
}

bool CFileStream::RequestReadDocument(const char* path)
{
	// Runs before any check, so unlike in RequestRead a failure here leaves the stream empty.
	Clean();
	std::string data, error;
	if (!path || !Platform_ReadFile(path, MAX_FILE_BYTES, data, error) || data.empty())
		return false;
	m_size = static_cast<unsigned int>(data.size());
	m_pBuffer = new char[(static_cast<unsigned long>(m_size) + 3) & ~3ul];
	std::memcpy(m_pBuffer, data.data(), data.size());
	return true;
}

void CFileStream::Clean()
{
	delete[] m_pBuffer;
	m_pBuffer = nullptr;
	m_size = 0;
}
