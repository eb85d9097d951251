// Stands in for the actor base until the level runtime exists.
#pragma once

//! The base of every actor: only the position, the hit points and the flags the save bookkeeping
//! touches.
class CActor
{
public:
	virtual ~CActor() {}

	//! Places the actor.
	virtual void SetPosition(float x, float y, float z)
	{
		m_posX = x;
		m_posY = y;
		m_posZ = z;
	}
	//! The actor's hit points.
	virtual int GetHP() { return m_HP; }

	float m_posX = 0.0f;
	float m_posY = 0.0f;
	float m_posZ = 0.0f;
	int m_HP = 0;
	bool m_bActive = false;   // updated, drawn, in the physics world
	bool m_bDisabled = false; // never activated again (a dead hero, for example)
};
