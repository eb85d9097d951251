#pragma once

// Duzi, the companion of the planet world's escort levels. He walks to the right on his own; the
// heroes steer him only by hitting him (the whip makes him jump away, the gun knocks him down)
// and with the level's mechanisms, which talk to him by message: the seesaw and spring board
// throw him, the moving hook carries him, the plant swallows him and the door lets him out of
// the level. Lost far below the view he turns into a monster that catches the hero he follows,
// carries him back to the last back position and spits him out.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "CMessagePool.h"

#include <vector>

class CDuzi : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80010000u,
		CLASS_ID_DUZI = 80,
		TAG_DOOR = 0x80200000u,
		TAG_HOOK = 0x80020000u,
		TAG_SEESAW = 0x80040000u,
		TAG_PLANT = 0x4000001bu,
		TAG_HERO = 0x80000008u,
		KIND_CATCH = 1024,
		KIND_RELEASE = 2048,
		ATTACK_CATCH = 35,
		ACHIEVEMENT = 9
	};
	enum Anim
	{
		ANIM_WALK = 0,
		ANIM_KNOCKED = 1,
		ANIM_LYING = 2,
		ANIM_TAKE_OFF = 3,
		ANIM_RISING = 4,
		ANIM_FALLING = 5,
		ANIM_LANDING = 6,
		ANIM_TRANSFORM = 7,
		ANIM_CARRY = 8,
		ANIM_SPIT = 9,
		ANIM_BYE_OUT = 10,
		ANIM_BYE_WAVE = 11,
		ANIM_GRAB_HOOK = 12,
		ANIM_HANG = 13,
		ANIM_TRANSFORM_END = 14,
		ANIM_MONSTER = 15,
		ANIM_CARRY_TWO = 18
	};

	//! Tuning ("duzi_params"); DUZI_CHANGE_MOVE_MINI_X has no key.
	static float DUZI_MOVE_SPEED_X;
	static float DUZI_JUMP_SPEED_X;
	static float DUZI_JUMP_SPEED_Y;
	static float DUZI_SPRING_SPEED_Y;
	static float DUZI_SEESAW_SPEED_X;
	static float DUZI_SEESAW_SPEED_Y;
	static float DUZI_CHANGE_UP_SPEED_Y;
	static float DUZI_CHANGE_MOVE_SPEED_X;
	static float DUZI_CHANGE_MOVE_SPEED_Y;
	static float DUZI_SPIT_MOVE_SPEED_Y;
	static float DUZI_CHANGE_RANGE_Y;
	static float DUZI_MOVE_RANGE_UP;
	static float DUZI_MOVE_RANGE_DOWN;
	static float DUZI_GRAB_RANGE_UP;
	static float DUZI_BYE_POS_X;
	static float DUZI_BYE_POS_Y;
	static float DUZI_FALL_DOWN_TIME;
	static float DUZI_CHANGE_MOVE_MINI_X;
	//! The back positions, read from "DUZI_GRAB_BACK_X_1", "_2", ... up to the first 0.
	static std::vector<float> m_backX;

	CDuzi();
	~CDuzi() override;

	void Update() override;
	//! Ground contacts: level ground and seesaw boards land him while he may land.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool IsAutoAimingTarget(int n) override { return n == 0; }
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Active from the level's first frame to its end.
	bool CheckActivate(float, float) override { return true; }
	bool CheckInActivate(float, float) override { return false; }
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { m_pMsgPool->ReceiveMsg(pack); }
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;

	//! The Duzi a machine belongs to; a programming error for any other machine.
	static CDuzi* CastPointer(CStateMachine* machine);
	//! The running level's companion: its first actor of Duzi's class; null without one.
	static CDuzi* LevelCompanion();

	//! An attack of this kind (0 whip, 1 gun) is stored this frame.
	bool CheckAttack(int kind) const;
	//! The hero is visible and the collision boxes overlap.
	bool IsCollisionWithHero(CActor* hero);
	//! Touching the followed hero; clears the ground flag when so.
	bool IfChangeToGrab();
	//! Unless thrown, jumps away from the followed hero; always leaves the ground and forgets the
	//! stored blow.
	void ResetJumpSpeed();
	//! The last back position at or left of Duzi, else the first; the start x without any.
	float GetBackPosition() const;
	//! Fallen more than 540 px below the camera's centre.
	bool CheckOutCamera() const;
	float GetAfterChangeY() const { return m_fStartY - DUZI_CHANGE_RANGE_Y; }
	float GetMoveRangeUp() const;
	float GetMoveRangeDown() const;
	void SetFallDownTime(float ms) { m_fFallDownTime = ms; }
	//! The hero he follows (the linked actor).
	CActor* Target() const { return m_pBoundActor; }
	CMessagePool* Messages() { return m_pMsgPool; }
	//! Starts an animation of his sprite, always forced.
	void Play(int anim, int loops) { SetAnimation(anim, loops, true); }

	bool m_bCanLand = false;
	bool m_bOnGround = false;
	bool m_bHeroCaught = false;
	bool m_bSpringJump = false;
	float m_fStartX = 0.0f;
	bool m_bAtEdge = false; //!< held at the level's left or right edge last frame
	float m_fStartY = 0.0f;
	float m_fBackX = 0.0f;
	CActor* m_pHolder = nullptr;
	float m_fFallDownTime = 0.0f;
	CMessagePool* m_pMsgPool = nullptr;
};

MW_DECLARE_ACTOR_STATE(CDuziInit)
MW_DECLARE_ACTOR_STATE(CDuziMove)
MW_DECLARE_ACTOR_STATE(CDuziJump)
MW_DECLARE_ACTOR_STATE(CDuziGrovel)
MW_DECLARE_ACTOR_STATE(CDuziHang)
MW_DECLARE_ACTOR_STATE(CDuziChange)
MW_DECLARE_ACTOR_STATE(CDuziGrab)
MW_DECLARE_ACTOR_STATE(CDuziBye)
MW_DECLARE_ACTOR_STATE(CDuziBind)
