#pragma once

// Pictures the level lays over play, drawn in code: the eight tutorial pictures shown before a
// level starts, 480 x 320, in every language ("data/2d/tutorial_01.png" to "_08.png" in English,
// "tutorial_01_fr.png" and so on in the others, their texts from the text sources
// samples/bundle/texts/tutorial_<code>.txt), and the big animated texts
// ("data/2d/font_big.bsprite": animation text x 6 + language).

#include "PngWriter.h"
#include "SpriteAssets.h"

#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! Texts of the big font, by text id; each has one animation per language.
constexpr int kBigTextWarning = 0;
constexpr int kBigTextWellDone = 1;
//! The garbage truck wrecked (the level's text 12).
constexpr int kBigTextTruckWrecked = 2;
//! The raven's duel begins (the level's text 18).
constexpr int kBigTextDuel = 3;
constexpr int kBigTextCount = 4;
constexpr int kLanguageCount = 6;

//! The file of tutorial picture n (1 to 8) in a language (0 English ... 5 Japanese).
std::string TutorialPictureName(int n, int language);
//! Tutorial picture n (1 to 8): a numbered panel with the moves it teaches, worded by the texts
//! of one language (ids as in the text sources).
Canvas MakeTutorialPicture(int n, const std::vector<std::string>& texts);
//! The big-font sprite: per text and language a centred word that blinks twice and then stays.
SpriteAsset MakeBigFontSprite();

//! Writes the tutorial pictures and the big-font sprite into dataDir's application folder.
bool WriteLevelOverlays(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
