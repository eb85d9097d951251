#pragma once

// The running level as the game's core and its actors see it. The level state (GSLevel, one floor
// up) is the only implementation: it registers itself as Game::m_Curlevel when it is entered,
// and every actor, trigger, effect and bonus reaches the level through that pointer. What lives
// here is what they really use of it: the camera, the actor list and the main players, the
// triggers, the level's managers and the few flags its actors set, and the level's queries and
// requests. The level's loading, drawing, HUDs and editing stay with GSLevel.

#include "BackgroundLevel.h"
#include "Camera.h"
#include "CameraLevel.h"

#include <irrlicht/irrArray.h>

class BonusManager;
class CActor;
class CEffectManager;
class CLinePhysics;
class CSpaceHUDObject;
class CSubmarine;
class CTrigger;
class CWormBase;
class IPhonePad;
class Lightning;

class RunningLevel : public ICameraLevel, public IBackgroundLevel
{
public:
	~RunningLevel() override = default;

	// ------------------------------------------------------------------------------------------
	// Main players.

	//! Main player i (a hero body); i must be below the count.
	CWormBase* GetMainPlayer(int i) const { return m_mainPlayers[i]; }
	virtual bool IsMainPlayer(const CActor* actor) const = 0;
	//! Takes a hero body out of the main players (with its rebirth timer); the body's destructor
	//! calls it, so a hero deleted by any path leaves no entry behind.
	virtual void ForgetMainPlayer(const CActor* actor) = 0;
	//! i in range and that main player active.
	virtual bool IsMainPlayerAlive(int i) const = 0;
	//! The active main players.
	virtual int GetMainPlayerAliveCount() const = 0;
	//! The n-th active main player in list order; main player 0 when fewer are active; null
	//! without main players.
	virtual CWormBase* GetMainPlayerAlive(int n) const = 0;
	//! True for i out of range; else the player is inactive and has no life left.
	virtual bool IsMainPlayerGameOver(int i) const = 0;
	virtual int GetMainPlayerGameOverCount() const = 0;
	//! Among the active main players the one nearest the actor (x when bit 0 of `orientation` is
	//! set, y when bit 1 is), the first of equals; main player 0 when none is active; null without
	//! main players.
	virtual CWormBase* GetNearestMainPlayer(CActor* actor, int orientation) const = 0;

	// ------------------------------------------------------------------------------------------
	// Actors.

	//! Rebuilds the active list with the active actors in list order.
	virtual const irr::core::array<CActor*>& GetActiveActorList() = 0;
	//! Nothing for null or an active actor; otherwise, when its EX_FLAGS allow it: InitActorColBox,
	//! Activate, and its body in the physics world when it has collision.
	virtual void ActivateActor(CActor* actor, bool loading) = 0;
	//! When active: InActivate, and its body leaves the physics world.
	virtual void InActivateActor(CActor* actor) = 0;
	//! The factory: creates the actor of one record by its class id (see GSLevel::LoadActor).
	virtual bool LoadActor(const short* record) = 0;
	//! The space race's object manager actor; null when the level has none.
	virtual CActor* GetSpaceObjectManager() const = 0;

	// ------------------------------------------------------------------------------------------
	// The level's course.

	//! True once the stepwise loading is over.
	virtual bool HasLoadingFinished() const = 0;
	//! What the player did, as the trace tells a level's end. Mostly the `won` flag of EndLevel
	//! says it, but that flag also decides whether the level is saved as passed and summed up:
	//! a space race lost to the raven still passes its heroes on to the duel that way, and the
	//! ending scene finishes the game without.
	enum EndOutcome
	{
		END_AS_FLAGGED,
		END_RACE_LOST,
		END_GAME_FINISHED
	};
	//! Ends the level toward level nextLevelId. endValue -1 ends it now; another value first
	//! sends the heroes flying out with it. `won`: saved as passed, then the summary.
	virtual void EndLevel(int nextLevelId, int endValue, bool won, EndOutcome outcome = END_AS_FLAGGED) = 0;
	//! Every hero is down: the death sequence starts (keepProgress: some hero still has lives).
	virtual void ResetLevel(bool keepProgress) = 0;
	//! A bungee round is won: the next round's title shows for 1.5 s.
	virtual void EndRound() = 0;
	//! Sets the shake flag the camera's shake is started from.
	virtual void ShakeScreen(bool shake) = 0;
	//! Restarts foregrounds: with all, every entry plays its "initAnimNum"; otherwise only the
	//! entries that start none at load play one.
	virtual void PlayForeground(bool all) = 0;

	// ------------------------------------------------------------------------------------------
	// What the level shows for its actors.

	//! The level's bonuses (never null while the level lives).
	BonusManager* GetBonusManager() const { return m_pBonusManager; }
	//! A hit-point sparkle reached main player `player` at (x, y): he gets an atom there.
	virtual void GiveBonusAtom(CActor* player, int x, int y) = 0;
	//! A submarine a hero rides (shown) or left (not shown): the first HUD shows or stops
	//! showing its remaining air.
	virtual void ShowSubmarineTicker(CSubmarine* vehicle, bool shown) = 0;
	//! Player i's space-race display; null outside a space race or without that player's HUD.
	virtual CSpaceHUDObject* GetSpaceHUDObject(int i) const = 0;
	//! Shows and plays text animation id + the language id once; a running text restarts.
	virtual void SetTextEffect(int id) = 0;
	virtual bool HasTextEffectEnded() const = 0;
	//! Prepares the hint for the boss with that class id and actor id (the boss trigger's call).
	virtual void StartHintDialog(int classId, int id) = 0;
	//! The ending's hero has walked off: the credits start rolling over the level.
	virtual void StartCredits() = 0;
	//! The credits have rolled to their end.
	virtual bool HaveCreditsFinished() const = 0;

	// ------------------------------------------------------------------------------------------
	// Shared with the actors, filled and owned by the level.

	Camera m_camera; // its centre is the view centre in level pixels
	irr::core::array<CActor*> m_actors;         // every actor of the level in draw order, owned
	irr::core::array<CWormBase*> m_mainPlayers; // the heroes in creation order (in m_actors)
	irr::core::array<CTrigger*> m_triggers;     // owned, in file order
	CEffectManager* m_pEffectManager = nullptr; // the level's effects, filled while loading
	BonusManager* m_pBonusManager = nullptr;    // owned
	CLinePhysics* m_pLinePhysics = nullptr;
	IPhonePad* m_pPad = nullptr;      // the on-screen pad, created and deleted by the level
	Lightning* m_pLightning = nullptr; // background type 3 only
	int m_viewportPlayer = 0;         // the player whose view the space race draws
	int m_round = 0;                  // the bungee duel's round index
	bool m_bResetRound = false;       // a bungee round restarts on the next frame
	bool m_bShowTutorial = false;     // the tutorial picture is shown and waits for a tap
	bool m_bFlyingCowShown = false;   // the cow is crossing the screen
};
