#include "PlatformPrivateFiles.h"

#include "PlatformFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The temporary files of target are named so (then random letters follow).
std::string TemporaryOf(const std::string& target)
{
	return target + ".tmp";
}

int Fail(int* error, int number)
{
	if (error)
		*error = number;
	errno = number;
	return number;
}

} // namespace

bool Platform_WritePrivateFile(const std::string& target, const void* data, std::size_t size, int* error,
	std::string* why)
{
	return Platform_ReplaceFile(TemporaryOf(target).c_str(), target.c_str(), data, size, error, true, why, 0600);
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
	return Fail(error, Platform_FlushFolderOf(path)) == 0;
}

int Platform_RemovePrivateLeftovers(const std::string& target)
{
	int removed = Platform_RemoveTemporaries(TemporaryOf(target).c_str());
	// The second names the old file keeps while a new one takes its place.
	for (int n = 1; n <= 99; ++n)
	{
		const std::string kept = target + ".old" + (n == 1 ? std::string() : "." + std::to_string(n));
		struct stat st;
		if (::lstat(kept.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(kept.c_str()) == 0)
			++removed;
	}
	if (removed > 0)
		Platform_FlushFolderOf(target);
	return removed;
}
