#pragma once

// The fire world's fire hazard, one class of five kinds chosen by the record's FIRE_TYPE: a spout
// that bursts on a beat, a hidden vent that bursts after random pauses, a line emitter that
// places flames step by step along its walkable line and wraps back to its start, a roll fire
// that wakes when a hero stands at its start and rolls along its line leaving flames, and the fire
// cat's fire ball, which flies, lands, rolls like a roll fire and burns the arena pillar.
//
// Line fires, roll fires and balls own ten flames: copies of their emitter (kind 3) that they
// wake one by one where they step. A flame plays once, hurts the heroes it touches and goes back
// to sleep for its emitter to use again. Flames have no body and are not in the level's list: the
// emitter updates, draws, wakes and puts them to sleep.

#include "ActorStateDecl.h"
#include "CActor.h"

#include <vector>

class CFireActor : public CActor
{
public:
	enum FireKind
	{
		FIRE_SPOUT = 0,
		FIRE_RANDOM = 1,
		FIRE_LINE = 2,
		FIRE_ROLL = 3, //!< also every flame
		FIRE_BALL = 4,
	};
	static constexpr int FLAME_COUNT = 10;
	static constexpr int ATTACK_KIND = 15;        //!< "fire" of the hero's damage table
	static constexpr int PILLAR_ATTACK_KIND = 2;
	static constexpr float FIRE_BALL_VX = -700.0f;
	static constexpr float FIRE_BALL_VY = 300.0f;
	static constexpr int BALL_STEP = 60;          //!< px between two flames of a ball
	static constexpr float BALL_ROLL_SPEED = 800.0f;
	static constexpr float BALL_FLAME_FPS = 35.0f;

	// Tuning, "fire_params" (a missing key reads as 0).
	static float ROLL_FIRE_ACTIVATE_RANGE;
	static int LINE_FIRE_INTERVAL_TIME;
	static int SPOUT_FIRE_INTERVAL_TIME;
	static int RANDOM_FIRE_INTERVAL_TIME_RANGE;

	CFireActor();
	//! The actor part (sharing the sprite, with its own sound list and no body) and every field
	//! but the flames: a copy starts without flames, so no two fires ever own the same ones.
	CFireActor(const CFireActor& other);
	CFireActor& operator=(const CFireActor&) = delete;
	~CFireActor() override;

	//! Active flames from the last to the first, then the fire.
	void Draw() override;
	//! The tuning, the record, the kind and facing; line and roll fires make their ten flames.
	bool Init(const short* record) override;
	//! Flames from the last to the first, then the fire.
	void Update() override;
	//! A flying ball lands on category-2 ground that no actor owns; every other fire ignores
	//! its contacts.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	//! Balls start flying, every other kind starts in CFireStateInit.
	void Activate() override;
	//! The flames sleep too; an emitter leaves the walkable lines; a ball forgets its landing.
	void InActivate() override;
	//! A roll fire wakes only with a hero within ROLL_FIRE_ACTIVATE_RANGE of its start.
	bool CheckActivate(float camX, float camY) override;
	//! Line fires count their whole span, roll fires stay awake half a screen further out.
	bool CheckInActivate(float camX, float camY) override;
	void RefreshLua() override;
	bool Init() override;
	//! Deletes the flames.
	bool Release() override;

	//! A ball's step, roll speed and its ten flames (35 frames a second); other kinds unchanged.
	void InitBallFire();
	//! The first sleeping flame; null when all ten are awake.
	CFireActor* GetNextFire();
	//! One emitter step once the step interval has passed: the next flame wakes where the emitter
	//! lands along its line.
	void PlayLineFire();
	//! Attacks every main player whose box the fire's box meets.
	void TryToAttack();
	//! The fire's world box covers more than 4 px² and meets the hero's.
	bool IsCollisionWithHero(CActor* hero);
	//! No rotation, pivot at the position.
	void ResetRotate();
	//! The walkable lines of the running level; null without one.
	static class CLinePhysics* Lines();

	irr::u32 m_uTimer;
	int m_nFireType;
	CActor* m_pOwner;   //!< the emitter of a flame, the fire cat of a ball (not owned)
	irr::u32 m_uDelay;
	int m_nRange;
	int m_nOffset;
	bool m_bLanded;
	bool m_bHitPillar;
	float m_fRollSpeed;
	irr::core::vector2d<float> m_vFlight;
	std::vector<CFireActor*> m_aFlames; //!< owned

private:
	void MakeFlames();
};

//! Bursts (spout, random), the line emitter's stepping, the roll fire's start.
MW_DECLARE_ACTOR_STATE(CFireStateInit)
//! The rest between bursts.
MW_DECLARE_ACTOR_STATE(CFireStateSleep)
//! A shown flame plays and hurts; a hidden emitter rolls along its line leaving flames, passing
//! through everything.
MW_DECLARE_ACTOR_STATE_OF(CFireStateRoll, CPassThroughActorState)
//! A ball burning out at the pillar.
MW_DECLARE_ACTOR_STATE(CFireStateBurn)
//! A ball waiting for its delay, then flying.
MW_DECLARE_ACTOR_STATE(CFireStateBall)
