#pragma once

// The base of every player service: the configuration, the session, one HTTP exchange at a time
// polled once a frame, the reply grammar, and the one observer that hears how each request ended.
// A request sent while another is under way waits its turn instead of dropping the earlier one.

#include "TSVondrelHttp.h"
#include "TSVondrelObserver.h"
#include "TSVondrelProtocol.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class TSVondrelComponent
{
public:
	virtual ~TSVondrelComponent() = default;
	void RegisterObserver(TSVondrelObserver* observer) { m_observer = observer; }
	TSVondrelObserver* GetObserver() const { return m_observer; }
	//! The signed-in player's session ("" before sign-in).
	const char* GetUID() const { return m_session.c_str(); }
	void SetUID(const char* session) { m_session = session ? session : ""; }
	int GetGameId() const { return m_gameId; }

protected:
	TSVondrelObserver* m_observer = nullptr;
	int m_gameId = 0;
	std::string m_session;
};

class TSVondrelWebComponent : public TSVondrelComponent
{
public:
	//! No complete reply within this time: the request times out.
	static constexpr std::int64_t kRequestLimitMs = 18000;
	//! Requests that may wait behind the one under way.
	static constexpr std::size_t kMaxQueued = 16;

	//! Reads "oconf.bar".
	TSVondrelWebComponent();
	explicit TSVondrelWebComponent(const TSVondrelConfig& config);
	~TSVondrelWebComponent() override;

	//! Polls the exchange once (once a frame).
	virtual void Update();
	//! Sends a request text by GET, with a final '|' added when missing. False when it was
	//! refused (failure -100 reported): a malformed text, a full queue, or too long a GET. Without
	//! a configured server the request ends as a network error.
	bool SendByGet(std::string request);
	//! The same by POST, nothing appended.
	bool SendByPost(std::string request);
	//! Drops the request under way and those waiting; no callback follows for any of them.
	void Cancel();
	//! A request is under way.
	bool IsBusy() const { return m_inFlight; }
	int GetCurrentRequestId() const { return m_requestId; }
	std::size_t QueuedCount() const { return m_queue.size(); }
	//! The HTTP object (tests look at the request text).
	const TSVondrelHttp* GetHttp() const { return m_http.get(); }

	// Reply tokens, read from the parse position on.
	std::string NextToken();
	//! Copies the next token into out, cut to outSize - 1 bytes.
	char* GetNextResponseToken(char* out, std::size_t outSize);
	bool IsNextResponseStringToken(const char* text);
	int GetNextResponseIntToken();
	//! The reply from the parse position to its end.
	const char* RestOfReply() const { return m_reply.c_str() + m_pos; }

	//! 'f': number; 'g': number + 500; otherwise -1.
	static int GetFunctionID(char kind, int number);

protected:
	//! The reply grammar: kind, number, "r", status; then OnUpdateSuccess / OnUpdateFailure.
	virtual void OnUpdateParse();
	//! Services parse what they keep and end with ReportSuccess(id).
	virtual void OnUpdateSuccess(int id) { ReportSuccess(id); }
	//! The failure code is the next token.
	virtual void OnUpdateFailure(int id) { ReportFailure(id, GetNextResponseIntToken()); }
	void ReportSuccess(int id);
	void ReportFailure(int id, int code);
	void ReportNetworkError();
	//! Refuses a request before anything is sent: failure -100 for its id.
	bool Refuse(int id);
	//! "f|id|i|game id|u|user" (user: the session when null).
	std::string Head(int id, const char* user = nullptr) const;
	//! The reply's fields from the parse position on, split at '|'; none for an empty rest.
	std::vector<std::string> RestFields() const;
	//! Server text cut to at most max bytes, as the screens' fixed fields expect.
	static std::string Cut(const std::string& text, std::size_t max) { return text.substr(0, max); }
	//! printf into a new text.
	static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

	std::string m_reply;
	std::size_t m_pos = 0;

private:
	struct Pending
	{
		std::string text;
		bool post;
	};
	bool Send(std::string request, bool post);
	bool Begin(Pending& p);
	void StartNext();

	TSVondrelConfig m_config;
	std::unique_ptr<TSVondrelHttp> m_http;
	std::string m_path;
	bool m_inFlight = false;
	std::int64_t m_sendTime = 0;
	int m_requestId = -1;
	std::deque<Pending> m_queue;
};

} // namespace tslive
