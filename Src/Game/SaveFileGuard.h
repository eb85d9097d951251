#pragma once

// The player's save files ("game.sav", "option.sav") that this version cannot read: damaged
// ones and ones a newer version wrote. Such a file is never taken silently and never written
// over: it is reported (file and reason) and moved aside beside the new one, as
// "game.sav.damaged" or "option.sav.newer" (a number after the name when it is taken), where no
// later save touches it. A file of this version's format that holds more than it should (bytes
// after its data, values out of their ranges) is read as ever, said once, and kept aside the
// same way before the first save replaces it. A temporary file left by a write that never
// finished goes at start-up.
// What cannot be mended (a file that cannot be moved aside, a temporary name the game cannot
// write) is said once per file in a run, however often the game tries to save.

#include <string>
#include <vector>

namespace savefile
{

//! What a save file's bytes are to this version.
enum class Verdict
{
	Readable,
	Flawed, //!< readable, but with bytes this version never writes: read, and kept aside before it is replaced
	Damaged,
	Newer
};

//! Judges a file's bytes (never empty); says why in *why for the other verdicts.
typedef Verdict (*Checker)(const std::string& bytes, std::string* why);

//! Whether a format byte could be a later format of a file whose format is `current`: formats
//! are numbered one after another, so a byte far ahead of this version's is damage.
bool IsLaterFormat(unsigned char format, unsigned char current);

//! What a read found.
enum class Found
{
	Missing,   //!< no file: nothing is said
	Readable,  //!< bytes hold the file
	Kept       //!< unreadable to this version: reported and moved aside (bytes hold what could be read)
};

//! Reads the save file at path into `bytes`. A file this version cannot read (per `check`, or
//! unreadable as a file) is reported on the error stream and among the notices, and moved aside.
//! A flawed one is Readable and stays in place; it is reported the same way.
Found Read(const char* path, Checker check, std::string& bytes);

//! Asked before path is replaced by a new content: a file there that this version cannot read,
//! or a flawed one, is kept aside first (and reported). False when it could not be moved: it must
//! not be written over.
bool MayReplace(const char* path, Checker check);

//! Removes path + ".tmp", the temporary file of a write that was cut off (a kill during a save),
//! or an empty folder of that name. Something else standing there is reported: no save can
//! be written through it.
void RemoveStaleTemporary(const char* path);

//! Reports (once per file in a run) that the new content of path could not be written through
//! its temporary file temp; `error` is the error number of the failed step. Answers the reason
//! ("<temp> cannot be written: No space left on device", "<temp> is a folder").
std::string ReportWriteFailure(const char* path, const char* temp, int error);

//! The reports of files kept aside since the last call, for the player to see.
std::vector<std::string> TakeNotices();

} // namespace savefile
