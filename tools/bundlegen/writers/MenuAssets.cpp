#include "MenuAssets.h"

#include "EffectAssets.h"
#include "JapaneseFont.h"
#include "PixelFont.h"
#include "TextAssets.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

constexpr double kPi = 3.14159265358979;

void Frame(SpriteDef& sprite, int index, std::vector<SpriteFModuleDef> fmodules, const std::string& desc)
{
	if (static_cast<int>(sprite.frames.size()) <= index)
		sprite.frames.resize(index + 1);
	sprite.frames[index].fmodules = std::move(fmodules);
	sprite.frames[index].desc = Utf16(desc);
}

void Anim(SpriteDef& sprite, int index, const std::vector<int>& frames, int ticks, const std::string& desc)
{
	if (static_cast<int>(sprite.anims.size()) <= index)
		sprite.anims.resize(index + 1);
	SpriteAnimDef& anim = sprite.anims[index];
	anim.aframes.clear();
	for (int f : frames)
		anim.aframes.push_back({f, ticks, 0, 0, 0});
	anim.desc = Utf16(desc);
}

void Outline(Canvas& c, int x0, int y0, int x1, int y1, int t, Argb colour)
{
	c.FillRect(x0, y0, x1, y0 + t, colour);
	c.FillRect(x0, y1 - t, x1, y1, colour);
	c.FillRect(x0, y0, x0 + t, y1, colour);
	c.FillRect(x1 - t, y0, x1, y1, colour);
}

// A rounded panel: a fill with a lighter rim; each pixel is covered once, so translucent
// colours stay even.
void Panel(Canvas& c, int x, int y, int w, int h, Argb fill, Argb rim)
{
	const double r = std::min(w, h) / 4.0, t = 4.0;
	auto inside = [&](double px, double py, double inset) {
		const double x0 = x + inset, y0 = y + inset, x1 = x + w - inset, y1 = y + h - inset, rr = r - inset;
		const double cx = std::clamp(px, x0 + rr, x1 - rr), cy = std::clamp(py, y0 + rr, y1 - rr);
		return px >= x0 && px < x1 && py >= y0 && py < y1 && (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rr * rr;
	};
	for (int py = y; py < y + h; ++py)
		for (int px = x; px < x + w; ++px)
		{
			const double sx = px + 0.5, sy = py + 0.5;
			if (inside(sx, sy, t))
				c.Blend(px, py, fill);
			else if (inside(sx, sy, 0.0))
				c.Blend(px, py, rim);
		}
}

// A sprite asset of one picture below data/2d named after the sprite.
SpriteAsset NewAsset(const std::string& name)
{
	SpriteAsset asset;
	asset.path = "data/2d/" + name + ".bsprite";
	asset.sprite.images = {name + ".png"};
	return asset;
}

// Lays the atlas out, adds the picture and fits the frames' boxes.
SpriteAsset Finish(SpriteAsset asset, AtlasBuilder& atlas, const std::string& name)
{
	asset.images.emplace_back("data/2d/" + name + ".png", atlas.Build(asset.sprite));
	FitFrameBoxes(asset.sprite);
	return asset;
}

// A label with a drop shadow centred on (cx, cy), in any language.
void CentredText(Canvas& c, int cx, int cy, int scale, const std::u32string& text, Argb colour)
{
	const LabelFont& font = LabelFont::Shared();
	const int w = font.Width(scale, text) - scale;
	font.Draw(c, cx - w / 2 + scale, cy - 3 * scale + scale, scale, text, 0xC0000000);
	font.Draw(c, cx - w / 2, cy - 3 * scale, scale, text, colour);
}

// The frame of language i (0 English ... 5 Japanese) of a picture drawn once per language: the
// English one, or the others in a row from firstOther.
int LanguageFrame(int english, int firstOther, int language)
{
	return language == 0 ? english : firstOther + language - 1;
}

// Labels of the corner buttons and the share icon, by language.
const std::u32string kCatalogueLabels[6] = {U"MORE GAMES", U"JEUX", U"GIOCHI", U"SPIELE", U"JUEGOS", U"ゲーム"};
const std::u32string kOnlineLabels[6] = {U"ONLINE", U"EN LIGNE", U"ONLINE", U"ONLINE", U"EN LÍNEA", U"オンライン"};
const std::u32string kShareLabels[6] = {U"SHARE", U"PARTAGER", U"CONDIVIDI", U"TEILEN", U"COMPARTIR", U"シェア"};

} // namespace

