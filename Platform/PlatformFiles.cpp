#include "PlatformFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "IFileSystem.h"
#include "PlatformTimer.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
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
std::atomic<PlatformLinkCall> s_link{nullptr};

// Gives the file at from (never followed) the second name to.
int Link(const char* from, const char* to)
{
	if (const PlatformLinkCall link = s_link.load())
		return link(from, to);
	return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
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

// The start of the second names the file a save replaces keeps meanwhile (then "." and random
// letters follow): a shape of the game's own, beside its temporary files.
std::string SecondNamePrefix(const std::string& temp)
{
	return temp + ".kept";
}

std::atomic<PlatformReplaceHook> s_replaceHook{nullptr};

void AtStep(PlatformReplaceStep step, const std::string& temporary)
{
	if (const PlatformReplaceHook hook = s_replaceHook.load())
		hook(step, temporary.c_str());
}

// The error number of a temporary file taken over by something else while the game wrote it.
constexpr int kTakenOver = EBUSY;

// The largest file kept by a copy.
constexpr std::size_t kLargestCopy = 64u << 20;

// Whether an error of link() means the file system gives no file a second name.
bool NoSecondLinks(int error)
{
	return error == EPERM || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS;
}

// Creates a new file under a name nobody can guess beside prefix (never through a link, with
// mode), writes size bytes into it and flushes it when asked; name, fd and st get its name, its
// descriptor (left open, so its identity cannot pass to another file) and its identity. Answers
// 0 or the error number (fd is -1 when nothing was created).
int CreateAndWrite(const std::string& prefix, const char* data, std::size_t size, unsigned mode, bool flush,
	std::string& name, int& fd, struct stat& st)
{
	fd = MakeUnique(prefix, name, [mode](const char* at) {
		return ::open(at, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
	});
	if (fd < 0)
		return errno;
	int failure = WriteAll(fd, data, size);
	// A file system may say only when the data reaches the disk that it has no room for it.
	if (!failure && flush && ::fsync(fd) != 0)
		failure = errno;
	if (!failure && ::fstat(fd, &st) != 0)
		failure = errno;
	return failure;
}

// Gives the file at source (st: what stood there, not a folder) another name beside prefix, one
// nobody can guess: a second link to it, or where the file system has none, a copy of a regular
// file's bytes (with its mode, flushed when asked). Answers 0 with name and its identity in
// nameSt; kTakenOver when source no longer held that file; EOPNOTSUPP when neither can be made
// (not a regular file, on a file system without second links); else the error number, with
// `error` in words. On failure name is empty and nothing is left.
int SecondNameOf(const std::string& source, const struct stat& st, const std::string& prefix, bool flush,
	std::string& name, struct stat& nameSt, std::string& error)
{
	if (MakeUnique(prefix, name, [&source](const char* at) { return Link(source.c_str(), at); }) == 0)
	{
		if (Holds(name, st))
		{
			nameSt = st;
			return 0;
		}
		::unlink(name.c_str()); // something else stood at source by then
		name.clear();
		return kTakenOver;
	}
	const int linkFailure = errno;
	name.clear();
	if (linkFailure == ENOENT)
		return kTakenOver; // gone from source meanwhile
	if (!NoSecondLinks(linkFailure))
	{
		error = std::strerror(linkFailure);
		return linkFailure;
	}
	if (!S_ISREG(st.st_mode))
		return EOPNOTSUPP;
	std::string bytes;
	if (!Platform_ReadFile(source, kLargestCopy, bytes, error))
	{
		error = "the file " + error;
		return EIO;
	}
	int fd = -1;
	const int failure = CreateAndWrite(prefix, bytes.data(), bytes.size(), st.st_mode & 07777, flush, name, fd, nameSt);
	if (fd >= 0)
		::close(fd);
	// The copy is of the file only while source still holds it.
	if (!failure && Holds(source, st) && Holds(name, nameSt))
		return 0;
	if (fd >= 0)
		RemoveUnlessFolder(name);
	name.clear();
	if (failure)
		error = std::strerror(failure);
	return failure ? failure : kTakenOver;
}

// A file being written in place of another: the temporary name's start, the target, the new file
// under its temporary name, its identity once written, what the failure's reason says, whether
// the target must be free (nothing is replaced), and whether the new file took the target's name.
struct Replacement
{
	std::string temp;
	std::string target;
	std::string name;
	int fd = -1;
	struct stat mine{};
	std::string reason;
	bool exclusive = false;
	bool placed = false;
};

// Writes the new file under a name nobody can guess beside temp and checks that the name still
// holds it; answers 0 or the error number.
int WriteNewFile(Replacement& r, const char* data, std::size_t size, unsigned mode, bool flush)
{
	int failure = CreateAndWrite(r.temp, data, size, mode, flush, r.name, r.fd, r.mine);
	if (r.fd < 0)
		return failure;
	// A file or link an older version left at the plain temporary name goes; a folder stays.
	RemoveUnlessFolder(r.temp);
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

// Keeps what stands at the target (not a folder) under a second name of the game's own until the
// new file holds the target's name, so that it is never left only under a name another program
// may take. Answers 0 with old, kept and keptSt set (kept empty where only a link or the like
// stood, on a file system without second links), or the error number with the reason said.
int KeepOld(Replacement& r, bool flush, struct stat& old, std::string& kept, struct stat& keptSt)
{
	const std::string prefix = SecondNamePrefix(r.temp);
	int failure = 0;
	std::string error;
	// What stands there may change meanwhile: it is looked at again, a few times.
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		if (::lstat(r.target.c_str(), &old) != 0 || S_ISDIR(old.st_mode))
			return 0;
		failure = SecondNameOf(r.target, old, prefix, flush, kept, keptSt, error);
		if (failure == 0 || failure == EOPNOTSUPP)
			return 0;
		if (failure != kTakenOver)
			break;
	}
	r.reason = failure == kTakenOver ? r.target + " kept changing while it was saved, and is left as it is"
									 : r.target + " cannot be written: no second name can be kept for what stands there (" +
			error + "), so it is left as it was";
	return failure;
}

// Removes what took the target's name in place of the game's file (not a folder, nor `keep`);
// answers what the failure's reason adds.
std::string RemoveWhatTookIt(const Replacement& r, const struct stat* keep)
{
	struct stat now;
	if (::lstat(r.target.c_str(), &now) != 0 || S_ISDIR(now.st_mode) ||
		(keep && now.st_dev == keep->st_dev && now.st_ino == keep->st_ino))
		return std::string();
	if (::unlink(r.target.c_str()) != 0)
		return ", and what took its name cannot be removed: " + std::string(std::strerror(errno));
	return S_ISLNK(now.st_mode) ? ", and the link put there is removed" : ", and what was put there is removed";
}

// Puts the old file, kept under its second name, back at the target in place of what took it;
// answers what the failure's reason adds. The kept name goes only once the target holds the old
// file again; where it cannot (a folder took the name, or the name keeps being taken), what took
// the name is removed and the old file stays kept, so the next start finds it.
std::string PutBack(const Replacement& r, const std::string& kept, const struct stat& keptSt, bool flush)
{
	if (kept.empty())
		return ", and what stood there is lost: no second name could be made for it" + RemoveWhatTookIt(r, nullptr);
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		std::string back, error;
		struct stat backSt;
		if (SecondNameOf(kept, keptSt, r.temp, flush, back, backSt, error) != 0)
			break;
		const bool moved = std::rename(back.c_str(), r.target.c_str()) == 0;
		if (moved)
			AtStep(PlatformReplaceStep::PutBack, r.name);
		if (moved && Holds(r.target, backSt))
		{
			::unlink(kept.c_str());
			return ", which is left as it was";
		}
		if (!moved)
		{
			RemoveUnlessFolder(back);
			break;
		}
	}
	return RemoveWhatTookIt(r, &keptSt) + ", and what stood there is kept as " + kept;
}

// Gives the new file its place where nothing may be replaced: the name must be free.
int MoveToFreeName(const Replacement& r)
{
	if (::renameat2(AT_FDCWD, r.name.c_str(), AT_FDCWD, r.target.c_str(), RENAME_NOREPLACE) == 0)
		return 0;
	if (errno != EINVAL && errno != ENOSYS)
		return errno;
	// A file system without the no-replace move: the name is checked first.
	if (Platform_PathExists(r.target.c_str()))
		return EEXIST;
	return std::rename(r.name.c_str(), r.target.c_str()) == 0 ? 0 : errno;
}

// Gives the new file (written, its name checked) the target's name. What stood there keeps a
// second name of its own meanwhile, so that where something else took the new file's place it is
// put back, and it never has only a name another program may take.
int PutInPlace(Replacement& r, bool flush)
{
	struct stat old{}, keptSt{};
	std::string kept;
	if (!r.exclusive)
	{
		const int failure = KeepOld(r, flush, old, kept, keptSt);
		if (failure)
		{
			RemoveUnlessFolder(r.name);
			return failure;
		}
	}
	const bool hadOld = !kept.empty() || (!r.exclusive && ::lstat(r.target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode));
	const int moved = r.exclusive ? MoveToFreeName(r) : (std::rename(r.name.c_str(), r.target.c_str()) == 0 ? 0 : errno);
	if (moved != 0)
	{
		RemoveUnlessFolder(r.name);
		if (!kept.empty() && Holds(r.target, old))
			::unlink(kept.c_str());
		else if (!kept.empty())
			r.reason = r.target + " " + Platform_WriteFailure(r.target.c_str(), moved) + PutBack(r, kept, keptSt, flush);
		return moved;
	}
	AtStep(PlatformReplaceStep::Placed, r.name);
	if (Holds(r.target, r.mine))
	{
		r.placed = true;
		if (!kept.empty())
			::unlink(kept.c_str());
		return 0;
	}
	r.reason = r.name + " was replaced by something else before it took the place of " + r.target;
	// What is found at the temporary name by now is not the game's either.
	RemoveUnlessFolder(r.name);
	r.reason += hadOld ? PutBack(r, kept, keptSt, flush) : RemoveWhatTookIt(r, nullptr);
	return kTakenOver;
}

int RemoveSecondNamesOf(const std::string& temp);

// What another program put at the new file's temporary name once the file had left it for the
// target's (a link it swapped in as soon as it saw the name made, too late to be caught before):
// it goes, never followed (a folder stays). Answers what the failure's reason says of it ("another
// program put a link at its temporary name ... meanwhile, which is removed"), or empty where
// nothing stands there.
std::string RemoveWhatTookTheTemporaryName(const Replacement& r)
{
	struct stat st;
	if (::lstat(r.name.c_str(), &st) != 0)
		return std::string();
	const char* what = S_ISLNK(st.st_mode) ? "a link" : S_ISDIR(st.st_mode) ? "a folder" : "a file";
	std::string fate = ", which is removed";
	if (S_ISDIR(st.st_mode))
		fate = ", which stays there";
	else if (::unlink(r.name.c_str()) != 0 && errno != ENOENT)
		fate = ", which cannot be removed: " + std::string(std::strerror(errno));
	return std::string("another program put ") + what + " at its temporary name " + r.name + " meanwhile" + fate;
}

// Writes data in place of target through a new file beside temp; answers 0 or the error number.
int Replace(Replacement& r, const void* data, std::size_t size, unsigned mode, bool flush)
{
	if (r.temp.empty() || r.target.empty() || (!data && size > 0))
		return EINVAL;
	int failure = WriteNewFile(r, static_cast<const char*>(data), size, mode, flush);
	if (!failure)
		failure = PutInPlace(r, flush);
	else if (r.fd >= 0)
		RemoveUnlessFolder(r.name); // the game's file, or what was put in its place
	// Kept open until here, so the file's identity cannot pass to another file meanwhile. A
	// write the system took is in its cache: closing adds nothing a flush has not said.
	if (r.fd >= 0)
		::close(r.fd);
	// Second names earlier writes left (a kill between their steps) hold nothing newer.
	if (!failure && !r.exclusive)
		RemoveSecondNamesOf(r.temp);
	if (!failure && flush)
	{
		failure = Platform_FlushFolderOf(r.target);
		if (failure)
			r.reason = r.target + " is written, but could not be confirmed on the disk: " + std::strerror(failure);
	}
	// Looked at last, after the flush: whatever stands at the temporary name now is not the game's.
	if (r.placed)
	{
		const std::string taken = RemoveWhatTookTheTemporaryName(r);
		if (!taken.empty())
		{
			r.reason = failure ? r.reason + "; and " + taken : r.target + " is written, but " + taken;
			failure = failure ? failure : kTakenOver;
		}
	}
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

void Platform_SetLink(PlatformLinkCall link)
{
	s_link = link;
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
	bool flushToDisk, std::string* why, unsigned mode, bool* placed)
{
	Replacement r;
	r.temp = temp ? temp : "";
	r.target = target ? target : "";
	const int failure = Replace(r, data, size, mode, flushToDisk);
	if (placed)
		*placed = r.placed;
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

namespace
{

// A name beside a file of the game's own shape, and what stands there (never followed).
struct Named
{
	std::string path;
	struct stat st;
};

// What stands beside prefix under the names prefix + "." + six letters or digits, folders left
// out (they are not the game's), newest first.
std::vector<Named> NamesOfShape(const std::string& prefix)
{
	std::vector<Named> found;
	const std::string::size_type slash = prefix.find_last_of('/');
	const std::string base = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
	const std::string folder = FolderOf(prefix);
	const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (dir < 0)
		return found;
	DIR* listing = ::fdopendir(dir);
	if (!listing)
	{
		::close(dir);
		return found;
	}
	while (const dirent* entry = ::readdir(listing))
	{
		Named named;
		if (IsTemporaryName(entry->d_name, base) && ::fstatat(dir, entry->d_name, &named.st, AT_SYMLINK_NOFOLLOW) == 0 &&
			!S_ISDIR(named.st.st_mode))
		{
			named.path = (slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1)) + entry->d_name;
			found.push_back(named);
		}
	}
	::closedir(listing);
	std::sort(found.begin(), found.end(), [](const Named& a, const Named& b) {
		return a.st.st_mtim.tv_sec != b.st.st_mtim.tv_sec ? a.st.st_mtim.tv_sec > b.st.st_mtim.tv_sec
														  : a.st.st_mtim.tv_nsec > b.st.st_mtim.tv_nsec;
	});
	return found;
}

// Removes each name (never followed); answers how many went, and says in `said` those that stay.
int RemoveNames(const std::vector<Named>& names, const std::string& what, std::vector<std::string>* said)
{
	int removed = 0;
	for (const Named& named : names)
	{
		if (::unlink(named.path.c_str()) == 0)
			++removed;
		else if (said && errno != ENOENT)
			said->push_back(named.path + ", " + what + ", cannot be removed: " + std::strerror(errno));
	}
	return removed;
}

int RemoveSecondNamesOf(const std::string& temp)
{
	return RemoveNames(NamesOfShape(SecondNamePrefix(temp)), std::string(), nullptr);
}

} // namespace

int Platform_RemoveTemporaries(const char* temp)
{
	if (!temp || !*temp)
		return 0;
	return RemoveNames(NamesOfShape(temp), std::string(), nullptr);
}

int Platform_RemoveSecondNames(const char* temp, std::vector<std::string>* said)
{
	if (!temp || !*temp)
		return 0;
	const int removed = RemoveNames(NamesOfShape(SecondNamePrefix(temp)), "a copy the game kept while it saved", said);
	if (removed > 0)
		Platform_FlushFolderOf(temp);
	return removed;
}

namespace
{

// What stands at a name that holds no whole file, as the player is told: "missing", "a link",
// "a folder", "not a regular file" or, for a regular file, "not readable".
std::string WhatStandsAt(const char* path)
{
	struct stat st;
	if (::lstat(path, &st) != 0)
		return "missing";
	if (S_ISLNK(st.st_mode))
		return "a link";
	if (S_ISDIR(st.st_mode))
		return "a folder";
	return S_ISREG(st.st_mode) ? "not readable" : "not a regular file";
}

} // namespace

PlatformSettled Platform_SettleSecondNames(const char* temp, const char* target,
	const std::function<bool(const std::string& path)>& whole, bool sayTakenBack)
{
	PlatformSettled settled;
	if (!temp || !*temp || !target || !*target)
		return settled;
	const std::string path(target);
	struct stat st;
	const bool targetWhole = ::lstat(target, &st) == 0 && S_ISREG(st.st_mode) && (!whole || whole(path));
	std::vector<Named> names = NamesOfShape(SecondNamePrefix(temp));
	if (targetWhole)
		settled.readFrom = path;
	if (names.empty())
		return settled;
	const std::string what = "an earlier " + path + " the game kept while it saved";
	if (!targetWhole)
	{
		// The newest whole one takes the name back where nothing stands there.
		const auto last = std::find_if(names.begin(), names.end(),
			[&whole](const Named& n) { return S_ISREG(n.st.st_mode) && (!whole || whole(n.path)); });
		if (last == names.end())
		{
			for (const Named& n : names)
				if (S_ISREG(n.st.st_mode))
					settled.said.push_back(n.path + " holds " + what + ", but it cannot be read either; it stays there");
			return settled;
		}
		int failure = ::renameat2(AT_FDCWD, last->path.c_str(), AT_FDCWD, target, RENAME_NOREPLACE) == 0 ? 0 : errno;
		if (failure == EINVAL || failure == ENOSYS) // no no-replace move: the name is checked first
			failure = Platform_PathExists(target) ? EEXIST : (std::rename(last->path.c_str(), target) == 0 ? 0 : errno);
		if (failure)
		{
			settled.readFrom = last->path;
			settled.said.push_back(path + " is " + WhatStandsAt(target) +
				"; the game reads its last whole content from " + last->path + ", which cannot take its name back (" +
				std::strerror(failure) + ") and stays there");
			return settled;
		}
		settled.readFrom = path;
		settled.takenBackFrom = last->path;
		if (sayTakenBack)
			settled.said.push_back(path + " was missing or not readable; its last whole content, which the game kept as " +
				last->path + " while it saved, takes its name back");
		names.erase(last);
		Platform_FlushFolderOf(path);
	}
	if (RemoveNames(names, what, &settled.said) > 0)
		Platform_FlushFolderOf(path);
	return settled;
}

bool Platform_NameHasShape(const std::string& name, const std::vector<const char*>& shapes)
{
	return std::any_of(shapes.begin(), shapes.end(),
		[&name](const char* shape) { return shape && ::fnmatch(shape, name.c_str(), 0) == 0; });
}

std::vector<std::string> Platform_SettleSecondNamesIn(const std::string& folder, const char* tempSuffix,
	const std::function<bool(const std::string& name)>& ours)
{
	std::vector<std::string> said;
	if (!tempSuffix || !*tempSuffix)
		return said;
	const std::string tail = std::string(tempSuffix) + ".kept";
	const std::string listed = folder.empty() ? std::string(".") : folder;
	const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
	// The files whose second names stand there, each once.
	std::set<std::string> targets;
	if (DIR* listing = ::opendir(listed.c_str()))
	{
		while (const dirent* entry = ::readdir(listing))
		{
			const std::string name(entry->d_name);
			const std::string::size_type cut = name.size() >= tail.size() + 1 + kRandomLetters
				? name.size() - tail.size() - 1 - kRandomLetters
				: std::string::npos;
			if (cut == std::string::npos || cut == 0 || name.compare(cut, tail.size(), tail) != 0 ||
				!IsTemporaryName(name, name.substr(0, cut + tail.size())))
				continue;
			const std::string target = name.substr(0, cut);
			if (!ours || ours(target))
				targets.insert(target);
		}
		::closedir(listing);
	}
	for (const std::string& target : targets)
	{
		const std::string path = prefix + target;
		const PlatformSettled settled = Platform_SettleSecondNames((path + tempSuffix).c_str(), path.c_str(), nullptr);
		said.insert(said.end(), settled.said.begin(), settled.said.end());
	}
	return said;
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

// Writes bytes as a new file at name where nothing stands, through a temporary file beside path
// as every save is written; answers 0 or the error number (EEXIST when the name is taken), and
// then nothing is left at name.
int WriteCopy(const char* path, const std::string& name, const std::string& bytes)
{
	Replacement r;
	r.temp = std::string(path) + ".tmp";
	r.target = name;
	r.exclusive = true;
	return Replace(r, bytes.data(), bytes.size(), 0666, true);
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
		if (Link(path, name.c_str()) == 0)
		{
			Platform_FlushFolderOf(path);
			return name;
		}
		if (errno == EEXIST)
			continue;
		if (!NoSecondLinks(errno))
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
		const int failure = WriteCopy(path, name, bytes);
		if (failure == 0)
			return name;
		if (failure == EEXIST)
			continue;
		why = "no copy of it can be made: " + std::string(std::strerror(failure));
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
