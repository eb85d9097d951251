#pragma once

#include "IReferenceCounted.h"
#include "IReadFile.h"

namespace irr
{
namespace io
{

//! A mounted archive: a zip or pak file, or a folder. Names asked for are folded by the
//! archive's flags (ignore case: A-Z lower-cased; ignore paths: only the text after the last
//! "/" or "\\") the same way the member names were.
class IArchiveReader : public virtual IReferenceCounted
{
public:
	//! Opens a member; null when the archive does not have it or it cannot be read.
	virtual IReadFile* openFile(const c8* filename) = 0;

	//! True when the archive has the member.
	virtual bool existFile(const c8* filename) = 0;

	//! The count of listed members. A folder lists nothing: it opens names on demand.
	virtual s32 getFileCount() const = 0;

	//! A listed member's name as it is looked up (folded by the flags); null for a bad index.
	virtual const c8* getFileName(s32 index) const = 0;

	//! Opens a listed member; null for a bad index or a member that cannot be read.
	virtual IReadFile* openFileByIndex(s32 index) = 0;
};

//! Reads a zip archive's directory from file (grabbed while the reader lives). Stored and
//! deflated members are listed; null when the file is not a readable zip.
IArchiveReader* createZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

//! Reads a pak archive's directory ("PACK") from file; null when it is not a readable pak.
IArchiveReader* createPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

//! A folder as an archive: a name opens the disk file baseFolder + "/" + name. Paths are kept
//! whatever ignorePaths says (a folder is a tree). With ignoreCase, a name that does not open as
//! given is matched against the folder entries without regard to case, component by component.
IArchiveReader* createFolderReader(const c8* baseFolder, bool ignoreCase, bool ignorePaths);

} // end namespace io
} // end namespace irr
