#include "PlatformFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// The folder holding path: "." for a bare name.
std::string FolderOf(const std::string& path)
{
	const std::string::size_type slash = path.find_last_of('/');
	return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::atomic<PlatformFolderSync> s_folderSync{nullptr};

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

// Gives a name nobody can guess beside prefix (prefix + "." + random letters) to a new file,
// created with mode and never through a link (make answers its descriptor, -1 with errno), or to
// a second name of an existing one (make answers 0); -1 with errno set when none can be had.
template <typename Make>
int MakeUnique(const std::string& prefix, std::string& name, Make make)
{
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		name = prefix + "." + RandomLetters();
		const int made = make(name.c_str());
		if (made >= 0 || errno != EEXIST)
			return made;
	}
	errno = EEXIST;
	return -1;
}

// Whether what stands at path (never followed) is the very thing st describes.
bool Holds(const std::string& path, const struct stat& st)
{
	struct stat now;
	return ::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino &&
		(now.st_mode & S_IFMT) == (st.st_mode & S_IFMT);
}

// Removes what stands at path unless it is a folder; a link is removed, never followed.
void RemoveUnlessFolder(const std::string& path)
{
	struct stat st;
	if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
		::unlink(path.c_str());
}

// The n-th name beside path for things kept aside (n from 1 to kAsideNames).
constexpr int kAsideNames = 99;
std::string AsideName(const char* path, const char* suffix, int n)
{
	return std::string(path) + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
}

std::atomic<PlatformReplaceHook> s_replaceHook{nullptr};

void AtStep(PlatformReplaceStep step, const std::string& temporary)
{
	if (const PlatformReplaceHook hook = s_replaceHook.load())
		hook(step, temporary.c_str());
}

// The error number of a temporary file taken over by something else while the game wrote it.
constexpr int kTakenOver = EBUSY;

// A file being written in place of another: the temporary name's start, the target, the new file
// under its temporary name, its identity once written, and what the failure's reason says.
struct Replacement
{
	std::string temp;
	std::string target;
	std::string name;
	int fd = -1;
	struct stat mine{};
	std::string reason;
};

// Writes the new file under a name nobody can guess beside temp and checks that the name still
// holds it; answers 0 or the error number.
int WriteNewFile(Replacement& r, const char* data, std::size_t size, unsigned mode, bool flush)
{
	r.fd = MakeUnique(r.temp, r.name, [mode](const char* name) {
		return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
	});
	if (r.fd < 0)
		return errno;
	// A file or link an older version left at the plain temporary name goes; a folder stays.
	RemoveUnlessFolder(r.temp);
	int failure = WriteAll(r.fd, data, size);
	// A file system may say only when the data reaches the disk that it has no room for it.
	if (!failure && flush && ::fsync(r.fd) != 0)
		failure = errno;
	if (!failure && ::fstat(r.fd, &r.mine) != 0)
		failure = errno;
	AtStep(PlatformReplaceStep::Written, r.name);
	// Another program may have put something else (a link to a file elsewhere) in its place.
	if (!failure && !Holds(r.name, r.mine))
	{
		failure = kTakenOver;
		r.reason = r.name + " was replaced by something else while it was written, and " + r.target + " is left as it was";
	}
	AtStep(PlatformReplaceStep::Checked, r.name);
	return failure;
}

// A second name beside path for what stands there (old, not a folder): path + ".old", or ".old.2"
// ... where that is taken (never over anything, nor taking a name that holds the file already:
// that one may be the player's). Empty when none can be made (a file system without second names).
std::string SecondName(const std::string& path, const struct stat& old)
{
	for (int n = 1; n <= kAsideNames; ++n)
	{
		const std::string name = AsideName(path.c_str(), ".old", n);
		if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), 0) == 0)
		{
			if (Holds(name, old))
				return name;
			::unlink(name.c_str()); // something else stood at path by then
			return std::string();
		}
		if (errno != EEXIST)
			return std::string();
	}
	return std::string();
}

// Puts the old file, kept under its second name, back at the target in place of what took it;
// answers what the failure's reason adds. The kept name goes only once the target holds it.
std::string PutBack(const Replacement& r, const std::string& kept, const struct stat& old)
{
	if (kept.empty())
		return ", and what stood there is lost: no second name could be made for it";
	std::string back;
	const bool moved = MakeUnique(r.temp, back, [&kept](const char* name) { return ::link(kept.c_str(), name); }) == 0 &&
		std::rename(back.c_str(), r.target.c_str()) == 0;
	if (moved && Holds(r.target, old))
	{
		::unlink(kept.c_str());
		return ", which is left as it was";
	}
	if (!back.empty())
		RemoveUnlessFolder(back);
	return ", and what stood there is kept as " + kept;
}

