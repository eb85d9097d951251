// The bundle generator's side of the texts: reading the text sources, writing the six tables
// with English fallbacks, and copying the configuration scripts.

#include <algorithm>
#include <cwctype>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueStrings.h"
#include "CommunityAssets.h"
#include "LangMgr.h"
#include "MenuTextSource.h"
#include "TaskSaveError.h"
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

namespace
{

template <class Text>
size_t CountOf(const Text& text, const Text& mark)
{
	size_t n = 0;
	for (size_t at = text.find(mark); at != Text::npos; at = text.find(mark, at + mark.size()))
		++n;
	return n;
}

// One language's table against the English one: a text wherever English has one and none where
// English leaves a deliberate gap, the same count of each mark, and a translation, equal to the
// English text only for the ids allowed to (names, words the languages share).
template <class Text>
void ExpectTranslated(const std::vector<Text>& english, const std::vector<Text>& texts, const std::vector<Text>& marks,
	const std::vector<int>& mayEqual, const std::string& what)
{
	ASSERT_EQ(texts.size(), english.size()) << what;
	for (size_t id = 0; id < english.size(); ++id)
	{
		SCOPED_TRACE(what + ", text " + std::to_string(id));
		const Text& en = english[id];
		const Text& text = texts[id];
		EXPECT_EQ(text.empty(), en.empty());
		for (const Text& mark : marks)
			EXPECT_EQ(CountOf(text, mark), CountOf(en, mark)) << "a mark differs";
		if (!en.empty() && !std::count(mayEqual.begin(), mayEqual.end(), static_cast<int>(id)))
		{
			EXPECT_NE(text, en);
		}
	}
}

// Placeholders of the "[en 10]" and "EN 0" kind.
bool IsPlaceholder(const std::string& text)
{
	static const std::regex placeholder(R"(\[?[A-Za-z]{2} [0-9]+b?\]?)");
	return std::regex_match(text, placeholder);
}

} // namespace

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
	for (const auto& language : languages)
	{
		std::vector<int> mayEqual = names;
		mayEqual.insert(mayEqual.end(), language.shared.begin(), language.shared.end());
		ExpectTranslated(english, tableOf(language.lang), {L"#", L"%", L"\n"}, mayEqual,
			"language " + std::to_string(language.lang));
	}
}

// The questions of a failed save promise nothing the game does not do: it erases nothing (a full
// disk is no reason to lose the player's progress), so neither text speaks of erasing, in any
// language.
TEST(MenuTextTables, TheSaveErrorQuestionsPromiseNoErase)
{
	const struct
	{
		LangMgr::MULTILANG lang;
		std::vector<std::wstring> erase; // the language's stems for erasing and deleting
	} languages[] = {
		{LangMgr::LANG_EN, {L"eras", L"delet", L"wipe"}},
		{LangMgr::LANG_FR, {L"effac", L"supprim"}},
		{LangMgr::LANG_IT, {L"cancell", L"elimin"}},
		{LangMgr::LANG_DE, {L"lösch"}},
		{LangMgr::LANG_ES, {L"borr", L"elimin"}},
		{LangMgr::LANG_JP, {L"消去", L"削除"}},
	};
	for (const auto& language : languages)
	{
		const std::vector<std::wstring> table = ReadTable(mwtest::BundleDir() + "/" + LangMgr::GetLangResPath(language.lang));
		ASSERT_EQ(table.size(), static_cast<size_t>(bundle::kMenuStringCount));
		for (int id : {TaskSaveError::TEXT_QUESTION, TaskSaveError::TEXT_MORE})
		{
			std::wstring text = table[static_cast<size_t>(id)];
			std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
			EXPECT_FALSE(text.empty()) << "language " << language.lang << ", text " << id;
			for (const std::wstring& stem : language.erase)
				EXPECT_EQ(text.find(stem), std::wstring::npos) << "language " << language.lang << ", text " << id;
		}
	}
}

// Japanese has no spaces: a text the menus wrap breaks only where a '|' (or a blank, '#' or a
// newline) lets it, and a stretch wider than the page would be drawn a character a row. Every
// Japanese text outside the credits keeps its stretches short enough for the narrowest page.
TEST(MenuTextTables, JapaneseTextsLetTheirWrappedPagesBreak)
{
	const std::vector<std::wstring> japanese =
		ReadTable(mwtest::BundleDir() + "/" + LangMgr::GetLangResPath(LangMgr::LANG_JP));
	ASSERT_EQ(japanese.size(), static_cast<size_t>(bundle::kMenuStringCount));
	const size_t kLongestStretch = 15;
	for (size_t id = 0; id < japanese.size(); ++id)
	{
		if (id >= 287 && id <= 484) // the credits: one name a row, never wrapped
			continue;
		size_t run = 0, longest = 0;
		for (wchar_t c : japanese[id])
		{
			run = (c == L'|' || c == L' ' || c == L'#' || c == L'\n') ? 0 : run + 1;
			longest = std::max(longest, run);
		}
		EXPECT_LE(longest, kLongestStretch) << "text " << id;
	}
}

