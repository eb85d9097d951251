/*
 * Turns a sprite description held in memory into the bytes of a sprite file, and works out the
 * bounding boxes of its frames. EncodeSprite first counts the nested records to fix each table's
 * offset, then appends the tables in exactly that order through the little-endian Put helpers,
 * while DescriptionArea gathers the strings that go last. EncodeSprite stores boxes as they are,
 * so FitFrameBoxes has to run before it if empty ones are to be computed.
 */
#include "SpriteWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace bundle
{

namespace
{

// The Put helpers append the low byte first and drop the higher bits, so a negative int keeps its
// two's complement form: -3 through Put16 becomes FD FF.
void Put8(std::vector<unsigned char>& out, std::uint32_t v)
{
	out.push_back(static_cast<unsigned char>(v & 0xFF));
}

void Put16(std::vector<unsigned char>& out, std::uint32_t v)
{
	Put8(out, v);
	Put8(out, v >> 8);
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
	Put16(out, v & 0xFFFF);
	Put16(out, v >> 16);
}

// Copies the bit pattern with memcpy, since reading a float through an integer pointer is
// undefined behaviour.
void PutFloat(std::vector<unsigned char>& out, float f)
{
	std::uint32_t bits;
	std::memcpy(&bits, &f, sizeof(bits));
	Put32(out, bits);
}

// Overwrites four bytes that are already in out; at + 3 has to lie inside it, since nothing is
// appended here.
void Poke32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The description area: strings in the order first asked for, each stored once with its
// terminating 0 unit. Offsets are relative to the start of the area until Finish.
class DescriptionArea
{
public:
	// Returns the text's byte offset in the area, adding it only on first sight. If the first text
	// is "a.png;", it takes 7 units with its terminator, so the next new text is at 14. An empty
	// text is stored too, as a lone 0 unit shared by every record without a description.
	std::uint32_t Add(const std::u16string& text)
	{
		auto found = m_offsets.find(text);
		if (found != m_offsets.end())
			return found->second;
		const std::uint32_t at = static_cast<std::uint32_t>(m_units.size() * 2);
		m_units.insert(m_units.end(), text.begin(), text.end());
		m_units.push_back(0);
		m_offsets.emplace(text, at);
		return at;
	}

	std::uint32_t Bytes() const { return static_cast<std::uint32_t>(m_units.size() * 2); }

	void Write(std::vector<unsigned char>& out) const
	{
		for (char16_t unit : m_units)
			Put16(out, unit);
	}

private:
	std::vector<char16_t> m_units;
	std::map<std::u16string, std::uint32_t> m_offsets;
};

SpriteBox Union(const SpriteBox& a, const SpriteBox& b)
{
	return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
		std::max(a.bottom, b.bottom)};
}

// All zeros doubles as the mark for a box not yet set; a box of zero size elsewhere, such as (5,
// 5, 5, 5), does not count as empty.
bool IsEmpty(const SpriteBox& box)
{
	return box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0;
}

// depth counts nesting levels from 0 and is cut off beyond 16, so the recursion ends even when
// frames nest each other in a circle.
SpriteBox FrameBoxAt(const SpriteDef& def, int frame, int depth)
{
	SpriteBox box;
	if (frame < 0 || frame >= static_cast<int>(def.frames.size()) || depth > 16)
		return box;
	// Without this flag the first part would be joined with the zero box, stretching a frame at
	// (20, 20) back to the origin.
	bool any = false;
	for (const SpriteFModuleDef& fm : def.frames[frame].fmodules)
	{
		SpriteBox part;
		if (fm.flags & SPRITE_NESTED_FRAME)
		{
			if (fm.index < 0 || fm.index >= static_cast<int>(def.frames.size()))
				continue;
			// A box already set wins over a computed one, so boxes given by hand carry into the
			// outer frames.
			const SpriteBox inner = IsEmpty(def.frames[fm.index].box) ? FrameBoxAt(def, fm.index, depth + 1)
																	   : def.frames[fm.index].box;
			part = TransformSpriteBox(inner, fm.flags);
			part.left += fm.x;
			part.right += fm.x;
			part.top += fm.y;
			part.bottom += fm.y;
		}
		else
		{
			if (fm.index < 0 || fm.index >= static_cast<int>(def.modules.size()))
				continue;
			const SpriteModuleDef& m = def.modules[fm.index];
			// Only rotation changes a module's extent: a 10 x 4 module at (2, 3) covers (2, 3, 6,
			// 13) when rotated, while flips leave its box alone.
			const bool rotated = (fm.flags & SPRITE_ROTATE_90) != 0;
			const int w = rotated ? m.sizeY : m.sizeX, h = rotated ? m.sizeX : m.sizeY;
			if (w <= 0 || h <= 0)
				continue;
			part = {fm.x, fm.y, fm.x + w, fm.y + h};
		}
		box = any ? Union(box, part) : part;
		any = true;
	}
	return box;
}

} // namespace

