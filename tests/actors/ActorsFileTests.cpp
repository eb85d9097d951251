// Actors files: both forms read into records, the XML form written back and read again, bad files
// refused instead of writing past the record, and a failed save that keeps the old file.

#include "ActorWorld.h"

#include "ActorsFile.h"
#include "GSLevel.h"
#include "Game.h"
#include "LevelFileWriters.h"
#include "WavWriter.h"
#include "Root.h"

#include "IFileSystem.h"
#include "IReadFile.h"
#include "IXMLReader.h"
#include "IrrlichtDevice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using mwtest::ActorWorld;
using Records = std::vector<std::vector<short> >;

namespace
{

// The sink keeps a reference to `out`, so the vector must outlive every read that uses it. It
// copies the whole record, bookkeeping slots included, because the tests look at slots such as
// ACTOR_SLOT_VALUE_COUNT after the reader has moved on.
ActorRecordSink Collect(Records& out)
{
	return [&out](const irr::s16* record) {
		out.emplace_back(record, record + ACTOR_RECORD_SIZE);
		return true;
	};
}

//! Reads XML text through the engine's reader.
bool ReadXml(const std::string& text, Records& out, std::string* error = nullptr)
{
	irr::io::IFileSystem* fs = Root::GetSingletonPtr()->m_device->getFileSystem();
	// The memory file reads straight from this buffer without owning it, so the string has to stay
	// alive until the file is dropped.
	std::string copy = text;
	irr::io::IReadFile* file = fs->createMemoryReadFile(copy.data(), static_cast<irr::s32>(copy.size()), "actors.xml");
	irr::io::IXMLReader* reader = fs->createXMLReader(file);
	// The result is held back until both objects are dropped: the engine's create calls each hand
	// the caller a reference to release.
	const bool ok = ReadXmlActors(reader, Collect(out), error);
	reader->drop();
	file->drop();
	return ok;
}

} // namespace

TEST(ActorsFile, BinaryRecordsInheritTheSlotsAShorterRecordDoesNotGive)
{
	Records records;
	// The second record gives three values, slots 0 to 2. Slots 3 and 4 therefore still hold the
	// 200 and the 5 of the first record, while the value count is its own 3.
	const std::vector<unsigned char> bytes = bundle::EncodeBinaryActors(
		{bundle::ActorValues(6, {{0, 13}, {1, 1}, {2, 100}, {3, 200}, {4, 5}, {5, 0}}), bundle::ActorValues(3, {{0, 14}, {1, 2}, {2, 300}})});
	ASSERT_TRUE(ReadBinaryActors(bytes.data(), static_cast<unsigned long>(bytes.size()), Collect(records)));
	ASSERT_EQ(records.size(), 2u);
	EXPECT_EQ(records[1][CLASS_ID], 14);
	EXPECT_EQ(records[1][POSX], 300);
	EXPECT_EQ(records[1][POSY], 200); // the first record's
	EXPECT_EQ(records[1][FLAGS], 5);
	EXPECT_EQ(records[1][ACTOR_SLOT_VALUE_COUNT], 3);
	// Neither record gives this slot, so it shows the -1 that unfilled slots start with.
	EXPECT_EQ(records[1][POSZ], -1);

	EXPECT_TRUE(ReadBinaryActors(nullptr, 0, Collect(records))); // empty: no actors, fine
	std::vector<unsigned char> tooLong = bundle::EncodeBinaryActors({std::vector<int16_t>(128, 1)});
	EXPECT_FALSE(ReadBinaryActors(tooLong.data(), static_cast<unsigned long>(tooLong.size()), Collect(records)));
	// One byte less ends the data inside the last record, which must fail the read even though the
	// first record is complete.
	std::vector<unsigned char> cut = bytes;
	cut.pop_back();
	EXPECT_FALSE(ReadBinaryActors(cut.data(), static_cast<unsigned long>(cut.size()), Collect(records)));
}

