#pragma once

// A stand-in for the catalogue's configuration server and redirect service on 127.0.0.1 with a
// free port: every request's first line is recorded and answered by the test's handler, whole
// or in small packets, and the connection closed (or held open, for a server that never closes).

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CatalogueReply
{
	std::string bytes;      //!< the whole answer, status line and headers included
	std::size_t packet = 0; //!< send in packets of this size (0: at once)
	bool neverClose = false;//!< keep the connection open until the client goes or the server stops
};

//! An HTTP answer with a status and a body.
CatalogueReply HttpReply(int status, const std::string& body);

class CatalogueServer
{
public:
	using Handler = std::function<CatalogueReply(const std::string& requestLine, const std::string& request)>;
	explicit CatalogueServer(Handler handler);
	~CatalogueServer();
	int Port() const { return m_port; }
	//! First lines of the requests so far.
	std::vector<std::string> Requests() const;
	std::vector<std::string> WholeRequests() const;

private:
	void Serve();
	Handler m_handler;
	int m_socket = -1;
	int m_port = 0;
	std::atomic<bool> m_stop{false};
	mutable std::mutex m_mutex;
	std::vector<std::string> m_requests;
	std::vector<std::string> m_whole;
	std::thread m_thread;
};
