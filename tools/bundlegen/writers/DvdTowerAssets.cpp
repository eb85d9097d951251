#include "DvdTowerAssets.h"

#include "ElectricActorAssets.h"
#include "FireCatAssets.h"
#include "LevelFileWriters.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

SpriteAsset MakeDvdTowerSprite()
{
	// The stack's spacing is half the box's height less 4: 36 px, so the drives overlap a little.
	const SpriteBox tower{-36, -80, 36, 0};
	return MakeShapesSprite("data/2d/lv_elect/dvdrom.bsprite",
		{
			{4, 2, 0xff7080a0u, tower, false, 0},            // 0 jump
			{3, 2, 0xffa0b0e0u, tower, false, 2},            // 1 shot
			{2, 6, 0xff5a6680u, tower, false, 0},            // 2 idle
			{4, 1, 0xffe0e8ffu, {-14, -14, 14, 14}, true, 0}, // 3 the flying disk
		});
}

void AddDvdStackGirder(PlayableLevelLayout& l)
{
	if (l.name == electricworks::kName)
		l.girders.emplace_back(dvdstack::kGirderLeft, dvdstack::kGirderTop);
}

std::vector<std::vector<int16_t>> DvdTowerLevelActors(const PlayableLevelLayout& l, int slots)
{
	using namespace dvdstack;
	if (l.name != electricworks::kName)
		return {};
	// Slot 35: the manager a tower belongs to; 55 and 56: the manager's shot interval and the
	// offset of its second site. The towers stand where the manager stacks them.
	std::vector<std::vector<int16_t>> out = {
		PlacedActor(slots, 121, kManagerId, kManagerX, kGirderTop, -1, 0, {{55, kShootInterval}, {56, kOffset}})};
	for (int i = 0; i < kTowers; ++i)
		out.push_back(PlacedActor(slots, 117, kFirstTowerId + i, kManagerX, kGirderTop, -1, 0, {{35, kManagerId}}));
	return out;
}

bool WriteDvdTowerAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	return WriteSpriteAsset(MakeDvdTowerSprite(), fs::path(dataDir).parent_path().string(), error);
}

} // namespace bundle
