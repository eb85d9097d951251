// The XML reader and writer: documents written through the file system read back node for node,
// every node kind, attribute accessors, encodings, and broken documents.

#include "CFileSystem.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"

#include "EngineTestUtil.h"
#include "SceneDataTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

using namespace irr;
using namespace irr::io;
using scenedatatest::MemoryFile;
using scenedatatest::StringWriteFile;

namespace
{

// Turns whole XML documents into flat lists of nodes and compares them with lists written by hand.
// The node type is a template on the character, so the wide and the 8-bit readers share one
// collector, and its equality operator lets a whole document be checked in a single comparison.
// Samples come either from the writer, through a temporary file or a file kept in memory, or from
// literal text. The remaining tests cover attribute conversion, documents that fail to parse,
// UTF-16 input, files that cannot be opened and writes that come up short.
template <class C>
struct SNode
{
	EXML_NODE Type;
	std::basic_string<C> Name;
	std::vector<std::pair<std::basic_string<C>, std::basic_string<C>>> Attributes;
	bool Empty;

	bool operator==(const SNode& o) const
	{
		return Type == o.Type && Name == o.Name && Attributes == o.Attributes && Empty == o.Empty;
	}
};

// GoogleTest prints mismatched values through this operator. It gives lengths instead of contents,
// because a wide string cannot be sent to a narrow stream.
template <class C>
std::ostream& operator<<(std::ostream& os, const SNode<C>& n)
{
	os << "{type " << n.Type << ", " << n.Name.size() << " chars, " << n.Attributes.size() << " attributes"
	   << (n.Empty ? ", empty}" : "}");
	return os;
}

// Every node up to the end of the document; drops the reader.
template <class C>
std::vector<SNode<C>> ReadNodes(IIrrXMLReader<C>* reader)
{
	std::vector<SNode<C>> nodes;
	while (reader->read())
	{
		SNode<C> n{reader->getNodeType(), reader->getNodeName(), {}, false};
		// The empty flag is asked for elements and their ends only; other kinds keep false, which
		// is what the expected lists state for them.
		if (n.Type == EXN_ELEMENT || n.Type == EXN_ELEMENT_END)
			n.Empty = reader->isEmptyElement();
		for (s32 i = 0; i < reader->getAttributeCount(); ++i)
			n.Attributes.emplace_back(reader->getAttributeName(i), reader->getAttributeValue(i));
		EXPECT_EQ(std::basic_string<C>(reader->getNodeName()), std::basic_string<C>(reader->getNodeData()));
		nodes.push_back(n);
	}
	// Once the nodes run out, the reader must forget the last one and keep answering false.
	EXPECT_EQ(reader->getNodeType(), EXN_NONE);
	EXPECT_FALSE(reader->read());
	reader->drop();
	return nodes;
}

using WNode = SNode<wchar_t>;

// Holds the characters that have a meaning in markup, so they survive only if the writer escapes
// them.
const wchar_t* const Markup = L"a & b <c> \"d\" 'e'";
// Attribute values are normally whitespace-normalised by an XML parser, so the tab and line breaks
// must be escaped to come back as they were. The control character is not legal as plain text in
// XML 1.0.
const wchar_t* const Blanks = L"tab\there\nline\rcr\x01";
// The last character lies outside the 16-bit range and takes four bytes in UTF-8.
const wchar_t* const Unicode = L"caf\u00e9 \u65e5\u672c \U0001F600";
// A conforming parser folds a raw carriage return and line feed into one line feed, so the pair
// must be protected by the writer.
const wchar_t* const Text = L"x < y && z > 1\r\nsecond\tline";

void WriteSample(IXMLWriter* writer)
{
	writer->writeXMLHeader();
	writer->writeComment(L"made by the tests");
	writer->writeLineBreak();
	writer->writeElement(L"scene", false, L"name", Markup, L"blanks", Blanks);
	writer->writeLineBreak();
	// The null value is written as an attribute with an empty string, not left out.
	writer->writeElement(L"item", true, L"text", Unicode, L"none", 0);
	writer->writeLineBreak();
	core::array<core::stringw> names, values;
	names.push_back(L"k1");
	values.push_back(L"v1");
	names.push_back(L"k2");
	values.push_back(L"v2");
	// This name has no value at the same position, and the expected nodes show that the writer
	// leaves it out.
	names.push_back(L"unpaired");
	writer->writeElement(L"body", false, names, values);
	writer->writeText(Text);
	writer->writeClosingTag(L"body");
	writer->writeLineBreak();
	writer->writeClosingTag(L"scene");
	writer->writeLineBreak();
}

} // namespace

