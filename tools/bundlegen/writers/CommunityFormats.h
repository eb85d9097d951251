#pragma once

// Writers of the community client's own file formats: packs (stored or zlib-compressed records
// found by name hash), ".gtx" pictures (paletted or RGBA), ".bsprite" sprites and the ".off" /
// ".bin" string tables. The bundle's client files and the client's tests are made with them.

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

using Bytes = std::vector<unsigned char>;

//! The client's name hash: ASCII letters lower-cased, '/' taken as '\\', h = h * 31 + signed byte.
std::uint32_t ClientNameHash(const std::string& name);

//! A client pack: records by name, written sorted by hash.
class ClientPackWriter
{
public:
	void Add(const std::string& name, const Bytes& data);
	//! The pack in mode 0 (stored) or 1 (zlib); mode 2 records hold the data as given.
	Bytes Build(int mode) const;

private:
	std::vector<std::pair<std::string, Bytes>> m_records;
};

//! A picture of palette indices (rows top to bottom) with an R5G6B5 palette; index 0 is the
//! transparent magenta.
struct IndexedPicture
{
	int width = 0;
	int height = 0;
	std::vector<std::uint16_t> palette; // 16 or 256 entries
	std::vector<unsigned char> indices; // width * height
	IndexedPicture(int w, int h, int paletteSize);
	void Fill(int x0, int y0, int x1, int y1, unsigned char index);
	void Set(int x, int y, unsigned char index);
};

//! An R5G6B5 value of 8-bit channels.
std::uint16_t Rgb565(int r, int g, int b);
//! The ".gtx" of a paletted picture (4-bit for 16 entries, 8-bit for 256); the rows are written
//! bottom row first, as the client addresses them.
Bytes WriteGtx(const IndexedPicture& picture);
//! The ".gtx" of RGBA bytes (rows top to bottom), format RGBA with unsigned bytes.
Bytes WriteGtxRGBA(int width, int height, const std::vector<unsigned char>& rgba);

//! A ".bsprite" description (the layout the client's files use: module positions and sizes,
//! 6-byte frame modules, frame rectangles).
struct ClientSpriteDef
{
	struct Module
	{
		int x, y, w, h;
	};
	struct FrameModule
	{
		int module, x, y, flags;
	};
	struct Frame
	{
		int first, count;
	};
	struct AnimFrame
	{
		int frame, time, x, y, flags;
	};
	struct Anim
	{
		int first, count;
	};
	std::vector<Module> modules;
	std::vector<FrameModule> frameModules;
	std::vector<Frame> frames;
	std::vector<AnimFrame> animFrames;
	std::vector<Anim> anims;

	//! Adds a module with a frame showing it alone and an animation of that frame; its index.
	int AddModuleFrame(int x, int y, int w, int h);
};
Bytes WriteClientSprite(const ClientSpriteDef& sprite);

//! The ".off" and ".bin" files of a string table (texts in UTF-8; '|' stays as written).
void WriteStringTable(const std::vector<std::string>& texts, Bytes& off, Bytes& bin);

} // namespace bundle
