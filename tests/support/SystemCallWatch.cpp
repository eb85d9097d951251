#include "SystemCallWatch.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mwtest
{

std::string DescriptorPath(pid_t pid, long fd)
{
	char link[64];
	std::snprintf(link, sizeof(link), "/proc/%d/fd/%ld", static_cast<int>(pid), fd);
	char target[4096];
	const ssize_t n = readlink(link, target, sizeof(target));
	return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

#if defined(__x86_64__)

namespace
{

// The test's environment, the leak checker off: it stops the program's threads with ptrace itself,
// which a program already watched cannot.
std::vector<std::string> WatchedEnvironment()
{
	std::vector<std::string> env;
	std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
	for (char** e = environ; *e; ++e)
	{
		if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
			sanitizer = std::string(*e) + ":detect_leaks=0";
		else
			env.push_back(*e);
	}
	env.push_back(sanitizer);
	return env;
}

std::vector<char*> Pointers(std::vector<std::string>& words)
{
	std::vector<char*> out;
	for (std::string& word : words)
		out.push_back(&word[0]);
	out.push_back(nullptr);
	return out;
}

// Kills the program when the watch has not ended within a minute (a test that fails).
class Watchdog
{
public:
	explicit Watchdog(pid_t pid)
		: m_thread([this, pid] {
			  std::unique_lock<std::mutex> lock(m_mutex);
			  if (!m_wake.wait_for(lock, std::chrono::minutes(1), [this] { return m_over; }))
				  kill(pid, SIGKILL);
		  })
	{
	}
	~Watchdog()
	{
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_over = true;
		}
		m_wake.notify_all();
		m_thread.join();
	}

private:
	std::mutex m_mutex;
	std::condition_variable m_wake;
	bool m_over = false;
	std::thread m_thread; // last: it starts with the rest in place
};

} // namespace

int RunWatched(const std::vector<std::string>& argv, const std::function<CallFate(const SystemCall&)>& watch,
	std::string& output, std::string& why)
{
	output.clear();
	why.clear();
	std::vector<std::string> arguments = argv;
	std::vector<std::string> environment = WatchedEnvironment();
	const std::vector<char*> args = Pointers(arguments);
	const std::vector<char*> envs = Pointers(environment);
	int ends[2];
	if (argv.empty() || pipe2(ends, O_CLOEXEC) != 0)
	{
		why = "no program, or no pipe for its output";
		return -1;
	}
	fcntl(ends[0], F_SETFL, O_NONBLOCK);
	const pid_t pid = fork();
	if (pid == 0)
	{
		// Only what is safe between fork and exec.
		dup2(ends[1], 1);
		dup2(ends[1], 2);
		if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
			_exit(126);
		execve(args[0], args.data(), envs.data());
		_exit(127);
	}
	close(ends[1]);
	const auto drain = [&] {
		char buffer[4096];
		for (ssize_t n; (n = read(ends[0], buffer, sizeof(buffer))) > 0;)
			output.append(buffer, static_cast<std::size_t>(n));
	};
	if (pid < 0)
	{
		close(ends[0]);
		why = std::string("no process could be started: ") + std::strerror(errno);
		return -1;
	}
	int status = 0;
	{
		Watchdog watchdog(pid);
		// The first stop is the program's start; a child that may not be watched ends instead.
		if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
		{
			drain();
			close(ends[0]);
			why = WIFEXITED(status) && WEXITSTATUS(status) == 126
				? "this system does not let a test watch a program's calls (ptrace)"
				: "the program to watch did not start: " + output;
			return -1;
		}
		ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
		bool inCall = false;
		long number = -1; // of the call the program is in (a call that fails unrun loses it)
		int failWith = 0;
		long signal = 0;
		while (ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(signal)) == 0)
		{
			signal = 0;
			if (waitpid(pid, &status, 0) != pid)
				break;
			drain();
			if (!WIFSTOPPED(status))
				break;
			if (WSTOPSIG(status) != (SIGTRAP | 0x80))
			{
				signal = WSTOPSIG(status); // a signal, handed on
				continue;
			}
			struct user_regs_struct regs;
			ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
			SystemCall call{pid, !inCall, static_cast<long>(regs.orig_rax),
				{regs.rdi, regs.rsi, regs.rdx, regs.r10, regs.r8, regs.r9}, static_cast<long>(regs.rax)};
			inCall = !inCall;
			if (call.starting)
				number = call.number;
			else
				call.number = number;
			if (call.starting)
			{
				const CallFate fate = watch(call);
				if (fate.kill)
				{
					kill(pid, SIGKILL);
					while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status))
					{
					}
					break;
				}
				if (fate.fail)
				{
					// The call does not run: the system answers it with -ENOSYS, made the error below.
					regs.orig_rax = static_cast<unsigned long long>(-1);
					ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
					failWith = fate.fail;
				}
			}
			else
			{
				if (failWith)
				{
					regs.rax = static_cast<unsigned long long>(-static_cast<long>(failWith));
					ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
					call.result = -failWith;
					failWith = 0;
				}
				watch(call);
			}
		}
		if (!WIFEXITED(status) && !WIFSIGNALED(status))
		{
			kill(pid, SIGKILL);
			waitpid(pid, &status, 0);
		}
	}
	drain();
	close(ends[0]);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#else

int RunWatched(const std::vector<std::string>&, const std::function<CallFate(const SystemCall&)>&, std::string& output,
	std::string& why)
{
	output.clear();
	why = "watching a program's calls is written for x86-64 only";
	return -1;
}

#endif

} // namespace mwtest
