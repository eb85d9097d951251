/*
 * Formats requests into m_request and passes itself to the socket as observer, which reads that
 * text and returns the reply through SetResponseData. UpdateRequest drives the exchange by running
 * the socket.
 */
#include "TSVondrelHttp.h"

namespace tslive
{

TSVondrelHttp::TSVondrelHttp(const TSVondrelUrl& url, const std::string& version, const std::string& caFile)
	: m_url(url), m_version(version)
{
	if (url.valid)
		m_socket = TSVondrelSocketFactory::GetSocket(url, caFile, this);
}

TSVondrelHttp::~TSVondrelHttp()
{
	// m_request and m_reply are destroyed before m_socket, so the exchange is ended while they
	// still exist.
	Cancel();
}

namespace
{
std::string HostLine(const TSVondrelUrl& url)
{
	// The port is named only when it is not the scheme's default: 443 with TLS is left out, 8080
	// is written.
	const bool usual = url.port == (url.tls ? 443 : 80);
	return "Host: " + url.host + (usual ? "" : ":" + std::to_string(url.port)) + "\r\n";
}
} // namespace

bool TSVondrelHttp::sendByGet(const std::string& url, const std::string& query)
{
	if (query.empty())
		return false;
	std::string text = "GET " + url + "?" + query + "&v=" + m_version + " HTTP/1.1\r\n" + HostLine(m_url) + "\r\n";
	// Tested before m_request is touched, so a refused query leaves the earlier request intact;
	// 1023 bytes pass, 1024 do not.
	if (text.size() >= kMaxGetRequest)
		return false;
	m_request = std::move(text);
	Begin();
	return true;
}

bool TSVondrelHttp::sendByPost(const std::string& url, const std::string& body)
{
	if (body.empty())
		return false;
	// The length must cover the version suffix: "a=1" with version 2 becomes "a=1&v=2", 7 bytes.
	const std::string form = body + "&v=" + m_version;
	m_request = "POST " + url + " HTTP/1.1\r\n" + HostLine(m_url) +
		"Content-type: application/x-www-form-urlencoded\r\nContent-length: " + std::to_string(form.size()) +
		"\r\n\r\n" + form;
	Begin();
	return true;
}

void TSVondrelHttp::Begin()
{
	// Without a usable services address there is no socket: the exchange ends as an error.
	m_reply.clear();
	if (m_socket)
		m_socket->Start();
}

void TSVondrelHttp::UpdateRequest()
{
	if (m_socket)
		m_socket->Run();
}

void TSVondrelHttp::Cancel()
{
	if (m_socket)
		m_socket->Cancel();
}

void TSVondrelHttp::SetResponseData(char* data, int length)
{
	m_reply.assign(data, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace tslive
