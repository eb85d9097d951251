#pragma once

// Sprite files (".bsprite") and the sprites made from them. A sprite file cuts rectangles
// (modules) out of one or more images, composes placed modules and nested frames into frames
// and strings placed frames into timed animations. ASprite keeps one file in memory, answers
// questions about it and paints its modules, frames and animation frames through Graphics.
//
// File layout (little-endian, offsets from the start of the file): a header of sixteen 32-bit
// words (ASpriteData), the record tables it points to, and at the end the description area of
// UTF-16 strings. Description 0 lists the image files, each name ended by ';'.

#include <irrlicht/dimension2d.h>
#include <irrlicht/irrString.h>
#include <irrlicht/irrTypes.h>
#include <irrlicht/rect.h>

#include <vector>

namespace irr
{
namespace video
{
class ITexture;
struct S3DVertex;
} // namespace video
} // namespace irr

class RenderFX;

//! The header of a sprite file: sixteen signed 32-bit words. Words 3, 5, 7 and 8 are not read.
struct ASpriteData
{
	irr::s32 m_descLen;       //!< bytes of the description area (UTF-16 text)
	irr::s32 m_imageCount;
	irr::s32 m_moduleCount;   //!< at least 1
	irr::s32 m_word3;
	irr::s32 m_frameCount;
	irr::s32 m_word5;
	irr::s32 m_animCount;
	irr::s32 m_word7;
	irr::s32 m_word8;
	irr::s32 m_moduleOffset;  //!< 32-byte records
	irr::s32 m_rectOffset;    //!< 16-byte records
	irr::s32 m_frameOffset;   //!< 28-byte records
	irr::s32 m_fmoduleOffset; //!< 8-byte records
	irr::s32 m_animOffset;    //!< 12-byte records
	irr::s32 m_aframeOffset;  //!< 12-byte records
	irr::s32 m_descOffset;    //!< the area is the last m_descLen bytes of the file
};

//! The default effect record of every query and paint call that is given none.
extern RenderFX g_rfx;

class ASprite
{
public:
	//! Transform flags of frame-modules, animation frames and paint calls. A point (x, y) is
	//! transformed by flip x (x becomes -x), then flip y, then rotate ((x, y) becomes (-y, x)).
	enum
	{
		FLAG_FLIP_X = 1,
		FLAG_FLIP_Y = 2,
		FLAG_ROTATE_90 = 4,
		FLAG_TRANSFORMS = 7,
		//! Frame-modules only: the index names a frame, not a module.
		FLAG_NESTED_FRAME = 16
	};

	//! Longest sprite file name, and one more than the longest image name.
	enum
	{
		BUFFER_SIZE = 256
	};

	//! One rectangle of one image.
	struct Module
	{
		irr::s32 image;
		irr::f32 uLeft, vTop, uRight, vBottom;
		irr::s16 sizeX, sizeY; //!< in sprite units
		irr::s32 descOffset;
	};

	//! A composition of frame-modules with collision rectangles and a bounding box.
	struct Frame
	{
		irr::s16 numFModules;
		irr::s16 numRects;
		irr::s32 left, right, top, bottom; //!< the bounding box, stored in this order
		irr::s16 startFModule;
		irr::s16 startRect;
		irr::s32 descOffset;
	};

	//! A module (or with FLAG_NESTED_FRAME a frame) placed in a frame.
	struct FModule
	{
		irr::u16 index;
		irr::s16 x, y;
		irr::u8 flags;
	};

	struct Anim
	{
		irr::s16 numFrames;
		irr::s16 startFrame;
		irr::s32 descOffset;
	};

	//! One step of an animation: a frame shown for `time` ticks at (x, y) with flags.
	struct AFrame
	{
		irr::u16 frame;
		irr::u16 time;
		irr::s16 x, y;
		irr::s32 flags;
	};

	ASprite();
	~ASprite();
	ASprite(const ASprite&) = delete;
	ASprite& operator=(const ASprite&) = delete;

	// Loading and images

	//! Reads the file through the engine's file system and prepares it (LoadFromMemory). False,
	//! with the reason in GetLoadError(), when the file cannot be read or is refused.
	bool Load(const char* fileName);
	//! Takes a copy of a sprite file's bytes and prepares it: every table, count, index and
	//! description offset is checked against the file, the image names are resolved against the
	//! folder of fileName (absolute names and names with ".." are refused, as they would leave the
	//! application folder) and the design size is read. A broken file is refused (false) and
	//! leaves the sprite empty.
	bool LoadFromMemory(const char* fileName, const void* data, irr::u32 size);
	//! Why the last Load or LoadFromMemory failed; empty after a success.
	const char* GetLoadError() const { return m_loadError; }
	//! The header; all counts 0 before a load.
	const ASpriteData& GetData() const { return m_header; }

