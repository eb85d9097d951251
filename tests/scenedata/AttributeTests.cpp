// The attribute list: every kind through XML and back, conversions between kinds, reading from
// a reader that stands anywhere in a document, and materials as attribute lists.

#include "CFileSystem.h"
#include "CNullDriver.h"
#include "IAttributes.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"

#include "SceneDataTestUtil.h"
#include "TestSupport.h"
#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

using namespace irr;
using namespace irr::io;
using scenedatatest::MemoryFile;
using scenedatatest::StringWriteFile;

namespace
{

// The position of a literal is its enumeration value, so "plum" is 2. No count goes with the list:
// the closing 0 ends it, and 3 is the first value with no literal.
const c8* const Fruit[] = {"apple", "pear", "plum", 0};

// A file system, a null driver on it with two named textures, and helpers to pass an attribute
// list through an XML document.
class AttributeFixture : public ::testing::Test
{
protected:
	AttributeFixture()
	{
		Driver = video::createNullDriver(&Fs, core::dimension2d<s32>(480, 320));
		// "Brick" is registered with a capital while the tests ask for "brick", so they pass only
		// if letter case does not matter on the way from registration to lookup.
		for (const c8* name : {"Brick", "moss"})
		{
			video::ITexture* t = new (EMH_DEFAULT) videotest::FakeTexture(name);
			static_cast<video::CNullDriver*>(Driver)->addTexture(t);
			// Gives up the reference from new. The tests look the texture up again later, so the
			// driver has to hold one of its own.
			t->drop();
		}
	}
	// The driver was given the address of Fs. Dropping it in the destructor body releases it while
	// Fs still exists, since members are destroyed only after the body has run.
	~AttributeFixture() override { Driver->drop(); }

	// The pointer is borrowed: callers compare it or hand it on, and never drop it.
	video::ITexture* Texture(const c8* name) { return static_cast<video::CNullDriver*>(Driver)->findTexture(name); }

	// The list written as an XML document, through the file system's writer.
	std::string Write(IAttributes* attributes, bool header = true)
	{
		// This reference is kept until Bytes has been copied, since the last drop would destroy
		// the object that holds the string. The writer goes first, so the text is taken only once
		// writing is over.
		StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile();
		IXMLWriter* writer = Fs.createXMLWriter(out);
		EXPECT_TRUE(attributes->write(writer, header));
		writer->drop();
		const std::string bytes = out->Bytes;
		out->drop();
		return bytes;
	}

	// A new list (for the fixture's driver) read from a document.
	IAttributes* Read(const std::string& document)
	{
		IReadFile* file = MemoryFile(document);
		IXMLReader* reader = Fs.createXMLReader(file);
		file->drop();
		// The list gets the driver so that texture entries can be resolved to that driver's
		// textures by name. The caller owns the returned list and must drop it.
		IAttributes* attributes = Fs.createEmptyAttributes(Driver);
		// An EXPECT, as the fatal ASSERT macros only compile in functions that return void. On
		// failure the test goes on with whatever list there is.
		EXPECT_TRUE(attributes->read(reader));
		reader->drop();
		return attributes;
	}

