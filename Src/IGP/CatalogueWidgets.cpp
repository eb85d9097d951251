/*
 * Draws the catalogue's flat widgets with GLES 1.1 in a view of 320 by 480 points, and turns
 * touches on them into presses, scrolling and tab choices. Pictures and text both end as RGBA
 * pixels in a GLPicture, which draws them as a tinted quad; plain areas go through FillRect.
 * ImageView and Label build their texture inside Draw and keep it for later frames, so a GL
 * context must be current there and when they drop it. BeginViewDrawing has to set the projection
 * before any widget draws. The touch methods remember a press from one call to the next and expect
 * a touch's phases in order.
 */
#include "CatalogueWidgets.h"

#include "CatalogueText.h"
#include "CatalogueTexture.h"

#include "DrawRecord.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace igp
{

namespace
{

// How far an italic line leans: a fifth of a point to the right for every point up.
const float ItalicSlope = 0.2f;

// An exact power stays as it is: 256 gives 256, 257 gives 512. Zero or less gives 1.
int PowerOfTwo(int v)
{
	int side = 1;
	while (side < v)
		side <<= 1;
	return side;
}

// Clamps to 0..1 before scaling, so a colour out of range cannot spill into the neighbouring bits
// of the packed value: 0.5 gives 128, 1.7 gives 255.
unsigned Byte(float v)
{
	return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
}

// The draw record's item of a quad: its picture (none for a filled rectangle), the texels of its
// top left and bottom right corners, its rectangle in the view's points.
void Record(const Rect& at, const std::string& picture, float u, float v, const Colour& colour, float alpha)
{
	if (!irr::video::isDrawRecording())
		return;
	irr::video::SDrawnItem item;
	item.Corners = 4;
	item.Texture = picture;
	// Corners run top left, top right, bottom left, bottom right, the same order as the strip in
	// Quad.
	const float screen[8] = {at.x, at.y, at.x + at.w, at.y, at.x, at.y + at.h, at.x + at.w, at.y + at.h};
	const float source[8] = {0, 0, u, 0, 0, v, u, v};
	// Alpha sits in the top byte: opaque white drawn at alpha 0.5 packs to 0x80FFFFFF.
	const unsigned argb = Byte(colour.a * alpha) << 24 | Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b);
	for (int i = 0; i < 8; ++i)
	{
		item.Screen[i] = screen[i];
		item.Source[i] = source[i];
	}
	for (unsigned& c : item.Colours)
		c = argb;
	// Read from the current state, so callers set glBlendFunc before they call Record.
	item.Blend = irr::video::currentGLBlend();
	irr::video::recordDrawnItem(item);
}

// Draws the rectangle as a strip of two triangles in the current colour; a null uv draws it
// without texture coordinates. The arrays may live on the stack because glDrawArrays reads them
// before it returns.
void Quad(const Rect& at, const GLfloat* uv)
{
	const GLfloat vertices[8] = {at.x, at.y, at.x + at.w, at.y, at.x, at.y + at.h, at.x + at.w, at.y + at.h};
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, vertices);
	if (uv)
	{
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glTexCoordPointer(2, GL_FLOAT, 0, uv);
	}
	else
		glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	// A colour array left enabled by other drawing would override the glColor4f of the caller.
	glDisableClientState(GL_COLOR_ARRAY);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace

GLPicture::~GLPicture()
{
	if (m_name)
		glDeleteTextures(1, &m_name);
}

// Pads the picture with transparent pixels to power-of-two sides and uploads it: 100x30 goes into
// 128x32. False, with the earlier picture untouched, when a side is not positive or the buffer is
// too short for the size.
bool GLPicture::Upload(const std::vector<unsigned char>& rgba, int width, int height)
{
	if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
		return false;
	m_width = width;
	m_height = height;
	m_side = PowerOfTwo(width);
	m_sideH = PowerOfTwo(height);
	std::vector<unsigned char> padded(static_cast<std::size_t>(m_side) * m_sideH * 4, 0);
	// Copied row by row because the padded rows are longer than the picture's.
	for (int y = 0; y < height; ++y)
		std::copy(rgba.begin() + static_cast<std::size_t>(y) * width * 4,
			rgba.begin() + static_cast<std::size_t>(y + 1) * width * 4, padded.begin() + static_cast<std::size_t>(y) * m_side * 4);
	// An FNV-1a hash of the unpadded pixels: the same picture gets the same label in every run,
	// whatever its GL name.
	std::uint32_t sum = 2166136261u;
	for (unsigned char c : rgba)
		sum = (sum ^ c) * 16777619u;
	char label[48];
	std::snprintf(label, sizeof label, "picture-%dx%d-%08x", width, height, static_cast<unsigned>(sum));
	m_label = label;
	// A second upload reuses the name and replaces the old image, so no texture is left behind.
	if (!m_name)
		glGenTextures(1, &m_name);
	glBindTexture(GL_TEXTURE_2D, m_name);
	// The default minifying filter wants mipmaps; with level 0 alone the texture would be
	// incomplete and would not be sampled.
	glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_side, m_sideH, 0, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
	return m_name != 0;
}

void GLPicture::Draw(const Rect& at, float alpha, const Colour& tint) const
{
	if (!m_name)
		return;
	// The part of the padded texture that holds the picture: 100 pixels in a side of 128 end at u
	// = 0.78125.
	const float u = static_cast<float>(m_width) / m_side;
	const float v = static_cast<float>(m_height) / m_sideH;
	const GLfloat uv[8] = {0, 0, u, 0, 0, v, u, v};
	glEnable(GL_TEXTURE_2D);
	glBindTexture(GL_TEXTURE_2D, m_name);
	glEnable(GL_BLEND);
	// The blend multiplies colour by alpha, so the pixels given to Upload must not be
	// premultiplied.
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	// Texel times current colour: this is how a white text bitmap takes on the label's colour.
	glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glColor4f(tint.r, tint.g, tint.b, tint.a * alpha);
	Record(at, m_label, static_cast<float>(m_width), static_cast<float>(m_height), tint, alpha);
	Quad(at, uv);
	glColor4f(1, 1, 1, 1);
}

void FillRect(const Rect& at, const Colour& colour, float alpha)
{
	if (colour.a * alpha <= 0.0f)
		return;
	glDisable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glColor4f(colour.r, colour.g, colour.b, colour.a * alpha);
	Record(at, std::string(), 0, 0, colour, alpha);
	Quad(at, nullptr);
	glColor4f(1, 1, 1, 1);
	// Texturing is left on, whatever it was before the call.
	glEnable(GL_TEXTURE_2D);
}

// Sets one point to one pixel with the origin at the top left and y growing downwards, as the
// frames and touches have it. Without a depth test, what is drawn later covers what came before.
// Culling is off because Quad's corners run clockwise on screen, which GL by default takes for a
// back face.
void BeginViewDrawing()
{
	glViewport(0, 0, 320, 480);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrthof(0, 320, 480, 0, -1, 1);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
}

void Widget::Draw(bool draw) const
{
	if (draw && Shown())
		FillRect(frame, background, alpha);
}

// The same bytes again change nothing, so a caller may set the image every frame without a new
// decode and upload.
void ImageView::SetImage(const std::string& png)
{
	if (png == m_png)
		return;
	m_png = png;
	m_pixels.clear();
	m_picture.reset();
	m_tried = false;
}

// Takes ready pixels in place of an encoded image. Nothing is compared here: each call drops the
// texture and the next Draw uploads again.
void ImageView::SetPixels(const std::vector<unsigned char>& rgba, int width, int height)
{
	m_png.clear();
	m_pixels = rgba;
	m_pixelWidth = width;
	m_pixelHeight = height;
	m_picture.reset();
	m_tried = false;
}

// Builds the mirrored strip under an image as the view shows it, fading from full alpha in the
// first row to 0 in the last. Empty when the image does not decode or a size is not positive.
std::vector<unsigned char> ReflectedImage(const std::string& image, int viewWidth, int viewHeight, int rows)
{
	int w = 0, h = 0;
	std::vector<uint8_t> rgba;
	if (viewWidth <= 0 || viewHeight <= 0 || rows <= 0 || !DecodeImage(image, w, h, rgba) || w <= 0 || h <= 0)
		return {};
	// Keeps viewHeight - 1 - k from going below 0, which would read before the image.
	rows = std::min(rows, viewHeight);
	std::vector<unsigned char> out(static_cast<std::size_t>(viewWidth) * rows * 4);
	for (int k = 0; k < rows; ++k)
	{
		// Row k of the reflection is the view's row viewHeight - 1 - k, scaled from the image.
		int sy = static_cast<int>((viewHeight - 1 - k + 0.5) * h / viewHeight);
		// A single row stays opaque; the division would otherwise be by 0. With 30 rows, row 0 has
		// 1 and row 29 has 0.
		float fade = rows > 1 ? static_cast<float>(rows - 1 - k) / (rows - 1) : 1.0f;
		for (int x = 0; x < viewWidth; ++x)
		{
			// Samples at the pixel's centre. The last column gives (viewWidth - 0.5) * w /
			// viewWidth, which stays below w.
			int sx = static_cast<int>((x + 0.5) * w / viewWidth);
			const uint8_t* src = &rgba[(static_cast<std::size_t>(sy) * w + sx) * 4];
			unsigned char* dst = &out[(static_cast<std::size_t>(k) * viewWidth + x) * 4];
			dst[0] = src[0];
			dst[1] = src[1];
			dst[2] = src[2];
			dst[3] = static_cast<unsigned char>(std::lround(src[3] * fade));
		}
	}
	return out;
}

void ImageView::Draw(bool draw) const
{
	Widget::Draw(draw);
	if (!draw || !Shown() || (m_png.empty() && m_pixels.empty()))
		return;
	if (!m_tried)
	{
		// Set before the attempt, so an image that fails to decode or upload is not tried again
		// each frame, until SetImage or SetPixels clears the mark.
		m_tried = true;
		int w = m_pixelWidth, h = m_pixelHeight;
		std::vector<uint8_t> rgba = m_pixels;
		// Given pixels skip the decoder and keep their own size; otherwise DecodeImage fills in w,
		// h and rgba.
		if (!m_pixels.empty() || DecodeImage(m_png, w, h, rgba))
		{
			m_picture.reset(new GLPicture);
			if (!m_picture->Upload(rgba, w, h))
				m_picture.reset();
		}
	}
	if (m_picture)
		m_picture->Draw(frame, alpha, White);
}

void Label::SetText(const std::string& text)
{
	m_text = text;
}

// Picks the text size that Lines and Draw work with. Without shrinkToFit it is the set size. A
// one-line label, or one without a readable size, shrinks towards a single line; others use a
// single line only while it fits at a readable size, and wrap after that.
int Label::DrawnSize() const
{
	if (!shrinkToFit || m_text.empty())
		return size;
	TextRenderer& renderer = TextRenderer::Get();
	const int width = static_cast<int>(frame.w - 2 * inset);
	if (lines == 1 || readableSize <= 0)
		return renderer.FitSize(m_text, size, readableSize > 0 ? readableSize : 6, width, bold);
	const int oneLine = renderer.FitSize(m_text, size, readableSize, width, bold);
	if (renderer.Measure(m_text, oneLine, bold) <= width)
		return oneLine;
	// Too long for one readable line: the largest size at which the wrapped lines fit the frame.
	for (int s = size; s > 6; --s)
	{
		const std::vector<std::string> rows = renderer.Wrap(m_text, s, bold, width);
		// Zero or fewer lines means no limit on their number; the height of the frame still
		// counts.
		bool fits = (lines <= 0 || static_cast<int>(rows.size()) <= lines) &&
			static_cast<float>(renderer.LineHeight(s, bold) * static_cast<int>(rows.size())) <= frame.h;
		// Wrapping can leave a row wider than the frame, so each row is measured before the size
		// is accepted.
		for (std::size_t r = 0; fits && r < rows.size(); ++r)
			fits = renderer.Measure(rows[r], s, bold) <= width;
		if (fits)
			return s;
	}
	// The floor, returned without checking that the text fits.
	return 6;
}

namespace
{

// The bytes of the whole character that ends at `end` (its lead byte and continuation bytes).
std::size_t LastCharacter(const std::string& text, std::size_t end)
{
	// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for "a\xC3\xA9" and
	// end 3 it gives 2. The end must be above 0.
	std::size_t at = end - 1;
	while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
		--at;
	return end - at;
}

// The same count from the front. It is at least 1, so a loop that erases this many bytes from a
// text always moves on.
std::size_t FirstCharacter(const std::string& text)
{
	std::size_t n = 1;
	while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
		++n;
	return n;
}

} // namespace

// Splits the text into the lines to draw. A one-line label is cut with an ellipsis at its end, or
// at its start with keepEnd; a wrapped one drops surplus rows without an ellipsis.
std::vector<std::string> Label::Lines() const
{
	if (lines == 1)
	{
		if (!truncateTail && !keepEnd)
			return {m_text};
		TextRenderer& renderer = TextRenderer::Get();
		const int width = static_cast<int>(frame.w - 2 * inset);
		const int drawn = DrawnSize();
		if (renderer.Measure(m_text, drawn, bold) <= width)
			return {m_text};
		static const std::string ellipsis = "\xE2\x80\xA6";
		std::string cut = m_text;
		if (keepEnd)
		{
			// Whole characters off the front, then the blanks after them, until the rest fits.
			while (!cut.empty())
			{
				cut.erase(0, FirstCharacter(cut));
				// Blanks go too, so "Hello world" shortens to the ellipsis and "world" with no gap
				// between. If nothing fits, the ellipsis stands alone.
				while (!cut.empty() && cut.front() == ' ')
					cut.erase(0, 1);
				if (renderer.Measure(ellipsis + cut, drawn, bold) <= width)
					break;
			}
			return {ellipsis + cut};
		}
		while (!cut.empty())
		{
			// Back one whole character (from its lead byte on), then the blanks before it.
			cut.resize(cut.size() - LastCharacter(cut, cut.size()));
			while (!cut.empty() && cut.back() == ' ')
				cut.pop_back();
			if (renderer.Measure(cut + ellipsis, drawn, bold) <= width)
				break;
		}
		return {cut + ellipsis};
	}
	std::vector<std::string> rows =
		TextRenderer::Get().Wrap(m_text, DrawnSize(), bold, static_cast<int>(frame.w - 2 * inset));
	if (lines > 1 && static_cast<int>(rows.size()) > lines)
	{
		// Of five rows with lines = 3, keepEnd leaves the last three, otherwise the first three
		// stay.
		if (keepEnd)
			rows.erase(rows.begin(), rows.end() - lines);
		else
			rows.resize(lines);
	}
	return rows;
}

TextExtent MeasureText(const std::string& text, int size, bool bold, float maxWidth, float maxHeight)
{
	TextExtent extent;
	TextRenderer& renderer = TextRenderer::Get();
	std::vector<std::string> rows = renderer.Wrap(text, size, bold, static_cast<int>(maxWidth));
	int lineHeight = renderer.LineHeight(size, bold);
	if (rows.empty() || lineHeight <= 0)
		return extent;
	// Whole lines that fit: 50 points at a line height of 16 give 3. At least one is counted, so
	// the height returned can exceed maxHeight.
	std::size_t fit = std::max<std::size_t>(1, static_cast<std::size_t>(maxHeight / lineHeight));
	if (rows.size() > fit)
		rows.resize(fit);
	for (const std::string& row : rows)
		extent.w = std::max(extent.w, static_cast<float>(renderer.Measure(row, size, bold)));
	extent.w = std::min(extent.w, maxWidth);
	extent.h = static_cast<float>(lineHeight * rows.size());
	return extent;
}

void Label::Draw(bool draw) const
{
	Widget::Draw(draw);
	if (!draw || !Shown() || m_text.empty())
		return;
	int pixelSize = DrawnSize();
	// The bitmap is rebuilt when the text, size, colour or frame width differs from the one
	// rendered. Alpha and position are applied at each draw and need no new bitmap.
	if (!m_picture || m_rendered != m_text || m_renderedSize != pixelSize || m_renderedColour.r != colour.r ||
		m_renderedColour.g != colour.g || m_renderedColour.b != colour.b || m_renderedWidth != frame.w)
	{
		m_picture.reset();
		// Each line rasterised on its own and stacked into one bitmap.
		TextRenderer& renderer = TextRenderer::Get();
		std::vector<TextBitmap> rows;
		int width = 0, height = 0;
		int lineHeight = renderer.LineHeight(pixelSize, bold);
		for (const std::string& line : Lines())
		{
			rows.emplace_back();
			renderer.Render(line, pixelSize, bold, rows.back());
			// Slanted before the width is taken, so that the bitmap has room for the lean.
			if (italic)
				rows.back() = Slanted(rows.back(), ItalicSlope);
			width = std::max(width, rows.back().width);
			height += lineHeight;
		}
		if (width <= 0 || height <= 0)
			return;
		std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 0);
		for (std::size_t r = 0; r < rows.size(); ++r)
		{
			const TextBitmap& row = rows[r];
			int x0 = centred ? (width - row.width) / 2 : 0;
			// A row taller than the line height runs on into the next line's area; the second test
			// stops it at the bitmap's last row.
			for (int y = 0; y < row.height && static_cast<int>(r) * lineHeight + y < height; ++y)
				for (int x = 0; x < row.width; ++x)
				{
					std::size_t at = (static_cast<std::size_t>(r * lineHeight + y) * width + x0 + x) * 4;
					// White with the coverage as alpha; the colour comes from the tint when the
					// picture is drawn.
					rgba[at + 0] = rgba[at + 1] = rgba[at + 2] = 255;
					rgba[at + 3] = row.coverage[static_cast<std::size_t>(y) * row.width + x];
				}
		}
		m_picture.reset(new GLPicture);
		if (!m_picture->Upload(rgba, width, height))
		{
			m_picture.reset();
			return;
		}
		// Noted only after a successful upload. A failed one leaves no picture, so the next Draw
		// starts over.
		m_rendered = m_text;
		m_renderedSize = pixelSize;
		m_renderedColour = colour;
		m_renderedWidth = frame.w;
		m_textWidth = width;
		m_textHeight = height;
	}
	Rect at;
	at.w = static_cast<float>(m_textWidth);
	at.h = static_cast<float>(m_textHeight);
	at.x = centred ? frame.x + (frame.w - at.w) / 2 : frame.x + inset;
	// The top setting counts only for labels that can wrap; a one-line label is centred
	// vertically.
	at.y = top && lines != 1 ? frame.y + insetTop : frame.y + (frame.h - at.h) / 2;
	m_picture->Draw(at, alpha, colour);
}

