#pragma once

#include "CArchiveReader.h"

namespace irr
{
namespace io
{

//! A zip archive, read through its central directory. Stored members open as windows onto the
//! archive, deflated ones as memory files of the inflated data.
class CZipReader : public CArchiveReader
{
public:
	//! The largest member the reader inflates.
	static const u32 MaxInflatedSize = 64u * 1024u * 1024u;

	CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	//! True when the central directory was found and read.
	bool isValid() const { return Valid; }

protected:
	IReadFile* openEntry(const SEntry& entry) override;

private:
	bool scanCentralDirectory();
	IReadFile* inflateEntry(const SEntry& entry);

	bool Valid;
};

} // end namespace io
} // end namespace irr
