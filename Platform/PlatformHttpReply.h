#pragma once

// One HTTP/1.x reply read from the bytes of a connection, whatever way they were cut: the
// community client's player services and the catalogue's downloads read their replies here.
//
// The header runs to the first CR LF CR LF (at most kMaxHeader bytes): a status line
// "HTTP/1.x NNN reason", then "Name: value" lines. Only a 2xx reply is taken; any other status,
// or a header that is not one, is an error. The body is framed by chunks (Transfer-Encoding:
// chunked), else by Content-Length (every length line must agree), else by the end of the
// connection; it may hold at most the reader's body limit. Bytes that come after a body of a
// stated length are no part of it: they are counted (ExtraBytes), never kept.

#include <cstddef>
#include <string>

class PlatformHttpReply
{
public:
	enum Result
	{
		kMore,     //!< the reply is not complete yet
		kComplete, //!< Body() holds the whole body
		kError     //!< not a reply that is taken (bad header, status, size or framing)
	};
	//! A header larger than this is not one.
	static constexpr std::size_t kMaxHeader = 16 * 1024;

	explicit PlatformHttpReply(std::size_t maxBody);

	//! Ready for the next reply (the limit stays).
	void Reset();
	//! Takes the next bytes of the connection.
	Result Feed(const char* data, std::size_t n);
	//! The peer closed the connection: a body that runs to the close is complete now, any other
	//! unfinished reply is an error.
	Result PeerClosed();
	Result GetResult() const { return m_result; }
	//! What PeerClosed would answer if the connection ended now.
	Result ResultIfClosedNow() const;

	bool HeaderRead() const { return m_haveHeader; }
	//! The status code, once a status line has been read (also for a status that is refused).
	int Status() const { return m_status; }
	//! The header or the body grew past its limit.
	bool TooLarge() const { return m_tooLarge; }
	//! The body so far; the whole body once complete.
	const std::string& Body() const { return m_body; }
	//! Bytes that came after a body of a stated length.
	std::size_t ExtraBytes() const { return m_extra; }
	//! The value of the header's Content-Type line as sent (blanks around it trimmed); empty
	//! when the header has none.
	const std::string& ContentType() const { return m_contentType; }

private:
	Result ParseHeader();
	Result TakeBody(const char* data, std::size_t n);
	Result DecodeChunks();
	Result Fail(bool tooLarge = false);

	std::size_t m_maxBody;
	std::string m_header;  // until its end is found
	std::string m_pending; // chunked bodies: what is not decoded yet
	std::string m_body;
	std::string m_contentType;
	bool m_haveHeader = false;
	bool m_chunked = false;
	bool m_tooLarge = false;
	long long m_length = -1;
	int m_status = 0;
	std::size_t m_extra = 0;
	Result m_result = kMore;
};