// ---------------------------------------------------------------------------------------------
// Controls of the menu sprite

void AddMenuControls(SpriteDef& sprite, AtlasBuilder& atlas)
{
	using namespace menucontrol;
	// Back button: a left arrow in a disc, over the bottom-left corner (touch x 0 to 70 points).
	auto backDisc = [](Argb fill) {
		return [fill](Canvas& c, int x, int y, int w, int h) {
			const double cx = x + w / 2.0, cy = y + h / 2.0;
			c.FillDisc(cx, cy, w / 2.0, 0xFF202838);
			c.FillDisc(cx, cy, w / 2.0 - 6, fill);
			c.FillTriangle(cx - 34, cy, cx + 4, cy - 30, cx + 4, cy + 30, 0xFFFFFFFF);
			c.FillRect(static_cast<int>(cx), static_cast<int>(cy - 11), static_cast<int>(cx + 32), static_cast<int>(cy + 11),
				0xFFFFFFFF);
		};
	};
	const int back = atlas.AddModule(sprite, 0, 120, 120, backDisc(0xFF3C78D8), "back");
	const int backLit = atlas.AddModule(sprite, 0, 120, 120, backDisc(0xFF80B8FF), "back pressed");
	Frame(sprite, BACK, {{back, 0, -10, 0}}, "back button");
	Frame(sprite, BACK_PRESSED, {{backLit, 0, -10, 0}}, "back button pressed");

	// Information button: an "i" in a disc (touch x 14 to 48 points, y 273 to 307).
	auto infoDisc = [](Argb fill) {
		return [fill](Canvas& c, int x, int y, int w, int h) {
			const double cx = x + w / 2.0, cy = y + h / 2.0;
			c.FillDisc(cx, cy, w / 2.0, 0xFF202838);
			c.FillDisc(cx, cy, w / 2.0 - 5, fill);
			c.FillDisc(cx, cy - 18, 6, 0xFFFFFFFF);
			c.FillRect(static_cast<int>(cx - 5), static_cast<int>(cy - 6), static_cast<int>(cx + 5), static_cast<int>(cy + 24),
				0xFFFFFFFF);
		};
	};
	const int info = atlas.AddModule(sprite, 0, 76, 76, infoDisc(0xFF2E9E5A), "info");
	const int infoLit = atlas.AddModule(sprite, 0, 76, 76, infoDisc(0xFF70E098), "info pressed");
	Frame(sprite, INFO, {{info, 2, -6, 0}}, "info button");
	Frame(sprite, INFO_PRESSED, {{infoLit, 2, -6, 0}}, "info button pressed");

	// Row plates: 606 x 122 around the row's text (drawn at the row centre - 340). Plates and
	// buttons are solid: over the paused level nothing behind them shows through.
	auto plate = [](Argb fill, Argb rim) {
		return [fill, rim](Canvas& c, int x, int y, int w, int h) { Panel(c, x, y, w, h, fill, rim); };
	};
	const int plateDim = atlas.AddModule(sprite, 0, 606, 122, plate(0xFF1A1C38, 0xFF506080), "plate");
	const int plateLit = atlas.AddModule(sprite, 0, 606, 122, plate(0xFF284070, 0xFFFFD840), "plate lit");
	Frame(sprite, PLATE, {{plateDim, 37, -51, 0}}, "row plate");
	Frame(sprite, PLATE_LIT, {{plateLit, 37, -51, 0}}, "row plate lit");
	Frame(sprite, SLIDING_PLATE, {{plateLit, -3, -51, 0}}, "sliding plate");
	const int plateGlow = atlas.AddModule(sprite, 0, 606, 122, plate(0xFF3860A0, 0xFFFFF0A0), "plate glow");
	Frame(sprite, SLIDING_PLATE + 1, {{plateGlow, -3, -51, 0}}, "sliding plate glow");

	// Dialog buttons and the switch: 300 x 105 left of the point they are drawn at.
	const int button = atlas.AddModule(sprite, 0, 300, 105, plate(0xFF203050, 0xFFA0B0D0), "button");
	const int buttonLit = atlas.AddModule(sprite, 0, 300, 105, plate(0xFF406090, 0xFFFFD840), "button pressed");
	Frame(sprite, BUTTON, {{button, -300, -5, 0}}, "button");
	Frame(sprite, BUTTON_PRESSED, {{buttonLit, -300, -5, 0}}, "button pressed");

	// Corner buttons, each in every language: the catalogue (bottom right) and online (top right).
	auto corner = [](const std::u32string& label, Argb fill) {
		return [label, fill](Canvas& c, int x, int y, int w, int h) {
			Panel(c, x, y, w, h, fill, 0xFFE0E4F0);
			CentredText(c, x + w / 2, y + h / 2, LabelFont::Shared().FittingScale(3, w - 16, label), label, 0xFFFFFFFF);
		};
	};
	for (int i = 0; i < 6; ++i)
	{
		Frame(sprite, LanguageFrame(CATALOGUE, CATALOGUE_FR, i),
			{{atlas.AddModule(sprite, 0, 218, 100, corner(kCatalogueLabels[i], 0xFFB04A20)), 20, 40, 0}}, "catalogue");
		Frame(sprite, LanguageFrame(CATALOGUE_PRESSED, CATALOGUE_PRESSED_FR, i),
			{{atlas.AddModule(sprite, 0, 218, 100, corner(kCatalogueLabels[i], 0xFFE08040)), 20, 40, 0}},
			"catalogue pressed");
		Frame(sprite, LanguageFrame(ONLINE, ONLINE_FR, i),
			{{atlas.AddModule(sprite, 0, 226, 60, corner(kOnlineLabels[i], 0xFF205CA0)), 14, 4, 0}}, "online");
		Frame(sprite, LanguageFrame(ONLINE_PRESSED, ONLINE_PRESSED_FR, i),
			{{atlas.AddModule(sprite, 0, 226, 60, corner(kOnlineLabels[i], 0xFF4090E0)), 14, 4, 0}}, "online pressed");
	}

	// Help arrows (touch 50 x 69 points beside the back button).
	auto arrow = [](bool right) {
		return [right](Canvas& c, int x, int y, int w, int h) {
			const double cx = x + w / 2.0, cy = y + h / 2.0;
			c.FillDisc(cx, cy, w / 2.0, 0xFF202838);
			c.FillDisc(cx, cy, w / 2.0 - 6, 0xFFD07820);
			const double d = right ? 1.0 : -1.0;
			c.FillTriangle(cx + 30 * d, cy, cx - 20 * d, cy - 30, cx - 20 * d, cy + 30, 0xFFFFFFFF);
		};
	};
	Frame(sprite, ARROW_NEXT, {{atlas.AddModule(sprite, 0, 110, 110, arrow(true)), 8, 0, 0}}, "next");
	Frame(sprite, ARROW_PREVIOUS, {{atlas.AddModule(sprite, 0, 110, 110, arrow(false)), 8, 0, 0}}, "previous");

	if (static_cast<int>(sprite.frames.size()) < COUNT)
		sprite.frames.resize(COUNT);
	Anim(sprite, 0, {BACK}, 4, "back");
	Anim(sprite, 1, {INFO}, 4, "corner buttons");
	Anim(sprite, 2, {PLATE}, 4, "plate");
	Anim(sprite, 3, {SLIDING_PLATE, SLIDING_PLATE + 1}, 3, "highlight");
}

