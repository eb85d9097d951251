// Triggers in a level: the trigger file read, written and read back, refused data, and each kind
// acting on fake heroes, on the camera, on the level and on other actors.

#include "ActorWorld.h"
#include "FrontEndAssets.h"

#include "CApplication.h"
#include "CTrigger.h"
#include "CTriggerBoss.h"
#include "CTriggerCameraLock.h"
#include "CTriggerHandOver.h"
#include "CTriggerLevel.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "TriggerFileWriter.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace mwtest;
namespace tt = bundle::triggertype;

namespace
{

//! An actor that keeps every message and counts its wake-ups by trigger.
class RecordingActor : public CActor
{
public:
	// The tag becomes the actor's type. The super jump test overwrites m_type after placing an
	// actor, because the trigger picks its receivers by that value.
	explicit RecordingActor(MZ_MESSAGE_TAG tag = 0x40000001u) { m_type = tag; }
	// The pack is copied, so it can be read after the frame that sent it. Its m_object is still
	// the sender's own pointer and is valid only as long as that trigger lives.
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override { m_received.push_back(pack); }
	// Only counts and leaves m_bActive alone. Where a test finds the boss active after a wake-up,
	// something other than this override has switched it on.
	void ActivateByTrigger() override { ++m_wokenByTrigger; }

