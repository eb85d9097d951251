#include "SaveFileGuard.h"

#include "PlatformFiles.h"
#include "Stream.h"

#include <cstdio>
#include <functional>
#include <set>

#include <sys/stat.h>

namespace savefile
{

namespace
{

std::vector<std::string> s_notices;
// What was said of things that stay as they are, by file: each is said once in a run.
std::set<std::string> s_saidOnce;
// Saves asked for by hand under way (EveryWriteFailureSaid): their failures are said every time.
int s_everyFailureSaid = 0;

// How many formats ahead of this version's a file may claim to be.
constexpr unsigned kFormatsAhead = 15;

// The file's name without its folder, for the reports.
std::string NameOf(const std::string& path)
{
	const std::string::size_type slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Judges what stands at path: Readable with its bytes, or why this version cannot use it. A link
// or a folder is named as such (what a link leads to is no save of the game's, whatever it holds).
Verdict Judge(const char* path, Checker check, std::string& bytes, std::string& why)
{
	std::string error;
	Verdict verdict = Verdict::Damaged;
	if (!Platform_ReadFile(path, CFileStream::MAX_FILE_BYTES, bytes, error))
		why = "the file " + error;
	else if (bytes.empty())
		why = "the file is empty";
	else
		verdict = check(bytes, &why);
	if (verdict == Verdict::Readable || verdict == Verdict::Flawed)
		return verdict;
	struct stat st;
	if (::lstat(path, &st) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode)))
	{
		why = std::string(path) + (S_ISLNK(st.st_mode) ? " is a link" : " is a folder");
		return Verdict::Damaged;
	}
	return verdict;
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

const char* SuffixFor(Verdict verdict)
{
	return verdict == Verdict::Newer ? ".newer" : ".damaged";
}

// Says that a file the game does not take as it is could not be put aside: every later save finds
// it again, and the player hears of it once.
void SayLeftInPlace(const char* path, const std::string& why)
{
	const std::string report = NameOf(path) + ": " + why + "; it could not be moved aside and is left as it is (" +
		path + "): the game does not write over it";
	if (SayOnce(std::string("kept:") + path, report))
		s_notices.push_back(report);
}

// Says a report, and shows it the player.
void Notice(const std::string& report)
{
	Say(report);
	s_notices.push_back(report);
}

// What stood at a save's name that this version cannot read, moved aside: why, and where it is
// kept.
struct Aside
{
	std::string why;
	std::string kept;
};

// Moves a file this version cannot read aside (said with what comes of the save's name: Read);
// false when it could not be moved, which is said at once.
bool MoveAside(const char* path, Verdict verdict, const std::string& why, Aside& aside)
{
	const std::string kept = Platform_MoveAside(path, SuffixFor(verdict));
	if (kept.empty())
	{
		SayLeftInPlace(path, why);
		return false;
	}
	aside = Aside{why, kept};
	return true;
}

// Says what became of the save's name: what stood there and was moved aside, and the last whole
// content a save kept under a second name (takenBackFrom) that took the name back; or, where none
// did, that the game goes on without it.
void SayWhatTookTheName(const char* path, const Aside& aside, const std::string& takenBackFrom)
{
	const std::string back = "its last whole content, which the game kept as " + takenBackFrom +
		" while it saved, takes its name back";
	if (!aside.kept.empty())
		Notice(NameOf(path) + ": " + aside.why + "; it is kept as " + aside.kept + ", and " +
			(takenBackFrom.empty() ? std::string("the game goes on without it") : back));
	else if (!takenBackFrom.empty())
		Notice(NameOf(path) + ": " + path + " is missing; " + back);
}

// Says that a flawed file was read as it is, and where it is or will be kept: once for each
// content of the file in a run (the options are read more than once).
void ReportFlawed(const char* path, const std::string& why, const std::string& bytes)
{
	const std::string kept = Platform_KeptName(path, ".damaged");
	const std::string free = kept.empty() ? Platform_AsideName(path, ".damaged") : std::string();
	std::string report = NameOf(path) + ": " + why + "; the game goes on with what it read from it, ";
	if (!kept.empty())
		report += "and the file is kept as " + kept + " before its next save replaces it";
	else if (!free.empty())
		report += "and keeps the file as " + free + " before its next save replaces it";
	else
	{
		report += "but every name to keep the file under is taken (" + std::string(path) + ".damaged to " + path +
			".damaged.99): the game does not write over it";
		s_saidOnce.insert(std::string("kept:") + path); // the refused saves have nothing more to say
	}
	if (SayOnce("flawed:" + std::string(path) + ":" + std::to_string(std::hash<std::string>()(bytes)), report))
		s_notices.push_back(report);
}

// Reads the file at path as it stands (see Read); what it moved aside is in aside.
Found ReadHere(const char* path, Checker check, std::string& bytes, Aside& aside)
{
	bytes.clear();
	if (!Platform_PathExists(path))
		return Found::Missing;
	std::string why;
	const Verdict verdict = Judge(path, check, bytes, why);
	if (verdict == Verdict::Flawed)
		ReportFlawed(path, why, bytes);
	if (verdict == Verdict::Readable || verdict == Verdict::Flawed)
		return Found::Readable;
	MoveAside(path, verdict, why, aside);
	return Found::Kept;
}

// Says what settling the file's second names did, once each in a run, and shows it the player.
void SaySettled(const char* path, const std::vector<std::string>& said)
{
	for (const std::string& sentence : said)
	{
		const std::string report = NameOf(path) + ": " + sentence;
		if (SayOnce("settled:" + report, report))
			s_notices.push_back(report);
	}
}

// A save an older version kept beside path while it replaced it (path + ".old", ".old.2" ...):
// it may as well be the player's own copy, so the game never reads, moves nor removes it, and
// only says where it is while path holds no save.
void SayOlderVersionsCopy(const char* path, Checker check)
{
	for (int n = 1; n <= 99; ++n)
	{
		const std::string name = std::string(path) + ".old" + (n == 1 ? std::string() : "." + std::to_string(n));
		std::string bytes, why;
		if (!Platform_PathExists(name.c_str()))
			continue;
		const Verdict verdict = Judge(name.c_str(), check, bytes, why);
		if (verdict != Verdict::Readable && verdict != Verdict::Flawed)
			continue;
		const std::string report = NameOf(path) + ": there is none to read, but " + name +
			" holds a whole one (an earlier version of the game kept its previous save under that name, or it is a copy "
			"of yours); the game leaves it as it is: rename it to " + NameOf(path) + " to go on from it";
		if (SayOnce("older:" + std::string(path), report))
			s_notices.push_back(report);
		return;
	}
}

} // namespace

Found Read(const char* path, Checker check, std::string& bytes)
{
	bytes.clear();
	if (!path)
		return Found::Missing;
	Aside aside;
	const Found found = ReadHere(path, check, bytes, aside);
	// What a save cut off by a kill, or one whose old file could not be put back, kept under a
	// second name: gone where the file is whole, else the last whole one is read. The file itself
	// was judged just now.
	const PlatformSettled settled = Platform_SettleSecondNames(TemporaryOf(path).c_str(), path,
		[check, path, found](const std::string& name) {
			if (name == path)
				return found == Found::Readable;
			std::string content, why;
			const Verdict verdict = Judge(name.c_str(), check, content, why);
			return verdict == Verdict::Readable || verdict == Verdict::Flawed;
		},
		false);
	SayWhatTookTheName(path, aside, settled.takenBackFrom);
	SaySettled(path, settled.said);
	if (settled.readFrom == path)
	{
		Aside none;
		return found == Found::Readable ? found : ReadHere(path, check, bytes, none);
	}
	if (!settled.readFrom.empty())
	{
		std::string why;
		const Verdict verdict = Judge(settled.readFrom.c_str(), check, bytes, why);
		if (verdict == Verdict::Readable || verdict == Verdict::Flawed)
			return Found::Readable;
		bytes.clear();
	}
	if (found != Found::Readable)
		SayOlderVersionsCopy(path, check);
	return found;
}

bool MayReplace(const char* path, Checker check, std::string* refused)
{
	if (!path || !Platform_PathExists(path))
		return true;
	std::string bytes, why;
	const Verdict verdict = Judge(path, check, bytes, why);
	if (verdict == Verdict::Readable)
		return true;
	// The file keeps its name until the new one takes it: a save that fails leaves it in place.
	const char* suffix = SuffixFor(verdict);
	const std::string before = Platform_KeptName(path, suffix);
	std::string failure;
	const std::string kept = before.empty() ? Platform_KeepAside(path, suffix, failure) : before;
	if (kept.empty())
	{
		SayLeftInPlace(path, why);
		if (refused)
			*refused = path + std::string(" is not written over (") + why + "), and it cannot be kept aside: " + failure;
		return false;
	}
	if (!before.empty())
		return true;
	if (verdict == Verdict::Flawed)
	{
		Say(NameOf(path) + ": it is kept as " + kept + " before the new save replaces it");
		return true;
	}
	Notice(NameOf(path) + ": " + why + "; it is kept as " + kept + " before the new save replaces it");
	return true;
}

bool IsLaterFormat(unsigned char format, unsigned char current)
{
	return format > current && static_cast<unsigned>(format - current) <= kFormatsAhead;
}

void RemoveStaleTemporary(const char* path)
{
	if (!path || !*path)
		return;
	// The plain name older versions wrote through (a file, a link, or an empty folder), and the
	// files a write cut off left under the names of this version's.
	const std::string temp = TemporaryOf(path);
	std::string why;
	Platform_RemoveLeftover(temp.c_str(), why);
	Platform_RemoveTemporaries(temp.c_str());
}

std::string TemporaryOf(const char* path)
{
	return std::string(path ? path : "") + ".tmp";
}

std::string WriteFailureReport(const char* path, const std::string& reason, bool placed)
{
	// A save in place that the disk did not confirm is said as such, in the reason's own words.
	if (!path)
		return std::string();
	return placed ? reason : NameOf(path) + " cannot be saved: " + reason;
}

std::string ReportWriteFailure(const char* path, const std::string& reason, bool placed)
{
	if (!path)
		return std::string();
	const std::string report = WriteFailureReport(path, reason, placed);
	// The file and the reason make the key (a path never holds the character between them): a
	// different reason for the same file is news.
	if (!SayOnce(std::string("written:") + path + '\0' + reason, report) && s_everyFailureSaid > 0)
		Say(report);
	return report;
}

EveryWriteFailureSaid::EveryWriteFailureSaid()
{
	++s_everyFailureSaid;
}

EveryWriteFailureSaid::~EveryWriteFailureSaid()
{
	--s_everyFailureSaid;
}

std::vector<std::string> TakeNotices()
{
	std::vector<std::string> notices;
	notices.swap(s_notices);
	return notices;
}

} // namespace savefile
