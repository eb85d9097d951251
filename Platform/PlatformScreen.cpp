#include "PlatformScreen.h"

#include <algorithm>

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
