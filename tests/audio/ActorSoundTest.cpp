// An actor's sound list over the sound manager.

#include "AudioFixture.h"

#include "CMySoundManager.h"
#include "CSoundManager.h"
#include "SoundEngine.h"

#include <string>
#include <vector>

namespace
{

using audiotest::PumpUntil;
using audiotest::Tone;

class ActorSoundTest : public AudioTest
{
protected:
	void SetUp() override
	{
		AudioTest::SetUp();
		WriteSound("SFX/step", Tone(0.1, 22050, 1));
		WriteSound("SFX/hum", Tone(2.0, 22050, 1));
		RunScripts("function GetSFXCount(b) return 2 end\n"
				   "function GetSFXFileNames(b, i) return i == 1 and 'SFX/step' or 'SFX/hum' end\n");
		m_sound = CSoundManager::GetSingletonPtr();
		ASSERT_TRUE(m_sound->StartUp());
		ASSERT_TRUE(m_sound->LoadSound("ACTOR"));
	}

	CSoundManager* m_sound = nullptr;
	CMySoundManager m_list;
};

TEST_F(ActorSoundTest, AUniqueNameAnswersTheListedSoundUntilItIsDropped)
{
	const CSoundHandel step = m_list.MyPlaySound("SFX/step", true, false, false, 0);
	ASSERT_GE(step, 0);
	EXPECT_EQ(m_list.MyPlaySound("SFX/step", true, false, false, 0), step);
	EXPECT_EQ(m_list.GetSounds().size(), 1u);

	// Ended but not yet reaped by the manager: still the listed handle.
	ASSERT_TRUE(PumpUntil([&] { return !SoundEngine_IsEffectPlaying(static_cast<std::uint32_t>(step)); }, 3.0));
	m_list.MySoundUpdate();
	EXPECT_EQ(m_list.MyPlaySound("SFX/step", true, false, false, 0), step);

	m_sound->Update();
	m_list.MySoundUpdate();
	EXPECT_TRUE(m_list.GetSounds().empty());
	const CSoundHandel next = m_list.MyPlaySound("SFX/step", true, false, false, 0);
	EXPECT_GE(next, 0);
	EXPECT_NE(m_list.MyPlaySound("SFX/step", false, false, false, 0), next) << "not unique: a new one";
}

TEST_F(ActorSoundTest, StopMarkedCutsOnlyTheMarkedSounds)
{
	ASSERT_GE(m_list.MyPlaySound("SFX/hum", false, true, false, 0), 0); // marked
	const CSoundHandel plain = m_list.MyPlaySound("SFX/hum", false, false, false, 0);
	const CSoundHandel fresh = m_list.MyPlaySound("SFX/step", false, true, true, 0);
	ASSERT_GE(fresh, 0);
	EXPECT_FALSE(m_sound->IsFinishedPlay(plain));
	EXPECT_EQ(m_sound->m_playingSounds.size(), 2u) << "the marked sound was stopped";
	ASSERT_EQ(m_list.GetSounds().size(), 2u);
	EXPECT_EQ(m_list.GetSounds()[0].handle, plain);
	EXPECT_EQ(m_list.GetSounds()[1].handle, fresh);

	EXPECT_TRUE(m_list.MyStopSound("SFX/hum"));
	EXPECT_TRUE(m_sound->IsFinishedPlay(plain));
	EXPECT_EQ(m_list.GetSounds().size(), 2u) << "entries go at the next update";
	m_list.MySoundUpdate();
	EXPECT_EQ(m_list.GetSounds().size(), 1u);
}

TEST_F(ActorSoundTest, SoundsThatDidNotStartAreListedUntilTheNextUpdate)
{
	EXPECT_EQ(m_list.MyPlaySound("SFX/none", false, false, false, 0), -1);
	m_sound->ShutDown();
	EXPECT_EQ(m_list.MyPlaySound("SFX/step", false, false, false, 0), -1);
	EXPECT_EQ(m_list.GetSounds().size(), 2u);
	m_list.MySoundUpdate();
	EXPECT_TRUE(m_list.GetSounds().empty());
}

TEST_F(ActorSoundTest, DeletingTheListLeavesItsSoundsPlaying)
{
	CSoundHandel hum;
	{
		CMySoundManager list;
		hum = list.MyPlaySound("SFX/hum", false, true, false, 0);
	}
	EXPECT_FALSE(m_sound->IsFinishedPlay(hum));
}

// What a screenshot's record hears: every sound the game asks for while it listens, in order, with
// the effects volume of the moment, also where a sound of that name still playing answers instead
// (when that one ends is the mixer's clock, not the game); a name never preloaded is no sound. The
// music is the track asked for last until every sound stops. Every stop the game asks for is heard
// too, by the name it stops, whether or not such a sound still plays.
TEST_F(ActorSoundTest, TheShotRecordHearsEverySoundTheGameAsksFor)
{
	struct KeptVolume
	{
		float volume = SFXVolume;
		~KeptVolume() { SFXVolume = volume; }
	} kept;
	WriteSound("MUSIC/theme", Tone(1.0, 22050, 1));
	ASSERT_GE(m_list.MyPlaySound("SFX/hum", true, false, false, 0), 0); // before listening
	m_sound->SetListening(true);
	m_sound->SetSFXVolume(0.5f);
	m_list.MyPlaySound("SFX/hum", true, false, false, 0); // the listed hum answers
	m_sound->PlaySound("SFX/step", 0, false);
	m_sound->PlaySound("SFX/step", 0, false); // the first step answers
	m_list.MyPlaySound("SFX/none", false, false, false, 0);
	m_sound->PlaySoundAsBG("MUSIC/theme", -1);

	std::vector<std::string> heard;
	for (const CSoundManager::StartedSound& sound : m_sound->GetStartedSounds())
		heard.push_back(sound.name + " " + std::to_string(sound.volume).substr(0, 4));
	EXPECT_EQ(heard, (std::vector<std::string>{"SFX/hum 0.50", "SFX/step 0.50", "SFX/step 0.50"}));
	EXPECT_EQ(m_sound->GetMusicName(), "MUSIC/theme");
	m_list.MyStopSound("SFX/hum");
	m_list.MyStopSound("SFX/hum"); // stopped already: asked for all the same
	m_list.MyPlaySound("SFX/step", false, false, true, 0);
	m_sound->PauseSoundALl();
	m_sound->ResumeSoundAll();
	EXPECT_EQ(m_sound->GetStoppedSounds(), (std::vector<std::string>{"SFX/hum", "SFX/hum", "*marked", "*effects"}));
	m_sound->ClearStartedSounds();
	EXPECT_TRUE(m_sound->GetStartedSounds().empty());
	EXPECT_TRUE(m_sound->GetStoppedSounds().empty());
	ASSERT_TRUE(m_sound->StopSound(0, -1));
	EXPECT_EQ(m_sound->GetMusicName(), "");
	EXPECT_EQ(m_sound->GetStoppedSounds(), (std::vector<std::string>{"*"}));
}

} // namespace
