#pragma once

#include <irrlicht/aabbox3d.h>
#include <irrlicht/dimension2d.h>
#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>
#include <irrlicht/line2d.h>
#include <irrlicht/line3d.h>
#include <irrlicht/matrix4.h>
#include <irrlicht/plane3d.h>
#include <irrlicht/position2d.h>
#include <irrlicht/quaternion.h>
#include <irrlicht/rect.h>
#include <irrlicht/triangle3d.h>
#include <irrlicht/vector3d.h>

#include "EAttributes.h"
#include "IReferenceCounted.h"
#include "IXMLReader.h"
#include "SColor.h"

namespace irr
{
namespace video
{
class ITexture;
}
namespace io
{

class IXMLWriter;

//! A list of named, typed values: what scene nodes, animators and materials write into the scene
//! files and read back. Names need not be unique; lookups by name find the first entry.
//!
//! Every value can be read as any kind: a value is converted through its text form where the
//! kinds differ (a "vector3d" read as a string gives "1, 2, 3"; a string "1, 2, 3" read as a
//! vector gives (1, 2, 3)). Reading a missing name or an index out of range gives the kind's
//! empty value (0, false, "", the identity matrix and quaternion, null). setAttribute changes an
//! existing entry in place (keeping its kind) or appends a new one; the add... calls always
//! append.
class IAttributes : public virtual IReferenceCounted
{
public:
	//! The number of entries.
	virtual u32 getAttributeCount() const = 0;
	//! The name of entry index; null when out of range.
	virtual const c8* getAttributeName(s32 index) const = 0;
	//! The kind of an entry; EAT_UNKNOWN when missing.
	virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const = 0;
	virtual E_ATTRIBUTE_TYPE getAttributeType(s32 index) const = 0;
	//! The XML element name of an entry's kind ("int", "vector3d", ...); "unknown" when missing.
	virtual const wchar_t* getAttributeTypeString(const c8* attributeName) const = 0;
	virtual const wchar_t* getAttributeTypeString(s32 index) const = 0;
	virtual bool existsAttribute(const c8* attributeName) const = 0;
	//! The index of the first entry of that name; -1 when none.
	virtual s32 findAttribute(const c8* attributeName) const = 0;
	//! Removes every entry.
	virtual void clear() = 0;

	//! Reads entries from an element (by default "attributes") of a wide XML reader, after
	//! clearing the list. With readCurrentElementOnly the reader must stand on that element;
	//! otherwise the reader moves on to the next such element when it does not stand on one.
	//! Reading ends after the element's end, so the reader stays usable for what follows.
	//! Unknown kinds are skipped. False when there is no reader or no such element.
	virtual bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = 0) = 0;

	//! Writes the list as one element (by default "attributes") with one child element per
	//! entry, optionally after the XML header. False when there is no writer or the file could
	//! not take everything.
	virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = 0) = 0;

	// Integers ("int")
	virtual void addInt(const c8* attributeName, s32 value) = 0;
	virtual void setAttribute(const c8* attributeName, s32 value) = 0;
	virtual s32 getAttributeAsInt(const c8* attributeName) const = 0;
	virtual s32 getAttributeAsInt(s32 index) const = 0;
	virtual void setAttribute(s32 index, s32 value) = 0;

	// Floats ("float")
	virtual void addFloat(const c8* attributeName, f32 value) = 0;
	virtual void setAttribute(const c8* attributeName, f32 value) = 0;
	virtual f32 getAttributeAsFloat(const c8* attributeName) const = 0;
	virtual f32 getAttributeAsFloat(s32 index) const = 0;
	virtual void setAttribute(s32 index, f32 value) = 0;

