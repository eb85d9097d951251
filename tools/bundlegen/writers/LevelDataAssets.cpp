#include "LevelDataAssets.h"

#include "BossFamilyAssets.h"
#include "BungeeAssets.h"
#include "SpaceRaceAssets.h"
#include "ChunkFamilyAssets.h"
#include "FireCatAssets.h"
#include "RoadActorAssets.h"
#include "ThornActorAssets.h"
#include "QueenArenaAssets.h"
#include "MechActorAssets.h"
#include "LabActorAssets.h"
#include "PlanetActorAssets.h"
#include "PlanetHazardAssets.h"
#include "ElectricActorAssets.h"
#include "LabBossAssets.h"
#include "OfficeFamilyAssets.h"
#include "IntestineAssets.h"
#include "UsbSnakeAssets.h"
#include "DvdTowerAssets.h"
#include "EndingAssets.h"
#include "WavWriter.h"

#include <cmath>
#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr int kGirderWidth = 576;
constexpr int kGirderHeight = 48;
constexpr int kWallThickness = 100;
// Line type 4: a slope the hero walks on.
constexpr int kSlopeLine = 4;
constexpr int kActorSlots = 68;
constexpr int kCheckPointClass = 90;
constexpr int kHurtGround = 0x40;
constexpr int kHurtStripHeight = 8;
// Ground category 0x8: a slide, which gives the hero its slope but never holds him; the slippery
// ground under it (0x20, slide down) does.
constexpr int kSlideCategory = 8;
constexpr int kSlideDownCategory = 0x20;

PlayableLevelLayout Layout(const std::string& name, int type, int width, int height, int ground, int startX,
	bool background, bool bonuses, Argb tint)
{
	PlayableLevelLayout l;
	l.name = name;
	l.levelType = type;
	l.width = width;
	l.height = height;
	l.groundTop = ground;
	l.startX = startX;
	l.background = background;
	l.bonuses = bonuses;
	l.tint = tint;
	return l;
}

// Girders every `spacing` from `first`, their tops 300, 360 or 420 above the ground in turn, as
// scrapTown's scenery places them; crate piles every `pileSpacing` from `firstPile`.
void Scatter(PlayableLevelLayout& l, int first, int spacing, int firstPile, int pileSpacing)
{
	for (int x = first; x + kGirderWidth < l.width; x += spacing)
		l.girders.emplace_back(x, l.groundTop - 300 - static_cast<int>(std::fmod(static_cast<double>(x), 3.0)) * 60);
	for (int x = firstPile; x + 200 < l.width; x += pileSpacing)
		l.cratePiles.push_back(x);
}

} // namespace

PlayableLevelLayout PlatformLayout(const std::string& name, int width, int height, int ground, int startX, Argb tint)
{
	return Layout(name, 1, width, height, ground, startX, true, true, tint);
}

