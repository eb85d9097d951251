#pragma once

// The level's physics file: its ground polygons and its walkable polylines.
//
// Binary, little-endian 16-bit integers:
//   N  int16  number of records
//   F  int16  fields per record
//   N records, each: F int16 fields, then int16 count and count points of two uint16 (x, y) pixels.
// Fields: 0 direction mask (unsigned); 1 zero for a polyline, else a ground polygon; 2 the line
// type of a polyline (0 means 4) or the category bits of a polygon; 3 the damage (unsigned 16-bit
// stored as int16). Fields past 3 are kept but not interpreted; fields a record lacks read as 0.
// A polygon has 3 to 8 points.

#include <irrlicht/irrTypes.h>

#include <string>
#include <vector>

struct PhysicsFileRecord
{
	std::vector<irr::s16> fields; //!< F values
	std::vector<irr::u16> points; //!< x, y, x, y ...

	irr::s16 Field(int i) const { return i >= 0 && i < static_cast<int>(fields.size()) ? fields[i] : 0; }
	bool IsPolyline() const { return Field(1) == 0; }
	int PointCount() const { return static_cast<int>(points.size() / 2); }
};

struct PhysicsFileData
{
	int fieldCount = 0;
	std::vector<PhysicsFileRecord> records;
};

enum
{
	PHYSICS_POLYGON_MIN_POINTS = 3,
	PHYSICS_POLYGON_MAX_POINTS = 8
};

//! Reads a physics file. False, with the reason in *error, for a negative count, a record that
//! runs past the end of the data, or a polygon outside 3 to 8 points.
bool ParsePhysicsFile(const void* data, unsigned long size, PhysicsFileData& out, std::string* error = nullptr);
