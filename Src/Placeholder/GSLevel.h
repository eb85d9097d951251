// Stands in for the level state until the level runtime exists. The level's actors (the list, the
// factory, the actors file, activation) are real and live in GSLevelActors.cpp; the rest of the
// level is the stand-in.
#pragma once

#include "BackgroundLevel.h"
#include "Camera.h"
#include "GameState.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/position2d.h>

#include <bitset>

class CActor;
class CWormBase;
class CLinePhysics;
class IPhonePad;

//! Game state 6, the running level. Nothing loads yet: the level counts as loaded at once, has
//! no pad and no tutorial picture.
class GSLevel : public GameState, public IBackgroundLevel
{
public:
	GSLevel();
	//! Deletes the level's actors.
	~GSLevel() override;

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
	void Resume() override {}

	//! True once the stepwise loading is over.
	bool HasLoadingFinished() const { return m_loadingStep < 0; }
	//! Ends the level toward nextLevel with a transition type and a save flag.
	void EndLevel(int nextLevel, int transition, bool save);
	//! Draws what lies between the level background's layer groups (actors, effects, bonuses).
	//! There are none yet: the stand-in only keeps each call as (layer, force) in
	//! m_renderLayerCalls.
	void RenderLayer(int layer, bool force) const override;
	//! The level camera's centre.
	irr::core::vector2df GetViewCentre() const override { return irr::core::vector2df(m_camera.m_x, m_camera.m_y); }
	//! Plays effect `type` of the level's effect manager at (x, y, z). There is no effect manager
	//! yet: the stand-in keeps each call in m_effectCalls.
	void PlayLevelEffect(int type, float x, float y, float z, int flags);

	// ------------------------------------------------------------------------------------------
	// Actors (GSLevelActors.cpp): the actor list, the main players, the factory and the actors
	// file, activation.

	int GetMainPlayerCount() const { return static_cast<int>(m_mainPlayers.size()); }
	//! Main player i (a hero body); i must be below the count.
	CWormBase* GetMainPlayer(int i) const { return m_mainPlayers[i]; }
	bool IsMainPlayer(const CActor* actor) const;
	//! True for i out of range; else the player is inactive and has no life left.
	bool IsMainPlayerGameOver(int i) const;
	int GetMainPlayerGameOverCount() const;

	//! Reads an actors file (null: the level's, Game::m_curLevelLayerFile) and creates its actors.
	//! The XML form is read when the base name contains ".xml", else the binary form. False for
	//! an empty name, a file that cannot be read, a malformed file or a record the factory refuses.
	bool LoadLayers(const char* file);
	//! Writes the XML form of the level's actors as baseName + "_saved.xml" in the current folder
	//! (null: the actors file's base name without extension). The file is written beside its
	//! target and then put in its place, so a failed save keeps the old file; false then.
	bool SaveActors(const char* baseName);
	//! The factory: creates the actor of one record by its class id. Ids without a class, and
	//! classes not in the game yet, create nothing and succeed. False when the actor refuses its
	//! record or resources (it is deleted).
	bool LoadActor(const short* record);
	//! The factory's work for an actor already constructed for the record: Init and LoadRes (the
	//! actor is deleted and false answered when either fails), the enemy count, the main players
	//! and the place in the actor list by depth, children first.
	bool AddCreatedActor(CActor* actor, const short* record);
	//! The sprite index of a class (MapClassSprite), no range check beyond the table.
	static int GetSpriteID(int classId);
	//! The EX_FLAGS filter: more players than the low nibble, and the game's difficulty allowed.
	bool CheckFlagCanActivateActor(unsigned short flags, bool loading) const;
	//! Bits 4 to 7 allow easy, normal, hard, original (none set: all).
	static bool CheckFlagDifficult(unsigned short flags, int difficulty);
	//! Nothing for null or an active actor; otherwise, when its EX_FLAGS allow it: InitActorColBox,
	//! Activate, and its body in the physics world when it has collision.
	void ActivateActor(CActor* actor, bool loading);
	//! When active: InActivate, and its body leaves the physics world.
	void InActivateActor(CActor* actor);
	//! Deactivates and forgets the main players, deletes every actor.
	void ReleaseAllActors();
	//! The actor at m_spaceObjectManagerIndex; null when out of range.
	CActor* GetSpaceObjectManager() const;

	int m_loadingStep;        // next loading step; below 0 once loaded
	bool m_bShowTutorial;     // the tutorial picture is shown and waits for a tap
	IPhonePad* m_pPad;        // the on-screen pad, created and deleted by the level
	CLinePhysics* m_pLinePhysics;
	irr::core::array<CActor*> m_actors;         // every actor of the level in draw order, owned
	irr::core::array<CWormBase*> m_mainPlayers; // the heroes in creation order (in m_actors)
	irr::core::array<float> m_rebirthTimers;    // per main player, ms
	int m_maxDepth;                             // highest depth so far while loading
	int m_spaceObjectManagerIndex;              // in m_actors; -1 none
	bool m_bLevelEnded;
	int m_nextLevel;
	int m_endTransition;
	bool m_bEndSave;
	Camera m_camera; // its centre is the view centre in level pixels
	mutable irr::core::array<irr::core::position2d<int> > m_renderLayerCalls;
	struct EffectCall
	{
		int type;
		float x, y, z;
		int flags;
	};
	irr::core::array<EffectCall> m_effectCalls;

private:
	//! Class ids already reported as not in the game yet (one log line per class).
	std::bitset<148> m_reportedClasses;
	CActor* CreateActorOfClass(int classId);
	CActor* NotBuiltYet(int classId, const char* className);
	void InsertByDepth(CActor* actor);
};
