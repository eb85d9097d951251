// Stands in for the sprite manager until the 2D presentation exists.
#pragma once

#include "Singleton.h"

//! The registry of loaded sprites; no sprite can be loaded yet, so it is always empty.
class ASpriteManager : public Singleton<ASpriteManager>
{
public:
	virtual ~ASpriteManager() {}

	//! Forgets every loaded sprite.
	void RemoveAllASprites() {}
};
