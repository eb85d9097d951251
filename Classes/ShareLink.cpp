#include "ShareLink.h"
#include "PlatformLog.h"

#include "LangMgr.h"

#include "PlatformHttp.h"
#include "PlatformLink.h"
#include "PlatformLocale.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

bool s_bTwitterOK = true;

namespace
{
const char kRequestTemplate[] = "/redir/?from=FROMGAME&op=IPHO&pp=1&t=twitter&game=TOGAME&ver=VERSION&lg=LANG"
                                "&country=COUNTRY&d=DEVICE&f=FIRMWARE&udid=UDIDPHONE";

// Indexed by the alert language, which orders German before Italian. The buttons read as the
// OK of the game's other alerts in each language (the menus' dialog button). The Japanese words
// are also in samples/bundle/texts/menufont_jp.txt (the menus' Japanese font takes their
// characters).
const ShareAlert kAlerts[] = {
	{"OK", "Cannot connect to server. No network found. Please try again later."},
	{"OK", "Impossible de se connecter au serveur. Aucun réseau trouvé. Veuillez réessayer plus tard."},
	{"OK", "Verbindung zum Server konnte nicht hergestellt werden. Kein Netzwerk gefunden. Versuche es "
	       "bitte später noch einmal."},
	{"OK", "Impossibile connettersi al server. Rete non trovata. Si prega di riprovare più tardi."},
	{"Aceptar", "No se puede conectar con el servidor. No se encuentra ninguna red de conexión. Por favor, "
	            "inténtalo más tarde."},
	{"OK", "サーバーに接続できません。ネットワークが見つかりません。のちほどもう一度お試しください。"},
};

// No browser could be started for the link, which follows: in the same order, with the same
// buttons. The Japanese words are also in samples/bundle/texts/menufont_jp.txt, so that the
// menus' Japanese font has their characters.
const char* const kNoBrowserMessages[] = {
	"No browser could be started to open this link:",
	"Aucun navigateur n'a pu être lancé pour ouvrir ce lien :",
	"Es konnte kein Browser gestartet werden, um diesen Link zu öffnen:",
	"Impossibile avviare un browser per aprire questo link:",
	"No se pudo iniciar ningún navegador para abrir este enlace:",
	"ブラウザを開けませんでした。このリンクを開いてください:",
};

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
	std::string::size_type at = 0;
	while ((at = text.find(what, at)) != std::string::npos)
	{
		text.replace(at, what.size(), with);
		at += with.size();
	}
}

std::string PercentEncode(const std::string& value)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string out;
	for (const char c : value)
	{
		const unsigned char u = static_cast<unsigned char>(c);
		if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~')
			out += c;
		else
		{
			out += '%';
			out += kHex[u >> 4];
			out += kHex[u & 15];
		}
	}
	return out;
}

bool IsHostChar(char c)
{
	return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// "host", "host:port", "[v6]" or "[v6]:port".
bool IsHostAndPort(const std::string& text)
{
	std::string::size_type i = 0;
	if (!text.empty() && text[0] == '[')
	{
		const std::string::size_type close = text.find(']');
		if (close == std::string::npos || close == 1)
			return false;
		for (i = 1; i < close; ++i)
		{
			if (!std::isxdigit(static_cast<unsigned char>(text[i])) && text[i] != ':' && text[i] != '.')
				return false;
		}
		i = close + 1;
	}
	else
	{
		while (i < text.size() && IsHostChar(text[i]))
			++i;
		if (i == 0)
			return false;
	}
	if (i == text.size())
		return true;
	if (text[i] != ':' || i + 1 == text.size() || text.size() - i - 1 > 5)
		return false;
	long port = 0;
	for (std::string::size_type j = i + 1; j < text.size(); ++j)
	{
		if (!std::isdigit(static_cast<unsigned char>(text[j])))
			return false;
		port = port * 10 + (text[j] - '0');
	}
	return port >= 1 && port <= 65535;
}

std::string Trim(const std::string& text)
{
	std::string::size_type first = 0, last = text.size();
	while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
		++first;
	while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
		--last;
	return text.substr(first, last - first);
}
} // namespace

std::string ShareRedirectBaseOf(const std::string& setting)
{
	std::string scheme = "http://";
	std::string host = setting;
	if (strncasecmp(host.c_str(), "http://", 7) == 0)
		host = host.substr(7);
	else if (strncasecmp(host.c_str(), "https://", 8) == 0)
	{
		scheme = "https://";
		host = host.substr(8);
	}
	if (!host.empty() && host.back() == '/')
		host.pop_back();
	return IsHostAndPort(host) ? scheme + host : std::string();
}

