// What the in-game level editor asks of the running level: edit mode with actor picking and
// dragging, the starting-place overlays, the trigger-link tool, trigger picking and drawing,
// removing actors, and saving the edited files.

#include "GSLevel.h"

#include "BCLevelSceneNode.h"
#include "CActor.h"
#include "CTrigger.h"
#include "EditorView.h"
#include "Game.h"
#include "Physics.h"
#include "SaveFileGuard.h"

#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IrrlichtDevice.h"
#include "Root.h"

namespace
{
typedef irr::core::position2d<int> Point;

// The actor's position is the bottom centre of its box. A 40 by 60 frame at (100, 200) gives the
// corners (80, 140) and (120, 200).
irr::core::rect<int> FrameBox(const CActor* actor)
{
	const int w = actor->GetFrameWidth(0), h = actor->GetFrameHeight(0);
	const int x = static_cast<int>(actor->m_posX), y = static_cast<int>(actor->m_posY);
	return irr::core::rect<int>(x - w / 2, y - h, x + w / 2, y);
}

Point StartOf(const CActor* actor)
{
	return Point(static_cast<int>(actor->m_initPos.X), static_cast<int>(actor->m_initPos.Y));
}

irr::core::rect<int> StartSquare(const Point& s, int half)
{
	return irr::core::rect<int>(s.X - half, s.Y - half, s.X + half, s.Y + half);
}

// All four edges count as inside, so a start square with a half size of 10 takes in 21 pixels each
// way.
bool Inside(const irr::core::rect<int>& r, const Point& p)
{
	return p.X >= r.UpperLeftCorner.X && p.X <= r.LowerRightCorner.X && p.Y >= r.UpperLeftCorner.Y &&
		p.Y <= r.LowerRightCorner.Y;
}

void Triangle(const Point& s, irr::video::SColor colour)
{
	const Point top(s.X, s.Y - 10), left(s.X - 10, s.Y + 10), right(s.X + 10, s.Y + 10);
	EditorView::Line(top, left, colour);
	EditorView::Line(left, right, colour);
	EditorView::Line(right, top, colour);
}

// The folder goes first, so a dot in a folder name is not taken for the extension: "my.maps/track"
// stays "track", and "maps/track.v2.bin" gives "track.v2". A null path gives an empty name.
std::string BaseName(const char* path)
{
	std::string base = path ? path : "";
	if (const size_t slash = base.find_last_of('/'); slash != std::string::npos)
		base = base.substr(slash + 1);
	if (const size_t dot = base.find_last_of('.'); dot != std::string::npos)
		base = base.substr(0, dot);
	return base;
}

// Why a save of the level's files stopped before its writer could say anything.
const char* const kNoFiles = "the game's files cannot be reached";

// The answer of one of the editor's saves: true, or false with the failure in *failure. A save
// that stopped before its writer said why is said here, as `stopped`.
bool Answer(bool saved, std::string why, const std::string& path, const char* stopped, std::string* failure)
{
	if (saved)
		return true;
	if (why.empty())
		why = savefile::ReportWriteFailure(path.c_str(), stopped);
	// `why` is a copy, so `failure` may point at the very string the caller passed in, as
	// debug_SaveCurrLevel does.
	if (failure)
		*failure = why;
	return false;
}
} // namespace

