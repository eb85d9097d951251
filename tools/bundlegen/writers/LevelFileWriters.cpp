/*
 * Builds ground shapes and actor records as plain values, then encodes them as bytes or XML text.
 * Shapes from GroundBox and Polyline are gathered by the caller into a PhysicsFileDef, which
 * EncodePhysicsFile flattens. Binary actors start as slot arrays from ActorValues or PlacedActor
 * and end in EncodeBinaryActors; XML actors go through XmlActor, which turns slot numbers into
 * names, and then EncodeXmlActors. The only shared data is the constant name table, and no encoder
 * reports an error.
 */
#include "LevelFileWriters.h"

namespace bundle
{

namespace
{

// Low byte first, keeping only the low 16 bits: 1200 (0x04B0) becomes B0 04, -1 becomes FF FF, and
// 65536 becomes 0.
void Put16(std::vector<unsigned char>& out, int value)
{
	out.push_back(static_cast<unsigned char>(value & 0xFF));
	out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// The position is the slot number, so the order must agree with ActorSlot (POSZ at 15, WORM_NAKED
// at 22). An entry inserted or removed midway would rename every slot after it.
const char* const kSlotNames[68] = {"CLASS_ID", "ID", "POSX", "POSY", "FLAGS", "EX_FLAGS", "FRAME_ID", "HP_ID",
	"WORM_PLAYER_ID", "LEVEL", "LEFT_END", "RIGHT_END", "RAVEN_PECK", "GEM_TRANSFER_TYPE", "GEM_TRANSFER_RANGE", "POSZ",
	"KILLSCORE", "FIRE_TYPE", "FIRELINE_RANGE", "FIRELINE_OFFSET", "FIREROLL_SPEED", "LONG_TONGUE_TYPE", "WORM_NAKED",
	"TRANSFER_BELT_TYPE", "TRANSFER_BELT_LENGTH", "TRANSFER_BELT_SPEED", "MAGGOT_PLATFORM_PREVIOUS",
	"MAGGOT_PLATFORM_BACK", "LUCENCYWALL_WIDTH", "LUCENCYWALL_HEIGHT", "QUEEN_PLATFORM_CENTER_X",
	"QUEEN_PLATFORM_CENTER_Y", "QUEEN_PLATFORM_VELOCITY", "QUEEN_PLATFORM_ACCELERATION", "QUEEN_PLATFORM_CLOCKWISE",
	"ATTACH_ACTOR_ID", "DOOR_DIRECTION", "EYE_WINDOW_TYPE", "SEESAW_ANGLE", "SPIDER_GOSSAMER_MIN",
	"SPIDER_GOSSAMER_MAX", "SPIDER_GOSSAMER_ANGLE", "SPIDER_FALL_VELOCITY", "SPIDER_VELOCITY", "SPIDER_ATTACK_NUM",
	"SLIDE_PLATFORM_ACTIVATE", "VALVE_MAX_CHARGE_COUNT", "IDLE_TIME", "MAX_ANGEL", "MIN_ANGEL", "SCAN_TIME",
	"LEFT_RANGE", "RIGHT_RANGE", "IS_INTERMIT", "SCAN_ORIENTATION", "SHOOT_INTERVAL_TIME", "TARGET_POS_OFFSET",
	"ELECT_FAN_ANGLE", "ELECT_FAN_SPEED", "ELECT_FAN_RANGE", "ELECT_FAN_RUN", "ELECT_FAN_SMALL",
	"ELECT_LIGHTENING_ANGLE", "FAN_BUTTON_OPEN", "WARNING_RANGE", "DAMAGE_RANGE", "MUSIC_CAT_LEVEL",
	"BANDED_TRIGGERS"};

} // namespace

PhysicsShapeDef GroundBox(int left, int top, int right, int bottom, int category, int dirMask, int damage)
{
	PhysicsShapeDef shape;
	shape.dirMask = dirMask;
	shape.kind = category;
	shape.damage = damage;
	shape.points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
	return shape;
}

PhysicsShapeDef Polyline(int type, const std::vector<std::pair<int, int> >& points)
{
	PhysicsShapeDef shape;
	// Clears the default of 64, which would otherwise be written as field 0.
	shape.dirMask = 0;
	shape.polygon = false;
	shape.kind = type;
	shape.points = points;
	return shape;
}

std::vector<unsigned char> EncodePhysicsFile(const PhysicsFileDef& def)
{
	std::vector<unsigned char> out;
	Put16(out, static_cast<int>(def.shapes.size()));
	Put16(out, def.fieldCount);
	for (const PhysicsShapeDef& shape : def.shapes)
	{
		const int fields[4] = {shape.dirMask, shape.polygon ? 1 : 0, shape.kind, shape.damage};
		for (int i = 0; i < def.fieldCount; ++i)
		{
			// Wraps to a huge value while i is below 4, which is harmless because it is used only
			// from field 4 on. With a fieldCount of 6 and one extra field, field 4 takes it and
			// field 5 is 0.
			const size_t extra = static_cast<size_t>(i - 4);
			Put16(out, i < 4 ? fields[i] : extra < shape.extraFields.size() ? shape.extraFields[extra] : 0);
		}
		Put16(out, static_cast<int>(shape.points.size()));
		for (const auto& p : shape.points)
		{
			Put16(out, p.first);
			Put16(out, p.second);
		}
	}
	return out;
}

const char* ActorSlotName(int slot)
{
	return slot >= 0 && slot < 68 ? kSlotNames[slot] : "";
}

std::vector<int16_t> ActorValues(int count, const std::vector<std::pair<int, int> >& slots)
{
	// Unnamed slots stay -1. Pairs outside the record are dropped, and when a slot is given twice
	// the last pair wins.
	std::vector<int16_t> values(static_cast<size_t>(count), -1);
	for (const auto& s : slots)
		if (s.first >= 0 && s.first < count)
			values[static_cast<size_t>(s.first)] = static_cast<int16_t>(s.second);
	return values;
}

std::vector<int16_t> PlacedActor(int count, int classId, int id, int x, int y, int hp, int killScore,
	const std::vector<std::pair<int, int> >& more)
{
	std::vector<std::pair<int, int> > values = {{ACTOR_SLOT_CLASS_ID, classId}, {ACTOR_SLOT_ID, id},
		{ACTOR_SLOT_POSX, x}, {ACTOR_SLOT_POSY, y}, {ACTOR_SLOT_FLAGS, 0}, {ACTOR_SLOT_EX_FLAGS, 0},
		{ACTOR_SLOT_FRAME_ID, 0}, {ACTOR_SLOT_HP_ID, hp}, {ACTOR_SLOT_POSZ, 0}, {ACTOR_SLOT_KILLSCORE, killScore}};
	// Appended last so that these pairs override the defaults above.
	values.insert(values.end(), more.begin(), more.end());
	return ActorValues(count, values);
}

std::vector<unsigned char> EncodeBinaryActors(const std::vector<std::vector<int16_t> >& records)
{
	std::vector<unsigned char> out;
	for (const auto& record : records)
	{
		out.push_back(static_cast<unsigned char>(record.size()));
		for (int16_t v : record)
			Put16(out, v);
	}
	return out;
}

std::string EncodeXmlActors(const std::vector<XmlActorDef>& actors)
{
	std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Actors>\n";
	for (const XmlActorDef& actor : actors)
	{
		// Any value from 0 up is written as given, even if it disagrees with the number of
		// elements that follow.
		const int paramNum = actor.paramNum >= 0 ? actor.paramNum : static_cast<int>(actor.params.size());
		out += "\t<Actor ParamNum=\"" + std::to_string(paramNum) + "\">";
		for (const auto& p : actor.params)
			out += actor.separator + "<" + p.first + " data=\"" + std::to_string(p.second) + "\" />";
		out += "\n\t</Actor>\n";
	}
	out += "</Actors>\n";
	return out;
}

XmlActorDef XmlActor(const std::vector<std::pair<int, int> >& slots, const std::vector<int>& triggerIds)
{
	XmlActorDef actor;
	// Stops before slot 67, whose element is made from triggerIds below. Unlike in ActorValues, a
	// slot given twice yields two elements.
	for (const auto& s : slots)
		if (s.first >= 0 && s.first < 67 && s.second != -1)
			actor.params.push_back({kSlotNames[s.first], s.second});
	if (!triggerIds.empty())
	{
		// Ids {5, 9} give BANDED_TRIGGERS 2, BANDED_TRIGGERS0 5 and BANDED_TRIGGERS1 9, adding
		// three to the parameter count.
		actor.params.push_back({"BANDED_TRIGGERS", static_cast<int>(triggerIds.size())});
		for (size_t k = 0; k < triggerIds.size(); ++k)
			actor.params.push_back({"BANDED_TRIGGERS" + std::to_string(k), triggerIds[k]});
	}
	return actor;
}

} // namespace bundle
