// The level select on the headless GL view with the generated bundle: the carousel's opening
// layout, gestures (drag steps, flings, taps) and where they leave the cards and the pending
// level, locked cards, and the start of a level from inside the page's own update.

#include "FrontEndFixture.h"
#include "GSMainMenu.h"
#include "Game.h"
#include "LangMgr.h"
#include "MSLevelSelectMenu.h"
#include "TouchPad.h"

#include "IMeshSceneNode.h"
#include "IVideoDriver.h"
#include "SMaterial.h"

#include <string>
#include <vector>

namespace
{

using Card = MSLevelSelectMenu::Card;

class LevelSelect : public mwtest::FrontEnd
{
protected:
	//! The main menu with a saved game whose highest unlocked main level is `unlocked`, then the
	//! level select through the main page's first row.
	void OpenLevelSelect(int unlocked = 0, const char* language = "en")
	{
		Start(language);
		Game::SaveGameDifficulty(1);
		Game::m_saveData[0].m_unlockedMainLevel = unlocked;
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
		ASSERT_NE(g_gsMainMenu, nullptr);
		Frames(30);
		const irr::core::rect<float>& row = g_gsMainMenu->GetCurrentState()->m_pItems[0].rect;
		ASSERT_GT(row.getWidth(), 0.0f) << "the level select row is not shown";
		Tap((row.getCenter().X - 100.0f) / 2.25f, row.getCenter().Y / 2.25f);
		Frames(30);
		ASSERT_EQ(std::string(g_gsMainMenu->GetCurrentState()->GetClassName()), "MSLevelSelectMenu");
		ASSERT_FALSE(IsResourceError()) << GetGameFailure();
	}

	static MSLevelSelectMenu* Page()
	{
		return g_gsMainMenu ? static_cast<MSLevelSelectMenu*>(g_gsMainMenu->GetCurrentState()) : nullptr;
	}
	static int MiddleIndex()
	{
		const Card* card = Page()->MiddleCard();
		return card ? card->m_index : -1;
	}
	//! Long enough for any move to end.
	void Settle() { Frames(10); }
};

TEST_F(LevelSelect, OpensWithTheFirstCardInTheMiddleAndTheRestOnTheRight)
{
	OpenLevelSelect();
	MSLevelSelectMenu* page = Page();
	EXPECT_FALSE(MSLevelSelectMenu::sEnterMenuExit);
	EXPECT_EQ(page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 114));
	for (int i = 0; i < MSLevelSelectMenu::CARD_COUNT; ++i)
	{
		const Card* card = page->m_cards[i].get();
		ASSERT_NE(card, nullptr);
		ASSERT_NE(card->m_node, nullptr);
		EXPECT_EQ(card->m_slot, i + 3) << "card " << i;
		EXPECT_EQ(card->m_node->isVisible(), i <= 3) << "card " << i;
		EXPECT_EQ(card->m_mask, i != 0) << "only the middle card goes without the mask";
		// Hidden cards wait at the right end's pose.
		const irr::core::vector3df pose = MSLevelSelectMenu::sCardPos[i <= 3 ? i + 3 : 6];
		EXPECT_TRUE(card->m_node->getPosition().equals(pose)) << "card " << i;
	}

	// The middle card is drawn large in the middle of the screen; the left side stays empty.
	const mwtest::Shot shot = Screenshot();
	EXPECT_GT(shot.CountBright(130, 60, 350, 200), 200) << "the middle card's white rim and label";
}

// A gesture is a list of touch steps on the page's listener (x, time in seconds; y is 130, in
// the card band), then the carousel settles.
struct Step
{
	enum Kind
	{
		BEGAN,
		MOVED,
		ENDED,
		FRAMES // let `x` frames pass
	} kind;
	float x;
	double time;
};

struct GestureCase
{
	const char* what;
	std::vector<std::vector<Step>> gestures;
	int middle;  // the card in the middle afterwards
	int pending; // the pending level after the last gesture, before the next update
	float y = 130.0f;
};

