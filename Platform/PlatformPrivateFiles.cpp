#include "PlatformPrivateFiles.h"

#include "PlatformFiles.h"

#include <cerrno>
#include <vector>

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

// The largest file rewritten in place: private files are a few words.
constexpr off_t kLargestRewrite = 1 << 20;

// Moves size bytes at the file's start, step(done) moving those from offset done on (a pread or
// a pwrite) until all are moved; answers 0 or the error number.
template <typename Step>
int AtStart(std::size_t size, Step step)
{
	for (std::size_t done = 0; done < size;)
	{
		const ssize_t n = step(done);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return n < 0 ? errno : EIO;
		done += static_cast<std::size_t>(n);
	}
	return 0;
}

int WriteAtStart(int fd, const std::string& bytes)
{
	return AtStart(bytes.size(), [&](std::size_t done) {
		return ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
	});
}

int ReadWhole(int fd, std::string& bytes, std::size_t size)
{
	bytes.assign(size, '\0');
	return AtStart(size, [&](std::size_t done) { return ::pread(fd, &bytes[done], size - done, static_cast<off_t>(done)); });
}

void Wipe(std::string& s)
{
	volatile char* p = s.empty() ? nullptr : &s[0];
	for (std::size_t i = 0; p && i < s.size(); ++i)
		p[i] = 0;
	s.clear();
}

// Rewrites the open file (st: its state) with size bytes of data: the bytes, zero bytes up to
// the old length, then the cut. Answers 0 or the error number.
int Rewrite(int fd, const struct stat& st, const char* data, std::size_t size)
{
	if (size == 0) // a single cut: nothing comes between
		return ::ftruncate(fd, 0) != 0 || ::fsync(fd) != 0 ? errno : 0;
	if (st.st_size > kLargestRewrite)
		return EFBIG;
	std::string old;
	int failure = ReadWhole(fd, old, static_cast<std::size_t>(st.st_size));
	if (failure)
	{
		Wipe(old);
		return failure;
	}
	std::string bytes(data, size);
	if (bytes.size() < old.size())
		bytes.append(old.size() - bytes.size(), '\0');
	failure = WriteAtStart(fd, bytes);
	if (!failure && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
		failure = errno;
	if (failure)
	{
		// Never a part of a word: the old content back, or nothing. Put back, it keeps its old
		// times too: the password store knows the file by its size and modification time.
		if (WriteAtStart(fd, old) != 0 || ::ftruncate(fd, static_cast<off_t>(old.size())) != 0)
			(void)::ftruncate(fd, 0);
		else
		{
			const struct timespec times[2] = {st.st_atim, st.st_mtim};
			(void)::futimens(fd, times);
		}
	}
	if (::fsync(fd) != 0 && !failure)
		failure = errno;
	Wipe(old);
	Wipe(bytes);
	return failure;
}

} // namespace

bool Platform_WritePrivateFile(const std::string& target, const void* data, std::size_t size, int* error,
	std::string* why)
{
	return Platform_ReplaceFile(TemporaryOf(target).c_str(), target.c_str(), data, size, error, true, why, 0600);
}

bool Platform_RewritePrivateFile(const std::string& path, const void* data, std::size_t size, int* error)
{
	Fail(error, 0);
	if (!data && size > 0)
		return Fail(error, EINVAL) == 0;
	// Read as well as written where bytes go in: the old content comes back if the write fails.
	const int fd = ::open(path.c_str(), (size > 0 ? O_RDWR : O_WRONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return Fail(error, errno) == 0;
	struct stat st;
	int failure = 0;
	if (::fstat(fd, &st) != 0)
		failure = errno;
	else if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (size > 0 && (st.st_mode & 077)))
		failure = EPERM;
	else
		failure = Rewrite(fd, st, static_cast<const char*>(data), size);
	::close(fd);
	return Fail(error, failure) == 0;
}

bool Platform_EmptyPrivateFile(const std::string& path, int* error)
{
	return Platform_RewritePrivateFile(path, nullptr, 0, error);
}

bool Platform_RemoveFileDurably(const std::string& path, int* error)
{
	Fail(error, 0);
	if (::unlink(path.c_str()) != 0)
		return errno == ENOENT || Fail(error, errno) == 0;
	return Fail(error, Platform_FlushFolderOf(path)) == 0;
}

int Platform_RemovePrivateLeftovers(const std::string& target, std::string* said)
{
	const std::string temp = TemporaryOf(target);
	const int temporaries = Platform_RemoveTemporaries(temp.c_str());
	if (temporaries > 0)
		Platform_FlushFolderOf(target);
	std::vector<std::string> stay;
	const int removed = temporaries + Platform_RemoveSecondNames(temp.c_str(), &stay);
	if (said)
	{
		said->clear();
		for (const std::string& sentence : stay)
			*said += (said->empty() ? "" : "; ") + sentence;
	}
	return removed;
}