TEST(ActorsFile, XmlRecordsWithTheirTriggers)
{
	ActorWorld world;
	Records records;
	// Four plain parameters, the trigger count and two ids make the seven values expected below.
	// The count comes after four others, so its zero-based position is 4, and the ids land in
	// slots 68 and 69.
	bundle::XmlActorDef first = bundle::XmlActor({{0, 13}, {1, 4}, {2, 120}, {3, 340}}, {7, 9});
	bundle::XmlActorDef triggersFirst;
	// The unknown name at the end must not fail the read, and CLASS_ID counts although it comes
	// after the triggers.
	triggersFirst.params = {{"BANDED_TRIGGERS", 1}, {"BANDED_TRIGGERS0", 5}, {"CLASS_ID", 14}, {"NOT_A_SLOT", 3}};
	bundle::XmlActorDef tight = bundle::XmlActor({{0, 15}, {1, 6}});
	tight.separator = ""; // no blanks at all: the first parameter still counts
	ASSERT_TRUE(ReadXml(bundle::EncodeXmlActors({first, triggersFirst, tight}), records));
	ASSERT_EQ(records.size(), 3u);
	EXPECT_EQ(records[0][POSX], 120);
	EXPECT_EQ(records[0][BANDED_TRIGGERS], 2);
	EXPECT_EQ(records[0][68], 7);
	EXPECT_EQ(records[0][69], 9);
	EXPECT_EQ(records[0][ACTOR_SLOT_TRIGGER_POSITION], 4);
	EXPECT_EQ(records[0][ACTOR_SLOT_VALUE_COUNT], 7);
	// Slots that the XML leaves out do not share one default: LEVEL and RIGHT_END become 0, FLAGS
	// becomes -1.
	EXPECT_EQ(records[0][LEVEL], 0);
	EXPECT_EQ(records[0][RIGHT_END], 0);
	EXPECT_EQ(records[0][FLAGS], -1);
	// BANDED_TRIGGERS at position 0 binds nothing after it.
	EXPECT_EQ(records[1][BANDED_TRIGGERS], 1);
	// The first actor had 7 here, so its trigger ids are not inherited, unlike the slots of a
	// short binary record.
	EXPECT_EQ(records[1][68], -1);
	EXPECT_EQ(records[1][CLASS_ID], 14);
	EXPECT_EQ(records[1][ACTOR_SLOT_TRIGGER_POSITION], 4);
	EXPECT_EQ(records[2][CLASS_ID], 15);
	EXPECT_EQ(records[2][ID], 6);

	// Trigger ids past slot 125 fail the read.
	std::vector<int> ids(59, 3);
	Records more;
	EXPECT_FALSE(ReadXml(bundle::EncodeXmlActors({bundle::XmlActor({{0, 13}}, ids)}), more));
	// The remaining 58 ids fill slots 68 to 125 exactly, the largest count that fits; the 59th
	// would have needed slot 126.
	ids.pop_back();
	EXPECT_TRUE(ReadXml(bundle::EncodeXmlActors({bundle::XmlActor({{0, 13}}, ids)}), more));
	// A document that ends inside an actor.
	bundle::XmlActorDef liar = bundle::XmlActor({{0, 13}});
	// The count promises five parameters but the actor holds one, so the reader meets the end of
	// the document while still looking for the rest.
	liar.paramNum = 5;
	EXPECT_FALSE(ReadXml(bundle::EncodeXmlActors({liar}), more));
}

TEST(ActorsFile, XmlThatDoesNotParseOrHoldsNoWholeNumberIsRefused)
{
	ActorWorld world;
	const std::string whole = bundle::EncodeXmlActors({bundle::XmlActor({{0, 13}, {1, 4}, {2, 120}})});
	const struct
	{
		const char* what;
		std::string text;
		// Only a part of the message, looked up with find, so the wording around it may change.
		const char* reason;
	} cases[] = {
		{"cut in half", whole.substr(0, whole.size() / 2), "not a readable XML document"},
		{"empty", "", "no document element"},
		{"letters after a value", "<Actors><Actor ParamNum=\"1\"><CLASS_ID data=\"13abc\"/></Actor></Actors>", "\"13abc\""},
		{"a fraction", "<Actors><Actor ParamNum=\"1\"><POSX data=\"12.5\"/></Actor></Actors>", "\"12.5\""},
		{"a count with letters", "<Actors><Actor ParamNum=\"1x\"><CLASS_ID data=\"13\"/></Actor></Actors>", "ParamNum"},
		{"a negative count", "<Actors><Actor ParamNum=\"-1\"></Actor></Actors>", "ParamNum"},
	};
	for (const auto& c : cases)
	{
		Records records;
		std::string error;
		EXPECT_FALSE(ReadXml(c.text, records, &error)) << c.what;
		EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
		// A refused actor must not reach the sink, not even half filled.
		EXPECT_TRUE(records.empty()) << c.what;
	}
	// Blanks around a whole number are fine.
	Records records;
	ASSERT_TRUE(ReadXml("<Actors><Actor ParamNum=\" 1 \"><CLASS_ID data=\" -13 \"/></Actor></Actors>", records));
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0][CLASS_ID], -13);
}

TEST(ActorsFile, LoadLayersPicksTheFormByName)
{
	ActorWorld world;
	const std::vector<unsigned char> bin = bundle::EncodeBinaryActors({bundle::ActorValues(3, {{0, 57}, {1, 1}, {2, 10}})});
	ASSERT_TRUE(bundle::WriteBytes(world.AppDir() + "/data/level/a.bin", bin));
	ASSERT_TRUE(bundle::WriteBytes(world.AppDir() + "/data/level/empty.bin", {}));
	ASSERT_TRUE(bundle::WriteBytes(world.AppDir() + "/data/level/bad.bin", bundle::EncodeBinaryActors({std::vector<int16_t>(200, 0)})));
	const std::string xml = bundle::EncodeXmlActors({bundle::XmlActor({{0, 0}, {1, 2}})});
	// The name contains .xml without ending in it and must still be read as XML.
	ASSERT_TRUE(bundle::WriteBytes(world.AppDir() + "/data/level/a.xml.txt", std::vector<unsigned char>(xml.begin(), xml.end())));
	// Set beforehand so that the failing GetStartPosition after the load proves that loading
	// clears it.
	Game::SetStartPosition(irr::core::position2d<float>(5, 5));
	EXPECT_TRUE(world.Level().LoadLayers("data/level/a.bin")); // the class is not in the game yet: skipped
	irr::core::position2d<float> start;
	EXPECT_FALSE(Game::GetStartPosition(start));
	EXPECT_TRUE(world.Level().LoadLayers("data/level/empty.bin"));
	EXPECT_FALSE(world.Level().LoadLayers("data/level/bad.bin"));
	EXPECT_TRUE(world.Level().LoadLayers("data/level/a.xml.txt"));
	EXPECT_FALSE(world.Level().LoadLayers("data/level/missing.xml"));
	EXPECT_FALSE(world.Level().LoadLayers("data/level/"));
	// Classes 57 and 0 are skipped without failing their loads, so even the successful ones add no
	// actor.
	EXPECT_EQ(world.Level().m_actors.size(), 0u);
}

