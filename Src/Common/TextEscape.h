#pragma once

#include <cstddef>
#include <string>

//! Text read from a file, made safe to show in a message: printable ASCII stays as it is, a
//! backslash becomes "\\" and every other byte "\xNN". At most maxBytes bytes of the text are
//! shown; a longer text ends in "...".
std::string EscapeText(const std::string& text, std::size_t maxBytes = 64);
