#pragma once

// The game's full-screen GL view: it owns the OpenGL ES context's framebuffer, builds the engine
// device, Root and the application, runs one frame each time its timer fires, turns touches
// into the game's landscape frame, presents the picture and tears everything down at the end.
// On Linux the phone's layer is a portrait texture of the phone's size that presenting draws,
// turned and scaled, into the desktop window (Platform/PlatformWindow.h).

#include "PlatformGLES.h"
#include "PlatformTimer.h"

#include "EDriverTypes.h"
#include "ILogger.h"

#include <irrlicht/irrTypes.h>
#include <irrlicht/vector2d.h>

#include <string>
#include <vector>

namespace irr
{
class IrrlichtDevice;
}
class CTSLiveobject;

//! The online client's game-side object, created with the view.
extern CTSLiveobject* g_pTSLiveObj;
//! Real time (ms) of the last game frame, and the real time since it.
extern irr::u32 recTime;
extern irr::u32 gRealTimeInterval;
//! Frames and milliseconds counted towards the next frame-rate figure (gFps).
extern irr::u32 gFrameElapsed;
extern irr::u32 gFrameTimeElapsed;

class EAGLView
{
public:
	//! One touch as the platform reports it, in view points (portrait 320 x 480, y down).
	struct Touch
	{
		long identity;
		float x;
		float y;
		float previousX;
		float previousY;
		double timestamp; // seconds
		int tapCount;
	};

	//! What the view is made with.
	struct Settings
	{
		std::string documentsFolder;                 // where game.sav and option.sav live
	};

	//! The frame periods: active and inactive.
	static constexpr double ACTIVE_INTERVAL = 1.0 / 60.0;
	static constexpr double INACTIVE_INTERVAL = 0.2;
	//! The orientation the game's picture is drawn in: landscape, the phone turned to the left.
	static constexpr irr::video::E_ORTHO_ORIENTATION GAME_ORIENTATION = irr::video::EOO_ROT270;

	//! An empty view: no framebuffer, device or application yet.
	EAGLView();
	//! The view's teardown: stops a share under way, shuts the application down and deletes it,
	//! deletes the online client's object, releases the singletons, drops the engine device,
	//! stops the timer and lets go of the context.
	~EAGLView();

	//! Builds the view on the window's game context (open already): framebuffer, documents
	//! folder paths, engine device, Root, the application (started) and the online client's
	//! object. False, leaving the view unusable, when the framebuffer, the documents folder or
	//! the device cannot be made; a start-up that fails leaves IsApplicationStarted() false.
	bool initWithCoder(const Settings& settings);
	bool IsApplicationStarted() const { return m_applicationStarted; }

	//! A view point to the game's landscape frame, by the driver's orthographic orientation:
	//! EOO_ROT270 gives (y, 320 - x'), EOO_ROT90 gives (480 - y, x'), with x' the view x truncated
	//! to a 16-bit integer; other orientations leave the point as it is.
	static irr::core::vector2df ConvertCoordP(float x, float y);
	//! The view point that ConvertCoordP turns into the given landscape point (for scripted
	//! touches, which are written in the game's frame).
	static irr::core::vector2df ViewPointForGamePoint(float x, float y);

	//! One frame: update, draw and present, in the order of the frame loop. A headless run has
	//! no one to show the picture to: its frames stay in the game's framebuffer (handed to the
	//! renderer with a flush) and only a frame asked for with PresentNextFrame is presented.
	void drawView();
	//! Has the next drawView present its picture in a headless run too: the shell asks for it
	//! on a frame whose screenshot is due, so the window holds what the screenshot shows.
	void PresentNextFrame() { m_presentRequested = true; }
	//! What presenting the last frame cost, wall time and CPU of the whole process in ms; 0 for a
	//! frame that was not presented.
	double GetPresentWallMs() const { return m_presentWallMs; }
	double GetPresentCpuMs() const { return m_presentCpuMs; }
	//! Starts the repeating frame timer with the animation interval; stopAnimation stops it.
	void startAnimation();
	void stopAnimation();
	//! Stores the frame period and restarts a running timer with it.
	void setAnimationInterval(double seconds);
	double GetAnimationInterval() const { return m_animationInterval; }
	PlatformFrameTimer& GetAnimationTimer() { return m_animationTimer; }
	//! Makes the context current, makes the framebuffer anew and draws a frame.
	void layoutSubviews();

	//! Makes the game's framebuffer (portrait colour texture and 16-bit depth of the phone's
	//! size, Platform_CreateFramebuffer) and sets the viewport to it; false, logged, when it is
	//! not complete.
	bool createFramebuffer();
	void destroyFramebuffer();
	//! The colour texture the game renders into.
	unsigned GetFramebufferTexture() const { return m_framebuffer.colorTexture; }
	const PlatformFramebuffer& GetFramebuffer() const { return m_framebuffer; }

	//! Touches from the platform; each is converted and handed to the touch pad and the online
	//! client, or, while the catalogue is open, to the catalogue unconverted.
	void touchesBegan(const std::vector<Touch>& touches);
	void touchesMoved(const std::vector<Touch>& touches);
	void touchesEnded(const std::vector<Touch>& touches);
	void touchesCancelled(const std::vector<Touch>& touches);

	//! Reads the game's framebuffer back and writes it as a PNG as the player sees it (landscape
	//! 480 x 320 in the game's orientations). False, with a message, when it cannot be written.
	bool TakeScreenshot(const std::string& path, std::string& error);

	//! The share link (ShareLink.h): asks the redirect service for the share address; true when
	//! the request was started, false after showing the failure alert.
	bool startTwitter();
	//! Whether the busy indicator of the share link shows.
	bool IsActivityShown() const;

private:
	enum TouchPhase
	{
		TOUCH_BEGAN = 0,
		TOUCH_MOVED = 1,
		TOUCH_ENDED = 3,
		TOUCH_CANCELLED = 4
	};

	void HandleTouches(const std::vector<Touch>& touches, TouchPhase phase);
	void handleTouchInIGP(const std::vector<Touch>& touches, TouchPhase phase);
	void Present();

	// The phone's colour renderbuffer is a texture here, so presenting can draw it.
	PlatformFramebuffer m_framebuffer;
	PlatformFrameTimer m_animationTimer;
	double m_animationInterval;
	irr::IrrlichtDevice* m_device; // the view's own reference, dropped at teardown
	bool m_applicationStarted;
	bool m_presentRequested; // for the next frame of a headless run
	double m_presentWallMs = 0.0;
	double m_presentCpuMs = 0.0;
};
