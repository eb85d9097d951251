// The in-game level editor on the actor world: the physics tools and the edited physics file,
// the level's editing hooks, the object properties as strings, and the editor's windows driven
// through the GUI environment.

#include "ActorWorld.h"

#include "ActorRecord.h"
#include "ActorsFile.h"
#include "BonusManager.h"
#include "CLinePhysics.h"
#include "CTrigger.h"
#include "CTriggerBoss.h"
#include "CTriggerCameraLock.h"
#include "CTriggerHandOver.h"
#include "EditorProxies.h"
#include "EditorView.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "IGMEditor.h"
#include "LevelFileWriters.h"
#include "Mouse.h"
#include "Physics.h"
#include "Root.h"
#include "SavedValues.h"
#include "GameValues.h"

#include "CNullDriver.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "IReadFile.h"
#include "IXMLReader.h"
#include "IrrlichtDevice.h"
#include "irrAlloc.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

using mwtest::ActorWorld;
using irr::core::position2d;
using irr::core::rect;

namespace
{

// The editor's screen is 1080 x 720 over the logical 480 x 320: logical points that are
// multiples of 4 land on whole editor pixels (4 -> 9).
position2d<int> EditorPoint(int logicalX, int logicalY)
{
	return EditorView::FromLogical(logicalX, logicalY);
}

// The error stream caught in a pipe, which no file size limit reaches: it holds what the game
// says while its files cannot grow (a full disk, as they see it).
class ErrorStream
{
public:
	ErrorStream()
	{
		std::fflush(stderr);
		int fds[2];
		if (pipe(fds) != 0)
			return;
		m_read = fds[0];
		m_saved = dup(2);
		dup2(fds[1], 2);
		close(fds[1]);
	}
	~ErrorStream() { Take(); }
	ErrorStream(const ErrorStream&) = delete;
	ErrorStream& operator=(const ErrorStream&) = delete;

	//! What was said since; the stream goes back where it was.
	std::string Take()
	{
		std::string text;
		if (m_read < 0)
			return text;
		std::fflush(stderr);
		dup2(m_saved, 2);
		close(m_saved);
		char buffer[4096];
		ssize_t n;
		while ((n = read(m_read, buffer, sizeof buffer)) > 0)
			text.append(buffer, static_cast<size_t>(n));
		close(m_read);
		m_read = -1;
		return text;
	}

private:
	int m_read = -1;
	int m_saved = -1;
};

class EditorWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(saved);
		std::snprintf(SAVE_GAME_FILE_NAME, sizeof SAVE_GAME_FILE_NAME, "%s/game.sav", docs.path().c_str());
		// The camera's view starts at level (0, 0): editor pixels are level pixels.
		world.SetCamera(540.0f, 360.0f);
		Root::GetSingletonPtr()->m_mouse = mouse;
	}
	void TearDown() override
	{
		EditorView::ClearKeys();
		Root::GetSingletonPtr()->m_mouse = nullptr;
	}

	//! The pointer at a logical point; one frame of the mouse with the button held or not.
	void Pointer(int x, int y, bool left, bool right = false)
	{
		mouse->m_cursorX = x;
		mouse->m_cursorY = y;
		if (left)
			mouse->PressButton(0);
		else if (mouse->IsButtonDown(0) || left != mouse->IsButtonDown(0))
			mouse->ReleaseButton(0);
		if (right)
			mouse->PressButton(2);
		else
			mouse->ReleaseButton(2);
		mouse->Update();
	}
	::Physics& Phys() { return world.PhysicsWorld(); }

	mwtest::SavedValues saved;
	mwtest::TempDir docs;
	ActorWorld world;
	Mouse pointer{"MOUSE_0"};
	Mouse* mouse = &pointer;
};

// ------------------------------------------------------------------------------------------------
// Physics tools and the edited physics file

