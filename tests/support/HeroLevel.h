#pragma once

// The real hero (class 1) in an actor world, for the hero's state tests: a floor whose top is at
// y = 500, the bundle's hero and effect sprites and a keyboard; and a plain actor the hero meets.

#include "ActorWorld.h"

#include "CWorm.h"
#include "HeroAssets.h"
#include "Keyboard.h"

#include <vector>

namespace mwtest
{

constexpr irr::u32 TAG_DOG = 0x40000001u;

namespace pad
{
constexpr unsigned char UP = PAD_KEY_UP, DOWN = PAD_KEY_DOWN, LEFT = PAD_KEY_LEFT, RIGHT = PAD_KEY_RIGHT,
						JUMP = PAD_KEY_JUMP, WHIP = PAD_KEY_WHIP, SHOOT = PAD_KEY_SHOOT;
}

// A level with a floor whose top is at y = 500 and the real hero (class 1) standing on it at
// x, with the bundle's hero and effect sprites and a keyboard.
struct HeroLevel
{
	explicit HeroLevel(unsigned stepMs = 16, float x = 300.0f) : world(stepMs), keys(world.Keys())
	{
		world.PushEffect(CEffect::EFFECT_SHOOT); // writes every effect sprite
		for (const bundle::SpriteAsset& asset : bundle::BundleHeroSprites())
			world.WriteSprite(asset);
		world.Ground(0, 500, 4000, 600);
		world.SetCamera(x, 300.0f);
		CActor* actor = world.Load(ActorWorld::Record(
			{{CLASS_ID, 1}, {ID, 0}, {POSX, static_cast<int>(x)}, {POSY, 484}, {FRAME_ID, 0}}));
		worm = dynamic_cast<CWorm*>(actor);
	}

	// The floor becomes a ledge ending at x `edge` (its top still at y 500) with a floor 400 px
	// lower beyond it: a hero walking right off the ledge falls.
	void Ledge(int edge = 400)
	{
		world.Physics({});
		world.Ground(0, 500, edge, 600);
		world.Ground(0, 900, 4000, 1000);
	}

	// Frames until the hero is in `state`; false when he is not within `limit` frames.
	bool StepUntil(const CState* state, int limit = 200)
	{
		for (int i = 0; i < limit; ++i)
		{
			if (worm->GetCurrentState() == state)
				return true;
			world.Step();
		}
		return worm->GetCurrentState() == state;
	}

	ActorWorld world;
	Keyboard& keys;
	CWorm* worm = nullptr;
};

// Something the hero meets: an attacker, an armour, a target; its box is where the test puts it.
class Thing : public CActor
{
public:
	explicit Thing(irr::u32 type = TAG_DOG) { m_type = type; }
	irr::core::rect<irr::s32> GetActorColBoxInWorld() override { return m_box; }
	void AddAttacker(const AttackerInfo& info) override { m_hits.push_back(info); }
	using CActor::AddAttacker;
	irr::core::rect<irr::s32> m_box{0, 0, 0, 0};
	std::vector<AttackerInfo> m_hits;
};

} // namespace mwtest
