#pragma once

// Where wrapped text written without spaces (Japanese) may start a new line. Latin text breaks
// at its spaces only; Japanese text breaks between phrases: after its punctuation, before an
// opening bracket, and where a word of kanji or katakana (with an honorific お or ご before it)
// follows the kana that end the phrase before it. Never inside a word of kana, before a particle
// or ending written in kana, before a closing mark, a small kana or a long-vowel mark, nor after
// an opening bracket.

//! Whether a line may break between `before` and `at`, in text where `twoBefore` stands before
//! `before` and `after` after `at` (0 where the text has none).
bool MayBreakBefore(char32_t twoBefore, char32_t before, char32_t at, char32_t after);
