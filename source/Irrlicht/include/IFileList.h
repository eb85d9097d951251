#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! The entries of one folder.
class IFileList : public virtual IReferenceCounted
{
public:
	virtual s32 getFileCount() const = 0;
	//! The entry's own name (no folder).
	virtual const c8* getFileName(s32 index) const = 0;
	//! The entry's name with its folder.
	virtual const c8* getFullFileName(s32 index) = 0;
	virtual bool isDirectory(s32 index) const = 0;
};

} // end namespace io
} // end namespace irr
