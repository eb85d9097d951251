/*
 * Holds an ordered list of named, typed values and reads and writes it as XML. Each entry is an
 * IAttribute whose subclass stores one kind and answers requests for other kinds, by default
 * through its text form. Setters by name change the first entry of that name, keeping its kind, or
 * append a new one; setters by index only change entries that exist. Reading XML picks the kind
 * from the element name and passes the value text to the new entry. The list owns its entries, and
 * clear deletes them.
 */
#include "CAttributes.h"

#include "ITexture.h"
#include "IVideoDriver.h"
#include "IXMLWriter.h"
#include "irrAlloc.h"
#include "utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace irr
{
namespace io
{

namespace
{

// XML element names of the kinds, by E_ATTRIBUTE_TYPE.
const wchar_t* const TypeNames[EAT_COUNT] = {L"int", L"float", L"string", L"bool", L"enum", L"color", L"colorf",
	L"vector3d", L"position", L"rect", L"dimension2d", L"matrix", L"quaternion", L"box", L"plane", L"triangle",
	L"line2d", L"line3d", L"stringwarray", L"binary", L"texture"};

// The longest list is a matrix with 16 numbers. CListAttribute, setListValue and getListValue size
// their buffers by this, so a kind with more numbers needs a larger value here.
const u32 MaxListCount = 16;

// Cuts towards zero and saturates: 2.9 gives 2, -2.9 gives -2, 3e9 gives 2147483647. The tests
// come before the cast because casting a NaN or an out-of-range value is undefined.
s32 toInt(f64 value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return std::numeric_limits<s32>::max();
	if (value <= -2147483648.0)
		return std::numeric_limits<s32>::min();
	return static_cast<s32>(value);
}

// Meant for the ASCII output of the format helpers; names and texts that may hold UTF-8 go through
// utf8ToWide instead.
core::stringw widen(const std::string& ascii)
{
	return core::stringw(ascii.c_str(), static_cast<u32>(ascii.size()));
}

std::string formatInt(s32 value)
{
	// The longest value, "-2147483648", takes 11 characters. to_chars writes no terminator, so the
	// string is built from the start and end pointers.
	char buf[16];
	return std::string(buf, std::to_chars(buf, buf + sizeof(buf), value).ptr);
}

// The shortest text that reads back to the same float, whatever the process's locale.
std::string formatFloat(f32 value)
{
	char buf[32];
	return std::string(buf, std::to_chars(buf, buf + sizeof(buf), value).ptr);
}

// The numbers 1, 2.7 and 3 become "1, 2.7, 3", or "1, 2, 3" as integers. parseList reads this form
// back.
std::string formatList(const f64* values, u32 count, bool integers)
{
	std::string out;
	for (u32 i = 0; i < count; ++i)
	{
		if (i)
			out += ", ";
		// Narrowing to f32 first keeps the text short: a float 0.1 held in an f64 would otherwise
		// print as 0.10000000149011612.
		out += integers ? formatInt(toInt(values[i])) : formatFloat(static_cast<f32>(values[i]));
	}
	return out;
}

bool isSeparator(wchar_t c)
{
	return c == L' ' || c == L',' || c == L'\t' || c == L'\n' || c == L'\r' || c == L';';
}

// Up to count numbers separated by commas or blanks; what is missing or no number reads 0.
void parseList(const wchar_t* text, f64* out, u32 count)
{
	// Clearing first lets every early exit below leave all count numbers defined.
	for (u32 i = 0; i < count; ++i)
		out[i] = 0.0;
	if (!text)
		return;
	u32 n = 0;
	while (*text && n < count)
	{
		// A run of separators counts as one, so "1,,3" reads as 1, 3 and not as 1, 0, 3.
		while (*text && isSeparator(*text))
			++text;
		if (!*text)
			break;
		// At most 63 characters of a token are kept, but the loop still walks to its end, so the
		// rest of a long token is not taken for the next number. A character outside ASCII becomes
		// '?', which ends the number there.
		char token[64];
		size_t len = 0;
		for (; *text && !isSeparator(*text); ++text)
			if (len + 1 < sizeof(token))
				token[len++] = (*text > 0 && *text < 0x7F) ? static_cast<char>(*text) : '?';
		// from_chars takes a leading minus but no plus, so "+5" needs its sign skipped.
		const char* begin = token;
		if (len && *begin == '+')
			++begin;
		// from_chars leaves value alone when it fails, so a bad token stores 0 and still uses up
		// its place: "1, x, 3" gives 1, 0, 3. Trailing letters are ignored, so "12px" gives 12.
		f64 value = 0.0;
		std::from_chars(begin, token + len, value);
		out[n++] = value;
	}
}

// Only the first number counts: "3, 4" gives 3, and null or empty text gives 0.
f64 parseNumber(const wchar_t* text)
{
	f64 value;
	parseList(text, &value, 1);
	return value;
}

bool isTrue(const wchar_t* text)
{
	static const wchar_t word[] = L"true";
	if (!text)
		return false;
	u32 i = 0;
	// Setting bit 0x20 turns a capital into its small letter ('T' 0x54 becomes 't' 0x74), so any
	// mix of case matches.
	for (; word[i]; ++i)
		if (!text[i] || (text[i] | 0x20) != word[i])
			return false;
	// The text must end here too, which refuses longer words such as "trueish". Blanks around the
	// word are not skipped.
	return text[i] == 0;
}

// The result is -1 for everything that is no hex digit, the terminating zero included; the parsers
// use that as their end test.
int hexDigit(wchar_t c)
{
	if (c >= L'0' && c <= L'9')
		return c - L'0';
	if (c >= L'a' && c <= L'f')
		return c - L'a' + 10;
	if (c >= L'A' && c <= L'F')
		return c - L'A' + 10;
	return -1;
}

// Output is in lower case, while hexDigit reads both cases.
const char HexDigits[] = "0123456789abcdef";

// The first (up to) eight hex digits after leading blanks, as an ARGB word.
video::SColor parseColor(const wchar_t* text)
{
	u32 value = 0;
	if (text)
	{
		while (*text == L' ' || *text == L'\t')
			++text;
		// Digits enter from the right, so a short text fills the low bits: "ff00" gives
		// 0x0000ff00, with alpha 0. Text that starts with another character, such as '#', gives 0.
		for (u32 i = 0; i < 8 && hexDigit(text[i]) >= 0; ++i)
			value = (value << 4) | static_cast<u32>(hexDigit(text[i]));
	}
	return video::SColor(value);
}

std::string formatColor(video::SColor color)
{
	std::string out(8, '0');
	const u32 argb = color.toARGB();
	// The shift runs from 28 down to 0, so the alpha digits come first. All eight digits are
	// written, leading zeros too, which parseColor needs to read the same word back.
	for (u32 i = 0; i < 8; ++i)
		out[i] = HexDigits[(argb >> (28 - 4 * i)) & 0xF];
	return out;
}

// Pairs of hex digits up to the first character that is not one.
void parseBinary(const wchar_t* text, core::array<u8>& out)
{
	// Emptied before the null test, so null text gives an empty result and not the old bytes.
	out.clear();
	if (!text)
		return;
	// text[1] is looked at only when text[0] is a digit, so the loop cannot step over the
	// terminator. A last single digit is dropped: "0a1" gives the one byte 0x0a.
	for (; hexDigit(text[0]) >= 0 && hexDigit(text[1]) >= 0; text += 2)
		out.push_back(static_cast<u8>(hexDigit(text[0]) << 4 | hexDigit(text[1])));
}

// Two digits a byte, the high half first: the bytes 10 and 255 become "0aff".
std::string formatBinary(const u8* data, u32 size)
{
	std::string out;
	out.reserve(size * 2);
	for (u32 i = 0; i < size; ++i)
	{
		out += HexDigits[data[i] >> 4];
		out += HexDigits[data[i] & 0xF];
	}
	return out;
}

} // namespace

//! One entry of an attribute list. Every kind has a text form (the XML value); conversions
//! between kinds go through it unless a kind knows a shorter way.
class IAttribute
{
public:
	explicit IAttribute(const c8* name) : Name(name ? name : "") {}
	// Virtual because CAttributes::clear deletes entries through this base, and the texture kind
	// must drop its texture then.
	virtual ~IAttribute() {}

	virtual E_ATTRIBUTE_TYPE getType() const = 0;
	virtual core::stringw getStringW() const = 0;
	virtual void setStringW(const wchar_t* text) = 0;

	// The default reads the first number of the text, so a string entry "3.5 m" answers 3.5. Kinds
	// that hold numbers override it to skip the text.
	virtual f64 getNumber() const { return parseNumber(getStringW().c_str()); }
	// Not virtual: a kind changes getInt and getFloat by overriding getNumber. The f64 in between
	// carries every s32 exactly, which an f32 could not.
	s32 getInt() const { return toInt(getNumber()); }
	f32 getFloat() const { return static_cast<f32>(getNumber()); }
	virtual void setInt(s32 value) { setStringW(widen(formatInt(value)).c_str()); }
	virtual void setFloat(f32 value) { setStringW(widen(formatFloat(value)).c_str()); }

	virtual bool getBool() const
	{
		const core::stringw text = getStringW();
		// Text is true when it is the word "true" or starts with a number other than 0: "2" is
		// true, "yes" and "0" are false.
		return isTrue(text.c_str()) || getNumber() != 0.0;
	}
	virtual void setBool(bool value) { setStringW(value ? L"true" : L"false"); }

	// Implementations fill all count numbers and pad with 0; getListValue relies on that because
	// its buffer starts uninitialised.
	virtual void getNumbers(f64* out, u32 count) const { parseList(getStringW().c_str(), out, count); }
	virtual void setNumbers(const f64* values, u32 count, bool integers)
	{
		setStringW(widen(formatList(values, count, integers)).c_str());
	}

	// The text is taken as hex digits, not as a decimal number: a string entry "10" gives the word
	// 0x10, that is 16.
	virtual video::SColor getColor() const { return parseColor(getStringW().c_str()); }
	virtual void setColor(video::SColor color) { setStringW(widen(formatColor(color)).c_str()); }
	virtual video::SColorf getColorf() const
	{
		// The order is red, green, blue, alpha. A missing number reads 0, so "1, 0.5, 0" gives
		// alpha 0.
		f64 n[4];
		getNumbers(n, 4);
		return video::SColorf(static_cast<f32>(n[0]), static_cast<f32>(n[1]), static_cast<f32>(n[2]), static_cast<f32>(n[3]));
	}
	virtual void setColorf(video::SColorf color)
	{
		const f64 n[4] = {color.r, color.g, color.b, color.a};
		setNumbers(n, 4, false);
	}

	virtual video::ITexture* getTexture() const { return 0; }
	virtual void setTexture(video::ITexture* texture)
	{
		// Outside the texture kind only the texture's name is stored; the entry takes no reference
		// to the texture.
		setStringW(texture ? utf8ToWide(texture->getName().c_str()).c_str() : L"");
	}

	// Text is not split into strings: only the string array kind answers with a filled array.
	virtual core::array<core::stringw> getArray() const { return core::array<core::stringw>(); }
	virtual void setArray(const core::array<core::stringw>& values)
	{
		// The joined text does not show where one string ends when a string itself contains ", ".
		core::stringw joined;
		for (u32 i = 0; i < values.size(); ++i)
		{
			if (i)
				joined += L", ";
			joined += values[i];
		}
		setStringW(joined.c_str());
	}

	// Reads the text as hex digits, so a string entry "0a0b" gives two bytes, and "hello" gives
	// none.
	virtual void getBinary(core::array<u8>& out) const { parseBinary(getStringW().c_str(), out); }
	virtual void setBinary(const u8* data, u32 size) { setStringW(widen(formatBinary(data, size)).c_str()); }

	//! The text form in UTF-8, kept until the entry changes or is asked again.
	virtual const c8* getEnum() const
	{
		EnumText = wideToUtf8(getStringW().c_str());
		return EnumText.c_str();
	}
	// The list of literals is kept only by the enum kind; here just the value is stored, as text.
	virtual void setEnum(const c8* value, const c8* const* /*literals*/) { setStringW(utf8ToWide(value).c_str()); }
	virtual void getEnumLiterals(core::array<core::stringc>& out) const { out.clear(); }

	// UTF-8, as the XML code converts it on the way in and out; findAttribute compares against it.
	core::stringc Name;

protected:
	// getEnum returns a bare pointer, so the converted text has to live in the entry. It is
	// mutable because getEnum is const.
	mutable core::stringc EnumText;
};

namespace
{

//! "int", "float" and "bool": one number, cut to the kind when stored.
class CNumberAttribute : public IAttribute
{
public:
	CNumberAttribute(const c8* name, E_ATTRIBUTE_TYPE type) : IAttribute(name), Type(type), Value(0.0) {}

	E_ATTRIBUTE_TYPE getType() const override { return Type; }

	core::stringw getStringW() const override
	{
		// A bool is written as a word, an int or a float as digits.
		if (Type == EAT_BOOL)
			return Value != 0.0 ? L"true" : L"false";
		return widen(Type == EAT_INT ? formatInt(toInt(Value)) : formatFloat(static_cast<f32>(Value)));
	}

	void setStringW(const wchar_t* text) override
	{
		// The word counts for the bool kind only. Other text goes through its number, so for a
		// bool "2" stores 1 and "false", which is no number, stores 0.
		if (Type == EAT_BOOL && isTrue(text))
			store(1.0);
		else
			store(parseNumber(text));
	}

	f64 getNumber() const override { return Value; }
	void setInt(s32 value) override { store(value); }
	void setFloat(f32 value) override { store(value); }
	bool getBool() const override { return Value != 0.0; }
	void setBool(bool value) override { store(value ? 1.0 : 0.0); }
	void getNumbers(f64* out, u32 count) const override
	{
		// The entry stands for a list whose first number is its value: 7 read as three numbers
		// gives 7, 0, 0.
		for (u32 i = 0; i < count; ++i)
			out[i] = i ? 0.0 : Value;
	}
	void setNumbers(const f64* values, u32 count, bool) override { store(count ? values[0] : 0.0); }
	// The number is the ARGB word seen as signed: opaque white is stored as -1 and comes back as
	// 0xffffffff. The int kind keeps every bit, while the float kind rounds to 24 significant
	// bits.
	video::SColor getColor() const override { return video::SColor(static_cast<u32>(getInt())); }
	void setColor(video::SColor color) override { store(static_cast<s32>(color.toARGB())); }
	video::SColorf getColorf() const override { return video::SColorf(getColor()); }
	void setColorf(video::SColorf color) override { setColor(color.toSColor()); }

private:
	// The setters end here, so Value always fits the kind: 2.7 is kept as 2 by an int, as the
	// nearest f32 by a float and as 1 by a bool.
	void store(f64 value)
	{
		if (Type == EAT_INT)
			Value = toInt(value);
		else if (Type == EAT_FLOAT)
			Value = static_cast<f32>(value);
		else
			Value = value != 0.0 ? 1.0 : 0.0;
	}

	E_ATTRIBUTE_TYPE Type;
	// An f64 holds each s32 and each f32 exactly, so one field serves all three kinds.
	f64 Value;
};

//! The geometric kinds and "colorf": a fixed count of numbers, integers for positions,
//! rectangles and sizes, floats for the others.
class CListAttribute : public IAttribute
{
public:
	CListAttribute(const c8* name, E_ATTRIBUTE_TYPE type) : IAttribute(name), Type(type), Count(0), Integers(false)
	{
		// Each Count and Integers here must agree with the SListKind of the same kind, and Count
		// may not pass MaxListCount, the size of Values.
		switch (type)
		{
		case EAT_POSITION2D:
		case EAT_DIMENSION2D:
			Count = 2;
			Integers = true;
			break;
		case EAT_RECT:
			Count = 4;
			Integers = true;
			break;
		case EAT_VECTOR3D:
			Count = 3;
			break;
		case EAT_MATRIX:
			Count = 16;
			break;
		case EAT_BBOX:
		case EAT_LINE3D:
			Count = 6;
			break;
		case EAT_TRIANGLE3D:
			Count = 9;
			break;
		default: // colorf, quaternion, plane, line2d
			Count = 4;
			break;
		}
		for (u32 i = 0; i < MaxListCount; ++i)
			Values[i] = 0.0;
	}

	E_ATTRIBUTE_TYPE getType() const override { return Type; }
	core::stringw getStringW() const override { return widen(formatList(Values, Count, Integers)); }
	void setStringW(const wchar_t* text) override
	{
		// Parsed into a separate buffer so that setNumbers can cut the numbers to the kind: the
		// text "3.7, 4" given to a position stores 3 and 4.
		f64 n[MaxListCount];
		parseList(text, n, Count);
		setNumbers(n, Count, Integers);
	}

	// A list used as one number answers with its first element. Setting it from an int goes the
	// other way through the text, so 5 given to a vector stores 5, 0, 0.
	f64 getNumber() const override { return Values[0]; }
	bool getBool() const override { return Values[0] != 0.0; }
	void getNumbers(f64* out, u32 count) const override
	{
		// Asking for more numbers than the kind has gives zeros for the rest, and asking for fewer
		// gives the first ones.
		for (u32 i = 0; i < count; ++i)
			out[i] = i < Count ? Values[i] : 0.0;
	}
	void setNumbers(const f64* values, u32 count, bool) override
	{
		// Runs over the kind's own Count, not the caller's: two numbers given to a vector set Z to
		// 0, and a fifth number given to a rectangle is ignored.
		for (u32 i = 0; i < Count; ++i)
		{
			const f64 v = i < count ? values[i] : 0.0;
			// Passing through f32 makes the stored value the one that formatList writes, so a list
			// read back from its text is unchanged.
			Values[i] = Integers ? static_cast<f64>(toInt(v)) : static_cast<f64>(static_cast<f32>(v));
		}
	}
	// The first four numbers serve as red, green, blue and alpha. A kind with three numbers has no
	// room for alpha, so it reads back as 0.
	video::SColor getColor() const override { return getColorf().toSColor(); }
	void setColor(video::SColor color) override { setColorf(video::SColorf(color)); }

private:
	E_ATTRIBUTE_TYPE Type;
	u32 Count;
	bool Integers;
	f64 Values[MaxListCount];
};

// Keeps the text exactly as given and leaves every conversion to the base class.
class CStringAttribute : public IAttribute
{
public:
	explicit CStringAttribute(const c8* name) : IAttribute(name) {}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_STRING; }
	core::stringw getStringW() const override { return Value; }
	void setStringW(const wchar_t* text) override { Value = text ? text : L""; }

private:
	core::stringw Value;
};

//! A literal (UTF-8) and the list it was chosen from, when one was given.
class CEnumAttribute : public IAttribute
{
public:
	explicit CEnumAttribute(const c8* name) : IAttribute(name) {}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_ENUM; }
	core::stringw getStringW() const override { return utf8ToWide(Value.c_str()); }
	// The literals stay as they are and the text is not checked against them. An entry read from
	// XML gets its value this way and has no literals, so its index is -1 until setEnum supplies a
	// list.
	void setStringW(const wchar_t* text) override { Value = wideToUtf8(text); }

	//! The index of the value in the literals; -1 when it is not one of them.
	f64 getNumber() const override
	{
		for (u32 i = 0; i < Literals.size(); ++i)
			if (Literals[i] == Value)
				return i;
		return -1.0;
	}
	// With the literals "a" and "b", 1 selects "b", while 2 or -1 leaves an empty value. The
	// literals must therefore be set before the index.
	void setInt(s32 value) override { Value = value >= 0 && static_cast<u32>(value) < Literals.size() ? Literals[value] : ""; }
	void setFloat(f32 value) override { setInt(toInt(value)); }

	// Points straight into Value, so EnumText is not used and the pointer lasts until the value
	// changes.
	const c8* getEnum() const override { return Value.c_str(); }
	void setEnum(const c8* value, const c8* const* literals) override
	{
		Value = value ? value : "";
		// A null list changes the value alone and keeps the literals from before. A list that is
		// given must end with a null pointer, which is what stops the loop below.
		if (!literals)
			return;
		Literals.clear();
		for (u32 i = 0; literals[i]; ++i)
			Literals.push_back(literals[i]);
	}
	void getEnumLiterals(core::array<core::stringc>& out) const override { out = Literals; }

private:
	core::stringc Value;
	core::array<core::stringc> Literals;
};

// Keeps a packed 8-bit-a-channel colour. Its text is an ARGB hex word, but as a list of numbers it
// gives red, green, blue and alpha, in that order.
class CColorAttribute : public IAttribute
{
public:
	explicit CColorAttribute(const c8* name) : IAttribute(name) {}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_COLOR; }
	core::stringw getStringW() const override { return widen(formatColor(Value)); }
	void setStringW(const wchar_t* text) override { Value = parseColor(text); }

	// The cast to s32 matters: opaque white gives -1, which setInt turns back into the same word.
	// Left unsigned it would be 4294967295, and toInt would cut that to 2147483647.
	f64 getNumber() const override { return static_cast<s32>(Value.toARGB()); }
	void setInt(s32 value) override { Value.set(static_cast<u32>(value)); }
	void setFloat(f32 value) override { setInt(toInt(value)); }
	// The whole word is tested, alpha included: opaque black is true, and only the word 0 is
	// false.
	bool getBool() const override { return Value.Value != 0; }
	void getNumbers(f64* out, u32 count) const override
	{
		const video::SColorf c(Value);
		const f64 n[4] = {c.r, c.g, c.b, c.a};
		for (u32 i = 0; i < count; ++i)
			out[i] = i < 4 ? n[i] : 0.0;
	}
	void setNumbers(const f64* values, u32 count, bool) override
	{
		// Numbers that are not given stay 0, and that includes alpha: three numbers make a fully
		// transparent colour.
		f64 n[4] = {0.0, 0.0, 0.0, 0.0};
		for (u32 i = 0; i < count && i < 4; ++i)
			n[i] = values[i];
		setColorf(video::SColorf(static_cast<f32>(n[0]), static_cast<f32>(n[1]), static_cast<f32>(n[2]), static_cast<f32>(n[3])));
	}
	video::SColor getColor() const override { return Value; }
	void setColor(video::SColor color) override { Value = color; }
	video::SColorf getColorf() const override { return video::SColorf(Value); }
	void setColorf(video::SColorf color) override { Value = color.toSColor(); }

private:
	video::SColor Value;
};