TEST_F(EditorWorld, APolygonDrawnWithTheToolIsSavedAndReloadedAlike)
{
	bundle::PhysicsFileDef def;
	def.fieldCount = 6;
	bundle::PhysicsShapeDef box = bundle::GroundBox(300, 300, 400, 340, 16, 3, 7);
	box.extraFields = {0, 77}; // values past the four the game reads: kept with their polygon
	def.shapes.push_back(box);
	def.shapes.push_back(bundle::Polyline(8, {{10, 20}, {60, 20}, {90, 50}}));
	world.Physics(def);
	::Physics& physics = Phys();
	ASSERT_EQ(physics.GetGroundPolygons().size(), 1u);

	// Key N starts at A; clicks add B and C; N again at D finishes: A B C D clockwise (y down).
	physics.m_editState = 0;
	Pointer(40, 40, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugBox();
	EXPECT_EQ(physics.m_editState, 1);
	Pointer(80, 40, true);
	physics.UpdateDebugBox(); // B
	Pointer(80, 80, false);
	physics.UpdateDebugBox();
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE); // only A and B so far (plus the pointer): not yet
	Pointer(80, 80, true);
	physics.UpdateDebugBox(); // C
	Pointer(40, 80, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugBox(); // D, finished
	EXPECT_EQ(physics.m_editState, 0);
	ASSERT_EQ(physics.GetGroundPolygons().size(), 2u);
	const ::Physics::GroundPolygon& drawn = physics.GetGroundPolygons()[0]; // newest first
	ASSERT_EQ(drawn.count, 4);
	const position2d<int> a = EditorPoint(40, 40), c = EditorPoint(80, 80);
	EXPECT_EQ(drawn.vertices[0].x, a.X);
	EXPECT_EQ(drawn.vertices[2].y, c.Y);
	// A new polygon pushes nowhere and is ground.
	ASSERT_NE(drawn.fixture, nullptr);
	EXPECT_EQ(GetShapeProperties(drawn.fixture)->m_dirMask, 0);
	EXPECT_EQ(GetShapeCategory(drawn.fixture), 2);

	// Saved into the documents folder, then read back by the level's own reader.
	ASSERT_TRUE(physics.SaveEditorData(nullptr, (docs.path() + "/").c_str()));
	const std::string path = docs.path() + "/" + physics.GetFileName() + "_saved.bin";
	const std::vector<unsigned char> bytes = physics.EditorFileBytes();
	EXPECT_EQ(mwtest::ReadFile(path), std::string(bytes.begin(), bytes.end()));
	// A folder that is not there: refused, and nothing is left behind.
	const std::string missing = docs.path() + "/no/such/";
	EXPECT_FALSE(physics.SaveEditorData(nullptr, missing.c_str()));
	EXPECT_FALSE(mwtest::FileExists(missing + physics.GetFileName() + "_saved.bin.tmp"));
	PhysicsFileData parsed;
	ASSERT_TRUE(ParsePhysicsFile(bytes.data(), static_cast<unsigned long>(bytes.size()), parsed));
	ASSERT_EQ(parsed.records.size(), 3u);
	EXPECT_EQ(parsed.fieldCount, 6);
	EXPECT_EQ(parsed.records[1].fields, (std::vector<irr::s16>{3, 1, 16, 7, 0, 77}));
	EXPECT_EQ(parsed.records[2].Field(1), 0) << "lines are saved with field 1 = 0";
	EXPECT_EQ(parsed.records[2].Field(2), 8);

	ASSERT_TRUE(physics.CreateGround(path.c_str()));
	ASSERT_EQ(physics.GetGroundPolygons().size(), 2u);
	EXPECT_EQ(physics.EditorFileBytes(), bytes) << "the reload saves the same file again";
	ASSERT_EQ(world.Lines().GetLineInfoPoolSize(), 1);
	EXPECT_EQ(world.Lines().GetLine(0)->points.size(), 3u);
}

// Clicks quicker than a frame (pressed and let go before the frame's snapshot) add the corners of
// a shape being drawn, as slower clicks do.
TEST_F(EditorWorld, QuickClicksAddTheCornersOfAShape)
{
	::Physics& physics = Phys();
	physics.m_editState = 0;
	Pointer(40, 40, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugBox();
	ASSERT_EQ(physics.m_editState, 1);
	for (const auto& corner : {position2d<int>(80, 40), position2d<int>(80, 80)})
	{
		mouse->m_cursorX = corner.X;
		mouse->m_cursorY = corner.Y;
		mouse->PressButton(0);
		mouse->ReleaseButton(0);
		for (int frame = 0; frame < 2; ++frame)
		{
			mouse->Update();
			physics.UpdateDebugBox();
		}
	}
	EXPECT_EQ(physics.m_drawCount, 4) << "A, B, C and the pointer";
	EXPECT_EQ(physics.m_drawing[1], EditorPoint(80, 40));
	EXPECT_EQ(physics.m_drawing[2], EditorPoint(80, 80));
	Pointer(40, 80, false, true); // the right button drops the drawing
	physics.UpdateDebugBox();
}

TEST_F(EditorWorld, DrawingAndDraggingKeepPolygonsConvex)
{
	world.Ground(300, 300, 400, 340);
	::Physics& physics = Phys();

	// A bow tie (A, B, then D before C) is dropped when finished.
	Pointer(40, 40, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugBox();
	Pointer(80, 40, true);
	physics.UpdateDebugBox();
	Pointer(40, 80, true);
	physics.UpdateDebugBox();
	Pointer(80, 80, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugBox();
	EXPECT_EQ(physics.m_editState, 0);
	EXPECT_EQ(physics.GetGroundPolygons().size(), 1u);

	// The ninth click adds no vertex.
	Pointer(100, 100, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugBox();
	for (int i = 0; i < 9; ++i)
	{
		Pointer(100, 100, true);
		physics.UpdateDebugBox();
		Pointer(100, 100, false);
	}
	EXPECT_EQ(physics.m_drawCount, 8);
	Pointer(100, 100, false, true); // the right button drops the drawing
	physics.UpdateDebugBox();
	EXPECT_EQ(physics.m_editState, 0);

	// Dragging the top-right corner (400, 300) inward past the diagonal springs back.
	const position2d<int> corner(400 * 480 / 1080, 300 * 320 / 720); // logical (177, 133)
	Pointer(corner.X, corner.Y, true);
	physics.UpdateDebugBox();
	ASSERT_EQ(physics.m_editState, 2);
	Pointer(140, 150, true); // level (315, 337): inside the box, concave
	physics.UpdateDebugBox();
	Pointer(140, 150, false);
	physics.UpdateDebugBox();
	EXPECT_EQ(physics.m_editState, 0);
	EXPECT_EQ(physics.GetGroundPolygons()[0].vertices[1].x, 400.0f);
	EXPECT_EQ(physics.GetGroundPolygons()[0].vertices[1].y, 300.0f);
	// Moved outward it stays convex and is rebuilt there.
	Pointer(corner.X, corner.Y, true);
	physics.UpdateDebugBox();
	Pointer(200, 120, true);
	physics.UpdateDebugBox();
	Pointer(200, 120, false);
	physics.UpdateDebugBox();
	EXPECT_EQ(physics.GetGroundPolygons()[0].vertices[1].x, 450.0f);
	EXPECT_EQ(physics.GetGroundPolygons()[0].vertices[1].y, 270.0f);
}

TEST_F(EditorWorld, ThePickedPolygonsPropertiesChangeItAndSurviveTheFile)
{
	world.Ground(300, 300, 400, 340, 2);
	::Physics& physics = Phys();
	EXPECT_FALSE(physics.GetGroundBoxProperty(std::vector<short>(8).data())) << "nothing picked";
	// The right button over a vertex picks the polygon.
	Pointer(133, 133, false, true); // level (299, 299): the corner (300, 300) is within 9
	physics.UpdateDebugBox();
	ASSERT_EQ(physics.m_editState, 3);

	PhyBoxObjectProxy proxy;
	proxy.SetPhyBox();
	EXPECT_EQ(proxy.GetStringProp(L"$Type")[0], L"*Ground");
	proxy.SetStringProp(L"$Type", L"Hurt", 5);
	proxy.SetStringProp(L"Param", L"12", 0);
	proxy.SetStringProp(L"Up", L"1", 0);
	proxy.SetStringProp(L"Right", L"1", 0);
	proxy.SetStringProp(L"$Type", L"NoSuchKind", 0); // matches no row: nothing
	const b2Fixture* f = physics.GetGroundPolygons()[0].fixture;
	EXPECT_EQ(GetShapeCategory(f), 64);
	EXPECT_EQ(GetShapeProperties(f)->m_damage, 12);
	EXPECT_EQ(GetShapeProperties(f)->m_dirMask, 65);
	EXPECT_EQ(proxy.GetStringProp(L"$Type")[5], L"*Hurt");

	Pointer(133, 133, false, true); // back to idle
	physics.UpdateDebugBox();
	const std::vector<unsigned char> bytes = physics.EditorFileBytes();
	ASSERT_TRUE(physics.CreateGroundFromData(bytes.data(), static_cast<unsigned long>(bytes.size())));
	f = physics.GetGroundPolygons()[0].fixture;
	EXPECT_EQ(GetShapeCategory(f), 64);
	EXPECT_EQ(GetShapeProperties(f)->m_damage, 12);
	EXPECT_EQ(GetShapeProperties(f)->m_dirMask, 65);
}

// Every row of the box kinds stands for its own category: the properties window marks the row of
// the picked polygon's category, and choosing a row gives the polygon that category, which the
// edited physics file keeps.
TEST_F(EditorWorld, EachGroundKindRowShowsAndWritesItsOwnCategory)
{
	world.Ground(300, 300, 400, 340, 2);
	::Physics& physics = Phys();
	Pointer(133, 133, false, true); // picks the box by its corner (300, 300)
	physics.UpdateDebugBox();
	ASSERT_EQ(physics.m_editState, 3);
	PhyBoxObjectProxy proxy;
	proxy.SetPhyBox();

	const struct
	{
		const wchar_t* row;
		int category;
	} kinds[] = {{L"Ground", 2}, {L"Tyre", 4}, {L"Slide", 8}, {L"Solid", 16}, {L"Slide Down", 32}, {L"Hurt", 64},
		{L"Cover", 128}, {L"Transfer", 256}, {L"Slide down fast", 512}, {L"Roller", 4096}};
	ASSERT_EQ(proxy.GetStringProp(L"$Type").size(), std::size(kinds));
	for (size_t index = 0; index < std::size(kinds); ++index)
	{
		SCOPED_TRACE(testing::Message() << "row " << index);
		ASSERT_TRUE(proxy.SetStringProp(L"$Type", kinds[index].row, static_cast<int>(index)));
		ASSERT_EQ(physics.GetGroundPolygons().size(), 1u);
		EXPECT_EQ(GetShapeCategory(physics.GetGroundPolygons()[0].fixture), kinds[index].category);
		const std::vector<std::wstring> rows = proxy.GetStringProp(L"$Type");
		EXPECT_EQ(rows[index], std::wstring(L"*") + kinds[index].row);
		EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::wstring& r) { return r[0] == L'*'; }), 1);
		const std::vector<unsigned char> bytes = physics.EditorFileBytes();
		PhysicsFileData parsed;
		ASSERT_TRUE(ParsePhysicsFile(bytes.data(), static_cast<unsigned long>(bytes.size()), parsed));
		ASSERT_EQ(parsed.records.size(), 1u);
		EXPECT_EQ(parsed.records[0].Field(2), kinds[index].category) << "the category in the file";
	}
}

// A physics file the editor does not write is said with the reason, whether the system refused it
// (as a full disk does) or the ground was half edited, and nothing is left in the folder.
TEST_F(EditorWorld, APhysicsFileNotWrittenIsSaidWithItsReason)
{
	bundle::PhysicsFileDef def;
	std::vector<std::pair<int, int>> walk;
	for (int x = 0; x < 2000; x += 10)
		walk.emplace_back(x, 500 + x % 30);
	def.shapes.push_back(bundle::Polyline(8, walk)); // some 800 bytes: more than the line said
	def.shapes.push_back(bundle::GroundBox(300, 300, 400, 340, 2));
	world.Physics(def);
	::Physics& physics = Phys();
	const std::string name = physics.GetFileName() + "_saved.bin";
	ASSERT_GT(physics.EditorFileBytes().size(), 600u);

	struct Case
	{
		const char* folder;
		int state;
		bool fullDisk;
		std::string reason; // after "<name> cannot be saved: "
	} const cases[] = {
		{"full", 0, true, docs.path() + "/full/" + name + " cannot be written: " + std::strerror(EFBIG)},
		{"drawing", 1, false, "a shape is being drawn: finish it first"},
		{"dragging", 2, false, "a point is being dragged: let it go first"},
		{"picked", 3, false, "a shape is picked: let it go with the right button first"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.folder);
		const std::string folder = docs.path() + "/" + c.folder + "/";
		ASSERT_TRUE(std::filesystem::create_directory(folder));
		physics.m_editState = c.state;
		testing::internal::CaptureStderr();
		{
			std::unique_ptr<mwtest::FileSizeLimit> limit(c.fullDisk ? new mwtest::FileSizeLimit(400) : nullptr);
			EXPECT_FALSE(physics.SaveEditorData(nullptr, folder.c_str()));
			EXPECT_FALSE(physics.SaveEditorData(nullptr, folder.c_str()));
		}
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "marrowick: " + name + " cannot be saved: " + c.reason + "\n")
			<< "said once however often it is tried";
		EXPECT_TRUE(std::filesystem::is_empty(folder));
	}

	// One file refused, then not written by the system: each reason is said (once, however often).
	const std::string folder = docs.path() + "/again/";
	ASSERT_TRUE(std::filesystem::create_directory(folder));
	testing::internal::CaptureStderr();
	for (const int state : {1, 1, 0, 0})
	{
		physics.m_editState = state;
		std::unique_ptr<mwtest::FileSizeLimit> limit(state == 0 ? new mwtest::FileSizeLimit(400) : nullptr);
		EXPECT_FALSE(physics.SaveEditorData(nullptr, folder.c_str()));
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "marrowick: " + name + " cannot be saved: " + cases[1].reason +
		"\nmarrowick: " + name + " cannot be saved: " + folder + name + " cannot be written: " + std::strerror(EFBIG) +
		"\n");

	physics.m_editState = 0;
	EXPECT_TRUE(physics.SaveEditorData(nullptr, (docs.path() + "/picked/").c_str())) << "mode 0 again";
}

TEST_F(EditorWorld, ReloadAcceptsWhatTheLevelReaderAccepts)
{
	world.Ground(0, 0, 10, 10);
	::Physics& physics = Phys();
	bundle::PhysicsFileDef def;
	// An octagon (eight points, which the reader and the tool accept) and a category-0 polygon.
	bundle::PhysicsShapeDef octagon;
	octagon.dirMask = 0;
	octagon.points = {{120, 100}, {140, 100}, {160, 120}, {160, 140}, {140, 160}, {120, 160}, {100, 140}, {100, 120}};
	def.shapes.push_back(octagon);
	def.shapes.push_back(bundle::GroundBox(0, 0, 10, 10, 0));
	const std::vector<unsigned char> good = bundle::EncodePhysicsFile(def);
	ASSERT_TRUE(physics.CreateGroundFromData(good.data(), static_cast<unsigned long>(good.size())));
	ASSERT_EQ(physics.GetGroundPolygons().size(), 2u);
	EXPECT_EQ(physics.GetGroundPolygons()[0].count, 8);
	EXPECT_EQ(GetShapeCategory(physics.GetGroundPolygons()[1].fixture), 0) << "category 0 stays 0";
	// Any non-zero second field makes a polygon; the edited file keeps the value it was read with.
	std::vector<unsigned char> marked = good;
	marked[6] = 5; // field 1 of the first record, after the two counts and field 0
	ASSERT_TRUE(physics.CreateGroundFromData(marked.data(), static_cast<unsigned long>(marked.size())));
	const std::vector<unsigned char> edited = physics.EditorFileBytes();
	PhysicsFileData parsed;
	ASSERT_TRUE(ParsePhysicsFile(edited.data(), static_cast<unsigned long>(edited.size()), parsed));
	ASSERT_EQ(parsed.records.size(), 2u);
	EXPECT_EQ(parsed.records[0].Field(1), 5);
	EXPECT_EQ(parsed.records[1].Field(1), 1);
	// Nine points are refused as the reader refuses them: no assertion, the ground stays empty.
	octagon.points.push_back({110, 105});
	def.shapes = {octagon};
	const std::vector<unsigned char> bad = bundle::EncodePhysicsFile(def);
	EXPECT_FALSE(physics.CreateGroundFromData(bad.data(), static_cast<unsigned long>(bad.size())));
	EXPECT_TRUE(physics.GetGroundPolygons().empty());
	EXPECT_FALSE(physics.CreateGround("no/such/file.bin"));
	// Outside mode 0 nothing is written.
	physics.m_editState = 1;
	EXPECT_FALSE(physics.SaveEditorData(nullptr, (docs.path() + "/").c_str()));
	physics.m_editState = 0;
}

TEST_F(EditorWorld, ActorsWithPolygonBodiesAreOutlinedBesideTheGround)
{
	//! A wall-like actor whose body is a 20 x 10 box around its position.
	class Slab : public CActor
	{
	public:
		bool HasCollision() override { return true; }
		void InitActorColBox() override
		{
			CActor::InitActorColBox();
			m_pShapeDef->m_vertexCount = 4;
			m_pShapeDef->m_vertices[0].set(-10.0f, -5.0f);
			m_pShapeDef->m_vertices[1].set(10.0f, -5.0f);
			m_pShapeDef->m_vertices[2].set(10.0f, 5.0f);
			m_pShapeDef->m_vertices[3].set(-10.0f, 5.0f);
		}
	};
	world.Ground(0, 600, 1000, 700);
	world.AddHero(-3000, -3000); // the level wakes actors only while it has a player
	Slab* slab = world.Place<Slab>({{CLASS_ID, 13}, {POSX, 200}, {POSY, 100}, {FRAME_ID, 0}});
	ASSERT_NE(slab, nullptr);
	world.Step();
	ASSERT_TRUE(slab->m_bActive);
	const auto outlines = Phys().ActorPolygonOutlines();
	ASSERT_EQ(outlines.size(), 1u) << "the slab alone: round bodies and the ground are not among them";
	std::vector<std::pair<int, int> > corners;
	for (const position2d<int>& p : outlines[0])
		corners.push_back({p.X, p.Y});
	std::sort(corners.begin(), corners.end());
	EXPECT_EQ(corners, (std::vector<std::pair<int, int> >{{190, 95}, {190, 105}, {210, 95}, {210, 105}}));
}

TEST_F(EditorWorld, TheLineToolDrawsMovesAndDeletesLines)
{
	world.Line(4, {{9, 9}, {90, 9}});
	::Physics& physics = Phys();
	CLinePhysics& lines = world.Lines();
	Pointer(40, 40, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugLine();
	Pointer(80, 40, true);
	physics.UpdateDebugLine();
	Pointer(80, 80, false);
	EditorView::PressKey(EditorView::KEY_NEW_SHAPE);
	physics.UpdateDebugLine();
	ASSERT_EQ(lines.GetLineInfoPoolSize(), 2);
	EXPECT_EQ(lines.GetLine(1)->points.size(), 3u);
	EXPECT_EQ(lines.GetLine(1)->type, 4);
	EXPECT_EQ(lines.GetLine(1)->points[2].y, 180.0f);

	// Picked with the right button: its type through the proxy.
	Pointer(4, 4, false, true); // level (9, 9)
	physics.UpdateDebugLine();
	ASSERT_EQ(physics.m_editState, 3);
	PhyLineObjectProxy proxy;
	EXPECT_EQ(proxy.GetStringProp(L"$Type")[2], L"*Slope");
	proxy.SetStringProp(L"$Type", L"Pure", 5);
	EXPECT_EQ(lines.GetLine(0)->type, 64);
	Pointer(4, 4, false, true);
	physics.UpdateDebugLine();
	// Delete over a point removes its line.
	Pointer(4, 4, false);
	EditorView::PressKey(EditorView::KEY_DELETE_SHAPE);
	physics.UpdateDebugLine();
	EXPECT_EQ(lines.GetLineInfoPoolSize(), 1);
}

TEST(EditorTables, KindAndTypeIndexes)
{
	EXPECT_EQ(::Physics::GroundKindIndex(4096), 9);
	EXPECT_EQ(::Physics::GroundKindIndex(3), -1);
	EXPECT_EQ(::Physics::GroundKindBits(11), 2048);
	EXPECT_EQ(::Physics::GroundKindBits(12), -1);
	EXPECT_EQ(::Physics::LineTypeIndex(64), 5);
	EXPECT_EQ(::Physics::LineTypeIndex(32), -1);
	EXPECT_EQ(::Physics::LineTypeOfIndex(-1), -1);
	EXPECT_EQ(stringToActorClassID(L"Dog"), 13);
	EXPECT_EQ(stringToActorClassID(L"dog"), -1);
	EXPECT_EQ(stringToActorClassID(L"ThornStar"), -1);
	EXPECT_EQ(ActorCombinList().size(), 100u);
	EXPECT_EQ(ActorCombinList()[99], L"ArrowRoad");
}

// ------------------------------------------------------------------------------------------------
// Properties

TEST_F(EditorWorld, PropertyStringsReadAndWriteTheObjects)
{
	CTriggerCameraLock* lock = new CTriggerCameraLock(rect<int>(100, 200, 120, 220));
	world.Level().AddTrigger(lock);
	lock->SetTriggerSysFlag(0x32);
	lock->SetLockDirection(static_cast<CTriggerCameraLock::LOCK_CAMERA_DIRECTION>(4));
	CTriggerBoss* boss = new CTriggerBoss(rect<int>(0, 0, 10, 10));
	boss->m_textId = 3;
	world.Level().AddTrigger(boss);
	CActor* dog = world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 100}, {POSY, 200}, {HP_ID, 9}, {EX_FLAGS, 0}});
	CActor* raven = world.Place<CActor>({{CLASS_ID, 14}, {ID, 4}, {POSX, 100}, {POSY, 200}});
	ASSERT_NE(dog, nullptr);
	ASSERT_NE(raven, nullptr);

	TriggerObjectProxy lockProxy, bossProxy;
	lockProxy.SetTrigger(lock);
	bossProxy.SetTrigger(boss);
	ActorObjectProxy dogProxy, ravenProxy;
	dogProxy.SetMyAttributes(dog);
	ravenProxy.SetMyAttributes(raven);

	EXPECT_EQ(lockProxy.GetStringProp(L"$Lock Direction"), (std::vector<std::wstring>{L"Right", L"Left", L"*Up", L"Down"}));
	EXPECT_EQ(bossProxy.GetStringProp(L"$Text ID")[3], L"*zazuded won the race");
	EXPECT_EQ(lockProxy.GetStringProp(L"$Type")[1], L"*CameraLock");
	EXPECT_EQ(lockProxy.GetStringProp(L"No Such Thing"), (std::vector<std::wstring>{L""}));

	struct Case
	{
		ObjectProxy* proxy;
		const wchar_t* name;
		const wchar_t* value;
		int index;
		std::function<int()> result;
		int expected;
		const wchar_t* readBack; // the property's first string afterwards (null: not checked)
	};
	const Case cases[] = {
		{&lockProxy, L"Rect", L"30,40", 0, [&] { return lock->m_rect.LowerRightCorner.X * 1000 + lock->m_rect.LowerRightCorner.Y; }, 130240, L"30,40"},
		{&lockProxy, L"Player Count", L"5", 0, [&] { return lock->GetTriggerSysFlag(); }, 0x35, L"5"},
		{&lockProxy, L"Hard", L"1", 0, [&] { return lock->GetTriggerSysFlag(); }, 0x75, L"1"},
		{&lockProxy, L"Normal", L"0", 0, [&] { return lock->GetTriggerSysFlag(); }, 0x55, L"0"},
		{&lockProxy, L"$Lock Direction", L"Left", 1, [&] { return lock->GetLockDirection(); }, 2, L"Right"},
		{&lockProxy, L"$Lock Type", L"Locker", 1, [&] { return lock->GetLockType(); }, 1, L"Blocker"},
		{&lockProxy, L"ID", L"99", 0, [&] { return lock->m_id; }, 1, L"1"},
		{&bossProxy, L"$Text ID", L"finish him", 4, [&] { return boss->m_textId; }, 4, nullptr},
		{&bossProxy, L"delay time", L"250", 0, [&] { return boss->m_delayTime; }, 250, L"250"},
		{&dogProxy, L"Hard", L"1", 0, [&] { return dog->m_params[EX_FLAGS]; }, 0x40, L"1"},
		{&dogProxy, L"Hard", L"0", 0, [&] { return dog->m_params[EX_FLAGS]; }, 0, L"0"},
		{&dogProxy, L"Player Count", L"18", 0, [&] { return dog->m_params[EX_FLAGS]; }, 2, L"2"},
		{&dogProxy, L"Kill Me U Got Score:", L"500", 0, [&] { return raven->m_killScore * 0 + dog->m_killScore; }, 500, L"500"},
		{&dogProxy, L"HP_ID", L"40", 0, [&] { return dog->m_params[HP_ID]; }, 40, L"40"},
	};
	for (const Case& c : cases)
	{
		EXPECT_TRUE(c.proxy->SetStringProp(c.name, c.value, c.index)) << c.name;
		EXPECT_EQ(c.result(), c.expected) << c.name << " = " << c.value;
		if (c.readBack)
		{
			EXPECT_EQ(c.proxy->GetStringProp(c.name)[0], c.readBack) << c.name;
		}
	}
	EXPECT_TRUE(dogProxy.GetBoolProp(L"Hard") == false);

	// A dog lists its two ends and no peck; a raven its peck and no ends; EX_FLAGS never.
	auto names = [](const ObjectProxy& p) {
		std::vector<std::wstring> out;
		for (const ProxyAttribute& a : p.m_attributes)
			out.push_back(a.name);
		return out;
	};
	auto has = [](const std::vector<std::wstring>& list, const wchar_t* name) {
		return std::find(list.begin(), list.end(), name) != list.end();
	};
	const std::vector<std::wstring> dogNames = names(dogProxy), ravenNames = names(ravenProxy);
	EXPECT_TRUE(has(dogNames, L"LEFT_END") && has(dogNames, L"RIGHT_END") && !has(dogNames, L"RAVEN_PECK"));
	EXPECT_TRUE(has(ravenNames, L"RAVEN_PECK") && !has(ravenNames, L"LEFT_END") && !has(ravenNames, L"EX_FLAGS"));

	// The standard rows come first, then one row per attribute.
	const std::vector<Property> rows = getSelectionProperties(&lockProxy);
	ASSERT_EQ(rows.size(), 10u);
	EXPECT_EQ(rows[0].name, L"$Type");
	EXPECT_TRUE(rows[0].isStandard);
	EXPECT_EQ(rows[8].name, L"$Lock Type");
	EXPECT_TRUE(rows[8].isCustom);
	EXPECT_TRUE(getSelectionProperties(nullptr).empty());

	// Strings of positions and rectangles; what cannot be read stays 0.
	EXPECT_EQ(stringToRect(L"1,2,3"), rect<int>(1, 2, 3, 0));
	EXPECT_EQ(stringToPoint2D(L"x"), position2d<int>(0, 0));
	EXPECT_EQ(stringToInt(L"abc"), 0);
	const rect<int> r(-5, 6, 7, 8);
	EXPECT_EQ(rectToString(&r), L"-5,6,7,8");
}

