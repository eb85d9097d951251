/*
 * Turns text from data files into checked values: a strict whole-number parser shared by the wide
 * and narrow overloads, a printable excerpt of a bad field, and a test that an XML reader parsed
 * its document.
 */
#include "DataFileText.h"

namespace
{

template <class Char>
bool IsBlank(Char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <class Char>
bool ParseWhole(const Char* text, long long low, long long high, long long& value)
{
	if (!text)
		return false;
	while (IsBlank(*text))
		++text;
	bool negative = false;
	if (*text == '+' || *text == '-')
		negative = *text++ == '-';
	if (*text < '0' || *text > '9')
		return false;
	const unsigned long long kMost = 9223372036854775808ull; // the magnitude of the lowest value
	unsigned long long magnitude = 0;
	for (; *text >= '0' && *text <= '9'; ++text)
	{
		const unsigned long long digit = static_cast<unsigned long long>(*text - '0');
		// Tests before multiplying, so the unsigned sum cannot pass kMost. With 922337203685477580
		// read so far, a further 8 gives exactly kMost and passes, while a 9 is refused.
		if (magnitude > (kMost - digit) / 10)
			return false;
		magnitude = magnitude * 10 + digit;
	}
	while (IsBlank(*text))
		++text;
	// Anything left after the trailing blanks refuses the text. The magnitude kMost fits only with
	// a minus sign, being one above the largest long long.
	if (*text != 0 || (!negative && magnitude == kMost))
		return false;
	// Negating in unsigned arithmetic avoids the signed overflow that negating the lowest value
	// would cause.
	const long long parsed = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
	if (parsed < low || parsed > high)
		return false;
	value = parsed;
	return true;
}

} // namespace

bool ParseWholeNumber(const wchar_t* text, long long low, long long high, long long& value)
{
	return ParseWhole(text, low, high, value);
}

bool ParseWholeNumber(const char* text, long long low, long long high, long long& value)
{
	return ParseWhole(text, low, high, value);
}

std::string NumberTextForReport(const wchar_t* text)
{
	std::string out;
	for (; text && *text && out.size() < 24; ++text)
		out += (*text >= 32 && *text < 127) ? static_cast<char>(*text) : '?';
	return out;
}

bool IsXmlDocumentRead(const irr::io::IXMLReader* reader, std::string* why)
{
	const char* problem = reader ? reader->getParseError() : "the file cannot be read";
	if (problem && *problem)
	{
		if (why)
			*why = std::string("the file is not a readable XML document: ") + problem;
		return false;
	}
	return true;
}
