#include "FrontEndAssets.h"

#include "JapaneseFont.h"
#include "MenuAssets.h"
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

const std::u32string kTitle = U"MARROWICK";

Argb Mix(Argb a, Argb b, double t)
{
	auto channel = [&](int shift) {
		const double x = ((a >> shift) & 0xFF) * (1.0 - t) + ((b >> shift) & 0xFF) * t;
		return static_cast<Argb>(std::lround(x)) << shift;
	};
	return channel(24) | channel(16) | channel(8) | channel(0);
}

// Rows [y0, y1) of the rectangle, shaded from top to bottom.
void FillGradient(Canvas& c, int x0, int y0, int x1, int y1, Argb top, Argb bottom)
{
	for (int y = y0; y < y1; ++y)
		c.FillRect(x0, y, x1, y + 1, Mix(top, bottom, y1 - y0 > 1 ? double(y - y0) / (y1 - y0 - 1) : 0.0));
}

// The outline of a rectangle, `thickness` wide, inside [x0, x1) x [y0, y1).
void FrameRect(Canvas& c, int x0, int y0, int x1, int y1, int thickness, Argb colour)
{
	c.FillRect(x0, y0, x1, y0 + thickness, colour);
	c.FillRect(x0, y1 - thickness, x1, y1, colour);
	c.FillRect(x0, y0 + thickness, x0 + thickness, y1 - thickness, colour);
	c.FillRect(x1 - thickness, y0 + thickness, x1, y1 - thickness, colour);
}

// Width of text in the pixel font without the spacing after its last glyph.
int InkWidth(int scale, const std::u32string& text)
{
	return Canvas::TextWidth(scale, text) - scale;
}

// Text centred on cx with the top of its capitals at y, over a shadow one font pixel down right.
void ShadowedText(Canvas& c, int cx, int y, int scale, const std::u32string& text, Argb colour, Argb shadow = 0xC0000000)
{
	const int x = cx - InkWidth(scale, text) / 2;
	c.DrawText(x + scale, y + scale, scale, text, shadow);
	c.DrawText(x, y, scale, text, colour);
}

// A glyph with each font pixel a scale x scale block, the top of the capitals at (x, y): an
// outline `outline` pixels wide, then the glyph shaded from `top` (cap row) to `bottom`
// (baseline row).
void PaintBigGlyph(Canvas& c, const PixelGlyph& g, int x, int y, int scale, int outline, Argb outlineColour, Argb top,
	Argb bottom)
{
	for (int pass = 0; pass < 2; ++pass)
		for (int gy = 0; gy < kGlyphRows; ++gy)
			for (int gx = 0; gx < g.width; ++gx)
			{
				if (!GlyphPixel(g, g.left + gx, gy))
					continue;
				const int px = x + gx * scale;
				const int py = y + (gy - kGlyphCapRow) * scale;
				if (pass == 0)
					c.FillRect(px - outline, py - outline, px + scale + outline, py + scale + outline, outlineColour);
				else
				{
					const double t = std::clamp(double(gy - kGlyphCapRow) / (kGlyphBaseRow - kGlyphCapRow), 0.0, 1.0);
					c.FillRect(px, py, px + scale, py + scale, Mix(top, bottom, t));
				}
			}
}

// A repeatable sequence of pseudo-random numbers in [0, 1), for scattering stars.
class Scatter
{
public:
	explicit Scatter(unsigned seed) : m_state(seed) {}
	double Next()
	{
		m_state = m_state * 1664525u + 1013904223u;
		return (m_state >> 8) / double(1u << 24);
	}

private:
	unsigned m_state;
};

} // namespace

