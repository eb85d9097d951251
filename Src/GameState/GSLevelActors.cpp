// The level's actors: the actor list and its main players, the factory that turns actor records
// into actors, the actors file and its writer, activation.

#include "GSLevel.h"
#include "UInterface.h"

#include "CBungeeWorm.h"
#include "CChunkManager.h"
#include "CConveyBelt.h"
#include "CDvdTower.h"
#include "CFireActor.h"
#include "CEyeWindow.h"
#include "CFan.h"
#include "CWeirdMouth.h"
#include "CZovo.h"
#include "CIronFish.h"
#include "CJumpBrain.h"
#include "CLabIronCage.h"
#include "CLauncher.h"
#include "CLevinBall.h"
#include "CLongTongue.h"
#include "CRollUpFan.h"
#include "CRoller.h"
#include "CStairSwitch.h"
#include "CTower.h"
#include "CTransferBelt.h"
#include "CVolt.h"
#include "CDuzi.h"
#include "CDuziDoor.h"
#include "CMachine.h"
#include "CMoveHook.h"
#include "CSeesaw.h"
#include "CBombCapacitor.h"
#include "CElectBee.h"
#include "CElectFan.h"
#include "CElectProps.h"
#include "CLaserCamera.h"
#include "CFireCat.h"
#include "CFireCatPillar.h"
#include "CGemTransfer.h"
#include "CRaven.h"
#include "CSnowMan.h"
#include "CShadow.h"
#include "CSquirrel.h"
#include "CBombCat.h"
#include "CHercules.h"
#include "COfficeWork.h"
#include "COrganBoss.h"
#include "CShitBall.h"
#include "CUsbSnake.h"
#include "CRefrigerator.h"
#include "CZazuded.h"
#include "CFlyWorm.h"
#include "CSpaceBackdrop.h"
#include "CSpaceObject.h"
#include "CSpaceZazUded.h"
#include "CArmor.h"
#include "CBalloon.h"
#include "CBigMouse.h"
#include "CBlueDoor.h"
#include "CGate.h"
#include "CWheel.h"
#include "CWorm.h"
#include "CEggCock.h"
#include "CFlyChicken.h"
#include "CBottleMonkey.h"
#include "CPumpMonkey.h"
#include "CBeauty.h"
#include "CEndingProps.h"
#include "CZovFinal.h"
#include "CMeteor.h"
#include "CPlant.h"
#include "CUfo.h"

#include "ActorSprites.h"
#include "CCheckPoint.h"
#include "ActorsFile.h"
#include "CActor.h"
#include "CCentipede.h"
#include "CDog.h"
#include "CGarbageTruckBoss.h"
#include "CGreenOrganWorm.h"
#include "CHoneycomb.h"
#include "CLucencyWall.h"
#include "CMaggot.h"
#include "CMaggotPlatform.h"
#include "CQueen.h"
#include "CQueenPlatform.h"
#include "CSpider.h"
#include "CVulnus.h"
#include "CSubmarine.h"
#include "CLinePhysics.h"
#include "CWormBase.h"
#include "Game.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "ISpaceObjectManager.h"
#include "Physics.h"
#include "PlatformFiles.h"
#include "Root.h"

#include "IFileSystem.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"
#include "IrrlichtDevice.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Loads, activates, releases and saves the level's actors. LoadLayers picks the XML or the binary
// reader by file name, and both pass their records to LoadActor, which gets an object from
// CreateActorOfClass or from the space object manager and hands it to AddCreatedActor to
// initialise, list and, for a hero, wake. m_actors owns the objects; m_mainPlayers and
// m_rebirthTimers are parallel lists over the heroes in it. m_spaceObjectManagerIndex points into
// the same list, so the manager's record has to come before those of the space objects.
// ActivateActor and InActivateActor keep the physics world in step with m_bActive, and SaveActors
// writes the list back as XML.
enum
{
	CLASS_WORM = 1,
	CLASS_FLY_WORM = 29,
	CLASS_BUNGEE_WORM = 48,
	CLASS_SPACE_RING = 23,
	CLASS_SPACE_OBJECT_MANAGER = 34,
	CLASS_ID_LAST = 147
};

