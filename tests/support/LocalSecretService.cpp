/*
 * Runs a desktop secret service for a test as two child processes: a message bus shared by the
 * whole test process and a service started for each object. The constructor starts the bus on
 * first use, puts its address into the environment, then spawns the service and waits for its
 * ready file. From then on the test steers the service through files in the vault folder, whose
 * presence or text is the setting, and through signals to its process. A start that fails leaves
 * its reason in m_error.
 */
#include "LocalSecretService.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mwtest
{

namespace
{
constexpr const char* kDaemon = "/usr/bin/dbus-daemon";

pid_t Spawn(const std::string& log, const std::vector<std::string>& args)
{
	return StartServerProcess(args, log, true);
}

// A connection that succeeds shows that the daemon is listening, which the socket file's existence
// alone would not.
bool Accepts(const std::string& socketPath)
{
	const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un a{};
	a.sun_family = AF_UNIX;
	std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socketPath.c_str());
	const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
	if (fd >= 0)
		close(fd);
	return ok;
}

// Waits (up to 10 s) until ready() holds or the process ended.
bool WaitFor(pid_t pid, const std::function<bool()>& ready)
{
	// 500 rounds of 20 ms make up the 10 s.
	for (int i = 0; i < 500; ++i)
	{
		if (ready())
			return true;
		if (waitpid(pid, nullptr, WNOHANG) == pid)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	// One more look, since the condition may have come true during the last sleep.
	return ready();
}

// SIGKILL also ends a process that Hang() has stopped, so the blocking waitpid returns. The pid
// becomes -1, which makes a second End() do nothing, as when the destructor follows Stop().
void End(pid_t& pid)
{
	if (pid <= 0)
		return;
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	pid = -1;
}

// The test process's session bus, ended with the process.
class PrivateBus
{
public:
	static PrivateBus& Get()
	{
		static PrivateBus bus;
		return bus;
	}
	const std::string& Address() const { return m_address; }
	const std::string& Error() const { return m_error; }

private:
	PrivateBus()
	{
		if (access(kDaemon, X_OK) != 0)
		{
			m_error = "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
			return;
		}
		const std::string socketPath = m_dir.file("bus");
		WriteFile(m_dir.file("bus.conf"),
			"<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
			" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
			"<busconfig>\n"
			"  <type>session</type>\n"
			"  <listen>unix:path=" + socketPath + "</listen>\n"
			"  <auth>EXTERNAL</auth>\n"
			"  <policy context=\"default\">\n"
			"    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
			"    <allow eavesdrop=\"true\"/>\n"
			"    <allow own=\"*\"/>\n"
			"  </policy>\n"
			"</busconfig>\n");
		// With --nofork the daemon stays the direct child, so m_pid is the process that WaitFor()
		// watches and End() kills.
		m_pid = Spawn(m_dir.file("bus.log"), {kDaemon, "--nofork", "--nopidfile", "--config-file=" + m_dir.file("bus.conf")});
		if (m_pid < 0 || !WaitFor(m_pid, [&] { return Accepts(socketPath); }))
			m_error = "dbus-daemon did not start: " + ReadFile(m_dir.file("bus.log"));
		else
			m_address = "unix:path=" + socketPath;
	}
	~PrivateBus() { End(m_pid); }

	TempDir m_dir;
	pid_t m_pid = -1;
	std::string m_address;
	std::string m_error;
};

} // namespace

LocalSecretService::LocalSecretService(const std::string& items)
{
	// Has to come before setenv, which overwrites the value.
	m_saved.KeepEnvironment("DBUS_SESSION_BUS_ADDRESS");
	const PrivateBus& bus = PrivateBus::Get();
	if (!bus.Error().empty())
	{
		m_error = bus.Error();
		return;
	}
	setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
	MakeDirs(m_dir.file("vault"));
	if (!items.empty())
		WriteFile(m_dir.file("vault/items"), items);
	// The service gets the vault folder as its argument and counts as started once the file
	// "ready" is there.
	m_service = Spawn(m_dir.file("service.log"), {MW_SECRET_SERVICE_STANDIN, m_dir.file("vault")});
	if (m_service < 0 || !WaitFor(m_service, [&] { return FileExists(m_dir.file("vault/ready")); }))
		m_error = "the secret service did not start: " + ReadFile(m_dir.file("service.log"));
}

LocalSecretService::~LocalSecretService()
{
	End(m_service);
}

void LocalSecretService::Refuse(bool refuse)
{
	if (refuse)
		WriteFile(m_dir.file("vault/refuse"), "");
	else
		std::remove(m_dir.file("vault/refuse").c_str());
}

void LocalSecretService::Lock()
{
	WriteFile(m_dir.file("vault/locked"), "");
}

void LocalSecretService::Unlock()
{
	std::remove(m_dir.file("vault/locked").c_str());
}

void LocalSecretService::Late(int ms, const std::string& method)
{
	// Late(250, "Ping") writes "250 Ping"; without a method the text is "250 " and names none.
	if (ms > 0)
		WriteFile(m_dir.file("vault/late"), std::to_string(ms) + " " + method);
	else
		std::remove(m_dir.file("vault/late").c_str());
}

void LocalSecretService::Hang()
{
	// The check matters after Stop(): m_service is -1 then, and kill(-1) would signal every
	// process the user may signal.
	if (m_service > 0)
		kill(m_service, SIGSTOP);
}

void LocalSecretService::Resume()
{
	if (m_service > 0)
		kill(m_service, SIGCONT);
}

void LocalSecretService::Stop()
{
	End(m_service);
}

} // namespace mwtest

// GIO keeps a few small blocks of D-Bus calls that end because their service went away or
// never answered: the library's own, not the client's, so the leak checker passes over them
// (its quick unwinder sees no further than GLib's allocator).
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libgio-2.0.so\nleak:libglib-2.0.so\n";
}
