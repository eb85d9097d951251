#pragma once

// The level's physics file and actors file (binary and XML forms), written as the game reads
// them. The bundle's levels and the tests' fixtures are both made with these.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! One record of a physics file: a ground polygon or a walkable polyline.
struct PhysicsShapeDef
{
	int dirMask = 64;   //!< field 0: the directions the shape may push an actor (bit 6: up)
	bool polygon = true; //!< field 1: 1 for a polygon, 0 for a polyline
	int kind = 2;       //!< field 2: a polygon's category bits, a polyline's line type
	int damage = 0;     //!< field 3
	std::vector<int> extraFields;            //!< fields 4 ... (written up to the file's count)
	std::vector<std::pair<int, int> > points; //!< pixels, in order
};

struct PhysicsFileDef
{
	int fieldCount = 4;
	std::vector<PhysicsShapeDef> shapes;
};

//! A box as ground: its corners in the order the game's convexity test accepts (left-top,
//! right-top, right-bottom, left-bottom).
PhysicsShapeDef GroundBox(int left, int top, int right, int bottom, int category = 2, int dirMask = 64, int damage = 0);
//! A walkable polyline of a line type through the points.
PhysicsShapeDef Polyline(int type, const std::vector<std::pair<int, int> >& points);

//! The whole physics file. Values are written as given (16-bit fields truncated), so tests can
//! write broken files too.
std::vector<unsigned char> EncodePhysicsFile(const PhysicsFileDef& def);

//! Slots of an actor record the writers need by number.
enum ActorSlot
{
	ACTOR_SLOT_CLASS_ID = 0,
	ACTOR_SLOT_ID = 1,
	ACTOR_SLOT_POSX = 2,
	ACTOR_SLOT_POSY = 3,
	ACTOR_SLOT_FLAGS = 4,
	ACTOR_SLOT_EX_FLAGS = 5,
	ACTOR_SLOT_FRAME_ID = 6,
	ACTOR_SLOT_HP_ID = 7,
	ACTOR_SLOT_POSZ = 15,
	ACTOR_SLOT_KILLSCORE = 16,
	ACTOR_SLOT_WORM_NAKED = 22,
	ACTOR_SLOT_BANDED_TRIGGERS = 67
};

//! The 68 slot names of the XML form, index = slot.
const char* ActorSlotName(int slot);

//! An actor's values for slots 0 to count-1: -1 except where given. Every record of a binary
//! file should give every slot it means (a shorter record inherits the slots of the one before).
std::vector<int16_t> ActorValues(int count, const std::vector<std::pair<int, int> >& slots);

//! A placed actor: class, id and place, no flags, frame 0, depth 0, the hit-point slot and kill
//! score given (-1 leaves the hit-point slot unset), then `more`, which may override any of them.
std::vector<int16_t> PlacedActor(int count, int classId, int id, int x, int y, int hp, int killScore,
	const std::vector<std::pair<int, int> >& more = {});

//! The binary form: each record as a byte count N and its N values. N is written as the record's
//! size, so a record of more than 127 values makes a broken file.
std::vector<unsigned char> EncodeBinaryActors(const std::vector<std::vector<int16_t> >& records);

//! One actor of the XML form: its parameter elements in order (name, data); the trigger ids are
//! parameters too ("BANDED_TRIGGERS" with the count, then "BANDED_TRIGGERS0" ...).
struct XmlActorDef
{
	std::vector<std::pair<std::string, int> > params;
	int paramNum = -1;     //!< the ParamNum written; -1: the parameter count
	std::string separator = "\n\t\t"; //!< blanks before each parameter element
};

//! The XML form in the layout the game's writer makes: a line break and two tabs before every
//! parameter element, one tab before <Actor>.
std::string EncodeXmlActors(const std::vector<XmlActorDef>& actors);

//! Parameters of an actor from slot values (slots 0 to 66 that are not -1, by name) and bound
//! trigger ids.
XmlActorDef XmlActor(const std::vector<std::pair<int, int> >& slots, const std::vector<int>& triggerIds = {});

} // namespace bundle
