#pragma once

// The few platform facts the client's system layer needs: where its bundle files and the
// player's documents lie, the one millisecond clock, and how the device is held. The glue sets
// the folders when the client comes up; tests point them at temporary folders.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tslive
{

//! The longest folder-plus-name path the client forms.
constexpr std::size_t kMaxPathLength = 255;

//! The client's resource folder (the application bundle), with a final '/'. Empty until set.
const std::string& TSLGetResourcePath();
//! Sets the resource folder; a final '/' is added when missing.
void TSLSetResourcePath(const std::string& folder);
//! The player's documents folder, with a final '/'. Empty until set.
const std::string& TSLGetDocumentsPath();
void TSLSetDocumentsPath(const std::string& folder);

//! Whether name is a plain file name or a relative path below its folder: not empty, no
//! leading '/', no "." or ".." component, no backslash or control character, at most
//! kMaxPathLength bytes. Names that come from data are checked with it before any file opens.
bool TSLIsSafeRelativeName(const char* name);

//! The resource folder followed by name (bundle files such as "oconf.bar"); false, with out
//! empty, when the name is not a safe relative name or the path would be too long.
bool TSLGetConfigFilePath(std::string& out, const char* name);
//! The documents folder followed by name; false as above.
bool TSLGetSaveFilePath(std::string& out, const char* name);

//! Says in the log why the file at path (its name in the documents folder: name) could not be
//! written: in the words of the failed write (why) when it has them ("/docs/profile.sav.tmp.Xq3Zk1
//! was replaced by something else while it was written, ..."), else from its error number
//! ("profile.sav cannot be written: No space left on device"); once in a run for each file,
//! however often its saves fail.
void TSLReportWriteFailure(const std::string& path, const char* name, int error, const std::string& why = std::string());

//! Milliseconds of the monotonic clock (the client's only clock); tests may replace its source.
std::int64_t TSLGetMSTime();
//! Replaces the clock by a function (null: the monotonic clock again).
void TSLSetClockSource(std::int64_t (*source)());

//! The device is held landscape right: every picture turns half a turn more.
extern bool tsl_isLandscapeRight;
//! Non-zero: held landscape right.
void tslSetOrientation(int landscapeRight);

//! The player's two-letter country: "US" until checkLocal reads the locale's country.
extern char tsl_country[3];
void checkLocal();
//! Opens an http or https address in the browser; false for anything else (nothing opens).
bool TSLGoToLink(const char* url);

} // namespace tslive