// A transfer's target (a row of the level table, a position, a waiting time) is edited as
// properties and survives the edited trigger file.
TEST_F(EditorWorld, TheTransferTargetIsEditedAndSavedByLevelName)
{
	world.LevelTable({"harbour", "a_level_whose_name_runs_past_thirty", "caves"});
	GSLevel& level = world.Level();
	CTriggerTransfer* transfer = new CTriggerTransfer(rect<int>(0, 0, 20, 20));
	transfer->m_targetLevel = 2;
	transfer->m_targetX = 400;
	transfer->m_targetY = 1800;
	transfer->m_time = CTriggerTransfer::NEVER;
	level.AddTrigger(transfer);
	TriggerObjectProxy proxy;
	proxy.SetTrigger(transfer);

	const std::vector<Property> rows = getSelectionProperties(&proxy);
	ASSERT_EQ(rows.size(), 11u);
	EXPECT_EQ(rows[8].name, L"$Level ID");
	EXPECT_EQ(rows[9].name, L"Transfer Position");
	EXPECT_EQ(rows[9].type, EAT_POSITION2D);
	EXPECT_EQ(rows[10].name, L"Trigger Time");
	EXPECT_TRUE(rows[10].isCustom);
	EXPECT_EQ(proxy.GetStringProp(L"$Level ID"),
		(std::vector<std::wstring>{L"Level harbour", L"Level a_level_whose_name_runs_p", L"*Level caves"}));
	EXPECT_EQ(proxy.GetStringProp(L"Transfer Position")[0], L"400,1800");
	EXPECT_EQ(proxy.GetStringProp(L"Trigger Time")[0], L"-1");

	struct Case
	{
		const wchar_t* name;
		const wchar_t* value;
		int index;
		int level, x, y;
		irr::u32 time;
	};
	const Case cases[] = {
		{L"$Level ID", L"Level harbour", 0, 0, 400, 1800, CTriggerTransfer::NEVER},
		{L"$Level ID", L"Level nowhere", 3, 0, 400, 1800, CTriggerTransfer::NEVER}, // no such row
		{L"$Level ID", L"", -1, 0, 400, 1800, CTriggerTransfer::NEVER},
		{L"Transfer Position", L"-20,35", 0, 0, -20, 35, CTriggerTransfer::NEVER},
		{L"Transfer Position", L"5000000,y", 0, 0, CTrigger::MAX_COORDINATE, 0, CTriggerTransfer::NEVER},
		{L"Transfer Position", L"64,-9000000", 0, 0, 64, -CTrigger::MAX_COORDINATE, CTriggerTransfer::NEVER},
		{L"Trigger Time", L"1500", 0, 0, 64, -CTrigger::MAX_COORDINATE, 1500},
		{L"$Level ID", L"Level caves", 2, 2, 64, -CTrigger::MAX_COORDINATE, 1500},
	};
	for (const Case& c : cases)
	{
		EXPECT_TRUE(proxy.SetStringProp(c.name, c.value, c.index));
		EXPECT_EQ(transfer->m_targetLevel, c.level) << c.name << " = " << c.value;
		EXPECT_EQ(transfer->m_targetX, c.x) << c.name << " = " << c.value;
		EXPECT_EQ(transfer->m_targetY, c.y) << c.name << " = " << c.value;
		EXPECT_EQ(transfer->m_time, c.time) << c.name << " = " << c.value;
	}
	EXPECT_EQ(proxy.GetStringProp(L"Transfer Position")[0], L"64,-1000000");
	EXPECT_EQ(proxy.GetStringProp(L"$Level ID")[2], L"*Level caves");

	Game::m_curLevelTriggersFile = "data/level/transfer_triggers.xml";
	ASSERT_TRUE(level.SaveEditedTriggers());
	ASSERT_TRUE(level.LoadTriggers((docs.path() + "/transfer_triggers_saved.xml").c_str()));
	ASSERT_EQ(level.m_triggers.size(), 1u);
	ASSERT_EQ(level.m_triggers[0]->m_type, CTrigger::TYPE_TRANSFER);
	const CTriggerTransfer* loaded = static_cast<CTriggerTransfer*>(level.m_triggers[0]);
	EXPECT_EQ(loaded->m_targetLevel, 2);
	EXPECT_EQ(loaded->m_targetX, 64);
	EXPECT_EQ(loaded->m_targetY, -CTrigger::MAX_COORDINATE);
	EXPECT_EQ(loaded->m_time, 1500u);
}

