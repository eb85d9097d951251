// What the rest of the game sees of the promotion catalogue: open it, run a frame, hand it the
// touches and the activation changes, and where its files and services are.
#pragma once

#include <string>

//! One touch as the GL view hands it over: platform phase (0 began, 1 moved, 2 stationary,
//! 3 ended, 4 cancelled), previous and current location in the portrait view's points, tap count.
struct Touch
{
	int phase;
	float prevX;
	float prevY;
	float x;
	float y;
	int tapCount;
};

//! Set when the catalogue state exits; the main-menu pages read it, the next touch clears it.
extern bool g_justQuitFromIGP;

//! True while the promotion catalogue is open.
bool isInIGP();
//! Opens the catalogue in the given language (0 to 5); nothing when one is open.
void LoadIGP(int language);
//! Runs one catalogue frame and draws its views; 1 when the catalogue finished (it is then
//! deleted), else 0.
int DrawIGP();
//! Hands one touch to the open catalogue: its views first, then its row of covers.
void handleTouchInIGP2(Touch touch);
//! The player's "back" key: the open catalogue does what the back button on show does.
void BackInIGP();
//! The application was deactivated or activated again.
void IGPHideNotify();
void IGPShowNotify();
//! Asks the open catalogue to close, as its back buttons do.
void CloseIGP();

//! The environment variable that names the catalogue's service host.
constexpr const char* CATALOGUE_HOST_VARIABLE = "MARROWICK_CATALOGUE_HOST";

//! Where the catalogue reads its application files and keeps its downloads, and the host
//! ("host" or "host:port", optionally after "http://") of its configuration and redirect
//! services; an empty host keeps the built-in addresses. False for a host that is not one.
bool ConfigureCatalogue(const std::string& bundleFolder, const std::string& documentsFolder,
	const std::string& serviceHost);
//! At start, once its folders are set: the second names writes of the catalogue's downloads left
//! when a kill cut them off are settled as the saves' are (beside a whole file they go, a missing
//! file takes its last content back), each step that is not a plain removal said as a warning.
void SettleCatalogueDocuments();
//! Whether the catalogue draws through GL (off for runs without a GL context).
void SetCatalogueDrawing(bool withGL);