//! A texture (grabbed), written by its name and found again by name through the driver. A
//! name that finds no texture is kept, so that it is written back unchanged.
class CTextureAttribute : public IAttribute
{
public:
	// The driver is not grabbed here. The owning CAttributes holds the reference and deletes its
	// entries before it lets the driver go.
	CTextureAttribute(const c8* name, video::IVideoDriver* driver) : IAttribute(name), Value(0), Driver(driver) {}
	// Setting null drops the held texture.
	~CTextureAttribute() override { setTexture(0); }

	E_ATTRIBUTE_TYPE getType() const override { return EAT_TEXTURE; }
	core::stringw getStringW() const override { return Value ? utf8ToWide(Value->getName().c_str()) : MissingName; }
	void setStringW(const wchar_t* text) override
	{
		video::ITexture* texture = 0;
		// Empty text means no texture and asks the driver nothing. Without a driver every name
		// ends up in MissingName.
		if (text && *text && Driver)
			texture = Driver->getTexture(wideToUtf8(text).c_str());
		// Must come before MissingName is filled, because setTexture clears it.
		setTexture(texture);
		if (!texture)
			MissingName = text ? text : L"";
	}

	video::ITexture* getTexture() const override { return Value; }
	void setTexture(video::ITexture* texture) override
	{
		// Grabbing first keeps the texture alive when the entry is given the one it already holds
		// and has the last reference.
		if (texture)
			texture->grab();
		if (Value)
			Value->drop();
		Value = texture;
		MissingName = L"";
	}

private:
	video::ITexture* Value;
	video::IVideoDriver* Driver;
	// Filled only while Value is null; getStringW returns it then, so write puts the unresolved
	// name back into the XML.
	core::stringw MissingName;
};

