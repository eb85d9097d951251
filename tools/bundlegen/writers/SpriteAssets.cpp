#include "SpriteAssets.h"

#include "HudAssets.h"
#include "JapaneseFont.h"
#include "MenuAssets.h"
#include "PixelFont.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace bundle
{

namespace fs = std::filesystem;

const char kButtonIconLetters[7] = "EDXAYB";

namespace
{

constexpr int kCellGap = 2; // transparent pixels around every cell

int NextPowerOfTwo(int v)
{
	int p = 1;
	while (p < v)
		p <<= 1;
	return p;
}

std::u32string U32(const std::string& ascii)
{
	return std::u32string(ascii.begin(), ascii.end());
}

// Text centred on (cx, cy) in the pixel font.
void CentredText(Canvas& canvas, double cx, double cy, int scale, const std::string& text, Argb colour)
{
	const std::u32string t = U32(text);
	const int w = Canvas::TextWidth(scale, t) - scale;
	const int h = (kGlyphBaseRow - kGlyphCapRow + 1) * scale;
	canvas.DrawText(static_cast<int>(std::lround(cx - w / 2.0)), static_cast<int>(std::lround(cy - h / 2.0)), scale, t,
		colour);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Atlas

AtlasBuilder::AtlasBuilder(int unitPixels, int atlasWidth) : m_unitPixels(unitPixels), m_atlasWidth(atlasWidth) {}

int AtlasBuilder::AddModule(SpriteDef& sprite, int image, int sizeX, int sizeY, DrawCell draw, const std::string& desc)
{
	SpriteModuleDef module;
	module.image = image;
	module.sizeX = sizeX;
	module.sizeY = sizeY;
	module.desc = Utf16(desc);
	sprite.modules.push_back(module);
	const int index = static_cast<int>(sprite.modules.size()) - 1;
	m_cells.push_back({index, sizeX * m_unitPixels, sizeY * m_unitPixels, 0, 0, std::move(draw)});
	return index;
}

Canvas AtlasBuilder::Build(SpriteDef& sprite)
{
	int x = kCellGap, y = kCellGap, rowHeight = 0;
	for (Cell& cell : m_cells)
	{
		if (x + cell.w + kCellGap > m_atlasWidth && x > kCellGap)
		{
			x = kCellGap;
			y += rowHeight + kCellGap;
			rowHeight = 0;
		}
		cell.x = x;
		cell.y = y;
		x += cell.w + kCellGap;
		rowHeight = std::max(rowHeight, cell.h);
	}
	const int width = NextPowerOfTwo(m_atlasWidth);
	const int height = NextPowerOfTwo(y + rowHeight + kCellGap);
	Canvas canvas(width, height);
	for (const Cell& cell : m_cells)
	{
		SpriteModuleDef& module = sprite.modules[cell.module];
		module.uLeft = static_cast<float>(cell.x) / width;
		module.vTop = static_cast<float>(cell.y) / height;
		module.uRight = static_cast<float>(cell.x + cell.w) / width;
		module.vBottom = static_cast<float>(cell.y + cell.h) / height;
		cell.draw(canvas, cell.x, cell.y, cell.w, cell.h);
	}
	return canvas;
}

// ---------------------------------------------------------------------------------------------
// The on-screen pad. Frames are laid out on the 480 x 320 landscape screen ("DIM_480_320"),
// where the pad's touch areas are: the stick around (72, 242), the three action buttons in the
// circle around (423, 250) (shoot on the left, jump lower right, whip upper right) and the menu
// button at (449, 30).

namespace
{

struct PadButton
{
	int word; //!< of kPadWords
	int centreX, centreY;
	Argb colour;
};

// The action buttons' words in English, French, Italian, German, Spanish and Japanese.
constexpr int kPadLanguages = 1 + padframe::OTHER_LANGUAGES;
const std::u32string kPadWords[3][kPadLanguages] = {
	{U"WHIP", U"FOUET", U"FRUSTA", U"HIEB", U"L\u00C1TIGO", U"\u30E0\u30C1"},
	{U"SHOOT", U"TIR", U"SPARO", U"SCHUSS", U"DISPARO", U"\u30B7\u30E7\u30C3\u30C8"},
	{U"JUMP", U"SAUT", U"SALTO", U"SPRUNG", U"SALTO", U"\u30B8\u30E3\u30F3\u30D7"},
};
const char* const kPadLanguageCodes[kPadLanguages] = {"en", "fr", "it", "de", "es", "jp"};
// A word is drawn at this scale into a cell of kLabelRows units, the top of its capitals
// kLabelCapTop pixels down, so accents and kana fit above and below.
constexpr int kLabelScale = 2;
constexpr int kLabelRows = 12;
constexpr int kLabelCapTop = 5;

constexpr int kPadUnitPixels = 2;
constexpr int kStickCentreX = 72, kStickCentreY = 242;
constexpr int kStickRadius = 62;
constexpr int kButtonRadius = 26;

void AddFrame(SpriteDef& sprite, int index, std::vector<SpriteFModuleDef> fmodules, const std::string& desc = "")
{
	if (static_cast<int>(sprite.frames.size()) <= index)
		sprite.frames.resize(index + 1);
	sprite.frames[index].fmodules = std::move(fmodules);
	sprite.frames[index].desc = Utf16(desc);
}

Argb WithAlpha(Argb colour, unsigned alpha)
{
	return (colour & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace

SpriteAsset MakeStickButtonsSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/stick_buttons.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"stick_buttons.png"};
	AtlasBuilder atlas(kPadUnitPixels, 512);

	const int d = 2 * kStickRadius;
	// Module 0 carries the design size the frames are laid out for.
	const int buttonBase = atlas.AddModule(sprite, 0, d, d, [](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, cy = y + h / 2.0, r = w / 2.0;
		c.FillDisc(cx, cy, r, 0x90182430);
		c.FillRing(cx, cy, r - 6, r, 0xD0B8C8D8);
		// Eight dim marks where the highlighted arrows appear.
		for (int i = 0; i < 8; ++i)
		{
			const double a = i * 3.14159265358979 / 4;
			const double mx = cx + std::cos(a) * r * 0.68, my = cy + std::sin(a) * r * 0.68;
			c.FillDisc(mx, my, 6, 0x80D0D8E0);
		}
	}, "DIM_480_320");
	const int touchBase = atlas.AddModule(sprite, 0, d, d, [](Canvas& c, int x, int y, int w, int h) {
		const double cx = x + w / 2.0, cy = y + h / 2.0, r = w / 2.0;
		c.FillDisc(cx, cy, r, 0x50202C38);
		c.FillRing(cx, cy, r - 4, r, 0xC0C8D8E8);
		c.FillRing(cx, cy, r * 0.45 - 2, r * 0.45, 0x60C8D8E8);
	});
	// Highlighted arrows: one pointing up and one pointing up-right, turned by flags.
	const int arrowUp = atlas.AddModule(sprite, 0, 28, 22, [](Canvas& c, int x, int y, int w, int h) {
		c.FillTriangle(x + w / 2.0, y + 1, x + w - 1, y + h - 1, x + 1, y + h - 1, 0xFFFFD040);
	});
	const int arrowUpRight = atlas.AddModule(sprite, 0, 24, 24, [](Canvas& c, int x, int y, int w, int h) {
		c.FillTriangle(x + w - 1, y + 1, x + w - 1, y + h * 0.8, x + w * 0.2, y + 1, 0xFFFFD040);
	});
	const int knob = atlas.AddModule(sprite, 0, 52, 52, [](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h / 2.0, w / 2.0, 0xC0C0C8D0);
		c.FillRing(x + w / 2.0, y + h / 2.0, w / 2.0 - 4, w / 2.0, 0xE0FFFFFF);
	});
	const int knobDown = atlas.AddModule(sprite, 0, 56, 56, [](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h / 2.0, w / 2.0, 0xF0FFE080);
		c.FillRing(x + w / 2.0, y + h / 2.0, w / 2.0 - 4, w / 2.0, 0xFFFFFFFF);
	});

	// Action buttons, each released (dim) and pressed (bright), and their words laid over them in
	// every language.
	const PadButton buttons[] = {
		{0, 446, 211, 0xFFF09020},
		{1, 378, 250, 0xFFE03838},
		{2, 446, 289, 0xFF30C050},
		{2, 446, 289, 0xFFD07020}, // riding the rat
		{2, 446, 289, 0xFF9050E0}, // the tilt-free level type
		{2, 446, 289, 0xFF20B0D0}, // the submarine
	};
	const int bd = 2 * kButtonRadius;
	std::vector<int> buttonModules;
	for (const PadButton& b : buttons)
		for (bool pressed : {false, true})
			buttonModules.push_back(atlas.AddModule(sprite, 0, bd, bd, [b, pressed](Canvas& c, int x, int y, int w, int h) {
				const double cx = x + w / 2.0, cy = y + h / 2.0, r = w / 2.0;
				c.FillDisc(cx, cy, r, WithAlpha(b.colour, pressed ? 0xF0 : 0x90));
				c.FillRing(cx, cy, r - 4, r, pressed ? 0xFFFFFFFF : 0xB0FFFFFF);
			}));
	struct Label
	{
		int module;
		int width; // units
	};
	Label labels[3][kPadLanguages][2];
	for (int word = 0; word < 3; ++word)
		for (int language = 0; language < kPadLanguages; ++language)
			for (int pressed = 0; pressed < 2; ++pressed)
			{
				const std::u32string& text = kPadWords[word][language];
				const int ink = LabelFont::Shared().Width(kLabelScale, text) - kLabelScale;
				const int width = (ink + 3) / kPadUnitPixels;
				const Argb colour = pressed ? 0xFF202020 : 0xFFFFFFFF;
				const int module = atlas.AddModule(sprite, 0, width, kLabelRows, [text, ink, colour](Canvas& c, int x, int y, int w, int) {
					LabelFont::Shared().Draw(c, x + (w - ink) / 2, y + kLabelCapTop, kLabelScale, text, colour);
				});
				labels[word][language][pressed] = {module, width};
			}
	const int md = 36;
	std::vector<int> menuModules;
	for (bool pressed : {false, true})
		menuModules.push_back(atlas.AddModule(sprite, 0, md, md, [pressed](Canvas& c, int x, int y, int w, int h) {
			const double cx = x + w / 2.0, cy = y + h / 2.0, r = w / 2.0;
			c.FillDisc(cx, cy, r, pressed ? 0xF0FFFFFF : 0x90303840);
			c.FillRing(cx, cy, r - 3, r, 0xE0FFFFFF);
			const Argb bar = pressed ? 0xFF303840 : 0xFFFFFFFF;
			c.FillRect(static_cast<int>(cx) - 10, static_cast<int>(cy) - 12, static_cast<int>(cx) - 3,
				static_cast<int>(cy) + 12, bar);
			c.FillRect(static_cast<int>(cx) + 3, static_cast<int>(cy) - 12, static_cast<int>(cx) + 10,
				static_cast<int>(cy) + 12, bar);
		}));

	const int baseX = kStickCentreX - kStickRadius, baseY = kStickCentreY - kStickRadius;
	// Direction highlights in the pad's order: up, up-right, right, down-right, down, down-left,
	// left, up-left. Straight arrows turn with rotate and flip y; diagonal ones with the flips.
	const SpriteFModuleDef highlights[8] = {
		{arrowUp, 58, 189, 0},
		{arrowUpRight, 90, 200, 0},
		{arrowUp, 103, 228, SPRITE_ROTATE_90},
		{arrowUpRight, 90, 260, SPRITE_FLIP_Y},
		{arrowUp, 58, 273, SPRITE_FLIP_Y},
		{arrowUpRight, 30, 260, SPRITE_FLIP_X | SPRITE_FLIP_Y},
		{arrowUp, 19, 228, SPRITE_FLIP_Y | SPRITE_ROTATE_90},
		{arrowUpRight, 30, 200, SPRITE_FLIP_X},
	};
	static const char* const kDirections[8] = {"up", "up-right", "right", "down-right", "down", "down-left", "left",
		"up-left"};

	AddFrame(sprite, padframe::COUNT - 1, {}); // every frame exists; unused ones stay empty
	AddFrame(sprite, padframe::BUTTON_STICK, {{buttonBase, baseX, baseY, 0}}, "button stick");
	AddFrame(sprite, padframe::TOUCH_STICK, {{touchBase, baseX, baseY, 0}}, "touch stick");
	for (int i = 0; i < 8; ++i)
	{
		const std::string dir = kDirections[i];
		AddFrame(sprite, padframe::BUTTON_STICK + 1 + i,
			{{padframe::BUTTON_STICK, 0, 0, SPRITE_NESTED_FRAME}, highlights[i]}, "button stick " + dir);
		AddFrame(sprite, padframe::TOUCH_STICK + 3 + i,
			{{padframe::TOUCH_STICK, 0, 0, SPRITE_NESTED_FRAME}, highlights[i]}, "touch stick " + dir);
	}
	AddFrame(sprite, padframe::KNOB, {{knob, kStickCentreX - 26, kStickCentreY - 26, 0}}, "knob");
	AddFrame(sprite, padframe::KNOB_DOWN, {{knobDown, kStickCentreX - 28, kStickCentreY - 28, 0}}, "knob touched");

	// The cell's top above the button's centre, so that the word's capitals are centred on it.
	const int labelTop = (kLabelCapTop + (kGlyphBaseRow - kGlyphCapRow + 1) * kLabelScale / 2) / kPadUnitPixels;
	for (int slot = 0; slot < 12; ++slot)
		for (int language = 0; language < kPadLanguages; ++language)
		{
			const PadButton& b = buttons[slot / 2];
			const int pressed = slot % 2;
			const Label& label = labels[b.word][language][pressed];
			const int frame = language == 0 ? padframe::WORDED[slot]
											: padframe::FIRST_OTHER_LANGUAGE + slot * padframe::OTHER_LANGUAGES + language - 1;
			const std::u32string& english = kPadWords[b.word][0];
			std::string desc(english.begin(), english.end());
			desc += pressed ? " pressed" : "";
			if (language > 0)
				desc += std::string(" ") + kPadLanguageCodes[language];
			AddFrame(sprite, frame,
				{{buttonModules[slot], b.centreX - kButtonRadius, b.centreY - kButtonRadius, 0},
					{label.module, b.centreX - label.width / 2, b.centreY - labelTop, 0}},
				desc);
		}
	AddFrame(sprite, padframe::MENU, {{menuModules[0], 449 - md / 2, 30 - md / 2, 0}}, "menu");
	AddFrame(sprite, padframe::MENU_DOWN, {{menuModules[1], 449 - md / 2, 30 - md / 2, 0}}, "menu pressed");
	AddSchemePictures(sprite, atlas);

	AddHintButtonFrames(sprite, atlas);

	asset.images.emplace_back("data/2d/stick_buttons.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

// ---------------------------------------------------------------------------------------------
// Fonts: one frame per glyph, described by its character. A glyph's module is the glyph with a
// drop shadow one font pixel right and down (or, in an outlined font, a dark outline one font
// pixel wide around it); its collision rectangle is the advance (the glyph and one column of
// spacing) over the height of the grid.

SpriteAsset MakeFontSprite(const std::string& name, int scale, const std::vector<std::pair<char32_t, int>>& placed,
	const std::u32string& only, const std::vector<ExtraGlyph>& extra, int atlasWidth, bool outlined)
{
	SpriteAsset asset;
	asset.path = "data/2d/" + name + ".bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {name + ".png"};
	AtlasBuilder atlas(1, atlasWidth);

	// Every glyph as an extra one: the pixel font's drawn from its grid.
	const int cellHeight = kGlyphRows * scale;
	std::vector<ExtraGlyph> glyphs;
	for (const PixelGlyph& g : PixelFontGlyphs())
	{
		if (!only.empty() && only.find(g.code) == std::u32string::npos)
			continue;
		ExtraGlyph glyph{g.code, (g.width + 1) * scale, cellHeight, nullptr};
		if (g.code != U' ' && !outlined)
			glyph.draw = [g, scale](Canvas& c, int x, int y, int, int) {
				for (int pass = 0; pass < 2; ++pass)
				{
					const int shift = pass == 0 ? scale : 0;
					const Argb colour = pass == 0 ? 0xC0000000 : 0xFFFFFFFF;
					for (int gy = 0; gy < kGlyphRows; ++gy)
						for (int gx = 0; gx < g.width; ++gx)
							if (GlyphPixel(g, g.left + gx, gy))
								c.FillRect(x + gx * scale + shift, y + gy * scale + shift, x + (gx + 1) * scale + shift,
									y + (gy + 1) * scale + shift, colour);
				}
			};
		else if (g.code != U' ')
			// The glyph inside a dark outline one font pixel wide (its module starts a font pixel
			// up and left of the glyph's cell), so it reads on light and dark ground alike.
			glyph.draw = [g, scale](Canvas& c, int x, int y, int, int) {
				auto paint = [&](int dx, int dy, Argb colour) {
					for (int gy = 0; gy < kGlyphRows; ++gy)
						for (int gx = 0; gx < g.width; ++gx)
							if (GlyphPixel(g, g.left + gx, gy))
								c.FillRect(x + (gx + 1 + dx) * scale, y + (gy + 1 + dy) * scale, x + (gx + 2 + dx) * scale,
									y + (gy + 2 + dy) * scale, colour);
				};
				for (int dy = -1; dy <= 1; ++dy)
					for (int dx = -1; dx <= 1; ++dx)
						if (dx != 0 || dy != 0)
							paint(dx, dy, 0xFF101010);
				paint(0, 0, 0xFFFFFFFF);
			};
		glyphs.push_back(std::move(glyph));
	}
	glyphs.insert(glyphs.end(), extra.begin(), extra.end());

	std::vector<const ExtraGlyph*> free;
	std::map<int, const ExtraGlyph*> fixed;
	for (const ExtraGlyph& g : glyphs)
	{
		auto at = std::find_if(placed.begin(), placed.end(), [&](const auto& p) { return p.first == g.code; });
		if (at != placed.end())
			fixed[at->second] = &g;
		else
			free.push_back(&g);
	}
	int total = static_cast<int>(free.size() + fixed.size());
	if (!fixed.empty())
		total = std::max(total, fixed.rbegin()->first + 1);

	std::size_t next = 0;
	for (int frame = 0; frame < total; ++frame)
	{
		const ExtraGlyph* glyph = nullptr;
		if (fixed.count(frame))
			glyph = fixed[frame];
		else if (next < free.size())
			glyph = free[next++];

		SpriteFrameDef def;
		if (glyph)
		{
			def.desc = std::u16string(1, static_cast<char16_t>(glyph->code));
			def.rects.push_back({0, 0, glyph->advance, glyph->height});
			if (glyph->draw && outlined)
			{
				// A font pixel more on every side for the outline.
				const int module = atlas.AddModule(sprite, 0, glyph->advance + scale, glyph->height + 2 * scale, glyph->draw);
				def.fmodules.push_back({module, -scale, -scale, 0});
			}
			else if (glyph->draw)
			{
				// One font pixel more each way for the drop shadow.
				const int module = atlas.AddModule(sprite, 0, glyph->advance, glyph->height + scale, glyph->draw);
				def.fmodules.push_back({module, 0, 0, 0});
			}
			else
				def.box = {0, 0, glyph->advance, glyph->height};
		}
		sprite.frames.push_back(def);
	}
	asset.images.emplace_back("data/2d/" + name + ".png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeButtonIconSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/botton.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"botton.png"};
	AtlasBuilder atlas(1, 256);
	const Argb colours[6] = {0xFF808890, 0xFF5870A0, 0xFF3060E0, 0xFF30B040, 0xFFE0C020, 0xFFE03030};
	for (int i = 0; i < 6; ++i)
	{
		const Argb colour = colours[i];
		const std::string letter(1, kButtonIconLetters[i]);
		const int module = atlas.AddModule(sprite, 0, 36, 36, [colour, letter](Canvas& c, int x, int y, int w, int h) {
			c.FillDisc(x + w / 2.0, y + h / 2.0, w / 2.0, colour);
			c.FillRing(x + w / 2.0, y + h / 2.0, w / 2.0 - 3, w / 2.0, 0xFFFFFFFF);
			CentredText(c, x + w / 2.0, y + h / 2.0, 3, letter, 0xFFFFFFFF);
		});
		SpriteFrameDef frame;
		frame.fmodules.push_back({module, 0, 0, 0});
		frame.desc = Utf16(letter);
		sprite.frames.push_back(frame);
	}
	asset.images.emplace_back("data/2d/botton.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

std::vector<SpriteAsset> BundleSprites()
{
	std::vector<SpriteAsset> all;
	all.push_back(MakeStickButtonsSprite());
	all.push_back(MakeFontSprite("font_m", 3, {}));
	all.push_back(MakeFontSprite("font_t", 4, {{U'"', kFontTQuoteFrame}}));
	// The HUD's numbers: outlined, as they stand over every kind of backdrop.
	all.push_back(MakeFontSprite("space_numbers", 6, {}, U"0123456789:.,-+/%x ", {}, 512, true));
	all.push_back(MakeButtonIconSprite());
	return all;
}

bool WriteSpriteAsset(const SpriteAsset& asset, const std::string& appDir, std::string& error)
{
	const fs::path root(appDir);
	if (!WriteBytes((root / asset.path).string(), EncodeSprite(asset.sprite)))
	{
		error = "cannot write " + asset.path;
		return false;
	}
	for (const auto& image : asset.images)
	{
		const std::vector<unsigned char> png = EncodePng(image.second);
		if (png.empty() || !WriteBytes((root / image.first).string(), png))
		{
			error = "cannot write " + image.first;
			return false;
		}
	}
	return true;
}

bool WriteSprites(const std::string& samplesDir, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	std::vector<SpriteAsset> textFonts;
	if (!MakeTextFontSprites(samplesDir, kJapaneseFontFile, textFonts, error))
		return false;
	// The text fonts with the Japanese glyphs take the place of the plain ones.
	auto replaced = [&](const SpriteAsset& asset) {
		return std::any_of(textFonts.begin(), textFonts.end(), [&](const SpriteAsset& f) { return f.path == asset.path; });
	};
	for (const SpriteAsset& asset : BundleSprites())
		if (!replaced(asset) && !WriteSpriteAsset(asset, appDir, error))
			return false;
	for (const SpriteAsset& asset : textFonts)
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return LabelFont::Shared().AllDrawn(error);
}

} // namespace bundle
