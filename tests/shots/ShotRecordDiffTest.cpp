// A run's shot records and frame digests against its sample's pins: the first frame and item that
// differ, frames and lines added or left out, and re-recording over the pins with what it changed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameDigest.h"
#include "ShotRecordDiff.h"
#include "TestSupport.h"

namespace
{

using Files = std::map<std::string, std::string>; // frame_NNNNNN.txt -> its text

const std::string kFrame2 = "frame 000002\n"
                            "screen state=GSLevel level=scrapTown\n"
                            "camera x=10.00 y=20.00\n"
                            "actor 3 CDog id=12 x=1000.00 y=1850.00 active=1 hp=3 state=CDogHopping anim=2 frame=5\n"
                            "draw 0 tex=sprites/dog.png src=0,0,32,32 dst=10.0,10.0,42.0,42.0 colour=ffffffff\n"
                            "sound 0 name=dog_bite volume=0.80\n"
                            "music name=level1.ogg volume=0.50 playing=1\n";

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
	const size_t at = text.find(what);
	EXPECT_NE(at, std::string::npos) << what;
	return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

void Put(const std::string& dir, const Files& files)
{
	mwtest::MakeDirs(dir);
	for (const auto& f : files)
		mwtest::WriteFile(dir + "/" + f.first, f.second);
}

// MW_RERECORD as a test sets it, and as it was afterwards.
class Rerecording
{
public:
	explicit Rerecording(bool on)
	{
		if (const char* was = std::getenv("MW_RERECORD"))
			m_was = was, m_had = true;
		if (on)
			setenv("MW_RERECORD", "1", 1);
		else
			unsetenv("MW_RERECORD");
	}
	~Rerecording()
	{
		if (m_had)
			setenv("MW_RERECORD", m_was.c_str(), 1);
		else
			unsetenv("MW_RERECORD");
	}

private:
	std::string m_was;
	bool m_had = false;
};

TEST(ShotRecordDiff, NamesTheFirstFrameAndItemThatDiffer)
{
	const Rerecording off(false);
	const std::string kFrame1 = "frame 000001\nscreen state=GSMenu level=-\nmusic name=- volume=0.50 playing=0\n";
	const Files pins = {{"frame_000001.txt", kFrame1}, {"frame_000002.txt", kFrame2}};
	const struct
	{
		const char* what;
		Files run;
		std::string says; // "" when the run agrees with the pins
	} cases[] = {
		{"the same records", pins, ""},
		{"a field changed",
			{{"frame_000001.txt", kFrame1}, {"frame_000002.txt", Replace(kFrame2, "y=1850.00", "y=1852.00")}},
			"s frame 000002: actor 3 CDog: y 1852.00 (pinned 1850.00)"},
		{"an earlier frame differs first, a later one too",
			{{"frame_000001.txt", Replace(kFrame1, "volume=0.50", "volume=0.25")},
				{"frame_000002.txt", Replace(kFrame2, "colour=ffffffff", "colour=ff0000ff")}},
			"s frame 000001: music: volume 0.25 (pinned 0.50) (and 1 later frame differs)"},
		{"a field left out", {{"frame_000001.txt", kFrame1}, {"frame_000002.txt", Replace(kFrame2, " hp=3", "")}},
			"s frame 000002: actor 3 CDog: hp missing (pinned 3)"},
		{"a sound added at the end of its list",
			{{"frame_000001.txt", kFrame1},
				{"frame_000002.txt", Replace(kFrame2, "music", "sound 1 name=dog_bark volume=1.00\nmusic")}},
			"s frame 000002: sound 1 added: name=dog_bark volume=1.00"},
		{"a pinned line missing in the middle",
			{{"frame_000001.txt", kFrame1}, {"frame_000002.txt", Replace(kFrame2, "sound 0 name=dog_bite volume=0.80\n", "")}},
			"s frame 000002: sound 0 missing (pinned: name=dog_bite volume=0.80)"},
		{"one actor in place of another",
			{{"frame_000001.txt", kFrame1}, {"frame_000002.txt", Replace(kFrame2, "actor 3 CDog", "actor 3 CRat")}},
			"s frame 000002: actor 3 CRat in place of actor 3 CDog: id=12 x=1000.00 y=1850.00 active=1 hp=3 "
			"state=CDogHopping anim=2 frame=5 (pinned id=12 x=1000.00 y=1850.00 active=1 hp=3 state=CDogHopping "
			"anim=2 frame=5)"},
		{"a pinned frame the run did not write", {{"frame_000002.txt", kFrame2}},
			"s frame 000001: pinned, but the run wrote no record of it"},
		{"a frame the run wrote with no pin", {{"frame_000001.txt", kFrame1}, {"frame_000002.txt", kFrame2},
			{"frame_000003.txt", kFrame1}}, "s frame 000003: the run's record has no pin"},
	};
	for (const auto& c : cases)
	{
		mwtest::TempDir dir;
		Put(dir.file("pins"), pins);
		Put(dir.file("shots"), c.run);
		mwtest::WriteFile(dir.file("shots/frame_000001.png"), "not a record");
		EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")), c.says) << c.what;
	}

	// Nothing to compare is never agreement.
	mwtest::TempDir dir;
	mwtest::MakeDirs(dir.file("shots"));
	EXPECT_NE(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")).find("s: no shot record"),
		std::string::npos);
	Put(dir.file("shots"), pins);
	EXPECT_NE(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")).find("s: nothing is pinned in"),
		std::string::npos);
}

// A sample's digests: a frame, a run of frames alike, the frames a game's wait held, the frames a
// server's wait held (left out), and the frames after it.
const std::string kDigests = "000000 a=0000000a d=0000000d s=00000005\n"
                             "000001-000003 a=0000000a d=000000dd s=00000005\n"
                             "000003+1-000003+2 a=0000000a d=000000dd s=00000005\n"
                             "000004 a=0000000b d=000000dd s=00000005\n"
                             "000004+ ~\n"
                             "000005 a=0000000c d=000000dd s=00000005\n";

// Every frame by its digest: the first that differs, which of its three digests differ and the
// records of it and of the frame before it that the run wrote; frames played that the pins do
// not have, and pins the run never reached.
TEST(ShotRecordDiff, NamesTheFirstFrameWhoseDigestDiffers)
{
	const Rerecording off(false);
	const Files shots = {{"frame_000002.txt", kFrame2}};
	const struct
	{
		const char* what;
		std::string digests;
		std::string says; // "" when the run agrees with the pins; DIR stands for where the records are kept
	} cases[] = {
		{"the same digests", kDigests, ""},
		{"the same frames, a line each",
			"000000 a=0000000a d=0000000d s=00000005\n000001 a=0000000a d=000000dd s=00000005\n"
			"000002 a=0000000a d=000000dd s=00000005\n000003 a=0000000a d=000000dd s=00000005\n"
			"000003+1 a=0000000a d=000000dd s=00000005\n000003+2 a=0000000a d=000000dd s=00000005\n"
			"000004 a=0000000b d=000000dd s=00000005\n000004+ ~\n000005 a=0000000c d=000000dd s=00000005\n",
			""},
		{"a frame the run left out (its screen waited for a server)",
			Replace(kDigests, "000005 a=0000000c d=000000dd s=00000005", "000005 ~"), ""},
		{"a draw inside a run of frames",
			Replace(kDigests, "000001-000003 a=0000000a d=000000dd s=00000005\n",
				"000001 a=0000000a d=000000dd s=00000005\n000002 a=0000000a d=000000ee s=00000005\n"
				"000003 a=0000000a d=000000dd s=00000005\n"),
			"s frame 000002: the digest differs from its pin in the draw list (the run's records of it and of the frame "
			"before: DIR/digest_000001.txt, DIR/digest_000002.txt)"},
		{"the actors and the sounds of the first frame",
			Replace(kDigests, "000000 a=0000000a d=0000000d s=00000005", "000000 a=0000000f d=0000000d s=00000006"),
			"s frame 000000: the digest differs from its pin in the actors and camera and the sounds"},
		{"a server's wait that held no frame (the answer came first) has no line",
			Replace(kDigests, "000004+ ~\n", ""), ""},
		{"a frame after a server's wait that held no frame",
			Replace(Replace(kDigests, "000004+ ~\n", ""), "000005 a=0000000c", "000005 a=0000000f"),
			"s frame 000005: the digest differs from its pin in the actors and camera"},
		{"a game's wait held one frame more",
			Replace(kDigests, "000003+1-000003+2", "000003+1-000003+3"),
			"s frame 000003+3: the run played it where the pinned digests have frame 000004"},
		{"the run ended early", Replace(kDigests, "000005 a=0000000c d=000000dd s=00000005\n", ""),
			"s: the run ended after frame 000004+, the pinned digests go on to frame 000005"},
		{"the run went on", kDigests + "000006 a=0000000c d=000000dd s=00000005\n",
			"s frame 000006: the run played it, the pinned digests end before it"},
	};
	for (const auto& c : cases)
	{
		mwtest::TempDir dir;
		Put(dir.file("pins"), {{"frame_000002.txt", kFrame2}, {"digests.txt", kDigests}});
		Put(dir.file("shots"), {{"frame_000002.txt", kFrame2}, {"digests.txt", c.digests}});
		// What the run wrote of the frames around the first difference.
		mwtest::WriteFile(dir.file("shots/digest_000001.txt"), "frame 000001\n");
		mwtest::WriteFile(dir.file("shots/digest_000002.txt"), "frame 000002\n");
		std::string says = c.says;
		const std::string kept = (std::filesystem::current_path() / "differing-frames/s").string();
		for (size_t at; (at = says.find("DIR")) != std::string::npos;)
			says.replace(at, 3, kept);
		EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")), says) << c.what;
		if (c.says.find("DIR") != std::string::npos)
		{
			EXPECT_EQ(mwtest::ReadFile(kept + "/digest_000002.txt"), "frame 000002\n") << "kept beside the test";
		}
		std::filesystem::remove_all(kept);
	}

	// A digest and a screenshot that differ are both told; digests on one side only never agree.
	mwtest::TempDir dir;
	Put(dir.file("pins"), {{"frame_000002.txt", kFrame2}, {"digests.txt", kDigests}});
	Put(dir.file("shots"), {{"frame_000002.txt", Replace(kFrame2, "hp=3", "hp=2")},
							   {"digests.txt", Replace(kDigests, "s=00000005\n000004+", "s=00000009\n000004+")}});
	EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")),
		"s frame 000004: the digest differs from its pin in the sounds\ns frame 000002: actor 3 CDog: hp 2 (pinned 3)");
	mwtest::WriteFile(dir.file("shots/digests.txt"), "000000 a=0000000a d=0000000d\n");
	EXPECT_NE(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")).find("line 1 '000000 a=0000000a d=0000000d'"),
		std::string::npos);
	std::remove(dir.file("shots/digests.txt").c_str());
	EXPECT_NE(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")).find("s: the run wrote no frame digests"),
		std::string::npos);
	std::remove(dir.file("pins/digests.txt").c_str());
	mwtest::WriteFile(dir.file("shots/digests.txt"), kDigests);
	EXPECT_NE(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")).find("s: no frame digests are pinned"),
		std::string::npos);
}

