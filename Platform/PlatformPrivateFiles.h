#pragma once

// Files only the user may read or write (mode 0600), such as a remembered password: each one is
// replaced whole at once and flushed to disk with its folder, so that after a power loss the
// folder holds the old or the new file, and a file removed stays removed.

#include <cstddef>
#include <string>

//! Puts size bytes of data in place of target as Platform_ReplaceFile does (through a new file
//! named target + ".tmp." and six random letters, the names checked to hold the file written, the
//! file and its folder flushed), the new file created with mode 0600. On failure target is left
//! as it was, *error (when given) holds the system's error number of the step that failed and
//! *why (when given) says it in words.
bool Platform_WritePrivateFile(const std::string& target, const void* data, std::size_t size, int* error = nullptr,
	std::string* why = nullptr);

//! Cuts the regular file at path, which must be the user's own, to nothing in place (a link is
//! never followed) and flushes it: for a folder where no new file can be made. False, with
//! *error, when there is no such file or it cannot be cut.
bool Platform_EmptyPrivateFile(const std::string& path, int* error = nullptr);

//! Removes the file at path and flushes its folder, so that it cannot come back after a power
//! loss. A missing file is no error; otherwise false, with *error.
bool Platform_RemoveFileDurably(const std::string& path, int* error = nullptr);

//! Removes what writes of target that never finished (a killed program) left beside it: the
//! files and links named target + ".tmp." and six letters or digits, and nothing else. Answers
//! how many went.
int Platform_RemovePrivateLeftovers(const std::string& target);