	CFileSystem Fs;
	video::IVideoDriver* Driver;
};

core::matrix4 SampleMatrix()
{
	// The sixteen elements all differ, rising in steps of 0.1 from about -0.7 to 0.8, so a
	// transposed, shifted or repeated element shows up in the comparison.
	core::matrix4 m;
	for (s32 i = 0; i < 16; ++i)
		m[i] = 0.1f * i - 0.7f;
	return m;
}

// List a is filled, written and read into b. The two are compared entry by entry through the
// generic getters, then b alone against the literal values, and last b is written again and must
// give the same text.
TEST_F(AttributeFixture, EveryKindRoundTripsThroughXML)
{
	// Includes both ends of the byte range and the step from 0x7f to 0x80, where sign extension
	// would show; 0x00 and 0x01 need their leading zero kept in the text.
	const u8 bytes[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff};
	core::array<core::stringw> strings;
	// Each string guards one danger: a comma would split an array stored as one joined text, an
	// empty string must keep its place so the size stays 3, and the last needs escaping and a
	// character outside ASCII.
	strings.push_back(L"first, with a comma");
	strings.push_back(L"");
	strings.push_back(L"<&\"\u65e5\">");

	IAttributes* a = Fs.createEmptyAttributes(Driver);
	// The magnitude of INT_MIN does not fit in an int, so code that parses the digits as a
	// positive int and negates afterwards would overflow here.
	a->addInt("Int", INT_MIN);
	a->addFloat("Float", 0.1f);
	// The smallest normal float. Written with a fixed number of decimals it would come back as 0.
	a->addFloat("Tiny", 1.17549435e-38f);
	// Holds markup characters, a line break, a tab, quotes and a two-byte UTF-8 letter (c3 a9). An
	// XML parser may turn a raw line break or tab in an attribute value into a space, so those
	// must survive as well.
	a->addString("String", "a & b <c>\n\t\"caf\xc3\xa9\"");
	// U+1F600 lies beyond 16 bits: it is one wchar_t where that type has 32 bits and a surrogate
	// pair where it has 16.
	a->addString("Wide", L"\U0001F600 wide");
	a->addBool("Bool", true);
	a->addEnum("Enum", "plum", Fruit);
	a->addColor("Color", video::SColor(0x80FF4020));
	a->addColorf("Colorf", video::SColorf(0.25f, 0.5f, 1.f / 3.f, 0.75f));
	a->addVector3d("Vector", core::vector3df(1.5f, -2.25f, 1e7f));
	a->addPosition2d("Position", core::position2di(-7, 12));
	a->addRect("Rect", core::rect<s32>(1, 2, 300, 400));
	a->addDimension2d("Dimension", core::dimension2d<s32>(480, 320));
	a->addMatrix("Matrix", SampleMatrix());
	a->addQuaternion("Quaternion", core::quaternion(0.1f, 0.2f, 0.3f, 0.9f));
	a->addBox("Box", core::aabbox3df(-1.f, -2.f, -3.f, 4.f, 5.f, 6.f));
	a->addPlane("Plane", core::plane3df(core::vector3df(0.f, 1.f, 0.f), -4.5f));
	a->addTriangle("Triangle", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), core::vector3df(7, 8, 9)));
	a->addLine2d("Line2d", core::line2df(0.5f, 1.5f, 2.5f, 3.5f));
	a->addLine3d("Line3d", core::line3df(1, 2, 3, 4, 5, 6));
	a->addTexture("Texture", Texture("brick"));
	// A null texture still makes an entry, which must come back with the texture kind and not
	// vanish from the count.
	a->addTexture("NoTexture", 0);
	a->addArray("Array", strings);
	a->addBinary("Binary", bytes, sizeof(bytes));

	const std::string document = Write(a);
	IAttributes* b = Read(document);
	// Fatal, because the loop below uses the same index in both lists.
	ASSERT_EQ(b->getAttributeCount(), a->getAttributeCount()) << document;
	for (u32 i = 0; i < a->getAttributeCount(); ++i)
	{
		const s32 idx = static_cast<s32>(i);
		EXPECT_STREQ(b->getAttributeName(idx), a->getAttributeName(idx));
		EXPECT_EQ(b->getAttributeType(idx), a->getAttributeType(idx)) << a->getAttributeName(idx);
		EXPECT_STREQ(b->getAttributeTypeString(idx), a->getAttributeTypeString(idx));
		EXPECT_EQ(b->getAttributeAsStringW(idx), a->getAttributeAsStringW(idx)) << a->getAttributeName(idx);
	}

	EXPECT_EQ(b->getAttributeAsInt("Int"), INT_MIN);
	// Floats are compared for equality, without tolerance, so the text must carry enough digits to
	// restore the same value; nine significant digits do for a 32-bit float.
	EXPECT_EQ(b->getAttributeAsFloat("Float"), 0.1f);
	EXPECT_EQ(b->getAttributeAsFloat("Tiny"), 1.17549435e-38f);
	EXPECT_STREQ(b->getAttributeAsString("String").c_str(), "a & b <c>\n\t\"caf\xc3\xa9\"");
	EXPECT_STREQ(b->getAttributeAsStringW("Wide").c_str(), L"\U0001F600 wide");
	EXPECT_TRUE(b->getAttributeAsBool("Bool"));
	EXPECT_STREQ(b->getAttributeAsEnumeration("Enum"), "plum");
	EXPECT_EQ(b->getAttributeAsEnumeration("Enum", Fruit), 2);
	EXPECT_EQ(b->getAttributeAsColor("Color"), video::SColor(0x80FF4020));
	const video::SColorf cf = b->getAttributeAsColorf("Colorf");
	EXPECT_EQ(cf.b, 1.f / 3.f);
	EXPECT_EQ(cf.a, 0.75f);
	EXPECT_EQ(b->getAttributeAsVector3d("Vector"), core::vector3df(1.5f, -2.25f, 1e7f));
	EXPECT_EQ(b->getAttributeAsPosition2d("Position"), core::position2di(-7, 12));
	EXPECT_EQ(b->getAttributeAsRect("Rect"), core::rect<s32>(1, 2, 300, 400));
	EXPECT_EQ(b->getAttributeAsDimension2d("Dimension"), core::dimension2d<s32>(480, 320));
	const core::matrix4 m = b->getAttributeAsMatrix("Matrix");
	for (s32 i = 0; i < 16; ++i)
		EXPECT_EQ(m[i], SampleMatrix()[i]) << i;
	const core::quaternion q = b->getAttributeAsQuaternion("Quaternion");
	EXPECT_EQ(q.X, 0.1f);
	EXPECT_EQ(q.W, 0.9f);
	EXPECT_EQ(b->getAttributeAsBox("Box").MinEdge, core::vector3df(-1.f, -2.f, -3.f));
	EXPECT_EQ(b->getAttributeAsBox("Box").MaxEdge, core::vector3df(4.f, 5.f, 6.f));
	EXPECT_EQ(b->getAttributeAsPlane("Plane").D, -4.5f);
	EXPECT_EQ(b->getAttributeAsPlane("Plane").Normal, core::vector3df(0.f, 1.f, 0.f));
	EXPECT_EQ(b->getAttributeAsTriangle("Triangle").pointC, core::vector3df(7, 8, 9));
	EXPECT_EQ(b->getAttributeAsLine2d("Line2d").end, core::vector2df(2.5f, 3.5f));
	EXPECT_EQ(b->getAttributeAsLine3d("Line3d").start, core::vector3df(1, 2, 3));
	EXPECT_EQ(b->getAttributeAsTexture("Texture"), Texture("brick"));
	EXPECT_EQ(b->getAttributeAsTexture("NoTexture"), nullptr);
	const core::array<core::stringw> arr = b->getAttributeAsArray("Array");
	ASSERT_EQ(arr.size(), 3u);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(arr[i], strings[i]) << i;
	// Zeroed first, so that if too few bytes are copied, memcmp compares known values and not
	// indeterminate ones.
	u8 read[sizeof(bytes)] = {};
	b->getAttributeAsBinaryData("Binary", read, sizeof(read));
	EXPECT_EQ(std::memcmp(read, bytes, sizeof(bytes)), 0);

	// Writing the list read back gives the same document.
	EXPECT_EQ(Write(b), document);
	a->drop();
	b->drop();
}

