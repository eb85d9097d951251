#pragma once

// The tentacles of the maggot's arena: an endless chain of platforms drifting left. A platform
// that leaves the view comes back a fixed distance behind the platform its record names, so the
// hero crosses on an endless line. A wave lifts the head first, and every risen platform lifts
// its previous one. The longer the chain runs, the faster it moves and the more of the returning
// platforms carry thorns. When the maggot dies every platform falls away.
//
// The platforms of a level share the chain's running time and thorn counters: a level holds one
// chain.

#include "CActor.h"
#include "ActorStateDecl.h"

class CMaggotPlatform : public CActor
{
public:
	enum
	{
		TAG = 0x40000015,
		CLASS_ID_MAGGOT_PLATFORM = 69,
		ANIM_NORMAL = 1,
		ANIM_THORN = 2,
		CATEGORY_NORMAL = 0x400,
		CATEGORY_THORN = 0x40,
		THORN_DAMAGE = 10
	};

	// Tuning ("maggot_platform_params"); a key the table lacks reads 0.
	static int MAGGOT_PLATFORM_LOW_INTERVAL;
	static float MAGGOT_PLATFORM_LOW_SPEED;
	static int MAGGOT_PLATFORM_LOW_NORMAL;
	static int MAGGOT_PLATFORM_LOW_THORN;
	static int MAGGOT_PLATFORM_MID_INTERVAL;
	static float MAGGOT_PLATFORM_MID_SPEED;
	static int MAGGOT_PLATFORM_MID_NORMAL;
	static int MAGGOT_PLATFORM_MID_THORN;
	static int MAGGOT_PLATFORM_HIGH_INTERVAL;
	static float MAGGOT_PLATFORM_HIGH_SPEED;
	static int MAGGOT_PLATFORM_HIGH_NORMAL;
	static int MAGGOT_PLATFORM_HIGH_THORN;
	static float MAGGOT_PLATFORM_DISTANCE_X;
	static float MAGGOT_PLATFORM_MAX_DISTANCE_Y;
	static float MAGGOT_PLATFORM_ACCELERATE_Y;
	static float MAGGOT_PLATFORM_DEAD_ACCELERATE_Y;

	// The chain's shared values.
	static irr::u32 m_interval;  //!< ms the head platform has been in play
	static int m_headNodeId;     //!< id of the platform with the smallest start x
	static float m_preActorX;    //!< start x of the head; 0 before any platform was seen
	static int m_normalNum;      //!< normal platforms still to come before the next thorn run
	static int m_thornNum;       //!< thorn platforms of the current run still to come
	//! Forgets the chain (between levels and tests).
	static void ResetChain();

	CMaggotPlatform();
	~CMaggotPlatform() override;

	//! The record, the neighbours' ids and the head election.
	bool Init(const short* record) override;
	//! A checkpoint restart: out of play until the boss trigger again; a dead platform stays dead.
	void Reset() override;
	using CActor::Update;
	//! The head's time in play is the chain's running time.
	void Update() override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Keeps the state and picture: the platform comes straight back.
	void InActivate() override;
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	//! The five-cornered sensor of the current frame, with the thorn category and damage.
	void CreatePhysics(b2World* world) override;
	void InitActorColBox() override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;
	void ResetActorState();

	void ActivateCameraLock();
	void DestroyCameraLock();
	//! The leftward speed of the chain's stage (a negative x speed).
	static float StageSpeed();
	//! The normal and thorn counts of the chain's stage.
	static void StageCounts(int& normal, int& thorn);
	//! The next returning platform's kind by the thorn pattern; whether it has thorns.
	static bool NextIsThorn();
	//! One frame of the wave and the drift.
	void Move();
	//! Whether the dead platform is far enough from the camera to be gone.
	bool IsFarFromCamera() const;
	//! The sensor's five corners for a frame box.
	static bool Outline(const irr::core::rect<irr::s32>& box, irr::core::vector2d<float>* corners);

	static CMaggotPlatform* CastPointer(CStateMachine* machine);

	int m_nPrePlatformId;
	int m_nBackPlatformId;
	CMaggotPlatform* m_prePlatform;
	CMaggotPlatform* m_backPlatform;
	bool m_bInView;
	bool m_bRecycle;
	bool m_bRecycled;
	bool m_bThorn;

private:
	//! Finds the neighbours the record names; a name that matches no platform of the level is
	//! reported and the platform stands in for itself.
	void FindNeighbours();
};

MW_DECLARE_ACTOR_STATE(CMaggotPlatformStateInit)
MW_DECLARE_ACTOR_STATE(CMaggotPlatformStateMove)
MW_DECLARE_ACTOR_STATE(CMaggotPlatformStateDead)

