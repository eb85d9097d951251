/*
 * Turns a level's actors file into records and back. Both readers fill one reused local record and
 * hand it to the sink once per actor, so a sink that keeps the values must copy them before it
 * returns. Malformed input or a refusal by the sink ends the read through Fail, with the earlier
 * records already delivered. WriteXmlActors emits the order that ReadXmlActors relies on: plain
 * slots first, then the trigger count, then the ids.
 */
#include "ActorsFile.h"

#include "ASprite.h"
#include "DataFileText.h"

#include "IXMLReader.h"
#include "IXMLWriter.h"

#include <cstdint>
#include <cwchar>
#include <string>

namespace
{

// Returning false lets a caller report and leave in one statement; with a null error the text is
// dropped.
bool Fail(std::string* error, const std::string& why)
{
	if (error)
		*error = why;
	return false;
}

// A number attribute of the actors file: absent reads 0; present, a whole number of 32 bits.
bool ReadNumber(irr::io::IIrrXMLReader<wchar_t>* reader, const wchar_t* name, long long low, int& out, std::string* error)
{
	const wchar_t* text = reader->getAttributeValue(name);
	long long value = 0;
	// The bounds keep the cast to int below lossless: low is 0 for ParamNum and INT32_MIN for
	// data.
	if (text && !ParseWholeNumber(text, low, INT32_MAX, value))
		return Fail(error, "an actor's " + NumberTextForReport(name) + " \"" + NumberTextForReport(text) +
				"\" is not a whole number" + (low == 0 ? " from 0" : " of 32 bits"));
	out = static_cast<int>(value);
	return true;
}

const wchar_t* const kBandedTriggers = L"BANDED_TRIGGERS";

} // namespace

bool ReadBinaryActors(const unsigned char* data, unsigned long size, const ActorRecordSink& sink, std::string* error)
{
	irr::s16 record[ACTOR_RECORD_SIZE];
	ClearActorRecord(record);
	unsigned long pos = 0;
	while (pos < size)
	{
		const int n = data[pos++];
		// The last slot is the reader's own: a longer record would write past the record.
		if (n > ACTOR_BINARY_MAX_VALUES)
			return Fail(error, "a record gives more than 127 values");
		// pos cannot have passed size here, so the subtraction does not wrap. With 5 bytes left
		// and n = 3, 6 > 5 fails before any value is read.
		if (size - pos < 2ul * static_cast<unsigned long>(n))
			return Fail(error, "a record runs past the end of the file");
		// Low byte first: the bytes 2C 01 give 300, and FF FF gives -1.
		for (int i = 0; i < n; ++i, pos += 2)
			record[i] = static_cast<irr::s16>(data[pos] | (data[pos + 1] << 8));
		record[ACTOR_SLOT_VALUE_COUNT] = static_cast<irr::s16>(n);
		if (!sink(record))
			return Fail(error, "an actor refused its record");
	}
	return true;
}

