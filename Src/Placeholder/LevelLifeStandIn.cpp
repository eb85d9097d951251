// Stands in for the HUDs and the loading screen until they exist.
#include "LevelLifeStandIn.h"

#include "GameGlobals.h"
#include "Graphics.h"

#include "SColor.h"

// Draws the loading bar and the death screen as plain rectangles inside an interface pass, or
// nothing when there is no current Graphics. The bar depends on the progress passed in, while the
// death screen runs on m_deathTime, which UpdateDeathScreen advances and DrawDeathScreen turns
// into opacity.
void LevelLifeStandIn::DrawLoading(float progress)
{
	// The raw value is kept; the clamp below affects the drawing alone.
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
	// With a screen width of 480 the bar runs from 120 to 360, so p = 0.5 fills it to 240.
	const int filled = left + static_cast<int>(static_cast<float>(right - left) * p);
	if (filled > left)
		g->Fill2DRect(irr::core::rect<irr::s32>(left, top, filled, bottom), irr::video::SColor(255, 230, 170, 40), 0.0f, false);
	g->EndUIRender();
}

bool LevelLifeStandIn::UpdateDeathScreen(float dt)
{
	m_deathTime += dt;
	if (m_deathTime < DEATH_SCREEN_MS)
		return false;
	m_deathTime = 0.0f;
	return true;
}

void LevelLifeStandIn::DrawDeathScreen()
{
	Graphics* g = Graphics::Current();
	if (!g)
		return;
	const float t = m_deathTime / DEATH_SCREEN_MS;
	// At 750 ms t is 0.5 and alpha 110; the cap of 220 leaves the level faintly visible.
	const int alpha = static_cast<int>(220.0f * (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t)));
	g->StartUIRender();
	g->Fill2DRect(irr::core::rect<irr::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), irr::video::SColor(alpha, 60, 0, 0), 0.0f, false);
	g->EndUIRender();
}
