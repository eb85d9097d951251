#include "CommunityAssets.h"
#include "CommunityFrameArt.h"
#include "CommunityTexts.h"

#include "JapaneseFont.h"
#include "PixelFont.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <utility>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr int kGlyphs = 219;
// Each glyph sits at the left of a 12-pixel cell: at most 5 columns of ink and blank columns after
// it, so a font may take blank columns into its glyph modules.
constexpr int kCellW = 12;
constexpr int kCellH = 12;
constexpr int kFontPictureW = 256;
constexpr int kFontPictureH = 128;
// The further glyphs (kana and kanji) are drawn at this size in their cells, on the pixel font's
// baseline.
constexpr int kExtraGlyphPixels = 11;
// Further glyphs a font frame holds (a frame's module count is one byte).
constexpr int kExtraGlyphsPerFrame = 255;
// Cells the table's glyphs take (glyphs 96 to 159 have none); the further glyphs follow in
// cells of their own below them, wide enough for a glyph and the largest padding of a font.
constexpr int kTableCells = kGlyphs - 64;
constexpr int kExtraCellW = 18;

// The top left corner of further glyph k in the picture.
void ExtraCell(int k, int& x, int& y)
{
	const int tableRows = (kTableCells + kFontPictureW / kCellW - 1) / (kFontPictureW / kCellW);
	const int perRow = kFontPictureW / kExtraCellW;
	x = (k % perRow) * kExtraCellW;
	y = (tableRows + k / perRow) * kCellH;
}

// The characters of glyphs 160 to 218 (the client's table of accented letters and signs).
const char32_t kHighGlyphs[kGlyphs - 160] = {
	0, // 160: the unknown glyph
	0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, // 161-173
	0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xD1,                   // 174-183
	0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, // 184-196
	0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF9, 0xFA, 0xFB, 0xFC, 0xF1, 0xDF,             // 197-207
	0, 0xBF, 0xC7, 0xE7, 0xA1, 0x20AC, 0xA3, 0xA5, 0x2122, 0x2022, 0xB0};         // 208-218

bool WriteFile(const fs::path& path, const Bytes& data, std::string& error)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
	if (!out)
		error = "cannot write " + path.string();
	return static_cast<bool>(out);
}

// Draws a pixel-font glyph, or a hollow box for characters the font lacks.
void DrawGlyph(IndexedPicture& p, int x, int y, char32_t code, int width)
{
	if (const PixelGlyph* g = code ? FindPixelGlyph(code) : nullptr)
	{
		for (int row = 0; row < kGlyphRows; ++row)
			for (int col = 0; col < g->width; ++col)
				if (GlyphPixel(*g, g->left + col, row))
					p.Set(x + col, y + row, 1);
		return;
	}
	for (int row = 2; row < 9; ++row)
		for (int col = 0; col < width; ++col)
			if (row == 2 || row == 8 || col == 0 || col == width - 1)
				p.Set(x + col, y + row, 1);
}

int GlyphWidth(char32_t code)
{
	const PixelGlyph* g = code ? FindPixelGlyph(code) : nullptr;
	return g ? g->width : 4;
}

// Whether the table's glyphs (ASCII and glyphs 161 to 218) hold the character.
bool ClientTableGlyph(char32_t code)
{
	if (code >= 32 && code < 127)
		return true;
	for (int g = 161; g < kGlyphs; ++g)
		if (kHighGlyphs[g - 160] == code)
			return true;
	return false;
}

} // namespace

char32_t ClientGlyphCharacter(int glyph)
{
	if (glyph >= 0 && glyph < 96)
		return static_cast<char32_t>(32 + glyph);
	if (glyph >= 160 && glyph < kGlyphs)
		return glyph == 160 ? 0 : kHighGlyphs[glyph - 160];
	return 0;
}

std::u32string ClientExtraCharacters()
{
	std::set<char32_t> wanted;
	for (int lang = 0; lang < kCommunityTextLanguages; ++lang)
		for (int id = 0; id <= kCommunityLastTextId; ++id)
		{
			const char* text = CommunityText(id, lang);
			for (char32_t c : text ? DecodeUtf8Text(text) : std::u32string())
				if (c >= 0x80 && !ClientTableGlyph(c))
					wanted.insert(c);
		}
	return std::u32string(wanted.begin(), wanted.end());
}

bool DrawClientExtraGlyphs(const std::string& fontFile, const std::u32string& characters,
	std::vector<MonoGlyph>& glyphs, std::string& error)
{
	return DrawMonoGlyphs(fontFile, characters, kExtraGlyphPixels, kCellH, kGlyphBaseRow + 1, glyphs, error);
}

