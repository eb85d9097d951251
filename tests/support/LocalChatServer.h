#pragma once

// A real chat server for the tests: prosody started on 127.0.0.1 at a free port (the system's
// choice as prosody listens, so servers started side by side never meet) with a generated
// configuration, a certificate made for the run by a CA made for it (names "chat.test",
// "localhost" and 127.0.0.1) and accounts written before it starts. Stopped, and its folder
// removed, when the object goes; the server also ends with the thread that started it, and holds
// none of the test program's descriptors (StartServerProcess).

#include "TestSupport.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace mwtest
{

class LocalChatServer
{
public:
	static constexpr const char* kDomain = "chat.test";
	static constexpr const char* kRoomDomain = "conference.chat.test";
	//! The longest the server may take to listen before the start counts as failed.
	static constexpr int kStartLimitSeconds = 60;

	//! Writes the accounts (user, password) and starts the server; Error() says why when it did not.
	//! Without tls the server offers no STARTTLS and takes plain passwords in the clear.
	explicit LocalChatServer(const std::vector<std::pair<std::string, std::string>>& accounts, bool tls = true);
	~LocalChatServer();
	LocalChatServer(const LocalChatServer&) = delete;
	LocalChatServer& operator=(const LocalChatServer&) = delete;

	bool Running() const { return m_pid > 0 && m_error.empty(); }
	const std::string& Error() const { return m_error; }
	int Port() const { return m_port; }
	pid_t Pid() const { return m_pid; }
	//! The CA of the server's certificate, to trust instead of the system's.
	std::string CAFile() const { return m_dir.file("ca.pem"); }
	//! "127.0.0.1:<port>", as the client's "ChatServer" setting.
	std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
	//! The server's log, for failure messages.
	std::string Log() const;

	//! Makes ca.pem, and cert.pem with key.pem signed by it for name, in dir.
	static bool MakeCertificate(const std::string& dir, const std::string& name);

private:
	TempDir m_dir;
	pid_t m_pid = -1;
	int m_port = 0;
	std::string m_error;
};

} // namespace mwtest