std::vector<PlayableLevelLayout> BundleLevelLayouts()
{
	std::vector<PlayableLevelLayout> levels;

	PlayableLevelLayout zazuded = Layout("zazuded", 1, 2400, 1400, 1200, 200, true, true, 0xFFB0C8FF);
	Scatter(zazuded, 900, 1300, 460, 1600);
	zazuded.checkpointX = 1200;
	zazuded.treasureX = 1700;
	levels.push_back(zazuded);

	// scrapTown's scenery is its own (LevelBackgroundAssets): the same girders and piles. The
	// hero starts right of the view's left blocker (TriggerFileWriter), clear of the on-screen
	// stick; the bonuses lie where they always did.
	PlayableLevelLayout scrap = Layout("scrapTown", 1, 17600, 2400, static_cast<int>(kScrapTownGroundTop),
		kScrapTownStartX, false, true, 0xFFFFFFFF);
	scrap.bonusX = 750;
	Scatter(scrap, 900, 1300, 460, 1600);
	// Past the transfer pad: the checkpoint, then a bed of spikes the hero must not stand on.
	scrap.checkpointX = 12000;
	scrap.hurt = {kScrapTownSpikesLeft, kScrapTownSpikesRight};
	levels.push_back(scrap);

	levels.push_back(Layout("space_1", 2, 0, 0, 0, 0, false, false, 0xFFFFFFFF));

	PlayableLevelLayout inferno1 = Layout("inferno_1", 1, 14400, 3200, 2700, 200, true, true, 0xFFFF9070);
	Scatter(inferno1, 1100, 1500, 560, 1800);
	inferno1.checkpointX = 7000;
	inferno1.treasureX = 3000;
	levels.push_back(inferno1);

	PlayableLevelLayout inferno2 = Layout("inferno_2", 1, inferno2::kWidth, inferno2::kHeight, inferno2::kGround, 200, true, true, 0xFFE07060);
	Scatter(inferno2, 1000, 1400, 600, 2000);
	inferno2.checkpointX = 6000;
	inferno2.treasureX = 3000;
	levels.push_back(inferno2);

	// The fire cat's lair is flat ground: nothing stands between its platform and the ground, so
	// the platform rests where it is placed and drops straight down once the pillar falls, its fire
	// balls fly clear down to the ground line, and the fought cat's throws land on the ground by
	// the hero. The hero starts where inferno_2's transfer sets him down, clear of the pillar's shape
	// (x 147 to 290), which holds him like a wall; the bonuses keep their places.
	PlayableLevelLayout cat = Layout("fireCatBoss", 1, kFireCatLairWidth, 1600, 1400, 400, true, true, 0xFFFF7040);
	cat.bonusX = 800;
	cat.checkpointX = 1600;
	cat.treasureX = 2300;
	levels.push_back(cat);

	// The hero course: from a block down a slide, hand over hand along a hanging line, up a
	// ledge, a swing, a transfer pad; its triggers are in TriggerFileWriter.
	{
		using namespace herocourse;
		PlayableLevelLayout course = Layout("heroCourse", 1, kWidth, 1600, kGround, 200, true, true, 0xFFD0E0FF);
		course.startX = 200;
		// The bonuses past the slide, the post past the swing, the box before the transfer pad.
		course.bonusX = kSlideRight + 124;
		course.checkpointX = kLedgeRight + 224;
		course.treasureX = kPadLeft - 250;
		// The start block and the ledge are girders (drawn by the background).
		course.girders = {{0, kStartBlockTop}, {kLedgeLeft, kLedgeTop}};
		course.extraShapes = {
			GroundBox(kStartBlockRight, kStartBlockTop, kSlideRight, kGround, kSlideCategory),
			GroundBox(kStartBlockRight, kStartBlockTop, kSlideRight, kGround, kSlideDownCategory),
			Polyline(kSlopeLine, {{kLineLeft, kLineY}, {kLineRight, kLineY}}),
		};
		// The slide's top slopes down from the block to the ground: the slide itself and, in the
		// same triangle, the slippery ground that carries the hero down it or up it. Its top corner
		// lies a pixel under the block's: a hero stopped on the block's edge stands on the block,
		// not on the slide's corner, whose slant under him would be too flat to slide down.
		for (int i : {0, 1})
			course.extraShapes[i].points = {{kStartBlockRight, kStartBlockTop + 1}, {kSlideRight, kGround}, {kStartBlockRight, kGround}};
		// Drawn as ground, so that the hero is seen on it.
		course.slopes = {{{kStartBlockRight, kStartBlockTop}, {kSlideRight, kGround}}};
		levels.push_back(course);
	}
	// The falling level: no ground to stand on; the hero floats down a tall shaft.
	PlayableLevelLayout sky = Layout("skyFall", 4, 2400, 6000, 5800, 1200, true, true, 0xFFA0C0FF);
	sky.checkpointX = 1200;
	sky.checkpointY = 3000;
	sky.treasureX = 1500;
	sky.treasureY = 2000;
	levels.push_back(sky);
	// The thorn world: the hive, the maggot's arena closed by its wall, the organ, the centipede.
	{
		using namespace thornlevel;
		PlayableLevelLayout thorn = Layout(kName, 1, kWidth, kHeight, kGround, 200, true, true, 0xFFC090B0);
		thorn.checkpointX = kCheckpointX;
		thorn.bonusX = 700;
		levels.push_back(thorn);
	}

	// The laboratory: a levin ball, a jump brain, eye windows, a belt, the iron cage on its line
	// with the launcher beside it, an iron fish, a long tongue and a fan.
	PlayableLevelLayout lab = Layout("lab_01", 1, 4400, 1600, 1400, 200, true, true, 0xFFB0E0D0);
	lab.checkpointX = 2200;
	lab.extraShapes = {Polyline(1, {{kLabCageX, kLabLineY}, {2800, kLabLineY}, {kLabLineEndX, kLabLineY - 200}})};
	levels.push_back(lab);

	// The first underwater level: the sea floor, the submarine and its valve (RoadActorAssets),
	// a checkpoint past the vehicle exit.
	{
		using namespace underwater;
		PlayableLevelLayout water = Layout(kName, 1, kWidth, kHeight, kGround, 200, true, true, 0xFF80B0FF);
		water.checkpointX = kExitRight + 300;
		levels.push_back(water);
	}
	levels.push_back(OddJobsLayout());
	levels.push_back(ChunkArenaLayout());
	// ratRun: the armor, a balloon, a gate and its control, a pulley wheel, the blue door and its
	// switch, and the rideable rat.
	levels.push_back(RatRunLayout());
	// The planet world's escort: the companion, the moving hook, a seesaw and a spring board, a
	// walking machine and the exit door.
	levels.push_back(PlanetEscortLayout());
	// electWorks: the electric world's bee, laser camera, fan, capacitors and gold fish tank.
	levels.push_back(ElectricWorksLayout());
	// Its DVD tower stack stands on a girder over the hero's path.
	AddDvdStackGirder(levels.back());
	// The laboratory's bosses: the pump and bottle monkeys, the egg-laying cock, the flying chicken.
	levels.push_back(LabBossLayout());
	// The intestine: a deep level of dung balls and organ wheels, the organ boss's arena at its top.
	levels.push_back(IntestineLayout());
	// The electric world: the usb snake hanging over a flat floor.
	levels.push_back(UsbSnakeLayout());
	// The bungee duel: the rope hero, the rival and the biting mouth in their shaft.
	levels.push_back(BungeeLayout());
	// The planet's surface: the flying saucer, the carnivorous plant and the meteor shower.
	levels.push_back(PlanetHazardLayout());
	// The ending scene: no player hero, the scene plays itself.
	levels.push_back(EndingLayout());
	return levels;
}

