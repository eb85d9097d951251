#pragma once

// Safe replacement of the player's files in the documents folder: a new content is written to a
// temporary file next to the target first, then put in its place, so a failed or interrupted save
// never loses the previous one.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

//! Opens the temporary file temp for writing as a new file, never through what stands there: a
//! file or a link left at that name is removed first (a link's target is never touched), and the
//! file is created with O_CREAT | O_EXCL | O_NOFOLLOW, so a link planted in the meantime makes
//! the open fail instead of being followed. A folder there stays and the open fails. Answers the
//! descriptor, or -1 with errno set.
int Platform_CreateTemporary(const char* temp);

//! Writes size bytes of data as the new content of target. The bytes go first into a new file
//! beside it named temp + "." + six random letters or digits (a name nobody can guess, created
//! with mode and never through a link), which then takes target's place. Both before and after
//! that step the names are checked to hold the very file written (its device and inode): a file
//! swapped in meanwhile by another program is never taken for the save. What stood at target
//! keeps a second name of the game's own until the new file holds the name: temp + ".kept." and
//! six random letters or digits (a second link to the same file, or a copy of a regular file
//! where the file system has no second links), so that where something else took the new file's
//! place the old one is put back, and it is never left only under a name another program may
//! take. The second name goes as soon as the new file holds target's name, and with it every
//! second name an earlier write through temp left (a kill between its steps); before that, at
//! start, Platform_SettleSecondNames reads from them where the file itself is not whole. Where no second name can be made (other than on a file
//! system without second links, for something that is not a regular file) nothing is written:
//! the failure says why. With flushToDisk the file is flushed to disk before it takes the place
//! and the folder after. A file or link an older version left at temp itself is removed; a
//! folder there stays (and is no hindrance).
//! On any failure no temporary file is left, and target holds what it held, except where another
//! program swapped something in at the very moment the new file took the name and the old file
//! could not be put back: then what took the name is removed (never a folder), the old file stays
//! under its second name, and the failure names it ("..., and what stood there is kept as
//! /saves/game.sav.tmp.kept.Xq3Zk1"). *error (when given) holds the system's error number of
//! the step that failed (ENOSPC on a full disk, EBUSY when the temporary file was taken over),
//! and *why (when given) says it in words, naming target or the temporary file
//! ("/saves/game.sav cannot be written: No space left on device", "/saves/game.sav is a
//! folder", "/saves/game.sav.tmp.Xq3Zk1 was replaced by something else while it was written,
//! and /saves/game.sav is left as it was"). A folder flush that fails after the new file took
//! the name is a failure too, said as such ("/saves/game.sav is written, but could not be
//! confirmed on the disk: Input/output error"); so is something another program put at the
//! temporary name once the new file had left it, which goes, never followed, unless it is a folder
//! ("/saves/game.sav is written, but another program put a link at its temporary name
//! /saves/game.sav.tmp.Xq3Zk1 meanwhile, which is removed"). *placed (when given) tells whether the
//! new file holds target's name.
bool Platform_ReplaceFile(const char* temp, const char* target, const void* data, std::size_t size,
	int* error = nullptr, bool flushToDisk = true, std::string* why = nullptr, unsigned mode = 0666,
	bool* placed = nullptr);

//! The steps of Platform_ReplaceFile a test may act between: the temporary file written, its name
//! checked (just before it takes the target's place), the name given to the target (just before
//! the target is checked to hold the file written), and, where something else took it, the old
//! file given the target's name again (just before the target is checked to hold it).
enum class PlatformReplaceStep
{
	Written,
	Checked,
	Placed,
	PutBack
};
typedef void (*PlatformReplaceHook)(PlatformReplaceStep step, const char* temporary);
//! For tests: a function called at each step with the temporary file's name (null: none).
void Platform_SetReplaceHook(PlatformReplaceHook hook);

//! For tests: what gives a file a second name, as link(2) does (null: the system's link). One
//! that answers -1 with EPERM stands for a file system without second names.
typedef int (*PlatformLinkCall)(const char* from, const char* to);
void Platform_SetLink(PlatformLinkCall link);

//! Flushes the folder holding path to disk, so the names it gained or lost survive a power loss.
//! Answers 0, or the error number when the folder cannot be opened or flushed (a file system that
//! cannot flush a folder at all is no failure).
int Platform_FlushFolderOf(const std::string& path);
//! For tests: what flushes an open folder, answering 0 or an error number (null: the system).
typedef int (*PlatformFolderSync)(int folder);
void Platform_SetFolderSync(PlatformFolderSync sync);

//! Removes the temporary files Platform_ReplaceFile(temp, ...) left when it was cut off (a kill
//! during a write): files and links named temp + "." + six letters or digits, never followed; a
//! folder of such a name stays. Only those names go: a file of another name stays whoever made
//! it (the second names of Platform_ReplaceFile among them). Answers how many were removed.
int Platform_RemoveTemporaries(const char* temp);

//! Removes every second name Platform_ReplaceFile(temp, ...) gave an old file and left behind
//! (temp + ".kept." and six letters or digits: files and links, never followed; a folder stays),
//! and flushes the folder when one went. Those that cannot go are said in *said (when given).
//! Answers how many went.
int Platform_RemoveSecondNames(const char* temp, std::vector<std::string>* said = nullptr);

//! What Platform_SettleSecondNames did.
struct PlatformSettled
{
	//! Where the file's content is to be read now: target, or a second name that holds the last
	//! whole content but could not take target's name back; empty when neither holds one.
	std::string readFrom;
	//! What the player is to be told, a sentence each, naming the files in full.
	std::vector<std::string> said;
	//! The second name whose content took target's name back, if one did.
	std::string takenBackFrom;
};

//! Settles the second names writes of target through temp left behind (a kill between the steps
//! of Platform_ReplaceFile, or an old file that could not be put back). Where target is a regular
//! file that `whole` accepts (given its path; null: any regular file), they all go. Where it is
//! not (nothing there, or something refused: a caller moves that aside first), the newest second
//! name that `whole` accepts takes target's name back where nothing stands there, and the others
//! go; where it cannot (a read-only folder, target still there), it stays and is where to read
//! from. Second names that hold nothing whole stay when target is not whole either. Every step
//! but the plain removal beside a whole target is said, the name taken back only with
//! sayTakenBack (a caller that moved something aside first says it together with that).
PlatformSettled Platform_SettleSecondNames(const char* temp, const char* target,
	const std::function<bool(const std::string& path)>& whole, bool sayTakenBack = true);

//! Whether a file name has one of the shapes, each a pattern of the shell's kind ('*' any run of
//! characters, '?' any one): how a part of the game tells the names it writes from the others in
//! a folder it shares with the player.
bool Platform_NameHasShape(const std::string& name, const std::vector<const char*>& shapes);

//! Settles, as Platform_SettleSecondNames does (any regular file being whole), the second names
//! that writes through a name + tempSuffix left in folder ("" the current folder), for every file
//! name that `ours` accepts (null: every one): what stands there under name + tempSuffix +
//! ".kept." and six letters or digits, and only that, is looked at. Answers the sentences of
//! what was said.
std::vector<std::string> Platform_SettleSecondNamesIn(const std::string& folder, const char* tempSuffix,
	const std::function<bool(const std::string& name)>& ours);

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
//! away: the file gets a second name there (where the file system has no second names, a copy,
//! written as Platform_ReplaceFile(path + ".tmp", ...) writes, that takes only a free name), so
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
