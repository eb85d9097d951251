#pragma once

class EAGLView;

//! The application delegate: what happens when the game is launched, loses and regains the
//! player's attention (the window's focus) and is terminated (the window closed, the run over).
class MarrowickAppDelegate
{
public:
	MarrowickAppDelegate();
	//! Lets go of the view and the window: deletes the view, then closes the window.
	~MarrowickAppDelegate();

	//! Records the shared objects, sets the accelerometer to its slow rate with the delegate
	//! listening, and starts the view's frame timer at 1/60 s.
	void applicationDidFinishLaunching();
	//! Frames slow to 0.2 s, the application counts as interrupted, the music goes silent (and
	//! plays on when it was paused) and the game lets go of its keys and pauses a running level.
	void applicationWillResignActive();
	//! Frames at 1/60 s again; after a resign, the music and the game's keys come back.
	void applicationDidBecomeActive();
	//! Writes the option file when the game asked for it and stops the user's music.
	void applicationWillTerminate();

	//! What the delegate reads of the accelerometer until the game's own listener takes over.
	static void accelerometerDidAccelerate(void* context, double x, double y, double z);

	EAGLView* glView; // owned; the window itself is the platform's (Platform/PlatformWindow.h)
};