	std::vector<MZ_MESSAGE_PACK> m_received;
	int m_wokenByTrigger = 0;
};

bool WriteText(const std::string& path, const std::string& text)
{
	// The result is passed on, so callers can assert that the file is really there before they
	// test how it loads.
	return bundle::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string ReadText(const std::string& path)
{
	// A file that cannot be opened gives an empty string, not an error. Callers therefore assert
	// the save first and compare the text afterwards.
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

//! How many messages with the tag the hero took in its last update.
int Handed(const FakeHero* hero, int tag)
{
	// m_lastMessages covers a single update, and triggers hand over after the heroes have updated.
	// Tests therefore step two frames: the trigger hands over in the first and the hero takes the
	// message in the second.
	int n = 0;
	for (const MZ_MESSAGE_PACK& p : hero->m_lastMessages)
		if (p.m_tag == static_cast<MZ_MESSAGE_TAG>(tag))
			++n;
	return n;
}

// The hero's collision box is (-20, -40)-(20, 0) around his feet, his attack box (20, -30)-(60, -10).
class TriggerWorld : public ::testing::Test
{
protected:
	TriggerWorld()
	{
		// The position in this table is the level number that a transfer trigger resolves its
		// target name to: "inferno_1" gives 1 and "inferno_2" gives 2, although the latter is
		// listed with a leading @.
		world.LevelTable({"scrapTown", "inferno_1", "@inferno_2"});
		// The position is the middle of the view. With a view of 1080 by 720 this shows the world
		// from (0, 0) to (1080, 720).
		world.SetCamera(540, 360);
	}

	//! Loads these triggers as the level's trigger file.
	bool Load(const std::vector<bundle::TriggerDef>& triggers, const std::string& file = "data/t.xml")
	{
		// EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and does
		// not compile in a function that returns bool. A failed write is still reported, and the
		// caller asserts the load itself.
		EXPECT_TRUE(WriteText(world.AppDir() + "/" + file, bundle::EncodeTriggers(triggers)));
		return world.Level().LoadTriggers(file.c_str());
	}
	//! The level's save; the editor names its files below the application folder.
	bool Save(const char* name)
	{
		// The global prefix is set just around the save. The result is held in a local so that the
		// prefix can be emptied on success and on failure alike, and later file access in the test
		// does not see it.
		std::snprintf(appPath, sizeof appPath, "%s/", world.AppDir().c_str());
		const bool saved = world.Level().SaveTriggers(name);
		appPath[0] = '\0';
		return saved;
	}

	template <class T>
	T* Get(int i)
	{
		// The index is the trigger's place in the file. A trigger of another class gives null, so
		// a successful Get also shows that the loader built the right class for the type number.
		return dynamic_cast<T*>(world.Level().m_triggers[static_cast<irr::u32>(i)]);
	}

	// gtest builds a new fixture for each test, so triggers, actors and the camera position do not
	// carry over from one test to the next.
	ActorWorld world;
};

// -----------------------------------------------------------------------------------------------
// The file

TEST_F(TriggerWorld, FileReadWrittenAndReadBackKeepsEveryKind)
{
	// The order matters, because the checks below address the triggers by index. Entries 0, 2 and
	// 4 have id 0, which means not numbered yet, and the highest id in use is 12.
	std::vector<bundle::TriggerDef> defs = {
		bundle::Trigger(tt::CLIMB_UP, 0, 0, 10, 10, 0, {bundle::ClimbDirElement(false)}),
		bundle::Trigger(tt::CAMERA_LOCK, 1, 2, 3, 4, 7, {bundle::CameraLockElement("down", "locker")}),
		bundle::Trigger(tt::ROLL_UP, 0, 0, 10, 10, 0, {bundle::JumpParamElement(900)}),
		bundle::Trigger(tt::SWING, 0, 0, 10, 10, 3, {bundle::SwingParamElement(1)}),
		bundle::Trigger(tt::LEVEL_END, 0, 0, 10, 10, 0),
		bundle::Trigger(tt::TRANSFER, 0, 0, 10, 10, 4, {bundle::TransferElement("inferno_2", 400, 1800, -1)}),
		bundle::Trigger(tt::BOSS, 0, 0, 10, 10, 5,
			{bundle::BossIdElement(100, true, 2, 2, true), bundle::BossDelayElement(1500, true)}),
		bundle::Trigger(tt::CHECK_POINT, 0, 0, 10, 10, 6, {bundle::CheckPointElement(3)}),
		bundle::Trigger(tt::SUPER_JUMP, 0, 0, 10, 10, 8, {bundle::JumpParamElement(-1500)}),
		bundle::Trigger(tt::VEHICLE_EXIT, 0, 0, 10, 10, 9),
		bundle::Trigger(tt::POSITION, 0, 0, 10, 10, 10),
		bundle::Trigger(tt::TREASURE_BOX, 0, 0, 10, 10, 11),
		bundle::Trigger(tt::FLYING_COW, 0, 0, 10, 10, 12, {bundle::FlyingCowElement(true)}),
	};
	defs[0].boxData = "10,20,30"; // the missing bottom reads 0
	// The one flag set by hand. It must survive the save, while the position trigger shows what a
	// trigger without such a flag ends up with.
	defs[1].flag = 0x21;
	ASSERT_TRUE(Load(defs));
	GSLevel& level = world.Level();
	ASSERT_EQ(level.m_triggers.size(), defs.size());
	EXPECT_EQ(level.m_triggers[0]->m_rect, irr::core::rect<irr::s32>(10, 20, 30, 0));
	EXPECT_EQ(level.m_triggers[0]->m_id, 0); // reading keeps id 0
	// Numbering on save continues from here: the first trigger without an id gets 12 + 1 = 13, the
	// next ones 14 and 15.
	EXPECT_EQ(level.m_maxTriggerId, 12);
	EXPECT_EQ(Get<CTriggerPosition>(10)->m_sysFlag, 0); // the file's flag replaces the type
	EXPECT_EQ(Get<CTriggerTransfer>(5)->m_targetLevel, 2);
	// The file's -1 is stored in an unsigned field and so becomes its largest value. It has to
	// come back the same after the save, as checked again below.
	EXPECT_EQ(Get<CTriggerTransfer>(5)->m_time, 0xFFFFFFFFu);

	// Writing gives the triggers without an id the next ids in list order.
	ASSERT_TRUE(Save("data/saved.xml"));
	// Kept for the comparison at the end, when the same triggers have been loaded and written once
	// more.
	const std::string saved = ReadText(world.AppDir() + "/data/saved.xml");
	ASSERT_TRUE(level.LoadTriggers("data/saved.xml"));
	ASSERT_EQ(level.m_triggers.size(), defs.size());
	EXPECT_EQ(level.m_triggers[0]->m_id, 13);
	EXPECT_EQ(level.m_triggers[2]->m_id, 14);
	EXPECT_EQ(level.m_triggers[4]->m_id, 15);
	// The definitions hold the type as text, hence the conversion. Comparing by index also catches
	// triggers that were written in another order.
	for (size_t i = 0; i < defs.size(); ++i)
		EXPECT_EQ(level.m_triggers[static_cast<irr::u32>(i)]->m_type, std::stoi(defs[i].type)) << i;
	EXPECT_EQ(level.m_triggers[1]->m_rect, irr::core::rect<irr::s32>(1, 2, 3, 4));
	EXPECT_EQ(level.m_triggers[1]->m_sysFlag, 0x21);
	// From here on the fields belonging to single kinds are read from the objects of the second
	// load, so each value has passed through SaveTriggers. A field the writer forgets shows up
	// here and not in the first load.
	EXPECT_FALSE(Get<CTriggerClimbUp>(0)->m_bClimbFromLeft);
	EXPECT_EQ(Get<CTriggerCameraLock>(1)->m_direction, CTriggerCameraLock::LOCK_DOWN);
	EXPECT_EQ(Get<CTriggerCameraLock>(1)->m_lockType, CTriggerCameraLock::LOCK_LOCKER);
	EXPECT_EQ(Get<CTriggerRollUp>(2)->m_speed, 900);
	EXPECT_EQ(Get<CTriggerSwing>(3)->m_param, 1);
	const CTriggerTransfer* transfer = Get<CTriggerTransfer>(5);
	EXPECT_EQ(transfer->m_targetLevel, 2);
	EXPECT_EQ(transfer->m_targetX, 400);
	EXPECT_EQ(transfer->m_targetY, 1800);
	EXPECT_EQ(transfer->m_time, 0xFFFFFFFFu);
	const CTriggerBoss* boss = Get<CTriggerBoss>(6);
	EXPECT_EQ(boss->m_bossId, 100);
	EXPECT_TRUE(boss->m_bWarning && boss->m_bReactivate && boss->m_bMultiPlayerTrigger);
	EXPECT_EQ(boss->m_textId, 2);
	EXPECT_EQ(boss->m_triggerType, 2);
	EXPECT_EQ(boss->m_delayTime, 1500);
	EXPECT_EQ(Get<CTriggerCheckPoint>(7)->m_index, 3);
	EXPECT_EQ(Get<CTriggerSuperJump>(8)->m_speed, -1500);
	EXPECT_TRUE(Get<CTriggerFlyingCow>(12)->m_bTriggered);

	// A second round trip changes nothing.
	ASSERT_TRUE(Save("data/saved2.xml"));
	// By now each trigger has an id, so nothing is numbered anew and the two texts can be compared
	// as a whole.
	EXPECT_EQ(ReadText(world.AppDir() + "/data/saved2.xml"), saved);
}

TEST_F(TriggerWorld, AnActorLinkedToAnUnnumberedTriggerFollowsItsNewId)
{
	// The swing has no id yet. The highest id is 5, so the save will give it 6.
	ASSERT_TRUE(Load({bundle::Trigger(tt::POSITION, 0, 0, 10, 10, 5), bundle::Trigger(tt::SWING, 100, 100, 200, 200, 0)}));
	// BANDED_TRIGGERS holds the number of links and the keys after it hold the trigger ids. This
	// actor names two triggers, 0 and 9.
	auto* actor = world.Place<RecordingActor>(
		{{CLASS_ID, 13}, {ID, 1}, {POSX, 150}, {POSY, 180}, {BANDED_TRIGGERS, 2}, {BANDED_TRIGGERS + 1, 0}, {BANDED_TRIGGERS + 2, 9}});
	ASSERT_NE(actor, nullptr);
	// Turns the stored ids into pointers, so both the triggers and the actor must exist before
	// this call.
	world.Level().ActorTriggerBanded();
	// Id 9 has no trigger and is dropped; id 0 binds the swing, whose pin moves to the actor.
	ASSERT_EQ(actor->m_bandTriggers.size(), 1u);
	EXPECT_EQ(actor->m_bandTriggers[0].trigger, world.Level().m_triggers[1]);
	// The pin is a small box around the actor at (150, 180), 5 to each side and 3 up and down: 145
	// to 155 and 177 to 183.
	EXPECT_EQ(world.Level().m_triggers[1]->m_pinRect, irr::core::rect<irr::s32>(145, 177, 155, 183));

	// The editor writes the actors file before the trigger file: the link in it already names
	// the id the trigger file gives the trigger.
	char cwd[4096];
	// SaveActors is given a bare name and writes below the working directory, unlike the trigger
	// save with its prefix. The test therefore moves into the application folder for this one
	// call.
	ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
	ASSERT_EQ(chdir(world.AppDir().c_str()), 0);
	const bool actorsSaved = world.Level().SaveActors("linked");
	// Go back before looking at the result. A failed ASSERT leaves the test at once, and the tests
	// after it would run in the wrong directory.
	ASSERT_EQ(chdir(cwd), 0);
	ASSERT_TRUE(actorsSaved);
	// The link is number 0 because the one to id 9 was dropped, and it reads 6 although the
	// trigger itself still has id 0 at this moment.
	EXPECT_NE(ReadText(world.AppDir() + "/linked_saved.xml").find("<BANDED_TRIGGERS0 data=\"6\" />"), std::string::npos)
		<< ReadText(world.AppDir() + "/linked_saved.xml");

	// Now the trigger gets its id. The actor keeps the link twice, in its id list and in the bound
	// entry, and both have to change with it.
	ASSERT_TRUE(Save("data/saved.xml"));
	EXPECT_EQ(world.Level().m_triggers[1]->m_id, 6);
	EXPECT_EQ(actor->m_bandTriggerIDs, std::vector<int>{6});
	EXPECT_EQ(actor->m_bandTriggers[0].id, 6);
}

// A box meets a trigger only with a positive overlap: sharing an edge is not touching it. A point
// on the edge is inside.
TEST(TriggerArea, BoxesThatOnlyShareAnEdgeDoNotMeetItButAPointOnTheEdgeIsInside)
{
	// Built directly, without a level: the area check needs nothing but the rectangle, here x from
	// 100 to 300 and y from 200 to 400.
	CTriggerPosition trigger(irr::core::rect<irr::s32>(100, 200, 300, 400));
	const struct
	{
		irr::core::rect<irr::s32> box;
		bool meets;
	} boxes[] = {
		{{40, 250, 100, 300}, false},   // its right edge on the trigger's left
		{{300, 250, 360, 300}, false},  // its left edge on the trigger's right
		{{150, 140, 200, 200}, false},  // its bottom on the trigger's top
		{{150, 400, 200, 460}, false},  // its top on the trigger's bottom
		{{40, 140, 100, 200}, false},   // corner to corner
		{{40, 250, 101, 300}, true},    // one pixel in
		{{299, 399, 360, 460}, true},
		{{150, 250, 200, 300}, true},   // inside
		{{0, 0, 1000, 1000}, true},     // around it
	};
	for (const auto& c : boxes)
		EXPECT_EQ(trigger.IsColWithTrigger(c.box), c.meets)
			<< c.box.UpperLeftCorner.X << "," << c.box.UpperLeftCorner.Y << " " << c.box.LowerRightCorner.X << ","
			<< c.box.LowerRightCorner.Y;
	EXPECT_TRUE(trigger.IsColWithTrigger(irr::core::vector3d<float>(100.0f, 200.0f, 0.0f)));
	EXPECT_TRUE(trigger.IsColWithTrigger(irr::core::vector3d<float>(300.9f, 400.5f, 0.0f))); // truncated onto the edge
	// One past the right edge, and below it one above the top. Both are whole numbers, so cutting
	// off the fraction does not bring them back onto the edge.
	EXPECT_FALSE(trigger.IsColWithTrigger(irr::core::vector3d<float>(301.0f, 300.0f, 0.0f)));
	EXPECT_FALSE(trigger.IsColWithTrigger(irr::core::vector3d<float>(200.0f, 199.0f, 0.0f)));
}

TEST_F(TriggerWorld, DataTheLevelCannotUseFailsTheLoad)
{
	const struct
	{
		// Names the case in the failure output, since all cases are loaded from the same path.
		const char* what;
		std::string file;
	} cases[] = {
		{"unknown type", "<Triggers><Trigger Type=\"3\"><Box data=\"0,0,1,1\" id=\"1\"/></Trigger></Triggers>"},
		{"no type", "<Triggers><Trigger><Box data=\"0,0,1,1\" id=\"1\"/></Trigger></Triggers>"},
		{"negative id", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,1,1\" id=\"-1\"/></Trigger></Triggers>"},
		{"id past 16 bits", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,1,1\" id=\"40000\"/></Trigger></Triggers>"},
		{"rectangle beyond the world", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,2000000000,1\"/></Trigger></Triggers>"},
		{"number past 32 bits", "<Triggers><Trigger Type=\"1024\"><JumpParam speed=\"99999999999\"/></Trigger></Triggers>"},
		{"transfer to no level", "<Triggers><Trigger Type=\"131072\"><transferparam id=\"nowhere\" x=\"1\" y=\"1\" time=\"5\"/></Trigger></Triggers>"},
		{"transfer target beyond the world", "<Triggers><Trigger Type=\"131072\"><transferparam id=\"inferno_1\" x=\"1e30\" y=\"1\"/></Trigger></Triggers>"},
		{"boss text id out of range", "<Triggers><Trigger Type=\"262144\"><bossid data=\"1\" textid=\"400000000\"/></Trigger></Triggers>"},
		{"cut inside a trigger", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,1,1\" id=\"1\"/>"},
		{"no document at all", ""},
		{"letters after a number", "<Triggers><Trigger Type=\"1024\"><JumpParam speed=\"750abc\"/></Trigger></Triggers>"},
		{"an exponent", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,1,1\" id=\"1e3\"/></Trigger></Triggers>"},
		{"a rectangle item that is no number", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,x,1,1\"/></Trigger></Triggers>"},
		{"a rectangle of five numbers", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,1,1,9\"/></Trigger></Triggers>"},
		{"a transfer target with a fraction", "<Triggers><Trigger Type=\"131072\"><transferparam id=\"inferno_1\" x=\"1.5\" y=\"1\"/></Trigger></Triggers>"},
	};
	// Refusal is all or nothing: the load returns false and the list is empty. The cut file shows
	// why both are checked, as its first trigger is already partly read, box and id included, when
	// the text ends.
	for (const auto& c : cases)
	{
		ASSERT_TRUE(WriteText(world.AppDir() + "/data/bad.xml", c.file));
		EXPECT_FALSE(world.Level().LoadTriggers("data/bad.xml")) << c.what;
		EXPECT_EQ(world.Level().m_triggers.size(), 0u) << c.what;
	}
	// A file that is not there fails like a broken one, whereas the well-formed empty list below
	// counts as success.
	EXPECT_FALSE(world.Level().LoadTriggers("data/missing.xml"));
	// An empty trigger list is a level without triggers; a short rectangle leaves the rest at 0.
	ASSERT_TRUE(WriteText(world.AppDir() + "/data/empty.xml", "<Triggers>\n</Triggers>"));
	EXPECT_TRUE(world.Level().LoadTriggers("data/empty.xml"));
	// Blanks around the numbers and a minus sign are accepted. Fewer than four numbers are fine
	// too, in contrast to five or to an item that is no number.
	ASSERT_TRUE(WriteText(world.AppDir() + "/data/short.xml",
		"<Triggers><Trigger Type=\"65536\"><Box data=\" 5, -6 \" id=\"2\"/></Trigger></Triggers>"));
	ASSERT_TRUE(world.Level().LoadTriggers("data/short.xml"));
	ASSERT_EQ(world.Level().m_triggers.size(), 1u);
	// The rectangle is kept as read and its corners are not swapped, although the right side 0
	// lies left of 5.
	EXPECT_EQ(world.Level().m_triggers[0]->m_rect, irr::core::rect<irr::s32>(5, -6, 0, 0));
}

TEST_F(TriggerWorld, AFailedSaveReportsItAndWritesNothing)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::LEVEL_END, 0, 0, 10, 10, 1)}));
	// None of these folders exist, and the save has to fail instead of creating them.
	EXPECT_FALSE(Save("no/such/folder/t.xml"));
	// The target is a folder: the write cannot be committed over it, and the folder stays.
	ASSERT_TRUE(WriteText(world.AppDir() + "/data/dir/keep", "x"));
	EXPECT_FALSE(Save("data/dir"));
	// Reading the file inside proves that the folder was neither removed nor replaced by the
	// attempt.
	EXPECT_EQ(ReadText(world.AppDir() + "/data/dir/keep"), "x");
}

