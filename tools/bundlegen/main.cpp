// bundlegen: writes the game's data bundle from the hand-written sources in samples/bundle.
// The output depends on nothing but those sources, so two runs write the same bytes.
//
//   bundlegen --samples DIR --out DIR
//
// OUT/data is cleared first and then written: the configuration scripts, the six menu string
// tables, the sounds, the sprites with their pictures, the pictures of the screens before the
// main menu, the level backgrounds with their textures, the music player, the levels' trigger
// files, the tutorial pictures and the big animated texts, the effects', foregrounds' and
// backdrops' sprites and pictures, every level's physics, actors and bonus files, the hero's
// sprites, and the community client's packs and configuration.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BonusAssets.h"
#include "CatalogueWriter.h"
#include "CommunityAssets.h"
#include "EffectAssets.h"
#include "BossFamilyAssets.h"
#include "SpaceRaceAssets.h"
#include "BungeeAssets.h"
#include "EndingAssets.h"
#include "ChunkFamilyAssets.h"
#include "FireCatAssets.h"
#include "FrontEndAssets.h"
#include "HeroAssets.h"
#include "HudAssets.h"
#include "LevelBackgroundAssets.h"
#include "LevelDataAssets.h"
#include "MenuAssets.h"
#include "LevelOverlayAssets.h"
#include "MusicPlayerAssets.h"
#include "RoadActorAssets.h"
#include "ThornActorAssets.h"
#include "QueenArenaAssets.h"
#include "MechActorAssets.h"
#include "LabActorAssets.h"
#include "PlanetActorAssets.h"
#include "PlanetHazardAssets.h"
#include "LabBossAssets.h"
#include "OfficeFamilyAssets.h"
#include "ElectricActorAssets.h"
#include "IntestineAssets.h"
#include "UsbSnakeAssets.h"
#include "DvdTowerAssets.h"
#include "SpriteAssets.h"
#include "TextAssets.h"
#include "TriggerFileWriter.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace
{

void PrintUsage(std::FILE* to)
{
	std::fprintf(to,
		"usage: bundlegen --samples DIR --out DIR\n"
		"  --samples DIR  the bundle's sources (scripts/, texts/)\n"
		"  --out DIR      the application folder to write; DIR/data is replaced\n");
}

// One step of the bundle: a name for messages and the writer.
struct Step
{
	const char* what;
	bool (*run)(const std::string& samplesDir, const std::string& dataDir, std::string& error);
};

const Step kSteps[] = {
	{"configuration scripts", bundle::CopyConfigScripts},
	{"menu string tables", bundle::WriteMenuStringTables},
	{"sounds", bundle::WriteSounds},
	{"sprites", bundle::WriteSprites},
	{"front-end pictures", bundle::WriteFrontEnd},
	{"menus", bundle::WriteMenus},
	{"level backgrounds", bundle::WriteLevelBackgrounds},
	{"music player", bundle::WriteMusicPlayer},
	{"trigger files", bundle::WriteTriggerFiles},
	{"tutorial pictures and big texts", bundle::WriteLevelOverlays},
	{"effects, foregrounds and backdrops", bundle::WriteEffectAssets},
	{"the fire cat's arena", bundle::WriteFireCatAssets},
	{"the raven, the bosses of the duel and the snowman, gems and the belt", bundle::WriteBossFamilyAssets},
	{"the chunk boss's arena, the shadow and the squirrel", bundle::WriteChunkFamilyAssets},
	{"HUD and level screens", bundle::WriteHudAssets},
	{"the space race", bundle::WriteSpaceRaceAssets},
	{"level physics, actors and bonuses", bundle::WriteLevelData},
	{"hero sprites", bundle::WriteHeroAssets},
	{"community client packs and configuration", bundle::WriteCommunityFiles},
	{"checkpoint and trophy sprites", bundle::WriteLifeSprites},
	{"scrap city and underwater actors", bundle::WriteRoadActorAssets},
	{"thorn world actors", bundle::WriteThornActorAssets},
	{"thorn queen arena", bundle::WriteQueenArenaAssets},
	{"mechanisms and the rat", bundle::WriteMechActorAssets},
	{"laboratory actors", bundle::WriteLabActorAssets},
	{"the laboratory's bosses and monkeys", bundle::WriteLabBossAssets},
	{"promotion catalogue files", bundle::WriteCatalogueFiles},
	{"the refrigerator and cow, bomb cat, office worker and Hercules", bundle::WriteOfficeFamilyAssets},
	{"planet world escort actors", bundle::WritePlanetActorAssets},
	{"the electric world's mechanisms", bundle::WriteElectricActorAssets},
	{"the intestine's boss, dung balls and organ wheels", bundle::WriteIntestineAssets},
	{"the electric world's usb snake", bundle::WriteUsbSnakeAssets},
	{"the electric world's DVD towers", bundle::WriteDvdTowerAssets},
	{"the bungee duel's mouth", bundle::WriteBungeeAssets},
	{"the ending scene", bundle::WriteEndingAssets},
	{"the planet world's meteors, plant and saucer", bundle::WritePlanetHazardAssets},
};

} // namespace

int main(int argc, char** argv)
{
	std::string samplesDir;
	std::string outDir;
	for (int i = 1; i < argc; ++i)
	{
		const char* arg = argv[i];
		if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"))
		{
			PrintUsage(stdout);
			return 0;
		}
		if ((!std::strcmp(arg, "--samples") || !std::strcmp(arg, "--out")) && i + 1 < argc)
		{
			(arg[2] == 's' ? samplesDir : outDir) = argv[++i];
			continue;
		}
		std::fprintf(stderr, "bundlegen: unexpected argument \"%s\"\n", arg);
		PrintUsage(stderr);
		return 2;
	}
	if (samplesDir.empty() || outDir.empty())
	{
		PrintUsage(stderr);
		return 2;
	}
	if (!fs::is_directory(samplesDir))
	{
		std::fprintf(stderr, "bundlegen: the sources folder %s does not exist\n", samplesDir.c_str());
		return 1;
	}

	const fs::path dataDir = fs::path(outDir) / "data";
	std::error_code ec;
	fs::remove_all(dataDir, ec);
	if (ec || !fs::create_directories(dataDir, ec))
	{
		std::fprintf(stderr, "bundlegen: cannot prepare %s: %s\n", dataDir.string().c_str(), ec.message().c_str());
		return 1;
	}

	for (const Step& step : kSteps)
	{
		std::string error;
		if (!step.run(samplesDir, dataDir.string(), error))
		{
			std::fprintf(stderr, "bundlegen: %s: %s\n", step.what, error.c_str());
			return 1;
		}
	}
	return 0;
}