void AddSchemePictures(SpriteDef& sprite, AtlasBuilder& atlas)
{
	// Two small pictures of the on-screen controls, 130 x 130 canvas units, and their marks. The
	// pad sprite is shown 2.25 times larger than its units in the interface pass. The pictures
	// hang 40 canvas units below the point they are drawn at, clear of the label above them.
	const int w = 58, h = 58, below = 18;
	auto scheme = [](bool touchStick) {
		return [touchStick](Canvas& c, int x, int y, int cw, int ch) {
			c.FillRect(x, y, x + cw, y + ch, 0xE0182030);
			const double u = cw / 130.0;
			if (touchStick)
				c.FillRing(x + 35 * u, y + 95 * u, 18 * u, 26 * u, 0xFFA0C0E0);
			else
				for (int i = 0; i < 4; ++i)
				{
					const double a = i * kPi / 2;
					c.FillDisc(x + 35 * u + std::cos(a) * 20 * u, y + 95 * u + std::sin(a) * 20 * u, 9 * u, 0xFFA0C0E0);
				}
			c.FillDisc(x + 95 * u, y + 85 * u, 12 * u, 0xFFE05050);
			c.FillDisc(x + 110 * u, y + 110 * u, 12 * u, 0xFF50C050);
			c.FillDisc(x + 80 * u, y + 110 * u, 12 * u, 0xFF5080E0);
		};
	};
	const int a = atlas.AddModule(sprite, 0, w, h, scheme(false), "scheme buttons");
	const int b = atlas.AddModule(sprite, 0, w, h, scheme(true), "scheme touch stick");
	const int mark = atlas.AddModule(sprite, 0, w, h, [](Canvas& c, int x, int y, int cw, int ch) {
		Outline(c, x, y, x + cw, y + ch, 5, 0xFFFFD840);
	});
	Frame(sprite, padframe::SCHEME_0, {{a, 0, below, 0}}, "scheme 0");
	Frame(sprite, padframe::SCHEME_0_MARK, {{mark, 0, below, 0}}, "scheme 0 selected");
	Frame(sprite, padframe::SCHEME_1, {{b, 0, below, 0}}, "scheme 1");
	Frame(sprite, padframe::SCHEME_1_MARK, {{mark, 0, below, 0}}, "scheme 1 selected");
}