class CStringArrayAttribute : public IAttribute
{
public:
	explicit CStringArrayAttribute(const c8* name) : IAttribute(name) {}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_STRINGWARRAY; }
	//! The strings joined with ", ".
	core::stringw getStringW() const override
	{
		core::stringw joined;
		for (u32 i = 0; i < Values.size(); ++i)
		{
			if (i)
				joined += L", ";
			joined += Values[i];
		}
		return joined;
	}
	//! One string.
	void setStringW(const wchar_t* text) override
	{
		// The text is not split at commas: "a, b" becomes one string. The joined form therefore
		// does not read back into the same array, and the XML code stores the strings one by one.
		Values.clear();
		Values.push_back(text ? text : L"");
	}
	core::array<core::stringw> getArray() const override { return Values; }
	void setArray(const core::array<core::stringw>& values) override { Values = values; }

private:
	core::array<core::stringw> Values;
};

// Keeps raw bytes, with pairs of hex digits as the text form. Requests for numbers or colours go
// through that text in the base class.
class CBinaryAttribute : public IAttribute
{
public:
	explicit CBinaryAttribute(const c8* name) : IAttribute(name) {}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_BINARY; }
	core::stringw getStringW() const override { return widen(formatBinary(Data.const_pointer(), Data.size())); }
	void setStringW(const wchar_t* text) override { parseBinary(text, Data); }
	void getBinary(core::array<u8>& out) const override { out = Data; }
	void setBinary(const u8* data, u32 size) override
	{
		Data.clear();
		// Reserves the space in one go, so the loop below does not grow the array step by step.
		// With size 0 the data pointer is not read.
		Data.reallocate(size);
		for (u32 i = 0; i < size; ++i)
			Data.push_back(data[i]);
	}

