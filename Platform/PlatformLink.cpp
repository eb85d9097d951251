#include "PlatformLink.h"
#include "PlatformLog.h"

#include "PlatformWindow.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
constexpr std::size_t kMaxLinkLength = 2048;

PlatformLinkLauncher s_launcher = nullptr;
std::vector<pid_t> s_children;

// Collects the openers that have finished, so none lingers as a zombie.
void ReapChildren()
{
	for (auto it = s_children.begin(); it != s_children.end();)
	{
		int status = 0;
		const pid_t r = waitpid(*it, &status, WNOHANG);
		if (r == *it || (r < 0 && errno == ECHILD))
			it = s_children.erase(it);
		else
			++it;
	}
}

bool StartsWithNoCase(const std::string& text, const char* prefix, std::size_t length)
{
	return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}
} // namespace

bool Platform_StartDetached(const std::vector<std::string>& arguments)
{
	ReapChildren();
	if (arguments.empty())
		return false;
	std::vector<char*> argv;
	for (const std::string& a : arguments)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);

	posix_spawnattr_t attributes;
	if (posix_spawnattr_init(&attributes) != 0)
		return false;
	posix_spawn_file_actions_t actions;
	if (posix_spawn_file_actions_init(&actions) != 0)
	{
		posix_spawnattr_destroy(&attributes);
		return false;
	}
	// Its own session: the browser it starts does not go when the game's terminal does; it starts
	// with the signals the game ignores (a closed pipe, a file size limit) as usual and none
	// blocked; and it keeps none of the game's files, sockets or pipes, whoever opened them (the
	// libraries' too), only the three standard ones.
	sigset_t defaults, none;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGPIPE);
	sigaddset(&defaults, SIGXFSZ);
	sigemptyset(&none);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setsigmask(&attributes, &none);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
	int result = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
	pid_t pid = 0;
	if (result == 0)
		result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	if (result != 0)
	{
		Platform_Log(PlatformLogLevel::Warning, "cannot start %s: %s", argv[0], std::strerror(result));
		return false;
	}
	s_children.push_back(pid);
	return true;
}

bool Platform_IsOpenableLink(const std::string& url)
{
	if (url.empty() || url.size() > kMaxLinkLength)
		return false;
	std::size_t rest;
	if (StartsWithNoCase(url, "http://", 7))
		rest = 7;
	else if (StartsWithNoCase(url, "https://", 8))
		rest = 8;
	else
		return false;
	// A host must follow the scheme.
	if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
		return false;
	for (const char c : url)
	{
		const unsigned char u = static_cast<unsigned char>(c);
		if (u <= 0x20 || u >= 0x7f)
			return false;
	}
	return true;
}

std::vector<std::string> Platform_LinkOpenArguments(const std::string& url)
{
	return {"xdg-open", url};
}

PlatformLinkOpening Platform_TryOpenLink(const std::string& url)
{
	if (!Platform_IsOpenableLink(url))
		return PlatformLinkOpening::NotOpenable;
	const std::vector<std::string> arguments = Platform_LinkOpenArguments(url);
	if (!s_launcher && (!Platform_IsWindowOpen() || Platform_IsHeadless()))
		return PlatformLinkOpening::NoWindow;
	const bool started = s_launcher ? s_launcher(arguments) : Platform_StartDetached(arguments);
	return started ? PlatformLinkOpening::Opened : PlatformLinkOpening::NoBrowser;
}

bool Platform_OpenLink(const std::string& url)
{
	return Platform_TryOpenLink(url) == PlatformLinkOpening::Opened;
}

void Platform_SetLinkLauncher(PlatformLinkLauncher launcher)
{
	s_launcher = launcher;
}