// The emblem: a gold ring with four studs around a monogram, all in proportion to the radius
// (at radius 60 the monogram's font pixels are 8 pixels wide).
void PaintEmblem(Canvas& c, double cx, double cy, double r)
{
	const double f = r / 60.0;
	c.FillDisc(cx, cy, r, 0xFF162038);
	c.FillRing(cx, cy, r - 6.0 * f, r, 0xFFD8B048);
	c.FillRing(cx, cy, r - 12.0 * f, r - 10.0 * f, 0xFF8A6C2A);
	for (int i = 0; i < 4; ++i)
	{
		const double a = i * 3.14159265358979 / 2.0;
		c.FillDisc(cx + std::cos(a) * (r - 3.0 * f), cy + std::sin(a) * (r - 3.0 * f), 6.0 * f, 0xFFF0D070);
	}
	const PixelGlyph* m = FindPixelGlyph(U'M');
	const int scale = std::max(1, static_cast<int>(std::lround(8.0 * f)));
	const int outline = static_cast<int>(std::lround(scale / 4.0));
	PaintBigGlyph(c, *m, static_cast<int>(cx) - m->width * scale / 2, static_cast<int>(cy) - 7 * scale / 2, scale,
		outline, 0xFF3A2A10, 0xFFFFF0B0, 0xFFD89030);
}

Canvas MakeEmblemIcon(int size)
{
	Canvas c(size, size);
	// The studs reach 3/60 of the radius beyond the ring.
	const double r = size / 2.0 / 1.05;
	PaintEmblem(c, size / 2.0, size / 2.0, r);
	return c;
}

// ---------------------------------------------------------------------------------------------
// Full-screen pictures

Canvas MakeMakerLogoPicture()
{
	Canvas c(kScreenPictureWidth, kScreenPictureHeight);
	FillGradient(c, 0, 0, c.Width(), c.Height(), 0xFF0B1020, 0xFF1C2644);

	// The emblem; the lower third of the screen stays free for the animated title.
	PaintEmblem(c, 240.0, 92.0, 60.0);

	ShadowedText(c, 240, 166, 3, kTitle, 0xFFE8DCB8);
	c.FillRect(240 - 90, 196, 240 + 90, 198, 0xFF8A6C2A);
	return c;
}

namespace
{

// The legal notice in each language (0 English ... 5 Japanese): the rights line and the notice
// itself, each wrapped at its spaces (Japanese breaks only where a new paragraph starts).
const std::vector<std::u32string>& LegalNoticeParagraphs(int language)
{
	static const std::vector<std::u32string> kParagraphs[kLegalLanguageCount] = {
		{
			U"Marrowick. All rights reserved.",
			U"This game, its pictures, sounds and texts are protected by copyright. Unauthorised copying, lending "
			U"or public performance of this game is prohibited.",
		},
		{
			U"Marrowick. Tous droits réservés.",
			U"Ce jeu, ses images, ses sons et ses textes sont protégés par le droit d'auteur. Toute copie, tout "
			U"prêt ou toute représentation publique non autorisés de ce jeu sont interdits.",
		},
		{
			U"Marrowick. Tutti i diritti riservati.",
			U"Questo gioco, le sue immagini, i suoni e i testi sono protetti dal diritto d'autore. Sono vietati "
			U"la copia, il prestito e l'esecuzione pubblica non autorizzati di questo gioco.",
		},
		{
			U"Marrowick. Alle Rechte vorbehalten.",
			U"Dieses Spiel, seine Bilder, Klänge und Texte sind urheberrechtlich geschützt. Unerlaubtes "
			U"Kopieren, Verleihen oder öffentliches Aufführen dieses Spiels ist verboten.",
		},
		{
			U"Marrowick. Todos los derechos reservados.",
			U"Este juego, sus imágenes, sonidos y textos están protegidos por los derechos de autor. Quedan "
			U"prohibidos la copia, el préstamo y la exhibición pública no autorizados de este juego.",
		},
		{
			U"Marrowick　無断複製・転載を禁じます。",
			U"このゲームとその画像、音声、テキストは",
			U"著作権法により保護されています。",
			U"このゲームを無断で複製、貸与、",
			U"上映することは法律で禁じられています。",
		},
	};
	return kParagraphs[language >= 0 && language < kLegalLanguageCount ? language : 0];
}

// The words of a paragraph in lines at most `width` wide at a scale.
std::vector<std::u32string> WrapWords(const LabelFont& font, int scale, int width, const std::u32string& paragraph)
{
	std::vector<std::u32string> lines;
	std::u32string line;
	size_t start = 0;
	while (start <= paragraph.size())
	{
		size_t end = paragraph.find(U' ', start);
		if (end == std::u32string::npos)
			end = paragraph.size();
		const std::u32string word = paragraph.substr(start, end - start);
		const std::u32string longer = line.empty() ? word : line + U" " + word;
		if (!line.empty() && font.Width(scale, longer) - scale > width)
		{
			lines.push_back(line);
			line = word;
		}
		else
			line = longer;
		start = end + 1;
	}
	lines.push_back(line);
	return lines;
}

} // namespace

