// The bundle's sprites as the game loads them: the on-screen pad's sprite with the frames the
// pad draws in every language (and the pad drawing them), the font and button-icon sprites with the frames the
// fonts are indexed with, the words painted into pictures in every language, the city raven's
// pictures; the Japanese font's glyph set and the generator's failures.

#include "SpriteTestUtil.h"

#include "ASprite.h"
#include "ASpriteManager.h"
#include "AnimObject2D.h"
#include "BossFamilyAssets.h"
#include "CMenuStateMachine.h"
#include "GSMainMenu.h"
#include "GameGlobals.h"
#include "IPhonePad.h"
#include "JapaneseFont.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "LangMgr.h"
#include "MSLevelSelectMenu.h"
#include "MenuAssets.h"
#include "PixelFont.h"
#include "Root.h"
#include "SpriteAssets.h"
#include "TouchPad.h"

#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "IrrlichtDevice.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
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

	// The action buttons in every language: the button with its word over it, the word centred
	// and kept two units clear of the button's ring (2 of its 52 units wide), so that no word
	// runs into the ring or off the button.
	namespace pf = bundle::padframe;
	for (int slot = 0; slot < 12; ++slot)
		for (int language = 0; language <= pf::OTHER_LANGUAGES; ++language)
		{
			const int frame = language == 0 ? pf::WORDED[slot] : pf::FIRST_OTHER_LANGUAGE + slot * pf::OTHER_LANGUAGES + language - 1;
			SCOPED_TRACE("frame " + std::to_string(frame));
			const std::vector<PaintedQuad> quads = PaintedInUI([&] { pad.PaintFrame(frame, 0.0f, 0.0f, 0); });
			ASSERT_EQ(quads.size(), 2u);
			const video::S3DVertex* button = quads[0].v;
			const video::S3DVertex* word = quads[1].v;
			const float unit = (button[2].Pos.X - button[0].Pos.X) / 52.0f;
			const float cx = (button[0].Pos.X + button[2].Pos.X) / 2, cy = (button[0].Pos.Y + button[2].Pos.Y) / 2;
			EXPECT_NEAR((word[0].Pos.X + word[2].Pos.X) / 2, cx, unit);
			EXPECT_NEAR((word[0].Pos.Y + word[2].Pos.Y) / 2, cy, unit);
			EXPECT_LE(word[2].Pos.X - word[0].Pos.X, (52 - 2 * 2 - 2 * 2) * unit);
			EXPECT_EQ(sprite->GetFrameBoundingRect(frame, 0), sprite->GetFrameBoundingRect(pf::WORDED[slot], 0));
		}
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
		LangMgr::SetLangId(LangMgr::LANG_EN);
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

	// In another language the buttons carry its words: the Japanese frames of shoot, jump
	// (held) and whip, and of the rat's jump.
	LangMgr::SetLangId(LangMgr::LANG_JP);
	touchpad_mode = 0;
	pad->ClearAllKeys();
	touchPad->touchBegan(jump.x, jump.y, 0.0, 1, jump.x, jump.y, jump.id);
	pad->Update();
	EXPECT_TRUE(Same(PaintedInUI([&] { pad->Draw(); }), Frames({6, 22, 64, 79, 54})));
	pad->SetButtonMode(BUTTON_MODE_RAT);
	EXPECT_TRUE(Same(PaintedInUI([&] { pad->Draw(); }), Frames({22, 89})));
}

TEST_F(PadDrawing, ThePadIsBoundToItsSprite)
{
	AnimObject2D* sprite = pad->GetSprite();
	ASSERT_EQ(sprite->m_names.size(), 1u);
	EXPECT_STREQ(sprite->m_names[0], "data/2d/stick_buttons.bsprite");
	EXPECT_NE(sprite->GetASpritePtr()->GetTex(0), nullptr) << "its image was fetched with the sprite";
}

