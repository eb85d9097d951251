// The player's pictures on the desktop: the folder they come from, listing, decoding PNG and
// JPEG, scaling and writing them back.

#include "CGLImage.h"
#include "LargestAllocation.h"
#include "PlatformFiles.h"
#include "PlatformPictures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// Appends the same four bytes once per pixel, so the buffer holds w * h * 4 bytes: Solid(5, 3,
// ...) gives 60.
PlatformPicture Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
	PlatformPicture p;
	p.width = w;
	p.height = h;
	for (int i = 0; i < w * h; ++i)
		p.rgba.insert(p.rgba.end(), {r, g, b, a});
	return p;
}

// Sets or clears environment variables for one test and puts them back afterwards.
class Environment
{
public:
	// Call it before the code under test reads the variable. A null value removes the variable,
	// which is not the same as setting it to an empty string.
	void Set(const char* name, const char* value)
	{
		// The old value is copied into a string before the change, because setenv and unsetenv may
		// invalidate the pointer getenv returned.
		if (const char* old = std::getenv(name))
			m_saved.push_back({name, old, true});
		else
			m_saved.push_back({name, "", false});
		if (value)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}
	~Environment()
	{
		// Undone newest first, because one name can be set twice: the folder test clears
		// XDG_PICTURES_DIR and later sets it, so the last step back must be the one holding the
		// value from before the test.
		for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
		{
			if (it->had)
				setenv(it->name.c_str(), it->value.c_str(), 1);
			else
				unsetenv(it->name.c_str());
		}
	}

private:
	struct Saved
	{
		std::string name, value;
		// Tells a variable that was unset from one that was set but empty; both have an empty
		// value here.
		bool had;
	};
	std::vector<Saved> m_saved;
};

TEST(PlayerFolders, TheOverrideThenTheXdgVariableThenTheUserDirsFileThenTheHomeFolder)
{
	mwtest::TempDir home;
	{
		// The inner block closes the stream, so the text is on disk before the first lookup.
		std::ofstream dirs(home.file("user-dirs.dirs"));
		dirs << "# written by the desktop\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_PICTURES_DIR=\"$HOME/Photos\"\n";
	}
	Environment env;
	env.Set("HOME", home.path().c_str());
	env.Set("XDG_CONFIG_HOME", home.path().c_str());
	// Both variables outrank the file, so a value left in the tester's own session would hide the
	// Photos entry.
	env.Set("MARROWICK_PICTURES_DIR", nullptr);
	env.Set("XDG_PICTURES_DIR", nullptr);
	EXPECT_EQ(Platform_PicturesFolder(), home.path() + "/Photos");
	EXPECT_EQ(Platform_UserFolder(nullptr, "XDG_MUSIC_DIR", "Music"), home.path() + "/Tunes");
	// The file has no entry for videos, so the fallback name is joined to HOME.
	EXPECT_EQ(Platform_UserFolder(nullptr, "XDG_VIDEOS_DIR", "Videos"), home.path() + "/Videos");
	// From here each source is added while the weaker ones stay in place, which proves the order
	// and not just that each works alone.
	env.Set("XDG_PICTURES_DIR", "/srv/shared pictures");
	EXPECT_EQ(Platform_PicturesFolder(), "/srv/shared pictures");
	env.Set("MARROWICK_PICTURES_DIR", "/tmp/for the game");
	EXPECT_EQ(Platform_PicturesFolder(), "/tmp/for the game");
}

TEST(PlayerPictures, AFolderListsItsPngAndJpegFilesSortedAndNothingElse)
{
	mwtest::TempDir dir;
	// The one-byte contents are no picture, so the listing goes by name alone: "b.JPG" counts
	// despite its capitals, while "png" has no extension and ".png.bak" ends in another one.
	for (const char* name : {"b.JPG", "a.png", "c.jpeg", "notes.txt", "png", ".png.bak"})
		std::ofstream(dir.file(name)) << "x";
	ASSERT_TRUE(Platform_MakeFolders(dir.file("folder.png")));
	EXPECT_EQ(Platform_ListPictures(dir.path()), (std::vector<std::string>{"a.png", "b.JPG", "c.jpeg"}));
	EXPECT_TRUE(Platform_ListPictures(dir.file("missing")).empty());
}