// ------------------------------------------------------------------------------------------------
// Editing hooks and saving

TEST_F(EditorWorld, ActorsAreSavedWithTheirTriggersAndReadBack)
{
	GSLevel& level = world.Level();
	level.m_maxTriggerId = 7;
	CTrigger* first = new CTriggerPosition(rect<int>(10, 10, 30, 30));
	CTrigger* second = new CTriggerPosition(rect<int>(50, 10, 70, 30));
	level.AddTrigger(first);
	level.AddTrigger(second);
	EXPECT_EQ(first->m_id, 8);
	EXPECT_EQ(second->m_id, 9);
	CActor* actor = world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 200}, {POSY, 300}});
	ASSERT_NE(actor, nullptr);
	actor->BandTriggerID(second->m_id);
	level.ActorTriggerBanded();

	// The editor's picking in edit mode moves the starting place.
	level.m_bEditMode = true;
	level.m_pickState = 2;
	Pointer(88, 132, true); // level (198, 297): within 10 of (200, 300)
	level.UpdateEditPicking();
	EXPECT_EQ(level.m_pickState, 3);
	Pointer(100, 120, true); // level (225, 270)
	level.UpdateEditPicking();
	Pointer(100, 120, false);
	level.UpdateEditPicking();
	EXPECT_EQ(level.m_pickState, 2);
	EXPECT_EQ(actor->m_initPos.X, 225.0f);

	Game::m_curLevelLayerFile = "data/level/edit_actors.bin";
	Game::m_curLevelTriggersFile = "data/level/edit_triggers.xml";
	level.RemoveTrigger(first);
	delete first;
	ASSERT_TRUE(level.SaveEditedActors());
	ASSERT_TRUE(level.SaveEditedTriggers());

	// The actors file holds the new place and the link; the trigger file the linked trigger.
	std::vector<std::vector<short> > records;
	irr::io::IFileSystem* fs = Root::GetSingletonPtr()->m_device->getFileSystem();
	const std::string actorsPath = docs.path() + "/edit_actors_saved.xml";
	irr::io::IReadFile* file = fs->createAndOpenFile(actorsPath.c_str());
	ASSERT_NE(file, nullptr) << actorsPath;
	irr::io::IXMLReader* reader = fs->createXMLReader(file);
	ASSERT_TRUE(ReadXmlActors(reader, [&records](const irr::s16* r) {
		records.emplace_back(r, r + ACTOR_RECORD_SIZE);
		return true;
	}));
	reader->drop();
	file->drop();
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0][POSX], 225);
	EXPECT_EQ(records[0][POSY], 270);
	EXPECT_EQ(records[0][BANDED_TRIGGERS], 1);
	EXPECT_EQ(records[0][ACTOR_TRIGGER_ID_FIRST], 9);

	ASSERT_TRUE(level.LoadTriggers((docs.path() + "/edit_triggers_saved.xml").c_str()));
	ASSERT_EQ(level.m_triggers.size(), 1u);
	EXPECT_EQ(level.m_triggers[0]->m_id, 9);
	EXPECT_EQ(level.m_triggers[0]->m_rect, rect<int>(50, 10, 70, 30));
	level.ActorTriggerBanded();
	EXPECT_EQ(level.m_triggers[0]->m_pinRect.getCenter(), position2d<int>(225, 270));

	// The delete key over the starting place releases the actor; a main player never goes.
	Pointer(100, 120, false);
	EditorView::PressKey(EditorView::KEY_DELETE_ACTOR);
	level.UpdateEditPicking();
	EXPECT_TRUE(level.m_actors.empty());
	level.ReleaseActor(-1);
	level.ReleaseActor(5);
}

