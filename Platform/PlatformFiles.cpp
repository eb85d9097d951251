#include "PlatformFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "IFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Flushes the file to disk; false when it cannot be opened, is not a regular file of the
// expected size, or the flush fails.
bool SyncFile(const char* path, unsigned long expectedSize)
{
	const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return false;
	struct stat st;
	bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
		static_cast<unsigned long long>(st.st_size) == static_cast<unsigned long long>(expectedSize);
	if (ok)
		ok = ::fsync(fd) == 0;
	::close(fd);
	return ok;
}

// Flushes the folder holding path, so the rename itself survives a power loss. File systems that
// cannot sync a folder answer EINVAL; the rename has still happened then.
void SyncFolderOf(const char* path)
{
	std::string folder(path);
	const std::string::size_type slash = folder.find_last_of('/');
	folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : folder.substr(0, slash));
	const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return;
	::fsync(fd);
	::close(fd);
}

// Writes all size bytes to fd; answers 0 or the error number of the write that failed.
int WriteAll(int fd, const char* data, std::size_t size)
{
	while (size > 0)
	{
		const ssize_t n = ::write(fd, data, size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return n < 0 ? errno : EIO;
		data += n;
		size -= static_cast<std::size_t>(n);
	}
	return 0;
}

// Removes temp after a failure without changing errno.
void DiscardKeepingErrno(const char* temp)
{
	const int error = errno;
	Platform_DiscardFile(temp);
	errno = error;
}

} // namespace

bool Platform_CommitFile(const char* temp, const char* target, unsigned long expectedSize)
{
	if (!temp || !target)
		return false;
	if (!SyncFile(temp, expectedSize) || std::rename(temp, target) != 0)
	{
		DiscardKeepingErrno(temp);
		return false;
	}
	SyncFolderOf(target);
	return true;
}

int Platform_CreateTemporary(const char* temp)
{
	if (!temp)
	{
		errno = EINVAL;
		return -1;
	}
	// Three tries: something planted again between the removal and the creation is removed once
	// more, and a name that keeps being taken fails with EEXIST.
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		struct stat st;
		if (::lstat(temp, &st) == 0)
		{
			if (S_ISDIR(st.st_mode))
			{
				errno = EEXIST;
				return -1;
			}
			if (::unlink(temp) != 0 && errno != ENOENT)
				return -1;
		}
		const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	return -1;
}

bool Platform_ReplaceFile(const char* temp, const char* target, const void* data, std::size_t size, int* error,
	bool flushToDisk)
{
	int failure = !temp || !target || (!data && size > 0) ? EINVAL : 0;
	const int fd = failure ? -1 : Platform_CreateTemporary(temp);
	if (!failure && fd < 0)
		failure = errno;
	if (fd >= 0)
	{
		failure = WriteAll(fd, static_cast<const char*>(data), size);
		// A file system may say only when the data reaches the disk that it has no room for it.
		if (!failure && flushToDisk && ::fsync(fd) != 0)
			failure = errno;
		if (::close(fd) != 0 && !failure && errno != EINTR)
			failure = errno;
		if (!failure && std::rename(temp, target) != 0)
			failure = errno;
		if (failure)
			Platform_DiscardFile(temp);
		else if (flushToDisk)
			SyncFolderOf(target);
	}
	if (error)
		*error = failure;
	errno = failure;
	return failure == 0;
}

void Platform_DiscardFile(const char* temp)
{
	if (temp)
		::unlink(temp);
}

bool Platform_RemoveLeftover(const char* temp, std::string& why)
{
	struct stat st;
	if (!temp || ::lstat(temp, &st) != 0)
		return true;
	const bool folder = S_ISDIR(st.st_mode);
	if ((folder ? ::rmdir(temp) : ::unlink(temp)) == 0)
		return true;
	why = folder && (errno == ENOTEMPTY || errno == EEXIST) ? "is a folder that is not empty"
															: std::string("cannot be removed: ") + std::strerror(errno);
	return false;
}

std::string Platform_WriteFailure(const char* path, int error)
{
	struct stat st;
	if (path && ::lstat(path, &st) == 0 && !S_ISREG(st.st_mode))
		return S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
	return error != 0 ? std::string("cannot be written: ") + std::strerror(error) : "cannot be written";
}

bool Platform_PathExists(const char* path)
{
	struct stat st;
	return path && ::lstat(path, &st) == 0;
}

