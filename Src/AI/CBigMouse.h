#pragma once

// The rideable rat of the underwater world. It sits at home until a level trigger releases it,
// then runs to its pick-up point and waits there. A hero who drops onto its back rides it: the
// rat runs on by itself and the player can only make it bite. A bite kills a squirrel in its
// way; running into a balloon, or into a squirrel without biting, throws the rider off. At the
// end of its run it drops the rider, turns about and runs away.

#include "ActorStateDecl.h"
#include "MechFamily.h"
#include "HeroPartner.h"

class CBigMouse : public CQueuedActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x80000200u,
		CLASS_ID_BIG_MOUSE = 37,
		CLASS_ID_BALLOON = 32,
		CLASS_ID_SQUIRREL = 36,
		MSG_INVITE = 1024,   //!< to a hero, and his reply
		MSG_LEAVE = 2048,    //!< to the rider
		MSG_KILL = 8192,     //!< to a squirrel it bit
		MSG_RAN_INTO = 0x4000, //!< to a balloon or squirrel it ran into with its rider
		ANIM_RUN = 0,
		ANIM_STAND = 1,
		ANIM_BITE = 2,
		ANIM_RIDDEN = 3,
		PAD_NORMAL = 0,
		PAD_RIDE = 4,
		DEFAULT_RIGHT_END = 500,
		DEFAULT_LEFT_END = 4500
	};
	enum Phase
	{
		PHASE_HOME = 0,
		PHASE_TO_PICK_UP = 1,
		PHASE_WAITING = 2,
		PHASE_RIDDEN = 3,
		PHASE_RIDER_LOST = 4,
		PHASE_LEAVING = 5
	};

	// Tuning ("big_mouse").
	static int BIGMOUSE_MOVE_SPEED, BIGMOUSE_LEAVING_SPEED;
	static float BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME;

	CBigMouse();

	//! Stands on level ground; actors' shapes are ignored.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void ActivateByTrigger() override;
	//! Also woken early by a hero standing below and left of home.
	bool CheckActivate(float camX, float camY) override;
	//! Never leaves play while waiting or running to the pick-up point.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;

	//! No rider, none held and no hero's reply queued.
	bool IsAvaliable() const override;
	//! The hero falls onto the rat's back from more than 30 px above.
	bool IsHeroCanRide(CActor* hero);
	bool IsCollisionWithActor(CActor* actor);
	//! A main player in the window below and left of home that wakes the rat early.
	bool CheckActivateMouse();
	//! The pick-up point and the end of the ride, both left of home.
	bool MoveToRightRange();
	bool MoveToLeftRange();
	//! The rider was thrown off: run on to the end of the ride.
	void ChangeToCollideState();
	//! Turn about and run away.
	void ChangeToLeavingState();
	//! The running speed in the direction the rat faces.
	float RunSpeed() const;
	//! The rider gets the leave message and the pad its normal layout.
	void DropRider();

	int m_nPhase;
	bool m_bOnGround;
	bool m_bHasRider;
	bool m_bTriggered;
	irr::u32 m_uTriggerTime;
	float m_fHomeX, m_fHomeY;
	irr::s16 m_nLeftEnd, m_nRightEnd;
};

class CBigMouseStateInit : public CActorState, public NoParamSingleton<CBigMouseStateInit>
{
public:
	CBigMouseStateInit();
	void Enter(CStateMachine* machine) override;
};
MW_DECLARE_ACTOR_STATE(CBigMouseStateWait)
MW_DECLARE_ACTOR_STATE(CBigMouseStateMove)
