// The bundle's sprites as the game loads them: the on-screen pad's sprite with the frames the
// pad draws (and the pad drawing them), and the font and button-icon sprites with the frames the
// fonts are indexed with; the Japanese font's glyph set and the generator's failures.

#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "GameGlobals.h"
#include "IPhonePad.h"
#include "JapaneseFont.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "PixelFont.h"
#include "Root.h"
#include "SpriteAssets.h"
#include "TouchPad.h"

#include "IFileSystem.h"
#include "IrrlichtDevice.h"

#include <map>
#include <memory>
#include <string>

using namespace spritetest;

namespace
{

class BundleSprites : public SpriteScene
{
protected:
	void SetUp() override
	{
		SpriteScene::SetUp();
		ASSERT_TRUE(Device->getFileSystem()->addFolderFileArchive(mwtest::BundleDir().c_str(), true, true));
	}

	ASpritePtr LoadWithImages(const char* file)
	{
		return Singleton<ASpriteManager>::GetSingletonPtr()->CreateASprite(file, file, true);
	}
};

TEST_F(BundleSprites, TheStickButtonsSpriteHasEveryFrameThePadDraws)
{
	AnimObject2D pad;
	ASSERT_TRUE(pad.Load("data/2d/stick_buttons.bsprite", true));
	const ASpritePtr sprite = pad.GetASpritePtr();
	EXPECT_EQ(sprite->GetNumberOfFrames(), bundle::padframe::COUNT);
	ASSERT_EQ(sprite->GetNumberOfImages(), 1);
	EXPECT_NE(sprite->GetTex(0), nullptr);
	// Laid out on the 480 x 320 screen.
	EXPECT_EQ(sprite->GetDim(), irr::core::dimension2d<irr::s32>(480, 320));
	EXPECT_FLOAT_EQ(sprite->GetDimScaleX(), 2.25f);

	const int drawn[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33,
		34, 35, 36, 37, 38, 39, 40, 41, 42, 48, 49};
	for (int frame : drawn)
	{
		EXPECT_GT(sprite->GetFrame(frame).numFModules, 0) << "frame " << frame;
		// Every frame stays on the landscape screen.
		const irr::core::rect<irr::s32> box = sprite->GetFrameBoundingRect(frame, 0);
		EXPECT_GE(box.UpperLeftCorner.X, 0) << frame;
		EXPECT_GE(box.UpperLeftCorner.Y, 0) << frame;
		EXPECT_LE(box.LowerRightCorner.X, 480) << frame;
		EXPECT_LE(box.LowerRightCorner.Y, 320) << frame;
	}
	// The stick's pictures sit on its touch area, the buttons on theirs.
	EXPECT_TRUE(sprite->GetFrameBoundingRect(6, 0).isPointInside(irr::core::position2d<irr::s32>(72, 242)));
	EXPECT_TRUE(sprite->GetFrameBoundingRect(22, 0).isPointInside(irr::core::position2d<irr::s32>(449, 30)));
	EXPECT_TRUE(sprite->GetFrameBoundingRect(2, 0).isPointInside(irr::core::position2d<irr::s32>(378, 250)));
	EXPECT_TRUE(sprite->GetFrameBoundingRect(4, 0).isPointInside(irr::core::position2d<irr::s32>(446, 289)));
	EXPECT_TRUE(sprite->GetFrameBoundingRect(0, 0).isPointInside(irr::core::position2d<irr::s32>(446, 211)));
	// The hint button covers its touch square (373, 12)-(413, 52) of the design screen.
	EXPECT_TRUE(sprite->GetFrameBoundingRect(48, 0).isPointInside(irr::core::position2d<irr::s32>(130, 14)));
	// The controls page's scheme pictures and their selection marks.
	for (int frame : {44, 45, 46, 47})
		EXPECT_GT(sprite->GetFrame(frame).numFModules, 0) << "frame " << frame;
	for (int frame : {15, 20, 27, 29, 43})
		EXPECT_EQ(sprite->GetFrame(frame).numFModules, 0) << "unused frame " << frame;
}

TEST_F(BundleSprites, FontSpritesHaveAGlyphFrameForEveryCharacter)
{
	const struct
	{
		const char* file;
		int minFrames;
	} fonts[] = {
		{"data/2d/font_m.bsprite", 0},
		{"data/2d/font_t.bsprite", bundle::kFontTQuoteFrame + 1},
		{"data/2d/jpfont.bsprite", bundle::kJpFontApostropheFrame + 1},
	};
	for (const auto& font : fonts)
	{
		ASpritePtr sprite = LoadWithImages(font.file);
		ASSERT_TRUE(sprite) << font.file;
		EXPECT_GE(sprite->GetNumberOfFrames(), font.minFrames) << font.file;
		// Each glyph of the pixel font is a frame described by its character, with an advance
		// rectangle as wide as its box or wider.
		std::map<wchar_t, int> frames;
		for (int f = 0; f < sprite->GetNumberOfFrames(); ++f)
			if (sprite->GetFrameDesc(f)[0])
				frames[sprite->GetFrameDesc(f)[0]] = f;
		for (const bundle::PixelGlyph& glyph : bundle::PixelFontGlyphs())
		{
			ASSERT_TRUE(frames.count(static_cast<wchar_t>(glyph.code))) << font.file << " " << int(glyph.code);
			const int f = frames[static_cast<wchar_t>(glyph.code)];
			irr::core::rect<irr::s32> advance;
			ASSERT_TRUE(sprite->GetFrameRect(advance, f, 0, 0));
			EXPECT_GE(advance.getWidth(), sprite->GetFrameBoundingRect(f, 0).getWidth() - 4);
		}
		EXPECT_EQ(sprite->GetFrame(frames[L' ']).numFModules, 0) << "the space paints nothing";
		EXPECT_GT(sprite->GetModuleHeight(0), 0);
	}
	ASpritePtr fontT = Singleton<ASpriteManager>::GetSingletonPtr()->GetASprite("data/2d/font_t.bsprite");
	EXPECT_STREQ(fontT->GetFrameDesc(bundle::kFontTQuoteFrame), L"\"");
	ASpritePtr jp = Singleton<ASpriteManager>::GetSingletonPtr()->GetASprite("data/2d/jpfont.bsprite");
	EXPECT_STREQ(jp->GetFrameDesc(bundle::kJpFontQuoteFrame), L"\"");
	EXPECT_STREQ(jp->GetFrameDesc(bundle::kJpFontApostropheFrame), L"'");

	ASpritePtr numbers = LoadWithImages("data/2d/space_numbers.bsprite");
	ASSERT_TRUE(numbers);
	std::wstring characters;
	for (int f = 0; f < numbers->GetNumberOfFrames(); ++f)
		characters += numbers->GetFrameDesc(f)[0];
	EXPECT_EQ(characters.size(), 19u);
	for (wchar_t c : std::wstring(L"0123456789:.,-+/%x "))
		EXPECT_NE(characters.find(c), std::wstring::npos) << char(c);

	// The button icons: E, D, X, A, Y, B.
	ASpritePtr icons = LoadWithImages("data/2d/botton.bsprite");
	ASSERT_TRUE(icons);
	ASSERT_EQ(icons->GetNumberOfFrames(), 6);
	for (int f = 0; f < 6; ++f)
		EXPECT_EQ(icons->GetFrameDesc(f)[0], static_cast<wchar_t>(bundle::kButtonIconLetters[f]));
}

// The on-screen pad draws its frames from the bundle's sprite: each case compares the quads the
// pad paints with those of the frames it should draw, each painted at (96, 0).
class PadDrawing : public BundleSprites
{
protected:
	void SetUp() override
	{
		BundleSprites::SetUp();
		InputManager* manager = InputManager::GetSingletonPtr();
		for (const char* name : KEYBOARD_NAMES)
			manager->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
		manager->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, "TOUCHPAD_0");
		pad = std::make_unique<IPhonePad>();
		ASSERT_TRUE(pad->GetSprite()->GetASpritePtr());
	}