namespace
{

// The n-th name beside path for things moved aside (n from 1 to kAsideNames).
constexpr int kAsideNames = 99;
std::string AsideName(const char* path, const char* suffix, int n)
{
	return std::string(path) + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
}

} // namespace

std::string Platform_AsideName(const char* path, const char* suffix)
{
	for (int n = 1; n <= kAsideNames; ++n)
	{
		const std::string name = AsideName(path, suffix, n);
		if (!Platform_PathExists(name.c_str()))
			return name;
	}
	return AsideName(path, suffix, 1);
}

std::string Platform_MoveAside(const char* path, const char* suffix)
{
	if (!path || !suffix || !Platform_PathExists(path))
		return std::string();
	for (int n = 1; n <= kAsideNames; ++n)
	{
		const std::string target = AsideName(path, suffix, n);
		// Moved only where nothing stands: an earlier file kept there stays.
		if (::renameat2(AT_FDCWD, path, AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
		{
			SyncFolderOf(path);
			return target;
		}
		if (errno == EEXIST)
			continue;
		if (errno != EINVAL && errno != ENOSYS)
			return std::string();
		// A file system without the no-replace move: the name is checked first.
		if (Platform_PathExists(target.c_str()))
			continue;
		if (std::rename(path, target.c_str()) != 0)
			return std::string();
		SyncFolderOf(path);
		return target;
	}
	return std::string();
}

bool Platform_MakeFolders(const std::string& path)
{
	if (path.empty())
		return false;
	std::string partial;
	for (std::string::size_type i = 0; i <= path.size(); ++i)
	{
		if (i == path.size() || path[i] == '/')
		{
			if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
				return false;
		}
		if (i < path.size())
			partial += path[i];
	}
	struct stat st;
	return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Platform_ReadFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error,
	bool cutAtLimit)
{
	out.clear();
	errno = 0;
	std::FILE* file = irr::io::openDiskFile(path.c_str(), "rb");
	if (!file)
	{
		error = errno == EINVAL ? "is not a regular file" : std::string("cannot be read: ") + std::strerror(errno);
		return false;
	}
	// A size past the limit is known before anything is read.
	struct stat info;
	bool tooLarge = !cutAtLimit && ::fstat(fileno(file), &info) == 0 && static_cast<unsigned long long>(info.st_size) > maxBytes;
	char buffer[65536];
	std::size_t n;
	while (!tooLarge && (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
	{
		if (out.size() + n > maxBytes)
		{
			if (cutAtLimit)
				out.append(buffer, maxBytes - out.size());
			else
				tooLarge = true;
			break;
		}
		out.append(buffer, n);
	}
	const bool failed = std::ferror(file) != 0;
	std::fclose(file);
	if (tooLarge || failed)
	{
		out.clear();
		error = tooLarge ? "is larger than " + std::to_string(maxBytes) + " bytes" : "cannot be read";
		return false;
	}
	return true;
}

namespace
{

std::string HomeFolder()
{
	const char* home = std::getenv("HOME");
	return home ? home : "";
}

// The folder named by a line KEY="$HOME/Folder" of the user-dirs file.
std::string FolderFromUserDirs(const std::string& xdgKey)
{
	const char* config = std::getenv("XDG_CONFIG_HOME");
	const std::string file = (config && *config ? std::string(config) : HomeFolder() + "/.config") + "/user-dirs.dirs";
	std::ifstream in(file);
	std::string line;
	const std::string key = xdgKey + "=";
	while (std::getline(in, line))
	{
		if (line.compare(0, key.size(), key) != 0)
			continue;
		std::string value = line.substr(key.size());
		if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
			value = value.substr(1, value.size() - 2);
		if (value.compare(0, 5, "$HOME") == 0)
			value = HomeFolder() + value.substr(5);
		return value;
	}
	return "";
}

} // namespace

std::string Platform_UserFolder(const char* override, const char* xdgKey, const char* fallbackName)
{
	for (const char* variable : {override, xdgKey})
	{
		const char* dir = variable ? std::getenv(variable) : nullptr;
		if (dir && *dir)
			return dir;
	}
	const std::string fromFile = FolderFromUserDirs(xdgKey);
	if (!fromFile.empty())
		return fromFile;
	return HomeFolder() + "/" + fallbackName;
}
