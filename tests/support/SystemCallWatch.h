#pragma once

// Runs a program with each of its system calls stopped as it starts and again as it returns
// (ptrace), so that a test can look at the files the program changes between any two of its
// calls, make a call fail as a failing disk would, or kill the program at a call as a kill or a
// power cut there would. Only the program's first thread is watched.

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace mwtest
{

struct SystemCall
{
	pid_t pid;
	bool starting;             // about to run (else it has just returned)
	long number;               // SYS_pwrite64, SYS_ftruncate, ...
	unsigned long long arg[6];
	long result;               // once returned: the result, -errno for a failure
};

//! What becomes of a call that is about to start.
struct CallFate
{
	int fail = 0;      // an error number: the call fails with it and does nothing
	bool kill = false; // the program is killed before the call runs
};

//! Runs argv (argv[0] a path) to its end, its environment the test's with the leak checker off
//! (it cannot run under a watch), calling watch at every stop; its output (stdout and stderr) in
//! output. Answers its exit status, or -1 when it ended otherwise (killed by a fate, or after a
//! minute). why is empty when the program ran watched; else it says why no program can be
//! watched here, and nothing ran (the test skips with it).
int RunWatched(const std::vector<std::string>& argv, const std::function<CallFate(const SystemCall&)>& watch,
	std::string& output, std::string& why);

//! The path an open descriptor of a watched program names.
std::string DescriptorPath(pid_t pid, long fd);

} // namespace mwtest
