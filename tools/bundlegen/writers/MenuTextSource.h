#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bundle
{

//! The texts one source file defines: entry `id` is set for every id the file has.
typedef std::vector<std::optional<std::string>> MenuTexts;

//! Reads a menu text source: UTF-8; blank lines and lines starting with "#" are skipped; every
//! other line is "<id><TAB><text>" with the escapes \n, \t and \\. Ids run from 0 to
//! idCount - 1, each at most once, and a text may take at most 1022 bytes. On the first error
//! answers false with "<sourceName>:<line>: <what>" in `error`.
bool ParseMenuTextSource(const std::string& content, int idCount, const std::string& sourceName, MenuTexts& texts,
	std::string& error);

//! True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const std::string& text);

} // namespace bundle