// Null while there is no Root or no device yet, so callers test the result before using it.
irr::io::IFileSystem* FileSystem()
{
	Root* root = Singleton<Root>::msSingleton;
	return root && root->m_device ? root->m_device->getFileSystem() : nullptr;
}

Physics* LevelPhysics()
{
	return Singleton<Physics>::GetSingletonPtr();
}

} // namespace

int GSLevel::GetSpriteID(int classId)
{
	return GetActorSpriteID(classId);
}

// Compares addresses only and never reads through the pointer; null gives false as long as no null
// hero is listed.
bool GSLevel::IsMainPlayer(const CActor* actor) const
{
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
		if (static_cast<const CActor*>(m_mainPlayers[i]) == actor)
			return true;
	return false;
}

// Removes the hero and his rebirth timer at the same index, because the two lists are matched by
// position. With heroes A and B and timers 0 and 2.5, forgetting A leaves B with 2.5. The actor
// itself stays in m_actors and is not deleted here.
void GSLevel::ForgetMainPlayer(const CActor* actor)
{
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
		if (static_cast<const CActor*>(m_mainPlayers[i]) == actor)
		{
			m_mainPlayers.erase(i);
			if (i < m_rebirthTimers.size())
				m_rebirthTimers.erase(i);
			// Leaves at once, since the erase has shifted the later entries and i no longer names
			// the same hero.
			return;
		}
}

bool GSLevel::IsMainPlayerGameOver(int i) const
{
	// A player who does not exist counts as finished, so a caller asking about a second player in
	// a solo game gets true.
	if (i < 0 || i >= GetMainPlayerCount())
		return true;
	const CWormBase* hero = m_mainPlayers[i];
	// Both conditions are needed: a hero on his last life is still active, and an inactive one
	// with lives left can come back.
	return !hero->m_bActive && hero->m_lives < 1;
}

int GSLevel::GetMainPlayerGameOverCount() const
{
	int count = 0;
	for (int i = 0; i < GetMainPlayerCount(); ++i)
		if (IsMainPlayerGameOver(i))
			++count;
	return count;
}

// Bits 4 to 7 of the flags name the difficulties 0 to 3 an actor appears in, and none set means
// all four. For flags 0x52 the mask is 0x50, so difficulty 0 (0x10) and 2 (0x40) pass while 1
// (0x20) and 3 (0x80) fail. The range test stands before the shift, so a negative difficulty is
// never used as a shift count.
bool GSLevel::CheckFlagDifficult(unsigned short flags, int difficulty)
{
	const unsigned mask = (flags & 0xF0) ? (flags & 0xF0) : 0xF0;
	return difficulty >= 0 && difficulty <= 3 && (mask & (0x10u << difficulty)) != 0;
}

// The low four bits hold a player count that must be exceeded: 0 asks for at least one player, 1
// for at least two. While loading, the hero list is still being filled, so the configured number
// of local players is used; later it is the heroes who are not game over. Once all listed heroes
// are game over the count is 0 and no actor passes.
bool GSLevel::CheckFlagCanActivateActor(unsigned short flags, bool loading) const
{
	// A level without hero bodies (the ending scene plays itself) runs for the game's players.
	const int players = loading || m_mainPlayers.empty() ? Game::GetMaxLocalLoadPlayers()
														 : GetMainPlayerCount() - GetMainPlayerGameOverCount();
	if (players <= static_cast<int>(flags & 15))
		return false;
	return CheckFlagDifficult(flags, Game::GetDifficulty());
}

// Wakes a sleeping actor if its flags allow it, and does nothing for null or for one already
// active, so an actor is not added to the physics twice. The Physics singleton has to exist before
// an actor with collision gets here.
void GSLevel::ActivateActor(CActor* actor, bool loading)
{
	if (!actor || actor->m_bActive || !CheckFlagCanActivateActor(actor->GetActorSysFlag(), loading))
		return;
	actor->InitActorColBox();
	actor->Activate();
	if (actor->HasCollision())
		LevelPhysics()->AddActor(actor);
}

