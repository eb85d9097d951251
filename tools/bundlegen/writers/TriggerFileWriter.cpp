#include "ElectricActorAssets.h"
#include "TriggerFileWriter.h"

#include "FireCatAssets.h"
#include "LabActorAssets.h"
#include "PlanetActorAssets.h"
#include "PlanetHazardAssets.h"
#include "QueenArenaAssets.h"
#include "LabBossAssets.h"
#include "RoadActorAssets.h"
#include "LevelDataAssets.h"
#include "ThornActorAssets.h"
#include "MechActorAssets.h"
#include "IntestineAssets.h"
#include "UsbSnakeAssets.h"

#include "WavWriter.h"

#include <filesystem>

namespace bundle
{

namespace
{

std::string Escape(const std::string& text)
{
	std::string out;
	for (char c : text)
	{
		switch (c)
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		default: out += c;
		}
	}
	return out;
}

void EmptyElement(std::string& out, const std::string& name, const std::vector<std::pair<std::string, std::string> >& attributes)
{
	out += "\t\t<" + name;
	for (const auto& a : attributes)
		out += " " + a.first + "=\"" + Escape(a.second) + "\"";
	out += " />\n";
}

std::string Flag(bool on)
{
	return on ? "1" : "0";
}

} // namespace

TriggerDef Trigger(int type, int left, int top, int right, int bottom, int id, std::vector<TriggerElementDef> elements)
{
	TriggerDef def;
	def.type = std::to_string(type);
	def.left = left;
	def.top = top;
	def.right = right;
	def.bottom = bottom;
	def.id = id;
	def.elements = std::move(elements);
	return def;
}

TriggerElementDef CameraLockElement(const std::string& dir, const std::string& type)
{
	return {"lock", {{"dir", dir}, {"type", type}}};
}

TriggerElementDef ClimbDirElement(bool fromLeft)
{
	return {"climbdir", {{"data", fromLeft ? "true" : "false"}}};
}

TriggerElementDef JumpParamElement(int speed)
{
	return {"JumpParam", {{"speed", std::to_string(speed)}}};
}

TriggerElementDef SwingParamElement(int param)
{
	return {"Param", {{"param", std::to_string(param)}}};
}

TriggerElementDef TransferElement(const std::string& level, int x, int y, int timeMs)
{
	return {"transferparam", {{"id", level}, {"x", std::to_string(x)}, {"y", std::to_string(y)}, {"time", std::to_string(timeMs)}}};
}

TriggerElementDef BossIdElement(int bossId, bool warning, int textId, int type, bool reactivate)
{
	return {"bossid", {{"data", std::to_string(bossId)}, {"warning", Flag(warning)}, {"textid", std::to_string(textId)},
						  {"type", std::to_string(type)}, {"reactivate", Flag(reactivate)}}};
}

TriggerElementDef BossDelayElement(int delayMs, bool multiPlayer)
{
	return {"delaytime", {{"data", std::to_string(delayMs)}, {"multiPlayerTrigger", Flag(multiPlayer)}}};
}

TriggerElementDef CheckPointElement(int index)
{
	return {"index", {{"data", std::to_string(index)}}};
}

TriggerElementDef FlyingCowElement(bool triggered)
{
	return {"triggered", {{"data", Flag(triggered)}}};
}

std::string EncodeTriggers(const std::vector<TriggerDef>& triggers)
{
	std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<Triggers>\n";
	for (const TriggerDef& t : triggers)
	{
		out += "\t<Trigger Type=\"" + Escape(t.type) + "\">\n";
		const std::string box = !t.boxData.empty() ? t.boxData
			: std::to_string(t.left) + "," + std::to_string(t.top) + "," + std::to_string(t.right) + "," + std::to_string(t.bottom);
		EmptyElement(out, "Box", {{"data", box}, {"id", std::to_string(t.id)}});
		EmptyElement(out, "Flag", {{"flag", std::to_string(t.flag)}});
		for (const TriggerElementDef& e : t.elements)
			EmptyElement(out, e.name, e.attributes);
		out += "\t</Trigger>\n";
	}
	out += "\n</Triggers>";
	return out;
}

