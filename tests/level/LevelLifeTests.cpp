// The level's life on the actor world: bonuses taken and brought back, the bonus file written in
// its order (and a failed write that keeps the old file), treasure boxes whose bonus actors keep
// their records across a bonus reset, the checkpoint post, death and rebirth with one hero and
// with two, and the level's end toward the next game state.

#include "ActorWorld.h"

#include "ActorRecord.h"
#include "BonusAssets.h"
#include "BonusManager.h"
#include "CCheckPoint.h"
#include "CTreasureBox.h"
#include "ThornActorAssets.h"
#include "GSLevel.h"
#include "GSManager.h"
#include "HudAssets.h"
#include "MSDifficultySelectMenu.h"
#include "Game.h"
#include "GameValues.h"
#include "GameGlobals.h"
#include "DebugFlags.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using mwtest::ActorWorld;
using mwtest::FakeHero;

namespace
{

// A hero whose rebirth point may always be taken (the real hero asks its state).
class RebirthHero : public FakeHero
{
public:
	MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool) override
	{
		return CWormBase::CreateRebirthPointData(point, true);
	}
};

class LifeWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		world.Ground(0, 500, 4000, 600);
		world.SetCamera(400.0f, 300.0f);
		world.WriteSprite(bundle::MakeBonusSprite());
		world.WriteSprite(bundle::MakeDeathSprite());
		Game::CleanCheckPointData(-1);
		Game::CleanRebirthPointData();
	}
	void TearDown() override
	{
		Game::CleanCheckPointData(-1);
		Game::CleanRebirthPointData();
		Game::m_nextLevelId = -1;
		GSManager::SetStateCreator(nullptr);
	}

	BonusManager& Bonuses() { return *world.Level().GetBonusManager(); }

	// The hero falls: disabled and put to sleep, as the level does with a dead body, and in need
	// of the death animation.
	void Kill(FakeHero* hero)
	{
		hero->m_bDisabled = true;
		hero->m_dieAnimNeeded = true;
		world.Level().InActivateActor(hero);
	}

	// Level frames of the death and rebirth steps (8 and 10 of the level's frame).
	void LifeFrames(int n, float dt = 16.0f)
	{
		for (int i = 0; i < n; ++i)
		{
			world.Step();
			if (!world.Level().UpdateDeathAndRebirth(dt))
				world.Level().UpdateDeathSequence(dt);
		}
	}

	// Frames until the death screen is over (bounded).
	void UntilDeathScreenEnds()
	{
		for (int i = 0; i < 2000 && world.Level().m_bPlayerDying; ++i)
			world.Level().UpdateDeathSequence(16.0f);
		ASSERT_FALSE(world.Level().m_bPlayerDying) << "the death screen never ended";
	}

	// The states made since the last call; the one made is taken off the stack again.
	static std::vector<std::string> NewStates()
	{
		std::vector<std::string> made;
		for (const std::string& line : mwtest::TakeStateLog())
			if (line.rfind("new ", 0) == 0)
				made.push_back(line);
		if (GSManager::GetSingletonPtr()->GetStateCount() > 0)
			GSManager::GetSingletonPtr()->PopGameState();
		mwtest::TakeStateLog();
		return made;
	}

	static stBonus Bonus(int kind, int x, int y)
	{
		stBonus b;
		b.classId = kind;
		b.x = x;
		b.y = y;
		return b;
	}

	ActorWorld world{16};
};

