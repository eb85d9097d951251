#pragma once

// The community client's shared sprites beyond their first plain frames: the buttons, rows,
// panels, bubbles, icons and flags its screens paint, drawn in code as rounded plates, outlines
// and simple marks. A frame's module sits at the frame's offset, so frames the screens paint at
// (0, 0) land on their item's rectangle of the 480 x 320 screen.

#include "CommunityFormats.h"

#include <vector>

namespace bundle
{

enum class FrameShape
{
	Plate,      // a rounded plate with a dark outline
	Outline,    // a rounded outline only (pressed and highlight frames)
	Bar,        // a flat bar
	ArrowLeft,  // a left-pointing triangle
	ArrowRight, // a right-pointing triangle
	Dot,        // a filled disc
	Tick,       // a tick mark
	Lock,       // a padlock
	Star,       // a five-pointed star
};

//! One module of a frame: its offset in the frame, its size, its shape and palette colour.
struct FrameArt
{
	int frame;
	int x, y, w, h;
	FrameShape shape;
	unsigned char colour;
};

//! Draws the arts into the picture from row top downwards (rows of modules side by side) and
//! adds their frames to the sprite; frame numbers the sprite does not reach yet are filled with
//! empty frames, several arts of one frame make one frame of several modules. Arts must not name
//! a frame the sprite already has. False when the picture is too small.
bool AddFrameArt(IndexedPicture& picture, ClientSpriteDef& sprite, int top, std::vector<FrameArt> arts);

//! The frames of "menu" and "textbox" that follow their first plain ones, and the palette
//! entries (5 to 15) they use.
std::vector<FrameArt> MenuFrameArt();
void SetMenuArtPalette(IndexedPicture& picture);
std::vector<FrameArt> TextBoxFrameArt();
void SetTextBoxArtPalette(IndexedPicture& picture);

//! The two-letter country codes of the client's country table; country i is flag frame i + 1.
const std::vector<const char*>& ClientCountryCodes();

//! "flag": frame 0 a grey flag with a question mark (no country), frames 1 to 83 one flag per
//! country: two or three coloured stripes and the country's code in a white box.
void MakeCountryFlags(IndexedPicture& picture, ClientSpriteDef& sprite);

} // namespace bundle
