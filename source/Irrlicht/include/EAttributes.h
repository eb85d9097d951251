#pragma once

namespace irr
{
namespace io
{

//! The kinds of value an attribute list holds. Each kind has its own element name in the XML
//! form of the list ("int", "float", ... see IAttributes::getAttributeTypeString).
enum E_ATTRIBUTE_TYPE
{
	EAT_INT = 0,
	EAT_FLOAT,
	EAT_STRING,
	EAT_BOOL,
	EAT_ENUM,
	EAT_COLOR,
	EAT_COLORF,
	EAT_VECTOR3D,
	EAT_POSITION2D,
	EAT_RECT,
	EAT_DIMENSION2D,
	EAT_MATRIX,
	EAT_QUATERNION,
	EAT_BBOX,
	EAT_PLANE,
	EAT_TRIANGLE3D,
	EAT_LINE2D,
	EAT_LINE3D,
	EAT_STRINGWARRAY,
	EAT_BINARY,
	EAT_TEXTURE,
	//! The number of kinds above.
	EAT_COUNT,
	//! What a missing attribute answers.
	EAT_UNKNOWN
};

} // end namespace io
} // end namespace irr
