// The continue screen: game state 7, reached when every player has lost his last life. Two
// buttons, quit and continue, with the hero between them; the choice sends him off to the right
// (the level again) or to the left (the main menu), and the change comes once he is off screen.
#pragma once

#include "GameState.h"

#include <memory>
#include <vector>

class AnimObject2D;

class GSContinue : public GameState
{
public:
	enum
	{
		BUTTON_QUIT = 0,
		BUTTON_CONTINUE = 1,
		BUTTON_COUNT = 2
	};
	//! The hero's animations: standing, the four idle turns, running off right, walking off left.
	static constexpr int ANIM_STAND = 4, ANIM_RUN_OFF = 1, ANIM_WALK_OFF = 102;
	//! Frames after a choice during which presses are ignored.
	static constexpr int CHOICE_FRAMES = 29;

	//! Runs Init.
	GSContinue();
	~GSContinue() override;

	//! The sprites and the buttons' places; false (with the resource error) when a sprite cannot
	//! be loaded.
	bool Init();
	void Release();

	void Enter() override;
	void Exit() override;
	void Update() override;
	void Draw() const override;

	std::unique_ptr<AnimObject2D> m_pHero;
	std::vector<std::unique_ptr<AnimObject2D>> m_extraObjects;
	std::unique_ptr<AnimObject2D> m_pButtons;
	int m_buttonX[BUTTON_COUNT]; // centres, interface canvas
	int m_buttonY;
	float m_buttonRect[BUTTON_COUNT][4]; // left, top, right, bottom
	int m_buttonCount;
	int m_selected; // BUTTON_QUIT or BUTTON_CONTINUE
	int m_pressCounter; // -1 idle, 0 finger down on a button, 1 to 30 after a choice

private:
	bool ButtonAt(int i, float x, float y) const;
};