// ---------------------------------------------------------------------------------------------
// Sprites of their own

SpriteAsset MakeMenuBackgroundSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/splash.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"menu_background.png"};
	AtlasBuilder atlas(1, 1024);
	// A dusk sky in vertical strips, hills and a ground line; frame 1 covers the canvas.
	const int strip = atlas.AddModule(sprite, 0, 32, 720, [](Canvas& c, int x, int y, int w, int h) {
		for (int r = 0; r < h; ++r)
		{
			const double t = r / double(h - 1);
			const int red = static_cast<int>(20 + 80 * t), green = static_cast<int>(16 + 30 * t), blue = static_cast<int>(60 + 40 * t);
			c.FillRect(x, y + r, x + w, y + r + 1, 0xFF000000u | (red << 16) | (green << 8) | blue);
		}
	});
	const int hill = atlas.AddModule(sprite, 0, 320, 160, [](Canvas& c, int x, int y, int w, int h) {
		c.FillDisc(x + w / 2.0, y + h + 0.0, h - 2.0, 0xFF24183E);
	});
	std::vector<SpriteFModuleDef> fms;
	for (int i = 0; i < 5; ++i)
		fms.push_back({hill, -60 + i * 300, 560, 0});
	Frame(sprite, 0, {}, "empty");
	asset.images.emplace_back("data/2d/menu_background.png", atlas.Build(sprite));
	// The sky is one module across the canvas, stretched from the strip's middle column: the
	// gradient runs down it without a seam across.
	SpriteModuleDef sky = sprite.modules[strip];
	sky.uLeft = sky.uRight = (sky.uLeft + sky.uRight) / 2.0f;
	sky.sizeX = 1280;
	sprite.modules.push_back(sky);
	fms.insert(fms.begin(), {static_cast<int>(sprite.modules.size()) - 1, 0, 0, 0});
	Frame(sprite, 1, fms, "menu background");
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeMainMenuSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/main_menu.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"main_menu.png"};
	AtlasBuilder atlas(1, 1024);
	// Title decoration (at 116, 54): the name grows into place, then glints.
	const std::u32string name = U"MARROWICK";
	const int titleW = Canvas::TextWidth(8, name);
	auto title = [name](Argb colour) {
		return [name, colour](Canvas& c, int x, int y, int, int) {
			c.DrawText(x + 4, y + 4, 8, name, 0xC0000000);
			c.DrawText(x, y, 8, name, colour);
		};
	};
	const int titleGold = atlas.AddModule(sprite, 0, titleW + 4, 70, title(0xFFF0C040));
	const int titleWhite = atlas.AddModule(sprite, 0, titleW + 4, 70, title(0xFFFFF8E0));
	// Floor decoration (at 96, 666): a ground line with grass tufts that sway.
	auto floor = [](int phase) {
		return [phase](Canvas& c, int x, int y, int w, int h) {
			c.FillRect(x, y + h - 14, x + w, y + h, 0xFF2A4020);
			for (int i = 0; i < w; i += 36)
				c.FillTriangle(x + i, y + h - 14.0, x + i + 12, y + h - 14.0, x + i + 6 + phase * 3, y + 10.0, 0xFF4C7A30);
		};
	};
	// From the canvas's left edge to the page frame's right border (at 1152), which it meets.
	const int floor0 = atlas.AddModule(sprite, 0, 1152, 50, floor(0));
	const int floor1 = atlas.AddModule(sprite, 0, 1152, 50, floor(1));
	// Corner decoration (at 1184, 54): a moon.
	const int moon = atlas.AddModule(sprite, 0, 90, 90, [](Canvas& c, int x, int y, int w, int) {
		c.FillDisc(x + w / 2.0, y + w / 2.0, w / 2.0 - 2, 0xFFF4EED0);
		c.FillDisc(x + w / 2.0 + 16, y + w / 2.0 - 10, w / 2.0 - 8, 0x00000000);
	});
	Frame(sprite, 0, {{floor0, -96, -40, 0}}, "floor");
	Frame(sprite, 1, {{floor1, -96, -40, 0}}, "floor sway");
	Frame(sprite, 2, {{titleGold, 0, 0, 0}}, "title");
	Frame(sprite, 3, {{titleWhite, 0, 0, 0}}, "title glint");
	Frame(sprite, 4, {{moon, -90, -20, 0}}, "moon");
	Anim(sprite, 0, {0, 1}, 6, "floor once");
	Anim(sprite, 1, {3, 2}, 6, "title once");
	Anim(sprite, 2, {0, 1}, 10, "floor");
	Anim(sprite, 3, {2, 2, 2, 2, 3}, 8, "title");
	Anim(sprite, 4, {4}, 10, "moon");
	asset.images.emplace_back("data/2d/main_menu.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeMainMenu2Sprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/main_menu2.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"main_menu2.png"};
	AtlasBuilder atlas(1, 1024);
	using namespace sliderframe;
	const int track = atlas.AddModule(sprite, 0, FILL_WIDTH, 40, [](Canvas& c, int x, int y, int w, int h) {
		Panel(c, x, y, w, h, 0xFF182030, 0xFF8090A8);
	});
	const int fill = atlas.AddModule(sprite, 0, FILL_WIDTH, 40, [](Canvas& c, int x, int y, int w, int h) {
		Panel(c, x, y, w, h, 0xFF40C060, 0xFFA0F0B0);
	});
	const int knob = atlas.AddModule(sprite, 0, 64, 64, [](Canvas& c, int x, int y, int w, int) {
		c.FillDisc(x + w / 2.0, y + w / 2.0, w / 2.0, 0xFF202838);
		c.FillDisc(x + w / 2.0, y + w / 2.0, w / 2.0 - 5, 0xFFFFD840);
	});
	// The panel behind the settings pages' texts, on the visible part of the canvas: a shade and
	// a border of one colour each, every side one module stretched from the middle texel of its
	// cell (so no seam shows between pieces).
	const int edge = atlas.AddModule(sprite, 0, 8, 8, [](Canvas& c, int x, int y, int w, int h) {
		c.FillRect(x, y, x + w, y + h, 0xFFB0C0E0);
	});
	const int shade = atlas.AddModule(sprite, 0, 8, 8, [](Canvas& c, int x, int y, int w, int h) {
		c.FillRect(x, y, x + w, y + h, 0x80000010);
	});
	Frame(sprite, 0, {}, "empty");
	Frame(sprite, TRACK, {{track, 0, 14, 0}}, "slider track");
	Frame(sprite, FILL, {{fill, 0, 14, 0}}, "slider fill");
	Frame(sprite, KNOB, {{knob, 12, 2, 0}}, "slider knob");
	Anim(sprite, 0, {0}, 10, "frame decoration");
	Anim(sprite, 1, {0}, 10, "frame decoration");
	asset.images.emplace_back("data/2d/main_menu2.png", atlas.Build(sprite));
	auto stretched = [&sprite](int cell, int w, int h) {
		SpriteModuleDef module = sprite.modules[cell];
		const float u = (module.uLeft + module.uRight) / 2.0f, v = (module.vTop + module.vBottom) / 2.0f;
		module.uLeft = module.uRight = u;
		module.vTop = module.vBottom = v;
		module.sizeX = w;
		module.sizeY = h;
		sprite.modules.push_back(module);
		return static_cast<int>(sprite.modules.size()) - 1;
	};
	const int panel = stretched(shade, 1024, 640);
	const int across = stretched(edge, 1040, 8);
	const int down = stretched(edge, 8, 664);
	Frame(sprite, OVERLAY, {{panel, 128, 32, 0}, {across, 120, 24, 0}, {across, 120, 696, 0}, {down, 120, 32, 0}, {down, 1152, 32, 0}},
		"menu frame");
	FitFrameBoxes(sprite);
	return asset;
}

