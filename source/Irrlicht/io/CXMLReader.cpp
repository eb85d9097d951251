/*
 * Parses the rest of a file into a pugixml tree in the constructor, then hands the tree out one
 * node per read() call. Each step picks the next node, and fillNode() copies its name or text and
 * its attributes into members, converted to the reader's character type; the name and attribute
 * getters look at those copies. Before the first read() there is no node. Numbers are taken from
 * the attribute texts on request, with 0 for a missing or unreadable one.
 */
#include "CXMLReader.h"

#include "irrAlloc.h"
#include "os.h"
#include "utf8.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace irr
{
namespace io
{

namespace
{

// Documents larger than this are refused rather than read into memory.
const long MaxDocumentSize = 64 * 1024 * 1024;

// Ties a character type to its conversion from the parser's UTF-8 and to the format reported for
// it, so one reader template serves both.
template <class char_type>
struct TextTraits;

template <>
struct TextTraits<c8>
{
	static core::stringc convert(const c8* utf8) { return core::stringc(utf8); }
	static ETEXT_FORMAT format() { return ETF_UTF8; }
};

template <>
struct TextTraits<wchar_t>
{
	static core::stringw convert(const c8* utf8) { return utf8ToWide(utf8); }
	static ETEXT_FORMAT format() { return ETF_UTF32_LE; }
};

ETEXT_FORMAT sourceFormat(pugi::xml_encoding encoding)
{
	switch (encoding)
	{
	case pugi::encoding_utf16_be:
		return ETF_UTF16_BE;
	case pugi::encoding_utf16_le:
		return ETF_UTF16_LE;
	case pugi::encoding_utf32_be:
		return ETF_UTF32_BE;
	case pugi::encoding_utf32_le:
		return ETF_UTF32_LE;
	// Latin-1 input is reported as ASCII; whatever is not listed counts as UTF-8.
	case pugi::encoding_latin1:
		return ETF_ASCII;
	default:
		return ETF_UTF8;
	}
}

// The number at the start of a text (blanks and a '+' allowed in front); 0 when there is none.
template <class char_type>
double parseNumber(const char_type* text)
{
	if (!text)
		return 0.0;
	char buf[64];
	size_t n = 0;
	while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
		++text;
	if (*text == '+')
		++text;
	// Narrows up to 63 characters into buf. Digits and signs are plain ASCII, so the first
	// character outside that range ends the number; for c8 this includes the bytes of multi-byte
	// UTF-8 characters.
	for (; *text && n + 1 < sizeof(buf); ++text)
	{
		const char_type c = *text;
		if (c < 0x20 || c > 0x7E)
			break;
		buf[n++] = static_cast<char>(c);
	}
	double value = 0.0;
	// from_chars stops at the first character that does not fit, ignores the locale and leaves
	// value at 0.0 on failure: "12px" gives 12, "px" gives 0.
	std::from_chars(buf, buf + n, value);
	return value;
}

// Converting a double outside the s32 range is undefined in C++, so such values are clamped: 3e9
// gives 2147483647. Within the range the fraction is cut off, so -2.7 gives -2.
s32 toInt(double value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return std::numeric_limits<s32>::max();
	if (value <= -2147483648.0)
		return std::numeric_limits<s32>::min();
	return static_cast<s32>(value);
}

//! Walks the parsed document node by node without recursion: down into an element's content,
//! then to the element's end, then to its next sibling.
template <class char_type>
class CXMLReaderImpl : public IIrrXMLReader<char_type>
{
public:
	typedef core::string<char_type> string_type;

	explicit CXMLReaderImpl(IReadFile* file) : Closing(false), Started(false), NodeType(EXN_NONE), Source(ETF_UTF8)
	{
		this->setDebugName("CXMLReader");
		load(file);
	}

	// For an element a that holds the text x and an empty element b, the calls report a, x, b, end
	// of b, end of a, and then false.
	bool read() override
	{
		pugi::xml_node next;
		bool closing = false;
		if (!Started)
		{
			Started = true;
			next = Document.first_child();
		}
		else if (!Current)
			return false;
		else if (!Closing && Current.type() == pugi::node_element)
		{
			// An element without content is closed at once.
			next = Current.first_child();
			if (!next)
			{
				next = Current;
				closing = true;
			}
		}
		else if (Current.next_sibling())
			next = Current.next_sibling();
		else
		{
			// The last child is done, so go up and report the parent's end. Above the top level
			// the parent is the document itself, which is no element, so the walk ends.
			next = Current.parent();
			closing = true;
			if (next.type() != pugi::node_element)
				next = pugi::xml_node();
		}

		Current = next;
		Closing = closing;
		fillNode();
		return NodeType != EXN_NONE;
	}

	EXML_NODE getNodeType() const override { return NodeType; }

	s32 getAttributeCount() const override { return static_cast<s32>(AttributeNames.size()); }

	// The pointer is good until the next read(), which clears the arrays.
	const char_type* getAttributeName(s32 idx) const override
	{
		return validIndex(idx) ? AttributeNames[idx].c_str() : 0;
	}

	const char_type* getAttributeValue(s32 idx) const override
	{
		return validIndex(idx) ? AttributeValues[idx].c_str() : 0;
	}

	const char_type* getAttributeValue(const char_type* name) const override
	{
		const s32 idx = findAttribute(name);
		return idx < 0 ? 0 : AttributeValues[idx].c_str();
	}

	const char_type* getAttributeValueSafe(const char_type* name) const override
	{
		const char_type* value = getAttributeValue(name);
		return value ? value : Empty.c_str();
	}

	s32 getAttributeValueAsInt(const char_type* name) const override { return toInt(parseNumber(getAttributeValue(name))); }
	s32 getAttributeValueAsInt(s32 idx) const override { return toInt(parseNumber(getAttributeValue(idx))); }
	f32 getAttributeValueAsFloat(const char_type* name) const override
	{
		return static_cast<f32>(parseNumber(getAttributeValue(name)));
	}
	f32 getAttributeValueAsFloat(s32 idx) const override { return static_cast<f32>(parseNumber(getAttributeValue(idx))); }

	// Name and data share one string: an element's name, or the content of a text, CDATA or
	// comment node.
	const char_type* getNodeName() const override { return NodeName.c_str(); }
	const char_type* getNodeData() const override { return NodeName.c_str(); }

	bool isEmptyElement() const override
	{
		// A separate end tag makes no difference; what counts is that the parsed element has no
		// child.
		return (NodeType == EXN_ELEMENT || NodeType == EXN_ELEMENT_END) && !Current.first_child();
	}

	ETEXT_FORMAT getSourceFormat() const override { return Source; }
	ETEXT_FORMAT getParserFormat() const override { return TextTraits<char_type>::format(); }

	const c8* getParseError() const override { return ParseError.c_str(); }

private:
	void load(IReadFile* file)
	{
		const long size = file->getSize();
		const long pos = file->getPos();
		if (size - pos > MaxDocumentSize)
		{
			ParseError = "the document is larger than 64 MB";
			os::Printer::log("XML document too large", file->getFileName(), ELL_ERROR);
			return;
		}

		std::vector<char> data(static_cast<size_t>(size > pos ? size - pos : 0));
		size_t filled = 0;
		// A read may return fewer bytes than asked for, so it is repeated; if the file ends early,
		// only what arrived is parsed.
		while (filled < data.size())
		{
			const s32 n = file->read(data.data() + filled, static_cast<u32>(data.size() - filled));
			if (n <= 0)
				break;
			filled += static_cast<size_t>(n);
		}

		// parse_default leaves out text made only of blanks, so the indentation between elements
		// is not reported as nodes.
		const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
			pugi::parse_pi | pugi::parse_doctype;
		const pugi::xml_parse_result result = Document.load_buffer(data.data(), filled, options, pugi::encoding_auto);
		Source = sourceFormat(result.encoding);
		if (!result)
		{
			// Nothing of a broken document is handed out: a partial tree could end anywhere.
			ParseError = result.description();
			ParseError.make_lower();
			ParseError += " at offset ";
			ParseError += core::stringc(static_cast<s32>(result.offset));
			const core::stringc message = core::stringc("XML parse error: ") + ParseError;
			os::Printer::log(message.c_str(), file->getFileName(), ELL_ERROR);
			// With the tree emptied the first read() finds no child and returns false.
			Document.reset();
		}
	}

	bool validIndex(s32 idx) const { return idx >= 0 && static_cast<u32>(idx) < AttributeNames.size(); }

	s32 findAttribute(const char_type* name) const
	{
		if (!name)
			return -1;
		// If a name occurs twice, the first one wins.
		for (u32 i = 0; i < AttributeNames.size(); ++i)
			if (AttributeNames[i] == name)
				return static_cast<s32>(i);
		return -1;
	}

	void fillNode()
	{
		// Cleared at every step, so text and end nodes show no attributes.
		AttributeNames.clear();
		AttributeValues.clear();
		NodeName = Empty;
		switch (Current.type())
		{
		case pugi::node_element:
			NodeType = Closing ? EXN_ELEMENT_END : EXN_ELEMENT;
			NodeName = TextTraits<char_type>::convert(Current.name());
			if (!Closing)
				for (pugi::xml_attribute a = Current.first_attribute(); a; a = a.next_attribute())
				{
					AttributeNames.push_back(TextTraits<char_type>::convert(a.name()));
					AttributeValues.push_back(TextTraits<char_type>::convert(a.value()));
				}
			break;
		case pugi::node_pcdata:
			NodeType = EXN_TEXT;
			NodeName = TextTraits<char_type>::convert(Current.value());
			break;
		case pugi::node_cdata:
			NodeType = EXN_CDATA;
			NodeName = TextTraits<char_type>::convert(Current.value());
			break;
		case pugi::node_comment:
			NodeType = EXN_COMMENT;
			NodeName = TextTraits<char_type>::convert(Current.value());
			break;
		case pugi::node_declaration:
		case pugi::node_pi:
			NodeType = EXN_UNKNOWN;
			NodeName = TextTraits<char_type>::convert(Current.name());
			break;
		case pugi::node_doctype:
			NodeType = EXN_UNKNOWN;
			NodeName = TextTraits<char_type>::convert(Current.value());
			break;
		default:
			NodeType = EXN_NONE;
			break;
		}
	}

	pugi::xml_document Document;
	pugi::xml_node Current;
	// An element is visited twice as the same Current, at its start and at its end; this tells the
	// two apart.
	bool Closing;
	bool Started;
	EXML_NODE NodeType;
	ETEXT_FORMAT Source;
	string_type NodeName;
	core::array<string_type> AttributeNames;
	core::array<string_type> AttributeValues;
	const string_type Empty;
	core::stringc ParseError;
};

} // namespace

IXMLReader* createIXMLReader(IReadFile* file)
{
	return file ? new (EMH_DEFAULT) CXMLReaderImpl<wchar_t>(file) : 0;
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
	return file ? new (EMH_DEFAULT) CXMLReaderImpl<c8>(file) : 0;
}

} // end namespace io
} // end namespace irr