// The counterpart of ActivateActor: an actor that is already asleep is left alone, so the physics
// is not asked to remove it again.
void GSLevel::InActivateActor(CActor* actor)
{
	if (!actor || !actor->m_bActive)
		return;
	actor->InActivate();
	if (actor->HasCollision())
		LevelPhysics()->RemoveActor(actor);
}

void GSLevel::ReleaseAllActors()
{
	// Every actor leaves the physics world and the walkable lines before it is deleted, so
	// neither keeps pointing at it.
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		InActivateActor(m_actors[i]);
		if (m_pLinePhysics)
			m_pLinePhysics->RemoveActor(m_actors[i]);
	}
	// The hero list only borrows pointers from m_actors, so it is emptied before the objects
	// behind it go.
	m_mainPlayers.clear();
	m_rebirthTimers.clear();
	// Children were listed as entries of their own by AddCreatedActor, so this loop deletes them
	// along with their parents.
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		delete m_actors[i];
	m_actors.clear();
	// Minus one makes GetSpaceObjectManager answer null until the next load finds a manager.
	m_spaceObjectManagerIndex = -1;
}

// The HUD keeps ownership of the returned object; an index out of range or an empty slot gives
// null.
CSpaceHUDObject* GSLevel::GetSpaceHUDObject(int i) const
{
	if (i < 0 || i >= static_cast<int>(m_huds.size()) || !m_huds[i])
		return nullptr;
	return m_huds[i]->m_spaceHud.get();
}

// Looks the manager up by index on each call, so the index must follow any change in the order of
// m_actors.
CActor* GSLevel::GetSpaceObjectManager() const
{
	if (m_spaceObjectManagerIndex < 0 || m_spaceObjectManagerIndex >= static_cast<int>(m_actors.size()))
		return nullptr;
	return m_actors[m_spaceObjectManagerIndex];
}

CActor* GSLevel::NotBuiltYet(int classId, const char* className)
{
	if (!m_reportedClasses.test(static_cast<size_t>(classId)))
	{
		m_reportedClasses.set(static_cast<size_t>(classId));
		debug_printf("Actor class %d (%s) is not in the game yet: its records are skipped.\n", classId, className);
	}
	return nullptr;
}

