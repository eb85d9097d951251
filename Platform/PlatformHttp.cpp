/*
 * Works in two phases: libcurl's callbacks only store what arrived in the request, and the poll
 * hands it to the delegates after curl_multi_perform has returned. Start enters a request in both
 * s_multi and s_requests; the poll delivers, finishes and finally deletes it. This state is shared
 * without locks, so calls must come from one thread. m_cancelled marks a request that is over for
 * whatever reason, and a request cancelled during a poll is deleted only by the sweep at its end.
 */
#include "PlatformHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

// The private parts of a request, for the libcurl callbacks and the poll below.
struct PlatformUrlRequestAccess
{
	static PlatformUrlRequest* Make() { return new PlatformUrlRequest(); }
	static void Destroy(PlatformUrlRequest* r);
	static size_t OnHeader(char* data, size_t size, size_t count, void* user);
	static size_t OnBody(char* data, size_t size, size_t count, void* user);
	static void Deliver(PlatformUrlRequest* r);
	static void Finish(PlatformUrlRequest* r, CURLcode result);
	static void Detach(PlatformUrlRequest* r);
	// Finish sets the same flag, so this covers requests that ended by themselves too.
	static bool IsOver(const PlatformUrlRequest* r) { return r->m_cancelled; }
};

namespace
{
CURLM* s_multi = nullptr;
bool s_curlStarted = false;
std::vector<PlatformUrlRequest*> s_requests;
int s_polling = 0; // > 0 while delegates are being called

CURLM* Multi()
{
	// libcurl is set up on first use; a failed set-up leaves the flag false, so the next Start
	// tries again.
	if (!s_curlStarted)
	{
		if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
			return nullptr;
		s_curlStarted = true;
	}
	if (!s_multi)
		s_multi = curl_multi_init();
	return s_multi;
}
} // namespace

void PlatformUrlRequestAccess::Detach(PlatformUrlRequest* r)
{
	// The handle must leave the multi handle before its cleanup, and the header list must outlive
	// the handle that uses it. Nulling both makes a repeated call harmless: Cancel and Finish
	// detach, and Destroy does so again.
	if (r->m_handle)
	{
		curl_multi_remove_handle(s_multi, static_cast<CURL*>(r->m_handle));
		curl_easy_cleanup(static_cast<CURL*>(r->m_handle));
		r->m_handle = nullptr;
	}
	if (r->m_headers)
	{
		curl_slist_free_all(static_cast<curl_slist*>(r->m_headers));
		r->m_headers = nullptr;
	}
}

void PlatformUrlRequestAccess::Destroy(PlatformUrlRequest* r)
{
	Detach(r);
	s_requests.erase(std::remove(s_requests.begin(), s_requests.end(), r), s_requests.end());
	delete r;
}

// A status line starts a new response: whatever came before belonged to another one.
size_t PlatformUrlRequestAccess::OnHeader(char* data, size_t size, size_t count, void* user)
{
	auto* r = static_cast<PlatformUrlRequest*>(user);
	const size_t n = size * count;
	// Each redirection sends its own status line, so a 302 followed by a 200 passes here twice and
	// the size limit counts the last body alone. The data has no terminating zero, hence the
	// length test.
	if (n >= 5 && std::equal(data, data + 5, "HTTP/"))
	{
		r->m_pendingResponse = true;
		r->m_pending.clear();
		r->m_bodyBytes = 0;
	}
	return n;
}

size_t PlatformUrlRequestAccess::OnBody(char* data, size_t size, size_t count, void* user)
{
	auto* r = static_cast<PlatformUrlRequest*>(user);
	const size_t n = size * count;
	// Counts the whole body since the status line, although m_pending is emptied at each delivery.
	// With a limit of 1000 and 900 received, a piece of 200 is refused whole; a body of exactly
	// 1000 passes.
	if (r->m_bodyBytes + n > r->m_maxBodyBytes)
	{
		r->m_tooLarge = true;
		return 0; // ends the transfer with a write error
	}
	r->m_bodyBytes += n;
	r->m_pending.append(data, n);
	return n;
}

void PlatformUrlRequestAccess::Deliver(PlatformUrlRequest* r)
{
	if (r->m_cancelled)
		return;
	if (r->m_pendingResponse)
	{
		r->m_pendingResponse = false;
		r->m_delegate->didReceiveResponse(r);
	}
	// The delegate may have cancelled in didReceiveResponse, so the flag is tested again; the
	// object itself lives until the poll's sweep.
	if (!r->m_cancelled && !r->m_pending.empty())
	{
		// Moved to a local first, so the bytes passed to the delegate do not depend on the
		// request's own buffer.
		const std::string data = std::move(r->m_pending);
		r->m_pending.clear();
		r->m_delegate->didReceiveData(r, data.data(), data.size());
	}
}

void PlatformUrlRequestAccess::Finish(PlatformUrlRequest* r, CURLcode result)
{
	Detach(r);
	if (r->m_cancelled)
		return;
	r->m_cancelled = true; // nothing after the last call
	// A refusal by OnBody arrives as a plain write error; m_tooLarge lets the delegate hear the
	// real cause.
	if (result == CURLE_OK)
		r->m_delegate->didFinishLoading(r);
	else if (r->m_tooLarge)
		r->m_delegate->didFailWithError(r, "the reply is too large");
	else
		r->m_delegate->didFailWithError(r, curl_easy_strerror(result));
}

