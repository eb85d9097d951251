// Game state 9: the promotion catalogue takes the whole screen until it closes, then the main
// menu comes back.
#pragma once

#include "GameState.h"

class GSIGP : public GameState
{
public:
	GSIGP();

	//! Sends the install ping once per process and turns the driver to portrait.
	void Enter() override;
	//! Gives the driver its orientations back and tells the menus the catalogue just closed.
	void Exit() override;
	//! Opens the catalogue on the first update, notes its end, then goes back to the main menu.
	void Update() override;
	//! One catalogue frame while it runs.
	void Draw() const override;

	//! Stops every sound and drops the driver's textures, so the catalogue has the memory and the quiet.
	static void ReleaseResForIGP();

private:
	void SaveOrientations();

	bool m_catalogueClosed = false;
	int m_savedOrthoOrientation = 0;
	int m_savedOrientation3D = 0;
};
