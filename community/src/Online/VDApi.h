#pragma once

// The client's porting layer: the C library, files and the clock are reached only through these
// free functions, so the client moves between platforms by changing this file pair alone. Beside
// the plain wrappers it holds the field readers every reply parser uses and a small table of open
// files.

#include <cstddef>
#include <cstdint>

namespace tslive
{

// ---- Diagnostics ----------------------------------------------------------------------------

//! The client's log lines: each becomes a line of the game's log ("marrowick: community: ..."
//! on the error stream, PlatformLog.h), written when --log-level asks for its level: what the
//! client does at information level, what goes wrong and is put up with (a file not written,
//! a server or the secret service that fails, damaged data) at warning level. The client never
//! depends on them.
void VD_DEBUG_OUT(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VD_WARNING_OUT(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VD_DEBUG_FINALIZE();
//! Installs a sink that receives every line as well, whatever its level (tests; null: none).
void VD_SetDebugSink(void (*sink)(const char* line));

// ---- Field readers --------------------------------------------------------------------------
// Separator-delimited texts, fields numbered from 0; two separators in a row make an empty field.
// Server data never overflows the caller's buffer: a field longer than outSize - 1 bytes is cut.

//! Copies field n of text into out (NUL-terminated, at most outSize - 1 bytes, empty when the
//! field is empty or missing) and returns the index in text where field n starts, or -1 when it
//! is empty or missing. A null text or an outSize of 0 copies nothing and gives -1.
int VD_API_PARSE_DATA(const char* text, char* out, std::size_t outSize, int n, char sep);
template <std::size_t N>
int VD_API_PARSE_DATA(const char* text, char (&out)[N], int n, char sep)
{
	return VD_API_PARSE_DATA(text, out, N, n, sep);
}
//! The same copy; returns 0.
int getValue(const char* text, char* out, std::size_t outSize, int n, char sep);
template <std::size_t N>
int getValue(const char* text, char (&out)[N], int n, char sep)
{
	return getValue(text, out, N, n, sep);
}
//! Stores a new copy of field n in *out (owned by the caller, array delete; empty when missing)
//! and returns its start index or -1.
int VD_API_PARSE_DATA_NEW(const char* text, char** out, int n, char sep);

// ---- Files ----------------------------------------------------------------------------------

//! The number of files that may be open through this table at once.
constexpr int kFileSlots = 8;

//! Opens path (fopen modes) into the first free slot: the handle (slot + 1, 1 to 8), or 0 when
//! all slots are in use or the open fails.
int VD_API_FILE_OPEN(const char* path, const char* mode);
//! Closes the file and frees its slot; an unknown handle is ignored.
void VD_API_FILE_CLOSE(int handle);
//! fread / fwrite: the items transferred (0 for an unknown handle).
int VD_API_FILE_READ(void* buffer, int size, int count, int handle);
int VD_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
//! The file's length in bytes; the position is left at the start. 0 for an unknown handle.
int VD_API_FILE_GET_LENGTH(int handle);
//! Closes every open file of the table (the client calls it when it ends; tests between cases).
void VD_API_FILE_CLOSE_ALL();

// ---- Text and memory ------------------------------------------------------------------------

int VD_API_STRLEN(const char* s);
char* VD_API_STRCPY(char* dst, const char* src);
char* VD_API_STRNCPY(char* dst, const char* src, int n);
char* VD_API_STRCAT(char* dst, const char* src);
int VD_API_STRCMP(const char* a, const char* b);
int VD_API_STRNCMP(const char* a, const char* b, int n);
void* VD_API_MEMSET(void* dst, int c, int n);
void* VD_API_MEMCPY(void* dst, const void* src, int n);
//! -1 when either text is null; else a case-insensitive (ASCII) comparison of the whole texts
//! when n is negative, of at most n characters otherwise (<0, 0, >0 as strcmp).
int VD_API_STRICMP(const char* a, const char* b, int n);
//! The first occurrence of c when direction is 1, the last otherwise; null when absent.
const char* VD_API_STRCHR(const char* s, char c, int direction);
//! A new NUL-terminated copy owned by the caller (array delete); null for null.
char* VD_API_STRNEW(const char* s);
//! Removes the leading blanks in place; trailing blanks stay.
char* VD_API_STRTRIM(char* s);
//! Fills n characters with c when n is above 0.
char* VD_API_STRNSET(char* s, int c, int n);
//! Fills the text's length with c.
char* VD_API_STRSET(char* s, int c);
//! The decimal value; 0 for null.
int VD_API_ATOI(const char* s);
double VD_API_ATOF(const char* s);

// ---- Clock ----------------------------------------------------------------------------------

//! The client's one clock: milliseconds of a monotonic clock from an arbitrary start. It never
//! goes back and never wraps, so "now - start" of every time-out is always the time that passed.
std::int64_t VD_API_GET_TIME();

} // namespace tslive