TEST_F(EditorWorld, TheLinkToolMovesALinkToOneActorOrDropsIt)
{
	GSLevel& level = world.Level();
	CTrigger* trigger = new CTriggerPosition(rect<int>(50, 10, 70, 30));
	level.AddTrigger(trigger);
	CActor* near = world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 200}, {POSY, 300}});
	CActor* far = world.Place<CActor>({{CLASS_ID, 13}, {ID, 4}, {POSX, 400}, {POSY, 300}});
	ASSERT_TRUE(near && far);
	near->BandTriggerID(trigger->m_id);
	far->BandTriggerID(trigger->m_id);
	level.ActorTriggerBanded();
	level.m_bEditMode = true;
	const auto holds = [trigger](const CActor* actor) {
		const auto& ids = actor->m_bandTriggerIDs;
		return std::find(ids.begin(), ids.end(), trigger->m_id) != ids.end();
	};
	ASSERT_TRUE(holds(near) && holds(far));
	// Logical (28, 8) is editor (63, 18), inside the trigger; (176, 132) is (396, 297), within
	// reach of the far actor's starting place; (120, 8) is (270, 18), near nothing.
	const auto drag = [&](int x, int y) {
		Pointer(28, 8, true);
		level.Debug_TrigerActorBand();
		EXPECT_EQ(level.m_bandState, 1);
		Pointer(x, y, true);
		level.Debug_TrigerActorBand();
		Pointer(x, y, false);
		level.Debug_TrigerActorBand();
		EXPECT_EQ(level.m_bandState, 0);
		level.Debug_TrigerActorBand(); // the next frame links again
	};

	drag(176, 132);
	EXPECT_FALSE(holds(near));
	EXPECT_TRUE(holds(far));
	EXPECT_EQ(trigger->m_pinRect.getCenter(), position2d<int>(400, 300));

	drag(120, 8);
	EXPECT_FALSE(holds(near));
	EXPECT_FALSE(holds(far));
	EXPECT_EQ(trigger->m_pinRect.UpperLeftCorner, position2d<int>(50, 0));
}

