#pragma once

//! Parses a wide string with a scanf format: text and format are converted to 8-bit strings first
//! (characters above 0x7F become '?'), then sscanf runs on them. The length is not used. The
//! level files' readers parse every "data" value with the format "%d". Answers sscanf's count;
//! 0 for a null text or format.
int simple_wscanf(const wchar_t* text, int length, const wchar_t* format, ...);
