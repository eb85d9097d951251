/*
 * Runs a program as a child process for the shell tests, collects its output and the way it ended,
 * and reads and compares pictures. A run goes through one pipe: the child is spawned with its
 * descriptors, environment and signals prepared, its output is read to the end, and only then is
 * it waited for. A second thread can meanwhile signal the child once a given file appears. The
 * remaining helper registers the shell's global values with a SavedValues, so that a test can put
 * them back.
 */
#include "ShellTestUtil.h"

#include "EAGLView.h"
#include "GameValues.h"
#include "ShareLink.h"
#include "ShellDriver.h"
#include "TestSupport.h"

#include "os.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace shelltest
{

void KeepShellValues(mwtest::SavedValues& saved)
{
	mwtest::KeepGameValues(saved);
	saved.Keep(recTime).Keep(gRealTimeInterval).Keep(gFrameElapsed).Keep(gFrameTimeElapsed).Keep(s_bTwitterOK);
	// Put back in the reverse order: the 3D orientation (which sets both), then the 2D one.
	saved.KeepThrough([] { return Driver_GetOrthoOrientation(nullptr); },
		[](irr::video::E_ORTHO_ORIENTATION o) { Driver_SetOrthoOrientation(nullptr, o); });
	saved.KeepThrough([] { return Driver_GetOrientation3D(nullptr); },
		[](irr::video::E_ORTHO_ORIENTATION o) { Driver_SetOrientations(nullptr, o); });
	// Putting back only ever switches the virtual clock off; if it was on when saved, nothing is
	// called.
	saved.KeepThrough([] { return irr::os::Timer::isVirtualRealTime(); },
		[](bool on) {
			if (!on)
				irr::os::Timer::setVirtualRealTime(false);
		});
}

// Reads in libpng's two steps: the header gives the size, then the pixels are converted to three
// bytes each. On a failure in the second step the picture already has its new size, so callers
// must go by the return value.
bool ReadPicture(const std::string& path, Picture& picture)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGB;
	picture.width = static_cast<int>(image.width);
	picture.height = static_cast<int>(image.height);
	// PNG_IMAGE_SIZE depends on the format, so the format has to be set before the buffer is
	// sized.
	picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
	if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
	{
		png_image_free(&image);
		return false;
	}
	return true;
}

RunResult RunMarrowick(const std::vector<std::string>& args, const RunSettings& settings)
{
	std::vector<std::string> all = args;
	// Only the separate word counts as the caller's own choice of level.
	if (std::find(args.begin(), args.end(), "--log-level") == args.end())
	{
		all.push_back("--log-level");
		all.push_back("information");
	}
	return RunProgram(MW_MARROWICK_PATH, all, settings);
}

