// Plays the whole game with samples/demo/whole_game.txt on a fresh save folder and checks its
// level trace: every level of the table entered in the order the game leads through them and
// ended as it must be (won; the space race lost to the raven, which leads into its duel; the
// ending scene finishing the game), the credits, the main menu at the end and the level select
// with the cards open that finishing the levels opens; then a second run on the same save folder
// finds the level select so from the saved game alone. What each screenshot shows (its shot
// record) agrees with the pins of samples/demo/seen/whole_game/.
//
//   whole_game_check <marrowick> <whole_game.txt> <scratch folder>
//
// Plain C++ without a test framework: it runs on the release build, where the tests are not built.

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "ShotRecordDiff.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace
{

// The levels in the order a new game leads through them, how each one's end is told and, for a
// level that only its boss's fall ends, the trophy that fall shows before the end: a level won
// without it was won some other way, such as by walking past the boss.
struct SLevel
{
	int id;
	const char* end;
	const char* by;
};

const SLevel kOrder[] = {
	{1, "won", nullptr}, {2, "lost to the raven", nullptr}, {0, "won", nullptr}, {3, "won", nullptr},
	{4, "won", nullptr}, {5, "won", "level: trophy 5 shown"}, {6, "won", nullptr}, {7, "won", nullptr},
	{8, "won", "level: trophy 13 shown"}, {9, "won", nullptr}, {10, "won", nullptr}, {11, "won", nullptr},
	{12, "won", nullptr}, {13, "won", nullptr}, {14, "won", "level: trophy 9 shown"},
	{15, "won", "level: trophy 6 shown"}, {16, "won", "level: trophy 8 shown"}, {17, "won", "level: trophy 10 shown"},
	{18, "won", nullptr}, {19, "won", "level: trophy 7 shown"}, {20, "won", nullptr},
	{21, "won: the game is finished", nullptr},
};
const int kTableSize = static_cast<int>(sizeof(kOrder) / sizeof(kOrder[0]));

int failures = 0;

void Fail(const std::string& what)
{
	std::cerr << "FAILED: " << what << "\n";
	++failures;
}

std::string ReadFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// Runs the program with its output (both streams) into `log`; answers its exit code (-1: a signal).
int Run(const std::vector<std::string>& args, const fs::path& log)
{
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	std::vector<char*> argv;
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	pid_t pid = 0;
	const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (err != 0)
	{
		Fail("cannot start " + args[0]);
		return -1;
	}
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The trace's lines without the times a level's lines begin with.
std::vector<std::string> TraceLines(const std::string& trace)
{
	static const std::regex stamp(R"(^\[\s*\d+ ms\] (.*)$)");
	std::vector<std::string> lines;
	std::istringstream in(trace);
	std::smatch m;
	for (std::string line; std::getline(in, line);)
		lines.push_back(std::regex_match(line, m, stamp) ? m[1].str() : line);
	return lines;
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
	return s.compare(0, prefix.size(), prefix) == 0;
}

// Finishing a main level opens the next one in the saved game, but never one of the last three
// main levels (thorn_01 on, level 8): after the whole game the level select opens the cards of
// the levels before thorn_01 and keeps the later ones locked.
const int kFirstNeverOpened = 8;

// The level select's line: the card of every level before kFirstNeverOpened open, none after.
void CheckCards(const std::vector<std::string>& lines, const std::string& run)
{
	static const std::regex cards(R"(^level select: cards open for levels(.*); locked:(.*)$)");
	std::smatch m;
	const std::string* last = nullptr;
	for (const std::string& line : lines)
		if (StartsWith(line, "level select: "))
			last = &line;
	if (!last || !std::regex_match(*last, m, cards))
	{
		Fail(run + ": the level select never showed its cards");
		return;
	}
	std::istringstream open(m[1].str()), locked(m[2].str());
	int opened = 0;
	for (std::string word; open >> word;)
		if (word != "none")
		{
			++opened;
			if (std::stoi(word) >= kFirstNeverOpened)
				Fail(run + ": the card of level " + word + " is open, though finishing never opens it (" + *last + ")");
		}
	for (std::string word; locked >> word;)
		if (word != "none" && std::stoi(word) < kFirstNeverOpened)
			Fail(run + ": the card of level " + word + " is still locked (" + *last + ")");
	if (opened == 0)
		Fail(run + ": no card is open (" + *last + ")");
}

void CheckWholeGame(const std::vector<std::string>& lines)
{
	static const std::regex entered(R"(^level: (-?\d+) entered$)");
	std::smatch m;
	size_t at = 0; // the place in kOrder of the level being played
	int current = -100;
	bool ended = false;
	bool fallen = false; // the current level's boss has fallen (its trophy shown)
	bool credits = false;
	bool finished = false;
	bool mainMenu = false;
	for (const std::string& line : lines)
	{
		if (std::regex_match(line, m, entered))
		{
			const int id = std::stoi(m[1]);
			if (current != -100 && !ended)
				Fail("level " + std::to_string(current) + " never ended before level " + std::to_string(id));
			if (at >= sizeof(kOrder) / sizeof(kOrder[0]) || kOrder[at].id != id)
			{
				Fail("level " + std::to_string(id) + " entered where level " +
					 (at < sizeof(kOrder) / sizeof(kOrder[0]) ? std::to_string(kOrder[at].id) : std::string("none")) +
					 " should be");
				return;
			}
			current = id;
			ended = false;
			fallen = false;
			++at;
		}
		else if (StartsWith(line, "level: ends toward level ") && !ended)
		{
			const size_t place = at - 1;
			const int next = place + 1 < sizeof(kOrder) / sizeof(kOrder[0]) ? kOrder[place + 1].id : -1;
			const std::string told = "level: ends toward level " + std::to_string(next) + " (" + kOrder[place].end;
			if (!StartsWith(line, told) || (line.size() > told.size() && line[told.size()] != ')' && line[told.size()] != ','))
				Fail("level " + std::to_string(current) + ": '" + line + "', not '" + told + "...'");
			if (kOrder[place].by && !fallen)
				Fail("level " + std::to_string(current) + " ended ('" + line + "') before '" + kOrder[place].by + "'");
			ended = true;
			finished = next == -1;
		}
		else if (at > 0 && kOrder[at - 1].by && line == kOrder[at - 1].by)
			fallen = true;
		else if (line == "level: game over")
			Fail("level " + std::to_string(current) + ": every life lost");
		else if (line.find("the credits start") != std::string::npos)
			credits = current == kOrder[kTableSize - 1].id;
		else if (finished && line == "level: next game state 3")
			mainMenu = true;
	}
	if (at != sizeof(kOrder) / sizeof(kOrder[0]))
		Fail("the run stopped in level " + std::to_string(current) + ", " +
			 std::to_string(sizeof(kOrder) / sizeof(kOrder[0]) - at) + " levels before the last");
	if (!credits)
		Fail("the credits never started in the ending scene");
	if (!finished)
		Fail("the game was never finished");
	if (!mainMenu)
		Fail("the game did not go back to the main menu after the ending");
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 4)
	{
		std::cerr << "usage: whole_game_check <marrowick> <whole_game.txt> <scratch folder>\n";
		return 2;
	}
	const std::string binary = argv[1], script = argv[2];
	const fs::path scratch = argv[3];
	fs::remove_all(scratch);
	fs::create_directories(scratch);
	const fs::path saves = scratch / "docs";

	// Logging at information level for the program's lifecycle lines ("the game has shut down in order").
	const std::vector<std::string> common = {
		binary, "--headless", "--fixed-step", "--lang", "en", "--log-level", "information", "--save-dir", saves.string()};
	std::vector<std::string> args = common;
	args.insert(args.end(), {"--input", script, "--trace", (scratch / "trace.txt").string(), "--screenshot-dir",
								(scratch / "shots").string()});
	args = WithFrameDigests(args, "whole_game", (scratch / "shots").string());
	const int code = Run(args, scratch / "output.txt");
	const std::string output = ReadFile(scratch / "output.txt");
	if (code != 0 || output.find("the game has shut down in order") == std::string::npos)
		Fail("the whole game's run ended with code " + std::to_string(code) + ", not in order");
	const std::vector<std::string> lines = TraceLines(ReadFile(scratch / "trace.txt"));
	CheckWholeGame(lines);
	CheckCards(lines, "the whole game");
	if (!fs::exists(saves / "game.sav") || fs::file_size(saves / "game.sav") == 0)
		Fail("no saved game was written");
	const std::string seen = CompareShotRecords("whole_game", (scratch / "shots").string());
	if (!seen.empty())
		Fail(seen);

	// The saved game alone: a fresh start on the same folder, the splash, the level select.
	{
		std::ofstream again(scratch / "again.txt");
		again << "600 touch down 1 240 160\n602 touch up 1 240 160\n720 touch down 1 307 140\n"
				 "722 touch up 1 307 140\n800 quit\n";
	}
	args = common;
	args.insert(args.end(), {"--input", (scratch / "again.txt").string(), "--trace", (scratch / "again-trace.txt").string()});
	if (Run(args, scratch / "again-output.txt") != 0)
		Fail("the run on the saved game failed: " + ReadFile(scratch / "again-output.txt"));
	CheckCards(TraceLines(ReadFile(scratch / "again-trace.txt")), "the saved game");

	if (failures)
	{
		std::cerr << failures << " fault(s); the trace and output are in " << scratch << "\n";
		return 1;
	}
	std::cout << "the whole game: " << kTableSize << " levels played in order, the credits, the main menu and the level select's cards\n";
	return 0;
}