// Runs one frame of a small state machine. States 0 and 1 hover over and drag the actors
// themselves, 2 and 3 do the same for their starting places. The steps here stay within a pair, so
// the change from one pair to the other has to be made by setting m_pickState elsewhere.
void GSLevel::UpdateEditPicking()
{
	const Point p = EditorView::MouseLevel();
	const bool down = EditorView::ButtonDown(0);
	switch (m_pickState)
	{
	case 0:
		m_pickedActor = m_pickedStartActor = -1;
		// The scan does not stop at a hit, so where boxes overlap the actor latest in the list is
		// picked.
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
			if (Inside(FrameBox(m_actors[i]), p))
			{
				m_pickedActor = static_cast<int>(i);
				if (down)
					m_pickState = 1;
			}
		break;
	case 1:
		// The index was stored on an earlier frame and the list may have shrunk since.
		// ReleaseActor, for one, sets it to -1, and the drag then ends here instead of reading
		// past the list.
		if (m_pickedActor < 0 || m_pickedActor >= static_cast<int>(m_actors.size()))
		{
			m_pickState = 0;
			m_pickedActor = -1;
			break;
		}
		// The position follows the mouse directly, with no grab offset, so the bottom centre of
		// the actor's box jumps to the cursor when the drag begins.
		if (down)
			m_actors[m_pickedActor]->SetPosition(static_cast<float>(p.X), static_cast<float>(p.Y), 0.0f);
		else
		{
			m_pickState = 0;
			m_pickedActor = -1;
		}
		break;
	case 2:
	{
		m_pickedActor = m_pickedStartActor = -1;
		// Asked once before the scan, so one answer serves all the starting places under the
		// cursor.
		const bool deleteKey = EditorView::TakeKey(EditorView::KEY_DELETE_ACTOR);
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
		{
			if (!Inside(StartSquare(StartOf(m_actors[i]), 10), p))
				continue;
			m_pickedStartActor = static_cast<int>(i);
			// A held button wins over the delete key. The drag takes the last overlapping start in
			// the list, while a delete takes the first, because it leaves the loop at once. On the
			// main player ReleaseActor does nothing, and the press is spent all the same.
			if (down)
				m_pickState = 3;
			else if (deleteKey)
			{
				// One actor a press, and the scan ends with it (the list just changed).
				ReleaseActor(static_cast<int>(i));
				m_pickedStartActor = -1;
				break;
			}
		}
		break;
	}
	case 3:
		if (m_pickedStartActor < 0 || m_pickedStartActor >= static_cast<int>(m_actors.size()))
		{
			m_pickState = 2;
			m_pickedStartActor = -1;
			break;
		}
		// Only the starting place moves; the actor stays at its current position, and the
		// overlay's white line shows the distance between them.
		if (down)
			m_actors[m_pickedStartActor]->m_initPos.set(static_cast<float>(p.X), static_cast<float>(p.Y));
		else
		{
			m_pickState = 2;
			m_pickedStartActor = -1;
		}
		break;
	}
}

// Positions are kept in level coordinates, and subtracting the view's origin turns them into
// screen coordinates for drawing. The picked marks are painted over the plain ones, so they must
// come after them.
void GSLevel::DrawEditOverlays() const
{
	const Point origin = EditorView::Origin();
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		const CActor* actor = m_actors[i];
		const Point s = StartOf(actor) - origin;
		const Point c = Point(static_cast<int>(actor->m_posX), static_cast<int>(actor->m_posY)) - origin;
		EditorView::Fill(StartSquare(s, 10), irr::video::SColor(0x6E0000FF));
		Triangle(s, irr::video::SColor(0xFF00FF00));
		EditorView::Line(c, s, irr::video::SColor(0xFFFFFFFF));
		const int index = static_cast<int>(i);
		// An index of -1 means nothing is picked and can't equal a loop index, so no separate test
		// is needed.
		if (index == m_pickedActor)
		{
			irr::core::rect<int> box = FrameBox(actor);
			box -= origin;
			EditorView::Fill(box, irr::video::SColor(0x6E00FF00));
		}
		else if (index == m_pickedStartActor || index == m_bandTargetActor)
		{
			EditorView::Fill(StartSquare(s, 10), irr::video::SColor(0x6E00FF00));
			Triangle(s, irr::video::SColor(0xFF0000FF));
		}
	}
}

