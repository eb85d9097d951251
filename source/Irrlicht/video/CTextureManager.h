#pragma once

#include <irrlicht/dimension2d.h>
#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>

#include "ITexture.h"
#include "SColor.h"

namespace irr
{
namespace io
{
class IReadFile;
}
namespace video
{
class CNullDriver;
class IImage;

//! The search key of the texture manager: a texture that is only a name (lower-cased like
//! every texture name) and the size 0 x 0. lock gives null, the colour format and pitch 0.
class SDummyTexture : public ITexture
{
public:
	explicit SDummyTexture(const c8* name) : ITexture(name), Size(0, 0) {}

	void* lock(bool readOnly = false) override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
	ECOLOR_FORMAT getColorFormat() const override { return ECF_A1R5G5B5; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

private:
	core::dimension2d<s32> Size;
};

//! Keeps every texture of a driver in one list sorted by name and is the one place where a
//! texture is looked up, loaded and registered. A file that begins with "BTEX" becomes a native
//! texture of the driver; any other file is decoded by the driver's image loaders. The driver
//! makes it through the engine factory and forwards its texture operations here.
class CTextureManager
{
public:
	//! An empty list for the driver (not grabbed), full-path mode on.
	explicit CTextureManager(CNullDriver* driver);

	//! Makes a texture from an open file without registering it; the caller owns the reference.
	//! name (or the file's name when null) names the texture. Null when nothing could be made.
	virtual ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
	//! The listed texture of a file name, else loaded from the file system and listed; null (and
	//! a log line) when the file cannot be opened or loaded. In full-path mode the name is made
	//! absolute first.
	virtual ITexture* getTexture(const c8* name);
	virtual ITexture* getTexture(const core::stringc& name);
	//! The listed texture of the file's name, else loaded from the open file and listed.
	virtual ITexture* getTexture(io::IReadFile* file, bool flag);
	//! Entry i of the sorted list; null when out of range.
	virtual ITexture* getTextureByIndex(u32 index);
	virtual u32 getTextureCount() const;
	//! Gives a texture exactly this name (no lower-casing; null is the empty name) and sorts again.
	virtual void renameTexture(ITexture* texture, const c8* name);
	//! A new texture over a new empty image of the size and format, listed; null on failure.
	virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format);
	//! Drops every texture still listed (declared after the operations above so that their
	//! table slots come first).
	virtual ~CTextureManager();

	//! The listed texture of a name (lower-cased first; null is the empty name); loads nothing.
	ITexture* findTexture(const c8* name);
	//! Lists a texture (grabbed) and sorts the list; null is ignored. Listing a texture twice
	//! gives two entries.
	void addTexture(ITexture* texture);
	//! A new texture from an image, listed; null for a null name or image or when none is made.
	ITexture* addTexture(const c8* name, IImage* image);
	//! Drops a texture and removes its entry; null is ignored.
	void removeTexture(ITexture* texture);
	//! Drops every texture and empties the list.
	void removeAllTextures();
	//! The same; the driver calls it when it is destroyed.
	void deleteAllTextures();

	//! Whether getTexture makes names absolute through the file system first.
	void setFullPathMode(bool fullPath) { FullPathMode = fullPath; }
	bool getFullPathMode() const { return FullPathMode; }
	//! Whether the list is in name order (cleared by appending, set by sorting).
	bool isSorted() const { return Sorted; }

private:
	void sort();

	core::array<ITexture*> Textures;
	bool Sorted;
	CNullDriver* Driver;
	bool FullPathMode;
};

} // end namespace video
} // end namespace irr
