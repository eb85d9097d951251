/*
 * Draws pictures, rectangles, lines and triangles with OpenGL ES in 16.16 fixed point. DrawImage
 * resolves the anchor, DrawRegion cuts the picture to the clip rectangle in software, and
 * DrawRegion_NoClip_NoTranslat builds the quad. With batching on, quads are gathered by texture
 * and colour until DrawBatch, and a growing m_depth stands in for the drawing order. BeginDraw2D
 * pushes the projection and model-view matrices and EndDraw2D draws the batch and pops them, so
 * the two must be paired. The scale and 3D modes are built by ending one such pair and starting
 * another. The renderer and camera at the end set starting state.
 */
#include "CTSLiveGraphics.h"

#include "CGLImage.h"
#include "TSLPlatform.h"

#include "DrawRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tslive
{

namespace
{

constexpr GLfixed kOne = 0x10000;
constexpr GLfixed kDepthStep = 0x100; // 1/256

// Shifting as unsigned keeps negative values well defined: -100 becomes 0xFF9C0000. Only values
// that fit sixteen signed bits survive.
GLfixed Fixed(int v)
{
	return static_cast<GLfixed>(static_cast<unsigned>(v) << 16);
}

GLfixed FixedF(double v)
{
	return static_cast<GLfixed>(v * 65536.0);
}

// Clip edges are kept in sixteen bits, so an edge at 40000 becomes 32767 instead of wrapping to a
// negative one.
std::int16_t Clamp16(long long v)
{
	return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
}

// For each transform, which source corner (0 TL, 1 BL, 2 BR, 3 TR) each quad corner (TL, BL,
// BR, TR) takes.
constexpr int kCorners[8][4] = {
	{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
	{2, 1, 0, 3}, {3, 0, 1, 2}, {1, 2, 3, 0}, {0, 3, 2, 1},
};

// Indexed by transform like kCorners, so the two tables must be changed together: transform 2
// swaps left and right there and has flag 1 here, transform 1 swaps top and bottom and has flag 2.
constexpr int kTransformFlags[8] = {0, 2, 1, 3, 6, 4, 7, 5};

// The draw record's item of a quad, triangle or line the client draws (its own screen points).
void Record(unsigned corners, const std::string& texture, const int* screen, const int* source, std::uint32_t argb)
{
	if (!irr::video::isDrawRecording())
		return;
	irr::video::SDrawnItem item;
	item.Corners = corners;
	item.Texture = texture;
	for (unsigned i = 0; i < corners * 2; ++i)
	{
		item.Screen[i] = static_cast<float>(screen[i]);
		item.Source[i] = source ? static_cast<float>(source[i]) : 0.0f;
	}
	for (unsigned i = 0; i < corners; ++i)
		item.Colours[i] = argb;
	item.Blend = irr::video::currentGLBlend();
	irr::video::recordDrawnItem(item);
}

} // namespace

// ---- Base -------------------------------------------------------------------------------------

int CTSLiveGraphics::TransformToFlag(int transform)
{
	return transform >= 0 && transform < 8 ? kTransformFlags[transform] : 0;
}

// The right and bottom edges are exclusive, and are summed in a wider type so that a large size
// cannot overflow before the clamp.
void CTSLiveGraphics::SetClip(int x, int y, int w, int h)
{
	m_clipLeft = Clamp16(x);
	m_clipTop = Clamp16(y);
	m_clipRight = Clamp16(static_cast<long long>(x) + w);
	m_clipBottom = Clamp16(static_cast<long long>(y) + h);
}

void CTSLiveGraphics::ResetClip()
{
	SetClip(0, 0, kFrameWidth, kFrameHeight);
}

// There is one saved clip, not a stack: a second SaveClip before LoadClip replaces the first.
// BeginScale uses the same slot, so saving a clip before EndScale changes what EndScale restores.
void CTSLiveGraphics::SaveClip()
{
	m_savedLeft = m_clipLeft;
	m_savedTop = m_clipTop;
	m_savedRight = m_clipRight;
	m_savedBottom = m_clipBottom;
}

void CTSLiveGraphics::LoadClip()
{
	SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

// The anchor is turned into a top left corner here, so the region is passed on with anchor 0.
// Centre wins over right and bottom when both bits are set.
void CTSLiveGraphics::DrawImage(CTSLiveImage* image, int x, int y, int anchor)
{
	if (!image)
		return;
	const int w = image->GetWidth(), h = image->GetHeight();
	if (anchor & kAnchorHCenter)
		x -= w / 2;
	else if (anchor & kAnchorRight)
		x -= w;
	if (anchor & kAnchorVCenter)
		y -= h / 2;
	else if (anchor & kAnchorBottom)
		y -= h;
	DrawRegion(image, 0, 0, w, h, 0, x, y, 0);
}

// Cuts a line by outcodes: 1 above, 2 below, 4 right, 8 left. In an area 100 by 100, the line from
// (10, -10) to (30, 10) has its first end moved to (20, 0). The arguments are written only when
// the result is true.
bool CTSLiveGraphics::ClipLine(int left, int top, int width, int height, int& x1, int& y1, int& x2, int& y2)
{
	auto code = [&](int px, int py) {
		int c = py < 0 ? 1 : py >= height ? 2 : 0;
		c |= px >= width ? 4 : px < 0 ? 8 : 0;
		return c;
	};
	long long ax = x1 - left, ay = y1 - top, bx = x2 - left, by = y2 - top;
	int ca = code(static_cast<int>(ax), static_cast<int>(ay));
	int cb = code(static_cast<int>(bx), static_cast<int>(by));
	for (int guard = 0; (ca || cb) && guard < 8; ++guard)
	{
		// Both ends lie beyond the same edge, so nothing can show. Past this test the ends lie on
		// different sides of the edge being cut, and the divisor below is not zero.
		if (ca & cb)
			return false;
		const bool first = ca != 0;
		const int c = first ? ca : cb;
		const long long dx = bx - ax, dy = by - ay;
		long long px, py;
		if (c & 1)
			px = ax - ay * dx / dy, py = 0;
		else if (c & 2)
			px = ax + dx * (height - ay) / dy, py = height - 1;
		else if (c & 4)
			px = width - 1, py = ay + dy * (width - ax) / dx;
		else
			px = 0, py = ay - ax * dy / dx;
		if (first)
			ax = px, ay = py, ca = code(static_cast<int>(ax), static_cast<int>(ay));
		else
			bx = px, by = py, cb = code(static_cast<int>(bx), static_cast<int>(by));
	}
	// An end still outside after the eight steps allowed rejects the line.
	if (ca || cb)
		return false;
	x1 = static_cast<int>(ax + left);
	y1 = static_cast<int>(ay + top);
	x2 = static_cast<int>(bx + left);
	y2 = static_cast<int>(by + top);
	return true;
}

void CTSLiveGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
	if (ClipLine(m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop, x1, y1, x2, y2))
		DrawLine_NoClip_NoTranslat(x1, y1, x2, y2);
}

// ---- OpenGL -----------------------------------------------------------------------------------

struct CTSLiveGraphicsGL::Region
{
	// One region holds quads of a single texture and colour, so one draw call can paint it. A quad
	// has four corners of three position and two texture values.
	GLuint texture = 0;
	int quads = 0;
	std::uint32_t color = 0;
	GLfixed vertices[kQuadsPerRegion * 4 * 3];
	GLfixed texCoords[kQuadsPerRegion * 4 * 2];
};

CTSLiveGraphicsGL::CTSLiveGraphicsGL()
	: m_regions(new Region[kBatchRegions]), m_indices(new GLushort[kQuadsPerRegion * 6])
{
	// Splits each quad (TL, BL, BR, TR) into two triangles, 0 3 2 and 0 2 1; the second quad uses
	// 4 7 6 and 4 6 5. Single quads use the first six entries. The indices are sixteen bits wide,
	// so a region's corners must number at most 65536.
	for (int q = 0; q < kQuadsPerRegion; ++q)
	{
		const GLushort base = static_cast<GLushort>(4 * q);
		const GLushort quad[6] = {base, static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2), base,
			static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 1)};
		std::memcpy(&m_indices[q * 6], quad, sizeof(quad));
	}
}

