#pragma once

// Reads one HTTP/1.1 response from the bytes of a connection, whatever way they were cut: the
// header may arrive over several reads, the body may be sized by Content-Length (bytes past it are
// dropped), chunked, or run to the end of the connection. Only a 2xx status gives a body.

#include <cstddef>
#include <string>

namespace tslive
{

class TSVondrelHttpReader
{
public:
	enum Result
	{
		kMore,     //!< the response is not complete yet
		kComplete, //!< Body() holds the whole body
		kError     //!< not a response this client takes (bad header, status, size or framing)
	};
	//! A header larger than this is not one.
	static constexpr std::size_t kMaxHeader = 16 * 1024;
	//! Replies of the player services are small; a larger body is refused rather than kept.
	static constexpr std::size_t kMaxBody = 1024 * 1024;

	void Reset();
	//! Takes the next bytes of the connection.
	Result Feed(const char* data, std::size_t n);
	//! The peer closed the connection: a body that runs to the close is complete now, any other
	//! unfinished response is an error.
	Result PeerClosed();
	Result GetResult() const { return m_result; }
	const std::string& Body() const { return m_body; }
	int Status() const { return m_status; }

private:
	Result ParseHeader();
	Result TakeBody(bool closed);
	Result DecodeChunks(bool closed);

	std::string m_raw;
	std::string m_body;
	std::size_t m_bodyStart = 0;
	bool m_haveHeader = false;
	bool m_chunked = false;
	long long m_length = -1;
	int m_status = 0;
	Result m_result = kMore;
};

} // namespace tslive
