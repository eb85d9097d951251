#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! The kinds of node a pull reader stops at.
enum EXML_NODE
{
	//! Before the first read() and after the last one.
	EXN_NONE = 0,
	//! An opening tag; its attributes can be read.
	EXN_ELEMENT,
	//! The end of an element.
	EXN_ELEMENT_END,
	//! Character data between tags (runs of blanks only are skipped).
	EXN_TEXT,
	//! A comment.
	EXN_COMMENT,
	//! A CDATA section.
	EXN_CDATA,
	//! Anything else: the XML declaration, processing instructions, a document type.
	EXN_UNKNOWN
};

//! Text encodings of a document and of the strings a reader hands out.
enum ETEXT_FORMAT
{
	ETF_ASCII = 0,
	ETF_UTF8,
	ETF_UTF16_BE,
	ETF_UTF16_LE,
	ETF_UTF32_BE,
	ETF_UTF32_LE
};

//! A forward-only XML reader: every read() moves to the next node of the document. The whole
//! file is parsed when the reader is made; a document the parser rejects (unclosed or crossed
//! tags, broken attributes, no element at all ...) yields no nodes: the first read() answers
//! false, and getParseError() says why. Entities and character references are decoded.
//!
//! Every element, an empty one (<a/>) included, is followed by its own EXN_ELEMENT_END node, so
//! nesting can always be followed by counting; isEmptyElement() tells whether it had content.
//! The strings handed out stay valid until the next read().
template <class char_type>
class IIrrXMLReader : public virtual IReferenceCounted
{
public:
	//! Moves to the next node; false at the end of the document.
	virtual bool read() = 0;

	virtual EXML_NODE getNodeType() const = 0;

	//! Attributes of the current element (0 for other nodes).
	virtual s32 getAttributeCount() const = 0;
	//! Name or value of attribute idx; null when idx is out of range.
	virtual const char_type* getAttributeName(s32 idx) const = 0;
	virtual const char_type* getAttributeValue(s32 idx) const = 0;
	//! The value of the attribute of that name; null when there is none.
	virtual const char_type* getAttributeValue(const char_type* name) const = 0;
	//! The same, but an empty string when there is none.
	virtual const char_type* getAttributeValueSafe(const char_type* name) const = 0;
	//! An attribute's value read as a number (decimals cut off for the integer forms, saturated to
	//! the 32-bit range); 0 when missing or not a number.
	virtual s32 getAttributeValueAsInt(const char_type* name) const = 0;
	virtual s32 getAttributeValueAsInt(s32 idx) const = 0;
	virtual f32 getAttributeValueAsFloat(const char_type* name) const = 0;
	virtual f32 getAttributeValueAsFloat(s32 idx) const = 0;

	//! The element's name for EXN_ELEMENT and EXN_ELEMENT_END; the text of a text, comment or
	//! CDATA node; the target of a declaration or processing instruction. Empty otherwise.
	virtual const char_type* getNodeName() const = 0;
	//! The same string as getNodeName().
	virtual const char_type* getNodeData() const = 0;

	//! True for an element without content (<a/> or <a></a>).
	virtual bool isEmptyElement() const = 0;

	//! The encoding the document was stored in.
	virtual ETEXT_FORMAT getSourceFormat() const = 0;
	//! The encoding of the strings this reader hands out (UTF-32 for wide, UTF-8 for 8-bit).
	virtual ETEXT_FORMAT getParserFormat() const = 0;

	//! Why the document was refused ("unclosed element at offset 120", "no document element at
	//! offset 0" for an empty file ...); an empty string when it was read whole. A refused
	//! document has no nodes, so a loader that must not take it for an empty one asks here.
	virtual const c8* getParseError() const = 0;
};

//! Hands out wide strings.
typedef IIrrXMLReader<wchar_t> IXMLReader;
//! Hands out 8-bit strings in UTF-8.
typedef IIrrXMLReader<c8> IXMLReaderUTF8;

} // end namespace io
} // end namespace irr