TEST(XMLWriter, DocumentReadsBackNodeForNodeThroughTheFileSystem)
{
	mwtest::TempDir dir;
	const std::string path = dir.file("sample.xml");
	CFileSystem fs;
	IXMLWriter* writer = fs.createXMLWriter(path.c_str());
	ASSERT_NE(writer, nullptr);
	WriteSample(writer);
	EXPECT_FALSE(writer->hasWriteError());
	// The writer is released before the file is read back, so nothing is left pending in it.
	writer->drop();

	// Nested elements are indented at the start of their line.
	const std::string bytes = mwtest::ReadFile(path);
	// Searching backwards from position 0 can match only at the start, which makes this a prefix
	// test.
	EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << bytes;
	EXPECT_NE(bytes.find("\n\t<item "), std::string::npos) << bytes;

	// The line breaks between elements produce no text nodes, and a self-closing element is
	// followed by an end node of its own, also marked empty.
	const std::vector<WNode> expected = {
		{EXN_UNKNOWN, L"xml", {}, false},
		{EXN_COMMENT, L"made by the tests", {}, false},
		{EXN_ELEMENT, L"scene", {{L"name", Markup}, {L"blanks", Blanks}}, false},
		{EXN_ELEMENT, L"item", {{L"text", Unicode}, {L"none", L""}}, true},
		{EXN_ELEMENT_END, L"item", {}, true},
		{EXN_ELEMENT, L"body", {{L"k1", L"v1"}, {L"k2", L"v2"}}, false},
		{EXN_TEXT, Text, {}, false},
		{EXN_ELEMENT_END, L"body", {}, false},
		{EXN_ELEMENT_END, L"scene", {}, false},
	};
	IXMLReader* reader = fs.createXMLReader(path.c_str());
	ASSERT_NE(reader, nullptr);
	EXPECT_EQ(reader->getSourceFormat(), ETF_UTF8);
	// This expects a four-byte little-endian wchar_t.
	EXPECT_EQ(reader->getParserFormat(), ETF_UTF32_LE);
	EXPECT_EQ(ReadNodes(reader), expected);

	// The 8-bit reader hands out the same document in UTF-8.
	IXMLReaderUTF8* narrow = fs.createXMLReaderUTF8(path.c_str());
	ASSERT_NE(narrow, nullptr);
	EXPECT_EQ(narrow->getParserFormat(), ETF_UTF8);
	const std::vector<SNode<c8>> nodes = ReadNodes(narrow);
	ASSERT_EQ(nodes.size(), expected.size());
	// Node 3 is the item element, and its first attribute carries the Unicode sample.
	EXPECT_EQ(nodes[3].Attributes[0].second, "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80");
	EXPECT_EQ(nodes[6].Name, "x < y && z > 1\r\nsecond\tline");
}

