#pragma once

// The player's save files ("game.sav", "option.sav") that this version cannot read: damaged
// ones and ones a newer version wrote. Such a file is never taken silently and never written
// over: it is reported (file and reason) and moved aside beside the new one, as
// "game.sav.damaged" or "option.sav.newer" (a number after the name when it is taken), where no
// later save touches it. A file of this version's format that holds more than it should (bytes
// after its data, values out of their ranges) is read as ever, said once, and kept aside the
// same way before the first save replaces it: it keeps its name until the new file takes it, so a
// save that fails leaves it where it was. A temporary file left by a write that never finished
// goes at start-up; the second name the old file keeps while a save replaces it
// ("game.sav.tmp.kept." and six letters or digits) goes at start-up where the file is whole, and
// where it is not (missing, or kept aside as unreadable) the last whole one takes the file's name
// back, or where it cannot, is read from where it is, and said. A "game.sav.old" (what an
// earlier version kept while it saved, or the player's own copy) is never read, moved nor
// removed: while there is no save to read, the game says where it is.
// What cannot be mended (a file that cannot be kept aside) is said once per file in a run; a save
// the system refuses is said once for each reason it gives in a run, however often the game tries
// to save.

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
//! unreadable as a file; a link or a folder is named as such) is reported on the error stream and
//! among the notices, and moved aside. A flawed one is Readable and stays in place; it is reported
//! the same way, once for each content of the file in a run (with the name it is or will be kept
//! under, or that every such name is taken). The second names saves of path left are settled
//! (Platform_SettleSecondNames): where the file is missing or kept aside, the last whole one is
//! read (Readable); one report says what stood at the name (or that nothing did), where it is
//! kept, and which second name took the name back.
Found Read(const char* path, Checker check, std::string& bytes);

//! Asked before path is replaced by a new content: a file there that this version cannot read,
//! or a flawed one, is kept aside first under a second name (and reported), keeping its own name
//! until the new file takes it. False when it cannot be kept: it must not be written over, and
//! *refused (when given) says why.
bool MayReplace(const char* path, Checker check, std::string* refused = nullptr);

//! The name saves of path are written through (path + ".tmp", followed by random letters).
std::string TemporaryOf(const char* path);

//! Removes what writes of path that were cut off (a kill during a save) left: the temporary files
//! and links, never followed, and an empty folder at the plain temporary name of older versions.
//! Anything else there stays, and is no hindrance to a save.
void RemoveStaleTemporary(const char* path);

//! Reports that the new content of path could not be written, and why (as Platform_ReplaceFile
//! says it); with placed, that it is written but the disk did not confirm it (the reason's own
//! words). Each reason for a file once in a run, so a save the game repeats does not say the same
//! failure again while a different one is said. The report, said or not.
std::string ReportWriteFailure(const char* path, const std::string& reason, bool placed = false);
//! The words of that report.
std::string WriteFailureReport(const char* path, const std::string& reason, bool placed = false);

//! While one lives, every failed write is reported, a repeated one too: a save asked for by hand
//! (the level editor's) is answered every time.
class EveryWriteFailureSaid
{
public:
	EveryWriteFailureSaid();
	~EveryWriteFailureSaid();
	EveryWriteFailureSaid(const EveryWriteFailureSaid&) = delete;
	EveryWriteFailureSaid& operator=(const EveryWriteFailureSaid&) = delete;
};

//! The reports of files kept aside since the last call, for the player to see.
std::vector<std::string> TakeNotices();

} // namespace savefile
