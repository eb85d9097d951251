// Stands in for the level state until the level runtime exists.
#pragma once

#include "BackgroundLevel.h"
#include "Camera.h"
#include "GameState.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/position2d.h>

class CActor;
class CWormBase;
class CLinePhysics;
class IPhonePad;

//! Game state 6, the running level. Nothing loads yet: the level counts as loaded at once, has
//! no players, no pad and no tutorial picture.
class GSLevel : public GameState, public IBackgroundLevel
{
public:
	GSLevel();

	void Enter() override {}
	void Exit() override {}
	void Update() override {}
	void Draw() const override {}
	void Resume() override {}

	//! True once the stepwise loading is over.
	bool HasLoadingFinished() const { return m_loadingStep < 0; }
	int GetMainPlayerCount() const { return static_cast<int>(m_mainPlayers.size()); }
	//! Main player i (a hero body); i must be below the count.
	CWormBase* GetMainPlayer(int i) const { return m_mainPlayers[i]; }
	//! Deactivates the actor: there is no active set or physics yet, so only its active flag
	//! clears.
	void InActivateActor(CActor* actor);
	//! Ends the level toward nextLevel with a transition type and a save flag.
	void EndLevel(int nextLevel, int transition, bool save);
	//! Draws what lies between the level background's layer groups (actors, effects, bonuses).
	//! There are none yet: the stand-in only keeps each call as (layer, force) in
	//! m_renderLayerCalls.
	void RenderLayer(int layer, bool force) const override;
	//! The level camera's centre.
	irr::core::vector2df GetViewCentre() const override { return irr::core::vector2df(m_camera.m_x, m_camera.m_y); }

	int m_loadingStep;        // next loading step; below 0 once loaded
	bool m_bShowTutorial;     // the tutorial picture is shown and waits for a tap
	IPhonePad* m_pPad;        // the on-screen pad, created and deleted by the level
	CLinePhysics* m_pLinePhysics;
	irr::core::array<CWormBase*> m_mainPlayers; // not owned
	bool m_bLevelEnded;
	int m_nextLevel;
	int m_endTransition;
	bool m_bEndSave;
	Camera m_camera; // its centre is the view centre in level pixels
	mutable irr::core::array<irr::core::position2d<int> > m_renderLayerCalls;
};
