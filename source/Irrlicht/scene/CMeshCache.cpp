/*
 * Keeps named meshes alive by holding one reference for each entry: addMesh grabs it, and removeAt
 * and clear give it back. Lookups scan the list from the front and stop at the first match, so a
 * second entry with the same name stays hidden until the first is removed. Meshes are handed out
 * without an extra grab, so a caller that keeps one must grab it.
 */
#include "CMeshCache.h"

#include "IAnimatedMesh.h"

namespace irr
{
namespace scene
{

CMeshCache::CMeshCache()
{
	setDebugName("CMeshCache");
}

CMeshCache::~CMeshCache()
{
	clear();
}

void CMeshCache::addMesh(const c8* filename, IAnimatedMesh* mesh)
{
	if (!filename || !mesh)
		return;
	mesh->grab();
	SMeshEntry entry;
	entry.Name = filename;
	entry.Mesh = mesh;
	Meshes.push_back(entry);
}

void CMeshCache::removeAt(s32 index)
{
	if (index < 0)
		return;
	// Saved before the erase, which destroys the entry. The drop comes last so that the list is
	// already consistent if the mesh is destroyed.
	IAnimatedMesh* mesh = Meshes[index].Mesh;
	Meshes.erase(static_cast<u32>(index));
	mesh->drop();
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
	removeAt(getMeshIndex(mesh));
}

void CMeshCache::removeMesh(const IMesh* mesh)
{
	removeAt(getMeshIndex(mesh));
}

s32 CMeshCache::getMeshIndex(const IAnimatedMesh* mesh) const
{
	if (!mesh)
		return -1;
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (Meshes[i].Mesh == mesh)
			return static_cast<s32>(i);
	return -1;
}

s32 CMeshCache::getMeshIndex(const IMesh* mesh) const
{
	if (!mesh)
		return -1;
	// Also matches the mesh an entry gives for frame 0, so code that holds only that IMesh can
	// find its entry and name.
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (Meshes[i].Mesh == mesh || Meshes[i].Mesh->getMesh(0) == mesh)
			return static_cast<s32>(i);
	return -1;
}

u32 CMeshCache::getMeshCount() const
{
	return Meshes.size();
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
	return index < Meshes.size() ? Meshes[index].Mesh : 0;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const c8* filename)
{
	if (!filename)
		return 0;
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (Meshes[i].Name == filename)
			return Meshes[i].Mesh;
	return 0;
}

const c8* CMeshCache::getMeshFilename(u32 index) const
{
	// Points into the entry's string, so renaming or removing the entry ends its validity.
	return index < Meshes.size() ? Meshes[index].Name.c_str() : 0;
}

const c8* CMeshCache::getMeshFilename(const IAnimatedMesh* mesh) const
{
	const s32 index = getMeshIndex(mesh);
	return index < 0 ? 0 : Meshes[index].Name.c_str();
}

const c8* CMeshCache::getMeshFilename(const IMesh* mesh) const
{
	const s32 index = getMeshIndex(mesh);
	return index < 0 ? 0 : Meshes[index].Name.c_str();
}

bool CMeshCache::setMeshFilename(u32 index, const c8* filename)
{
	if (index >= Meshes.size() || !filename)
		return false;
	Meshes[index].Name = filename;
	return true;
}

bool CMeshCache::setMeshFilename(const IAnimatedMesh* mesh, const c8* filename)
{
	const s32 index = getMeshIndex(mesh);
	return index >= 0 && setMeshFilename(static_cast<u32>(index), filename);
}

bool CMeshCache::setMeshFilename(const IMesh* mesh, const c8* filename)
{
	const s32 index = getMeshIndex(mesh);
	return index >= 0 && setMeshFilename(static_cast<u32>(index), filename);
}

bool CMeshCache::isMeshLoaded(const c8* filename)
{
	return getMeshByFilename(filename) != 0;
}

void CMeshCache::clear()
{
	// Taken out of the list before the drops, in case a mesh's destruction asks the cache.
	core::array<SMeshEntry> meshes = Meshes;
	Meshes.clear();
	for (u32 i = 0; i < meshes.size(); ++i)
		meshes[i].Mesh->drop();
}

void CMeshCache::clearUnusedMeshes()
{
	for (u32 i = 0; i < Meshes.size();)
	{
		// A count of 1 means that only the cache holds the mesh. After a removal i stays put,
		// because the next entry has moved into its place.
		if (Meshes[i].Mesh->getReferenceCount() == 1)
			removeAt(static_cast<s32>(i));
		else
			++i;
	}
}

} // end namespace scene
} // end namespace irr