TEST_F(LifeWorld, BonusesAreTakenByTouchDecorStaysAndAResetBringsThemBack)
{
	FakeHero* hero = world.AddHero(300, 500);
	ASSERT_TRUE(Bonuses().Init());
	const irr::core::rect<irr::s32> body = hero->GetActorColBoxInWorld();
	const int x = body.getCenter().X, y = body.getCenter().Y;
	Bonuses().Add(Bonus(BonusManager::BONUS_ATOM, x, y));
	Bonuses().Add(Bonus(BonusManager::BONUS_LIFE, x, y));
	Bonuses().Add(Bonus(BonusManager::BONUS_DECOR_0, x, y));
	Bonuses().Add(Bonus(BonusManager::BONUS_ATOM, 3000, y)); // out of reach
	Bonuses().Add(Bonus(BonusManager::BONUS_DECOR_1, x, y));
	Bonuses().Add(Bonus(BonusManager::BONUS_DECOR_2, x, y));
	const int lives = hero->m_lives;
	hero->m_maxHP = 1000;
	hero->SetHP(100);

	Bonuses().Update(16.0f);
	const std::vector<stBonus>& list = Bonuses().GetBonuses();
	EXPECT_EQ(list[0].state, 0) << "the atom is taken";
	EXPECT_EQ(hero->GetHP(), 140);
	EXPECT_EQ(list[1].state, 0);
	EXPECT_EQ(hero->m_lives, lives + 1);
	EXPECT_EQ(list[2].state, 1) << "decor is never taken";
	EXPECT_EQ(list[3].state, 1);
	EXPECT_EQ(list[4].state, 1) << "nor is the second decor kind";
	EXPECT_EQ(list[5].state, 1) << "nor the third";
	EXPECT_EQ(world.Sounds().Count("SFX/ATOM"), 1);

	Bonuses().Update(16.0f);
	EXPECT_EQ(hero->GetHP(), 140) << "a taken bonus gives nothing again";

	Bonuses().Reset();
	for (const stBonus& b : list)
		EXPECT_EQ(b.state, 1);
}

TEST_F(LifeWorld, TheBonusFileIsWrittenInListOrderAndAFailedSaveKeepsTheOldFile)
{
	ASSERT_TRUE(Bonuses().Init());
	// Out of position order, one taken and one moved by the editor: the list's order is the file's.
	const std::vector<stBonus> wanted = {Bonus(4, 900, 10), Bonus(0, -5, 300), Bonus(8, 40, 40), Bonus(2, 900, 10)};
	for (const stBonus& b : wanted)
		Bonuses().Add(b);
	Bonuses().GetBonuses()[1].state = 0;
	Bonuses().GetBonuses()[2].x = 41;
	Game::m_curLevelBonusFile = "data/levels/road/road_bonus.xml";
	// What a write of the file a kill cut off left goes with the next write; other names stay.
	const std::string saved = world.AppDir() + "/road_bonus_saved.xml";
	mwtest::WriteFile(saved + ".tmp.Ab3dE9", "cut");
	mwtest::WriteFile(saved + ".tmp.notes", "the player's own");
	ASSERT_TRUE(world.Level().SaveBonusManager(world.AppDir().c_str()));

	ASSERT_TRUE(std::filesystem::exists(saved));
	EXPECT_FALSE(std::filesystem::exists(saved + ".tmp"));
	EXPECT_FALSE(std::filesystem::exists(saved + ".tmp.Ab3dE9"));
	EXPECT_EQ(mwtest::ReadFile(saved + ".tmp.notes"), "the player's own");
	BonusManager reader;
	std::string error;
	ASSERT_TRUE(reader.LoadBonusFile("road_bonus_saved.xml", &error)) << error;
	ASSERT_EQ(reader.GetBonuses().size(), wanted.size());
	for (size_t i = 0; i < wanted.size(); ++i)
	{
		stBonus expected = wanted[i];
		if (i == 2)
			expected.x = 41;
		EXPECT_EQ(reader.GetBonuses()[i], expected) << i;
		EXPECT_EQ(reader.GetBonuses()[i].state, 1) << "a read bonus is there";
	}

	// A write the system refuses (as a full disk does): the save fails, says the system's reason
	// once for the file however often it is tried, and the old file stays whole.
	const std::string before = mwtest::ReadFile(saved);
	Bonuses().Add(Bonus(1, 1, 1));
	std::string said;
	{
		testing::internal::CaptureStderr();
		mwtest::FileSizeLimit limit(before.size()); // the line said fits, the larger file does not
		EXPECT_FALSE(world.Level().SaveBonusManager(world.AppDir().c_str()));
		EXPECT_FALSE(world.Level().SaveBonusManager(world.AppDir().c_str()));
	}
	said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "marrowick: road_bonus_saved.xml cannot be saved: " + saved + " cannot be written: " +
		std::strerror(EFBIG) + "\n");
	EXPECT_EQ(mwtest::ReadFile(saved), before);
	EXPECT_FALSE(world.Level().SaveBonusManager((world.AppDir() + "/no/such/folder").c_str()));
	Game::m_curLevelBonusFile = "";
}

