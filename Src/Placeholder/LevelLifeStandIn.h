// Stands in for the HUDs and the loading screen until they exist.
#pragma once

#include "LevelLife.h"

//! A plain loading screen (a progress bar on black), no HUDs, and a death screen that darkens
//! the level for DEATH_SCREEN_MS.
class LevelLifeStandIn : public ILevelLife
{
public:
	static constexpr float DEATH_SCREEN_MS = 1500.0f;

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

	//! Over DEATH_SCREEN_MS after its first frame; the next death starts it again.
	bool UpdateDeathScreen(float dt) override;
	void DrawDeathScreen() override;

	int m_hudCount = 0;
	float m_lastProgress = -1.0f;
	float m_deathTime = 0.0f; // ms into the running death screen
};
