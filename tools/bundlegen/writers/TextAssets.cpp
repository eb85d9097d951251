/*
 * Puts the configuration scripts and the menu texts of every language into the bundle's data
 * folder. Scripts are copied byte for byte after a size check; texts are parsed from one source
 * file per language, completed with English where a language lacks one, and written as one binary
 * table per language. Copying and writing stop at the first failure with a message, leaving the
 * files already written in place.
 */
#include "TextAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MenuStringWriter.h"
#include "MenuTextSource.h"

namespace fs = std::filesystem;

namespace bundle
{

const char* const kConfigScripts[3] = {"game_config.lua", "level_config.lua", "sound_config.lua"};
// A language's number is its index here. English has to come first, as ReadLanguageTexts takes the
// first entry as the fallback for the others.
const char* const kMenuLanguages[6] = {"en", "fr", "it", "de", "es", "jp"};

// Puts the language code before the extension: "a/menu.png" with 1 gives "a/menu_fr.png". English
// and numbers outside 1 to 5 return the path unchanged.
std::string LocalisedFileName(const std::string& path, int language)
{
	if (language <= 0 || language >= 6)
		return path;
	const std::size_t slash = path.find_last_of('/');
	const std::size_t dot = path.find_last_of('.');
	// A dot before the last slash belongs to a folder name, so "v1.2/menu" has no extension and
	// the code goes at the end.
	const std::size_t stemEnd = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
	return path.substr(0, stemEnd) + "_" + kMenuLanguages[language] + path.substr(stemEnd);
}

namespace
{

bool ReadWholeFile(const fs::path& path, std::string& content)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream ss;
	ss << in.rdbuf();
	content = ss.str();
	// An empty file sets the fail bit on ss, not on in, so it still counts as read.
	return !in.bad();
}

bool WriteWholeFile(const fs::path& path, const std::string& content, std::string& error)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	if (out)
		out.write(content.data(), static_cast<std::streamsize>(content.size()));
	if (!out)
	{
		error = "cannot write " + path.string();
		return false;
	}
	return true;
}

// "5, 7, 9 and 3 more"
std::string ListIds(const std::vector<int>& ids)
{
	// At most ten ids are spelled out: twelve ids give ten numbers "and 2 more".
	const size_t shown = ids.size() < 10 ? ids.size() : 10;
	std::string list;
	for (size_t i = 0; i < shown; ++i)
		list += (i ? ", " : "") + std::to_string(ids[i]);
	if (ids.size() > shown)
		list += " and " + std::to_string(ids.size() - shown) + " more";
	return list;
}

} // namespace

bool CopyConfigScripts(const std::string& samplesDir, const std::string& dataDir, std::string& error)
{
	std::error_code ec;
	fs::create_directories(dataDir, ec);
	for (const char* name : kConfigScripts)
	{
		const fs::path from = fs::path(samplesDir) / "scripts" / name;
		std::string content;
		if (!ReadWholeFile(from, content))
		{
			error = "cannot read the configuration script " + from.string();
			return false;
		}
		// Checked before writing, so an oversized script is not copied; exactly kMaxScriptBytes
		// still passes.
		if (static_cast<long>(content.size()) > kMaxScriptBytes)
		{
			error = from.string() + " takes " + std::to_string(content.size()) + " bytes; the game runs scripts of at most " +
				std::to_string(kMaxScriptBytes) + " bytes";
			return false;
		}
		if (!WriteWholeFile(fs::path(dataDir) / name, content, error))
			return false;
	}
	return true;
}

bool ReadLanguageTexts(const std::string& samplesDir, const std::string& prefix, int count,
	std::vector<std::vector<std::string>>& languages, std::string& error)
{
	languages.clear();
	const fs::path textDir = fs::path(samplesDir) / "texts";
	std::error_code ec;
	MenuTexts english;
	for (const char* code : kMenuLanguages)
	{
		const fs::path source = textDir / (prefix + "_" + code + ".txt");
		// True only in the first round, given a count above 0: english is filled there and stays
		// filled.
		const bool isEnglish = english.empty();

		MenuTexts texts(static_cast<size_t>(count));
		// Another language without a file keeps all its texts unset and so ends up as a full
		// English table.
		if (fs::exists(source, ec))
		{
			std::string content;
			if (!ReadWholeFile(source, content))
			{
				error = "cannot read " + source.string();
				return false;
			}
			if (!ParseMenuTextSource(content, count, source.string(), texts, error))
				return false;
		}
		else if (isEnglish)
		{
			error = "the English texts " + source.string() + " are missing";
			return false;
		}

		if (isEnglish)
		{
			std::vector<int> missing;
			for (int id = 0; id < count; ++id)
				if (!texts[static_cast<size_t>(id)])
					missing.push_back(id);
			if (!missing.empty())
			{
				error = source.string() + " must define every id from 0 to " + std::to_string(count - 1) + "; it lacks " +
					ListIds(missing);
				return false;
			}
			english = texts;
		}

		std::vector<std::string> table;
		for (int id = 0; id < count; ++id)
		{
			const auto& text = texts[static_cast<size_t>(id)];
			// The check in the first round made sure that English has every id, so the fallback
			// can be dereferenced.
			table.push_back(text ? *text : *english[static_cast<size_t>(id)]);
		}
		languages.push_back(std::move(table));
	}
	return true;
}

bool WriteMenuStringTables(const std::string& samplesDir, const std::string& dataDir, std::string& error)
{
	const fs::path outDir = fs::path(dataDir) / "texts";
	std::error_code ec;
	fs::create_directories(outDir, ec);

	// All languages are read before the first table is written, so a mistake in a source text
	// leaves existing tables untouched.
	std::vector<std::vector<std::string>> languages;
	if (!ReadLanguageTexts(samplesDir, "menustr", kMenuStringCount, languages, error))
		return false;
	for (size_t lang = 0; lang < languages.size(); ++lang)
	{
		MenuStringWriter writer;
		for (const std::string& text : languages[lang])
			writer.Add(text);
		const fs::path table = outDir / (std::string("menustr_") + kMenuLanguages[lang] + ".bin");
		if (!writer.WriteFile(table.string(), &error))
			return false;
	}
	return true;
}

} // namespace bundle
