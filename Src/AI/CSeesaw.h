#pragma once

// The planet world's launcher for the companion. A record angle equal to SEESAW_PRESS_ANGLE makes
// a spring board: heroes press it down by standing on it and it springs back when all have
// stepped off, throwing the companion up and forward when he stands on it. Any other angle makes
// a seesaw: a tilted board that swings over when a hero lands on its raised half and throws the
// companion standing on the half that goes up. It hurts nobody and cannot be hit.

#include "ActorStateDecl.h"
#include "CActor.h"
#include "CMessagePool.h"
#include "ShapeProperties.h"

class CSeesaw : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x80040000u,
		CLASS_ID_SEESAW = 84,
		HERO_TAG = 0x80000008u
	};
	enum Anim
	{
		ANIM_SEESAW = 0,
		ANIM_PRESS = 1,
		ANIM_RELEASE = 2,
		ANIM_SPRING_REST = 3
	};
	//! The swing: resting at +|angle|, swinging toward -|angle|, toward +|angle|, resting at -|angle|.
	enum Phase
	{
		PHASE_REST_POSITIVE = 0,
		PHASE_TO_NEGATIVE = 1,
		PHASE_TO_POSITIVE = 2,
		PHASE_REST_NEGATIVE = 3
	};

	//! Tuning ("seesaw_params"); the last two have no key.
	static float SEESAW_SWAY_SPEED_ANGLE;
	static float SEESAW_SWAY_FLITTER_ANGLE;
	static float SEESAW_PHYSICS_RECTIFICATION;
	static float SEESAW_PRESS_ANGLE;
	static float SEESAW_PRESS_ACTUAL_ANGLE;

	CSeesaw();
	~CSeesaw() override;

	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! The board and, above it, the needle zone that holds a hero on a pressed spring board.
	void CreatePhysics(b2World* world) override;
	void DestroyPhysics(b2World* world) override;
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { m_pMsgPool->ReceiveMsg(pack); }
	void RefreshLua() override;
	irr::core::position2d<float> GetPhysicsPos() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;

	bool IsSpringBoard() const { return m_fConfigAngle == SEESAW_PRESS_ANGLE; }
	//! A pressed spring board's needle zone holds that player's hero.
	bool IsNeedleShape(b2Fixture* shape, int player) const;
	bool IsActorUpon(CActor* actor);
	bool IsActorLeave(CActor* actor);
	//! Signed distance along the board from its centre: 0 the landed hero, 1 the companion.
	float DisBetweenActorAndCenter(int which);
	void CalcAndSetDuzi();
	//! Throws the companion (a spring board only when he stands on it).
	void SendMsgToDuzi();
	void CalcAndSetSway(float degrees);
	void CalcAndSetPress(float degrees);
	void ClearCollideState();
	void ResetSwayState();

	ShapeProperties m_needleProps;
	CMessagePool* m_pMsgPool = nullptr;
	float m_fConfigAngle = 0.0f;
	float m_fThrowAngle = 0.0f;
	float m_fThrowFactor = 0.0f;
	CActor* m_pDuzi = nullptr;
	b2Fixture* m_pNeedleShape = nullptr;
	float m_fCurAngle = 0.0f;
	float m_fLength = 0.0f;
	bool m_bHeroOn = false;
	bool m_bDuziOn = false;
	int m_nPhase = PHASE_REST_POSITIVE;
	float m_fSwaySpeed = 0.0f;
	bool m_bBounce = false;
	bool m_bReleaseEnded = false;
	bool m_bPress[2] = {false, false};
};

MW_DECLARE_ACTOR_STATE(CSeesawStateInit)
MW_DECLARE_ACTOR_STATE(CSeesawStatePress)
MW_DECLARE_ACTOR_STATE(CSeesawStateSway)
