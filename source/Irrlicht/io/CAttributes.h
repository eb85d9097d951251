/*
 * Declares the concrete attribute list: typed values kept in one array and reached by name or by
 * position. Each value type follows one pattern, an add method taking a name, then getters and
 * setters in a by-name and a by-index form. The setters share the name setAttribute, so the number
 * and types of the arguments alone decide which kind of entry a call means. Private helpers look
 * entries up and create them, and read and write exchange the list with XML.
 */
#pragma once

#include <irrlicht/irrArray.h>

#include "IAttributes.h"

namespace irr
{
namespace video
{
class IVideoDriver;
}
namespace io
{

class IAttribute;

//! The engine's attribute list: entries in the order they were added, each owned by the list.
//! Texture entries are resolved through the driver given at construction (grabbed; may be null).
class CAttributes : public IAttributes
{
public:
	explicit CAttributes(video::IVideoDriver* driver = 0);
	~CAttributes() override;

	// The count is u32 while the index parameters are s32. On an empty list count - 1 wraps to
	// 4294967295, so a loop running backwards has to convert to s32 before subtracting.
	u32 getAttributeCount() const override;
	const c8* getAttributeName(s32 index) const override;
	E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const override;
	// A literal 0 as argument selects this overload, since int to s32 is an exact match and 0 to
	// const c8* needs a conversion. The same holds for the other name and index pairs.
	E_ATTRIBUTE_TYPE getAttributeType(s32 index) const override;
	const wchar_t* getAttributeTypeString(const c8* attributeName) const override;
	const wchar_t* getAttributeTypeString(s32 index) const override;
	bool existsAttribute(const c8* attributeName) const override;
	// New entries go to the end and the class declares no method that removes a single one, so a
	// position found here stays right while entries are only added; clear() makes it stale.
	s32 findAttribute(const c8* attributeName) const override;
	void clear() override;

	bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = 0) override;
	bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = 0) override;

	void addInt(const c8* attributeName, s32 value) override;
	// The value's type picks the overload: 5 means this one, 5.0f the f32 one. A double such as
	// 0.5, or a u32, converts equally well to s32, f32 and bool, so the call is ambiguous and does
	// not compile; write 0.5f or cast.
	void setAttribute(const c8* attributeName, s32 value) override;
	s32 getAttributeAsInt(const c8* attributeName) const override;
	s32 getAttributeAsInt(s32 index) const override;
	void setAttribute(s32 index, s32 value) override;

	void addFloat(const c8* attributeName, f32 value) override;
	void setAttribute(const c8* attributeName, f32 value) override;
	f32 getAttributeAsFloat(const c8* attributeName) const override;
	f32 getAttributeAsFloat(s32 index) const override;
	void setAttribute(s32 index, f32 value) override;

	void addString(const c8* attributeName, const c8* value) override;
	// With a narrow and a wide overload, a literal 0 or nullptr as the value is ambiguous here,
	// whereas setAttribute(name, 0) compiles and means the s32 overload.
	void addString(const c8* attributeName, const wchar_t* value) override;
	void setAttribute(const c8* attributeName, const c8* value) override;
	void setAttribute(const c8* attributeName, const wchar_t* value) override;
	// Returned by value, so the text stays valid after the entry changes or the list is cleared.
	core::stringc getAttributeAsString(const c8* attributeName) const override;
	core::stringc getAttributeAsString(s32 index) const override;
	core::stringw getAttributeAsStringW(const c8* attributeName) const override;
	core::stringw getAttributeAsStringW(s32 index) const override;
	void setAttribute(s32 index, const c8* value) override;
	void setAttribute(s32 index, const wchar_t* value) override;

	void addBool(const c8* attributeName, bool value) override;
	// A pointer type with no overload of its own, such as const void*, converts to bool and lands
	// here. Binary data needs the three-argument form with its size.
	void setAttribute(const c8* attributeName, bool value) override;
	bool getAttributeAsBool(const c8* attributeName) const override;
	bool getAttributeAsBool(s32 index) const override;
	void setAttribute(s32 index, bool value) override;

