/*
 * Translates between the pointer, the level and the screen for the level editor's tools. Logical
 * pointer pixels are scaled to editor pixels and the camera's origin added to give level points;
 * drawing scales the other way. Tool keys wait in one shared mask until taken or cleared. Root and
 * the level are looked up on every call, and a missing one yields zeros, false or no drawing.
 */
#include "EditorView.h"

#include "Game.h"
#include "GameGlobals.h"
#include "Mouse.h"
#include "Root.h"
#include "RunningLevel.h"
#include "SaveFileGuard.h"

#include "PlatformFiles.h"
#include "PlatformLog.h"

#include "IVideoDriver.h"

#include <cstring>

namespace EditorView
{

namespace
{
int s_keys = 0;

irr::video::IVideoDriver* Driver()
{
	Root* root = Singleton<Root>::msSingleton;
	return root ? root->m_driver : nullptr;
}

// Editor pixels to the driver's 2D screen (the logical screen, landscape).
irr::core::position2d<int> ToTarget(const irr::core::position2d<int>& p)
{
	// Multiplying first keeps the fraction that dividing the two whole sizes would drop.
	return irr::core::position2d<int>(p.X * LOGIC_SCREEN_WIDTH / CAMERA_WIDTH, p.Y * LOGIC_SCREEN_HEIGHT / CAMERA_HEIGHT);
}
} // namespace

irr::core::position2d<int> Origin()
{
	const RunningLevel* level = Game::m_Curlevel;
	if (!level)
		return irr::core::position2d<int>(0, 0);
	// The cast truncates toward zero: a left edge at -0.5 becomes 0, not -1.
	return irr::core::position2d<int>(static_cast<int>(level->m_camera.m_x - CAMERA_WIDTH / 2),
		static_cast<int>(level->m_camera.m_y - CAMERA_HEIGHT / 2));
}

irr::core::position2d<int> FromLogical(int x, int y)
{
	return irr::core::position2d<int>(x * CAMERA_WIDTH / LOGIC_SCREEN_WIDTH, y * CAMERA_HEIGHT / LOGIC_SCREEN_HEIGHT);
}

irr::core::position2d<int> Mouse()
{
	Root* root = Singleton<Root>::msSingleton;
	::Mouse* mouse = root ? root->GetMouse() : nullptr;
	return mouse ? FromLogical(mouse->m_cursorX, mouse->m_cursorY) : irr::core::position2d<int>(0, 0);
}

irr::core::position2d<int> MouseLevel()
{
	return Origin() + Mouse();
}

bool ButtonDown(int button)
{
	Root* root = Singleton<Root>::msSingleton;
	::Mouse* mouse = root ? root->GetMouse() : nullptr;
	return mouse && mouse->IsButtonDown(static_cast<unsigned char>(button));
}

bool ButtonPressed(int button)
{
	Root* root = Singleton<Root>::msSingleton;
	::Mouse* mouse = root ? root->GetMouse() : nullptr;
	return mouse && mouse->WasButtonPressed(static_cast<unsigned char>(button));
}

void PressKey(int mask)
{
	s_keys |= mask;
}

bool TakeKey(int mask)
{
	// Read before the mask is cleared; with a combined mask, one pending key is enough and the
	// rest are forgotten too.
	const bool pressed = (s_keys & mask) != 0;
	s_keys &= ~mask;
	return pressed;
}

void ClearKeys()
{
	s_keys = 0;
}

void Line(const irr::core::position2d<int>& a, const irr::core::position2d<int>& b, irr::video::SColor colour)
{
	if (irr::video::IVideoDriver* driver = Driver())
		driver->draw2DLine(ToTarget(a), ToTarget(b), colour);
}

void Fill(const irr::core::rect<int>& r, irr::video::SColor colour)
{
	// Corners are scaled separately, so rectangles sharing an edge still meet after rounding.
	if (irr::video::IVideoDriver* driver = Driver())
		driver->draw2DRectangle(colour, irr::core::rect<int>(ToTarget(r.UpperLeftCorner), ToTarget(r.LowerRightCorner)));
}

std::string DocumentsFolder()
{
	const char* save = SAVE_GAME_FILE_NAME;
	const char* slash = std::strrchr(save, '/');
	// slash + 1 keeps the separator: "a/b.sav" gives "a/".
	return slash ? std::string(save, slash + 1) : std::string();
}

void SettleSavedFiles()
{
	const auto ours = [](const std::string& name) { return Platform_NameHasShape(name, {"?*_saved.bin", "?*_saved.xml"}); };
	// The "%s" keeps a percent sign in a sentence from being read as a format.
	for (const std::string& sentence : Platform_SettleSecondNamesIn(DocumentsFolder(), savefile::TemporaryOf("").c_str(), ours))
		Platform_Log(PlatformLogLevel::Warning, "level editor: %s", sentence.c_str());
}

} // namespace EditorView
