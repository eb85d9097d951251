// How far the hero's plasma bolt and gun rounds reach, with the real hero and a real maggot on the
// floor before him: the bolt of the bundle's plasma sprite and the gun's round both hit it from
// beyond its spitting range, so it spits its volley; from close by it only loses hit points, and
// past the bolt's length the bolt misses.

#include "HeroLevel.h"
#include "SavedValues.h"

#include "CEffect.h"
#include "CEffectManager.h"
#include "CExudant.h"
#include "CMaggot.h"
#include "CWeaponInfo.h"
#include "CWormStates.h"
#include "PlasmaShotAssets.h"
#include "ThornActorAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using mwtest::HeroLevel;
using namespace mwtest::pad;

namespace
{

constexpr int kHeroX = 300;

bundle::SpriteAsset ThornSprite(const std::string& file)
{
	for (const bundle::SpriteAsset& asset : bundle::ThornActorSprites())
		if (asset.path.find(file) != std::string::npos)
			return asset;
	ADD_FAILURE() << "no sprite " << file;
	return {};
}

struct ReachLevel
{
	mwtest::SavedValues saved;
	HeroLevel level;
	CMaggot* maggot = nullptr;

	explicit ReachLevel(int distance) : level(16, static_cast<float>(kHeroX))
	{
		saved.Keep(CMaggot::MAGGOT_HURT_TIME).Keep(CMaggot::MAGGOT_ATTACK_RANGE);
		saved.Keep(CWeaponInfo::WEAPON_SHOOT_H).Keep(CWeaponInfo::WEAPON_SHOOT_W);
		saved.Keep(CWeaponInfo::m_nWormAttackTable[WP_ATTACK_GUN]).Keep(CWeaponInfo::m_nWormAttackTable[WP_ATTACK_PLASMA]);
		saved.Keep(CExudant::EXUDANT_VENOM_SPEED_X2).Keep(CExudant::EXUDANT_EGG_SPEED_X2);
		CMaggot::MAGGOT_HURT_TIME = 500.0f;
		CMaggot::MAGGOT_ATTACK_RANGE = 200.0f;
		CWeaponInfo::WEAPON_SHOOT_H = 12;     // the bundle's tuning
		CWeaponInfo::WEAPON_SHOOT_W = 768;    // 0.6 of the screen's width
		CExudant::EXUDANT_VENOM_SPEED_X2 = 300.0f;
		CExudant::EXUDANT_EGG_SPEED_X2 = 200.0f;
		for (int column = 0; column < 16; ++column)
		{
			CWeaponInfo::m_nWormAttackTable[WP_ATTACK_GUN][column] = 3;
			CWeaponInfo::m_nWormAttackTable[WP_ATTACK_PLASMA][column] = 40;
		}
		level.world.WriteClassSprite(68, ThornSprite("tentacle.bsprite"));
		level.world.WriteClassSprite(71, ThornSprite("blood.bsprite"));
		maggot = level.world.Place<CMaggot>({{CLASS_ID, 68}, {ID, 7}, {POSX, kHeroX + distance}, {POSY, 500},
			{FLAGS, 0}, {FRAME_ID, 0}, {HP_ID, 10}, {POSZ, 0}});
		level.world.SetCamera(static_cast<float>(kHeroX + 200), 300.0f);
	}
};

} // namespace

// The bolt is as long as its sprite says: modules 0 and 1 of each frame mark its start and end,
// and it grows to its full length within the animation.
TEST(HeroReach, ThePlasmaSpriteMarksTheBoltsStartAndEnd)
{
	const bundle::SpriteAsset asset = bundle::MakePlasmaShotSprite();
	ASSERT_EQ(asset.sprite.anims.size(), 1u);
	int longest = 0;
	for (const auto& step : asset.sprite.anims[0].aframes)
	{
		const auto& frame = asset.sprite.frames[static_cast<size_t>(step.frame)];
		ASSERT_GE(frame.fmodules.size(), 2u);
		EXPECT_EQ(frame.fmodules[0].x, 0); // the bolt leaves the muzzle
		EXPECT_GT(frame.fmodules[1].x, frame.fmodules[0].x);
		longest = std::max(longest, frame.fmodules[1].x - frame.fmodules[0].x);
	}
	EXPECT_EQ(longest, bundle::plasmashot::kReach);
}

// One plasma press, or the gun held, with the maggot at a distance in front of the hero.
TEST(HeroReach, PlasmaAndGunHitTheMaggotFromAfarAndItSpits)
{
	struct Case
	{
		const char* what;
		int distance;
		bool plasma;
		bool hit;
		bool volley;
	} cases[] = {
		{"plasma from 230 px", 230, true, true, true},
		{"plasma from 400 px", 400, true, true, true},
		{"plasma from 150 px: within its range", 150, true, true, false},
		{"plasma from 700 px: past the bolt", 700, true, false, false},
		{"gun from 230 px", 230, false, true, true},
		{"gun from 600 px", 600, false, true, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		ReachLevel r(c.distance);
		ASSERT_NE(r.level.worm, nullptr);
		ASSERT_NE(r.maggot, nullptr);
		CWorm* worm = r.level.worm;
		r.level.world.Step(3);
		worm->SetFace2(true);
		ASSERT_TRUE(r.maggot->m_bActive);
		const int hp = r.maggot->GetHP();
		ASSERT_GT(hp, 40);
		worm->m_weaponInfo.m_remaining[WP_ATTACK_GUN] = 100;
		worm->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA] = c.plasma ? 1 : 0;
		r.level.keys.PressKey(SHOOT);
		r.level.world.Step();
		ASSERT_EQ(worm->GetCurrentState(), CWormStateShoot::GetSingletonPtr());
		if (c.plasma)
			r.level.keys.ReleaseKey(SHOOT);
		bool launched = false;
		for (int frame = 0; frame < 40; ++frame)
		{
			r.level.world.Step();
			launched = launched || r.maggot->m_bLaunching;
		}
		r.level.keys.ReleaseAllKeys();
		if (!c.hit)
			EXPECT_EQ(r.maggot->GetHP(), hp);
		else if (c.plasma)
			EXPECT_EQ(r.maggot->GetHP(), hp - 40); // one bolt hits once
		else
			EXPECT_LT(r.maggot->GetHP(), hp);
		EXPECT_EQ(launched, c.volley);
		EXPECT_EQ(r.level.world.Sounds().Played("SFX/BUBBLES3"), c.volley);
	}
}
