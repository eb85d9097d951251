/*
 * Finds named records in pack files and reads them, inflating them with zlib where the pack's mode
 * asks for it. Opening a pack loads and checks its whole index, and the later methods rely on
 * those checks. A lookup hashes the name, searches the index and yields an entry pointer, which
 * the size and read methods turn back into a position. They share one stream, so each read starts
 * by placing it. The manager on top searches up to two packs in slot order.
 */
#include "TSLiveResFile.h"

#include "TSLiveClient.h"
#include "TSLiveNameHash.h"
#include "TSLiveStream.h"
#include "VDApi.h"

#include <zlib.h>

#include <vector>

namespace tslive
{

ClientContext& Client()
{
	// Built on the first call, so it can be used during static initialisation in other source
	// files.
	static ClientContext context;
	return context;
}

CTSLiveResFile::CTSLiveResFile() = default;

CTSLiveResFile::~CTSLiveResFile()
{
	Close();
}

bool CTSLiveResFile::Open(const char* name)
{
	Close();
	m_stream = std::make_unique<CTSLiveFileStream>();
	if (!m_stream->Open(name, 1))
	{
		m_stream.reset();
		return false;
	}
	return ReadIndex();
}

bool CTSLiveResFile::OpenPath(const char* path)
{
	Close();
	m_stream = std::make_unique<CTSLiveFileStream>();
	if (!m_stream->OpenPath(path, "rb", 1))
	{
		m_stream.reset();
		return false;
	}
	return ReadIndex();
}

bool CTSLiveResFile::ReadIndex()
{
	const long long length = m_stream->GetLength();
	const int count = m_stream->ReadIntLE();
	m_mode = m_stream->ReadIntLE();
	// Worked out in 64 bits so that a huge count cannot overflow before it is checked. The index
	// has one entry more than there are records: 2 records take 8 * 3 = 24 bytes, and the first
	// record can start at 32 at the earliest.
	const long long indexBytes = 8LL * (static_cast<long long>(count) + 1);
	bool valid = length >= 8 && count >= 0 && count <= kMaxRecords && length - 8 >= indexBytes;
	if (valid)
	{
		// The extra last entry is no record; its offset marks where the last record ends.
		m_index.reset(new Entry[static_cast<size_t>(count) + 1]);
		for (int i = 0; i <= count; ++i)
		{
			m_index[i].hash = m_stream->ReadUIntLE();
			m_index[i].offset = m_stream->ReadUIntLE();
		}
		// Every record lies after the index, inside the file, in order, with room for its size.
		long long previous = 8 + indexBytes;
		for (int i = 0; valid && i <= count; ++i)
		{
			const long long offset = m_index[i].offset;
			const long long next = i < count ? m_index[i + 1].offset : offset;
			// The 4 bytes are the record's size field; without this check the payload length in
			// ReadRecord could wrap below zero.
			valid = offset >= previous && offset <= length && (i == count || next - offset >= 4);
			previous = offset;
		}
	}
	if (!valid)
	{
		VD_WARNING_OUT("a pack has a damaged header or index");
		Close();
		return false;
	}
	m_count = count;
	return true;
}

void CTSLiveResFile::Close()
{
	// Entry pointers handed out by FindRecord point into this array and are invalid from here on.
	m_index.reset();
	if (m_stream)
		m_stream->Close();
	m_stream.reset();
	m_count = 0;
}

std::uint32_t CTSLiveResFile::ComputeHash(const char* name)
{
	return HashResourceName(name);
}

const CTSLiveResFile::Entry* CTSLiveResFile::FindRecord(const char* name) const
{
	if (m_count <= 0 || !m_index)
		return nullptr;
	const std::uint32_t hash = ComputeHash(name);
	int lo = 0;
	// The search needs the entries sorted by hash, and hi leaves out the closing entry. With 5
	// records the first probe is 2; a smaller hash sets hi to 1 and probes 0, a larger one than
	// that sets lo to 1 and probes 1, and a miss there ends the search.
	int hi = m_count - 1;
	int mid = m_count / 2;
	for (;;)
	{
		const std::uint32_t at = m_index[mid].hash;
		if (at == hash)
			return &m_index[mid];
		if (hi <= lo)
			return nullptr;
		if (hash < at)
			hi = mid - 1;
		else
			lo = mid + 1;
		if (hi < lo)
			return nullptr;
		mid = (lo + hi) / 2;
	}
}

int CTSLiveResFile::IndexOf(const void* entry) const
{
	if (!entry || !m_index || m_count <= 0)
		return -1;
	const Entry* e = static_cast<const Entry*>(entry);
	const std::ptrdiff_t i = e - m_index.get();
	// The closing entry gives -1 as well, so ReadRecord can always use index i + 1.
	return i >= 0 && i < m_count ? static_cast<int>(i) : -1;
}

int CTSLiveResFile::GetRecordSize(const void* entry)
{
	const int i = IndexOf(entry);
	if (i < 0 || !m_stream || !m_stream->SetPosition(static_cast<int>(m_index[i].offset)))
		return 0;
	const std::uint32_t size = m_stream->ReadUIntLE();
	// A size that does not fit an int is reported as 0, the same as a failure.
	return size <= 0x7FFFFFFFu ? static_cast<int>(size) : 0;
}

int CTSLiveResFile::ReadRecord(const void* entry, void* dst, unsigned capacity)
{
	const int i = IndexOf(entry);
	if (i < 0 || !dst)
		return 0;
	// Taken from the index, not from the size field: offsets 100 and 160 give 160 - 100 - 4 = 56
	// payload bytes.
	const std::uint32_t payload = m_index[i + 1].offset - m_index[i].offset - 4;
	// This call also moves the stream to just past the size field, where the reads below begin, so
	// it is needed in mode 0 too, which ignores the value.
	const std::uint32_t stored = static_cast<std::uint32_t>(GetRecordSize(entry));
	switch (m_mode)
	{
	case 0:
		if (payload > capacity)
			return 0;
		return m_stream->Read(dst, static_cast<int>(payload));
	case 1:
	{
		std::vector<unsigned char> packed(payload);
		if (m_stream->Read(packed.data(), static_cast<int>(payload)) != static_cast<int>(payload))
			return 0;
		// With a stored size of 500 and a capacity of 200, the limit is 200 and the caller gets
		// the first 200 bytes.
		uLongf out = stored < capacity ? stored : capacity;
		const int result = uncompress(static_cast<Bytef*>(dst), &out, packed.data(), payload);
		// A buffer filled before the stream's end is what the limit asks for; other errors
		// leave what was inflated, reported by the count.
		if (result != Z_OK && result != Z_BUF_ERROR)
			VD_WARNING_OUT("a pack has a damaged compressed record");
		return result == Z_OK || result == Z_BUF_ERROR ? static_cast<int>(out) : 0;
	}
	default:
		// Mode 2 payloads are read by nobody; other modes are unknown.
		return 0;
	}
}

void CTSLiveResourceManager::AddResFile(CTSLiveResFile* pack)
{
	// Both slots are compared before one is filled, so a pack in slot 1 is not added again when
	// slot 0 is free. The slots do not own their packs: one must be removed before it is
	// destroyed.
	if (!pack || m_packs[0] == pack || m_packs[1] == pack)
		return;
	if (!m_packs[0])
		m_packs[0] = pack;
	else if (!m_packs[1])
		m_packs[1] = pack;
}

void CTSLiveResourceManager::RemoveResFile(CTSLiveResFile* pack)
{
	// The other pack keeps its slot, so after slot 0 is cleared the next pack added goes there and
	// is searched first.
	for (CTSLiveResFile*& slot : m_packs)
		if (slot == pack)
			slot = nullptr;
}

void CTSLiveResourceManager::FindRecord(const char* name, void** entry, CTSLiveResFile** pack, int& size)
{
	*entry = nullptr;
	*pack = nullptr;
	size = 0;
	for (CTSLiveResFile* slot : m_packs)
	{
		if (!slot)
			continue;
		*pack = slot;
		*entry = const_cast<CTSLiveResFile::Entry*>(slot->FindRecord(name));
		// A record in slot 0 hides one of the same name in slot 1. Callers should test the entry
		// and not the size, which can be 0 for a record that was found.
		if (*entry)
		{
			size = slot->GetRecordSize(*entry);
			return;
		}
	}
}

} // namespace tslive