// Words painted into pictures read in the player's language: wherever the bundle draws words into
// a picture, the frame or file the game picks for a language is the language's own, and it shows
// other words than the English one unless the language uses the same words.
class LanguagePictures : public BundleSprites
{
protected:
	void TearDown() override
	{
		LangMgr::SetLangId(LangMgr::LANG_EN);
		for (auto& image : images)
			image.second->drop();
		BundleSprites::TearDown();
	}

	//! A sprite of the bundle as the game loads it, and its one picture.
	AnimObject2D& Load(const std::string& name)
	{
		AnimObject2D& object = objects[name];
		EXPECT_TRUE(object.Load(("data/2d/" + name + ".bsprite").c_str(), true)) << name;
		images[name] = Driver->createImageFromFile(("data/2d/" + name + ".png").c_str());
		EXPECT_NE(images[name], nullptr) << name;
		return object;
	}

	//! What a frame of a loaded sprite shows: the pixels of its picture that its quads cover.
	std::vector<irr::u32> Pixels(const std::string& name, int frame)
	{
		std::vector<irr::u32> pixels;
		video::IImage* image = images[name];
		if (!image)
			return pixels;
		const irr::core::dimension2d<irr::s32> size = image->getDimension();
		for (const PaintedQuad& q : PaintedInUI([&] { objects[name].PaintFrame(frame, 0.0f, 0.0f, 0); }))
		{
			const int x0 = static_cast<int>(q.v[0].TCoords.X * size.Width + 0.5f);
			const int y0 = static_cast<int>(q.v[0].TCoords.Y * size.Height + 0.5f);
			const int x1 = static_cast<int>(q.v[2].TCoords.X * size.Width + 0.5f);
			const int y1 = static_cast<int>(q.v[2].TCoords.Y * size.Height + 0.5f);
			for (int y = y0; y < y1; ++y)
				for (int x = x0; x < x1; ++x)
					pixels.push_back(image->getPixel(x, y).Value);
		}
		return pixels;
	}

	//! The whole content of a file of the bundle.
	std::string FileBytes(const std::string& path)
	{
		std::string bytes;
		if (io::IReadFile* file = Device->getFileSystem()->createAndOpenFile(path.c_str()))
		{
			bytes.resize(static_cast<size_t>(file->getSize()));
			file->read(bytes.data(), static_cast<u32>(bytes.size()));
			file->drop();
		}
		return bytes;
	}

	std::map<std::string, AnimObject2D> objects;
	std::map<std::string, video::IImage*> images;
};

