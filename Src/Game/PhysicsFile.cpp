/*
 * Turns the bytes of a physics file into records in one forward pass. ParsePhysicsFile pulls each
 * value through a Reader, whose position moves on only when a read succeeds, and checks counts
 * against the bytes left before it allocates for them. The first bad value ends the parse through
 * Fail, and out then keeps whatever was filled so far.
 */
#include "PhysicsFile.h"

namespace
{

//! Little-endian 16-bit reads that refuse to pass the end of the data.
class Reader
{
public:
	Reader(const unsigned char* data, unsigned long size) : m_data(data), m_size(size) {}

	bool Read(irr::s16& value)
	{
		// m_pos never passes m_size, so this difference cannot wrap below zero.
		if (m_size - m_pos < 2)
			return false;
		// Low byte first: FE FF gives 0xFFFE, which is -2.
		value = static_cast<irr::s16>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
		m_pos += 2;
		return true;
	}

	unsigned long Remaining() const { return m_size - m_pos; }

private:
	const unsigned char* m_data;
	unsigned long m_size;
	unsigned long m_pos = 0;
};

bool Fail(std::string* error, const char* why)
{
	if (error)
		*error = why;
	return false;
}

} // namespace

bool ParsePhysicsFile(const void* data, unsigned long size, PhysicsFileData& out, std::string* error)
{
	out = PhysicsFileData();
	if (!data && size)
		return Fail(error, "no data");
	Reader in(static_cast<const unsigned char*>(data), size);
	irr::s16 count = 0, fields = 0;
	if (!in.Read(count) || !in.Read(fields))
		return Fail(error, "the header is cut short");
	if (count < 0 || fields < 0)
		return Fail(error, "a negative record or field count");
	out.fieldCount = fields;
	// Every record needs at least its fields and its point count: a count the data cannot hold
	// is refused before anything is reserved for it.
	if (static_cast<unsigned long>(count) * (2ul * fields + 2ul) > in.Remaining())
		return Fail(error, "more records than the data holds");
	out.records.resize(static_cast<size_t>(count));
	for (PhysicsFileRecord& record : out.records)
	{
		record.fields.resize(static_cast<size_t>(fields));
		// Points of earlier records may have used up the data; then these reads leave zeros and
		// the point count read below fails.
		for (irr::s16& f : record.fields)
			in.Read(f);
		irr::s16 points = 0;
		if (!in.Read(points) || points < 0)
			return Fail(error, "a record without a valid point count");
		if (!record.IsPolyline() && (points < PHYSICS_POLYGON_MIN_POINTS || points > PHYSICS_POLYGON_MAX_POINTS))
			return Fail(error, "a ground polygon with fewer than 3 or more than 8 points");
		if (4ul * static_cast<unsigned long>(points) > in.Remaining())
			return Fail(error, "a record's points run past the end of the file");
		record.points.resize(2 * static_cast<size_t>(points));
		for (irr::u16& p : record.points)
		{
			irr::s16 v = 0;
			in.Read(v);
			// Undoes the signed read: FF FF arrives as -1 and is stored as 65535.
			p = static_cast<irr::u16>(v);
		}
	}
	return true;
}
