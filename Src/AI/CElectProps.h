#pragma once

// The small props of the electric world, none with a body, tuning table or states of its own: a
// lightning arc that is only decoration, the fan button a trigger flips once, the gold fish tank
// whose breaking ends its level, and the disk platform class that no level may hold.

#include "CActor.h"

//! A lightning arc: one of four arc animations drawn at random when its record is read, turned by
//! the record's angle. It hurts nobody.
class CElectLightening : public CActor
{
public:
	enum : int
	{
		CLASS_ID_LIGHTENING = 113,
		ARC_ANIMS = 4
	};

	CElectLightening();

	void Draw() override;
	bool Init(const short* record) override;
	void Update() override;
	void Activate() override;
	bool Init() override;
	bool Release() override { return true; }

	int m_nArcAnim = 0;
	float m_fAngle = 0.0f; //!< radians
};

//! The fan button: shows off or on; the first trigger call flips it (the trigger is what switches
//! the fan), later ones change nothing.
class CElectSwitch : public CActor
{
public:
	enum : int
	{
		CLASS_ID_SWITCH = 119
	};
	enum Anim
	{
		ANIM_OFF = 0,
		ANIM_SWITCH_ON = 1,
		ANIM_ON = 2,
		ANIM_SWITCH_OFF = 3
	};

	CElectSwitch();

	bool Init(const short* record) override;
	void Update() override;
	void Activate() override;
	void ActivateByTrigger() override;
	bool Init() override;
	bool Release() override { return true; }

	bool m_bOn = false;
	//! One switch per level run: never cleared.
	bool m_bTriggered = false;
};

//! The gold fish tank: a touch by every hero still playing, a shot, plasma or a capacitor's blast
//! breaks it (the whip does not), which awards achievement 6 and leads on to the next level.
class CFishTank : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x81000000u,
		CLASS_ID_FISH_TANK = 118,
		ACHIEVEMENT = 6
	};
	enum Anim
	{
		ANIM_WHOLE = 0,
		ANIM_BREAKING = 1
	};

	CFishTank();

	void Draw() override;
	void Update() override;
	void Activate() override;
	bool Init() override;
	using CActor::Init;
	bool Release() override { return true; }

	//! Whether every main player still in the game touches the tank (false when none is).
	bool TouchedByAllPlayers();

	bool m_bBroken = false;
};

//! The disk platform: its record is always refused, so the level that holds one fails to load.
class CSoftwareDiskPlatform : public CActor
{
public:
	enum : irr::u32
	{
		TAG = 0x40000026u,
		CLASS_ID_DISK = 115
	};

	CSoftwareDiskPlatform()
	{
		m_type = TAG;
		m_autoAimMask = 0;
	}
	bool Init(const short*) override { return false; }
	using CActor::Init;
};
