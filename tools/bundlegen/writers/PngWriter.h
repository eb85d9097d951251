#pragma once

// Pictures drawn in code and written as PNG files: a small RGBA canvas with the few shapes the
// bundle's atlases need (rectangles, discs, rings, triangles, pixel-font text), smoothed by
// supersampling, and a PNG encoder over libpng. Everything is deterministic: the same calls
// give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace bundle
{

//! An ARGB colour word (0xAARRGGBB), straight alpha.
using Argb = std::uint32_t;

//! A picture of straight-alpha ARGB pixels, transparent when made. Shapes are blended over what
//! is there; points outside the canvas are ignored.
class Canvas
{
public:
	Canvas(int width, int height);

	int Width() const { return m_width; }
	int Height() const { return m_height; }
	Argb Pixel(int x, int y) const;
	const std::vector<Argb>& Pixels() const { return m_pixels; }

	//! Blends colour over pixel (x, y) with a coverage of 0..1.
	void Blend(int x, int y, Argb colour, double coverage = 1.0);
	//! The rectangle [x0, x1) x [y0, y1).
	void FillRect(int x0, int y0, int x1, int y1, Argb colour);
	//! A disc of radius r around (cx, cy) (pixel centres at half coordinates).
	void FillDisc(double cx, double cy, double r, Argb colour);
	//! The ring between radii r0 < r1.
	void FillRing(double cx, double cy, double r0, double r1, Argb colour);
	//! The triangle of three points.
	void FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, Argb colour);
	//! Text in the pixel font, each font pixel a scale x scale block, the top of the capitals at y
	//! (accents may rise 2 font pixels above it). Characters the font lacks are skipped.
	//! Returns the advance in canvas pixels.
	int DrawText(int x, int y, int scale, const std::u32string& text, Argb colour);
	//! The width DrawText would advance, one font pixel of spacing after every glyph included.
	static int TextWidth(int scale, const std::u32string& text);

private:
	// Fills with the coverage of inside(x, y) over a 4 x 4 grid of samples per pixel, within the
	// bounding box given.
	template <class Inside>
	void Cover(double x0, double y0, double x1, double y1, Argb colour, Inside inside);

	int m_width;
	int m_height;
	std::vector<Argb> m_pixels;
};

//! A whole PNG file of the canvas (8-bit RGBA), or an empty vector when libpng fails.
std::vector<unsigned char> EncodePng(const Canvas& canvas);

} // namespace bundle
