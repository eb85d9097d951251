/*
 * Passes texture requests on to the root's video driver and keeps no textures of its own.
 */
#include "TextureCache.h"

#include "Root.h"

#include "IVideoDriver.h"

TextureCache::TextureCache() {}

TextureCache::~TextureCache() {}

irr::video::ITexture* TextureCache::getTexture(const char* path)
{
	Root* root = Root::msSingleton;
	if (!path || !root || !root->m_driver)
		return nullptr;
	return root->m_driver->getTexture(path);
}