// One list holds entries of several kinds, each read through getters of other kinds. The second
// half does the reverse and sets entries from values of a foreign kind.
TEST_F(AttributeFixture, ValuesConvertBetweenKinds)
{
	IAttributes* a = Fs.createEmptyAttributes(Driver);
	a->addString("VectorText", "1, 2.5, -3");
	// Eight hex digits in the order alpha, red, green, blue: ff, 10, 20, 30.
	a->addString("ColorText", "ff102030");
	a->addString("BoolText", "TRUE");
	a->addString("Texture", "moss");
	a->addInt("Int", 42);
	a->addFloat("Float", -2.75f);
	a->addVector3d("Vector", core::vector3df(4.f, 5.f, 6.f));
	// The same colour as the Colorf entry below: SColor takes alpha first and SColorf takes it
	// last, and 51 / 255 = 0.2. That lets each be checked against the other.
	a->addColor("Color", video::SColor(255, 255, 0, 51));
	a->addColorf("Colorf", video::SColorf(1.f, 0.f, 0.2f, 1.f));
	a->addEnum("Enum", 1, Fruit);
	a->addRect("Rect", core::rect<s32>(1, 2, 3, 4));

	EXPECT_EQ(a->getAttributeAsVector3d("VectorText"), core::vector3df(1.f, 2.5f, -3.f));
	EXPECT_EQ(a->getAttributeAsColor("ColorText"), video::SColor(0xff102030));
	EXPECT_TRUE(a->getAttributeAsBool("BoolText"));
	// The driver does have a texture named "moss", yet reading a string entry as a texture gives
	// null: the getter does not look the name up.
	EXPECT_EQ(a->getAttributeAsTexture("Texture"), nullptr);
	EXPECT_FLOAT_EQ(a->getAttributeAsFloat("Int"), 42.f);
	EXPECT_STREQ(a->getAttributeAsString("Int").c_str(), "42");
	EXPECT_TRUE(a->getAttributeAsBool("Int"));
	// Conversion cuts towards zero: -2.75 gives -2, where rounding down would give -3.
	EXPECT_EQ(a->getAttributeAsInt("Float"), -2);
	EXPECT_STREQ(a->getAttributeAsString("Float").c_str(), "-2.75");
	EXPECT_STREQ(a->getAttributeAsString("Vector").c_str(), "4, 5, 6");
	// X and Y are taken and Z is left out.
	EXPECT_EQ(a->getAttributeAsPosition2d("Vector"), core::position2di(4, 5));
	EXPECT_STREQ(a->getAttributeAsString("Color").c_str(), "ffff0033");
	EXPECT_FLOAT_EQ(a->getAttributeAsColorf("Color").b, 0.2f);
	EXPECT_EQ(a->getAttributeAsColor("Colorf"), video::SColor(255, 255, 0, 51));
	EXPECT_EQ(a->getAttributeAsInt("Enum"), 1);
	EXPECT_STREQ(a->getAttributeAsString("Enum").c_str(), "pear");
	// On an entry that is no enumeration, the text getter falls back to the value's ordinary text.
	EXPECT_STREQ(a->getAttributeAsEnumeration("Vector"), "4, 5, 6");
	EXPECT_STREQ(a->getAttributeAsString("Rect").c_str(), "1, 2, 3, 4");
	// The four numbers of a rectangle are not split into elements; the array getter gives an empty
	// array.
	EXPECT_EQ(a->getAttributeAsArray("Rect").size(), 0u);

	// setAttribute keeps an entry's kind and appends what is missing.
	a->setAttribute("Int", 2.9f);
	EXPECT_EQ(a->getAttributeType("Int"), EAT_INT);
	EXPECT_EQ(a->getAttributeAsInt("Int"), 2);
	// Blanks separate the numbers here and commas did in "VectorText"; both forms must parse.
	a->setAttribute("Vector", "7 8 9");
	EXPECT_EQ(a->getAttributeAsVector3d("Vector"), core::vector3df(7.f, 8.f, 9.f));
	a->setAttribute("Enum", 2);
	EXPECT_STREQ(a->getAttributeAsEnumeration("Enum"), "plum");
	// 3 is the position of the closing 0 in Fruit, one past "plum", so the entry's text becomes
	// empty.
	a->setAttribute("Enum", 3);
	EXPECT_STREQ(a->getAttributeAsEnumeration("Enum"), "");
	a->setAttribute("Texture", Texture("moss"));
	EXPECT_STREQ(a->getAttributeAsString("Texture").c_str(), "moss");
	const u32 count = a->getAttributeCount();
	// A new entry goes to the end, so its index is the count from before the call; the lines below
	// rely on that.
	a->setAttribute("New", core::quaternion(0.f, 0.f, 0.f, 1.f));
	ASSERT_EQ(a->getAttributeCount(), count + 1);
	EXPECT_EQ(a->getAttributeType(static_cast<s32>(count)), EAT_QUATERNION);
	// The entry stays a quaternion and takes the vector's numbers in order, so the third one
	// arrives in Z.
	a->setAttribute(static_cast<s32>(count), core::vector3df(1.f, 2.f, 3.f));
	EXPECT_EQ(a->getAttributeAsQuaternion("New").Z, 3.f);
	a->drop();
}

