/*
 * Decodes a picture, uploads it as a square GL texture and draws it with an optional reflection.
 * The constructor passes the bytes through DecodeImage, StretchToSquare and ConvertToFormat. Each
 * paint draws the quad and then, with its matrices still set, projects the touch box to the
 * screen; pointInRect tests against those corners, so it answers for the latest paint. Uploading,
 * painting and deleting a texture need a current GL context. The byte total and the hit-test
 * switch are shared by all textures.
 */
#include "CatalogueTexture.h"

#include "CatalogueHelpers.h"
#include "PlatformPictures.h"

#include "DrawRecord.h"

#include <GLES/gl.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace igp
{

namespace
{

std::atomic<int> s_totalUsedMemory{0};
std::atomic<bool> s_hitTests{true};
const int MaxImageSide = 2048;

// The matrices are column-major, as GL returns them, so row r of column c is m[4 * c + r].
void TransformPoint(float out[4], const float m[16], const float in[4])
{
	for (int r = 0; r < 4; ++r)
		out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

} // namespace

bool DecodeImage(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba)
{
	PlatformPicture picture;
	std::string error;
	if (!Platform_DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, error,
			MaxImageSide))
	{
		trace(TraceTexture, "Picture not decoded: %s\n", error.c_str());
		return false;
	}
	width = picture.width;
	height = picture.height;
	rgba = std::move(picture.rgba);
	return true;
}

// Follows a point through both matrices, the divide by w and the viewport: with a viewport 320
// wide at 0, a divided x of 0.5 lands at 1.5 * 320 / 2 = 240. winY counts up from the bottom. When
// w is 0 it returns false and leaves the outputs as they were.
bool gluProject(float x, float y, float z, const float modelView[16], const float projection[16],
	const int viewport[4], float& winX, float& winY, float& winZ)
{
	float in[4] = {x, y, z, 1.0f}, eye[4], clip[4];
	TransformPoint(eye, modelView, in);
	TransformPoint(clip, projection, eye);
	if (clip[3] == 0.0f)
		return false;
	for (int i = 0; i < 3; ++i)
		clip[i] /= clip[3];
	winX = viewport[0] + (1.0f + clip[0]) * viewport[2] / 2.0f;
	winY = viewport[1] + (1.0f + clip[1]) * viewport[3] / 2.0f;
	winZ = (1.0f + clip[2]) / 2.0f;
	return true;
}

// Sides are powers of two, which plain OpenGL ES 1 textures need: 65 by 40 gives 128, and an empty
// picture gives 64.
int Texture::SideFor(float width, float height)
{
	int side = 64;
	while (side < width || side < height)
		side *= 2;
	return side;
}

// Repacks the RGBA pixels in place and returns their new byte count. A short buffer or an unknown
// format gives 0, on which the constructor uploads nothing.
int Texture::ConvertToFormat(std::vector<uint8_t>& pixels, int side, int format, int& internalFormat,
	int& glFormat, int& glType)
{
	std::size_t count = static_cast<std::size_t>(side) * side;
	if (pixels.size() < count * 4)
		return 0;
	if (format == 0)
	{
		internalFormat = glFormat = GL_RGBA;
		glType = GL_UNSIGNED_BYTE;
		return static_cast<int>(count * 4);
	}
	if (format == 2)
	{
		// Working forward allows this in place: the write at 3 * i never passes the read at 4 * i.
		// The two ranges can overlap, hence memmove.
		for (std::size_t i = 0; i < count; ++i)
			std::memmove(&pixels[i * 3], &pixels[i * 4], 3);
		pixels.resize(count * 3);
		internalFormat = glFormat = GL_RGB;
		glType = GL_UNSIGNED_BYTE;
		return static_cast<int>(count * 3);
	}
	if (format == 3)
	{
		for (std::size_t i = 0; i < count; ++i)
		{
			const uint8_t* p = &pixels[i * 4];
			// Five bits per colour and one for alpha, which is set for any alpha but 0. For 255,
			// 128, 0, 200 this gives 31 << 11 | 16 << 6 | 0 | 1 = 0xFC01, stored as 01 FC.
			uint16_t packed = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) |
				(p[3] != 0 ? 1 : 0));
			pixels[i * 2] = static_cast<uint8_t>(packed & 0xFF);
			pixels[i * 2 + 1] = static_cast<uint8_t>(packed >> 8);
		}
		pixels.resize(count * 2);
		internalFormat = glFormat = GL_RGBA;
		glType = GL_UNSIGNED_SHORT_5_5_5_1;
		return static_cast<int>(count * 2);
	}
	return 0;
}

