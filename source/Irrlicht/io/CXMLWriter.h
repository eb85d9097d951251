/*
 * Declares a sequential XML writer whose calls must come in document order, since each one goes
 * straight to the file and nothing can be changed afterwards.
 */
#pragma once

#include "IWriteFile.h"
#include "IXMLWriter.h"

#include <string>

namespace irr
{
namespace io
{

//! Writes UTF-8 XML into a file it holds (grabbed) until it goes.
class CXMLWriter : public IXMLWriter
{
public:
	explicit CXMLWriter(IWriteFile* file);
	~CXMLWriter() override;

	void writeXMLHeader() override;
	void writeElement(const wchar_t* name, bool empty = false,
		const wchar_t* attr1Name = 0, const wchar_t* attr1Value = 0,
		const wchar_t* attr2Name = 0, const wchar_t* attr2Value = 0,
		const wchar_t* attr3Name = 0, const wchar_t* attr3Value = 0,
		const wchar_t* attr4Name = 0, const wchar_t* attr4Value = 0,
		const wchar_t* attr5Name = 0, const wchar_t* attr5Value = 0) override;
	void writeElement(const wchar_t* name, bool empty,
		const core::array<core::stringw>& names, const core::array<core::stringw>& values) override;
	void writeComment(const wchar_t* comment) override;
	void writeClosingTag(const wchar_t* name) override;
	void writeText(const wchar_t* text) override;
	void writeLineBreak() override;
	bool hasWriteError() const override { return WriteError; }

private:
	// These three belong together in this order: the tag is begun, attributes are added, and
	// closeTag() writes it out.
	void openTag(const wchar_t* name);
	void writeAttribute(const wchar_t* name, const wchar_t* value);
	void closeTag(bool empty);
	void indent();
	void put(const std::string& bytes);

	IWriteFile* File;
	// Number of open elements, which is also the number of tabs in front of a new line's tag.
	s32 Depth;
	bool LineStart;
	// Stays set once a write has come up short or there was no file to write to.
	bool WriteError;
	std::string Pending;
};

} // end namespace io
} // end namespace irr
