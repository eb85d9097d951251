/*
 * Runs a GnuTLS client session over memory instead of a network socket, since the XMPP library
 * carries the bytes. Received data enters through decrypt, waits in m_incoming and is drawn out by
 * Pull; encrypted output leaves through Push to the handler. Until the handshake is done, decrypt
 * advances it; after that, it reads records and hands their plain text to the handler. init has to
 * build the session before any of this, and Release returns everything but the CA path to the
 * unstarted state.
 */
#include "TSVondrelChatTLS.h"

#include "VDApi.h"

#include <gloox/tlshandler.h>

#include <cerrno>
#include <cstring>

namespace tslive
{

TSVondrelChatTLS::TSVondrelChatTLS(gloox::TLSHandler* handler, const std::string& peer, const std::string& caFile)
	: gloox::TLSBase(handler, peer), m_caFile(caFile)
{
}

TSVondrelChatTLS::~TSVondrelChatTLS()
{
	Release();
}

void TSVondrelChatTLS::setCACerts(const gloox::StringList& cacerts)
{
	// Only the first file is used, and it takes effect when init next builds credentials. An empty
	// list keeps the present path.
	if (!cacerts.empty())
		m_caFile = cacerts.front();
}

bool TSVondrelChatTLS::init(const std::string&, const std::string&, const gloox::StringList&)
{
	if (m_session)
		return true;
	if (gnutls_certificate_allocate_credentials(&m_credentials) < 0)
	{
		m_credentials = nullptr;
		return false;
	}
	if (gnutls_certificate_set_x509_system_trust(m_credentials) < 0)
		VD_WARNING_OUT("chat: no system CA store");
	// The call returns the number of certificates read, so zero means a file without any. Trust
	// problems only warn here; a server whose chain reaches no trusted root is then refused in the
	// handshake.
	if (!m_caFile.empty() && gnutls_certificate_set_x509_trust_file(m_credentials, m_caFile.c_str(), GNUTLS_X509_FMT_PEM) <= 0)
		VD_WARNING_OUT("chat: no CA in %s", m_caFile.c_str());
	if (gnutls_init(&m_session, GNUTLS_CLIENT) < 0)
	{
		m_session = nullptr;
		Release();
		return false;
	}
	gnutls_set_default_priority(m_session);
	gnutls_credentials_set(m_session, GNUTLS_CRD_CERTIFICATE, m_credentials);
	// Tells a server with several domains which certificate to present. The verification call
	// below keeps the pointer to the name, so m_server must stay unchanged while the session
	// lives.
	gnutls_server_name_set(m_session, GNUTLS_NAME_DNS, m_server.c_str(), m_server.size());
	// The handshake itself checks the chain, the dates and the name.
	gnutls_session_set_verify_cert(m_session, m_server.c_str(), 0);
	gnutls_transport_set_ptr(m_session, this);
	gnutls_transport_set_push_function(m_session, &TSVondrelChatTLS::Push);
	gnutls_transport_set_pull_function(m_session, &TSVondrelChatTLS::Pull);
	m_valid = true;
	return true;
}

void TSVondrelChatTLS::cleanup()
{
	// The library ends a stream with this and expects a fresh session for the next one.
	Release();
	init(gloox::EmptyString, gloox::EmptyString, gloox::StringList());
}

void TSVondrelChatTLS::Release()
{
	// The session refers to the credentials, so it is freed first. Nulling both pointers makes a
	// second Release harmless.
	if (m_session)
		gnutls_deinit(m_session);
	m_session = nullptr;
	if (m_credentials)
		gnutls_certificate_free_credentials(m_credentials);
	m_credentials = nullptr;
	m_incoming.clear();
	m_secure = m_valid = m_handshakeDone = m_failed = false;
}

ssize_t TSVondrelChatTLS::Push(gnutls_transport_ptr_t self, const void* data, size_t size)
{
	auto* tls = static_cast<TSVondrelChatTLS*>(self);
	if (tls->m_handler)
		tls->m_handler->handleEncryptedData(tls, std::string(static_cast<const char*>(data), size));
	return static_cast<ssize_t>(size);
}

ssize_t TSVondrelChatTLS::Pull(gnutls_transport_ptr_t self, void* data, size_t size)
{
	auto* tls = static_cast<TSVondrelChatTLS*>(self);
	if (tls->m_incoming.empty())
	{
		// An empty buffer must read as "try again": returning 0 would tell GnuTLS that the peer
		// had closed the connection.
		gnutls_transport_set_errno(tls->m_session, EAGAIN);
		return -1;
	}
	// A request for 16 bytes with 5 waiting gets those 5; the erase makes the next pull start at
	// the byte after them.
	const std::size_t n = std::min(size, tls->m_incoming.size());
	std::memcpy(data, tls->m_incoming.data(), n);
	tls->m_incoming.erase(0, n);
	return static_cast<ssize_t>(n);
}

bool TSVondrelChatTLS::handshake()
{
	// A failure sticks until Release, so data arriving later cannot run the handshake again and
	// report a second result.
	if (!m_session || !m_handler || m_failed)
		return false;
	if (m_handshakeDone)
		return true;
	int r = gnutls_handshake(m_session);
	// A step may end between records: go on while bytes it has not read are waiting.
	while ((r == GNUTLS_E_AGAIN || r == GNUTLS_E_INTERRUPTED) && !m_incoming.empty())
	{
		// If a step takes nothing from the buffer, another would not either; stopping here avoids
		// an endless loop.
		const std::size_t before = m_incoming.size();
		r = gnutls_handshake(m_session);
		if (m_incoming.size() == before)
			break;
	}
	// Waiting for more bytes is not a failure: no result is reported, and the next decrypt carries
	// on.
	if (r == GNUTLS_E_AGAIN || r == GNUTLS_E_INTERRUPTED)
		return true;
	m_certInfo = gloox::CertInfo();
	m_certInfo.server = m_server;
	if (r < 0)
	{
		m_failed = true;
		const unsigned status = gnutls_session_get_verify_cert_status(m_session);
		VD_WARNING_OUT("chat: TLS handshake failed: %s (verify %u)", gnutls_strerror(r), status);
		// Any failure counts as invalid, even one unrelated to the certificate; the bits below add
		// reasons and can combine, such as expired with unknown signer.
		m_certInfo.status = gloox::CertInvalid;
		if (status & GNUTLS_CERT_SIGNER_NOT_FOUND)
			m_certInfo.status |= gloox::CertSignerUnknown;
		if (status & GNUTLS_CERT_EXPIRED)
			m_certInfo.status |= gloox::CertExpired;
		if (status & GNUTLS_CERT_UNEXPECTED_OWNER)
			m_certInfo.status |= gloox::CertWrongPeer;
		m_handler->handleHandshakeResult(this, false, m_certInfo);
		return false;
	}
	// Both flags are set before the handler is told, because it may send from within that call and
	// encrypt refuses while m_secure is false.
	m_handshakeDone = true;
	m_secure = true;
	m_certInfo.status = gloox::CertOk;
	m_certInfo.chain = true;
	if (const char* p = gnutls_protocol_get_name(gnutls_protocol_get_version(m_session)))
		m_certInfo.protocol = p;
	if (const char* c = gnutls_cipher_get_name(gnutls_cipher_get(m_session)))
		m_certInfo.cipher = c;
	m_handler->handleHandshakeResult(this, true, m_certInfo);
	// Records that came with the end of the handshake.
	ReadRecords();
	return true;
}

bool TSVondrelChatTLS::hasChannelBinding() const
{
	return !channelBinding().empty();
}

const std::string TSVondrelChatTLS::channelBinding() const
{
	// tls-unique, which TLS 1.3 does not define: there SCRAM-SHA-1 runs without binding.
	gnutls_datum_t cb{};
	if (!m_session || !m_secure || gnutls_session_channel_binding(m_session, GNUTLS_CB_TLS_UNIQUE, &cb) < 0)
		return std::string();
	// The binding is binary and may hold zero bytes, hence the explicit size. GnuTLS allocated the
	// buffer, so it is freed once copied.
	std::string out(reinterpret_cast<const char*>(cb.data), cb.size);
	gnutls_free(cb.data);
	return out;
}

bool TSVondrelChatTLS::encrypt(const std::string& data)
{
	if (!m_secure || !m_session)
		return false;
	std::size_t sent = 0;
	while (sent < data.size())
	{
		// One call sends at most one record: with a limit of 16384 bytes, 40000 go out as 16384,
		// 16384 and 7232. A retry repeats the same arguments, as GnuTLS requires.
		const ssize_t r = gnutls_record_send(m_session, data.data() + sent, data.size() - sent);
		if (r == GNUTLS_E_AGAIN || r == GNUTLS_E_INTERRUPTED)
			continue;
		if (r < 0)
			return false;
		sent += static_cast<std::size_t>(r);
	}
	return true;
}

int TSVondrelChatTLS::decrypt(const std::string& data)
{
	m_incoming += data;
	if (!m_handshakeDone)
		handshake();
	else
		ReadRecords();
	// Counts the encrypted bytes taken in, not the plain text delivered.
	return static_cast<int>(data.size());
}

void TSVondrelChatTLS::ReadRecords()
{
	char buffer[4096];
	// The handler may call cleanup while it receives data, which clears m_secure; testing on each
	// round ends the loop then.
	while (m_session && m_secure)
	{
		const ssize_t r = gnutls_record_recv(m_session, buffer, sizeof buffer);
		if (r > 0)
		{
			if (m_handler)
				m_handler->handleDecryptedData(this, std::string(buffer, static_cast<std::size_t>(r)));
			continue;
		}
		// A record that carries no data (a session ticket, say) ends a call without any: go on
		// while bytes are still waiting.
		if (r == GNUTLS_E_INTERRUPTED || (r == GNUTLS_E_AGAIN && !m_incoming.empty()))
			continue;
		if (r < 0 && r != GNUTLS_E_AGAIN)
			VD_WARNING_OUT("chat: TLS read failed: %s", gnutls_strerror(r));
		break;
	}
}

} // namespace tslive
