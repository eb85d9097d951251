#pragma once

// Two props of the underwater levels that level triggers work. The blue door is a wall of level
// ground until its trigger fires; then it sinks out of the way and is gone. The switch shows its
// off drawing (and the whip may aim at it) until its trigger throws it; then it shows its on
// drawing. The drawings follow the menu language.

#include "ActorStateDecl.h"
#include "CActor.h"

class CBlueDoor : public CActor
{
public:
	enum
	{
		CLASS_ID_BLUE_DOOR = 67,
		SHAPE_CATEGORY = 0x10,
		PUSH_RIGHT = 0x03, //!< right and down-right
		PUSH_LEFT = 0x18   //!< down-left and left
	};
	static constexpr float SINK_ACCELERATION = 2000.0f;
	static constexpr float SINK_DEPTH = 500.0f;

	CBlueDoor();

	bool Init(const short* record) override;
	//! Sinks once opening and is gone more than SINK_DEPTH below its closed place.
	using CActor::Update;
	void Update() override;
	bool IsAutoAimingTarget(int) override { return false; }
	bool HasCollision() override { return true; }
	void Activate() override;
	//! A door leaving play while it sinks is gone for good.
	void InActivate() override;
	void ActivateByTrigger() override { m_bOpening = true; }
	bool CheckInActivate(float camX, float camY) override;
	//! The collision box as one wall shape that other actors treat as level ground.
	void CreatePhysics(b2World* world) override;
	bool Init() override;
	bool Release() override { return true; }

	bool m_bOpening;
	bool m_bRightPush;
	float m_fClosedY;
};

class CSwitch : public CActor
{
public:
	enum
	{
		CLASS_ID_SWITCH = 66,
		ANIM_ON = 0,
		ANIM_OFF = 6
	};

	CSwitch();

	using CActor::Update;
	void Update() override;
	bool IsAutoAimingTarget(int kind) override;
	void Activate() override;
	void ActivateByTrigger() override { m_bSwitched = true; }
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! The drawing for the switch's position in the menu language.
	int DrawingNow() const;

	bool m_bSwitched;
};
