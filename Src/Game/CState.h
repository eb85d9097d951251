#pragma once

// The state protocol every actor runs on. A state is a stateless object shared by all actors of
// a class: it is handed the machine it runs on, reaches the owning actor through it and keeps
// nothing of its own per actor. Each actor state carries an ordered list of transition checks;
// once a frame the machine asks the current state's checks in order and the first that names a
// state wins.

#include "Typeable.h"

#include <vector>

class b2Fixture;
struct ContactPoint;
class CStateMachine;
class CActor;

//! The state interface; the base does nothing and names no state.
class CState
{
public:
	virtual ~CState() {}
	virtual void Enter(CStateMachine* machine) {}
	virtual void Exit(CStateMachine* machine) {}
	//! The state to change to, or null to stay.
	virtual CState* GeneralCheck(CStateMachine* machine) { return nullptr; }
	virtual void Update(CStateMachine* machine) {}
	virtual bool Init() { return true; }
	virtual bool Release() { return true; }
};

//! A transition check: looks at the actor behind the machine and answers the shared instance of
//! the state to enter, or null when its condition does not hold.
typedef CState* (*TransitionCheck)(CStateMachine* machine);

//! The base of every actor state: an ordered list of transition checks, filled once by the state
//! class's constructor (by convention through its Init) and never changed afterwards.
class CActorState : public CState
{
public:
	//! Runs the checks in list order and answers the first state one names; null when none does.
	CState* GeneralCheck(CStateMachine* machine) override;
	//! The standard motion: moves the owning actor by one frame step of the game clock, and hands
	//! its velocity to its physics body when it has one.
	void Update(CStateMachine* machine) override;
	bool Init() override { return true; }
	bool Release() override { return true; }

	//! An empty hook.
	virtual void PostUpdate(CStateMachine* machine) {}
	//! A contact the actor forwards to its current state (shape: the other shape); true when the
	//! state handled it. The base ignores it.
	virtual bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) { return false; }
	//! True keeps the actor where it is when the level drags it elsewhere; the base lets it be
	//! moved (the hero's states answer for him, see CWormBase::Drag).
	virtual bool DragCallBack(CActor* hero, float x, float y) { return false; }

	//! The actor a machine belongs to (every actor is its own machine).
	static CActor* GetActor(CStateMachine* machine);

	int m_stateId = 0;                  //!< set by the hero's states in their Init; 0 for others
	std::vector<TransitionCheck> m_checks; //!< in priority order

protected:
	void AddCheck(TransitionCheck check) { m_checks.push_back(check); }
};

//! Runs one state at a time. A machine without a current state does nothing. Copies share the
//! state instances, which is safe because states keep no per-actor data.
class CStateMachine : public virtual Typeable
{
public:
	typedef CState* (*GlobalCheck)(CState* current);

	virtual ~CStateMachine() {}
	virtual bool Init() = 0;
	virtual bool Release() = 0;
	//! One frame: the global check when set, else the current state's checks (at most one change
	//! a frame), then the current state's Update, in the frame of its Enter after a change.
	virtual void Update();

	//! Exits the current state (the next state readable meanwhile), records it as the previous
	//! one and enters `state` (the previous state readable meanwhile). Null leaves no state; the
	//! current state again exits and re-enters it.
	void ChangeState(CState* state);

	CState* GetCurrentState() const { return m_pCurrentState; }
	CState* GetPreviousState() const { return m_pPreviousState; }
	CState* GetNextState() const { return m_pNextState; }

	CState* m_pPreviousState = nullptr;
	CState* m_pCurrentState = nullptr;
	CState* m_pNextState = nullptr; //!< non-null only during a change
	GlobalCheck m_pGlobalCheck = nullptr;

	//! Told of every state a machine enters, as it becomes the current one (before its Enter);
	//! `machine` is the actor's own machine, also for a state entered on a nested machine. It
	//! only watches: it changes nothing of the machine or the state.
	typedef void (*EnteredListener)(CStateMachine* machine, CState* state);
	//! One listener for the whole program (the shell's --states record); null, the default, tells
	//! no one.
	static void SetEnteredListener(EnteredListener listener) { s_enteredListener = listener; }
	//! Tells the listener, if there is one, that `machine` enters `state`.
	static void TellEntered(CStateMachine* machine, CState* state)
	{
		if (s_enteredListener && state)
			s_enteredListener(machine, state);
	}

private:
	static EnteredListener s_enteredListener;
};

//! One shared instance per state class, made on first use and kept until the program ends. Every
//! state class C derives from CActorState (or a class derived from it) and NoParamSingleton<C>,
//! in either order; states are always handled as CState*.
template <class T>
class NoParamSingleton
{
public:
	virtual ~NoParamSingleton() {}
	static T* GetSingletonPtr()
	{
		static T instance;
		return &instance;
	}
};

//! The shared do-nothing state of actors without behaviour of their own (props): no checks, the
//! standard motion.
class CActorInitState : public CActorState, public NoParamSingleton<CActorInitState>
{
};