// One case per class id of the game. Ids without a case have no class of their own (their records
// are skipped); the space race's objects (16 to 19) and rings (23) go to its object manager.
CActor* GSLevel::CreateActorOfClass(int classId)
{
	// The caller owns the new object, which is not initialised yet; AddCreatedActor does that with
	// the record.
	switch (classId)
	{
	case 1:
		return new CWorm();
	case 13:
		return new CDog();
	case 14:
		return new CRaven();
	case 22:
		return new CSpaceZazUded();
	case 24:
		return new CGarbageTruckBoss();
	case 25:
		return new CChunkManager();
	case 26:
		return new CZazuded();
	case 27:
		return new CConveyBelt();
	case 28:
		return new CFireCat();
	case 29:
		return new CFlyWorm();
	case 30:
		return new CSnowMan();
	case 31:
		return new CSpaceCloud();
	case 32:
		return new CBalloon();
	case 33:
		return new CHercules();
	case 35:
		return new CShadow();
	case 36:
		return new CSquirrel();
	case 37:
		return new CBigMouse();
	case 38:
		return new COfficeWork();
	case 39:
		return new CWheel();
	case 41:
		return new CSpaceCloud2();
	case 42:
		return new CGate();
	case 43:
		return new CGateControl();
	case 44:
		return new CZovo();
	case 45:
		return new CRefrigerator();
	case 46:
		return new CSupercow();
	case 47:
		return new CGemTransfer();
	case 48:
		return new CBungeeWorm();
	case 49:
		return new CFireActor();
	case 50:
		return new CSubmarine();
	case 51:
		return new CBombCat();
	case 52:
		return new CWeirdMouth();
	case 53:
		return new CFireCatPillar();
	case 54:
		return new CArmor();
	case 56:
		return new CFireCatPlatform();
	case 59:
		return new CValve();
	case 60:
		return new CGreenOrganWorm();
	case 62:
		return new CCentipede();
	case 63:
		return new CLongTongue();
	case 64:
		return new CHoneycomb();
	case 66:
		return new CSwitch();
	case 67:
		return new CBlueDoor();
	case 68:
		return new CMaggot();
	case 69:
		return new CMaggotPlatform();
	case 70:
		return new CVulnus();
	case 72:
		return new CQueen();
	// Two class ids share this one class, so the id in the record is what tells the two kinds
	// apart.
	case CQueenPlatform::CLASS_ID_QUEEN_PLATFORM:
	case CQueenPlatform::CLASS_ID_DISK:
		return new CQueenPlatform();
	case 74:
		return new CTransferBelt();
	case 75:
		return new CJumpBrain();
	case 76:
		return new CLevinBall();
	case 77:
		return new CEyeWindow();
	case 78:
		return new CLabIronCage();
	case 79:
		return new CVolt();
	case 80:
		return new CDuzi();
	case 81:
		return new CMoveHook();
	case 82:
		return new CStairSwitch();
	case 83:
		return new CPumpMonkey();
	case 84:
		return new CSeesaw();
	case 85:
		return new CLauncher();
	case 86:
		return new CIronFish();
	case 87:
		return new CShitBall1();
	case 88:
		return new CFan();
	case 89:
		return new CTower();
	case CCheckPoint::CLASS_ID_CHECKPOINT:
		return new CCheckPoint();
	case 91:
		return new CShitBall2();
	case 92:
		return new COrganBoss();
	case 93:
		return new CBottleMonkey();
	case 94:
		return new CDuziDoor();
	case 95:
		return new CMachine();
	case 96:
		return new CPlant();
	case 97:
		return new CEggCock();
	case 98:
		return new CFlyChicken();
	case 99:
		return new CUfo();
	case 100:
		return new CMeteor();
	case 101:
		return new CLucencyWall();
	case 102:
		return new CSlidePlatform();
	case 103:
		return new CSpider();
	case 108:
		return new CLaserCamera();
	case 110:
		return new CRoller();
	case 112:
		return new CRollUpFan();
	case 113:
		return new CElectLightening();
	case 115:
		return new CSoftwareDiskPlatform();
	case 116:
		return new CBombCapacitor();
	case 117:
		return new CDvdTower();
	case 118:
		return new CFishTank();
	case 119:
		return new CElectSwitch();
	case 120:
		return new CElectFan();
	case 121:
		return new CDvdTowerManager();
	case 122:
		return new CElectBee();
	case 123:
		return new CSpaceStar();
	case 134:
		return new CSpaceCloud3();
	case 139:
		return new CUsbSnake();
	case CBeauty::CLASS_ID_BEAUTY:
		return new CBeauty();
	case CZovFinal::CLASS_ID_ZOV_FINAL:
		return new CZovFinal();
	case CLava::CLASS_ID_LAVA:
		return new CLava();
	case CArrowRoad::CLASS_ID_ARROW_ROAD:
		return new CArrowRoad();
	case CRock::CLASS_ID_ROCK:
		return new CRock();
	case CLASS_SPACE_OBJECT_MANAGER:
		return new CSpaceObjectManager();
	// Null is not an error here: LoadActor answers true for it, so the record is passed over and
	// does not count as a failure.
	default:
		return nullptr;
	}
}

