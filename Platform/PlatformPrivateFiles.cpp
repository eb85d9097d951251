#include "PlatformPrivateFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The folder holding path and the name within it.
void SplitPath(const std::string& path, std::string& folder, std::string& name)
{
	const std::string::size_type slash = path.find_last_of('/');
	if (slash == std::string::npos)
	{
		folder = ".";
		name = path;
		return;
	}
	folder = slash == 0 ? std::string("/") : path.substr(0, slash);
	name = path.substr(slash + 1);
}

// Flushes the folder holding path to disk: the names it gained or lost are kept through a power
// loss. A file system that cannot flush a folder (EINVAL) still has the change.
void FlushFolderOf(const std::string& path)
{
	std::string folder, name;
	SplitPath(path, folder, name);
	const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0)
	{
		::fsync(fd);
		::close(fd);
	}
}

// Whether name is prefix followed by the six letters or digits of a unique temporary name.
bool IsLeftoverName(const std::string& name, const std::string& prefix)
{
	if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
		return false;
	for (std::size_t i = prefix.size(); i < name.size(); ++i)
	{
		const char c = name[i];
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
			return false;
	}
	return true;
}

int Fail(int* error, int number)
{
	if (error)
		*error = number;
	errno = number;
	return number;
}

} // namespace

bool Platform_WritePrivateFile(const std::string& target, const void* data, std::size_t size, int* error)
{
	Fail(error, 0);
	if (target.empty() || (!data && size > 0))
		return Fail(error, EINVAL) == 0;
	std::string temporary = target + ".XXXXXX";
	const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
	if (fd < 0)
		return Fail(error, errno) == 0;
	int failure = ::fchmod(fd, 0600) == 0 ? 0 : errno;
	const char* at = static_cast<const char*>(data);
	for (std::size_t left = size; !failure && left > 0;)
	{
		const ssize_t n = ::write(fd, at, left);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			failure = n < 0 ? errno : EIO;
		else
		{
			at += n;
			left -= static_cast<std::size_t>(n);
		}
	}
	// A file system may say only when the data reaches the disk that it has no room for it.
	if (!failure && ::fsync(fd) != 0)
		failure = errno;
	if (::close(fd) != 0 && !failure && errno != EINTR)
		failure = errno;
	if (!failure && std::rename(temporary.c_str(), target.c_str()) != 0)
		failure = errno;
	if (failure)
		::unlink(temporary.c_str());
	else
		FlushFolderOf(target);
	return Fail(error, failure) == 0;
}

bool Platform_EmptyPrivateFile(const std::string& path, int* error)
{
	Fail(error, 0);
	const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return Fail(error, errno) == 0;
	struct stat st;
	int failure = 0;
	if (::fstat(fd, &st) != 0)
		failure = errno;
	else if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid())
		failure = EPERM;
	else if (::ftruncate(fd, 0) != 0 || ::fsync(fd) != 0)
		failure = errno;
	::close(fd);
	return Fail(error, failure) == 0;
}

bool Platform_RemoveFileDurably(const std::string& path, int* error)
{
	Fail(error, 0);
	if (::unlink(path.c_str()) != 0)
		return errno == ENOENT || Fail(error, errno) == 0;
	FlushFolderOf(path);
	return true;
}

int Platform_RemovePrivateLeftovers(const std::string& target)
{
	std::string folder, name;
	SplitPath(target, folder, name);
	const std::string prefix = name + ".";
	DIR* dir = ::opendir(folder.c_str());
	if (!dir)
		return 0;
	int removed = 0;
	while (const dirent* entry = ::readdir(dir))
	{
		if (!IsLeftoverName(entry->d_name, prefix))
			continue;
		const std::string path = folder + "/" + entry->d_name;
		struct stat st;
		if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
			::unlink(path.c_str()) == 0)
			++removed;
	}
	::closedir(dir);
	if (removed > 0)
		FlushFolderOf(target);
	return removed;
}
