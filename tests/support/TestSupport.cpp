/*
 * Gives tests scratch files, ways to make writes fail, and server processes of their own.
 * FileSizeLimit and ReadOnlyFolder change the state of the process, thread or folder when made and
 * put back what they need to when they go, so objects of one kind that overlap must end in reverse
 * order. StartServerProcess does its lookups and allocations first, then forks, and the child cuts
 * itself loose from the test's descriptors before it becomes the server.
 */
#include "TestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mwtest
{

std::string MakeTempFolder(const std::string& prefix)
{
	// mkdtemp writes the random characters over the X's in place, hence the writable copy with its
	// own terminator.
	std::string pattern = (fs::temp_directory_path() / prefix).string() + "XXXXXX";
	std::vector<char> buf(pattern.begin(), pattern.end());
	buf.push_back('\0');
	if (!mkdtemp(buf.data()))
	{
		std::perror("mkdtemp");
		std::abort();
	}
	return buf.data();
}

TempDir::TempDir() : m_path(MakeTempFolder("mwtest-")) {}

TempDir::~TempDir()
{
	// The error code keeps a failed removal from throwing out of the destructor.
	std::error_code ec;
	fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const
{
	return m_path + "/" + name;
}

// The signal is ignored before the limit drops, so no write can meet the limit while the signal
// would still end the process.
FileSizeLimit::FileSizeLimit(unsigned long bytes) : m_soft(RLIM_INFINITY), m_handler(std::signal(SIGXFSZ, SIG_IGN))
{
	struct rlimit limit;
	if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
		return;
	m_soft = limit.rlim_cur;
	// Only the soft limit changes; the hard one stays, so the destructor may raise it again
	// without privilege.
	limit.rlim_cur = bytes;
	setrlimit(RLIMIT_FSIZE, &limit);
}

namespace
{

// Sets whether the calling thread may pass over the modes of files and folders (root's
// CAP_DAC_OVERRIDE, kept in its permitted set so it can come back); false when it cannot.
bool OverrideModes(bool on)
{
	__user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
	// Version 3 of the call fills two blocks of 32 capabilities each; CAP_DAC_OVERRIDE lies in the
	// first.
	__user_cap_data_struct data[2] = {};
	if (syscall(SYS_capget, &header, data) != 0)
		return false;
	const unsigned bit = 1u << CAP_DAC_OVERRIDE;
	// Only the effective set changes, and switching on adds the bit only if the permitted set
	// still holds it.
	data[0].effective = on ? (data[0].effective | (data[0].permitted & bit)) : (data[0].effective & ~bit);
	return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder) : m_folder(folder)
{
	if (chmod(folder.c_str(), 0555) != 0)
		return;
	m_dropped = geteuid() == 0 && OverrideModes(false);
	const std::string probe = folder + "/.probe";
	// Tries a real create, since the mode alone does not prove that the folder refuses one.
	const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	m_made = fd < 0;
	if (fd >= 0)
	{
		close(fd);
		unlink(probe.c_str());
	}
}

ReadOnlyFolder::~ReadOnlyFolder()
{
	// Capabilities belong to a thread, so the object must go on the thread that made it. The
	// folder ends as 0700, whatever its mode was before.
	if (m_dropped)
		OverrideModes(true);
	chmod(m_folder.c_str(), 0700);
}

FileSizeLimit::~FileSizeLimit()
{
	struct rlimit limit;
	if (getrlimit(RLIMIT_FSIZE, &limit) == 0)
	{
		limit.rlim_cur = m_soft;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	// The handler returns last, once the old limit is back.
	std::signal(SIGXFSZ, m_handler);
}

void MakeDirs(const std::string& path)
{
	std::error_code ec;
	fs::create_directories(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
	fs::path p(path);
	if (p.has_parent_path())
		MakeDirs(p.parent_path().string());
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
	WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

std::vector<std::string> NamesHolding(const std::string& folder, const std::string& part)
{
	std::vector<std::string> names;
	// Throws when the folder cannot be opened. The order of entries is unspecified, hence the
	// sort.
	for (const auto& entry : std::filesystem::directory_iterator(folder))
	{
		const std::string name = entry.path().filename().string();
		if (name.find(part) != std::string::npos)
			names.push_back(name);
	}
	std::sort(names.begin(), names.end());
	return names;
}

bool SwapInLink(const std::string& target, const std::string& at)
{
	// rename replaces a file or link in one step, so `at` is never missing in between; symlink
	// fails if the helper name is already taken.
	const std::string link = at + "-link";
	return symlink(target.c_str(), link.c_str()) == 0 && std::rename(link.c_str(), at.c_str()) == 0;
}

bool FileExists(const std::string& path)
{
	std::error_code ec;
	return fs::exists(path, ec);
}

static std::string WithSlash(std::string s)
{
	// An empty string stays empty, as a lone slash would name the root folder.
	if (!s.empty() && s.back() != '/')
		s += '/';
	return s;
}

std::string BundleDir()
{
	if (const char* env = std::getenv("MW_BUNDLE_DIR"))
		return WithSlash(env);
	return WithSlash(MW_BUNDLE_DIR);
}

std::string SourceDir()
{
	if (const char* env = std::getenv("MW_SOURCE_DIR"))
		return WithSlash(env);
	return WithSlash(MW_SOURCE_DIR);
}

namespace
{
// Closes the descriptors first to last (last ~0u: all above first); after a fork.
void CloseRange(unsigned first, unsigned last)
{
	// An empty range is normal: keep 3 asks for 3 to 2. The loop below serves kernels without
	// close_range.
	if (first > last || syscall(SYS_close_range, first, last, 0u) == 0)
		return;
	rlimit limit{};
	// Bounds the loop, which up to ~0u would try some four billion closes.
	const unsigned top = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
		? static_cast<unsigned>(limit.rlim_cur) : 65536u;
	for (unsigned fd = first; fd <= last && fd < top; ++fd)
		close(static_cast<int>(fd));
}
} // namespace

int StartServerProcess(const std::vector<std::string>& args, const std::string& output, bool append, int keep)
{
	if (args.empty())
		return -1;
	// Everything the child needs is made before the fork: after it only plain system calls run.
	std::string program = args[0];
	if (program.find('/') == std::string::npos)
	{
		const char* path = std::getenv("PATH");
		std::stringstream dirs(path ? path : "/usr/bin:/bin");
		for (std::string dir; std::getline(dirs, dir, ':');)
			if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
			{
				program = dir + "/" + program;
				break;
			}
	}
	// Checked before the fork so the caller gets -1; a later exec failure shows only as exit
	// status 127.
	if (access(program.c_str(), X_OK) != 0)
		return -1;
	std::vector<char*> argv;
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	const std::string out = output.empty() ? "/dev/null" : output;
	const int outFlags = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
	// Taken before the fork: if the parent dies before the child's prctl, the death signal never
	// comes, but getppid() no longer matches.
	const pid_t parent = getpid();

	const pid_t pid = fork();
	if (pid != 0)
		return pid < 0 ? -1 : pid;
	// The server goes with its starter, even one that dies before it could say so.
	if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
		_exit(126);
	const int in = open("/dev/null", O_RDONLY);
	const int log = open(out.c_str(), outFlags, 0644);
	if (in < 0 || log < 0 || dup2(in, 0) < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0)
		_exit(127);
	// Nothing else of the test program's: its sockets, pipes and lock files stay its own.
	if (keep > 2)
	{
		// Clears close-on-exec so keep survives execv. With keep 5, descriptors 3 to 4 and 6
		// upward are closed.
		fcntl(keep, F_SETFD, 0);
		CloseRange(3u, static_cast<unsigned>(keep) - 1u);
		CloseRange(static_cast<unsigned>(keep) + 1u, ~0u);
	}
	else
		CloseRange(3u, ~0u);
	execv(program.c_str(), argv.data());
	// Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
	// the test program.
	_exit(127);
}

} // namespace mwtest
