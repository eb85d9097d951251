#include "LevelOverlayAssets.h"

#include "JapaneseFont.h"
#include "PixelFont.h"
#include "TextAssets.h"
#include "WavWriter.h"

#include <filesystem>

namespace bundle
{

namespace
{

constexpr int kTutorialWidth = 480;
constexpr int kTutorialHeight = 320;
constexpr int kBigFontScale = 6;

// Each tutorial picture's own colour.
const Argb kTutorialColours[8] = {0xFF4A6A8A, 0xFF5A7A4A, 0xFF202050, 0xFF8A3A2A, 0xFF2A5A8A, 0xFF6A4A8A, 0xFF7A6A3A,
	0xFF3A7A7A};

// Text ids of the tutorial text sources: the heading, then per picture its title and two lines.
constexpr int kTutorialHeading = 0;
constexpr int kTutorialTextCount = 25;

// The warning, the praise, the wrecked truck and the raven's duel in the six languages.
const char32_t* const kBigTexts[kBigTextCount][kLanguageCount] = {
	{U"WARNING!", U"ATTENTION!", U"ATTENZIONE!", U"WARNUNG!", U"CUIDADO!", U"警告！"},
	{U"WELL DONE!", U"BRAVO!", U"BEN FATTO!", U"GUT GEMACHT!", U"BIEN HECHO!", U"やったね！"},
	{U"TRUCK WRECKED!", U"CAMION DÉTRUIT!", U"CAMION DISTRUTTO!", U"LASTER ZERSTÖRT!", U"CAMIÓN DESTRUIDO!",
		U"トラック撃破！"},
	{U"DUEL!", U"EN GARDE!", U"DUELLO!", U"DUELL!", U"DUELO!", U"決闘だ！"},
};

// A line centred across the picture, as large as `scale` allows within the panel.
void DrawCentred(Canvas& c, int y, int scale, const std::u32string& text, Argb colour)
{
	const LabelFont& font = LabelFont::Shared();
	scale = font.FittingScale(scale, kTutorialWidth - 64, text);
	font.Draw(c, (c.Width() - font.Width(scale, text)) / 2, y, scale, text, colour);
}

} // namespace

std::string TutorialPictureName(int n, int language)
{
	return LocalisedFileName("data/2d/tutorial_0" + std::to_string(n) + ".png", language);
}

Canvas MakeTutorialPicture(int n, const std::vector<std::string>& texts)
{
	auto text = [&texts](int id) {
		return id < static_cast<int>(texts.size()) ? DecodeUtf8Text(texts[id]) : std::u32string();
	};
	const int first = 3 * ((n - 1) & 7) + 1;
	Canvas c(kTutorialWidth, kTutorialHeight);
	c.FillRect(0, 0, kTutorialWidth, kTutorialHeight, 0xFF101418);
	c.FillRect(20, 20, kTutorialWidth - 20, kTutorialHeight - 20, kTutorialColours[(n - 1) & 7]);
	c.FillRect(24, 24, kTutorialWidth - 24, 70, 0x60000000);
	const std::u32string number = text(kTutorialHeading) + U" " + std::u32string(1, static_cast<char32_t>(U'0' + n));
	DrawCentred(c, 34, 3, number, 0xFFFFE060);
	DrawCentred(c, 100, 4, text(first), 0xFFFFFFFF);
	DrawCentred(c, 170, 3, text(first + 1), 0xFFE0E0E0);
	DrawCentred(c, 210, 3, text(first + 2), 0xFFE0E0E0);
	// A hero marker, so every picture shows the same figure in its own place: along the bottom,
	// right of the help page's back button and arrows (which cover x 12 to 222 of that band), and
	// below the level's blinking "tap to continue" line (centred, down to y 266 at its widest).
	c.FillDisc(250 + 25.0 * (n - 1), 284, 12, 0xFF60C040);
	return c;
}

SpriteAsset MakeBigFontSprite()
{
	SpriteAsset asset;
	asset.path = "data/2d/font_big.bsprite";
	SpriteDef& sprite = asset.sprite;
	sprite.images = {"font_big.png"};
	AtlasBuilder atlas(1, 1024);
	const int height = (kGlyphRows + 1) * kBigFontScale;
	// Frame 0 is blank: the gaps of the blinking.
	sprite.frames.push_back(SpriteFrameDef());
	sprite.frames.back().box = {-1, -1, 1, 1};
	for (int text = 0; text < kBigTextCount; ++text)
		for (int lang = 0; lang < kLanguageCount; ++lang)
		{
			const std::u32string word = kBigTexts[text][lang];
			const LabelFont& font = LabelFont::Shared();
			const int width = font.Width(kBigFontScale, word) + kBigFontScale;
			const Argb colour = text == kBigTextWarning || text == kBigTextDuel ? 0xFFFF4030 : 0xFFFFE040;
			// The top of the capitals lies two font pixels into the cell: accents rise above it.
			const int top = 2 * kBigFontScale;
			const int module = atlas.AddModule(sprite, 0, width, height, [word, colour, top](Canvas& c, int x, int y, int, int) {
				const LabelFont& font = LabelFont::Shared();
				font.Draw(c, x + kBigFontScale, y + top + kBigFontScale, kBigFontScale, word, 0xC0000000);
				font.Draw(c, x, y + top, kBigFontScale, word, colour);
			});
			SpriteFrameDef frame;
			frame.fmodules.push_back({module, -width / 2, -height / 2, 0});
			sprite.frames.push_back(frame);
			const int wordFrame = static_cast<int>(sprite.frames.size()) - 1;
			SpriteAnimDef anim;
			anim.aframes = {{wordFrame, 6}, {0, 2}, {wordFrame, 6}, {0, 2}, {wordFrame, 16}};
			sprite.anims.push_back(anim);
		}
	asset.images.emplace_back("data/2d/font_big.png", atlas.Build(sprite));
	FitFrameBoxes(sprite);
	sprite.frames[0].box = {-1, -1, 1, 1};
	return asset;
}

bool WriteLevelOverlays(const std::string& samplesDir, const std::string& dataDir, std::string& error)
{
	const std::filesystem::path appDir = std::filesystem::path(dataDir).parent_path();
	std::vector<std::vector<std::string>> languages;
	if (!ReadLanguageTexts(samplesDir, "tutorial", kTutorialTextCount, languages, error))
		return false;
	for (int n = 1; n <= 8; ++n)
		for (int language = 0; language < kLanguageCount; ++language)
		{
			const std::string name = TutorialPictureName(n, language);
			const std::vector<unsigned char> png = EncodePng(MakeTutorialPicture(n, languages[language]));
			if (png.empty() || !WriteBytes((appDir / name).string(), png))
			{
				error = "cannot write " + name;
				return false;
			}
		}
	return WriteSpriteAsset(MakeBigFontSprite(), appDir.string(), error) && LabelFont::Shared().AllDrawn(error);
}

} // namespace bundle
