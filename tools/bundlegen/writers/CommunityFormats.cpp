/*
 * Turns packs, pictures, sprites and string tables into byte vectors, leaving it to the caller to
 * store them. Pack records gather through Add, and Build lays them out without changing the
 * writer, so more can be added and Build called again. Pictures are painted as palette indices by
 * Set and Fill before encoding, while a sprite is a set of lists that refer to each other by index
 * and are written one section after another. Multi-byte numbers go through Put16 and Put32, which
 * fix the byte order.
 */
#include "CommunityFormats.h"

#include "TSLiveNameHash.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bundle
{

namespace
{

// Low byte first; higher bits are dropped, so a negative position cast to unsigned keeps its
// 16-bit two's complement form: -5 is written as FB FF.
void Put16(Bytes& out, unsigned v)
{
	out.push_back(static_cast<unsigned char>(v));
	out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v)
{
	Put16(out, v & 0xFFFF);
	Put16(out, v >> 16);
}

} // namespace

std::uint32_t ClientNameHash(const std::string& name)
{
	return tslive::HashResourceName(name.c_str());
}

void ClientPackWriter::Add(const std::string& name, const Bytes& data)
{
	m_records.emplace_back(name, data);
}

Bytes ClientPackWriter::Build(int mode) const
{
	// Points into m_records instead of copying the data, which holds because the records do not
	// change during Build.
	std::vector<std::pair<std::uint32_t, const Bytes*>> sorted;
	for (const auto& r : m_records)
		sorted.emplace_back(ClientNameHash(r.first), &r.second);
	// Stable, so records with equal hashes, such as a name added twice, stay in the order of their
	// Add calls.
	std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

	std::vector<Bytes> payloads;
	for (const auto& r : sorted)
	{
		Bytes payload;
		// The size before compression leads each payload in every mode, and the offsets below
		// count these 4 bytes too.
		Put32(payload, static_cast<std::uint32_t>(r.second->size()));
		if (mode == 1)
		{
			// Goes in as the buffer's capacity and comes back as the compressed length, so only
			// that much of the buffer is copied.
			uLongf packedSize = compressBound(static_cast<uLong>(r.second->size()));
			Bytes packed(packedSize);
			compress2(packed.data(), &packedSize, r.second->data(), static_cast<uLong>(r.second->size()), 9);
			payload.insert(payload.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
		}
		else
		{
			payload.insert(payload.end(), r.second->begin(), r.second->end());
		}
		payloads.push_back(std::move(payload));
	}
	Bytes out;
	const std::uint32_t count = static_cast<std::uint32_t>(sorted.size());
	Put32(out, count);
	Put32(out, static_cast<std::uint32_t>(mode));
	// Payloads start after the 8-byte header and count + 1 table entries of 8 bytes. Two stored
	// records of 5 and 3 bytes get offsets 32 and 41, and the closing entry holds 48.
	std::uint32_t offset = 8 + 8 * (count + 1);
	for (size_t i = 0; i < sorted.size(); ++i)
	{
		Put32(out, sorted[i].first);
		Put32(out, offset);
		offset += static_cast<std::uint32_t>(payloads[i].size());
	}
	// The closing entry has hash 0 and the end of the data, so the last record's length is also
	// the difference of two neighbouring offsets.
	Put32(out, 0);
	Put32(out, offset);
	for (const Bytes& p : payloads)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

IndexedPicture::IndexedPicture(int w, int h, int paletteSize)
	: width(w), height(h), palette(static_cast<size_t>(paletteSize), 0), indices(static_cast<size_t>(w) * h, 0)
{
	// The same value as Rgb565(255, 0, 255). Every index starts at 0, so a new picture is wholly
	// this colour.
	palette[0] = 0xF81F;
}

// Pixels outside the picture are ignored, which also clips Fill; there x1 and y1 are exclusive.
void IndexedPicture::Set(int x, int y, unsigned char index)
{
	if (x >= 0 && y >= 0 && x < width && y < height)
		indices[static_cast<size_t>(y) * width + x] = index;
}

void IndexedPicture::Fill(int x0, int y0, int x1, int y1, unsigned char index)
{
	for (int y = y0; y < y1; ++y)
		for (int x = x0; x < x1; ++x)
			Set(x, y, index);
}

std::uint16_t Rgb565(int r, int g, int b)
{
	return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

Bytes WriteGtx(const IndexedPicture& picture)
{
	const bool four = picture.palette.size() == 16;
	Bytes out;
	Put16(out, four ? 0x8B92 : 0x8B97);
	Put16(out, 0);
	Put16(out, static_cast<unsigned>(picture.width));
	Put16(out, static_cast<unsigned>(picture.height));
	Put32(out, 0);
	for (std::uint16_t e : picture.palette)
		Put16(out, e);
	for (int row = picture.height - 1; row >= 0; --row)
	{
		const unsigned char* in = &picture.indices[static_cast<size_t>(row) * picture.width];
		// Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
		if (four)
			for (int x = 0; x < picture.width; x += 2)
				out.push_back(static_cast<unsigned char>((in[x] << 4) | (in[x + 1] & 0x0F)));
		else
			out.insert(out.end(), in, in + picture.width);
	}
	return out;
}

Bytes WriteGtxRGBA(int width, int height, const std::vector<unsigned char>& rgba)
{
	Bytes out;
	Put16(out, 0x1908);
	Put16(out, 0x1401);
	Put16(out, static_cast<unsigned>(width));
	Put16(out, static_cast<unsigned>(height));
	Put32(out, 0);
	for (int row = height - 1; row >= 0; --row)
	{
		const auto begin = rgba.begin() + static_cast<long>(row) * width * 4;
		out.insert(out.end(), begin, begin + width * 4);
	}
	return out;
}

// Each list's size is read before its own push to get the new entry's index; the animation frame
// comes after the frame's push, hence the - 1.
int ClientSpriteDef::AddModuleFrame(int x, int y, int w, int h)
{
	const int module = static_cast<int>(modules.size());
	modules.push_back({x, y, w, h});
	frames.push_back({static_cast<int>(frameModules.size()), 1});
	frameModules.push_back({module, 0, 0, 0});
	anims.push_back({static_cast<int>(animFrames.size()), 1});
	animFrames.push_back({static_cast<int>(frames.size()) - 1, 1, 0, 0, 0});
	return module;
}

Bytes WriteClientSprite(const ClientSpriteDef& s)
{
	Bytes out;
	Put16(out, 0x03DE);
	Put32(out, 0x10 | 0x20 | 0x400);
	Put16(out, static_cast<unsigned>(s.modules.size()));
	for (const auto& m : s.modules)
	{
		out.push_back(0);
		Put16(out, static_cast<unsigned>(m.x));
		Put16(out, static_cast<unsigned>(m.y));
		Put16(out, static_cast<unsigned>(m.w));
		Put16(out, static_cast<unsigned>(m.h));
	}
	Put16(out, static_cast<unsigned>(s.frameModules.size()));
	for (const auto& fm : s.frameModules)
	{
		out.push_back(static_cast<unsigned char>(fm.module));
		Put16(out, static_cast<unsigned>(fm.x));
		Put16(out, static_cast<unsigned>(fm.y));
		// Bits 8 and 9 of the module index travel in the top of the flags byte, allowing indices
		// up to 1023: module 300 is written as 0x2C with 0x40 here.
		out.push_back(static_cast<unsigned char>((fm.flags & 0x0F) | ((fm.module >> 8) & 3) << 6));
	}
	Put16(out, static_cast<unsigned>(s.frames.size()));
	for (const auto& f : s.frames)
	{
		out.push_back(static_cast<unsigned char>(f.count));
		out.push_back(0);
		Put16(out, static_cast<unsigned>(f.first));
	}
	// Frame rectangles: the bounds of each frame's modules.
	for (const auto& f : s.frames)
	{
		int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
		for (int i = 0; i < f.count && static_cast<size_t>(f.first + i) < s.frameModules.size(); ++i)
		{
			const auto& fm = s.frameModules[static_cast<size_t>(f.first + i)];
			const auto& m = s.modules[static_cast<size_t>(fm.module)];
			// The first module sets the bounds, so the origin is not drawn in: modules at x 10
			// (width 20) and x 40 (width 5) give x 10, width 35. A frame without modules keeps
			// four zeros.
			x0 = i ? std::min(x0, fm.x) : fm.x;
			y0 = i ? std::min(y0, fm.y) : fm.y;
			x1 = i ? std::max(x1, fm.x + m.w) : fm.x + m.w;
			y1 = i ? std::max(y1, fm.y + m.h) : fm.y + m.h;
		}
		for (int v : {x0, y0, x1 - x0, y1 - y0})
			Put16(out, static_cast<unsigned>(v));
	}
	Put16(out, static_cast<unsigned>(s.animFrames.size()));
	for (const auto& a : s.animFrames)
	{
		// Unlike a module index, this one has no spare bits elsewhere, so a larger value stops the
		// write instead of wrapping to another frame.
		if (a.frame < 0 || a.frame > 255)
			throw std::logic_error("an animation frame names frame " + std::to_string(a.frame) + ", past its one byte");
		out.push_back(static_cast<unsigned char>(a.frame));
		out.push_back(static_cast<unsigned char>(a.time));
		Put16(out, static_cast<unsigned>(a.x));
		Put16(out, static_cast<unsigned>(a.y));
		out.push_back(static_cast<unsigned char>(a.flags));
	}
	Put16(out, static_cast<unsigned>(s.anims.size()));
	for (const auto& a : s.anims)
	{
		out.push_back(static_cast<unsigned char>(a.count));
		out.push_back(0);
		Put16(out, static_cast<unsigned>(a.first));
	}
	return out;
}

void WriteStringTable(const std::vector<std::string>& texts, Bytes& off, Bytes& bin)
{
	off.clear();
	bin.clear();
	// The first string's start is always 0 and is left out, so the count is one less than the
	// texts. "OK", "" and "No" give the count 2 and the starts 3 and 4.
	const unsigned count = texts.empty() ? 0 : static_cast<unsigned>(texts.size() - 1);
	Put16(off, count);
	for (size_t i = 0; i < texts.size(); ++i)
	{
		if (i > 0)
			Put16(off, static_cast<unsigned>(bin.size()));
		bin.insert(bin.end(), texts[i].begin(), texts[i].end());
		bin.push_back(0);
	}
}

} // namespace bundle
