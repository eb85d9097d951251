#pragma once

#include <string>
#include <vector>

namespace bundle
{

//! The configuration scripts, in the order the game runs them.
extern const char* const kConfigScripts[3];
//! Language codes of the menu string tables, in the game's language-id order.
extern const char* const kMenuLanguages[6];
//! The file of a picture drawn once per language (0 English ... 5 Japanese): the English one as
//! named, the others with the language's code before the extension ("data/2d/help.png" in
//! French is "data/2d/help_fr.png"), where the game looks for them.
std::string LocalisedFileName(const std::string& path, int language);
//! Strings in a menu table.
const int kMenuStringCount = 486;
//! Largest script the game's script buffer takes.
const long kMaxScriptBytes = 131068;

//! Copies samplesDir/scripts/<name> to dataDir/<name> for each configuration script. False with
//! a message in `error` when one is missing, unreadable or too large for the game.
bool CopyConfigScripts(const std::string& samplesDir, const std::string& dataDir, std::string& error);

//! Reads the text sources samplesDir/texts/<prefix>_<code>.txt of the six languages (in
//! kMenuLanguages order), ids 0 to count - 1, into one table per language. English must define
//! every id; another language's file may be missing or define only some ids, the others taking
//! the English text. False with a message in `error` on the first problem.
bool ReadLanguageTexts(const std::string& samplesDir, const std::string& prefix, int count,
	std::vector<std::vector<std::string>>& languages, std::string& error);

//! Writes dataDir/texts/menustr_<code>.bin for every language from the text source
//! samplesDir/texts/menustr_<code>.txt. English must define every id; another language's file may
//! be missing or define only some ids, the others taking the English text. False with a message
//! in `error` on the first problem.
bool WriteMenuStringTables(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
