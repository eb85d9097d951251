// The record of the actor states a run enters (--states): the states every class has, a line
// for each state the first time an actor of a class enters it, and a run that plays exactly as
// one without the record.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShellTestUtil.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace
{

struct Record
{
	std::map<int, std::set<std::string>> states; // class id -> its own and its launched actors' states
	std::map<int, std::string> actors;           // class id -> its class
	std::set<std::string> launched;              // the states of every class's launched actors
	struct Entered
	{
		long frame;
		std::string level;
		int classId;
		std::string actor, state;
	};
	std::vector<Entered> entered;
};

Record ReadRecord(const std::string& path)
{
	Record record;
	std::istringstream lines(mwtest::ReadFile(path));
	for (std::string line; std::getline(lines, line);)
	{
		std::istringstream words(line);
		std::string kind;
		words >> kind;
		if (kind == "class")
		{
			int id = -1;
			std::string actor, word, part;
			words >> id >> actor;
			record.actors[id] = actor;
			while (words >> word)
				if (word == "states" || word == "launched" || word == "by")
					part = word;
				else if (word != "-" && part != "by")
				{
					record.states[id].insert(word);
					if (part == "launched")
						record.launched.insert(word);
				}
		}
		else if (kind == "entered")
		{
			Record::Entered e;
			EXPECT_TRUE(words >> e.frame >> e.level >> e.classId >> e.actor >> e.state) << line;
			record.entered.push_back(e);
		}
		else
			ADD_FAILURE() << "an unknown line: " << line;
	}
	return record;
}

shelltest::RunResult Play(const mwtest::TempDir& dir, const std::string& name, const std::vector<std::string>& extra)
{
	std::vector<std::string> args = {"--headless", "--fixed-step", "--save-dir", dir.file(name + "-docs"), "--level",
		"scrapTown", "--input", dir.file("walk.txt"), "--trace", dir.file(name + "-trace.txt")};
	args.insert(args.end(), extra.begin(), extra.end());
	return shelltest::RunMarrowick(args);
}

// The line of the run's report with the level's state hash.
std::string HashLine(const std::string& output)
{
	const size_t at = output.find("state hash");
	return at == std::string::npos ? std::string() : output.substr(output.rfind('\n', at) + 1, output.find('\n', at) - output.rfind('\n', at) - 1);
}

// The hero comes into scrapTown, runs right into the first dogs and jumps: each state an actor
// enters is written once, when it is first entered, in the level, and is one its class lists.
// The same script without the record plays the same frames (trace and state hash alike).
TEST(StateRecord, ARunWritesEachStateItsActorsEnterOnceAndPlaysAsWithout)
{
	mwtest::TempDir dir;
	mwtest::WriteFile(dir.file("walk.txt"), "30 touch down 1 240 160\n31 touch up 1 240 160\n40 key down right\n"
											"150 key down z\n154 key up z\n400 key up right\n420 quit\n");
	const shelltest::RunResult with = Play(dir, "with", {"--states", dir.file("states.txt")});
	const shelltest::RunResult without = Play(dir, "without", {});
	ASSERT_EQ(with.exitCode, 0) << with.output;
	ASSERT_EQ(without.exitCode, 0) << without.output;
	ASSERT_FALSE(HashLine(with.output).empty()) << with.output;
	EXPECT_EQ(HashLine(with.output), HashLine(without.output));
	EXPECT_EQ(mwtest::ReadFile(dir.file("with-trace.txt")), mwtest::ReadFile(dir.file("without-trace.txt")));

	const Record record = ReadRecord(dir.file("states.txt"));
	std::set<std::string> seen;
	long last = -1;
	for (const Record::Entered& e : record.entered)
	{
		const std::string key = std::to_string(e.classId) + " " + e.actor + " " + e.state;
		EXPECT_TRUE(seen.insert(key).second) << key << " is written once";
		EXPECT_GE(e.frame, last) << key << ": the lines come in frame order";
		EXPECT_LT(e.frame, 420) << key;
		last = e.frame;
		EXPECT_EQ(e.level, "scrapTown") << key;
		if (e.classId == 0)
		{
			// An actor no owner names (the hero's spent shells): some class launches it.
			EXPECT_TRUE(record.launched.count(e.state)) << key << ": a state of launched actors";
			continue;
		}
		ASSERT_TRUE(record.states.count(e.classId)) << key << ": a class of the table";
		EXPECT_TRUE(record.states.at(e.classId).count(e.state)) << key << ": a state its class lists";
	}
	for (const char* state : {"CWormStateInit", "CWormStateWait", "CWormStateRun", "CWormStateJump"})
		EXPECT_TRUE(seen.count(std::string("1 CWorm ") + state)) << state;
	EXPECT_TRUE(seen.count("13 CDog CDogInit")) << "the dogs on the way";
}

// Every state class the game's sources declare is one some class of the table lists, so a
// state added to a family without a place in the table shows here, not as a gap in the report.
TEST(StateRecord, EveryDeclaredStateBelongsToAClass)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = shelltest::RunMarrowick(
		{"--headless", "--save-dir", dir.file("docs"), "--frames", "1", "--states", dir.file("states.txt")});
	ASSERT_EQ(run.exitCode, 0) << run.output;
	const Record record = ReadRecord(dir.file("states.txt"));
	EXPECT_TRUE(record.entered.empty()) << "no actor runs before the level";
	std::set<std::string> listed;
	for (const auto& row : record.states)
		listed.insert(row.second.begin(), row.second.end());
	EXPECT_EQ(record.actors.at(1), "CWorm");
	EXPECT_EQ(record.actors.at(13), "CDog");

	// A state is a shared singleton: declared as NoParamSingleton<Name> of itself, directly or
	// through a macro whose body declares one for its parameter. Read line by line: the macros'
	// bodies apart (with their continued lines), the rest for declarations and macro uses.
	struct Macro
	{
		std::string name, parameter, body;
	};
	std::vector<Macro> definitions;
	std::vector<std::string> lines;
	const std::regex define(R"(^#define\s+(\w+)\((\w+))");
	for (const auto& entry : fs::recursive_directory_iterator(mwtest::SourceDir() + "Src"))
	{
		const std::string ext = entry.path().extension().string();
		if (ext != ".h" && ext != ".cpp")
			continue;
		std::istringstream file(mwtest::ReadFile(entry.path().string()));
		for (std::string line; std::getline(file, line);)
		{
			std::smatch m;
			if (line.rfind("#define", 0) != 0 || !std::regex_search(line, m, define))
			{
				lines.push_back(line);
				continue;
			}
			Macro macro{m[1], m[2], line};
			while (!line.empty() && line.back() == '\\' && std::getline(file, line))
				macro.body += "\n" + line;
			definitions.push_back(macro);
		}
	}
	std::set<std::string> macros;
	for (bool grew = true; grew;)
	{
		grew = false;
		for (const Macro& macro : definitions)
		{
			bool declares = macro.body.find("NoParamSingleton<" + macro.parameter + ">") != std::string::npos;
			for (const std::string& known : macros)
				declares = declares || macro.body.find(known + "(" + macro.parameter) != std::string::npos;
			if (declares && macros.insert(macro.name).second)
				grew = true;
		}
	}
	ASSERT_TRUE(macros.count("MW_DECLARE_ACTOR_STATE")) << "the families' declaration is known";
	std::set<std::string> declared;
	const std::regex direct(R"(class\s+(\w+)\s*:[^{;]*NoParamSingleton<(\w+)>)");
	const std::regex use(R"(^\s*(\w+)\((\w+))");
	for (const std::string& line : lines)
	{
		std::smatch m;
		if (std::regex_search(line, m, direct) && m[1] == m[2])
			declared.insert(m[1]);
		else if (std::regex_search(line, m, use) && macros.count(m[1]))
			declared.insert(m[2]);
	}
	EXPECT_GT(declared.size(), 250u) << "the parse finds the families' states";
	for (const std::string& state : declared)
		EXPECT_TRUE(listed.count(state)) << state << " is declared and no class of ActorStateTable.cpp lists it";
}

TEST(StateRecord, AFileThatCannotBeWrittenStopsTheRunBeforeItsFirstFrame)
{
	mwtest::TempDir dir;
	const shelltest::RunResult run = shelltest::RunMarrowick(
		{"--headless", "--save-dir", dir.file("docs"), "--frames", "5", "--states", dir.file("no/such/folder/s.txt")});
	EXPECT_NE(run.exitCode, 0);
	EXPECT_NE(run.output.find("the states file"), std::string::npos) << run.output;
}

} // namespace
