#pragma once

#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! Writes an XML document into a file, in UTF-8. Names are written as given; attribute values,
//! text and comments are escaped so that the document stays well-formed and reads back to the
//! same strings. Opened elements are indented by one tab per level at the start of a line.
class IXMLWriter : public virtual IReferenceCounted
{
public:
	//! The XML declaration and a line break.
	virtual void writeXMLHeader() = 0;

	//! An opening tag with up to five attributes (a pair is written when its name is not null;
	//! a null value is written empty). An empty element is closed at once (<name ... />).
	virtual void writeElement(const wchar_t* name, bool empty = false,
		const wchar_t* attr1Name = 0, const wchar_t* attr1Value = 0,
		const wchar_t* attr2Name = 0, const wchar_t* attr2Value = 0,
		const wchar_t* attr3Name = 0, const wchar_t* attr3Value = 0,
		const wchar_t* attr4Name = 0, const wchar_t* attr4Value = 0,
		const wchar_t* attr5Name = 0, const wchar_t* attr5Value = 0) = 0;

	//! An opening tag with the attributes names[i] = values[i] (as many as both arrays hold).
	virtual void writeElement(const wchar_t* name, bool empty,
		const core::array<core::stringw>& names, const core::array<core::stringw>& values) = 0;

	//! A comment; "--" inside the text is split so that the comment cannot end early.
	virtual void writeComment(const wchar_t* comment) = 0;

	//! The closing tag of an element opened by writeElement(name, false).
	virtual void writeClosingTag(const wchar_t* name) = 0;

	//! Character data.
	virtual void writeText(const wchar_t* text) = 0;

	//! A line break ("\n").
	virtual void writeLineBreak() = 0;

	//! True once a write to the file came up short (the document on disk is incomplete).
	virtual bool hasWriteError() const = 0;
};

} // end namespace io
} // end namespace irr
