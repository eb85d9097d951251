/*
 * Makes the engine objects that the device and driver are built from, behind one replaceable
 * factory. getInstance() returns whatever s_instance holds and installs the built-in factory when
 * it is null. The created objects belong to the caller, as the device shows by dropping its own.
 */
#include "CIrrFactory.h"

#include "CFileSystem.h"
#include "IGUIEnvironment.h"
#include "CSceneManager.h"
#include "CTextureManager.h"
#include "irrAlloc.h"

namespace irr
{

CIrrFactory* CIrrFactory::s_instance = 0;

CIrrFactory* CIrrFactory::getInstance()
{
	if (!s_instance)
	{
		// Built on first use and owned by the function, so s_instance must not be deleted.
		static CIrrFactory builtIn;
		s_instance = &builtIn;
	}
	return s_instance;
}

io::IFileSystem* CIrrFactory::createFileSystem()
{
	return new (EMH_DEFAULT) io::CFileSystem();
}

scene::ISceneManager* CIrrFactory::createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
	gui::ICursorControl* cursorControl, gui::IGUIEnvironment* guiEnvironment)
{
	return new (EMH_DEFAULT) scene::CSceneManager(driver, fs, cursorControl, 0, guiEnvironment);
}

gui::IGUIEnvironment* CIrrFactory::createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
	IOSOperator* op)
{
	return gui::createGUIEnvironment(fs, driver, op);
}

video::CTextureManager* CIrrFactory::createTextureManager(video::CNullDriver* driver)
{
	return new (EMH_DEFAULT) video::CTextureManager(driver);
}

} // end namespace irr
