#pragma once

// The bundle's level backgrounds and their pictures, drawn in code: the scenery of the sample
// level "scrapTown" (the file its entry in samples/bundle/scripts/level_config.lua names). Each
// background is a file description plus the PNG textures its layers name, so tests can load the
// very same files.

#include "LevelBackgroundWriter.h"
#include "PngWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! A level background file with its textures, named by their paths below the application folder.
struct LevelBackgroundAsset
{
	std::string path; //!< e.g. "data/levels/scrapTown/scrapTown_bg.bin"
	LevelBackgroundDef background;
	std::vector<std::pair<std::string, Canvas>> images; //!< path, picture (the names in background.textures)
};

//! The scrapTown level: 17600 x 2400 level units with the ground's top at y 1900. Five layers,
//! back to front: distant scrap heaps and towers with crates (group 0), the ground and floating
//! girders (group 1), then sign posts and their boards numbered 0 to 16, one every 1080 units
//! from x 540 (group 2). Blocks are 1080 x 720 from the origin, listed for a view zoomed out to
//! 1620 x 1080.
LevelBackgroundAsset MakeScrapTownBackground();

//! Where the ground's top and the sign boards lie, for tests that look at the picture.
constexpr float kScrapTownGroundTop = 1900.0f;
constexpr float kScrapTownSignSpacing = 1080.0f;
constexpr float kScrapTownFirstSignX = 540.0f;
//! Where the hero starts, and the left blocker's centre line: the view never shows the world left
//! of it, so the hero starts 390 units (173 screen points) from the view's left edge.
constexpr int kScrapTownStartX = 600;
constexpr int kScrapTownBlockerX = 210;
//! The bed of spikes past the checkpoint post: ground that hurts, drawn as spikes.
constexpr int kScrapTownSpikesLeft = 12600;
constexpr int kScrapTownSpikesRight = 12800;

//! A background in scrapTown's style for level `name` ("data/levels/NAME/NAME_bg.bin" with its two
//! pictures beside it, tinted): far heaps and the ground down to `height` from `ground`, girders
//! of 576 x 48 at (left, top), and crate piles (112 wide and 112 high, with an 80 x 96 crate on
//! top 30 units in) from each x. The ground stays open over each gap (left, right). Each slope
//! (its high end (left, top) and its foot (right, ground)) is drawn as ground whose top runs down
//! from the one to the other.
//! A piece of ground above the main ground: its top runs straight from (left, topLeft) to
//! (right, topRight), its bottom is level.
struct GroundPiece
{
	int left, topLeft, right, topRight, bottom;
};

LevelBackgroundAsset MakeScrapStyleBackground(const std::string& name, float width, float height, float ground,
	const std::vector<std::pair<int, int>>& girders, const std::vector<int>& cratePiles, Argb tint,
	const std::vector<std::pair<int, int>>& gaps = {},
	const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>& slopes = {},
	const std::vector<GroundPiece>& pieces = {});

//! Every level background of the bundle.
std::vector<LevelBackgroundAsset> BundleLevelBackgrounds();

//! Writes an asset's background file and textures below appDir. False with a message in `error`.
bool WriteLevelBackgroundAsset(const LevelBackgroundAsset& asset, const std::string& appDir, std::string& error);

//! Writes every level background of the bundle into dataDir's application folder (dataDir is
//! ".../data").
bool WriteLevelBackgrounds(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
