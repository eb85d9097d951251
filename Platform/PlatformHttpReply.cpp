/*
 * Reads a reply piece by piece, with m_result as its state: kMore while bytes are wanted, then
 * kComplete or kError, which stay until Reset. Feed collects the header, ParseHeader checks it and
 * settles the framing, and TakeBody stores the body or passes chunked bytes through m_pending to
 * DecodeChunks. PeerClosed decides what a reply still unfinished at the close amounts to.
 */
#include "PlatformHttpReply.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
// HTTP header names ignore case. The casts matter because tolower is undefined for negative char
// values.
bool SameNoCase(const std::string& a, const char* b)
{
	const std::size_t n = std::strlen(b);
	if (a.size() != n)
		return false;
	for (std::size_t i = 0; i < n; ++i)
	{
		if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
			return false;
	}
	return true;
}

std::string Trim(const std::string& s)
{
	std::size_t a = 0, b = s.size();
	while (a < b && (s[a] == ' ' || s[a] == '\t'))
		++a;
	while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
		--b;
	return s.substr(a, b - a);
}

// A number of at most 15 digits in the base (10 or 16); -1 otherwise.
long long ParseSize(const std::string& s, int base)
{
	// Fifteen hex digits stay below 2^60, so v cannot overflow. In base 16 "1F" gives 1 * 16 + 15
	// = 31; a sign or a blank inside gives -1.
	if (s.empty() || s.size() > 15)
		return -1;
	long long v = 0;
	for (char c : s)
	{
		int d;
		if (c >= '0' && c <= '9')
			d = c - '0';
		else if (base == 16 && c >= 'a' && c <= 'f')
			d = c - 'a' + 10;
		else if (base == 16 && c >= 'A' && c <= 'F')
			d = c - 'A' + 10;
		else
			return -1;
		v = v * base + d;
	}
	return v;
}

// A chunk's size line is short; a longer one is no size line.
constexpr std::size_t kMaxSizeLine = 64;
} // namespace

PlatformHttpReply::PlatformHttpReply(std::size_t maxBody) : m_maxBody(maxBody)
{
}

void PlatformHttpReply::Reset()
{
	*this = PlatformHttpReply(m_maxBody);
}

// Drops the partial body, so a failed reply never shows one; the status and content type stay
// readable. Once set, m_tooLarge holds until Reset.
PlatformHttpReply::Result PlatformHttpReply::Fail(bool tooLarge)
{
	m_tooLarge = m_tooLarge || tooLarge;
	m_body.clear();
	m_pending.clear();
	return m_result = kError;
}

PlatformHttpReply::Result PlatformHttpReply::Feed(const char* data, std::size_t n)
{
	if (m_result == kComplete && !m_chunked && m_length >= 0)
		m_extra += n;
	if (m_result != kMore)
		return m_result;
	if (m_haveHeader)
		return m_result = TakeBody(data, n);

	// The end of the header may straddle the pieces: look from just before the new bytes.
	const std::size_t before = m_header.size();
	// Caps what is copied while the header's end is unknown: with 16000 bytes held, at most 388
	// more are taken, however large the piece.
	const std::size_t room = kMaxHeader + 4 > before ? kMaxHeader + 4 - before : 0;
	m_header.append(data, std::min(n, room));
	// Up to three bytes of the end mark may already be held. With 10 bytes held, the search starts
	// at 7.
	const std::size_t end = m_header.find("\r\n\r\n", before < 3 ? 0 : before - 3);
	if (end == std::string::npos)
		return m_header.size() > kMaxHeader ? Fail(true) : kMore;
	// The limit includes the blank line: an end mark finishing at byte 16384 passes, one byte
	// later fails.
	if (end + 4 > kMaxHeader)
		return Fail(true);
	// What followed the header in this piece is the body's start.
	const std::size_t inHeader = end + 4 - before;
	m_header.resize(end);
	if ((m_result = ParseHeader()) != kMore)
		return m_result;
	// Called even when no bytes are left over, which completes a reply with a zero length at once.
	return m_result = TakeBody(data + inHeader, n - inHeader);
}

PlatformHttpReply::Result PlatformHttpReply::PeerClosed()
{
	if (m_result != kMore)
		return m_result;
	return ResultIfClosedNow() == kComplete ? (m_result = kComplete) : Fail();
}

PlatformHttpReply::Result PlatformHttpReply::ResultIfClosedNow() const
{
	if (m_result != kMore)
		return m_result;
	// Only a body that runs to the end of the connection ends with it.
	return m_haveHeader && !m_chunked && m_length < 0 ? kComplete : kError;
}