std::string GetShareRedirectBase()
{
	const char* setting = std::getenv(SHARE_HOST_VARIABLE);
	return setting ? ShareRedirectBaseOf(setting) : std::string();
}

std::string BuildShareRequestUrl(const std::string& base, const std::string& country, const std::string& model,
	const std::string& firmware, const std::string& deviceId)
{
	std::string device = model;
	ReplaceAll(device, " ", "_");
	// Every outside value is percent-encoded, so none can add a parameter or break the address.
	std::string request = kRequestTemplate;
	ReplaceAll(request, "FROMGAME", "ZOVU");
	ReplaceAll(request, "TOGAME", "ZOVU");
	ReplaceAll(request, "VERSION", "1.0.0");
	ReplaceAll(request, "LANG", "EN");
	ReplaceAll(request, "COUNTRY", PercentEncode(country));
	ReplaceAll(request, "DEVICE", PercentEncode(device));
	ReplaceAll(request, "FIRMWARE", PercentEncode(firmware));
	ReplaceAll(request, "UDIDPHONE", PercentEncode(deviceId));
	return base + request;
}

std::string ShareAnswerToLink(const std::string& body)
{
	if (body.find("Sorry") != std::string::npos)
		return std::string();
	const std::string link = Trim(body);
	return Platform_IsOpenableLink(link) ? link : std::string();
}

namespace
{
int AlertIndex(int langId)
{
	// Game language ids: 0 English, 1 French, 2 Italian, 3 German, 4 Spanish, 5 Japanese.
	static const int kAlertIndex[] = {0, 1, 3, 2, 4, 5};
	return langId >= 0 && langId < 6 ? kAlertIndex[langId] : 0;
}
} // namespace

const ShareAlert& GetShareFailureAlert(int langId)
{
	return kAlerts[AlertIndex(langId)];
}

ShareAlert GetNoBrowserAlert(int langId)
{
	const int index = AlertIndex(langId);
	return {kAlerts[index].button, kNoBrowserMessages[index]};
}

std::string PrintableText(const std::string& text, std::size_t maxLength)
{
	std::string out;
	for (std::size_t i = 0; i < text.size() && out.size() < maxLength; ++i)
	{
		const unsigned char u = static_cast<unsigned char>(text[i]);
		out += (u >= 0x20 && u < 0x7f) ? text[i] : '?';
	}
	return out;
}

namespace
{
// The one share request: it gathers the answer and opens the address the service sends.
class ShareRequest : public IUrlRequestDelegate
{
public:
	bool Start();
	void Cancel();
	bool IsActivityShown() const { return m_activityShown; }