	int GetNumberOfImages() const { return m_header.m_imageCount; }
	int GetNumberOfModules() const { return m_header.m_moduleCount; }
	int GetNumberOfFrames() const { return m_header.m_frameCount; }
	int GetNumberOfAnims() const { return m_header.m_animCount; }

	//! Image i's resolved path (a copy), empty when unknown or out of range.
	irr::core::stringc GetTexNameById(int id) const;
	//! The index of the image with exactly this name, or -1.
	int GetTexIdByName(const char* name) const;
	//! The texture of image i; null while unmapped or out of range.
	irr::video::ITexture* GetTex(int id) const;
	const char* GetSpriteName() const { return m_spriteName.c_str(); }
	//! The design screen the sprite was drawn for ("DIM_w_h"), else the screen size.
	const irr::core::dimension2d<irr::s32>& GetDim() const { return m_dim; }
	irr::f32 GetDimScaleX() const { return m_dimScaleX; }
	irr::f32 GetDimScaleY() const { return m_dimScaleY; }

	//! Names image id and fetches its texture from the texture cache (grabbed for the sprite's
	//! life); whether a texture came back. Each image is mapped at most once. When id is the image
	//! painting uses now (selected, or painted last while unmapped), it paints with the texture.
	bool MapTex(int id, const char* name);
	//! Paints every module with image id's texture; false when there is no such image.
	bool SetCurTexIdById(int id);
	//! The same by image name; false when unknown.
	bool SetCurTexIdByName(const char* name);
	//! Paints every module with this texture.
	void SetCurTexForce(irr::video::ITexture* texture);
	//! The texture the last module was painted with.
	irr::video::ITexture* GetCurTexPrt() const { return m_curTex; }

	// Records. Indices the caller passes are asserted where a message is quoted.

	//! Asserts "module >= 0 && module < m_data->m_moduleCount".
	Module GetModule(int module) const;
	//! A copy of the record; asserts "frame >= 0 && frame < m_data->m_frameCount".
	Frame GetFrame(int frame) const;
	Anim GetAnim(int anim) const;
	AFrame GetAFrame(int anim, int aframe) const;
	int GetModuleHeight(int module) const { return GetModule(module).sizeY; }
	//! Descriptions as 32-bit character strings.
	const wchar_t* GetModuleDesc(int moduleIdx) const;
	const wchar_t* GetFrameDesc(int frameIdx) const;
	const wchar_t* GetAnimDesc(int anim) const;

	int GetNumberOfAFrames(int anim) const;
	int GetFrameFromAFrame(int anim, int aframe) const;
	//! Duration of an animation frame in ticks.
	int GetAFrameTime(int anim, int aframe) const;
	//! Sum of the animation's frame times, in ticks.
	int GetAnimDuration(int anim) const;

	//! The frame's bounding box (left, top, right, bottom) transformed by flags.
	void GetFrameBoundingRect(irr::core::rect<irr::s32>& rect, int frame, int flags) const;
	irr::core::rect<irr::s32> GetFrameBoundingRect(int frame, int flags) const;
	//! The bounding box of an animation frame's frame, transformed by the animation frame's flags,
	//! moved by its offset, then transformed by flags.
	void GetAnimFrameBoundingRect(irr::core::rect<irr::s32>& rect, int anim, int aframe, int flags) const;
	irr::core::rect<irr::s32> GetAnimFrameBoundingRect(int anim, int aframe, int flags) const;
	//! Collision rectangles: the count (0 for a frame out of range), and rectangle i transformed
	//! by flags (false, rect untouched, when i is out of range).
	int GetFrameRectCount(int frame) const;
	bool GetFrameRect(irr::core::rect<irr::s32>& rect, int frame, int i, int flags) const;
	int GetAnimFrameRectCount(int anim, int aframe) const;
	bool GetAnimFrameRect(irr::core::rect<irr::s32>& rect, int anim, int aframe, int i, int flags) const;

	//! Where PaintFModule would put frame-module fmodule of the frame drawn at (x, y), truncated.
	void GetModulePosInFrame(int& outX, int& outY, int frame, int fmodule, int x, int y, int flags,
		const RenderFX* rfx = 0) const;
	//! The same for the frame of an animation frame, placed as PaintAFrame places it.
	void GetModulePosInAFrame(int& outX, int& outY, int anim, int aframe, int fmodule, int x, int y, int flags,
		const RenderFX* rfx = 0) const;

	// Painting, in world units (interface units during the interface pass). p1 and p2 are
	// passed on and never read. Nothing is painted while the sprite has no images or while Root
	// has no Graphics.