	void TearDown() override
	{
		pad.reset();
		touchpad_mode = 0;
		BundleSprites::TearDown();
	}

	std::vector<PaintedQuad> Frames(const std::vector<int>& frames, float knobX = 0.0f, float knobY = 0.0f)
	{
		AnimObject2D* sprite = pad->GetSprite();
		return PaintedInUI([&] {
			for (int frame : frames)
			{
				const bool knob = frame == bundle::padframe::KNOB_DOWN;
				sprite->PaintFrame(frame, 96.0f + (knob ? knobX : 0.0f), knob ? knobY : 0.0f, 0);
			}
		});
	}

	static bool Same(const std::vector<PaintedQuad>& a, const std::vector<PaintedQuad>& b)
	{
		if (a.size() != b.size())
			return false;
		for (size_t i = 0; i < a.size(); ++i)
			for (int k = 0; k < 4; ++k)
				if (a[i].v[k] != b[i].v[k])
					return false;
		return true;
	}

	std::unique_ptr<IPhonePad> pad;
};

TEST_F(PadDrawing, DrawsTheFramesOfModeSchemeAndKeys)
{
	struct Touch
	{
		long id;
		float x, y;
	};
	const Touch upRight{1, 130, 200}, jump{2, 423, 300}, menu{2, 449, 30};
	const struct
	{
		int scheme;
		int buttonMode;
		std::vector<Touch> touches;
		std::vector<int> frames;
	} cases[] = {
		{0, 0, {}, {6, 22, 2, 4, 0}},
		{1, 0, {}, {32, 33, 22, 2, 4, 0}},
		{0, 0, {upRight, jump}, {8, 22, 2, 5, 0}},
		{1, 1, {menu}, {21}},
		{0, 2, {}, {22}},
		{0, 3, {}, {}},
		{1, 4, {jump}, {22, 24}},
		{0, 5, {}, {6, 22, 30}},
		{0, 6, {jump}, {6, 22, 26}},
		{0, 7, {jump}, {6, 22, 5}},
	};
	TouchPad* touchPad = Root::GetSingletonPtr()->GetTouchPad();
	ASSERT_NE(touchPad, nullptr);
	int row = 0;
	for (const auto& c : cases)
	{
		touchpad_mode = c.scheme;
		pad->SetButtonMode(BUTTON_MODE_NORMAL);
		pad->ClearAllKeys();
		pad->SetButtonMode(static_cast<BUTTON_MODE>(c.buttonMode));
		for (const Touch& t : c.touches)
			touchPad->touchBegan(t.x, t.y, 0.0, 1, t.x, t.y, t.id);
		pad->Update();
		const std::vector<PaintedQuad> drawn = PaintedInUI([&] { pad->Draw(); });
		EXPECT_TRUE(Same(drawn, Frames(c.frames))) << "row " << row;
		EXPECT_EQ(drawn.empty(), c.frames.empty()) << "row " << row;
		++row;
	}

	// The touched knob follows the stick finger; everything else is drawn at (96, 0).
	touchpad_mode = 1;
	pad->SetButtonMode(BUTTON_MODE_NORMAL);
	pad->ClearAllKeys();
	touchPad->touchBegan(80.0f, 250.0f, 0.0, 1, 80.0f, 250.0f, 1);
	touchPad->touchMoved(100.5f, 230.0f, 0.0, 1, 80.0f, 250.0f, 1);
	pad->Update();
	const std::vector<PaintedQuad> drawn = PaintedInUI([&] { pad->Draw(); });
	EXPECT_TRUE(Same(drawn, Frames({36, 34, 22, 2, 4, 0}, 20.0f, -20.0f)));
}