	void didReceiveResponse(PlatformUrlRequest* request) override;
	void didReceiveData(PlatformUrlRequest* request, const char* data, std::size_t size) override;
	void didFailWithError(PlatformUrlRequest* request, const std::string& description) override;
	void didFinishLoading(PlatformUrlRequest* request) override;

private:
	std::string m_receivedData;
	bool m_activityShown = false;
	PlatformUrlRequest* m_connection = nullptr;
};

ShareRequest s_share;

// The failure alert the game has not shown yet, and the link no browser could be started for
// (empty for the other failures).
bool s_alertWaiting = false;
std::string s_alertLink;

void ShowNoBrowserAlert(const std::string& link)
{
	const ShareAlert alert = GetNoBrowserAlert(LangMgr::GetLangId());
	Platform_Log(PlatformLogLevel::Warning, "%s %s [%s]", alert.message, link.c_str(), alert.button);
	s_alertWaiting = true;
	s_alertLink = link;
}

bool ShareRequest::Start()
{
	Platform_Log(PlatformLogLevel::Information, "Button Pressed!");
	s_bTwitterOK = true;
	s_alertWaiting = false;
	// One request at a time: a request still under way would write into the new answer.
	Cancel();

	// No device identifier is sent: the identifier field stays empty.
	const std::string base = GetShareRedirectBase();
	std::string address;
	if (!base.empty())
	{
		char country[8];
		Platform_GetCountryCode(country, sizeof(country));
		address = BuildShareRequestUrl(base, country, GetDeviceModel(), GetDeviceSystemVersion(), "");
	}
	m_activityShown = true;
	if (address.empty())
		Platform_Log(PlatformLogLevel::Information, "request link: none, %s names no redirect service", SHARE_HOST_VARIABLE);
	else
		Platform_Log(PlatformLogLevel::Information, "request link: %s", address.c_str());

	std::string error;
	if (!address.empty())
		m_connection =
			PlatformUrlRequest::Start(address, SHARE_TIMEOUT_SECONDS, true, MAX_SHARE_ANSWER, this, error);
	if (m_connection)
	{
		m_receivedData.clear();
		return true;
	}
	m_activityShown = false;
	ShowShareFailureAlert();
	s_bTwitterOK = false;
	return false;
}

void ShareRequest::Cancel()
{
	if (m_connection)
		m_connection->Cancel();
	m_connection = nullptr;
	m_activityShown = false;
}

void ShareRequest::didReceiveResponse(PlatformUrlRequest* request)
{
	if (request == m_connection)
		m_receivedData.clear();
}

void ShareRequest::didReceiveData(PlatformUrlRequest* request, const char* data, std::size_t size)
{
	if (request == m_connection)
		m_receivedData.append(data, size);
}

void ShareRequest::didFailWithError(PlatformUrlRequest* request, const std::string& description)
{
	if (request != m_connection)
		return;
	s_bTwitterOK = false;
	const std::string address = request->GetUrl();
	m_connection = nullptr; // the request goes by itself after this call
	m_receivedData.clear();
	Platform_Log(PlatformLogLevel::Information, "Connection failed! Error - %s %s", description.c_str(), address.c_str());
	m_activityShown = false;
	ShowShareFailureAlert();
}

void ShareRequest::didFinishLoading(PlatformUrlRequest* request)
{
	if (request != m_connection)
		return;
	const std::string body = m_receivedData;
	Platform_Log(PlatformLogLevel::Information, "Succeeded! Received %d bytes of data", static_cast<int>(body.size()));
	m_connection = nullptr;
	m_receivedData.clear();
	// The request is over: the game stays in front (the browser opens beside it) and the busy
	// indicator goes, whatever the answer.
	m_activityShown = false;
	// The answer comes from the network: printed only as plain, bounded text.
	Platform_Log(PlatformLogLevel::Information, "Opening URL %s", PrintableText(body, 512).c_str());

	const std::string link = ShareAnswerToLink(body);
	if (link.empty())
	{
		ShowShareFailureAlert();
		s_bTwitterOK = false;
		Platform_Log(PlatformLogLevel::Information, "URL Error: location not found.");
		return;
	}
	switch (OpenLink(link))
	{
	case PlatformLinkOpening::Opened:
		break;
	case PlatformLinkOpening::NoWindow:
		Platform_Log(PlatformLogLevel::Information, "The link is not opened: no window on screen in this run.");
		break;
	case PlatformLinkOpening::NoBrowser:
		s_bTwitterOK = false;
		ShowNoBrowserAlert(link);
		break;
	case PlatformLinkOpening::NotOpenable: // ShareAnswerToLink lets none through
		s_bTwitterOK = false;
		ShowShareFailureAlert();
		break;
	}
}
} // namespace

bool StartShareLink()
{
	return s_share.Start();
}

bool IsShareLinkOK()
{
	return s_bTwitterOK;
}

bool IsShareActivityShown()
{
	return s_share.IsActivityShown();
}

void CancelShareLink()
{
	s_share.Cancel();
}

void ShowShareFailureAlert()
{
	const ShareAlert& alert = GetShareFailureAlert(LangMgr::GetLangId());
	// The player's message: a warning, shown at the default level.
	Platform_Log(PlatformLogLevel::Warning, "%s [%s]", alert.message, alert.button);
	s_alertWaiting = true;
	s_alertLink.clear();
}

bool TakeShareFailureAlert(std::string& message, std::string& button, std::string& link)
{
	if (!s_alertWaiting)
		return false;
	s_alertWaiting = false;
	link = s_alertLink;
	const ShareAlert alert =
		link.empty() ? GetShareFailureAlert(LangMgr::GetLangId()) : GetNoBrowserAlert(LangMgr::GetLangId());
	message = alert.message;
	button = alert.button;
	return true;
}

std::string NoBrowserMessage()
{
	return GetNoBrowserAlert(LangMgr::GetLangId()).message;
}
