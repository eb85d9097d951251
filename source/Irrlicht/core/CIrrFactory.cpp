#include "CIrrFactory.h"

#include "CFileSystem.h"
#include "CTextureManager.h"
#include "irrAlloc.h"

namespace irr
{

CIrrFactory* CIrrFactory::s_instance = 0;

CIrrFactory* CIrrFactory::getInstance()
{
	if (!s_instance)
	{
		static CIrrFactory builtIn;
		s_instance = &builtIn;
	}
	return s_instance;
}

io::IFileSystem* CIrrFactory::createFileSystem()
{
	return new (EMH_DEFAULT) io::CFileSystem();
}

video::CTextureManager* CIrrFactory::createTextureManager(video::CNullDriver* driver)
{
	return new (EMH_DEFAULT) video::CTextureManager(driver);
}

} // end namespace irr
