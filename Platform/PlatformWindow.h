#pragma once

// The window, its OpenGL ES 1.1 contexts, presenting the game's picture, and the window's
// events (pointers, keys, game controllers, focus, closing), in place of the phone's
// application framework.

#include "PlatformScreen.h"

#include <irrlicht/Keycodes.h>

#include <string>

//! What Platform_OpenWindow makes.
struct PlatformWindowSettings
{
	bool headless = false; // SDL's offscreen driver: no window on screen
	bool fullscreen = false; // the whole desktop (the window's size is kept for leaving it)
	int width = 960;       // the 480 x 320 screen at 2x
	int height = 640;
	const char* title = "Marrowick";
	// A PNG or JPEG file shown as the window's own icon (in window lists and the task switcher);
	// none when empty or headless.
	std::string iconFile;
};

//! Starts SDL's video and game controllers and opens the window with two OpenGL ES 1.1 contexts
//! that share their objects: the game's context, current afterwards, and a small one that only
//! presents the picture, so presenting never touches the GL state the engine's driver keeps.
//! Loads the OES framebuffer entry points. The run is headless (SDL's offscreen driver) when
//! asked, when neither DISPLAY nor WAYLAND_DISPLAY is set, or when SDL_VIDEODRIVER says
//! "offscreen". False, with a message and nothing left open, when a part cannot be made. An icon
//! file that cannot be read is said as a warning, and the window opens with the desktop's own icon.
bool Platform_OpenWindow(const PlatformWindowSettings& settings, std::string& error);
//! Deletes the contexts, closes the window and stops SDL's video. Nothing when none is open.
void Platform_CloseWindow();
bool Platform_IsWindowOpen();
//! True when the run has no window on screen.
bool Platform_IsHeadless();
//! Shows an error the game cannot go on from in a message box over the window, and waits until
//! the player closes it; nothing in a headless run or without a window. The text is wrapped
//! (Platform_WrapText) to a width the screen holds, and the box is centred on the window when the
//! window is wholly on the screen, else on the screen, so the box stays inside it.
void Platform_ShowError(const std::string& text);
//! The text with every line broken into lines of at most `columns` characters (UTF-8 characters
//! counted, not bytes): at spaces, and a word longer than a line (a file's path) after a '/'
//! where one fits, else at the width itself. Line breaks of the text stay.
std::string Platform_WrapText(const std::string& text, std::size_t columns);
//! The SDL window, for code that hands the window on (null when none is open).
void* Platform_GetNativeWindow();

//! Makes the game's context current; false when there is none.
bool Platform_MakeGameContextCurrent();
//! Makes no context current.
void Platform_ClearCurrentContext();
bool Platform_IsGameContextCurrent();

//! Full screen on the desktop's own mode, or back to the window; the picture keeps its
//! proportions either way (black bars beside it). False, changing nothing, without a window or
//! when the video driver refuses.
bool Platform_SetFullscreen(bool on);
bool Platform_IsFullscreen();

//! The window's size in window units, the units pointer positions come in.
void Platform_GetWindowSize(int* width, int* height);
//! Where the picture of the orientation sits in the window now.
PictureRect Platform_GetPictureRect(int orientation);

//! Draws the texture holding the game's portrait framebuffer into the window, turned for the
//! orientation and scaled to fit, with black bars around. The presenting context stays current
//! until Platform_ShowPicture, so what was drawn can still be read back.
void Platform_DrawPicture(unsigned texture, int orientation);
//! Shows what was drawn, then makes the game's context current again.
void Platform_ShowPicture();
//! Shows the game's framebuffer in the window as Platform_DrawPicture and Platform_ShowPicture
//! do (and with them where it must), but on an X11 display at a whole-number scale composed on
//! the CPU and put into the window by the display server, which costs far less CPU than drawing
//! a quad of the window's size through the software renderer. The game's context stays current.
void Platform_PresentPicture(const PlatformFramebuffer& framebuffer, int orientation);
//! With false, Platform_PresentPicture always draws through GL (to compare the two ways).
void Platform_AllowDirectPicture(bool allow);
//! The pictures shown since the window opened.
unsigned long Platform_GetPicturesShown();

enum class PlatformEventType
{
	None,
	Quit,        // the window was closed
	FocusLost,
	FocusGained,
	Resized,
	PointerDown, // a finger or the left mouse button
	PointerMove,
	PointerUp,
	KeyDown,
	KeyUp,
	ControllerButtonDown,
	ControllerButtonUp,
	ControllerAxis,
	ToggleFullscreen // F11 or Alt+Return pressed (the keys are not passed on)
};

enum class ControllerButton
{
	A,
	B,
	X,
	Y,
	Back,
	Start,
	DPadUp,
	DPadDown,
	DPadLeft,
	DPadRight,
	Other
};

enum class ControllerAxis
{
	LeftX,
	LeftY,
	Other
};

//! One event of the window. Pointer ids: 1 is the mouse, fingers take the lowest free id from 2
//! while they are down.
struct PlatformEvent
{
	PlatformEventType type = PlatformEventType::None;
	long pointerId = 0;
	float x = 0.0f; // window units
	float y = 0.0f;
	int tapCount = 0;
	//! The mouse only: the right button (pointer down and up), or a move with no button held
	//! (pointer move); neither is a touch.
	bool rightButton = false;
	bool hover = false;
	irr::EKEY_CODE key = irr::KEY_KEY_CODES_COUNT;
	wchar_t character = 0;
	bool shift = false;
	bool control = false;
	bool repeat = false;
	int controller = 0; // the controller's instance number
	ControllerButton button = ControllerButton::Other;
	ControllerAxis axis = ControllerAxis::Other;
	float value = 0.0f; // axis position, -1 .. 1
};

//! The next event the game cares about; false when none is waiting. Game controllers are opened
//! and closed here as they come and go.
bool Platform_PollEvent(PlatformEvent& event);
