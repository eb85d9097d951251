/*
 * Holds the client's folders, clock source, orientation flag and country code, and forms file
 * paths from them. The folder setters store a final '/', which lets Join put a checked name
 * straight behind the folder. Until a folder is set, a path consists of the bare name, so the
 * setters have to run before files are opened.
 */
#include "TSLPlatform.h"

#include "PlatformFiles.h"
#include "PlatformLink.h"
#include "PlatformLocale.h"
#include "VDApi.h"

#include <cctype>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>

namespace tslive
{

bool tsl_isLandscapeRight = false;

namespace
{

std::string g_resourcePath;
std::string g_documentsPath;
// Read by the password store's worker thread too.
std::atomic<std::int64_t (*)()> g_clock{nullptr};

// An empty folder stays empty; adding '/' would turn "not set" into the root of the file system.
std::string WithSlash(const std::string& folder)
{
	if (folder.empty() || folder.back() == '/')
		return folder;
	return folder + '/';
}

bool Join(std::string& out, const std::string& folder, const char* name)
{
	// Emptied before any check, so a refusal leaves no old path behind. name must therefore not
	// point into out.
	out.clear();
	if (!TSLIsSafeRelativeName(name))
		return false;
	std::string path = folder + name;
	if (path.size() > kMaxPathLength)
		return false;
	out = std::move(path);
	return true;
}

} // namespace

const std::string& TSLGetResourcePath()
{
	return g_resourcePath;
}

void TSLSetResourcePath(const std::string& folder)
{
	g_resourcePath = WithSlash(folder);
}

const std::string& TSLGetDocumentsPath()
{
	return g_documentsPath;
}

void TSLSetDocumentsPath(const std::string& folder)
{
	g_documentsPath = WithSlash(folder);
}

bool TSLIsSafeRelativeName(const char* name)
{
	if (!name || !*name || *name == '/')
		return false;
	std::size_t length = 0;
	const char* component = name;
	// The loop also handles the final zero as the end of a component, so the last one gets the
	// same test as those before a '/'.
	for (const char* p = name;; ++p, ++length)
	{
		const unsigned char c = static_cast<unsigned char>(*p);
		if (c == '/' || c == 0)
		{
			const std::size_t n = static_cast<std::size_t>(p - component);
			// An empty component covers "a//b" and "a/". "a/../b" is refused at its second '/',
			// while "..a" passes because it is three bytes long.
			if (n == 0 || (n == 1 && component[0] == '.') || (n == 2 && component[0] == '.' && component[1] == '.'))
				return false;
			if (c == 0)
				break;
			component = p + 1;
			continue;
		}
		// Compared as unsigned: with a signed char, the bytes of UTF-8 letters would be negative
		// and be refused as control characters.
		if (c < 0x20 || c == 0x7F || c == '\\')
			return false;
	}
	return length <= kMaxPathLength;
}

bool TSLGetConfigFilePath(std::string& out, const char* name)
{
	return Join(out, g_resourcePath, name);
}

bool TSLGetSaveFilePath(std::string& out, const char* name)
{
	return Join(out, g_documentsPath, name);
}

void TSLReportWriteFailure(const std::string& path, const char* name, int error, const std::string& why)
{
	// Saves are made by the frame and by the password store's worker.
	static std::mutex mutex;
	static std::set<std::string> said;
	{
		// The lock covers just the lookup and is released before the message is formed and logged.
		std::lock_guard<std::mutex> lock(mutex);
		if (!said.insert(path).second)
			return;
	}
	if (!why.empty())
		VD_WARNING_OUT("%s", why.c_str());
	else
		VD_WARNING_OUT("%s %s", name ? name : path.c_str(), Platform_WriteFailure(path.c_str(), error).c_str());
}

std::int64_t TSLGetMSTime()
{
	// Loaded once, so the pointer tested is the pointer called even if another thread replaces the
	// source in between.
	if (std::int64_t (*clock)() = g_clock.load())
		return clock();
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TSLSetClockSource(std::int64_t (*source)())
{
	g_clock = source;
}

void tslSetOrientation(int landscapeRight)
{
	tsl_isLandscapeRight = landscapeRight != 0;
}

char tsl_country[3] = "US";

void checkLocal()
{
	char code[8] = {};
	Platform_GetCountryCode(code, sizeof(code));
	// Set back to "US" first, so a code without two leading letters leaves that default: "de"
	// gives "DE", "1a" gives "US".
	tsl_country[0] = 'U';
	tsl_country[1] = 'S';
	tsl_country[2] = '\0';
	if (std::isalpha(static_cast<unsigned char>(code[0])) && std::isalpha(static_cast<unsigned char>(code[1])))
	{
		tsl_country[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
		tsl_country[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])));
	}
}

bool TSLGoToLink(const char* url)
{
	return url && Platform_OpenLink(url);
}

} // namespace tslive