TEST_F(LevelSelect, GesturesTurnTheCarouselAndTapsPickCards)
{
	// Every main level unlocked: only cards whose level the table lacks are locked.
	const GestureCase cases[] = {
		{"one 80-point step to the left brings card 1", {{{Step::BEGAN, 300, 0}, {Step::MOVED, 215, 1}, {Step::ENDED, 215, 1}}}, 1, -1},
		{"a step to the right at the start does nothing", {{{Step::BEGAN, 200, 0}, {Step::MOVED, 290, 1}, {Step::ENDED, 290, 1}}}, 0, -1},
		{"a step that goes back again turns twice and is no tap",
			{{{Step::BEGAN, 240, 0}, {Step::MOVED, 150, 1}, {Step::FRAMES, 10, 0}, {Step::MOVED, 240, 2}, {Step::ENDED, 240, 2}}}, 0,
			-1},
		{"a step while the cards move is dropped",
			{{{Step::BEGAN, 400, 0}, {Step::MOVED, 315, 1}, {Step::MOVED, 235, 2}, {Step::ENDED, 235, 2}}}, 1, -1},
		{"a fling of 3000 points a second turns three slots", {{{Step::BEGAN, 400, 0}, {Step::MOVED, 250, 0.05}, {Step::ENDED, 250, 0.05}}}, 3, -1},
		{"a faster fling turns at most six", {{{Step::BEGAN, 470, 0}, {Step::MOVED, 10, 0.01}, {Step::ENDED, 10, 0.01}}}, 6, -1},
		{"flings stop with card 15 in the middle",
			{{{Step::BEGAN, 470, 0}, {Step::MOVED, 10, 0.01}},
				{{Step::BEGAN, 470, 1}, {Step::MOVED, 10, 1.01}},
				{{Step::BEGAN, 470, 2}, {Step::MOVED, 10, 2.01}}},
			15, -1},
		{"and a rightward fling stops with card 0 in the middle",
			{{{Step::BEGAN, 400, 0}, {Step::MOVED, 250, 0.05}}, {{Step::BEGAN, 10, 1}, {Step::MOVED, 470, 1.01}}}, 0, -1},
		{"a tap on the nearest right card brings it", {{{Step::BEGAN, 375, 0}, {Step::ENDED, 375, 0.1}}}, 1, -1},
		{"a tap on the far right card brings card 3", {{{Step::BEGAN, 460, 0}, {Step::ENDED, 460, 0.1}}}, 3, -1},
		{"a tap on an empty left slot does nothing", {{{Step::BEGAN, 20, 0}, {Step::ENDED, 20, 0.1}}}, 0, -1},
		{"a tap on the middle card starts level 1", {{{Step::BEGAN, 240, 0}, {Step::ENDED, 240, 0.1}}}, 0, 1},
		{"a tap below the card band does nothing", {{{Step::BEGAN, 240, 0}, {Step::ENDED, 240, 0.1}}}, 0, -1, 230.0f},
		{"a tap on card 2 brought to the middle starts level 3",
			{{{Step::BEGAN, 430, 0}, {Step::ENDED, 430, 0.1}}, {{Step::BEGAN, 240, 1}, {Step::ENDED, 240, 1.1}}}, 2, 3},
	};
	OpenLevelSelect(100);
	int caseIndex = 0;
	for (const GestureCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		// A fresh page for every case.
		if (caseIndex++ > 0)
		{
			g_gsMainMenu->ChangeState(new MSLevelSelectMenu());
			Frame();
		}
		MSLevelSelectMenu* page = Page();
		ASSERT_EQ(MiddleIndex(), 0);
		LevelSelectMenuTouchEventListener* touch = page->m_listener.get();
		ASSERT_NE(touch, nullptr);
		const float y = c.y;
		for (const std::vector<Step>& gesture : c.gestures)
		{
			for (const Step& s : gesture)
				switch (s.kind)
				{
				case Step::BEGAN: touch->TouchBegan(s.x, y, s.time); break;
				case Step::MOVED: touch->TouchMoved(s.x, y, s.time); break;
				case Step::ENDED: touch->TouchEnded(s.x, y, s.time); break;
				case Step::FRAMES: Frames(static_cast<int>(s.x)); break;
				}
			if (page->PendingLevel() < 0)
				Settle();
		}
		EXPECT_EQ(MiddleIndex(), c.middle);
		EXPECT_EQ(page->PendingLevel(), c.pending);
		EXPECT_TRUE(page->AreAllCardsReady());
	}
}