// The writer puts frames alike in all three digests that follow one another on one line, and each
// digest only where it changed; reading gives them back a frame each; a line that is no digest
// line is refused by its number.
TEST(FrameDigests, AlikeFramesShareALineAndReadBackOneByOne)
{
	auto frame = [](const std::string& name, const std::string& draws) {
		FrameDigest f;
		f.name = name;
		f.actors = "0000000a";
		f.draws = draws;
		f.sounds = draws == "~" ? "~" : "00000005";
		if (draws == "~")
			f.actors = "~";
		return f;
	};
	const std::vector<FrameDigest> frames = {frame("000000", "0000000d"), frame("000001", "000000dd"),
		frame("000002", "000000dd"), frame("000002+1", "000000dd"), frame("000002+2", "000000dd"),
		frame("000003", "000000dd"), frame("000003+", "~"), frame("000004", "000000dd"), frame("000009", "000000dd"),
		frame("000010", "~"), frame("000011", "~"), frame("000012", "000000dd")};
	mwtest::TempDir dir;
	FrameDigestWriter writer;
	ASSERT_TRUE(writer.Open(dir.file("digests.txt")));
	for (const FrameDigest& f : frames)
		writer.Add(f);
	ASSERT_TRUE(writer.Close());
	const std::string text = mwtest::ReadFile(dir.file("digests.txt"));
	EXPECT_EQ(text, "000000 a=0000000a d=0000000d s=00000005\n"
					"000001-000002 d=000000dd\n"
					"000002+1-000002+2\n"
					"000003\n"
					"000003+ ~\n"
					"000004\n"
					"000009\n"
					"000010-000011 ~\n"
					"000012\n");
	std::vector<FrameDigest> read;
	std::string error;
	ASSERT_TRUE(ParseFrameDigests(text, read, error)) << error;
	ASSERT_EQ(read.size(), frames.size());
	for (size_t i = 0; i < frames.size(); ++i)
		EXPECT_TRUE(read[i].Agrees(frames[i]) && read[i].draws == frames[i].draws) << frames[i].name;

	for (const char* bad : {"000001 a=0000000a d=000000dd s=0000005\n", "000001 a=0000000a d=000000dd s=00000005 x\n",
			 "000003-000001 a=0000000a d=000000dd s=00000005\n", "000003+ a=0000000a d=000000dd s=00000005\n",
			 "000003-000004+1 a=0000000a d=000000dd s=00000005\n", "x1 ~\n", "000001 d=000000dd\n",
			 "000001 ~ a=0000000a\n", "000003+-000005 ~\n"})
	{
		EXPECT_FALSE(ParseFrameDigests(std::string("000000 ~\n") + bad, read, error)) << bad;
		EXPECT_EQ(error.compare(0, 7, "line 2 "), 0) << error;
	}
}

