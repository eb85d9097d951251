#include "CatalogueReview.h"
#include "PlatformLog.h"

#include "CatalogueDownload.h"
#include "CatalogueHelpers.h"
#include "CatalogueStrings.h"

#include <cstdio>

namespace igp
{

namespace
{

bool Blank(const std::string& text)
{
	return text.find_first_not_of(" \n\r\t") == std::string::npos;
}

bool Empty(const std::string& text, const std::string& prompt)
{
	return text == prompt || Blank(text);
}

const std::size_t MaxAnswer = 65536;

bool AsciiLetter(char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool AsciiAlnum(char c)
{
	return AsciiLetter(c) || (c >= '0' && c <= '9');
}

// The whole address must read name@domain.tld: the name of letters, digits and "._%+-", the
// domain of letters, digits, "." and "-", and after the domain's last dot two to four letters.
bool EmailMatchesPattern(const std::string& address)
{
	const std::size_t at = address.find('@');
	if (at == std::string::npos || at == 0)
		return false;
	for (std::size_t i = 0; i < at; ++i)
		if (!AsciiAlnum(address[i]) && std::string("._%+-").find(address[i]) == std::string::npos)
			return false;
	const std::string domain = address.substr(at + 1);
	const std::size_t dot = domain.rfind('.');
	if (dot == std::string::npos || dot == 0)
		return false;
	for (std::size_t i = 0; i < dot; ++i)
		if (!AsciiAlnum(domain[i]) && domain[i] != '.' && domain[i] != '-')
			return false;
	const std::size_t tld = domain.size() - dot - 1;
	if (tld < 2 || tld > 4)
		return false;
	for (std::size_t i = dot + 1; i < domain.size(); ++i)
		if (!AsciiLetter(domain[i]))
			return false;
	return true;
}

} // namespace

int CheckReview(const ReviewFields& fields, const StringTable& strings)
{
	if (fields.email.size() > MaxEmailLength || !EmailMatchesPattern(fields.email))
		return 31;
	if (Empty(fields.text, strings.Get(29)))
		return 33;
	if (Empty(fields.email, strings.Get(42)))
		return 31;
	if (Empty(fields.nickname, strings.Get(27)))
		return 32;
	if (!fields.gameChosen)
		return 45;
	return 0;
}

std::string ReviewBody(const ReviewFields& fields, const Identity& identity, const DeviceFacts& device)
{
	// Every value is percent-encoded: typed text cannot add or change a field. The device's model,
	// its system version and the install's identifier go straight into their own fields, where the
	// body was once written with the placeholders "DEVICE", "FIRMWARE" and "UDIDPHONE" and those
	// words then replaced throughout it: that also replaced them in what the player typed, so a
	// review naming DEVICE went out with the machine's name in it and one that typed UDIDPHONE
	// gave away the identifier. Here the nickname, e-mail and review reach the server as typed,
	// placeholder words included. The identifier is the install's random one, not the device's.
	return "game=" + UrlEncode(identity.game) + "&action=post" + "&useMail=" + (fields.useMail ? "1" : "0") +
		"&ver=" + UrlEncode(identity.version) + "&country=" + UrlEncode(identity.country) +
		"&lg=" + UrlEncode(identity.language) + "&d=" + UrlEncode(device.model) +
		"&f=" + UrlEncode(device.systemVersion) + "&udid=" + UrlEncode(device.identifier) +
		"&nickname=" + UrlEncode(fields.nickname) + "&email=" + UrlEncode(fields.email) +
		"&title=" + UrlEncode(fields.gameCode) + "&text=" + UrlEncode(fields.text) + "&rating=0";
}

ReviewPost::~ReviewPost()
{
	Cancel();
}

void ReviewPost::Cancel()
{
	if (m_request)
		m_request->Cancel();
	m_request = nullptr;
}

bool ReviewPost::Send(const std::string& body, Done done)
{
	if (m_request)
		return false;
	m_answer.clear();
	m_done = std::move(done);
	std::string error;
	m_request = PlatformUrlRequest::Start(GetEndpoints().redirectBase + "/redir/review.php", 10.0, false, MaxAnswer,
		this, error, &body);
	return m_request != nullptr;
}

void ReviewPost::didReceiveResponse(PlatformUrlRequest*)
{
	m_answer.clear();
}

void ReviewPost::didReceiveData(PlatformUrlRequest*, const char* data, std::size_t size)
{
	m_answer.append(data, size);
}

void ReviewPost::didFailWithError(PlatformUrlRequest*, const std::string&)
{
	m_request = nullptr;
	if (m_done)
		m_done(false, std::string());
}

void ReviewPost::didFinishLoading(PlatformUrlRequest*)
{
	m_request = nullptr;
	Platform_Log(PlatformLogLevel::Information, "REC:%s", m_answer.c_str());
	if (m_done)
		m_done(true, m_answer);
}

} // namespace igp