TEST_F(TriggerWorld, TheFilterDecidesWhichTriggersRun)
{
	// Flag 0x21 needs more than one player; 0x10 only easy.
	FakeHero* hero = world.AddHero(300, 500);
	// Three equal triggers over the hero that differ in id and flag only. The number of messages
	// he gets then tells how many passed the filter.
	std::vector<bundle::TriggerDef> defs = {bundle::Trigger(tt::SUPER_JUMP, 200, 400, 400, 600, 1),
		bundle::Trigger(tt::SUPER_JUMP, 200, 400, 400, 600, 2), bundle::Trigger(tt::SUPER_JUMP, 200, 400, 400, 600, 3)};
	defs[1].flag = 0x21;
	defs[2].flag = 0x10;
	Game::m_saveData[0].m_difficulty = 1;
	ASSERT_TRUE(Load(defs));
	world.Step(2);
	// Only the first one ran. The second is out because there is a single player, the third
	// because difficulty 1 is not easy.
	EXPECT_EQ(Handed(hero, tt::SUPER_JUMP), 1);
}

// -----------------------------------------------------------------------------------------------
// Camera lock

TEST(CameraLockTrigger, LockLinesByKindAndDirection)
{
	// The lock lines go through the middle of the trigger, which is ((900 + 1100) / 2, (400 + 600)
	// / 2) = (1000, 500) in each case.
	const struct
	{
		// dir is a set of bits with 1 for right, 2 for left and 8 for down, and bits tells in the
		// same way which sides of the lock hold. A blocker holds just the sides named. A locker
		// holds both sides of the axis, one view size apart: direction 1 gives x from 1000 - 1080
		// = -80 to 1000 and the bits 1 + 2 = 3. Without a direction the rectangle is still filled
		// but no side holds, and kind 5 leaves all at 0.
		int type, dir, bits;
		irr::core::rect<float> lock;
	} cases[] = {
		{0, 2, 2, {1000, 0, 0, 0}},        // blocker left: the view's left edge stays at 1000 or right of it
		{0, 1 | 8, 9, {0, 0, 1000, 500}},  // blocker right and down
		{1, 1, 3, {1000 - 1080, 500, 1000, 500 + 720}},
		{1, 2, 3, {1000, 500, 1000 + 1080, 500 + 720}},
		{1, 8, 12, {1000 - 1080, 500 - 720, 1000, 500}},
		{1, 0, 0, {1000 - 1080, 500, 1000, 500 + 720}},
		{5, 2, 0, {0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		CTriggerCameraLock trigger(irr::core::rect<irr::s32>(900, 400, 1100, 600));
		trigger.m_lockType = c.type;
		trigger.m_direction = c.dir;
		// Starts as all zeros, and a blocker writes only its own sides. That is why the expected
		// rectangles hold 0 elsewhere.
		irr::core::rect<float> lock;
		EXPECT_EQ(trigger.ComputeLock(1080, 720, lock), c.bits) << c.type << " " << c.dir;
		EXPECT_EQ(lock, c.lock) << c.type << " " << c.dir;
	}
}

TEST_F(TriggerWorld, CameraLockHoldsOnlyWhileTheViewOverlaps)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::CAMERA_LOCK, 900, 0, 1100, 720, 1, {bundle::CameraLockElement("left", "blocker")})}));
	world.AddHero(1200, 500); // triggers run only while a player is in the game
	Camera& camera = world.Level().m_camera;
	// The view now spans 1200 - 540 = 660 to 1740 and so overlaps the trigger's 900 to 1100.
	world.SetCamera(1200, 360);
	world.Step();
	EXPECT_EQ(camera.m_lock, Camera::FIXED_LEFT);
	EXPECT_EQ(camera.m_lockLeft, 1000.0f);
	camera.Update(); // the camera forgets the lock after its update
	EXPECT_EQ(camera.m_lock, 0);
	// The view spans 4460 to 5540, far from the trigger. The lock does not outlast a camera
	// update, so a trigger out of view simply stops renewing it.
	world.SetCamera(5000, 360);
	world.Step();
	EXPECT_EQ(camera.m_lock, 0);
	// Back in view, so that the switched-off trigger is the only reason left for having no lock.
	world.SetCamera(1200, 360);
	world.Level().m_triggers[0]->SetActive(false);
	world.Step();
	EXPECT_EQ(camera.m_lock, 0);
}

