#pragma once

// The pulley wheel: it runs on one of the level's walkable lines and a falling hero can grab it
// and hang from it. On a rolling line (type 8) it rolls by itself while he hangs, speeding up to
// a limit, and coasts when he lets go; on a pushed line (type 16) it keeps the speed it brought
// and friction takes it away, and a hero hanging on it may push it. Off the end of its line it
// drops, and the hero falls with it.

#include "ActorStateDecl.h"
#include "MechFamily.h"
#include "HeroPartner.h"

class CWheel : public CQueuedActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x80000010u,
		CLASS_ID_WHEEL = 39,
		MSG_HANG = 1,      //!< to a hero: his hand is in the box; from him: he hangs now
		MSG_LET_GO = 2,    //!< from the hero: he lets go; to him: the wheel drops
		MSG_PUSH_LEFT = 4, //!< from the hanging hero, on a pushed line
		MSG_PUSH_RIGHT = 8,
		ANIM_ROLL = 1,
		ANIM_DROP = 2
	};
	static constexpr int ACTIVATE_MARGIN = 10;
	static constexpr int INACTIVATE_MARGIN = 60;

	// Tuning ("wheel_params"); a key the table lacks reads 0.
	static float WHEEL_CHECK_HAND_X1, WHEEL_CHECK_HAND_X2, WHEEL_CHECK_HAND_Y1, WHEEL_CHECK_HAND_Y2,
		WHEEL_CHECK_HAND_COEFFICIENT_V, WHEEL_AUTO_ACCELERATE, WHEEL_AUTO_DECELERATE, WHEEL_AUTO_SPEED_MIN,
		WHEEL_AUTO_SPEED_MAX, WHEEL_SPEED_X, WHEEL_SLOW_SPEED_X, WHEEL_ACCELERATE, WHEEL_G,
		WHEEL_KEY_POINT_Y_OFFSET_SLOPE;

	CWheel();

	//! Back on the nearest line at its record place, still, nobody hanging.
	void Activate() override;
	void InActivate() override;
	bool CheckActivate(float camX, float camY) override;
	bool CheckInActivate(float camX, float camY) override;
	irr::core::position2d<float> GetKeyPoint(LINE_TYPE type) override;
	irr::core::position2d<float> ConvertKeyPoint2ActorPoint(LINE_TYPE type, irr::core::position2d<float> point) override;
	void RefreshLua() override;
	bool Init() override;
	using CActor::Init;

	//! Nobody hangs and no hero's grab is queued.
	bool IsCanHang() const override;
	//! Stores whether a hero hangs and clears that hero's notice bit (nothing for a hero who is
	//! not a main player).
	void SetIsHanded(bool handed, const CActor* hero);
	//! The hang notice to each main player whose hand is in the box (which grows with his speed).
	void CheckAndSendHandNotify();
	//! The wheel leaves its line: the hanging hero falls.
	void SendDropNotify();
	//! Moves `distance` along the line and sets the speed `speed` along it; false when the line
	//! ends on the way (the speed then follows the last segment).
	bool MoveAlongLine(float distance, float speed);
	//! One frame of the wait state's rolling, from the frame's line message; false when the
	//! wheel ran off its line.
	bool Roll(const MZ_MESSAGE_PACK& line, const MZ_MESSAGE_PACK* heroMessage, float dt);

	bool m_bHanded;
	irr::u32 m_uHandNotifyMask;
	float m_fSpeed;
};

class CWheelStateInit : public CActorState, public NoParamSingleton<CWheelStateInit>
{
public:
	CWheelStateInit();
};
MW_DECLARE_ACTOR_STATE(CWheelStateWait)
MW_DECLARE_ACTOR_STATE(CWheelStateDrop)
