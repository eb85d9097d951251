#pragma once

// The pictures and sprites of the screens before the main menu, drawn in code: the maker's logo
// ("data/tessaron_logo.png"), the animated title ("data/2d/zov_logo_iphone.bsprite"), the legal
// notice ("data/iphone_legal.png"), the title picture ("data/MZZov_splash_480x320.png") and the
// menu sprite ("data/2d/menu_resource.bsprite") with the language flags. Full-screen pictures
// are 480 x 320: the driver's plain 2D drawing maps one picture pixel to one screen point.

#include "SpriteAssets.h"

#include <string>

namespace bundle
{

//! Size of the full-screen pictures, in pixels.
constexpr int kScreenPictureWidth = 480;
constexpr int kScreenPictureHeight = 320;

//! The title animation: animation 0 builds "MARROWICK" letter by letter, then underlines it;
//! its last frame is the finished title.
namespace titleframe
{
constexpr int LETTER_COUNT = 9;
constexpr int HALF_BAR = 9;  //!< every letter, half the underline
constexpr int FINISHED = 10; //!< every letter, the whole underline
constexpr int COUNT = 11;
} // namespace titleframe

//! Frames of the menu sprite. Language i (0 English ... 5 Japanese) is highlighted by frame
//! FLAG_HIGHLIGHT + 2 i and marked by FLAG_HIGHLIGHT + 2 i + 1 (no mark frame for the last);
//! frames below FLAG_HIGHLIGHT are empty until the menus draw theirs.
namespace menuframe
{
constexpr int FLAG_HIGHLIGHT = 15;
constexpr int FLAG_SHEET = 26;
constexpr int COUNT = 27;
} // namespace menuframe

//! A language flag's touch rectangle in screen points, edges included, as the language choice
//! tests touches.
struct FlagRect
{
	int left, top, right, bottom;
};
extern const FlagRect kLanguageFlagRects[6];

//! The game's emblem (the maker's logo's ring and monogram) drawn on the canvas around (cx, cy).
void PaintEmblem(Canvas& c, double cx, double cy, double r);
//! The emblem alone on a transparent square of size x size pixels: the program's icon.
Canvas MakeEmblemIcon(int size);

//! The legal notice picture, "data/iphone_legal.png" in English and the same name with the
//! language's code before the extension in the others.
constexpr const char* kLegalPicture = "data/iphone_legal.png";
constexpr int kLegalLanguageCount = 6;

Canvas MakeMakerLogoPicture();
//! The legal notice in a language (0 English ... 5 Japanese).
Canvas MakeLegalPicture(int language);
Canvas MakeSplashPicture();
SpriteAsset MakeTitleLogoSprite();
SpriteAsset MakeMenuResourceSprite();

//! Writes every picture and sprite above into dataDir's application folder.
bool WriteFrontEnd(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
