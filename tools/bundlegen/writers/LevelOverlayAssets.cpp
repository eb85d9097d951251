#include "LevelOverlayAssets.h"

#include "PixelFont.h"
#include "WavWriter.h"

#include <filesystem>

namespace bundle
{

namespace
{

constexpr int kTutorialWidth = 480;
constexpr int kTutorialHeight = 320;
constexpr int kBigFontScale = 6;

struct Tutorial
{
	const char32_t* title;
	const char32_t* line1;
	const char32_t* line2;
	Argb colour;
};

const Tutorial kTutorials[8] = {
	{U"RUN AND JUMP", U"STICK: RUN", U"A: JUMP", 0xFF4A6A8A},
	{U"WHIP AND SHOOT", U"B: WHIP", U"X: SHOOT", 0xFF5A7A4A},
	{U"SPACE RACE", U"TILT TO STEER", U"PASS THE RINGS", 0xFF202050},
	{U"HOT GROUND", U"MIND THE LAVA", U"JUMP THE FLAMES", 0xFF8A3A2A},
	{U"UNDER WATER", U"RIDE THE SUBMARINE", U"WATCH THE AIR", 0xFF2A5A8A},
	{U"BUNGEE DUEL", U"DIVE AND GRAB", U"DODGE THE RIVAL", 0xFF6A4A8A},
	{U"THE DOG", U"RUN FROM THE BITE", U"WHIP TO STOP IT", 0xFF7A6A3A},
	{U"THE LABORATORY", U"RIDE THE CAGES", U"AVOID THE SPARKS", 0xFF3A7A7A},
};

// The warning and the praise in the six languages (the pixel font has no Japanese glyphs).
const char32_t* const kBigTexts[kBigTextCount][kLanguageCount] = {
	{U"WARNING!", U"ATTENTION!", U"ATTENZIONE!", U"WARNUNG!", U"CUIDADO!", U"WARNING!"},
	{U"WELL DONE!", U"BRAVO!", U"BEN FATTO!", U"GUT GEMACHT!", U"BIEN HECHO!", U"WELL DONE!"},
};

void DrawCentred(Canvas& c, int y, int scale, const std::u32string& text, Argb colour)
{
	c.DrawText((c.Width() - Canvas::TextWidth(scale, text)) / 2, y, scale, text, colour);
}

} // namespace

Canvas MakeTutorialPicture(int n)
{
	const Tutorial& t = kTutorials[(n - 1) & 7];
	Canvas c(kTutorialWidth, kTutorialHeight);
	c.FillRect(0, 0, kTutorialWidth, kTutorialHeight, 0xFF101418);
	c.FillRect(20, 20, kTutorialWidth - 20, kTutorialHeight - 20, t.colour);
	c.FillRect(24, 24, kTutorialWidth - 24, 70, 0x60000000);
	const std::u32string number = U"TUTORIAL " + std::u32string(1, static_cast<char32_t>(U'0' + n));
	DrawCentred(c, 34, 3, number, 0xFFFFE060);
	DrawCentred(c, 100, 4, t.title, 0xFFFFFFFF);
	DrawCentred(c, 170, 3, t.line1, 0xFFE0E0E0);
	DrawCentred(c, 210, 3, t.line2, 0xFFE0E0E0);
	// A hero marker, so every picture shows the same figure in its own place.
	c.FillDisc(60 + 45.0 * n, 262, 12, 0xFF60C040);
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
			const int width = Canvas::TextWidth(kBigFontScale, word) + kBigFontScale;
			const Argb colour = text == kBigTextWarning ? 0xFFFF4030 : 0xFFFFE040;
			const int module = atlas.AddModule(sprite, 0, width, height, [word, colour](Canvas& c, int x, int y, int, int) {
				c.DrawText(x + kBigFontScale, y + kBigFontScale, kBigFontScale, word, 0xC0000000);
				c.DrawText(x, y, kBigFontScale, word, colour);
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

bool WriteLevelOverlays(const std::string&, const std::string& dataDir, std::string& error)
{
	const std::filesystem::path appDir = std::filesystem::path(dataDir).parent_path();
	for (int n = 1; n <= 8; ++n)
	{
		const std::string name = "data/2d/tutorial_0" + std::to_string(n) + ".png";
		const std::vector<unsigned char> png = EncodePng(MakeTutorialPicture(n));
		if (png.empty() || !WriteBytes((appDir / name).string(), png))
		{
			error = "cannot write " + name;
			return false;
		}
	}
	return WriteSpriteAsset(MakeBigFontSprite(), appDir.string(), error);
}

} // namespace bundle
