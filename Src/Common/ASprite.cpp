/*
 * Loads a sprite file, checks it, and paints its modules, frames and animation frames as textured
 * quads. Load hands the bytes to LoadFromMemory, which copies them, runs Validate, and then
 * extracts the descriptions, image names and design size; a refusal empties the sprite again.
 * Records stay in file form in m_file and are decoded at each access, so the readers rely on
 * Validate having passed. Textures are not loaded with the file: MapTex supplies them per image
 * afterwards, and painting keeps the current choice in m_curTex. Painting runs from animation
 * frame to frame to frame-module to module, composing flags and offsets at each level, and the
 * rectangle queries apply the same transforms without scaling.
 */
#include "ASprite.h"

#include "GameAssert.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "RenderFX.h"
#include "Root.h"
#include "Stream.h"
#include "TextureCache.h"

#include "IFileSystem.h"
#include "ITexture.h"
#include "IrrlichtDevice.h"
#include "S3DVertex.h"

#include <irrlicht/matrix4.h>
#include <irrlicht/quaternion.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

using namespace irr;

// Stands in wherever a caller passes a null RenderFX (see OrDefault), so a change to it affects
// all such calls.
RenderFX g_rfx;

namespace
{

// Record sizes of the file's tables.
constexpr u32 kHeaderSize = 64;
// Each size is also the stride between records, so it must cover the last byte its reader takes:
// GetModule's last field starts at byte 28 and ends at byte 31.
constexpr u32 kModuleSize = 32;
constexpr u32 kRectSize = 16;
constexpr u32 kFrameSize = 28;
constexpr u32 kFModuleSize = 8;
constexpr u32 kAnimSize = 12;
constexpr u32 kAFrameSize = 12;

// Nested frames are painted recursively; a file may nest them this deep and make one frame
// paint at most this many modules, so a crafted file can neither exhaust the stack nor stall a
// frame.
constexpr int kMaxFrameNesting = 16;
constexpr u64 kMaxModulesPerFrame = 65536;

// Frame boxes and collision rectangles are mirrored, turned and moved by 16-bit offsets, and the
// game adds positions to them; coordinates held to this bound keep all of that well inside an int.
constexpr s32 kMaxCoordinate = 1 << 24;

bool CoordinateFits(s32 v)
{
	return v >= -kMaxCoordinate && v <= kMaxCoordinate;
}

u16 Get16(const u8* p)
{
	// Joining single bytes, low byte first, gives the same value on hosts of either byte order and
	// puts no alignment demand on p.
	return static_cast<u16>(p[0] | (p[1] << 8));
}

u32 Get32(const u8* p)
{
	// The bytes are widened to u32 before the shift; as a promoted int, a top byte of 128 or more
	// shifted by 24 would not fit.
	return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
		(static_cast<u32>(p[3]) << 24);
}

s32 GetS32(const u8* p)
{
	return static_cast<s32>(Get32(p));
}

s16 GetS16(const u8* p)
{
	return static_cast<s16>(Get16(p));
}

f32 GetF32(const u8* p)
{
	// The bit pattern is copied with memcpy because reading a u32 through a float pointer would
	// break the aliasing rules.
	const u32 bits = Get32(p);
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

const RenderFX* OrDefault(const RenderFX* rfx)
{
	return rfx ? rfx : &g_rfx;
}

// The design screen's height over a sprite's design height; 1 for a design without height.
f32 DimScale(const core::dimension2d<s32>& dim)
{
	// A design half as high as the screen gives 2, so it fills the same height; the check also
	// avoids a division by zero.
	return dim.Height > 0 ? static_cast<f32>(SCREEN_HEIGHT) / static_cast<f32>(dim.Height) : 1.0f;
}

// A child's flags under its parent's flags f: the parent's flips mirror the child's offset (ox,
// oy, changed in place), and every flip or turn of the parent over a turned child swaps that
// child's own two flips.
int ComposeChildFlags(int childFlags, int f, int& ox, int& oy)
{
	const bool childRotated = (childFlags & ASprite::FLAG_ROTATE_90) != 0;
	// Only the child's low four flag bits take part. The later XOR with 3 inverts the two lowest
	// bits: 1 becomes 2, while 0 becomes 3. Two such steps cancel, as when the parent flips both
	// ways over a turned child.
	int combined = f ^ (childFlags & 15);
	if (f & ASprite::FLAG_FLIP_X)
	{
		ox = -ox;
		if (childRotated)
			combined ^= 3;
	}
	if (f & ASprite::FLAG_FLIP_Y)
	{
		oy = -oy;
		if (childRotated)
			combined ^= 3;
	}
	// Two quarter turns make a half turn, which equals both flips: the XOR above has already
	// cancelled the rotation bits, and this adds the flips.
	if ((f & ASprite::FLAG_ROTATE_90) && childRotated)
		combined ^= 3;
	return combined;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and loading

ASprite::ASprite()
	: m_fileSize(0), m_header(), m_loadError(""), m_dim(SCREEN_WIDTH, SCREEN_HEIGHT), m_dimScaleX(1.0f),
	  m_dimScaleY(1.0f), m_autoTexture(true), m_curTexId(-1), m_forcedTex(nullptr), m_curTex(nullptr)
{
}

// Gives back the texture references taken in MapTex and SetCurTexForce.
ASprite::~ASprite()
{
	Clear();
}

// Returns the sprite to its unloaded state, which Load and LoadFromMemory assert before they
// start. m_spriteName and m_loadError are left alone, so Refuse can still report them.
void ASprite::Clear()
{
	for (video::ITexture* texture : m_texPtrBuffer)
		if (texture)
			texture->drop();
	m_texPtrBuffer.clear();
	m_texNames.clear();
	if (m_forcedTex)
		m_forcedTex->drop();
	m_forcedTex = nullptr;
	// m_curTex holds no reference of its own; it borrows from the mapped or forced texture just
	// dropped, so it must not outlive them.
	m_curTex = nullptr;
	m_curTexId = -1;
	m_autoTexture = true;
	m_file.clear();
	m_fileSize = 0;
	m_desc.clear();
	m_header = ASpriteData();
	m_dim = core::dimension2d<s32>(SCREEN_WIDTH, SCREEN_HEIGHT);
	m_dimScaleX = m_dimScaleY = 1.0f;
}

// Returns false so that a loading step can end with "return Refuse(...)". The step must end there,
// because the file bytes and the header are gone after Clear.
bool ASprite::Refuse(const char* reason)
{
	Clear();
	m_loadError = reason;
	debug_printf("Sprite %s refused: %s.\n", m_spriteName.c_str(), reason);
	return false;
}

bool ASprite::Load(const char* fileName)
{
	// A loaded sprite must be cleared before it is loaded again.
	GAME_ASSERT(m_file.empty(), "m_data == __null");
	m_spriteName = fileName ? fileName : "";
	// Without an engine file system there is nothing to read the file from.
	Root* root = Root::msSingleton;
	if (!fileName || !root || !root->m_device || !root->m_device->getFileSystem())
		return Refuse("no file system to read it from");
	CFileStream stream;
	if (!stream.RequestRead(fileName))
		return Refuse("the file cannot be read");
	// LoadFromMemory makes its own copy, so the stream's buffer is needed only during this call.
	return LoadFromMemory(fileName, stream.GetBuffer(), stream.GetSize());
}

bool ASprite::LoadFromMemory(const char* fileName, const void* data, u32 size)
{
	GAME_ASSERT(m_file.empty(), "m_data == __null");
	m_spriteName = fileName ? fileName : "";
	m_loadError = "";
	if (!data || size < kHeaderSize)
		return Refuse("shorter than its header");
	m_fileSize = size;
	// Rounds the buffer up to a multiple of four with zero bytes: 65 bytes occupy 68. m_fileSize
	// keeps the true size, which Validate measures against.
	m_file.assign((static_cast<size_t>(size) + 3) & ~static_cast<size_t>(3), 0);
	std::memcpy(m_file.data(), data, size);

	// Fills the header as sixteen consecutive words starting at m_descLen, so the order of
	// ASpriteData's fields has to match the file's.
	s32* words = &m_header.m_descLen;
	for (u32 i = 0; i < 16; ++i)
		words[i] = GetS32(At(i * 4));

	// Must come before any record is read. On failure Refuse has already emptied the sprite.
	if (!Validate())
		return false;

	// The description area widened to one character per UTF-16 unit; a description offset o
	// then names character (o - m_descOffset) / 2.
	const u32 units = static_cast<u32>(m_header.m_descLen) / 2;
	// A description area of 10 bytes gives 5 characters. The terminating zeros are kept, so each
	// string inside m_desc can be used in place.
	m_desc.resize(units);
	for (u32 i = 0; i < units; ++i)
		m_desc[i] = static_cast<wchar_t>(Get16(At(static_cast<u32>(m_header.m_descOffset) + i * 2)));

	// With no images there are no names to read, and the Paint methods then return at once.
	if (m_header.m_imageCount > 0 && !ReadImageNames(fileName ? fileName : ""))
		return false;
	// Comes last because it needs both the module table and m_desc.
	ReadDesignSize();
	return true;
}

// Turns a file offset into an index into m_desc, or -1 if it lies outside the description area or
// splits a unit. With the area at 100, offset 106 gives 3 and offset 105 gives -1. The subtraction
// is done in 64 bits so that extreme offsets cannot overflow.
s64 ASprite::DescIndex(s32 descOffset) const
{
	const s64 rel = static_cast<s64>(descOffset) - m_header.m_descOffset;
	if (rel < 0 || rel >= m_header.m_descLen || (rel & 1))
		return -1;
	return rel / 2;
}

// Checks every offset, index and count that the record readers later use without checks of their
// own. The order matters: a table's extent is proved before its records are decoded, and
// frame-module indexes before MeasureFrame follows them.
bool ASprite::Validate()
{
	const ASpriteData& h = m_header;
	if (h.m_descLen < 2 || (h.m_descLen & 1))
		return Refuse("bad description length");
	if (h.m_descOffset < static_cast<s32>(kHeaderSize) ||
		static_cast<s64>(h.m_descOffset) + h.m_descLen != static_cast<s64>(m_fileSize))
		return Refuse("the description area is not the end of the file");
	// Every string ends in a 0 unit, so the area must end with one.
	if (Get16(At(m_fileSize - 2)) != 0)
		return Refuse("unterminated description");
	// Images cost memory whether they are named or not, so their count is held to the file's size.
	if (h.m_imageCount < 0 || h.m_imageCount > static_cast<s64>(m_fileSize) || h.m_moduleCount < 1 ||
		h.m_frameCount < 0 || h.m_animCount < 0)
		return Refuse("bad counts");

	// Records [first, first + count) of a table must lie between the header and the descriptions.
	const s64 dataEnd = h.m_descOffset;
	// An empty range passes whatever its offset, since nothing will be read from it. The sum is
	// taken in 64 bits: offset 64, first 2, count 3 and 28-byte records end at 64 + 5 * 28 = 204,
	// which must not pass dataEnd.
	auto fits = [&](s32 offset, s64 first, s64 count, u32 recordSize) {
		if (count <= 0)
			return true;
		return first >= 0 && offset >= static_cast<s32>(kHeaderSize) &&
			static_cast<s64>(offset) + (first + count) * recordSize <= dataEnd;
	};
	auto descOk = [&](s32 offset) { return DescIndex(offset) >= 0; };

	if (!fits(h.m_moduleOffset, 0, h.m_moduleCount, kModuleSize) || !fits(h.m_frameOffset, 0, h.m_frameCount, kFrameSize) ||
		!fits(h.m_animOffset, 0, h.m_animCount, kAnimSize))
		return Refuse("a table lies outside the file");

	for (s32 i = 0; i < h.m_moduleCount; ++i)
	{
		const Module m = GetModule(i);
		// Without images the field is not checked, because PaintModule returns before it would use
		// it.
		if (h.m_imageCount > 0 && (m.image < 0 || m.image >= h.m_imageCount))
			return Refuse("a module's image is out of range");
		if (!descOk(m.descOffset))
			return Refuse("a description offset is out of range");
	}
	for (s32 i = 0; i < h.m_frameCount; ++i)
	{
		const Frame f = GetFrame(i);
		if (f.numFModules < 0 || f.numRects < 0 || !fits(h.m_fmoduleOffset, f.startFModule, f.numFModules, kFModuleSize) ||
			!fits(h.m_rectOffset, f.startRect, f.numRects, kRectSize))
			return Refuse("a frame's modules or rectangles lie outside the file");
		if (!descOk(f.descOffset))
			return Refuse("a description offset is out of range");
		// From here to the end of the loop body this flag hides the lambda of the same name.
		bool fits = CoordinateFits(f.left) && CoordinateFits(f.top) && CoordinateFits(f.right) && CoordinateFits(f.bottom);
		for (s32 k = 0; k < f.numRects && fits; ++k)
		{
			const core::rect<s32> r = ReadRect(f.startRect + k);
			fits = CoordinateFits(r.UpperLeftCorner.X) && CoordinateFits(r.UpperLeftCorner.Y) &&
				CoordinateFits(r.LowerRightCorner.X) && CoordinateFits(r.LowerRightCorner.Y);
		}
		if (!fits)
			return Refuse("a frame's box or rectangle lies too far out");
		for (s32 k = 0; k < f.numFModules; ++k)
		{
			const FModule fm = ReadFModule(f.startFModule + k);
			// The nested flag decides which table the index points into, so it also decides the
			// limit. Get16 reads the index unsigned, which is why there is no test below zero.
			const s32 limit = (fm.flags & FLAG_NESTED_FRAME) ? h.m_frameCount : h.m_moduleCount;
			if (fm.index >= limit)
				return Refuse("a frame-module index is out of range");
		}
	}
	for (s32 i = 0; i < h.m_animCount; ++i)
	{
		const Anim a = GetAnim(i);
		// An animation has at least one frame, and its range is proved here before GetAFrame reads
		// from it below.
		if (a.numFrames < 1 || !fits(h.m_aframeOffset, a.startFrame, a.numFrames, kAFrameSize))
			return Refuse("an animation's frames lie outside the file");
		if (!descOk(a.descOffset))
			return Refuse("a description offset is out of range");
		for (s32 k = 0; k < a.numFrames; ++k)
			if (GetAFrame(i, k).frame >= h.m_frameCount)
				return Refuse("an animation frame's frame is out of range");
	}

	// The three tables are shared by all the starting frames, so a frame reached along several
	// paths is measured once. The initial 0 in state means unseen.
	std::vector<u8> state(h.m_frameCount, 0);
	std::vector<int> height(h.m_frameCount, 0);
	std::vector<u64> modules(h.m_frameCount, 0);
	for (s32 i = 0; i < h.m_frameCount; ++i)
		if (!MeasureFrame(i, 0, state, height, modules))
			return Refuse("frames nest in a cycle, too deep or with too many modules");
	return true;
}

// Walks the nested frames depth first and records, for each finished frame, how many modules it
// paints and how many levels lie beneath it. A false result leaves the tables half filled, so the
// caller must give up.
bool ASprite::MeasureFrame(int frame, int depth, std::vector<u8>& state, std::vector<int>& height,
	std::vector<u64>& modules) const
{
	enum
	{
		UNSEEN,
		OPEN,
		DONE
	};
	if (state[frame] == DONE)
		return true;
	// An OPEN frame is still being measured further up this call chain, so meeting it again means
	// a cycle. The depth test bounds this walk's own recursion.
	if (state[frame] == OPEN || depth > kMaxFrameNesting)
		return false;
	state[frame] = OPEN;
	const Frame f = GetFrame(frame);
	u64 count = 0;
	int h = 0;
	for (s32 k = 0; k < f.numFModules; ++k)
	{
		const FModule fm = ReadFModule(f.startFModule + k);
		if (fm.flags & FLAG_NESTED_FRAME)
		{
			if (!MeasureFrame(fm.index, depth + 1, state, height, modules))
				return false;
			// A nested frame counts once per use: a frame of 300 modules nested twice adds 600,
			// although it was measured only once.
			count += modules[fm.index];
			h = std::max(h, height[fm.index] + 1);
		}
		else
			++count;
		// The height test catches what depth misses. If frames 1 to 17 each nest the frame before,
		// every child is already DONE and depth never passes 1, yet frame 17 has height 17 and is
		// refused. Testing inside the loop also keeps count small.
		if (count > kMaxModulesPerFrame || h > kMaxFrameNesting)
			return false;
	}
	modules[frame] = count;
	height[frame] = h;
	state[frame] = DONE;
	return true;
}

bool ASprite::ReadImageNames(const char* fileName)
{
	// SeperateFileName copies without a bound, so the folder part and its terminator must fit in
	// BUFFER_SIZE.
	GAME_ASSERT(std::strlen(fileName) < BUFFER_SIZE, "strlen(fileName) < BUFFER_SIZE");
	char folder[BUFFER_SIZE];
	SeperateFileName(fileName, folder, nullptr);
	// Both lists get one entry per image, so an image the description does not name keeps an empty
	// name and can still be mapped by id.
	m_texNames.assign(static_cast<size_t>(m_header.m_imageCount), core::stringc());
	m_texPtrBuffer.assign(static_cast<size_t>(m_header.m_imageCount), nullptr);

	// Description 0: names each ended by ';'; what follows the last ';' is not a name.
	char name[BUFFER_SIZE];
	// The position in the list is the image id: "a.png;b.png;" names images 0 and 1. An empty name
	// between two separators still uses up an id.
	int index = 0;
	int imageID = 0;
	for (size_t i = 0; i < m_desc.size() && m_desc[i]; ++i)
	{
		const wchar_t c = m_desc[i];
		if (c == L';')
		{
			name[index] = 0;
			if (imageID >= m_header.m_imageCount)
				return Refuse("more image names than images");
			if (!IsNameInsideFolder(name))
				return Refuse("an image name leaves the application folder");
			// Holds a folder and a name, each shorter than BUFFER_SIZE, with a separator between
			// them.
			char merged[2 * BUFFER_SIZE];
			MergeFileName(folder, name, merged, sizeof(merged));
			m_texNames[imageID++] = merged;
			index = 0;
			continue;
		}
		if (c & 0xFF00)
			return Refuse("an image name has a character beyond 255");
		name[index++] = static_cast<char>(c);
		// Stopping here keeps room for the terminator that is written at name[index].
		if (index >= BUFFER_SIZE - 1)
			return Refuse("an image name is longer than 254 characters");
	}
	return true;
}

// Takes the design size from module 0's description if it starts with DIM; Validate guarantees
// that module. For "DIM_640_480" the scale is SCREEN_HEIGHT / 480 on both axes, so the width never
// distorts the picture.
void ASprite::ReadDesignSize()
{
	m_dim = core::dimension2d<s32>(SCREEN_WIDTH, SCREEN_HEIGHT);
	m_dimScaleX = m_dimScaleY = 1.0f;
	const wchar_t* desc = GetModuleDesc(0);
	if (desc[0] == L'D' && desc[1] == L'I' && desc[2] == L'M')
	{
		// Starting from the screen size gives a partial description a fallback: "DIM_640" changes
		// the width and leaves the height.
		s32 width = m_dim.Width, height = m_dim.Height;
		simple_wscanf(desc, -1, L"DIM_%d_%d", &width, &height);
		m_dim = core::dimension2d<s32>(width, height);
		m_dimScaleX = m_dimScaleY = DimScale(m_dim);
	}
}

// ---------------------------------------------------------------------------------------------
// Images and textures

core::stringc ASprite::GetTexNameById(int id) const
{
	if (id < 0 || id >= static_cast<int>(m_texNames.size()))
		return core::stringc();
	return m_texNames[id];
}

// Compares with the stored name, which is the name merged with the sprite's folder or the one
// given to MapTex. With duplicates the lowest id wins.
int ASprite::GetTexIdByName(const char* name) const
{
	if (!name)
		return -1;
	for (size_t i = 0; i < m_texNames.size(); ++i)
		if (m_texNames[i] == name)
			return static_cast<int>(i);
	return -1;
}

// Gives null for an id out of range or an image not mapped yet. The caller gets no reference of
// its own.
video::ITexture* ASprite::GetTex(int id) const
{
	if (id < 0 || id >= static_cast<int>(m_texPtrBuffer.size()))
		return nullptr;
	return m_texPtrBuffer[id];
}

bool ASprite::MapTex(int id, const char* name)
{
	GAME_ASSERT(id >= 0 && id < m_header.m_imageCount && id < static_cast<int>(m_texPtrBuffer.size()),
		"id < m_data->m_imageCount");
	// An image can be mapped once until Clear; a second mapping would overwrite a pointer whose
	// reference is still owed a drop.
	GAME_ASSERT(m_texPtrBuffer[id] == nullptr, "m_texPtrBuffer[id]==__null");
	// The name is stored before the lookup, so it stays changed even if no texture is found.
	m_texNames[id] = name ? name : "";
	video::ITexture* texture = Singleton<TextureCache>::GetSingletonPtr()->getTexture(name);
	if (!texture)
		return false;
	// This reference is held until Clear drops it.
	texture->grab();
	m_texPtrBuffer[id] = texture;
	// Painting keeps the texture of the image it selected last; an image mapped after it was
	// selected (or painted while still unmapped) paints with its texture from now on.
	if (id == m_curTexId)
		m_curTex = texture;
	return true;
}

// Makes all modules paint with this one image, whatever image they name. The image may still be
// unmapped; MapTex fills in m_curTex later. An id out of range changes nothing.
bool ASprite::SetCurTexIdById(int id)
{
	if (id < 0 || id >= m_header.m_imageCount)
		return false;
	m_autoTexture = false;
	if (m_forcedTex)
		m_forcedTex->drop();
	m_forcedTex = nullptr;
	m_curTexId = id;
	m_curTex = GetTex(id);
	return true;
}

bool ASprite::SetCurTexIdByName(const char* name)
{
	const int id = GetTexIdByName(name);
	return id >= 0 && SetCurTexIdById(id);
}

// Makes all modules paint with a texture from outside the file. Null is accepted: SelectTexture
// then looks up id -1 and paints with no texture.
void ASprite::SetCurTexForce(video::ITexture* texture)
{
	// The new texture is grabbed before the old one is dropped, so setting the same texture again
	// cannot release its last reference in between.
	if (texture)
		texture->grab();
	if (m_forcedTex)
		m_forcedTex->drop();
	m_forcedTex = texture;
	m_autoTexture = false;
	m_curTexId = -1;
	m_curTex = texture;
}

// Decides m_curTex for a module's image in one of three modes: the module's own image, the forced
// texture, or the image fixed by SetCurTexIdById.
void ASprite::SelectTexture(int image)
{
	// m_curTex already belongs to this id, so runs of modules from one image skip the lookup.
	if (image == m_curTexId)
		return;
	if (m_autoTexture)
	{
		m_curTexId = image;
		m_curTex = GetTex(image);
	}
	else if (m_forcedTex)
	{
		m_curTex = m_forcedTex;
		m_curTexId = -1;
	}
	else
		m_curTex = GetTex(m_curTexId);
}

// ---------------------------------------------------------------------------------------------
// Records

ASprite::Module ASprite::GetModule(int module) const
{
	GAME_ASSERT(module >= 0 && module < m_header.m_moduleCount, "module >= 0 && module < m_data->m_moduleCount");
	// Module 2 starts 64 bytes into the table. Bytes 0 to 3 of the record are not read.
	const u8* p = At(static_cast<u32>(m_header.m_moduleOffset) + static_cast<u32>(module) * kModuleSize);
	Module m;
	m.image = GetS32(p + 4);
	m.uLeft = GetF32(p + 8);
	m.vTop = GetF32(p + 12);
	m.uRight = GetF32(p + 16);
	m.vBottom = GetF32(p + 20);
	m.sizeX = GetS16(p + 24);
	m.sizeY = GetS16(p + 26);
	m.descOffset = GetS32(p + 28);
	return m;
}

ASprite::Frame ASprite::GetFrame(int frame) const
{
	GAME_ASSERT(frame >= 0 && frame < m_header.m_frameCount, "frame >= 0 && frame < m_data->m_frameCount");
	const u8* p = At(static_cast<u32>(m_header.m_frameOffset) + static_cast<u32>(frame) * kFrameSize);
	Frame f;
	f.numFModules = GetS16(p);
	f.numRects = GetS16(p + 2);
	f.left = GetS32(p + 4);
	// The file stores left, right, top, bottom, unlike the rectangle table, which ReadRect takes
	// as left, top, right, bottom.
	f.right = GetS32(p + 8);
	f.top = GetS32(p + 12);
	f.bottom = GetS32(p + 16);
	f.startFModule = GetS16(p + 20);
	f.startRect = GetS16(p + 22);
	f.descOffset = GetS32(p + 24);
	return f;
}

ASprite::Anim ASprite::GetAnim(int anim) const
{
	GAME_ASSERT(anim >= 0 && anim < m_header.m_animCount, "anim >= 0 && anim < m_data->m_animCount");
	const u8* p = At(static_cast<u32>(m_header.m_animOffset) + static_cast<u32>(anim) * kAnimSize);
	Anim a;
	a.numFrames = GetS16(p);
	a.startFrame = GetS16(p + 2);
	a.descOffset = GetS32(p + 8);
	return a;
}

// aframe counts from the animation's own start in a table shared by all animations: with
// startFrame 10, aframe 2 is record 12, 144 bytes into the table.
ASprite::AFrame ASprite::GetAFrame(int anim, int aframe) const
{
	const Anim a = GetAnim(anim);
	GAME_ASSERT(aframe >= 0 && aframe < a.numFrames, "aframe-a.startFrame < a.numFrames");
	const u8* p = At(static_cast<u32>(m_header.m_aframeOffset) +
		static_cast<u32>(a.startFrame + aframe) * kAFrameSize);
	AFrame af;
	af.frame = Get16(p);
	af.time = Get16(p + 2);
	af.x = GetS16(p + 4);
	af.y = GetS16(p + 6);
	af.flags = GetS32(p + 8);
	return af;
}

// Takes an index into the whole table, not into one frame, and does not check it. Callers add
// startFModule to a number below numFModules, a range Validate has proved.
ASprite::FModule ASprite::ReadFModule(int index) const
{
	const u8* p = At(static_cast<u32>(m_header.m_fmoduleOffset) + static_cast<u32>(index) * kFModuleSize);
	FModule fm;
	fm.index = Get16(p);
	fm.x = GetS16(p + 2);
	fm.y = GetS16(p + 4);
	// These flags are a single byte, while an animation frame's take 32 bits.
	fm.flags = p[7];
	return fm;
}

core::rect<s32> ASprite::ReadRect(int index) const
{
	const u8* p = At(static_cast<u32>(m_header.m_rectOffset) + static_cast<u32>(index) * kRectSize);
	return core::rect<s32>(GetS32(p), GetS32(p + 4), GetS32(p + 8), GetS32(p + 12));
}

// The pointer leads into m_desc, so it is valid only until Clear. Validate made sure the area ends
// in a zero unit, so each string found here is terminated.
const wchar_t* ASprite::Description(s32 descOffset) const
{
	const s64 index = DescIndex(descOffset);
	return index >= 0 && static_cast<size_t>(index) < m_desc.size() ? &m_desc[static_cast<size_t>(index)] : L"";
}

const wchar_t* ASprite::GetModuleDesc(int moduleIdx) const
{
	GAME_ASSERT(moduleIdx >= 0 && moduleIdx < m_header.m_moduleCount, "moduleIdx >= 0 && moduleIdx < m_data->m_moduleCount");
	return Description(GetModule(moduleIdx).descOffset);
}

const wchar_t* ASprite::GetFrameDesc(int frameIdx) const
{
	GAME_ASSERT(frameIdx >= 0 && frameIdx < m_header.m_frameCount, "frameIdx >= 0 && frameIdx < m_data->m_frameCount");
	return Description(GetFrame(frameIdx).descOffset);
}

const wchar_t* ASprite::GetAnimDesc(int anim) const
{
	return Description(GetAnim(anim).descOffset);
}

int ASprite::GetNumberOfAFrames(int anim) const
{
	return GetAnim(anim).numFrames;
}

int ASprite::GetFrameFromAFrame(int anim, int aframe) const
{
	return GetAFrame(anim, aframe).frame;
}

int ASprite::GetAFrameTime(int anim, int aframe) const
{
	return GetAFrame(anim, aframe).time;
}

// The sum cannot overflow an int: at most 32767 frames of at most 65535 ticks make 2147385345.
int ASprite::GetAnimDuration(int anim) const
{
	const Anim a = GetAnim(anim);
	int ticks = 0;
	for (int i = 0; i < a.numFrames; ++i)
		ticks += GetAFrame(anim, i).time;
	return ticks;
}

// ---------------------------------------------------------------------------------------------
// Rectangles

void ASprite::TransformRectByFlags(core::rect<s32>& rect, int flags)
{
	// The flips mirror about the origin and come before the turn, which maps (x, y) to (-y, x);
	// Placement assumes this order. The rectangle (1, 2, 5, 4) flipped in X is (-5, 2, -1, 4), and
	// turned instead it is (-4, 1, -2, 5).
	s32 l = rect.UpperLeftCorner.X, t = rect.UpperLeftCorner.Y, r = rect.LowerRightCorner.X,
		b = rect.LowerRightCorner.Y;
	if (flags & FLAG_FLIP_X)
	{
		const s32 oldL = l;
		// Negation reverses the order of the edges, so they also trade places; left stays at or
		// below right.
		l = -r;
		r = -oldL;
	}
	if (flags & FLAG_FLIP_Y)
	{
		const s32 oldT = t;
		t = -b;
		b = -oldT;
	}
	if (flags & FLAG_ROTATE_90)
	{
		const s32 oldL = l, oldT = t;
		// The assignments depend on their order: b is read before it is replaced, and r is passed
		// to b before it gets its new value.
		l = -b;
		t = oldL;
		b = r;
		r = -oldT;
	}
	rect = core::rect<s32>(l, t, r, b);
}

void ASprite::GetFrameBoundingRect(core::rect<s32>& rect, int frame, int flags) const
{
	GAME_ASSERT(frame >= 0 && frame < m_header.m_frameCount, "false");
	const Frame f = GetFrame(frame);
	// The box is relative to the frame's origin and in sprite units; neither the design scale nor
	// a RenderFX is applied.
	rect = core::rect<s32>(f.left, f.top, f.right, f.bottom);
	TransformRectByFlags(rect, flags);
}

core::rect<s32> ASprite::GetFrameBoundingRect(int frame, int flags) const
{
	core::rect<s32> rect;
	GetFrameBoundingRect(rect, frame, flags);
	return rect;
}

void ASprite::GetAnimFrameBoundingRect(core::rect<s32>& rect, int anim, int aframe, int flags) const
{
	GAME_ASSERT(anim >= 0 && anim < m_header.m_animCount, "false");
	GAME_ASSERT(aframe >= 0 && aframe < GetAnim(anim).numFrames, "false");
	const AFrame af = GetAFrame(anim, aframe);
	// The animation frame's own flags and offset come first and the caller's flags last, so the
	// offset is mirrored too. A box from 0 to 10 moved by 5 spans 5 to 15, and a flip in X makes
	// it -15 to -5.
	GetFrameBoundingRect(rect, af.frame, af.flags);
	rect += core::position2d<s32>(af.x, af.y);
	TransformRectByFlags(rect, flags);
}

core::rect<s32> ASprite::GetAnimFrameBoundingRect(int anim, int aframe, int flags) const
{
	core::rect<s32> rect;
	GetAnimFrameBoundingRect(rect, anim, aframe, flags);
	return rect;
}

// Answers 0 for a bad index instead of asserting; GetAnimFrameRectCount does the same, and
// GetAnimFrameRect relies on it to reject bad animations and frames.
int ASprite::GetFrameRectCount(int frame) const
{
	if (frame < 0 || frame >= m_header.m_frameCount)
		return 0;
	return GetFrame(frame).numRects;
}

// rect is left unchanged when i is out of range, but the frame itself must be valid.
bool ASprite::GetFrameRect(core::rect<s32>& rect, int frame, int i, int flags) const
{
	const Frame f = GetFrame(frame);
	if (i < 0 || i >= f.numRects)
		return false;
	rect = ReadRect(f.startRect + i);
	TransformRectByFlags(rect, flags);
	return true;
}

int ASprite::GetAnimFrameRectCount(int anim, int aframe) const
{
	if (anim < 0 || anim >= m_header.m_animCount || aframe < 0 || aframe >= GetAnim(anim).numFrames)
		return 0;
	return GetFrameRectCount(GetAFrame(anim, aframe).frame);
}

bool ASprite::GetAnimFrameRect(core::rect<s32>& rect, int anim, int aframe, int i, int flags) const
{
	if (i < 0 || i >= GetAnimFrameRectCount(anim, aframe))
		return false;
	const AFrame af = GetAFrame(anim, aframe);
	GetFrameRect(rect, af.frame, i, af.flags);
	rect += core::position2d<s32>(af.x, af.y);
	TransformRectByFlags(rect, flags);
	return true;
}

// ---------------------------------------------------------------------------------------------
// Placement. A child (frame-module or animation frame) with flags c at (ox, oy), drawn by a
// parent with flags f: the flags combine by XOR; the parent's flips mirror the offset, and a
// rotated child under a flip or rotation swaps which of its flips survive (XOR 3); the parent's
// rotation turns the offset a quarter.

float ASprite::ScaleX(const RenderFX* rfx) const
{
	// Does not accept null; callers pass rfx through OrDefault first.
	return m_dimScaleX * rfx->GetScaleX();
}

float ASprite::ScaleY(const RenderFX* rfx) const
{
	return m_dimScaleY * rfx->GetScaleY();
}

ASprite::Placement ASprite::PlaceFModule(const FModule& fm, int f) const
{
	const bool childRotated = (fm.flags & FLAG_ROTATE_90) != 0;
	int ox = fm.x, oy = fm.y;
	Placement p;
	p.flags = ComposeChildFlags(fm.flags, f, ox, oy);
	p.draw = true;
	if (fm.flags & FLAG_NESTED_FRAME)
	{
		// A nested frame is placed by its origin, a point, so turning the offset is enough and no
		// size enters.
		p.offsetX = static_cast<float>((f & FLAG_ROTATE_90) ? -oy : ox);
		p.offsetY = static_cast<float>((f & FLAG_ROTATE_90) ? ox : oy);
		return p;
	}

	// A module's box: its upper left after the parent's transform.
	const Module m = GetModule(fm.index);
	// The box's size after the child's own turn but before the parent's.
	const int w = childRotated ? m.sizeY : m.sizeX;
	const int h = childRotated ? m.sizeX : m.sizeY;
	// A module without size is skipped here, so PaintFModule never reaches PaintModule's size
	// assertion with it.
	p.draw = w > 0 && h > 0;
	if (f & FLAG_ROTATE_90)
	{
		// After the turn, the left edge comes from the box's bottom. A 10 by 4 module at (3, 2)
		// spans y 2 to 6, so the turned left is -2 - 4 = -6 and the top is 3. Under a flip in Y,
		// oy is already mirrored and marks the bottom, so nothing is subtracted.
		p.offsetX = static_cast<float>(-oy + ((f & FLAG_FLIP_Y) ? 0 : -h));
		p.offsetY = static_cast<float>(ox + ((f & FLAG_FLIP_X) ? -w : 0));
	}
	else
	{
		// The mirrored offset marks the box's right edge, so the width is taken off: the same
		// module flipped in X starts at -3 - 10 = -13.
		p.offsetX = static_cast<float>((f & FLAG_FLIP_X) ? ox - w : ox);
		p.offsetY = static_cast<float>((f & FLAG_FLIP_Y) ? oy - h : oy);
	}
	return p;
}

// Places the frame's origin, a point, so unlike a module it needs no correction for a size.
ASprite::Placement ASprite::PlaceAFrame(const AFrame& af, int f) const
{
	int ox = af.x, oy = af.y;
	Placement p;
	p.flags = ComposeChildFlags(af.flags, f, ox, oy);
	p.draw = true;
	p.offsetX = static_cast<float>((f & FLAG_ROTATE_90) ? -oy : ox);
	p.offsetY = static_cast<float>((f & FLAG_ROTATE_90) ? ox : oy);
	return p;
}

void ASprite::GetModulePosInFrame(int& outX, int& outY, int frame, int fmodule, int x, int y, int flags,
	const RenderFX* rfx) const
{
	const Frame f = GetFrame(frame);
	GAME_ASSERT(fmodule >= 0 && f.numFModules > fmodule, "curFrame.numFModules > fmod");
	rfx = OrDefault(rfx);
	const Placement p = PlaceFModule(ReadFModule(f.startFModule + fmodule), flags);
	// Same position as PaintFModule uses, but cut to whole pixels toward zero and without the
	// RenderFX rotation.
	outX = static_cast<int>(x + p.offsetX * ScaleX(rfx));
	outY = static_cast<int>(y + p.offsetY * ScaleY(rfx));
}

void ASprite::GetModulePosInAFrame(int& outX, int& outY, int anim, int aframe, int fmodule, int x, int y, int flags,
	const RenderFX* rfx) const
{
	const AFrame af = GetAFrame(anim, aframe);
	rfx = OrDefault(rfx);
	const Placement origin = PlaceAFrame(af, flags);
	const Frame f = GetFrame(af.frame);
	GAME_ASSERT(fmodule >= 0 && f.numFModules > fmodule, "curFrame.numFModules > fmod");
	// The module is placed under the combined flags, so its offset is already in the caller's
	// orientation and the two offsets can simply be added before scaling.
	const Placement p = PlaceFModule(ReadFModule(f.startFModule + fmodule), origin.flags);
	outX = static_cast<int>(x + (origin.offsetX + p.offsetX) * ScaleX(rfx));
	outY = static_cast<int>(y + (origin.offsetY + p.offsetY) * ScaleY(rfx));
}

// ---------------------------------------------------------------------------------------------
// Painting

bool ASprite::BuildModuleQuad(int module, float x, float y, int flags, const RenderFX* rfx,
	video::S3DVertex vertices[4]) const
{
	rfx = OrDefault(rfx);
	const Module m = GetModule(module);
	if (m.sizeX <= 0 || m.sizeY <= 0)
		return false;
	const float sx = ScaleX(rfx), sy = ScaleY(rfx);
	const bool rotated = (flags & FLAG_ROTATE_90) != 0;
	// x and y are the upper left of the box as shown, so a turned module swaps its sides while
	// each screen axis keeps its own scale.
	const float w = sx * (rotated ? m.sizeY : m.sizeX);
	const float h = sy * (rotated ? m.sizeX : m.sizeY);

	// slot[s]: the module corner (vertex) shown at placement slot s.
	int slot[4] = {0, 1, 2, 3};
	// Slots run clockwise from the upper left. The flips exchange corners first and the turn then
	// moves each one slot on, the same order as in TransformRectByFlags: a flip in X gives {1, 0,
	// 3, 2}, and a turn after it {2, 1, 0, 3}.
	if (flags & FLAG_FLIP_X)
	{
		std::swap(slot[0], slot[1]);
		std::swap(slot[2], slot[3]);
	}
	if (flags & FLAG_FLIP_Y)
	{
		std::swap(slot[0], slot[3]);
		std::swap(slot[1], slot[2]);
	}
	if (rotated)
	{
		const int last = slot[3];
		slot[3] = slot[2];
		slot[2] = slot[1];
		slot[1] = slot[0];
		slot[0] = last;
	}

	float uLeft = m.uLeft, vTop = m.vTop, uRight = m.uRight, vBottom = m.vBottom;
	// Draws the texture rectangle in by one texel on each side, 1/256 for a side of 256. It uses
	// the size of m_curTex, so the texture must be selected before the quad is built.
	if (gRenderingLevelEndRock && m_curTex)
	{
		const core::dimension2d<s32>& size = m_curTex->getSize();
		if (size.Width > 0 && size.Height > 0)
		{
			uLeft += 1.0f / size.Width;
			vTop += 1.0f / size.Height;
			uRight -= 1.0f / size.Width;
			vBottom -= 1.0f / size.Height;
		}
	}
	const core::vector2df corners[4] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
	const core::vector2df places[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};

	u32 colours[4];
	for (int k = 0; k < 4; ++k)
	{
		// Colours belong to the module's corners, not to places on the screen, so they move with
		// the picture when it is flipped or turned.
		colours[k] = rfx->m_colors[k];
		if (rfx->m_alpha < 1.0f)
		{
			// An alpha below 1 replaces the colour's own alpha instead of multiplying it: 0.5
			// gives 127, and zero or less gives 0. At 1 or more the colour's alpha stands.
			const u32 alpha = rfx->m_alpha > 0.0f ? static_cast<u32>(rfx->m_alpha * 255.0f) : 0u;
			colours[k] = (colours[k] & 0x00FFFFFFu) | (alpha << 24);
		}
	}
	for (int s = 0; s < 4; ++s)
	{
		const int k = slot[s];
		vertices[s] = video::S3DVertex(places[s].X, places[s].Y, rfx->m_depth, 0.0f, 0.0f, -1.0f,
			video::SColor(colours[k]), corners[k].X, corners[k].Y);
	}

	if (rfx->IsRotated())
	{
		// Turn about the pivot: move it to the origin, rotate, move back.
		core::matrix4 toPivot, rotation, fromPivot;
		toPivot.setTranslation(core::vector3df(rfx->m_pivotX, rfx->m_pivotY, 0.0f));
		rfx->m_rotation.getMatrix(rotation);
		fromPivot.setTranslation(core::vector3df(-rfx->m_pivotX, -rfx->m_pivotY, 0.0f));
		// The rightmost matrix acts first: fromPivot shifts by minus the pivot, then comes the
		// rotation, and toPivot shifts back.
		const core::matrix4 transform = toPivot * rotation * fromPivot;
		for (int s = 0; s < 4; ++s)
			transform.transformVect(vertices[s].Pos);
	}
	return true;
}

void ASprite::PaintModule(int module, float x, float y, int flags, void* p1, void* p2, const RenderFX* rfx)
{
	if (m_header.m_imageCount <= 0)
		return;
	rfx = OrDefault(rfx);
	const Module m = GetModule(module);
	// Must come before BuildModuleQuad, which may read the size of m_curTex.
	SelectTexture(m.image);
	GAME_ASSERT(m.sizeX > 0 && m.sizeY > 0, "sizeX >0 && sizeY >0");

	Graphics* graphics = Graphics::Current();
	if (!graphics)
		return;
	if (!rfx->IsRotated())
	{
		// Cull before any vertex is built.
		const bool rotated = (flags & FLAG_ROTATE_90) != 0;
		const float w = ScaleX(rfx) * (rotated ? m.sizeY : m.sizeX);
		const float h = ScaleY(rfx) * (rotated ? m.sizeX : m.sizeY);
		core::rect<f32> area(x, y, x + w, y + h);
		// A negative scale puts x + w left of x; repair puts the edges back in order for the
		// screen test.
		area.repair();
		if (!graphics->IsRectInScreen(area))
			return;
	}
	video::S3DVertex vertices[4];
	BuildModuleQuad(module, x, y, flags, rfx, vertices);
	// A turned quad's extent is known only once its corners are computed, so it is culled
	// afterwards, by the upright box around them.
	if (rfx->IsRotated())
	{
		// The box starts at the first corner, so that it does not take in the screen's origin.
		core::rect<f32> area(vertices[0].Pos.X, vertices[0].Pos.Y, vertices[0].Pos.X, vertices[0].Pos.Y);
		for (int s = 1; s < 4; ++s)
			area.addInternalPoint(vertices[s].Pos.X, vertices[s].Pos.Y);
		if (!graphics->IsRectInScreen(area))
			return;
	}
	graphics->RenderQuadPerspective(vertices, m_curTex, rfx, false);
}

void ASprite::PaintFModule(int frame, int fmodule, float x, float y, int flags, void* p1, void* p2,
	const RenderFX* rfx)
{
	if (m_header.m_imageCount <= 0)
		return;
	const Frame f = GetFrame(frame);
	GAME_ASSERT(fmodule >= 0 && f.numFModules > fmodule, "curFrame.numFModules > fmod");
	rfx = OrDefault(rfx);
	const FModule fm = ReadFModule(f.startFModule + fmodule);
	const Placement p = PlaceFModule(fm, flags);
	if (!p.draw)
		return;
	const float px = x + p.offsetX * ScaleX(rfx), py = y + p.offsetY * ScaleY(rfx);
	// Nested frames recurse through PaintFrame with the combined flags; Validate has ruled out
	// cycles and bounded the depth.
	if (fm.flags & FLAG_NESTED_FRAME)
		PaintFrame(fm.index, px, py, p.flags, p1, p2, rfx);
	else
		PaintModule(fm.index, px, py, p.flags, p1, p2, rfx);
}

void ASprite::PaintFrame(int frame, float x, float y, int flags, void* p1, void* p2, const RenderFX* rfx)
{
	if (m_header.m_imageCount <= 0)
		return;
	const Frame f = GetFrame(frame);
	// Modules are submitted in table order.
	for (int i = 0; i < f.numFModules; ++i)
		PaintFModule(frame, i, x, y, flags, p1, p2, rfx);
}

void ASprite::PaintAFrame(int anim, int aframe, float x, float y, int flags, void* p1, void* p2, const RenderFX* rfx)
{
	if (m_header.m_imageCount <= 0)
		return;
	const AFrame af = GetAFrame(anim, aframe);
	rfx = OrDefault(rfx);
	const Placement p = PlaceAFrame(af, flags);
	PaintFrame(af.frame, x + p.offsetX * ScaleX(rfx), y + p.offsetY * ScaleY(rfx), p.flags, p1, p2, rfx);
}

// ---------------------------------------------------------------------------------------------
// Paths

int ASprite::GetPathLength(const char* path)
{
	// The length includes the last separator, of either kind: "data/ui/a.bin" gives 8, and a bare
	// file name gives 0.
	if (!path)
		return 0;
	int length = 0;
	for (int i = 0; path[i]; ++i)
		if (path[i] == '/' || path[i] == '\\')
			length = i + 1;
	return length;
}

// Splits a path after its last separator, which stays with the folder. Either output may be null.
// The copies are unbounded, so each buffer must hold its part and a terminator.
void ASprite::SeperateFileName(const char* path, char* folder, char* file)
{
	const char* p = path ? path : "";
	const int length = GetPathLength(p);
	if (folder)
	{
		std::memcpy(folder, p, static_cast<size_t>(length));
		folder[length] = 0;
	}
	if (file)
		std::strcpy(file, p + length);
}

bool ASprite::IsAbsolutePath(const char* name)
{
	if (!name || !name[0])
		return false;
	if (name[0] == '/' || name[0] == '\\')
		return true;
	const bool letter = (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z');
	// "C:/a" is absolute but "C:a" is not. The tests run left to right, so a short name is not
	// read past its terminator.
	return letter && name[1] == ':' && (name[2] == '/' || name[2] == '\\');
}

// Accepts a relative name with no ".." part, wherever that part stands: "a/../b" is refused
// although it would stay inside, while "..a" passes because its part has three characters.
bool ASprite::IsNameInsideFolder(const char* name)
{
	if (!name || IsAbsolutePath(name))
		return false;
	const char* part = name;
	for (const char* p = name;; ++p)
	{
		// The terminator closes a part just as a separator does, so a final ".." is also caught.
		if (*p == '/' || *p == '\\' || *p == 0)
		{
			if (p - part == 2 && part[0] == '.' && part[1] == '.')
				return false;
			if (*p == 0)
				return true;
			part = p + 1;
		}
	}
}

void ASprite::MergeFileName(const char* folder, const char* name, char* buffer, u32 bufferSize)
{
	if (!buffer || !bufferSize)
		return;
	const char* dir = folder ? folder : "";
	const char* file = name ? name : "";
	const size_t length = std::strlen(dir);
	// An absolute name ignores the folder. Otherwise a separator is added only where one is
	// lacking: "ui" and "a.png" give "ui/a.png". A result too long for the buffer is cut but still
	// terminated.
	if (IsAbsolutePath(file))
		std::snprintf(buffer, bufferSize, "%s", file);
	else if (length == 0 || dir[length - 1] == '/' || dir[length - 1] == '\\')
		std::snprintf(buffer, bufferSize, "%s%s", dir, file);
	else
		std::snprintf(buffer, bufferSize, "%s/%s", dir, file);
}

// Scans wide text by narrowing both text and format and calling vsscanf, so a %s in the format
// stores char, not wchar_t. The result is the number of fields stored, or EOF if the text ends
// before the first conversion.
int simple_wscanf(const wchar_t* text, int length, const wchar_t* format, ...)
{
	if (!text || !format)
		return 0;
	auto narrow = [](const wchar_t* wide, int count) {
		std::string out;
		// A negative count means up to the terminator. Only the low byte of each character
		// survives: 0x0141 becomes 0x41, the letter A.
		for (int i = 0; (count < 0 || i < count) && wide[i]; ++i)
			out.push_back(static_cast<char>(wide[i] & 0xFF));
		return out;
	};
	const std::string narrowText = narrow(text, length);
	const std::string narrowFormat = narrow(format, -1);
	va_list args;
	va_start(args, format);
	const int count = std::vsscanf(narrowText.c_str(), narrowFormat.c_str(), args);
	va_end(args);
	return count;
}