TEST_F(AttributeFixture, MissingEntriesReadAsEmptyValues)
{
	IAttributes* a = Fs.createEmptyAttributes(Driver);
	a->addInt("Only", 1);
	// The cast gives both elements the type const c8*; a bare nullptr has a type of its own and
	// the braced list would not compile. A null name must act like a name that is not there.
	for (const c8* name : {"Nothing", static_cast<const c8*>(nullptr)})
	{
		EXPECT_FALSE(a->existsAttribute(name));
		EXPECT_EQ(a->findAttribute(name), -1);
		EXPECT_EQ(a->getAttributeType(name), EAT_UNKNOWN);
		EXPECT_STREQ(a->getAttributeTypeString(name), L"unknown");
		EXPECT_EQ(a->getAttributeAsInt(name), 0);
		EXPECT_FALSE(a->getAttributeAsBool(name));
		EXPECT_STREQ(a->getAttributeAsString(name).c_str(), "");
		// The two enumeration getters report a missing entry differently: the text form gives
		// null, the index form -1.
		EXPECT_EQ(a->getAttributeAsEnumeration(name), nullptr);
		EXPECT_EQ(a->getAttributeAsEnumeration(name, Fruit), -1);
		// Matrix and quaternion fall back to the identity, not to zeros.
		EXPECT_TRUE(a->getAttributeAsMatrix(name).isIdentity());
		EXPECT_EQ(a->getAttributeAsQuaternion(name).W, 1.f);
		EXPECT_EQ(a->getAttributeAsTexture(name), nullptr);
		EXPECT_EQ(a->getAttributeBinaryDataSize(name), 0);
	}
	// With one entry only index 0 is valid: -1 lies before it, 1 is the first past the end and 50
	// is far off.
	for (s32 idx : {-1, 1, 50})
	{
		EXPECT_EQ(a->getAttributeName(idx), nullptr);
		EXPECT_EQ(a->getAttributeType(idx), EAT_UNKNOWN);
		EXPECT_EQ(a->getAttributeAsFloat(idx), 0.f);
		// Setting by name appends a missing entry, but setting by a bad index does nothing, so the
		// count below is still 1.
		a->setAttribute(idx, 5);
	}
	EXPECT_EQ(a->getAttributeCount(), 1u);
	a->clear();
	EXPECT_EQ(a->getAttributeCount(), 0u);
	a->drop();
}

