#pragma once

// Safe replacement of the player's files in the documents folder: a new content is written to a
// temporary file next to the target first, then committed here, so a failed or interrupted save
// never loses the previous one.

#include <cstddef>
#include <string>

//! Makes the freshly written file `temp` the new content of `target`: checks that it holds
//! exactly expectedSize bytes, flushes it to disk, renames it over target and flushes the
//! folder. On any failure temp is removed and target is left as it was; answers whether target
//! now holds the new content.
bool Platform_CommitFile(const char* temp, const char* target, unsigned long expectedSize);

//! Opens the temporary file temp for writing as a new file, never through what stands there: a
//! file or a link left at that name is removed first (a link's target is never touched), and the
//! file is created with O_CREAT | O_EXCL | O_NOFOLLOW, so a link planted in the meantime makes
//! the open fail instead of being followed. A folder there stays and the open fails. Answers the
//! descriptor, or -1 with errno set.
int Platform_CreateTemporary(const char* temp);

//! Writes size bytes of data as the new content of target: into temp, created anew as
//! Platform_CreateTemporary does, then renamed over target; with flushToDisk the file and the
//! folder are flushed to disk as Platform_CommitFile does. On any failure temp is removed, target
//! is left as it was, and *error (when given) holds the system's error number of the step that
//! failed (ENOSPC on a full disk).
bool Platform_ReplaceFile(const char* temp, const char* target, const void* data, std::size_t size,
	int* error = nullptr, bool flushToDisk = true);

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
//! path + suffix + ".2", ".3" ... ".99". Nothing is ever moved over an existing file. Answers
//! the new name; empty when it could not be moved (then path is left as it was).
std::string Platform_MoveAside(const char* path, const char* suffix);

//! The name Platform_MoveAside would give what stands at path now: the first of path + suffix,
//! path + suffix + ".2" ... ".99" where nothing stands (path + suffix when all are taken).
std::string Platform_AsideName(const char* path, const char* suffix);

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
