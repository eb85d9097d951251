#pragma once

#include "Singleton.h"

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

//! The process-wide entry through which sprites and level backgrounds get their textures: the
//! video driver's texture of a path, loaded on first use. Created by the first
//! GetSingletonPtr() (the application's start-up makes it first).
class TextureCache : public Singleton<TextureCache>
{
public:
	TextureCache();
	virtual ~TextureCache();

	//! Root's video driver's texture for path; null without a driver or path, or when the
	//! picture cannot be loaded. The driver keeps the texture; callers grab it to hold it.
	irr::video::ITexture* getTexture(const char* path);
};