IndexedPicture ClientFontPicture(const std::vector<MonoGlyph>& extra)
{
	const int perRow = kFontPictureW / kCellW;
	int height = kFontPictureH;
	int lastX = 0, lastY = 0;
	if (!extra.empty())
		ExtraCell(static_cast<int>(extra.size()) - 1, lastX, lastY);
	while (height < lastY + kCellH)
		height *= 2;
	IndexedPicture p(kFontPictureW, height, 16);
	p.palette[1] = 0xFFFF;
	for (int g = 0; g < kGlyphs; ++g)
	{
		if (g >= 96 && g < 160)
			continue;
		const int cell = g < 96 ? g : g - 64;
		const char32_t code = ClientGlyphCharacter(g);
		DrawGlyph(p, (cell % perRow) * kCellW, (cell / perRow) * kCellH, code, GlyphWidth(code));
	}
	for (std::size_t k = 0; k < extra.size(); ++k)
	{
		int cx, cy;
		ExtraCell(static_cast<int>(k), cx, cy);
		const MonoGlyph& glyph = extra[k];
		for (int y = 0; y < glyph.height && y < kCellH; ++y)
			for (int x = 0; x < glyph.width && x < kCellW; ++x)
				if (glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x])
					p.Set(cx + x, cy + y, 1);
	}
	return p;
}

int ClientFontPadding(int font)
{
	// The client draws fonts 1 and 8 with a character spacing of -6 and fonts 3 and 10 with -5
	// (its large title fonts); their glyph modules carry that many blank columns after the ink,
	// or the next glyph would be drawn over the last one.
	switch (font)
	{
	case 1:
	case 8: return 6;
	case 3:
	case 10: return 5;
	default: return 0;
	}
}

ClientSpriteDef ClientFontSprite(int padding, const std::vector<MonoGlyph>& extra)
{
	ClientSpriteDef s;
	const int perRow = kFontPictureW / kCellW;
	const int glyphs = kGlyphs + static_cast<int>(extra.size());
	std::vector<int> moduleOf(static_cast<size_t>(glyphs), -1);
	for (int g = 0; g < glyphs; ++g)
	{
		if (g >= 96 && g < 160)
			continue;
		moduleOf[static_cast<size_t>(g)] = static_cast<int>(s.modules.size());
		if (g < kGlyphs)
		{
			const int cell = g < 96 ? g : g - 64;
			s.modules.push_back({(cell % perRow) * kCellW, (cell / perRow) * kCellH,
				GlyphWidth(ClientGlyphCharacter(g)) + padding, kGlyphRows});
			continue;
		}
		int x, y;
		ExtraCell(g - kGlyphs, x, y);
		s.modules.push_back({x, y, std::min(extra[static_cast<size_t>(g - kGlyphs)].width, kCellW) + padding, kCellH});
	}
	// Frame 0: one frame module per glyph of the table; the unused glyphs 96 to 159 show the
	// unknown box. A frame holds at most 255 frame modules: the further glyphs fill frames 1 on.
	s.frames.push_back({0, kGlyphs});
	for (int first = kGlyphs; first < glyphs; first += kExtraGlyphsPerFrame)
		s.frames.push_back({first, std::min(kExtraGlyphsPerFrame, glyphs - first)});
	for (int g = 0; g < glyphs; ++g)
	{
		const int m = moduleOf[static_cast<size_t>(g)];
		s.frameModules.push_back({m >= 0 ? m : moduleOf[160], 0, 0, 0});
	}
	s.anims.push_back({0, 1});
	s.animFrames.push_back({0, 1, 0, 0, 0});
	return s;
}

std::vector<std::string> ClientStringTexts(const std::string& language)
{
	// A table of another name reads as English.
	const int lang = CommunityTextLanguage(language.c_str());
	std::vector<std::string> texts;
	for (int id = 0; id <= kCommunityLastTextId; ++id)
	{
		const char* text = CommunityText(id, lang < 0 ? 0 : lang);
		texts.push_back(text ? text : "");
	}
	return texts;
}