// Phase 0 starts tracking inside the area, 1 scrolls, 3 ends the touch and any other value drops
// it. Returns the row tapped or -1; taken tells the caller whether the list used the touch.
int ScrollList::Touch(int phase, float x, float y, float prevY, int count, bool& taken, float contentHeight)
{
	taken = false;
	switch (phase)
	{
	case 0:
		m_tracking = area.Contains(x, y);
		m_startY = y;
		taken = m_tracking;
		return -1;
	case 1:
	{
		if (!m_tracking)
			return -1;
		taken = true;
		// A negative contentHeight stands for count rows of equal height.
		float content = contentHeight < 0 ? rowHeight * count : contentHeight;
		// The content follows the finger: moving from y 200 to 180 adds 20 to scroll. The inner
		// max holds scroll at 0 when the content is shorter than the area.
		scroll = std::max(0.0f, std::min(scroll - (y - prevY), std::max(0.0f, content - area.h)));
		return -1;
	}
	case 3:
	{
		if (!m_tracking)
			return -1;
		m_tracking = false;
		taken = true;
		// More than 10 points between start and end makes it a drag, not a tap.
		if (std::abs(y - m_startY) > 10 || !area.Contains(x, y) || rowHeight <= 0)
			return -1;
		// With area.y 64, scroll 100 and rowHeight 44, a touch at y 84 gives 120 / 44, row 2.
		// Space below the last row gives -1.
		int row = static_cast<int>((y - area.y + scroll) / rowHeight);
		return row >= 0 && row < count ? row : -1;
	}
	default:
		m_tracking = false;
		return -1;
	}
}