// Picks the nearest source pixel at or before each target: from width 100 to side 128, column 64
// reads 50 and column 127 reads 99, so reads stay inside the picture. Colours come out multiplied
// by alpha (200 at alpha 128 becomes 100), which the blend mode in force when painting must
// expect.
std::vector<uint8_t> Texture::StretchToSquare(const std::vector<uint8_t>& rgba, int width, int height, int side)
{
	std::vector<uint8_t> out(static_cast<std::size_t>(side) * side * 4);
	for (int y = 0; y < side; ++y)
		for (int x = 0; x < side; ++x)
		{
			int sx = static_cast<int>(static_cast<long long>(x) * width / side);
			int sy = static_cast<int>(static_cast<long long>(y) * height / side);
			const uint8_t* s = &rgba[(static_cast<std::size_t>(sy) * width + sx) * 4];
			uint8_t* d = &out[(static_cast<std::size_t>(y) * side + x) * 4];
			for (int c = 0; c < 3; ++c)
				d[c] = static_cast<uint8_t>(s[c] * s[3] / 255);
			d[3] = s[3];
		}
	return out;
}

Texture::Texture(const std::string& bytes, bool landscape, int format, bool upload) : m_landscape(landscape)
{
	int width = 0, height = 0;
	std::vector<uint8_t> rgba;
	m_decoded = DecodeImage(bytes, width, height, rgba);
	// The name is a hash of the encoded bytes, so the same picture has the same name in every draw
	// record.
	uint32_t sum = 2166136261u;
	for (unsigned char c : bytes)
		sum = (sum ^ c) * 16777619u;
	char name[32];
	std::snprintf(name, sizeof name, "cover-%08x", static_cast<unsigned>(sum));
	m_name = name;
	m_width = static_cast<float>(width);
	m_height = static_cast<float>(height);
	m_side = SideFor(m_width, m_height);
	if (m_decoded && upload)
	{
		std::vector<uint8_t> pixels = StretchToSquare(rgba, width, height, m_side);
		int internalFormat = 0, glFormat = 0, glType = 0;
		int size = ConvertToFormat(pixels, m_side, format, internalFormat, glFormat, glType);
		if (size > 0)
		{
			glGenTextures(1, &m_texture);
			glBindTexture(GL_TEXTURE_2D, m_texture);
			glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
			// GL's default minifying filter uses mipmaps. None are uploaded here, and with that
			// default the texture would count as incomplete and not be drawn.
			glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
			glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
			glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, m_side, m_side, 0, glFormat, glType, pixels.data());
			m_bytes = size;
			s_totalUsedMemory += size;
		}
	}
	trace(TraceTexture, "Loaded tex:%u\n", m_texture);
	trace(TraceTexture, "Total tex memory:%d\n", s_totalUsedMemory.load() / 1024);
}

Texture::~Texture()
{
	if (m_texture)
		glDeleteTextures(1, &m_texture);
	s_totalUsedMemory -= m_bytes;
	trace(TraceTexture, "Released tex:%u\n", m_texture);
	trace(TraceTexture, "Total tex memory:%d\n", s_totalUsedMemory.load() / 1024);
}

