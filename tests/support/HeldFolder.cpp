#include "HeldFolder.h"
#include "TestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mwtest
{

namespace
{

const char kPrefix[] = "mwtest-held-";
const char kKeyFile[] = "profile.key";

// Sets or clears the immutable flag of the file or folder at path; false with *error when it
// cannot (a flag already as asked is no error).
bool SetImmutable(const std::string& path, bool on, int* error = nullptr)
{
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
	int flags = 0;
	bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
	if (ok && ((flags & FS_IMMUTABLE_FL) != 0) != on)
	{
		flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
		ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
	}
	if (error)
		*error = ok ? 0 : errno;
	if (fd >= 0)
		close(fd);
	return ok;
}

std::string WhyNoFlag(int error)
{
	return error == EPERM ? "the process lacks CAP_LINUX_IMMUTABLE, which setting the immutable flag needs"
						  : std::string("the immutable flag cannot be set here: ") + std::strerror(error);
}

// Whether a new name can be made in folder.
bool CanAddTo(const std::string& folder)
{
	const std::string probe = folder + "/probe";
	const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0)
		return false;
	close(fd);
	unlink(probe.c_str());
	return true;
}

bool CanWrite(const std::string& file)
{
	const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd >= 0)
		close(fd);
	return fd >= 0;
}

// Lets go of a held folder, whoever held it: unmounted, the flags of the folder and of what it
// holds cleared, write permission given back to the owner.
void LetGoOf(const std::string& path)
{
	umount2(path.c_str(), MNT_DETACH); // fails harmlessly where nothing is mounted
	SetImmutable(path, false);
	chmod(path.c_str(), 0700);
	std::error_code ec;
	for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
	{
		const std::string name = entry.path().string();
		SetImmutable(name, false);
		struct stat st;
		if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode))
			chmod(name.c_str(), (st.st_mode & 07777) | S_IWUSR);
	}
}

} // namespace

HeldFolder::HeldFolder(pid_t owner)
{
	ClearLeftovers();
	m_path = mwtest::MakeTempFolder(std::string(kPrefix) + std::to_string(owner > 0 ? owner : getpid()) + "-");
}

HeldFolder::~HeldFolder()
{
	if (m_path.empty())
		return;
	LetGo();
	std::error_code ec;
	fs::remove_all(m_path, ec);
}

std::string HeldFolder::Hold(How how)
{
	const std::string key = file(kKeyFile);
	int error = 0;
	switch (how)
	{
	case kImmutableKeyFile:
		if (!SetImmutable(key, true, &error))
			return WhyNoFlag(error);
		break;
	case kReadOnlyFolder:
		// A read-only mount of the folder over itself; where none can be made, modes (which do
		// not stop root).
		if (mount(m_path.c_str(), m_path.c_str(), nullptr, MS_BIND, nullptr) == 0)
		{
			if (mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
			{
				error = errno;
				umount2(m_path.c_str(), MNT_DETACH);
				return std::string("the folder cannot be mounted read-only: ") + std::strerror(error);
			}
		}
		else if (geteuid() == 0)
			return std::string("no read-only mount can be made here (") + std::strerror(errno) +
				"), and modes do not hold root back";
		else if (chmod(key.c_str(), 0400) != 0 || chmod(m_path.c_str(), 0500) != 0)
			return std::string("the folder's modes cannot be changed: ") + std::strerror(errno);
		break;
	case kUnchangeableFolder:
		if (geteuid() != 0)
		{
			if (chmod(m_path.c_str(), 0500) != 0)
				return std::string("the folder's mode cannot be changed: ") + std::strerror(errno);
		}
		else if (!SetImmutable(m_path, true, &error))
			return WhyNoFlag(error);
		break;
	}
	// What the way promises, seen from here.
	const bool folderFixed = how != kImmutableKeyFile;
	const bool keyFixed = how != kUnchangeableFolder;
	if (CanAddTo(m_path) == folderFixed || (access(key.c_str(), F_OK) == 0 && CanWrite(key) == keyFixed))
		return "the folder could not be held so here (a process that no permission stops?)";
	return std::string();
}

void HeldFolder::LetGo()
{
	if (!m_path.empty())
		LetGoOf(m_path);
}

int HeldFolder::ClearLeftovers()
{
	int cleared = 0;
	std::error_code ec;
	for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), ec))
	{
		const std::string name = entry.path().filename().string();
		if (name.compare(0, sizeof(kPrefix) - 1, kPrefix) != 0)
			continue;
		const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + sizeof(kPrefix) - 1));
		// A process still running holds its own (EPERM: it runs, as another user).
		if (pid <= 0 || kill(pid, 0) == 0 || errno == EPERM)
			continue;
		const std::string path = entry.path().string();
		LetGoOf(path);
		std::error_code removed;
		fs::remove_all(path, removed);
		if (!fs::exists(path, removed))
			++cleared;
	}
	return cleared;
}

} // namespace mwtest
