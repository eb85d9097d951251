#include "PlatformFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "IFileSystem.h"
#include "PlatformTimer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Flushes the folder holding path, so a rename or a new name in it survives a power loss. File
// systems that cannot sync a folder answer EINVAL; the change has still happened then.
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

// The letters of a temporary file's random part, and how many it has.
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;

std::string RandomLetters()
{
	unsigned char bytes[kRandomLetters];
	std::size_t got = 0;
	while (got < sizeof bytes)
	{
		const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		got += static_cast<std::size_t>(n);
	}
	// Without the kernel's random bytes (a very old kernel) the clock and the process stand in:
	// the name is then harder to guess, not secret, and creation still never goes through a link.
	std::uint64_t mix = static_cast<std::uint64_t>(Platform_GetMicroseconds()) * 6364136223846793005ull +
		static_cast<std::uint64_t>(::getpid());
	std::string letters;
	for (std::size_t i = 0; i < kRandomLetters; ++i)
	{
		mix = mix * 6364136223846793005ull + 1442695040888963407ull;
		const unsigned value = i < got ? bytes[i] : static_cast<unsigned>(mix >> 33);
		letters += kNameLetters[value % (sizeof kNameLetters - 1)];
	}
	return letters;
}

// Whether name is base + "." + the random letters of a temporary file.
bool IsTemporaryName(const std::string& name, const std::string& base)
{
	if (name.size() != base.size() + 1 + kRandomLetters || name.compare(0, base.size(), base) != 0 ||
		name[base.size()] != '.')
		return false;
	for (std::size_t i = base.size() + 1; i < name.size(); ++i)
		if (!std::strchr(kNameLetters, name[i]) || name[i] == '\0')
			return false;
	return true;
}

// Creates a file of a name nobody can guess beside prefix (prefix + "." + random letters), as a
// new file and never through a link; answers the descriptor and the name, or -1 with errno set.
int CreateUnique(const char* prefix, std::string& name)
{
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		name = std::string(prefix) + "." + RandomLetters();
		const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
		if (fd >= 0 || errno != EEXIST)
			return fd;
	}
	errno = EEXIST;
	return -1;
}

// Whether what stands at path (never followed) is the file st describes.
bool NameHolds(const char* path, const struct stat& st)
{
	struct stat now;
	return ::lstat(path, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// Removes what stands at path unless it is a folder; a link is removed, never followed.
void RemoveUnlessFolder(const char* path)
{
	struct stat st;
	if (::lstat(path, &st) == 0 && !S_ISDIR(st.st_mode))
		::unlink(path);
}

PlatformReplaceHook s_replaceHook = nullptr;

void AtStep(PlatformReplaceStep step, const std::string& temporary)
{
	if (s_replaceHook)
		s_replaceHook(step, temporary.c_str());
}

// The error number of a temporary file taken over by something else while the game wrote it.
constexpr int kTakenOver = EBUSY;

} // namespace

void Platform_SetReplaceHook(PlatformReplaceHook hook)
{
	s_replaceHook = hook;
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
	bool flushToDisk, std::string* why)
{
	int failure = !temp || !target || (!data && size > 0) ? EINVAL : 0;
	std::string reason;
	std::string name;
	const int fd = failure ? -1 : CreateUnique(temp, name);
	if (!failure && fd < 0)
		failure = errno;
	if (fd >= 0)
	{
		// A file or link an older version left at the plain temporary name goes; a folder stays.
		RemoveUnlessFolder(temp);
		struct stat mine{};
		failure = WriteAll(fd, static_cast<const char*>(data), size);
		// A file system may say only when the data reaches the disk that it has no room for it.
		if (!failure && flushToDisk && ::fsync(fd) != 0)
			failure = errno;
		if (!failure && ::fstat(fd, &mine) != 0)
			failure = errno;
		AtStep(PlatformReplaceStep::Written, name);
		// The name is checked before and after it takes the target's place: another program may
		// have put something else (a link to a file elsewhere) in its place meanwhile.
		if (!failure && !NameHolds(name.c_str(), mine))
		{
			failure = kTakenOver;
			reason = name + " was replaced by something else while it was written, and " + target + " is left as it was";
		}
		AtStep(PlatformReplaceStep::Checked, name);
		if (failure)
			RemoveUnlessFolder(name.c_str()); // the game's file, or what was put in its place
		else
		{
			// Where the target is a file or a link, the two names trade places, so the old file
			// can be put back if the new one turns out not to be the game's.
			struct stat old;
			const bool hadTarget = ::lstat(target, &old) == 0;
			bool exchanged = hadTarget && (S_ISREG(old.st_mode) || S_ISLNK(old.st_mode)) &&
				::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target, RENAME_EXCHANGE) == 0;
			if (!exchanged && std::rename(name.c_str(), target) != 0)
			{
				failure = errno;
				RemoveUnlessFolder(name.c_str());
			}
			else if (!NameHolds(target, mine))
			{
				failure = kTakenOver;
				reason = name + " was replaced by something else before it took the place of " + target;
				exchanged = exchanged && ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target, RENAME_EXCHANGE) == 0;
				struct stat now;
				if (exchanged)
					reason += ", which is left as it was";
				else if (!hadTarget && ::lstat(target, &now) == 0 && S_ISLNK(now.st_mode) && ::unlink(target) == 0)
					reason += ", and the link put there is removed"; // nothing stood there before
			}
			// The old file after a save; what took the game's name after one put back.
			if (exchanged)
				RemoveUnlessFolder(name.c_str());
		}
		// Kept open until here, so the file's identity cannot pass to another file meanwhile. A
		// write the system took is in its cache: closing adds nothing a flush has not said.
		::close(fd);
		if (!failure && flushToDisk)
			SyncFolderOf(target);
	}
	if (failure && reason.empty() && target)
		reason = std::string(target) + " " + Platform_WriteFailure(target, failure);
	if (why)
		*why = reason;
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

