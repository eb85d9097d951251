#pragma once

// The hero's suit lying loose in a level. A bare hero who lands on it puts it back on: while he
// falls onto it the armor keeps telling him so, and when he lands with that notice it goes away.
// A spare armor waits out of play until a fan blows a dressed hero's suit off. A loose armor
// falls, rests on the ground, rides conveyors and is thrown up by super-jump triggers; an
// ordinary one that lands hard slides on and slows down. It hurts nobody and is never aimed at.

#include "CActor.h"
#include "HeroPartner.h"

class CArmor : public CActor, public IHeroPartner
{
public:
	enum : irr::u32
	{
		TAG = 0x80000800u,
		CLASS_ID_ARMOR = 54,
		SUPER_JUMP_TAG = 0x100000u,
		CONVEYOR_CATEGORY = 0x100
	};
	static constexpr float GRAVITY = 2200.0f;
	static constexpr float DEFAULT_JUMP_SPEED = -1200.0f;
	static constexpr float HARD_LANDING_SPEED = 500.0f;

	CArmor();

	//! The record: one naming an attached actor makes a spare, out of play until a fan needs it.
	bool Init(const short* record) override;
	void Reset() override;
	using CActor::Update;
	void Update() override;
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	//! A spare still waiting, or an armor that has been put on.
	bool IsDead() override { return m_bDisabled; }
	bool HasCollision() override { return true; }
	void Activate() override;
	bool CheckActivate(float camX, float camY) override;
	//! The camera never lets an armor in play go.
	bool CheckInActivate(float, float) override { return m_bDisabled; }
	//! Takes only a super-jump trigger's throw.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	bool Init() override;
	bool Release() override { return true; }

	//! The hero puts it on: false when it is gone already.
	bool PutOnArmor() override;
	//! The notice to every bare main player falling onto the armor.
	void CheckAndSendArmorNotify();
	//! The sliding drag factor after a hard landing at horizontal speed vx: never positive, so
	//! the drag only ever slows the armor.
	static float SlideDrag(float vx);

	bool m_bOnGround;
	float m_fJumpSpeed;
	float m_fSlideDrag;
	bool m_bSpare;
	irr::s16 m_nAttachActorId;
};
