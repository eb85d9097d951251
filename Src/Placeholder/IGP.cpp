// Stands in for the promotion catalogue until it exists.
#include "IGP.h"

#include "GameGlobals.h"

// Keeps one catalogue object in igp: LoadIGP creates it, DrawIGP deletes it once PaintIGP answers
// 1, and touches reach it while it exists.
bool g_justQuitFromIGP = false;

IGP* igp = nullptr;

bool isInIGP()
{
	return igp != nullptr;
}

void LoadIGP(int language)
{
	igp = new IGP(g_sharedInstanceUIApplication, g_sharedInstanceUIWindow, g_sharedInstanceUIView, language);
}

int DrawIGP()
{
	if (!igp)
		return 0;
	if (igp->PaintIGP() != 1)
		return 0;
	delete igp;
	igp = nullptr;
	return 1;
}

void handleTouchInIGP2(Touch touch)
{
	if (igp)
		igp->handleTouch(touch);
}
