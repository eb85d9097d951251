#pragma once

// The fire cat's first arena: the pillar the cat's rolling fire balls burn down, showing its
// damage through its animations, and the platform the cat stands on, which drops when the pillar
// falls and stays where it lands. Both build their own body shape from the current frame's
// collision box and run the shared do-nothing state.

#include "CActor.h"

class CFireCatPillar : public CActor
{
public:
	static constexpr int CLASS_ID_PILLAR = 53;

	CFireCatPillar();

	//! A destroyed pillar stays destroyed.
	void Reset() override;
	//! The attack of the frame: damage and its picture; once dead its triggers go off for good
	//! and it is disabled. Then the base update.
	void Update() override;
	//! The push-out from the level's own ground.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! The box extended by its width less 17 px toward smaller x and a third of its height up,
	//! category 0x10.
	void InitActorColBox() override;
	//! The shape from the frame the activation shows, then the base's body.
	void CreatePhysics(b2World* world) override;
	void RefreshLua() override;
	bool Init() override;
	bool Init(const short* record) override;
	using CActor::Init;

	//! The damage picture for hit points hp of a sprite of n animations: -1 while the step
	//! (max HP / (n - 1)) is below 1, when no picture is defined.
	static int DamageAnimation(int n, int maxHP, int hp);
};

class CFireCatPlatform : public CActor
{
public:
	static constexpr int CLASS_ID_PLATFORM = 56;
	static constexpr int PLATFORM_ANIM = 16;

	CFireCatPlatform();

	//! A landed platform keeps its place.
	void Reset() override;
	//! Lands on the level's own ground.
	void CheckCollision(b2Fixture* shape, const ContactPoint* contact) override;
	bool HasCollision() override { return true; }
	void Activate() override;
	//! A five-sided wedge inside the top of the frame box, category 0x2.
	void InitActorColBox() override;
	void CreatePhysics(b2World* world) override;
	bool Init() override;
	using CActor::Init;

	bool m_bLanded; //!< kept over resets
};

