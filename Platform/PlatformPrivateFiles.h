#pragma once

// Files only the user may read or write (mode 0600), such as a remembered password: each one is
// replaced whole at once and flushed to disk with its folder, so that after a power loss the
// folder holds the old or the new file, and a file removed stays removed.

#include <cstddef>
#include <string>

//! Puts size bytes of data in place of target as Platform_ReplaceFile does (through a new file
//! named target + ".tmp." and six random letters or digits, the old file kept meanwhile under
//! target + ".tmp.kept." and six more, the names checked to hold the file written, the file and
//! its folder flushed), the new file created with mode 0600. On failure target is left as it
//! was, *error (when given) holds the system's error number of the step that failed and *why
//! (when given) says it in words.
bool Platform_WritePrivateFile(const std::string& target, const void* data, std::size_t size, int* error = nullptr,
	std::string* why = nullptr);

//! Rewrites the regular file at path, which must be the user's own, in place (a link is never
//! followed): for a folder where no new file can be made. The new bytes are written over the
//! file's start, with zero bytes after them up to the old length, and only then is the file cut
//! to their length and flushed; so the file never holds nothing (unless size is 0), and until the
//! cut it holds all of them followed by zero bytes. Bytes are written only into a file others
//! cannot read (size 0 may go into any). Where the write or the cut fails, the old content is put
//! back with its old access and modification times, its first byte last, so that until the old
//! content is whole again the file starts with the new bytes' first byte; where even that fails,
//! zero bytes go over all the file holds. A rewrite cut off part-way (a kill, or a failure whose
//! put-back fails too) leaves bytes of both, which a content must tell by an end mark of its own:
//! the file is never cut to nothing on a failure. False, with *error, when there is no such file,
//! it is not the user's own regular file, or it could not be rewritten and flushed.
bool Platform_RewritePrivateFile(const std::string& path, const void* data, std::size_t size, int* error = nullptr);

//! Removes the file at path and flushes its folder, so that it cannot come back after a power
//! loss. A missing file is no error; otherwise false, with *error.
bool Platform_RemoveFileDurably(const std::string& path, int* error = nullptr);

//! Removes what writes of target that never finished (a killed program) left beside it: the
//! files and links named target + ".tmp." and six letters or digits (new files) or
//! target + ".tmp.kept." and six letters or digits (the old file's second names), and nothing
//! else: a name the user may have chosen (target + ".old", a backup) is never touched. A second
//! name is never put back in target's place: an older file there could bring back an older
//! word. Answers how many went; *said (when given) names those that cannot go.
int Platform_RemovePrivateLeftovers(const std::string& target, std::string* said = nullptr);