// Handles one record from either reader. The result is false only when an object was made but
// could not be initialised; a record that yields no object gives true.
bool GSLevel::LoadActor(const short* record)
{
	const int classId = record[CLASS_ID];
	CActor* actor = nullptr;
	if ((classId >= 16 && classId <= 19) || classId == CLASS_SPACE_RING)
	{
		// The cast of a null pointer is null too, so a space object or ring whose manager is not
		// listed yet is skipped like an unknown class.
		ISpaceObjectManager* manager = dynamic_cast<ISpaceObjectManager*>(GetSpaceObjectManager());
		if (!manager)
			return true;
		// The manager's methods take a non-const pointer, hence the cast.
		short* kept = const_cast<short*>(record);
		actor = classId == CLASS_SPACE_RING ? manager->AddSpaceRing(kept) : manager->AddSpaceObject(kept);
	}
	else
		actor = CreateActorOfClass(classId);
	return actor ? AddCreatedActor(actor, record) : true;
}

// Takes ownership of the actor: it ends up in m_actors on success and is deleted on failure, so
// the caller must not touch it after a false.
bool GSLevel::AddCreatedActor(CActor* actor, const short* record)
{
	if (!actor)
		return false;
	const int classId = record[CLASS_ID];
	// Notes the place the manager gets when it is appended with no children listed ahead of it. It
	// is set before Init, while the list still has its old size.
	if (classId == CLASS_SPACE_OBJECT_MANAGER)
		m_spaceObjectManagerIndex = static_cast<int>(m_actors.size());
	if (!actor->Init(record) || !actor->LoadRes())
	{
		// The manager handed out this object and may still refer to it, so it is told to forget it
		// before the delete.
		if ((classId >= 16 && classId <= 19) || classId == CLASS_SPACE_RING)
			if (ISpaceObjectManager* manager = dynamic_cast<ISpaceObjectManager*>(GetSpaceObjectManager()))
				manager->ForgetActor(actor);
		delete actor;
		return false;
	}
	// Only actors worth a score are tallied, by type. Children are listed further down without
	// passing here, so they do not add to the count.
	if (actor->m_killScore != 0)
		++Game::m_curLevelEnemyCount[static_cast<int>(actor->GetType())];
	// Heroes are woken during the load itself. With one local player, a hero whose low flag bits
	// are 1 is refused (1 <= 1), and with two he is accepted if the difficulty fits.
	if (classId == CLASS_WORM || classId == CLASS_FLY_WORM || classId == CLASS_BUNGEE_WORM)
	{
		CWormBase* hero = actor->AsHero();
		// A hero the filter refuses is listed but is no main player and stays asleep.
		if (hero && CheckFlagCanActivateActor(actor->GetActorSysFlag(), true))
		{
			// The timer is pushed together with the hero to keep both lists the same length and
			// order.
			m_mainPlayers.push_back(hero);
			m_rebirthTimers.push_back(0.0f);
			ActivateActor(actor, true);
		}
	}
	for (CActor* child : actor->m_children)
	{
		GAME_ASSERT(child, "tempActor");
		InsertByDepth(child);
	}
	InsertByDepth(actor);
	return true;
}

// Expects m_maxDepth to be -1 for an empty list, as LoadLayers sets it. Depths 5, 3, 5 run like
// this: the first 5 exceeds -1 and is appended, 3 finds nothing at or below it and is appended,
// and the second 5 goes in front of the first. A depth of -1 or less goes to the very front.
void GSLevel::InsertByDepth(CActor* actor)
{
	// In the space race the list keeps file order (it is sorted by depth every frame).
	if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE)
	{
		m_actors.push_back(actor);
		return;
	}
	const float depth = actor->m_depth;
	if (depth > static_cast<float>(m_maxDepth))
	{
		m_actors.push_back(actor);
		m_maxDepth = static_cast<int>(depth);
	}
	else if (depth > -1.0f)
	{
		// Before the first actor at or below its depth: equal depths after the first come in
		// reverse file order, as the levels were authored.
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
			if (m_actors[i]->m_depth <= depth)
			{
				m_actors.insert(actor, i);
				return;
			}
		m_actors.push_back(actor);
	}
	else
		m_actors.insert(actor, 0);
}

