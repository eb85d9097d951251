/*
 * Converts between three coordinate systems: the window, the picture as the player sees it, and
 * the phone's upright view. The shown size follows from the orientation, the fitted rectangle from
 * that and the window, and input points go back through both to the view. Drawing uses the same
 * rotation: Platform_ShownPixelSource finds the framebuffer pixel behind a shown one, for both the
 * PNG writer and the composer. A change to one rotation must therefore be matched in its inverse,
 * or input and picture drift apart.
 */
#include "PlatformScreen.h"

#include "PlatformGLES.h"
#include "PlatformImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr float kViewW = static_cast<float>(PHONE_VIEW_WIDTH);
constexpr float kViewH = static_cast<float>(PHONE_VIEW_HEIGHT);

// Any value but 1 and 3 counts as upright in shape, which agrees with the default cases of the
// rotations below.
bool IsLandscape(int orientation)
{
	return orientation == 1 || orientation == 3;
}
} // namespace

void Platform_ShownSize(int orientation, int* width, int* height)
{
	const bool landscape = IsLandscape(orientation);
	*width = landscape ? PHONE_VIEW_HEIGHT : PHONE_VIEW_WIDTH;
	*height = landscape ? PHONE_VIEW_WIDTH : PHONE_VIEW_HEIGHT;
}

// The smaller ratio wins, so the whole picture fits and the spare room is split evenly. For a
// shown size of 300 x 200, a 900 x 900 window gives scale 3 and a 900 x 600 picture at (0, 150).
PictureRect Platform_FitPicture(int windowWidth, int windowHeight, int orientation)
{
	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	if (windowWidth <= 0 || windowHeight <= 0)
		return PictureRect{0.0f, 0.0f, 0.0f, 0.0f};
	const float scale = std::min(static_cast<float>(windowWidth) / shownW, static_cast<float>(windowHeight) / shownH);
	const float w = shownW * scale;
	const float h = shownH * scale;
	return PictureRect{(windowWidth - w) * 0.5f, (windowHeight - h) * 0.5f, w, h};
}

// Orientation 3: the phone's top is on the player's left (landscape x runs down the view),
// orientation 1 the other way round, 2 upside down; 0 is the phone held upright.
void Platform_ShownToView(int orientation, float shownX, float shownY, float* viewX, float* viewY)
{
	switch (orientation)
	{
	case 3:
		*viewX = kViewW - shownY;
		*viewY = shownX;
		break;
	case 1:
		*viewX = shownY;
		*viewY = kViewH - shownX;
		break;
	case 2:
		*viewX = kViewW - shownX;
		*viewY = kViewH - shownY;
		break;
	default:
		*viewX = shownX;
		*viewY = shownY;
		break;
	}
}

// The exact inverse of Platform_ShownToView, case by case. For orientation 3, viewX = kViewW -
// shownY solves to shownY = kViewW - viewX.
void Platform_ViewToShown(int orientation, float viewX, float viewY, float* shownX, float* shownY)
{
	switch (orientation)
	{
	case 3:
		*shownX = viewY;
		*shownY = kViewW - viewX;
		break;
	case 1:
		*shownX = kViewH - viewY;
		*shownY = viewX;
		break;
	case 2:
		*shownX = kViewW - viewX;
		*shownY = kViewH - viewY;
		break;
	default:
		*shownX = viewX;
		*shownY = viewY;
		break;
	}
}

void Platform_WindowToView(const PictureRect& picture, int orientation, float windowX, float windowY, float* viewX,
	float* viewY)
{
	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	float sx = 0.0f, sy = 0.0f;
	// An empty rectangle, as a window without area gets, would divide by zero; the point then
	// stays at the shown origin.
	if (picture.width > 0.0f && picture.height > 0.0f)
	{
		sx = (windowX - picture.x) * shownW / picture.width;
		sy = (windowY - picture.y) * shownH / picture.height;
	}
	// Points in the bars around the picture land on its nearest edge. The upper bound is included,
	// so a result may equal the full width or height.
	sx = std::clamp(sx, 0.0f, static_cast<float>(shownW));
	sy = std::clamp(sy, 0.0f, static_cast<float>(shownH));
	Platform_ShownToView(orientation, sx, sy, viewX, viewY);
}

