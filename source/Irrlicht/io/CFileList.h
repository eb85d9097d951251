#pragma once

#include "IFileList.h"

#include <irrlicht/irrString.h>

#include <vector>

namespace irr
{
namespace io
{

//! The entries of the working folder when the list was made, "." and ".." included, sorted by
//! name (byte order).
class CFileList : public IFileList
{
public:
	CFileList();

	s32 getFileCount() const override;
	const c8* getFileName(s32 index) const override;
	const c8* getFullFileName(s32 index) override;
	bool isDirectory(s32 index) const override;

private:
	struct SFileEntry
	{
		core::stringc Name;
		core::stringc FullName;
		long Size;
		bool IsDirectory;
	};

	core::stringc Path;
	std::vector<SFileEntry> Files;
};

} // end namespace io
} // end namespace irr
