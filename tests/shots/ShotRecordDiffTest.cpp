// A run's shot records against its sample's pins: the first frame and item that differ, frames and
// lines added or left out, and re-recording over the pins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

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

// Re-recording writes the run's records over the pins and removes the pins of frames the run no
// longer shoots; a run that wrote nothing leaves the pins alone and says so.
TEST(ShotRecordDiff, RerecordingReplacesThePins)
{
	mwtest::TempDir dir;
	const Files run = {{"frame_000001.txt", "frame 000001\n"}, {"frame_000002.txt", kFrame2}};
	Put(dir.file("shots"), run);
	Put(dir.file("pins"), {{"frame_000001.txt", "frame 000001\ncamera x=1.00 y=2.00\n"}, {"frame_000009.txt", kFrame2}});
	mwtest::WriteFile(dir.file("pins/notes.md"), "kept");
	{
		const Rerecording on(true);
		EXPECT_EQ(CompareShotRecordsWith("s", dir.file("shots"), dir.file("pins")), "");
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
