#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! A disk file opened for writing.
class IWriteFile : public virtual IReferenceCounted
{
public:
	//! Writes sizeToWrite bytes; returns the count written.
	virtual s32 write(const void* buffer, u32 sizeToWrite) = 0;

	//! Moves to finalPos, from the current position when relativeMovement is true, else from the
	//! start. Answers true on success.
	virtual bool seek(long finalPos, bool relativeMovement = false) = 0;

	virtual long getPos() const = 0;
	virtual const c8* getFileName() const = 0;
};

//! Creates (or truncates, or with append opens for appending) a disk file; null on failure.
IWriteFile* createWriteFile(const c8* fileName, bool append);

} // end namespace io
} // end namespace irr