CTSLiveGraphicsGL::~CTSLiveGraphicsGL() = default;

// Scaling by 65536 / 255 makes 255 exactly 1.0 (0x10000); 128 gives 32896.
void CTSLiveGraphicsGL::SetGLColor(std::uint32_t argb)
{
	auto channel = [](std::uint32_t v) { return static_cast<GLfixed>(((v & 0xFF) << 16) / 255); };
	glColor4x(channel(argb >> 16), channel(argb >> 8), channel(argb), channel(argb >> 24));
}

void CTSLiveGraphicsGL::DrawRegion(CTSLiveImage* image, int srcX, int srcY, int w, int h, int transform, int x,
	int y, unsigned anchor)
{
	const int f = TransformToFlag(transform);
	const bool mirrorH = f & 1, mirrorV = f & 2;
	const int left = m_clipLeft, top = m_clipTop, right = m_clipRight, bottom = m_clipBottom;
	if (!(f & 4))
	{
		if (x < left)
		{
			const int d = left - x;
			w -= d, x = left;
			// A cut on the left drops the source's left part, unless the picture is mirrored: then
			// its right part shows there, and the smaller w alone removes it. With left 0, x -10
			// and w 32, w becomes 22 and srcX grows by 10, or stays when mirrored.
			if (!mirrorH)
				srcX += d;
		}
		if (x + w > right)
		{
			const int d = x + w - right;
			w -= d;
			// The opposite case: a mirrored picture shows the source's left part at the right
			// edge.
			if (mirrorH)
				srcX += d;
		}
		if (y < top)
		{
			const int d = top - y;
			h -= d, y = top;
			if (!mirrorV)
				srcY += d;
		}
		if (y + h > bottom)
		{
			const int d = y + h - bottom;
			h -= d;
			if (mirrorV)
				srcY += d;
		}
	}
	else
	{
		// Turned a quarter: the drawn rectangle is h wide and w high.
		if (x < left)
		{
			const int d = left - x;
			h -= d, x = left;
			if (mirrorV)
				srcY += d;
		}
		if (x + h > right)
		{
			const int d = x + h - right;
			h -= d;
			if (!mirrorV)
				srcY += d;
		}
		if (y < top)
		{
			const int d = top - y;
			w -= d, y = top;
			if (!mirrorH)
				srcX += d;
		}
		if (y + w > bottom)
		{
			const int d = y + w - bottom;
			w -= d;
			if (mirrorH)
				srcX += d;
		}
	}
	// A region wholly outside the clip comes out with a width or height of zero or less.
	if (w > 0 && h > 0)
		DrawRegion_NoClip_NoTranslat(image, srcX, srcY, w, h, transform, x, y, anchor);
}