TEST_F(LifeWorld, TreasureBoxBonusesKeepTheirRecordsAcrossABonusReset)
{
	world.AddHero(300, 500);
	ASSERT_TRUE(Bonuses().Init());
	CTreasureBox box(irr::core::rect<irr::s32>(600, 380, 720, 500));
	box.m_bActive = true;
	world.ScriptRandom({0, 2});
	ASSERT_TRUE(box.PutOutTreasure());
	ASSERT_TRUE(box.PutOutTreasure());
	ASSERT_EQ(box.m_treasures.size(), 2u);
	CBonusActor* first = box.m_treasures[0];
	CBonusActor* second = box.m_treasures[1];
	EXPECT_EQ(first->m_kind, 0);
	EXPECT_EQ(second->m_kind, 2);
	ASSERT_EQ(Bonuses().GetDynamicBonusCount(), 2);
	EXPECT_EQ(first->Record().state, 1);

	// A reset (a death, a round) and a reload of the file keep the dynamic slots: the actors
	// go on writing into their own records.
	Bonuses().Reset();
	Bonuses().Release();
	ASSERT_TRUE(Bonuses().Init());
	ASSERT_EQ(Bonuses().GetDynamicBonusCount(), 2);
	EXPECT_EQ(Bonuses().GetDynamicBonus(0).state, 0) << "hidden by the reset";
	first->SetPosition(1000.0f, 200.0f, 0.0f);
	EXPECT_EQ(&first->Record(), &Bonuses().GetDynamicBonus(first->m_bonusIndex));
	EXPECT_EQ(Bonuses().GetDynamicBonus(first->m_bonusIndex).x, 1000 - first->m_box.UpperLeftCorner.X);
	EXPECT_EQ(Bonuses().GetDynamicBonus(99).state, 0) << "an index never given answers a detached record";

	// A bonus actor lives five seconds.
	second->Activate();
	for (int i = 0; i < 300; ++i)
	{
		world.Step();
		box.Update();
	}
	EXPECT_EQ(second->Record().state, 1);
	for (int i = 0; i < 20; ++i)
	{
		world.Step();
		box.Update();
	}
	EXPECT_EQ(second->Record().state, 0);
	EXPECT_TRUE(second->m_bDisabled);

	// Five treasures per player, then the box lets out enemies and no more bonuses.
	for (int i = 0; i < 6; ++i)
		box.PutOutTreasure();
	EXPECT_EQ(box.m_given, 5);
	EXPECT_EQ(Bonuses().GetDynamicBonusCount(), 5);
}

// A thrown treasure falls onto the ground and lies on it, its picture above the ground top, where
// the hero walking by takes it (a body round its position left the picture in the ground).
TEST_F(LifeWorld, ATreasureLiesOnTheGroundWhereTheHeroTakesIt)
{
	FakeHero* hero = world.AddHero(300, 500);
	ASSERT_TRUE(Bonuses().Init());
	CTreasureBox box(irr::core::rect<irr::s32>(600, 300, 720, 420));
	box.m_bActive = true;
	world.ScriptRandom({BonusManager::BONUS_LIFE});
	ASSERT_TRUE(box.PutOutTreasure());
	ASSERT_EQ(box.m_treasures.size(), 1u);
	CBonusActor* treasure = box.m_treasures[0];
	ASSERT_GT(treasure->m_box.getHeight(), 0);
	for (int i = 0; i < 90; ++i)
	{
		world.Step();
		box.Update();
	}
	const stBonus& record = treasure->Record();
	EXPECT_EQ(record.state, 1);
	EXPECT_NEAR(record.y + treasure->m_box.getHeight(), 500, 2) << "its picture's bottom on the ground top";
	const int lying = record.y;
	for (int i = 0; i < 30; ++i)
	{
		world.Step();
		box.Update();
	}
	EXPECT_EQ(record.y, lying) << "at rest";

	const int lives = hero->m_lives;
	hero->SetPosition(static_cast<float>(record.x + treasure->m_box.getWidth() / 2), 500.0f, 0.0f);
	Bonuses().Update(16.0f);
	EXPECT_EQ(record.state, 0) << "taken";
	EXPECT_EQ(hero->m_lives, lives + 1);
}