SpriteAsset MakeShareIconSprite()
{
	SpriteAsset asset = NewAsset("twitter");
	AtlasBuilder atlas(1, 512);
	for (int i = 0; i < 6; ++i)
	{
		const std::u32string& label = kShareLabels[i];
		const int icon = atlas.AddModule(asset.sprite, 0, 180, 80, [label](Canvas& c, int x, int y, int w, int h) {
			Panel(c, x, y, w, h, 0xFF2090D0, 0xFFFFFFFF);
			CentredText(c, x + w / 2, y + h / 2, LabelFont::Shared().FittingScale(4, w - 20, label), label, 0xFFFFFFFF);
		});
		Frame(asset.sprite, LanguageFrame(0, shareframe::FIRST_OTHER, i), {{icon, 0, 0, 0}}, "share");
	}
	return Finish(std::move(asset), atlas, "twitter");
}

SpriteAsset MakeLevelSelectSprite()
{
	SpriteAsset asset = NewAsset("level_select");
	AtlasBuilder atlas(1, 1024);
	for (int i = 0; i < 11; ++i)
	{
		const std::u32string label = U"LEVEL " + std::u32string(1, static_cast<char32_t>(U'A' + i));
		const int card = atlas.AddModule(asset.sprite, 0, 200, 140, [i, label](Canvas& c, int x, int y, int w, int h) {
			const Argb colours[4] = {0xFF3070B0, 0xFFB04030, 0xFF2080A0, 0xFF609030};
			Panel(c, x, y, w, h, colours[i % 4], 0xFFFFFFFF);
			CentredText(c, x + w / 2, y + h / 2, 3, label, 0xFFFFFFFF);
		});
		Frame(asset.sprite, i, {{card, -100, -70, 0}}, "card");
		Anim(asset.sprite, i, {i}, 10, "card");
	}
	return Finish(std::move(asset), atlas, "level_select");
}