// -----------------------------------------------------------------------------------------------
// Hand-over triggers

TEST_F(TriggerWorld, ClimbUpNeedsTheRightSideAndTheWallInFront)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::CLIMB_UP, 200, 400, 400, 600, 1, {bundle::ClimbDirElement(true)})}));
	FakeHero* hero = world.AddHero(280, 500);
	// The wall is climbed from the left, so the hero must be left of the middle at x 300 and face
	// right. 280 facing right passes, facing left fails, 320 is the wrong side, and exactly 300
	// does not count as left.
	const struct
	{
		float x;
		bool faceRight;
		int handed;
	} cases[] = {{280, true, 1}, {280, false, 0}, {320, false, 0}, {300, true, 0}};
	for (const auto& c : cases)
	{
		hero->SetPosition(c.x, 500, 0);
		hero->SetFace2(c.faceRight);
		// The first frame also takes the message left over from the previous case. Only the second
		// one shows what this position gives.
		world.Step(2);
		EXPECT_EQ(Handed(hero, tt::CLIMB_UP), c.handed) << c.x << " " << c.faceRight;
	}
}

TEST_F(TriggerWorld, RollUpOnlyInTheAirAndSwingOnlyOffCentre)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::ROLL_UP, 200, 400, 400, 600, 1, {bundle::JumpParamElement(700)}),
		bundle::Trigger(tt::SWING, 600, 400, 800, 600, 2, {bundle::SwingParamElement(0)})}));
	FakeHero* hero = world.AddHero(300, 500);
	world.Step(2);
	EXPECT_EQ(Handed(hero, tt::ROLL_UP), 0); // standing
	// This is what the trigger takes for being in the air; the hero stays at the same place.
	hero->m_canStand = false;
	world.Step(2);
	ASSERT_EQ(Handed(hero, tt::ROLL_UP), 1);
	// The message carries the trigger itself, and the receiver reads the speed from it. The ASSERT
	// before guarantees that there is a first message.
	EXPECT_EQ(static_cast<CTriggerRollUp*>(hero->m_lastMessages[0].m_object)->m_speed, 700);

	// The whip reaches 20 to 60 pixels right of the hero; the swing acts even switched off.
	world.Level().m_triggers[1]->SetActive(false);
	// The whip covers x 670 to 710, inside the swing's 600 to 800, and the hero is 50 left of its
	// middle.
	hero->SetPosition(650, 500, 0);
	world.Step(2);
	EXPECT_EQ(Handed(hero, tt::SWING), 1);
	// The whip, now at 720 to 760, still meets the trigger. It is the hero's own position on the
	// middle line that rules the swing out.
	hero->SetPosition(700, 500, 0); // exactly at the centre
	world.Step(2);
	EXPECT_EQ(Handed(hero, tt::SWING), 0);
}

