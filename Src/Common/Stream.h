#pragma once

// Byte streams: every data file of the game is loaded whole into memory and parsed with typed
// little-endian reads, or built in memory and written out in one call.

class CFileStream;

//! An abstract byte stream with typed reads and writes. All values are little-endian and
//! assembled byte by byte, so the host byte order never matters.
class CStream
{
public:
	virtual ~CStream() {}

	//! Copies up to size bytes into out; returns the count copied.
	virtual unsigned long Read(void* out, unsigned long size) = 0;
	//! Copies size bytes from in; returns the count written.
	virtual unsigned long Write(const void* in, unsigned long size) = 0;

	//! Typed reads. When fewer bytes remain than the value needs, the missing high bytes read as
	//! zero (the stream delivers what it has).
	unsigned char ReadUChar();
	short ReadShort();
	int ReadInt();
	//! The IEEE single whose bit pattern is the little-endian 32-bit word.
	float ReadFloat();

	void WriteUChar(unsigned char value);
	void WriteShort(short value);
	void WriteShort(short* value);
	void WriteInt(int value);
};

//! A stream over a block of memory, which it frees at destruction when it owns it.
class CMemoryStream : public CStream
{
public:
	//! A stream over the caller's block, which stays the caller's.
	CMemoryStream(char* data, unsigned long size);
	~CMemoryStream() override;

	CMemoryStream(const CMemoryStream&) = delete;
	CMemoryStream& operator=(const CMemoryStream&) = delete;

	//! Takes over the file stream's buffer (the stream now owns it, position 0); the file stream
	//! is left empty. Called on a stream that owns no block yet.
	void Attach(CFileStream& file);

	//! Moves to position when it lies inside the block (the size itself is refused) and returns
	//! the new position minus the old one, modulo 2^32; a refused move returns 0.
	unsigned long SetPosition(unsigned long position);
	unsigned long Seek(unsigned long position);
	//! whence 0: from the start (a refused offset leaves the position at 0); 1: from the current
	//! position; 2: offset bytes back from the end of the block. Other values do nothing.
	unsigned long Seek(unsigned long offset, int whence);

	//! Reads up to size bytes; the count is cut to what remains, 0 at the end.
	unsigned long Read(void* out, unsigned long size) override;
	//! Writes size bytes at the position. The block never grows: a write that would pass its end
	//! is cut to the room left, and the count actually written is returned.
	unsigned long Write(const void* in, unsigned long size) override;

	char* GetData() const { return mpData; }
	unsigned int GetPosition() const { return m_position; }
	unsigned int GetSize() const { return m_size; }

	char* mpData;
	unsigned int m_position;
	unsigned int m_size;
	bool m_ownsData;
};

//! Moves whole files between the engine's file system (Root's device) and memory.
class CFileStream
{
public:
	CFileStream();
	~CFileStream();

	CFileStream(const CFileStream&) = delete;
	CFileStream& operator=(const CFileStream&) = delete;

	//! The largest file either read takes.
	static constexpr unsigned long MAX_FILE_BYTES = 256ul * 1024 * 1024;

	//! Loads the whole file into a new buffer (its size rounded up to a multiple of 4, the padding
	//! zero). False when the file cannot be opened (nothing changes), is empty, is larger than
	//! MAX_FILE_BYTES, or reads short.
	bool RequestRead(const char* name);
	//! The same for a file of the player's documents folder, read from the disk at its full path
	//! and never looked up in the application's archives. False when it is missing, not a regular
	//! file, empty, larger than MAX_FILE_BYTES or unreadable; the buffer is empty then.
	bool RequestReadDocument(const char* path);

	//! Frees the buffer; the size becomes 0.
	void Clean();

	char* GetBuffer() const { return m_pBuffer; }
	unsigned int GetSize() const { return m_size; }

private:
	friend class CMemoryStream;

	char* m_pBuffer;
	unsigned int m_size;
};
