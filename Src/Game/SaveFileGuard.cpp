#include "SaveFileGuard.h"

#include "PlatformFiles.h"
#include "Stream.h"

#include <cstdio>
#include <set>

namespace savefile
{

namespace
{

std::vector<std::string> s_notices;
// What was said of things that stay as they are, by file: each is said once in a run.
std::set<std::string> s_saidOnce;

// How many formats ahead of this version's a file may claim to be.
constexpr unsigned kFormatsAhead = 15;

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

void Say(const std::string& report)
{
	std::fprintf(stderr, "marrowick: %s\n", report.c_str());
	std::fflush(stderr);
}

// Says a report of something that stays as it is, the first time one is made under its key.
bool SayOnce(const std::string& key, const std::string& report)
{
	if (!s_saidOnce.insert(key).second)
		return false;
	Say(report);
	return true;
}

// Moves the file aside and says so; false when it could not be moved. A flawed file was
// reported when it was read: the player heard of it then.
bool KeepAside(const char* path, Verdict verdict, const std::string& why)
{
	const std::string kept = Platform_MoveAside(path, verdict == Verdict::Newer ? ".newer" : ".damaged");
	std::string report = NameOf(path) + ": " + why + "; ";
	if (kept.empty())
	{
		// Every later save finds it again: the player hears of it once.
		report += "it could not be moved aside and is left as it is (" + std::string(path) + "): the game does not write over it";
		if (SayOnce(std::string("kept:") + path, report))
			s_notices.push_back(report);
		return false;
	}
	if (verdict == Verdict::Flawed)
	{
		Say(NameOf(path) + ": it is kept as " + kept + " before the new save replaces it");
		return true;
	}
	report += "it is kept as " + kept + ", and the game goes on without it";
	Say(report);
	s_notices.push_back(report);
	return true;
}

// Says that a flawed file was read as it is, and where it will be kept.
void ReportFlawed(const char* path, const std::string& why)
{
	const std::string report = NameOf(path) + ": " + why + "; the game goes on with what it read from it, and keeps " +
		"the file as " + Platform_AsideName(path, ".damaged") + " before its next save replaces it";
	Say(report);
	s_notices.push_back(report);
}

} // namespace

Found Read(const char* path, Checker check, std::string& bytes)
{
	bytes.clear();
	if (!path || !Platform_PathExists(path))
		return Found::Missing;
	std::string why;
	const Verdict verdict = Judge(path, check, bytes, why);
	if (verdict == Verdict::Flawed)
		ReportFlawed(path, why);
	if (verdict == Verdict::Readable || verdict == Verdict::Flawed)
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

bool IsLaterFormat(unsigned char format, unsigned char current)
{
	return format > current && static_cast<unsigned>(format - current) <= kFormatsAhead;
}

void RemoveStaleTemporary(const char* path)
{
	if (!path || !*path)
		return;
	const std::string temp = std::string(path) + ".tmp";
	std::string why;
	if (!Platform_RemoveLeftover(temp.c_str(), why))
		SayOnce(std::string("written:") + path, NameOf(path) + " cannot be saved: " + temp + " " + why +
			", and every save is written there first");
}

std::string ReportWriteFailure(const char* path, const char* temp, int error)
{
	if (!path || !temp)
		return std::string();
	const std::string reason = std::string(temp) + " " + Platform_WriteFailure(temp, error);
	SayOnce(std::string("written:") + path, NameOf(path) + " cannot be saved: " + reason);
	return reason;
}

std::vector<std::string> TakeNotices()
{
	std::vector<std::string> notices;
	notices.swap(s_notices);
	return notices;
}

} // namespace savefile