// Passes frame and alpha on to the image at every draw, so these follow the button. Disabling
// halves the image's alpha only, and the pressed shade lies over the image but under the caption.
void Button::Draw(bool draw) const
{
	if (!draw || !Shown())
		return;
	Widget::Draw(draw);
	ImageView& img = const_cast<ImageView&>(image);
	img.frame = frame;
	img.alpha = alpha * (enabled ? 1.0f : 0.5f);
	img.Draw(draw);
	if (highlighted)
		FillRect(frame, Colour{0, 0, 0, 0.3f}, alpha);
	Label& text = const_cast<Label&>(caption);
	// A caption that was given a width keeps its own frame.
	if (text.frame.w <= 0)
		text.frame = frame;
	text.alpha = alpha;
	text.Draw(draw);
}

bool Button::Touch(int phase, float x, float y, int /*tapCount*/)
{
	if (!Shown() || !enabled)
	{
		// A button hidden or disabled during a press forgets it, so a later release cannot fire.
		m_tracking = false;
		highlighted = false;
		return false;
	}
	switch (phase)
	{
	case 0:
		if (!frame.Contains(x, y))
			return false;
		m_tracking = true;
		highlighted = true;
		return true;
	case 1:
		if (!m_tracking)
			return false;
		// Sliding back in does not set the highlight again, so a press that has left the frame no
		// longer fires.
		if (!frame.Contains(x, y))
			highlighted = false;
		return true;
	case 3:
	{
		if (!m_tracking)
			return false;
		m_tracking = false;
		bool fire = highlighted && frame.Contains(x, y);
		// The press is cleared before the action runs, so the action finds the button at rest.
		highlighted = false;
		if (fire && action)
			action();
		return true;
	}
	case 4:
		if (!m_tracking)
			return false;
		m_tracking = false;
		highlighted = false;
		return true;
	default:
		return m_tracking;
	}
}