std::u16string Utf16(const std::string& ascii)
{
	return std::u16string(ascii.begin(), ascii.end());
}

SpriteBox TransformSpriteBox(const SpriteBox& in, int flags)
{
	SpriteBox box = in;
	if (flags & SPRITE_FLIP_X)
		box = {-box.right, box.top, -box.left, box.bottom};
	if (flags & SPRITE_FLIP_Y)
		box = {box.left, -box.bottom, box.right, -box.top};
	// Maps each point (x, y) to (-y, x), so (0, 0, 10, 4) becomes (-4, 0, 0, 10). Negating
	// reverses which edge is smaller, hence the exchanged edges here and in the flips.
	if (flags & SPRITE_ROTATE_90)
		box = {-box.bottom, box.left, -box.top, box.right};
	return box;
}

SpriteBox ComputeFrameBox(const SpriteDef& def, int frame)
{
	return FrameBoxAt(def, frame, 0);
}

void FitFrameBoxes(SpriteDef& def)
{
	// Boxes are stored as they are found, so later frames reuse earlier ones; a nested frame
	// further on is computed on the way.
	for (std::size_t i = 0; i < def.frames.size(); ++i)
		if (IsEmpty(def.frames[i].box))
			def.frames[i].box = ComputeFrameBox(def, static_cast<int>(i));
}