PlatformHttpReply::Result PlatformHttpReply::ParseHeader()
{
	m_haveHeader = true;
	std::size_t lineEnd = m_header.find("\r\n");
	const std::string status = m_header.substr(0, lineEnd);
	// "HTTP/1.x NNN reason"
	if (status.size() < 12 || status.compare(0, 7, "HTTP/1.") != 0 || status[8] != ' ' ||
		!std::isdigit(static_cast<unsigned char>(status[9])) || !std::isdigit(static_cast<unsigned char>(status[10])) ||
		!std::isdigit(static_cast<unsigned char>(status[11])))
		return Fail();
	// Stored before the range check, so a refused 404 can still be asked for through Status.
	m_status = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
	if (m_status < 200 || m_status > 299)
		return Fail();
	// The last line has no CR LF after it, since Feed cut the end mark off; npos therefore ends
	// the loop after that line is read.
	while (lineEnd != std::string::npos)
	{
		const std::size_t start = lineEnd + 2;
		lineEnd = m_header.find("\r\n", start);
		const std::string line =
			m_header.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
		const std::size_t colon = line.find(':');
		if (colon == std::string::npos)
			return Fail();
		const std::string name = Trim(line.substr(0, colon));
		const std::string value = Trim(line.substr(colon + 1));
		if (SameNoCase(name, "Content-Length"))
		{
			const long long length = ParseSize(value, 10);
			if (length < 0 || (m_length >= 0 && m_length != length))
				return Fail();
			if (length > static_cast<long long>(m_maxBody))
				return Fail(true);
			m_length = length;
		}
		else if (SameNoCase(name, "Content-Type"))
			m_contentType = value;
		else if (SameNoCase(name, "Transfer-Encoding"))
		{
			// A list such as "gzip, chunked" is refused too, as only the chunk framing can be
			// undone here.
			if (!SameNoCase(value, "chunked"))
				return Fail();
			m_chunked = true;
		}
	}
	// A 204 has no body; without this, one lacking a length would wait for the connection to
	// close.
	if (m_status == 204)
		m_length = 0;
	m_header.clear();
	m_header.shrink_to_fit();
	return kMore;
}

PlatformHttpReply::Result PlatformHttpReply::TakeBody(const char* data, std::size_t n)
{
	if (m_chunked)
	{
		m_pending.append(data, n);
		return DecodeChunks();
	}
	if (m_length >= 0)
	{
		// With a length of 10 and 7 bytes held, a piece of 5 gives 3 to the body and 2 to m_extra.
		const std::size_t wanted = static_cast<std::size_t>(m_length) - m_body.size();
		const std::size_t taken = std::min(n, wanted);
		m_body.append(data, taken);
		m_extra += n - taken;
		return m_body.size() == static_cast<std::size_t>(m_length) ? kComplete : kMore;
	}
	// Written as a subtraction so it cannot wrap; the body never exceeds m_maxBody.
	if (n > m_maxBody - m_body.size())
		return Fail(true);
	m_body.append(data, n);
	return kMore;
}

PlatformHttpReply::Result PlatformHttpReply::DecodeChunks()
{
	// `at` moves past whole chunks only. For "5\r\nhello\r\n0\r\n" the first size line ends at 1,
	// the data starts at 3 and `at` becomes 10, where the zero size completes the body.
	std::size_t at = 0;
	Result result = kMore;
	for (;;)
	{
		// The limit holds alike for a line seen whole and one still arriving (whose last byte may
		// be its end's '\r'), so a reply reads the same however its pieces were cut.
		const std::size_t lineEnd = m_pending.find("\r\n", at);
		if (lineEnd == std::string::npos)
		{
			if (m_pending.size() > at && m_pending.size() - at > kMaxSizeLine + (m_pending.back() == '\r' ? 1 : 0))
				return Fail();
			break;
		}
		if (lineEnd - at > kMaxSizeLine)
			return Fail();
		std::string size = m_pending.substr(at, lineEnd - at);
		// Chunk extensions are ignored: "1a;x=y" counts as 1a, 26 bytes.
		const std::size_t semicolon = size.find(';');
		if (semicolon != std::string::npos)
			size.resize(semicolon);
		const long long chunk = ParseSize(Trim(size), 16);
		if (chunk < 0)
			return Fail();
		// Tested on the announced size, so an oversized chunk fails before its data is waited for.
		if (m_body.size() + static_cast<std::size_t>(chunk) > m_maxBody)
			return Fail(true);
		const std::size_t dataStart = lineEnd + 2;
		if (chunk == 0)
		{
			// The last chunk; trailers, if any, are not waited for.
			result = kComplete;
			at = m_pending.size();
			break;
		}
		// The 2 is the CR LF closing the data. An incomplete chunk stays in m_pending from its
		// size line on, and that line is parsed again at the next call.
		if (m_pending.size() < dataStart + static_cast<std::size_t>(chunk) + 2)
			break;
		if (m_pending.compare(dataStart + static_cast<std::size_t>(chunk), 2, "\r\n") != 0)
			return Fail();
		m_body.append(m_pending, dataStart, static_cast<std::size_t>(chunk));
		at = dataStart + static_cast<std::size_t>(chunk) + 2;
	}
	m_pending.erase(0, at);
	return result;
}