void CTSLiveGraphicsGL::DrawRegion_NoClip_NoTranslat(CTSLiveImage* image, int srcX, int srcY, int w, int h,
	int transform, int x, int y, unsigned)
{
	if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0 || transform < 0 || transform > 7)
		return;
	const double W = image->GetWidth(), H = image->GetHeight();
	const GLfixed u0 = FixedF(srcX / W), u1 = FixedF((srcX + w) / W);
	// The picture's top row lies at v = 1, so v is counted from the bottom: in a picture 64 high,
	// srcY 16 and h 16 give 0.75 and 0.5.
	const GLfixed v0 = FixedF((H - srcY) / H), v1 = FixedF((H - srcY - h) / H);
	const GLfixed source[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
	const GLfixed z = m_depth;
	const GLfixed vertices[12] = {Fixed(x), Fixed(y), z, Fixed(x), Fixed(y + h), z, Fixed(x + w), Fixed(y + h), z,
		Fixed(x + w), Fixed(y), z};
	GLfixed texCoords[8];
	for (int corner = 0; corner < 4; ++corner)
	{
		texCoords[corner * 2] = source[kCorners[transform][corner]][0];
		texCoords[corner * 2 + 1] = source[kCorners[transform][corner]][1];
	}
	// The white stays in m_color afterwards, so a shape drawn after an untinted picture needs its
	// colour set again.
	if (!m_tint)
		m_color = 0xFFFFFFFF;
	// Recorded before the batch decision, so the record keeps the order of the calls even where
	// the batch draws in another. A picture without a name is recorded by its size.
	if (irr::video::isDrawRecording())
	{
		const int corner[4][2] = {{srcX, srcY}, {srcX, srcY + h}, {srcX + w, srcY + h}, {srcX + w, srcY}};
		const int screen[8] = {x, y, x, y + h, x + w, y + h, x + w, y};
		int source[8];
		for (int c = 0; c < 4; ++c)
		{
			source[c * 2] = corner[kCorners[transform][c]][0];
			source[c * 2 + 1] = corner[kCorners[transform][c]][1];
		}
		char size[32];
		std::snprintf(size, sizeof size, "picture-%dx%d", image->GetWidth(), image->GetHeight());
		Record(4, image->GetName().empty() ? std::string(size) : image->GetName(), screen, source, m_color);
	}
	const GLuint texture = image->GetTexture();
	if (m_batch)
	{
		// The quad already holds the old depth; the step is for the next one. It is taken even if
		// the batch refuses the quad, which is then drawn at once at its own depth. Larger z is
		// nearer in this projection, and a limit of 100 leaves room for 25600 steps of 1/256.
		m_depth += kDepthStep;
		if (AddToBatch(texture, vertices, texCoords))
			return;
	}
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glVertexPointer(3, GL_FIXED, 0, vertices);
	glTexCoordPointer(2, GL_FIXED, 0, texCoords);
	SetGLColor(m_color);
	glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, m_indices.get());
	glColor4x(kOne, kOne, kOne, kOne);
}

