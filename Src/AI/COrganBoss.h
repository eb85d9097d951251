#pragma once

// The boss of the intestine: a heavy lump that drops into its arena, then squirts acid at a hero
// standing close and jumps at one farther away; every landing splashes acid on the floor. The
// whip, the gun and the plasma hurt it; gun and plasma hits leave it untouchable for two seconds.
// Dying it spills blood, and the end of its death awards the boss achievement and ends the level.
// Its acid splashes and blood drops are seven attach actors it owns.

#include "ActorStateDecl.h"
#include "CActor.h"

class CAttachActor;

class COrganBoss : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x4000001Du,
		CLASS_ID_ORGAN_BOSS = 92,
		ACHIEVEMENT = 10,
		SQUEEZE_ACIDS = 3,
		BLOOD_DROPS = 4,
		BODY_ATTACK_TYPE = 22,
		SQUEEZE_ATTACK_TYPE = 23,
		ATTACK_KIND = 37
	};
	enum Anim
	{
		ANIM_SQUEEZE = 1,
		ANIM_JUMP_UP = 2,
		ANIM_FALLING = 3,
		ANIM_LANDING = 4,
		ANIM_HURT = 6,
		ANIM_DYING = 7,
		ACID_ANIM_SQUEEZE = 0,
		ACID_ANIM_LAND = 5,
		BLOOD_ANIM_FLYING = 9
	};

	// The arena of the intestine level's boss, in level coordinates.
	static constexpr float ARENA_LEFT = 14.0f;
	static constexpr float ARENA_RIGHT = 1000.0f;
	static constexpr float ARENA_TOP = 484.0f;
	static constexpr float ARENA_BOTTOM = 1203.0f;
	static constexpr float BODY_RADIUS = 70.0f;
	static constexpr float BODY_CENTER_Y = -42.0f;
	static constexpr int SQUEEZE_DISTANCE = 250;
	static constexpr int FAR_JUMP_DISTANCE = 500;
	static constexpr int INVINCIBLE_MS = 2000;

	COrganBoss();
	~COrganBoss() override;

	void Draw() override;
	//! The boss sprite, then the seven attach actors (each loading the boss sprite); false when
	//! any of them fails.
	bool LoadRes() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	void InActivate() override;
	//! Only the level's boss trigger wakes the boss, and the camera never puts it to sleep.
	bool CheckActivate(float, float) override { return false; }
	bool CheckInActivate(float, float) override { return false; }
	void InitActorColBox() override;
	void RefreshLua() override;
	using CActor::Init;
	bool Init() override;
	bool Release() override;

	//! True while hits are ignored; once that time is over the boss is an auto-aim target again.
	bool IsInvincible();
	void SqueezeAcid();
	void SpillLandFallAcid();
	void SpillBlood();
	//! The main player the boss turns to and jumps at; null when there is none.
	CActor* Target() const { return m_pTarget; }
	//! Keeps the boss in its arena.
	void ClampToArena();

	static COrganBoss* CastPointer(CStateMachine* machine);

	CAttachActor* m_apSqueezeAcid[SQUEEZE_ACIDS];
	CAttachActor* m_apBlood[BLOOD_DROPS];
	int m_nSqueezeIndex;
	CAttachActor* m_pLandAcid;
	bool m_bLanded;
	CActor* m_pTarget;
	bool m_bLandAcidDone;
	int m_nInvincibleTime;
	bool m_bAchievementSaved;

private:
	void ActivateBloodBodies(bool on);
	void AttackHeroes();
	void HideFinishedAcids();
};

namespace COrganBossStaticFunc
{
bool IsTwoActorsTouched(CActor* a, CActor* b);
COrganBoss* CastPointer(CStateMachine* machine);
CState* IsSqueezeOrJump(CStateMachine* machine);
CState* IsHurt(CStateMachine* machine);
//! The facing rule of the boss and its acid: right (not mirrored) unless the boss is left of x.
bool FacesRight(float bossX, float x);
} // namespace COrganBossStaticFunc

MW_DECLARE_ACTOR_STATE(COrganBossShow)
MW_DECLARE_ACTOR_STATE(COrganBossSqueeze)
MW_DECLARE_ACTOR_STATE(COrganBossJump)
MW_DECLARE_ACTOR_STATE(COrganBossHurt)
MW_DECLARE_ACTOR_STATE(COrganBossDead)
