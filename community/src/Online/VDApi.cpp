/*
 * Implements the porting layer over the C library and the platform's log and clock. Both field
 * readers find their field through FindField and differ only in who provides the memory; file
 * calls turn a handle into a stream through FileOf; both log functions end in WriteLogLine. The
 * log sink is atomic because other threads log too, while the file table is plain, so file calls
 * must not overlap between threads.
 */
#include "VDApi.h"

#include "PlatformLog.h"
#include "TSLPlatform.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tslive
{

namespace
{

// Lines come from the password store's worker thread too.
std::atomic<void (*)(const char*)> g_debugSink{nullptr};
// Handle h lives in g_files[h - 1], so handle 3 is g_files[2] and 0 stays free to mean failure. A
// null entry is a free slot.
std::FILE* g_files[kFileSlots] = {};

// Null for a number out of range and for a closed slot alike, so callers need one test for both.
std::FILE* FileOf(int handle)
{
	return handle >= 1 && handle <= kFileSlots ? g_files[handle - 1] : nullptr;
}

// Where field n of text begins and how long it is; false when the text has fewer fields.
bool FindField(const char* text, int n, char sep, const char*& start, std::size_t& length)
{
	if (!text || n < 0)
		return false;
	const char* p = text;
	// Each step passes one separator. In "a,b,,d" field 2 starts at index 4, right on the next
	// separator, so it is found with length 0; field 4 fails because there are only three
	// separators.
	for (int field = 0; field < n; ++field)
	{
		p = std::strchr(p, sep);
		if (!p)
			return false;
		++p;
	}
	// The last field has no closing separator and runs to the end of the text.
	const char* end = std::strchr(p, sep);
	start = p;
	length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
	return true;
}

void WriteLogLine(PlatformLogLevel level, const char* format, va_list args)
{
	// Loaded once, so the test and the call below use the same pointer even if another thread
	// changes the sink meanwhile.
	void (*sink)(const char*) = g_debugSink.load();
	if (!sink && !Platform_LogsAt(level))
		return;
	// Longer lines are cut to 511 characters.
	char line[512];
	std::vsnprintf(line, sizeof(line), format, args);
	std::size_t length = std::strlen(line);
	// Messages may end in newlines or spaces; "done\n" is passed on as "done".
	while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == ' '))
		line[--length] = 0;
	Platform_Log(level, "community: %s", line);
	if (sink)
		sink(line);
}

} // namespace

void VD_DEBUG_OUT(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	WriteLogLine(PlatformLogLevel::Information, format, args);
	va_end(args);
}

void VD_WARNING_OUT(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	WriteLogLine(PlatformLogLevel::Warning, format, args);
	va_end(args);
}

void VD_DEBUG_FINALIZE() {}

void VD_SetDebugSink(void (*sink)(const char*))
{
	g_debugSink = sink;
}

int VD_API_PARSE_DATA(const char* text, char* out, std::size_t outSize, int n, char sep)
{
	if (!out || outSize == 0)
		return -1;
	// Cleared before the search, so a failure leaves an empty text rather than the buffer's old
	// content.
	out[0] = 0;
	const char* start;
	std::size_t length;
	if (!FindField(text, n, sep, start, length) || length == 0)
		return -1;
	// outSize is at least 1 here, so the subtraction cannot wrap. With outSize 4, "hello" is
	// stored as "hel", and the index returned is still that of the whole field.
	const std::size_t copied = length < outSize - 1 ? length : outSize - 1;
	std::memcpy(out, start, copied);
	out[copied] = 0;
	return static_cast<int>(start - text);
}

// Drops the index, so the caller sees a missing field only as an empty out.
int getValue(const char* text, char* out, std::size_t outSize, int n, char sep)
{
	VD_API_PARSE_DATA(text, out, outSize, n, sep);
	return 0;
}

int VD_API_PARSE_DATA_NEW(const char* text, char** out, int n, char sep)
{
	const char* start;
	std::size_t length;
	const bool found = FindField(text, n, sep, start, length) && length > 0;
	// FindField leaves length unset when it fails, and the allocation below depends on it.
	if (!found)
		length = 0;
	char* copy = new char[length + 1];
	if (found)
		std::memcpy(copy, start, length);
	copy[length] = 0;
	// With no place to store the copy nobody could free it, so it goes at once; the index is still
	// returned.
	if (out)
		*out = copy;
	else
		delete[] copy;
	return found ? static_cast<int>(start - text) : -1;
}

int VD_API_FILE_OPEN(const char* path, const char* mode)
{
	if (!path || !mode)
		return 0;
	for (int slot = 0; slot < kFileSlots; ++slot)
	{
		if (g_files[slot])
			continue;
		// A failed open stores null, which leaves the slot free.
		g_files[slot] = std::fopen(path, mode);
		return g_files[slot] ? slot + 1 : 0;
	}
	VD_WARNING_OUT("no free file slot for %s", path);
	return 0;
}

void VD_API_FILE_CLOSE(int handle)
{
	if (std::FILE* f = FileOf(handle))
	{
		// The slot must be emptied after closing: that makes a second close of the same handle do
		// nothing.
		std::fclose(f);
		g_files[handle - 1] = nullptr;
	}
}