TEST(XMLReader, ReportsEveryNodeKind)
{
	IReadFile* file = MemoryFile("<?xml version=\"1.0\"?>\n<!DOCTYPE root>\n<?style sheet?>\n"
								 "<root a=\"1\" b='two'><![CDATA[<raw> & ]]>text &amp; &#x41;<!--note-->"
								 "<empty/><inner>t</inner></root>\n");
	CFileSystem fs;
	IXMLReader* reader = fs.createXMLReader(file);
	// The test gives up its reference before any node is read, so the reader cannot rely on the
	// caller keeping the file.
	file->drop();
	ASSERT_NE(reader, nullptr);
	EXPECT_EQ(reader->getNodeType(), EXN_NONE);

	// Character data keeps its ampersand as written, while in ordinary text &amp; and &#x41; are
	// decoded, giving "text & A". The declaration, document type and processing instruction all
	// come out as unknown nodes that carry just a name.
	const std::vector<WNode> expected = {
		{EXN_UNKNOWN, L"xml", {}, false},
		{EXN_UNKNOWN, L"root", {}, false},
		{EXN_UNKNOWN, L"style", {}, false},
		{EXN_ELEMENT, L"root", {{L"a", L"1"}, {L"b", L"two"}}, false},
		{EXN_CDATA, L"<raw> & ", {}, false},
		{EXN_TEXT, L"text & A", {}, false},
		{EXN_COMMENT, L"note", {}, false},
		{EXN_ELEMENT, L"empty", {}, true},
		{EXN_ELEMENT_END, L"empty", {}, true},
		{EXN_ELEMENT, L"inner", {}, false},
		{EXN_TEXT, L"t", {}, false},
		{EXN_ELEMENT_END, L"inner", {}, false},
		{EXN_ELEMENT_END, L"root", {}, false},
	};
	EXPECT_EQ(ReadNodes(reader), expected);
}

TEST(XMLReader, AttributeAccessors)
{
	IReadFile* file = MemoryFile("<e n=\"12.7\" neg=\" -3e2\" plus=\"+4\" word=\"abc\" big=\"1e20\" small=\"-1e20\" nan=\"nan\"/>");
	CFileSystem fs;
	IXMLReader* reader = fs.createXMLReader(file);
	file->drop();
	ASSERT_TRUE(reader->read());

	struct SCase
	{
		const wchar_t* Name;
		s32 Int;
		f32 Float;
	};
	// Integers are cut towards zero (12.7 gives 12), accept leading blanks, signs and exponents ("
	// -3e2" gives -300), and stop at the limits of int when the number is too large. Words,
	// not-a-number and missing attributes give 0.
	const SCase cases[] = {
		{L"n", 12, 12.7f},
		{L"neg", -300, -300.f},
		{L"plus", 4, 4.f},
		{L"word", 0, 0.f},
		{L"big", INT_MAX, 1e20f},
		{L"small", INT_MIN, -1e20f},
		{L"nan", 0, 0.f},
		{L"missing", 0, 0.f},
	};
	for (const SCase& c : cases)
	{
		EXPECT_EQ(reader->getAttributeValueAsInt(c.Name), c.Int) << c.Name;
		// Not-a-number never equals anything, so its float value is not compared. The wstring
		// makes this a comparison of text instead of pointers.
		if (c.Name != std::wstring(L"nan"))
		{
			EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(c.Name), c.Float) << c.Name;
		}
	}
	EXPECT_EQ(reader->getAttributeValueAsInt(1), -300);
	EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(0), 12.7f);

	EXPECT_EQ(reader->getAttributeCount(), 7);
	EXPECT_EQ(reader->getAttributeValue(L"missing"), nullptr);
	EXPECT_STREQ(reader->getAttributeValueSafe(L"missing"), L"");
	EXPECT_STREQ(reader->getAttributeValueSafe(L"word"), L"abc");
	EXPECT_EQ(reader->getAttributeValue(static_cast<const wchar_t*>(nullptr)), nullptr);
	// One below the range, the first index past the seven attributes, and one far beyond.
	for (s32 idx : {-1, 7, 1000})
	{
		EXPECT_EQ(reader->getAttributeName(idx), nullptr);
		EXPECT_EQ(reader->getAttributeValue(idx), nullptr);
		EXPECT_EQ(reader->getAttributeValueAsInt(idx), 0);
	}

	// The element's end has no attributes.
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT_END);
	EXPECT_EQ(reader->getAttributeCount(), 0);
	EXPECT_EQ(reader->getAttributeValue(L"n"), nullptr);
	reader->drop();
}

