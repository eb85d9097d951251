#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixture.h"

#include "IPhonePad.h"
#include "PlatformDevice.h"
#include "ProgramLog.h"

namespace
{

struct TouchPoint
{
	long id;
	float x, y;
};

class PadTest : public InputTest
{
protected:
	void SetUp() override
	{
		InputTest::SetUp();
		m_pad = std::make_unique<IPhonePad>();
	}

	void TearDown() override
	{
		m_pad.reset();
		InputTest::TearDown();
	}

	//! One game frame: the pad turns the touches into keys, then the keyboard takes its snapshot.
	void Frame()
	{
		m_pad->Update();
		NextFrame();
	}

	void Touch(const std::vector<TouchPoint>& points)
	{
		for (const TouchPoint& p : points)
			Begin(p.id, p.x, p.y);
	}

	int Held() const { return m_keyboard->m_frameHeld; }

	//! Lets go of everything, as the level does before it clears the pad.
	void ResetKeys()
	{
		m_keyboard->ReleaseAllKeys();
		m_pad->ClearAllKeys();
	}

	std::unique_ptr<IPhonePad> m_pad;
};

TEST_F(PadTest, TouchesBecomeGameKeysInEveryMode)
{
	const TouchPoint up{1, 72, 180}, upRight{1, 130, 200}, right{1, 132, 242}, left{1, 12, 242}, down{1, 72, 300},
		downLeft{1, 30, 290}, deadZone{1, 82, 242}, nowhere{1, 240, 160}, jump{2, 423, 300}, whip{2, 423, 200},
		shoot{2, 373, 250}, actionRight{2, 470, 250}, menu{2, 449, 30};
	const struct
	{
		int buttonMode;
		std::vector<TouchPoint> touches;
		int held;
	} cases[] = {
		{0, {up}, GAME_KEY_UP},
		{0, {upRight}, GAME_KEY_UP | GAME_KEY_RIGHT},
		{0, {right}, GAME_KEY_RIGHT},
		{0, {left}, GAME_KEY_LEFT},
		{0, {down}, GAME_KEY_DOWN},
		{0, {downLeft}, GAME_KEY_DOWN | GAME_KEY_LEFT},
		{0, {deadZone}, 0},
		{0, {nowhere}, 0},
		{0, {jump}, GAME_KEY_JUMP},
		{0, {whip}, GAME_KEY_WHIP},
		{0, {shoot}, GAME_KEY_SHOOT},
		{0, {actionRight}, 0},
		{0, {menu}, GAME_KEY_PAUSE},
		{0, {right, jump}, GAME_KEY_RIGHT | GAME_KEY_JUMP},
		{1, {right, jump}, GAME_KEY_JUMP},
		{2, {upRight, whip}, GAME_KEY_WHIP},
		{3, {right, jump}, 0},
		{4, {right, shoot}, GAME_KEY_RIGHT},
		{5, {left, whip}, GAME_KEY_LEFT},
		{6, {down, jump}, GAME_KEY_DOWN | GAME_KEY_JUMP},
		{6, {down, shoot}, GAME_KEY_DOWN}, // the hidden shoot and whip buttons do nothing
		{6, {whip}, 0},
		{7, {right, shoot}, GAME_KEY_RIGHT | GAME_KEY_SHOOT},
		// Three fingers: only the two with the smallest ids count.
		{0, {{3, 423, 300}, {1, 132, 242}, {2, 423, 200}}, GAME_KEY_RIGHT | GAME_KEY_WHIP},
	};
	int row = 0;
	for (const auto& c : cases)
	{
		ResetKeys();
		m_pad->SetButtonMode(static_cast<BUTTON_MODE>(c.buttonMode));
		Touch(c.touches);
		Frame();
		EXPECT_EQ(Held(), c.held) << "row " << row << ", mode " << c.buttonMode;
		++row;
	}
}

TEST_F(PadTest, TheTouchStickSchemeKeepsTheStickFingerAroundTheCentre)
{
	// The finger started the stick and slid far to the right, outside the stick area.
	for (int scheme : {1, 0})
	{
		touchpad_mode = scheme;
		ResetKeys();
		Begin(1, 60.0f, 250.0f);
		Move(1, 200.0f, 250.0f, 60.0f, 250.0f);
		Frame();
		EXPECT_EQ(Held(), scheme ? GAME_KEY_RIGHT : 0) << "scheme " << scheme;
	}
}

TEST_F(PadTest, OnlyChangesReachTheKeyboard)
{
	Begin(1, 130.0f, 200.0f); // up-right
	Frame();
	EXPECT_TRUE(m_keyboard->WasKeyPressed(GAME_KEY_UP));
	EXPECT_TRUE(m_keyboard->WasKeyPressed(GAME_KEY_RIGHT));

	Move(1, 132.0f, 242.0f, 130.0f, 200.0f); // right
	Frame();
	EXPECT_EQ(Held(), GAME_KEY_RIGHT);
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_UP));
	EXPECT_FALSE(m_keyboard->WasKeyPressed(GAME_KEY_RIGHT)) << "right stayed held";

	// Switching to a tilt mode lets go of the stick at the next update.
	m_pad->SetButtonMode(BUTTON_MODE_TILT);
	Frame();
	EXPECT_EQ(Held(), 0);
	EXPECT_TRUE(m_keyboard->WasKeyReleased(GAME_KEY_RIGHT));

	End(1, 132.0f, 242.0f);
	m_pad->SetButtonMode(BUTTON_MODE_NORMAL);
	Frame();
	EXPECT_EQ(m_keyboard->m_frameReleased, 0) << "nothing was held, nothing is released";
}

