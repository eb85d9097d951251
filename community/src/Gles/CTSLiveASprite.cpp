/*
 * Loads sprites and paints them. A ".bsprite" file is parsed into tables in which animations point
 * to runs of animation frames, those to frames, frames to runs of frame modules, and those to
 * modules, the rectangles of a ".gtx" picture. Painting walks down the same chain to DrawRegion,
 * adding offsets and combining mirror flags on the way. Pictures are shared by file name through
 * the client's cache, which holds plain pointers: the sprite that created a picture owns it and
 * must withdraw it from the cache before freeing it.
 */
#include "CTSLiveASprite.h"

#include "CGLImage.h"
#include "CTSLiveGraphics.h"
#include "TSLiveClient.h"
#include "TSLiveStream.h"
#include "VDApi.h"

#include <cstring>

namespace tslive
{

// ---- Picture cache ----------------------------------------------------------------------------

CTSLiveImage* CTSLiveImageCache::GetImageByName(const char* fileName) const
{
	if (!fileName)
		return nullptr;
	for (const auto& entry : m_entries)
		if (entry.first == fileName)
			return entry.second;
	return nullptr;
}

bool CTSLiveImageCache::Add(const char* fileName, CTSLiveImage* image)
{
	// Names already present are not looked for; with two entries of one name, GetImageByName
	// returns the earlier.
	if (!fileName || !image || GetCount() >= kCapacity)
		return false;
	m_entries.emplace_back(fileName, image);
	return true;
}

void CTSLiveImageCache::Forget(const CTSLiveImage* image)
{
	for (auto it = m_entries.begin(); it != m_entries.end();)
		it = it->second == image ? m_entries.erase(it) : it + 1;
}

// ---- Reading ----------------------------------------------------------------------------------

namespace
{

// A little-endian reader over the sprite file that refuses to pass its end.
struct Reader
{
	const unsigned char* data;
	int length;
	int pos;
	bool ok = true;

