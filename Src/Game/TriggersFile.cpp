/*
 * Turns a trigger document into objects and back. Reading takes the type of a Trigger element,
 * looks it up in one table of factories, and lets the new object load the elements nested inside;
 * writing puts out the same nesting, with the inner part left to the object's own Save. A read
 * error goes through one helper that empties the result, so a caller gets the full list or
 * nothing.
 */
#include "TriggersFile.h"

#include "CTreasureBox.h"
#include "CTriggerBoss.h"
#include "CTriggerCameraLock.h"
#include "CTriggerHandOver.h"
#include "CTriggerLevel.h"

#include "DataFileText.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"

#include <algorithm>
#include <cwchar>

namespace
{

// Gives the constructors of different classes one function signature, so that a table can hold
// them.
template <class Kind>
std::unique_ptr<CTrigger> Make(const irr::core::rect<irr::s32>& rect)
{
	return std::unique_ptr<CTrigger>(new Kind(rect));
}

struct KindEntry
{
	irr::s32 type;
	std::unique_ptr<CTrigger> (*make)(const irr::core::rect<irr::s32>&);
};

// A kind missing here makes ReadTriggers refuse a whole file that uses it.
const KindEntry kKinds[] = {
	{CTrigger::TYPE_CLIMB_UP, Make<CTriggerClimbUp>},
	{CTrigger::TYPE_CAMERA_LOCK, Make<CTriggerCameraLock>},
	{CTrigger::TYPE_ROLL_UP, Make<CTriggerRollUp>},
	{CTrigger::TYPE_SWING, Make<CTriggerSwing>},
	{CTrigger::TYPE_LEVEL_END, Make<CTriggerLevelEnd>},
	{CTrigger::TYPE_TRANSFER, Make<CTriggerTransfer>},
	{CTrigger::TYPE_BOSS, Make<CTriggerBoss>},
	{CTrigger::TYPE_CHECK_POINT, Make<CTriggerCheckPoint>},
	{CTrigger::TYPE_SUPER_JUMP, Make<CTriggerSuperJump>},
	{CTrigger::TYPE_VEHICLE_EXIT, Make<CTriggerVehicleExit>},
	{CTrigger::TYPE_POSITION, Make<CTriggerPosition>},
	{CTrigger::TYPE_TREASURE_BOX, Make<CTreasureBox>},
	{CTrigger::TYPE_FLYING_COW, Make<CTriggerFlyingCow>},
};

bool Fail(std::vector<std::unique_ptr<CTrigger> >& out, std::string* error, const std::string& why)
{
	out.clear();
	return TriggerDataError(error, why);
}

} // namespace

std::unique_ptr<CTrigger> CreateTriggerOfType(irr::s32 type, const irr::core::rect<irr::s32>& rect)
{
	for (const KindEntry& kind : kKinds)
		if (kind.type == type)
			return kind.make(rect);
	return nullptr;
}

bool ReadTriggers(TriggerXmlReader* reader, std::vector<std::unique_ptr<CTrigger> >& out, int* highestId,
	std::string* error)
{
	out.clear();
	int highest = 0;
	// Set before the first check, so a failed read reports 0 and not a partial maximum.
	if (highestId)
		*highestId = 0;
	std::string why;
	if (!IsXmlDocumentRead(reader, &why))
		return Fail(out, error, why);
	while (reader->read())
	{
		if (reader->getNodeType() != irr::io::EXN_ELEMENT || std::wcscmp(reader->getNodeName(), L"Trigger") != 0)
			continue;
		irr::s32 type = 0;
		// Read while the reader still stands on the Trigger element, as its attributes are out of
		// reach after the next read().
		if (!ReadTriggerInt(reader, L"Type", type, &why))
			return Fail(out, error, why);
		std::unique_ptr<CTrigger> trigger = CreateTriggerOfType(type, irr::core::rect<irr::s32>(0, 0, 0, 0));
		if (!trigger)
			return Fail(out, error, "a trigger has the unknown type " + std::to_string(type));

		bool closed = false;
		while (!closed && reader->read())
		{
			const irr::io::EXML_NODE node = reader->getNodeType();
			if (node == irr::io::EXN_ELEMENT_END && std::wcscmp(reader->getNodeName(), L"Trigger") == 0)
				closed = true;
			else if (node == irr::io::EXN_ELEMENT)
			{
				if (!trigger->Load(reader, &why))
					return Fail(out, error, why);
				// Starting from 0, ids 3, 7 and 5 give 7; negative ids alone would give 0.
				highest = std::max(highest, static_cast<int>(trigger->m_id));
			}
		}
		// The document ran out before the closing tag, so the trigger is incomplete and is not
		// kept.
		if (!closed)
			return Fail(out, error, "the file ends inside a trigger");
		out.push_back(std::move(trigger));
	}
	if (highestId)
		*highestId = highest;
	return true;
}

bool WriteTriggerList(irr::io::IXMLWriter* writer, CTrigger* const* triggers, size_t count)
{
	if (!writer)
		return false;
	writer->writeXMLHeader();
	writer->writeLineBreak();
	writer->writeElement(L"Triggers");
	writer->writeLineBreak();
	for (size_t i = 0; i < count; ++i)
	{
		CTrigger* trigger = triggers[i];
		writer->writeElement(L"Trigger", false, L"Type", std::to_wstring(trigger->m_type).c_str());
		writer->writeLineBreak();
		trigger->Save(writer);
		writer->writeClosingTag(L"Trigger");
		writer->writeLineBreak();
	}
	writer->writeLineBreak();
	writer->writeClosingTag(L"Triggers");
	// The loop does not stop on a failed write; this one query at the end decides the result.
	return !writer->hasWriteError();
}