// With card 3 in the middle a card lies in each of the seven slots; a tap picks the slot by x,
// each slot ending where the next begins: 35, 75, 135, 345, 405 and 445.
TEST_F(LevelSelect, EachTapSlotEndsWhereTheNextBegins)
{
	const struct
	{
		float x;
		int slot;
	} cases[] = {{0, 0}, {34, 0}, {35, 1}, {74, 1}, {75, 2}, {134, 2}, {135, 3}, {344, 3}, {345, 4}, {404, 4},
		{405, 5}, {444, 5}, {445, 6}, {479, 6}};
	OpenLevelSelect(100);
	for (const auto& c : cases)
	{
		SCOPED_TRACE("x " + std::to_string(static_cast<int>(c.x)));
		ASSERT_NE(g_gsMainMenu, nullptr);
		g_gsMainMenu->ChangeState(new MSLevelSelectMenu());
		Frame();
		LevelSelectMenuTouchEventListener* touch = Page()->m_listener.get();
		ASSERT_NE(touch, nullptr);
		touch->TouchBegan(460, 130, 0);
		touch->TouchEnded(460, 130, 0.1);
		Settle();
		ASSERT_EQ(MiddleIndex(), 3);
		ASSERT_TRUE(Page()->AreAllCardsReady());

		touch->TouchBegan(c.x, 130, 1);
		touch->TouchEnded(c.x, 130, 1.1);
		if (c.slot == MSLevelSelectMenu::MIDDLE_SLOT)
		{
			// The middle card starts its level and stays.
			EXPECT_EQ(Page()->PendingLevel(), MSLevelSelectMenu::level_id[3]);
			EXPECT_EQ(MiddleIndex(), 3);
			continue;
		}
		ASSERT_EQ(Page()->PendingLevel(), -1) << "a side card starts nothing";
		Settle();
		EXPECT_EQ(MiddleIndex(), c.slot) << "the tapped card comes to the middle";
	}
}

// Taps quicker than a frame (down and up between two frames) through the view: a side card comes
// to the middle, the middle card starts its level, and the back button leaves the page.
TEST_F(LevelSelect, QuickTapsPickCardsAndLeaveThePage)
{
	OpenLevelSelect(100);
	QuickTap(375.0f, 130.0f); // the nearest right card
	Settle();
	EXPECT_EQ(MiddleIndex(), 1);
	QuickTap(240.0f, 130.0f); // the page starts the level in that frame's update
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	Frames(30);
	EXPECT_EQ(Game::m_curLevelId, MSLevelSelectMenu::level_id[1]);
	Stop();

	OpenLevelSelect(100);
	QuickTap(30.0f, 290.0f);
	Frames(3);
	ASSERT_NE(g_gsMainMenu, nullptr);
	EXPECT_EQ(std::string(g_gsMainMenu->GetCurrentState()->GetClassName()), "MSMainMenu");
}

TEST_F(LevelSelect, CardsMoveIn150MsAndThoseLeavingVanishAtOnce)
{
	OpenLevelSelect();
	MSLevelSelectMenu* page = Page();
	page->OnDragLeftward(1);
	// Card 0 leaves the middle for slot 2; card 4 slides in from the right end's pose.
	EXPECT_FALSE(page->AreAllCardsReady());
	EXPECT_TRUE(page->m_cards[4]->m_node->isVisible());
	EXPECT_TRUE(page->m_cards[0]->m_mask);
	EXPECT_FALSE(page->m_cards[1]->m_mask);
	Frames(3); // 60 ms of 150
	const irr::core::vector3df halfway = Card::LinearInterpolate(60.0f / 150.0f, MSLevelSelectMenu::sCardPos[4],
		MSLevelSelectMenu::sCardPos[3]);
	EXPECT_TRUE(page->m_cards[1]->m_node->getPosition().equals(halfway, 0.5f));
	Frames(5);
	EXPECT_TRUE(page->AreAllCardsReady());
	EXPECT_EQ(page->m_cards[4]->m_slot, 6);

	// A tap on the leftmost card (card 0, slot 2) moves everything one right: card 4 leaves.
	page->OnClick(100, 130);
	EXPECT_EQ(page->m_cards[4]->m_slot, 7);
	EXPECT_FALSE(page->m_cards[4]->m_node->isVisible());
	EXPECT_TRUE(page->m_cards[4]->m_node->getPosition().equals(MSLevelSelectMenu::sCardPos[6]));
	Settle();
	EXPECT_EQ(MiddleIndex(), 0);
}

