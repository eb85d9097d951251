#pragma once

// The level's trigger file, written as the game reads it (XML: a "Trigger" element per trigger
// with its "Box", "Flag" and the kind's own elements). The bundle's levels and the tests'
// fixtures are both made with it.

#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! One element inside a trigger, its attributes in order (values written as given, escaped).
struct TriggerElementDef
{
	std::string name;
	std::vector<std::pair<std::string, std::string> > attributes;
};

struct TriggerDef
{
	std::string type; //!< the "Type" text, normally the type bit in decimal
	int left = 0, top = 0, right = 0, bottom = 0;
	int id = 0;
	int flag = 0;
	std::vector<TriggerElementDef> elements; //!< after "Box" and "Flag"
	std::string boxData;                     //!< when not empty, the "data" of "Box" as given
};

//! Type bits of the kinds.
namespace triggertype
{
constexpr int CLIMB_UP = 256, CAMERA_LOCK = 512, ROLL_UP = 1024, SWING = 8192, LEVEL_END = 0x10000,
			  TRANSFER = 0x20000, BOSS = 0x40000, CHECK_POINT = 0x80000, SUPER_JUMP = 0x100000,
			  VEHICLE_EXIT = 0x200000, POSITION = 0x400000, TREASURE_BOX = 0x800000, FLYING_COW = 0x1000000;
}

//! A trigger of a kind on a rectangle with an id and the kind's elements.
TriggerDef Trigger(int type, int left, int top, int right, int bottom, int id,
	std::vector<TriggerElementDef> elements = {});

// The kinds' elements.
TriggerElementDef CameraLockElement(const std::string& dir, const std::string& type);
TriggerElementDef ClimbDirElement(bool fromLeft);
TriggerElementDef JumpParamElement(int speed);
TriggerElementDef SwingParamElement(int param);
TriggerElementDef TransferElement(const std::string& level, int x, int y, int timeMs);
TriggerElementDef BossIdElement(int bossId, bool warning, int textId, int type, bool reactivate);
TriggerElementDef BossDelayElement(int delayMs, bool multiPlayer);
TriggerElementDef CheckPointElement(int index);
TriggerElementDef FlyingCowElement(bool triggered);

//! The whole file in UTF-8, in the layout the game's writer makes.
std::string EncodeTriggers(const std::vector<TriggerDef>& triggers);

//! The trigger files of the bundle's levels, by path below the application folder: a level end
//! at the far right of each level, and in "scrapTown" one trigger of every kind.
std::vector<std::pair<std::string, std::string> > BundleTriggerFiles();

//! Writes the bundle's trigger files into dataDir's application folder (dataDir is ".../data").
bool WriteTriggerFiles(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
