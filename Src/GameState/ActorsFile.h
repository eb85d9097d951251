#pragma once

// A level's actors file: a sequence of actor records (ActorRecord.h) in one of two forms.
//
// Binary (no header, little-endian): records back to back until the end of the data, each a
// uint8 N (at most 127) followed by N int16, the values of slots 0 to N-1. The record is filled
// with -1 once for the whole file, so slots a record does not give keep the values of the
// records before it. The reader sets slot 127 to N.
//
// XML (what the level's save writes):
//   <Actors>
//   	<Actor ParamNum="n">
//   		<CLASS_ID data="1" />      n parameter elements, each named after its slot
//   		...
//   		<BANDED_TRIGGERS data="2" />  then the bound trigger ids, whatever their names
//   		<BANDED_TRIGGERS0 data="7" />
//   		<BANDED_TRIGGERS1 data="9" />
//   	</Actor>
//   </Actors>
// Each actor starts from a record of -1; elements after BANDED_TRIGGERS fill slots 68, 69 ...;
// LEVEL, LEFT_END and RIGHT_END default to 0; slot 126 is the position of BANDED_TRIGGERS (the
// parameter count without one) and slot 127 the parameter count. Unknown element names are
// ignored but counted.

#include "ActorRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace irr
{
namespace io
{
template <class char_type>
class IIrrXMLReader;
class IXMLWriter;
} // namespace io
} // namespace irr

//! Receives each record read; false stops the read with a failure.
typedef std::function<bool(const irr::s16* record)> ActorRecordSink;

//! Reads the binary form. False, with the reason in *error, for a record that gives more than
//! 127 values or runs past the end of the data, and when the sink refuses a record. Empty data
//! reads no record and succeeds.
bool ReadBinaryActors(const unsigned char* data, unsigned long size, const ActorRecordSink& sink,
	std::string* error = nullptr);

//! Reads the XML form. False, with the reason in *error, for a document that does not parse (an
//! empty file included), a number that is not whole, an actor whose trigger ids run past slot
//! 125, a document that ends inside an actor, and when the sink refuses a record.
bool ReadXmlActors(irr::io::IIrrXMLReader<wchar_t>* reader, const ActorRecordSink& sink, std::string* error = nullptr);

//! One actor as the XML form writes it: its record (slots 0 to 66 that are not -1 are written,
//! POSX and POSY replaced by the start position) and its bound trigger ids.
struct ActorXmlEntry
{
	const irr::s16* record;
	irr::s16 posX, posY;
	std::vector<int> triggerIds;
};

//! Writes the XML form; false when the writer reports a short write.
bool WriteXmlActors(irr::io::IXMLWriter* writer, const std::vector<ActorXmlEntry>& actors);
