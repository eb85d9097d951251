#include "SaveFileGuard.h"

#include "PlatformFiles.h"
#include "Stream.h"

#include <cstdio>

namespace savefile
{

namespace
{

std::vector<std::string> s_notices;

// The file's name without its folder, for the reports.
std::string NameOf(const std::string& path)
{
	const std::string::size_type slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Judges what stands at path: Readable with its bytes, or why this version cannot use it.
Verdict Judge(const char* path, Checker check, std::string& bytes, std::string& why)
{
	std::string error;
	if (!Platform_ReadFile(path, CFileStream::MAX_FILE_BYTES, bytes, error))
	{
		why = "the file " + error;
		return Verdict::Damaged;
	}
	if (bytes.empty())
	{
		why = "the file is empty";
		return Verdict::Damaged;
	}
	return check(bytes, &why);
}

// Moves the file aside and says so; false when it could not be moved.
bool KeepAside(const char* path, Verdict verdict, const std::string& why)
{
	const std::string kept = Platform_MoveAside(path, verdict == Verdict::Newer ? ".newer" : ".damaged");
	std::string report = NameOf(path) + ": " + why + "; ";
	if (kept.empty())
		report += "it could not be moved aside and is left as it is (" + std::string(path) + "): the game does not write over it";
	else
		report += "it is kept as " + kept + ", and the game goes on without it";
	std::fprintf(stderr, "marrowick: %s\n", report.c_str());
	std::fflush(stderr);
	s_notices.push_back(report);
	return !kept.empty();
}

} // namespace

Found Read(const char* path, Checker check, std::string& bytes)
{
	bytes.clear();
	if (!path || !Platform_PathExists(path))
		return Found::Missing;
	std::string why;
	const Verdict verdict = Judge(path, check, bytes, why);
	if (verdict == Verdict::Readable)
		return Found::Readable;
	KeepAside(path, verdict, why);
	return Found::Kept;
}

bool MayReplace(const char* path, Checker check)
{
	if (!path || !Platform_PathExists(path))
		return true;
	std::string bytes, why;
	const Verdict verdict = Judge(path, check, bytes, why);
	return verdict == Verdict::Readable || KeepAside(path, verdict, why);
}

void RemoveStaleTemporary(const char* path)
{
	if (path && *path)
		Platform_DiscardFile((std::string(path) + ".tmp").c_str());
}

std::vector<std::string> TakeNotices()
{
	std::vector<std::string> notices;
	notices.swap(s_notices);
	return notices;
}

} // namespace savefile
