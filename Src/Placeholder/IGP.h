// Stands in for the promotion catalogue until it exists.
#pragma once

//! One touch as the GL view hands it over: platform phase (0 began, 1 moved, 2 stationary,
//! 3 ended, 4 cancelled), previous and current location in view coordinates, tap count.
struct Touch
{
	int phase;
	float prevX;
	float prevY;
	float x;
	float y;
	int tapCount;
};

//! The catalogue of the maker's other games. There is no catalogue to show yet: it closes at its
//! first frame and leaves the GL layer to the game.
class IGP
{
public:
	IGP(void* application, void* window, void* view, int language) {}
	virtual ~IGP() {}

	//! One catalogue frame; 1 when the catalogue has closed.
	int PaintIGP() { return 1; }
	//! Whether the GL layer must be drawn and presented this frame.
	bool MustRender() const { return true; }
	void HideNotify() {}
	void ShowNotify() {}
	void handleTouch(Touch touch) {}
};

//! Set when the catalogue state exits; the main-menu pages read it, the next touch clears it.
extern bool g_justQuitFromIGP;

//! The promotion catalogue while it is open, else null.
extern IGP* igp;

//! True while the promotion catalogue is open.
bool isInIGP();
//! Opens the catalogue in the given language.
void LoadIGP(int language);
//! Runs one catalogue frame; 1 when the catalogue finished (it is then deleted), else 0.
int DrawIGP();
//! Hands one touch to the open catalogue.
void handleTouchInIGP2(Touch touch);
