#pragma once

#include "GameState.h"

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

//! Game state 1: the legal notice picture for a fixed time, then a fade to black and the splash
//! screen. Touches do nothing here; without its picture the screen stays black for the same time.
class GSLegal : public GameState
{
public:
	//! How long the notice shows, and the fade to black after it (ms).
	static constexpr int SHOW_TIME = 3000;
	static constexpr unsigned FADE_TIME = 500;

	GSLegal();
	~GSLegal() override;

	//! Loads the picture; only when it is there is the screen fade reset.
	void Enter() override;
	//! Unloads the picture.
	void Exit() override;
	//! Counts the time down on the game clock, fades to black and then changes to the splash.
	void Update() override;
	//! The picture over the whole screen.
	void Draw() const override;

	int m_remaining;                 // ms left before the fade starts
	irr::video::ITexture* m_picture; // the notice (held by the driver), null when missing
};