int VD_API_FILE_READ(void* buffer, int size, int count, int handle)
{
	std::FILE* f = FileOf(handle);
	// Sizes are checked before the casts, since a negative int would become a huge unsigned count.
	if (!f || !buffer || size <= 0 || count <= 0)
		return 0;
	return static_cast<int>(std::fread(buffer, static_cast<std::size_t>(size), static_cast<std::size_t>(count), f));
}

int VD_API_FILE_WRITE(const void* buffer, int size, int count, int handle)
{
	std::FILE* f = FileOf(handle);
	if (!f || !buffer || size <= 0 || count <= 0)
		return 0;
	return static_cast<int>(std::fwrite(buffer, static_cast<std::size_t>(size), static_cast<std::size_t>(count), f));
}

int VD_API_FILE_GET_LENGTH(int handle)
{
	std::FILE* f = FileOf(handle);
	if (!f || std::fseek(f, 0, SEEK_END) != 0)
		return 0;
	const long length = std::ftell(f);
	std::fseek(f, 0, SEEK_SET);
	// 0 also stands for a failed ftell and for a length that does not fit an int.
	return length > 0 && length < 0x7FFFFFFF ? static_cast<int>(length) : 0;
}

void VD_API_FILE_CLOSE_ALL()
{
	for (int handle = 1; handle <= kFileSlots; ++handle)
		VD_API_FILE_CLOSE(handle);
}

// From here to VD_API_MEMCPY pointers are passed on unchecked, so they must not be null; the
// functions from VD_API_STRICMP on test for it.
int VD_API_STRLEN(const char* s)
{
	return static_cast<int>(std::strlen(s));
}

char* VD_API_STRCPY(char* dst, const char* src)
{
	return std::strcpy(dst, src);
}

char* VD_API_STRNCPY(char* dst, const char* src, int n)
{
	// A src of n or more characters leaves dst without a terminating NUL.
	return n > 0 ? std::strncpy(dst, src, static_cast<std::size_t>(n)) : dst;
}

char* VD_API_STRCAT(char* dst, const char* src)
{
	return std::strcat(dst, src);
}

int VD_API_STRCMP(const char* a, const char* b)
{
	return std::strcmp(a, b);
}

int VD_API_STRNCMP(const char* a, const char* b, int n)
{
	return n > 0 ? std::strncmp(a, b, static_cast<std::size_t>(n)) : 0;
}

void* VD_API_MEMSET(void* dst, int c, int n)
{
	return n > 0 ? std::memset(dst, c, static_cast<std::size_t>(n)) : dst;
}

void* VD_API_MEMCPY(void* dst, const void* src, int n)
{
	if (n > 0)
		std::memcpy(dst, src, static_cast<std::size_t>(n));
	return dst;
}

int VD_API_STRICMP(const char* a, const char* b, int n)
{
	if (!a || !b)
		return -1;
	// A negative n never ends the loop; a difference or the end of the texts does. "Abc" and "abd"
	// are equal for n = 2 and give -1 for n = -1.
	for (int i = 0; n < 0 || i < n; ++i)
	{
		const int ca = std::tolower(static_cast<unsigned char>(a[i]));
		const int cb = std::tolower(static_cast<unsigned char>(b[i]));
		if (ca != cb)
			return ca - cb;
		// Both characters are equal here, so a zero means both texts have ended.
		if (ca == 0)
			break;
	}
	return 0;
}

const char* VD_API_STRCHR(const char* s, char c, int direction)
{
	if (!s)
		return nullptr;
	return direction == 1 ? std::strchr(s, c) : std::strrchr(s, c);
}

char* VD_API_STRNEW(const char* s)
{
	if (!s)
		return nullptr;
	const std::size_t length = std::strlen(s);
	char* copy = new char[length + 1];
	std::memcpy(copy, s, length + 1);
	return copy;
}

char* VD_API_STRTRIM(char* s)
{
	if (!s)
		return s;
	std::size_t lead = 0;
	while (s[lead] == ' ' || s[lead] == '\t')
		++lead;
	// The ranges overlap, hence memmove; the extra byte carries the NUL along.
	if (lead)
		std::memmove(s, s + lead, std::strlen(s + lead) + 1);
	return s;
}

char* VD_API_STRNSET(char* s, int c, int n)
{
	if (s && n > 0)
		std::memset(s, c, static_cast<std::size_t>(n));
	return s;
}

char* VD_API_STRSET(char* s, int c)
{
	return s ? VD_API_STRNSET(s, c, static_cast<int>(std::strlen(s))) : s;
}

int VD_API_ATOI(const char* s)
{
	if (!s)
		return 0;
	// strtol with the result clamped: atoi's overflow is undefined, and replies are outside data.
	const long value = std::strtol(s, nullptr, 10);
	// Where long has 64 bits, "3000000000" becomes 2147483647.
	return value > 0x7FFFFFFFL ? 0x7FFFFFFF : value < -0x7FFFFFFFL - 1 ? -0x7FFFFFFF - 1 : static_cast<int>(value);
}

double VD_API_ATOF(const char* s)
{
	return s ? std::atof(s) : 0.0;
}

std::int64_t VD_API_GET_TIME()
{
	return TSLGetMSTime();
}

} // namespace tslive