// Links a trigger to an actor by dragging. State 0 looks for a trigger under the cursor, and state
// 1 moves its pin until the button is released over an actor's starting place or over empty
// ground. Hit tests are done in screen coordinates, unlike those of UpdateEditPicking.
void GSLevel::Debug_TrigerActorBand()
{
	if (!m_bEditMode)
		return;
	const Point origin = EditorView::Origin();
	const Point m = EditorView::Mouse();
	const bool down = EditorView::ButtonDown(0);
	if (m_bandState == 0)
	{
		m_bandTrigger = m_bandTargetActor = -1;
		ActorTriggerBanded();
		for (irr::u32 t = 0; t < m_triggers.size(); ++t)
		{
			CTrigger* trigger = m_triggers[t];
			trigger->m_bSelected = false;
			irr::core::rect<int> r = trigger->m_rect;
			r -= origin;
			if (Inside(r, m))
			{
				trigger->m_bSelected = true;
				// Hovering can select several overlapping triggers, but a press takes the first of
				// them in list order and ends the scan.
				if (down)
				{
					m_bandState = 1;
					m_bandTrigger = static_cast<int>(t);
					return;
				}
			}
		}
		return;
	}
	if (m_bandTrigger < 0 || m_bandTrigger >= static_cast<int>(m_triggers.size()))
	{
		m_bandState = 0;
		return;
	}
	CTrigger* trigger = m_triggers[m_bandTrigger];
	// The pin is stored in level coordinates, so the origin is added back to the mouse position.
	trigger->debug_SetLinkerPinPos(origin.X + m.X, origin.Y + m.Y);
	m_bandTargetActor = -1;
	// The drop square reaches 13 pixels from the start, 3 more than the drawn one, so a near miss
	// still links. The last match in the list wins.
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		if (Inside(StartSquare(StartOf(m_actors[i]) - origin, 13), m))
			m_bandTargetActor = static_cast<int>(i);
	if (!down)
	{
		// The trigger's id is taken off every actor before it is given to the target, so a drop
		// leaves at most one actor linked to it. A drop on empty ground therefore removes the
		// link, and the pin is reset.
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
			m_actors[i]->UnBandTriggerID(trigger->m_id);
		if (m_bandTargetActor >= 0)
			m_actors[m_bandTargetActor]->BandTriggerID(trigger->m_id);
		else
			trigger->debug_ResetLinkerPinPos();
		m_bandState = 0;
	}
}

// Where triggers overlap, the first in list order is returned; null means that none contains the
// point.
CTrigger* GSLevel::PickTheTrigger() const
{
	const Point p = EditorView::MouseLevel();
	const irr::core::vector3d<float> point(static_cast<float>(p.X), static_cast<float>(p.Y), 0.0f);
	for (irr::u32 t = 0; t < m_triggers.size(); ++t)
		if (m_triggers[t]->IsColWithTrigger(point))
			return m_triggers[t];
	return nullptr;
}

void GSLevel::DebugDraw() const
{
	// The rectangles, their centre lines and link pins, on the editor's screen, in the colours of
	// the triggers' own editor drawing.
	const Point origin = EditorView::Origin();
	const irr::video::SColor colour(CTrigger::EDITOR_RECT_COLOUR);
	for (irr::u32 t = 0; t < m_triggers.size(); ++t)
	{
		const CTrigger* trigger = m_triggers[t];
		// This is a copy, so shifting it by the origin leaves the trigger's own rectangle alone.
		// The pin below is treated the same way.
		irr::core::rect<int> r = trigger->m_rect;
		r -= origin;
		const Point a = r.UpperLeftCorner, b(r.LowerRightCorner.X, r.UpperLeftCorner.Y), c = r.LowerRightCorner,
					d(r.UpperLeftCorner.X, r.LowerRightCorner.Y);
		EditorView::Line(a, b, colour);
		EditorView::Line(b, c, colour);
		EditorView::Line(c, d, colour);
		EditorView::Line(d, a, colour);
		const Point centre = r.getCenter();
		EditorView::Line(Point(a.X, centre.Y), Point(b.X, centre.Y), colour);
		EditorView::Line(Point(centre.X, a.Y), Point(centre.X, d.Y), colour);
		if (m_bEditMode)
		{
			const irr::video::SColor pinColour(
				trigger->m_bSelected ? CTrigger::EDITOR_PIN_SELECTED_COLOUR : CTrigger::EDITOR_PIN_COLOUR);
			irr::core::rect<int> pin = trigger->m_pinRect;
			pin -= origin;
			EditorView::Line(a, pin.getCenter(), pinColour);
			EditorView::Fill(pin, pinColour);
		}
	}
}

