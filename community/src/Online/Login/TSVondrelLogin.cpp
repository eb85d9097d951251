#include "TSVondrelLogin.h"

#include "VDApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tslive
{

namespace
{
// The longest name the service remembers.
constexpr std::size_t kMaxName = 15;
} // namespace

void TSVondrelLogin::SendLogin(const char* name, const char* password, int stamp, int o, bool n, const char* device,
	const char* language)
{
	if (!name || !password || !*name || !TSVondrelIsSafeValue(name) || !TSVondrelIsSafeValue(password) ||
		!TSVondrelIsSafeValue(device) || !TSVondrelIsSafeValue(language))
	{
		Refuse(15);
		return;
	}
	m_userName.assign(name, std::min(std::strlen(name), kMaxName));
	std::string r = Head(15, name) + Format("|p|%s", password);
	if (o > 0)
		r += Format("|o|%d", o);
	if (device)
		r += Format("|d|%s", device);
	r += "|un|1";
	r += Format("|n|%d|l|%s", n ? 1 : 0, language ? language : "");
	r += Format("|t|%d", stamp);
	SendByGet(std::move(r));
	std::fill(r.begin(), r.end(), '\0');
}

void TSVondrelLogin::SendLogout()
{
	m_keepAlive = false;
	SendByGet(Head(17) + Format("|t|%d|", m_timeStamp));
}

void TSVondrelLogin::SendKeepAlive()
{
	m_lastKeepAlive = VD_API_GET_TIME();
	SendByGet(Head(16) + Format("|t|%d|", m_timeStamp));
}

bool TSVondrelLogin::ShouldSendKeepAlive() const
{
	return m_keepAlive && VD_API_GET_TIME() - m_lastKeepAlive > kKeepAliveMs;
}

void TSVondrelLogin::KeepAlive()
{
	if (ShouldSendKeepAlive())
		SendKeepAlive();
}

void TSVondrelLogin::Update()
{
	KeepAlive();
	TSVondrelWebComponent::Update();
}

void TSVondrelLogin::OnUpdateSuccess(int id)
{
	if (id == 15)
	{
		// Session and stamp are taken together or not at all: a reply without both leaves the
		// earlier sign-in as it was.
		const bool hasU = IsNextResponseStringToken("u");
		const std::string session = NextToken();
		const bool hasT = IsNextResponseStringToken("t");
		const std::string stamp = NextToken();
		if (!hasU || !hasT || session.empty() || stamp.empty() || !TSVondrelIsSafeValue(session.c_str()))
			return ReportFailure(15, 40);
		SetUID(session.c_str());
		m_timeStamp = std::atoi(stamp.c_str());
		m_keepAlive = true;
		// The sign-in itself counts as the first sign of life: the first keep-alive goes 50 s after
		// it (the clock runs from the machine's start, so "50 s since 0" would send one at once).
		m_lastKeepAlive = VD_API_GET_TIME();
		// The observer reads the pairs that follow the stamp.
	}
	else if (id == 16)
	{
		NextToken();
		m_timeStamp = GetNextResponseIntToken();
	}
	else if (id == 17)
		m_keepAlive = false;
	ReportSuccess(id);
}

} // namespace tslive