SpriteAsset MakeLoadingSprite()
{
	SpriteAsset asset = NewAsset("new_loading_b");
	AtlasBuilder atlas(1, 256);
	const int dot = atlas.AddModule(asset.sprite, 0, 16, 16, [](Canvas& c, int x, int y, int w, int) {
		c.FillDisc(x + w / 2.0, y + w / 2.0, w / 2.0, 0xFFFFFFFF);
	});
	const int dim = atlas.AddModule(asset.sprite, 0, 16, 16, [](Canvas& c, int x, int y, int w, int) {
		c.FillDisc(x + w / 2.0, y + w / 2.0, w / 2.0 - 2, 0x80A0A0A0);
	});
	std::vector<int> frames;
	for (int f = 0; f < 8; ++f)
	{
		std::vector<SpriteFModuleDef> fms;
		for (int i = 0; i < 8; ++i)
		{
			const double a = i * kPi / 4;
			fms.push_back({i == f ? dot : dim, static_cast<int>(std::lround(std::cos(a) * 30)) - 8,
				static_cast<int>(std::lround(std::sin(a) * 30)) - 8, 0});
		}
		Frame(asset.sprite, f, fms, "spinner");
		frames.push_back(f);
	}
	Anim(asset.sprite, 0, frames, 2, "spin");
	return Finish(std::move(asset), atlas, "new_loading_b");
}

