#include "LocalChatServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <set>
#include <sstream>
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

// The inodes of the sockets a process holds (/proc/<pid>/fd, or /proc/self/fd).
std::set<std::string> SocketInodes(const std::string& process)
{
	std::set<std::string> sockets;
	const std::string fds = "/proc/" + process + "/fd";
	if (DIR* dir = opendir(fds.c_str()))
	{
		while (const dirent* entry = readdir(dir))
		{
			char target[64];
			const ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
			if (n > 9 && std::strncmp(target, "socket:[", 8) == 0 && target[n - 1] == ']')
				sockets.insert(std::string(target + 8, static_cast<std::size_t>(n - 9)));
		}
		closedir(dir);
	}
	return sockets;
}

std::string ProgramOf(const std::string& process)
{
	char target[4096];
	const ssize_t n = readlink(("/proc/" + process + "/exe").c_str(), target, sizeof target - 1);
	return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// The port a started server listens on over TCP, 0 while it listens on none: its sockets looked
// up among the listening ones of /proc/net/tcp. Until the child has started the server's program
// it holds copies of all of this process's sockets; after that, those it kept are not its own.
int ListeningPort(pid_t pid)
{
	if (ProgramOf(std::to_string(pid)) == ProgramOf("self"))
		return 0;
	std::set<std::string> sockets = SocketInodes(std::to_string(pid));
	for (const std::string& ours : SocketInodes("self"))
		sockets.erase(ours);
	std::ifstream tcp("/proc/net/tcp");
	std::string line;
	std::getline(tcp, line); // the column names
	while (std::getline(tcp, line))
	{
		// sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
		std::istringstream fields(line);
		std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
		if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
			continue;
		const std::string::size_type colon = local.find(':');
		if (state == "0A" && colon != std::string::npos && sockets.count(inode))
			return static_cast<int>(std::strtol(local.c_str() + colon + 1, nullptr, 16));
	}
	return 0;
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
		// Port 0: the system gives prosody a free port as it listens, which no other run can
		// take in between; the port is read back from the listening socket.
		"c2s_ports = { 0 }\n"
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

	m_pid = StartServerProcess({kProsody, "--config", configFile}, m_dir.file("prosody.out"));
	if (m_pid < 0)
	{
		m_error = "fork failed";
		return;
	}
	// prosody listens within a second on a quiet machine; the limit only ends a start that will
	// never come, far beyond what a loaded machine takes.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartLimitSeconds);
	while (std::chrono::steady_clock::now() < deadline)
	{
		const int port = ListeningPort(m_pid);
		if (port > 0 && Accepts(port))
		{
			m_port = port;
			return;
		}
		int status = 0;
		if (waitpid(m_pid, &status, WNOHANG) == m_pid)
		{
			m_pid = -1;
			m_error = "prosody ended at start: " + ReadFile(m_dir.file("prosody.out")) + Log();
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	m_error = "prosody did not listen within " + std::to_string(kStartLimitSeconds) + " s: " + Log();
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
