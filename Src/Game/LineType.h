#pragma once

//! The type of a walkable polyline, one bit. The types 4, 8, 16, 32 and 64 are reported in line
//! messages; the level editor also offers 1 and 2. What a type means is up to the actors that read
//! the messages.
enum LINE_TYPE : int
{
	LINE_TYPE_1 = 1,
	LINE_TYPE_2 = 2,
	LINE_TYPE_4 = 4,
	LINE_TYPE_8 = 8,
	LINE_TYPE_16 = 16,
	LINE_TYPE_32 = 32,
	LINE_TYPE_64 = 64
};