namespace
{

struct SharedSprite
{
	const char* name;
	Bytes sprite;
	Bytes picture;
};

// "BG1": a dark blue backdrop of the whole frame (8-bit paletted, a vertical ramp), frames 0 and
// 1, and the chat's input bar.
SharedSprite MakeBackground()
{
	IndexedPicture p(512, 512, 256);
	for (int i = 1; i < 256; ++i)
		p.palette[static_cast<size_t>(i)] = Rgb565(10 + i / 12, 20 + i / 6, 60 + i / 3);
	for (int y = 0; y < 320; ++y)
		p.Fill(0, y, 480, y + 1, static_cast<unsigned char>(1 + y * 254 / 319));
	ClientSpriteDef s;
	s.AddModuleFrame(0, 0, 480, 320);
	// Frame 1, the chat screen's backdrop, is the same ramp.
	s.frames.push_back({static_cast<int>(s.frameModules.size()), 1});
	s.frameModules.push_back({0, 0, 0, 0});
	// Frame 2: the chat's input bar, a plate of the ramp's lighter blue.
	if (!AddFrameArt(p, s, 320, {{2, 0, 0, 480, 40, FrameShape::Plate, 200}}))
		throw std::logic_error("the chat's input bar does not fit its picture");
	return {"BG1", WriteClientSprite(s), WriteGtx(p)};
}

// "menu": a button, the button pressed, a back arrow and a selection bar, then the screens'
// buttons, rows, panels and marks (CommunityFrameArt).
SharedSprite MakeMenu()
{
	IndexedPicture p(1024, 2048, 16);
	SetMenuArtPalette(p);
	p.palette[1] = Rgb565(60, 90, 140);
	p.palette[2] = Rgb565(120, 170, 230);
	p.palette[3] = Rgb565(240, 240, 240);
	p.palette[4] = Rgb565(30, 40, 60);
	p.Fill(0, 0, 120, 32, 4), p.Fill(2, 2, 118, 30, 1);
	p.Fill(0, 40, 120, 72, 4), p.Fill(2, 42, 118, 70, 2);
	for (int i = 0; i < 12; ++i)
		p.Fill(140 + 12 - i, 8 + i, 140 + 14 - i + 2 * i, 9 + i, 3), p.Fill(140 + i, 20 + i, 140 + 24 - i, 21 + i, 3);
	p.Fill(0, 80, 240, 108, 2);
	ClientSpriteDef s;
	s.AddModuleFrame(0, 0, 120, 32);
	s.AddModuleFrame(0, 40, 120, 32);
	s.AddModuleFrame(136, 4, 32, 32);
	s.AddModuleFrame(0, 80, 240, 28);
	if (!AddFrameArt(p, s, 112, MenuFrameArt()))
		throw std::logic_error("the menu art does not fit its picture");
	// The animations are the profile pages' arrows at rest (frames 251 and 252: an animation frame
	// names its frame in one byte), 0 the left and 1 the right one, nudging outwards and back over
	// the six frames the pages step through.
	s.anims.clear();
	s.animFrames.clear();
	for (int side = 0; side < 2; ++side)
	{
		s.anims.push_back({static_cast<int>(s.animFrames.size()), 6});
		for (int nudge : {0, 1, 2, 3, 2, 1})
			s.animFrames.push_back({251 + side, 1, side == 0 ? -nudge : nudge, 0, 0});
	}
	return {"menu", WriteClientSprite(s), WriteGtx(p)};
}

// "flag": no country, then one flag per country of the client's table.
SharedSprite MakeFlags()
{
	IndexedPicture p(512, 128, 16);
	ClientSpriteDef s;
	MakeCountryFlags(p, s);
	return {"flag", WriteClientSprite(s), WriteGtx(p)};
}

// "textbox": a text field, a tick box and the tick box ticked, then the chat's bubbles, tabs and
// colours, the message box and the loading animations (CommunityFrameArt).
SharedSprite MakeTextBox()
{
	IndexedPicture p(1024, 1024, 16);
	SetTextBoxArtPalette(p);
	p.palette[1] = Rgb565(255, 255, 255);
	p.palette[2] = Rgb565(90, 90, 90);
	p.palette[3] = Rgb565(40, 160, 60);
	p.Fill(0, 0, 200, 30, 2), p.Fill(1, 1, 199, 29, 1);
	p.Fill(0, 32, 20, 52, 2), p.Fill(2, 34, 18, 50, 1);
	p.Fill(24, 32, 44, 52, 2), p.Fill(26, 34, 42, 50, 1), p.Fill(29, 37, 39, 47, 3);
	ClientSpriteDef s;
	s.AddModuleFrame(0, 0, 200, 30);
	s.AddModuleFrame(0, 32, 20, 20);
	s.AddModuleFrame(24, 32, 20, 20);
	if (!AddFrameArt(p, s, 54, TextBoxFrameArt()))
		throw std::logic_error("the textbox art does not fit its picture");
	return {"textbox", WriteClientSprite(s), WriteGtx(p)};
}

// "evaluate": the good and the bad vote's marks, 80 x 80, as the vote panel and the hub's
// reputation page draw them at (100, 115) and (290, 115), over their counts at x 140 and 335: frame
// 0 a green disc with a tick, frame 1 a red disc with a bar, frames 2 and 3 the same held, in a
// yellow ring. Animations 0 and 1 are the marks at rest (the good one nods, the bad one shakes
// its head), 2 and 3 the marks held, pressed down and up again.
SharedSprite MakeEvaluate()
{
	enum : unsigned char
	{
		kGood = 1,
		kBad = 2,
		kMark = 3,
		kRing = 5
	};
	IndexedPicture p(512, 128, 16);
	p.palette[kGood] = Rgb565(60, 170, 80);
	p.palette[kBad] = Rgb565(200, 50, 50);
	p.palette[kMark] = Rgb565(255, 255, 255);
	p.palette[kRing] = Rgb565(255, 220, 80);
	std::vector<FrameArt> arts;
	for (int held = 0; held < 2; ++held)
	{
		const int good = 2 * held, bad = good + 1;
		if (held)
		{
			arts.push_back({good, 0, 0, 80, 80, FrameShape::Outline, kRing});
			arts.push_back({bad, 5, 0, 80, 80, FrameShape::Outline, kRing});
		}
		arts.push_back({good, 5, 5, 70, 70, FrameShape::Dot, kGood});
		arts.push_back({good, 20, 24, 40, 32, FrameShape::Tick, kMark});
		arts.push_back({bad, 10, 5, 70, 70, FrameShape::Dot, kBad});
		arts.push_back({bad, 25, 34, 40, 12, FrameShape::Bar, kMark});
	}
	ClientSpriteDef s;
	if (!AddFrameArt(p, s, 0, arts))
		throw std::logic_error("the vote marks do not fit their picture");
	struct Step
	{
		int frame, x, y;
	};
	const std::vector<std::vector<Step>> anims = {
		{{0, 0, 0}, {0, 0, -3}, {0, 0, -5}, {0, 0, -3}, {0, 0, 0}},
		{{1, 0, 0}, {1, -3, 0}, {1, 0, 0}, {1, 3, 0}, {1, 0, 0}},
		{{2, 0, 0}, {2, 0, 2}, {2, 0, 3}, {2, 0, 2}},
		{{3, 0, 0}, {3, 0, 2}, {3, 0, 3}, {3, 0, 2}},
	};
	for (const std::vector<Step>& steps : anims)
	{
		s.anims.push_back({static_cast<int>(s.animFrames.size()), static_cast<int>(steps.size())});
		for (const Step& step : steps)
			s.animFrames.push_back({step.frame, 1, step.x, step.y, 0});
	}
	return {"evaluate", WriteClientSprite(s), WriteGtx(p)};
}

} // namespace