// Looks for a region of the same texture and colour and opens one if there is none. False means
// the quad was not taken, because the regions are used up or the matching one is full, and the
// caller must draw it itself.
bool CTSLiveGraphicsGL::AddToBatch(GLuint texture, const GLfixed* vertices, const GLfixed* texCoords)
{
	Region* region = nullptr;
	for (int i = 0; i < m_regionCount && !region; ++i)
		if (m_regions[i].texture == texture && m_regions[i].color == m_color)
			region = &m_regions[i];
	if (!region)
	{
		if (m_regionCount == kBatchRegions)
			return false;
		region = &m_regions[m_regionCount++];
		region->texture = texture;
		region->color = m_color;
		region->quads = 0;
	}
	// A full region draws the quad at once; the depth keeps it in order.
	if (region->quads == kQuadsPerRegion)
		return false;
	std::memcpy(&region->vertices[region->quads * 12], vertices, 12 * sizeof(GLfixed));
	std::memcpy(&region->texCoords[region->quads * 8], texCoords, 8 * sizeof(GLfixed));
	++region->quads;
	return true;
}

// Paints the regions in the order they were opened, under the matrices current now, not those
// current when the quads were added. Anything that changes the matrices for later quads must
// therefore flush first.
void CTSLiveGraphicsGL::DrawBatch()
{
	for (int i = 0; i < m_regionCount; ++i)
	{
		const Region& region = m_regions[i];
		if (!region.quads)
			continue;
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, region.texture);
		glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
		glEnableClientState(GL_VERTEX_ARRAY);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glVertexPointer(3, GL_FIXED, 0, region.vertices);
		glTexCoordPointer(2, GL_FIXED, 0, region.texCoords);
		SetGLColor(region.color);
		glDrawElements(GL_TRIANGLES, region.quads * 6, GL_UNSIGNED_SHORT, m_indices.get());
	}
	glColor4x(kOne, kOne, kOne, kOne);
	m_regionCount = 0;
}

// Cuts the rectangle to the clip and draws it at once in m_color, even while batching; the depth
// it takes places it among the batched quads. Width and height are tested after each cut, so an
// empty rectangle is neither recorded nor drawn.
void CTSLiveGraphicsGL::FillRect(int x, int y, int w, int h)
{
	if (x < m_clipLeft)
		w -= m_clipLeft - x, x = m_clipLeft;
	if (w <= 0)
		return;
	if (x + w > m_clipRight)
		w = m_clipRight - x;
	if (w <= 0)
		return;
	if (y < m_clipTop)
		h -= m_clipTop - y, y = m_clipTop;
	if (h <= 0)
		return;
	if (y + h > m_clipBottom)
		h = m_clipBottom - y;
	if (h <= 0)
		return;
	const int screen[8] = {x, y, x, y + h, x + w, y + h, x + w, y};
	Record(4, std::string(), screen, nullptr, m_color);
	const GLfixed z = m_depth;
	const GLfixed vertices[12] = {Fixed(x), Fixed(y), z, Fixed(x), Fixed(y + h), z, Fixed(x + w), Fixed(y + h), z,
		Fixed(x + w), Fixed(y), z};
	if (m_batch)
		m_depth += kDepthStep;
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	// Texturing stays off after the call; the picture paths turn it on again themselves.
	glDisable(GL_TEXTURE_2D);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FIXED, 0, vertices);
	SetGLColor(m_color);
	glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, m_indices.get());
	glColor4x(kOne, kOne, kOne, kOne);
	glPopMatrix();
}

void CTSLiveGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
	const int ends[4] = {x1, y1, x2, y2};
	Record(2, std::string(), ends, nullptr, m_color);
	// Half a unit moves both ends from pixel corners to pixel centres.
	const GLfixed half = kOne / 2;
	const GLfixed vertices[6] = {Fixed(x1) + half, Fixed(y1) + half, m_depth, Fixed(x2) + half, Fixed(y2) + half,
		m_depth};
	glDisable(GL_TEXTURE_2D);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FIXED, 0, vertices);
	SetGLColor(m_color);
	glDrawArrays(GL_LINES, 0, 2);
	glColor4x(kOne, kOne, kOne, kOne);
}

// The clip rectangle is not applied here, and with two coordinates a corner the triangle lies at z
// 0.
void CTSLiveGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
	const int corners[6] = {x1, y1, x2, y2, x3, y3};
	Record(3, std::string(), corners, nullptr, m_color);
	const GLfixed vertices[6] = {Fixed(x1), Fixed(y1), Fixed(x2), Fixed(y2), Fixed(x3), Fixed(y3)};
	glDisable(GL_TEXTURE_2D);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FIXED, 0, vertices);
	SetGLColor(m_color);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glColor4x(kOne, kOne, kOne, kOne);
}

// Sets up drawing in sideways coordinates on an upright screen of w by h. Quads still waiting in
// the batch are dropped, the depth starts over and m_color becomes white, but the clip rectangle
// stays as it is.
void CTSLiveGraphicsGL::BeginDraw2D(int w, int h)
{
	m_depth = 0;
	m_regionCount = 0;
	if (m_batch)
		glEnable(GL_DEPTH_TEST);
	else
		glDisable(GL_DEPTH_TEST);
	glClear(GL_DEPTH_BUFFER_BIT);
	m_color = 0xFFFFFFFF;
	glDisable(GL_CULL_FACE);
	glDisable(GL_ALPHA_TEST);
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);

	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	// Coming before the projection, the half turn acts about the centre of the screen.
	if (tsl_isLandscapeRight)
		glRotatex(Fixed(180), 0, 0, kOne);
	glViewport(0, 0, w, h);
	glOrthox(0, Fixed(w), Fixed(h), 0, Fixed(-100), Fixed(100));

	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glColor4x(kOne, kOne, kOne, kOne);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glLoadIdentity();
	// Together these map (x, y) to (w - y, x): on a 320 by 480 screen (0, 0) lands at (320, 0) and
	// (480, 320) at (0, 480).
	glTranslatex(Fixed(w), 0, 0);
	glRotatex(Fixed(90), 0, 0, kOne);
}

// The batch is drawn first, while the matrices its quads were meant for are still in place.
void CTSLiveGraphicsGL::EndDraw2D()
{
	DrawBatch();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
}

// Restarting 2D drawing flushes the quads added so far unscaled. The shift keeps (cx, cy) in
// place: with sx 2 and cx 100, tx is -100 and 100 maps to -100 + 2 * 100 = 100. Pair it with
// EndScale.
void CTSLiveGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
	EndDraw2D();
	BeginDraw2D(320, 480);
	const int tx = static_cast<int>(cx * (1.0f - sx));
	const int ty = static_cast<int>(cy * (1.0f - sy));
	glMatrixMode(GL_MODELVIEW);
	glTranslatex(Fixed(tx), Fixed(ty), 0);
	glScalex(FixedF(sx), FixedF(sy), kOne);
	SaveClip();
	// Clipping works on unscaled coordinates, so the clip is mapped back: with sx 2 and tx -100,
	// edges 0 to 480 become 50 to 290. A zero scale leaves the clip alone, as it would divide by
	// zero.
	if (sx != 0.0f && sy != 0.0f)
		SetClip(static_cast<int>((m_clipLeft - tx) / sx), static_cast<int>((m_clipTop - ty) / sy),
			static_cast<int>((m_clipRight - m_clipLeft) / sx), static_cast<int>((m_clipBottom - m_clipTop) / sy));
}

