#include "MusicPlayerAssets.h"

#include "JapaneseFont.h"
#include "PixelFont.h"

#include <filesystem>

namespace bundle
{

namespace fs = std::filesystem;

namespace
{

// Picture pixels per screen point: the atlas is drawn at twice the screen's resolution.
constexpr int kUnit = 2;

// Per-language texts, by language id: the list button, the browser's heading and its back button.
const std::u32string kListText[kMusicPlayerLanguages] = {U"LIST", U"LISTE", U"LISTA", U"LISTE", U"LISTA", U"リスト"};
const std::u32string kHeading[kMusicPlayerLanguages] = {U"MUSIC", U"MUSIQUE", U"MUSICA", U"MUSIK", U"M\u00DASICA",
	U"音楽"};
const std::u32string kBackText[kMusicPlayerLanguages] = {U"BACK", U"RETOUR", U"INDIETRO", U"ZUR\u00DCCK", U"ATR\u00C1S",
	U"もどる"};

// Colours.
constexpr Argb kPanel = 0xEC161E26;
constexpr Argb kPanelEdge = 0xFF8A9AAC;
constexpr Argb kStrip = 0xFF05080B;
constexpr Argb kStripEdge = 0xFF3C4C5C;
constexpr Argb kFace = 0xFF33465A;
constexpr Argb kFaceLight = 0xFF4C6580;
constexpr Argb kFaceEdge = 0xFF0B1117;
constexpr Argb kPressed = 0xFF74AEE6;
constexpr Argb kPressedLight = 0xFFA6CFF4;
constexpr Argb kBackFace = 0xFF6C3434;
constexpr Argb kBackLight = 0xFF8C4A4A;
constexpr Argb kInk = 0xFFFFFFFF;
constexpr Argb kPressedInk = 0xFF0E1C28;
constexpr Argb kListPaper = 0xFFEEF2F5;
constexpr Argb kRowHighlight = 0xFFA9D1F7;
constexpr Argb kRowEdge = 0xFF5C9AD8;
constexpr Argb kDivider = 0xFFC6CED6;
constexpr Argb kRowNote = 0xFF627284;
constexpr Argb kBars = 0xFF7DE27D;

// Draws into one atlas cell in screen points: (left, top) is where the module's upper left lies
// on the screen, so shapes are given in screen coordinates.
struct Pen
{
	Canvas& c;
	int cellX, cellY; // the cell's upper left in picture pixels
	int left, top;    // the module's upper left on the screen

	double X(double x) const { return cellX + (x - left) * kUnit; }
	double Y(double y) const { return cellY + (y - top) * kUnit; }
	int Xi(double x) const { return static_cast<int>(X(x)); }
	int Yi(double y) const { return static_cast<int>(Y(y)); }

