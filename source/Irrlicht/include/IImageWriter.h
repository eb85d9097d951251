#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IWriteFile;
}
namespace video
{
class IImage;

//! Writes images as files of one format.
class IImageWriter : public virtual IReferenceCounted
{
public:
	//! Whether the file name's extension is one this writer writes.
	virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
	//! Writes the image; param is format-specific (0 for the default). True on success.
	virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

} // end namespace video
} // end namespace irr
