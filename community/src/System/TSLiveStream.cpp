/*
 * Builds integer reads and writes of either byte order on top of raw byte transfer, and supplies
 * the file and memory streams that do the transfer. The typed accessors go through ReadBytes and
 * WriteBytes, which call the virtual Read and Write, so a stream class only has to move bytes. A
 * file stream shares its position with the C file beneath it. A memory stream is filled once, by
 * its constructor, and then moves a cursor over a buffer of fixed size.
 */
#include "TSLiveStream.h"

#include "TSLiveClient.h"
#include "TSLiveResFile.h"
#include "TSLPlatform.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace tslive
{

unsigned CTSLiveStream::ReadBytes(int n, bool bigEndian)
{
	// The zero fill supplies whatever a short Read leaves out, and n must not exceed these 4
	// bytes. With only 0x34 left, a 2-byte read gives 0x0034 little-endian and 0x3400 big-endian.
	unsigned char bytes[4] = {};
	Read(bytes, n);
	unsigned value = 0;
	for (int i = 0; i < n; ++i)
	{
		// Picks the most significant byte first in both orders: little-endian 34 12 takes
		// bytes[1], then bytes[0], giving 0x1234.
		const unsigned byte = bytes[bigEndian ? i : n - 1 - i];
		value = (value << 8) | byte;
	}
	return value;
}

void CTSLiveStream::WriteBytes(unsigned value, int n, bool bigEndian)
{
	unsigned char bytes[4];
	// Byte i counts from the low end and higher bits are dropped, so WriteShortLE(-2) stores FE
	// FF.
	for (int i = 0; i < n; ++i)
		bytes[bigEndian ? n - 1 - i : i] = static_cast<unsigned char>(value >> (8 * i));
	Write(bytes, n);
}

int CTSLiveStream::ReadByte() { return static_cast<signed char>(ReadBytes(1, false)); }
int CTSLiveStream::ReadUByte() { return static_cast<int>(ReadBytes(1, false)); }
// The cast through short carries the sign: FE FF reads as -2 here and as 65534 in ReadUShortLE.
int CTSLiveStream::ReadShortLE() { return static_cast<short>(ReadBytes(2, false)); }
int CTSLiveStream::ReadUShortLE() { return static_cast<int>(ReadBytes(2, false)); }
int CTSLiveStream::ReadIntLE() { return static_cast<int>(ReadBytes(4, false)); }
unsigned CTSLiveStream::ReadUIntLE() { return ReadBytes(4, false); }
int CTSLiveStream::ReadShortBE() { return static_cast<short>(ReadBytes(2, true)); }
int CTSLiveStream::ReadUShortBE() { return static_cast<int>(ReadBytes(2, true)); }
int CTSLiveStream::ReadIntBE() { return static_cast<int>(ReadBytes(4, true)); }
unsigned CTSLiveStream::ReadUIntBE() { return ReadBytes(4, true); }
void CTSLiveStream::WriteByte(int value) { WriteBytes(static_cast<unsigned>(value), 1, false); }
void CTSLiveStream::WriteShortLE(int value) { WriteBytes(static_cast<unsigned>(value), 2, false); }
void CTSLiveStream::WriteIntLE(int value) { WriteBytes(static_cast<unsigned>(value), 4, false); }
void CTSLiveStream::WriteShortBE(int value) { WriteBytes(static_cast<unsigned>(value), 2, true); }
void CTSLiveStream::WriteIntBE(int value) { WriteBytes(static_cast<unsigned>(value), 4, true); }

// ---- Raw file ---------------------------------------------------------------------------------

bool CTSLiveRawFile::Open(const char* name, int mode)
{
	std::string path;
	if (!TSLGetConfigFilePath(path, name))
		return false;
	// Bits 2 and 4 win over 8, so mode 10 truncates the file instead of appending.
	const char* cMode = (mode & (2 | 4)) ? "wb" : (mode & 8) ? "ab" : "rb";
	return OpenPath(path.c_str(), cMode);
}

bool CTSLiveRawFile::OpenPath(const char* path, const char* cMode)
{
	// Closing first means a failed open leaves no file, not the previous one.
	Close();
	if (!path || !cMode)
		return false;
	m_file = std::fopen(path, cMode);
	return m_file != nullptr;
}

void CTSLiveRawFile::Close()
{
	if (m_file)
	{
		std::fclose(m_file);
		m_file = nullptr;
	}
}

unsigned CTSLiveRawFile::Read(void* buffer, unsigned count)
{
	return m_file && buffer ? static_cast<unsigned>(std::fread(buffer, 1, count, m_file)) : 0;
}

unsigned CTSLiveRawFile::Write(const void* buffer, unsigned count)
{
	return m_file && buffer ? static_cast<unsigned>(std::fwrite(buffer, 1, count, m_file)) : 0;
}

bool CTSLiveRawFile::Seek(int offset, int whence)
{
	// Translates the stream's 0 to 2 into the C library's constants; the range check below guards
	// the index.
	static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
	if (!m_file || whence < 0 || whence > 2)
		return false;
	return std::fseek(m_file, offset, kWhence[whence]) == 0;
}

int CTSLiveRawFile::Tell() const
{
	if (!m_file)
		return 0;
	const long position = std::ftell(m_file);
	return position > 0 && position <= INT_MAX ? static_cast<int>(position) : 0;
}

int CTSLiveRawFile::GetLength()
{
	if (!m_file)
		return 0;
	// Measuring moves to the end, so the position is saved and restored; Load depends on this to
	// read from the start afterwards.
	const long position = std::ftell(m_file);
	std::fseek(m_file, 0, SEEK_END);
	const long length = std::ftell(m_file);
	std::fseek(m_file, position, SEEK_SET);
	return length > 0 && length <= INT_MAX ? static_cast<int>(length) : 0;
}

// ---- File stream ------------------------------------------------------------------------------

bool CTSLiveFileStream::Open(const char* name, int mode)
{
	m_mode = mode;
	return m_file.Open(name, mode);
}

bool CTSLiveFileStream::OpenPath(const char* path, const char* cMode, int mode)
{
	// Only cMode decides how the file opens; mode just feeds IsReadOnly, so the caller must keep
	// the two consistent.
	m_mode = mode;
	return m_file.OpenPath(path, cMode);
}

int CTSLiveFileStream::Read(void* buffer, int count)
{
	// The check precedes the cast because -1 would become a huge unsigned count.
	return count > 0 ? static_cast<int>(m_file.Read(buffer, static_cast<unsigned>(count))) : 0;
}

int CTSLiveFileStream::Write(const void* buffer, int count)
{
	return count > 0 ? static_cast<int>(m_file.Write(buffer, static_cast<unsigned>(count))) : 0;
}

// ---- Memory stream ----------------------------------------------------------------------------

CTSLiveMemoryStream::CTSLiveMemoryStream(const char* name)
{
	Load(name, Client().resources);
}

CTSLiveMemoryStream::CTSLiveMemoryStream(const char* name, CTSLiveResourceManager* manager)
{
	Load(name, manager);
}

CTSLiveMemoryStream::CTSLiveMemoryStream(const void* data, int length)
{
	if (data && length > 0)
	{
		m_start = new unsigned char[static_cast<size_t>(length)];
		std::memcpy(m_start, data, static_cast<size_t>(length));
		m_length = length;
		m_ownsBuffer = true;
	}
	m_cursor = m_start;
}

void CTSLiveMemoryStream::Load(const char* name, CTSLiveResourceManager* manager)
{
	void* entry = nullptr;
	CTSLiveResFile* pack = nullptr;
	int size = 0;
	if (manager && name)
		manager->FindRecord(name, &entry, &pack, size);
	// A record found in a pack settles the matter: if its size is refused, the stream stays empty
	// and no loose file is tried.
	if (entry && pack)
	{
		if (size > 0 && size <= kMaxResourceBytes)
		{
			m_start = new unsigned char[static_cast<size_t>(size)]();
			pack->ReadRecord(entry, m_start, static_cast<unsigned>(size));
			m_length = size;
			m_ownsBuffer = true;
		}
	}
	else
	{
		CTSLiveFileStream file;
		if (file.Open(name, 1))
		{
			const int length = file.GetLength();
			if (length > 0 && length <= kMaxResourceBytes)
			{
				m_start = new unsigned char[static_cast<size_t>(length)]();
				// The length is what was actually read, so a short read shortens the stream.
				m_length = file.Read(m_start, length);
				m_ownsBuffer = true;
			}
			file.Close();
		}
	}
	m_cursor = m_start;
}

bool CTSLiveMemoryStream::SetPosition(int position)
{
	// An out-of-range position is clamped, not refused: with length 10, position 25 lands on 10
	// and still returns true.
	m_cursor = m_start + std::clamp(position, 0, m_length);
	return true;
}

bool CTSLiveMemoryStream::Skip(int count)
{
	// Count is bounded before the addition, so a huge skip cannot overflow it for a loaded
	// resource.
	return SetPosition(GetPosition() + std::clamp(count, -m_length, m_length));
}

int CTSLiveMemoryStream::Read(void* buffer, int count)
{
	// Limits the copy to what remains: length 10, position 8, count 4 gives 2, and a negative
	// count gives 0.
	const int n = std::clamp(count, 0, m_length - GetPosition());
	if (n > 0 && buffer)
		std::memcpy(buffer, m_cursor, static_cast<size_t>(n));
	m_cursor += n;
	return n;
}

int CTSLiveMemoryStream::Write(const void* buffer, int count)
{
	// Writing overwrites in place and never grows the buffer; bytes past the end are dropped and
	// the return value shows how many fitted.
	const int n = std::clamp(count, 0, m_length - GetPosition());
	if (n > 0 && buffer)
		std::memcpy(m_cursor, buffer, static_cast<size_t>(n));
	m_cursor += n;
	return n;
}

void CTSLiveMemoryStream::Close()
{
	if (m_ownsBuffer)
		delete[] m_start;
	// Resetting every field leaves an empty stream, so the destructor's own Close after an
	// explicit one frees nothing twice.
	m_start = m_cursor = nullptr;
	m_length = 0;
	m_ownsBuffer = false;
}

} // namespace tslive