TEST_F(AttributeFixture, EnumerationsAndBinaryData)
{
	IAttributes* a = Fs.createEmptyAttributes(Driver);
	// 7 is past the three literals, so the text is empty. "grape" is not among them either, so its
	// index is -1.
	a->addEnum("ByIndex", 7, Fruit);
	a->addEnum("ByText", "grape", Fruit);
	EXPECT_STREQ(a->getAttributeAsEnumeration("ByIndex"), "");
	EXPECT_EQ(a->getAttributeAsEnumeration("ByText", Fruit), -1);
	EXPECT_EQ(a->getAttributeAsInt("ByText"), -1);
	core::array<core::stringc> literals;
	a->getAttributeEnumerationLiteralsOfEnumeration("ByText", literals);
	// The closing 0 of Fruit is not counted as a literal.
	ASSERT_EQ(literals.size(), 3u);
	EXPECT_STREQ(literals[2].c_str(), "plum");

	// Literals are not written: an enumeration read back knows only its text.
	a->setAttribute("ByText", "pear", Fruit);
	IAttributes* b = Read(Write(a));
	// The array still holds three literals from the call above, so a size of 0 also shows that the
	// call empties it first.
	b->getAttributeEnumerationLiteralsOfEnumeration("ByText", literals);
	EXPECT_EQ(literals.size(), 0u);
	// The index comes from searching the caller's list for the stored text: "pear" is at 1.
	EXPECT_EQ(b->getAttributeAsEnumeration("ByText", Fruit), 1);
	b->drop();

	const u8 data[] = {1, 2, 3, 4, 5};
	a->addBinary("Data", data, sizeof(data));
	// Null data counts as empty whatever size is passed, so the stored size is 0 and not 10.
	a->addBinary("Nothing", nullptr, 10);
	EXPECT_EQ(a->getAttributeBinaryDataSize("Data"), 5);
	EXPECT_EQ(a->getAttributeBinaryDataSize("Nothing"), 0);
	EXPECT_STREQ(a->getAttributeAsString("Data").c_str(), "0102030405");

	// A smaller buffer takes the first bytes; a larger one is cleared after the data.
	u8 small[3];
	a->getAttributeAsBinaryData("Data", small, sizeof(small));
	EXPECT_EQ(small[2], 3);
	u8 large[8];
	// Filled with 0xAA so that the zeros expected from index 5 on can only have been put there by
	// the getter.
	std::memset(large, 0xAA, sizeof(large));
	a->getAttributeAsBinaryData("Data", large, sizeof(large));
	EXPECT_EQ(large[4], 5);
	EXPECT_EQ(large[5], 0);
	EXPECT_EQ(large[7], 0);
	// A null buffer and a negative size must both be harmless; the calls only have to return.
	a->getAttributeAsBinaryData("Data", nullptr, 8);
	a->getAttributeAsBinaryData("Data", large, -1);
	a->drop();
}

