#pragma once

// The raven boss of the duel after a space race. It flies from one firing point to the next
// around a hero and fires a hook at him from each; hooks fly straight, bounce once on the floor
// and fall away in an arc. The hero shoots hooks away with the gun or knocks them back with the
// whip. A gun hit after a second of aiming stuns the raven, and a whip while it is stunned costs
// it a hit point and sends it fleeing for two seconds. Its hit points are the duel's stage: one
// more than the number of the race just won. Beaten, it is thrown off, shrinks away and the
// level records achievement 2 and goes on to the level after the race.

#include "CActor.h"
#include "ActorStateDecl.h"

#include <vector>

class CZazuded : public CActor
{
public:
	enum
	{
		TAG = 0x40000005,
		CLASS_ID_ZAZUDED = 26,
		AIM_POINTS = 13,
		HOOKS_KEPT = 5,
		ATTACK_HOOK = 9,  //!< "hook" of the hero's damage table
		ATTACK_BODY = 10, //!< "zazuded"
		ACHIEVEMENT = 2,
		TEXT_EFFECT_DUEL = 18
	};
	enum Anim
	{
		ANIM_AIM = 0,
		ANIM_FIRE = 1,
		ANIM_STUN = 3,
		ANIM_FLEE = 4,
		ANIM_THROWN = 5,
		ANIM_HOOK = 6,
		ANIM_AIM_FLAT = 7,
		ANIM_AIM_STEEP = 9,
		ANIM_FIRE_STEEP = 11,
		ANIM_TURN = 12
	};

	CZazuded();
	~CZazuded() override;

	//! Hooks, the hit flash, then the raven.
	void Draw() override;
	bool LoadRes() override;
	using CActor::Update;
	void Update() override;
	//! Contacts are ignored.
	void CheckCollision(b2Fixture*, const ContactPoint*) override {}
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Only after its defeat: never by leaving the view.
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	bool Init() override;
	using CActor::Init;
	bool Release() override;
	virtual void ResetActorState();

	//! The duel's stage from the level played before: 2 to 8 after "space_1" to "space_7", else 1.
	static int StageAfterLevel(const wchar_t* previousLevel);
	//! The body or a hook (marked in m_bHookHit) within reach of the hero.
	bool IsCollideWithHero(CActor* hero);
	//! Every 5 s of frame time at most the newest HOOKS_KEPT hooks stay.
	void ReleaseHooksFarAway(irr::u32 ms);
	//! A hero picked at random among the first two main players; null without one.
	static CActor* PickTarget();
	void ComputeAimPoints();
	//! Fires a hook from the raven at the target.
	void FireHook();
	int HookCount() const { return static_cast<int>(m_hooks.size()); }
	static CZazuded* CastPointer(CStateMachine* machine);

	int m_nStage;
	CActor* m_pTarget;
	float m_fFloorY;
	irr::core::vector2d<float> m_aimPoints[AIM_POINTS];
	int m_nAimIndex;
	// The view's edges that held the raven back last frame (for the trace: told once per push).
	const char* m_heldAtX;
	const char* m_heldAtY;
	bool m_bShootNow;
	bool m_bTargetOnRight;
	irr::u32 m_nAimTime;
	irr::u32 m_nStunTime, m_nStunDuration, m_nWobbleTime;
	irr::u32 m_nFleeTime;
	float m_fFleeScale;
	bool m_bFleeStart;
	bool m_bHookHit;
	AnimObject2D m_hitEffect;
	irr::u32 m_nTrimTime;

	std::vector<AnimObject2D*> m_hooks; //!< owned
	std::vector<irr::core::vector2d<float>> m_hookDir;
	std::vector<irr::u32> m_hookTime;
	std::vector<float> m_hookFloorY;
	std::vector<irr::core::vector2d<float>> m_hookStart;
	std::vector<int> m_hookFalling;

private:
	void MoveHooks(irr::u32 ms);
	void HurtTouchedHeroes();
	void KeepInView();
};

MW_DECLARE_ACTOR_STATE(CZazudedInit)
MW_DECLARE_ACTOR_STATE(CZazudedAiming)
MW_DECLARE_ACTOR_STATE(CZazudedShoot)
MW_DECLARE_ACTOR_STATE(CZazudedStun)
MW_DECLARE_ACTOR_STATE(CZazudedFlee)