// The community client's tables: every text a screen shows is worded in English (no placeholder)
// and translated into the five other languages, keeping its values, line breaks and markup.
TEST(CommunityTextTables, EveryLanguageTranslatesEveryEnglishTextAndKeepsItsMarkup)
{
	const std::vector<std::string> english = bundle::ClientStringTexts("EN");
	ASSERT_EQ(english.size(), 242u);
	for (int id : {0, 3, 22, 27, 141, 174, 176, 217})
		EXPECT_FALSE(english[static_cast<size_t>(id)].empty()) << "text " << id << " is shown";
	for (const std::string& text : english)
		EXPECT_FALSE(IsPlaceholder(text)) << text;

	// OK, the notices' talker; the countries and words that read the same in a language.
	const std::vector<int> names = {3, 161};
	const struct
	{
		const char* table;
		std::vector<int> shared;
	} languages[] = {
		{"FR", {11, 38, 39, 43, 57, 62, 70, 77, 79, 80, 90, 92, 94, 95, 97, 99, 107, 108, 110, 111, 113, 115, 132,
				   134, 156, 170, 171}}, // E-mail, Attention, Messages, countries, Score, vote(s)
		{"IT", {5, 11, 12, 43, 45, 53, 54, 55, 57, 59, 62, 64, 71, 73, 74, 77, 78, 79, 80, 82, 83, 90, 92, 95, 96, 97,
				   99, 100, 101, 104, 107, 108, 111, 117, 118, 120, 121, 124, 127, 132, 134, 164}}, // Password, E-mail, No
		{"DE", {31, 32, 44, 63, 71, 73, 77, 78, 79, 88, 92, 98, 99, 100, 101, 104, 107, 108, 110, 111, 112, 115, 116,
				   120, 127, 128, 132, 134}}, // Online, Offline, Name
		{"SP", {22, 53, 54, 55, 59, 63, 64, 71, 73, 74, 77, 78, 79, 80, 82, 83, 87, 92, 95, 96, 97, 100, 104, 107,
				   111, 115, 116, 120, 132, 134, 164}}, // Error, No
		{"JA", {}},
	};
	for (const auto& language : languages)
	{
		std::vector<int> mayEqual = names;
		mayEqual.insert(mayEqual.end(), language.shared.begin(), language.shared.end());
		ExpectTranslated(english, bundle::ClientStringTexts(language.table), {std::string("%s"), std::string("%d"),
			std::string("|"), std::string("\n")}, mayEqual, language.table);
	}
}

// The catalogue's string table in the bundle: every text its screens draw is worded, in every
// language, and translated.
TEST(CatalogueTextTables, EveryTextTheCatalogueDrawsIsWordedAndTranslated)
{
	const std::string library = mwtest::ReadFile(mwtest::BundleDir() + "/data/catalogue/strings.bar");
	auto tableOf = [&](int lang) {
		igp::StringTable table;
		std::vector<std::string> texts;
		if (table.Load(library, lang))
			for (int id = 0; id < igp::StringCount; ++id)
				texts.push_back(table.Get(id));
		return texts;
	};
	const std::vector<std::string> english = tableOf(0);
	ASSERT_EQ(english.size(), static_cast<size_t>(igp::StringCount));
	// The tabs, titles, captions, prompts, alerts and labels of the catalogue's screens.
	const int drawn[] = {0, 1, 2, 3, 5, 6, 8, 10, 12, 13, 14, 15, 16, 17, 19, 27, 29, 30, 31, 32, 33, 35, 36, 37, 38,
		39, 40, 42, 45, 47, 48, 49, 50};
	for (int id : drawn)
		EXPECT_FALSE(english[static_cast<size_t>(id)].empty()) << "text " << id;
	const struct
	{
		int lang;
		std::vector<int> shared;
	} languages[] = {{1, {2, 19}}, {2, {19, 40}}, {3, {19}}, {4, {}}, {5, {19}}}; // Catalogue, OK, E-mail
	for (const auto& language : languages)
	{
		const std::vector<std::string> texts = tableOf(language.lang);
		for (const std::string& text : texts)
			EXPECT_FALSE(IsPlaceholder(text)) << text;
		ExpectTranslated(english, texts, {std::string("%")}, language.shared, "language " + std::to_string(language.lang));
	}
}