// Draws the scaled quads while the scale still holds, then starts plain 2D drawing again with the
// clip BeginScale saved.
void CTSLiveGraphicsGL::EndScale()
{
	EndDraw2D();
	BeginDraw2D(320, 480);
	LoadClip();
}

// Leaves 2D drawing and pushes a projection and a model-view matrix of its own, which EndDraw3D
// pops through EndDraw2D.
void CTSLiveGraphicsGL::BeginDraw3D()
{
	EndDraw2D();
	EnableBatch(false);
	glDisable(GL_DEPTH_TEST);
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	// Half of a 60 degree view gives f = 1.732; dividing by 2/3, the ratio of 320 to 480, gives
	// 2.598 across.
	const float f = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
	GLfloat m[16] = {};
	m[0] = f / 0.6666667f;
	m[5] = f;
	// Clip z and w both become -z, so every point lands at the far depth and depth cannot order
	// the drawing.
	m[10] = -1.0f;
	m[11] = -1.0f;
	m[14] = -0.0f;
	glMultMatrixf(m);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
	glRotatef(tsl_isLandscapeRight ? 90.0f : -90.0f, 0, 0, 1);
	glRotatef(180.0f, 1, 0, 0);
}

void CTSLiveGraphicsGL::EndDraw3D()
{
	EndDraw2D();
	BeginDraw2D(320, 480);
}

// The calls act on a point in reverse: the pivot moves to the origin, the turn follows, and the
// pivot moves back, so (cx, cy) stays in place. EndRotate must pop the matrix pushed here.
void CTSLiveGraphicsGL::BeginRotate(float degrees, int cx, int cy)
{
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glTranslatex(Fixed(cx), Fixed(cy), 0);
	glRotatex(FixedF(degrees), 0, 0, kOne);
	glTranslatex(Fixed(-cx), Fixed(-cy), 0);
}

void CTSLiveGraphicsGL::EndRotate()
{
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
}

// ---- Renderer and camera ----------------------------------------------------------------------

void GLTmatrix::SetIdentity()
{
	// Places 0, 5, 10 and 15 are the diagonal.
	for (int i = 0; i < 16; ++i)
		m[i] = (i % 5 == 0) ? kOne : 0;
}

bool CTSLiveGlRenderer::Init(CTSLive*, CTSLiveMutableImage* target)
{
	m_target = target;
	glShadeModel(GL_SMOOTH);
	glDisable(GL_DEPTH_TEST);
	BackFaceCulling(true);
	PerspectiveCorrection(true);
	glViewport(0, 0, 320, 480);
	glDisable(GL_LIGHTING);
	glDisable(GL_BLEND);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	// Exercise the model-view stack as deep as it goes (up to 100) and back, leaving it as found.
	glMatrixMode(GL_MODELVIEW);
	GLint depth = 0, maxDepth = 0;
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
	// Limited to the free places of the stack, so no push overflows it: a depth of 1 out of 32
	// allows 31.
	const int pushes = std::min(100, std::max(0, maxDepth - depth));
	for (int i = 0; i < pushes; ++i)
		glPushMatrix();
	for (int i = 0; i < pushes; ++i)
		glPopMatrix();
	return true;
}

void CTSLiveGlRenderer::BackFaceCulling(bool on)
{
	if (on)
		glEnable(GL_CULL_FACE);
	else
		glDisable(GL_CULL_FACE);
}

void CTSLiveGlRenderer::PerspectiveCorrection(bool nicest)
{
	glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST);
}

// Only stores starting values and makes no OpenGL calls; near 1, far 1000 and the field of view of
// 60 are in 16.16 fixed point.
void CTSLiveGL3DCamera::Init(CTSLive*, bool perspective)
{
	m_perspective = perspective;
	m_projection.SetIdentity();
	m_view.SetIdentity();
	m_viewport[0] = 0;
	m_viewport[1] = 0;
	m_viewport[2] = 320;
	m_viewport[3] = 480;
	m_near = kOne;
	m_far = Fixed(1000);
	m_fov = Fixed(60);
}

} // namespace tslive
