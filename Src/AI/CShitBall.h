#pragma once

// Two hidden emitters of the intestine that keep throwing hazards into the level: the first
// launches bouncing dung balls, the second rolling organ wheels. Each owns three attach actors
// that it relaunches in turn (the oldest vanishes in a puff); the balls bounce and the wheels
// roll by the attach actors' ground responses, and both hurt any hero they touch.

#include "ActorStateDecl.h"
#include "CActor.h"

class CAttachActor;

class CShitBallEmitter : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000006u,
		OBJECTS = 3,
		ATTACK_TYPE = 21,
		ATTACK_KIND = 21
	};
	static constexpr float OBJECT_GRAVITY = 2000.0f;

	~CShitBallEmitter() override;

	//! The three objects, then the emitter.
	void Draw() override;
	//! The emitter's sprite, then the three objects loading the same one; false on any failure.
	bool LoadRes() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	void InActivate() override;
	//! Its own view window (a multiple of the default one) and the reappear latch.
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	using CActor::Init;
	bool Init() override;
	bool Release() override;

	//! With true the objects join the physics world hidden; with false they leave it.
	void ActivateBallsActors(bool on);
	static bool IsTwoActorsTouched(CActor* a, CActor* b);
	//! Every main player the object touches is attacked by it.
	void AttackHeroes(CAttachActor* object);

	CAttachActor* m_apObjects[OBJECTS];
	int m_nTimer;  //!< ms since the last spawn
	int m_nIndex;  //!< the next object to launch

protected:
	struct Window
	{
		int activateLeft, activateRight, activateTop, activateBottom; //!< factors of the default box
		int inactivateX, inactivateY;                                //!< factors of the default margins
	};
	CShitBallEmitter(int classId, int groundKind, float restitution, CState* state, const Window& window);
	//! The next object, with the index wrapped to the three.
	CAttachActor* NextObject();
	//! The puff where the object was, then the object from the emitter, falling.
	void Launch(CAttachActor* object);

	int m_nClassId;
	int m_nGroundKind;
	float m_fRestitution;
	CState* m_pState;
	Window m_window;
};

//! The dung balls: one every 2.4 s.
class CShitBall1 : public CShitBallEmitter
{
public:
	enum
	{
		CLASS_ID_SHIT_BALL_1 = 87,
		SPAWN_MS = 2400,
		ANIM_SQUASH = 0,
		ANIM_FLY = 1
	};
	//! Balls left of this x are gone.
	static constexpr float LEFT_LIMIT = 100.0f;

	CShitBall1();
	using CActor::Update;
	void Update() override;
};

//! The organ wheels: one every 4 s, unless the hero stands on the emitter or the camera looks at
//! the level's no-spawn window; ramps throw them, kill zones take them.
class CShitBall2 : public CShitBallEmitter
{
public:
	enum
	{
		CLASS_ID_SHIT_BALL_2 = 91,
		SPAWN_MS = 4000,
		ON_EMITTER_DISTANCE = 49,
		RAMP_DISTANCE = 70,
		RAMP_LEAVE_DISTANCE = 200
	};
	static constexpr float MAX_FALL_SPEED = 700.0f;

	CShitBall2();
	using CActor::Update;
	void Update() override;
	bool CheckInActivate(float camX, float camY) override;

	//! Exactly one main player, within 49 px of the emitter on both axes.
	bool IsHeroOnEmitter() const;
	//! The rolling animation for a speed: 0 fast, 1, 2, 3 slow.
	static int RollAnimation(float speed);
	//! Ramps, kill zones and the rolling animation of one visible wheel.
	void UpdateWheel(CAttachActor* wheel);
};

MW_DECLARE_ACTOR_STATE(CShitBallJump)
MW_DECLARE_ACTOR_STATE(CShitBallScroll)
