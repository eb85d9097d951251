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

// Writes size bytes of data at the file's offset at, all of them; answers 0 or the error number.
int WriteAt(int fd, const char* data, std::size_t size, off_t at)
{
	return AtStart(size, [&](std::size_t done) {
		return ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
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

// Puts the old bytes back over a rewrite that failed: all but the first, the cut to their length,
// and the first byte alone last (a single byte is written whole or not at all). Until then the
// file starts as the new bytes did, wherever the new write stopped: a content that its first byte
// tells apart (the password store's key file) is never taken for a mixture of the two. Answers 0
// or the error number.
int PutBack(int fd, const std::string& old)
{
	if (old.empty())
		return ::ftruncate(fd, 0) != 0 ? errno : 0;
	int failure = WriteAt(fd, old.data() + 1, old.size() - 1, 1);
	if (!failure && ::ftruncate(fd, static_cast<off_t>(old.size())) != 0)
		failure = errno;
	if (!failure)
		failure = WriteAt(fd, old.data(), 1, 0);
	return failure;
}

// Where not even the old bytes can be put back: zero bytes over all the file holds, from its
// start, so that it keeps no part of either content. It is never cut to nothing, which an empty
// content could be taken for; where the zero bytes cannot go either, it stays as the failure left
// it (a content with an end mark shows itself unfinished).
void ZeroOut(int fd)
{
	struct stat st;
	if (::fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > kLargestRewrite)
		return;
	const std::string zeros(static_cast<std::size_t>(st.st_size), '\0');
	(void)WriteAt(fd, zeros.data(), zeros.size(), 0);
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
	failure = WriteAt(fd, bytes.data(), bytes.size(), 0);
	if (!failure && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
		failure = errno;
	if (failure)
	{
		// Never a part of a word: the old content back (with its old times), or zero bytes.
		if (PutBack(fd, old) != 0)
			ZeroOut(fd);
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
