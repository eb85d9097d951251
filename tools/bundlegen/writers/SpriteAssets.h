#pragma once

// The bundle's sprites and their atlases, drawn in code: the on-screen pad
// ("data/2d/stick_buttons.bsprite"), the bitmap fonts ("font_m", "font_t", "space_numbers",
// "jpfont") and the button icons fonts embed ("botton"). Each sprite is a description plus the
// PNG pictures it cuts its modules from, so tests can load the very same files.

#include "PngWriter.h"
#include "SpriteWriter.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bundle
{

//! A sprite file with its pictures, named by their paths below the application folder.
struct SpriteAsset
{
	std::string path; //!< e.g. "data/2d/stick_buttons.bsprite"
	SpriteDef sprite;
	std::vector<std::pair<std::string, Canvas>> images; //!< path, picture (same order as sprite.images)
};

//! Packs rectangles of sprite units into one picture, row by row in the order they are added,
//! unitPixels picture pixels per sprite unit, with transparent gaps so filtering never bleeds.
class AtlasBuilder
{
public:
	//! Draws a cell: the canvas and the cell's pixel rectangle (x, y, width, height).
	using DrawCell = std::function<void(Canvas&, int x, int y, int w, int h)>;

	AtlasBuilder(int unitPixels, int atlasWidth);

	//! Adds a module of sizeX x sizeY sprite units to the sprite (image `image`) and returns its
	//! index; draw paints it once the atlas is laid out.
	int AddModule(SpriteDef& sprite, int image, int sizeX, int sizeY, DrawCell draw, const std::string& desc = "");

	//! Lays the cells out, fills in the modules' texture coordinates and paints the picture
	//! (power-of-two size).
	Canvas Build(SpriteDef& sprite);

private:
	struct Cell
	{
		int module;
		int w, h; // pixels
		int x, y;
		DrawCell draw;
	};
	int m_unitPixels;
	int m_atlasWidth;
	std::vector<Cell> m_cells;
};

//! Frame numbers of the pad sprite that the on-screen pad draws.
namespace padframe
{
constexpr int WHIP = 0, WHIP_DOWN = 1, SHOOT = 2, SHOOT_DOWN = 3, JUMP = 4, JUMP_DOWN = 5;
constexpr int BUTTON_STICK = 6;           //!< 7 to 14: up, up-right, right, down-right, down, down-left, left, up-left
constexpr int MENU_DOWN = 21, MENU = 22;
constexpr int RAT_JUMP = 23, RAT_JUMP_DOWN = 24;
constexpr int SCHEME6_JUMP = 25, SCHEME6_JUMP_DOWN = 26;
constexpr int SUBMARINE_JUMP = 30, SUBMARINE_JUMP_DOWN = 31;
constexpr int TOUCH_STICK = 32;           //!< 35 to 42: the eight directions as above
constexpr int KNOB = 33, KNOB_DOWN = 34;
constexpr int SCHEME_0 = 44, SCHEME_0_MARK = 45, SCHEME_1 = 46, SCHEME_1_MARK = 47; //!< the controls page's pictures
constexpr int HINT = 48, HINT_DOWN = 49;   //!< the HUD's boss hint button (43 stays empty)
//! The action buttons above carry their labels in English; each of their twelve frames (in the
//! order of WORDED) has the same button worded in French, Italian, German, Spanish and Japanese in
//! a row of five frames, the rows one after another from frame FIRST_OTHER_LANGUAGE.
constexpr int WORDED[12] = {WHIP, WHIP_DOWN, SHOOT, SHOOT_DOWN, JUMP, JUMP_DOWN, RAT_JUMP, RAT_JUMP_DOWN, SCHEME6_JUMP,
	SCHEME6_JUMP_DOWN, SUBMARINE_JUMP, SUBMARINE_JUMP_DOWN};
constexpr int OTHER_LANGUAGES = 5;
constexpr int FIRST_OTHER_LANGUAGE = 50;
constexpr int COUNT = FIRST_OTHER_LANGUAGE + 12 * OTHER_LANGUAGES;
} // namespace padframe

//! Frames the fonts are indexed with directly: the double quote of "font_t" and the double
//! quote and apostrophe of "jpfont".
constexpr int kFontTQuoteFrame = 178;
constexpr int kJpFontQuoteFrame = 488;
constexpr int kJpFontApostropheFrame = 489;

//! Frames of the button icons in "botton.bsprite": E, D, X, A, Y, B.
extern const char kButtonIconLetters[7];

SpriteAsset MakeStickButtonsSprite();
//! A glyph a font takes from elsewhere than the pixel font: its advance and height in sprite
//! units (the glyph's cell) and how to paint it into its cell of the atlas.
struct ExtraGlyph
{
	char32_t code;
	int advance;
	int height;
	AtlasBuilder::DrawCell draw;
};

//! A font of the pixel font's glyphs: every font pixel scale x scale sprite units; frames in
//! the font's order, then the extra glyphs in their order, with the given characters moved to
//! the given frames (blank frames fill the gaps); only the pixel glyphs of `only` when it is not
//! empty. An outlined font (no extra glyphs) draws its glyphs white inside a dark outline.
SpriteAsset MakeFontSprite(const std::string& name, int scale, const std::vector<std::pair<char32_t, int>>& placed,
	const std::u32string& only = U"", const std::vector<ExtraGlyph>& extra = {}, int atlasWidth = 512,
	bool outlined = false);
SpriteAsset MakeButtonIconSprite();

//! Every sprite of the bundle but the Japanese font, with the text fonts' pixel glyphs only: the
//! bundle's text fonts and Japanese font also carry the glyphs of the Japanese texts
//! (JapaneseFont.h).
std::vector<SpriteAsset> BundleSprites();

//! Writes an asset's sprite file and pictures below appDir. False with a message in `error`.
bool WriteSpriteAsset(const SpriteAsset& asset, const std::string& appDir, std::string& error);

//! Writes every sprite of the bundle into dataDir's application folder (dataDir is ".../data").
bool WriteSprites(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