Canvas MakeLegalPicture(int language)
{
	Canvas c(kScreenPictureWidth, kScreenPictureHeight);
	c.FillRect(0, 0, c.Width(), c.Height(), 0xFF101418);
	FrameRect(c, 12, 12, c.Width() - 12, c.Height() - 12, 2, 0xFF3A4450);

	ShadowedText(c, 240, 40, 4, kTitle, 0xFFE8E0C8);
	c.FillRect(240 - 110, 82, 240 + 110, 84, 0xFF3A4450);
	// The rights line, a blank line, then the notice, wrapped to the frame's width.
	const LabelFont& font = LabelFont::Shared();
	const std::vector<std::u32string>& paragraphs = LegalNoticeParagraphs(language);
	constexpr int kScale = 2, kWidth = kScreenPictureWidth - 2 * 24;
	std::vector<std::u32string> lines;
	for (size_t i = 0; i < paragraphs.size(); ++i)
	{
		if (i == 1)
			lines.emplace_back();
		for (const std::u32string& line : WrapWords(font, kScale, kWidth, paragraphs[i]))
			lines.push_back(line);
	}
	int y = 104;
	for (const std::u32string& line : lines)
	{
		const int x = 240 - (font.Width(kScale, line) - kScale) / 2;
		font.Draw(c, x + kScale, y + kScale, kScale, line, 0xC0000000);
		font.Draw(c, x, y, kScale, line, 0xFFC8CCD0);
		y += 24;
	}
	return c;
}

Canvas MakeSplashPicture()
{
	Canvas c(kScreenPictureWidth, kScreenPictureHeight);
	// A night sky over dark hills; the band where the invitation to tap blinks (around y 250)
	// lies on the dark ground so the white text reads well.
	FillGradient(c, 0, 0, c.Width(), 220, 0xFF080C26, 0xFF40285A);
	Scatter stars(7u);
	for (int i = 0; i < 70; ++i)
	{
		const double x = stars.Next() * c.Width();
		const double y = stars.Next() * 170.0;
		const double size = 0.6 + stars.Next() * 0.9;
		c.FillDisc(x, y, size, Mix(0x00FFFFFF, 0xFFFFF8E0, 0.5 + stars.Next() * 0.5));
	}
	c.FillDisc(438.0, 34.0, 20.0, 0xFFF4EED0);
	c.FillDisc(448.0, 27.0, 18.0, 0xFF0C1028); // the moon's shadow makes a crescent

	// Far hills, near hills with a lone tower, and the ground.
	for (int i = 0; i < 6; ++i)
		c.FillDisc(40.0 + i * 90.0, 250.0, 70.0 + (i % 2) * 18.0, 0xFF22183E);
	c.FillRect(312, 138, 330, 206, 0xFF140E28);
	c.FillTriangle(306.0, 140.0, 336.0, 140.0, 321.0, 112.0, 0xFF140E28);
	c.FillRect(318, 150, 324, 158, 0xFFE8C060); // a lit window
	for (int i = 0; i < 5; ++i)
		c.FillDisc(i * 120.0, 290.0, 95.0 + (i % 2) * 12.0, 0xFF140E28);
	c.FillRect(0, 232, c.Width(), c.Height(), 0xFF0C0818);

	// The title.
	const int scale = 6;
	int x = 240 - InkWidth(scale, kTitle) / 2;
	for (char32_t ch : kTitle)
	{
		const PixelGlyph* g = FindPixelGlyph(ch);
		PaintBigGlyph(c, *g, x, 64, scale, 2, 0xFF2A1606, 0xFFFFE890, 0xFFE07A20);
		x += (g->width + 1) * scale;
	}
	c.FillRect(240 - 150, 118, 240 + 150, 121, 0xFFE07A20);
	return c;
}

