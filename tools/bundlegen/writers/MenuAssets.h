#pragma once

// The menus' sprites, drawn in code, in units of the 1280 x 720 interface canvas: the menu
// background ("data/2d/splash.bsprite"), the main menu's decorations ("main_menu"), the frame
// overlay and slider ("main_menu2"), the share icon ("twitter", in every language), the
// level cards ("level_select"), the loading spinner ("new_loading_b"), the summary screen's words
// ("groovy", "complete") and the continue screen's extra object ("continue_yes"), the controls of
// "menu_resource" (back button, buttons, row plates, arrows, corner buttons) and the two
// control-scheme pictures of "stick_buttons". The trophy icons ("tslive", whose module 19 the
// menus' notice shows) are the level's, written with the checkpoint sprite.

#include "SpriteAssets.h"

namespace bundle
{

//! Frames of the menu sprite's controls (the flags are in FrontEndAssets.h).
namespace menucontrol
{
constexpr int BACK = 0, BACK_PRESSED = 1, INFO = 2, INFO_PRESSED = 3;
constexpr int PLATE = 4, PLATE_LIT = 5;
constexpr int BUTTON = 12, BUTTON_PRESSED = 13;
// The corner buttons are drawn once per language: the English frame, then French, Italian,
// German, Spanish and Japanese in a row from the *_FR frame.
constexpr int CATALOGUE = 27, CATALOGUE_PRESSED = 28, ONLINE = 29, ONLINE_PRESSED = 30;
constexpr int CATALOGUE_FR = 31; //!< 31 to 35
constexpr int ARROW_NEXT = 36, ARROW_PREVIOUS = 37;
constexpr int SLIDING_PLATE = 38; //!< 38, 39: the plate's animation 3 (drawn at the row centre - 300)
constexpr int CATALOGUE_PRESSED_FR = 40; //!< 40 to 44
constexpr int ONLINE_FR = 45;            //!< 45 to 49
constexpr int ONLINE_PRESSED_FR = 50;    //!< 50 to 54
constexpr int COUNT = 55;
} // namespace menucontrol

//! Frames of the share icon ("twitter"): frame 0 in English, 1 to 5 in French, Italian, German,
//! Spanish and Japanese.
namespace shareframe
{
constexpr int FIRST_OTHER = 1;
constexpr int COUNT = 6;
} // namespace shareframe

//! Frames of the slider in "main_menu2".
namespace sliderframe
{
constexpr int TRACK = 11, FILL = 12, OVERLAY = 18, KNOB = 24;
constexpr int FILL_WIDTH = 642; //!< a bar of 265 screen points
} // namespace sliderframe

//! Adds the controls to the menu sprite (its frames 0 to 14 and 27 to 54, animations 0 to 3).
void AddMenuControls(SpriteDef& sprite, AtlasBuilder& atlas);
//! Adds the control-scheme pictures (frames 44 to 47, canvas units) to the pad sprite.
void AddSchemePictures(SpriteDef& sprite, AtlasBuilder& atlas);

SpriteAsset MakeMenuBackgroundSprite();
SpriteAsset MakeMainMenuSprite();
SpriteAsset MakeMainMenu2Sprite();
SpriteAsset MakeShareIconSprite();
SpriteAsset MakeLevelSelectSprite();
SpriteAsset MakeLoadingSprite();
//! The summary screen's words ("groovy", "complete": animation i in language i) and the continue
//! screen's extra object ("continue_yes").
SpriteAsset MakeGroovySprite();
SpriteAsset MakeCompleteSprite();
SpriteAsset MakeContinueYesSprite();

//! The level select's pictures below data/2d: one per card and language ("level_<name>.tga" in
//! English, "level_<name>_fr.tga" and so on in the others, each with the card's word in its
//! language), the mask the side cards wear and the lock a locked card shows, each with its file
//! name.
std::vector<std::pair<std::string, Canvas>> MakeLevelCardPictures();

//! Writes the sprites and pictures above into dataDir's application folder.
bool WriteMenus(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
