#pragma once

// The in-game music player's sprite ("data/2d/music_player.bsprite") and its atlas, drawn in
// code: the animated icon, the control window (previous, play/pause, next, the list button and
// the strip the playing title rolls in) and the maximised browser (its list, rows and the four
// buttons under it), with the texts that differ by language. Frames are laid out on the
// 480 x 320 landscape screen in screen points, with no design size: the player paints them at
// (0, 0) and takes its touch rectangles from their bounding boxes.

#include "SpriteAssets.h"

#include <string>

namespace bundle
{

//! Frames of the music player's sprite. Frames 0, 1 and 4 stay empty.
namespace mpframe
{
constexpr int ICON = 2;            //!< the icon button (toggle)
constexpr int ICON_DOWN = 3;
constexpr int NEXT_DOWN = 5;
constexpr int PAUSE = 6;           //!< the play/pause button while the music plays
constexpr int PREVIOUS_DOWN = 7;
constexpr int MAXIMISE = 8;        //!< the list button's face, without its text
constexpr int ALBUMS_DOWN = 9;
constexpr int ARTISTS_DOWN = 10;
constexpr int ALL_SONGS_DOWN = 11;
constexpr int BACK_DOWN = 12;
constexpr int ROW_SELECTED = 13;   //!< drawn at the row's upper left; its box starts at (0, 0)
constexpr int ROW = 14;            //!< note and divider of every row, drawn 19 right and 4 down of it
constexpr int BROWSER = 15;
constexpr int BROWSER_TEXT = 16;   //!< + language id: the browser's heading and back caption
constexpr int WINDOW = 22;         //!< + language id: the window with its list button's text
constexpr int MAXIMISE_DOWN = 28;  //!< + language id
constexpr int ICON_ANIMATION = 34; //!< the four steps of animation 0
constexpr int ICON_ANIMATION_STEPS = 4;
constexpr int COUNT = 38;
} // namespace mpframe

//! The languages the sprite has texts for (0 English ... 5 Japanese).
constexpr int kMusicPlayerLanguages = 6;

//! A rectangle on the landscape screen, right and bottom exclusive.
struct PlayerBox
{
	int left, top, right, bottom;
};

//! Where the player's buttons and areas lie.
namespace mplayout
{
constexpr PlayerBox kToggle{142, 30, 176, 64};
constexpr PlayerBox kPrevious{302, 30, 330, 64};
constexpr PlayerBox kPlayPause{330, 30, 360, 64};
constexpr PlayerBox kNext{360, 30, 388, 64};
constexpr PlayerBox kMaximise{388, 30, 420, 64};
constexpr PlayerBox kTitleStrip{178, 34, 300, 62}; //!< around the title area (180, 42)-(300, 54)
constexpr PlayerBox kWindow{136, 24, 426, 70};
constexpr PlayerBox kBrowser{155, 26, 473, 320};
constexpr PlayerBox kList{161, 56, 467, 293};
constexpr PlayerBox kAlbums{161, 294, 237, 318};
constexpr PlayerBox kArtists{237, 294, 313, 318};
constexpr PlayerBox kAllSongs{313, 294, 389, 318};
constexpr PlayerBox kBack{389, 294, 467, 318};
constexpr int kRowWidth = 306;
constexpr int kRowHeight = 40;
} // namespace mplayout

SpriteAsset MakeMusicPlayerSprite();

//! Writes the music player's sprite and atlas into dataDir's application folder.
bool WriteMusicPlayer(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
