#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IReadFile;
}
namespace scene
{
class IAnimatedMesh;

//! Reads one mesh file format. The scene manager offers a file to the loaders whose extension
//! test accepts its (lower-cased) name.
class IMeshLoader : public virtual IReferenceCounted
{
public:
	//! Whether the file name's extension is one of this loader's.
	virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
	//! A new mesh from the file (one reference for the caller); null when it cannot be read.
	virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // end namespace scene
} // end namespace irr