TEST_F(AttributeFixture, ReadingFollowsTheDocument)
{
	// Inside <attributes> stand an unknown element, an unknown element with a known one nested in
	// it, an array with a huge count, a texture the driver lacks and an entry without a name.
	const std::string document =
		"<?xml version=\"1.0\"?>\n"
		"<scene>\n"
		"  <before/>\n"
		"  <attributes>\n"
		"    <int name=\"A\" value=\"1\"/>\n"
		"    <mystery name=\"Skipped\" value=\"9\"/>\n"
		"    <group><int name=\"Nested\" value=\"2\"/></group>\n"
		"    <stringwarray name=\"S\" count=\"2000000000\" value0=\"x\"/>\n"
		"    <texture name=\"Missing\" value=\"no_such_texture\"/>\n"
		"    <float value=\"3\"/>\n"
		"  </attributes>\n"
		"  <after/>\n"
		"</scene>\n";
	IReadFile* file = MemoryFile(document);
	IXMLReader* reader = Fs.createXMLReader(file);
	file->drop();
	IAttributes* a = Fs.createEmptyAttributes(Driver);
	// Reading replaces the contents, so this entry must be gone afterwards.
	a->addInt("Stale", 5);

	// Standing on <scene>: the current-element form refuses, the other form moves on.
	ASSERT_TRUE(reader->read() && reader->read());
	EXPECT_FALSE(a->read(reader, true));
	ASSERT_TRUE(a->read(reader));
	// The four are A, S, Missing and the nameless float. <group> is skipped with its contents, so
	// Nested is not picked up either.
	ASSERT_EQ(a->getAttributeCount(), 4u);
	EXPECT_EQ(a->getAttributeAsInt("A"), 1);
	EXPECT_FALSE(a->existsAttribute("Stale"));
	EXPECT_FALSE(a->existsAttribute("Skipped"));
	EXPECT_FALSE(a->existsAttribute("Nested"));
	// The count cannot exceed what the element holds.
	const core::array<core::stringw> s = a->getAttributeAsArray("S");
	// The element has three XML attributes (name, count, value0), so 2000000000 is cut to 3. Only
	// value0 exists, which leaves the other two strings empty.
	ASSERT_EQ(s.size(), 3u);
	EXPECT_STREQ(s[0].c_str(), L"x");
	EXPECT_STREQ(s[2].c_str(), L"");
	// A texture that cannot be found keeps its name.
	EXPECT_EQ(a->getAttributeAsTexture("Missing"), nullptr);
	EXPECT_STREQ(a->getAttributeAsString("Missing").c_str(), "no_such_texture");
	// An entry without a name is kept under an empty one and can be reached by its index, here the
	// last.
	EXPECT_STREQ(a->getAttributeName(3), "");
	EXPECT_EQ(a->getAttributeAsFloat(3), 3.f);

	// The reader stands on the end of <attributes>.
	ASSERT_TRUE(reader->read());
	EXPECT_STREQ(reader->getNodeName(), L"after");

	// No further such element: false.
	EXPECT_FALSE(a->read(reader));
	EXPECT_FALSE(a->read(nullptr));
	reader->drop();
	a->drop();
}

