/*
 * Keeps at most one open catalogue, a screen and a core that know each other, and offers the game
 * plain functions to open it, run its frames and pass it touches and notices. LoadIGP makes the
 * pair; DrawIGP runs the core, draws the screen and deletes both once the core says it has
 * finished. Touch, back, notice and close calls do nothing while no catalogue is open. The
 * folders, host and drawing mode are set separately from opening.
 */
#include "IGP.h"

#include "CatalogueCore.h"
#include "CatalogueDownload.h"
#include "CatalogueHost.h"
#include "CatalogueScreen.h"
#include "DebugFlags.h"
#include "PlatformLog.h"
#include "PlatformTimer.h"
#include "UniqueTimer.h"

#include <cstdlib>
#include <memory>

bool g_justQuitFromIGP = false;

namespace
{

struct OpenCatalogue
{
	// The screen outlives the core, which talks to it until its destructor has joined its threads.
	std::unique_ptr<igp::CatalogueScreen> screen;
	std::unique_ptr<igp::Catalogue> core;
	// The state and tab last written to the trace; DrawIGP writes a line only when the current
	// value differs.
	int tracedState = -100;
	int tracedTab = -1;
};

OpenCatalogue* s_open = nullptr;
bool s_withGL = true;

// The game's clock (virtual in fixed-step runs), else the platform's.
double Now()
{
	// Both clocks are turned into seconds: 2500 from the game clock and 2500000 microseconds from
	// the platform both give 2.5.
	if (const UniqueTimer* clock = igp::GameClock())
		return clock->GetRealTime() / 1000.0;
	return static_cast<double>(Platform_GetMicroseconds()) / 1e6;
}

bool ValidHostName(const std::string& host)
{
	// 253 characters is the longest a DNS name may be in text form. The loop below admits letters,
	// digits, dots and hyphens, so a slash, space or second colon refuses the host.
	if (host.empty() || host.size() > 253)
		return false;
	for (char c : host)
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
			return false;
	return true;
}

} // namespace

bool isInIGP()
{
	return s_open != nullptr;
}

void LoadIGP(int language)
{
	// A second call while one is open changes nothing, not even the language.
	if (s_open)
		return;
	s_open = new OpenCatalogue;
	s_open->screen.reset(new igp::CatalogueScreen(s_withGL));
	igp::Catalogue::Options options;
	options.language = language;
	// The core needs the screen when it is made, so the screen comes first; Attach then gives the
	// screen its way back to the core.
	options.views = s_open->screen.get();
	options.withGL = s_withGL;
	s_open->core.reset(new igp::Catalogue(options));
	s_open->screen->Attach(s_open->core.get());
	level_trace("catalogue: opened\n");
}

int DrawIGP()
{
	if (!s_open)
		return 0;
	double now = Now();
	int finished = s_open->core->PaintIGP(now);
	// On the frame that finishes, nothing is drawn and the pair is deleted below.
	if (finished != 1)
	{
		s_open->screen->Draw(now);
		// The scripted runs follow the catalogue through its states and tabs.
		igp::Catalogue& core = *s_open->core;
		if (core.GetState() != s_open->tracedState)
		{
			s_open->tracedState = core.GetState();
			level_trace("catalogue: state %d, %d games listed\n", s_open->tracedState,
				static_cast<int>(core.CatalogueList().size()));
		}
		if (s_open->screen->SelectedTab() != s_open->tracedTab)
		{
			s_open->tracedTab = s_open->screen->SelectedTab();
			level_trace("catalogue: tab %d\n", s_open->tracedTab);
		}
		return 0;
	}
	level_trace("catalogue: closed\n");
	// The core goes while the screen and s_open are still there, since its destructor may still
	// use the screen.
	s_open->core.reset();
	delete s_open;
	s_open = nullptr;
	return 1;
}

void handleTouchInIGP2(Touch touch)
{
	if (!s_open)
		return;
	igp::CatalogueTouch t;
	t.phase = touch.phase;
	t.prevX = touch.prevX;
	t.prevY = touch.prevY;
	t.x = touch.x;
	t.y = touch.y;
	t.tapCount = touch.tapCount;
	// The views take what lands on them; the debug corners see every touch, the covers the rest.
	// While the catalogue takes no input (loading, a link resolved, the focus lost) nothing does.
	if (!s_open->screen->InputEnabled())
		return;
	bool taken = s_open->screen->HandleTouch(t, Now());
	// The second argument tells the core whether the touch is still free; the core is called even
	// when a view took it.
	s_open->core->HandleTouch(t, !taken);
}

void BackInIGP()
{
	if (s_open)
		s_open->screen->Back(Now());
}

void IGPHideNotify()
{
	if (s_open)
		s_open->core->HideNotify();
}

void IGPShowNotify()
{
	if (s_open)
		s_open->core->ShowNotify();
}

void CloseIGP()
{
	// This only sets the state. The catalogue stays open until a later DrawIGP sees it finish.
	if (s_open)
		s_open->core->SetState(igp::StateClosing, Now());
}

void SettleCatalogueDocuments()
{
	for (const std::string& sentence : igp::SettleDocuments())
		Platform_Log(PlatformLogLevel::Warning, "catalogue: %s", sentence.c_str());
}

bool ConfigureCatalogue(const std::string& bundleFolder, const std::string& documentsFolder,
	const std::string& serviceHost)
{
	// The folders are set before the host is checked, so they hold even when the call returns
	// false.
	igp::SetCatalogueFolders({bundleFolder, documentsFolder});
	if (serviceHost.empty())
		return true;
	std::string scheme = "http://";
	std::string host = serviceHost;
	if (host.compare(0, 7, "http://") == 0)
		host = host.substr(7);
	else if (host.compare(0, 8, "https://") == 0)
	{
		scheme = "https://";
		host = host.substr(8);
	}
	// One closing slash is dropped: "host:8080/" becomes name "host" and port 8080. A path or a
	// further slash stays in and is refused by the checks below.
	if (!host.empty() && host.back() == '/')
		host.pop_back();
	int port = scheme == "https://" ? 443 : 80;
	std::string name = host;
	std::size_t colon = host.rfind(':');
	if (colon != std::string::npos)
	{
		name = host.substr(0, colon);
		std::string digits = host.substr(colon + 1);
		// Five digits at most keep atoi within an int; the range check then refuses 0 and values
		// such as 70000.
		if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
			return false;
		port = std::atoi(digits.c_str());
		if (port < 1 || port > 65535)
			return false;
	}
	if (!ValidHostName(name))
		return false;
	// Starting from the current endpoints keeps the fields that are not set here.
	igp::Endpoints endpoints = igp::GetEndpoints();
	endpoints.configHost = name;
	endpoints.configPort = port;
	endpoints.hostHeader = name;
	// The base keeps the port as it was given, while configHost and hostHeader hold the bare name.
	endpoints.redirectBase = scheme + host;
	endpoints.probeUrl = endpoints.redirectBase + "/empty.txt";
	igp::SetEndpoints(endpoints);
	return true;
}

void SetCatalogueDrawing(bool withGL)
{
	// Read only by LoadIGP, so a change takes effect at the next opening.
	s_withGL = withGL;
}