TEST_F(EditorWorld, APressOverOverlappingActorsDragsTheLaterOne)
{
	GSLevel& level = world.Level();
	CActor* first = world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 200}, {POSY, 300}});
	CActor* second = world.Place<CActor>({{CLASS_ID, 13}, {ID, 4}, {POSX, 214}, {POSY, 305}});
	ASSERT_TRUE(first && second);
	// The later of the two in the level's list is the one on top.
	const auto at = [&level](const CActor* actor) {
		for (irr::u32 i = 0; i < level.m_actors.size(); ++i)
			if (level.m_actors[i] == actor)
				return static_cast<int>(i);
		return -1;
	};
	const bool secondLater = at(second) > at(first);
	CActor* over = secondLater ? second : first;
	CActor* under = secondLater ? first : second;
	const float underX = under->m_posX;
	ASSERT_GE(under->GetFrameWidth(0), 16);
	ASSERT_GE(under->GetFrameHeight(0), 10);
	level.m_bEditMode = true;
	level.m_pickState = 0;

	const position2d<int> press = EditorPoint(92, 132); // in both frame boxes
	ASSERT_EQ(press, position2d<int>(207, 297));
	Pointer(92, 132, true);
	level.UpdateEditPicking();
	EXPECT_EQ(level.m_pickedActor, at(over));
	EXPECT_EQ(level.m_pickState, 1);

	Pointer(120, 100, true);
	level.UpdateEditPicking();
	const position2d<int> to = EditorPoint(120, 100);
	EXPECT_EQ(over->m_posX, static_cast<float>(to.X));
	EXPECT_EQ(over->m_posY, static_cast<float>(to.Y));
	EXPECT_EQ(under->m_posX, underX);

	Pointer(120, 100, false);
	level.UpdateEditPicking();
	EXPECT_EQ(level.m_pickState, 0);
	EXPECT_EQ(level.m_pickedActor, -1);
}

// A null driver that keeps the colour of every 2D line and filled rectangle drawn, and where each
// rectangle went.
class ColourDriver : public irr::video::CNullDriver
{
public:
	explicit ColourDriver(irr::io::IFileSystem* files) : CNullDriver(files, irr::core::dimension2d<irr::s32>(480, 320)) {}
	void draw2DLine(const position2d<irr::s32>&, const position2d<irr::s32>&, irr::video::SColor colour) override
	{
		lines.push_back(colour.toARGB());
	}
	void draw2DRectangle(irr::video::SColor colour, const rect<irr::s32>& r, const rect<irr::s32>*) override
	{
		fills.push_back(colour.toARGB());
		places.push_back(r);
	}
	//! Draws with this driver in place of the root's.
	void Draw(const std::function<void()>& draw)
	{
		Root* root = Root::GetSingletonPtr();
		irr::video::IVideoDriver* kept = root->m_driver;
		root->m_driver = this;
		draw();
		root->m_driver = kept;
	}
	std::vector<irr::u32> lines, fills;
	std::vector<rect<irr::s32> > places;
};

TEST_F(EditorWorld, TriggersAreDrawnInTheirEditorColours)
{
	GSLevel& level = world.Level();
	CTrigger* picked = new CTriggerPosition(rect<int>(10, 10, 30, 30));
	CTrigger* other = new CTriggerPosition(rect<int>(50, 10, 70, 30));
	level.AddTrigger(picked);
	level.AddTrigger(other);
	picked->m_bSelected = true;
	level.m_bEditMode = true;

	ColourDriver* driver = new (irr::EMH_DEFAULT) ColourDriver(Root::GetSingletonPtr()->m_device->getFileSystem());
	driver->Draw([&level] { level.DebugDraw(); });

	// Per trigger: four edges and two centre lines in blue, then the link line and the pin in
	// translucent yellow for the selected trigger, white for the other.
	const irr::u32 blue = 0xFF0000FFu, yellow = 0xB4FFFF00u, white = 0xFFFFFFFFu;
	const std::vector<irr::u32> lines = {blue, blue, blue, blue, blue, blue, yellow, blue, blue, blue, blue, blue, blue, white};
	EXPECT_EQ(driver->lines, lines);
	EXPECT_EQ(driver->fills, (std::vector<irr::u32>{yellow, white}));
	driver->drop();
}

// With the view scrolled away from the level's corner, the picked actor's highlight covers the
// actor under the pointer and a hovered starting place's square lies around it.
TEST_F(EditorWorld, TheEditOverlaysFollowTheScrolledView)
{
	world.SetCamera(540.0f + 1350.0f, 360.0f + 900.0f); // the view's corner at level (1350, 900)
	GSLevel& level = world.Level();
	CActor* dog = world.Place<CActor>({{CLASS_ID, 13}, {ID, 3}, {POSX, 1620}, {POSY, 1260}, {FRAME_ID, 0}});
	ASSERT_NE(dog, nullptr);
	dog->m_initPos.set(1440.0f, 1080.0f);
	const int w = dog->GetFrameWidth(0), h = dog->GetFrameHeight(0);
	ASSERT_GE(w, 8);
	ASSERT_GE(h, 8);
	level.m_bEditMode = true;
	ColourDriver* driver = new (irr::EMH_DEFAULT) ColourDriver(Root::GetSingletonPtr()->m_device->getFileSystem());
	// A logical rectangle of the editor's level rectangle (corners 4 / 9 of the editor's pixels).
	const auto onScreen = [](int left, int top, int right, int bottom) {
		return rect<irr::s32>(left * 480 / 1080, top * 320 / 720, right * 480 / 1080, bottom * 320 / 720);
	};
	const auto filled = [driver](irr::u32 colour) {
		std::vector<rect<irr::s32> > found;
		for (size_t i = 0; i < driver->fills.size(); ++i)
			if (driver->fills[i] == colour)
				found.push_back(driver->places[i]);
		return found;
	};
	const irr::u32 picked = 0x6E00FF00u, start = 0x6E0000FFu;

	// The pointer on the dog: level (1620, 1260 - h / 2), screen (270, 360 - h / 2) in the editor.
	Pointer(120, (360 - h / 2) * 320 / 720, false);
	level.m_pickState = 0;
	level.UpdateEditPicking();
	ASSERT_EQ(level.m_pickedActor, 0);
	driver->Draw([&level] { level.DrawEditOverlays(); });
	EXPECT_EQ(filled(picked), (std::vector<rect<irr::s32> >{onScreen(270 - w / 2, 360 - h, 270 + w / 2, 360)}));
	EXPECT_EQ(filled(start), (std::vector<rect<irr::s32> >{onScreen(80, 170, 100, 190)}));

	// The pointer on the starting place, level (1440, 1080): screen (90, 180).
	driver->fills.clear();
	driver->places.clear();
	Pointer(40, 80, false);
	level.m_pickState = 2;
	level.UpdateEditPicking();
	ASSERT_EQ(level.m_pickedStartActor, 0);
	driver->Draw([&level] { level.DrawEditOverlays(); });
	EXPECT_EQ(filled(picked), (std::vector<rect<irr::s32> >{onScreen(80, 170, 100, 190)}));
	driver->drop();
}

