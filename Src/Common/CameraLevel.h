#pragma once

// What the level camera asks of the running level. The level implements ICameraLevel and hands
// itself to its camera (Camera::SetLevel); the camera reads players and the level area through it
// every update and holds nothing of them.

#include <irrlicht/rect.h>

//! One main player as the camera sees him in this frame.
struct SCameraPlayer
{
	float x = 0.0f; //!< position (the sprite's position), level pixels
	float y = 0.0f;
	bool faceRight = true;
	float speedX = 0.0f;   //!< horizontal speed, px/s
	bool alive = true;     //!< in range and active
	bool gameOver = false; //!< inactive with no life left

	// The bungee duel's hero; other heroes leave these as they are.
	int bungeePhase = -1;           //!< -1: none
	float bungeeCameraOffset = 0.0f; //!< added to y while a phase runs
	bool bungeeFocusState = false;  //!< the hero is in the state the camera centres on (his state 9)
	bool bungeeFocusFlag = false;   //!< the hero's flag that asks for the same
	int bungeeFocusCount = 0;       //!< either one counts only while this is above 0
};

class ICameraLevel
{
public:
	virtual ~ICameraLevel() {}

	//! Number of main players.
	virtual int GetMainPlayerCount() const = 0;
	//! Main player i, 0 <= i < GetMainPlayerCount().
	virtual SCameraPlayer GetMainPlayerInfo(int i) const = 0;
	//! The level area in level pixels (left, top, right, bottom), inside which the view stays.
	virtual irr::core::rect<float> GetLevelArea() const = 0;
};
