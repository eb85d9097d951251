// The real hero caught and thrown out by the real squirrel and the real Hercules: the throw sends
// him up and away under gravity while he is still in his held state; he must come down on the
// floor he was standing on, not through it, and stand up there once the thrown-out pose ends.

#include "HeroLevel.h"

#include "CHercules.h"
#include "CSquirrel.h"
#include "CWormStates.h"
#include "CWormStatesSpecial.h"
#include "ChunkFamilyAssets.h"
#include "EnemyDamageTable.h"
#include "GameValues.h"
#include "HerculesTuning.h"
#include "OfficeFamilyAssets.h"
#include "SavedValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace
{

// The hero stands on HeroLevel's floor (top at y = 500) with his position 16 px above it.
constexpr float kStandY = 484.0f;

struct Captor
{
	const char* name;
	std::function<CActor*(mwtest::ActorWorld&)> place;
};

CActor* PlaceSquirrel(mwtest::ActorWorld& world)
{
	world.WriteClassSprite(CSquirrel::CLASS_ID_SQUIRREL, mwtest::WithoutPictures(bundle::MakeSquirrelSprite()));
	return world.Place<CSquirrel>({{CLASS_ID, CSquirrel::CLASS_ID_SQUIRREL}, {POSX, 2020}, {POSY, 500}});
}

CActor* PlaceHercules(mwtest::ActorWorld& world)
{
	world.WriteClassSprite(CHercules::CLASS_ID_HERCULES, mwtest::WithoutPictures(bundle::MakeHerculesSprite()));
	mwtest::SetTestHerculesTuning();
	return world.Place<CHercules>({{CLASS_ID, CHercules::CLASS_ID_HERCULES}, {POSX, 2040}, {POSY, 500}});
}

// Caught, hurt, thrown: coming down from the top of his flight the hero never sinks below the
// floor's top, he lands while still in his held state (the pose outlasts the flight), then stands
// on the floor.
TEST(HeroThrownOut, LandsOnTheFloorAndStandsUp)
{
	const Captor captors[] = {{"squirrel", PlaceSquirrel}, {"Hercules", PlaceHercules}};
	for (const Captor& c : captors)
	{
		SCOPED_TRACE(c.name);
		mwtest::SavedValues saved;
		mwtest::KeepGameValues(saved);
		saved.Keep(CHercules::HERCULES_PATROL_SPEED).Keep(CHercules::HERCULES_PATROL_SPEED_EASY)
			.Keep(CHercules::HERCULES_PATROL_SPEED_NORMAL).Keep(CHercules::HERCULES_PATROL_SPEED_HARD)
			.Keep(CHercules::HERCULES_PATROL_RANGE).Keep(CHercules::HERCULES_DEFENCE_TIME)
			.Keep(CHercules::HERCULES_PUNCH_OFFSET_X).Keep(CHercules::HERCULES_PUNCH_OFFSET_Y);
		mwtest::EnemyDamageTable damage(1.0f, {{CHercules::ATTACK_KIND, 5}, {CSquirrel::DAMAGE_TYPE, 2}});
		mwtest::HeroLevel level(16, 2000.0f); // room to land either way on the floor (0 to 4000)
		CWorm* worm = level.worm;
		ASSERT_NE(worm, nullptr);
		level.world.Step(5);
		ASSERT_NEAR(worm->m_posY, kStandY, 1.0f);
		CActor* captor = c.place(level.world);
		ASSERT_NE(captor, nullptr);
		const int hp = worm->GetHP();

		CState* held = CWormStateBindHurt::GetSingletonPtr();
		bool caught = false, thrown = false, falling = false, landedHeld = false;
		float lowest = 0.0f, throwX = 0.0f, way = 0.0f;
		int frame = 0;
		for (; frame < 600; ++frame)
		{
			level.world.Step();
			const bool inHold = worm->GetCurrentState() == held;
			caught |= inHold && worm->m_pBoundActor == captor;
			if (inHold && caught && !worm->m_pBoundActor)
			{
				if (!thrown)
				{
					throwX = worm->m_posX;
					way = captor->IsFace2Right() ? 1.0f : -1.0f;
				}
				thrown = true;
				// He starts from where he was held (the squirrel holds him at its own feet).
				falling |= worm->m_vel.Y > 0.0f;
				if (falling)
					lowest = std::max(lowest, worm->m_posY);
				landedHeld |= worm->m_posY >= kStandY - 1.0f && worm->m_vel.Y == 0.0f;
			}
			if (thrown && !inHold)
				break;
		}
		ASSERT_TRUE(caught);
		ASSERT_TRUE(thrown);
		EXPECT_LE(lowest, kStandY + 1.0f) << "fell into the floor while thrown";
		EXPECT_TRUE(landedHeld) << "the thrown-out pose outlasts the flight";
		EXPECT_EQ(worm->GetCurrentState(), CWormStateWait::GetSingletonPtr()) << "stands up after frame " << frame;
		EXPECT_LT(worm->GetHP(), hp);
		EXPECT_GT((worm->m_posX - throwX) * way, 100.0f) << "thrown the way the captor faces";
		// Standing, he stays on the floor.
		level.world.Step(30);
		EXPECT_NEAR(worm->m_posY, kStandY, 1.0f);
		EXPECT_FALSE(worm->m_pBoundActor);
	}
}

} // namespace