bool ReadXmlActors(irr::io::IIrrXMLReader<wchar_t>* reader, const ActorRecordSink& sink, std::string* error)
{
	if (!IsXmlDocumentRead(reader, error))
		return false;
	irr::s16 record[ACTOR_RECORD_SIZE];
	ClearActorRecord(record);
	while (reader->read())
	{
		if (reader->getNodeType() != irr::io::EXN_ELEMENT || std::wcscmp(reader->getNodeName(), L"Actor") != 0)
			continue;
		int count = 0;
		if (!ReadNumber(reader, L"ParamNum", 0, count, error))
			return false;
		for (int i = 0; i < ACTOR_SLOT_VALUE_COUNT; ++i)
			record[i] = -1;

		int seen = 0;
		int triggerPosition = 0;
		// ParamNum alone decides where the actor ends. The closing tag is not looked for here; the
		// outer loop steps over it.
		while (seen < count)
		{
			// The writer puts a line break and two tabs before the first parameter; whatever the
			// reader makes of blanks, only element nodes are parameters.
			if (!reader->read())
				return Fail(error, "the file ends inside an actor");
			if (reader->getNodeType() != irr::io::EXN_ELEMENT)
				continue;
			// Elements with unknown names advance the position too, which the trigger slots below
			// are computed from.
			const int j = seen++;
			int value = 0;
			if (!ReadNumber(reader, L"data", INT32_MIN, value, error))
				return false;
			const wchar_t* name = reader->getNodeName();
			const int slot = FindActorParamSlot(name);
			if (slot >= 0)
				record[slot] = static_cast<irr::s16>(value);
			else if (std::wcscmp(name, kBandedTriggers) == 0)
			{
				record[BANDED_TRIGGERS] = static_cast<irr::s16>(value);
				triggerPosition = j;
			}
			else if (triggerPosition > 0)
			{
				// With BANDED_TRIGGERS at position 5, the element at 6 goes to slot 67 + 1 = 68
				// and the one at 7 to slot 69. The number in the element's name plays no part.
				const int idSlot = BANDED_TRIGGERS + (j - triggerPosition);
				if (idSlot >= ACTOR_TRIGGER_ID_FIRST + ACTOR_TRIGGER_ID_MAX)
					return Fail(error, "an actor binds more trigger ids than its record holds");
				record[idSlot] = static_cast<irr::s16>(value);
			}
		}
		record[ACTOR_SLOT_VALUE_COUNT] = static_cast<irr::s16>(count);
		record[ACTOR_SLOT_TRIGGER_POSITION] = static_cast<irr::s16>(triggerPosition != 0 ? triggerPosition : count);
		// -1 stands for "not given", so an explicit -1 in the file becomes 0 for these three as
		// well.
		for (int slot : {LEVEL, LEFT_END, RIGHT_END})
			if (record[slot] == -1)
				record[slot] = 0;
		if (!sink(record))
			return Fail(error, "an actor refused its record");
	}
	return true;
}

bool WriteXmlActors(irr::io::IXMLWriter* writer, const std::vector<ActorXmlEntry>& actors)
{
	if (!writer)
		return false;
	writer->writeXMLHeader();
	writer->writeElement(L"Actors");
	writer->writeLineBreak();
	for (const ActorXmlEntry& actor : actors)
	{
		// The count has to match the elements written below, because the reader consumes that
		// many. Ten set slots and two trigger ids give 10 + 2 + 1 = 13, the extra one being
		// BANDED_TRIGGERS itself.
		int given = 0;
		for (int slot = 0; slot < BANDED_TRIGGERS; ++slot)
			if (actor.record[slot] != -1)
				++given;
		const int triggers = static_cast<int>(actor.triggerIds.size());
		if (triggers > 0)
			given += triggers + 1;
		writer->writeElement(L"Actor", false, L"ParamNum", std::to_wstring(given & 0xFF).c_str());
		writer->writeLineBreak();
		for (int slot = 0; slot < BANDED_TRIGGERS; ++slot)
		{
			if (actor.record[slot] == -1)
				continue;
			// The test above looks at the record's own slot, so a start coordinate is written when
			// the record holds something other than -1 there.
			const int value = slot == POSX ? actor.posX : slot == POSY ? actor.posY : actor.record[slot];
			writer->writeElement(ActorParamNames[slot], true, L"data", std::to_wstring(value).c_str());
			writer->writeLineBreak();
		}
		if (triggers > 0)
		{
			writer->writeElement(kBandedTriggers, true, L"data", std::to_wstring(triggers).c_str());
			writer->writeLineBreak();
			for (int k = 0; k < triggers; ++k)
			{
				const std::wstring name = kBandedTriggers + std::to_wstring(k);
				writer->writeElement(name.c_str(), true, L"data", std::to_wstring(actor.triggerIds[k]).c_str());
				writer->writeLineBreak();
			}
		}
		writer->writeClosingTag(L"Actor");
		writer->writeLineBreak();
	}
	writer->writeClosingTag(L"Actors");
	writer->writeLineBreak();
	return !writer->hasWriteError();
}