	// The literals come as a bare pointer with no count, so the end of the list has to be marked
	// inside it, in Irrlicht by a null pointer: { "a", "b", 0 }.
	void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
	// Enumeration values can be added by number but set only by literal: a two-argument
	// setAttribute with a number means the s32 overload. To set value 2, pass
	// enumerationLiterals[2].
	void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) override;
	void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
	void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) override;
	const c8* getAttributeAsEnumeration(const c8* attributeName) const override;
	const c8* getAttributeAsEnumeration(s32 index) const override;
	s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const override;
	s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const override;
	void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName, core::array<core::stringc>& outLiterals) const override;
	void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) const override;

	void addColor(const c8* attributeName, video::SColor value) override;
	void setAttribute(const c8* attributeName, video::SColor value) override;
	video::SColor getAttributeAsColor(const c8* attributeName) const override;
	video::SColor getAttributeAsColor(s32 index) const override;
	void setAttribute(s32 index, video::SColor value) override;

	// SColorf holds four floats while SColor packs four 8-bit channels into a u32. A channel of
	// 0.5 has no exact SColor counterpart, as 127/255 is about 0.498 and 128/255 about 0.502, so
	// converting between the two kinds can lose precision.
	void addColorf(const c8* attributeName, video::SColorf value) override;
	void setAttribute(const c8* attributeName, video::SColorf value) override;
	video::SColorf getAttributeAsColorf(const c8* attributeName) const override;
	video::SColorf getAttributeAsColorf(s32 index) const override;
	void setAttribute(s32 index, video::SColorf value) override;

	void addVector3d(const c8* attributeName, const core::vector3df& value) override;
	void setAttribute(const c8* attributeName, const core::vector3df& value) override;
	core::vector3df getAttributeAsVector3d(const c8* attributeName) const override;
	core::vector3df getAttributeAsVector3d(s32 index) const override;
	void setAttribute(s32 index, const core::vector3df& value) override;

	void addPosition2d(const c8* attributeName, const core::position2di& value) override;
	void setAttribute(const c8* attributeName, const core::position2di& value) override;
	core::position2di getAttributeAsPosition2d(const c8* attributeName) const override;
	core::position2di getAttributeAsPosition2d(s32 index) const override;
	void setAttribute(s32 index, const core::position2di& value) override;

	void addRect(const c8* attributeName, const core::rect<s32>& value) override;
	void setAttribute(const c8* attributeName, const core::rect<s32>& value) override;
	core::rect<s32> getAttributeAsRect(const c8* attributeName) const override;
	core::rect<s32> getAttributeAsRect(s32 index) const override;
	void setAttribute(s32 index, const core::rect<s32>& value) override;

	void addDimension2d(const c8* attributeName, const core::dimension2d<s32>& value) override;
	void setAttribute(const c8* attributeName, const core::dimension2d<s32>& value) override;
	core::dimension2d<s32> getAttributeAsDimension2d(const c8* attributeName) const override;
	core::dimension2d<s32> getAttributeAsDimension2d(s32 index) const override;
	void setAttribute(s32 index, const core::dimension2d<s32>& value) override;

	void addMatrix(const c8* attributeName, const core::matrix4& value) override;
	void setAttribute(const c8* attributeName, const core::matrix4& value) override;
	core::matrix4 getAttributeAsMatrix(const c8* attributeName) const override;
	core::matrix4 getAttributeAsMatrix(s32 index) const override;
	void setAttribute(s32 index, const core::matrix4& value) override;

	void addQuaternion(const c8* attributeName, const core::quaternion& value) override;
	void setAttribute(const c8* attributeName, const core::quaternion& value) override;
	core::quaternion getAttributeAsQuaternion(const c8* attributeName) const override;
	core::quaternion getAttributeAsQuaternion(s32 index) const override;
	void setAttribute(s32 index, const core::quaternion& value) override;

	void addBox(const c8* attributeName, const core::aabbox3df& value) override;
	void setAttribute(const c8* attributeName, const core::aabbox3df& value) override;
	core::aabbox3df getAttributeAsBox(const c8* attributeName) const override;
	core::aabbox3df getAttributeAsBox(s32 index) const override;
	void setAttribute(s32 index, const core::aabbox3df& value) override;

	void addPlane(const c8* attributeName, const core::plane3df& value) override;
	void setAttribute(const c8* attributeName, const core::plane3df& value) override;
	core::plane3df getAttributeAsPlane(const c8* attributeName) const override;
	core::plane3df getAttributeAsPlane(s32 index) const override;
	void setAttribute(s32 index, const core::plane3df& value) override;

	void addTriangle(const c8* attributeName, const core::triangle3df& value) override;
	void setAttribute(const c8* attributeName, const core::triangle3df& value) override;
	core::triangle3df getAttributeAsTriangle(const c8* attributeName) const override;
	core::triangle3df getAttributeAsTriangle(s32 index) const override;
	void setAttribute(s32 index, const core::triangle3df& value) override;

	void addLine2d(const c8* attributeName, const core::line2df& value) override;
	void setAttribute(const c8* attributeName, const core::line2df& value) override;
	core::line2df getAttributeAsLine2d(const c8* attributeName) const override;
	core::line2df getAttributeAsLine2d(s32 index) const override;
	void setAttribute(s32 index, const core::line2df& value) override;

	void addLine3d(const c8* attributeName, const core::line3df& value) override;
	void setAttribute(const c8* attributeName, const core::line3df& value) override;
	core::line3df getAttributeAsLine3d(const c8* attributeName) const override;
	core::line3df getAttributeAsLine3d(s32 index) const override;
	void setAttribute(s32 index, const core::line3df& value) override;

	void addTexture(const c8* attributeName, video::ITexture* texture) override;
	void setAttribute(const c8* attributeName, video::ITexture* texture) override;
	video::ITexture* getAttributeAsTexture(const c8* attributeName) const override;
	video::ITexture* getAttributeAsTexture(s32 index) const override;
	void setAttribute(s32 index, video::ITexture* texture) override;

	void addArray(const c8* attributeName, const core::array<core::stringw>& value) override;
	void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) override;
	// The array is returned by value, strings included, so a loop over its elements should fetch
	// it once beforehand rather than on each pass.
	core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const override;
	core::array<core::stringw> getAttributeAsArray(s32 index) const override;
	void setAttribute(s32 index, const core::array<core::stringw>& value) override;

	void addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes) override;
	// An int third argument selects this over the enumeration form. With const c8* data and a
	// literal 0 as the size both forms fit, and the call is ambiguous.
	void setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes) override;
	// Returns nothing, so the caller does not learn how many bytes were written. Ask
	// getAttributeBinaryDataSize first and pass the buffer's capacity as maxSizeInBytes.
	void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const override;
	void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const override;
	s32 getAttributeBinaryDataSize(const c8* attributeName) const override;
	void setAttribute(s32 index, const void* data, s32 dataSizeInBytes) override;

private:
	// Being const, it can serve the getters, yet the pointer returned is non-const, so setters can
	// change the entry through it: the constness covers the array, not the entries.
	IAttribute* find(const c8* attributeName) const;
	IAttribute* at(s32 index) const;
	IAttribute* add(E_ATTRIBUTE_TYPE type, const c8* attributeName);
	void readAttributeFromXML(IXMLReader* reader);

	template <class T>
	void addList(const c8* attributeName, const T& value);
	template <class T>
	void setList(const c8* attributeName, const T& value);

	// The array holds bare pointers, so clearing it does not release the entries; code that takes
	// a pointer out must release the entry as well.
	core::array<IAttribute*> Attributes;
	video::IVideoDriver* Driver;
};

} // end namespace io
} // end namespace irr
