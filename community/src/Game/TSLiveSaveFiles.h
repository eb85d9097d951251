#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The client's two small files in the documents folder. "profile.sav" remembers the last user
// name, whether the player chose automatic sign-in and the server's stamp of the last sign-in;
// "trophy.sav" records the trophies earned in the game (also while signed out) and the account
// they belong to. Both are replaced whole through a temporary file, so a failed write keeps the
// previous content; why a file could not be written is said in the log once a run. The password
// of automatic sign-in is kept in the password store (TSLivePasswordStore), never in
// "profile.sav", whose password field is always written zero: a file that holds one (an older
// game's) gives it to the store when it is read, and loses it from the field.
//
// After its 68 bytes (the stamp then written even when it is 0), "profile.sav" may hold the
// password store's note: "OKEY" and 64 bytes, the largest number of a word the secret service was
// given (decimal digits, padded with zero bytes), noted before it is given. A run that cannot reach
// the secret service numbers its words above it, and reads no key file ("profile.key") numbered
// below it. Every write of the file keeps the note; earlier versions read the file's first 68
// bytes as ever (and wrote there what they knew a key file by, which reads as no number).

namespace tslive
{

constexpr char kProfileFile[] = "profile.sav";
constexpr char kTrophyFile[] = "trophy.sav";
constexpr char kProfileHeader[] = "_TSLive_Profile_Head_V_0.0.0.1"; // written with its NUL
constexpr int kProfileHeaderSize = 31;
constexpr int kProfileFieldSize = 16;
constexpr int kProfileSize = 64;        // without a stamp
constexpr char kTrophyHeader[] = "_Trophy_Header_"; // written without a NUL
constexpr int kProfileNoteSize = 68;    // the tag and the identity
constexpr char kProfileNoteTag[] = "OKEY"; // written without a NUL
constexpr int kTrophyHeaderSize = 15;
constexpr int kTrophyFileSize = 1024;
constexpr int kTrophyCount = 1005;

//! Reads at most maxBytes of a documents file; false when it does not exist or cannot be read.
bool ReadSaveFile(const char* name, std::size_t maxBytes, std::vector<unsigned char>& out);
//! Replaces a documents file whole through a temporary file; a failure is said in the log (once a
//! run for each file, with the system's reason).
bool WriteSaveFile(const char* name, const std::vector<unsigned char>& data);
//! Removes what writes of the two files that a kill cut off left beside them (their temporary
//! files, by their full names), and settles the old files' second names
//! (Platform_SettleSecondNames: gone where the file is whole, the last whole one put back where
//! it is missing or lacks its header, what was done said in the log); a file without its header
//! that a whole one replaces is kept as "<file>.damaged" first. Nothing else in the folder is
//! touched.
void RemoveUnfinishedWrites();

//! The number the note of the "profile.sav" at profilePath holds; 0 when it holds none (or cannot
//! be read).
std::uint64_t ReadKeyNumberNote(const std::string& profilePath);
//! Notes number in the "profile.sav" at profilePath where its note holds a smaller one (a note only
//! grows); the rest of the file stays as it is (a missing file is written anew, as an empty profile
//! without automatic sign-in). False, with why, when it cannot be written (or the file is damaged:
//! it is then left as it is).
bool WriteKeyNumberNote(const std::string& profilePath, std::uint64_t number, std::string& why);

//! Writes "profile.sav" anew: the header, the flag, 16 bytes of the name, 16 zero bytes, the stamp
//! when it is above 0, and the note of the file it replaces (see above). With autoLogin the
//! password goes to the password store, without it any stored password is forgotten. False when
//! the file (or the password) cannot be kept.
bool SaveUserInfo(bool autoLogin, const char* name, const char* password, int stamp);
//! Reads "profile.sav": false for a null buffer or size 0, a missing file, a file not longer than
//! the header, or a wrong header. Otherwise both buffers are cleared, the name copied (at most
//! nameSize - 1 bytes and the 16 of its field), the password (as far as pwdSize - 1 bytes) only
//! when automatic sign-in is set: the file's own when its field holds one (the store takes it and
//! the field is zeroed), else the store's for this name; and *stamp (when given) the stored stamp
//! when the file is longer than 64 bytes, else 0. While the password store is still asking the
//! secret service, the password stays empty and *passwordPending (when given) is set: read again
//! a frame later.
bool ReadUserInfo(char* name, int nameSize, char* password, int pwdSize, int* stamp,
	bool* passwordPending = nullptr);
//! The account of "trophy.sav" (read after its first 15 bytes), or -1 without the file.
int ReadTrophyAccount();
//! Binds the record to an account: flags earned while unbound (-1) stay, a record bound before is
//! cleared. Always true (a write failure is only a diagnostic).
bool BindTrophyAccount(int account);
//! The 1,005 earned flags (a new array owned by the caller, delete[]) when "trophy.sav" exists,
//! has its header and belongs to account; otherwise null.
unsigned char* LoadTrophyData(int account);
//! Marks a trophy (0 to 1,004) as earned, rebuilding a missing or damaged file under account -1.
//! False for an index outside 0 to 1,004 or when the file cannot be written.
bool NotifyTrophy(int index);

} // namespace tslive
