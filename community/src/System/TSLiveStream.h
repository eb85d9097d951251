#pragma once

// The client's byte streams: an abstract stream with little- and big-endian readers and writers,
// a stream over a file of the client's resource folder, and a memory stream that loads a whole
// named resource, from the registered packs first, else from a loose file.

#include <cstdio>

namespace tslive
{

class CTSLiveResourceManager;

class CTSLiveStream
{
public:
	virtual ~CTSLiveStream() = default;

	virtual int GetLength() = 0;
	virtual int GetPosition() = 0;
	virtual bool SetPosition(int position) = 0;
	virtual bool Skip(int count) = 0;
	virtual bool IsReadOnly() = 0;
	//! Copies up to count bytes; the number copied.
	virtual int Read(void* buffer, int count) = 0;
	//! One byte sign-extended / zero-extended.
	virtual int ReadByte();
	virtual int ReadUByte();
	virtual int ReadShortLE();
	virtual int ReadUShortLE();
	virtual int ReadIntLE();
	virtual unsigned ReadUIntLE();
	virtual int ReadShortBE();
	virtual int ReadUShortBE();
	virtual int ReadIntBE();
	virtual unsigned ReadUIntBE();
	virtual int Write(const void* buffer, int count) = 0;
	virtual void WriteByte(int value);
	virtual void WriteShortLE(int value);
	virtual void WriteIntLE(int value);
	virtual void WriteShortBE(int value);
	virtual void WriteIntBE(int value);
	virtual void Close() = 0;

protected:
	// n bytes (1 to 4) as read; the bytes missing past the end read as 0.
	unsigned ReadBytes(int n, bool bigEndian);
	void WriteBytes(unsigned value, int n, bool bigEndian);
};

//! A C file of the resource folder.
class CTSLiveRawFile
{
public:
	virtual ~CTSLiveRawFile() { Close(); }

	//! Opens the resource folder's file name: "rb" unless mode has bit 2, 4 or 8; "wb" with bit 2
	//! or 4; "ab" with bit 8 alone. False when the name is not a safe relative name, the path is
	//! too long, or the file does not open.
	bool Open(const char* name, int mode);
	//! Opens a path as given (the client's own folders, not names from data).
	bool OpenPath(const char* path, const char* cMode);
	void Close();
	bool IsOpen() const { return m_file != nullptr; }
	unsigned Read(void* buffer, unsigned count);
	unsigned Write(const void* buffer, unsigned count);
	//! whence 0 from the start, 1 from the position, 2 from the end; other values false.
	bool Seek(int offset, int whence);
	int Tell() const;
	//! The file's size, the position kept; 0 without a file.
	int GetLength();

private:
	std::FILE* m_file = nullptr;
};

class CTSLiveFileStream : public CTSLiveStream
{
public:
	~CTSLiveFileStream() override { Close(); }

	bool Open(const char* name, int mode);
	bool OpenPath(const char* path, const char* cMode, int mode);

	int GetLength() override { return m_file.GetLength(); }
	int GetPosition() override { return m_file.Tell(); }
	bool SetPosition(int position) override { return m_file.Seek(position, 0); }
	bool Skip(int count) override { return m_file.Seek(count, 1); }
	bool IsReadOnly() override { return m_mode == 1; }
	int Read(void* buffer, int count) override;
	int Write(const void* buffer, int count) override;
	void Close() override { m_file.Close(); }
	bool IsOpen() const { return m_file.IsOpen(); }

private:
	CTSLiveRawFile m_file;
	int m_mode = 0;
};

//! A whole resource in memory. Reads never leave the buffer: past the end they copy nothing and
//! the typed readers see zero bytes; positions are kept within 0 and the length.
class CTSLiveMemoryStream : public CTSLiveStream
{
public:
	//! The largest resource the client loads (a larger pack record or loose file reads as empty).
	static constexpr int kMaxResourceBytes = 16 << 20;

	//! Loads name from the resource manager of the running client, else as a loose file of the
	//! resource folder; empty when neither has it.
	explicit CTSLiveMemoryStream(const char* name);
	//! The same with an explicit manager (null: loose files only).
	CTSLiveMemoryStream(const char* name, CTSLiveResourceManager* manager);
	//! A stream over a copy of the bytes given.
	CTSLiveMemoryStream(const void* data, int length);
	~CTSLiveMemoryStream() override { Close(); }

	CTSLiveMemoryStream(const CTSLiveMemoryStream&) = delete;
	CTSLiveMemoryStream& operator=(const CTSLiveMemoryStream&) = delete;

	int GetLength() override { return m_length; }
	int GetPosition() override { return static_cast<int>(m_cursor - m_start); }
	bool SetPosition(int position) override;
	bool Skip(int count) override;
	bool IsReadOnly() override { return false; }
	int Read(void* buffer, int count) override;
	int Write(const void* buffer, int count) override;
	void Close() override;

	//! The buffer (null when empty).
	const unsigned char* GetData() const { return m_start; }

private:
	void Load(const char* name, CTSLiveResourceManager* manager);

	unsigned char* m_start = nullptr;
	unsigned char* m_cursor = nullptr;
	int m_length = 0;
	bool m_ownsBuffer = false;
};

} // namespace tslive
