#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IReadFile;
}
namespace video
{
class IImage;

//! Turns files of one format into images. The driver asks its loaders by file name first and by
//! content second.
class IImageLoader : public virtual IReferenceCounted
{
public:
	//! Whether the file name's extension is one this loader reads.
	virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
	//! Whether the file's content is in this loader's format (the file is read from its start).
	virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
	//! A new image (one reference, the caller's), or null when the file cannot be decoded.
	virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

} // end namespace video
} // end namespace irr
