// Stands in for the level physics until the level runtime exists.
#pragma once

#include "Singleton.h"

//! The level's physics world; there is no world yet.
class Physics : public Singleton<Physics>
{
public:
	virtual ~Physics() {}
};