TEST_F(AttributeFixture, EmptyElementsAndOtherElementNames)
{
	// There is no XML declaration, so the first read lands on <root> and the second on the first
	// <attributes/>.
	IReadFile* file = MemoryFile("<root><attributes/><attributes/><node><custom><bool name=\"B\" value=\"true\"/></custom></node></root>");
	IXMLReader* reader = Fs.createXMLReader(file);
	file->drop();
	IAttributes* a = Fs.createEmptyAttributes(Driver);

	// An empty element is a list of nothing and does not swallow what follows it.
	ASSERT_TRUE(reader->read() && reader->read());
	ASSERT_TRUE(a->read(reader, true));
	EXPECT_EQ(a->getAttributeCount(), 0u);
	ASSERT_TRUE(reader->read());
	ASSERT_TRUE(a->read(reader, true));
	ASSERT_TRUE(reader->read());
	EXPECT_STREQ(reader->getNodeName(), L"node");

	// From <node> the search goes forward into its child. Only the element name given is matched,
	// in place of the default one.
	ASSERT_TRUE(a->read(reader, false, L"custom"));
	EXPECT_TRUE(a->getAttributeAsBool("B"));
	// The list left the reader on </custom>, so one step leads to </node>.
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT_END);
	EXPECT_STREQ(reader->getNodeName(), L"node");
	reader->drop();

	// And the list written under another name reads back under it.
	const std::string doc = Write(a, false);
	// rfind with position 0 can match only at the very start, so this tests that the text begins
	// with the element and no XML declaration comes before it.
	EXPECT_EQ(doc.rfind("<attributes>", 0), 0u) << doc;
	StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile();
	IXMLWriter* writer = Fs.createXMLWriter(out);
	EXPECT_TRUE(a->write(writer, false, L"userData"));
	writer->drop();
	// Fixes the layout to the character: a tab for each level, a blank before the closing slash
	// and a line break after each tag.
	EXPECT_EQ(out->Bytes, "<userData>\n\t<bool name=\"B\" value=\"true\" />\n</userData>\n");
	out->drop();
	EXPECT_FALSE(a->write(nullptr));
	a->drop();
}

TEST_F(AttributeFixture, WriteFailsWhenTheFileCannotTakeIt)
{
	IAttributes* a = Fs.createEmptyAttributes(Driver);
	a->addString("Name", "long enough to fill the file");
	// The string value alone has 28 characters, so a file limited to 20 cannot hold the document.
	StringWriteFile* out = new (EMH_DEFAULT) StringWriteFile(20);
	IXMLWriter* writer = Fs.createXMLWriter(out);
	// Dropped before anything is written, as Bytes is not looked at here; the writer has to keep
	// the file alive by itself.
	out->drop();
	EXPECT_FALSE(a->write(writer));
	writer->drop();
	a->drop();
}

// Materials

video::SMaterial SampleMaterial(video::ITexture* t0, video::ITexture* t3)
{
	video::SMaterial m;
	m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	// The sixteen colour channels run from 1 to 16, so a swapped colour or channel cannot go
	// unnoticed.
	m.setAmbientColor(video::SColor(1, 2, 3, 4));
	m.setDiffuseColor(video::SColor(5, 6, 7, 8));
	m.setEmissiveColor(video::SColor(9, 10, 11, 12));
	m.setSpecularColor(video::SColor(13, 14, 15, 16));
	m.setShininess(20.5f);
	m.setMaterialTypeParam(1, 0.25f);
	m.setMaterialTypeParam(2, -1.5f);
	// Slots 0 and 3 are set and 1 and 2 stay empty, so textures must return to their own slot and
	// not just to the next free one.
	m.setTexture(0, t0);
	m.setTexture(3, t3);
	m.setFlag(video::EMF_WIREFRAME, true);
	m.setFlag(video::EMF_GOURAUD_SHADING, false);
	m.setFlag(video::EMF_LIGHTING, false);
	m.setFlag(video::EMF_ZWRITE_ENABLE, false);
	m.setFlag(video::EMF_ZBUFFER, false);
	// Set although the depth buffer flag is off: the function must be kept whatever that flag
	// says.
	m.setZBufferFunc(5);
	m.setFlag(video::EMF_BACK_FACE_CULLING, false);
	m.setFlag(video::EMF_FRONT_FACE_CULLING, true);
	m.setFlag(video::EMF_FOG_ENABLE, true);
	m.setFlag(video::EMF_NORMALIZE_NORMALS, true);
	return m;
}