PlayableLevelLayout LevelLayout(const std::string& name)
{
	const std::vector<PlayableLevelLayout> levels = BundleLevelLayouts();
	for (const PlayableLevelLayout& l : levels)
		if (l.name == name)
			return l;
	return levels.front();
}

PhysicsFileDef MakeLevelPhysics(const PlayableLevelLayout& l)
{
	PhysicsFileDef def;
	if (l.levelType == 2)
		return def; // the space race has no ground
	int groundLeft = 0;
	for (const auto& gap : l.gaps)
	{
		def.shapes.push_back(GroundBox(groundLeft, l.groundTop, gap.first, l.height));
		groundLeft = gap.second;
	}
	// The floor runs on under the right wall: a hero pushed down into it at the wall's foot finds
	// its top nearer than its side and is set back on it instead of falling through.
	def.shapes.push_back(GroundBox(groundLeft, l.groundTop, l.width + kWallThickness, l.height));
	def.shapes.push_back(GroundBox(-kWallThickness, 0, 0, l.height));
	def.shapes.push_back(GroundBox(l.width, 0, l.width + kWallThickness, l.height));
	for (const auto& g : l.girders)
		def.shapes.push_back(GroundBox(g.first, g.second, g.first + kGirderWidth, g.second + kGirderHeight));
	// A slope up the pile: onto the lower crate, onto the upper one, across its top.
	for (int x : l.cratePiles)
		def.shapes.push_back(Polyline(kSlopeLine, {{x - 60, l.groundTop}, {x + 20, l.groundTop - 112},
			{x + 60, l.groundTop - 208}, {x + 110, l.groundTop - 208}}));
	if (l.name == "fireCatBoss")
		def.shapes.push_back(FireCatArenaLine(l.width, l.groundTop));
	if (l.hurt.first < l.hurt.second)
		def.shapes.push_back(GroundBox(l.hurt.first, l.groundTop - kHurtStripHeight, l.hurt.second, l.groundTop, kHurtGround));
	for (const GroundPiece& piece : l.pieces)
	{
		PhysicsShapeDef shape = GroundBox(piece.left, piece.topLeft, piece.right, piece.bottom);
		shape.points = {{piece.left, piece.topLeft}, {piece.right, piece.topRight}, {piece.right, piece.bottom}, {piece.left, piece.bottom}};
		def.shapes.push_back(shape);
	}
	def.shapes.insert(def.shapes.end(), l.extraShapes.begin(), l.extraShapes.end());
	return def;
}