TEST_F(TriggerWorld, SuperJumpLiftsTheHeroAndLyingSuits)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::SUPER_JUMP, 200, 400, 400, 600, 1, {bundle::JumpParamElement(-1500)})}));
	FakeHero* hero = world.AddHero(300, 500);
	auto* suit = world.Place<RecordingActor>({{CLASS_ID, 54}, {ID, 3}, {POSX, 350}, {POSY, 500}, {FRAME_ID, 0}});
	auto* other = world.Place<RecordingActor>({{CLASS_ID, 13}, {ID, 4}, {POSX, 350}, {POSY, 500}, {FRAME_ID, 0}});
	// Replaces the recorder's default tag. The other actor stands at the same spot but keeps the
	// default, and so must get nothing.
	suit->m_type = CTriggerSuperJump::ARMOR_TAG;
	world.Step(2);
	EXPECT_EQ(Handed(hero, tt::SUPER_JUMP), 1);
	// Two frames may bring more than one message, so the last one is examined. Calling back() on
	// an empty vector is undefined, hence the ASSERT.
	ASSERT_FALSE(suit->m_received.empty());
	EXPECT_EQ(suit->m_received.back().m_tag, static_cast<MZ_MESSAGE_TAG>(tt::SUPER_JUMP));
	EXPECT_EQ(suit->m_received.back().m_object, world.Level().m_triggers[0]);
	EXPECT_TRUE(other->m_received.empty());
}

