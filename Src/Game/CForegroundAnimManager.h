#pragma once

// The level's foreground animations, one entry per foreground of the level's script, in load
// order (an entry's index is its index in Game::m_foregroundProperties).

#include "CForegroundAnim.h"

#include <irrlicht/irrArray.h>

class CForegroundAnimManager
{
public:
	//! The foreground kinds; the numbers are the script's "ground_type".
	enum FOREGROUND_TYPE
	{
		FOREGROUND_CLOUD = 0,
		FOREGROUND_LAVA = 1,
		FOREGROUND_LAB_FRAME = 2,
		FOREGROUND_LAB_BALL = 3,
		FOREGROUND_STATIC = 4,
		FOREGROUND_FLOAT_CLOUD = 5
	};

	//! Foregrounds place themselves around this camera (the level's).
	explicit CForegroundAnimManager(const Camera* camera) : m_camera(camera) {}
	~CForegroundAnimManager();
	CForegroundAnimManager(const CForegroundAnimManager&) = delete;
	CForegroundAnimManager& operator=(const CForegroundAnimManager&) = delete;

	//! Creates a foreground of the kind, loads its sprite and keeps it; its index, or -1 (nothing
	//! kept) for an unknown kind or a sprite that does not load.
	int Load(int type, const char* file, FOREGROUND_LAYER layer);
	//! The kind's object, or null for an unknown type.
	CForegroundAnim* CreateForeground(int type) const;
	//! Entry index; an index not below the count is a fatal assertion.
	CForegroundAnim* GetForegroundAnim(int index) const;
	int GetForegroundCount() const { return static_cast<int>(m_arrayForegrounds.size()); }
	void Update();
	//! Draws the entries of one layer, in order.
	void Draw(FOREGROUND_LAYER layer);
	//! Deletes every entry.
	void UnLoad();

private:
	const Camera* m_camera;
	irr::core::array<CForegroundAnim*> m_arrayForegrounds;
};
