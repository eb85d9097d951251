#include "PlatformScreen.h"

#include "PlatformGLES.h"
#include "PlatformImage.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr float kViewW = static_cast<float>(PHONE_VIEW_WIDTH);
constexpr float kViewH = static_cast<float>(PHONE_VIEW_HEIGHT);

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
	if (picture.width > 0.0f && picture.height > 0.0f)
	{
		sx = (windowX - picture.x) * shownW / picture.width;
		sy = (windowY - picture.y) * shownH / picture.height;
	}
	sx = std::clamp(sx, 0.0f, static_cast<float>(shownW));
	sy = std::clamp(sy, 0.0f, static_cast<float>(shownH));
	Platform_ShownToView(orientation, sx, sy, viewX, viewY);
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
	// GL's rows run up from the bottom of the phone.
	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	std::vector<unsigned char> rgb(static_cast<size_t>(shownW) * shownH * 3);
	for (int sy = 0; sy < shownH; ++sy)
	{
		for (int sx = 0; sx < shownW; ++sx)
		{
			float vx, vy;
			Platform_ShownToView(orientation, sx + 0.5f, sy + 0.5f, &vx, &vy);
			const int px = std::min(static_cast<int>(vx), framebuffer.width - 1);
			const int row = framebuffer.height - 1 - std::min(static_cast<int>(vy), framebuffer.height - 1);
			const unsigned char* src = &rgba[(static_cast<size_t>(row) * framebuffer.width + px) * 4];
			unsigned char* dst = &rgb[(static_cast<size_t>(sy) * shownW + sx) * 3];
			dst[0] = src[0];
			dst[1] = src[1];
			dst[2] = src[2];
		}
	}
	return Platform_WritePNG(path, rgb.data(), shownW, shownH, error);
}