TEST(ActorsFile, SavedActorsReadBackAndAFailedSaveKeepsTheOldFile)
{
	ActorWorld world;
	CActor* actor = world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 100}, {POSY, 200}, {FRAME_ID, 0},
		{HP_ID, 9}, {POSZ, 2}, {KILLSCORE, 5}, {IDLE_TIME, 40}, {BANDED_TRIGGERS, 3}, {68, 11}, {69, 12}, {70, 13}});
	ASSERT_NE(actor, nullptr);
	// The save must write this position, not the 100 and 200 of the record. 40000 does not fit a
	// signed short and is stored as 40000 - 65536 = -25536.
	actor->m_initPos.set(-20.0f, 40000.0f); // moved by the editor
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
	ASSERT_EQ(chdir(world.AppDir().c_str()), 0);
	// SaveActors writes relative to the working directory. Its results are kept in variables and
	// asserted only after the directory is restored, since a failing ASSERT leaves the test at
	// once and later tests would run in the wrong folder.
	const bool saved = world.Level().SaveActors("level1");
	const std::string text = mwtest::ReadFile(world.AppDir() + "/level1_saved.xml");

	// A folder of that name cannot be replaced: the save reports it.
	mwtest::MakeDirs(world.AppDir() + "/level2_saved.xml");
	const bool refused = !world.Level().SaveActors("level2");
	ASSERT_EQ(chdir(cwd), 0);
	ASSERT_TRUE(saved);
	EXPECT_TRUE(refused);
	EXPECT_TRUE(mwtest::FileExists(world.AppDir() + "/level2_saved.xml"));

	EXPECT_NE(text.find("\t<Actor ParamNum=\"14\">\n\t\t<CLASS_ID data=\"13\" />"), std::string::npos) << text;
	Records records;
	ASSERT_TRUE(ReadXml(text, records));
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0][ACTOR_SLOT_VALUE_COUNT], 14);
	EXPECT_EQ(records[0][POSX], -20);
	EXPECT_EQ(records[0][POSY], static_cast<short>(40000));
	EXPECT_EQ(records[0][IDLE_TIME], 40);
	EXPECT_EQ(records[0][EX_FLAGS], 0);
	// Slot 67 holds the trigger count and the ids follow it; the end of the range, 71, is not
	// included.
	EXPECT_EQ((std::vector<short>(records[0].begin() + 67, records[0].begin() + 71)), (std::vector<short>{3, 11, 12, 13}));
}

// The level's XML files (actors, triggers, bonuses) are written through one path: a link left at
// the temporary name between two saves is replaced, its target outside the folder never touched.
TEST(ActorsFile, ALinkAtTheTemporaryNameIsNeverFollowed)
{
	ActorWorld world;
	ASSERT_NE(world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 100}, {POSY, 200}, {FRAME_ID, 0}}), nullptr);
	const std::string outside = world.AppDir() + "/../outside.txt";
	mwtest::WriteFile(outside, "keep me");
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
	ASSERT_EQ(chdir(world.AppDir().c_str()), 0);
	const bool first = world.Level().SaveActors("level1");
	// Opening the temporary name for plain writing would go through this link and overwrite "keep
	// me" in the outside file.
	const bool linked = symlink(outside.c_str(), "level1_saved.xml.tmp") == 0;
	const bool second = world.Level().SaveActors("level1");
	ASSERT_EQ(chdir(cwd), 0);
	ASSERT_TRUE(first && linked && second);
	EXPECT_EQ(mwtest::ReadFile(outside), "keep me");
	struct stat st;
	// lstat describes the entry itself, where stat would follow a link and report a regular file
	// even if the link had been renamed into place.
	ASSERT_EQ(lstat((world.AppDir() + "/level1_saved.xml").c_str(), &st), 0);
	EXPECT_TRUE(S_ISREG(st.st_mode));
	EXPECT_NE(mwtest::ReadFile(world.AppDir() + "/level1_saved.xml").find("<CLASS_ID data=\"13\" />"), std::string::npos);
	// A finished save leaves nothing at the temporary name.
	EXPECT_FALSE(mwtest::FileExists(world.AppDir() + "/level1_saved.xml.tmp"));
}
