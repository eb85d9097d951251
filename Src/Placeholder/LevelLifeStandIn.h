// Stands in for the HUDs, the loading screen, the bonuses and the level's end until they exist.
#pragma once

#include "LevelLife.h"

#include <cstddef>
#include <vector>

//! A plain loading screen (a progress bar on black), no HUDs and no death screen; the bonus
//! records and atoms are kept and not shown; a level that ended goes on to the level it named, or
//! back to the main menu when that is no level of the table.
class LevelLifeStandIn : public ILevelLife
{
public:
	//! The atoms kept, the oldest dropped past this many.
	static constexpr size_t MAX_KEPT_ATOMS = 256;

	bool InitLoading() override { return true; }
	void UpdateLoading() override {}
	void DrawLoading(float progress) override;
	//! The bar has no closing animation: over at once.
	bool IsLoadingOver() const override { return true; }
	void ReleaseLoading() override {}

	void CreateHuds(int count) override { m_hudCount = count; }
	bool LoadHuds() override { return true; }
	void UpdateHuds(float) override {}
	void DrawHuds() override {}
	void DrawDeathScreen() override {}

	bool InitBonuses(GSLevel&) override
	{
		m_bonuses.clear();
		return true;
	}
	void AddBonus(const stBonus& bonus) override { m_bonuses.push_back(bonus); }
	void UpdateBonuses(float) override {}
	void DrawBonuses() override {}
	void GiveBonusAtom(CActor* player, int x, int y) override;

	void UpdateDeathAndRebirth(GSLevel&, float) override {}
	//! No trophy picture yet: the trophy ends the level at once, as its screen does when dismissed.
	bool UpdateTrophyScreen(GSLevel& level) override;
	void DrawTrophyScreen() override {}
	bool UpdateLevelEnd(GSLevel& level) override;

	struct BonusAtom
	{
		CActor* player;
		int x, y;
	};
	int m_hudCount = 0;
	std::vector<stBonus> m_bonuses;
	std::vector<BonusAtom> m_bonusAtoms;
	float m_lastProgress = -1.0f;
};
