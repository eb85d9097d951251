#pragma once

// A security camera of the electric world. While a hero stands within its horizontal span it warms
// up, then sweeps a laser beam between two angles, pausing at the ends (with the beam off during
// the pauses when it is set to). Level ground and rollers stop the beam, which is drawn to the
// nearest blocking point with sparks there; a hero the beam reaches before any block is hurt. All
// its settings come from its record; it cannot be hurt.

#include "ActorStateDecl.h"
#include "AnimObject2D.h"
#include "CActor.h"

#include <vector>

class CLaserCamera : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000022u,
		CLASS_ID_LASER_CAMERA = 108,
		BEAM_KIND = 2,
		SPARKS = 3
	};
	enum Anim
	{
		ANIM_REST = 1,
		ANIM_WARM_UP = 2,
		ANIM_FIRING = 3,
		ANIM_BEAM = 0,
		ANIM_SPARK_IDLE = 1,
		ANIM_SPARK = 2
	};
	//! Where an unblocked beam ends (a level point, as the beam has always been drawn).
	static constexpr float FAR_END = 2000.0f;
	//! The beam sensor's reach below the camera, px.
	static constexpr float BEAM_REACH = 1000.0f;

	CLaserCamera();
	~CLaserCamera() override;

	void Draw() override;
	bool Init(const short* record) override;
	bool LoadRes() override;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InitActorColBox() override;
	bool Init() override;
	bool Release() override;

	void ResetLaserCamera();
	void ResetCurAngle();
	void ApplyRotation();
	bool IncreaseAngle();
	bool DecreaseAngle();
	void AttackUpdate();
	void AdjustLaser();
	//! The beam's contact with a shape while attacking; whether it was taken.
	bool BeamContact(b2Fixture* shape);
	void SetLaserEnable(bool on);
	void StartFireEffect();
	void ShowFireEffect();
	void HideFireEffect();
	void StopFireEffect();
	bool IsInBorder(int x) const;
	//! Whether any main player (dead or alive) stands within the span.
	bool AnyHeroInBorder() const;
	//! Where the beam's line through the shape first meets it; false when it does not.
	bool SegmentHit(b2Fixture* shape, irr::core::vector2d<float>& hit) const;

	float m_fPauseTime = 0.0f;
	float m_fMaxAngle = 0.0f;
	float m_fMinAngle = 0.0f;
	float m_fScanTime = 1.0f;
	int m_nLeftRange = 0;
	int m_nRightRange = 0;
	bool m_bIntermit = false;
	int m_nScanOrientation = 2;
	float m_fStartAngle = 0.0f;
	float m_fCurAngle = 0.0f;
	bool m_bIncreasing = true;
	float m_fAngleSpeed = 0.0f;
	float m_fScanTimeLeft = 0.0f;
	float m_fCurIdleTime = 0.0f;
	AnimObject2D* m_pLaser = nullptr;
	std::vector<AnimObject2D*> m_aFireEffects;
	irr::core::vector2d<float> m_vLaserEnd{FAR_END, FAR_END};
	irr::core::vector2d<float> m_vLastLaserEnd{FAR_END, FAR_END};
};

struct CLaserCameraStaticFunc
{
	static CLaserCamera* CastPointer(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CLaserCameraStateInit)
MW_DECLARE_ACTOR_STATE(CLaserCameraStateIdle)

class CLaserCameraStateAttack : public CActorState, public NoParamSingleton<CLaserCameraStateAttack>
{
public:
	CLaserCameraStateAttack();
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	void Exit(CStateMachine* machine) override;
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};
