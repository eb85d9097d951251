#pragma once

// Where the phone's screen sits in the desktop window. The game renders into a portrait
// framebuffer of the phone's size (the "view", 320 x 480, y down from the top of the phone);
// the driver's orthographic orientation says how the player holds the phone, so the picture is
// shown turned accordingly: landscape (480 x 320) for orientations 1 and 3, portrait for 0 and
// 2, scaled to fit the window and centred with black bars. Touches and screenshots use the same
// mapping, so what the player sees, clicks and saves always agree.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PlatformFramebuffer;

//! The phone's screen in portrait, in view points (one point per framebuffer pixel).
constexpr int PHONE_VIEW_WIDTH = 320;
constexpr int PHONE_VIEW_HEIGHT = 480;

//! The rectangle of the window the picture fills, in window units, top-left origin.
struct PictureRect
{
	float x;
	float y;
	float width;
	float height;
};

//! Size of the picture as the player sees it: 480 x 320 for orientations 1 and 3, else 320 x 480.
void Platform_ShownSize(int orientation, int* width, int* height);

//! The largest rectangle with the shown picture's proportions centred in a window of the given
//! size (an empty window gives an empty rectangle).
PictureRect Platform_FitPicture(int windowWidth, int windowHeight, int orientation);

//! A point of the picture as shown (0 .. shown width, 0 .. shown height) to the view point it
//! shows, and back. For orientations 3 and 1 the shown point is the game's landscape point.
void Platform_ShownToView(int orientation, float shownX, float shownY, float* viewX, float* viewY);
//! The pixel of a width x height framebuffer read by Platform_ReadFramebuffer (rows from the
//! bottom) that the shown picture's pixel (shownX, shownY) shows: its index in the pixels.
size_t Platform_ShownPixelSource(int orientation, int shownX, int shownY, int width, int height);
void Platform_ViewToShown(int orientation, float viewX, float viewY, float* shownX, float* shownY);

//! A window point to the view point under it. Points over the black bars are moved to the
//! nearest edge of the picture, so a finger sliding off the picture stays on its border.
void Platform_WindowToView(const PictureRect& picture, int orientation, float windowX, float windowY, float* viewX,
	float* viewY);

//! Writes the view's framebuffer (the phone's size) as a PNG of the picture as the player sees it
//! in the given orientation: each pixel of the shown picture takes the view pixel under its
//! centre (a smaller framebuffer gives its edge pixels for the view points it lacks). False, with
//! the reason, when it has no pixels or cannot be written.
bool Platform_WriteShownPicture(const PlatformFramebuffer& framebuffer, int orientation, const std::string& path,
	std::string& error);

//! The shown picture composed on the CPU for a window, the way presenting through GL with its
//! nearest filter shows it at a whole-number scale: framebuffer pixels (RGBA rows from the
//! bottom, as Platform_ReadFramebuffer reads them) turned for the orientation, scaled and centred
//! as Platform_FitPicture places them, written as 0x00RRGGBB pixels in rows from the top. A window
//! presents it without drawing a quad of the window's size through GL.
class ShownPictureComposer
{
public:
	//! Composes into `image` (width x height pixels, rows `pitch` pixels apart); the bars around
	//! the picture are left as they are. False, with nothing written, when the picture is not
	//! shown at a whole-number scale in such a window.
	bool Compose(const unsigned char* rgba, int fbWidth, int fbHeight, int orientation, std::uint32_t* image, int width,
		int height, int pitch);

private:
	std::vector<std::uint32_t> m_sources; // per shown pixel, its framebuffer pixel
	int m_orientation = -1;
	int m_fbWidth = 0;
	int m_fbHeight = 0;
};