// Takes an actor out of the level and deletes it. The pointer has to leave the active, sorted and
// main lists before the delete, or a later pass over them would use freed memory. The main player
// and an index out of range are refused silently.
void GSLevel::ReleaseActor(int index)
{
	if (index < 0 || index >= static_cast<int>(m_actors.size()))
		return;
	CActor* actor = m_actors[index];
	if (IsMainPlayer(actor))
		return;
	InActivateActor(actor);
	for (irr::u32 i = 0; i < m_activeActors.size(); ++i)
		if (m_activeActors[i] == actor)
		{
			m_activeActors.erase(i);
			break;
		}
	for (irr::u32 i = 0; i < m_sortedActors.size(); ++i)
		if (m_sortedActors[i] == actor)
		{
			m_sortedActors.erase(i);
			break;
		}
	m_actors.erase(static_cast<irr::u32>(index));
	// This index points into m_actors, so it has to follow the erase: with the manager at 7,
	// removing actor 3 makes it 6, and removing actor 7 makes it -1.
	if (m_spaceObjectManagerIndex == index)
		m_spaceObjectManagerIndex = -1;
	else if (m_spaceObjectManagerIndex > index)
		--m_spaceObjectManagerIndex;
	// The stored picks are list indices too, and after the erase they could name a different
	// actor.
	m_pickedActor = m_pickedStartActor = m_bandTargetActor = -1;
	delete actor;
}

// Changes the actors now in the list, in both places where the score is kept: the 16-bit parameter
// and m_killScore.
void GSLevel::debug_SetClassKillScore(int classId, int score)
{
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		if (m_actors[i]->m_classID == classId)
		{
			m_actors[i]->m_params[KILLSCORE] = static_cast<irr::s16>(score);
			m_actors[i]->m_killScore = score;
		}
}

bool GSLevel::debug_LoadLayers(const char* file)
{
	m_pickedActor = m_pickedStartActor = m_bandTargetActor = -1;
	// These two lists hold pointers to the same actors, so they are emptied before the actors are
	// released. The old actors are gone by the time the load runs, and a failed load does not
	// bring them back.
	m_sortedActors.clear();
	m_activeActors.clear();
	ReleaseAllActors();
	const bool loaded = LoadLayers(file);
	ActorTriggerBanded();
	return loaded;
}

bool GSLevel::SaveEditedPhysics(std::string* failure)
{
	savefile::EveryWriteFailureSaid answered;
	const std::string folder = EditorView::DocumentsFolder();
	Physics* physics = Singleton<Physics>::msSingleton;
	std::string why;
	// With no Physics object `why` stays empty, and Answer then reports kNoGround as the reason.
	const bool saved = physics && physics->SaveEditorData(nullptr, folder.c_str(), &why);
	// The writer gets only the folder; the full path built here serves the failure report.
	return Answer(saved, why, folder + BaseName(Game::m_curLevelPhyFile.c_str()) + "_saved.bin", Physics::kNoGround,
		failure);
}