void Texture::paint(float x, float y, float z, float scale, float angle, float alpha, float brightness,
	bool reflection)
{
	static const GLshort texcoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
	// The quad is 30 units shorter than the picture and moved by 15: a height of 255 gives h = 225
	// and y from -97.5 to 127.5.
	const float w = m_width, h = m_height - 30.0f;
	const GLfloat quad[12] = {-w / 2, -h / 2 + 15, 0, w / 2, -h / 2 + 15, 0, -w / 2, h / 2 + 15, 0, w / 2,
		h / 2 + 15, 0};
	// The reflection squeezes the whole picture into about half its height and turns it over. For
	// h = 225 it runs from 125.5, overlapping the quad by 2 units, to 240, and fades from half
	// brightness to nothing whatever alpha and brightness are passed.
	const GLfloat mirror[12] = {-w / 2, h + 15, 0, w / 2, h + 15, 0, -w / 2, h / 2 + 13, 0, w / 2, h / 2 + 13, 0};
	const GLfloat colours[16] = {brightness, brightness, brightness, alpha, brightness, brightness, brightness,
		alpha, brightness, brightness, brightness, alpha, brightness, brightness, brightness, alpha};
	const GLfloat mirrorColours[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f};

	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	// GL applies the last call first, so the picture turns about its own vertical axis, is then
	// scaled, and only then moved into place.
	glTranslatef(x, y, z - 510.0f);
	glScalef(scale, scale, scale);
	glRotatef(angle, 0.0f, 1.0f, 0.0f);
	if (m_texture)
	{
		glEnableClientState(GL_VERTEX_ARRAY);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glEnableClientState(GL_COLOR_ARRAY);
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, m_texture);
		glTexCoordPointer(2, GL_SHORT, 0, texcoords);
		glVertexPointer(3, GL_FLOAT, 0, quad);
		glColorPointer(4, GL_FLOAT, 0, colours);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		if (reflection)
		{
			glVertexPointer(3, GL_FLOAT, 0, mirror);
			glColorPointer(4, GL_FLOAT, 0, mirrorColours);
			glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		}
		glDisable(GL_TEXTURE_2D);
		glDisableClientState(GL_VERTEX_ARRAY);
		glDisableClientState(GL_TEXTURE_COORD_ARRAY);
		glDisableClientState(GL_COLOR_ARRAY);
	}
	// Read before glPopMatrix, while the picture's own transform is still in the matrix.
	GLfloat modelView[16], projection[16];
	GLint viewport[4];
	glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	glGetIntegerv(GL_VIEWPORT, viewport);
	if (m_texture && irr::video::isDrawRecording())
	{
		// The record takes the picture's corners where they land on the screen (points, y down).
		auto record = [&](const GLfloat* corners, const GLfloat* rgba) {
			irr::video::SDrawnItem item;
			item.Corners = 4;
			item.Texture = m_name;
			for (int i = 0; i < 4; ++i)
			{
				float wx = 0, wy = 0, wz = 0;
				gluProject(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2], modelView, projection, viewport, wx,
					wy, wz);
				item.Screen[i * 2] = wx;
				item.Screen[i * 2 + 1] = 480.0f - wy;
				item.Source[i * 2] = static_cast<float>(texcoords[i * 2] * m_side);
				item.Source[i * 2 + 1] = static_cast<float>(texcoords[i * 2 + 1] * m_side);
				const GLfloat* c = rgba + i * 4;
				// Clamps to 0 to 1 and rounds, 0.5 giving 128, so the reflection's near corners
				// are recorded as 0xFF808080, alpha in the top byte.
				auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
				item.Colours[i] = byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
			}
			item.Blend = irr::video::currentGLBlend();
			irr::video::recordDrawnItem(item);
		};
		record(quad, colours);
		if (reflection)
			record(mirror, mirrorColours);
	}
	// Done even without a texture, so a picture that was decoded but not uploaded can still be
	// hit.
	calcCollisionBox(modelView, projection, viewport);
	glPopMatrix();
}

void Texture::calcCollisionBox(const float modelView[16], const float projection[16], const int viewport[4])
{
	const int boxW = m_landscape ? 255 : 161;
	const int boxH = m_landscape ? 161 : 255;
	// The box is centred on the picture's width, as the catalogue has always placed it.
	const int centre = static_cast<int>((m_width - boxH) / 2.0f);
	const int halfW = boxW / 2, halfH = boxH / 2;
	const float points[4][2] = {{-static_cast<float>(halfW), static_cast<float>(centre - halfH)},
		{static_cast<float>(halfW), static_cast<float>(centre - halfH)},
		{-static_cast<float>(halfW), static_cast<float>(centre + halfH)},
		{static_cast<float>(halfW), static_cast<float>(centre + halfH)}};
	for (int i = 0; i < 4; ++i)
	{
		float wx = 0, wy = 0, wz = 0;
		gluProject(points[i][0], points[i][1], 0.0f, modelView, projection, viewport, wx, wy, wz);
		m_corners[i][0] = wx;
		// Turns GL's upward y into points counted down from the top of a screen 480 high, the
		// system pointInRect's arguments must use.
		m_corners[i][1] = 480.0f - wy;
		m_corners[i][2] = wz;
	}
}

bool Texture::pointInRect(float x, float y) const
{
	if (!s_hitTests || !m_decoded)
		return false;
	const float(*c)[4] = m_corners;
	// The corners are stored in strip order, so triangles 0 1 2 and 1 2 3 share the diagonal and
	// cover the whole box, even when rotation has skewed it.
	return pointInTriangle(x, y, c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1]) ||
		pointInTriangle(x, y, c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1]);
}

int Texture::TotalUsedMemory()
{
	return s_totalUsedMemory;
}

void Texture::SetHitTestsEnabled(bool enabled)
{
	s_hitTests = enabled;
}

} // namespace igp