// Gives the new file (written, its name checked) the target's name. What stood there keeps a
// second name of its own meanwhile, so that where something else took the new file's place it is
// put back, and it never has only a name another program may take.
int PutInPlace(Replacement& r)
{
	struct stat old;
	const bool hadOld = ::lstat(r.target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode);
	const std::string kept = hadOld ? SecondName(r.target, old) : std::string();
	if (std::rename(r.name.c_str(), r.target.c_str()) != 0)
	{
		const int failure = errno;
		RemoveUnlessFolder(r.name);
		if (!kept.empty() && Holds(r.target, old))
			::unlink(kept.c_str());
		return failure;
	}
	AtStep(PlatformReplaceStep::Placed, r.name);
	if (Holds(r.target, r.mine))
	{
		if (!kept.empty())
			::unlink(kept.c_str());
		return 0;
	}
	r.reason = r.name + " was replaced by something else before it took the place of " + r.target;
	// What is found at the temporary name by now is not the game's either.
	RemoveUnlessFolder(r.name);
	struct stat now;
	if (hadOld)
		r.reason += PutBack(r, kept, old);
	else if (::lstat(r.target.c_str(), &now) == 0 && S_ISLNK(now.st_mode) && ::unlink(r.target.c_str()) == 0)
		r.reason += ", and the link put there is removed"; // nothing stood there before
	return kTakenOver;
}

// Writes data in place of target through a new file beside temp; answers 0 or the error number.
int Replace(Replacement& r, const void* data, std::size_t size, unsigned mode, bool flush)
{
	if (r.temp.empty() || r.target.empty() || (!data && size > 0))
		return EINVAL;
	int failure = WriteNewFile(r, static_cast<const char*>(data), size, mode, flush);
	if (!failure)
		failure = PutInPlace(r);
	else if (r.fd >= 0)
		RemoveUnlessFolder(r.name); // the game's file, or what was put in its place
	// Kept open until here, so the file's identity cannot pass to another file meanwhile. A
	// write the system took is in its cache: closing adds nothing a flush has not said.
	if (r.fd >= 0)
		::close(r.fd);
	if (!failure && flush)
		failure = Platform_FlushFolderOf(r.target);
	return failure;
}

} // namespace

void Platform_SetReplaceHook(PlatformReplaceHook hook)
{
	s_replaceHook = hook;
}

void Platform_SetFolderSync(PlatformFolderSync sync)
{
	s_folderSync = sync;
}

int Platform_FlushFolderOf(const std::string& path)
{
	const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return errno;
	const PlatformFolderSync sync = s_folderSync.load();
	const int failure = sync ? sync(fd) : (::fsync(fd) == 0 ? 0 : errno);
	::close(fd);
	// File systems that cannot flush a folder answer EINVAL; the change has still happened then.
	return failure == EINVAL ? 0 : failure;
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
	bool flushToDisk, std::string* why, unsigned mode)
{
	Replacement r;
	r.temp = temp ? temp : "";
	r.target = target ? target : "";
	const int failure = Replace(r, data, size, mode, flushToDisk);
	if (failure && r.reason.empty() && !r.target.empty())
		r.reason = r.target + " " + Platform_WriteFailure(target, failure);
	if (why)
		*why = r.reason;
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

int Platform_RemoveTemporaries(const char* temp)
{
	if (!temp || !*temp)
		return 0;
	const std::string path(temp);
	const std::string::size_type slash = path.find_last_of('/');
	const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
	const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
		if (!IsTemporaryName(entry->d_name, base))
			continue;
		struct stat st;
		if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
			::unlinkat(dir, entry->d_name, 0) == 0)
			++removed;
	}
	::closedir(listing);
	return removed;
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

// The largest file kept aside by a copy.
constexpr std::size_t kLargestCopy = 64u << 20;

// Whether the regular file at `kept` is the regular file at path (st): the same file under a
// second name, or with copies a copy of the same bytes.
bool HoldsAsKept(const std::string& kept, const char* path, const struct stat& st, bool copies)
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
		if (HoldsAsKept(name, path, st, copies))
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
			Platform_FlushFolderOf(path);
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
			Platform_FlushFolderOf(path);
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
		Platform_FlushFolderOf(path);
		return already;
	}
	for (int n = 1; n <= kAsideNames; ++n)
	{
		const std::string target = AsideName(path, suffix, n);
		// Moved only where nothing stands: an earlier file kept there stays.
		if (::renameat2(AT_FDCWD, path, AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
		{
			Platform_FlushFolderOf(path);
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
		Platform_FlushFolderOf(path);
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
