#pragma once

// What the running level asks of the services that live and die with it but are built on their
// own: the loading screen and the players' HUDs, the bonuses of the bonus file, the death screen
// and the level's end. The level owns one ILevelLife, made for it when it is constructed
// (GSLevel::SetLevelLifeMaker chooses the maker), and calls it at fixed points of its loading,
// update and drawing; the level itself never looks inside.

class CActor;
class GSLevel;

//! One record of the bonus file: a bonus class at a level point.
struct stBonus
{
	int classId = -1;
	int x = 0;
	int y = 0;
};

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
	//! The death screen while a hero's death sequence runs.
	virtual void DrawDeathScreen() = 0;

	// Bonuses of the bonus file.

	//! Prepares the bonus store for the level (loading step 2); false fails the step.
	virtual bool InitBonuses(GSLevel& level) = 0;
	//! One record of the bonus file, in file order.
	virtual void AddBonus(const stBonus& bonus) = 0;
	virtual void UpdateBonuses(float dt) = 0;
	//! Drawn with the actors, between the level background's layer groups.
	virtual void DrawBonuses() = 0;
	//! A hit-point sparkle reached a main player at (x, y): he gets an atom there.
	virtual void GiveBonusAtom(CActor* player, int x, int y) = 0;

	// Death, rebirth and the level's end.

	//! Rebirth points, rebirth timers and the death of every hero, once a running frame.
	virtual void UpdateDeathAndRebirth(GSLevel& level, float dt) = 0;
	//! While Game::m_bShowTrophyGot: the trophy screen's frame (it ends the level toward
	//! Game::m_enterNextLevelIdByTrophyScreen when dismissed). True while it holds the frame.
	virtual bool UpdateTrophyScreen(GSLevel& level) = 0;
	//! Draws the trophy screen over the level.
	virtual void DrawTrophyScreen() = 0;
	//! Once a running frame after EndLevel: the level-end sequence. True while it holds the frame
	//! (the level does nothing else); it may change the game state, after which the level is gone
	//! and nothing may touch it.
	virtual bool UpdateLevelEnd(GSLevel& level) = 0;
};
