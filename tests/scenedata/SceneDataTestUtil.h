#pragma once

// Helpers of the scene-data suites: whole documents in memory as read files, and a write file
// that keeps what it is given (or refuses it, to stand for a full disk).

#include "IReadFile.h"
#include "IWriteFile.h"
#include "irrAlloc.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace scenedatatest
{

//! A memory read file over a copy of the bytes.
inline irr::io::IReadFile* MemoryFile(const std::string& bytes, const char* name = "memory.xml")
{
	irr::c8* copy = new (irr::EMH_DEFAULT) irr::c8[bytes.size() + 1];
	std::memcpy(copy, bytes.data(), bytes.size());
	return irr::io::createMemoryReadFile(copy, static_cast<long>(bytes.size()), name, true);
}

//! Collects everything written; after failAfter bytes every write comes up short.
class StringWriteFile : public irr::io::IWriteFile
{
public:
	explicit StringWriteFile(size_t failAfter = std::string::npos) : FailAfter(failAfter) {}

	irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override
	{
		size_t n = sizeToWrite;
		if (FailAfter != std::string::npos)
			n = Bytes.size() >= FailAfter ? 0 : std::min(n, FailAfter - Bytes.size());
		Bytes.append(static_cast<const char*>(buffer), n);
		return static_cast<irr::s32>(n);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const irr::c8* getFileName() const override { return "memory.xml"; }

	std::string Bytes;
	size_t FailAfter;
};

} // namespace scenedatatest