// Re-recording writes the run's records and digests over the pins and removes the pins of frames
// the run no longer shoots, saying what it changed; a run that wrote nothing leaves the pins alone
// and says so.
TEST(ShotRecordDiff, RerecordingReplacesThePins)
{
	mwtest::TempDir dir;
	const Files run = {{"frame_000001.txt", "frame 000001\n"}, {"frame_000002.txt", kFrame2},
		{"digests.txt", "000000-000001 a=0000000a d=0000000d s=00000005\n"}};
	Put(dir.file("shots"), run);
	Put(dir.file("pins"), {{"frame_000001.txt", "frame 000001\ncamera x=1.00 y=2.00\n"}, {"frame_000009.txt", kFrame2},
							  {"digests.txt", "000000 a=0000000a d=0000000d s=00000005\n000001 a=0000000a d=0000000e s=00000005\n"}});
	mwtest::WriteFile(dir.file("pins/notes.md"), "kept");
	{
		const Rerecording on(true);
		testing::internal::CaptureStdout();
		EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")), "");
		EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"re-recorded s: frame 000001: camera missing (pinned: x=1.00 y=2.00)\n"
			"re-recorded s: frame 000002 pinned anew\n"
			"re-recorded s: frame 000009 no longer pinned\n"
			"re-recorded s: the frame digests: frame 000001: the digest differs from its pin in the draw list; 1 of 2 "
			"frames changed\n");
		testing::internal::CaptureStdout();
		EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")), "");
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "re-recorded s: no pin changed\n");
		EXPECT_NE(CompareShotRecordsWith("s", dir.file("empty"), dir.file("pins")).find("nothing to re-record"),
			std::string::npos);
	}
	for (const auto& f : run)
		EXPECT_EQ(mwtest::ReadFile(dir.file("pins/" + f.first)), f.second) << f.first;
	EXPECT_FALSE(mwtest::FileExists(dir.file("pins/frame_000009.txt"))) << "a stale pin";
	EXPECT_TRUE(mwtest::FileExists(dir.file("pins/notes.md"))) << "only records are touched";

	const Rerecording off(false);
	EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")), "");
	// A pins folder re-recorded into from nothing.
	{
		const Rerecording on(true);
		EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("new/pins")), "");
	}
	EXPECT_EQ(mwtest::ReadFile(dir.file("new/pins/frame_000002.txt")), kFrame2);
}

} // namespace
