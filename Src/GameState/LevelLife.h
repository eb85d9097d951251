#pragma once

// What the running level asks of the services that live and die with it but are built on their
// own: the loading screen, the players' HUDs and the death screen. The level owns one ILevelLife,
// made for it when it is constructed (GSLevel::SetLevelLifeMaker chooses the maker), and calls it
// at fixed points of its loading, update and drawing; the level itself never looks inside.
// Bonuses, death, rebirth and the level's end are the level's own (BonusManager, GSLevelLife.cpp).

#include "BonusManager.h"

class GSLevel;

class ILevelLife
{
public:
	virtual ~ILevelLife() {}

	// The loading screen, from Enter() until the level starts.

	//! Prepares the loading screen; false stops the level with the resource error.
	virtual bool InitLoading() = 0;
	//! Once a loading frame, before its step.
	virtual void UpdateLoading() = 0;
	//! Draws the loading screen at a progress of 0 to 1.
	virtual void DrawLoading(float progress) = 0;
	//! The loading screen has drawn its last picture: the level may leave it.
	virtual bool IsLoadingOver() const = 0;
	//! The level starts: the loading screen goes.
	virtual void ReleaseLoading() = 0;

	// HUDs: one per player of the level.

	//! Makes `count` HUDs (Enter()); HUD i shows main player i.
	virtual void CreateHuds(int count) = 0;
	//! Loads every HUD's resources (loading step 8); false fails the step.
	virtual bool LoadHuds() = 0;
	virtual void UpdateHuds(float dt) = 0;
	//! Every HUD, inside an interface pass the level opened.
	virtual void DrawHuds() = 0;

	// The death screen, while the level's death sequence runs.

	//! One frame of the death screen (dt in ms); true once it is over and the level may restart.
	virtual bool UpdateDeathScreen(float dt) = 0;
	//! Draws the death screen.
	virtual void DrawDeathScreen() = 0;
};