	// Strings ("string"): 8-bit strings are UTF-8.
	virtual void addString(const c8* attributeName, const c8* value) = 0;
	virtual void addString(const c8* attributeName, const wchar_t* value) = 0;
	virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
	virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
	virtual core::stringc getAttributeAsString(const c8* attributeName) const = 0;
	virtual core::stringc getAttributeAsString(s32 index) const = 0;
	virtual core::stringw getAttributeAsStringW(const c8* attributeName) const = 0;
	virtual core::stringw getAttributeAsStringW(s32 index) const = 0;
	virtual void setAttribute(s32 index, const c8* value) = 0;
	virtual void setAttribute(s32 index, const wchar_t* value) = 0;

	// Booleans ("bool", written "true" or "false")
	virtual void addBool(const c8* attributeName, bool value) = 0;
	virtual void setAttribute(const c8* attributeName, bool value) = 0;
	virtual bool getAttributeAsBool(const c8* attributeName) const = 0;
	virtual bool getAttributeAsBool(s32 index) const = 0;
	virtual void setAttribute(s32 index, bool value) = 0;

	// Enumerations ("enum"): a value out of a null-terminated list of literals. The literals are
	// not written to XML; an enumeration read back is matched against the reader's own list.
	//! Adds the value given by text.
	virtual void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	//! Adds literal enumValue of the list ("" when the index is outside it).
	virtual void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) = 0;
	virtual void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	virtual void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	//! The value as text (any kind of entry); null when missing. Valid until the entry changes.
	virtual const c8* getAttributeAsEnumeration(const c8* attributeName) const = 0;
	virtual const c8* getAttributeAsEnumeration(s32 index) const = 0;
	//! The index of the value's text in the given list; -1 when missing or not in the list.
	virtual s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const = 0;
	virtual s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const = 0;
	//! The literals an enumeration was made with (none for other kinds and read-back entries).
	virtual void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName, core::array<core::stringc>& outLiterals) const = 0;
	virtual void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) const = 0;

	// Colours ("color", written as eight hex digits AARRGGBB)
	virtual void addColor(const c8* attributeName, video::SColor value) = 0;
	virtual void setAttribute(const c8* attributeName, video::SColor value) = 0;
	virtual video::SColor getAttributeAsColor(const c8* attributeName) const = 0;
	virtual video::SColor getAttributeAsColor(s32 index) const = 0;
	virtual void setAttribute(s32 index, video::SColor value) = 0;

	// Float colours ("colorf", written "r, g, b, a")
	virtual void addColorf(const c8* attributeName, video::SColorf value) = 0;
	virtual void setAttribute(const c8* attributeName, video::SColorf value) = 0;
	virtual video::SColorf getAttributeAsColorf(const c8* attributeName) const = 0;
	virtual video::SColorf getAttributeAsColorf(s32 index) const = 0;
	virtual void setAttribute(s32 index, video::SColorf value) = 0;

	// 3D vectors ("vector3d", written "x, y, z")
	virtual void addVector3d(const c8* attributeName, const core::vector3df& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::vector3df& value) = 0;
	virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) const = 0;
	virtual core::vector3df getAttributeAsVector3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::vector3df& value) = 0;

	// Integer positions ("position", written "x, y")
	virtual void addPosition2d(const c8* attributeName, const core::position2di& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::position2di& value) = 0;
	virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) const = 0;
	virtual core::position2di getAttributeAsPosition2d(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::position2di& value) = 0;

	// Integer rectangles ("rect", written "left, top, right, bottom")
	virtual void addRect(const c8* attributeName, const core::rect<s32>& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::rect<s32>& value) = 0;
	virtual core::rect<s32> getAttributeAsRect(const c8* attributeName) const = 0;
	virtual core::rect<s32> getAttributeAsRect(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::rect<s32>& value) = 0;

	// Integer sizes ("dimension2d", written "width, height")
	virtual void addDimension2d(const c8* attributeName, const core::dimension2d<s32>& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::dimension2d<s32>& value) = 0;
	virtual core::dimension2d<s32> getAttributeAsDimension2d(const c8* attributeName) const = 0;
	virtual core::dimension2d<s32> getAttributeAsDimension2d(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::dimension2d<s32>& value) = 0;

	// Matrices ("matrix", the 16 elements in memory order)
	virtual void addMatrix(const c8* attributeName, const core::matrix4& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::matrix4& value) = 0;
	virtual core::matrix4 getAttributeAsMatrix(const c8* attributeName) const = 0;
	virtual core::matrix4 getAttributeAsMatrix(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::matrix4& value) = 0;

	// Quaternions ("quaternion", written "x, y, z, w")
	virtual void addQuaternion(const c8* attributeName, const core::quaternion& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::quaternion& value) = 0;
	virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) const = 0;
	virtual core::quaternion getAttributeAsQuaternion(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::quaternion& value) = 0;

	// Boxes ("box", written min x, y, z, max x, y, z)
	virtual void addBox(const c8* attributeName, const core::aabbox3df& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::aabbox3df& value) = 0;
	virtual core::aabbox3df getAttributeAsBox(const c8* attributeName) const = 0;
	virtual core::aabbox3df getAttributeAsBox(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::aabbox3df& value) = 0;

	// Planes ("plane", written normal x, y, z, distance)
	virtual void addPlane(const c8* attributeName, const core::plane3df& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::plane3df& value) = 0;
	virtual core::plane3df getAttributeAsPlane(const c8* attributeName) const = 0;
	virtual core::plane3df getAttributeAsPlane(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::plane3df& value) = 0;

	// Triangles ("triangle", the three corners)
	virtual void addTriangle(const c8* attributeName, const core::triangle3df& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::triangle3df& value) = 0;
	virtual core::triangle3df getAttributeAsTriangle(const c8* attributeName) const = 0;
	virtual core::triangle3df getAttributeAsTriangle(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::triangle3df& value) = 0;

	// 2D lines ("line2d", start then end)
	virtual void addLine2d(const c8* attributeName, const core::line2df& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::line2df& value) = 0;
	virtual core::line2df getAttributeAsLine2d(const c8* attributeName) const = 0;
	virtual core::line2df getAttributeAsLine2d(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::line2df& value) = 0;

	// 3D lines ("line3d", start then end)
	virtual void addLine3d(const c8* attributeName, const core::line3df& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::line3df& value) = 0;
	virtual core::line3df getAttributeAsLine3d(const c8* attributeName) const = 0;
	virtual core::line3df getAttributeAsLine3d(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::line3df& value) = 0;

	// Textures ("texture", written by name): a texture read back is looked up (or loaded) by
	// name through the list's video driver; without a driver it reads back as null.
	virtual void addTexture(const c8* attributeName, video::ITexture* texture) = 0;
	virtual void setAttribute(const c8* attributeName, video::ITexture* texture) = 0;
	virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) const = 0;
	virtual video::ITexture* getAttributeAsTexture(s32 index) const = 0;
	virtual void setAttribute(s32 index, video::ITexture* texture) = 0;

	// Arrays of strings ("stringwarray"); other kinds read as an array are empty.
	virtual void addArray(const c8* attributeName, const core::array<core::stringw>& value) = 0;
	virtual void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) = 0;
	virtual core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const = 0;
	virtual core::array<core::stringw> getAttributeAsArray(s32 index) const = 0;
	virtual void setAttribute(s32 index, const core::array<core::stringw>& value) = 0;

	// Binary data ("binary", written as hex digits)
	virtual void addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes) = 0;
	virtual void setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes) = 0;
	//! Copies up to maxSizeInBytes bytes of the data into outData and clears the rest of it.
	virtual void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const = 0;
	virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const = 0;
	//! The number of bytes the data has (for other kinds: of their text read as hex digits).
	virtual s32 getAttributeBinaryDataSize(const c8* attributeName) const = 0;
	virtual void setAttribute(s32 index, const void* data, s32 dataSizeInBytes) = 0;
};

} // end namespace io
} // end namespace irr
