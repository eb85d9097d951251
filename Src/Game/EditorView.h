#pragma once

// What the level editor's tools share: its screen, the level camera seen through it, the
// pointer, the keys the editor hands to the tools, and drawing over the level.
//
// The editor's screen is the level camera's view at world scale 1, CAMERA_WIDTH x CAMERA_HEIGHT
// pixels, so one editor pixel is one level pixel: a level point q is drawn at q - Origin(), and
// the pointer at p is the level point Origin() + p. Drawing scales the editor's screen onto the
// driver's 2D screen (the logical screen), and the pointer (logical pixels) is scaled back.

#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>

#include <string>

#include "SColor.h"

namespace EditorView
{

//! Game keys of the tools: the editor sets them from its own keys while it is shown; a tool
//! takes a key once (the game's key device never produces them).
enum
{
	KEY_DELETE_ACTOR = 0x800,
	KEY_DELETE_SHAPE = 2048,
	KEY_NEW_SHAPE = 8192
};

//! The level point at the editor screen's top-left: the camera centre minus half the screen,
//! each truncated; (0, 0) without a level.
irr::core::position2d<int> Origin();
//! The pointer in editor pixels, and as a level point.
irr::core::position2d<int> Mouse();
irr::core::position2d<int> MouseLevel();
//! A pointer position in logical pixels as editor pixels.
irr::core::position2d<int> FromLogical(int x, int y);

//! Mouse button 0 (touch, left) held / button 2 (right) pressed this frame.
bool ButtonDown(int button);
bool ButtonPressed(int button);

//! The editor presses a tool key; TakeKey answers whether it was pressed since and forgets it.
void PressKey(int mask);
bool TakeKey(int mask);
void ClearKeys();

//! Drawing in editor pixels over the level.
void Line(const irr::core::position2d<int>& a, const irr::core::position2d<int>& b, irr::video::SColor colour);
void Fill(const irr::core::rect<int>& r, irr::video::SColor colour);

//! The documents folder (ends in "/"; empty when none is known: the current folder).
std::string DocumentsFolder();

//! At start: the second names writes of the editor's files in the documents folder
//! ("<file>_saved.bin" and "<file>_saved.xml") left when a kill cut them off are settled as the
//! saves' are (beside a whole file they go, a missing file takes its last content back), each step
//! that is not a plain removal said as a warning. No other name is touched.
void SettleSavedFiles();

} // namespace EditorView