std::vector<unsigned char> EncodeSprite(const SpriteDef& def, SpriteFileLayout* layoutOut)
{
	std::size_t rectCount = 0, fmoduleCount = 0, aframeCount = 0;
	for (const SpriteFrameDef& f : def.frames)
	{
		rectCount += f.rects.size();
		fmoduleCount += f.fmodules.size();
	}
	for (const SpriteAnimDef& a : def.anims)
		aframeCount += a.aframes.size();

	// Each table starts where the one before ends. With 2 modules and 1 rectangle, modules are at
	// 64, rectangles at 128 and frames at 144.
	SpriteFileLayout layout;
	layout.moduleOffset = kSpriteHeaderSize;
	layout.rectOffset = layout.moduleOffset + static_cast<std::uint32_t>(def.modules.size()) * kSpriteModuleSize;
	layout.frameOffset = layout.rectOffset + static_cast<std::uint32_t>(rectCount) * kSpriteRectSize;
	layout.fmoduleOffset = layout.frameOffset + static_cast<std::uint32_t>(def.frames.size()) * kSpriteFrameSize;
	layout.animOffset = layout.fmoduleOffset + static_cast<std::uint32_t>(fmoduleCount) * kSpriteFModuleSize;
	layout.aframeOffset = layout.animOffset + static_cast<std::uint32_t>(def.anims.size()) * kSpriteAnimSize;
	const std::uint32_t tablesEnd = layout.aframeOffset + static_cast<std::uint32_t>(aframeCount) * kSpriteAFrameSize;
	// The record sizes are all multiples of 4 at present, so the rounding acts only if one of
	// another size is introduced.
	layout.descOffset = (tablesEnd + 3u) & ~3u;

	// Description 0 is the image list, at the very start of the area.
	DescriptionArea descs;
	if (!def.rawImageList.empty())
		descs.Add(def.rawImageList);
	else
	{
		std::u16string list;
		for (const std::string& image : def.images)
			list += Utf16(image) + u";";
		descs.Add(list);
	}
	// Gives the file offset that records hold, so descOffset must be final by now. The order of
	// the calls decides the order of the strings.
	auto descAt = [&](const std::u16string& text) { return layout.descOffset + descs.Add(text); };

	std::vector<unsigned char> out;
	out.reserve(layout.descOffset + 256);
	// Header; word 0 and the description offset are filled in at the end.
	const std::int32_t words[16] = {0, def.imageCountOverride ? def.imageCountOverride : static_cast<std::int32_t>(def.images.size()),
		static_cast<std::int32_t>(def.modules.size()), static_cast<std::int32_t>(rectCount),
		static_cast<std::int32_t>(def.frames.size()), static_cast<std::int32_t>(fmoduleCount),
		static_cast<std::int32_t>(def.anims.size()), static_cast<std::int32_t>(aframeCount), 0,
		static_cast<std::int32_t>(layout.moduleOffset), static_cast<std::int32_t>(layout.rectOffset),
		static_cast<std::int32_t>(layout.frameOffset), static_cast<std::int32_t>(layout.fmoduleOffset),
		static_cast<std::int32_t>(layout.animOffset), static_cast<std::int32_t>(layout.aframeOffset),
		static_cast<std::int32_t>(layout.descOffset)};
	// Sixteen words of 4 bytes make up kSpriteHeaderSize, so the first module record lands at
	// moduleOffset.
	for (std::int32_t w : words)
		Put32(out, static_cast<std::uint32_t>(w));

	for (const SpriteModuleDef& m : def.modules)
	{
		Put32(out, 0);
		Put32(out, static_cast<std::uint32_t>(m.image));
		PutFloat(out, m.uLeft);
		PutFloat(out, m.vTop);
		PutFloat(out, m.uRight);
		PutFloat(out, m.vBottom);
		Put16(out, static_cast<std::uint32_t>(m.sizeX));
		Put16(out, static_cast<std::uint32_t>(m.sizeY));
		Put32(out, descAt(m.desc));
	}
	for (const SpriteFrameDef& f : def.frames)
		for (const SpriteBox& r : f.rects)
		{
			Put32(out, static_cast<std::uint32_t>(r.left));
			Put32(out, static_cast<std::uint32_t>(r.top));
			Put32(out, static_cast<std::uint32_t>(r.right));
			Put32(out, static_cast<std::uint32_t>(r.bottom));
		}
	// Running totals give each frame the index of its first record in the shared tables: frames
	// with 3 and 2 frame-modules start at 0 and 3. This holds only while those tables are written
	// in the same frame order.
	std::uint32_t firstRect = 0, firstFModule = 0;
	for (const SpriteFrameDef& f : def.frames)
	{
		Put16(out, static_cast<std::uint32_t>(f.fmodules.size()));
		Put16(out, static_cast<std::uint32_t>(f.rects.size()));
		// The bounding box is stored left, right, top, bottom.
		Put32(out, static_cast<std::uint32_t>(f.box.left));
		Put32(out, static_cast<std::uint32_t>(f.box.right));
		Put32(out, static_cast<std::uint32_t>(f.box.top));
		Put32(out, static_cast<std::uint32_t>(f.box.bottom));
		Put16(out, firstFModule);
		Put16(out, firstRect);
		Put32(out, descAt(f.desc));
		firstFModule += static_cast<std::uint32_t>(f.fmodules.size());
		firstRect += static_cast<std::uint32_t>(f.rects.size());
	}
	for (const SpriteFrameDef& f : def.frames)
		for (const SpriteFModuleDef& fm : f.fmodules)
		{
			Put16(out, static_cast<std::uint32_t>(fm.index));
			Put16(out, static_cast<std::uint32_t>(fm.x));
			Put16(out, static_cast<std::uint32_t>(fm.y));
			Put8(out, 0);
			Put8(out, static_cast<std::uint32_t>(fm.flags));
		}
	std::uint32_t firstAFrame = 0;
	for (const SpriteAnimDef& a : def.anims)
	{
		Put16(out, static_cast<std::uint32_t>(a.aframes.size()));
		Put16(out, firstAFrame);
		Put32(out, 0);
		Put32(out, descAt(a.desc));
		firstAFrame += static_cast<std::uint32_t>(a.aframes.size());
	}
	for (const SpriteAnimDef& a : def.anims)
		for (const SpriteAFrameDef& af : a.aframes)
		{
			Put16(out, static_cast<std::uint32_t>(af.frame));
			Put16(out, static_cast<std::uint32_t>(af.time));
			Put16(out, static_cast<std::uint32_t>(af.x));
			Put16(out, static_cast<std::uint32_t>(af.y));
			Put32(out, static_cast<std::uint32_t>(af.flags));
		}
	// Brings the size to descOffset exactly. The offsets hold only if each record above wrote as
	// many bytes as its size constant says.
	out.resize(layout.descOffset, 0);
	descs.Write(out);

	// The length is final only now, since the loops above add descriptions as they go.
	layout.descLen = descs.Bytes();
	Poke32(out, 0, layout.descLen);
	if (layoutOut)
		*layoutOut = layout;
	return out;
}

} // namespace bundle