RunResult RunProgram(const char* path, const std::vector<std::string>& args, const RunSettings& settings)
{
	RunResult result;
	int pipeFds[2];
	// Without a pipe nothing is started, and the caller gets the result as constructed.
	if (pipe(pipeFds) != 0)
		return result;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
	if (settings.errorFile.empty())
		posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
	else
		posix_spawn_file_actions_addopen(&actions, 2, settings.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	// The child must not keep a reading end of its own output pipe: with closedOutput its writes
	// would then find a reader and not fail.
	posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
	if (!settings.workingDir.empty())
		posix_spawn_file_actions_addchdir_np(&actions, settings.workingDir.c_str());
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(path));
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	std::vector<char*> env;
	for (char** e = environ; *e; ++e)
	{
		const std::string entry(*e);
		bool keep = true;
		// The "=" is part of the comparison, so unsetting HOME leaves a variable such as HOMEPAGE
		// alone.
		for (const std::string& name : settings.unsetVariables)
			keep = keep && entry.compare(0, name.size() + 1, name + "=") != 0;
		// Drops an inherited variable that is set anew below, so the name does not appear twice.
		// For "LANG=C" the first five characters, "LANG=", are compared.
		for (const std::string& set : settings.setVariables)
			keep = keep && entry.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) != 0;
		if (keep)
			env.push_back(*e);
	}
	for (const std::string& set : settings.setVariables)
		env.push_back(const_cast<char*>(set.c_str()));
	env.push_back(nullptr);
	pid_t pid = 0;
	// The limit is the program's from its start: set here while it is made, then taken back.
	std::unique_ptr<mwtest::FileSizeLimit> limit;
	if (settings.fileSizeLimit)
		limit.reset(new mwtest::FileSizeLimit(settings.fileSizeLimit));
	// The program starts with the signals as a shell gives them, whatever this process ignores:
	// a closed pipe and a file past the limit end a program that does not see to them itself.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t defaults;
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGPIPE);
	sigaddset(&defaults, SIGXFSZ);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
	const int spawned = posix_spawn(&pid, path, &actions, &attributes, argv.data(), env.data());
	posix_spawnattr_destroy(&attributes);
	// Lifted as soon as the child exists, before this process goes on.
	limit.reset();
	posix_spawn_file_actions_destroy(&actions);
	// While this process held a writing end, the read loop below would never see the end of the
	// output.
	close(pipeFds[1]);
	// An output nobody reads: its pipe's only reading end goes before the program writes.
	if (spawned == 0 && settings.closedOutput)
	{
		close(pipeFds[0]);
		pipeFds[0] = -1;
	}
	if (spawned != 0)
	{
		close(pipeFds[0]);
		return result;
	}
	// The signal waits for its file (two minutes at most) beside the reading of the output.
	using Clock = std::chrono::steady_clock;
	std::atomic<bool> ended{false};
	std::thread signaller;
	if (!settings.signalFile.empty())
		signaller = std::thread([&]() {
			// 12000 rounds of 10 ms make the two minutes; ended cuts the wait short.
			for (int i = 0; i < 12000 && !ended; ++i)
			{
				if (access(settings.signalFile.c_str(), F_OK) == 0)
				{
					if (settings.signal)
						kill(pid, settings.signal);
					const auto killAt = Clock::now() + std::chrono::milliseconds(settings.killAfterMs);
					while (settings.killAfterMs > 0 && !ended && Clock::now() < killAt)
						usleep(10000);
					if (settings.killAfterMs > 0 && !ended)
						kill(pid, SIGKILL);
					return;
				}
				usleep(10000);
			}
		});
	char buffer[1024];
	ssize_t n;
	// Reading before waiting keeps the child from blocking on a full pipe, which would leave
	// waitpid waiting for ever.
	while (pipeFds[0] >= 0 && (n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
		result.output.append(buffer, static_cast<size_t>(n));
	if (pipeFds[0] >= 0)
		close(pipeFds[0]);
	ended = true; // its output closed: the program is ending, and no signal is sent any more
	int status = 0;
	waitpid(pid, &status, 0);
	// The thread uses this function's locals by reference, so it must be finished before they go.
	if (signaller.joinable())
		signaller.join();
	// A child ended by a signal has exit code -1 and the signal's number; one that exits has its
	// code and signal 0.
	result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	return result;
}

// Compares every eighth pixel of every eighth row from top up to, but not including, bottom. A
// difference between those points goes unnoticed, and where is written only on disagreement.
bool PicturesAgree(const Picture& a, const Picture& b, int top, int bottom, std::string* where)
{
	if (a.width != b.width || a.height != b.height)
	{
		if (where)
			*where = "sizes differ";
		return false;
	}
	for (int y = top; y < bottom && y < a.height; y += 8)
		for (int x = 0; x < a.width; x += 8)
			for (int shift = 0; shift <= 16; shift += 8)
			{
				const int ca = (a.Pixel(x, y) >> shift) & 0xFF;
				const int cb = (b.Pixel(x, y) >> shift) & 0xFF;
				// Each colour channel may differ by 3: 100 and 103 agree, 100 and 104 do not.
				if (ca - cb > 3 || cb - ca > 3)
				{
					if (where)
						*where = std::to_string(x) + "," + std::to_string(y);
					return false;
				}
			}
	return true;
}

} // namespace shelltest
