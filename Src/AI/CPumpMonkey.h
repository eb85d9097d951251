#pragma once

// A harmless laboratory monkey working a machine beside a partner actor of its level. A hit makes
// it laugh, freezes the partner's animation, and the monkey floats up out of the level for good.
// It takes no damage, has no body and hurts nobody.

#include "CActor.h"

class CPumpMonkey : public CActor
{
public:
	enum
	{
		CLASS_ID_PUMP_MONKEY = 83,
		ANIM_WORK = 0,
		ANIM_LAUGH = 1,
		ANIM_FLOAT = 2
	};
	static const float FLOAT_SPEED_Y;

	CPumpMonkey();

	bool Init(const short* record) override;
	void Update() override;
	bool HasCollision() override { return false; }
	void Activate() override;
	void InActivate() override;
	bool Init() override;
	bool Release() override { return true; }

	int m_partnerId;
	CActor* m_pPartner; //!< null when the record names no actor of the level
};