// A word that bounces in and settles, once per language (animation i is language i): the summary
// screen's "groovy" and "complete" pictures, centred on the sprite's origin.
SpriteAsset MakeCelebrationSprite(const std::string& name, const std::u32string (&words)[6], Argb colour)
{
	SpriteAsset asset = NewAsset(name);
	AtlasBuilder atlas(1, 1024);
	const int scales[] = {6, 9, 12, 10, 11};
	int frame = 0;
	for (int language = 0; language < 6; ++language)
	{
		std::vector<int> frames;
		for (int scale : scales)
		{
			const std::u32string word = words[language];
			const int w = LabelFont::Shared().Width(scale, word) + 2 * scale, h = 12 * scale;
			const int module = atlas.AddModule(asset.sprite, 0, w, h, [scale, word, colour](Canvas& c, int x, int y, int cw, int ch) {
				CentredText(c, x + cw / 2, y + ch / 2, scale, word, colour);
			});
			Frame(asset.sprite, frame, {{module, -w / 2, -h / 2, 0}}, "word");
			frames.push_back(frame++);
		}
		Anim(asset.sprite, language, frames, 3, "celebration");
	}
	return Finish(std::move(asset), atlas, name);
}

SpriteAsset MakeGroovySprite()
{
	static const std::u32string kWords[6] = {U"GROOVY!", U"GÉNIAL !", U"FANTASTICO!", U"KLASSE!", U"¡GENIAL!", U"すごい！"};
	return MakeCelebrationSprite("groovy", kWords, 0xFFE05A10);
}

SpriteAsset MakeCompleteSprite()
{
	static const std::u32string kWords[6] = {U"COMPLETE!", U"TERMINÉ !", U"COMPLETATO!", U"GESCHAFFT!", U"¡COMPLETADO!",
		U"クリア！"};
	return MakeCelebrationSprite("complete", kWords, 0xFF2A70C8);
}

// The continue screen's extra object: a small thumbs-up it keeps but does not draw.
SpriteAsset MakeContinueYesSprite()
{
	SpriteAsset asset = NewAsset("continue_yes");
	AtlasBuilder atlas(1, 128);
	const int mark = atlas.AddModule(asset.sprite, 0, 64, 64, [](Canvas& c, int x, int y, int w, int) {
		c.FillDisc(x + w / 2.0, y + w / 2.0, w / 2.0, 0xFF40C060);
	});
	Frame(asset.sprite, 0, {{mark, -32, -32, 0}}, "yes");
	Anim(asset.sprite, 0, {0}, 10, "yes");
	return Finish(std::move(asset), atlas, "continue_yes");
}