// ------------------------------------------------------------------------------------------------
// The editor's windows

class EditorWindows : public EditorWorld
{
protected:
	void SetUp() override
	{
		EditorWorld::SetUp();
		device = Root::GetSingletonPtr()->m_device;
		gui = device->getGUIEnvironment();
		ASSERT_NE(gui, nullptr);
		editor = GetIGMEditor();
		editor->Init(device, &world.Level());
		gui->setUserEventReceiver(editor);
		Key(irr::KEY_F2); // shown
	}
	void TearDown() override
	{
		gui->setUserEventReceiver(nullptr);
		ReleaseIGMEditor();
		EditorWorld::TearDown();
	}
	void Key(irr::EKEY_CODE key)
	{
		irr::SEvent e;
		e.EventType = irr::EET_KEY_INPUT_EVENT;
		e.KeyInput.Key = key;
		e.KeyInput.Char = 0;
		e.KeyInput.Shift = e.KeyInput.Control = false;
		e.KeyInput.PressedDown = true;
		editor->OnEvent(e);
		e.KeyInput.PressedDown = false;
		editor->OnEvent(e);
	}
	//! A left click at a logical point: the editor first, then the GUI (as the device routes it).
	void Click(int x, int y)
	{
		Pointer(x, y, true);
		for (irr::EMOUSE_INPUT_EVENT kind : {irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP})
		{
			irr::SEvent e;
			e.EventType = irr::EET_MOUSE_INPUT_EVENT;
			e.MouseInput.X = x;
			e.MouseInput.Y = y;
			e.MouseInput.Wheel = 0.0f;
			e.MouseInput.Event = kind;
			if (!editor->OnEvent(e))
				gui->postEventFromUser(e);
		}
		Pointer(x, y, false);
	}
	//! "Save Level" > "Save Current Level" through the menu bar ("Save Level" is its fifth item).
	void SaveCurrentLevel()
	{
		ASSERT_EQ(editor->GetMenu()->getSubMenu(4)->getItemCommandId(0), 1012);
		int x = 4;
		for (int i = 0; i < 4; ++i)
			x += gui->getTextWidth(editor->GetMenu()->getItemText(static_cast<irr::u32>(i))) + 16;
		const int barX = (x + 8) * 480 / 1080 + 1;
		Click(barX, 4);
		Click(barX + 2, (18 + 2 + 8) * 320 / 720 + 1);
	}
	void RightClick(int x, int y)
	{
		Pointer(x, y, false);
		irr::SEvent e;
		e.EventType = irr::EET_MOUSE_INPUT_EVENT;
		e.MouseInput.X = x;
		e.MouseInput.Y = y;
		e.MouseInput.Wheel = 0.0f;
		e.MouseInput.Event = irr::EMIE_RMOUSE_LEFT_UP;
		editor->OnEvent(e);
	}

	irr::IrrlichtDevice* device = nullptr;
	irr::gui::IGUIEnvironment* gui = nullptr;
	IGMEditor* editor = nullptr;
};

TEST_F(EditorWindows, TheTriggerToolAddsSelectsAndEditsATrigger)
{
	EXPECT_TRUE(editor->IsVisible());
	// "Trigger" (id 1 of the tool window at (0, 50)): logical (12, 40) is editor (27, 90).
	Click(12, 40);
	EXPECT_EQ(editor->GetTool(), IGMEditor::TOOL_TRIGGER);
	// "Add" (id 1 of the action window at (0, 400)).
	Click(12, 204);
	EXPECT_EQ(editor->GetAction(), IGMEditor::ACTION_ADD);
	// A click into the level opens the New window with the trigger kinds, nothing chosen.
	Click(240, 160);
	ASSERT_TRUE(editor->GetNewWindow()->isVisible());
	EXPECT_EQ(editor->GetAction(), IGMEditor::ACTION_NONE);
	EXPECT_EQ(editor->GetNewCombo()->getItemCount(), 13u);
	EXPECT_EQ(editor->GetCreationRect(), rect<int>(530, 350, 550, 370));
	// OK without a kind does nothing; CANCEL leaves the editor ready to add at the next click.
	Click(380, 218);
	EXPECT_TRUE(world.Level().m_triggers.empty());
	Click(424, 218); // CANCEL (100, 140)-(155, 160) of the New window
	EXPECT_FALSE(editor->GetNewWindow()->isVisible());
	EXPECT_EQ(editor->GetAction(), IGMEditor::ACTION_ADD);
	Click(240, 160);
	// Open the list and choose row 1, "CameraLock"; then OK.
	Click(396, 168);
	Click(396, 180);
	EXPECT_EQ(editor->GetNewCombo()->getSelected(), 1);
	Click(380, 218);
	ASSERT_EQ(world.Level().m_triggers.size(), 1u);
	CTrigger* trigger = world.Level().m_triggers[0];
	EXPECT_EQ(trigger->m_type, CTrigger::TYPE_CAMERA_LOCK);
	EXPECT_EQ(trigger->m_rect, rect<int>(530, 350, 550, 370));
	EXPECT_EQ(static_cast<CTriggerCameraLock*>(trigger)->GetLockDirection(), 4);
	EXPECT_FALSE(editor->GetNewWindow()->isVisible());
	EXPECT_EQ(editor->GetAction(), IGMEditor::ACTION_NONE);

	// The right button over it selects it and fills the properties window.
	RightClick(240, 160);
	ASSERT_NE(editor->GetSelection(), nullptr);
	const std::vector<CProperty>& rows = editor->GetPropertyRows();
	ASSERT_EQ(rows.size(), 10u);
	const CProperty& direction = rows[9];
	ASSERT_EQ(direction.name, L"$Lock Direction");
	ASSERT_NE(direction.input, nullptr);
	auto* combo = static_cast<irr::gui::IGUIComboBox*>(direction.input);
	EXPECT_EQ(combo->getSelected(), 2) << "Up";
	// Choosing "Left" in that row's list reaches the editor as the row's combo box (id 0).
	combo->setSelected(1);
	irr::SEvent changed;
	changed.EventType = irr::EET_GUI_EVENT;
	changed.GUIEvent.Caller = combo;
	changed.GUIEvent.EventType = irr::gui::EGET_COMBO_BOX_CHANGED;
	EXPECT_TRUE(editor->OnEvent(changed));
	EXPECT_EQ(static_cast<CTriggerCameraLock*>(trigger)->GetLockDirection(), 2);
	// The window is as high as its rows: 5 + 45 (type) + 40 (rect) + 25 x 6 + 50.
	EXPECT_EQ(editor->GetPropertiesWindow()->getRelativePosition().getHeight(), 5 + 45 + 40 + 6 * 25 + 50);

	// Right button over empty space: no selection, the window empties, the actions release.
	RightClick(20, 300);
	EXPECT_EQ(editor->GetSelection(), nullptr);
	EXPECT_TRUE(editor->GetPropertyRows().empty());
	EXPECT_EQ(editor->GetPropertiesWindow()->getRelativePosition().getHeight(), 43);
}