private:
	core::array<u8> Data;
};

// A kind without a case here gives null, and CAttributes::add does not test for it. A new kind
// needs a case here and a name in TypeNames at its own index.
IAttribute* createAttribute(E_ATTRIBUTE_TYPE type, const c8* name, video::IVideoDriver* driver)
{
	switch (type)
	{
	case EAT_INT:
	case EAT_FLOAT:
	case EAT_BOOL:
		return new (EMH_DEFAULT) CNumberAttribute(name, type);
	case EAT_STRING:
		return new (EMH_DEFAULT) CStringAttribute(name);
	case EAT_ENUM:
		return new (EMH_DEFAULT) CEnumAttribute(name);
	case EAT_COLOR:
		return new (EMH_DEFAULT) CColorAttribute(name);
	case EAT_TEXTURE:
		return new (EMH_DEFAULT) CTextureAttribute(name, driver);
	case EAT_STRINGWARRAY:
		return new (EMH_DEFAULT) CStringArrayAttribute(name);
	case EAT_BINARY:
		return new (EMH_DEFAULT) CBinaryAttribute(name);
	case EAT_COLORF:
	case EAT_VECTOR3D:
	case EAT_POSITION2D:
	case EAT_RECT:
	case EAT_DIMENSION2D:
	case EAT_MATRIX:
	case EAT_QUATERNION:
	case EAT_BBOX:
	case EAT_PLANE:
	case EAT_TRIANGLE3D:
	case EAT_LINE2D:
	case EAT_LINE3D:
		return new (EMH_DEFAULT) CListAttribute(name, type);
	default:
		return 0;
	}
}

// The geometric kinds as lists of numbers.
template <class T>
struct SListKind;

