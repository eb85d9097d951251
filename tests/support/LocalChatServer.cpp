#include "LocalChatServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mwtest
{

namespace
{
constexpr const char* kProsody = "/usr/bin/prosody";

int FreePort()
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0)
		return 0;
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t len = sizeof a;
	int port = 0;
	if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
		getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
		port = ntohs(a.sin_port);
	close(fd);
	return port;
}

bool Accepts(int port)
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0)
		return false;
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	a.sin_port = htons(static_cast<uint16_t>(port));
	const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
	close(fd);
	return ok;
}

// Prosody's file names: every byte outside [A-Za-z0-9] as "%xx".
std::string Encoded(const std::string& s)
{
	static const char* hex = "0123456789abcdef";
	std::string out;
	for (unsigned char c : s)
	{
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
			out += static_cast<char>(c);
		else
		{
			out += '%';
			out += hex[c >> 4];
			out += hex[c & 15];
		}
	}
	return out;
}

std::string LuaString(const std::string& s)
{
	std::string out = "\"";
	for (char c : s)
	{
		if (c == '"' || c == '\\')
			out += '\\';
		out += c;
	}
	return out + "\"";
}
} // namespace

bool LocalChatServer::MakeCertificate(const std::string& dir, const std::string& name)
{
	// A CA of its own and the server's certificate signed by it, for the name, "localhost" and
	// 127.0.0.1.
	const std::string d = "'" + dir + "'";
	const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
	const std::string cmd = "cd " + d + " && (openssl req -x509" + ec + " -days 2 -subj '/CN=Test chat CA'"
		" -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
		" -keyout ca.key -out ca.pem && openssl req -new" + ec + " -subj /CN=" + name +
		" -addext subjectAltName=DNS:" + name + ",DNS:localhost,IP:127.0.0.1 -keyout key.pem -out server.csr"
		" && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
		" -copy_extensions copyall -out cert.pem) >/dev/null 2>&1";
	return std::system(cmd.c_str()) == 0;
}

LocalChatServer::LocalChatServer(const std::vector<std::pair<std::string, std::string>>& accounts, bool tls)
{
	if (access(kProsody, X_OK) != 0)
	{
		m_error = "prosody is not installed (scripts/install-deps.sh installs it)";
		return;
	}
	if (!MakeCertificate(m_dir.path(), kDomain))
	{
		m_error = "openssl could not make the test certificate";
		return;
	}
	chmod(m_dir.file("key.pem").c_str(), 0644);
	m_port = FreePort();
	if (!m_port)
	{
		m_error = "no free port";
		return;
	}
	const std::string accountsDir = m_dir.file("data/" + Encoded(kDomain) + "/accounts");
	MakeDirs(accountsDir);
	for (const auto& a : accounts)
		WriteFile(accountsDir + "/" + Encoded(a.first) + ".dat",
			"return {\n\t[\"password\"] = " + LuaString(a.second) + ";\n};\n");

	std::string config;
	if (getuid() == 0)
		config += "run_as_root = true\n";
	config += "data_path = " + LuaString(m_dir.file("data")) + "\n"
		"certificates = " + LuaString(m_dir.path()) + "\n"
		"interfaces = { \"127.0.0.1\" }\n"
		"c2s_ports = { " + std::to_string(m_port) + " }\n"
		"modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"ping\"" + std::string(tls ? "; \"tls\"" : "") + " }\n"
		"modules_disabled = { \"s2s\"; \"offline\"" + std::string(tls ? "" : "; \"tls\"") + " }\n"
		"authentication = \"internal_plain\"\n"
		"c2s_require_encryption = " + std::string(tls ? "true" : "false") + "\n"
		"allow_unencrypted_plain_auth = " + std::string(tls ? "false" : "true") + "\n"
		"log = { warn = " + LuaString(m_dir.file("prosody.log")) + " }\n"
		"ssl = { key = " + LuaString(m_dir.file("key.pem")) + "; certificate = " + LuaString(m_dir.file("cert.pem")) + " }\n"
		"VirtualHost \"" + std::string(kDomain) + "\"\n"
		"Component \"" + std::string(kRoomDomain) + "\" \"muc\"\n"
		// Rooms live in memory: a room name longer than a file name can be is still a room.
		"  storage = \"memory\"\n";
	const std::string configFile = m_dir.file("prosody.cfg.lua");
	WriteFile(configFile, config);

	m_pid = fork();
	if (m_pid == 0)
	{
		const std::string out = m_dir.file("prosody.out");
		if (freopen(out.c_str(), "w", stdout) && freopen(out.c_str(), "a", stderr))
			execl(kProsody, kProsody, "--config", configFile.c_str(), static_cast<char*>(nullptr));
		_exit(127);
	}
	if (m_pid < 0)
	{
		m_error = "fork failed";
		return;
	}
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (std::chrono::steady_clock::now() < deadline)
	{
		if (Accepts(m_port))
			return;
		int status = 0;
		if (waitpid(m_pid, &status, WNOHANG) == m_pid)
		{
			m_pid = -1;
			m_error = "prosody ended at start: " + ReadFile(m_dir.file("prosody.out")) + Log();
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	m_error = "prosody did not listen within 10 s: " + Log();
}

LocalChatServer::~LocalChatServer()
{
	if (m_pid <= 0)
		return;
	kill(m_pid, SIGTERM);
	for (int i = 0; i < 100; ++i)
	{
		if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
			return;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	kill(m_pid, SIGKILL);
	waitpid(m_pid, nullptr, 0);
}

std::string LocalChatServer::Log() const
{
	return ReadFile(m_dir.file("prosody.log"));
}

} // namespace mwtest
