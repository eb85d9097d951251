#pragma once

// A laboratory boss: a chicken flying after the hero, pulled toward him like a weight on a spring
// and turning round when he passes it; it hurts him on contact. Every hit freezes it for its hurt
// animation, during which it fires: a timed bomb while healthy, homing eggs once down to 40 % of
// its hit points, or, when the hero is short of gun ammunition, an ammunition pick-up. The hit
// that takes it across 40 % starts the level's foreground animations; its death wins an
// achievement and leads on to the next level.

#include "ActorStateDecl.h"
#include "CActor.h"

#include <vector>

class CAttachActor;

class CFlyChicken : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000023u,
		CLASS_ID_FLY_CHICKEN = 98,
		ANIM_FLY = 7,
		ANIM_TURN = 8,
		ANIM_HURT = 9,
		ANIM_BOMB = 2,
		GUN_BONUS_CLASS = 3,
		ACHIEVEMENT = 8,
		FIRE_INTERVAL = 149,
		REDECIDE_TIME = 500,
		DEATH_TIME = 2000,
		CRASH_INTERVAL = 300
	};
	enum CHICKEN_WEAPON_TYPE
	{
		WEAPON_BOMB = 0,
		WEAPON_MISSILE = 1
	};

	static const float CHICKEN_PURSUE_V_UP;
	static const float CHICKEN_PURSUE_V_DOWN;
	static const float CHICKEN_PURSUE_V_X;
	static const float CHICKEN_PURSUE_V_Y_FAST;
	static const float CHICKEN_BOMB_INIT_OFFSET_X;
	static const float CHICKEN_BOMB_INIT_OFFSET_Y;
	static const float BOMB_LIFE_TIME;
	static const float BOMB_DAMAGE_RANGE;
	static const char* const BOMB_SPRITE;

	CFlyChicken();
	~CFlyChicken() override;

	void Draw() override;
	bool Init(const short* record) override;
	void Reset() override;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InActivate() override;
	bool CheckInActivate(float camX, float camY) override;
	void InitActorColBox() override;
	void CreatePhysics(b2World* world) override;
	void RefreshLua() override;
	bool Init() override;
	bool Release() override;

	void TryToAttack();
	bool IsCollisionWithHero(CActor* hero);
	void ShootWeapon(CHICKEN_WEAPON_TYPE kind);
	bool IsGunBonusActive();
	void ActivateGunBonus(float x, float y);
	//! The crash sound of the dying chicken, one of two at random.
	void PlayCrash();

	CAttachActor* m_pEggTemplate;
	std::vector<CAttachActor*> m_eggs;
	CAttachActor* m_pBomb;
	irr::u32 m_stateTimer;
	int m_gunBonus; //!< index in the level's dynamic bonuses; -1 before the first activation
};

struct CFlyChickenStaticFunc
{
	static CFlyChicken* CastPointer(CStateMachine* machine);
};

MW_DECLARE_ACTOR_STATE(CFlyChickenInitState)
MW_DECLARE_ACTOR_STATE(CFlyChickenHurtState)

//! The chicken's bomb: hangs where it was put and blows up after its fuse or when hit.
class CChickenBombInitState : public CActorState, public NoParamSingleton<CChickenBombInitState>
{
public:
	void Enter(CStateMachine* machine) override;
	void Update(CStateMachine* machine) override;
};