TEST_F(TriggerWorld, VehicleExitTellsTheVehicleWhoseCentreIsInside)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::VEHICLE_EXIT, 200, 400, 400, 480, 1)}));
	FakeHero* hero = world.AddHero(300, 470);
	// A first frame with the hero on foot: there is no vehicle to tell yet, and the trigger has to
	// cope with that.
	world.Step();
	auto* vehicle = world.Place<RecordingActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 300}, {POSY, 500}, {FRAME_ID, 0}});
	hero->m_pBoundActor = vehicle;
	// One frame is enough here, since the recorder keeps a message the moment it arrives and does
	// not wait for its next update like the hero.
	world.Step();
	// Its box (-20, -40)-(20, 0) at (300, 500) has its centre (300, 480) on the rectangle's edge.
	ASSERT_EQ(vehicle->m_received.size(), 1u);
	EXPECT_EQ(vehicle->m_received[0].m_tag, static_cast<MZ_MESSAGE_TAG>(tt::VEHICLE_EXIT));
	EXPECT_EQ(vehicle->m_received[0].m_kind, 1024);
	// One pixel lower puts the centre at (300, 481), just past the bottom edge at 480, so the
	// count stays at 1.
	vehicle->SetPosition(300, 501, 0);
	world.Step();
	EXPECT_EQ(vehicle->m_received.size(), 1u);
}

