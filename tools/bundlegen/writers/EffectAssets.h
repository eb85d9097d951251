#pragma once

// The bundle's effect, foreground and backdrop pictures, drawn in code: the effects' sprites
// (smoke, dust, death puffs, explosions, shot flashes, whip sparks, the big shot, the bonus
// sprite's sparkles, tyres, bubbles), the foreground sprites the level script names (clouds,
// lava bubbles, smoke), the far backgrounds, the flying cow, the lightning bolts, the space and
// thorn backdrop pictures and the bungee water texture.

#include "SpriteAssets.h"

#include <string>
#include <vector>

namespace bundle
{

//! A sprite of `anims` animations of `frames` frames each: discs (or rings) of `size` sprite units
//! centred on the origin, growing frame by frame, each animation in its own shade of `colour`.
//! Every frame shows `ticks` ticks.
SpriteAsset MakeEffectSprite(const std::string& path, int anims, int frames, int size, Argb colour, int ticks = 2);
//! A backdrop picture: frame 0 one picture of width x height sprite units from the origin down and
//! right (a small texture stretched), animation 0 showing frame 0.
SpriteAsset MakeBackdropSprite(const std::string& path, int width, int height, Argb sky, Argb ground);
//! A far background of the level table: the backdrop picture as frame 0, which the level paints
//! first, and animation 0 the overlay it draws on top. These pictures have no moving part, so the
//! overlay is an empty frame: the picture is painted once a frame, not twice.
SpriteAsset MakeFarBackgroundSprite(const std::string& path, int width, int height, Argb sky, Argb ground);

//! The space race's backdrop ("data/2d/lv02/bg_space.bsprite"): a picture of nebula rows and
//! stars that the race streaks past the hero.
SpriteAsset MakeSpaceBackdropSprite();
//! The thorn sky's six lightning bolts ("data/2d/lv_thron/effect_lightening.bsprite"), one
//! animation each, white.
SpriteAsset MakeLightningSprite();

//! Every effect, foreground and backdrop sprite of the bundle.
std::vector<SpriteAsset> BundleEffectSprites();

//! An uncompressed 32-bit TGA picture (origin at the top left).
std::vector<unsigned char> EncodeTga(const Canvas& canvas);
//! The bungee levels' water texture's path below the application folder.
constexpr const char* kBungeeWaterTexture = "data/2d/lv_bungee/bungee_bg_water.tga";
Canvas MakeBungeeWaterPicture();

//! Writes them all into dataDir's application folder (dataDir is ".../data").
bool WriteEffectAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
