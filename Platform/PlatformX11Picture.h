#pragma once

// Presenting on an X11 display without GL: the game's picture, read back from its framebuffer,
// composed on the CPU (ShownPictureComposer) into a shared-memory image of the window's size and
// put into the window by the X server (MIT-SHM). Presenting through GL instead draws a quad of the
// window's size through the software renderer, which costs several times the CPU of this. Used
// only where it applies: an X11 window, the shared-memory extension, a 24-bit true-colour visual
// of 32-bit pixels, and a whole-number scale.

struct PlatformFramebuffer;
struct SDL_Window;

//! Shows the framebuffer's picture in the window (the game's context current, its drawing
//! finished or not: reading it back waits for it). False when this way does not apply now; the
//! caller then presents through GL.
bool PlatformX11_ShowPicture(SDL_Window* window, const PlatformFramebuffer& framebuffer, int orientation);
//! Lets go of the shared image and the display's resources (the window is closing).
void PlatformX11_Release();