TEST_F(LevelSelect, LockedCardsRefuseToStart)
{
	// A new game: only the first main level is open. Card 1 (level 2) is locked, and so is every
	// card whose level the table does not hold, whatever the save says.
	OpenLevelSelect(0);
	MSLevelSelectMenu* page = Page();
	EXPECT_FALSE(page->m_cards[0]->m_locked);
	EXPECT_TRUE(page->m_cards[1]->m_locked);
	EXPECT_TRUE(page->m_cards[15]->m_locked);
	EXPECT_EQ(page->m_cards[1]->m_node->getMaterial(0).getTexture(0),
		Root::GetSingletonPtr()->GetVideoDriver()->getTexture(MSLevelSelectMenu::LOCK_TEXTURE));

	page->OnClick(375, 130); // card 1 to the middle
	Settle();
	ASSERT_EQ(MiddleIndex(), 1);
	page->OnClick(240, 130);
	EXPECT_EQ(page->PendingLevel(), -1);
	Frames(3);
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
	EXPECT_EQ(MiddleIndex(), 1) << "a tap on a locked middle card moves nothing";

	// Open every main level: cards with a level in the table unlock, the rest stay locked.
	g_gsMainMenu->ChangeState(nullptr);
	Game::m_saveData[0].m_unlockedMainLevel = 100;
	g_gsMainMenu->PushState(new MSLevelSelectMenu());
	page = Page();
	EXPECT_FALSE(page->m_cards[1]->m_locked);
	EXPECT_FALSE(page->m_cards[4]->m_locked);
	EXPECT_FALSE(page->m_cards[6]->m_locked) << "level 9";
	EXPECT_FALSE(page->m_cards[7]->m_locked) << "level 10, the underwater level";
	EXPECT_FALSE(page->m_cards[8]->m_locked) << "level 13, the rat run";
	EXPECT_FALSE(page->m_cards[9]->m_locked) << "level 14, the planet escort";
	EXPECT_FALSE(page->m_cards[10]->m_locked) << "level 17, the intestine";
	EXPECT_FALSE(page->m_cards[13]->m_locked) << "level 20, the planet's surface";
	EXPECT_FALSE(page->m_cards[14]->m_locked) << "level 21, the ending scene, the table's last";
	EXPECT_TRUE(page->m_cards[15]->m_locked) << "level 22 is not in the table";
}

// The words painted on the cards are the player's language's: every open card wears its
// picture in that language, a file of its own.
TEST_F(LevelSelect, TheCardsAreWordedInThePlayersLanguage)
{
	OpenLevelSelect(100, "de");
	MSLevelSelectMenu* page = Page();
	irr::video::IVideoDriver* driver = Root::GetSingletonPtr()->GetVideoDriver();
	int open = 0;
	for (int i = 0; i < MSLevelSelectMenu::CARD_COUNT; ++i)
	{
		const Card* card = page->m_cards[i].get();
		if (card->m_locked)
			continue;
		++open;
		const std::string english = MSLevelSelectMenu::sCardTexture[i];
		const std::string german = english.substr(0, english.size() - 4) + "_de.tga";
		EXPECT_EQ(card->m_node->getMaterial(0).getTexture(0), driver->getTexture(german.c_str())) << "card " << i;
		EXPECT_NE(driver->getTexture(german.c_str()), driver->getTexture(english.c_str())) << "card " << i;
	}
	EXPECT_GT(open, 10);
}

// The pending level starts at the page's next update, which ends the main menu with the page
// still inside its own call (run under the sanitizers).
TEST_F(LevelSelect, TheMiddleCardStartsItsLevelFromThePagesUpdate)
{
	OpenLevelSelect();
	Game::m_continueTimes = 3;
	Tap(240, 130); // through the touch pad
	EXPECT_EQ(StateId(), GSManager::GS_LEVEL);
	EXPECT_EQ(g_gsMainMenu, nullptr);
	EXPECT_TRUE(MSLevelSelectMenu::sEnterMenuExit);
	EXPECT_EQ(Game::m_continueTimes, 1);
	Frames(30);
	EXPECT_EQ(Game::m_curLevelId, MSLevelSelectMenu::level_id[0]);

	// The page's listener went with it: touches reach no deleted page.
	Tap(240, 130);
	Frame();
}

TEST_F(LevelSelect, BackReturnsToTheMainPage)
{
	OpenLevelSelect();
	Tap(30, 290);
	Frame();
	EXPECT_EQ(std::string(g_gsMainMenu->GetCurrentState()->GetClassName()), "MSMainMenu");
	EXPECT_TRUE(MSLevelSelectMenu::sEnterMenuExit);
	Tap(240, 130); // no listener left behind
	Frames(2);
	EXPECT_EQ(StateId(), GSManager::GS_MAIN_MENU);
}

TEST_F(LevelSelect, TheBestTimeLineReadsMinutesAndSeconds)
{
	OpenLevelSelect();
	const std::wstring label = LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 115);
	wchar_t line[256];
	FormatLevelBestTime(125000, line, 256);
	EXPECT_EQ(std::wstring(line), label + L" 02:05");
	FormatLevelBestTime(3599999, line, 256);
	EXPECT_EQ(std::wstring(line), label + L" 59:59");
	FormatLevelBestTime(0, line, 256);
	EXPECT_EQ(std::wstring(line), label + L" " + LangMgr::GetString(LangMgr::TEXT_CONTENT_MENU, 119));
}

} // namespace
