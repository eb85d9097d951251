#pragma once

// Safe replacement of the player's files in the documents folder: a new content is written to a
// temporary file next to the target first, then put in its place, so a failed or interrupted save
// never loses the previous one.

#include <cstddef>
#include <string>

//! Opens the temporary file temp for writing as a new file, never through what stands there: a
//! file or a link left at that name is removed first (a link's target is never touched), and the
//! file is created with O_CREAT | O_EXCL | O_NOFOLLOW, so a link planted in the meantime makes
//! the open fail instead of being followed. A folder there stays and the open fails. Answers the
//! descriptor, or -1 with errno set.
int Platform_CreateTemporary(const char* temp);

//! Writes size bytes of data as the new content of target. The bytes go first into a new file
//! beside it named temp + "." + six random letters (a name nobody can guess, created with mode
//! and never through a link), which then takes target's place. Both before and after that step
//! the names are checked to hold the very file written (its device and inode): a file swapped in
//! meanwhile by another program is never taken for the save. What stood at target keeps a second
//! name of its own until the new file holds the name (target + ".old", or ".old.2" ... where that
//! is taken), so where something else took the new file's place the old one is put back, and it is
//! never left only under a name another program may take. With flushToDisk the file is flushed to
//! disk before it takes the place and the folder after. A file or link an older version left at
//! temp itself is removed; a folder there stays (and is no hindrance).
//! On any failure no temporary file is left, target holds what it held (but for a swap on a file
//! system without second names, or where the old file cannot be put back: then the failure says
//! so, naming where it is kept, and a link put where nothing stood is removed again), *error (when
//! given) holds the system's error number of the step that failed (ENOSPC on a full disk, EBUSY
//! when the temporary file was taken over), and *why (when given) says it in words, naming target
//! or the temporary file ("/saves/game.sav cannot be written: No space left on device",
//! "/saves/game.sav is a folder", "/saves/game.sav.tmp.Xq3Zk1 was replaced by something else
//! while it was written, and /saves/game.sav is left as it was").
bool Platform_ReplaceFile(const char* temp, const char* target, const void* data, std::size_t size,
	int* error = nullptr, bool flushToDisk = true, std::string* why = nullptr, unsigned mode = 0666);

//! The steps of Platform_ReplaceFile a test may act between: the temporary file written, its name
//! checked (just before it takes the target's place), and the name given to the target (just
//! before the target is checked to hold the file written).
enum class PlatformReplaceStep
{
	Written,
	Checked,
	Placed
};
typedef void (*PlatformReplaceHook)(PlatformReplaceStep step, const char* temporary);
//! For tests: a function called at each step with the temporary file's name (null: none).
void Platform_SetReplaceHook(PlatformReplaceHook hook);

//! Flushes the folder holding path to disk, so the names it gained or lost survive a power loss.
//! Answers 0, or the error number when the folder cannot be opened or flushed (a file system that
//! cannot flush a folder at all is no failure).
int Platform_FlushFolderOf(const std::string& path);
//! For tests: what flushes an open folder, answering 0 or an error number (null: the system).
typedef int (*PlatformFolderSync)(int folder);
void Platform_SetFolderSync(PlatformFolderSync sync);

//! Removes the temporary files Platform_ReplaceFile(temp, ...) left when it was cut off (a kill
//! during a write): files and links named temp + "." + six letters, never followed; a folder of
//! such a name stays. Only those names go: a file of another name stays whoever made it. Answers
//! how many were removed.
int Platform_RemoveTemporaries(const char* temp);

//! Removes a temporary file that will not be committed; a missing file is no error.
void Platform_DiscardFile(const char* temp);

//! Removes what a write that never finished left at temp: a file, a link, or a folder when it is
//! empty; a missing one is no error. False when something stays, with `why` saying what it is
//! ("is a folder that is not empty", "cannot be removed: ...").
bool Platform_RemoveLeftover(const char* temp, std::string& why);

//! Why a file could not be written at path, given the error number of the failed write: "is a
//! folder" or "is not a regular file" when such a thing stands there, else "cannot be written: "
//! and the error's own text ("cannot be written: No space left on device").
std::string Platform_WriteFailure(const char* path, int error);

//! Whether anything (a file, a folder, a link) stands at path.
bool Platform_PathExists(const char* path);

//! Moves what stands at path aside, beside it: to path + suffix, or when that name is taken to
//! path + suffix + ".2", ".3" ... ".99". Nothing is ever moved over an existing file; a file kept
//! there already under a second name (Platform_KeepAside) only loses its name at path. Answers the new name; empty when
//! it could not be moved (then path is left as it was).
std::string Platform_MoveAside(const char* path, const char* suffix);

//! The name Platform_MoveAside would give what stands at path now: the first of path + suffix,
//! path + suffix + ".2" ... ".99" where nothing stands; empty when all are taken.
std::string Platform_AsideName(const char* path, const char* suffix);

//! The name beside path (as Platform_AsideName counts them) that already holds the regular file
//! at path: a second name of the same file, or a copy with the same bytes; empty when none does.
std::string Platform_KeptName(const char* path, const char* suffix);

//! Keeps the file at path beside it, as Platform_MoveAside names them, without taking path's name
//! away: the file gets a second name there (a copy where the file system has no second names), so
//! path holds it until a new file takes its place. A file kept so already is not kept again: its
//! name is answered. Something other than a regular file (a folder, a link) cannot hold a save
//! and is moved aside instead. Empty, with `why` saying why ("every name to keep it under is taken
//! (... to ...)"), when it cannot be kept.
std::string Platform_KeepAside(const char* path, const char* suffix, std::string& why);

//! Creates a folder and every folder above it that is missing (as mkdir -p); false when one
//! cannot be made.
bool Platform_MakeFolders(const std::string& path);

//! Reads a whole file from the disk (never from the application's archives) into `out`. Only a
//! regular file is read, and a FIFO or device in its place never makes it wait. False, with
//! `error` saying why ("cannot be read: No such file or directory", "is not a regular file",
//! "is larger than N bytes"), when it cannot be read whole or holds more than maxBytes bytes;
//! with cutAtLimit a longer file gives its first maxBytes bytes instead.
bool Platform_ReadFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error,
	bool cutAtLimit = false);

//! A folder of the user's: the environment variable `override` when set, else the XDG user
//! folder `xdgKey` (such as "XDG_MUSIC_DIR") from the environment or from
//! ~/.config/user-dirs.dirs, else `fallbackName` in the home folder.
std::string Platform_UserFolder(const char* override, const char* xdgKey, const char* fallbackName);
