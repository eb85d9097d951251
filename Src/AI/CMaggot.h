#pragma once

// The thorn world's maggot: a large tentacled enemy that holds up a stretch of level until it is
// killed. Shot from afar it winces and spits a volley of eight exudants, venom and eggs in turn;
// hit close by or with the whip it only loses hit points. Killed, it spits a final spread of venom
// and changes the arena: its platforms die, its walls open, the hidden slide platforms appear, its
// triggers switch over and the sky's lightning changes colour. When the last drop is gone it
// leaves, and the player earns an achievement.

#include "CActor.h"
#include "ActorStateDecl.h"

class CExudant;

class CMaggot : public CActor
{
public:
	enum
	{
		TAG = 0x40000014,
		CLASS_ID_MAGGOT = 68,
		EXUDANTS = 8,
		ANIM_WAIT = 3,
		ANIM_HIT = 4,
		ACHIEVEMENT = 12
	};
	//! Launch delay of exudant i after the volley starts, ms.
	static const irr::u32 LAUNCH_DELAY[EXUDANTS];

	// Tuning ("maggot_params"); a key the table lacks reads 0.
	static float MAGGOT_HURT_TIME;
	static float MAGGOT_ATTACK_RANGE;

	CMaggot();
	~CMaggot() override;

	void Draw() override;
	bool Init(const short* record) override;
	//! The sprite and the eight exudants (made once).
	bool LoadRes() override;
	//! Motion and orientation only: a dead maggot stays dead, a live one keeps its hit points.
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! Runs every frame: the level change while dead, its own triggers kept off while alive, the
	//! volley's staggered activations, then its own test.
	bool CheckActivate(float camX, float camY) override;
	//! Its exudants' passes, then its own test.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override;
	void ResetActorState();

	bool CheckAttack();
	//! Relaunches all eight: an aimed volley, or the final spread of venom.
	void Attack(bool finalSpread);
	//! The maggot's death as the level sees it.
	void Destroy();

	static CMaggot* CastPointer(CStateMachine* machine);

	float m_fHurtTime;
	bool m_bGroundBounce;
	irr::u32 m_uTime;
	CExudant* m_apExudants[EXUDANTS];
	irr::u32 m_uLaunchTime;
	bool m_bLaunching;
	bool m_bFinalBurst;
	bool m_bBurstOver;
};

MW_DECLARE_ACTOR_STATE(CMaggotStateInit)
MW_DECLARE_ACTOR_STATE(CMaggotStateIdle)
MW_DECLARE_ACTOR_STATE(CMaggotStateHurt)
MW_DECLARE_ACTOR_STATE(CMaggotStateDead)

