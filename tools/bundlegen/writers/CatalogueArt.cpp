#include "CatalogueArt.h"

#include "CatalogueWriter.h"

#include "JapaneseFont.h"
#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bundle
{

namespace
{

const double Pi = 3.14159265358979;

// The catalogue's own colours.
const Argb Red = 0xFF870000;
const Argb Gold = 0xFFF0B020;
const Argb Ink = 0xFF3A3028;

Argb Mix(Argb a, Argb b, double t)
{
	t = std::max(0.0, std::min(1.0, t));
	Argb out = 0;
	for (int shift = 0; shift <= 24; shift += 8)
	{
		const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
		out |= static_cast<Argb>(std::lround(x + (y - x) * t)) << shift;
	}
	return out;
}

Argb Shade(Argb colour, double factor)
{
	return Mix(colour, factor < 1.0 ? 0xFF000000u : 0xFFFFFFFFu, factor < 1.0 ? 1.0 - factor : factor - 1.0) |
		(colour & 0xFF000000u);
}

// Fills the points of [x0, x1) x [y0, y1) where inside(x, y) holds, each pixel by its coverage of
// 4 x 4 samples, in a colour from `top` to `bottom` down the box.
template <class Inside>
void FillShape(Canvas& canvas, double x0, double y0, double x1, double y1, Argb top, Argb bottom, Inside inside)
{
	const int px0 = std::max(0, static_cast<int>(std::floor(x0))), py0 = std::max(0, static_cast<int>(std::floor(y0)));
	const int px1 = std::min(canvas.Width(), static_cast<int>(std::ceil(x1)));
	const int py1 = std::min(canvas.Height(), static_cast<int>(std::ceil(y1)));
	for (int y = py0; y < py1; ++y)
	{
		const Argb colour = Mix(top, bottom, y1 - y0 > 1 ? (y + 0.5 - y0) / (y1 - y0) : 0.0);
		for (int x = px0; x < px1; ++x)
		{
			int n = 0;
			for (int sy = 0; sy < 4; ++sy)
				for (int sx = 0; sx < 4; ++sx)
				{
					const double fx = x + (sx + 0.5) / 4, fy = y + (sy + 0.5) / 4;
					n += fx >= x0 && fx < x1 && fy >= y0 && fy < y1 && inside(fx, fy);
				}
			if (n)
				canvas.Blend(x, y, colour, n / 16.0);
		}
	}
}

// The rounded rectangle [x0, x1) x [y0, y1) with corner radius r, from `top` to `bottom`.
void FillRounded(Canvas& canvas, double x0, double y0, double x1, double y1, double r, Argb top, Argb bottom)
{
	FillShape(canvas, x0, y0, x1, y1, top, bottom, [&](double x, double y) {
		const double cx = std::min(std::max(x, x0 + r), x1 - r), cy = std::min(std::max(y, y0 + r), y1 - r);
		return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
	});
}

// A stroke of width w from (ax, ay) to (bx, by), with round ends.
void Stroke(Canvas& canvas, double ax, double ay, double bx, double by, double w, Argb colour)
{
	const double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
	if (length > 0)
	{
		const double nx = -dy / length * w / 2, ny = dx / length * w / 2;
		canvas.FillTriangle(ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, colour);
		canvas.FillTriangle(ax + nx, ay + ny, bx - nx, by - ny, ax - nx, ay - ny, colour);
	}
	canvas.FillDisc(ax, ay, w / 2, colour);
	canvas.FillDisc(bx, by, w / 2, colour);
}

// A five-pointed star, point up, of outer radius r round (cx, cy), filled as one outline so that
// no seams show between its parts.
void Star(Canvas& canvas, double cx, double cy, double r, Argb colour)
{
	const double inner = r * 0.42;
	double px[10], py[10];
	for (int k = 0; k < 10; ++k)
	{
		const double a = -Pi / 2 + k * Pi / 5, d = k % 2 ? inner : r;
		px[k] = cx + d * std::cos(a);
		py[k] = cy + d * std::sin(a);
	}
	FillShape(canvas, cx - r, cy - r, cx + r, cy + r, colour, colour, [&](double x, double y) {
		bool in = false;
		for (int i = 0, j = 9; i < 10; j = i++)
			if ((py[i] > y) != (py[j] > y) && x < px[j] + (px[i] - px[j]) * (y - py[j]) / (py[i] - py[j]))
				in = !in;
		return in;
	});
}

// A four-pointed sparkle of radius r.
void Sparkle(Canvas& canvas, double cx, double cy, double r, Argb colour)
{
	const double w = r * 0.28;
	canvas.FillTriangle(cx, cy - r, cx + w, cy, cx - w, cy, colour);
	canvas.FillTriangle(cx, cy + r, cx + w, cy, cx - w, cy, colour);
	canvas.FillTriangle(cx - r, cy, cx, cy - w, cx, cy + w, colour);
	canvas.FillTriangle(cx + r, cy, cx, cy - w, cx, cy + w, colour);
}

// A sample game's emblem standing on the ground at (x, y), about `size` high, in shades of its
// colour.
void DrawEmblem(Canvas& canvas, Emblem emblem, double x, double y, double size, Argb base)
{
	const double s = size;
	switch (emblem)
	{
	case Emblem::Lantern:
		canvas.FillRect(static_cast<int>(x - s * 0.04), static_cast<int>(y - s), static_cast<int>(x + s * 0.04),
			static_cast<int>(y), 0xFF3A3028);
		canvas.FillRect(static_cast<int>(x), static_cast<int>(y - s), static_cast<int>(x + s * 0.3),
			static_cast<int>(y - s * 0.94), 0xFF3A3028);
		canvas.FillDisc(x + s * 0.3, y - s * 0.62, s * 0.3, 0x50FFE070);
		FillRounded(canvas, x + s * 0.18, y - s * 0.8, x + s * 0.42, y - s * 0.46, s * 0.06, 0xFFFFE890, Gold);
		canvas.FillRect(static_cast<int>(x + s * 0.16), static_cast<int>(y - s * 0.84), static_cast<int>(x + s * 0.44),
			static_cast<int>(y - s * 0.78), 0xFF3A3028);
		break;
	case Emblem::Tree:
		canvas.FillRect(static_cast<int>(x - s * 0.06), static_cast<int>(y - s * 0.4), static_cast<int>(x + s * 0.06),
			static_cast<int>(y), 0xFF5A3A20);
		canvas.FillDisc(x, y - s * 0.62, s * 0.3, Shade(base, 0.6));
		canvas.FillDisc(x - s * 0.18, y - s * 0.5, s * 0.2, Shade(base, 0.7));
		canvas.FillDisc(x + s * 0.18, y - s * 0.48, s * 0.2, Shade(base, 0.8));
		break;
	case Emblem::Tower:
	{
		const Argb wall = Shade(base, 0.45), dark = Shade(base, 0.25);
		canvas.FillRect(static_cast<int>(x - s * 0.22), static_cast<int>(y - s * 0.85), static_cast<int>(x + s * 0.22),
			static_cast<int>(y), wall);
		for (int k = 0; k < 3; ++k)
			canvas.FillRect(static_cast<int>(x - s * 0.22 + k * s * 0.17), static_cast<int>(y - s),
				static_cast<int>(x - s * 0.12 + k * s * 0.17), static_cast<int>(y - s * 0.85), wall);
		FillRounded(canvas, x - s * 0.07, y - s * 0.28, x + s * 0.07, y, s * 0.07, dark, dark);
		canvas.FillDisc(x, y - s * 0.6, s * 0.06, 0xFFFFB040);
		break;
	}
	case Emblem::Anvil:
	{
		const Argb iron = 0xFF3A4048;
		canvas.FillTriangle(x - s * 0.55, y - s * 0.55, x - s * 0.2, y - s * 0.55, x - s * 0.2, y - s * 0.4, iron);
		canvas.FillRect(static_cast<int>(x - s * 0.2), static_cast<int>(y - s * 0.6), static_cast<int>(x + s * 0.4),
			static_cast<int>(y - s * 0.4), iron);
		canvas.FillRect(static_cast<int>(x - s * 0.08), static_cast<int>(y - s * 0.4), static_cast<int>(x + s * 0.2),
			static_cast<int>(y - s * 0.15), iron);
		canvas.FillRect(static_cast<int>(x - s * 0.25), static_cast<int>(y - s * 0.15), static_cast<int>(x + s * 0.4),
			static_cast<int>(y), iron);
		canvas.FillRect(static_cast<int>(x - s * 0.2), static_cast<int>(y - s * 0.6), static_cast<int>(x + s * 0.4),
			static_cast<int>(y - s * 0.56), 0xFF8090A0);
		Sparkle(canvas, x + s * 0.1, y - s * 0.78, s * 0.16, 0xFFFFD060);
		break;
	}
	case Emblem::Quill:
		Stroke(canvas, x - s * 0.2, y, x + s * 0.25, y - s, s * 0.04, 0xFF3A3028);
		canvas.FillTriangle(x - s * 0.12, y - s * 0.2, x + s * 0.35, y - s * 1.0, x + s * 0.12, y - s * 0.3, 0xFFFFFFFF);
		canvas.FillTriangle(x - s * 0.12, y - s * 0.2, x + s * 0.35, y - s * 1.0, x - s * 0.02, y - s * 0.5,
			0xFFE8E0D0);
		break;
	}
}

// Pixel-font text centred on cx with its capitals' top at y, over a dark shadow.
void CentredText(Canvas& canvas, double cx, int y, int scale, const std::u32string& text, Argb colour)
{
	const int x = static_cast<int>(std::lround(cx - Canvas::TextWidth(scale, text) / 2.0));
	const int shadow = std::max(1, scale / 3);
	canvas.DrawText(x + shadow, y + shadow, scale, text, 0xA0000000);
	canvas.DrawText(x, y, scale, text, colour);
}

// The largest pixel-font scale at which the text fits the width, at least 1.
int FittingScale(const std::u32string& text, int width, int most)
{
	int scale = most;
	while (scale > 1 && Canvas::TextWidth(scale, text) > width)
		--scale;
	return scale;
}

// The capitals' top for pixel-font text of the scale centred on the height cy (capitals are seven
// font pixels high).
int CapitalsTop(double cy, int scale)
{
	return static_cast<int>(std::lround(cy - 3.5 * scale));
}

} // namespace

std::string CatalogueSwitchPicture(int width, int height, unsigned selected, unsigned other)
{
	// A bar with rounded ends, each half one flat colour from its top row to its bottom row: the
	// captions are drawn on it and must read the same all along, with room above and below.
	Canvas canvas(width, height);
	const double w = width, h = height, r = h * 0.3;
	auto half = [&](bool left) {
		return [&, left](double x, double y) {
			const double cx = std::min(std::max(x, r), w - r), cy = std::min(std::max(y, r), h - r);
			return (left ? x < w / 2 : x >= w / 2) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
		};
	};
	FillShape(canvas, 0, 0, w, h, selected, selected, half(true));
	FillShape(canvas, 0, 0, w, h, other, other, half(false));
	return CataloguePng(canvas);
}

std::string CatalogueStarPicture(int side, StarFill fill)
{
	// A star filling the square, a tenth of its radius low so that its points sit in it evenly.
	const double c = side / 2.0;
	Canvas canvas(side, side);
	Star(canvas, c, c * 1.1, c, fill == StarFill::Full ? Gold : 0xFFB8B8B8);
	if (fill == StarFill::Half)
	{
		Canvas gold(side, side);
		Star(gold, c, c * 1.1, c, Gold);
		for (int y = 0; y < side; ++y)
			for (int x = 0; x < side / 2; ++x)
			{
				const Argb p = gold.Pixel(x, y);
				if (p >> 24)
					canvas.Blend(x, y, p | 0xFF000000u, (p >> 24) / 255.0);
			}
	}
	return CataloguePng(canvas);
}

std::string CatalogueButtonPicture(int width, int height, ButtonMark mark)
{
	Canvas canvas(width, height);
	const double w = width, h = height, r = std::min(w, h) * 0.3;
	// A soft shadow, the dark rim, then the light face with a glossy upper half.
	FillRounded(canvas, 2, 3, w - 1, h, r, 0x30000000, 0x50000000);
	FillRounded(canvas, 1, 1, w - 2, h - 2, r, 0xFF9A8C78, 0xFF6E6252);
	FillRounded(canvas, 2.5, 2.5, w - 3.5, h - 3.5, r - 1.5, 0xFFFFFFFF, 0xFFE2DACB);
	FillRounded(canvas, 4, 3.5, w - 5, h * 0.48, r - 3, 0x60FFFFFF, 0x10FFFFFF);
	const double cy = h / 2.0;
	if (mark == ButtonMark::PriceTag)
	{
		// A gold price tag pointing left, with its hole and string.
		const double x0 = 9, x1 = 37, top = cy - 9, bottom = cy + 9;
		canvas.FillTriangle(x0 - 1, cy, x0 + 9, top - 1, x0 + 9, bottom + 1, 0xFF8A6010);
		FillRounded(canvas, x0 + 8, top - 1, x1 + 1, bottom + 1, 3, 0xFF8A6010, 0xFF8A6010);
		canvas.FillTriangle(x0 + 1, cy, x0 + 9.5, top + 0.5, x0 + 9.5, bottom - 0.5, Gold);
		FillRounded(canvas, x0 + 9, top + 0.5, x1 - 0.5, bottom - 0.5, 2.5, 0xFFF8C840, 0xFFE0A010);
		canvas.FillDisc(x0 + 7, cy, 2.2, 0xFFFFFFFF);
		canvas.FillRing(x0 + 7, cy, 2.2, 3.0, 0xFF8A6010);
		Stroke(canvas, x0 + 4.5, cy - 1, x0 - 2, top - 4, 1.2, Ink);
		// A coin's line on the tag: the price it stands for.
		Stroke(canvas, x0 + 15, cy, x1 - 5, cy, 2.0, Red);
		Stroke(canvas, x0 + 15, cy - 4.5, x1 - 9, cy - 4.5, 1.4, 0xFFB06000);
		Stroke(canvas, x0 + 15, cy + 4.5, x1 - 9, cy + 4.5, 1.4, 0xFFB06000);
	}
	else if (mark == ButtonMark::PlayDisc)
	{
		// A strip of film on each side of a red disc with a white play triangle.
		for (double x : {10.0, w - 26.0})
		{
			FillRounded(canvas, x, cy - 10, x + 16, cy + 10, 2, 0xFF403830, 0xFF302820);
			for (int k = 0; k < 4; ++k)
			{
				canvas.FillRect(static_cast<int>(x + 1 + k * 4), static_cast<int>(cy - 9), static_cast<int>(x + 3 + k * 4),
					static_cast<int>(cy - 7), 0xFFE8E0D0);
				canvas.FillRect(static_cast<int>(x + 1 + k * 4), static_cast<int>(cy + 7), static_cast<int>(x + 3 + k * 4),
					static_cast<int>(cy + 9), 0xFFE8E0D0);
			}
			canvas.FillRect(static_cast<int>(x + 2), static_cast<int>(cy - 5), static_cast<int>(x + 14),
				static_cast<int>(cy + 5), 0xFF6A90C0);
		}
		const double cx = w / 2.0, rr = std::min(h * 0.38, 18.0);
		canvas.FillDisc(cx, cy + 1, rr, 0x40000000);
		canvas.FillDisc(cx, cy, rr, 0xFF5A0000);
		canvas.FillDisc(cx, cy, rr - 1.5, Red);
		canvas.FillDisc(cx, cy - rr * 0.35, rr * 0.55, 0x30FFFFFF);
		canvas.FillTriangle(cx - rr * 0.32, cy - rr * 0.5, cx - rr * 0.32, cy + rr * 0.5, cx + rr * 0.55, cy, 0xFFFFFFFF);
	}
	else if (mark == ButtonMark::Envelope)
	{
		// An envelope.
		const double x0 = 12, x1 = 50, top = cy - 12, bottom = cy + 12;
		FillRounded(canvas, x0 - 1, top - 1, x1 + 1, bottom + 1, 2, 0xFF6E6252, 0xFF6E6252);
		FillRounded(canvas, x0, top, x1, bottom, 1.5, 0xFFFFFFFF, 0xFFF0EADC);
		Stroke(canvas, x0 + 1, bottom - 1, (x0 + x1) / 2, cy + 1, 1.4, 0xFFB0A490);
		Stroke(canvas, x1 - 1, bottom - 1, (x0 + x1) / 2, cy + 1, 1.4, 0xFFB0A490);
		canvas.FillTriangle(x0, top, x1, top, (x0 + x1) / 2, cy + 2, 0xFFE4DCCC);
		Stroke(canvas, x0 + 0.5, top + 0.5, (x0 + x1) / 2, cy + 2, 1.4, 0xFF8A7E6A);
		Stroke(canvas, x1 - 0.5, top + 0.5, (x0 + x1) / 2, cy + 2, 1.4, 0xFF8A7E6A);
		canvas.FillDisc((x0 + x1) / 2, cy + 1, 3.2, Red);
	}
	return CataloguePng(canvas);
}

std::string CatalogueHeaderPicture(int width, int height)
{
	Canvas canvas(width, height);
	const double h = height;
	FillRounded(canvas, 0, 0, width, h, 0.01, 0xFFB82828, 0xFF5E0404);
	// A gloss over the upper half and a light edge at the top, a dark one at the bottom.
	FillRounded(canvas, 0, 1, width, h * 0.5, 0.01, 0x38FFFFFF, 0x08FFFFFF);
	canvas.FillRect(0, 0, width, 1, 0xFFE07070);
	canvas.FillRect(0, height - 1, width, height, kCatalogueHeaderEdge);
	return CataloguePng(canvas);
}

std::string CatalogueBackdropPicture(int width, int height)
{
	// A dark blue stage: a soft light behind the covers, a floor where their reflections lie.
	Canvas canvas(width, height);
	const double w = width, h = height;
	const double lx = w / 2, ly = h * 0.62, lr = w * 0.75, floorY = h * 0.7;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
		{
			Argb colour = Mix(0xFF24324A, 0xFF0A0E18, y / h);
			const double d = std::sqrt((x - lx) * (x - lx) + (y - ly) * (y - ly) * 2.2) / lr;
			colour = Mix(colour, 0xFF5A7298, std::max(0.0, 1.0 - d) * 0.75);
			if (y >= floorY)
				colour = Mix(colour, 0xFF06080E, std::min(1.0, (y - floorY) / (h - floorY)) * 0.85);
			canvas.FillRect(x, y, x + 1, y + 1, colour);
		}
	canvas.FillRect(0, static_cast<int>(floorY), width, static_cast<int>(floorY) + 1, 0x408090C0);
	// A few faint stars above.
	unsigned seed = 12345;
	for (int k = 0; k < 40; ++k)
	{
		seed = seed * 1103515245u + 12345u;
		const double x = (seed >> 8) % width;
		seed = seed * 1103515245u + 12345u;
		const double y = (seed >> 8) % static_cast<unsigned>(h * 0.45);
		canvas.FillDisc(x + 0.5, y + 0.5, 0.5 + (k % 3) * 0.3, 0x90FFFFFF);
	}
	return CataloguePng(canvas);
}

std::string CatalogueTabIconPicture(int side, TabGlyph glyph)
{
	Canvas canvas(side, side);
	const double s = side;
	const Argb light = 0xFFE8E8E8;
	switch (glyph)
	{
	case TabGlyph::Cup: // with two handles on a stand
		canvas.FillRing(s * 0.24, s * 0.36, s * 0.08, s * 0.14, light);
		canvas.FillRing(s * 0.76, s * 0.36, s * 0.08, s * 0.14, light);
		// The bowl: straight sides from the rim, round below.
		FillShape(canvas, 0, s * 0.14, s, s, light, light, [&](double x, double y) {
			const double dx = x - s * 0.5, dy = std::max(0.0, y - s * 0.36);
			return dx * dx + dy * dy <= s * s * 0.0576;
		});
		canvas.FillRect(static_cast<int>(s * 0.45), static_cast<int>(s * 0.58), static_cast<int>(s * 0.55),
			static_cast<int>(s * 0.76), light);
		FillRounded(canvas, s * 0.3, s * 0.74, s * 0.7, s * 0.88, s * 0.03, light, light);
		Star(canvas, s * 0.5, s * 0.33, s * 0.1, 0xFF202020);
		break;
	case TabGlyph::Sparkles:
		Sparkle(canvas, s * 0.42, s * 0.55, s * 0.38, light);
		Sparkle(canvas, s * 0.8, s * 0.2, s * 0.17, light);
		Sparkle(canvas, s * 0.78, s * 0.8, s * 0.11, light);
		break;
	case TabGlyph::List: // bullets and lines
		for (int k = 0; k < 4; ++k)
		{
			const double y = s * (0.2 + 0.2 * k);
			canvas.FillDisc(s * 0.16, y, s * 0.07, light);
			FillRounded(canvas, s * 0.3, y - s * 0.05, s * 0.9, y + s * 0.05, s * 0.04, light, light);
		}
		break;
	case TabGlyph::SpeechBubble: // with a pencil's line of words
		FillRounded(canvas, s * 0.06, s * 0.12, s * 0.94, s * 0.7, s * 0.16, light, light);
		canvas.FillTriangle(s * 0.22, s * 0.66, s * 0.44, s * 0.66, s * 0.18, s * 0.92, light);
		for (int k = 0; k < 3; ++k)
			canvas.FillDisc(s * (0.3 + 0.2 * k), s * 0.41, s * 0.065, 0xFF1A1A1A);
		break;
	case TabGlyph::Heart:
		canvas.FillDisc(s * 0.32, s * 0.36, s * 0.2, light);
		canvas.FillDisc(s * 0.68, s * 0.36, s * 0.2, light);
		canvas.FillTriangle(s * 0.13, s * 0.42, s * 0.87, s * 0.42, s * 0.5, s * 0.9, light);
		canvas.FillRect(static_cast<int>(s * 0.3), static_cast<int>(s * 0.36), static_cast<int>(s * 0.7),
			static_cast<int>(s * 0.46), light);
		break;
	}
	return CataloguePng(canvas);
}

std::string CatalogueCheckPicture(int side, bool ticked)
{
	Canvas canvas(side, side);
	const double s = side;
	FillRounded(canvas, 0, 0, s, s, s * 0.22, 0xFF8A7E6A, 0xFF6E6252);
	FillRounded(canvas, 1.5, 1.5, s - 1.5, s - 1.5, s * 0.16, 0xFFE8E2D6, 0xFFFFFFFF);
	if (ticked)
	{
		Stroke(canvas, s * 0.24, s * 0.52, s * 0.43, s * 0.72, s * 0.16, Red);
		Stroke(canvas, s * 0.43, s * 0.72, s * 0.8, s * 0.24, s * 0.16, Red);
	}
	return CataloguePng(canvas);
}

std::string CatalogueLinePicture(int width, int height)
{
	Canvas canvas(width, height);
	for (int x = 0; x < width; ++x)
	{
		// Full in the middle, fading over the outer eighth at each end.
		const double edge = std::min(x + 0.5, width - x - 0.5) / (width / 8.0);
		const double a = std::min(1.0, edge);
		for (int y = 0; y < height; ++y)
		{
			const Argb colour = y < height / 2 ? 0xFF7A6E5E : 0xFFFFFFFF;
			canvas.Blend(x, y, colour, a * (y < height / 2 ? 0.9 : 0.7));
		}
	}
	return CataloguePng(canvas);
}

std::string CatalogueRankStarPicture(int width, int height)
{
	Canvas canvas(width, height);
	const double cx = width / 2.0, cy = height / 2.0 + height * 0.05, r = std::min(width, height) / 2.0 - 1;
	Star(canvas, cx + 1.5, cy + 2, r, 0x50000000);
	Star(canvas, cx, cy, r, 0xFFA06800);
	Star(canvas, cx, cy, r - 3, Gold);
	Star(canvas, cx, cy + 1, r - 9, 0xFF8A0000);
	Star(canvas, cx, cy, r - 11, 0xFFC01818);
	return CataloguePng(canvas);
}

std::string CatalogueBoxPicture(int width, int height)
{
	Canvas canvas(width, height);
	const double w = width, h = height;
	FillRounded(canvas, 1, 2, w, h, 12, 0x30000000, 0x30000000);
	FillRounded(canvas, 0, 0, w - 1, h - 2, 12, 0xFFB8AC98, 0xFF9A8C78);
	FillRounded(canvas, 1.5, 1.5, w - 2.5, h - 3.5, 10.5, 0xF8FFFFFF, 0xF8F4EFE6);
	// The lines under the name and the address, and the review text's well.
	for (double y : {36.0, 70.0})
		canvas.FillRect(10, static_cast<int>(y), width - 11, static_cast<int>(y) + 1, 0xFFDCD2C2);
	// The well starts just below the review caption's lowest rows (the box stands 171 points
	// down the form, the caption's line ends about 303 points down).
	FillRounded(canvas, 10, kCatalogueReviewWellTop, w - 11, h - 10, 6, 0xFFE6DED0, 0xFFE0D8C8);
	FillRounded(canvas, 11, kCatalogueReviewWellTop + 1, w - 12, h - 11, 5, 0xFFF4F0E8, 0xFFFFFFFF);
	return CataloguePng(canvas);
}

std::string CatalogueIconHolderPicture(int side)
{
	Canvas canvas(side, side);
	const double s = side;
	FillRounded(canvas, 1, 2, s, s, 11, 0x40000000, 0x40000000);
	FillRounded(canvas, 0, 0, s - 1, s - 1, 11, 0xFFC8BEAE, 0xFF948672);
	FillRounded(canvas, 2, 2, s - 3, s - 3, 9, 0xFFFFFFFF, 0xFFECE6DA);
	return CataloguePng(canvas);
}

std::string CatalogueNewPicture(int width, int height)
{
	Canvas canvas(width, height);
	const double w = width, h = height;
	// A ribbon with notched ends, a shade darker at its edge, a white star in the middle.
	const double notch = h * 0.32;
	auto ribbon = [&](double inset) {
		return [&, inset](double x, double y) {
			const double depth = (1.0 - std::fabs(y - h / 2) / (h / 2)) * notch;
			return x >= depth + inset && x <= w - depth - inset;
		};
	};
	FillShape(canvas, 0, 1, w, h - 1, 0xFF6A0000, 0xFF6A0000, ribbon(0));
	FillShape(canvas, 0, 2, w, h - 2, 0xFFE03030, 0xFFA00808, ribbon(1.2));
	Star(canvas, w / 2, h / 2 + 1, h * 0.36, 0xFFFFFFFF);
	Sparkle(canvas, w / 2 - h * 0.62, h * 0.35, h * 0.16, 0xFFFFE080);
	Sparkle(canvas, w / 2 + h * 0.62, h * 0.65, h * 0.16, 0xFFFFE080);
	return CataloguePng(canvas);
}

std::string CatalogueBannerPicture(int width, int height, const std::string& words)
{
	Canvas canvas(width, height);
	FillRounded(canvas, 0, 0, width, height, height * 0.25, 0xFFB82828, 0xFF5E0404);
	FillRounded(canvas, 2, 2, width - 2, height * 0.5, height * 0.2, 0x30FFFFFF, 0x08FFFFFF);
	const std::u32string text = DecodeUtf8Text(words);
	const int scale = FittingScale(text, width - 8, std::max(1, height / 12));
	CentredText(canvas, width / 2.0, CapitalsTop(height / 2.0, scale), scale, text, 0xFFF0F0F0);
	return CataloguePng(canvas);
}

std::string CatalogueGameArt(int width, int height, unsigned colour, const std::string& name, Emblem emblem,
	GamePicture picture, int shot)
{
	Canvas canvas(width, height);
	const double w = width, h = height;
	const Argb base = colour | 0xFF000000u;
	const std::u32string title = DecodeUtf8Text(name);
	const std::u32string initial = title.substr(0, 1);
	if (picture == GamePicture::Icon)
	{
		// The icon: the initial on a tile of the game's colour, with a hill and a sun behind it.
		FillRounded(canvas, 0, 0, w, h, w * 0.18, Shade(base, 1.45), Shade(base, 0.7));
		canvas.FillDisc(w * 0.74, h * 0.28, w * 0.13, 0xFFFFE890);
		canvas.FillDisc(w * 0.3, h * 1.25, w * 0.62, Shade(base, 0.5));
		canvas.FillDisc(w * 0.3, h * 1.25, w * 0.62 - 2, Shade(base, 0.6));
		const int scale = std::max(1, static_cast<int>(h * 0.55 / 7));
		CentredText(canvas, w / 2, CapitalsTop(h / 2, scale), scale, initial, 0xFFFFFFFF);
		return CataloguePng(canvas);
	}
	// A sky of the game's colour, lighter high up, a sun, far hills and the ground.
	const unsigned seed0 = colour * 2654435761u + static_cast<unsigned>(shot) * 40503u;
	unsigned seed = seed0;
	auto next = [&seed](int n) {
		seed = seed * 1103515245u + 12345u;
		return static_cast<int>((seed >> 8) % static_cast<unsigned>(std::max(1, n)));
	};
	const double ground = h * (picture == GamePicture::Cover ? 0.62 : 0.78);
	FillRounded(canvas, 0, 0, w, ground + 1, 0.01, Shade(base, 1.7), Shade(base, 1.15));
	canvas.FillDisc(w * (0.2 + 0.6 * next(100) / 100.0), h * 0.15, std::min(w, h) * 0.08, 0xFFFFF0A0);
	for (int k = 0; k < 5; ++k)
	{
		const double x = w * (k / 4.0) + next(20) - 10, r = w * 0.22 + next(static_cast<int>(w * 0.1));
		canvas.FillDisc(x, ground + r * 0.45, r, Shade(base, 0.85));
	}
	FillRounded(canvas, 0, ground, w, h, 0.01, Shade(base, 0.55), Shade(base, 0.35));
	canvas.FillRect(0, static_cast<int>(ground), width, static_cast<int>(ground) + 2, Shade(base, 1.3));
	if (picture == GamePicture::Screenshot)
	{
		// The game's emblems in the distance.
		for (int k = 0; k < 2; ++k)
			DrawEmblem(canvas, emblem, w * (0.3 + 0.45 * k) + next(10), ground, h * (0.16 + 0.05 * k), base);
		// A level: floating platforms with coins and a small hero on the ground.
		for (int k = 0; k < 3; ++k)
		{
			const double px = w * (0.1 + 0.3 * k) + next(12), py = ground - h * (0.16 + 0.12 * next(3));
			const double pw = w * 0.22;
			FillRounded(canvas, px, py, px + pw, py + 6, 2, Shade(base, 0.5), Shade(base, 0.3));
			canvas.FillRect(static_cast<int>(px), static_cast<int>(py), static_cast<int>(px + pw),
				static_cast<int>(py + 2), 0xFF70C040);
			for (int c = 0; c < 3; ++c)
				canvas.FillDisc(px + pw * (0.2 + 0.3 * c), py - 7, 2.5, Gold);
		}
		const double hx = w * (0.15 + 0.1 * shot), hy = ground;
		FillRounded(canvas, hx - 5, hy - 16, hx + 5, hy - 4, 3, 0xFFF0F0F0, 0xFFD0D0D0);
		canvas.FillDisc(hx, hy - 20, 5, 0xFFF8D8B0);
		canvas.FillDisc(hx + 2, hy - 21, 1.2, 0xFF202020);
		canvas.FillRect(static_cast<int>(hx - 4), static_cast<int>(hy - 4), static_cast<int>(hx - 1),
			static_cast<int>(hy), 0xFF303030);
		canvas.FillRect(static_cast<int>(hx + 1), static_cast<int>(hy - 4), static_cast<int>(hx + 4),
			static_cast<int>(hy), 0xFF303030);
		// A score in the corner, as the game shows it.
		canvas.DrawText(4, 4, 1, DecodeUtf8Text(std::string("00") + static_cast<char>('1' + shot) + "50"), 0xFFFFFFFF);
		return CataloguePng(canvas);
	}
	// The cover: a large initial on the scene and the name on a band below it.
	DrawEmblem(canvas, emblem, w * 0.72, ground + 1, h * 0.3, base);
	const int big = std::max(1, static_cast<int>(h * 0.3 / 7));
	CentredText(canvas, w * 0.42, CapitalsTop(h * 0.38, big), big, initial, 0xFFFFFFFF);
	const double band = h * 0.74;
	FillRounded(canvas, 0, band, w, band + h * 0.14, 0.01, 0xB0200000, 0xC0100000);
	const int scale = FittingScale(title, width - 10, 2);
	CentredText(canvas, w / 2, CapitalsTop(band + h * 0.07, scale), scale, title, 0xFFFFFFFF);
	// The frame round the cover.
	canvas.FillRect(0, 0, width, 2, Shade(base, 0.4));
	canvas.FillRect(0, height - 2, width, height, Shade(base, 0.4));
	canvas.FillRect(0, 0, 2, height, Shade(base, 0.4));
	canvas.FillRect(width - 2, 0, width, height, Shade(base, 0.4));
	return CataloguePng(canvas);
}

} // namespace bundle