TEST(XMLReader, BrokenDocumentsGiveNoNodes)
{
	const std::string valid = "<a><b x=\"1\">text</b></a>";
	// The UTF-16 case is given an explicit length because it contains zero bytes, and it stops in
	// the middle of a character. The last case cuts "/a>" off a valid document, so the fault comes
	// after complete elements and still no node may be handed out.
	const std::string cases[] = {
		"<a>",
		"<a></b>",
		"<a x=\"1></a>",
		"<a x=1/>",
		"<<<>>>",
		"plain text",
		"<a><!-- unterminated </a>",
		std::string("\xff\xfe\x00<\x00", 5),
		valid.substr(0, valid.size() - 3),
	};
	CFileSystem fs;
	for (const std::string& doc : cases)
	{
		// A fresh logger for each document ensures that the first line found belongs to this one.
		enginetest::ScopedGlobalLogger log;
		IReadFile* file = MemoryFile(doc);
		IXMLReader* reader = fs.createXMLReader(file);
		file->drop();
		// A parse error still yields a reader; the failure shows in its first read and in the log.
		ASSERT_NE(reader, nullptr) << doc;
		EXPECT_FALSE(reader->read()) << doc;
		EXPECT_EQ(reader->getNodeType(), EXN_NONE) << doc;
		EXPECT_STREQ(reader->getNodeName(), L"") << doc;
		EXPECT_EQ(reader->getAttributeCount(), 0) << doc;
		EXPECT_FALSE(reader->read()) << doc;
		reader->drop();
		ASSERT_FALSE(log.logger.lines.empty()) << doc;
		EXPECT_EQ(log.logger.lines[0].first.rfind("XML parse error", 0), 0u) << doc;
		EXPECT_EQ(log.logger.lines[0].second, ELL_ERROR);
	}

	// A document without anything gives no nodes either.
	IReadFile* empty = MemoryFile("");
	IXMLReaderUTF8* reader = fs.createXMLReaderUTF8(empty);
	empty->drop();
	ASSERT_NE(reader, nullptr);
	EXPECT_FALSE(reader->read());
	reader->drop();
}

TEST(XMLReader, DecodesUtf16Documents)
{
	// BOM, then <a t="é😀"/> in UTF-16LE (the emoji as a surrogate pair).
	const std::u16string text = u"<a t=\"\u00e9\U0001F600\"/>";
	std::string bytes = "\xff\xfe";
	// Each 16-bit unit is written low byte first by hand, so the bytes do not depend on the
	// machine's own order.
	for (char16_t c : text)
	{
		bytes += static_cast<char>(c & 0xFF);
		bytes += static_cast<char>(c >> 8);
	}
	CFileSystem fs;
	IReadFile* file = MemoryFile(bytes);
	IXMLReader* wide = fs.createXMLReader(file);
	// Creating the first reader used up the file, so it is rewound for the second.
	ASSERT_TRUE(file->seek(0));
	IXMLReaderUTF8* narrow = fs.createXMLReaderUTF8(file);
	file->drop();

	EXPECT_EQ(wide->getSourceFormat(), ETF_UTF16_LE);
	ASSERT_TRUE(wide->read());
	EXPECT_STREQ(wide->getNodeName(), L"a");
	EXPECT_STREQ(wide->getAttributeValue(L"t"), L"\u00e9\U0001F600");
	ASSERT_TRUE(narrow->read());
	EXPECT_STREQ(narrow->getAttributeValue("t"), "\xc3\xa9\xf0\x9f\x98\x80");
	wide->drop();
	narrow->drop();
}

