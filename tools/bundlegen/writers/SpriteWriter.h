#pragma once

// Sprite files (".bsprite"): a description of images, modules, frames and animations in memory
// and the encoder that lays it out as the game reads it. The bundle's sprites and the tests'
// fixtures are both made with it.
//
// File layout as written: the 64-byte header; the module, rectangle, frame, frame-module,
// animation and animation-frame tables in that order; zero padding to a multiple of 4; the
// description area (UTF-16 strings) as the last bytes of the file. Header words 3, 5 and 7 hold
// the rectangle, frame-module and animation-frame counts (the game does not read them), word 8
// is 0.

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

//! Transform flags of frame-modules, animation frames and paint calls.
enum SpriteFlags
{
	SPRITE_FLIP_X = 1,
	SPRITE_FLIP_Y = 2,
	SPRITE_ROTATE_90 = 4,
	SPRITE_NESTED_FRAME = 16 //!< frame-modules only: the index names a frame
};

//! A rectangle in sprite units, edges inclusive of left/top and exclusive of right/bottom.
struct SpriteBox
{
	int left = 0;
	int top = 0;
	int right = 0;
	int bottom = 0;
};

//! A rectangle of one image.
struct SpriteModuleDef
{
	int image = 0;
	float uLeft = 0.0f;
	float vTop = 0.0f;
	float uRight = 1.0f;
	float vBottom = 1.0f;
	int sizeX = 0; //!< in sprite units
	int sizeY = 0;
	std::u16string desc;
};

//! A module (or, with SPRITE_NESTED_FRAME, a frame) placed in a frame: (x, y) is the upper left
//! of the module's box, or the origin of the nested frame.
struct SpriteFModuleDef
{
	int index = 0;
	int x = 0;
	int y = 0;
	int flags = 0;
};

struct SpriteFrameDef
{
	std::vector<SpriteFModuleDef> fmodules;
	std::vector<SpriteBox> rects; //!< collision rectangles
	SpriteBox box;                //!< bounding box (FitFrameBoxes can compute it)
	std::u16string desc;
};

//! One step of an animation: a frame shown for `time` ticks at offset (x, y) with flags.
struct SpriteAFrameDef
{
	int frame = 0;
	int time = 1;
	int x = 0;
	int y = 0;
	int flags = 0;
};

struct SpriteAnimDef
{
	std::vector<SpriteAFrameDef> aframes;
	std::u16string desc;
};

struct SpriteDef
{
	//! Image files relative to the sprite's folder; each is written followed by ';'.
	std::vector<std::string> images;
	//! When not empty, written as description 0 exactly as given instead of the image list.
	std::u16string rawImageList;
	//! When not 0, header word 1 (the image count) instead of images.size().
	int imageCountOverride = 0;
	std::vector<SpriteModuleDef> modules;
	std::vector<SpriteFrameDef> frames;
	std::vector<SpriteAnimDef> anims;
};

//! Where EncodeSprite put the tables and strings: file offsets, for tests that damage a file.
struct SpriteFileLayout
{
	std::uint32_t moduleOffset = 0;
	std::uint32_t rectOffset = 0;
	std::uint32_t frameOffset = 0;
	std::uint32_t fmoduleOffset = 0;
	std::uint32_t animOffset = 0;
	std::uint32_t aframeOffset = 0;
	std::uint32_t descOffset = 0;
	std::uint32_t descLen = 0;
};

//! Record sizes of the file's tables, in bytes.
constexpr std::uint32_t kSpriteHeaderSize = 64;
constexpr std::uint32_t kSpriteModuleSize = 32;
constexpr std::uint32_t kSpriteRectSize = 16;
constexpr std::uint32_t kSpriteFrameSize = 28;
constexpr std::uint32_t kSpriteFModuleSize = 8;
constexpr std::uint32_t kSpriteAnimSize = 12;
constexpr std::uint32_t kSpriteAFrameSize = 12;

//! The whole sprite file. Values are stored as they are given (16-bit fields truncated), so
//! tests can write broken files too.
std::vector<unsigned char> EncodeSprite(const SpriteDef& def, SpriteFileLayout* layout = nullptr);

//! The bounding box of a frame as painted without flags: the union of its modules' boxes (sizes
//! swapped by a rotated frame-module) and of its nested frames' boxes transformed by their
//! flags and moved to their origin. An empty frame gives an empty box at (0, 0).
SpriteBox ComputeFrameBox(const SpriteDef& def, int frame);

//! Sets the box of every frame whose box is still empty (0, 0, 0, 0) from ComputeFrameBox.
void FitFrameBoxes(SpriteDef& def);

//! A box transformed by sprite flags as the game does it: flip x, then flip y, then rotate a
//! quarter turn, the result kept normalised.
SpriteBox TransformSpriteBox(const SpriteBox& box, int flags);

//! UTF-16 text of a narrow ASCII string (for descriptions).
std::u16string Utf16(const std::string& ascii);

} // namespace bundle
