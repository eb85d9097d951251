#pragma once

#include "Keyboard.h"

#include <irrlicht/vector2d.h>
#include <memory>

class AnimObject2D;

//! What the on-screen pad shows and which of its keys count; set by the level and by hero and
//! vehicle states. Modes 1 and 2 switch the accelerometer on, every other mode off.
enum BUTTON_MODE
{
	BUTTON_MODE_NORMAL = 0,      // all keys; stick, shoot, jump, whip and menu drawn
	BUTTON_MODE_TILT = 1,        // stick directions ignored; menu drawn (tilt-steered levels, flight)
	BUTTON_MODE_SPACE_RACE = 2,  // as 1
	BUTTON_MODE_FROZEN = 3,      // no update at all, keys keep their state; nothing drawn
	BUTTON_MODE_RAT = 4,         // shoot and whip ignored; menu and jump drawn, the stick works unseen
	BUTTON_MODE_SUBMARINE = 5,   // shoot and whip ignored; stick, menu and jump drawn
	BUTTON_MODE_JUMP_ONLY = 6,   // shoot and whip ignored; stick, menu and jump drawn
	BUTTON_MODE_BARE = 7         // all keys; stick, menu and jump drawn
};

//! The touch control of a running level: a stick at the lower left, three action buttons in a
//! circle at the lower right and a menu button at the upper right. Each update it reads at most
//! two touches from the touch pad, decides which pad keys they hold and turns the changes into
//! PressKey and ReleaseKey on "KEYBOARD_0". The level creates one when it starts and deletes it
//! when it ends.
class IPhonePad final
{
public:
	//! Areas of the pad in the 480 x 320 landscape frame.
	static constexpr float ACTION_X = 423.0f, ACTION_Y = 250.0f, ACTION_RADIUS = 80.0f;
	static constexpr float MENU_X = 449.0f, MENU_Y = 30.0f, MENU_RADIUS = 20.0f;
	static constexpr float STICK_X = 72.0f, STICK_Y = 242.0f, STICK_RADIUS = 90.0f;
	static constexpr float STICK_DEAD_RADIUS = 15.0f;

	//! Initialised, in mode 0.
	IPhonePad();
	//! Releases the pad.
	~IPhonePad();

	//! One frame of touches to keys; nothing at all in mode 3.
	virtual void Update();
	//! Draws the pad for the current mode, scheme and keys.
	virtual void Draw();
	//! Loads the sprite, clears every key, the touch pad and the keyboard, mode 0, accelerometer
	//! off; nothing when already initialised.
	virtual void Init();
	//! Frees the sprite and clears the touch pad and the keyboard; nothing when not initialised.
	virtual void Release();

	//! Forgets every key of the pad, then clears "KEYBOARD_0" and resets the touch pad.
	void ClearAllKeys();
	//! Stores the mode and switches the accelerometer on for modes 1 and 2, off for the others.
	void SetButtonMode(BUTTON_MODE mode);
	BUTTON_MODE GetButtonMode() const { return m_buttonMode; }

	//! Whether the pad key is held this frame.
	bool IsPadKeyDown(int code) const { return code >= 0 && code < PAD_KEY_COUNT && m_curKeys[code]; }
	AnimObject2D* GetSprite() const { return m_sprite.get(); }

	//! The frame of an action button (its English frame given) worded in the player's language;
	//! the English frame in English, for frames without words and when the sprite lacks the
	//! language's frames.
	static int ButtonFrame(const AnimObject2D* sprite, int englishFrame);

	//! Strictly inside the circle.
	static bool pointInCircleArea(const irr::core::vector2d<float>& point, const irr::core::vector2d<float>& centre,
		float radius);

private:
	void HandleTouch(const irr::core::vector2d<float>& point);
	void SendKeysToKeyboard();
	void DrawFrame(int frame, float x = 96.0f, float y = 0.0f);

	bool m_prevKeys[PAD_KEY_COUNT];
	bool m_curKeys[PAD_KEY_COUNT];
	bool m_initialised;
	int m_stickOffsetX;
	int m_stickOffsetY;
	std::unique_ptr<AnimObject2D> m_sprite;
	BUTTON_MODE m_buttonMode;
};
