#pragma once

// The HTTP side of a player-services exchange: builds the GET or POST request of the services'
// protocol, carries it over the service's one socket and keeps the last reply body.

#include "TSVondrelSocket.h"

#include <memory>
#include <string>

namespace tslive
{

class TSVondrelHttp : public TSVondrelSocketObserver
{
public:
	//! A GET request (request line, Host line and blank line) must stay under this many bytes.
	static constexpr std::size_t kMaxGetRequest = 1024;

	TSVondrelHttp(const TSVondrelUrl& url, const std::string& version, const std::string& caFile);
	~TSVondrelHttp() override;
	TSVondrelHttp(const TSVondrelHttp&) = delete;
	TSVondrelHttp& operator=(const TSVondrelHttp&) = delete;

	//! "GET <url>?<query>&v=<version> HTTP/1.1" with the Host line; starts the exchange (which
	//! fails at its first step when no usable address was configured). False, with nothing
	//! started, for an empty query or when the request would not fit in kMaxGetRequest bytes.
	bool sendByGet(const std::string& url, const std::string& query);
	//! The POST of body + "&v=" + version as a form; false for an empty body.
	bool sendByPost(const std::string& url, const std::string& body);
	void UpdateRequest();
	bool IsInProgress() const { return m_socket && m_socket->IsInProgress(); }
	bool IsErrorOccurred() const { return !m_socket || m_socket->IsErrorOccurred(); }
	void Cancel();
	const std::string& GetResponse() const { return m_reply; }
	//! The request text of the exchange under way (tests look at it).
	const std::string& GetRequestText() const { return m_request; }

	const char* GetRequestData() override { return m_request.c_str(); }
	int GetRequestLength() override { return static_cast<int>(m_request.size()); }
	void SetResponseData(char* data, int length) override;

private:
	void Begin();

	TSVondrelUrl m_url;
	std::string m_version;
	std::unique_ptr<TSVondrelSocket> m_socket;
	std::string m_request;
	std::string m_reply;
};

} // namespace tslive
