#pragma once

#include "CArchiveReader.h"

namespace irr
{
namespace io
{

//! A pak archive: "PACK", the directory's offset and length, and 64-byte directory entries of a
//! 56-byte name, the member's offset and its length, all little-endian. Members are stored.
class CPakReader : public CArchiveReader
{
public:
	CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	//! True when the header and the directory were read.
	bool isValid() const { return Valid; }

protected:
	IReadFile* openEntry(const SEntry& entry) override;

private:
	bool scanDirectory();

	bool Valid;
};

} // end namespace io
} // end namespace irr
