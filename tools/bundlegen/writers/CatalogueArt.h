#pragma once

// The catalogue's interface pictures and the sample games' covers, icons and screenshots, drawn
// in the catalogue's colours (dark red bars, light buttons with red captions, gold stars). Each
// picture is a whole PNG file, at the size the catalogue's screens show it.

#include <string>

namespace bundle
{

//! What a button shows beside its caption.
enum class ButtonMark
{
	None,     // a plain caption button
	PriceTag, // at its left (buy)
	PlayDisc, // in its middle (video)
	Envelope, // at its left (send)
};
//! A light rounded button, w x h, with its mark.
std::string CatalogueButtonPicture(int width, int height, ButtonMark mark);
//! The bar behind the featured pages' titles: dark red, lighter at the top, with a dark edge
//! at the bottom. The pages show it 6 points below the screen's top, where the pages'
//! background repeats the bar's dark edge.
std::string CatalogueHeaderPicture(int width, int height);
constexpr int kCatalogueHeaderTop = 6;
constexpr unsigned kCatalogueHeaderEdge = 0xFF380000;
//! The featured pages' backdrop behind the covers: a dark stage with a soft light and a floor.
std::string CatalogueBackdropPicture(int width, int height);
//! The tabs' glyphs.
enum class TabGlyph
{
	Cup,          // best sellers
	Sparkles,     // what's new
	List,         // the table of games
	SpeechBubble, // the review form
	Heart,        // for you
};
//! A tab icon, side x side, a light glyph on a clear ground.
std::string CatalogueTabIconPicture(int side, TabGlyph glyph);
//! The review form's check box, side x side, ticked or not.
std::string CatalogueCheckPicture(int side, bool ticked);
//! The dividing line, w x h: a groove, fading out at both ends.
std::string CatalogueLinePicture(int width, int height);
//! The best sellers' rank star, w x h: a red star in a gold rim, for a white number.
std::string CatalogueRankStarPicture(int width, int height);
//! The review form's panel, w x h: a white rounded panel with the review text's well, from
//! kCatalogueReviewWellTop down to 10 pixels above the panel's bottom.
std::string CatalogueBoxPicture(int width, int height);
constexpr int kCatalogueReviewWellTop = 133;
//! The frame round a row's icon, side x side.
std::string CatalogueIconHolderPicture(int side);
//! A row's new mark, w x h: a red ribbon with a white star.
std::string CatalogueNewPicture(int width, int height);
//! A language's picture, w x h: a dark red banner with the words in white (Latin letters of
//! the pixel font only; words it cannot draw leave a plain banner).
std::string CatalogueBannerPicture(int width, int height, const std::string& words);

//! A sample game's emblem, standing on its pictures' ground.
enum class Emblem
{
	Lantern, // on a post
	Tree,
	Tower, // a keep's
	Anvil,
	Quill,
};
//! Which of a game's pictures.
enum class GamePicture
{
	Cover,      // a scene with its initial and emblem over its name's band
	Icon,       // its initial on a rounded tile (no emblem)
	Screenshot, // a level of platforms with a hero and two emblems far off; `shot` varies it
};
//! A sample game's picture in its colour, with its emblem.
std::string CatalogueGameArt(int width, int height, unsigned colour, const std::string& name, Emblem emblem,
	GamePicture picture, int shot = 0);

} // namespace bundle
