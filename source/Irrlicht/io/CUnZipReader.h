#pragma once

#include "IArchiveReader.h"

#include <string>
#include <vector>

namespace irr
{
namespace io
{

//! A folder mounted as an archive: a name opens the disk file of the base folder joined with it.
//! Paths are always kept (the folder is a tree). With ignoreCase a name that does not open as
//! given is looked up component by component without regard to case (at each step an exact
//! match first, then the other matches in byte order, until one leads to a file that opens), so
//! bundle files with upper-case letters on disk still open under their lower-case names.
class CUnZipReader : public IArchiveReader
{
public:
	CUnZipReader(const c8* baseFolder, bool ignoreCase, bool ignorePaths);

	IReadFile* openFile(const c8* filename) override;
	bool existFile(const c8* filename) override;
	s32 getFileCount() const override;
	const c8* getFileName(s32 index) const override;
	IReadFile* openFileByIndex(s32 index) override;

private:
	//! Opens the components parts[index...] below the already resolved folder without regard to
	//! case; null when no spelling of them opens.
	IReadFile* openIgnoringCase(const std::string& resolved, const std::vector<std::string>& parts, size_t index) const;

	std::string Base;
	bool IgnoreCase;
	bool IgnorePaths;
};

} // end namespace io
} // end namespace irr