std::vector<std::pair<std::string, Canvas>> MakeLevelCardPictures()
{
	// A card is 3:2 on screen; its picture is a square the quad stretches, so the scene is drawn
	// two thirds as wide as it shows.
	constexpr int kSize = 256;
	// Each card's word in the six languages (0 English ... 5 Japanese).
	struct Theme
	{
		const char* name;
		Argb sky, ground, accent;
		const char32_t* labels[6];
	};
	static const Theme kThemes[] = {
		{"scrap", 0xFF6A8CB0, 0xFF5A4A38, 0xFFB07030, {U"SCRAP", U"FERRAILLE", U"ROTTAMI", U"SCHROTT", U"CHATARRA", U"スクラップ"}},
		{"fly", 0xFF101840, 0xFF303860, 0xFFE0E070, {U"FLY", U"VOL", U"VOLO", U"FLUG", U"VUELO", U"飛行"}},
		{"lava", 0xFF401010, 0xFF902010, 0xFFFFA020, {U"LAVA", U"LAVE", U"LAVA", U"LAVA", U"LAVA", U"溶岩"}},
		{"underwater", 0xFF104070, 0xFF207080, 0xFF60E0D0, {U"WATER", U"EAU", U"ACQUA", U"WASSER", U"AGUA", U"水中"}},
		{"underwater2", 0xFF082040, 0xFF104050, 0xFF40A0F0, {U"DEEP", U"ABYSSES", U"ABISSI", U"TIEFSEE", U"ABISMO", U"深海"}},
		{"bungee", 0xFF70A0E0, 0xFF2060A0, 0xFFF0F0F0, {U"BUNGEE", U"ÉLASTIQUE", U"BUNGEE", U"BUNGEE", U"PUENTING", U"バンジー"}},
		{"lab", 0xFF304030, 0xFF607060, 0xFF80FF80, {U"LAB", U"LABO", U"LABORATORIO", U"LABOR", U"LABORATORIO", U"ラボ"}},
		{"doggy", 0xFF90C0F0, 0xFF508030, 0xFFA06030, {U"DOGGY", U"TOUTOU", U"CAGNOLINO", U"HÜNDCHEN", U"PERRITO", U"わんこ"}},
		{"intestine", 0xFF602030, 0xFFA04050, 0xFFF0A0B0, {U"GUTS", U"ENTRAILLES", U"VISCERE", U"GEDÄRM", U"TRIPAS", U"はらわた"}},
		{"thorn", 0xFF203020, 0xFF405020, 0xFFC0D060, {U"THORN", U"ÉPINES", U"SPINE", U"DORNEN", U"ESPINAS", U"いばら"}},
	};
	std::vector<std::pair<std::string, Canvas>> pictures;
	for (const Theme& theme : kThemes)
		for (int language = 0; language < 6; ++language)
		{
			Canvas c(kSize, kSize);
			for (int y = 0; y < kSize * 2 / 3; ++y)
			{
				// The sky darkens towards its top.
				const int shade = 48 * (kSize * 2 / 3 - y) / (kSize * 2 / 3);
				const Argb sky = theme.sky;
				auto channel = [&](int shift) { return std::max(0, static_cast<int>((sky >> shift) & 0xFF) - shade); };
				c.FillRect(0, y, kSize, y + 1, 0xFF000000 | channel(16) << 16 | channel(8) << 8 | channel(0));
			}
			c.FillRect(0, kSize * 2 / 3, kSize, kSize, theme.ground);
			for (int i = 0; i < 5; ++i)
				c.FillDisc(28 + i * 50, kSize * 2 / 3 - 10 - (i % 2) * 18, 14 + (i % 3) * 6, theme.accent);
			Outline(c, 0, 0, kSize, kSize, 6, 0xFFFFFFFF);
			// The word as large as fits inside the border.
			const std::u32string label = theme.labels[language];
			CentredText(c, kSize / 2, kSize / 3, LabelFont::Shared().FittingScale(4, kSize - 2 * 14, label), label, 0xFFFFFFFF);
			pictures.emplace_back(LocalisedFileName(std::string("data/2d/level_") + theme.name + ".tga", language), std::move(c));
		}

	// The side cards' darkening: half black over the whole picture.
	Canvas mask(64, 64);
	mask.FillRect(0, 0, 64, 64, 0x90000000);
	pictures.emplace_back("data/2d/mask.tga", std::move(mask));

	// A locked card: a padlock on grey.
	Canvas lock(kSize, kSize);
	lock.FillRect(0, 0, kSize, kSize, 0xFF404448);
	Outline(lock, 0, 0, kSize, kSize, 6, 0xFF909498);
	lock.FillRing(kSize / 2.0, kSize / 2.0 - 20, 34, 48, 0xFFC0C4C8);
	lock.FillRect(kSize / 2 - 64, kSize / 2 - 16, kSize / 2 + 64, kSize / 2 + 76, 0xFFD8B040);
	lock.FillDisc(kSize / 2.0, kSize / 2.0 + 18, 12, 0xFF302810);
	lock.FillRect(kSize / 2 - 5, kSize / 2 + 18, kSize / 2 + 5, kSize / 2 + 50, 0xFF302810);
	pictures.emplace_back("data/2d/lock.tga", std::move(lock));
	return pictures;
}

bool WriteMenus(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	for (const auto& [path, picture] : MakeLevelCardPictures())
		if (!WriteBytes((fs::path(appDir) / path).string(), EncodeTga(picture)))
		{
			error = "cannot write " + path;
			return false;
		}
	for (const SpriteAsset& asset : {MakeMenuBackgroundSprite(), MakeMainMenuSprite(), MakeMainMenu2Sprite(),
			 MakeShareIconSprite(), MakeLevelSelectSprite(), MakeLoadingSprite(), MakeGroovySprite(),
			 MakeCompleteSprite(), MakeContinueYesSprite()})
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return LabelFont::Shared().AllDrawn(error);
}

} // namespace bundle
