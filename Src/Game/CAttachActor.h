#pragma once

// Attach actors: light actors that another actor owns and launches (bombs, eggs, bottles,
// fireballs, balls on belts, boss parts). They are not in the level's actors file nor in its actor
// list: they come from one process-wide pool that keeps ready instances, so throwing something
// costs no allocation during play. An attach actor hurts a hero it touches (TryToAttack, asked by
// its owner's states) and reacts to ground it falls on in one of nine ways its owner chooses.

#include "CActor.h"
#include "Singleton.h"

#include <vector>

//! How an attach actor answers solid ground (m_groundKind).
enum ATTACH_GROUND_KIND
{
	ATTACH_GROUND_BOUNCE_ONCE = 1,  //!< bounces straight up once, then falls through everything
	ATTACH_GROUND_STOP = 2,         //!< stops falling on a floor (and on steep ground sideways too)
	ATTACH_GROUND_BOUNCE_KEEP_X = 3,
	ATTACH_GROUND_REFLECT = 4,
	ATTACH_GROUND_BREAK = 5,        //!< stops on a floor and plays animation 2
	ATTACH_GROUND_BOUNCE_BONK = 6,  //!< as 1, with a sound
	ATTACH_GROUND_BALL = 7,
	ATTACH_GROUND_ROLL = 8,
	ATTACH_GROUND_SLIDE = 9
};

class CAttachActor : public CActor
{
public:
	explicit CAttachActor(CActor* owner = nullptr, float restitution = 0.5f);
	CAttachActor(const CAttachActor& other) = default;
	CAttachActor& operator=(const CAttachActor& other) = default;

	//! The current state first; contacts with other actors are ignored; solid ground gets the
	//! response of m_groundKind, and the actor is moved out of it.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	//! A hero's kind-0x8000 message binds the attach actor to the message's object.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	using CActor::Init;
	//! The sprite animates; the tag is MZ_TAG_ATTACH_ACTOR.
	bool Init() override;
	//! Frees nothing (the destructor does).
	bool Release() override { return true; }

	//! A copy from the pool with its own shape definition.
	CAttachActor* Clone();
	//! Back to a pooled instance's start: not in use, still, moving, bounce 0.5, ground kind 1.
	void ResetActorState();
	//! Main player 0 of the running level; null when there is none.
	CActor* GetHero();
	bool IsCollisionWithHero(CActor* hero);
	//! Hurts every main player it overlaps (unless the sprite is upside down) with the gun's
	//! damage on that player, attack kind 1.
	void TryToAttack();

	CActor* m_pOwner;
	bool m_bMoving;
	float m_restitution;
	int m_groundKind;
	bool m_bHitFromAbove;
	bool m_bInUse;
	//! A clock its owner's state keeps (ms): an egg's flight, a bomb's fuse; 0 after a reset.
	irr::u32 m_stateTimer = 0;
};

//! The pool of attach actors, made with 20 instances; it grows when all are taken.
class CAttachActorManager : public Singleton<CAttachActorManager>
{
public:
	enum
	{
		POOL_START_SIZE = 20
	};

	CAttachActorManager();
	~CAttachActorManager();

	//! The first instance not in use, reset and marked in use; a new one when none is free.
	CAttachActor* CreateAttachActor();
	//! Marks the actor free (null is ignored); the caller deactivates it first.
	void ReleaseAttachActor(CAttachActor* actor);
	//! The pooled attach actors that are in use and active, rebuilt now.
	const std::vector<CAttachActor*>& GetActiveAttachActorList();
	//! A member-wise copy of source in a free instance (or a new one), keeping its own sound list.
	CAttachActor* Clone(CAttachActor* source);
	//! Deletes every instance and makes 20 fresh ones.
	void Reset();
	//! A family that keeps pooled actors in lists of its own (the eye windows' eyeballs) hands
	//! the pool the function that makes it forget them: before the instances are deleted (Reset,
	//! the pool's end) each such function runs, once however often it was added.
	static void AddHolder(void (*forget)());

	const std::vector<CAttachActor*>& GetPool() const { return m_pool; }

private:
	CAttachActor* FreeInstance();
	void Fill();
	void Clear();

	std::vector<CAttachActor*> m_pool; //!< owned
	static std::vector<void (*)()> s_holders;
	std::vector<CAttachActor*> m_active;
};