TEST_F(TriggerWorld, TransferWaitsForEveryPlayerStandingOnThePad)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::TRANSFER, 200, 400, 400, 600, 1, {bundle::TransferElement("inferno_1", 10, 20, 1000)})}));
	FakeHero* a = world.AddHero(300, 500);
	FakeHero* b = world.AddHero(320, 500);
	auto* transfer = Get<CTriggerTransfer>(0);
	b->m_waitRunSquat = false; // jumping
	world.Step(10);
	// With one player in the air the waiting time does not even start, although both are inside
	// the pad.
	EXPECT_EQ(transfer->m_waited, 0u);
	b->m_waitRunSquat = true;
	// A frame lasts 16 ms, so 62 frames make 992 ms, just short of the 1000 ms the trigger asks
	// for.
	world.Step(62); // 992 ms
	EXPECT_EQ(Handed(a, tt::TRANSFER), 0);
	world.Step(1); // 1008 ms: handed over after the heroes' updates, which see it next frame
	EXPECT_EQ(Handed(a, tt::TRANSFER) + Handed(b, tt::TRANSFER), 0);
	world.Step(1);
	EXPECT_EQ(Handed(a, tt::TRANSFER), 1);
	EXPECT_EQ(Handed(b, tt::TRANSFER), 1);

	// A player who is game over does not hold the pad up.
	transfer->SetActive(true);
	b->SetPosition(900, 500, 0);
	b->m_lives = 0;
	world.Level().InActivateActor(b);
	// 64 frames are 1024 ms. The time passes 1000 only if the first player's waiting counts
	// although the other one is off the pad.
	world.Step(64);
	EXPECT_GT(transfer->m_waited, 1000u);
	// The waiting time is already long enough, so only this value can keep the trigger from
	// handing over. After two frames the hero's last update is past any message from before.
	transfer->m_time = CTriggerTransfer::NEVER;
	world.Step(2);
	EXPECT_EQ(Handed(a, tt::TRANSFER), 0);
}

// -----------------------------------------------------------------------------------------------
// Boss

class BossWorld : public TriggerWorld
{
protected:
	BossWorld()
	{
		// The sprites must be on disk before the two calls below, which build the text effect and
		// the dialog from them.
		world.WriteTextEffectSprite();
		world.WriteSprite(bundle::MakeMenuResourceSprite()); // the hint dialog's
		EXPECT_TRUE(world.Level().LoadTextEffect());
		EXPECT_TRUE(world.Level().CreateHintDialog());
		// The id 100 is the one the boss triggers name. At x 9000 the boss is far outside the
		// view, so that it is the trigger that wakes it.
		boss = world.Place<RecordingActor>({{CLASS_ID, 24}, {ID, 100}, {POSX, 9000}, {POSY, 500}, {FRAME_ID, 0}, {HP_ID, 100}});
		boss->m_HP = 100; // asleep, but alive
	}
	RecordingActor* boss = nullptr;
};

TEST_F(BossWorld, TouchWarnsOpensTheHintAndWakesTheBossAfterTheText)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::BOSS, 200, 400, 400, 600, 1,
		{bundle::BossIdElement(100, true, 0, 0, false), bundle::BossDelayElement(100, false)})}));
	world.AddHero(300, 500);
	world.Step();
	GSLevel& level = world.Level();
	// The first frame of contact does all of this at once: sound, text and hint. Only the waking
	// is held back.
	EXPECT_EQ(world.Sounds().Count("SFX/WARNING"), 1);
	EXPECT_TRUE(level.m_pTextEffect->m_update);
	EXPECT_EQ(level.m_pTextEffect->m_anim, 0);
	EXPECT_TRUE(level.IsHintDialogReady());
	EXPECT_FALSE(boss->m_bActive);
	// The text runs 30 ticks (about 1.4 s); the boss wakes once it has ended.
	for (int f = 0; f < 200 && !boss->m_wokenByTrigger; ++f)
	{
		// The text effect is advanced by hand with the same 16 ms as the frame. The limit of 200
		// frames, 3.2 seconds, leaves ample room for the text and ends the loop if the boss never
		// wakes.
		world.Step();
		level.UpdateTextEffect(16.0f);
	}
	EXPECT_EQ(boss->m_wokenByTrigger, 1);
	EXPECT_TRUE(boss->m_bActive);
	EXPECT_FALSE(level.m_triggers[0]->m_bActive);
	EXPECT_TRUE(level.HasTextEffectEnded());
	// The hero is still inside. A trigger that stayed armed would sound the warning or wake the
	// boss again.
	world.Step(10);
	EXPECT_EQ(world.Sounds().Count("SFX/WARNING"), 1);
	EXPECT_EQ(boss->m_wokenByTrigger, 1);
}

TEST_F(BossWorld, MultiPlayerTriggerWaitsForEveryoneNotGameOver)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::BOSS, 200, 400, 400, 600, 1,
		{bundle::BossIdElement(100, false, 0, 0, false), bundle::BossDelayElement(0, true)})}));
	world.AddHero(300, 500);
	FakeHero* second = world.AddHero(900, 500);
	FakeHero* third = world.AddHero(950, 500);
	third->m_lives = 0;
	world.Level().InActivateActor(third);
	// The first player is inside and the third is game over, so it is the second one, at x 900,
	// who holds the trigger up.
	world.Step(3);
	EXPECT_EQ(boss->m_wokenByTrigger, 0);
	// Now everyone still playing is inside. The third stays at x 950 and must not matter.
	second->SetPosition(320, 500, 0);
	world.Step(2);
	EXPECT_EQ(boss->m_wokenByTrigger, 1);
}