// Answers an index in pixels, not bytes, and takes one view unit as one framebuffer pixel. Without
// the half, orientation 3 would turn shown rows 0 and 1 into kViewW and kViewW - 1, and the clamp
// would put both on the last column.
size_t Platform_ShownPixelSource(int orientation, int shownX, int shownY, int width, int height)
{
	// The view pixel under the shown pixel's centre; GL's rows run up from the bottom of the phone.
	float vx, vy;
	Platform_ShownToView(orientation, shownX + 0.5f, shownY + 0.5f, &vx, &vy);
	const int px = std::min(std::max(static_cast<int>(vx), 0), width - 1);
	const int row = height - 1 - std::min(std::max(static_cast<int>(vy), 0), height - 1);
	return static_cast<size_t>(row) * width + px;
}

bool Platform_WriteShownPicture(const PlatformFramebuffer& framebuffer, int orientation, const std::string& path,
	std::string& error)
{
	const std::vector<unsigned char> rgba = Platform_ReadFramebuffer(framebuffer);
	if (rgba.empty())
	{
		error = "no framebuffer";
		return false;
	}
	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	// Sized by the shown picture, so the file doesn't depend on the window's size.
	std::vector<unsigned char> rgb(static_cast<size_t>(shownW) * shownH * 3);
	for (int sy = 0; sy < shownH; ++sy)
	{
		for (int sx = 0; sx < shownW; ++sx)
		{
			const unsigned char* src =
				&rgba[Platform_ShownPixelSource(orientation, sx, sy, framebuffer.width, framebuffer.height) * 4];
			unsigned char* dst = &rgb[(static_cast<size_t>(sy) * shownW + sx) * 3];
			dst[0] = src[0];
			dst[1] = src[1];
			dst[2] = src[2];
		}
	}
	return Platform_WritePNG(path, rgb.data(), shownW, shownH, error);
}

// Draws only at whole-number scales and otherwise returns false with image untouched. The pitch
// counts 32-bit pixels, not bytes, and pixels outside the fitted picture are never written.
bool ShownPictureComposer::Compose(const unsigned char* rgba, int fbWidth, int fbHeight, int orientation,
	std::uint32_t* image, int width, int height, int pitch)
{
	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	const PictureRect r = Platform_FitPicture(width, height, orientation);
	const float scaleF = r.width / static_cast<float>(shownW);
	const int scale = static_cast<int>(std::lround(scaleF));
	// A scale of 2.0004 passes as 2, while 2.5 is refused.
	if (!rgba || fbWidth <= 0 || fbHeight <= 0 || scale < 1 || std::fabs(scaleF - static_cast<float>(scale)) >= 1e-3f)
		return false;
	// An odd spare pixel gives an offset of a half, which rounds up; the check below makes sure
	// the picture still ends inside the image.
	const int x0 = static_cast<int>(std::lround(r.x));
	const int y0 = static_cast<int>(std::lround(r.y));
	if (x0 < 0 || y0 < 0 || x0 + shownW * scale > width || y0 + shownH * scale > height || pitch < width)
		return false;

	// The table depends on orientation and framebuffer size alone, so it survives a change of
	// window size and most frames skip the rotation arithmetic.
	if (orientation != m_orientation || fbWidth != m_fbWidth || fbHeight != m_fbHeight)
	{
		m_sources.resize(static_cast<size_t>(shownW) * shownH);
		for (int sy = 0; sy < shownH; ++sy)
			for (int sx = 0; sx < shownW; ++sx)
				m_sources[static_cast<size_t>(sy) * shownW + sx] =
					static_cast<std::uint32_t>(Platform_ShownPixelSource(orientation, sx, sy, fbWidth, fbHeight));
		m_orientation = orientation;
		m_fbWidth = fbWidth;
		m_fbHeight = fbHeight;
	}

	const std::uint32_t* source = m_sources.data();
	for (int sy = 0; sy < shownH; ++sy, source += shownW)
	{
		std::uint32_t* row = image + static_cast<size_t>(y0 + sy * scale) * pitch + x0;
		std::uint32_t* out = row;
		for (int sx = 0; sx < shownW; ++sx)
		{
			// RGBA bytes, read little-endian, to 0x00RRGGBB.
			std::uint32_t v;
			std::memcpy(&v, rgba + static_cast<size_t>(source[sx]) * 4, sizeof(v));
			// Bytes 11 22 33 44 (hex) load as 0x44332211 and become 0x00112233; alpha is dropped.
			const std::uint32_t p = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
			for (int k = 0; k < scale; ++k)
				*out++ = p;
		}
		// The first row is already widened, so the other scale - 1 rows are plain copies of it.
		for (int k = 1; k < scale; ++k)
			std::memcpy(row + static_cast<size_t>(k) * pitch, row, static_cast<size_t>(shownW) * scale * sizeof(std::uint32_t));
	}
	return true;
}
