// Stands in for the HUDs, the loading screen, the bonuses and the level's end until they exist.
#include "LevelLifeStandIn.h"

#include "GSLevel.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"

#include "SColor.h"

void LevelLifeStandIn::DrawLoading(float progress)
{
	m_lastProgress = progress;
	Graphics* g = Graphics::Current();
	if (!g)
		return;
	const float p = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
	g->StartUIRender();
	g->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(255, 0, 0, 0), 0.0f, false);
	const int left = SCREEN_WIDTH / 4, right = SCREEN_WIDTH * 3 / 4;
	const int top = SCREEN_HEIGHT * 3 / 4, bottom = top + 24;
	g->Fill2DRect(irr::core::rect<irr::s32>(left - 4, top - 4, right + 4, bottom + 4), irr::video::SColor(255, 90, 90, 90), 0.0f,
		false);
	g->Fill2DRect(irr::core::rect<irr::s32>(left, top, right, bottom), irr::video::SColor(255, 20, 20, 20), 0.0f, false);
	const int filled = left + static_cast<int>(static_cast<float>(right - left) * p);
	if (filled > left)
		g->Fill2DRect(irr::core::rect<irr::s32>(left, top, filled, bottom), irr::video::SColor(255, 230, 170, 40), 0.0f, false);
	g->EndUIRender();
}

void LevelLifeStandIn::GiveBonusAtom(CActor* player, int x, int y)
{
	if (m_bonusAtoms.size() >= MAX_KEPT_ATOMS)
		m_bonusAtoms.erase(m_bonusAtoms.begin());
	m_bonusAtoms.push_back({player, x, y});
}

bool LevelLifeStandIn::UpdateLevelEnd(GSLevel& level)
{
	if (!level.m_bLevelEnded)
		return false;
	GSManager* states = GSManager::GetSingletonPtr();
	// A pushed state over the level (the in-game menu) must go before the level can be replaced.
	if (states->GetCurrentState() != &level)
		return true;
	const int next = level.m_nextLevel;
	if (next >= 0 && next < Game::m_totalLevelNumber)
	{
		Game::m_nextLevelId = next;
		states->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
	}
	else
		states->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
	return true;
}

bool LevelLifeStandIn::UpdateTrophyScreen(GSLevel& level)
{
	if (!Game::m_bShowTrophyGot)
		return false;
	Game::m_bShowTrophyGot = false;
	level.EndLevel(Game::m_enterNextLevelIdByTrophyScreen, Game::m_enterNextLevelAnimType, Game::m_enterNextLevelNeedSave);
	return true;
}
