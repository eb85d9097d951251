/*
 * Parses an HTTP reply piece by piece as its bytes arrive. Feed collects them in m_raw, has the
 * header parsed once its blank line is there, and then tries to complete the body by chunks, by
 * stated length or, lacking both, by the end of the connection, which PeerClosed signals. A result
 * other than kMore is final: later calls return it unchanged until Reset.
 */
#include "TSVondrelHttpReader.h"

#include <cctype>
#include <cstring>

namespace tslive
{

namespace
{
bool SameNoCase(const std::string& a, const char* b)
{
	const std::size_t n = std::strlen(b);
	if (a.size() != n)
		return false;
	for (std::size_t i = 0; i < n; ++i)
	{
		// The casts matter because tolower is undefined for negative char values.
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

// A decimal number of at most 18 digits; -1 otherwise.
long long ParseSize(const std::string& s, int base)
{
	// Fifteen digits cannot overflow a long long even in base 16, as 16^15 is 2^60. "1a" in base
	// 16 gives 1 * 16 + 10 = 26; a sign or inner space gives -1.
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
} // namespace

void TSVondrelHttpReader::Reset()
{
	*this = TSVondrelHttpReader();
}

TSVondrelHttpReader::Result TSVondrelHttpReader::Feed(const char* data, std::size_t n)
{
	if (m_result != kMore)
		return m_result;
	// Chunk framing counts in m_raw too, so with header and body at their limits it has to fit in
	// the extra 64 KiB.
	if (m_raw.size() + n > kMaxHeader + kMaxBody + 64 * 1024)
		return m_result = kError;
	m_raw.append(data, n);
	if (!m_haveHeader)
	{
		// Searching the whole buffer finds a blank line that was split between two calls.
		const std::size_t end = m_raw.find("\r\n\r\n");
		if (end == std::string::npos)
			return m_result = m_raw.size() > kMaxHeader ? kError : kMore;
		if (end + 4 > kMaxHeader)
			return m_result = kError;
		m_bodyStart = end + 4;
		// kMore here means the header was accepted; body bytes may have come in the same call, so
		// they are looked at straight away.
		if ((m_result = ParseHeader()) != kMore)
			return m_result;
	}
	return m_result = TakeBody(false);
}

TSVondrelHttpReader::Result TSVondrelHttpReader::PeerClosed()
{
	if (m_result != kMore)
		return m_result;
	if (!m_haveHeader)
		return m_result = kError;
	return m_result = TakeBody(true);
}

TSVondrelHttpReader::Result TSVondrelHttpReader::ParseHeader()
{
	m_haveHeader = true;
	// The blank line is cut off, so the last header line has no line end and the loop below stops
	// after it.
	const std::string header = m_raw.substr(0, m_bodyStart - 4);
	std::size_t lineEnd = header.find("\r\n");
	const std::string status = header.substr(0, lineEnd);
	// "HTTP/1.x NNN reason"
	if (status.size() < 12 || status.compare(0, 7, "HTTP/1.") != 0 || status[8] != ' ' ||
		!std::isdigit(static_cast<unsigned char>(status[9])) || !std::isdigit(static_cast<unsigned char>(status[10])) ||
		!std::isdigit(static_cast<unsigned char>(status[11])))
		return kError;
	m_status = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
	// Redirects and interim 1xx replies end as errors too.
	if (m_status < 200 || m_status > 299)
		return kError;
	while (lineEnd != std::string::npos)
	{
		const std::size_t start = lineEnd + 2;
		lineEnd = header.find("\r\n", start);
		const std::string line = header.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
		const std::size_t colon = line.find(':');
		if (colon == std::string::npos)
			return kError;
		const std::string name = Trim(line.substr(0, colon));
		const std::string value = Trim(line.substr(colon + 1));
		if (SameNoCase(name, "Content-Length"))
		{
			const long long length = ParseSize(value, 10);
			// A repeated length is accepted only if it agrees with the first.
			if (length < 0 || length > static_cast<long long>(kMaxBody) || (m_length >= 0 && m_length != length))
				return kError;
			m_length = length;
		}
		else if (SameNoCase(name, "Transfer-Encoding"))
		{
			if (!SameNoCase(value, "chunked"))
				return kError;
			m_chunked = true;
		}
	}
	// Such a reply has no body; a zero length lets an unchunked one complete now instead of
	// waiting for the peer to close.
	if (m_status == 204)
		m_length = 0;
	return kMore;
}

TSVondrelHttpReader::Result TSVondrelHttpReader::TakeBody(bool closed)
{
	// Chunking takes precedence over a stated length when a reply carries both.
	if (m_chunked)
		return DecodeChunks(closed);
	const std::size_t have = m_raw.size() - m_bodyStart;
	if (m_length >= 0)
	{
		if (have >= static_cast<std::size_t>(m_length))
		{
			// Bytes beyond the stated length are ignored.
			m_body = m_raw.substr(m_bodyStart, static_cast<std::size_t>(m_length));
			return kComplete;
		}
		return closed ? kError : kMore;
	}
	if (have > kMaxBody)
		return kError;
	if (!closed)
		return kMore;
	m_body = m_raw.substr(m_bodyStart);
	return kComplete;
}

TSVondrelHttpReader::Result TSVondrelHttpReader::DecodeChunks(bool closed)
{
	// Each call decodes again from the start of the body, and m_body is set only at the last
	// chunk, so no partial body is seen.
	std::string body;
	std::size_t at = m_bodyStart;
	for (;;)
	{
		const std::size_t lineEnd = m_raw.find("\r\n", at);
		if (lineEnd == std::string::npos)
			return closed || m_raw.size() - at > 64 ? kError : kMore; // a size line is short
		std::string size = m_raw.substr(at, lineEnd - at);
		const std::size_t semicolon = size.find(';');
		if (semicolon != std::string::npos)
			size.resize(semicolon);
		const long long n = ParseSize(Trim(size), 16);
		if (n < 0 || body.size() + static_cast<std::size_t>(n) > kMaxBody)
			return kError;
		const std::size_t dataStart = lineEnd + 2;
		if (n == 0)
		{
			// The last chunk; trailers, if any, are not waited for.
			m_body = std::move(body);
			return kComplete;
		}
		if (m_raw.size() < dataStart + static_cast<std::size_t>(n) + 2)
			return closed ? kError : kMore;
		if (m_raw.compare(dataStart + static_cast<std::size_t>(n), 2, "\r\n") != 0)
			return kError;
		body.append(m_raw, dataStart, static_cast<std::size_t>(n));
		at = dataStart + static_cast<std::size_t>(n) + 2;
	}
}

} // namespace tslive