// Five treasures for one player; every strike after them lets out a green organ worm 150 to the
// left of the box's centre and 100 below it, with 100 hit points.
TEST_F(LifeWorld, AnEmptiedTreasureBoxLetsOutAnEnemyOnEveryFurtherStrike)
{
	for (const bundle::SpriteAsset& asset : bundle::ThornActorSprites())
		if (asset.path.find("green_organ.bsprite") != std::string::npos)
			world.WriteClassSprite(60, asset);
	world.AddHero(300, 500);
	ASSERT_TRUE(Bonuses().Init());
	CTreasureBox box(irr::core::rect<irr::s32>(600, 300, 720, 420)); // centre (660, 360)
	box.m_bActive = true;
	world.ScriptRandom({0, 1, 2, 3, 4});
	const size_t actorsBefore = world.Level().m_actors.size();
	for (int strike = 0; strike < 5; ++strike)
		ASSERT_TRUE(box.PutOutTreasure());
	EXPECT_EQ(box.m_treasures.size(), 5u);
	EXPECT_EQ(world.Level().m_actors.size(), actorsBefore) << "no enemy while treasures are left";

	ASSERT_TRUE(box.PutOutTreasure());
	ASSERT_TRUE(box.PutOutTreasure());
	EXPECT_EQ(box.m_treasures.size(), 5u);
	EXPECT_EQ(world.Level().m_actors.size(), actorsBefore + 2) << "one enemy a strike";
	int enemies = 0;
	for (irr::u32 i = 0; i < world.Level().m_actors.size(); ++i)
	{
		CActor* enemy = world.Level().m_actors[i];
		if (enemy->m_params[CLASS_ID] != 60)
			continue;
		++enemies;
		EXPECT_EQ(enemy->m_params[POSX], 660 - 150);
		EXPECT_EQ(enemy->m_params[POSY], 360 + 100);
		EXPECT_EQ(enemy->m_params[HP_ID], 100);
		EXPECT_EQ(enemy->m_params[EX_FLAGS], 0);
	}
	EXPECT_EQ(enemies, 2);
}

TEST_F(LifeWorld, ACheckpointWithoutAnIdIsRefusedAndOneTouchedTwiceCheersOnce)
{
	const bundle::SpriteAsset sprite = bundle::MakeCheckPointSprite();
	world.WriteSprite(sprite);
	world.WriteClassSprite(CCheckPoint::CLASS_ID_CHECKPOINT, sprite.sprite);
	EXPECT_FALSE(world.Level().AddCreatedActor(
		new CCheckPoint(), ActorWorld::Record({{CLASS_ID, 90}, {POSX, 500}, {POSY, 500}, {FRAME_ID, 0}}).data()))
		<< "no id";
	EXPECT_EQ(world.Level().m_actors.size(), 0u);

	FakeHero* hero = world.AddHero(300, 500);
	FakeHero* other = world.AddHero(100, 500);
	CCheckPoint* post = world.Place<CCheckPoint>({{CLASS_ID, 90}, {ID, 4}, {POSX, 700}, {POSY, 500}, {FRAME_ID, 0}});
	ASSERT_NE(post, nullptr);
	world.Level().ActivateActor(post, false);
	world.Step(2);
	EXPECT_FALSE(Game::IsCheckPointActivated(4, -1));

	hero->SetPosition(700.0f, 500.0f, 0.0f);
	world.Step();
	EXPECT_TRUE(Game::IsCheckPointActivated(4, 0));
	EXPECT_TRUE(Game::IsCheckPointActivated(4, 1)) << "stored for every player";
	EXPECT_EQ(post->m_anim, Game::AdjustAnimByLanguage(CCheckPoint::ANIM_REACHED));
	world.Step(3);
	hero->SetPosition(300.0f, 500.0f, 0.0f);
	world.Step();
	hero->SetPosition(700.0f, 500.0f, 0.0f);
	world.Step();
	EXPECT_EQ(world.Sounds().Count("SFX/OHYEAH1"), 1);

	// Both restart there.
	other->SetPosition(50.0f, 500.0f, 0.0f);
	Game::LoadCheckPoint(-1);
	EXPECT_EQ(other->m_posX, 700.0f);
}

