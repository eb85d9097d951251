/*
 * Declares the cache's list and its lookups by index, name or mesh pointer, with removal by
 * pointer going through one private method.
 */
#pragma once

#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>

#include "IMeshCache.h"

namespace irr
{
namespace scene
{

//! The mesh cache: a list of named meshes in the order they were added.
class CMeshCache : public IMeshCache
{
public:
	CMeshCache();
	~CMeshCache() override;

	void addMesh(const c8* filename, IAnimatedMesh* mesh) override;
	void removeMesh(const IAnimatedMesh* mesh) override;
	void removeMesh(const IMesh* mesh) override;
	// Gives -1 for a mesh that is not listed. An index is good only until a removal, which shifts
	// later entries down.
	s32 getMeshIndex(const IAnimatedMesh* mesh) const override;
	s32 getMeshIndex(const IMesh* mesh) const override;
	u32 getMeshCount() const override;
	IAnimatedMesh* getMeshByIndex(u32 index) override;
	IAnimatedMesh* getMeshByFilename(const c8* filename) override;
	const c8* getMeshFilename(u32 index) const override;
	const c8* getMeshFilename(const IAnimatedMesh* mesh) const override;
	const c8* getMeshFilename(const IMesh* mesh) const override;
	bool setMeshFilename(u32 index, const c8* filename) override;
	bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) override;
	bool setMeshFilename(const IMesh* mesh, const c8* filename) override;
	bool isMeshLoaded(const c8* filename) override;
	void clear() override;
	void clearUnusedMeshes() override;

private:
	struct SMeshEntry
	{
		core::stringc Name;
		// Each entry owns one reference, so copying an entry does not add one.
		IAnimatedMesh* Mesh;
	};

	// Ignores a negative index, which lets removeMesh pass on a failed lookup unchecked.
	void removeAt(s32 index);

	core::array<SMeshEntry> Meshes;
};

} // end namespace scene
} // end namespace irr