std::vector<std::pair<std::string, std::string> > BundleTriggerFiles()
{
	using namespace triggertype;
	struct Level
	{
		const char* name;
		int width, height; // the level's right and bottom fringe
	};
	// The levels of samples/bundle/scripts/level_config.lua.
	const Level levels[] = {{"zazuded", 2400, 1400}, {"scrapTown", 17600, 2400}, {"space_1", 0, 0},
		{"inferno_1", 14400, 3200}, {"inferno_2", inferno2::kWidth, inferno2::kHeight}, {"fireCatBoss", kFireCatLairWidth, 1600},
		{"heroCourse", herocourse::kWidth, 1600}, {"skyFall", 2400, 6000},
		{thornlevel::kName, thornlevel::kWidth, thornlevel::kHeight}, {"lab_01", 4400, 1600},
		{underwater::kName, underwater::kWidth, underwater::kHeight},
		{ratrun::kName, ratrun::kWidth, ratrun::kHeight}, {"oddJobs", 6000, 1600},
		{escort::kName, escort::kWidth, escort::kHeight},
		{electricworks::kName, electricworks::kWidth, electricworks::kHeight},
		{labboss::kName, labboss::kWidth, labboss::kHeight},
		{intestine::kName, intestine::kWidth, intestine::kHeight}, {usbsnake::kName, usbsnake::kWidth, usbsnake::kHeight},
		{"bungee_01", 0, 0}, {hazard::kName, hazard::kWidth, hazard::kHeight}};

	std::vector<std::pair<std::string, std::string> > files;
	for (const Level& level : levels)
	{
		std::vector<TriggerDef> triggers;
		const std::string name = level.name;
		// The id the level's next trigger takes. Where a level end was left out its id stays
		// unused, so that the other triggers keep the ids the traces name them by.
		int skippedIds = 0;
		auto nextId = [&triggers, &skippedIds]() { return static_cast<int>(triggers.size()) + 1 + skippedIds; };
		if (name == "scrapTown")
		{
			// One trigger of every kind along the way, the level end last; the ground's top is at
			// y 1900.
			triggers = {
				// The view's left edge stays at the blocker's centre line or right of it: the first
				// view shows the hero (kScrapTownStartX) a sixth of the screen from its left edge.
				Trigger(CAMERA_LOCK, 0, 0, 2 * kScrapTownBlockerX, 2400, 1, {CameraLockElement("left", "blocker")}),
				// A restart puts the hero at the checkpoint's centre: on the ground, just short of
				// the first crate pile's foot (2000), so that he stands there clear of the crates.
				Trigger(CHECK_POINT, 1900, 1800, 2000, 2000, 2, {CheckPointElement(0)}),
				Trigger(CLIMB_UP, 3000, 1600, 3200, 1900, 3, {ClimbDirElement(true)}),
				Trigger(ROLL_UP, 3600, 1400, 3800, 1800, 4, {JumpParamElement(900)}),
				Trigger(SWING, 4400, 1300, 4600, 1500, 5, {SwingParamElement(0)}),
				Trigger(SUPER_JUMP, 5200, 1800, 5400, 1900, 6, {JumpParamElement(-1500)}),
				Trigger(VEHICLE_EXIT, 6000, 1500, 6400, 1900, 7),
				Trigger(TREASURE_BOX, 6800, 1780, 6920, 1900, 8),
				Trigger(FLYING_COW, 7600, 1000, 8000, 1900, 9, {FlyingCowElement(false)}),
				Trigger(POSITION, 8400, 1800, 8500, 1900, 10),
				Trigger(BOSS, 9200, 1000, 9600, 1900, 11, {BossIdElement(100, true, 0, 0, false), BossDelayElement(1000, false)}),
				Trigger(TRANSFER, 10400, 1700, 10600, 1900, 12, {TransferElement("inferno_1", 400, 1800, 1000)}),
				// A right locker pins the view to the screen that ends at its centre: centred on
				// the right wall, that screen is the level's last, and the level end lies in it.
				Trigger(CAMERA_LOCK, 17120, 0, 18080, 2400, 13, {CameraLockElement("right", "locker")}),
				Trigger(LEVEL_END, 17200, 1500, 17600, 1900, 14),
			};
		}
		else if (name == "heroCourse")
		{
			using namespace herocourse;
			triggers = {
				// The ledge's left edge is the climb trigger's centre line.
				Trigger(CLIMB_UP, kLedgeLeft - 60, kLedgeTop, kLedgeLeft + 60, kGround, 1, {ClimbDirElement(true)}),
				Trigger(SWING, kSwingX - 80, kSwingY - 80, kSwingX + 80, kSwingY + 80, 2, {SwingParamElement(0)}),
				Trigger(TRANSFER, kPadLeft, kGround - 200, kPadRight, kGround, 3, {TransferElement("heroCourse", kTransferX, kGround, 300)}),
				Trigger(LEVEL_END, level.width - 400, 0, level.width, level.height, 4),
			};
		}
		else if (name == "inferno_2")
			// The snowman's arena: the transfer its death places over its gem takes the heroes on
			// to the fire cat's lair.
			triggers = {
				Trigger(TRANSFER, inferno2::kArenaX - 50, inferno2::kGround - 200, inferno2::kArenaX + 50, inferno2::kGround, 1, {TransferElement("fireCatBoss", 400, 1400, 1000)}),
				Trigger(LEVEL_END, level.width - 400, 0, level.width, level.height, 2),
			};
		else if (name == "fireCatBoss")
			// Past the arena, the boss trigger wakes the cat for the fight itself (a cat whose pillar
			// still stands goes back to its platform). The cat's last life ends the level: there is
			// no level end to walk into.
			triggers = {Trigger(BOSS, kFireCatBossTriggerX, 1000, kFireCatBossTriggerX + 100, 1400, 1,
				{BossIdElement(kFireCatId, false, 0, 0, false)})};
		else if (name == underwater::kName)
		{
			// The drive ends in the vehicle exit, on the floor before the level's end.
			using namespace underwater;
			triggers = {
				Trigger(VEHICLE_EXIT, kExitLeft, kGround - 500, kExitRight, kGround, 1),
				Trigger(LEVEL_END, level.width - 400, 0, level.width, level.height, 2),
			};
		}
		else if (name == "lab_01")
		{
			// The launcher's two throwing points above the cage's line, and the boss trigger that
			// starts it as the hero walks toward the cage.
			triggers = {
				Trigger(LEVEL_END, level.width - 400, 0, level.width, level.height, 1),
				Trigger(POSITION, 2380, 900, 2420, 940, kLabLaunchTriggerA),
				Trigger(POSITION, 3080, 900, 3120, 940, kLabLaunchTriggerB),
				Trigger(BOSS, 2000, 1000, 2100, 1400, kLabBossTrigger, {BossIdElement(kLabLauncherId, false, 0, 0, false)}),
			};
		}
		else if (name == escort::kName)
			// Duzi ends the escort when he steps out of the exit door: no level end to walk into.
			triggers = {};
		else if (name == "zazuded")
			// The duel ends with the raven's defeat, which moves the game on by itself: no level
			// end to walk past the raven into.
			triggers = {};
		else if (name == labboss::kName || name == thornlevel::kName || name == electricworks::kName)
			// Only the flying chicken's death ends the lab bosses' level, the queen's the thorn
			// level and the gold fish tank's breaking the electric works: no level end to walk past
			// the chicken or the queen or to jump over the tank into (their own triggers follow).
			skippedIds = 1;
		else if (name == intestine::kName)
			triggers = IntestineLevelTriggers();
		else if (name == hazard::kName)
			triggers = PlanetHazardTriggers();
		else if (level.width > 0)
			triggers = {Trigger(LEVEL_END, level.width - 400, 0, level.width, level.height, 1)};
		if (name == thornlevel::kName)
		{
			for (TriggerDef& trigger : ThornLevelTriggers(nextId()))
				triggers.push_back(std::move(trigger));
			for (TriggerDef& trigger : QueenArenaTriggers(name, nextId()))
				triggers.push_back(std::move(trigger));
		}
		if (name == ratrun::kName)
			for (TriggerDef& trigger : MechLevelTriggers(nextId()))
				triggers.push_back(std::move(trigger));
		if (name == labboss::kName)
			for (TriggerDef& trigger : LabBossLevelTriggers(nextId()))
				triggers.push_back(std::move(trigger));
		if (name == electricworks::kName)
			for (TriggerDef& trigger : ElectricLevelTriggers(nextId()))
				triggers.push_back(std::move(trigger));
		// The layout's treasure box, resting on its bottom (scrapTown's is in its list above).
		const PlayableLevelLayout layout = LevelLayout(name);
		if (level.width > 0 && layout.treasureX > 0)
		{
			const int bottom = layout.TreasureBottom();
			triggers.push_back(Trigger(TREASURE_BOX, layout.treasureX - 60, bottom - 120, layout.treasureX + 60, bottom, nextId()));
		}
		files.emplace_back("data/levels/" + name + "/" + name + "_trigger.xml", EncodeTriggers(triggers));
	}
	return files;
}

bool WriteTriggerFiles(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::filesystem::path appDir = std::filesystem::path(dataDir).parent_path();
	for (const auto& file : BundleTriggerFiles())
	{
		const std::string path = (appDir / file.first).string();
		if (!WriteBytes(path, std::vector<unsigned char>(file.second.begin(), file.second.end())))
		{
			error = "cannot write " + path;
			return false;
		}
	}
	return true;
}

} // namespace bundle