namespace
{

// Removes the files and links in folder whose names `ours` takes for temporary files (never
// following a link; a folder of such a name stays); answers how many went.
int RemoveTemporariesIn(const std::string& folder, const std::function<bool(const std::string&)>& ours)
{
	const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (dir < 0)
		return 0;
	DIR* listing = ::fdopendir(dir);
	if (!listing)
	{
		::close(dir);
		return 0;
	}
	int removed = 0;
	while (const dirent* entry = ::readdir(listing))
	{
		if (!ours(entry->d_name))
			continue;
		struct stat st;
		if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
			::unlinkat(dir, entry->d_name, 0) == 0)
			++removed;
	}
	::closedir(listing);
	return removed;
}

} // namespace

int Platform_RemoveTemporaries(const char* temp)
{
	if (!temp || !*temp)
		return 0;
	const std::string path(temp);
	const std::string::size_type slash = path.find_last_of('/');
	const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
	const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
	return RemoveTemporariesIn(folder, [&base](const std::string& name) { return IsTemporaryName(name, base); });
}

int Platform_RemoveTemporariesEndingIn(const std::string& folder, const std::string& ending)
{
	if (folder.empty() || ending.empty())
		return 0;
	return RemoveTemporariesIn(folder, [&ending](const std::string& name) {
		if (name.size() <= ending.size() + 1 + kRandomLetters)
			return false;
		const std::string base = name.substr(0, name.size() - 1 - kRandomLetters);
		return base.compare(base.size() - ending.size(), ending.size(), ending) == 0 && IsTemporaryName(name, base);
	});
}

