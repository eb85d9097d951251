/*
 * Draws shapes and text into a pixel buffer and turns the result into PNG bytes in memory. Every
 * change to a pixel goes through Blend, which clips and composites. FillRect calls it with whole
 * pixels and DrawText builds on FillRect, while discs, rings and triangles hand an inside test to
 * Cover, which works out edge coverage first. Later calls paint over earlier ones, so drawing
 * order matters. EncodePng only reads the finished canvas.
 */
#include "PngWriter.h"

#include "PixelFont.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace bundle
{

namespace
{
constexpr int kSamples = 4; // per axis, so coverage counts 0..16
constexpr int kFullCoverage = kSamples * kSamples;
} // namespace

// Negative sizes become 0. The pixel count reads m_width and m_height, so both must stay declared
// before m_pixels.
Canvas::Canvas(int width, int height)
	: m_width(std::max(width, 0)), m_height(std::max(height, 0)),
	  m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0u)
{
}

Argb Canvas::Pixel(int x, int y) const
{
	if (x < 0 || y < 0 || x >= m_width || y >= m_height)
		return 0;
	return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Canvas::Blend(int x, int y, Argb colour, double coverage)
{
	if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0)
		return;
	// Integer arithmetic only, so the bytes never depend on the floating-point unit.
	const unsigned c = static_cast<unsigned>(std::lround(std::min(coverage, 1.0) * 255.0));
	// Coverage scales the colour's alpha, rounded: alpha 128 at c = 128 gives 16511 / 255 = 64.
	const unsigned sa = ((colour >> 24) * c + 127) / 255;
	if (!sa)
		return;
	Argb& d = m_pixels[static_cast<size_t>(y) * m_width + x];
	const unsigned da = d >> 24;
	const unsigned keep = da * (255 - sa); // destination weight, scaled by 255
	const unsigned outA255 = sa * 255 + keep;
	if (!outA255)
		return;
	Argb out = ((outA255 + 127) / 255) << 24;
	for (int shift = 0; shift <= 16; shift += 8)
	{
		const unsigned s = (colour >> shift) & 0xFF, t = (d >> shift) & 0xFF;
		// Colours are weighted by alpha because the canvas stores straight alpha. White with sa
		// 128 over opaque black: keep = 32385, outA255 = 65025, so v = 128 and alpha stays 255.
		// The largest product, 255 * 255 * 255, fits 32 bits.
		const unsigned v = (s * sa * 255 + t * keep + outA255 / 2) / outA255;
		out |= std::min(v, 255u) << shift;
	}
	d = out;
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Argb colour)
{
	for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y)
		for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x)
			Blend(x, y, colour);
}

template <class Inside>
void Canvas::Cover(double x0, double y0, double x1, double y1, Argb colour, Inside inside)
{
	// Rounding outward keeps partly covered border pixels; clamping to the canvas avoids sampling
	// outside it.
	const int left = std::max(static_cast<int>(std::floor(x0)), 0);
	const int top = std::max(static_cast<int>(std::floor(y0)), 0);
	const int right = std::min(static_cast<int>(std::ceil(x1)), m_width);
	const int bottom = std::min(static_cast<int>(std::ceil(y1)), m_height);
	for (int y = top; y < bottom; ++y)
		for (int x = left; x < right; ++x)
		{
			int hits = 0;
			for (int sy = 0; sy < kSamples; ++sy)
				for (int sx = 0; sx < kSamples; ++sx)
					if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples))
						++hits;
			// 8 hits of 16 give coverage 0.5. Shapes blend separately, so two opaque ones that
			// each half cover a pixel leave alpha 192, not 255.
			if (hits)
				Blend(x, y, colour, static_cast<double>(hits) / kFullCoverage);
		}
}

void Canvas::FillDisc(double cx, double cy, double r, Argb colour)
{
	Cover(cx - r, cy - r, cx + r, cy + r, colour,
		[&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
}

void Canvas::FillRing(double cx, double cy, double r0, double r1, Argb colour)
{
	Cover(cx - r1, cy - r1, cx + r1, cy + r1, colour, [&](double x, double y) {
		const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
		return d <= r1 * r1 && d >= r0 * r0;
	});
}

void Canvas::FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, Argb colour)
{
	auto edge = [](double px, double py, double qx, double qy, double x, double y) {
		return (qx - px) * (y - py) - (qy - py) * (x - px);
	};
	Cover(std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}), colour,
		[&](double x, double y) {
			const double e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y),
						 e2 = edge(cx, cy, ax, ay, x, y);
			// Accepting either sign lets the corners come in clockwise or anticlockwise order;
			// samples exactly on an edge count as inside.
			return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
		});
}

int Canvas::DrawText(int x, int y, int scale, const std::u32string& text, Argb colour)
{
	const int start = x;
	for (char32_t c : text)
	{
		const PixelGlyph* glyph = FindPixelGlyph(c);
		if (!glyph)
			continue;
		for (int gy = 0; gy < kGlyphRows; ++gy)
			for (int gx = 0; gx < glyph->width; ++gx)
				if (GlyphPixel(*glyph, glyph->left + gx, gy))
					FillRect(x + gx * scale, y + (gy - kGlyphCapRow) * scale, x + (gx + 1) * scale,
						y + (gy - kGlyphCapRow + 1) * scale, colour);
		// A glyph 5 wide at scale 3 advances 18 pixels. TextWidth repeats this sum, so change both
		// together.
		x += (glyph->width + 1) * scale;
	}
	return x - start;
}

int Canvas::TextWidth(int scale, const std::u32string& text)
{
	int width = 0;
	for (char32_t c : text)
		if (const PixelGlyph* glyph = FindPixelGlyph(c))
			width += (glyph->width + 1) * scale;
	return width;
}

std::vector<unsigned char> EncodePng(const Canvas& canvas)
{
	if (canvas.Width() <= 0 || canvas.Height() <= 0)
		return {};
	std::vector<unsigned char> rgba;
	rgba.reserve(canvas.Pixels().size() * 4);
	for (Argb p : canvas.Pixels())
	{
		// Shifts give the byte order R, G, B, A on any machine: 0x80FF0000 becomes FF 00 00 80.
		rgba.push_back(static_cast<unsigned char>(p >> 16));
		rgba.push_back(static_cast<unsigned char>(p >> 8));
		rgba.push_back(static_cast<unsigned char>(p));
		rgba.push_back(static_cast<unsigned char>(p >> 24));
	}

	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	image.width = static_cast<png_uint_32>(canvas.Width());
	image.height = static_cast<png_uint_32>(canvas.Height());
	image.format = PNG_FORMAT_RGBA;

	png_alloc_size_t size = 0;
	// With no buffer, libpng only reports the size needed; the second call writes the data.
	if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
		return {};
	std::vector<unsigned char> png(size);
	if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr))
	{
		png_image_free(&image);
		return {};
	}
	png.resize(size);
	return png;
}

} // namespace bundle