// Each specialisation turns a value into Count numbers and back, and Type names the kind that
// addList creates for it. to and from must use the same order, which is also the order in the XML
// text.
template <>
struct SListKind<core::vector3df>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_VECTOR3D;
	static const u32 Count = 3;
	static const bool Integers = false;
	static void to(const core::vector3df& v, f64* n) { n[0] = v.X, n[1] = v.Y, n[2] = v.Z; }
	static core::vector3df from(const f64* n)
	{
		return core::vector3df(static_cast<f32>(n[0]), static_cast<f32>(n[1]), static_cast<f32>(n[2]));
	}
};

// An integer kind: from goes through toInt, so fractions read from an entry of another kind are
// cut, and 3.7 becomes 3.
template <>
struct SListKind<core::position2di>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_POSITION2D;
	static const u32 Count = 2;
	static const bool Integers = true;
	static void to(const core::position2di& v, f64* n) { n[0] = v.X, n[1] = v.Y; }
	static core::position2di from(const f64* n) { return core::position2di(toInt(n[0]), toInt(n[1])); }
};

// The upper left corner comes first, then the lower right one: "10, 20, 110, 70" is 100 wide and
// 50 high.
template <>
struct SListKind<core::rect<s32>>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_RECT;
	static const u32 Count = 4;
	static const bool Integers = true;
	static void to(const core::rect<s32>& v, f64* n)
	{
		n[0] = v.UpperLeftCorner.X, n[1] = v.UpperLeftCorner.Y, n[2] = v.LowerRightCorner.X, n[3] = v.LowerRightCorner.Y;
	}
	static core::rect<s32> from(const f64* n) { return core::rect<s32>(toInt(n[0]), toInt(n[1]), toInt(n[2]), toInt(n[3])); }
};

template <>
struct SListKind<core::dimension2d<s32>>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_DIMENSION2D;
	static const u32 Count = 2;
	static const bool Integers = true;
	static void to(const core::dimension2d<s32>& v, f64* n) { n[0] = v.Width, n[1] = v.Height; }
	static core::dimension2d<s32> from(const f64* n) { return core::dimension2d<s32>(toInt(n[0]), toInt(n[1])); }
};

template <>
struct SListKind<core::matrix4>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_MATRIX;
	static const u32 Count = 16;
	static const bool Integers = false;
	static void to(const core::matrix4& v, f64* n)
	{
		for (u32 i = 0; i < 16; ++i)
			n[i] = v[i];
	}
	static core::matrix4 from(const f64* n)
	{
		// The matrix starts uninitialised because the loop below writes all 16 elements.
		core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
		for (u32 i = 0; i < 16; ++i)
			m[i] = static_cast<f32>(n[i]);
		return m;
	}
};

// W, the real part, is the last of the four numbers.
template <>
struct SListKind<core::quaternion>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_QUATERNION;
	static const u32 Count = 4;
	static const bool Integers = false;
	static void to(const core::quaternion& v, f64* n) { n[0] = v.X, n[1] = v.Y, n[2] = v.Z, n[3] = v.W; }
	static core::quaternion from(const f64* n)
	{
		return core::quaternion(static_cast<f32>(n[0]), static_cast<f32>(n[1]), static_cast<f32>(n[2]), static_cast<f32>(n[3]));
	}
};

// The smallest corner takes numbers 0 to 2 and the largest 3 to 5. Both are stored as they are,
// without sorting.
template <>
struct SListKind<core::aabbox3df>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_BBOX;
	static const u32 Count = 6;
	static const bool Integers = false;
	static void to(const core::aabbox3df& v, f64* n)
	{
		SListKind<core::vector3df>::to(v.MinEdge, n);
		SListKind<core::vector3df>::to(v.MaxEdge, n + 3);
	}
	static core::aabbox3df from(const f64* n)
	{
		return core::aabbox3df(SListKind<core::vector3df>::from(n), SListKind<core::vector3df>::from(n + 3));
	}
};

// The normal comes first and D last, matching the argument order of the constructor in from.
template <>
struct SListKind<core::plane3df>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_PLANE;
	static const u32 Count = 4;
	static const bool Integers = false;
	static void to(const core::plane3df& v, f64* n)
	{
		SListKind<core::vector3df>::to(v.Normal, n);
		n[3] = v.D;
	}
	static core::plane3df from(const f64* n)
	{
		return core::plane3df(SListKind<core::vector3df>::from(n), static_cast<f32>(n[3]));
	}
};

// Points A, B and C start at numbers 0, 3 and 6; keeping that order keeps the winding of the
// triangle.
template <>
struct SListKind<core::triangle3df>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_TRIANGLE3D;
	static const u32 Count = 9;
	static const bool Integers = false;
	static void to(const core::triangle3df& v, f64* n)
	{
		SListKind<core::vector3df>::to(v.pointA, n);
		SListKind<core::vector3df>::to(v.pointB, n + 3);
		SListKind<core::vector3df>::to(v.pointC, n + 6);
	}
	static core::triangle3df from(const f64* n)
	{
		return core::triangle3df(SListKind<core::vector3df>::from(n), SListKind<core::vector3df>::from(n + 3),
			SListKind<core::vector3df>::from(n + 6));
	}
};

template <>
struct SListKind<core::line2df>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_LINE2D;
	static const u32 Count = 4;
	static const bool Integers = false;
	static void to(const core::line2df& v, f64* n) { n[0] = v.start.X, n[1] = v.start.Y, n[2] = v.end.X, n[3] = v.end.Y; }
	static core::line2df from(const f64* n)
	{
		return core::line2df(static_cast<f32>(n[0]), static_cast<f32>(n[1]), static_cast<f32>(n[2]), static_cast<f32>(n[3]));
	}
};

// Start takes numbers 0 to 2 and end 3 to 5, so the direction of the line survives.
template <>
struct SListKind<core::line3df>
{
	static const E_ATTRIBUTE_TYPE Type = EAT_LINE3D;
	static const u32 Count = 6;
	static const bool Integers = false;
	static void to(const core::line3df& v, f64* n)
	{
		SListKind<core::vector3df>::to(v.start, n);
		SListKind<core::vector3df>::to(v.end, n + 3);
	}
	static core::line3df from(const f64* n)
	{
		return core::line3df(SListKind<core::vector3df>::from(n), SListKind<core::vector3df>::from(n + 3));
	}
};

// Works on an entry of any kind, since setNumbers is virtual: the vector (1, 2, 3) set on a string
// entry stores the text "1, 2, 3".
template <class T>
void setListValue(IAttribute* a, const T& value)
{
	f64 n[MaxListCount];
	SListKind<T>::to(value, n);
	a->setNumbers(n, SListKind<T>::Count, SListKind<T>::Integers);
}

// A missing entry reads as the type's default value.
template <class T>
T getListValue(const IAttribute* a)
{
	if (!a)
		return T();
	// The entry may be of another kind or too short: a string "1, 2" read as a vector gives (1, 2,
	// 0).
	f64 n[MaxListCount];
	a->getNumbers(n, SListKind<T>::Count);
	return SListKind<T>::from(n);
}

} // namespace

// The driver may be null. It is used only by texture entries, to find textures by name, and the
// reference taken here keeps it alive for them.
CAttributes::CAttributes(video::IVideoDriver* driver) : Driver(driver)
{
	setDebugName("CAttributes");
	if (Driver)
		Driver->grab();
}