TEST_F(LanguagePictures, EachLanguageShowsItsOwnWords)
{
	AnimObject2D& corners = Load("menu_resource");
	AnimObject2D& share = Load("twitter");
	AnimObject2D& pad = Load("stick_buttons");
	for (const char* name : {"font_big", "groovy", "complete"})
		Load(name);

	// A picture drawn once per language: the frame the game picks for it.
	struct Picture
	{
		std::string what;
		const char* sprite;
		std::function<int()> frame;
	};
	const auto corner = [&corners](const MSMainMenu::SCornerButton& button, bool pressed) {
		return [&corners, &button, pressed] { return MSMainMenu::CornerFrame(&corners, button, pressed); };
	};
	// The big texts and the summary's words are animations, one per language after the
	// English one; their word is in the last frame.
	const auto animation = [this](const char* name, int first) {
		return [this, name, first] {
			const ASpritePtr sprite = objects[name].GetASpritePtr();
			const int anim = first + LangMgr::GetLangId();
			return sprite->GetFrameFromAFrame(anim, sprite->GetNumberOfAFrames(anim) - 1);
		};
	};
	const auto button = [&pad](int frame) { return [&pad, frame] { return IPhonePad::ButtonFrame(&pad, frame); }; };
	namespace pf = bundle::padframe;
	std::vector<Picture> pictures = {
		{"catalogue", "menu_resource", corner(MSMainMenu::CATALOGUE_BUTTON, false)},
		{"catalogue pressed", "menu_resource", corner(MSMainMenu::CATALOGUE_BUTTON, true)},
		{"online", "menu_resource", corner(MSMainMenu::ONLINE_BUTTON, false)},
		{"online pressed", "menu_resource", corner(MSMainMenu::ONLINE_BUTTON, true)},
		{"share", "twitter", [&share] { return menu::ShareIconFrame(&share); }},
		{"warning", "font_big", animation("font_big", 0)},
		{"well done", "font_big", animation("font_big", 6)},
		{"truck wrecked", "font_big", animation("font_big", 12)},
		{"duel", "font_big", animation("font_big", 18)},
		{"groovy", "groovy", animation("groovy", 0)},
		{"complete", "complete", animation("complete", 0)},
	};
	// The pad's action buttons, released and pressed: on foot, on the rat, in the tilt-free
	// levels and in the submarine.
	for (int frame : pf::WORDED)
		pictures.push_back({"pad button frame " + std::to_string(frame), "stick_buttons", button(frame)});
	std::vector<int> englishFrames;
	std::vector<std::vector<irr::u32>> english;
	for (const Picture& p : pictures)
	{
		englishFrames.push_back(p.frame());
		english.push_back(Pixels(p.sprite, englishFrames.back()));
		ASSERT_FALSE(english.back().empty()) << p.what;
	}
	// Pictures with words painted in, one file per language: the tutorial pictures, the legal
	// notice and the level select's cards.
	std::vector<std::string> files;
	for (int n = 1; n <= 8; ++n)
		files.push_back("data/2d/tutorial_0" + std::to_string(n) + ".png");
	files.push_back("data/iphone_legal.png");
	for (const char* card : MSLevelSelectMenu::sCardTexture)
		if (std::find(files.begin(), files.end(), card) == files.end())
			files.push_back(card);
	std::vector<std::string> englishFiles;
	for (const std::string& plain : files)
	{
		EXPECT_EQ(LangMgr::GetLocalisedPath(plain.c_str()), plain);
		englishFiles.push_back(FileBytes(plain));
		EXPECT_FALSE(englishFiles.back().empty()) << plain;
	}

	// Italian and German say "online" as English does, and with Spanish "lava" and (but Spanish)
	// "bungee"; every other word is the language's own.
	const std::string lava = "data/2d/level_lava.tga", bungee = "data/2d/level_bungee.tga";
	const struct
	{
		LangMgr::MULTILANG language;
		std::set<std::string> sameWords;
	} languages[] = {
		{LangMgr::LANG_FR, {}},
		{LangMgr::LANG_IT, {"online", "online pressed", lava, bungee}},
		{LangMgr::LANG_DE, {"online", "online pressed", lava, bungee}},
		{LangMgr::LANG_ES, {lava}},
		{LangMgr::LANG_JP, {}},
	};
	for (const auto& l : languages)
	{
		LangMgr::SetLangId(l.language);
		for (size_t i = 0; i < pictures.size(); ++i)
		{
			const Picture& p = pictures[i];
			SCOPED_TRACE(p.what + " in language " + std::to_string(l.language));
			const int frame = p.frame();
			EXPECT_NE(frame, englishFrames[i]) << "a frame of the language's own";
			ASSERT_LT(frame, objects[p.sprite].GetASpritePtr()->GetNumberOfFrames());
			const std::vector<irr::u32> own = Pixels(p.sprite, frame);
			ASSERT_FALSE(own.empty());
			EXPECT_EQ(own == english[i], l.sameWords.count(p.what) == 1);
		}
		for (size_t i = 0; i < files.size(); ++i)
		{
			const std::string own = LangMgr::GetLocalisedPath(files[i].c_str());
			EXPECT_NE(own, files[i]) << "in language " << l.language;
			const std::string bytes = FileBytes(own);
			EXPECT_FALSE(bytes.empty()) << own;
			EXPECT_EQ(bytes == englishFiles[i], l.sameWords.count(files[i]) == 1) << own;
		}
	}

	// Without a picture of the language's own, the English one: a file the bundle has only in
	// English, and a sprite without the language's frames.
	LangMgr::SetLangId(LangMgr::LANG_DE);
	EXPECT_EQ(LangMgr::GetLocalisedPath("data/2d/lock.tga"), "data/2d/lock.tga");
	EXPECT_EQ(LangMgr::GetLocalisedPath("data/2d/no_such_picture.png"), "data/2d/no_such_picture.png");
	EXPECT_EQ(menu::LanguageFrame(&share, 0, bundle::shareframe::COUNT), 0);
	EXPECT_EQ(IPhonePad::ButtonFrame(&share, pf::JUMP), pf::JUMP);
	EXPECT_EQ(IPhonePad::ButtonFrame(&pad, pf::MENU), pf::MENU) << "a frame without words";
	EXPECT_EQ(menu::LanguageFrame(nullptr, 2, 40), 2);
}