	void Fill(double x0, double y0, double x1, double y1, Argb colour) const
	{
		c.FillRect(Xi(x0), Yi(y0), Xi(x1), Yi(y1), colour);
	}
	void Outline(double x0, double y0, double x1, double y1, double width, Argb colour) const
	{
		Fill(x0, y0, x1, y0 + width, colour);
		Fill(x0, y1 - width, x1, y1, colour);
		Fill(x0, y0 + width, x0 + width, y1 - width, colour);
		Fill(x1 - width, y0 + width, x1, y1 - width, colour);
	}
	void Triangle(double ax, double ay, double bx, double by, double cx, double cy, Argb colour) const
	{
		c.FillTriangle(X(ax), Y(ay), X(bx), Y(by), X(cx), Y(cy), colour);
	}
	void Disc(double cx, double cy, double r, Argb colour) const { c.FillDisc(X(cx), Y(cy), r * kUnit, colour); }
	void Ring(double cx, double cy, double r0, double r1, Argb colour) const
	{
		c.FillRing(X(cx), Y(cy), r0 * kUnit, r1 * kUnit, colour);
	}
	//! Text centred on cx with the top of its capitals at capTop, each font pixel `scale` points.
	void Text(double cx, double capTop, int scale, const std::u32string& text, Argb colour) const
	{
		const int px = scale * kUnit;
		const LabelFont& font = LabelFont::Shared();
		const int ink = font.Width(px, text) - px;
		font.Draw(c, static_cast<int>(X(cx)) - ink / 2, Yi(capTop), px, text, colour);
	}
};

// The width of text in screen points, without the spacing after its last glyph.
int TextPoints(int scale, const std::u32string& text)
{
	return LabelFont::Shared().Width(scale, text) - scale;
}

// A module covering a box of the screen, drawn by paint with a pen placed on that box.
int AddBoxModule(AtlasBuilder& atlas, SpriteDef& sprite, const PlayerBox& box,
	std::function<void(const Pen&, const PlayerBox&)> paint, const std::string& desc = "")
{
	return atlas.AddModule(sprite, 0, box.right - box.left, box.bottom - box.top,
		[box, paint](Canvas& c, int x, int y, int, int) { paint(Pen{c, x, y, box.left, box.top}, box); }, desc);
}

// A button face filling its box but for a one-point gap, lit along its top.
void Face(const Pen& pen, const PlayerBox& b, Argb face, Argb light)
{
	pen.Fill(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, kFaceEdge);
	pen.Fill(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2, face);
	pen.Fill(b.left + 2, b.top + 2, b.right - 2, b.top + 4, light);
}

// Transport symbols centred in a button: previous (bar and left arrow), play, next (right arrow
// and bar), pause (two bars).
enum class Symbol
{
	Previous,
	Play,
	Next,
	Pause
};

void PaintSymbol(const Pen& pen, const PlayerBox& b, Symbol symbol, Argb ink)
{
	const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0 + 1.0;
	switch (symbol)
	{
	case Symbol::Previous:
		pen.Fill(cx - 7, cy - 6, cx - 5, cy + 6, ink);
		pen.Triangle(cx + 6, cy - 6, cx + 6, cy + 6, cx - 5, cy, ink);
		break;
	case Symbol::Play: pen.Triangle(cx - 5, cy - 7, cx - 5, cy + 7, cx + 7, cy, ink); break;
	case Symbol::Next:
		pen.Triangle(cx - 6, cy - 6, cx - 6, cy + 6, cx + 5, cy, ink);
		pen.Fill(cx + 5, cy - 6, cx + 7, cy + 6, ink);
		break;
	case Symbol::Pause:
		pen.Fill(cx - 6, cy - 7, cx - 2, cy + 7, ink);
		pen.Fill(cx + 2, cy - 7, cx + 6, cy + 7, ink);
		break;
	}
}

// The icon: a disc with a music note on its left; the animation's bars play on its right.
void PaintIcon(const Pen& pen, const PlayerBox& b, bool pressed)
{
	const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
	pen.Disc(cx, cy, 17.0, kFaceEdge);
	pen.Disc(cx, cy, 15.5, pressed ? kPressed : kFace);
	pen.Ring(cx, cy, 14.0, 15.5, pressed ? kPressedLight : 0xFF8FC0F0);
	const Argb ink = pressed ? kPressedInk : kInk;
	const double headX = b.left + 9.0, headY = b.top + 22.0;
	pen.Disc(headX, headY, 3.4, ink);
	pen.Fill(headX + 2.0, b.top + 8.0, headX + 3.4, headY, ink);
	pen.Triangle(headX + 3.4, b.top + 8.0, headX + 8.0, b.top + 12.0, headX + 3.4, b.top + 14.0, ink);
}

// A one-line text module of a language, centred on the box's middle.
int AddCaption(AtlasBuilder& atlas, SpriteDef& sprite, SpriteFrameDef& frame, const PlayerBox& on, int scale,
	const std::u32string& text, Argb ink)
{
	const int w = TextPoints(scale, text) + 2;
	const int h = kGlyphRows * scale;
	const int module = atlas.AddModule(sprite, 0, w, h, [scale, text, ink, w](Canvas& c, int x, int y, int, int) {
		Pen{c, x, y, 0, 0}.Text(w / 2.0, kGlyphCapRow * scale, scale, text, ink);
	});
	const int capHeight = (kGlyphBaseRow - kGlyphCapRow + 1) * scale;
	const int x = (on.left + on.right) / 2 - w / 2;
	const int y = (on.top + on.bottom) / 2 - capHeight / 2 - kGlyphCapRow * scale;
	frame.fmodules.push_back({module, x, y, 0});
	return module;
}

SpriteFrameDef Frame(std::vector<SpriteFModuleDef> fmodules, const std::string& desc)
{
	SpriteFrameDef frame;
	frame.fmodules = std::move(fmodules);
	frame.desc = Utf16(desc);
	return frame;
}

} // namespace

SpriteAsset MakeMusicPlayerSprite()
{
	using namespace mplayout;
	SpriteAsset asset;
	asset.path = "data/2d/music_player.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"music_player.png"};
	sprite.frames.resize(mpframe::COUNT);
	AtlasBuilder atlas(kUnit, 1024);

	// The window: panel, title strip and the faces of previous, play and next. The icon and the
	// list button are frames of their own, drawn over it.
	const int window = AddBoxModule(atlas, sprite, kWindow, [](const Pen& pen, const PlayerBox& b) {
		pen.Fill(b.left, b.top, b.right, b.bottom, kPanel);
		pen.Outline(b.left, b.top, b.right, b.bottom, 1, kPanelEdge);
		const PlayerBox& s = kTitleStrip;
		pen.Fill(s.left, s.top, s.right, s.bottom, kStrip);
		pen.Outline(s.left, s.top, s.right, s.bottom, 1, kStripEdge);
		const std::pair<PlayerBox, Symbol> buttons[] = {
			{kPrevious, Symbol::Previous}, {kPlayPause, Symbol::Play}, {kNext, Symbol::Next}};
		for (const auto& button : buttons)
		{
			Face(pen, button.first, kFace, kFaceLight);
			PaintSymbol(pen, button.first, button.second, kInk);
		}
	}, "music player");
	const int icon = AddBoxModule(atlas, sprite, kToggle, [](const Pen& pen, const PlayerBox& b) { PaintIcon(pen, b, false); });
	const int iconDown = AddBoxModule(atlas, sprite, kToggle, [](const Pen& pen, const PlayerBox& b) { PaintIcon(pen, b, true); });
	auto pressedButton = [](Symbol symbol) {
		return [symbol](const Pen& pen, const PlayerBox& b) {
			Face(pen, b, kPressed, kPressedLight);
			PaintSymbol(pen, b, symbol, kPressedInk);
		};
	};
	const int previousDown = AddBoxModule(atlas, sprite, kPrevious, pressedButton(Symbol::Previous));
	const int nextDown = AddBoxModule(atlas, sprite, kNext, pressedButton(Symbol::Next));
	const int pause = AddBoxModule(atlas, sprite, kPlayPause, [](const Pen& pen, const PlayerBox& b) {
		Face(pen, b, kFace, kFaceLight);
		PaintSymbol(pen, b, Symbol::Pause, kInk);
	});
	const int maximise = AddBoxModule(atlas, sprite, kMaximise,
		[](const Pen& pen, const PlayerBox& b) { Face(pen, b, kFace, kFaceLight); });
	const int maximiseDown = AddBoxModule(atlas, sprite, kMaximise,
		[](const Pen& pen, const PlayerBox& b) { Face(pen, b, kPressed, kPressedLight); });

	sprite.frames[mpframe::ICON] = Frame({{icon, kToggle.left, kToggle.top, 0}}, "icon");
	sprite.frames[mpframe::ICON_DOWN] = Frame({{iconDown, kToggle.left, kToggle.top, 0}}, "icon pressed");
	sprite.frames[mpframe::PREVIOUS_DOWN] = Frame({{previousDown, kPrevious.left, kPrevious.top, 0}}, "previous pressed");
	sprite.frames[mpframe::NEXT_DOWN] = Frame({{nextDown, kNext.left, kNext.top, 0}}, "next pressed");
	sprite.frames[mpframe::PAUSE] = Frame({{pause, kPlayPause.left, kPlayPause.top, 0}}, "pause");
	sprite.frames[mpframe::MAXIMISE] = Frame({{maximise, kMaximise.left, kMaximise.top, 0}}, "list button");
	for (int lang = 0; lang < kMusicPlayerLanguages; ++lang)
	{
		SpriteFrameDef& shown = sprite.frames[mpframe::WINDOW + lang];
		shown = Frame({{window, kWindow.left, kWindow.top, 0}, {mpframe::MAXIMISE, 0, 0, SPRITE_NESTED_FRAME}},
			"window " + std::to_string(lang));
		AddCaption(atlas, sprite, shown, kMaximise, 1, kListText[lang], kInk);
		SpriteFrameDef& pressed = sprite.frames[mpframe::MAXIMISE_DOWN + lang];
		pressed = Frame({{maximiseDown, kMaximise.left, kMaximise.top, 0}}, "list button pressed " + std::to_string(lang));
		AddCaption(atlas, sprite, pressed, kMaximise, 1, kListText[lang], kPressedInk);
	}

	// The icon's animation: three bars bouncing on the right of the disc.
	static const int kBarHeights[mpframe::ICON_ANIMATION_STEPS][3] = {{6, 11, 4}, {10, 5, 8}, {4, 9, 12}, {8, 13, 6}};
	const PlayerBox bars{160, 40, 172, 54};
	SpriteAnimDef anim;
	anim.desc = Utf16("icon");
	for (int step = 0; step < mpframe::ICON_ANIMATION_STEPS; ++step)
	{
		const int module = AddBoxModule(atlas, sprite, bars, [step](const Pen& pen, const PlayerBox& b) {
			for (int i = 0; i < 3; ++i)
				pen.Fill(b.left + 4 * i, b.bottom - kBarHeights[step][i], b.left + 4 * i + 3, b.bottom, kBars);
		});
		sprite.frames[mpframe::ICON_ANIMATION + step] =
			Frame({{module, bars.left, bars.top, 0}}, "icon bars " + std::to_string(step));
		anim.aframes.push_back({mpframe::ICON_ANIMATION + step, 3, 0, 0, 0});
	}
	sprite.anims.push_back(anim);

	// The browser: panel, heading bar, the list's paper and the faces of its four buttons.
	const int browser = AddBoxModule(atlas, sprite, kBrowser, [](const Pen& pen, const PlayerBox& b) {
		pen.Fill(b.left, b.top, b.right, b.bottom, kPanel);
		pen.Outline(b.left, b.top, b.right, b.bottom, 1, kPanelEdge);
		pen.Fill(kList.left, kList.top, kList.right, kList.bottom, kListPaper);
		pen.Outline(kList.left - 1, kList.top - 1, kList.right + 1, kList.bottom + 1, 1, kFaceEdge);
		for (const PlayerBox& button : {kAlbums, kArtists, kAllSongs})
			Face(pen, button, kFace, kFaceLight);
		Face(pen, kBack, kBackFace, kBackLight);
	}, "browser");
	sprite.frames[mpframe::BROWSER] = Frame({{browser, kBrowser.left, kBrowser.top, 0}}, "browser");
	const struct
	{
		int frame;
		PlayerBox box;
		const char* desc;
	} pressedButtons[] = {
		{mpframe::ALBUMS_DOWN, kAlbums, "albums pressed"},
		{mpframe::ARTISTS_DOWN, kArtists, "artists pressed"},
		{mpframe::ALL_SONGS_DOWN, kAllSongs, "all songs pressed"},
		{mpframe::BACK_DOWN, kBack, "back pressed"},
	};
	for (const auto& button : pressedButtons)
	{
		const int module = AddBoxModule(atlas, sprite, button.box,
			[](const Pen& pen, const PlayerBox& b) { Face(pen, b, kPressed, kPressedLight); });
		sprite.frames[button.frame] = Frame({{module, button.box.left, button.box.top, 0}}, button.desc);
	}
	const PlayerBox heading{kBrowser.left + 6, kBrowser.top + 2, kBrowser.left + 160, kList.top - 2};
	for (int lang = 0; lang < kMusicPlayerLanguages; ++lang)
	{
		SpriteFrameDef& text = sprite.frames[mpframe::BROWSER_TEXT + lang];
		text = Frame({}, "browser texts " + std::to_string(lang));
		const int w = TextPoints(2, kHeading[lang]);
		AddCaption(atlas, sprite, text, {heading.left, heading.top, heading.left + w + 2, heading.bottom}, 2,
			kHeading[lang], kInk);
		AddCaption(atlas, sprite, text, kBack, 1, kBackText[lang], kInk);
	}

	// A row: the highlight of the selected one (at the row's upper left), and the note and the
	// divider every row has (19 points right and 4 down of it).
	const PlayerBox row{0, 0, kRowWidth, kRowHeight};
	const int highlight = AddBoxModule(atlas, sprite, row, [](const Pen& pen, const PlayerBox& b) {
		pen.Fill(b.left, b.top, b.right, b.bottom, kRowHighlight);
		pen.Outline(b.left, b.top, b.right, b.bottom, 1, kRowEdge);
	});
	sprite.frames[mpframe::ROW_SELECTED] = Frame({{highlight, 0, 0, 0}}, "selected row");
	const PlayerBox note{0, 0, 16, 22};
	const int noteModule = AddBoxModule(atlas, sprite, note, [](const Pen& pen, const PlayerBox&) {
		pen.Disc(5.0, 17.0, 3.6, kRowNote);
		pen.Fill(7.4, 3.0, 8.8, 17.0, kRowNote);
		pen.Triangle(8.8, 3.0, 14.0, 7.0, 8.8, 9.0, kRowNote);
	});
	const int divider = AddBoxModule(atlas, sprite, {0, 0, kRowWidth, 1},
		[](const Pen& pen, const PlayerBox& b) { pen.Fill(b.left, b.top, b.right, b.bottom, kDivider); });
	sprite.frames[mpframe::ROW] = Frame({{noteModule, 4, 5, 0}, {divider, -19, kRowHeight - 5, 0}}, "row");

	for (int unused : {0, 1, 4})
		sprite.frames[unused].desc = Utf16("unused");

	asset.images.emplace_back("data/2d/music_player.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

bool WriteMusicPlayer(const std::string&, const std::string& dataDir, std::string& error)
{
	return WriteSpriteAsset(MakeMusicPlayerSprite(), fs::path(dataDir).parent_path().string(), error) &&
		LabelFont::Shared().AllDrawn(error);
}

} // namespace bundle
