/*
 * Builds XML text from wide strings and writes it as UTF-8. A start tag is collected in Pending
 * and written in one go by closeTag(); everything reaches the file through put(), which also notes
 * failures and whether a new line has begun. Line breaks after tags come only from the caller, and
 * the destructor does not close elements left open, so each non-empty writeElement() needs its own
 * writeClosingTag().
 */
#include "CXMLWriter.h"

#include "utf8.h"

#include <cwchar>

namespace irr
{
namespace io
{

namespace
{

std::string utf8(const wchar_t* text)
{
	return text ? wideToUtf8String(text, std::wcslen(text)) : std::string();
}

// Markup characters become entities. In attribute values blanks other than the space become
// character references too, since readers turn raw ones into spaces; in text a carriage return
// does, since readers turn raw ones into line feeds.
std::string escape(const wchar_t* text, bool attribute)
{
	std::string out;
	if (!text)
		return out;
	for (const wchar_t* c = text; *c; ++c)
	{
		switch (*c)
		{
		case L'&':
			out += "&amp;";
			break;
		case L'<':
			out += "&lt;";
			break;
		case L'>':
			out += "&gt;";
			break;
		case L'"':
			out += attribute ? "&quot;" : "\"";
			break;
		case L'\'':
			out += attribute ? "&apos;" : "'";
			break;
		default:
			// A tab becomes character reference 9 in an attribute but stays as it is in text. The
			// cast keeps a negative wchar_t out of this range.
			if (static_cast<u32>(*c) < 0x20 && (attribute || *c == L'\r' || (*c != L'\n' && *c != L'\t')))
			{
				out += "&#";
				out += std::to_string(static_cast<u32>(*c));
				out += ';';
			}
			else
				out += wideToUtf8String(c, 1);
		}
	}
	return out;
}

} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file) : File(file), Depth(0), LineStart(true), WriteError(false)
{
	setDebugName("CXMLWriter");
	if (File)
		File->grab();
}

CXMLWriter::~CXMLWriter()
{
	if (File)
		File->drop();
}

// An empty string returns early because back() needs a character, and LineStart then keeps its
// value.
void CXMLWriter::put(const std::string& bytes)
{
	if (bytes.empty())
		return;
	if (!File || File->write(bytes.data(), static_cast<u32>(bytes.size())) != static_cast<s32>(bytes.size()))
		WriteError = true;
	LineStart = bytes.back() == '\n';
}

// Indents only at the start of a line, so a tag placed after text on the same line adds no blanks
// to it.
void CXMLWriter::indent()
{
	if (LineStart && Depth > 0)
		put(std::string(static_cast<size_t>(Depth), '\t'));
}

void CXMLWriter::writeXMLHeader()
{
	put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

void CXMLWriter::openTag(const wchar_t* name)
{
	indent();
	Pending = "<";
	Pending += utf8(name);
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
	if (!name)
		return;
	Pending += ' ';
	Pending += utf8(name);
	Pending += "=\"";
	Pending += escape(value, true);
	Pending += '"';
}

void CXMLWriter::closeTag(bool empty)
{
	Pending += empty ? " />" : ">";
	put(Pending);
	Pending.clear();
	if (!empty)
		++Depth;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name, const wchar_t* attr1Value,
	const wchar_t* attr2Name, const wchar_t* attr2Value, const wchar_t* attr3Name, const wchar_t* attr3Value,
	const wchar_t* attr4Name, const wchar_t* attr4Value, const wchar_t* attr5Name, const wchar_t* attr5Value)
{
	if (!name)
		return;
	openTag(name);
	writeAttribute(attr1Name, attr1Value);
	writeAttribute(attr2Name, attr2Value);
	writeAttribute(attr3Name, attr3Value);
	writeAttribute(attr4Name, attr4Value);
	writeAttribute(attr5Name, attr5Value);
	closeTag(empty);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
	const core::array<core::stringw>& values)
{
	if (!name)
		return;
	openTag(name);
	// Surplus names or values without a partner are dropped.
	for (u32 i = 0; i < names.size() && i < values.size(); ++i)
		writeAttribute(names[i].c_str(), values[i].c_str());
	closeTag(empty);
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
	indent();
	// "--" may not appear inside a comment, nor may it end with "-".
	std::string text = utf8(comment);
	std::string safe;
	for (char c : text)
	{
		// For example a--b comes out as a- -b, and three hyphens as "- - - " with a space at the
		// end.
		if (c == '-' && !safe.empty() && safe.back() == '-')
			safe += ' ';
		safe += c;
	}
	if (!safe.empty() && safe.back() == '-')
		safe += ' ';
	put("<!--" + safe + "-->");
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
	if (!name)
		return;
	// Lowered before indent(), so the closing tag lines up with its start tag; an extra closing
	// tag cannot take the depth below 0.
	if (Depth > 0)
		--Depth;
	indent();
	put("</" + utf8(name) + ">");
}

void CXMLWriter::writeText(const wchar_t* text)
{
	put(escape(text, false));
}

void CXMLWriter::writeLineBreak()
{
	put("\n");
}

} // end namespace io
} // end namespace irr
