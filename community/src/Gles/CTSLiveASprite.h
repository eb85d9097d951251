#pragma once

// The client's sprites (".bsprite"): modules cut from one picture, frames made of placed modules,
// and animations made of placed frames, drawn through the client's 2D graphics. Pictures are
// shared through the running client's picture cache: the first sprite that names a picture
// loads and owns it, later ones draw from the cached one.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tslive
{

class CTSLiveGraphics;
class CTSLiveImage;
class CGLImage;

//! The pictures loaded during a client's life, by file name (with ".gtx"): at most 20 entries,
//! only ever added. The cache does not own the pictures; the sprites that created them do.
class CTSLiveImageCache
{
public:
	static constexpr int kCapacity = 20;

	//! The first picture cached under exactly this name, or null.
	CTSLiveImage* GetImageByName(const char* fileName) const;
	//! Adds an entry; false (nothing added) when the cache is full.
	bool Add(const char* fileName, CTSLiveImage* image);
	int GetCount() const { return static_cast<int>(m_entries.size()); }
	//! Drops the entries of a picture that is being deleted, so no lookup can return it.
	void Forget(const CTSLiveImage* image);

private:
	std::vector<std::pair<std::string, CTSLiveImage*>> m_entries;
};

class CTSLiveASprite
{
public:
	//! The version of the compact variant (frame rectangles as signed bytes, no module type).
	static constexpr std::uint16_t kCompactVersion = 0x03DF;

	CTSLiveASprite();
	CTSLiveASprite(const char* name, const char* imageName, int unused, bool flip);
	virtual ~CTSLiveASprite();

	CTSLiveASprite(const CTSLiveASprite&) = delete;
	CTSLiveASprite& operator=(const CTSLiveASprite&) = delete;

	//! Loads name + ".bsprite" and the picture imageName + ".gtx" (name + ".gtx" when imageName
	//! is null). A missing or damaged sprite file leaves the sprite empty (it draws nothing).
	void Load(const char* name, const char* imageName, int unused, bool flip);
	//! Reads name + ".bsprite"; false, with the sprite left empty, when it is missing or damaged.
	bool LoadSprite(const char* name);
	//! Parses a ".bsprite" file from offset; false, with the sprite left empty, when a count or
	//! record reaches past the data or a frame or animation names records it lacks.
	bool Load(const char* buffer, int length, int offset);
	//! Picks the picture name + ".gtx" from the cache or loads and caches it.
	void LoadImage(const char* name, int unused, bool flip);

	int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
	int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
	int GetAnimationCount() const { return static_cast<int>(m_anims.size()); }
	//! The number of frame modules of frame f (0 for an unknown frame).
	int GetFrameModuleCount(int f) const;
	//! The ten-bit module index of frame f's i-th frame module (-1 when there is none).
	int GetFrameModuleIndex(int f, int i) const;

	int GetModuleWidth(int m) const;
	int GetModuleHeight(int m) const;
	int GetModuleX(int m) const;
	int GetModuleY(int m) const;
	int GetFrameModuleX(int f, int i) const;
	int GetFrameModuleY(int f, int i) const;
	int GetFrameModuleWidth(int f, int i) const;
	int GetFrameModuleHeight(int f, int i) const;

	static void arraycopy(const char* src, int srcPos, char* dst, int dstPos, int n);

	//! Sprite transform flags (1 mirror horizontally, 2 vertically, 4 rotate) to the graphics'
	//! transform.
	static int FlagsToTransform(int flags);

	void PaintModule(CTSLiveGraphics* g, int module, int x, int y, int flags);
	void PaintFModule(CTSLiveGraphics* g, int frame, int i, int x, int y, int flags, int = 0, int = 0);
	void PaintFrame(CTSLiveGraphics* g, int frame, int x, int y, int flags, int = 0, int = 0);
	//! Frame aframe of animation anim; one the sprite lacks draws nothing and is said in the log,
	//! once for each animation.
	void PaintAFrame(CTSLiveGraphics* g, int anim, int aframe, int x, int y, int flags, int hx, int hy);

	CTSLiveImage* GetImage() const { return m_image; }
	bool OwnsImage() const { return m_ownsImage && m_created != nullptr; }

private:
	struct Module
	{
		std::int16_t x, y;
		std::uint16_t w, h;
	};
	struct FrameModule
	{
		int module;
		std::int16_t x, y;
		std::uint8_t flags;
	};
	// The first record's index is a full sixteen-bit count, so records past the 32767th stay
	// within the arrays they index.
	struct Frame
	{
		std::uint8_t count;
		std::uint16_t first;
	};
	struct AnimFrame
	{
		std::int16_t frame, time, x, y, flags;
	};
	struct Anim
	{
		std::uint8_t count;
		std::uint16_t first;
	};

	void Clear();
	const FrameModule* GetFM(int f, int i) const;

	std::vector<Module> m_modules;
	std::vector<FrameModule> m_frameModules;
	std::vector<Frame> m_frames;
	std::vector<std::int16_t> m_frameRects;
	std::vector<unsigned char> m_frameExtra;
	std::vector<AnimFrame> m_animFrames;
	std::vector<Anim> m_anims;
	//! What the log calls the sprite: its file, or that it was read from memory.
	std::string m_name = "a sprite read from memory";
	//! Animations asked for that the sprite lacks (wholly or the frame asked), already logged.
	std::set<int> m_missingAnims;
	CTSLiveImage* m_image = nullptr;
	std::unique_ptr<CGLImage> m_created;
	bool m_ownsImage = false;
	unsigned m_anchor = 0;
};

} // namespace tslive
