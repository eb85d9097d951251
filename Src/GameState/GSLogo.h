#pragma once

#include "GameState.h"
#include <memory>

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

class AnimObject2D;

//! Game state 0, entered at start-up: the maker's logo picture with the game's animated title
//! over it for a fixed time, then a fade to black and the legal notice. Touches do nothing here.
class GSLogo : public GameState
{
public:
	//! How long the logo shows, and the fade to black after it (ms).
	static constexpr int SHOW_TIME = 5000;
	static constexpr unsigned FADE_TIME = 500;

	GSLogo();
	~GSLogo() override;

	//! Loads the picture (a missing one is a fatal resource error) and the title animation,
	//! which starts playing once; resets the screen fade.
	void Enter() override;
	//! Unloads the picture and the title's texture and deletes the title.
	void Exit() override;
	//! Plays the title until its animation ends, counts the time down on the game clock, fades
	//! to black and then changes to the legal notice.
	void Update() override;
	//! The picture over the whole screen, then the title on the interface canvas.
	void Draw() const override;

	std::unique_ptr<AnimObject2D> m_logo;            // the animated title, owned
	irr::video::ITexture* m_picture; // the maker's logo picture (held by the driver)
	int m_remaining;                 // ms left before the fade starts
};
