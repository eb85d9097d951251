#pragma once

// The sprites of the level's HUD and screens, drawn in code: the loading screen's hero and
// spinner, the death animation, the ending's "complete" picture, the space race's HUD sprite, the
// bungee duel's rope and rival pictures, and the boss hint button of the pad sprite.

#include "SpriteAssets.h"

#include <string>
#include <vector>

namespace bundle
{

//! Frames of the boss hint button in the pad sprite.
namespace hintframe
{
constexpr int BUTTON = padframe::HINT, BUTTON_PRESSED = padframe::HINT_DOWN;
} // namespace hintframe

//! Adds the hint button's two frames to the pad sprite: a round "?" that covers the design-screen
//! rectangle (373, 12)-(413, 52) when the frame is painted at (100, 0).
void AddHintButtonFrames(SpriteDef& sprite, AtlasBuilder& atlas);

//! The loading screen's hero: animation 0, a short wriggle played once.
SpriteAsset MakeLoadingHeroSprite();
//! The death animation: 0 the burst, 1 the pieces flying, 2 the last sparks.
SpriteAsset MakeDeathSprite();
//! Every HUD and screen sprite above, and the others the HUD loads.
std::vector<SpriteAsset> BundleHudSprites();

//! Writes them into dataDir's application folder.
bool WriteHudAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
