#pragma once

#include <gtest/gtest.h>

#include "GameGlobals.h"
#include "GameValues.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "ProcessSingletons.h"
#include "Root.h"
#include "TouchPad.h"

//! The input devices as start-up creates them, reached through Root as the game reaches them. The
//! game's process-wide values are handed back as they were when the test ends.
class InputTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_savedValues);
		InputManager* manager = InputManager::GetSingletonPtr();
		for (const char* name : KEYBOARD_NAMES)
			manager->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
		manager->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
		manager->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, "TOUCHPAD_0");

		Root* root = Root::GetSingletonPtr();
		m_keyboard = root->GetKeyBoard();
		m_mouse = root->GetMouse();
		m_touchPad = root->GetTouchPad();
		ASSERT_NE(m_keyboard, nullptr);
		ASSERT_NE(m_mouse, nullptr);
		ASSERT_NE(m_touchPad, nullptr);
	}

	void TearDown() override
	{
		ReleaseAllSingleton();
		m_savedValues.Restore();
	}

	//! The frame's snapshot, as the application update takes it.
	void NextFrame() { InputManager::GetSingletonPtr()->Update(); }

	//! A finger touching down and lifting at (x, y).
	void Begin(long id, float x, float y) { m_touchPad->touchBegan(x, y, 0.0, 1, x, y, id); }
	void Move(long id, float x, float y, float fromX, float fromY)
	{
		m_touchPad->touchMoved(x, y, 0.0, 1, fromX, fromY, id);
	}
	void End(long id, float x, float y) { m_touchPad->touchEnded(x, y, 0.0, 1, x, y, id); }

	Keyboard* m_keyboard = nullptr;
	Mouse* m_mouse = nullptr;
	TouchPad* m_touchPad = nullptr;
	mwtest::SavedValues m_savedValues;
};
