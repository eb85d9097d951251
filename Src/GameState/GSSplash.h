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

//! Game state 2, after the legal notice: loads the menu sounds and the option file, shows the
//! title picture with a blinking invitation to tap, plays the menu music and goes on to the main
//! menu on a tap. On the very first launch on a device whose language the game does not speak it
//! first offers the six languages as flags; the music starts once one is chosen.
class GSSplash : public GameState
{
public:
	//! Time from entering until a tap is taken (ms).
	static constexpr int TAP_DELAY = 300;
	static constexpr unsigned FADE_TIME = 500;
	//! Frame of the menu sprite with the six flags, and the first highlighted flag (language i
	//! has frame FLAG_FRAME_FIRST + 2 i).
	static constexpr int FLAG_SHEET_FRAME = 26;
	static constexpr int FLAG_FRAME_FIRST = 15;

	//! One flag of the language choice: its rectangle in screen points, edges included.
	struct SLanguageFlag
	{
		int left, top, right, bottom;
		bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
	};
	//! The six flags in language id order.
	static const SLanguageFlag LANGUAGE_FLAGS[6];
	//! The language id of the first flag that contains the screen point, or -1.
	static int FlagAt(int x, int y);

	GSSplash();
	~GSSplash() override;

	//! Loads the menu sound bank, the option file and the picture, resets the screen fade and
	//! loads font 1. On a first launch with an unsupported device language it sets up the
	//! language choice; otherwise the menu music starts and the options are written at exit.
	void Enter() override;
	//! Unloads the picture and deletes the flags.
	void Exit() override;
	//! The language choice while it is up; else waits out the delay and the fade, and a released
	//! touch goes on to the main menu. The menu music is restarted whenever it stopped.
	void Update() override;
	//! The language choice, or the picture with the blinking invitation.
	void Draw() const override;

	int m_delay;                     // ms before a tap is taken
	irr::video::ITexture* m_picture; // the title picture (held by the driver)
	bool m_showLangPage;             // the first-launch language choice is up
	std::unique_ptr<AnimObject2D> m_flags;           // the flags of the language choice, owned; null without it

private:
	void UpdateLanguageChoice();
	static void StartMenuMusic();
};
