// Stands in for the texture cache until the 2D presentation exists.
#pragma once

#include "Singleton.h"

//! The process-wide entry through which sprites and backgrounds get textures. Without a video
//! driver there is nothing to fetch; the singleton only lives and dies in its place.
class TextureCache : public Singleton<TextureCache>
{
public:
	virtual ~TextureCache() {}
};
