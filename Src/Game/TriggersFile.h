#pragma once

// The level's trigger file (the format is described in CTrigger.h): the kinds by type bit, the
// reader and the writer. The level owns the triggers; these functions only make and write them.

#include "CTrigger.h"

#include <memory>
#include <string>
#include <vector>

namespace irr
{
namespace io
{
class IXMLWriter;
}
} // namespace irr

//! A new trigger of the kind the type bit names, on the rectangle; null for a type no kind has.
std::unique_ptr<CTrigger> CreateTriggerOfType(irr::s32 type, const irr::core::rect<irr::s32>& rect);

//! Reads every "Trigger" element in document order into `out` and the highest id into
//! *highestId (0 when there is none). False, with the reason in *error and `out` emptied, for a
//! document that does not parse (an empty file included), an unknown or unreadable type, a
//! number that is not whole, a value a trigger refuses, or a document that ends inside a trigger.
//! Elements outside "Trigger" are skipped.
bool ReadTriggers(TriggerXmlReader* reader, std::vector<std::unique_ptr<CTrigger> >& out, int* highestId,
	std::string* error = nullptr);

//! Writes the whole file for the triggers in order. False when the writer reports a short write.
template <class TriggerList>
bool WriteTriggers(irr::io::IXMLWriter* writer, const TriggerList& triggers);

//! The writer's body for one trigger list; the template above forwards to it.
bool WriteTriggerList(irr::io::IXMLWriter* writer, CTrigger* const* triggers, size_t count);

template <class TriggerList>
bool WriteTriggers(irr::io::IXMLWriter* writer, const TriggerList& triggers)
{
	return WriteTriggerList(writer, triggers.size() ? &triggers[0] : nullptr, triggers.size());
}