TEST_F(LifeWorld, OneHeroDiesAndRestartsAtTheCheckpointWithALifeLessThenTheGameIsOver)
{
	FakeHero* hero = world.AddHero(300, 500);
	ASSERT_TRUE(Bonuses().Init());
	Bonuses().Add(Bonus(BonusManager::BONUS_NOTHING, 3000, 100));
	Bonuses().GetBonuses()[0].state = 0;
	MAINPLAYER_CHECK_POINT point;
	point.checkPointID = 1;
	point.m_x = 1500.0f;
	point.m_y = 500.0f;
	Game::SaveCheckPoint(0, &point);
	hero->m_lives = 2;

	Kill(hero);
	LifeFrames(1);
	EXPECT_TRUE(world.Level().m_bPlayerDying);
	EXPECT_TRUE(world.Level().m_bKeepProgress);
	// The restart waits for the death animation.
	LifeFrames(5);
	EXPECT_TRUE(world.Level().m_bPlayerDying);
	EXPECT_FALSE(hero->m_bActive);
	UntilDeathScreenEnds();
	EXPECT_TRUE(hero->m_bActive);
	EXPECT_FALSE(hero->m_bDisabled);
	EXPECT_EQ(hero->m_lives, 1);
	EXPECT_EQ(hero->m_posX, 1500.0f) << "at the checkpoint";
	EXPECT_EQ(Bonuses().GetBonuses()[0].state, 1) << "the level's bonuses are back";

	// Again: the last life goes.
	Kill(hero);
	LifeFrames(1);
	UntilDeathScreenEnds();
	EXPECT_EQ(hero->m_lives, 0);
	EXPECT_TRUE(hero->m_bActive);

	// Without a life: the death screen, then the level ends toward the continue screen.
	world.LevelTable({"one", "two"}, 0);
	GSManager::SetStateCreator(mwtest::CreateRecordingState);
	mwtest::TakeStateLog();
	Kill(hero);
	LifeFrames(1);
	EXPECT_FALSE(world.Level().m_bKeepProgress);
	UntilDeathScreenEnds();
	EXPECT_TRUE(world.Level().m_bLevelEnded);
	EXPECT_FALSE(world.Level().m_bLevelWon);
	EXPECT_EQ(Game::m_nextLevelId, Game::GetCurLevelId());
	EXPECT_FALSE(hero->m_bActive) << "no restart without lives";
	world.Level().UpdateLevelEnd();
	EXPECT_EQ(NewStates(), (std::vector<std::string>{"new 7"}));
}

TEST_F(LifeWorld, WithTwoHeroesTheFallenOneIsRebornBesideTheOtherAndBothDownRestarts)
{
	RebirthHero* a = world.Place<RebirthHero>({{CLASS_ID, 1}, {ID, 0}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}});
	RebirthHero* b = world.Place<RebirthHero>({{CLASS_ID, 1}, {ID, 0}, {POSX, 900}, {POSY, 500}, {FRAME_ID, 0}});
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(world.Level().GetMainPlayerCount(), 2);
	a->m_lives = 3;
	b->m_lives = 3;

	LifeFrames(1);
	Kill(a);
	b->SetPosition(1200.0f, 500.0f, 0.0f);
	// The frame's order: the living hero's point is kept for the fallen one; 500 ms later he is
	// back there with a life less, and no death screen runs.
	LifeFrames(30);
	EXPECT_FALSE(a->m_bActive) << "not before 500 ms";
	LifeFrames(3);
	EXPECT_TRUE(a->m_bActive);
	EXPECT_EQ(a->m_lives, 2);
	EXPECT_EQ(a->m_posX, 1200.0f);
	EXPECT_EQ(a->m_posY, 499.0f);
	EXPECT_FALSE(world.Level().m_bPlayerDying);
	EXPECT_EQ(b->m_lives, 3);

	// Both down at once: the death screen, then both restart (no checkpoint: where they are put
	// back by their reset) with a life less each.
	Kill(a);
	Kill(b);
	LifeFrames(1);
	EXPECT_TRUE(world.Level().m_bPlayerDying);
	UntilDeathScreenEnds();
	EXPECT_TRUE(a->m_bActive);
	EXPECT_TRUE(b->m_bActive);
	EXPECT_EQ(a->m_lives, 1);
	EXPECT_EQ(b->m_lives, 2);
}