// Reads the given file, or the current level's layer file when the argument is null. Actors built
// before a failure stay in m_actors until ReleaseAllActors runs.
bool GSLevel::LoadLayers(const char* file)
{
	irr::io::IFileSystem* fs = FileSystem();
	const char* path = file ? file : Game::m_curLevelLayerFile.c_str();
	if (!fs || !path)
		return false;
	const irr::core::stringc base = fs->getFileBasename(path, true);
	if (base.empty())
		return false;
	// Both are per-load state: the depth limit steers InsertByDepth, and the class flags record
	// what has already been reported.
	m_maxDepth = -1;
	m_reportedClasses.reset();
	const ActorRecordSink sink = [this](const irr::s16* record) { return LoadActor(record); };
	std::string why;

	// The test looks at the base name with its extension, so a folder with .xml in its name does
	// not matter. Names without it are read as binary.
	if (base.find(".xml") >= 0)
	{
		irr::io::IXMLReader* reader = fs->createXMLReader(path);
		if (!reader)
			return NoteLoadProblem(path, "the actors file cannot be opened");
		const bool ok = ReadXmlActors(reader, sink, &why);
		// Dropped before the result is looked at, so the reader is released on success and failure
		// alike.
		reader->drop();
		if (!ok)
		{
			debug_printf("Actors file %s refused: %s\n", path, why.c_str());
			return NoteLoadProblem(path, why);
		}
		// Inserting by depth, or listing children first, can leave the manager at another place
		// than the one noted when it was created, so the finished list is searched for it.
		for (irr::u32 i = 0; i < m_actors.size(); ++i)
			if (m_actors[i]->m_classID == CLASS_SPACE_OBJECT_MANAGER)
			{
				m_spaceObjectManagerIndex = static_cast<int>(i);
				break;
			}
		return true;
	}

	irr::io::IReadFile* in = fs->createAndOpenFile(path);
	if (!in)
		return false;
	// A size of zero or less gives an empty buffer, which skips the read and leaves the verdict to
	// ReadBinaryActors.
	std::vector<unsigned char> bytes(static_cast<size_t>(in->getSize() > 0 ? in->getSize() : 0));
	const irr::s32 read = bytes.empty() ? 0 : in->read(bytes.data(), static_cast<irr::u32>(bytes.size()));
	in->drop();
	// A short read is refused, so no half-filled buffer is parsed.
	if (read < 0 || static_cast<size_t>(read) != bytes.size())
		return false;
	if (!ReadBinaryActors(bytes.data(), static_cast<unsigned long>(bytes.size()), sink, &why))
	{
		debug_printf("Actors file %s refused: %s\n", path, why.c_str());
		return NoteLoadProblem(path, why);
	}
	Game::CleanStartPosition();
	return true;
}

bool GSLevel::SaveActors(const char* baseName, std::string* failure)
{
	irr::io::IFileSystem* fs = FileSystem();
	if (!fs)
		return false;
	// A given name is used as it stands. Otherwise folder and extension are cut from the level's
	// file, so "levels/a.bin" becomes "a_saved.xml".
	const irr::core::stringc base = baseName ? irr::core::stringc(baseName) : fs->getFileBasename(Game::m_curLevelLayerFile, false);
	const std::string target = std::string(base.c_str()) + "_saved.xml";

	// A link to a trigger that has no id yet is written with the id the trigger file will give
	// it (ids running out are said by the trigger file's own save).
	NumberNewTriggers();
	std::vector<ActorXmlEntry> entries;
	entries.reserve(m_actors.size());
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
	{
		const CActor* actor = m_actors[i];
		// Uses m_initPos, cut towards zero to whole units: 12.9 becomes 12 and -3.7 becomes -3.
		// The values have to fit a signed 16-bit number. Entries follow the order of m_actors,
		// which outside the space race is not the order of the file.
		entries.push_back({actor->m_params, static_cast<irr::s16>(static_cast<int>(actor->m_initPos.X)),
			static_cast<irr::s16>(static_cast<int>(actor->m_initPos.Y)), actor->m_bandTriggerIDs});
	}

	return WriteXmlFileSafely(
		target, [&entries](irr::io::IXMLWriter* writer) { return WriteXmlActors(writer, entries); }, failure);
}
