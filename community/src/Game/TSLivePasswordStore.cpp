#include "TSLivePasswordStore.h"

#include "TSLPlatform.h"
#include "VDApi.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tslive
{

namespace
{

const char kKeyFile[] = "profile.key";
const char kService[] = "marrowick-community";
bool g_forced = false;
TSLivePasswordStore::Backend g_forcedBackend = TSLivePasswordStore::Backend::UserFile;

void Wipe(std::string& s)
{
	volatile char* p = s.empty() ? nullptr : &s[0];
	for (size_t i = 0; p && i < s.size(); ++i)
		p[i] = 0;
	s.clear();
}

bool FindInPath(const char* program)
{
	const char* path = std::getenv("PATH");
	if (!path)
		return false;
	std::string dirs = path;
	size_t start = 0;
	while (start <= dirs.size())
	{
		const size_t end = dirs.find(':', start);
		const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
		if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
			return true;
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return false;
}

// Runs secret-tool with the arguments, writing input to its standard input and collecting its
// standard output. No shell is involved; the password never appears on a command line. Its
// standard input is a socket, so a helper that exits early cannot stop the game with SIGPIPE.
bool RunSecretTool(const std::vector<const char*>& args, const std::string& input, std::string& output)
{
	int in[2], out[2];
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
		return false;
	if (pipe2(out, O_CLOEXEC) != 0)
	{
		close(in[0]);
		close(in[1]);
		return false;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, in[0], 0);
	posix_spawn_file_actions_adddup2(&actions, out[1], 1);
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>("secret-tool"));
	for (const char* a : args)
		argv.push_back(const_cast<char*>(a));
	argv.push_back(nullptr);
	pid_t pid = 0;
	const int spawned = posix_spawnp(&pid, "secret-tool", &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	close(in[0]);
	close(out[1]);
	if (spawned != 0)
	{
		close(in[1]);
		close(out[0]);
		return false;
	}
	bool sent = true;
	for (size_t done = 0; done < input.size();)
	{
		const ssize_t n = send(in[1], input.data() + done, input.size() - done, MSG_NOSIGNAL);
		if (n <= 0)
		{
			sent = false;
			break;
		}
		done += static_cast<size_t>(n);
	}
	close(in[1]);
	char buffer[256];
	for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;)
		output.append(buffer, static_cast<size_t>(n));
	close(out[0]);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
	{
	}
	return sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RemoveKeyFile()
{
	std::string path;
	if (TSLGetSaveFilePath(path, kKeyFile))
		unlink(path.c_str());
}

// "profile.key": the name, a NUL, the password.
bool WriteKeyFile(const char* name, const char* password)
{
	std::string path;
	if (!TSLGetSaveFilePath(path, kKeyFile))
		return false;
	unlink(path.c_str());
	const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (fd < 0)
		return false;
	fchmod(fd, 0600);
	std::string content = std::string(name) + '\0' + password;
	const bool ok = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
	Wipe(content);
	const bool closed = close(fd) == 0;
	if (!ok || !closed)
		unlink(path.c_str());
	return ok && closed;
}

bool ReadKeyFile(const char* name, std::string& out)
{
	std::string path;
	if (!TSLGetSaveFilePath(path, kKeyFile))
		return false;
	const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0)
		return false;
	struct stat st;
	// A key file others could read or that is not ours is not trusted.
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) || st.st_uid != getuid() ||
		st.st_size > 4096)
	{
		close(fd);
		return false;
	}
	std::string content(static_cast<size_t>(st.st_size), '\0');
	const bool ok = read(fd, &content[0], content.size()) == static_cast<ssize_t>(content.size());
	close(fd);
	const size_t split = content.find('\0');
	const bool match = ok && split != std::string::npos && content.compare(0, split, name) == 0 &&
		std::strlen(name) == split;
	if (match)
		out = content.substr(split + 1);
	Wipe(content);
	return match;
}

} // namespace

TSLivePasswordStore::Backend TSLivePasswordStore::GetBackend()
{
	if (g_forced)
		return g_forcedBackend;
	const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
	return bus && *bus && FindInPath("secret-tool") ? Backend::SecretService : Backend::UserFile;
}

void TSLivePasswordStore::ForceBackend(Backend backend)
{
	g_forced = true;
	g_forcedBackend = backend;
}

void TSLivePasswordStore::ResetBackend()
{
	g_forced = false;
}

bool TSLivePasswordStore::Store(const char* name, const char* password)
{
	if (!name)
		return false;
	if (!password || !*password)
	{
		Clear();
		return true;
	}
	if (GetBackend() == Backend::SecretService)
	{
		std::string ignored;
		if (RunSecretTool({"store", "--label=Marrowick community sign-in", "service", kService, "account", name},
				password, ignored))
		{
			// Only one place holds the password: a key file of an earlier session goes.
			RemoveKeyFile();
			return true;
		}
		// A bus without a running secret service (or a locked keyring): the user's own file.
		VD_DEBUG_OUT("TSLivePasswordStore: the secret service refused the password, using %s\n", kKeyFile);
	}
	return WriteKeyFile(name, password);
}

bool TSLivePasswordStore::Lookup(const char* name, std::string& out)
{
	out.clear();
	if (!name)
		return false;
	if (GetBackend() == Backend::SecretService)
	{
		std::string found;
		if (RunSecretTool({"lookup", "service", kService, "account", name}, "", found) && !found.empty())
		{
			out = found;
			Wipe(found);
			return true;
		}
		Wipe(found);
	}
	return ReadKeyFile(name, out);
}

void TSLivePasswordStore::Clear()
{
	if (GetBackend() == Backend::SecretService)
	{
		std::string ignored;
		RunSecretTool({"clear", "service", kService}, "", ignored);
	}
	RemoveKeyFile();
}

} // namespace tslive