// A won level that leaves its main level writes the save file once: the achievement its end wins
// goes into that one write with the results, and the trace says the results were saved. Without
// a saved game nothing is written, and the trace says so.
TEST_F(LifeWorld, AWonMainLevelEndWritesTheSaveOnceAndTheTraceSaysWhatHappened)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	mwtest::TempDir docs;
	const std::string trace = docs.file("trace.txt");
	std::snprintf(SAVE_GAME_FILE_NAME, sizeof SAVE_GAME_FILE_NAME, "%s", docs.file("game.sav").c_str());
	world.LevelTable({"zero", "scrapTown", "two", "three", "four", "five"}, 1);
	world.AddHero(300, 500);
	GSManager::SetStateCreator(mwtest::CreateRecordingState);

	ASSERT_TRUE(SetLevelTraceFile(trace.c_str()));
	world.Level().EndLevel(2, -1, true);
	world.Level().UpdateLevelEnd();
	SetLevelTraceFile(nullptr);
	EXPECT_NE(mwtest::ReadFile(trace).find("level: the finished main level is not saved: there is no saved game"),
		std::string::npos)
		<< mwtest::ReadFile(trace);
	EXPECT_FALSE(mwtest::FileExists(docs.file("game.sav")));

	Game::CreateSaveGameData(0);
	world.Level().m_bLevelEnded = false;
	ASSERT_TRUE(SetLevelTraceFile(trace.c_str()));
	// The end wins the level's achievement; its trophy waits for the level's end, which follows.
	world.Level().EndLevel(2, -1, true);
	world.Level().UpdateTrophyShow();
	world.Level().UpdateLevelEnd();
	SetLevelTraceFile(nullptr);
	const std::string said = mwtest::ReadFile(trace);
	const size_t won = said.find("level: achievement 1 won");
	ASSERT_NE(won, std::string::npos) << said;
	const size_t written = said.find("game: game.sav written", won);
	ASSERT_NE(written, std::string::npos) << said;
	EXPECT_EQ(said.find("game: game.sav written", written + 1), std::string::npos) << "one write\n" << said;
	EXPECT_NE(said.find("level: saved the finished main level", written), std::string::npos) << said;

	Game::CleanGameData(0);
	Game::ReadSaveGameData();
	ASSERT_TRUE(Game::HasSaveGameData());
	EXPECT_TRUE(Game::GetGameAchievement(0, 1)) << "the achievement is in the one write";
	EXPECT_EQ(Game::m_saveData[0].m_unlockedMainLevel, 2) << "and so are the level's results";
}

// The pause menu's questions (restart, main menu) end the level while the menu is the current
// state: such an end wins no achievement, where the same end in play wins the level's.
TEST_F(LifeWorld, ALevelEndedUnderThePauseMenuWinsNoAchievement)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	mwtest::TempDir docs;
	std::snprintf(SAVE_GAME_FILE_NAME, sizeof SAVE_GAME_FILE_NAME, "%s", docs.file("game.sav").c_str());
	world.LevelTable({"zero", "scrapTown", "two"}, 1);
	world.AddHero(300, 500);
	GSManager::SetStateCreator(mwtest::CreateRecordingState);
	GSManager* states = GSManager::GetSingletonPtr();
	for (const bool underMenu : {false, true})
	{
		SCOPED_TRACE(underMenu ? "under the pause menu" : "in play");
		Game::CleanGameData(0);
		Game::CreateSaveGameData(0);
		Game::m_bShowTrophyGot = false;
		world.Level().m_bLevelEnded = false;
		if (underMenu)
			states->PushGameState(GSManager::GS_IGM_MENU);
		ASSERT_EQ(states->GetCurrentState() && states->GetCurrentState()->GetStateId() == GSManager::GS_IGM_MENU, underMenu);
		world.Level().EndLevel(Game::GetCurLevelId(), -1, false);
		EXPECT_EQ(Game::GetGameAchievement(0, 1), !underMenu);
		EXPECT_EQ(Game::m_bShowTrophyGot, !underMenu) << "the trophy screen";
		EXPECT_EQ(world.Level().m_bLevelEnded, underMenu) << "without an achievement the level ends at once";
		if (underMenu)
			states->PopGameState();
	}
}

