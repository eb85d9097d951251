// Stands in for the menu-page stack until the front end exists.
#pragma once

// The scroll values the top menu page reads and clears (scrollScreen_x, scrollScreen_y) are the
// touch pad's.
#include "TouchPad.h"

#include <irrlicht/irrArray.h>

class CMenuStateMachine;

//! A menu page. The base does nothing; pages are owned by the machine that stacks them.
class CMenuState
{
public:
	virtual const char* GetClassName() { return "CMenuState"; }
	virtual ~CMenuState() {}
	virtual void DoAction(int id, int flags) {}
	//! resumed is false after a push, true when a pop uncovers the page.
	virtual void Enter(bool resumed) {}
	virtual void Exit() {}
	virtual void Update() {}
	virtual void Draw(const CMenuStateMachine* machine) const {}
};

//! The stack of menu pages of a menu state. Pops are only requested during a frame (PopState)
//! and carried out once per frame by PopMenuState, so a page can ask for its own removal and
//! still finish the call it is in.
class CMenuStateMachine
{
public:
	CMenuStateMachine();
	//! Frees the list, not the pages: the owning state clears them with ClearAllState.
	virtual ~CMenuStateMachine();

	//! Stacks the page and enters it.
	virtual void PushState(CMenuState* page);
	//! Requests one pop.
	virtual void PopState();
	//! Exits and deletes every page, top first; no page is entered.
	virtual void ClearAllState();
	//! Carries out the requested pops: each exits and deletes the top page and enters the page it
	//! uncovers (resumed).
	virtual void PopMenuState();

	CMenuState* GetCurrentState() const { return m_pCurState; }

	irr::core::array<CMenuState*> m_menuStateStack;
	CMenuState* m_pCurState;
	CMenuState* m_pPrevState;
	int m_nPendingPops;
};
