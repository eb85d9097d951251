#include "EndingAssets.h"

#include "FireCatAssets.h"
#include "TriggerFileWriter.h"
#include "WavWriter.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace bundle
{

std::vector<SpriteAsset> EndingSprites()
{
	// The girl: 0 waiting, 1 the kiss's start, 2 a kiss, 3 the cow overhead; her crown: 4
	// falling, 5 resting.
	const SpriteBox girl{-40, -130, 40, 0};
	std::vector<AnimSpec> sister = {{2, 6, 0xffff90c0u, girl, false, 0}, {3, 3, 0xffffa0d0u, girl, false, 0},
		{2, 3, 0xffff70b0u, girl, false, 0}, {4, 3, 0xffe06080u, {-40, -110, 40, 0}, false, 0},
		{2, 2, 0xffffd030u, {-22, -22, 22, 0}, true, 0}, {1, 2, 0xffffe060u, {-22, -16, 22, 0}, false, 0}};
	// The rock: 0 the fall's start, 1 cracking, 2 shaking, 3 waiting, 4 sinking.
	const SpriteBox rock{-130, -170, 130, 0};
	std::vector<AnimSpec> rocks = {{3, 3, 0xff7a6a5au, rock, false, 0}, {3, 3, 0xff8a6a50u, rock, false, 0},
		{6, 2, 0xff9a7050u, rock, false, 6}, {1, 4, 0xff6a5a4au, rock, false, 0}, {6, 4, 0xff4a5a7au, rock, false, 30}};
	std::vector<AnimSpec> lava = {{4, 4, 0xffff6010u, {-220, -50, 220, 0}, false, 4}};
	std::vector<AnimSpec> arrow = {{1, 4, 0xffd0b070u, {-50, -90, 50, 0}, false, 0}};
	return {MakeShapesSprite("data/2d/level_end/sister.bsprite", sister), MakeShapesSprite("data/2d/level_end/rock.bsprite", rocks),
		MakeShapesSprite("data/2d/level_end/lava.bsprite", lava), MakeShapesSprite("data/2d/lv_common/arrow_road.bsprite", arrow)};
}

PlayableLevelLayout EndingLayout()
{
	using namespace endinglevel;
	PlayableLevelLayout l;
	l.name = kName;
	l.levelType = 5;
	l.width = kWidth;
	l.height = kHeight;
	l.groundTop = kGround;
	l.startX = kHeroX;
	l.tint = 0xFFFFC0D0;
	return l;
}

std::vector<std::vector<int16_t>> EndingLevelActors(const PlayableLevelLayout& l, int slots)
{
	if (l.levelType != 5)
		return {};
	using namespace endinglevel;
	auto actor = [slots](int classId, int id, int x, int y, int flags, int depth) {
		return ActorValues(slots, {{0, classId}, {1, id}, {2, x}, {3, y}, {4, flags}, {5, 0}, {6, 0}, {15, depth}});
	};
	// The rock first: the girl and the hero find it, and then each other, by their tags.
	return {actor(147, 400, kRockX, kRockY, 0, 1), actor(145, 401, kLavaX, kGround + 40, 0, 2),
		actor(146, 402, kArrowX, kGround, 1, 3), actor(143, 403, kGirlX, kGround, 0, 4), actor(144, 404, kHeroX, kGround, 1, 5)};
}

bool WriteEndingAssets(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const SpriteAsset& asset : EndingSprites())
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	// No triggers: nobody walks into a level end, the hero ends the scene himself.
	const std::string triggers = EncodeTriggers({});
	const std::string name = endinglevel::kName;
	const fs::path path = fs::path(appDir) / ("data/levels/" + name + "/" + name + "_trigger.xml");
	if (!WriteBytes(path.string(), std::vector<unsigned char>(triggers.begin(), triggers.end())))
	{
		error = "cannot write " + path.string();
		return false;
	}
	return true;
}

} // namespace bundle
