#pragma once

// Pictures drawn once per language: the pad's worded buttons, the menus' icons and titles.

class AnimObject2D;

namespace menu
{
//! The frame of a picture drawn once per language: the English frame, and the others (French,
//! Italian, German, Spanish, Japanese) in a row from firstOtherFrame. The English frame in
//! English, and whenever the sprite lacks the language's frame.
int LanguageFrame(const AnimObject2D* sprite, int englishFrame, int firstOtherFrame);
} // namespace menu
