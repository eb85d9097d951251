#pragma once

// A look at a PNG file's chunk list before libpng reads it. libpng takes the memory for an
// ancillary chunk (a suggested palette, a text, a colour profile) whole, at the length the chunk
// declares, before it reads a byte of it: a file of a hundred bytes can declare a chunk of 2 GB.
// A chunk's bytes must be in the file, so every decoder of pictures from outside (the engine's
// loader, the platform's pictures, the community client's) walks the list first and refuses a
// chunk that claims more than the file holds. Image data chunks are read piece by piece and are
// left to libpng: a file cut inside them is refused or read as far as it goes, as before.

#include <cstddef>
#include <cstdint>

namespace irr
{
namespace video
{

//! Why the chunk list of a PNG file (signature included) cannot be read without taking memory
//! the file does not back, or null when it can: a chunk before the image end whose data runs past
//! the end of the file. The walk stops at the image end, at an image data chunk that runs past the
//! end, and where fewer bytes than a chunk header remain.
inline const char* pngChunkProblem(const unsigned char* data, std::size_t size)
{
	const std::size_t signature = 8, header = 8;
	if (!data || size < signature)
		return nullptr;
	std::size_t pos = signature;
	while (size - pos >= header)
	{
		const unsigned char* p = data + pos;
		const std::uint64_t length = static_cast<std::uint64_t>(p[0]) << 24 | static_cast<std::uint64_t>(p[1]) << 16 |
			static_cast<std::uint64_t>(p[2]) << 8 | p[3];
		const bool imageData = p[4] == 'I' && p[5] == 'D' && p[6] == 'A' && p[7] == 'T';
		const bool imageEnd = p[4] == 'I' && p[5] == 'E' && p[6] == 'N' && p[7] == 'D';
		if (imageEnd)
			return nullptr;
		const std::uint64_t rest = size - pos - header;
		if (length > rest)
			return imageData ? nullptr : "a chunk runs past the end of the file";
		pos += header + static_cast<std::size_t>(length);
		pos += size - pos >= 4 ? 4 : size - pos; // its checksum
	}
	return nullptr;
}

} // end namespace video
} // end namespace irr
