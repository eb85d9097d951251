// The bundle generator's side of the texts: reading the text sources, writing the six tables
// with English fallbacks, and copying the configuration scripts.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LangMgr.h"
#include "MenuTextSource.h"
#include "TestSupport.h"
#include "TextAssets.h"

namespace
{

// An English source defining every id as "en <id>", except the ids listed.
std::string EnglishSource(const std::vector<int>& skip = {})
{
	std::string s = "# English menu texts\n\n";
	for (int id = 0; id < bundle::kMenuStringCount; ++id)
	{
		if (std::find(skip.begin(), skip.end(), id) == skip.end())
			s += std::to_string(id) + "\ten " + std::to_string(id) + "\n";
	}
	return s;
}

// Decodes a written table file back into wide strings.
std::vector<std::wstring> ReadTable(const std::string& path)
{
	const std::string bytes = mwtest::ReadFile(path);
	LangMgr::StringTable table;
	std::vector<std::wstring> out;
	if (!LangMgr::ParseStringTable(bytes.data(), static_cast<long>(bytes.size()), bundle::kMenuStringCount, table))
		return out;
	for (int i = 0; i < table.m_count; ++i)
		out.push_back(table.m_pText + table.m_pOffset[i]);
	LangMgr::FreeStringTable(table);
	return out;
}

} // namespace

TEST(MenuTextSource, ReadsIdsTextsAndEscapes)
{
	const std::string source = "\xEF\xBB\xBF# comment\n"
							   "\n"
							   "  \t \n"
							   "0\tPlay\r\n"
							   "2\tTwo\\nlines\\tand a \\\\ backslash\n"
							   "3\t\n"
							   "4\t  spaced  # not a comment\n"
							   "005\tCaf\xC3\xA9";
	bundle::MenuTexts texts;
	std::string error;
	ASSERT_TRUE(bundle::ParseMenuTextSource(source, 6, "en.txt", texts, error)) << error;
	ASSERT_EQ(texts.size(), 6u);
	EXPECT_EQ(texts[0], "Play");
	EXPECT_FALSE(texts[1].has_value());
	EXPECT_EQ(texts[2], "Two\nlines\tand a \\ backslash");
	EXPECT_EQ(texts[3], "");
	EXPECT_EQ(texts[4], "  spaced  # not a comment");
	EXPECT_EQ(texts[5], "Caf\xC3\xA9");
}

TEST(MenuTextSource, ReportsTheLineOfEachMistake)
{
	struct Case
	{
		std::string source;
		std::string error;
	};
	const Case cases[] = {
		{"0\tok\nno tab here\n", "en.txt:2: expected \"<id><TAB><text>\""},
		{"x1\ttext\n", "en.txt:1: expected"},
		{"-1\ttext\n", "en.txt:1: expected"},
		{"\ttext\n", "en.txt:1: expected"},
		{"6\ttext\n", "en.txt:1: id 6 is out of range (0 to 5)"},
		{"99999999999\ttext\n", "en.txt:1: expected"},
		{"1\ta\n\n1\tb\n", "en.txt:3: id 1 is defined twice (first on line 1)"},
		{"1\tbad \\q escape\n", "en.txt:1: unknown escape \\q"},
		{"1\tends with \\\n", "en.txt:1: a backslash ends the line"},
		{"1\t\xC3\x28\n", "en.txt:1: the text of id 1 is not valid UTF-8"},
		{"1\t\xED\xA0\x80\n", "en.txt:1: the text of id 1 is not valid UTF-8"},
		{"1\t" + std::string(1023, 'a') + "\n", "en.txt:1: the text of id 1 takes 1023 bytes, more than 1022"},
		{"1\t" + std::string(1021, 'a') + "\\n\n", ""},
		{"1\t" + std::string(1021, 'a') + "\\n\\n\n", "takes 1023 bytes"},
	};
	for (const Case& c : cases)
	{
		bundle::MenuTexts texts;
		std::string error;
		const bool ok = bundle::ParseMenuTextSource(c.source, 6, "en.txt", texts, error);
		if (c.error.empty())
		{
			EXPECT_TRUE(ok) << error;
			continue;
		}
		EXPECT_FALSE(ok) << c.source;
		EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
	}
}

TEST(MenuTextSource, WritesEveryLanguageWithEnglishFallbacks)
{
	mwtest::TempDir samples;
	mwtest::TempDir out;
	mwtest::WriteFile(samples.file("texts/menustr_en.txt"), EnglishSource());
	mwtest::WriteFile(samples.file("texts/menustr_fr.txt"), "1\tJouer\n485\tFin\n");
	std::string error;
	ASSERT_TRUE(bundle::WriteMenuStringTables(samples.path(), out.file("data"), error)) << error;

	const std::vector<std::wstring> en = ReadTable(out.file("data/texts/menustr_en.bin"));
	const std::vector<std::wstring> fr = ReadTable(out.file("data/texts/menustr_fr.bin"));
	const std::vector<std::wstring> jp = ReadTable(out.file("data/texts/menustr_jp.bin"));
	ASSERT_EQ(en.size(), 486u);
	ASSERT_EQ(fr.size(), 486u);
	EXPECT_EQ(en[1], L"en 1");
	EXPECT_EQ(fr[0], L"en 0");
	EXPECT_EQ(fr[1], L"Jouer");
	EXPECT_EQ(fr[485], L"Fin");
	EXPECT_EQ(jp, en);

	// The same sources give the same bytes.
	const std::string first = mwtest::ReadFile(out.file("data/texts/menustr_fr.bin"));
	ASSERT_TRUE(bundle::WriteMenuStringTables(samples.path(), out.file("data"), error)) << error;
	EXPECT_EQ(mwtest::ReadFile(out.file("data/texts/menustr_fr.bin")), first);
}