CAttributes::~CAttributes()
{
	// Entries go first: texture entries keep a plain pointer to the driver and a reference to a
	// texture.
	clear();
	if (Driver)
		Driver->drop();
}

IAttribute* CAttributes::find(const c8* attributeName) const
{
	const s32 i = findAttribute(attributeName);
	return i < 0 ? 0 : Attributes[i];
}

IAttribute* CAttributes::at(s32 index) const
{
	// The sign is tested before the cast, so a negative index is not turned into a large unsigned
	// one.
	return index >= 0 && static_cast<u32>(index) < Attributes.size() ? Attributes[index] : 0;
}

// Appends without looking for the name. After adding a name twice, look-ups by name find the
// earlier entry, and the later one is reached by index only.
IAttribute* CAttributes::add(E_ATTRIBUTE_TYPE type, const c8* attributeName)
{
	IAttribute* a = createAttribute(type, attributeName, Driver);
	Attributes.push_back(a);
	return a;
}

u32 CAttributes::getAttributeCount() const
{
	return Attributes.size();
}

const c8* CAttributes::getAttributeName(s32 index) const
{
	const IAttribute* a = at(index);
	// The pointer leads into the entry, so it is good only until clear, read or the destructor
	// deletes that entry.
	return a ? a->Name.c_str() : 0;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getType() : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getType() : EAT_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeString(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? TypeNames[a->getType()] : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? TypeNames[a->getType()] : L"unknown";
}

bool CAttributes::existsAttribute(const c8* attributeName) const
{
	return findAttribute(attributeName) >= 0;
}

s32 CAttributes::findAttribute(const c8* attributeName) const
{
	if (!attributeName)
		return -1;
	// A linear search from the front, so the entry added first wins among equal names. The cost of
	// each call by name grows with the list.
	for (u32 i = 0; i < Attributes.size(); ++i)
		if (Attributes[i]->Name == attributeName)
			return static_cast<s32>(i);
	return -1;
}

void CAttributes::clear()
{
	for (u32 i = 0; i < Attributes.size(); ++i)
		delete Attributes[i];
	Attributes.clear();
}

// XML

bool CAttributes::read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
	if (!reader)
		return false;
	// Done before the element is looked for, so a failed search leaves the list empty, while a
	// null reader leaves it untouched.
	clear();

	const core::stringw element = elementName ? elementName : L"attributes";
	auto atElement = [&] { return reader->getNodeType() == EXN_ELEMENT && element == reader->getNodeName(); };
	// A reader that already stands on the element is used as it is. Otherwise the search moves
	// forward through the input, unless the caller allowed only the current element.
	if (!atElement())
	{
		if (readCurrentElementOnly)
			return false;
		bool found = false;
		while (!found && reader->read())
			found = atElement();
		if (!found)
			return false;
	}

	// Entries are the element's direct children; anything nested deeper is passed over.
	s32 depth = 0;
	// depth counts the open elements below the list's own one, so an element end met at depth 0
	// closes the list. Input that stops earlier also ends the loop, and the entries read so far
	// are kept.
	while (reader->read())
	{
		if (reader->getNodeType() == EXN_ELEMENT)
		{
			if (depth == 0)
				readAttributeFromXML(reader);
			++depth;
		}
		else if (reader->getNodeType() == EXN_ELEMENT_END)
		{
			if (depth == 0)
				break;
			--depth;
		}
	}
	return true;
}

void CAttributes::readAttributeFromXML(IXMLReader* reader)
{
	const core::stringw kind = reader->getNodeName();
	E_ATTRIBUTE_TYPE type = EAT_UNKNOWN;
	// The element name must match a name in TypeNames exactly; the index found is the kind.
	for (u32 i = 0; i < EAT_COUNT; ++i)
		if (kind == TypeNames[i])
			type = static_cast<E_ATTRIBUTE_TYPE>(i);
	// An element of an unknown name is skipped without failing the read, and its neighbours are
	// still loaded.
	if (type == EAT_UNKNOWN)
		return;

	const core::stringc name = wideToUtf8(reader->getAttributeValue(L"name"));
	IAttribute* a = add(type, name.c_str());
	if (type != EAT_STRINGWARRAY)
	{
		a->setStringW(reader->getAttributeValueSafe(L"value"));
		return;
	}

	// The count cannot be more than the element has attributes, whatever the file claims.
	const s32 count = core::clamp(reader->getAttributeValueAsInt(L"count"), 0, reader->getAttributeCount());
	core::array<core::stringw> values(static_cast<u32>(count));
	for (s32 i = 0; i < count; ++i)
	{
		// The keys are "value0", "value1" and so on. A key that is absent adds an empty string, so
		// later strings keep their index.
		const core::stringw key = core::stringw(L"value") + core::stringw(i);
		values.push_back(reader->getAttributeValueSafe(key.c_str()));
	}
	a->setArray(values);
}

bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
	if (!writer)
		return false;
	if (writeXMLHeader)
		writer->writeXMLHeader();

	const wchar_t* element = elementName ? elementName : L"attributes";
	// Opened as a non-empty element; the closing tag after the loop must use the same name.
	writer->writeElement(element, false);
	writer->writeLineBreak();

	for (u32 i = 0; i < Attributes.size(); ++i)
	{
		const IAttribute* a = Attributes[i];
		const core::stringw name = utf8ToWide(a->Name.c_str());
		if (a->getType() == EAT_STRINGWARRAY)
		{
			// A string array is written as separate attributes: "a" and "b" give count 2, value0
			// "a" and value1 "b". Commas inside the strings therefore survive, which the joined
			// text could not promise.
			const core::array<core::stringw> values = a->getArray();
			core::array<core::stringw> keys;
			core::array<core::stringw> texts;
			keys.push_back(L"name");
			texts.push_back(name);
			keys.push_back(L"count");
			texts.push_back(core::stringw(static_cast<s32>(values.size())));
			for (u32 v = 0; v < values.size(); ++v)
			{
				keys.push_back(core::stringw(L"value") + core::stringw(static_cast<s32>(v)));
				texts.push_back(values[v]);
			}
			writer->writeElement(TypeNames[EAT_STRINGWARRAY], true, keys, texts);
		}
		else
			writer->writeElement(TypeNames[a->getType()], true, L"name", name.c_str(), L"value", a->getStringW().c_str());
		writer->writeLineBreak();
	}

	writer->writeClosingTag(element);
	writer->writeLineBreak();
	// The result of the single writes is not looked at; the writer is asked once, after everything
	// has been written.
	return !writer->hasWriteError();
}

// Numbers

void CAttributes::addInt(const c8* attributeName, s32 value) { add(EAT_INT, attributeName)->setInt(value); }

// An entry that exists keeps its kind and converts the value: 5 set on a string stores "5", and on
// a bool stores 1. Only a new entry gets the int kind.
void CAttributes::setAttribute(const c8* attributeName, s32 value)
{
	if (IAttribute* a = find(attributeName))
		a->setInt(value);
	else
		addInt(attributeName, value);
}

