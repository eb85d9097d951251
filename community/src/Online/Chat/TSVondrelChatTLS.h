#pragma once

// The chat stream's TLS: GnuTLS under the XMPP library's encryption interface. The server's
// certificate must chain to the system's CA store or to the CA file given, and be issued for the
// chat domain; anything else fails the handshake and so the sign-in. It owns and frees its
// credentials (the library's own TLS keeps one copy of the system store per stream for good).

#include <gloox/tlsbase.h>

#include <gnutls/gnutls.h>

#include <string>

namespace tslive
{

class TSVondrelChatTLS : public gloox::TLSBase
{
public:
	//! peer: the name the certificate must carry; caFile: extra CAs to trust ("" for none).
	TSVondrelChatTLS(gloox::TLSHandler* handler, const std::string& peer, const std::string& caFile);
	~TSVondrelChatTLS() override;
	TSVondrelChatTLS(const TSVondrelChatTLS&) = delete;
	TSVondrelChatTLS& operator=(const TSVondrelChatTLS&) = delete;

	bool init(const std::string& clientKey, const std::string& clientCerts, const gloox::StringList& cacerts) override;
	bool encrypt(const std::string& data) override;
	int decrypt(const std::string& data) override;
	void cleanup() override;
	bool handshake() override;
	void setCACerts(const gloox::StringList& cacerts) override;
	bool hasChannelBinding() const override;
	const std::string channelBinding() const override;
	void setClientCert(const std::string&, const std::string&) override {}

private:
	static ssize_t Push(gnutls_transport_ptr_t self, const void* data, size_t size);
	static ssize_t Pull(gnutls_transport_ptr_t self, void* data, size_t size);
	void ReadRecords();
	void Release();

	std::string m_caFile;
	gnutls_certificate_credentials_t m_credentials = nullptr;
	gnutls_session_t m_session = nullptr;
	std::string m_incoming;
	bool m_handshakeDone = false;
	bool m_failed = false;
};

} // namespace tslive