void Spinner::Draw(bool draw) const
{
	if (!draw || !animating || !Shown())
		return;
	// Twelve spokes, the bright one turning once a second.
	const float cx = frame.x + frame.w / 2, cy = frame.y + frame.h / 2, r = frame.w / 2;
	// Here now counts seconds: at 3.25 the lead is spoke 3.
	int lead = static_cast<int>(std::fmod(now, 1.0) * 12);
	for (int i = 0; i < 12; ++i)
	{
		float a = static_cast<float>(i) * 3.14159265f / 6;
		Rect dot{cx + std::cos(a) * r * 0.7f - 2, cy + std::sin(a) * r * 0.7f - 2, 4, 4};
		// The spoke just behind the lead is brightest and the lead itself dimmest: with lead 3,
		// spoke 2 gets 1, spoke 1 about 0.93 and spoke 3 0.25.
		float shade = 0.25f + 0.75f * static_cast<float>((i - lead + 12) % 12) / 11.0f;
		FillRect(dot, White, alpha * shade);
	}
}

TabBar::TabBar()
{
	// 431 + 49 = 480, so the bar ends at the view's bottom edge.
	frame = {0, 431, 320, 49};
	background = Colour{0.1f, 0.1f, 0.1f, 1};
}

// Replaces all items with blank ones, so titles and icons must be set again. Five tabs are 64
// points wide each, with the icon 17 points in.
void TabBar::SetItems(int count)
{
	items.clear();
	float w = frame.w / std::max(1, count);
	for (int i = 0; i < count; ++i)
	{
		std::unique_ptr<Item> item(new Item);
		item->icon.frame = {frame.x + w * i + (w - 30) / 2, frame.y + 2, 30, 30};
		item->title.frame = {frame.x + w * i, frame.y + 33, w, 14};
		item->title.size = 10;
		item->title.bold = true;
		item->title.shrinkToFit = true;
		item->title.readableSize = 9;
		item->title.lines = 2;
		item->badge.frame = {frame.x + w * i + w - 24, frame.y, 22, 18};
		item->badge.size = 12;
		item->badge.bold = true;
		item->badge.background = Colour{0.8f, 0, 0, 1};
		item->badge.hidden = true;
		items.push_back(std::move(item));
	}
}

