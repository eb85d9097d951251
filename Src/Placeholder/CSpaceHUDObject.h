// Stands in for the space race's HUD object until the special stages exist.
#pragma once

#include "AnimObject2D.h"

//! The space race's displays. The stand-in binds the race's HUD sprite and plays its first
//! animation in the top left corner; the race's own displays come with the special stages.
class CSpaceHUDObject
{
public:
	//! Binds the sprite; false when it cannot be loaded.
	bool Load(const char* file) { return m_sprite.Load(file, true); }
	void Init()
	{
		m_sprite.SetAnimation(0, -1, true);
		m_sprite.SetPosition(0.0f, 0.0f);
		m_sprite.m_update = true;
	}
	void Update(float dt) { m_sprite.Update(dt); }
	void Draw() { m_sprite.Draw(); }
	void Release() { m_sprite.m_update = false; }

	AnimObject2D m_sprite;
};