std::string Platform_WriteFailure(const char* path, int error)
{
	struct stat st;
	if (path && ::lstat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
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

// The n-th name beside path for things kept aside (n from 1 to kAsideNames).
constexpr int kAsideNames = 99;
std::string AsideName(const char* path, const char* suffix, int n)
{
	return std::string(path) + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
}

// The largest file kept aside by a copy.
constexpr std::size_t kLargestCopy = 64u << 20;

// Whether the regular file at `kept` is the regular file at path (st): the same file under a
// second name, or with copies a copy of the same bytes.
bool Holds(const std::string& kept, const char* path, const struct stat& st, bool copies)
{
	struct stat other;
	if (::lstat(kept.c_str(), &other) != 0 || !S_ISREG(other.st_mode))
		return false;
	if (other.st_dev == st.st_dev && other.st_ino == st.st_ino)
		return true;
	if (!copies || other.st_size != st.st_size)
		return false;
	std::string a, b, error;
	return Platform_ReadFile(kept, kLargestCopy, a, error) && Platform_ReadFile(path, kLargestCopy, b, error) && a == b;
}

// Writes bytes as a new file at name (never through what stands there); false when it cannot
// be written whole, and then nothing is left at name.
bool WriteCopy(const std::string& name, const std::string& bytes)
{
	const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
	if (fd < 0)
		return false;
	const int error = WriteAll(fd, bytes.data(), bytes.size());
	const bool ok = !error && ::fsync(fd) == 0 && ::close(fd) == 0;
	if (!ok)
	{
		if (error)
			::close(fd);
		::unlink(name.c_str());
		errno = error ? error : errno;
	}
	return ok;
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
	return std::string();
}

namespace
{

// The aside name holding the regular file at path already (see Holds), or empty.
std::string KeptAs(const char* path, const char* suffix, bool copies)
{
	struct stat st;
	if (!path || !suffix || ::lstat(path, &st) != 0 || !S_ISREG(st.st_mode))
		return std::string();
	for (int n = 1; n <= kAsideNames; ++n)
	{
		const std::string name = AsideName(path, suffix, n);
		if (Holds(name, path, st, copies))
			return name;
	}
	return std::string();
}

} // namespace

std::string Platform_KeptName(const char* path, const char* suffix)
{
	return KeptAs(path, suffix, true);
}

std::string Platform_KeepAside(const char* path, const char* suffix, std::string& why)
{
	struct stat st;
	if (!path || !suffix || ::lstat(path, &st) != 0)
	{
		why = "it is no longer there";
		return std::string();
	}
	if (!S_ISREG(st.st_mode))
	{
		// Not a file the game could have written: it cannot hold a save, and is moved away whole.
		const std::string kept = Platform_MoveAside(path, suffix);
		if (kept.empty())
			why = "it cannot be moved aside: " + std::string(std::strerror(errno));
		return kept;
	}
	const std::string already = Platform_KeptName(path, suffix);
	if (!already.empty())
		return already;
	std::string bytes;
	bool read = false;
	for (int n = 1; n <= kAsideNames; ++n)
	{
		const std::string name = AsideName(path, suffix, n);
		if (::link(path, name.c_str()) == 0)
		{
			SyncFolderOf(path);
			return name;
		}
		if (errno == EEXIST)
			continue;
		if (errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP && errno != ENOSYS)
		{
			why = "no second name can be made for it: " + std::string(std::strerror(errno));
			return std::string();
		}
		// A file system without a second name for a file: a copy is kept.
		std::string error;
		if (!read && !(read = Platform_ReadFile(path, kLargestCopy, bytes, error)))
		{
			why = "no copy of it can be made: the file " + error;
			return std::string();
		}
		if (WriteCopy(name, bytes))
		{
			SyncFolderOf(path);
			return name;
		}
		if (errno == EEXIST)
			continue;
		why = "no copy of it can be made: " + std::string(std::strerror(errno));
		return std::string();
	}
	why = "every name to keep it under is taken (" + AsideName(path, suffix, 1) + " to " +
		AsideName(path, suffix, kAsideNames) + ")";
	return std::string();
}

std::string Platform_MoveAside(const char* path, const char* suffix)
{
	if (!path || !suffix || !Platform_PathExists(path))
		return std::string();
	// A file kept aside already under a second name (by a save that was then refused) is not
	// kept twice: its name here goes, and the kept one stays.
	const std::string already = KeptAs(path, suffix, false);
	if (!already.empty())
	{
		if (::unlink(path) != 0)
			return std::string();
		SyncFolderOf(path);
		return already;
	}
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
	errno = EEXIST;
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