TEST_F(BossWorld, StrikeTypesDifficultyAndReactivation)
{
	// Both triggers cover the hero and name the same boss, so the wake-up count shows whether one
	// or both fired. Only the second may be armed again.
	ASSERT_TRUE(Load({bundle::Trigger(tt::BOSS, 200, 400, 400, 600, 1,
						  {bundle::BossIdElement(100, false, 0, 1, false), bundle::BossDelayElement(0, false)}),
		bundle::Trigger(tt::BOSS, 200, 400, 400, 600, 2,
			{bundle::BossIdElement(100, false, 0, 0, true), bundle::BossDelayElement(0, false)})}));
	Game::m_saveData[0].m_difficulty = 3;
	world.AddHero(300, 500);
	world.Step(2);
	// Type 1 never fires; the touch trigger wakes the boss but opens no hint on difficulty 3.
	EXPECT_EQ(boss->m_wokenByTrigger, 1);
	EXPECT_FALSE(world.Level().m_bHintReady);
	auto* again = Get<CTriggerBoss>(1);
	EXPECT_FALSE(again->m_bActive);
	// The camera must be more than the view size plus 800 pixels away before it arms again.
	world.SetCamera(300 + 1080 + 799, 360);
	world.Step();
	EXPECT_FALSE(again->m_bActive);
	world.SetCamera(300 + 1080 + 801, 360);
	world.Step();
	EXPECT_EQ(boss->m_wokenByTrigger, 2); // armed and, the hero still inside, fired at once
}

// -----------------------------------------------------------------------------------------------
// Level end, checkpoint, flying cow

TEST_F(TriggerWorld, LevelEndNeedsEveryPlayerNotGameOverInside)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::LEVEL_END, 200, 400, 400, 600, 1)}));
	world.AddHero(300, 500);
	FakeHero* b = world.AddHero(900, 500);
	world.Step(2);
	// The level has not ended, since the second player is alive and at x 900, outside the
	// rectangle.
	EXPECT_EQ(world.Level().m_endValue, -1);
	b->m_lives = 0;
	world.Level().InActivateActor(b);
	world.Step();
	EXPECT_EQ(world.Level().m_endValue, 1) << "the heroes fly away";
	// This trigger names no target as a transfer does; the next level is simply the current number
	// plus one.
	EXPECT_EQ(Game::m_nextLevelId, Game::GetCurLevelId() + 1);
	EXPECT_TRUE(world.Level().m_bLevelWon);
}

TEST_F(TriggerWorld, CheckPointSavesTheSamePointForEverySlot)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::CHECK_POINT, 200, 400, 400, 600, 7, {bundle::CheckPointElement(2)})}));
	// The first player is game over and away from the trigger, so the saved values can only come
	// from the second one.
	FakeHero* a = world.AddHero(900, 500);
	world.AddHero(300, 500);
	a->m_lives = 0;
	world.Level().InActivateActor(a);
	static_cast<FakeHero*>(world.Level().GetMainPlayer(1))->m_bare = true;
	// Two slots with values that differ from all the expected ones, so a slot that was left out
	// would be noticed.
	Game::m_saveData[0].m_checkPoints.assign(2, MAINPLAYER_CHECK_POINT{-1, 0, 0, false});
	world.Step();
	for (const MAINPLAYER_CHECK_POINT& p : Game::m_saveData[0].m_checkPoints)
	{
		// The saved id is the trigger's own id 7, not the index 2 from its checkpoint element.
		EXPECT_EQ(p.checkPointID, 7);
		EXPECT_EQ(p.m_x, 300.0f);
		EXPECT_EQ(p.m_y, 500.0f);
		EXPECT_TRUE(p.m_bBare);
	}
}

TEST_F(TriggerWorld, FlyingCowFliesOnceAndTheSavedFileKeepsItsDesign)
{
	ASSERT_TRUE(Load({bundle::Trigger(tt::FLYING_COW, 200, 400, 400, 600, 1, {bundle::FlyingCowElement(false)}),
		bundle::Trigger(tt::FLYING_COW, 600, 400, 800, 600, 2, {bundle::FlyingCowElement(true)})}));
	FakeHero* hero = world.AddHero(300, 500);
	world.Step();
	EXPECT_TRUE(world.Level().m_bFlyingCowShown);
	// Cleared by hand, so that a second flight would show up as the flag being set again.
	world.Level().m_bFlyingCowShown = false;
	// Leaves the first trigger and enters it again, then goes to the second, which the file marks
	// as already triggered. Neither may set the flag, so one check at the end covers both.
	hero->SetPosition(900, 500, 0);
	world.Step();
	hero->SetPosition(300, 500, 0);
	world.Step();
	hero->SetPosition(700, 500, 0);
	world.Step();
	EXPECT_FALSE(world.Level().m_bFlyingCowShown);

	ASSERT_TRUE(Save("data/saved.xml"));
	ASSERT_TRUE(world.Level().LoadTriggers("data/saved.xml"));
	// This cow has flown during the test, yet the file holds the value it was loaded with.
	// Otherwise saving from a running level would store a cow that never flies.
	EXPECT_FALSE(Get<CTriggerFlyingCow>(0)->m_bTriggered);
	EXPECT_TRUE(Get<CTriggerFlyingCow>(1)->m_bTriggered);
}

} // namespace
