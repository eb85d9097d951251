#pragma once

// A solid platform that circles a fixed centre at a constant speed: the queen's arena in the thorn
// world (woken by the maggot's death) and the electric world's circling disk. It cannot be hurt;
// leaving the view it stops, and once seen it comes back and goes on from where it stopped.

#include "CActor.h"
#include "ActorStateDecl.h"

class CQueenPlatform : public CActor
{
public:
	enum
	{
		TAG = 0x4000002a,
		CLASS_ID_QUEEN_PLATFORM = 73,
		CLASS_ID_DISK = 142,
		ANIM_CIRCLE = 0
	};

	CQueenPlatform();
	~CQueenPlatform() override;

	//! The record, the circle it defines (a platform placed on its own centre is moved one pixel
	//! off it: the track divides by the radius).
	bool Init(const short* record) override;
	bool Init() override;
	bool Release() override { return true; }
	//! One hit point and no table.
	void RefreshLua() override;
	//! The framework's reset keeping the hit points and the dead mark.
	void Reset() override;
	using CActor::Update;
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Stops where it is: state and animation stay.
	void InActivate() override;
	//! Once seen, it asks to be active wherever the camera is.
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	//! A four-cornered solid shape from the collision box, by class.
	void CreatePhysics(b2World* world) override;
	void DestroyPhysics(b2World* world) override;
	void ResetActorState();

	//! Keeps the platform on its circle and sets the frame's speed and pull toward the centre.
	void ComputeTrack();

	static CQueenPlatform* CastPointer(CStateMachine* machine);

	bool m_bClockwise;
	irr::core::vector2d<float> m_vCentre;
	float m_fRadius;
	float m_fSpeed;
	float m_fAcceleration;
	bool m_bSeen;
	bool m_bLeftView;
	bool m_bResumed;
};

MW_DECLARE_ACTOR_STATE(CQueenPlatformStateInit)
MW_DECLARE_ACTOR_STATE(CQueenPlatformStateCircle)