TEST(MenuTextSource, EnglishMustDefineEveryId)
{
	mwtest::TempDir samples;
	mwtest::TempDir out;
	std::string error;
	EXPECT_FALSE(bundle::WriteMenuStringTables(samples.path(), out.path(), error));
	EXPECT_NE(error.find("menustr_en.txt are missing"), std::string::npos) << error;

	mwtest::WriteFile(samples.file("texts/menustr_en.txt"), EnglishSource({7, 300}));
	EXPECT_FALSE(bundle::WriteMenuStringTables(samples.path(), out.path(), error));
	EXPECT_NE(error.find("lacks 7, 300"), std::string::npos) << error;

	mwtest::WriteFile(samples.file("texts/menustr_en.txt"), EnglishSource());
	mwtest::WriteFile(samples.file("texts/menustr_de.txt"), "486\tzu viel\n");
	EXPECT_FALSE(bundle::WriteMenuStringTables(samples.path(), out.path(), error));
	EXPECT_NE(error.find("menustr_de.txt:1: id 486 is out of range"), std::string::npos) << error;
}

TEST(MenuTextSource, ConfigScriptsAreCopiedWithinTheGamesLimit)
{
	mwtest::TempDir samples;
	mwtest::TempDir out;
	std::string error;
	mwtest::WriteFile(samples.file("scripts/game_config.lua"), "a = 1\n");
	mwtest::WriteFile(samples.file("scripts/level_config.lua"), std::string(bundle::kMaxScriptBytes, '-'));
	EXPECT_FALSE(bundle::CopyConfigScripts(samples.path(), out.path(), error));
	EXPECT_NE(error.find("sound_config.lua"), std::string::npos) << error;

	mwtest::WriteFile(samples.file("scripts/sound_config.lua"), "b = 2\n");
	ASSERT_TRUE(bundle::CopyConfigScripts(samples.path(), out.path(), error)) << error;
	EXPECT_EQ(mwtest::ReadFile(out.file("game_config.lua")), "a = 1\n");
	EXPECT_EQ(mwtest::ReadFile(out.file("level_config.lua")).size(), static_cast<size_t>(bundle::kMaxScriptBytes));

	mwtest::WriteFile(samples.file("scripts/level_config.lua"), std::string(bundle::kMaxScriptBytes + 1, '-'));
	EXPECT_FALSE(bundle::CopyConfigScripts(samples.path(), out.path(), error));
	EXPECT_NE(error.find("at most 131068 bytes"), std::string::npos) << error;
}

// The bundle's six tables: every language has a text wherever English has one and none where
// English leaves a deliberate gap (the credits' spacing depends on it), keeps the line breaks,
// button icons and newlines of each text, and is a translation: a text may equal the English one
// only where it is a name or a word the language shares.
TEST(MenuTextTables, EveryLanguageTranslatesEveryEnglishTextAndKeepsItsMarkup)
{
	auto tableOf = [](LangMgr::MULTILANG lang) {
		return ReadTable(mwtest::BundleDir() + "/" + LangMgr::GetLangResPath(lang));
	};
	const std::vector<std::wstring> english = tableOf(LangMgr::LANG_EN);
	ASSERT_EQ(english.size(), static_cast<size_t>(bundle::kMenuStringCount));

	// OK, "--:--", the game's title, the boss names Chunk and Zazuded, and the team's names.
	const std::vector<int> names = {2, 119, 163, 201, 287, 292, 293, 296, 299, 300, 301, 302, 305, 306, 309, 310, 313,
		316, 317, 318, 321, 322, 325, 326, 327, 330, 333, 336, 337, 340, 341, 342, 343};
	const struct
	{
		LangMgr::MULTILANG lang;
		std::vector<int> shared; // words the language has in common with English
	} languages[] = {
		{LangMgr::LANG_FR, {48, 50, 275, 289, 335, 345}}, // Normal, Original, Albums, Version, Production, Localisation
		{LangMgr::LANG_IT, {8, 124}},                     // No, Inferno
		{LangMgr::LANG_DE, {48, 50, 124, 289}},           // Normal, Original, Inferno, Version
		{LangMgr::LANG_ES, {8, 48, 50}},                  // No, Normal, Original
		{LangMgr::LANG_JP, {}},
	};
	auto count = [](const std::wstring& text, const std::wstring& mark) {
		size_t n = 0;
		for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + mark.size()))
			++n;
		return n;
	};
	for (const auto& language : languages)
	{
		const std::vector<std::wstring> texts = tableOf(language.lang);
		ASSERT_EQ(texts.size(), english.size()) << language.lang;
		for (int id = 0; id < bundle::kMenuStringCount; ++id)
		{
			const std::wstring& en = english[id];
			const std::wstring& text = texts[id];
			SCOPED_TRACE("language " + std::to_string(language.lang) + ", text " + std::to_string(id));
			EXPECT_EQ(text.empty(), en.empty());
			for (const wchar_t* mark : {L"#", L"%", L"\n"})
				EXPECT_EQ(count(text, mark), count(en, mark)) << "mark " << mark[0];
			const bool mayEqual = std::count(names.begin(), names.end(), id) ||
				std::count(language.shared.begin(), language.shared.end(), id);
			if (!en.empty() && !mayEqual)
				EXPECT_NE(text, en);
		}
	}
}
