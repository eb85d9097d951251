#pragma once

// The space race's backdrops: three kinds of nebula cloud that turn slowly and drift across the
// view, growing as they come, and twinkling stars that drift the same way and wrap around the
// screen. The drift follows each hero's forward speed, and each player's view keeps its own
// position. They only move and draw in a space-race level.

#include "CActor.h"

#include <irrlicht/quaternion.h>
#include <irrlicht/vector3d.h>

//! How far the backdrops drift in one frame of t seconds for a hero flying at `speed` (negative
//! forward): 2 * -speed * t * 1720 / 700000.
float SpaceBackdropDrift(float speed, float t);

class CSpaceCloud : public CActor
{
public:
	//! What tells the three cloud kinds apart.
	struct Kind
	{
		float startX, startY; //!< start point
		float spin;           //!< k: degrees per second / 60
		float axisZ;          //!< spin axis (0, 0, axisZ)
		int tilts;
		float tiltDegrees[3];
		irr::core::vector3df tiltAxes[3];
		float wrapA, wrapB; //!< wraps once x > 2A and y > 2B
		float resetX, resetY;
		int frame;
	};

	explicit CSpaceCloud(int classId = 31);

	void Draw() override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void Activate() override;
	bool CheckActivate(float, float) override { return true; }
	bool CheckInActivate(float, float) override { return false; }

	//! The kind of a cloud class (31, 41 or 134).
	static Kind KindOf(int classId);

	Kind m_kind;
	float m_fSpin;
	irr::core::vector3df m_avPos[2];
	irr::core::quaternion m_qRotation;
	float m_fScaleX, m_fScaleY;
};

class CSpaceCloud2 : public CSpaceCloud
{
public:
	CSpaceCloud2() : CSpaceCloud(41) {}
};

class CSpaceCloud3 : public CSpaceCloud
{
public:
	CSpaceCloud3() : CSpaceCloud(134) {}
};

class CSpaceStar : public CActor
{
public:
	CSpaceStar();

	void Draw() override;
	using CActor::Init;
	bool Init(const short* record) override;
	using CActor::Update;
	void Update() override;
	void Activate() override;
	bool CheckActivate(float, float) override { return true; }
	bool CheckInActivate(float, float) override { return false; }

	//! The shared counter that staggers the stars' animations (one per activation).
	static int s_activations;

	int m_nAnimOffset;
	irr::core::vector3df m_avPos[2];
	float m_fSizeDivisor;
	bool m_bGrowing;
	float m_fHoldTime;
};
