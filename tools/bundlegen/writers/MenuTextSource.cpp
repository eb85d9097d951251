/*
 * Turns the content of a menu text source into a table indexed by id, one line at a time. An entry
 * line is split at its first tab, its id is checked, and its text is unescaped before the UTF-8
 * and length tests, so those see the final bytes. The first error stops the parse, and entries
 * stored before it stay in the output.
 */
#include "MenuTextSource.h"

#include "MenuStringWriter.h"
#include "irrUtf8.h"

namespace bundle
{

namespace
{

bool IsBlank(const std::string& line)
{
	return line.find_first_not_of(" \t") == std::string::npos;
}

// Turns \n, \t and \\ into their characters; any other backslash sequence is an error.
bool Unescape(const std::string& in, std::string& out, std::string& what)
{
	out.clear();
	for (size_t i = 0; i < in.size(); ++i)
	{
		if (in[i] != '\\')
		{
			out += in[i];
			continue;
		}
		if (i + 1 == in.size())
		{
			what = "a backslash ends the line (write \\\\ for a backslash)";
			return false;
		}
		// Stepping onto the escaped character here keeps it from being read again: two backslashes
		// and an n give one backslash and the n.
		switch (in[++i])
		{
		case 'n': out += '\n'; break;
		case 't': out += '\t'; break;
		case '\\': out += '\\'; break;
		default:
			what = std::string("unknown escape \\") + in[i] + " (only \\n, \\t and \\\\ are known)";
			return false;
		}
	}
	return true;
}

} // namespace

bool IsValidUtf8(const std::string& text)
{
	return irr::core::isWellFormedUtf8(text.data(), text.size());
}

bool ParseMenuTextSource(const std::string& content, int idCount, const std::string& sourceName, MenuTexts& texts,
	std::string& error)
{
	texts.assign(static_cast<size_t>(idCount), std::nullopt);
	// Line numbers start at 1, so 0 means the id has not been seen yet.
	std::vector<int> definedAt(static_cast<size_t>(idCount), 0);

	size_t start = 0;
	// A byte-order mark some editors put first is no part of the first line.
	if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
		start = 3;

	int lineNumber = 0;
	while (start < content.size())
	{
		size_t end = content.find('\n', start);
		if (end == std::string::npos)
			end = content.size();
		std::string line = content.substr(start, end - start);
		// After a last line without a newline this lies past the end, which stops the loop.
		start = end + 1;
		++lineNumber;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		// The blank test comes first because line[0] needs a non-empty line.
		if (IsBlank(line) || line[0] == '#')
			continue;

		auto fail = [&](const std::string& what) {
			error = sourceName + ":" + std::to_string(lineNumber) + ": " + what;
			return false;
		};

		const size_t tab = line.find('\t');
		// The first non-digit must be the tab, which rules out signs and spaces; at most nine
		// digits keep std::stoi within int, as 999999999 still fits.
		if (tab == std::string::npos || tab == 0 || tab > 9 ||
			line.find_first_not_of("0123456789") != tab)
			return fail("expected \"<id><TAB><text>\" with a number as the id");
		const int id = std::stoi(line.substr(0, tab));
		if (id >= idCount)
			return fail("id " + std::to_string(id) + " is out of range (0 to " + std::to_string(idCount - 1) + ")");
		if (definedAt[id])
			return fail("id " + std::to_string(id) + " is defined twice (first on line " +
				std::to_string(definedAt[id]) + ")");

		std::string text;
		std::string what;
		if (!Unescape(line.substr(tab + 1), text, what))
			return fail(what);
		if (!IsValidUtf8(text))
			return fail("the text of id " + std::to_string(id) + " is not valid UTF-8");
		if (text.size() > static_cast<size_t>(MenuStringWriter::kMaxStringBytes))
			return fail("the text of id " + std::to_string(id) + " takes " + std::to_string(text.size()) +
				" bytes, more than " + std::to_string(MenuStringWriter::kMaxStringBytes));

		texts[id] = text;
		definedAt[id] = lineNumber;
	}
	return true;
}

} // namespace bundle
