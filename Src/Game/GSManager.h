#pragma once

#include "Singleton.h"

#include <irrlicht/irrArray.h>

class GameState;
class StateParamPool;

//! Owns the game states: creates a state from its id, keeps a stack of live states whose last
//! element is the current one, forwards the frame's update and draw to it, and replaces, covers
//! or uncovers states on request. The states live one floor up: they register the maker of each
//! id (RegisterGameStates in Src/GameState, which the application runs when it is made).
class GSManager : public Singleton<GSManager>
{
public:
	enum GameStateName
	{
		GS_LOGO = 0,
		GS_LEGAL = 1,
		GS_SPLASH = 2,
		GS_MAIN_MENU = 3,
		GS_IGM_MENU = 4,   // the in-game menu, pushed over a level
		GS_LEVEL = 6,
		GS_CONTINUE = 7,
		GS_SUMMARY = 8,
		GS_IGP = 9,        // the catalogue
		GS_TSLIVE = 10,    // the online community
		GS_LAST = GS_TSLIVE
	};

	//! Makes the state for an id; see SetStateCreator.
	typedef GameState* (*StateCreator)(GameStateName id);
	//! Makes a new state of the class registered for one id.
	typedef GameState* (*StateMaker)();

	GSManager();
	//! Exits and deletes every state, top first.
	virtual ~GSManager();

	//! A new state of the class registered for the id; an id without a maker is a programming
	//! error.
	GameState* CreateGameState(GameStateName id);
	//! Registers the maker of an id's state class (a later one replaces it; null removes it).
	static void RegisterState(GameStateName id, StateMaker maker);

	//! Replaces the current state: it gets Exit() and leaves the stack; with deleteOld it is
	//! deleted at once (or, when the change comes from inside a state's Enter or Update, at the
	//! end of the frame, so no state is deleted while its own code runs), otherwise it is kept
	//! alive until the next change. Then the new state is
	//! created, stacked and entered. The parameter pool is not used. A change while a pushed state
	//! covers another is a programming error: pop first.
	void ChangeGameState(GameStateName id, StateParamPool* params = nullptr, bool deleteOld = true);

	//! False for the online community while no client is there: the menus show its button
	//! unavailable instead of entering a screen with no way back.
	static bool IsStateAvailable(GameStateName id);

	//! Covers the current state (it gets no Exit()) with a new, entered one.
	void PushGameState(GameStateName id);

	//! Exits and deletes the state on top (deletion deferred as for a change); the one below
	//! becomes current and gets Resume().
	void PopGameState();

	//! One frame: the current state's Update() (skipped while the music player is maximised),
	//! then the menu page pops requested during it, then the deletion of the states that left
	//! during the frame.
	void Update();
	//! The current state's Draw().
	void Draw() const;

	GameState* GetCurrentState() const { return m_pCurrentState; }
	GameState* GetKeptState() const { return m_pKeptState; }
	//! States that have left (exited) and wait for the end of the frame to be deleted.
	irr::u32 GetRetiredStateCount() const { return m_retiredStates.size(); }
	irr::u32 GetStateCount() const { return m_stateStack.size(); }

	//! The tests' hook: while set, CreateGameState asks this function first and uses the state it
	//! answers; a null answer falls back to the game's own state classes. Null removes the hook.
	static void SetStateCreator(StateCreator creator);

	GameState* m_pCurrentState;
	GameState* m_pKeptState;  // replaced by the last change and not deleted, or covered by the last push
	irr::core::array<GameState*> m_stateStack;

private:
	void DeleteKeptStateOffStack();
	//! Deletes the state now, or at the end of the frame while a state's Enter or Update runs.
	void DiscardState(GameState* state);
	void DeleteRetiredStates();
	void EnterState(GameState* state);

	int m_nStateCalls;                        // Enter or Update calls of states under way
	irr::core::array<GameState*> m_retiredStates; // exited, deleted at the end of the frame
	bool m_bHeldByMusicList;                  // the music player's list covered the screen last frame

	static StateCreator s_stateCreator;
	static StateMaker s_makers[GS_LAST + 1];
};