// A missing entry and a stored 0 give the same answer; existsAttribute tells them apart.
s32 CAttributes::getAttributeAsInt(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getInt() : 0;
}

s32 CAttributes::getAttributeAsInt(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getInt() : 0;
}

// Never appends, as there is no name to give a new entry; an index out of range is ignored.
void CAttributes::setAttribute(s32 index, s32 value)
{
	if (IAttribute* a = at(index))
		a->setInt(value);
}

void CAttributes::addFloat(const c8* attributeName, f32 value) { add(EAT_FLOAT, attributeName)->setFloat(value); }

// On an int entry the fraction is lost: 2.9 is stored as 2.
void CAttributes::setAttribute(const c8* attributeName, f32 value)
{
	if (IAttribute* a = find(attributeName))
		a->setFloat(value);
	else
		addFloat(attributeName, value);
}

f32 CAttributes::getAttributeAsFloat(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getFloat() : 0.f;
}

f32 CAttributes::getAttributeAsFloat(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getFloat() : 0.f;
}

void CAttributes::setAttribute(s32 index, f32 value)
{
	if (IAttribute* a = at(index))
		a->setFloat(value);
}

// Strings

void CAttributes::addString(const c8* attributeName, const c8* value)
{
	// The wide text is a temporary that lives until the end of the statement, so the entry has to
	// copy it, as the string kind does.
	add(EAT_STRING, attributeName)->setStringW(utf8ToWide(value).c_str());
}

void CAttributes::addString(const c8* attributeName, const wchar_t* value)
{
	add(EAT_STRING, attributeName)->setStringW(value);
}

// The text is read by the entry's own kind: "12" set on an int entry stores the number 12, and
// "abc" stores 0.
void CAttributes::setAttribute(const c8* attributeName, const c8* value)
{
	if (IAttribute* a = find(attributeName))
		a->setStringW(utf8ToWide(value).c_str());
	else
		addString(attributeName, value);
}

void CAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
	if (IAttribute* a = find(attributeName))
		a->setStringW(value);
	else
		addString(attributeName, value);
}

// Works for every kind and gives the same text that write puts into the XML, in UTF-8: a vector
// answers "1, 2, 3".
core::stringc CAttributes::getAttributeAsString(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? wideToUtf8(a->getStringW().c_str()) : core::stringc();
}

core::stringc CAttributes::getAttributeAsString(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? wideToUtf8(a->getStringW().c_str()) : core::stringc();
}

core::stringw CAttributes::getAttributeAsStringW(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getStringW() : core::stringw();
}

core::stringw CAttributes::getAttributeAsStringW(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getStringW() : core::stringw();
}

void CAttributes::setAttribute(s32 index, const c8* value)
{
	if (IAttribute* a = at(index))
		a->setStringW(utf8ToWide(value).c_str());
}

void CAttributes::setAttribute(s32 index, const wchar_t* value)
{
	if (IAttribute* a = at(index))
		a->setStringW(value);
}

// Booleans

void CAttributes::addBool(const c8* attributeName, bool value) { add(EAT_BOOL, attributeName)->setBool(value); }

void CAttributes::setAttribute(const c8* attributeName, bool value)
{
	if (IAttribute* a = find(attributeName))
		a->setBool(value);
	else
		addBool(attributeName, value);
}

bool CAttributes::getAttributeAsBool(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getBool() : false;
}

bool CAttributes::getAttributeAsBool(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getBool() : false;
}

void CAttributes::setAttribute(s32 index, bool value)
{
	if (IAttribute* a = at(index))
		a->setBool(value);
}

// Enumerations

void CAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
	add(EAT_ENUM, attributeName)->setEnum(enumValue, enumerationLiterals);
}

void CAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals)
{
	IAttribute* a = add(EAT_ENUM, attributeName);
	// The literals have to be in place before setInt, which picks the value from them. In the
	// other order the list would still be empty and so would the value.
	a->setEnum("", enumerationLiterals);
	a->setInt(enumValue);
}

// Passing null literals keeps the list an enum entry already has; for a new entry it means that no
// index can be worked out.
void CAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
	if (IAttribute* a = find(attributeName))
		a->setEnum(enumValue, enumerationLiterals);
	else
		addEnum(attributeName, enumValue, enumerationLiterals);
}

void CAttributes::setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals)
{
	if (IAttribute* a = at(index))
		a->setEnum(enumValue, enumerationLiterals);
}

// The pointer belongs to the entry, so copy the text if it must outlast a change to the entry. A
// missing entry gives null.
const c8* CAttributes::getAttributeAsEnumeration(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getEnum() : 0;
}

const c8* CAttributes::getAttributeAsEnumeration(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getEnum() : 0;
}

namespace
{
s32 literalIndex(const c8* value, const c8* const* literals)
{
	// A null value stands for a missing entry and gives -1, the same as a value that is not in the
	// list.
	if (!value || !literals)
		return -1;
	for (s32 i = 0; literals[i]; ++i)
		if (std::strcmp(value, literals[i]) == 0)
			return i;
	return -1;
}
} // namespace

// The index counts in the caller's list, not in the literals kept by the entry, so it also works
// for entries read from XML.
s32 CAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const
{
	return literalIndex(getAttributeAsEnumeration(attributeName), enumerationLiteralsToUse);
}

s32 CAttributes::getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const
{
	return literalIndex(getAttributeAsEnumeration(index), enumerationLiteralsToUse);
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
	core::array<core::stringc>& outLiterals) const
{
	// Cleared here as well, so that a missing entry does not leave the caller's old literals in
	// place.
	outLiterals.clear();
	if (const IAttribute* a = find(attributeName))
		a->getEnumLiterals(outLiterals);
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) const
{
	outLiterals.clear();
	if (const IAttribute* a = at(index))
		a->getEnumLiterals(outLiterals);
}

// Colours

void CAttributes::addColor(const c8* attributeName, video::SColor value) { add(EAT_COLOR, attributeName)->setColor(value); }

// The result depends on the kind found: a string stores eight hex digits, an int the signed ARGB
// word, and a list the four channels as numbers.
void CAttributes::setAttribute(const c8* attributeName, video::SColor value)
{
	if (IAttribute* a = find(attributeName))
		a->setColor(value);
	else
		addColor(attributeName, value);
}

video::SColor CAttributes::getAttributeAsColor(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getColor() : video::SColor();
}

video::SColor CAttributes::getAttributeAsColor(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getColor() : video::SColor();
}

void CAttributes::setAttribute(s32 index, video::SColor value)
{
	if (IAttribute* a = at(index))
		a->setColor(value);
}

void CAttributes::addColorf(const c8* attributeName, video::SColorf value)
{
	add(EAT_COLORF, attributeName)->setColorf(value);
}

// A new entry keeps four floats. An existing "color" entry keeps its kind and rounds the channels
// to its packed form.
void CAttributes::setAttribute(const c8* attributeName, video::SColorf value)
{
	if (IAttribute* a = find(attributeName))
		a->setColorf(value);
	else
		addColorf(attributeName, value);
}

