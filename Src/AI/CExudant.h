#pragma once

// The spat projectile of the thorn world's spitters: a venom drop that hurts a hero it touches and
// splashes where it lands, or an egg that hurts nobody and makes a hatching owner hatch when it
// lands. Its owner keeps a fixed set of them, launches them and itself activates, updates, draws
// and deletes them: they never enter the level's actor list.

#include "CActor.h"
#include "ActorStateDecl.h"

//! An owner that hatches when one of its eggs lands.
class IExudantHatcher
{
public:
	virtual ~IExudantHatcher() {}
	virtual bool CanHatch() = 0;
	virtual void Hatch() = 0;
};

class CExudant : public CActor
{
public:
	enum
	{
		TAG = 0x40000016,
		CLASS_ID_EXUDANT = 71,
		KIND_VENOM = 0,
		KIND_EGG = 1,
		ANIM_VENOM = 0,
		ANIM_EGG = 1,
		ANIM_SPLASH = 2,
		ATTACK_TYPE = 26
	};

	// Tuning ("exudant_params"), read by the exudant and used by its owners' launches.
	static float EXUDANT_VENOM_SPEED_X;
	static float EXUDANT_VENOM_SPEED_X1;
	static float EXUDANT_VENOM_SPEED_X2;
	static float EXUDANT_EGG_SPEED_X;
	static float EXUDANT_EGG_SPEED_X1;
	static float EXUDANT_EGG_SPEED_X2;
	static float EXUDANT_ACCELERATE_Y;
	static float EXUDANT_ACCELERATE_Y_QUEEN;
	static float EXUDANT_VENOM_SPPED_X_QUEEN;
	static float EXUDANT_VENOM_SPPED_Y1_QUEEN;
	static float EXUDANT_VENOM_SPPED_Y2_QUEEN;

	CExudant();
	~CExudant() override;

	bool Init(const short* record) override;
	//! Motion and orientation only: hit points, flags and the dead mark stay.
	void Reset() override;
	using CActor::Update;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool IsDead() override { return m_bDisabled; }
	bool HasCollision() override { return true; }
	//! As the framework's, keeping the motion its owner has just given it.
	void Activate() override;
	bool CheckActivate(float camX, float camY) override;
	//! The framework's test; when true it hides and is marked dead.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;
	void ResetActorState();

	//! A venom drop stings the first hero it touches; it is not used up.
	bool Attack();
	bool IsCollisionWithHero(int i);
	//! Sets it flying from a point: position and start point, motion, shown and alive.
	void Launch(float x, float y, float vx, float vy, float ay);
	//! The record an owner builds for the members of its pool (exudants, swarms): every slot -1
	//! but the class, id 0, the owner's start truncated, its facing bit, all players and
	//! difficulties, frame 0, hit points 10, level 0, left end 0 and depth 0.
	static void BuildPoolRecord(const CActor* owner, int classId, short* record);

	static CExudant* CastPointer(CStateMachine* machine);

	bool m_bLanded;
	int m_nKind;
	IExudantHatcher* m_pOwner;
	irr::u32 m_uLaunchDelay;
};

MW_DECLARE_ACTOR_STATE(CExudantStateInit)
MW_DECLARE_ACTOR_STATE(CExudantStateFall)
MW_DECLARE_ACTOR_STATE(CExudantStateDead)