PlatformUrlRequest* PlatformUrlRequest::Start(const std::string& url, double timeoutSeconds, bool ignoreCache,
	std::size_t maxBodyBytes, IUrlRequestDelegate* delegate, std::string& error, const std::string* postBody)
{
	if (!delegate)
	{
		error = "no delegate";
		return nullptr;
	}
	CURLM* multi = Multi();
	CURL* handle = multi ? curl_easy_init() : nullptr;
	if (!handle)
	{
		error = "cannot start libcurl";
		return nullptr;
	}
	PlatformUrlRequest* r = PlatformUrlRequestAccess::Make();
	r->m_url = url;
	r->m_handle = handle;
	r->m_delegate = delegate;
	r->m_maxBodyBytes = maxBodyBytes;

	// The chain stops at the first option refused. The timeout covers the whole transfer, 2.5
	// seconds becoming 2500 ms. The callbacks and the poll get back to the request through the raw
	// pointer stored here, so it must not move while the handle lives.
	bool ok = curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0)) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &PlatformUrlRequestAccess::OnHeader) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_HEADERDATA, r) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &PlatformUrlRequestAccess::OnBody) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_WRITEDATA, r) == CURLE_OK &&
		curl_easy_setopt(handle, CURLOPT_PRIVATE, r) == CURLE_OK;
	// The size goes first because COPYPOSTFIELDS copies that many bytes; otherwise the body would
	// end at its first zero byte. The caller's string is not needed afterwards.
	if (ok && postBody)
		ok = curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size())) == CURLE_OK &&
			curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, postBody->c_str()) == CURLE_OK;
	if (ok && ignoreCache)
	{
		curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
		if (headers)
		{
			// A failed append returns null and leaves the old list intact, so the first header is
			// still sent alone.
			curl_slist* more = curl_slist_append(headers, "Pragma: no-cache");
			headers = more ? more : headers;
		}
		// libcurl does not copy the list; the request keeps it so that Detach can free it, also
		// when a later step fails.
		r->m_headers = headers;
		ok = headers && curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
	}
	if (ok)
		ok = curl_multi_add_handle(multi, handle) == CURLM_OK;
	if (!ok)
	{
		error = "cannot create the request";
		PlatformUrlRequestAccess::Detach(r);
		delete r;
		return nullptr;
	}
	// Nothing is transferred until a poll. A request started by a delegate is missing from that
	// poll's delivery list and first runs in the next one.
	s_requests.push_back(r);
	return r;
}

void PlatformUrlRequest::Cancel()
{
	m_cancelled = true;
	PlatformUrlRequestAccess::Detach(this);
	// While the poll walks the requests it deletes the cancelled ones itself.
	if (s_polling == 0)
		PlatformUrlRequestAccess::Destroy(this);
}

void Platform_PollUrlRequests()
{
	if (!s_multi || s_requests.empty())
		return;
	++s_polling;
	int running = 0;
	curl_multi_perform(s_multi, &running);

	// Data first, then the ends, each request in the order they were started.
	const std::vector<PlatformUrlRequest*> requests = s_requests;
	// Walks a copy, since a delegate may start a request and so reallocate s_requests.
	for (PlatformUrlRequest* r : requests)
		PlatformUrlRequestAccess::Deliver(r);
	int left = 0;
	while (CURLMsg* message = curl_multi_info_read(s_multi, &left))
	{
		if (message->msg != CURLMSG_DONE)
			continue;
		PlatformUrlRequest* r = nullptr;
		curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &r);
		// Copied out now: the message is no longer valid once Finish removes its handle.
		const CURLcode result = message->data.result;
		if (r && std::find(s_requests.begin(), s_requests.end(), r) != s_requests.end())
			PlatformUrlRequestAccess::Finish(r, result);
	}
	--s_polling;

	// Finished, failed and cancelled requests go now that no delegate call is under way.
	const std::vector<PlatformUrlRequest*> all = s_requests;
	for (PlatformUrlRequest* r : all)
	{
		if (PlatformUrlRequestAccess::IsOver(r))
			PlatformUrlRequestAccess::Destroy(r);
	}
}

bool Platform_HasUrlRequests()
{
	for (const PlatformUrlRequest* r : s_requests)
	{
		if (!PlatformUrlRequestAccess::IsOver(r))
			return true;
	}
	return false;
}

void Platform_ShutdownUrlRequests()
{
	// Destroy erases from s_requests, hence the copy. Delegates hear nothing here. Easy handles go
	// first, then the multi handle, then libcurl itself; a later Start sets everything up again.
	const std::vector<PlatformUrlRequest*> all = s_requests;
	for (PlatformUrlRequest* r : all)
		PlatformUrlRequestAccess::Destroy(r);
	if (s_multi)
	{
		curl_multi_cleanup(s_multi);
		s_multi = nullptr;
	}
	if (s_curlStarted)
	{
		curl_global_cleanup();
		s_curlStarted = false;
	}
}