TEST_F(AttributeFixture, MaterialsRoundTripThroughXML)
{
	const video::SMaterial original = SampleMaterial(Texture("brick"), Texture("moss"));
	IAttributes* a = Driver->createAttributesFromMaterial(original);
	ASSERT_NE(a, nullptr);

	// The order is checked as well as the names. Texture names count from 1, so slot 0 is
	// "Texture1" and slot 3 is "Texture4".
	const c8* const names[] = {"Type", "Ambient", "Diffuse", "Emissive", "Specular", "Shininess", "Param1", "Param2",
		"Texture1", "Texture2", "Texture3", "Texture4", "Wireframe", "GouraudShading", "Lighting", "ZWriteEnable",
		"ZBuffer", "ZBufferFunc", "BackfaceCulling", "FrontfaceCulling", "FogEnable", "NormalizeNormals"};
	ASSERT_EQ(a->getAttributeCount(), sizeof(names) / sizeof(names[0]));
	for (u32 i = 0; i < a->getAttributeCount(); ++i)
		EXPECT_STREQ(a->getAttributeName(static_cast<s32>(i)), names[i]);
	EXPECT_EQ(a->getAttributeType("Type"), EAT_ENUM);
	EXPECT_STREQ(a->getAttributeAsEnumeration("Type"), "trans_add");
	EXPECT_EQ(a->getAttributeType("ZBufferFunc"), EAT_INT);

	IAttributes* b = Read(Write(a));
	video::SMaterial copy;
	Driver->fillMaterialStructureFromAttributes(copy, b);
	EXPECT_TRUE(copy == original);
	EXPECT_EQ(copy.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(copy.DiffuseColor, original.DiffuseColor);
	EXPECT_EQ(copy.getTexture(0), Texture("brick"));
	EXPECT_EQ(copy.getTexture(1), nullptr);
	EXPECT_EQ(copy.getTexture(3), Texture("moss"));
	EXPECT_EQ(copy.getZBufferFunc(), 5u);
	// The batchable bit is masked out because the list has no entry for it, so it is not carried
	// over.
	EXPECT_EQ(copy.Flags & ~static_cast<u32>(video::EMF_DIFFUSE_IS_BATCHABLE),
		original.Flags & ~static_cast<u32>(video::EMF_DIFFUSE_IS_BATCHABLE));
	EXPECT_EQ(copy.getSortKey(), original.getSortKey());
	a->drop();
	b->drop();
}

TEST_F(AttributeFixture, MaterialTypesFollowTheRegisteredRendererNames)
{
	video::CNullDriver* driver = static_cast<video::CNullDriver*>(Driver);
	// An existing renderer is registered a second time under a new name, since only the name and
	// the number matter here.
	video::IMaterialRenderer* renderer = driver->getMaterialRenderer(0);
	const s32 gameType = driver->addMaterialRenderer(renderer, "BC Font");
	// The new type takes the next free number, so the built-in ones occupy 0 to 26.
	ASSERT_EQ(gameType, 27);

	// A renderer registered after the built-in ones is written by its name and read back.
	video::SMaterial m;
	m.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(gameType));
	IAttributes* a = Driver->createAttributesFromMaterial(m);
	EXPECT_STREQ(a->getAttributeAsEnumeration("Type"), "BC Font");
	video::SMaterial copy;
	Driver->fillMaterialStructureFromAttributes(copy, a);
	EXPECT_EQ(copy.MaterialType, gameType);

	// A name no renderer has, or none at all, leaves the type; a partial list changes only what
	// it names.
	for (const c8* type : {"no such renderer", ""})
	{
		IAttributes* partial = Fs.createEmptyAttributes(Driver);
		// With no literal list the entry holds just its text, as it would after being read from
		// XML.
		partial->addEnum("Type", type, 0);
		partial->addBool("Lighting", false);
		video::SMaterial target;
		// A type other than those in the list, set beforehand, so that a type overwritten by
		// mistake can be seen.
		target.setMaterialType(video::EMT_SPHERE_MAP);
		Driver->fillMaterialStructureFromAttributes(target, partial);
		EXPECT_EQ(target.MaterialType, video::EMT_SPHERE_MAP);
		EXPECT_FALSE(target.getFlag(video::EMF_LIGHTING));
		EXPECT_TRUE(target.getFlag(video::EMF_ZBUFFER));
		EXPECT_EQ(target.AmbientColor, video::SMaterial().AmbientColor);
		partial->drop();
	}
	// A null list must be accepted.
	Driver->fillMaterialStructureFromAttributes(copy, nullptr);
	a->drop();
}

} // namespace
