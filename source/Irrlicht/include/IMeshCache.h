#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{

class IAnimatedMesh;
class IMesh;

//! The scene manager's list of loaded and named meshes, each kept (grabbed) under the name it
//! was added with, so that a mesh is loaded or built once. Names are compared exactly as given.
//! A plain mesh stands for the animated mesh whose frame 0 it is.
class IMeshCache : public virtual IReferenceCounted
{
public:
	//! Adds a mesh (grabbed) under a name; a null mesh or name is ignored.
	virtual void addMesh(const c8* filename, IAnimatedMesh* mesh) = 0;

	//! Removes a mesh and drops the cache's reference; a mesh not in the cache is ignored.
	virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
	virtual void removeMesh(const IMesh* mesh) = 0;

	//! The index of a mesh; -1 when it is not in the cache.
	virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const = 0;
	virtual s32 getMeshIndex(const IMesh* mesh) const = 0;

	virtual u32 getMeshCount() const = 0;

	//! The mesh at an index (in the order they were added); null when out of range.
	virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;

	//! The first mesh added under that name; null when there is none.
	virtual IAnimatedMesh* getMeshByFilename(const c8* filename) = 0;

	//! The name of a mesh; null when out of range or not in the cache.
	virtual const c8* getMeshFilename(u32 index) const = 0;
	virtual const c8* getMeshFilename(const IAnimatedMesh* mesh) const = 0;
	virtual const c8* getMeshFilename(const IMesh* mesh) const = 0;

	//! Renames a mesh; false when it is not in the cache.
	virtual bool setMeshFilename(u32 index, const c8* filename) = 0;
	virtual bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) = 0;
	virtual bool setMeshFilename(const IMesh* mesh, const c8* filename) = 0;

	//! Whether a mesh of that name is in the cache.
	virtual bool isMeshLoaded(const c8* filename) = 0;

	//! Drops every mesh and empties the cache.
	virtual void clear() = 0;

	//! Drops the meshes nobody but the cache holds.
	virtual void clearUnusedMeshes() = 0;
};

} // end namespace scene
} // end namespace irr
