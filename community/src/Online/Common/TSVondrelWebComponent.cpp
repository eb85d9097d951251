/*
 * Sends request texts to the services one at a time and turns their replies into calls on the
 * observer. Send checks a text and either begins it or queues it behind the one in flight; Update,
 * called once a frame, moves the exchange on, applies the time limit, parses a finished reply and
 * starts the next in line. The parser walks m_reply with m_pos, each token read moving it past one
 * field, so the order of the calls must follow the order of the fields.
 */
#include "TSVondrelWebComponent.h"

#include "VDApi.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tslive
{

TSVondrelWebComponent::TSVondrelWebComponent() : TSVondrelWebComponent(TSVondrelLoadConfig()) {}

TSVondrelWebComponent::TSVondrelWebComponent(const TSVondrelConfig& config) : m_config(config)
{
	m_gameId = config.gameId;
	const TSVondrelUrl url = TSVondrelParseUrl(config.url);
	m_http = std::make_unique<TSVondrelHttp>(url, config.version, config.caFile);
}

TSVondrelWebComponent::~TSVondrelWebComponent() = default;

std::string TSVondrelWebComponent::Format(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	va_list copy;
	// The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
	// second pass.
	va_copy(copy, args);
	const int n = std::vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
	if (n > 0)
		std::vsnprintf(&out[0], out.size() + 1, format, args);
	va_end(args);
	return out;
}

// With m_gameId 7, Head(12, "ann") gives "f|12|i|7|u|ann"; a null user puts m_session in the last
// field.
std::string TSVondrelWebComponent::Head(int id, const char* user) const
{
	return Format("f|%d|i|%d|u|%s", id, m_gameId, user ? user : m_session.c_str());
}

int TSVondrelWebComponent::GetFunctionID(char kind, int number)
{
	if (kind == 'f')
		return number;
	if (kind == 'g')
		return number + 500;
	return -1;
}

bool TSVondrelWebComponent::SendByGet(std::string request)
{
	if (request.empty() || request.back() != '|')
		request += '|';
	return Send(std::move(request), false);
}

bool TSVondrelWebComponent::SendByPost(std::string request)
{
	return Send(std::move(request), true);
}

namespace
{
// The request number: the decimal value after "f|"; -1 when the text does not start that way.
int RequestNumber(const std::string& text)
{
	if (text.compare(0, 2, "f|") != 0)
		return -1;
	errno = 0;
	char* end = nullptr;
	const long v = std::strtol(text.c_str() + 2, &end, 10);
	if (end == text.c_str() + 2 || *end != '|' || errno != 0 || v < 0 || v > INT_MAX)
		return -1;
	return static_cast<int>(v);
}
} // namespace

bool TSVondrelWebComponent::Send(std::string request, bool post)
{
	const int id = RequestNumber(request);
	// Every value was checked by the builder; the whole text is checked once more for bytes that
	// would break the request apart.
	for (char c : request)
	{
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
			return Refuse(id);
	}
	if (id < 0 || m_queue.size() >= kMaxQueued)
		return Refuse(id);
	Pending p{std::move(request), post};
	// With nothing in flight but others waiting, as when an observer sends from its callback, the
	// new text still goes behind them.
	if (m_inFlight || !m_queue.empty())
	{
		m_queue.push_back(std::move(p));
		return true;
	}
	return Begin(p);
}

bool TSVondrelWebComponent::Begin(Pending& p)
{
	// Read first, since the text is zeroed before the id is needed for Refuse and the log.
	const int id = RequestNumber(p.text);
	const std::string blob = "b=" + SSEncDec_String2Blob(p.text.data(), p.text.size());
	// The request text held a password or a session: it is not kept, and never logged.
	std::fill(p.text.begin(), p.text.end(), '\0');
	const bool started = p.post ? m_http->sendByPost(m_config.url, blob) : m_http->sendByGet(m_config.url, blob);
	if (!started)
		return Refuse(id);
	VD_DEBUG_OUT("services: request %d sent\n", id);
	m_inFlight = true;
	m_requestId = id;
	m_sendTime = VD_API_GET_TIME();
	return true;
}

void TSVondrelWebComponent::StartNext()
{
	// A request that cannot start leaves m_inFlight false, so the loop goes on to the next one.
	while (!m_inFlight && !m_queue.empty())
	{
		Pending p = std::move(m_queue.front());
		m_queue.pop_front();
		Begin(p);
	}
}

void TSVondrelWebComponent::Cancel()
{
	m_inFlight = false;
	m_http->Cancel();
	m_sendTime = 0;
	m_requestId = -1;
	m_queue.clear();
}

void TSVondrelWebComponent::Update()
{
	if (!m_inFlight)
		return StartNext();
	m_http->UpdateRequest();
	if (m_http->IsInProgress())
	{
		if (VD_API_GET_TIME() - m_sendTime <= kRequestLimitMs)
			return;
		const int id = m_requestId;
		m_http->Cancel();
		// Cleared before the callback, so a request the observer sends from it is not held back by
		// the one that has just ended.
		m_inFlight = false;
		m_sendTime = 0;
		m_requestId = -1;
		if (m_observer)
			m_observer->OnRequestTimeout(id);
		return StartNext();
	}
	m_inFlight = false;
	m_sendTime = 0;
	m_requestId = -1;
	if (m_http->IsErrorOccurred())
		ReportNetworkError();
	else
	{
		m_reply = m_http->GetResponse();
		// Replies are text: a NUL ends what is read.
		m_reply.resize(std::strlen(m_reply.c_str()));
		m_pos = 0;
		OnUpdateParse();
	}
	StartNext();
}

// "f|12|r|s|a|b" is read as kind f, number 12, the marker r and status s, which leaves m_pos at
// "a|b" for the success handler; "g|3|r|e|..." goes to the failure handler with id 503.
void TSVondrelWebComponent::OnUpdateParse()
{
	const std::string kind = NextToken();
	const int number = GetNextResponseIntToken();
	if ((kind != "f" && kind != "g") || !IsNextResponseStringToken("r"))
		return ReportNetworkError();
	const int id = GetFunctionID(kind[0], number);
	const std::string status = NextToken();
	if (status == "s")
		OnUpdateSuccess(id);
	else if (status == "e")
		OnUpdateFailure(id);
	else
		// Every request ends in a callback: an unknown status is a reply this client cannot read.
		ReportNetworkError();
}

void TSVondrelWebComponent::ReportSuccess(int id)
{
	// The pointer goes into m_reply itself, so it holds only until the next reply replaces the
	// text; with no fields left the length is 0.
	if (m_observer)
		m_observer->OnRequestSuccess(id, &m_reply[0] + m_pos, static_cast<int>(m_reply.size() - m_pos));
}

void TSVondrelWebComponent::ReportFailure(int id, int code)
{
	if (m_observer)
		m_observer->OnRequestFailure(id, code);
}

void TSVondrelWebComponent::ReportNetworkError()
{
	if (m_observer)
		m_observer->OnNetworkError();
}

bool TSVondrelWebComponent::Refuse(int id)
{
	ReportFailure(id, -100);
	return false;
}

std::vector<std::string> TSVondrelWebComponent::RestFields() const
{
	if (m_pos >= m_reply.size())
		return {};
	return TSVondrelSplit(m_reply.substr(m_pos));
}

std::string TSVondrelWebComponent::NextToken()
{
	if (m_pos >= m_reply.size())
		return {};
	const std::size_t bar = m_reply.find('|', m_pos);
	std::string token = m_reply.substr(m_pos, bar == std::string::npos ? std::string::npos : bar - m_pos);
	// m_pos never passes the end; an exhausted reply and an empty field both read as an empty
	// token.
	m_pos = bar == std::string::npos ? m_reply.size() : bar + 1;
	return token;
}

char* TSVondrelWebComponent::GetNextResponseToken(char* out, std::size_t outSize)
{
	const std::string token = NextToken();
	if (out && outSize > 0)
	{
		// A long token is cut to fit, "abcdef" into 4 bytes giving "abc", yet m_pos has passed the
		// whole field.
		const std::size_t n = std::min(token.size(), outSize - 1);
		std::memcpy(out, token.data(), n);
		out[n] = '\0';
	}
	return out;
}

bool TSVondrelWebComponent::IsNextResponseStringToken(const char* text)
{
	return text && NextToken() == text;
}

int TSVondrelWebComponent::GetNextResponseIntToken()
{
	const std::string token = NextToken();
	errno = 0;
	const long v = std::strtol(token.c_str(), nullptr, 10);
	// Out of range gives 0, and so does a field without digits; callers cannot tell either from a
	// real 0.
	if (errno != 0 || v > INT_MAX || v < INT_MIN)
		return 0;
	return static_cast<int>(v);
}

} // namespace tslive
