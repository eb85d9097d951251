#pragma once

// A target switch of the laboratory, worked by the hero's shots or whip: it starts the conveyor
// belt its record names, or makes the ball launcher it names throw one ball (whip hits only, while
// it shows its ready animation). It has no body and takes no damage; once in play it stays.

#include "CActor.h"

class CStairSwitch : public CActor
{
public:
	enum : int
	{
		CLASS_ID_STAIR_SWITCH = 82,
		MODE_NONE = -1,
		MODE_BELT = 0,
		MODE_LAUNCHER = 1
	};
	enum Anim
	{
		ANIM_READY = 2,
		ANIM_STRUCK = 3
	};

	CStairSwitch();

	bool Init(const short* record) override;
	void Update() override;
	bool IsAutoAimingTarget(int n) override;
	bool HasCollision() override { return false; }
	void Activate() override;
	bool CheckInActivate(float, float) override { return false; }
	bool Init() override;
	bool Release() override { return true; }

	int m_nPartnerId = -1;
	CActor* m_pPartner = nullptr;
	//! Set at activation from the partner's class; a switch whose partner is missing or of another
	//! class works nothing.
	int m_nMode = MODE_NONE;
};