TEST(XMLFileSystem, ReadersAndWritersOfFilesThatCannotBeOpened)
{
	mwtest::TempDir dir;
	CFileSystem fs;
	const std::string missing = dir.file("missing.xml");
	EXPECT_EQ(fs.createXMLReader(missing.c_str()), nullptr);
	EXPECT_EQ(fs.createXMLReaderUTF8(missing.c_str()), nullptr);
	EXPECT_EQ(fs.createXMLReader(static_cast<IReadFile*>(nullptr)), nullptr);
	EXPECT_EQ(fs.createXMLReaderUTF8(static_cast<IReadFile*>(nullptr)), nullptr);
	// The parent folders do not exist, and the writer is not expected to create them.
	EXPECT_EQ(fs.createXMLWriter(dir.file("no/such/folder/out.xml").c_str()), nullptr);
	EXPECT_EQ(fs.createXMLWriter(static_cast<IWriteFile*>(nullptr)), nullptr);
}

TEST(XMLFileSystem, ReadersFindFilesInMountedFoldersAndReadFromTheFilePosition)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("app/data/scene.xml"), "<scene/>");
	CFileSystem fs;
	// The app folder is the mounted root, so the name used below starts at data.
	ASSERT_TRUE(fs.addFolderFileArchive(dir.file("app").c_str()));
	IXMLReaderUTF8* reader = fs.createXMLReaderUTF8("data/scene.xml");
	ASSERT_NE(reader, nullptr);
	ASSERT_TRUE(reader->read());
	EXPECT_STREQ(reader->getNodeName(), "scene");
	reader->drop();

	// A reader given an open file reads what is left of it.
	IReadFile* file = MemoryFile("garbage<rest/>");
	// Seven bytes skip the word "garbage". Reading from the start would meet text outside the root
	// element.
	ASSERT_TRUE(file->seek(7));
	reader = fs.createXMLReaderUTF8(file);
	file->drop();
	ASSERT_TRUE(reader->read());
	EXPECT_STREQ(reader->getNodeName(), "rest");
	reader->drop();
}

TEST(XMLWriter, CommentsCannotEndEarly)
{
	StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile();
	CFileSystem fs;
	IXMLWriter* writer = fs.createXMLWriter(out);
	writer->writeElement(L"root", false);
	// XML forbids a double hyphen inside a comment and a hyphen right before its end. The writer
	// puts a space after such a hyphen, so "a--b-" becomes "a- -b- ".
	writer->writeComment(L"a--b-");
	writer->writeComment(L"-->");
	// This element reads back as an element only if both comments ended where they should.
	writer->writeElement(L"after", true);
	writer->writeClosingTag(L"root");
	writer->drop();

	// The writer is gone by now, but the test's own reference keeps the collected bytes alive
	// until they are copied.
	IReadFile* file = MemoryFile(out->Bytes);
	out->drop();
	const std::vector<WNode> expected = {
		{EXN_ELEMENT, L"root", {}, false},
		{EXN_COMMENT, L"a- -b- ", {}, false},
		{EXN_COMMENT, L"- ->", {}, false},
		{EXN_ELEMENT, L"after", {}, true},
		{EXN_ELEMENT_END, L"after", {}, true},
		{EXN_ELEMENT_END, L"root", {}, false},
	};
	EXPECT_EQ(ReadNodes(fs.createXMLReader(file)), expected);
	file->drop();
}

TEST(XMLWriter, ReportsShortWrites)
{
	// The file accepts 10 bytes in all. The first tag fits; the second runs past the limit and
	// gets a short count back, which the writer has to remember.
	StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile(10);
	CFileSystem fs;
	IXMLWriter* writer = fs.createXMLWriter(out);
	// The writer goes on using the file, so it must hold a reference of its own.
	out->drop();
	writer->writeElement(L"a", false);
	EXPECT_FALSE(writer->hasWriteError());
	writer->writeElement(L"long-element-name", true);
	EXPECT_TRUE(writer->hasWriteError());
	writer->drop();
}
