#pragma once

// The real hero (class 1) in an actor world, for the hero's state tests: a floor whose top is at
// y = 500, the bundle's hero and effect sprites and a keyboard; a real hero dropped onto the
// ground of any actor world; and a plain actor the hero meets.

#include "ActorRecord.h"
#include "ActorWorld.h"

#include "CWorm.h"
#include "HeroAssets.h"
#include "Keyboard.h"

#include <cmath>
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

// The real hero (class 1) of player `player`, let fall at (x, y) onto whatever ground lies below
// him and left to settle there, as a hero in a level stands: on the floor, on an actor, on the
// ground an actor's own shape makes. Player 0 also writes the hero's and the effects' sprites and
// makes the keyboard. Answers him once he has stood still for a few frames (null when he never
// does).
inline CWorm* DropHero(ActorWorld& w, int x, int y, int player = 0)
{
	if (player == 0)
	{
		w.Keys();
		w.PushEffect(CEffect::EFFECT_SHOOT); // writes every effect sprite
		for (const bundle::SpriteAsset& asset : bundle::BundleHeroSprites())
			w.WriteSprite(asset);
	}
	auto* hero = dynamic_cast<CWorm*>(
		w.Load(ActorWorld::Record({{CLASS_ID, 1}, {ID, player}, {POSX, x}, {POSY, y}, {FRAME_ID, 0}, {WORM_PLAYER_ID, player}})));
	if (!hero)
		return nullptr;
	for (int still = 0, i = 0; i < 200; ++i)
	{
		const float before = hero->m_posY;
		w.Step();
		still = hero->IsCanStand() && std::fabs(hero->m_posY - before) < 0.01f ? still + 1 : 0;
		if (still == 3)
			return hero;
	}
	return nullptr;
}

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
