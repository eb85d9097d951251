#pragma once

// The community client's texts in its six languages: every id a screen shows has a text in each
// language; the ids no screen shows have none. "%s" and "%d" take a value, "|" breaks a line.

namespace bundle
{

//! Languages of the texts: English, French, Italian, German, Spanish, Japanese.
constexpr int kCommunityTextLanguages = 6;
//! String ids run from 0 to this.
constexpr int kCommunityLastTextId = 241;

//! The text of an id in a language (0 to 5, in the order above); null for an id no screen shows
//! or a language or id out of range.
const char* CommunityText(int id, int language);

//! The language of a client string table's resource name ("EN", "FR", "IT", "DE", "SP", "JA");
//! -1 for another name.
int CommunityTextLanguage(const char* tableName);

} // namespace bundle