// Lays out the tab for its title. Both branches set both frames, so a short title after a long one
// brings back the large icon.
void TabBar::SetTitle(int i, const std::string& title)
{
	if (i < 0 || i >= static_cast<int>(items.size()))
		return;
	Item& item = *items[i];
	item.title.SetText(title);
	const float w = frame.w / static_cast<float>(items.size());
	const float x = frame.x + w * static_cast<float>(i);
	TextRenderer& renderer = TextRenderer::Get();
	if (renderer.Measure(title, item.title.readableSize, item.title.bold) <= static_cast<int>(w))
	{
		item.icon.frame = {x + (w - 30) / 2, frame.y + 2, 30, 30};
		item.title.frame = {x, frame.y + 33, w, 14};
		return;
	}
	// Two lines under a smaller icon, down to the bar's bottom edge.
	const float rows = static_cast<float>(2 * renderer.LineHeight(item.title.size, item.title.bold));
	// At a line height of 12 the two rows take 24 points, leaving 49 - 24 - 3 = 22 for the icon;
	// it does not go below 16.
	const float icon = std::max(16.0f, frame.h - rows - 3);
	item.icon.frame = {x + (w - icon) / 2, frame.y + 1, icon, icon};
	item.title.frame = {x, frame.y + frame.h - rows, w, rows};
}