// ---------------------------------------------------------------------------------------------
// The animated title, in units of the 1280 x 720 interface canvas around the point it is drawn
// at (the middle of the screen, 100 units above the bottom).

namespace
{
constexpr int kTitleUnit = 12;        // canvas units per font pixel
constexpr int kTitleOutline = 3;
constexpr int kTitleTop = -66;        // top of the capitals
constexpr int kTitleBarTop = 28;
constexpr int kTitleBarHeight = 8;
} // namespace

SpriteAsset MakeTitleLogoSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/zov_logo_iphone.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"zov_logo_iphone.png"};
	AtlasBuilder atlas(1, 1024);

	// Each letter twice: gold once it has landed, white in the frame it appears.
	struct Letter
	{
		int gold, white, x;
	};
	std::vector<Letter> letters;
	const int width = InkWidth(kTitleUnit, kTitle);
	int x = -width / 2;
	for (char32_t ch : kTitle)
	{
		const PixelGlyph g = *FindPixelGlyph(ch);
		const int w = g.width * kTitleUnit + 2 * kTitleOutline;
		const int h = (kGlyphBaseRow - kGlyphCapRow + 1) * kTitleUnit + 2 * kTitleOutline;
		auto paint = [g](Argb outline, Argb top, Argb bottom) {
			return [g, outline, top, bottom](Canvas& c, int cx, int cy, int, int) {
				PaintBigGlyph(c, g, cx + kTitleOutline, cy + kTitleOutline, kTitleUnit, kTitleOutline, outline, top, bottom);
			};
		};
		const int gold = atlas.AddModule(sprite, 0, w, h, paint(0xFF2A1606, 0xFFFFE890, 0xFFE07A20));
		const int white = atlas.AddModule(sprite, 0, w, h, paint(0xFFE0A030, 0xFFFFFFFF, 0xFFFFF4D0));
		letters.push_back({gold, white, x - kTitleOutline});
		x += (g.width + 1) * kTitleUnit;
	}
	auto bar = [](Canvas& c, int bx, int by, int w, int h) {
		c.FillRect(bx, by, bx + w, by + h, 0xFF2A1606);
		c.FillRect(bx + 2, by + 2, bx + w - 2, by + h - 2, 0xFFE07A20);
	};
	const int halfBar = atlas.AddModule(sprite, 0, width / 2, kTitleBarHeight, bar);
	const int fullBar = atlas.AddModule(sprite, 0, width, kTitleBarHeight, bar);

	const int top = kTitleTop - kTitleOutline;
	sprite.frames.resize(titleframe::COUNT);
	for (int frame = 0; frame < titleframe::COUNT; ++frame)
	{
		SpriteFrameDef& def = sprite.frames[frame];
		for (int i = 0; i < titleframe::LETTER_COUNT && i <= frame; ++i)
			def.fmodules.push_back({i == frame ? letters[i].white : letters[i].gold, letters[i].x, top, 0});
		if (frame == titleframe::HALF_BAR)
			def.fmodules.push_back({halfBar, -width / 4, kTitleBarTop, 0});
		if (frame == titleframe::FINISHED)
			def.fmodules.push_back({fullBar, -width / 2, kTitleBarTop, 0});
	}

	// About a second: a letter every two ticks, and the underline.
	SpriteAnimDef build;
	build.desc = Utf16("title build-up");
	for (int frame = 0; frame < titleframe::COUNT; ++frame)
		build.aframes.push_back({frame, 2, 0, 0, 0});
	sprite.anims.push_back(build);

	asset.images.emplace_back("data/2d/zov_logo_iphone.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

// ---------------------------------------------------------------------------------------------
// The menu sprite: so far the six language flags, laid out in interface-canvas units where the
// touch rectangles put them (canvas x = 100 + 2.25 screen x, canvas y = 2.25 screen y).

const FlagRect kLanguageFlagRects[6] = {
	{125, 75, 230, 120},
	{250, 75, 355, 120},
	{155, 145, 260, 190},
	{280, 145, 385, 190},
	{185, 215, 290, 260},
	{310, 215, 415, 260},
};

namespace
{

constexpr int kCardWidth = 238;  // 106 screen points
constexpr int kCardHeight = 103; // 46 screen points
constexpr int kLabelHeight = 34;
constexpr int kHighlightMargin = 7;

int CanvasX(int screenX)
{
	return static_cast<int>(std::lround(100.0 + 2.25 * screenX));
}

int CanvasY(int screenY)
{
	return static_cast<int>(std::lround(2.25 * screenY));
}

// The flag's own pattern over w x h pixels at (x, y).
void PaintFlagPattern(Canvas& c, int language, int x, int y, int w, int h)
{
	const int third = w / 3;
	switch (language)
	{
	case 0: // on blue, the white and red diagonals under the white-edged red cross
	{
		c.FillRect(x, y, x + w, y + h, 0xFF1F3A93);
		// A band of half-width r along a corner-to-corner diagonal, clipped by the flag's edges.
		auto band = [&c, x, y, w, h](double x0, double y0, double x1, double y1, double r, Argb colour) {
			const double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
			const double nx = -dy / len * r, ny = dx / len * r;
			Canvas piece(w, h);
			piece.FillTriangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, colour);
			piece.FillTriangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, colour);
			for (int py = 0; py < h; ++py)
				for (int px = 0; px < w; ++px)
					if (const Argb p = piece.Pixel(px, py))
						c.Blend(x + px, y + py, p);
		};
		band(0, 0, w, h, 9, 0xFFFFFFFF);
		band(w, 0, 0, h, 9, 0xFFFFFFFF);
		band(0, 0, w, h, 3.5, 0xFFD02030);
		band(w, 0, 0, h, 3.5, 0xFFD02030);
		c.FillRect(x, y + h / 2 - 11, x + w, y + h / 2 + 11, 0xFFFFFFFF);
		c.FillRect(x + w / 2 - 11, y, x + w / 2 + 11, y + h, 0xFFFFFFFF);
		c.FillRect(x, y + h / 2 - 6, x + w, y + h / 2 + 6, 0xFFD02030);
		c.FillRect(x + w / 2 - 6, y, x + w / 2 + 6, y + h, 0xFFD02030);
		break;
	}
	case 1: // blue, white, red
	case 2: // green, white, red
		c.FillRect(x, y, x + third, y + h, language == 1 ? 0xFF1F4FB4 : 0xFF1E9A48);
		c.FillRect(x + third, y, x + w - third, y + h, 0xFFFFFFFF);
		c.FillRect(x + w - third, y, x + w, y + h, 0xFFE03030);
		break;
	case 3: // black, red, gold
		c.FillRect(x, y, x + w, y + h / 3, 0xFF181818);
		c.FillRect(x, y + h / 3, x + w, y + 2 * h / 3, 0xFFD02020);
		c.FillRect(x, y + 2 * h / 3, x + w, y + h, 0xFFF0C020);
		break;
	case 4: // red, a wide yellow band, red
		c.FillRect(x, y, x + w, y + h, 0xFFC81E28);
		c.FillRect(x, y + h / 4, x + w, y + h - h / 4, 0xFFF6C81E);
		break;
	default: // a red disc on white
		c.FillRect(x, y, x + w, y + h, 0xFFFFFFFF);
		c.FillDisc(x + w / 2.0, y + h / 2.0, h * 0.32, 0xFFD01C30);
		break;
	}
}

} // namespace

