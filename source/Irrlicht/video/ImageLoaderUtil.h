#pragma once

// Helpers shared by the image loaders: extension tests, bounded whole-file reads, size checks
// and little-endian field reads.

#include <irrlicht/irrTypes.h>

#include <cstring>
#include <vector>

namespace irr
{
namespace io
{
class IReadFile;
}
namespace video
{
namespace imageio
{

//! Whether the file name ends in ext (with its dot), letters compared without case.
bool hasExtension(const c8* fileName, const c8* ext);

//! Reads the file from its current position to its end into out. False when the rest is
//! larger than maxFileBytes() or when the file gives fewer bytes than its size promised.
bool readRest(io::IReadFile* file, std::vector<u8>& out);

//! The most bytes a loader reads: an image of the longest allowed side at 4 bytes per pixel,
//! plus room for headers and palettes.
u64 maxFileBytes();

//! True when both sides are at least 1 and at most the loaders' longest side.
bool sideAllowed(s64 width, s64 height);

//! Logs a refused file at error level, with its name as the hint.
void refuse(const c8* message, io::IReadFile* file);

inline u16 le16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
inline u32 le32(const u8* p)
{
	return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
		static_cast<u32>(p[3]) << 24;
}
inline s32 les32(const u8* p)
{
	const u32 v = le32(p);
	s32 s;
	std::memcpy(&s, &v, 4);
	return s;
}

} // end namespace imageio
} // end namespace video
} // end namespace irr
