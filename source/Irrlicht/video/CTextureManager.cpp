/*
 * Finds textures by name in a sorted list and, on a miss, loads them through the driver and lists
 * them. getTexture goes through findTexture, then loadTextureFromFile, then addTexture, which
 * takes the list's own reference. The creator's reference is dropped once a texture is listed, so
 * a pointer from getTexture is borrowed from the list and must be grabbed by whoever keeps it
 * longer. The binary search relies on name order, so appending and renaming both sort again.
 */
#include "CTextureManager.h"

#include "CImage.h"
#include "CNullDriver.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "irrAlloc.h"
#include "os.h"

#include <algorithm>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// Name order: byte by byte as signed characters; a name that is a prefix of another comes first.
bool nameLess(const core::stringc& a, const core::stringc& b)
{
	const u32 n = core::min_(a.size(), b.size());
	// The cast fixes the order whether plain char is signed or not: byte 0xE9 counts as -23 and so
	// comes before 'a', which is 97.
	for (u32 i = 0; i < n; ++i)
		if (a[i] != b[i])
			return static_cast<signed char>(a[i]) < static_cast<signed char>(b[i]);
	return a.size() < b.size();
}

bool textureLess(const ITexture* a, const ITexture* b)
{
	return nameLess(a->getName(), b->getName());
}
} // namespace

CTextureManager::CTextureManager(CNullDriver* driver) : Sorted(true), Driver(driver), FullPathMode(true) {}

CTextureManager::~CTextureManager()
{
	// When the driver has already emptied the list, this second pass finds nothing to drop.
	deleteAllTextures();
}

void CTextureManager::sort()
{
	// An in-place heap sort by name.
	ITexture** first = Textures.pointer();
	ITexture** last = first + Textures.size();
	// A heap sort is not stable, so entries with equal names may change places and findTexture may
	// return either one.
	std::make_heap(first, last, textureLess);
	std::sort_heap(first, last, textureLess);
	Sorted = true;
}

ITexture* CTextureManager::findTexture(const c8* name)
{
	// Building the key as a texture passes the name through the same ITexture constructor step as
	// other textures, so both sides compare in the same form.
	SDummyTexture key(name ? name : "");
	if (!Sorted)
		sort();

	s32 low = 0;
	// Signed bounds are needed: an empty list starts with high at -1, and a name before the first
	// entry also brings high down to -1, which ends the loop.
	s32 high = static_cast<s32>(Textures.size()) - 1;
	while (low <= high)
	{
		const s32 mid = low + (high - low) / 2;
		const core::stringc& candidate = Textures[mid]->getName();
		if (nameLess(key.getName(), candidate))
			high = mid - 1;
		else if (nameLess(candidate, key.getName()))
			low = mid + 1;
		else
			return Textures[mid];
	}
	return 0;
}

ITexture* CTextureManager::getTexture(const c8* name)
{
	const core::stringc given(name ? name : "");
	const core::stringc working = FullPathMode ? Driver->getFileSystem()->getAbsolutePath(given) : given;

	// The lookup uses the same working name that the load below gives the texture, so a later
	// request for that name can find it.
	if (ITexture* found = findTexture(working.c_str()))
		return found;

	io::IReadFile* file = Driver->getFileSystem()->createAndOpenFile(working.c_str());
	if (!file)
	{
		os::Printer::log("Could not open file of texture", working, ELL_WARNING);
		return 0;
	}

	ITexture* texture = loadTextureFromFile(file, working.c_str(), false);
	file->drop();

	if (!texture)
	{
		os::Printer::log("Could not load texture", working, ELL_ERROR);
		return 0;
	}
	// The list keeps the only reference.
	addTexture(texture);
	// Creation left one reference and addTexture added a second. After this drop, removing the
	// texture from the list frees it unless someone else has grabbed it.
	texture->drop();
	return texture;
}

ITexture* CTextureManager::getTexture(const core::stringc& name)
{
	return getTexture(name.c_str());
}

ITexture* CTextureManager::getTexture(io::IReadFile* file, bool flag)
{
	if (!file)
		return 0;
	if (ITexture* found = findTexture(file->getFileName()))
		return found;

	// The null name makes the loader use the file's own name, the one just searched for. The file
	// stays the caller's and is not dropped here.
	ITexture* texture = loadTextureFromFile(file, 0, flag);
	if (!texture)
	{
		os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
		return 0;
	}
	addTexture(texture);
	texture->drop();
	return texture;
}

ITexture* CTextureManager::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	if (!file)
		return 0;
	const c8* textureName = name ? name : file->getFileName();

	// The file may not stand at its beginning, and the probe below moves it on by four bytes, so
	// both ways of loading go back to this position.
	const long start = file->getPos();
	c8 magic[4];
	// A file with fewer than four bytes left fails the count check before the compare and goes to
	// the image loaders.
	const bool native = file->read(magic, sizeof(magic)) == static_cast<s32>(sizeof(magic)) &&
		std::memcmp(magic, "BTEX", sizeof(magic)) == 0;

	if (native && file->seek(start))
		return Driver->createDeviceDependentNativeTextureFromFile(file, textureName, flag);

	if (!file->seek(start))
		return 0;
	IImage* image = Driver->createImageFromFile(file);
	if (!image)
		return 0;
	ITexture* texture = Driver->createDeviceDependentTexture(image, textureName);
	image->drop();
	return texture;
}

ITexture* CTextureManager::getTextureByIndex(u32 index)
{
	if (index >= Textures.size())
		return 0;
	if (!Sorted)
		sort();
	return Textures[index];
}

u32 CTextureManager::getTextureCount() const
{
	return Textures.size();
}

void CTextureManager::renameTexture(ITexture* texture, const c8* name)
{
	if (!texture)
		return;
	texture->rename(name);
	// The new name may belong elsewhere in the list, and the binary search would miss entries if
	// the old order stayed.
	sort();
}

ITexture* CTextureManager::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
	if (!name)
		return 0;
	IImage* image = new (EMH_DEFAULT) CImage(format, size);
	ITexture* texture = addTexture(name, image);
	image->drop();
	return texture;
}

void CTextureManager::addTexture(ITexture* texture)
{
	if (!texture)
		return;
	texture->grab();
	Textures.push_back(texture);
	Sorted = false;
	sort();
}

ITexture* CTextureManager::addTexture(const c8* name, IImage* image)
{
	if (!name || !image)
		return 0;
	ITexture* texture = Driver->createDeviceDependentTexture(image, name);
	if (texture)
	{
		addTexture(texture);
		// The list's reference keeps the returned pointer alive.
		texture->drop();
	}
	return texture;
}

void CTextureManager::removeTexture(ITexture* texture)
{
	if (!texture)
		return;
	for (u32 i = 0; i < Textures.size(); ++i)
		if (Textures[i] == texture)
		{
			// The entry goes before the reference, so a texture destroyed by the drop is no longer
			// listed. Erasing keeps the others in order, so no sort is needed. A texture listed
			// twice loses one entry and one reference per call.
			Textures.erase(i);
			texture->drop();
			return;
		}
}

void CTextureManager::removeAllTextures()
{
	// Empty the list before dropping, so a texture going away never sees itself listed.
	core::array<ITexture*> listed;
	listed.swap(Textures);
	Sorted = true;
	for (u32 i = 0; i < listed.size(); ++i)
		listed[i]->drop();
}

void CTextureManager::deleteAllTextures()
{
	removeAllTextures();
}

} // end namespace video
} // end namespace irr
