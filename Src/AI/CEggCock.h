#pragma once

// The laboratory's egg-laying cock: it walks toward the hero, stops once a walk to throw eggs at
// him, lays an egg that rolls after him, takes off onto a flight line and chases him along it,
// drops back and starts over. Its eggs are pooled attach actors in one of two egg states: the
// shot egg (thrown or laid: falls, lands, rolls) and the homing egg (rises, circles on a growing
// radius, then dives at the hero). The flying chicken fires the same homing egg. Its death opens
// the linked transfer trigger over the whole screen.

#include "ActorStateDecl.h"
#include "CActor.h"

#include <vector>

class CAttachActor;
class CTrigger;

class CEggCock : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000023u,
		CLASS_ID_EGG_COCK = 97
	};
	enum EGG_WEAPON_TYPE
	{
		EGG_MISSILE = 0,
		EGG_SHOT = 1
	};
	enum Anim
	{
		ANIM_FLY = 0,
		ANIM_FALL = 1,
		ANIM_LAND = 2,
		ANIM_WALK = 3,
		ANIM_LAY = 4,
		ANIM_TAKE_OFF = 5,
		ANIM_HURT = 6,
		ANIM_THROW_LOW = 10,
		ANIM_THROW_HIGH = 11,
		ANIM_THROW_MISSILE = 12,
		ANIM_SHOT_EGG = 13,
		ANIM_APPEAR = 14,
		ANIM_MISSILE_EGG = 17
	};

	static const float COCK_WALK_SPEED;
	static const float COCK_FLY_SPEED_X;
	static const float COCK_FLY_SPEED_Y;
	static const irr::u32 COCK_FLY_TIME;
	static const irr::u32 UPDATE_INTERVAL_TIME;
	static const irr::u32 COCK_LAY_TIME;
	static const float EGG_SHOT_VX;
	static const float EGG_SHOT_VY;

	CEggCock();
	~CEggCock() override;

	void Draw() override;
	bool Init(const short* record) override;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InActivate() override;
	//! The camera never wakes the boss: its boss trigger does.
	bool CheckActivate(float, float) override { return false; }
	//! Culls its eggs; the boss itself stays.
	bool CheckInActivate(float camX, float camY) override;
	void InitActorColBox() override;
	void CreatePhysics(b2World* world) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	void ShootEgg(EGG_WEAPON_TYPE kind);
	int PopAttackAnim();
	void BackUpState() { m_savedAnim = m_anim; }
	//! Opens the transfer trigger over the visible screen for any hero; nothing without one.
	void ActiveTransferTrigger();
	//! The nearest hero by x (linked), and the walking speed toward him.
	float AimAtHero(float speed);

	CAttachActor* m_pEggTemplate;
	std::vector<CAttachActor*> m_eggs;
	CTrigger* m_pTransferTrigger;
	irr::u32 m_stateTimer;
	irr::u32 m_walkLength; //!< the walk's length; in flight the time since the last re-aim
	irr::u32 m_attackMoment;
	bool m_bLanded;
	bool m_bAttackPending;
	int m_attackKind;
	std::vector<int> m_attackQueue;
	int m_savedAnim;
	bool m_bEggThrown;
	float m_leftEnd;
	float m_rightEnd;
};

struct CEggCockStaticFunc
{
	static CState* ChangeToHurt(CStateMachine* machine);
	static CEggCock* CastPointer(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CEggCockInitState)
MW_DECLARE_ACTOR_STATE(CEggCockWalkState)
MW_DECLARE_ACTOR_STATE(CEggCockAttackState)
MW_DECLARE_ACTOR_STATE(CEggCockLayState)
MW_DECLARE_ACTOR_STATE(CEggCockFlyState)
MW_DECLARE_ACTOR_STATE(CEggCockHurtState)

//! A thrown or laid egg of the cock.
class CEggWeaponShotState : public CActorState, public NoParamSingleton<CEggWeaponShotState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	bool CheckCollision(CStateMachine* machine, b2Fixture* shape, const ContactPoint* contact) override;
};

//! The homing egg of the cock and the flying chicken.
class CEggWeaponMissileState : public CActorState, public NoParamSingleton<CEggWeaponMissileState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
	//! The dive heading, degrees on the screen (0 right, 90 up) in [0, 360).
	static float DiveAngle(float dx, float dy);
	//! The dive direction toward an offset, never flatter than 45 degrees below the egg.
	static irr::core::vector2d<float> DiveDirection(float dx, float dy);
};

namespace EggWeapon
{
//! Every living hero the egg touches takes the egg's hit; answers whether one did.
bool HitTouchingHeroes(CAttachActor* egg);
} // namespace EggWeapon
