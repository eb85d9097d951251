#pragma once

// The client's packs: a count, a mode (0 stored, 1 zlib-compressed, 2 not decoded) and an index
// of (name hash, offset) entries sorted by hash, then the records, each a u32 stored size and its
// payload. The resource manager holds the (at most two) packs registered while the client loads
// and looks names up in them, the first slot first.

#include <cstdint>
#include <memory>

namespace tslive
{

class CTSLiveFileStream;

class CTSLiveResFile
{
public:
	//! One index entry.
	struct Entry
	{
		std::uint32_t hash;
		std::uint32_t offset;
	};

	//! The most records a pack may announce (far above any real pack; keeps the index small).
	static constexpr int kMaxRecords = 1 << 16;
	//! The longest name the hash takes.
	static constexpr int kMaxNameLength = 127;

	CTSLiveResFile();
	virtual ~CTSLiveResFile();

	CTSLiveResFile(const CTSLiveResFile&) = delete;
	CTSLiveResFile& operator=(const CTSLiveResFile&) = delete;

	//! Opens name of the resource folder. False, with no stream left open and no records, when it
	//! does not open, when its header announces more index entries than the file holds, or when
	//! the index is damaged (offsets out of order or outside the file, records shorter than their
	//! size field).
	bool Open(const char* name);
	//! Opens a pack at a path as given (tests and tools).
	bool OpenPath(const char* path);
	void Close();

	//! The name's hash: ASCII letters lower-cased, '/' taken as '\\', h = h * 31 + signed byte.
	//! Names longer than 127 bytes hash their first 127.
	static std::uint32_t ComputeHash(const char* name);
	//! The record of that name (by hash alone), or null.
	const Entry* FindRecord(const char* name) const;
	//! The record's stored (decoded) size; the stream is left after the size field.
	int GetRecordSize(const void* entry);
	//! Reads the record into dst. Mode 0: the payload when it fits capacity; mode 1: the
	//! payload inflated with the smaller of the stored size and capacity as limit; mode 2:
	//! nothing taken. Returns the number of bytes placed in dst.
	int ReadRecord(const void* entry, void* dst, unsigned capacity);

	int GetCount() const { return m_count; }
	int GetMode() const { return m_mode; }
	bool IsOpen() const { return m_stream != nullptr; }

private:
	bool ReadIndex();
	// The entry's position in the index, or -1 when it is not one of this pack's records.
	int IndexOf(const void* entry) const;

	int m_count = 0;
	std::unique_ptr<Entry[]> m_index;
	std::unique_ptr<CTSLiveFileStream> m_stream;
	int m_mode = 0;
};

class CTSLiveResourceManager
{
public:
	virtual ~CTSLiveResourceManager() = default;

	//! Registers a pack into the first free slot unless it is registered already; a third pack
	//! is not registered.
	void AddResFile(CTSLiveResFile* pack);
	//! Clears the slot that holds the pack.
	void RemoveResFile(CTSLiveResFile* pack);
	//! Looks name up in slot 0, then slot 1: entry and size of the record found (null and 0
	//! otherwise); pack names the last pack searched.
	void FindRecord(const char* name, void** entry, CTSLiveResFile** pack, int& size);

	CTSLiveResFile* GetSlot(int i) const { return i >= 0 && i < 2 ? m_packs[i] : nullptr; }

private:
	CTSLiveResFile* m_packs[2] = {nullptr, nullptr};
};

} // namespace tslive