TEST_F(PadDrawing, ThePadIsBoundToItsSprite)
{
	AnimObject2D* sprite = pad->GetSprite();
	ASSERT_EQ(sprite->m_names.size(), 1u);
	EXPECT_STREQ(sprite->m_names[0], "data/2d/stick_buttons.bsprite");
	EXPECT_NE(sprite->GetASpritePtr()->GetTex(0), nullptr) << "its image was fetched with the sprite";
}

// The Japanese font takes the characters of the Japanese texts that the pixel font lacks, once
// each and in code order; a missing font file, a file that is no font and a character the font
// lacks stop the generator with a message that names the problem.
TEST(JapaneseFont, TakesTheTextsCharactersAndReportsWhatItCannotDraw)
{
	mwtest::TempDir samples;
	mwtest::WriteFile(samples.file("texts/menustr_jp.txt"),
		"56\t\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC|OK#\n" // "nyu-" with a break hint
		"57\t\xE3\x83\x8B" "2\n");
	std::u32string characters;
	std::string error;
	ASSERT_TRUE(bundle::JapaneseFontCharacters(samples.path(), characters, error)) << error;
	EXPECT_EQ(characters, std::u32string(U"\u30CB\u30E5\u30FC"));

	std::vector<bundle::ExtraGlyph> glyphs;
	ASSERT_TRUE(bundle::DrawFontGlyphs(bundle::kJapaneseFontFile, characters, bundle::kJpFontScale, glyphs, error))
		<< error;
	ASSERT_EQ(glyphs.size(), 3u);
	for (const bundle::ExtraGlyph& glyph : glyphs)
	{
		EXPECT_GT(glyph.advance, 20) << "a full-width glyph";
		EXPECT_EQ(glyph.height, bundle::kGlyphRows * bundle::kJpFontScale);
		EXPECT_TRUE(glyph.draw);
	}
	// A font of a larger scale (the title font) takes larger glyphs.
	std::vector<bundle::ExtraGlyph> large;
	ASSERT_TRUE(bundle::DrawFontGlyphs(bundle::kJapaneseFontFile, characters, 4, large, error)) << error;
	ASSERT_EQ(large.size(), 3u);
	EXPECT_GT(large[0].advance, glyphs[0].advance);
	EXPECT_EQ(large[0].height, bundle::kGlyphRows * 4);

	const struct
	{
		std::string font;
		std::u32string characters;
		const char* says;
	} failures[] = {
		{samples.file("none.ttf"), U"\u30CB", "is missing"},
		{samples.file("texts/menustr_jp.txt"), U"\u30CB", "is not a font"},
		{bundle::kJapaneseFontFile, U"\U0001F600", "has no glyph for U+1F600"},
	};
	for (const auto& f : failures)
	{
		error.clear();
		EXPECT_FALSE(bundle::DrawFontGlyphs(f.font, f.characters, bundle::kJpFontScale, glyphs, error)) << f.says;
		EXPECT_NE(error.find(f.says), std::string::npos) << error;
	}
}

} // namespace