SpriteAsset MakeMenuResourceSprite()
{
	// Each language named in its own words and script.
	static const std::u32string kNames[6] = {U"English", U"Fran\u00E7ais", U"Italiano", U"Deutsch", U"Espa\u00F1ol",
		U"\u65E5\u672C\u8A9E"};

	SpriteAsset asset;
	asset.path = "data/2d/menu_resource.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"menu_resource.png"};
	AtlasBuilder atlas(1, 2048);

	int cards[6];
	for (int i = 0; i < 6; ++i)
		cards[i] = atlas.AddModule(sprite, 0, kCardWidth, kCardHeight, [i](Canvas& c, int x, int y, int w, int h) {
			PaintFlagPattern(c, i, x, y, w, h - kLabelHeight);
			c.FillRect(x, y + h - kLabelHeight, x + w, y + h, 0xF0101018);
			// The labels' font: the pixel font's letters, and the Japanese font's for the kanji.
			const LabelFont& font = LabelFont::Shared();
			const int left = x + w / 2 - (font.Width(3, kNames[i]) - 3) / 2, top = y + h - kLabelHeight + 7;
			font.Draw(c, left + 3, top + 3, 3, kNames[i], 0xC0000000);
			font.Draw(c, left, top, 3, kNames[i], 0xFFFFFFFF);
			FrameRect(c, x, y, x + w, y + h, 3, 0xFFD0D4DC);
		});
	const int ringW = kCardWidth + 2 * kHighlightMargin, ringH = kCardHeight + 2 * kHighlightMargin;
	const int glow = atlas.AddModule(sprite, 0, kCardWidth, kCardHeight, [](Canvas& c, int x, int y, int w, int h) {
		c.FillRect(x, y, x + w, y + h, 0x48FFFFFF);
	});
	const int ring = atlas.AddModule(sprite, 0, ringW, ringH, [](Canvas& c, int x, int y, int w, int h) {
		FrameRect(c, x, y, x + w, y + h, 6, 0xFFFFD840);
	});
	const int mark = atlas.AddModule(sprite, 0, ringW, ringH, [](Canvas& c, int x, int y, int w, int h) {
		FrameRect(c, x + 2, y + 2, x + w - 2, y + h - 2, 3, 0xC0FFD840);
	});

	sprite.frames.resize(menuframe::COUNT > menucontrol::COUNT ? menuframe::COUNT : menucontrol::COUNT);
	SpriteFrameDef& sheet = sprite.frames[menuframe::FLAG_SHEET];
	sheet.desc = Utf16("language flags");
	for (int i = 0; i < 6; ++i)
	{
		const int x = CanvasX(kLanguageFlagRects[i].left), y = CanvasY(kLanguageFlagRects[i].top);
		sheet.fmodules.push_back({cards[i], x, y, 0});

		SpriteFrameDef& lit = sprite.frames[menuframe::FLAG_HIGHLIGHT + 2 * i];
		lit.fmodules = {{glow, x, y, 0}, {ring, x - kHighlightMargin, y - kHighlightMargin, 0}};
		lit.desc = Utf16("flag highlight");
		if (i < 5)
		{
			SpriteFrameDef& marked = sprite.frames[menuframe::FLAG_HIGHLIGHT + 2 * i + 1];
			marked.fmodules = {{mark, x - kHighlightMargin, y - kHighlightMargin, 0}};
			marked.desc = Utf16("flag mark");
		}
	}

	AddMenuControls(sprite, atlas);
	asset.images.emplace_back("data/2d/menu_resource.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	return asset;
}

// ---------------------------------------------------------------------------------------------

bool WriteFrontEnd(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::string appDir = fs::path(dataDir).parent_path().string();
	const std::pair<const char*, Canvas> pictures[] = {
		{"data/tessaron_logo.png", MakeMakerLogoPicture()},
		{"data/MZZov_splash_480x320.png", MakeSplashPicture()},
	};
	for (const auto& picture : pictures)
	{
		const std::vector<unsigned char> png = EncodePng(picture.second);
		if (png.empty() || !WriteBytes((fs::path(appDir) / picture.first).string(), png))
		{
			error = std::string("cannot write ") + picture.first;
			return false;
		}
	}
	// The legal notice in every language: "iphone_legal.png" in English, "iphone_legal_fr.png" and so
	// on in the others.
	for (int language = 0; language < kLegalLanguageCount; ++language)
	{
		const std::string name = LocalisedFileName(kLegalPicture, language);
		const std::vector<unsigned char> png = EncodePng(MakeLegalPicture(language));
		if (png.empty() || !WriteBytes((fs::path(appDir) / name).string(), png))
		{
			error = "cannot write " + name;
			return false;
		}
	}
	for (const SpriteAsset& asset : {MakeTitleLogoSprite(), MakeMenuResourceSprite()})
		if (!WriteSpriteAsset(asset, appDir, error))
			return false;
	return LabelFont::Shared().AllDrawn(error);
}

} // namespace bundle
