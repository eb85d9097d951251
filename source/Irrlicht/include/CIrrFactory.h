#pragma once

namespace irr
{
class IOSOperator;
namespace io
{
class IFileSystem;
}
namespace gui
{
class ICursorControl;
class IGUIEnvironment;
}
namespace scene
{
class ISceneManager;
}
namespace video
{
class CNullDriver;
class CTextureManager;
class IVideoDriver;
}

//! Makes the managers a device needs. A program may store a derived factory in s_instance before
//! the device is created to supply its own managers.
class CIrrFactory
{
public:
	virtual ~CIrrFactory() {}

	//! The factory in use: s_instance when set, else the built-in one (stored in s_instance).
	static CIrrFactory* getInstance();

	//! A new file system with one reference, owned by the caller.
	virtual io::IFileSystem* createFileSystem();

	//! A new scene manager over the driver, file system, cursor control and GUI environment (each
	//! may be null), with its own mesh cache; one reference, owned by the caller.
	virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
		gui::ICursorControl* cursorControl, gui::IGUIEnvironment* guiEnvironment);

	//! A new GUI environment over the file system and driver; one reference, owned by the caller.
	virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
		IOSOperator* op);

	//! A new texture manager for the driver, owned (and deleted) by the driver.
	virtual video::CTextureManager* createTextureManager(video::CNullDriver* driver);

	static CIrrFactory* s_instance;
};

} // end namespace irr
