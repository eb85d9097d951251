// The program's front door: the command line, the documents folder, the device language, and a
// whole headless run of the marrowick binary.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "PlatformLocale.h"
#include "PlatformLog.h"
#include "SavedValues.h"
#include "ShellOptions.h"
#include "TestSupport.h"

namespace
{

struct RunResult
{
	int exitCode;
	std::string output;
};

// Runs the binary with the arguments (each quoted for the shell) and collects stdout and stderr,
// logging at information level (the lifecycle lines show).
RunResult RunMarrowick(const std::vector<std::string>& args, const std::string& env = "")
{
	std::string command = env + " '" MW_MARROWICK_PATH "' --log-level information";
	for (const std::string& a : args)
		command += " '" + a + "'";
	command += " 2>&1";
	RunResult result{-1, ""};
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return result;
	char buffer[512];
	size_t n;
	while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		result.output.append(buffer, n);
	const int status = pclose(pipe);
	result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return result;
}

TEST(Program, RunsHeadlessForTheFramesAskedAndShutsDown)
{
	mwtest::TempDir saves;
	const RunResult run = RunMarrowick({"--headless", "--frames", "12", "--fixed-step", "--save-dir",
		saves.path() + "/docs", "--lang", "de"});
	EXPECT_EQ(run.exitCode, 0) << run.output;
	EXPECT_NE(run.output.find("ran 12 frames"), std::string::npos) << run.output;
	// Twelve frames of 1000/60 ms, the first of which measures no time.
	EXPECT_NE(run.output.find("game time 183 ms"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("language 3"), std::string::npos) << run.output;
	EXPECT_NE(run.output.find("the game has shut down in order"), std::string::npos) << run.output;
	EXPECT_TRUE(mwtest::FileExists(saves.path() + "/docs"));
}

TEST(Program, RefusesBadCommandLines)
{
	for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
			 {"--bogus"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--log-level", "loud"},
			 {"--lang", "english"}})
	{
		const RunResult run = RunMarrowick(args);
		EXPECT_EQ(run.exitCode, 2) << args[0] << ": " << run.output;
	}
	const RunResult help = RunMarrowick({"--help"});
	EXPECT_EQ(help.exitCode, 0);
	EXPECT_NE(help.output.find("--fixed-step"), std::string::npos);
}

// --lang takes the game's codes and locale names of its languages; any other language is refused
// before anything starts, with the game's languages named.
TEST(Program, TheLanguageOptionTakesLocaleNamesAndRefusesUnknownLanguages)
{
	mwtest::TempDir saves;
	const struct
	{
		const char* lang;
		int exitCode;
		const char* says;
	} cases[] = {
		{"fr_FR.UTF-8", 0, "language 1"},
		{"ja", 0, "language 5"},
		{"xx", 2, "--lang xx: the game has no language 'xx' (its languages: en, fr, it, de, es, ja)"},
		{"pt_BR.UTF-8", 2, "the game has no language 'pt'"},
		{"C.UTF-8", 2, "not a language code or locale name (the game's languages: en, fr, it, de, es, ja)"},
		{"", 2, "--lang needs a language code or locale name (the game's languages: en, fr, it, de, es, ja)"},
	};
	for (const auto& c : cases)
	{
		const RunResult run = RunMarrowick({"--headless", "--frames", "2", "--save-dir", saves.path() + "/docs", "--lang",
			c.lang});
		EXPECT_EQ(run.exitCode, c.exitCode) << c.lang << ": " << run.output;
		EXPECT_NE(run.output.find(c.says), std::string::npos) << c.lang << ": " << run.output;
	}
}

TEST(Program, AMissingBundleStopsStartUp)
{
	mwtest::TempDir empty;
	const RunResult run = RunMarrowick({"--headless", "--frames", "1", "--data", empty.path(), "--save-dir",
		empty.path() + "/docs"});
	EXPECT_NE(run.exitCode, 0);
	EXPECT_EQ(run.output.find("ran 1 frames"), std::string::npos) << run.output;
}

TEST(ShellOptions, DefaultDocumentsFolder)
{
	mwtest::SavedValues environment;
	environment.KeepEnvironment("XDG_DATA_HOME").KeepEnvironment("HOME");
	setenv("XDG_DATA_HOME", "/data/home", 1);
	EXPECT_EQ(DefaultSaveDir(), "/data/home/marrowick");
	setenv("XDG_DATA_HOME", "relative", 1); // not an absolute path: ignored
	setenv("HOME", "/home/player", 1);
	EXPECT_EQ(DefaultSaveDir(), "/home/player/.local/share/marrowick");
}

// The data is found from the program's own path: installed (../share/marrowick) before the
// build folder's bundle beside the program; nothing found names both places.
TEST(ShellOptions, FindsTheDataFromTheProgramsPlace)
{
	mwtest::TempDir root;
	const std::string installed = root.file("usr/bin/marrowick");
	const std::string built = root.file("build/marrowick");
	std::vector<std::string> tried;
	EXPECT_EQ(FindDataDir(installed, &tried), "");
	EXPECT_EQ(tried, (std::vector<std::string>{root.file("usr/share/marrowick"), root.file("usr/bin/bundle")}));

	mwtest::MakeDirs(root.file("usr/share/marrowick/data"));
	mwtest::MakeDirs(root.file("build/bundle/data"));
	mwtest::MakeDirs(root.file("usr/bin/bundle/data"));
	EXPECT_EQ(FindDataDir(installed), root.file("usr/share/marrowick")) << "the installed data comes first";
	EXPECT_EQ(FindDataDir(built), root.file("build/bundle"));
	mwtest::MakeDirs(root.file("build/share/marrowick")); // a folder without data is passed over
	EXPECT_EQ(FindDataDir(built), root.file("build/bundle"));
	EXPECT_EQ(FindDataDir(""), "");
	EXPECT_NE(ProgramPath().find("spine"), std::string::npos) << "the running program's own path";
}

// The window's icon is found as the data is: the installed icon theme's before the icons the build
// draws beside the program; a folder of the icon's name is no icon.
TEST(ShellOptions, FindsTheWindowIconFromTheProgramsPlace)
{
	mwtest::TempDir root;
	const std::string icon = std::string("hicolor/128x128/apps/") + MW_APP_ID + ".png";
	const std::string installed = root.file("usr/bin/marrowick");
	const std::string built = root.file("build/marrowick");
	std::vector<std::string> tried;
	EXPECT_EQ(FindIconFile(installed, &tried), "");
	EXPECT_EQ(tried, (std::vector<std::string>{root.file("usr/share/icons/" + icon), root.file("usr/bin/icons/" + icon)}));

	mwtest::MakeDirs(root.file("build/share/icons/" + icon)); // a folder, not a picture
	mwtest::WriteFile(root.file("build/icons/" + icon), "png");
	mwtest::WriteFile(root.file("usr/share/icons/" + icon), "png");
	mwtest::WriteFile(root.file("usr/bin/icons/" + icon), "png");
	EXPECT_EQ(FindIconFile(installed), root.file("usr/share/icons/" + icon)) << "the installed icon comes first";
	EXPECT_EQ(FindIconFile(built), root.file("build/icons/" + icon));
	EXPECT_EQ(FindIconFile(""), "");
	// The build draws the icon where the program built beside it finds it.
	EXPECT_TRUE(mwtest::FileExists(FindIconFile(MW_MARROWICK_PATH))) << MW_MARROWICK_PATH;
}

TEST(DeviceLanguage, ReadsTheEnvironmentInOrder)
{
	mwtest::SavedValues environment;
	for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
		environment.KeepEnvironment(name);
	const std::string longValue(300, 'x');
	const struct
	{
		const char* language;
		const char* lcAll;
		const char* lcMessages;
		const char* lang;
		const char* expected;
	} cases[] = {
		{nullptr, nullptr, nullptr, nullptr, "en"},
		{nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr"},
		{"de:en", nullptr, nullptr, "fr_FR.UTF-8", "de"},
		{nullptr, "C", nullptr, "ja_JP.UTF-8", "ja"},
		{nullptr, "POSIX", "C.UTF-8", "es_ES", "es"},
		{nullptr, nullptr, "it_IT@euro", "fr_FR", "it"},
		{"", nullptr, nullptr, "pt_BR", "pt"},
		{longValue.c_str(), nullptr, nullptr, "de_DE", "de"}, // an over-long value is refused, not cut
		{nullptr, nullptr, nullptr, "1234", "en"},
	};
	for (const auto& c : cases)
	{
		auto set = [](const char* name, const char* value) {
			if (value)
				setenv(name, value, 1);
			else
				unsetenv(name);
		};
		set("LANGUAGE", c.language);
		set("LC_ALL", c.lcAll);
		set("LC_MESSAGES", c.lcMessages);
		set("LANG", c.lang);
		char out[32] = "garbage";
		Platform_GetPreferredLanguage(out, sizeof(out));
		EXPECT_STREQ(out, c.expected) << (c.lang ? c.lang : "");
	}

	// A forced code or locale name wins; anything else is refused and changes nothing.
	for (const char* locale : {"fr_FR.UTF-8", "de-AT", "es@euro"})
	{
		EXPECT_TRUE(Platform_ForceLanguage(locale)) << locale;
		char code[8];
		Platform_GetPreferredLanguage(code, sizeof(code));
		EXPECT_EQ(std::string(code), std::string(locale, 2)) << locale;
	}
	EXPECT_TRUE(Platform_ForceLanguage("ja"));
	for (const char* refused : {"japanese", "C", "x", "fr FR", "12"})
		EXPECT_FALSE(Platform_ForceLanguage(refused)) << refused;
	char out[32];
	Platform_GetPreferredLanguage(out, sizeof(out));
	EXPECT_STREQ(out, "ja");
	// No room for the code: an empty answer rather than a cut one.
	char tiny[2] = "x";
	Platform_GetPreferredLanguage(tiny, sizeof(tiny));
	EXPECT_STREQ(tiny, "");
	Platform_ForceLanguage(nullptr);
}

// A line is written when its level reaches the level set, with the program's name; the engine's
// lines come the same way with their level named.
TEST(ProgramLog, LinesFollowTheLevelAndCarryTheProgramsName)
{
	mwtest::SavedValues saved;
	saved.KeepThrough([] { return Platform_GetLogLevel(); }, [](PlatformLogLevel level) { Platform_SetLogLevel(level); });
	const PlatformLogLevel levels[] = {PlatformLogLevel::Information, PlatformLogLevel::Warning, PlatformLogLevel::Error,
		PlatformLogLevel::None};
	for (const PlatformLogLevel set : levels)
	{
		Platform_SetLogLevel(set);
		testing::internal::CaptureStderr();
		std::string expected;
		for (const PlatformLogLevel line : levels)
		{
			Platform_Log(line, "%s line %d\n", Platform_LogLevelName(line), 7);
			if (line != PlatformLogLevel::None && line >= set)
				expected += std::string("marrowick: ") + Platform_LogLevelName(line) + " line 7\n";
		}
		EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << Platform_LogLevelName(set);
	}
	PlatformLogLevel parsed;
	EXPECT_TRUE(Platform_LogLevelOfName("error", &parsed));
	EXPECT_EQ(parsed, PlatformLogLevel::Error);
	EXPECT_FALSE(Platform_LogLevelOfName("loud", &parsed));

	Platform_SetLogLevel(PlatformLogLevel::Warning);
	irr::ILogger* engine = Platform_CreateEngineLogger();
	EXPECT_EQ(engine->getLogLevel(), irr::ELL_WARNING) << "the engine starts at the program's level";
	testing::internal::CaptureStderr();
	engine->log("hidden", irr::ELL_INFORMATION);
	engine->log("shown", irr::ELL_WARNING);
	engine->log(L"wide \u00e9", L"hint", irr::ELL_ERROR);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "marrowick: warning: shown\nmarrowick: error: wide \xC3\xA9: hint\n");
	engine->drop();
}

} // namespace
