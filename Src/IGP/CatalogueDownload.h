// The catalogue's downloads: the configuration and the game records over a plain HTTP/1.0
// request on a TCP socket, on a thread the updater owns and joins. The thread only fetches and
// checks; what arrived is handed to the main thread, which applies it to the catalogue.
#pragma once

#include "PlatformHttpReply.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace igp
{

//! Where the catalogue's services are (deployment values; tests point them at 127.0.0.1).
struct Endpoints
{
	std::string configHost = "ads.marrowick.example"; //!< the configuration server
	int configPort = 80;
	std::string hostHeader = "www.marrowick.example";  //!< named in the raw request's Host header
	std::string redirectBase = "http://ads.marrowick.example"; //!< the redirect service, scheme and host
	std::string probeUrl = "http://ads.marrowick.example/empty.txt";
	double connectSeconds = 5.0;   //!< per connection attempt
	double idleSeconds = 20.0;     //!< longest silence of the server during a download
	double totalSeconds = 60.0;    //!< longest whole download
	double reachSeconds = 5.0;     //!< longest check that the server answers, before a link request
};
void SetEndpoints(const Endpoints& endpoints);
Endpoints GetEndpoints();

//! A raw HTTP/1.0 response as it arrives, read by the program's one HTTP reply reader
//! (PlatformHttpReply): the header up to CR LF CR LF, the body limited to maxBody bytes.
class RawResponse
{
public:
	explicit RawResponse(std::size_t maxBody) : m_reply(maxBody) {}
	//! Takes the next bytes; false once the reply is refused (a bad header, a status other than
	//! 2xx, a body or header past its limit).
	bool Feed(const char* data, std::size_t size);
	bool HeaderEnded() const { return m_reply.HeaderRead(); }
	//! The status code of the first line ("HTTP/1.x 200 ..."), 0 when there is none.
	int Status() const { return m_reply.Status(); }
	bool TooLarge() const { return m_reply.TooLarge(); }
	const std::string& Body() const { return m_reply.Body(); }
	//! The type the header declares ("" when it declares none).
	const std::string& ContentType() const { return m_reply.ContentType(); }
	//! A download worth keeping if the server closed now: status 200, a body within the limit
	//! and, where the header states a length, exactly that long (a cut or padded body is no
	//! download).
	bool Usable() const;

private:
	PlatformHttpReply m_reply;
};

//! Whether a URL may go into a request line: not empty, and no space, line break or other
//! control byte that would end the line or add one.
bool IsRequestTarget(const std::string& url);

//! The request text for a URL: "GET <url> HTTP/1.0", From, Host and User-Agent lines.
std::string RawRequest(const std::string& url, const std::string& hostHeader);

enum class DownloadOutcome
{
	Done,      //!< a usable response
	NoSocket,  //!< no socket, no address or no connection
	Failed,    //!< a URL that is no request target, an error answer, no header end, an oversize or
	           //!< wrongly sized body, or a time-out
	Aborted,
};
struct DownloadResult
{
	DownloadOutcome outcome = DownloadOutcome::Failed;
	int status = 0;
	std::string body;
	std::string contentType; //!< as the reply's header declares it ("" when it does not)
};
//! Fetches a URL from the configuration server (whatever host the URL names), waiting for data
//! with poll and giving up after the endpoint's time limits; checks abort between waits.
DownloadResult RawDownload(const std::string& url, const std::atomic<bool>& abort);

//! One download at a time on an owned thread. The result waits for the main thread's Poll.
class Downloader
{
public:
	using Check = std::function<bool(const DownloadResult& result)>;
	~Downloader();
	//! Starts fetching the URL; false while another download runs or its result is not taken.
	//! The check runs on the thread and decides whether the body is kept (it sees the body and
	//! the declared type). A background download runs at a lower priority, so the frames stay
	//! smooth.
	bool Start(const std::string& url, Check check = Check(), bool background = false);
	bool Busy() const;
	//! Takes a finished result; false while running or when there is none.
	bool Poll(DownloadResult& result);
	//! Aborts a running download and joins the thread (no result is kept).
	void Cancel();

private:
	void Join();
	std::thread m_thread;
	std::atomic<bool> m_abort{false};
	std::atomic<bool> m_running{false};
	mutable std::mutex m_mutex;
	bool m_hasResult = false;
	DownloadResult m_result;
};

} // namespace igp
