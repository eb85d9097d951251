// Stands in for the quad-batch scene node until the 2D presentation and the scene manager exist.
#pragma once

#include "IReferenceCounted.h"

#include <irrlicht/irrString.h>
#include <irrlicht/vector3d.h>

//! The text-layer node the application draws its quads into. Reference counted like the real
//! node; it keeps its name, position and cache mode, and has no quads to batch yet.
class BCTextSceneNode : public virtual irr::IReferenceCounted
{
public:
	enum CACHE_MODE
	{
		CACHE_MODE_NONE = 0,
		CACHE_MODE_IMMEDIATE = 1
	};

	BCTextSceneNode() : m_cacheMode(CACHE_MODE_NONE) {}

	void setName(const char* name) { m_name = name; }
	const char* getName() const { return m_name.c_str(); }
	void setPosition(const irr::core::vector3df& position) { m_position = position; }
	const irr::core::vector3df& getPosition() const { return m_position; }

	void ChangeCacheMode(CACHE_MODE mode) { m_cacheMode = mode; }
	CACHE_MODE GetCacheMode() const { return m_cacheMode; }

	//! Empties the quads queued during the frame (none can be queued yet).
	void ClearMeshBuffers() {}

private:
	irr::core::stringc m_name;
	irr::core::vector3df m_position;
	CACHE_MODE m_cacheMode;
};
