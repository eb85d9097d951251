#pragma once

// The player's pictures, in place of the phone's photo library: the PNG and JPEG files of a
// folder, decoded to 8-bit RGBA, scaled, and written back as PNG or JPEG bytes.
//
// The folder is, in this order: the MARROWICK_PICTURES_DIR environment variable, the user's
// XDG_PICTURES_DIR (from the environment or ~/.config/user-dirs.dirs), or ~/Pictures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! A picture: rows top to bottom, 4 bytes a pixel (R, G, B, A, straight alpha), no padding.
struct PlatformPicture
{
	int width = 0;
	int height = 0;
	std::vector<std::uint8_t> rgba;

	bool Empty() const { return width <= 0 || height <= 0; }
};

//! Limits on what is read: files of at most MAX_FILE_BYTES, pictures of at most MAX_SIDE pixels
//! a side and MAX_PIXELS pixels, folders listed up to MAX_LISTED pictures.
constexpr std::size_t PLATFORM_PICTURE_MAX_FILE_BYTES = 64u * 1024u * 1024u;
constexpr int PLATFORM_PICTURE_MAX_SIDE = 16384;
constexpr std::size_t PLATFORM_PICTURE_MAX_PIXELS = 40u * 1024u * 1024u;
constexpr std::size_t PLATFORM_PICTURE_MAX_LISTED = 2000;

//! The folder the pictures are taken from by default (see above).
std::string Platform_PicturesFolder();

//! The names of the pictures directly in folder (regular files ending in .png, .jpg or .jpeg
//! in any case), sorted; no more than PLATFORM_PICTURE_MAX_LISTED. Empty when the folder does
//! not open.
std::vector<std::string> Platform_ListPictures(const std::string& folder);

//! Decodes PNG or JPEG bytes (told apart by their signature). False, with error saying why, for
//! anything else, a damaged picture or one over the limits; maxSide may lower the longest side
//! taken, which is refused before any pixel memory is taken.
bool Platform_DecodePicture(const std::uint8_t* data, std::size_t length, PlatformPicture& out, std::string& error,
	int maxSide = PLATFORM_PICTURE_MAX_SIDE);
//! Reads and decodes a picture file.
bool Platform_LoadPicture(const std::string& path, PlatformPicture& out, std::string& error);

//! The picture drawn into width x height pixels: each target pixel is the average of the source
//! pixels it covers (weighted by alpha, so transparent pixels lend no colour); enlarging repeats
//! the nearest pixel. An empty picture or size gives an empty picture.
PlatformPicture Platform_ScalePicture(const PlatformPicture& in, int width, int height);

//! The picture as PNG bytes (RGBA, 8 bits a channel). False for an empty picture.
bool Platform_EncodePNG(const PlatformPicture& picture, std::vector<std::uint8_t>& out);
//! The picture as JPEG bytes at quality 1 to 100 (alpha dropped). False for an empty picture.
bool Platform_EncodeJPEG(const PlatformPicture& picture, int quality, std::vector<std::uint8_t>& out);
