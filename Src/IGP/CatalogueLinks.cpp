/*
 * Builds the catalogue's web addresses and runs the requests that go with them. Addresses start as
 * templates whose upper-case place holders are replaced by percent-encoded facts about game,
 * player and device; the install identifier and date among these are kept in the documents folder.
 * The start-up ping is sent and forgotten, while a store link is resolved in stages: a
 * reachability check, a request, then a test of the address in the answer. That second path moves
 * on only when Step is called repeatedly and the request's callbacks arrive, with m_status
 * recording the outcome.
 */
#include "CatalogueLinks.h"

#include "CatalogueDownload.h"
#include "CatalogueFiles.h"
#include "CatalogueHelpers.h"
#include "CatalogueHost.h"
#include "PlatformLink.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <random>

namespace igp
{

DeviceFacts CurrentDeviceFacts()
{
	DeviceFacts facts;
	facts.model = GetDeviceModel();
	facts.systemVersion = GetDeviceSystemVersion();
	facts.identifier = InstallIdentifier();
	return facts;
}

// Keeps the stored identifier only if it is exactly 32 lower-case hex digits; otherwise a new one
// is drawn and written over it. The value stays the same between calls once that write has
// succeeded.
std::string InstallIdentifier()
{
	std::string id;
	if (ReadDocumentsFile("installid", 64, id) && id.size() == 32 &&
		id.find_first_not_of("0123456789abcdef") == std::string::npos)
		return id;
	std::random_device random;
	static const char digits[] = "0123456789abcdef";
	id.clear();
	for (int i = 0; i < 32; ++i)
		id += digits[random() % 16];
	WriteDocumentsFile("installid", id);
	return id;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
	// An empty search text matches at every position, so the loop below would never end.
	if (from.empty())
		return text;
	// Searching resumes behind the inserted text, so a replacement that contains the search text
	// is not expanded again: X to XX turns aXb into aXXb.
	for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
		text.replace(at, from.size(), to);
	return text;
}

std::string UrlEncode(const std::string& value)
{
	std::string out;
	// Works byte by byte as unsigned char, which isalnum needs for values above 127. A space
	// becomes %20, and a two-byte UTF-8 letter becomes two escapes.
	for (unsigned char c : value)
	{
		if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
			out += static_cast<char>(c);
		else
		{
			char hex[4];
			std::snprintf(hex, sizeof(hex), "%%%02X", c);
			out += hex;
		}
	}
	return out;
}

namespace
{

std::string Country(const Identity& identity)
{
	return identity.country.empty() ? "XX" : identity.country;
}

// The place holders of the configuration and store links, in the order they are replaced.
std::string FillLink(std::string link, const std::string& game, const Identity& identity, const DeviceFacts& device)
{
	// Matching is case-sensitive, which leaves the lower-case parameter names alone. Each pass
	// also searches the values already filled in, so the order of these lines affects the result.
	link = ReplaceAll(link, "GAME", UrlEncode(game));
	link = ReplaceAll(link, "VERSION", UrlEncode(identity.version));
	link = ReplaceAll(link, "FROM", UrlEncode(identity.game));
	link = ReplaceAll(link, "LANG", UrlEncode(identity.language));
	link = ReplaceAll(link, "COUNTRY", UrlEncode(Country(identity)));
	link = ReplaceAll(link, "DEVICE", UrlEncode(device.model));
	link = ReplaceAll(link, "FIRMWARE", UrlEncode(device.systemVersion));
	link = ReplaceAll(link, "UDIDPHONE", UrlEncode(device.identifier));
	return link;
}

} // namespace

std::string ConfigUrl(const Identity& identity, const DeviceFacts& device)
{
	Endpoints endpoints = GetEndpoints();
	std::string query = "/getAdvertisedGames140.php?lang=LANG&reg=COUNTRY&game=FROM&version=VERSION&d=DEVICE&f="
						"FIRMWARE&udid=UDIDPHONE";
	// The query has no "GAME" place holder; the others are filled in the same order.
	query = FillLink(query, std::string(), identity, device);
	// The host is joined on after filling, so no replacement can alter it.
	return "http://" + endpoints.configHost + query;
}

// The first successful call fixes the date, in local time; later calls return the stored text.
std::string InstallDate()
{
	std::string date;
	if (ReadDocumentsFile("dateI", 64, date) && !date.empty())
		return date;
	std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	char text[32];
	std::strftime(text, sizeof(text), "%Y-%m-%d_%H:%M:%S", &local);
	// A date that could not be stored is not reported, so the next call tries again instead of
	// giving out changing dates.
	if (!WriteDocumentsFile("dateI", text))
		return std::string();
	return text;
}

std::string PingUrl(const Identity& identity, const DeviceFacts& device, const std::string& installDate,
	const std::string& gameVersion)
{
	std::string url = GetEndpoints().redirectBase +
		"/redir/iphoneloading.php?game=GAMECODE&country=CTRY&lg=LANGUAGE&ver=IGPVERSION&d=IPHONE&f=FIRMWARE&udid="
		"UDIDPHONE&date_r=INSTALLDATE&g_ver=GAMEVERSION";
	url = ReplaceAll(url, "GAMECODE", UrlEncode(identity.game));
	url = ReplaceAll(url, "CTRY", UrlEncode(Country(identity)));
	url = ReplaceAll(url, "LANGUAGE", UrlEncode(identity.language));
	url = ReplaceAll(url, "IGPVERSION", UrlEncode(identity.version));
	url = ReplaceAll(url, "IPHONE", UrlEncode(device.model));
	url = ReplaceAll(url, "FIRMWARE", UrlEncode(device.systemVersion));
	url = ReplaceAll(url, "UDIDPHONE", UrlEncode(device.identifier));
	url = ReplaceAll(url, "INSTALLDATE", UrlEncode(installDate));
	// Spaces are taken out before encoding, so "1.2 b" is sent as 1.2b and not as 1.2%20b.
	url = ReplaceAll(url, "GAMEVERSION", UrlEncode(ReplaceAll(gameVersion, " ", "")));
	// Encoded values hold no plain spaces, so this can only affect ones that came with the
	// configured base.
	return ReplaceAll(url, " ", "");
}

std::string StoreLink(const std::string& code, const Identity& identity, const DeviceFacts& device,
	const std::string& originTag, bool video)
{
	std::string link = GetEndpoints().redirectBase +
		(video ? "/redir/?from=FROM&op=IPHO&pp=1&t=video&game=GAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&f="
				 "FIRMWARE&udid=UDIDPHONE"
			   : "/redir/?from=FROM&op=IPHO&pp=1&game=GAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&f=FIRMWARE&"
				 "udid=UDIDPHONE");
	link = FillLink(link, code, identity, device);
	// Added after filling, so a tag that happens to contain a place holder's name stays as it is.
	if (!originTag.empty())
		link += "&spec_cat=" + UrlEncode(originTag);
	return link;
}

std::string DemoFileUrl(const std::string& name)
{
	// The name is encoded as a single path segment: a slash in it would become %2F, while letters,
	// dots and underscores pass unchanged.
	return "http://" + GetEndpoints().configHost + "/IGPPackages/" + UrlEncode(name);
}

namespace
{

// Set once the ping has been started, not when it is answered, and never set back.
std::atomic<bool> s_gameInfoSent{false};

// The ping's request: its answer is dropped and it deletes itself at the end.
class PingRequest : public IUrlRequestDelegate
{
public:
	void didReceiveResponse(PlatformUrlRequest*) override {}
	void didReceiveData(PlatformUrlRequest*, const char*, std::size_t) override {}
	// The object must come from new and must not be touched after either ending, and the request
	// may deliver only one of them.
	void didFailWithError(PlatformUrlRequest*, const std::string&) override { delete this; }
	void didFinishLoading(PlatformUrlRequest*) override { delete this; }
};

} // namespace

// An index outside the language list leaves the language empty and the ping still goes out.
// Building the address can write the identifier and install date files, even if the request then
// fails to start.
bool SendGameInfo(int languageIndex, const std::string& gameVersion)
{
	std::string data;
	IgpData igpdata;
	if (!ReadCatalogueFile("igpdata", 4096, data) || !ParseIgpData(data, igpdata))
		return false;
	Identity identity;
	identity.game = igpdata.game;
	identity.version = igpdata.version;
	if (languageIndex >= 0 && languageIndex < static_cast<int>(igpdata.languages.size()))
		identity.language = igpdata.languages[languageIndex];
	identity.country = GetDeviceCountryCode();
	std::string url = PingUrl(identity, CurrentDeviceFacts(), InstallDate(), gameVersion);
	PingRequest* ping = new PingRequest;
	std::string error;
	if (!PlatformUrlRequest::Start(url, 13.0, true, 4096, ping, error))
	{
		// No request took the delegate over, so no callback will delete it.
		delete ping;
		return false;
	}
	s_gameInfoSent = true;
	return true;
}

bool GameInfoSent()
{
	return s_gameInfoSent;
}

// The request holds this object as its delegate, so it is cancelled before the object goes away.
LinkGrabber::~LinkGrabber()
{
	EndCheck();
	if (m_request)
		m_request->Cancel();
	trace(TraceGrabberRelease, "Releasing LinkGrabber\n");
}

// Replaces a running request. Only failure touches m_status, so callers set Probing or Resolving
// beforehand.
void LinkGrabber::Start(const std::string& url, double seconds)
{
	if (m_request)
		m_request->Cancel();
	m_request = nullptr;
	m_received.clear();
	std::string error;
	// An answer longer than an address can be is not waited for.
	m_request = PlatformUrlRequest::Start(url, seconds, false, 4096, this, error);
	if (!m_request)
	{
		trace(TraceLinkGrabber, "Unable to connect!\n");
		m_status = Failed;
	}
}

void LinkGrabber::PokeConnectivity()
{
	EndCheck();
	m_status = Probing;
	Start(GetEndpoints().probeUrl, 10.0);
	// Start changes the status to Failed when it cannot connect, so this tells the two outcomes
	// apart.
	if (m_status == Probing)
		trace(TraceLinkGrabber, "Trying to poke!\n");
}

// Only prepares the work: the request for url waits until Step sees the configuration host answer.
// The url must not be empty, because Step takes an empty pending link to mean nothing to do.
void LinkGrabber::GetRedirectLink(const std::string& url)
{
	trace(TraceLinkGrabber, "Attempting to get redirect link\n");
	m_status = Resolving;
	m_finalLink.clear();
	if (m_request)
		m_request->Cancel();
	m_request = nullptr;
	Endpoints endpoints = GetEndpoints();
	m_pendingLink = url;
	// A negative value means not yet timed; the first Step puts in its own now, so the limit runs
	// on the caller's clock.
	m_checkStart = -1;
	m_reach.Start(endpoints.configHost, endpoints.configPort);
}

void LinkGrabber::EndCheck()
{
	m_reach.Cancel();
	m_pendingLink.clear();
	m_checkStart = -1;
}

void LinkGrabber::Step(double now)
{
	if (m_pendingLink.empty())
		return;
	if (m_checkStart < 0)
		m_checkStart = now;
	PlatformReachability::Status reach = m_reach.Poll();
	// With a reachSeconds of 5 and a first Step at 100, a check still open at 105 goes on waiting,
	// and one open at 106 fails.
	if (reach == PlatformReachability::Checking && now - m_checkStart <= GetEndpoints().reachSeconds)
		return;
	// Copied first because EndCheck clears m_pendingLink.
	std::string url = m_pendingLink;
	EndCheck();
	// Checking at this point means that the time ran out.
	if (reach == PlatformReachability::NotReachable || reach == PlatformReachability::Checking)
	{
		trace(TraceLinkGrabber, "Connectivity not found!\n");
		m_status = Failed;
		return;
	}
	Start(url, 13.0);
}

void LinkGrabber::didReceiveResponse(PlatformUrlRequest*)
{
	m_received.clear();
}

void LinkGrabber::didReceiveData(PlatformUrlRequest*, const char* data, std::size_t size)
{
	m_received.append(data, size);
}

void LinkGrabber::didFailWithError(PlatformUrlRequest*, const std::string&)
{
	// The request is over; forgetting it keeps Start and the destructor from cancelling it later.
	m_request = nullptr;
	m_status = Failed;
	trace(TraceLinkGrabber, "Error while trying to connect\n");
}

void LinkGrabber::didFinishLoading(PlatformUrlRequest*)
{
	m_request = nullptr;
	// Probe and link request share these callbacks, and the status tells them apart. For a probe
	// an answer is enough; its content is ignored.
	if (m_status == Probing)
	{
		trace(TraceLinkGrabber, "Poke successful\n");
		m_status = Idle;
		return;
	}
	trace(TraceLinkGrabber, "Link received\n");
	std::string link = m_received;
	// Drops the line end a server may put after the address; leading white space is not removed.
	while (!link.empty() && std::isspace(static_cast<unsigned char>(link.back())))
		link.pop_back();
	// Only a whole http or https address fits for the browser; anything else is a failure.
	if (link.size() < 5 || link.size() > MaxLink || !Platform_IsOpenableLink(link))
	{
		trace(TraceLinkGrabber, "Bad link\n");
		m_status = Failed;
		return;
	}
	// Stored before the status changes, so Received goes with a filled link. After a failure it
	// stays empty, as GetRedirectLink cleared it.
	m_finalLink = link;
	trace(TraceLinkGrabber, "Good link\n");
	m_status = Received;
}

} // namespace igp