	// The sum is formed in long long, so a large count cannot overflow. Once a read has failed, ok
	// stays false and every later question is answered no.
	bool Has(long long n) const { return ok && n >= 0 && pos + n <= length; }
	unsigned U8()
	{
		// A failed read yields 0 and leaves pos alone, so Load can read on and test ok once at its
		// end.
		if (!Has(1))
			return ok = false, 0u;
		return data[pos++];
	}
	unsigned U16()
	{
		if (!Has(2))
			return ok = false, 0u;
		const unsigned v = data[pos] | (data[pos + 1] << 8);
		pos += 2;
		return v;
	}
	unsigned U32()
	{
		// Read in a statement of its own, because the operands of | have no fixed order of
		// evaluation.
		const unsigned lo = U16();
		return lo | (U16() << 16);
	}
};

// Bits of the file's flags word that say which optional parts are present. A part read or skipped
// wrongly would shift everything after it. kFlagNoFrameRects works the other way round: when set,
// the rectangles are absent.
constexpr unsigned kFlagSize = 0x10;
constexpr unsigned kFlagPosition = 0x20;
constexpr unsigned kFlagFrameModules6 = 0x400;
constexpr unsigned kFlagNoFrameRects = 0x1000;
constexpr unsigned kFlagFrameExtra = 0x2000;

constexpr int kFlagsToTransform[8] = {0, 2, 1, 3, 5, 7, 7, 6};

} // namespace

CTSLiveASprite::CTSLiveASprite() = default;

CTSLiveASprite::CTSLiveASprite(const char* name, const char* imageName, int unused, bool flip)
{
	Load(name, imageName, unused, flip);
}

CTSLiveASprite::~CTSLiveASprite()
{
	// Must happen before m_created frees the picture, or the cache would go on handing out its
	// address. A picture taken from the cache leaves m_created empty, so there is nothing to
	// withdraw.
	if (m_created && Client().images)
		Client().images->Forget(m_created.get());
}

void CTSLiveASprite::Clear()
{
	m_modules.clear();
	m_frameModules.clear();
	m_frames.clear();
	m_frameRects.clear();
	m_frameExtra.clear();
	m_animFrames.clear();
	m_anims.clear();
	// The set belongs to the old tables; emptying it lets the new ones be warned about afresh.
	m_missingAnims.clear();
}

void CTSLiveASprite::Load(const char* name, const char* imageName, int unused, bool flip)
{
	if (m_created && Client().images)
		Client().images->Forget(m_created.get());
	m_created.reset();
	m_image = nullptr;
	LoadSprite(name);
	// The picture is loaded even when the sprite file was refused. Without imageName both files
	// share one base name.
	LoadImage(imageName ? imageName : name, unused, flip);
}

bool CTSLiveASprite::LoadSprite(const char* name)
{
	Clear();
	// The 8 is the length of ".bsprite", so the full name has at most 255 characters.
	if (!name || std::strlen(name) + 8 > 255)
		return false;
	const std::string file = std::string(name) + ".bsprite";
	m_name = "the sprite " + file;
	CTSLiveMemoryStream stream(file.c_str());
	const bool loaded = Load(reinterpret_cast<const char*>(stream.GetData()), stream.GetLength(), 0);
	if (!loaded)
		VD_WARNING_OUT("the sprite %s is missing or damaged", file.c_str());
	// Load has copied everything into the tables by now, so none of them refers to the stream's
	// buffer.
	stream.Close();
	return loaded;
}

bool CTSLiveASprite::Load(const char* buffer, int length, int offset)
{
	// The tables are filled completely or left empty: each failure after this point that follows a
	// filled table clears them again.
	Clear();
	if (!buffer || length <= 0 || offset < 0 || offset > length)
		return false;
	Reader r{reinterpret_cast<const unsigned char*>(buffer), length, offset};
	const unsigned version = r.U16();
	const unsigned flags = r.U32();
	const bool compact = version == kCompactVersion;
	// Only the layout the client's files use is read: 6-byte frame modules, and modules of
	// type 0 outside the compact variant.
	if (!(flags & kFlagFrameModules6))
		return false;

	const unsigned moduleCount = r.U16();
	// With a type byte, a position and a size a module takes 1 + 4 + 4 = 9 bytes. Checking the
	// total first keeps a damaged count from causing a large allocation.
	const int moduleBytes = (compact ? 0 : 1) + ((flags & kFlagPosition) ? 4 : 0) + ((flags & kFlagSize) ? 4 : 0);
	if (!r.Has(static_cast<long long>(moduleCount) * moduleBytes))
		return false;
	m_modules.resize(moduleCount);
	for (Module& m : m_modules)
	{
		if (!compact && r.U8() != 0)
			return Clear(), false;
		m.x = m.y = 0;
		m.w = m.h = 0;
		if (flags & kFlagPosition)
		{
			m.x = static_cast<std::int16_t>(r.U16());
			m.y = static_cast<std::int16_t>(r.U16());
		}
		if (flags & kFlagSize)
		{
			m.w = static_cast<std::uint16_t>(r.U16());
			m.h = static_cast<std::uint16_t>(r.U16());
		}
	}

	const unsigned fmCount = r.U16();
	if (!r.Has(6LL * fmCount))
		return Clear(), false;
	m_frameModules.resize(fmCount);
	for (FrameModule& fm : m_frameModules)
	{
		const unsigned low = r.U8();
		fm.x = static_cast<std::int16_t>(r.U16());
		fm.y = static_cast<std::int16_t>(r.U16());
		fm.flags = static_cast<std::uint8_t>(r.U8());
		// The index has ten bits: the low byte, and bits 6 and 7 of the flags as bits 8 and 9. Low
		// byte 5 with flags 0x41 gives 0x100 | 5 = 261. It is not compared with the module count
		// here; the size getters return 0 for an unknown module, so nothing is painted.
		fm.module = static_cast<int>(low | ((fm.flags & 0xC0u) << 2));
	}

	const unsigned frameCount = r.U16();
	if (!r.Has(4LL * frameCount))
		return Clear(), false;
	m_frames.resize(frameCount);
	for (Frame& f : m_frames)
	{
		f.count = static_cast<std::uint8_t>(r.U8());
		r.U8();
		const unsigned first = r.U16();
		// GetFM indexes the frame modules relying on this check. With 10 of them, a frame starting
		// at 8 may have 2 but not 3.
		if (first + f.count > fmCount)
			return Clear(), false;
		f.first = static_cast<std::uint16_t>(first);
	}
	if (!(flags & kFlagNoFrameRects))
	{
		// No length check is needed first: the count has 16 bits, which bounds the allocation, and
		// a short file is caught by the test of ok at the end. The compact variant stores signed
		// bytes, so 0xFF is -1.
		m_frameRects.resize(frameCount * 4);
		for (std::int16_t& v : m_frameRects)
			v = compact ? static_cast<std::int16_t>(static_cast<signed char>(r.U8())) : static_cast<std::int16_t>(r.U16());
	}
	if (flags & kFlagFrameExtra)
	{
		m_frameExtra.resize(frameCount * 4);
		for (unsigned char& b : m_frameExtra)
			b = static_cast<unsigned char>(r.U8());
	}

	const unsigned afCount = r.U16();
	if (!r.Has(7LL * afCount))
		return Clear(), false;
	m_animFrames.resize(afCount);
	for (AnimFrame& a : m_animFrames)
	{
		// Not compared with the frame count; PaintFrame finds no modules in a frame that does not
		// exist.
		a.frame = static_cast<std::int16_t>(r.U8());
		a.time = static_cast<std::int16_t>(r.U8());
		a.x = static_cast<std::int16_t>(r.U16());
		a.y = static_cast<std::int16_t>(r.U16());
		a.flags = static_cast<std::int16_t>(r.U8());
	}

	const unsigned animCount = r.U16();
	if (!r.Has(4LL * animCount))
		return Clear(), false;
	m_anims.resize(animCount);
	for (Anim& a : m_anims)
	{
		a.count = static_cast<std::uint8_t>(r.U8());
		r.U8();
		const unsigned first = r.U16();
		if (first + a.count > afCount)
			return Clear(), false;
		a.first = static_cast<std::uint16_t>(first);
	}
	// Catches the reads made without a length check of their own, such as the counts and the frame
	// rectangles. Bytes left over after the animations are accepted.
	if (!r.ok)
		return Clear(), false;
	return true;
}

void CTSLiveASprite::LoadImage(const char* name, int, bool flip)
{
	m_ownsImage = true;
	m_image = nullptr;
	if (m_created && Client().images)
		Client().images->Forget(m_created.get());
	m_created.reset();
	if (!name || std::strlen(name) + 5 > 255)
		return;
	const std::string file = std::string(name) + ".gtx";
	CTSLiveImageCache* cache = Client().images;
	if (cache)
		if (CTSLiveImage* cached = cache->GetImageByName(file.c_str()))
		{
			m_image = cached;
			return;
		}
	CTSLiveMemoryStream stream(file.c_str());
	// Only a missing or empty file stops here. A damaged one gives a null picture, which is kept
	// and cached like any other.
	if (stream.GetLength() == 0)
	{
		VD_WARNING_OUT("the sprite picture %s is missing", file.c_str());
		return;
	}
	m_created = std::make_unique<CGLImage>(stream, flip);
	m_created->SetName(file);
	m_image = m_created.get();
	// A full cache only loses the sharing: this sprite keeps and draws its own picture.
	if (cache)
		cache->Add(file.c_str(), m_image);
}

// ---- Queries ----------------------------------------------------------------------------------

const CTSLiveASprite::FrameModule* CTSLiveASprite::GetFM(int f, int i) const
{
	if (f < 0 || f >= GetFrameCount() || i < 0 || i >= m_frames[f].count)
		return nullptr;
	return &m_frameModules[static_cast<size_t>(m_frames[f].first + i)];
}

int CTSLiveASprite::GetFrameModuleCount(int f) const
{
	return f >= 0 && f < GetFrameCount() ? m_frames[f].count : 0;
}

int CTSLiveASprite::GetFrameModuleIndex(int f, int i) const
{
	const FrameModule* fm = GetFM(f, i);
	// -1 and not 0, because 0 is a valid module index.
	return fm ? fm->module : -1;
}

int CTSLiveASprite::GetModuleWidth(int m) const
{
	return m >= 0 && m < GetModuleCount() ? m_modules[m].w : 0;
}

int CTSLiveASprite::GetModuleHeight(int m) const
{
	return m >= 0 && m < GetModuleCount() ? m_modules[m].h : 0;
}

int CTSLiveASprite::GetModuleX(int m) const
{
	return m >= 0 && m < GetModuleCount() ? m_modules[m].x : 0;
}

int CTSLiveASprite::GetModuleY(int m) const
{
	return m >= 0 && m < GetModuleCount() ? m_modules[m].y : 0;
}

int CTSLiveASprite::GetFrameModuleX(int f, int i) const
{
	const FrameModule* fm = GetFM(f, i);
	return fm ? fm->x : 0;
}

int CTSLiveASprite::GetFrameModuleY(int f, int i) const
{
	const FrameModule* fm = GetFM(f, i);
	return fm ? fm->y : 0;
}

int CTSLiveASprite::GetFrameModuleWidth(int f, int i) const
{
	const FrameModule* fm = GetFM(f, i);
	return fm ? GetModuleWidth(fm->module) : 0;
}

int CTSLiveASprite::GetFrameModuleHeight(int f, int i) const
{
	const FrameModule* fm = GetFM(f, i);
	return fm ? GetModuleHeight(fm->module) : 0;
}

void CTSLiveASprite::arraycopy(const char* src, int srcPos, char* dst, int dstPos, int n)
{
	// memmove allows the two ranges to overlap; keeping them inside their buffers is up to the
	// caller.
	if (n > 0)
		std::memmove(dst + dstPos, src + srcPos, static_cast<size_t>(n));
}

int CTSLiveASprite::FlagsToTransform(int flags)
{
	return kFlagsToTransform[flags & 7];
}

// ---- Painting ---------------------------------------------------------------------------------

void CTSLiveASprite::PaintModule(CTSLiveGraphics* g, int module, int x, int y, int flags)
{
	const int w = GetModuleWidth(module), h = GetModuleHeight(module);
	// Also the range check for the indexing below, since an unknown module has size 0.
	if (!g || w == 0 || h == 0)
		return;
	g->DrawRegion(m_image, m_modules[module].x, m_modules[module].y, w, h, FlagsToTransform(flags), x, y, m_anchor);
}

void CTSLiveASprite::PaintFModule(CTSLiveGraphics* g, int frame, int i, int x, int y, int flags, int, int)
{
	const FrameModule* fm = GetFM(frame, i);
	if (!fm)
		return;
	// Mirroring reflects the module about x, so its width is taken off as well. With x 100, offset
	// 10 and width 20 it covers 110 to 130 normally and 70 to 90 mirrored.
	x = (flags & 1) ? x - fm->x : x + fm->x;
	y = (flags & 2) ? y - fm->y : y + fm->y;
	if (flags & 1)
		x -= GetModuleWidth(fm->module);
	if (flags & 2)
		y -= GetModuleHeight(fm->module);
	// Exclusive or makes two mirrorings cancel out. The mask keeps the module index bits of the
	// flags from being taken for a transform.
	PaintModule(g, fm->module, x, y, flags ^ (fm->flags & 0x0F));
}

void CTSLiveASprite::PaintFrame(CTSLiveGraphics* g, int frame, int x, int y, int flags, int, int)
{
	const int count = GetFrameModuleCount(frame);
	for (int i = 0; i < count; ++i)
		PaintFModule(g, frame, i, x, y, flags);
}

void CTSLiveASprite::PaintAFrame(CTSLiveGraphics* g, int anim, int aframe, int x, int y, int flags, int hx, int hy)
{
	if (anim < 0 || anim >= GetAnimationCount() || aframe < 0 || aframe >= m_anims[anim].count)
	{
		// Said once for each animation, not every frame it is asked for.
		if (m_missingAnims.insert(anim).second)
		{
			if (anim < 0 || anim >= GetAnimationCount())
				VD_WARNING_OUT("%s has no animation %d", m_name.c_str(), anim);
			else
				VD_WARNING_OUT("%s has no frame %d in animation %d", m_name.c_str(), aframe, anim);
		}
		return;
	}
	const AnimFrame& a = m_animFrames[static_cast<size_t>(m_anims[anim].first + aframe)];
	// hx is subtracted below, so taking a.x from it moves the frame right. With x 100, hx 5 and
	// a.x 3 the frame is painted at 98, or at 92 when mirrored. The frame's time plays no part;
	// the caller chooses aframe.
	hx = (flags & 1) ? hx + a.x : hx - a.x;
	hy = (flags & 2) ? hy + a.y : hy - a.y;
	PaintFrame(g, a.frame, x - hx, y - hy, flags ^ (a.flags & 0x0F));
}

} // namespace tslive