// A tap on a pad button that lands between two frames, down and up, as on a busy machine, still
// presses the button: held for one frame and released in the next, so a jump tap jumps once.
TEST_F(PadTest, ATapWithinOneFramePressesItsButtonForOneFrame)
{
	const struct
	{
		const char* name;
		float x, y;
		int key;
	} cases[] = {{"jump", 423, 300, GAME_KEY_JUMP}, {"shoot", 373, 250, GAME_KEY_SHOOT},
		{"whip", 423, 200, GAME_KEY_WHIP}, {"menu", 449, 30, GAME_KEY_PAUSE}, {"stick", 132, 242, GAME_KEY_RIGHT}};
	long id = 1;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Begin(id, c.x, c.y);
		End(id, c.x, c.y);
		++id;
		int pressed = 0, held = 0, released = 0;
		for (int frame = 0; frame < 4; ++frame)
		{
			// The game's order: the devices' snapshot, then the level's update runs the pad.
			NextFrame();
			pressed += m_keyboard->WasKeyPressed(c.key);
			held += m_keyboard->IsKeyDown(c.key);
			released += m_keyboard->WasKeyReleased(c.key);
			m_pad->Update();
		}
		EXPECT_EQ(pressed, 1);
		EXPECT_EQ(held, 1);
		EXPECT_EQ(released, 1);
	}
}

TEST_F(PadTest, FrozenPadLeavesKeysAsTheyAre)
{
	Begin(1, 423.0f, 300.0f);
	Frame();
	m_pad->SetButtonMode(BUTTON_MODE_FROZEN);
	End(1, 423.0f, 300.0f);
	Begin(2, 373.0f, 250.0f);
	Frame();
	EXPECT_EQ(Held(), GAME_KEY_JUMP);
	EXPECT_TRUE(m_pad->IsPadKeyDown(PAD_KEY_JUMP));
}

TEST_F(PadTest, HoldingTheMenuButtonPlaysTheSoundOnce)
{
	auto countPlays = [](const std::string& out) {
		int n = 0;
		for (std::size_t at = out.find("SFX/BROWSE"); at != std::string::npos; at = out.find("SFX/BROWSE", at + 1))
			++n;
		return n;
	};
	mwtest::CaptureProgramLog();
	Begin(1, 449.0f, 30.0f);
	Frame();
	Frame();
	Frame();
	End(1, 449.0f, 30.0f);
	Frame();
	Begin(1, 449.0f, 30.0f);
	Frame();
	EXPECT_EQ(countPlays(mwtest::TakeProgramLog()), 2);
}

TEST_F(PadTest, InitAndClearResetTheTouchPadAndTheKeyboard)
{
	EXPECT_EQ(m_pad->GetButtonMode(), BUTTON_MODE_NORMAL);
	EXPECT_DOUBLE_EQ(Platform_GetAccelerometerUpdateInterval(), 3.0) << "the pad starts with the accelerometer off";

	m_pad->SetButtonMode(BUTTON_MODE_SPACE_RACE);
	EXPECT_NEAR(Platform_GetAccelerometerUpdateInterval(), 1.0 / 15.0, 1e-12);
	m_pad->SetButtonMode(BUTTON_MODE_RAT);
	EXPECT_DOUBLE_EQ(Platform_GetAccelerometerUpdateInterval(), 3.0);

	Begin(1, 423.0f, 300.0f);
	m_keyboard->PressKey(PAD_KEY_LEFT);
	NextFrame();
	m_pad->ClearAllKeys();
	EXPECT_EQ(m_touchPad->GetTouchCount(), 0);
	EXPECT_FALSE(m_keyboard->IsAnyKeyDown());

	// A pad made over a touch and a snapshot starts from nothing.
	Begin(2, 423.0f, 200.0f);
	NextFrame();
	m_pad = std::make_unique<IPhonePad>();
	EXPECT_EQ(m_touchPad->GetTouchCount(), 0);
	EXPECT_FALSE(m_keyboard->IsAnyKeyDown());
}

} // namespace
