// A plain hero body for level tests: he walks and jumps by the game keys on the level's ground
// (the physics contacts) and its slopes (walkable lines of types 4, 8 and 16), so scripted input
// moves him and the camera follows. A hard landing raises the level's dust effect.
#pragma once

#include "CWormBase.h"

class TestHero : public CWormBase
{
public:
	//! What the test hero is doing: standing, walking, in the air. Also his animation.
	enum TEST_STATE
	{
		TEST_STAND = 0,
		TEST_WALK = 1,
		TEST_AIR = 2
	};

	static constexpr float WALK_SPEED = 420.0f;  //!< px/s
	static constexpr float JUMP_SPEED = 1100.0f; //!< px/s upward at take-off
	static constexpr float GRAVITY = 2600.0f;    //!< px/s²
	static constexpr float MAX_FALL = 1500.0f;   //!< px/s
	//! How far a slope may rise or fall under his feet from one frame to the next while he walks.
	static constexpr float SLOPE_STEP = 24.0f;
	//! Landing at this speed or faster raises the level's dust effect.
	static constexpr float LANDING_DUST_SPEED = 600.0f;

	TestHero();

	//! The hero lost (true) or wears (false) his suit.
	void SetBareState(bool bare) { m_bBare = bare; }
	bool IsBare() const override { return m_bBare; }

	bool HasCollision() override { return true; }
	//! A box 36 wide and 70 high standing on his position.
	void InitActorColBox() override;
	//! Also registers him with the walkable lines.
	void Activate() override;
	void InActivate() override;
	//! The keys, gravity and the move of the frame, then the sprite.
	void Update() override;
	//! Ground below holds him up, ground above stops a jump, ground beside stops the walk.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	//! Line messages keep him on slopes.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	bool IsCanStand() const override { return m_bOnGround; }
	bool IsWaitRunOrSquat() const override { return m_bOnGround; }

	TEST_STATE GetTestState() const { return m_testState; }

	bool m_bBare = false;
	bool m_bOnGround = false;
	TEST_STATE m_testState = TEST_AIR;

private:
	// The pushes already applied in the running physics step (one step per game-clock time).
	unsigned m_pushStep = 0xFFFFFFFFu;
	float m_pushUp = 0.0f, m_pushDown = 0.0f, m_pushLeft = 0.0f, m_pushRight = 0.0f;
	bool m_bGroundSeen = false; // a contact or a slope held him up since his last update
	float m_landingSpeed = 0.0f; // the fall speed the ground stopped since his last update
};
