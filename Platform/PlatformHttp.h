#pragma once

// URL requests in place of the phone's URL connections: libcurl's multi interface, driven once a
// frame from the main thread, so the delegate is always called on the main thread between frames.

#include <cstddef>
#include <string>

class PlatformUrlRequest;

//! What a request reports, from Platform_PollUrlRequests, in this order: a response begins
//! (the body starts afresh), its data as it arrives, then either the end or a failure.
class IUrlRequestDelegate
{
public:
	virtual ~IUrlRequestDelegate() {}
	virtual void didReceiveResponse(PlatformUrlRequest* request) = 0;
	virtual void didReceiveData(PlatformUrlRequest* request, const char* data, std::size_t size) = 0;
	virtual void didFailWithError(PlatformUrlRequest* request, const std::string& description) = 0;
	virtual void didFinishLoading(PlatformUrlRequest* request) = 0;
};

//! One GET (or POST) request. Only http and https are spoken, redirections included; a body longer than
//! the given limit fails the request rather than filling memory.
class PlatformUrlRequest
{
public:
	//! Starts a request; null, with the reason, when it cannot be created. ignoreCache asks every
	//! cache on the way for a fresh answer. The request lives until its delegate heard the end or
	//! the failure, or until it is cancelled.
	//! With postBody the request is a POST of that form-encoded body.
	static PlatformUrlRequest* Start(const std::string& url, double timeoutSeconds, bool ignoreCache,
		std::size_t maxBodyBytes, IUrlRequestDelegate* delegate, std::string& error,
		const std::string* postBody = nullptr);

	//! Stops the request; its delegate hears nothing more. The request is gone afterwards.
	void Cancel();
	const std::string& GetUrl() const { return m_url; }

private:
	friend struct PlatformUrlRequestAccess;
	PlatformUrlRequest() = default;
	~PlatformUrlRequest() = default;

	std::string m_url;
	void* m_handle = nullptr;
	void* m_headers = nullptr;
	IUrlRequestDelegate* m_delegate = nullptr;
	std::size_t m_maxBodyBytes = 0;
	std::size_t m_bodyBytes = 0;
	bool m_tooLarge = false;
	bool m_cancelled = false;
	std::string m_pending;     // events gathered while libcurl runs, delivered after it
	bool m_pendingResponse = false;
};

//! Runs every request a step and calls the delegates; the frame loop calls it once a frame.
void Platform_PollUrlRequests();
//! Whether a request is under way.
bool Platform_HasUrlRequests();
//! Cancels every request and releases libcurl (at shut-down).
void Platform_ShutdownUrlRequests();
