#pragma once

// The raven racing the hero down the space race's tunnel: a tunnel object with its own course,
// a speed scaled by the difficulty, a slow drift around the tunnel, dodges of what the tunnel
// objects report in its path, and bumps of the hero it touches.

#include "CSpaceObject.h"

class CMessagePool;

class CSpaceZazUded : public CSpaceObject
{
public:
	enum
	{
		CLASS_NUMBER = 22,
		TAG = 0x40000004,
		ANIM_CRUISE = 0,
		ANIM_NEAR = 1,
		ANIM_BUMP = 2
	};

	CSpaceZazUded();
	~CSpaceZazUded() override;

	void Draw() override;
	void Reset() override;
	using CSpaceObject::Update;
	void Update() override;
	void Activate() override;
	void InActivate() override { CActor::InActivate(); }
	bool CheckActivate(float, float) override { return true; }
	bool CheckInActivate(float, float) override { return false; }
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	using CSpaceObject::Init;
	bool Init() override;
	bool Release() override;
	void Response() override { m_bCollided = false; }
	bool ResetIfPassed(int, float, float, int) override { return false; }
	void CalculatePosAndScale() override;
	void StartAnimation() override { SetAnimation(ANIM_CRUISE, -1, true); }
	virtual bool IsCollideWithHero(int player);
	using CSpaceObject::IsCollideWithHero;

	//! Back to the start: depth 0, start angle, no speed, not finished.
	void RestartCourse();
	void AddDistance(float d);
	void ResetCollideState();
	//! One speed step; `bumping` picks the bump rules over the cruising ones.
	void SpeedStep(bool bumping);
	//! Faces and animates against a hero's angle (cruising).
	void FaceHero(float heroAngle);

	float m_fAccelerate;
	float m_fSpeed;
	irr::u32 m_nFinishTime;
	bool m_bDriftDown;
	bool m_bPushDown;
	bool m_bBumpedShielded;
	irr::core::vector2d<float> m_aScreenPos[2];
	float m_afScreenScale[2];
	CMessagePool* m_pMsgPool; //!< owned
};

MW_DECLARE_ACTOR_STATE(CSpaceZazUdedStateFlyInit)
MW_DECLARE_ACTOR_STATE(CSpaceZazUdedStateFlyNormal)
MW_DECLARE_ACTOR_STATE(CSpaceZazUdedStateFlyCollide)