TEST(PlayerPictures, PngAndJpegRoundTripAndBadBytesAreRefused)
{
	// The half-transparent alpha shows that PNG keeps colour and alpha exactly as given.
	const PlatformPicture red = Solid(5, 3, 200, 10, 20, 128);
	std::vector<std::uint8_t> png, jpeg;
	ASSERT_TRUE(Platform_EncodePNG(red, png));
	PlatformPicture back;
	std::string error;
	ASSERT_TRUE(Platform_DecodePicture(png.data(), png.size(), back, error)) << error;
	EXPECT_EQ(back.width, 5);
	EXPECT_EQ(back.height, 3);
	EXPECT_EQ(back.rgba, red.rgba);

	ASSERT_TRUE(Platform_EncodeJPEG(Solid(16, 8, 40, 160, 220), 90, jpeg));
	ASSERT_TRUE(Platform_DecodePicture(jpeg.data(), jpeg.size(), back, error)) << error;
	ASSERT_EQ(back.width, 16);
	// JPEG is lossy, hence the tolerance of 4; it stores no alpha, so the decoder fills in 255.
	EXPECT_NEAR(back.rgba[0], 40, 4);
	EXPECT_NEAR(back.rgba[1], 160, 4);
	EXPECT_NEAR(back.rgba[2], 220, 4);
	EXPECT_EQ(back.rgba[3], 255);

	std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + 40);
	// The signature and header chunk take 33 bytes, so 30 end inside the header's checksum.
	std::vector<std::uint8_t> brokenPng(png.begin(), png.begin() + 30);
	std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
	for (const std::vector<std::uint8_t>* bytes : {&cut, &brokenPng, &text})
	{
		error.clear();
		EXPECT_FALSE(Platform_DecodePicture(bytes->data(), bytes->size(), back, error));
		EXPECT_FALSE(error.empty());
	}
	EXPECT_FALSE(Platform_EncodePNG(PlatformPicture(), png));
}

// A file from outside whose suggested palette declares 2 GB after a sound header: both decoders
// of downloaded pictures refuse it without taking the memory it claims.
TEST(PlayerPictures, AChunkThatClaimsMoreThanTheFileHoldsIsRefusedBeforeItsMemoryIsTaken)
{
	std::vector<std::uint8_t> good;
	ASSERT_TRUE(Platform_EncodePNG(Solid(4, 4, 1, 2, 3), good));
	std::vector<std::uint8_t> file(good.begin(), good.begin() + 33); // signature and header
	// A chunk starts with its length, high byte first: 0x7C000000 is 2,080,374,784 bytes, far more
	// than the few that follow.
	file.insert(file.end(), {0x7C, 0, 0, 0, 's', 'P', 'L', 'T'});
	file.insert(file.end(), good.begin() + 33, good.end());
	// Where allocations cannot be watched, the refusals are still checked and only the size limits
	// are skipped.
	const bool seen = mwtest::LargestAllocation::Available();

	{
		mwtest::LargestAllocation largest;
		PlatformPicture out;
		std::string error;
		EXPECT_FALSE(Platform_DecodePicture(file.data(), file.size(), out, error));
		EXPECT_EQ(error, "damaged PNG: a chunk runs past the end of the file");
		if (seen)
		{
			EXPECT_LT(largest.Bytes(), 1u << 20) << "the platform's decoder";
		}
	}
	{
		mwtest::LargestAllocation largest;
		std::vector<unsigned char> texture;
		int side = -1;
		EXPECT_FALSE(tslive::DecodePNGTexture(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size()),
			texture, side));
		EXPECT_TRUE(texture.empty());
		if (seen)
		{
			EXPECT_LT(largest.Bytes(), 1u << 20) << "the client's decoder";
		}
	}
}

TEST(PlayerPictures, APictureWiderThanTheLimitIsRefusedBeforeItsPixelsAreRead)
{
	std::vector<std::uint8_t> png;
	// One pixel too wide but only one high, so the test picture stays small.
	ASSERT_TRUE(Platform_EncodePNG(Solid(PLATFORM_PICTURE_MAX_SIDE + 1, 1, 0, 0, 0), png));
	PlatformPicture out;
	std::string error;
	EXPECT_FALSE(Platform_DecodePicture(png.data(), png.size(), out, error));
	EXPECT_NE(error.find("out of range"), std::string::npos);
	EXPECT_TRUE(out.Empty());
}

TEST(PlayerPictures, ScalingAveragesTheCoveredPixelsByTheirAlphaAndEnlargingRepeatsThem)
{
	// Left column opaque red, right column transparent green.
	PlatformPicture p;
	p.width = 2;
	p.height = 2;
	p.rgba = {255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0};
	const PlatformPicture one = Platform_ScalePicture(p, 1, 1);
	ASSERT_EQ(one.rgba.size(), 4u);
	// Alpha is the plain mean, (255 + 0 + 255 + 0) / 4 = 127.5, rounded to 128. Colour is weighted
	// by alpha, so the transparent green adds nothing and red stays 255.
	EXPECT_EQ(one.rgba, (std::vector<std::uint8_t>{255, 0, 0, 128}));

	const PlatformPicture big = Platform_ScalePicture(p, 4, 1);
	EXPECT_EQ(std::vector<std::uint8_t>(big.rgba.begin(), big.rgba.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
	// Each source column fills two of the four output pixels; byte 15 is the alpha of the last
	// one, from the transparent column.
	EXPECT_EQ(big.rgba[4 * 3 + 3], 0);

	EXPECT_TRUE(Platform_ScalePicture(p, 0, 4).Empty());
	EXPECT_TRUE(Platform_ScalePicture(PlatformPicture(), 4, 4).Empty());
}

} // namespace
