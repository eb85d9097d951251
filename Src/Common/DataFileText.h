#pragma once

// Text in the game's data files (the level's XML files, the scripts' tables): a document that
// does not parse is refused, never read as an empty one, and a number field holds a whole number
// written in full, or the file is refused. "750abc", "1e39" and "12.5" are not whole numbers.

#include "IXMLReader.h"

#include <string>

//! False, with the reason in *why, when the reader's document did not parse (an empty file
//! included): a loader then refuses the file instead of reading no nodes as no data.
bool IsXmlDocumentRead(const irr::io::IXMLReader* reader, std::string* why);

//! The whole decimal number the text holds: blanks around it, an optional sign, then digits and
//! nothing else. False (value untouched) for a null or blank text, any other character, or a value
//! outside [low, high].
bool ParseWholeNumber(const wchar_t* text, long long low, long long high, long long& value);
bool ParseWholeNumber(const char* text, long long low, long long high, long long& value);

//! A field's text made short and printable for a report: at most 24 characters, others as '?'.
std::string NumberTextForReport(const wchar_t* text);
