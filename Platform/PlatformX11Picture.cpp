#include "PlatformX11Picture.h"

#include "PlatformGLES.h"
#include "PlatformScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

#include <cstring>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace
{
// One shared image of the window's size. The server reads it after the put; it is written again
// only after a round trip that the put came before (the server is done with it then).
struct SSharedImage
{
	XImage* Image = nullptr;
	XShmSegmentInfo Segment{};
	bool Pending = false; // put, no round trip since
	int Orientation = -1; // the picture's turn when last composed: its bars follow it
};

struct SX11Picture
{
	bool Refused = false; // this display cannot take it: GL presents
	Display* XDisplay = nullptr;
	Window XWindow = 0;
	Visual* XVisual = nullptr;
	// Two images taken in turn: a frame writes the one put two frames ago, which the server has
	// long finished, so its round trip seldom waits.
	SSharedImage Images[2];
	int Next = 0;
	int Width = 0;
	int Height = 0;
	std::vector<unsigned char> Pixels; // the framebuffer read back, RGBA rows from the bottom
	ShownPictureComposer Composer;
};
SX11Picture s_picture;

// Waits until the server is done reading the image. The round trip also covers the other image.
void WaitFor(SSharedImage& shared)
{
	if (!shared.Pending)
		return;
	XSync(s_picture.XDisplay, False);
	for (SSharedImage& image : s_picture.Images)
		image.Pending = false;
}

void FreeImage(SSharedImage& shared)
{
	if (!shared.Image)
		return;
	WaitFor(shared);
	XShmDetach(s_picture.XDisplay, &shared.Segment);
	XSync(s_picture.XDisplay, False);
	XDestroyImage(shared.Image);
	shmdt(shared.Segment.shmaddr);
	shared = SSharedImage();
}

void FreeImages()
{
	for (SSharedImage& shared : s_picture.Images)
		FreeImage(shared);
	s_picture.Width = s_picture.Height = 0;
}

// The window's display and visual, once: false (for good) when they do not suit.
bool Connect(SDL_Window* window)
{
	if (s_picture.XDisplay)
		return true;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !XShmQueryExtension(info.info.x11.display))
		return false;
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) || attributes.depth != 24 ||
		!attributes.visual || attributes.visual->red_mask != 0xFF0000 || attributes.visual->green_mask != 0xFF00 ||
		attributes.visual->blue_mask != 0xFF)
		return false;
	s_picture.XDisplay = info.info.x11.display;
	s_picture.XWindow = info.info.x11.window;
	s_picture.XVisual = attributes.visual;
	return true;
}

// A shared image of width x height, black; false when none can be made.
bool MakeImage(SSharedImage& shared, int width, int height)
{
	XImage* image = XShmCreateImage(s_picture.XDisplay, s_picture.XVisual, 24, ZPixmap, nullptr, &shared.Segment,
		static_cast<unsigned>(width), static_cast<unsigned>(height));
	if (!image)
		return false;
	if (image->bits_per_pixel != 32 || image->bytes_per_line % 4 != 0)
	{
		XDestroyImage(image);
		return false;
	}
	const size_t bytes = static_cast<size_t>(image->bytes_per_line) * height;
	shared.Segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
	if (shared.Segment.shmid < 0)
	{
		XDestroyImage(image);
		shared.Segment = XShmSegmentInfo();
		return false;
	}
	shared.Segment.shmaddr = static_cast<char*>(shmat(shared.Segment.shmid, nullptr, 0));
	shared.Segment.readOnly = False;
	const bool mapped = shared.Segment.shmaddr != reinterpret_cast<char*>(-1);
	const bool attached = mapped && XShmAttach(s_picture.XDisplay, &shared.Segment);
	if (attached)
		XSync(s_picture.XDisplay, False);
	// Marked for removal now: it goes once both sides let go of it, even after a crash.
	shmctl(shared.Segment.shmid, IPC_RMID, nullptr);
	if (!attached)
	{
		if (mapped)
			shmdt(shared.Segment.shmaddr);
		XDestroyImage(image);
		shared.Segment = XShmSegmentInfo();
		return false;
	}
	image->data = shared.Segment.shmaddr;
	std::memset(image->data, 0, bytes);
	shared.Image = image;
	shared.Orientation = -1;
	return true;
}

bool MakeImages(int width, int height)
{
	if (s_picture.Images[0].Image && s_picture.Width == width && s_picture.Height == height)
		return true;
	FreeImages();
	for (SSharedImage& shared : s_picture.Images)
		if (!MakeImage(shared, width, height))
		{
			FreeImages();
			return false;
		}
	s_picture.Width = width;
	s_picture.Height = height;
	return true;
}
} // namespace

bool PlatformX11_ShowPicture(SDL_Window* window, const PlatformFramebuffer& framebuffer, int orientation)
{
	if (s_picture.Refused || !window || !framebuffer.framebuffer)
		return false;
	if (!Connect(window))
	{
		s_picture.Refused = true;
		return false;
	}
	int width = 0, height = 0;
	SDL_GetWindowSize(window, &width, &height);
	if (width <= 0 || height <= 0 || !MakeImages(width, height))
		return false;

	SSharedImage& shared = s_picture.Images[s_picture.Next];
	WaitFor(shared);
	// A turn moves the bars: they are painted black again.
	if (orientation != shared.Orientation)
	{
		std::memset(shared.Image->data, 0, static_cast<size_t>(shared.Image->bytes_per_line) * height);
		shared.Orientation = orientation;
	}
	if (!Platform_ReadFramebufferInto(framebuffer, s_picture.Pixels) ||
		!s_picture.Composer.Compose(s_picture.Pixels.data(), framebuffer.width, framebuffer.height, orientation,
			reinterpret_cast<std::uint32_t*>(shared.Image->data), width, height, shared.Image->bytes_per_line / 4))
		return false;
	XShmPutImage(s_picture.XDisplay, s_picture.XWindow, DefaultGC(s_picture.XDisplay, DefaultScreen(s_picture.XDisplay)),
		shared.Image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), False);
	XFlush(s_picture.XDisplay);
	shared.Pending = true;
	s_picture.Next ^= 1;
	return true;
}

void PlatformX11_Release()
{
	if (s_picture.XDisplay)
		FreeImages();
	s_picture = SX11Picture();
}
#else
bool PlatformX11_ShowPicture(SDL_Window*, const PlatformFramebuffer&, int)
{
	return false;
}

void PlatformX11_Release()
{
}
#endif