video::SColorf CAttributes::getAttributeAsColorf(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getColorf() : video::SColorf();
}

video::SColorf CAttributes::getAttributeAsColorf(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getColorf() : video::SColorf();
}

void CAttributes::setAttribute(s32 index, video::SColorf value)
{
	if (IAttribute* a = at(index))
		a->setColorf(value);
}

// Geometry: every kind is a list of numbers.

template <class T>
void CAttributes::addList(const c8* attributeName, const T& value)
{
	setListValue(add(SListKind<T>::Type, attributeName), value);
}

// As with the other setters, an existing entry keeps its kind, so a vector set on a position loses
// Z and the fractions.
template <class T>
void CAttributes::setList(const c8* attributeName, const T& value)
{
	if (IAttribute* a = find(attributeName))
		setListValue(a, value);
	else
		addList(attributeName, value);
}

// Defines five members for one type: add, set by name, get by name, get by index and set by index.
// By index nothing is appended, and a missing entry reads as TYPE().
#define MW_LIST_ATTRIBUTE(TYPE, NAME)                                                                 \
	void CAttributes::add##NAME(const c8* attributeName, const TYPE& value) { addList(attributeName, value); } \
	void CAttributes::setAttribute(const c8* attributeName, const TYPE& value) { setList(attributeName, value); } \
	TYPE CAttributes::getAttributeAs##NAME(const c8* attributeName) const { return getListValue<TYPE>(find(attributeName)); } \
	TYPE CAttributes::getAttributeAs##NAME(s32 index) const { return getListValue<TYPE>(at(index)); } \
	void CAttributes::setAttribute(s32 index, const TYPE& value)                                      \
	{                                                                                                 \
		if (IAttribute* a = at(index))                                                                \
			setListValue(a, value);                                                                   \
	}

// Each TYPE needs an SListKind specialisation, or the line does not compile. A type with a comma
// in its name would have to be aliased first, since the macro would split it into two arguments.
MW_LIST_ATTRIBUTE(core::vector3df, Vector3d)
MW_LIST_ATTRIBUTE(core::position2di, Position2d)
MW_LIST_ATTRIBUTE(core::rect<s32>, Rect)
MW_LIST_ATTRIBUTE(core::dimension2d<s32>, Dimension2d)
MW_LIST_ATTRIBUTE(core::matrix4, Matrix)
MW_LIST_ATTRIBUTE(core::quaternion, Quaternion)
MW_LIST_ATTRIBUTE(core::aabbox3df, Box)
MW_LIST_ATTRIBUTE(core::plane3df, Plane)
MW_LIST_ATTRIBUTE(core::triangle3df, Triangle)
MW_LIST_ATTRIBUTE(core::line2df, Line2d)
MW_LIST_ATTRIBUTE(core::line3df, Line3d)

#undef MW_LIST_ATTRIBUTE

// Textures

void CAttributes::addTexture(const c8* attributeName, video::ITexture* texture)
{
	add(EAT_TEXTURE, attributeName)->setTexture(texture);
}

// On an entry of another kind the texture's name is stored as text and no reference is held.
void CAttributes::setAttribute(const c8* attributeName, video::ITexture* texture)
{
	if (IAttribute* a = find(attributeName))
		a->setTexture(texture);
	else
		addTexture(attributeName, texture);
}

// Only texture entries answer here; a string entry holding a texture name gives null. No extra
// reference is taken, so a caller that keeps the texture must grab it.
video::ITexture* CAttributes::getAttributeAsTexture(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getTexture() : 0;
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getTexture() : 0;
}

void CAttributes::setAttribute(s32 index, video::ITexture* texture)
{
	if (IAttribute* a = at(index))
		a->setTexture(texture);
}

// Arrays of strings

void CAttributes::addArray(const c8* attributeName, const core::array<core::stringw>& value)
{
	add(EAT_STRINGWARRAY, attributeName)->setArray(value);
}

// An entry of another kind gets the strings joined with ", ", and getAttributeAsArray then no
// longer returns them.
void CAttributes::setAttribute(const c8* attributeName, const core::array<core::stringw>& value)
{
	if (IAttribute* a = find(attributeName))
		a->setArray(value);
	else
		addArray(attributeName, value);
}

core::array<core::stringw> CAttributes::getAttributeAsArray(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	return a ? a->getArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getAttributeAsArray(s32 index) const
{
	const IAttribute* a = at(index);
	return a ? a->getArray() : core::array<core::stringw>();
}

void CAttributes::setAttribute(s32 index, const core::array<core::stringw>& value)
{
	if (IAttribute* a = at(index))
		a->setArray(value);
}

// Binary data

namespace
{
void copyBinary(const IAttribute* a, void* outData, s32 maxSizeInBytes)
{
	if (!outData || maxSizeInBytes <= 0)
		return;
	// The whole buffer is zeroed first, so a missing entry gives all zeros and short data is
	// padded: 3 bytes read into 8 leave five zeros.
	std::memset(outData, 0, static_cast<size_t>(maxSizeInBytes));
	if (!a)
		return;
	core::array<u8> data;
	a->getBinary(data);
	// Copies no more than the buffer holds: 10 bytes read into 4 give the first 4. The empty test
	// keeps a possibly null data pointer away from memcpy.
	if (!data.empty())
		std::memcpy(outData, data.const_pointer(), core::min_(data.size(), static_cast<u32>(maxSizeInBytes)));
}
} // namespace

// Null data or a size of 0 or less stores an empty value. Without the test a size of -1 would
// become 4294967295 in the cast.
void CAttributes::addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes)
{
	add(EAT_BINARY, attributeName)
		->setBinary(static_cast<const u8*>(data), data && dataSizeInBytes > 0 ? static_cast<u32>(dataSizeInBytes) : 0);
}

void CAttributes::setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes)
{
	if (IAttribute* a = find(attributeName))
		a->setBinary(static_cast<const u8*>(data), data && dataSizeInBytes > 0 ? static_cast<u32>(dataSizeInBytes) : 0);
	else
		addBinary(attributeName, data, dataSizeInBytes);
}

void CAttributes::getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const
{
	copyBinary(find(attributeName), outData, maxSizeInBytes);
}

void CAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const
{
	copyBinary(at(index), outData, maxSizeInBytes);
}

// Decodes the whole value just to count its bytes, so it also answers for text kinds. The result
// is the buffer size that getAttributeAsBinaryData needs to return everything.
s32 CAttributes::getAttributeBinaryDataSize(const c8* attributeName) const
{
	const IAttribute* a = find(attributeName);
	if (!a)
		return 0;
	core::array<u8> data;
	a->getBinary(data);
	return static_cast<s32>(data.size());
}

void CAttributes::setAttribute(s32 index, const void* data, s32 dataSizeInBytes)
{
	if (IAttribute* a = at(index))
		a->setBinary(static_cast<const u8*>(data), data && dataSizeInBytes > 0 ? static_cast<u32>(dataSizeInBytes) : 0);
}

} // end namespace io
} // end namespace irr