// The city's raven flies the sky over the hero: every frame of the animations it plays shows a
// bird, not a block. Its picture leaves most of the frame's box clear, and but for its tumble when
// dead it carries its golden beak ahead of its middle (the picture faces right: the game mirrors
// it to face left); its loose feather is a vane, not a square either.
TEST(CityRaven, EveryFrameShowsABirdFacingRight)
{
	const bundle::SpriteAsset asset = bundle::MakeRavenSprite();
	ASSERT_EQ(asset.images.size(), 1u);
	const bundle::Canvas& picture = asset.images[0].second;
	const bundle::SpriteDef& sprite = asset.sprite;
	const struct
	{
		int anim;
		const char* what;
		bool beakAhead;
	} anims[] = {{0, "wind-up", true}, {1, "dive", true}, {2, "flight", true}, {3, "peck", true}, {4, "hurt", true},
		{10, "feather", false}, {11, "falling dead", false}};
	for (const auto& a : anims)
	{
		ASSERT_LT(static_cast<size_t>(a.anim), sprite.anims.size()) << a.what;
		for (const bundle::SpriteAFrameDef& step : sprite.anims[static_cast<size_t>(a.anim)].aframes)
		{
			SCOPED_TRACE(std::string(a.what) + ", frame " + std::to_string(step.frame));
			const bundle::SpriteFrameDef& frame = sprite.frames[static_cast<size_t>(step.frame)];
			ASSERT_EQ(frame.fmodules.size(), 1u);
			const bundle::SpriteModuleDef& module = sprite.modules[static_cast<size_t>(frame.fmodules[0].index)];
			const int x0 = static_cast<int>(module.uLeft * picture.Width() + 0.5f);
			const int y0 = static_cast<int>(module.vTop * picture.Height() + 0.5f);
			int opaque = 0, beakAhead = 0, beakBehind = 0;
			for (int y = 0; y < module.sizeY; ++y)
				for (int x = 0; x < module.sizeX; ++x)
				{
					const bundle::Argb p = picture.Pixel(x0 + x, y0 + y);
					if ((p >> 24) < 0x80)
						continue;
					++opaque;
					const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
					if (r > 180 && g > 120 && b < 100) // the golden beak
						(frame.fmodules[0].x + x > 0 ? beakAhead : beakBehind) += 1;
				}
			EXPECT_GT(opaque, 0) << "something is drawn";
			EXPECT_LT(opaque * 10, module.sizeX * module.sizeY * 7) << opaque << " of " << module.sizeX * module.sizeY
																	  << " pixels drawn: a block";
			if (a.beakAhead)
			{
				EXPECT_GT(beakAhead, 4) << "the beak ahead";
				EXPECT_EQ(beakBehind, 0) << "nothing golden behind";
			}
		}
	}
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

// Labels mix the pixel font with the font file's glyphs: a Latin label is drawn as the pixel font
// draws it, kana take the font file's glyphs at the label's size, and a character neither has is
// reported, as is a font file that cannot be opened.
TEST(JapaneseFont, LabelsDrawEveryCharacterOrSayWhichTheyCannot)
{
	std::string error;
	EXPECT_EQ(bundle::LabelFont::Open("/nonexistent/font.ttf", error), nullptr);
	EXPECT_NE(error.find("is missing"), std::string::npos) << error;

	error.clear();
	const std::unique_ptr<bundle::LabelFont> font = bundle::LabelFont::Open(bundle::kJapaneseFontFile, error);
	ASSERT_NE(font, nullptr) << error;
	bundle::Canvas pixel(200, 40), label(200, 40);
	EXPECT_EQ(font->Draw(label, 2, 6, 3, U"SHARE", 0xFFFFFFFF), pixel.DrawText(2, 6, 3, U"SHARE", 0xFFFFFFFF));
	EXPECT_EQ(label.Pixels(), pixel.Pixels());
	EXPECT_EQ(font->Width(3, U"SHARE"), bundle::Canvas::TextWidth(3, U"SHARE"));

	bundle::Canvas kana(200, 80);
	const int small = font->Draw(kana, 0, 10, 3, U"\u30B7\u30A7\u30A2", 0xFFFFFFFF);
	EXPECT_GT(small, 3 * 20) << "three full-width glyphs";
	EXPECT_GT(font->Width(6, U"\u30B7\u30A7\u30A2"), small);
	int inked = 0;
	for (bundle::Argb p : kana.Pixels())
		inked += (p >> 24) != 0;
	EXPECT_GT(inked, 100);
	// The largest scale a label fits in.
	EXPECT_EQ(font->FittingScale(4, font->Width(3, U"COMPARTIR"), U"COMPARTIR"), 3);
	EXPECT_EQ(font->FittingScale(4, 1, U"COMPARTIR"), 1);
	EXPECT_TRUE(font->AllDrawn(error)) << error;

	font->Width(3, U"A\U0001F600");
	EXPECT_FALSE(font->AllDrawn(error));
	EXPECT_NE(error.find("U+1F600"), std::string::npos) << error;
}

// A small accented letter is its letter unchanged at the x-height, with the accent above it and a
// blank row between them: an accent resting on the letter joins it into one taller glyph (the ñ of
// "Español" read as a capital, the í of "Sí" as a one).
TEST(PixelFont, ASmallLettersAccentStandsARowAboveIt)
{
	const std::u32string accented = U"\u00E0\u00E1\u00E2\u00E4\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF\u00F1"
									U"\u00F2\u00F3\u00F4\u00F6\u00F9\u00FA\u00FB\u00FC\u00FF";
	const std::u32string letters = U"aaaaeeeeiiiinoooouuuuy";
	ASSERT_EQ(accented.size(), letters.size());
	// The x-height: the top row of an n.
	const bundle::PixelGlyph* n = bundle::FindPixelGlyph(U'n');
	ASSERT_NE(n, nullptr);
	int xHeight = 0;
	while (!n->rows[xHeight])
		++xHeight;
	for (size_t i = 0; i < accented.size(); ++i)
	{
		const bundle::PixelGlyph* glyph = bundle::FindPixelGlyph(accented[i]);
		const bundle::PixelGlyph* letter = bundle::FindPixelGlyph(letters[i]);
		ASSERT_TRUE(glyph && letter) << int(accented[i]);
		for (int row = xHeight; row < bundle::kGlyphRows; ++row)
			EXPECT_EQ(glyph->rows[row], letter->rows[row]) << int(accented[i]) << ": the letter's row " << row;
		EXPECT_EQ(glyph->rows[xHeight - 1], 0) << int(accented[i]) << ": the row above the letter";
		int accent = 0;
		for (int row = 0; row < xHeight - 1; ++row)
			accent |= glyph->rows[row];
		EXPECT_NE(accent, 0) << int(accented[i]) << ": the accent";
	}
}

} // namespace