TEST_F(EditorWindows, TheBonusToolEditsAndAddsTheLevelsBonuses)
{
	BonusManager* bonuses = world.Level().GetBonusManager();
	ASSERT_NE(bonuses, nullptr);
	bonuses->m_editMode = 1;
	// "Bonus" (id 4 of the tool window): logical (12, 67) is editor (27, 150). Only this tool lets
	// the bonus manager pick, drag and delete; any other tool stops it.
	Click(12, 67);
	EXPECT_EQ(editor->GetTool(), IGMEditor::TOOL_BONUS);
	EXPECT_TRUE(bonuses->m_bEditing);
	EXPECT_EQ(bonuses->m_editMode, 0);
	Click(12, 40);
	EXPECT_FALSE(bonuses->m_bEditing);
	Click(12, 67);

	// "Add", a click into the level, a kind and OK: the bonus lies at the click's centre.
	Click(12, 204);
	Click(240, 160);
	ASSERT_TRUE(editor->GetNewWindow()->isVisible());
	EXPECT_EQ(editor->GetNewCombo()->getItemCount(), 12u);
	editor->GetNewCombo()->setSelected(BonusManager::BONUS_LIFE);
	Click(380, 218);
	ASSERT_EQ(bonuses->GetBonuses().size(), 1u);
	EXPECT_EQ(bonuses->GetBonuses()[0], (stBonus{BonusManager::BONUS_LIFE, 540, 360}));
	// The list's last rows name no kind the bonus file may hold: nothing is added.
	Click(12, 204);
	Click(100, 100);
	editor->GetNewCombo()->setSelected(11);
	Click(380, 218);
	EXPECT_EQ(bonuses->GetBonuses().size(), 1u);
}

TEST_F(EditorWindows, KeysAndMenusSwitchTheEditModeAndTheWindows)
{
	GSLevel& level = world.Level();
	level.m_pickState = 2;
	Key(irr::KEY_F3);
	EXPECT_TRUE(level.m_bEditMode);
	EXPECT_EQ(level.m_pickState, 2) << "a drag state of 2 survives";
	Key(irr::KEY_F3);
	EXPECT_FALSE(level.m_bEditMode);
	Key(irr::KEY_F3);
	// F2 hides the editor and lets the level run, but leaves the check mark.
	Key(irr::KEY_F2);
	EXPECT_FALSE(editor->IsVisible());
	EXPECT_FALSE(level.m_bEditMode);
	irr::gui::IGUIContextMenu* levelFile = editor->GetMenu()->getSubMenu(2);
	EXPECT_TRUE(levelFile->isItemChecked(static_cast<irr::u32>(levelFile->findItemWithCommandId(1010))));
	Key(irr::KEY_F2);

	// "Save Current Level" from its menu writes the three files into the documents folder.
	world.Ground(300, 300, 400, 340);
	Game::m_curLevelLayerFile = "data/level/menu_actors.bin";
	Game::m_curLevelTriggersFile = "data/level/menu_triggers.xml";
	Game::m_curLevelBonusFile = "data/level/menu_bonus.xml";
	level.AddItemToBonusManager(stBonus{BonusManager::BONUS_GUN, 120, -40});
	SaveCurrentLevel();
	EXPECT_TRUE(mwtest::FileExists(docs.path() + "/menu_actors_saved.xml"));
	EXPECT_TRUE(mwtest::FileExists(docs.path() + "/menu_triggers_saved.xml"));
	EXPECT_TRUE(mwtest::FileExists(docs.path() + "/" + Phys().GetFileName() + "_saved.bin"));
	// The bonus file beside them reads back as the level's bonuses.
	BonusManager reader;
	std::string problem;
	ASSERT_TRUE(reader.LoadBonusFile((docs.path() + "/menu_bonus_saved.xml").c_str(), &problem)) << problem;
	EXPECT_EQ(reader.GetBonuses(), level.GetBonusManager()->GetBonuses());
}

// "Save Current Level" answers every time it is chosen: each file it cannot write (the physics
// file refused while a shape is drawn or while no ground is loaded, every file on a full disk) is
// said on the error stream, the same failure again too, and named with its reason in the editor's
// "Not saved" window; a save that writes every file leaves no such window.
TEST_F(EditorWindows, SaveCurrentLevelSaysEachFileItCannotWriteEveryTime)
{
	world.Ground(300, 300, 400, 340);
	Game::m_curLevelPhyFile = ("data/level/" + Phys().GetFileName() + ".bin").c_str();
	Game::m_curLevelLayerFile = "data/level/save_actors.bin";
	Game::m_curLevelTriggersFile = "data/level/save_triggers.xml";
	Game::m_curLevelBonusFile = "data/level/save_bonus.xml";
	const std::string folder = docs.path() + "/";
	const std::string files[] = {
		Phys().GetFileName() + "_saved.bin", "save_actors_saved.xml", "save_triggers_saved.xml", "save_bonus_saved.xml"};
	const std::string drawing = "a shape is being drawn: finish it first";
	std::vector<std::string> full;
	for (const std::string& file : files)
		full.push_back(folder + file + " cannot be written: " + std::strerror(EFBIG));

	struct Case
	{
		const char* what;
		int editState;
		bool fullDisk;
		bool noGround;
		std::vector<std::string> reasons; // per file: why it is not written, empty when it is
	} const cases[] = {
		{"a shape being drawn", 1, false, false, {drawing, "", "", ""}},
		{"the same refusal again", 1, false, false, {drawing, "", "", ""}},
		{"a full disk", 0, true, false, full},
		{"the same full disk again", 0, true, false, full},
		{"no ground loaded", 0, false, true, {"no level ground is loaded", "", "", ""}},
		{"room", 0, false, false, {"", "", "", ""}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Phys().m_editState = c.editState;
		::Physics* const physics = Singleton<::Physics>::msSingleton;
		if (c.noGround)
			Singleton<::Physics>::msSingleton = nullptr;
		std::string said;
		{
			ErrorStream errors;
			{
				std::unique_ptr<mwtest::FileSizeLimit> limit(c.fullDisk ? new mwtest::FileSizeLimit(16) : nullptr);
				SaveCurrentLevel();
			}
			said = errors.Take();
		}
		Singleton<::Physics>::msSingleton = physics;

		std::string expected;
		std::wstring named;
		for (size_t i = 0; i < std::size(files); ++i)
		{
			if (c.reasons[i].empty())
			{
				EXPECT_TRUE(mwtest::FileExists(folder + files[i])) << files[i];
				continue;
			}
			const std::string failure = files[i] + " cannot be saved: " + c.reasons[i];
			expected += "marrowick: " + failure + "\n";
			named += (named.empty() ? L"" : L" ") + std::wstring(failure.begin(), failure.end());
		}
		EXPECT_EQ(said, expected);
		irr::gui::IGUIWindow* answer = editor->GetSaveAnswerWindow();
		if (named.empty())
		{
			EXPECT_TRUE(!answer || !answer->isVisible());
			continue;
		}
		ASSERT_NE(answer, nullptr);
		EXPECT_TRUE(answer->isVisible());
		EXPECT_STREQ(answer->getText(), L"Not saved");
		// On the screen, right of the tool windows, each line whole within it.
		const rect<irr::s32> box = answer->getAbsolutePosition();
		EXPECT_GE(box.UpperLeftCorner.X, 200);
		EXPECT_LE(box.LowerRightCorner.X, 1080);
		EXPECT_LE(box.LowerRightCorner.Y, 720);
		std::wstring shown;
		for (const irr::gui::IGUIElement* line : answer->getChildren())
			if (line->getType() == irr::gui::EGUIET_STATIC_TEXT)
			{
				shown += (shown.empty() ? L"" : L" ") + std::wstring(line->getText());
				EXPECT_LE(gui->getTextWidth(line->getText()), line->getAbsolutePosition().getWidth()) << line->getText();
			}
		EXPECT_EQ(shown, named) << "its lines, joined again";
	}
	const std::vector<unsigned char> bytes = Phys().EditorFileBytes();
	EXPECT_EQ(mwtest::ReadFile(folder + files[0]), std::string(bytes.begin(), bytes.end()));
	EXPECT_TRUE(mwtest::NamesHolding(docs.path(), ".tmp").empty());
}

} // namespace
