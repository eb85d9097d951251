/*
 * Builds a sprite from coloured boxes, plus a layout and an actor record that match because both
 * take their numbers from the usbsnake constants.
 */
#include "UsbSnakeAssets.h"

#include "FireCatAssets.h"
#include "LevelFileWriters.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

SpriteAsset MakeUsbSnakeSprite()
{
	const SpriteBox small{-24, -20, 24, 0};
	return MakeShapesSprite("data/2d/lv_elect/usbsnake.bsprite",
		{
			{4, 2, 0xff40a0e0u, small, false, 0},                 // 0 the small snake crawling
			{4, 3, 0xff305080u, {-40, -160, 40, 0}, false, 0},   // 1 the big snake hanging
			{4, 2, 0xff60c0ffu, {-30, -60, 30, 0}, true, 0},     // 2 the small snake wrapping
		});
}

PlayableLevelLayout UsbSnakeLayout()
{
	using namespace usbsnake;
	PlayableLevelLayout l = PlatformLayout(kName, kWidth, kHeight, kGround, 200, 0xFFA0C0FF);
	l.bonusX = 500;
	l.checkpointX = 2400;
	return l;
}

std::vector<std::vector<int16_t>> UsbSnakeLevelActors(const PlayableLevelLayout& l, int slots)
{
	using namespace usbsnake;
	if (l.name != kName)
		return {};
	// kSnakeY is 1190, ten less than the layout's ground of 1200, so a change to one needs the
	// other.
	return {ActorValues(slots, {{0, 139}, {1, kSnakeId}, {2, kSnakeX}, {3, kSnakeY}, {4, 0}, {5, 0}, {6, 0}})};
}

bool WriteUsbSnakeAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	// The sprite's path already starts with "data/", so the parent folder is passed: "out" for a
	// dataDir of "out/data".
	return WriteSpriteAsset(MakeUsbSnakeSprite(), fs::path(dataDir).parent_path().string(), error);
}

} // namespace bundle
