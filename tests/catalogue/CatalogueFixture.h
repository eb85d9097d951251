#pragma once

// Catalogue tests' folders: an application folder and a documents folder of their own, set as
// the catalogue's, and the pictures and files the fixtures put in them; the catalogue's host as
// the game installs it.

#include "CatalogueFiles.h"
#include "CatalogueHost.h"
#include "CatalogueWriter.h"
#include "ServiceHooks.h"
#include "TestSupport.h"

#include <string>

struct CatalogueFolderFixture
{
	mwtest::TempDir bundle;
	mwtest::TempDir documents;

	//! The folders, and the game's answers to the catalogue (the device, the link opener, the
	//! clock) as the application installs them.
	CatalogueFolderFixture()
	{
		igp::SetCatalogueFolders({bundle.path(), documents.path()});
		InstallCatalogueHost();
	}
	~CatalogueFolderFixture() { igp::SetHost(igp::Host()); }
	void PutBundle(const std::string& name, const std::string& bytes) { mwtest::WriteFile(bundle.file(name), bytes); }
	void PutDocument(const std::string& name, const std::string& bytes)
	{
		mwtest::WriteFile(documents.file(name), bytes);
	}
	std::string Document(const std::string& name) const { return mwtest::ReadFile(documents.file(name)); }
	bool HasDocument(const std::string& name) const { return mwtest::FileExists(documents.file(name)); }
};

//! The bundle's interface pictures of "window" (PNG bytes); empty when it cannot be read.
inline std::vector<std::string> BundleWindowImages()
{
	std::string window, pair[2];
	std::vector<std::string> images;
	if (!igp::ReadWholeFile(mwtest::BundleDir() + "data/catalogue/window", igp::MaxPackSize, window) ||
		!igp::ParseWindow(window, 6, 0, images, pair))
		images.clear();
	return images;
}

//! A configuration game with the slot priorities given.
inline bundle::CatalogueGameDef ConfigGame(const std::string& code, int p0, int p1, int p2, int p3)
{
	bundle::CatalogueGameDef game;
	game.code = code;
	game.priority[0] = p0;
	game.priority[1] = p1;
	game.priority[2] = p2;
	game.priority[3] = p3;
	return game;
}

//! A game record with small pictures and the name given.
inline std::string RecordNamed(const std::string& name)
{
	std::string shots[3] = {bundle::CataloguePicture(8, 12, 0xFF00FF00), bundle::CataloguePicture(12, 8, 0xFF0000FF),
		bundle::CataloguePicture(8, 8, 0xFFFF0000)};
	return bundle::CatalogueGameRecord(bundle::CataloguePicture(16, 24, 0xFFFFFFFF),
		bundle::CataloguePicture(8, 8, 0xFF808080), name, "second", name + " description", shots);
}