std::vector<unsigned char> MakeLevelActors(const PlayableLevelLayout& l)
{
	if (l.levelType == 5)
		return EncodeBinaryActors(EndingLevelActors(l, kActorSlots));
	const bool space = l.levelType == 2;
	const std::vector<int16_t> hero = ActorValues(kActorSlots,
		{{ACTOR_SLOT_CLASS_ID, l.levelType == 3 ? 48 : space ? 29 : 1}, {ACTOR_SLOT_ID, 0}, {ACTOR_SLOT_POSX, space ? 0 : l.startX},
			{ACTOR_SLOT_POSY, space ? 0 : l.levelType == 4 ? 600 : l.name == "heroCourse" ? herocourse::kStartBlockTop : l.startY > 0 ? l.startY : l.groundTop}, {ACTOR_SLOT_FLAGS, 0}, {ACTOR_SLOT_EX_FLAGS, 0},
			{ACTOR_SLOT_FRAME_ID, 0}, {ACTOR_SLOT_POSZ, 0}, {ACTOR_SLOT_KILLSCORE, 0}, {ACTOR_SLOT_WORM_NAKED, l.heroBare ? 1 : -1}});
	std::vector<std::vector<int16_t>> actors = {hero};
	if (!space && l.checkpointX > 0)
		actors.push_back(ActorValues(kActorSlots,
			{{ACTOR_SLOT_CLASS_ID, kCheckPointClass}, {ACTOR_SLOT_ID, 1}, {ACTOR_SLOT_POSX, l.checkpointX},
				{ACTOR_SLOT_POSY, l.CheckpointBottom()}, {ACTOR_SLOT_FLAGS, 0}, {ACTOR_SLOT_EX_FLAGS, 0}, {ACTOR_SLOT_FRAME_ID, 0},
				{ACTOR_SLOT_POSZ, 0}, {ACTOR_SLOT_KILLSCORE, 0}}));
	if (l.name == "fireCatBoss")
		for (const std::vector<int16_t>& actor : FireCatArenaActors(l.groundTop, kActorSlots))
			actors.push_back(actor);
	// scrapTown's dogs, submarine, valve and garbage truck lie before its checkpoint post (12000)
	// and its spikes, clear of the treasure box's trigger (6800 to 6920).
	for (std::vector<int16_t>& actor : RoadLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (const std::vector<int16_t>& actor : BossLevelActors(l, kActorSlots))
		actors.push_back(actor);
	for (std::vector<int16_t>& actor : ThornLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : QueenArenaActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : LabLevelActors(l, kActorSlots, 10))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : SpaceLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : ChunkLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : MechLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : OfficeLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : PlanetLevelActors(l, kActorSlots, 10))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : ElectricLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : DvdTowerLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : LabBossLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : IntestineLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : UsbSnakeLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : BungeeLevelActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	for (std::vector<int16_t>& actor : PlanetHazardActors(l, kActorSlots))
		actors.push_back(std::move(actor));
	return EncodeBinaryActors(actors);
}

std::string MakeLevelBonuses(const PlayableLevelLayout& l)
{
	std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Bonuses>\n";
	for (int i = 0; i < 9; ++i)
	{
		const bool falling = l.levelType == 4;
		const int x = falling ? l.startX + (i % 3 - 1) * 300 : (l.bonusX > 0 ? l.bonusX : l.startX + 600) + i * 200;
		const int y = falling ? 1200 + i * 500 : (l.bonusY > 0 ? l.bonusY : l.groundTop) - 60;
		out += "\t<Bonus>\n\t\t<CLASS_ID data=\"" + std::to_string(i) + "\" />\n\t\t<POSX data=\"" + std::to_string(x) +
			"\" />\n\t\t<POSY data=\"" + std::to_string(y) + "\" />\n\t</Bonus>\n";
	}
	out += "</Bonuses>\n";
	return out;
}

LevelBackgroundAsset MakeLevelBackground(const PlayableLevelLayout& l)
{
	return MakeScrapStyleBackground(l.name, static_cast<float>(l.width), static_cast<float>(l.height),
		static_cast<float>(l.groundTop), l.girders, l.cratePiles, l.tint, l.gaps, l.slopes, l.pieces);
}

bool WriteLevelData(const std::string&, const std::string& dataDir, std::string& error)
{
	const fs::path appDir = fs::path(dataDir).parent_path();
	for (const PlayableLevelLayout& l : BundleLevelLayouts())
	{
		const std::string base = "data/levels/" + l.name + "/" + l.name;
		const std::vector<unsigned char> physics = EncodePhysicsFile(MakeLevelPhysics(l));
		if (!WriteBytes((appDir / (base + "_phy.bin")).string(), physics) ||
			!WriteBytes((appDir / (base + "_actor.bin")).string(), MakeLevelActors(l)))
		{
			error = "cannot write the files of " + l.name;
			return false;
		}
		if (l.bonuses)
		{
			const std::string xml = MakeLevelBonuses(l);
			if (!WriteBytes((appDir / (base + "_bonus.xml")).string(), std::vector<unsigned char>(xml.begin(), xml.end())))
			{
				error = "cannot write " + base + "_bonus.xml";
				return false;
			}
		}
		if (l.background && !WriteLevelBackgroundAsset(MakeLevelBackground(l), appDir.string(), error))
			return false;
	}
	return true;
}

} // namespace bundle
