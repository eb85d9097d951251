#include "CatalogueWidgets.h"

#include "CatalogueText.h"
#include "CatalogueTexture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

namespace igp
{

namespace
{

int PowerOfTwo(int v)
{
	int side = 1;
	while (side < v)
		side <<= 1;
	return side;
}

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
	glDisableClientState(GL_COLOR_ARRAY);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace

GLPicture::~GLPicture()
{
	if (m_name)
		glDeleteTextures(1, &m_name);
}

bool GLPicture::Upload(const std::vector<unsigned char>& rgba, int width, int height)
{
	if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
		return false;
	m_width = width;
	m_height = height;
	m_side = PowerOfTwo(width);
	m_sideH = PowerOfTwo(height);
	std::vector<unsigned char> padded(static_cast<std::size_t>(m_side) * m_sideH * 4, 0);
	for (int y = 0; y < height; ++y)
		std::copy(rgba.begin() + static_cast<std::size_t>(y) * width * 4,
			rgba.begin() + static_cast<std::size_t>(y + 1) * width * 4, padded.begin() + static_cast<std::size_t>(y) * m_side * 4);
	if (!m_name)
		glGenTextures(1, &m_name);
	glBindTexture(GL_TEXTURE_2D, m_name);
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
	const float u = static_cast<float>(m_width) / m_side;
	const float v = static_cast<float>(m_height) / m_sideH;
	const GLfloat uv[8] = {0, 0, u, 0, 0, v, u, v};
	glEnable(GL_TEXTURE_2D);
	glBindTexture(GL_TEXTURE_2D, m_name);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glColor4f(tint.r, tint.g, tint.b, tint.a * alpha);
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
	Quad(at, nullptr);
	glColor4f(1, 1, 1, 1);
	glEnable(GL_TEXTURE_2D);
}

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

void ImageView::SetImage(const std::string& png)
{
	if (png == m_png)
		return;
	m_png = png;
	m_picture.reset();
	m_tried = false;
}

void ImageView::Draw(bool draw) const
{
	Widget::Draw(draw);
	if (!draw || !Shown() || m_png.empty())
		return;
	if (!m_tried)
	{
		m_tried = true;
		int w = 0, h = 0;
		std::vector<uint8_t> rgba;
		if (DecodeImage(m_png, w, h, rgba))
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

int Label::DrawnSize() const
{
	if (!shrinkToFit || m_text.empty())
		return size;
	return TextRenderer::Get().FitSize(m_text, size, 6, static_cast<int>(frame.w), bold);
}

void Label::Draw(bool draw) const
{
	Widget::Draw(draw);
	if (!draw || !Shown() || m_text.empty())
		return;
	int pixelSize = DrawnSize();
	if (!m_picture || m_rendered != m_text || m_renderedSize != pixelSize || m_renderedColour.r != colour.r ||
		m_renderedColour.g != colour.g || m_renderedColour.b != colour.b)
	{
		m_picture.reset();
		TextBitmap bitmap;
		if (!TextRenderer::Get().Render(m_text, pixelSize, bold, bitmap))
			return;
		std::vector<unsigned char> rgba(bitmap.coverage.size() * 4);
		for (std::size_t i = 0; i < bitmap.coverage.size(); ++i)
		{
			rgba[i * 4 + 0] = 255;
			rgba[i * 4 + 1] = 255;
			rgba[i * 4 + 2] = 255;
			rgba[i * 4 + 3] = bitmap.coverage[i];
		}
		m_picture.reset(new GLPicture);
		if (!m_picture->Upload(rgba, bitmap.width, bitmap.height))
		{
			m_picture.reset();
			return;
		}
		m_rendered = m_text;
		m_renderedSize = pixelSize;
		m_renderedColour = colour;
		m_textWidth = bitmap.width;
		m_textHeight = bitmap.height;
	}
	Rect at;
	at.w = static_cast<float>(m_textWidth);
	at.h = static_cast<float>(m_textHeight);
	at.x = centred ? frame.x + (frame.w - at.w) / 2 : frame.x;
	at.y = frame.y + (frame.h - at.h) / 2;
	m_picture->Draw(at, alpha, colour);
}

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
	if (text.frame.w <= 0)
		text.frame = frame;
	text.alpha = alpha;
	text.Draw(draw);
}

bool Button::Touch(int phase, float x, float y, int /*tapCount*/)
{
	if (!Shown() || !enabled)
	{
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
		if (!frame.Contains(x, y))
			highlighted = false;
		return true;
	case 3:
	{
		if (!m_tracking)
			return false;
		m_tracking = false;
		bool fire = highlighted && frame.Contains(x, y);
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
	int lead = static_cast<int>(std::fmod(now, 1.0) * 12);
	for (int i = 0; i < 12; ++i)
	{
		float a = static_cast<float>(i) * 3.14159265f / 6;
		Rect dot{cx + std::cos(a) * r * 0.7f - 2, cy + std::sin(a) * r * 0.7f - 2, 4, 4};
		float shade = 0.25f + 0.75f * static_cast<float>((i - lead + 12) % 12) / 11.0f;
		FillRect(dot, White, alpha * shade);
	}
}

TabBar::TabBar()
{
	frame = {0, 431, 320, 49};
	background = Colour{0.1f, 0.1f, 0.1f, 1};
}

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
		item->badge.frame = {frame.x + w * i + w - 24, frame.y, 22, 18};
		item->badge.size = 12;
		item->badge.bold = true;
		item->badge.background = Colour{0.8f, 0, 0, 1};
		item->badge.hidden = true;
		items.push_back(std::move(item));
	}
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