	//! One quad; asserts "sizeX >0 && sizeY >0".
	void PaintModule(int module, float x, float y, int flags, void* p1 = 0, void* p2 = 0, const RenderFX* rfx = 0);
	//! One placed module or nested frame of a frame.
	void PaintFModule(int frame, int fmodule, float x, float y, int flags, void* p1 = 0, void* p2 = 0,
		const RenderFX* rfx = 0);
	//! Every frame-module of the frame, first to last.
	void PaintFrame(int frame, float x, float y, int flags, void* p1 = 0, void* p2 = 0, const RenderFX* rfx = 0);
	//! The frame of an animation frame, placed by the animation frame.
	void PaintAFrame(int anim, int aframe, float x, float y, int flags, void* p1 = 0, void* p2 = 0,
		const RenderFX* rfx = 0);

	//! The four vertices PaintModule hands to Graphics for module drawn at (x, y) with flags and
	//! rfx, before culling: placement slots top-left, top-right, bottom-right, bottom-left; vertex
	//! k of the module (texture corners (uLeft, vTop), (uRight, vTop), (uRight, vBottom),
	//! (uLeft, vBottom)) moved into its slot by the flags; rfx's colours, alpha, depth and
	//! rotation applied. False for a module of no size.
	bool BuildModuleQuad(int module, float x, float y, int flags, const RenderFX* rfx,
		irr::video::S3DVertex vertices[4]) const;

	// Path helpers

	//! Length of the folder part of a path including its final '/' or '\\'; 0 without one.
	static int GetPathLength(const char* path);
	//! Splits a path into folder and file (either output may be null; an empty folder without a
	//! separator). Each output must hold strlen(path) + 1 characters.
	static void SeperateFileName(const char* path, char* folder, char* file);
	//! name as it is when absolute ('/' or '\\' first, or a drive letter and ":/" or ":\\"),
	//! else joined to folder ("%s%s" when folder is empty or ends in a separator, else "%s/%s"),
	//! cut to bufferSize - 1 characters.
	static void MergeFileName(const char* folder, const char* name, char* buffer, irr::u32 bufferSize);
	//! Whether MergeFileName would keep a name unchanged.
	static bool IsAbsolutePath(const char* name);
	//! Whether a name read from a data file stays inside the folder it is resolved against: not
	//! absolute and without a ".." component (either separator).
	static bool IsNameInsideFolder(const char* name);

	//! A rectangle transformed by flags, kept normalised.
	static void TransformRectByFlags(irr::core::rect<irr::s32>& rect, int flags);

private:
	// Where a child (frame-module or animation frame) lands: its flags combined with the
	// parent's and its offset in sprite units.
	struct Placement
	{
		int flags;
		float offsetX, offsetY;
		bool draw; // false for a module of no size
	};

	void Clear();
	bool Refuse(const char* reason);
	bool Validate();
	// Walks a frame's nested frames: false on a cycle, on nesting deeper than the limit or on
	// too many modules. height and modules are filled per frame as they are known.
	bool MeasureFrame(int frame, int depth, std::vector<irr::u8>& state, std::vector<int>& height,
		std::vector<irr::u64>& modules) const;
	bool ReadImageNames(const char* fileName);
	void ReadDesignSize();

	const irr::u8* At(irr::u32 offset) const { return &m_file[offset]; }
	FModule ReadFModule(int index) const;
	irr::core::rect<irr::s32> ReadRect(int index) const;
	const wchar_t* Description(irr::s32 descOffset) const;
	// Index into m_desc of a description offset; -1 when it lies outside the area.
	irr::s64 DescIndex(irr::s32 descOffset) const;

	Placement PlaceFModule(const FModule& fm, int flags) const;
	Placement PlaceAFrame(const AFrame& af, int flags) const;
	float ScaleX(const RenderFX* rfx) const;
	float ScaleY(const RenderFX* rfx) const;
	void SelectTexture(int image);

	std::vector<irr::u8> m_file;          // the file's bytes, zero-padded to whole words
	irr::u32 m_fileSize;
	ASpriteData m_header;
	std::vector<wchar_t> m_desc;          // the description area, one character per UTF-16 unit
	const char* m_loadError;
	irr::core::stringc m_spriteName;
	irr::core::dimension2d<irr::s32> m_dim;
	irr::f32 m_dimScaleX;
	irr::f32 m_dimScaleY;
	std::vector<irr::core::stringc> m_texNames;
	std::vector<irr::video::ITexture*> m_texPtrBuffer; // grabbed
	bool m_autoTexture;
	int m_curTexId;
	irr::video::ITexture* m_forcedTex;    // grabbed
	irr::video::ITexture* m_curTex;
};

//! Narrows both wide strings to bytes (each character's low byte) and scans text with the
//! standard formatted scanner; length characters of text are used (-1: up to its end).
int simple_wscanf(const wchar_t* text, int length, const wchar_t* format, ...);