bool GSLevel::SaveEditedActors(std::string* failure)
{
	savefile::EveryWriteFailureSaid answered;
	const std::string base = EditorView::DocumentsFolder() + BaseName(Game::m_curLevelLayerFile.c_str());
	std::string why;
	// SaveActors is given the path without its ending, unlike SaveTriggers, which gets the
	// complete file name.
	const bool saved = SaveActors(base.c_str(), &why);
	return Answer(saved, why, base + "_saved.xml", kNoFiles, failure);
}

bool GSLevel::SaveEditedTriggers(std::string* failure)
{
	savefile::EveryWriteFailureSaid answered;
	const std::string path =
		EditorView::DocumentsFolder() + BaseName(Game::m_curLevelTriggersFile.c_str()) + "_saved.xml";
	std::string why;
	const bool saved = SaveTriggers(path.c_str(), &why);
	return Answer(saved, why, path, kNoFiles, failure);
}

// Tries each save even after an earlier one failed, and returns true only if all of them succeed.
// `failures`, which may be null, gains one entry for each failed save.
bool GSLevel::debug_SaveCurrLevel(std::vector<std::string>* failures)
{
	savefile::EveryWriteFailureSaid answered;
	bool ok = true;
	std::string why;
	const auto note = [&](bool saved) {
		if (!saved && failures)
			failures->push_back(why);
		ok = ok && saved;
		why.clear();
	};
	// The save runs as the argument, so `why` already holds its reason when the body of `note`
	// reads it. `note` then clears it for the next save.
	note(SaveEditedPhysics(&why));
	note(SaveEditedActors(&why));
	note(SaveEditedTriggers(&why));
	// A level without a bonus file has no bonuses to write.
	if (!Game::m_curLevelBonusFile.empty())
	{
		const std::string folder = EditorView::DocumentsFolder();
		const bool saved = SaveBonusManager(folder.c_str(), &why);
		note(Answer(saved, why, folder + BaseName(Game::m_curLevelBonusFile.c_str()) + "_saved.xml",
			"the level's bonuses are not loaded", &why));
	}
	return ok;
}

bool GSLevel::debug_LoadLevel(int levelId)
{
	if (levelId < 0 || levelId >= Game::m_totalLevelNumber)
		return false;
	// The id is set before InitLevelInfo, and the physics file name is read after it; keep this
	// order when changing the load.
	Game::m_curLevelId = levelId;
	Game::InitLevelInfo();
	// Without a Physics object the ground step is skipped and counts as a success.
	bool ok = true;
	if (Physics* physics = Singleton<Physics>::msSingleton)
		ok = physics->CreateGround(Game::m_curLevelPhyFile.c_str());
	m_pickedActor = m_pickedStartActor = m_bandTargetActor = -1;
	m_sortedActors.clear();
	m_activeActors.clear();
	ReleaseAllActors();
	// The load stands to the left of &&, so it runs even when an earlier step failed. Swapped
	// round, one failure would skip the rest.
	ok = LoadTriggers(nullptr) && ok;
	ok = LoadLayers(nullptr) && ok;
	ActorTriggerBanded();
	return ok;
}

bool GSLevel::LoadLevelBackground_editor(const char* file)
{
	irr::scene::ISceneManager* smgr = Root::GetSingletonPtr()->m_sceneManager;
	if (!smgr || !file)
		return false;
	// The new node is loaded before the old one is touched, so a failed load leaves the current
	// background in place.
	BCLevelSceneNode* node = new (irr::EMH_DEFAULT) BCLevelSceneNode(smgr->getRootSceneNode(), smgr, -1, this);
	if (!node->LoadLevelData(file))
	{
		// remove() detaches the node from the scene and gives up the parent's reference; drop()
		// gives up the one held since `new`. Both are needed to free it.
		node->remove();
		node->drop();
		return false;
	}
	if (m_pLevelNode)
	{
		m_pLevelNode->remove();
		m_pLevelNode->drop();
	}
	// The reference from `new` passes to m_pLevelNode, which is why there is no drop() on this
	// path.
	m_pLevelNode = node;
	return true;
}