// The trophy of the whole game played without a death: the last main level's end wins it for a
// run begun by a new game (at scrapTown) in which the hero never died; a run begun at another
// level, or one with a death, does not win it.
TEST_F(LifeWorld, TheLastMainLevelsEndWinsTheNoDeathTrophyOnlyForARunBegunByANewGame)
{
	mwtest::SavedValues saved;
	mwtest::KeepGameValues(saved);
	mwtest::TempDir docs;
	std::snprintf(SAVE_GAME_FILE_NAME, sizeof SAVE_GAME_FILE_NAME, "%s", docs.file("game.sav").c_str());
	world.AddHero(300, 500);
	GSManager::SetStateCreator(mwtest::CreateRecordingState);
	const struct
	{
		const char* run;
		bool newGame;
		int diedIn; // -1: no death
		bool wins;
	} cases[] = {
		{"a new game without a death", true, -1, true},
		{"a run begun at thorn_01", false, -1, false},
		{"a new game with a death in thorn_01", true, 1, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.run);
		world.LevelTable({"scrapTown", "thorn_01", "thorn_02"}, 0);
		Game::CreateSaveGameData(0);
		Game::InitPlayers_Achievement(false, -1);
		if (c.newGame)
			new_game();
		else
			Game::SetAchievementFirstStartLevel(0, L"thorn_01");
		NewStates();
		if (c.diedIn >= 0)
			Game::SetAchievementZovDead(0, c.diedIn);
		Game::m_nextLevelId = 2;
		Game::EnterNextLevel();
		// Each trophy's screen ends the level again when it closes, and the end may win the next.
		world.Level().m_bLevelEnded = false;
		for (int screens = 0; screens < 8 && !world.Level().m_bLevelEnded; ++screens)
			world.Level().EndLevel(-1, -1, true);
		ASSERT_TRUE(world.Level().m_bLevelEnded);
		EXPECT_EQ(Game::GetGameAchievement(0, 17), c.wins);
	}
}

TEST_F(LifeWorld, TheLevelEndGoesToTheNextStateWithItsSaves)
{
	world.LevelTable({"one", "@two", "three"}, 0);
	FakeHero* hero = world.AddHero(300, 500);
	GSManager::SetStateCreator(mwtest::CreateRecordingState);
	mwtest::TakeStateLog();

	// The level-end trigger's call: the heroes first fly away (the fake one is told to).
	world.Level().EndLevel(1, 1, true);
	EXPECT_FALSE(world.Level().m_bLevelEnded);
	world.Level().UpdateFlyAway();
	EXPECT_EQ(hero->m_messages.GetMsgCount(static_cast<MZ_MESSAGE_TAG>(1)), 1) << "the fly-away message";
	// The fake hero never flies away: the level does not wait for him past its limit.
	for (int i = 0; i < 240; ++i)
	{
		world.Step();
		world.Level().UpdateFlyAway();
	}
	EXPECT_FALSE(world.Level().m_bLevelEnded);
	for (int i = 0; i < 20; ++i)
	{
		world.Step();
		world.Level().UpdateFlyAway();
	}
	EXPECT_TRUE(world.Level().m_bLevelEnded);
	EXPECT_EQ(world.Level().m_endValue, -1);
	EXPECT_FALSE(world.Level().IsMainLevelEnd()) << "level two is part of level one's main level";
	world.Level().UpdateLevelEnd();
	EXPECT_EQ(NewStates(), (std::vector<std::string>{"new 8"})) << "a won level goes to the summary";

	// Toward no level: the main menu.
	world.Level().m_bLevelWon = false;
	world.Level().EndLevel(-1, -1, false);
	world.Level().UpdateLevelEnd();
	EXPECT_EQ(NewStates(), (std::vector<std::string>{"new 3"}));
}

} // namespace