bool WriteCommunityFiles(const std::string&, const std::string& dataDir, std::string& error)
{
	const fs::path dir = fs::path(dataDir) / "community";
	std::error_code ec;
	fs::create_directories(dir, ec);
	if (ec)
	{
		error = "cannot make " + dir.string();
		return false;
	}

	// The fonts draw the characters of the texts that the table lacks (the Japanese texts' kana
	// and kanji) as further glyphs, whose codes "font.chr" lists.
	std::vector<MonoGlyph> extra;
	if (!DrawClientExtraGlyphs(kJapaneseFontFile, ClientExtraCharacters(), extra, error))
		return false;
	Bytes codes;
	for (const MonoGlyph& glyph : extra)
	{
		codes.push_back(static_cast<unsigned char>(glyph.code & 0xFF));
		codes.push_back(static_cast<unsigned char>((glyph.code >> 8) & 0xFF));
	}
	ClientPackWriter fonts;
	for (int i = 1; i <= 14; ++i)
		fonts.Add("font" + std::to_string(i) + ".bsprite", WriteClientSprite(ClientFontSprite(ClientFontPadding(i), extra)));
	fonts.Add("font.gtx", WriteGtx(ClientFontPicture(extra)));
	fonts.Add("font.chr", codes);

	ClientPackWriter resources;
	for (const SharedSprite& s : {MakeBackground(), MakeMenu(), MakeFlags(), MakeTextBox(), MakeEvaluate()})
	{
		resources.Add(std::string(s.name) + ".bsprite", s.sprite);
		resources.Add(std::string(s.name) + ".gtx", s.picture);
	}

	ClientPackWriter strings;
	for (const char* language : {"EN", "DE", "FR", "IT", "SP", "JA"})
	{
		Bytes off, bin;
		WriteStringTable(ClientStringTexts(language), off, bin);
		strings.Add(std::string(language) + ".off", off);
		strings.Add(std::string(language) + ".bin", bin);
	}

	const std::string config =
		"GGI:1234\n"
		"VondrelURL:http://127.0.0.1:8180/vondrel/index.php\n"
		"VDPHPVerNo:1\n"
		"ChatServer:127.0.0.1\n"
		"ChatDomian:localhost\n"
		"ChatRoomDomian:conference.localhost\n";
	return WriteFile(dir / "tsl_font.pak", fonts.Build(1), error) &&
		WriteFile(dir / "tsl_res.pak", resources.Build(0), error) &&
		WriteFile(dir / "tsl_str.pak", strings.Build(1), error) &&
		WriteFile(dir / "oconf.bar", Bytes(config.begin(), config.end()), error);
}

} // namespace bundle