void TabBar::Draw(bool draw) const
{
	Widget::Draw(draw);
	if (!draw || !Shown())
		return;
	float w = frame.w / std::max<std::size_t>(1, items.size());
	for (std::size_t i = 0; i < items.size(); ++i)
	{
		const Item& item = *items[i];
		if (static_cast<int>(i) == selected)
			FillRect({frame.x + w * i + 2, frame.y + 2, w - 4, frame.h - 4}, Colour{1, 1, 1, 0.15f}, alpha);
		float a = item.enabled ? 1.0f : 0.4f;
		// Icon and title take their alpha from the bar at each draw, and the title its colour too;
		// a value set on them elsewhere is overwritten. The badge keeps its own.
		const_cast<ImageView&>(item.icon).alpha = alpha * a;
		const_cast<Label&>(item.title).alpha = alpha * a;
		const_cast<Label&>(item.title).colour = static_cast<int>(i) == selected ? White : Colour{0.6f, 0.6f, 0.6f, 1};
		item.icon.Draw(draw);
		item.title.Draw(draw);
		item.badge.Draw(draw);
	}
}

bool TabBar::Touch(int phase, float x, float y, int /*tapCount*/)
{
	if (!Shown())
		return false;
	int n = static_cast<int>(items.size());
	int at = -1;
	// The min keeps a touch on the far right edge in the last tab. With five tabs, x = 150 gives
	// 150 / 64, tab 2.
	if (frame.Contains(x, y) && n > 0)
		at = std::min(n - 1, static_cast<int>((x - frame.x) / (frame.w / n)));
	switch (phase)
	{
	case 0:
		m_down = at;
		return at >= 0;
	case 3:
	{
		int down = m_down;
		m_down = -1;
		if (down < 0)
			return false;
		// A tab is chosen when the touch ends on the tab where it began. Since down is not
		// negative here, the match also proves at a valid index. The tab already selected does not
		// call onSelect again.
		if (at == down && items[at]->enabled && at != selected && onSelect)
			onSelect(at);
		return true;
	}
	case 4:
		m_down = -1;
		return false;
	default:
		return m_down >= 0;
	}
}

} // namespace igp
