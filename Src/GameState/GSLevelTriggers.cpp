// The level's triggers: the list, the trigger file and its writer, the triggers' frame, the links
// between actors and triggers, and the main-player queries the triggers ask.

#include "GSLevel.h"

#include "CActor.h"
#include "CApplication.h"
#include "CTrigger.h"
#include "CWormBase.h"
#include "Game.h"
#include "GameGlobals.h"
#include "PlatformFiles.h"
#include "Root.h"
#include "SaveFileGuard.h"
#include "TriggersFile.h"

#include "IFileSystem.h"
#include "IWriteFile.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"
#include "IrrlichtDevice.h"

#include <algorithm>
#include <string>

namespace
{

// Gives null when the root or its device is absent, so the load and save methods below test the
// result before using it.
irr::io::IFileSystem* FileSystem()
{
	Root* root = Singleton<Root>::msSingleton;
	return root && root->m_device ? root->m_device->getFileSystem() : nullptr;
}

// The level's XML files are written into memory first and then handed to the disk in one piece:
// the temporary file beside the target is made anew, never opened through what stands at its name.
class MemoryWriteFile final : public irr::io::IWriteFile
{
public:
	explicit MemoryWriteFile(std::string name) : m_name(std::move(name)) {}

	irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override
	{
		if (!buffer)
			return 0;
		// The buffer grows before the copy, so replace swaps equal lengths and overwrites in
		// place. With 10 bytes held and m_pos at 8, writing 5 bytes resizes to 13 and fills
		// positions 8 to 12.
		if (m_pos + sizeToWrite > m_bytes.size())
			m_bytes.resize(m_pos + sizeToWrite);
		m_bytes.replace(m_pos, sizeToWrite, static_cast<const char*>(buffer), sizeToWrite);
		m_pos += sizeToWrite;
		return static_cast<irr::s32>(sizeToWrite);
	}

	bool seek(long finalPos, bool relativeMovement) override
	{
		const long to = relativeMovement ? static_cast<long>(m_pos) + finalPos : finalPos;
		// The end itself is a valid position but nothing past it is, so m_pos never exceeds the
		// size and a later write leaves no gap.
		if (to < 0 || static_cast<std::size_t>(to) > m_bytes.size())
			return false;
		m_pos = static_cast<std::size_t>(to);
		return true;
	}

	long getPos() const override { return static_cast<long>(m_pos); }
	const irr::c8* getFileName() const override { return m_name.c_str(); }
	const std::string& Bytes() const { return m_bytes; }

private:
	std::string m_name;
	std::string m_bytes;
	std::size_t m_pos = 0;
};

} // namespace

bool GSLevel::IsMainPlayerAlive(int i) const
{
	return i >= 0 && i < GetMainPlayerCount() && m_mainPlayers[i]->m_bActive;
}

// Counts active players only. With the second and third of three players active, n = 1 gives the
// third. When n matches no active player the first player is returned even if inactive, so null
// means an empty list.
CWormBase* GSLevel::GetMainPlayerAlive(int n) const
{
	if (m_mainPlayers.empty())
		return nullptr;
	int seen = 0;
	// The short circuit matters: seen rises only for active players.
	for (irr::u32 i = 0; i < m_mainPlayers.size(); ++i)
		if (m_mainPlayers[i]->m_bActive && seen++ == n)
			return m_mainPlayers[i];
	return m_mainPlayers[0];
}

// Refills one shared member and returns a reference to it, so the next call changes the list that
// an earlier caller still holds.
const irr::core::array<CActor*>& GSLevel::GetActiveActorList()
{
	m_activeActors.set_used(0);
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		if (m_actors[i]->m_bActive)
			m_activeActors.push_back(m_actors[i]);
	return m_activeActors;
}

void GSLevel::ReleaseAllTriggers()
{
	// Actors keep links to triggers; none may outlive them.
	for (irr::u32 i = 0; i < m_actors.size(); ++i)
		m_actors[i]->m_bandTriggers.clear();
	// The list owns its triggers. The actors' m_bandTriggerIDs are left alone, so
	// ActorTriggerBanded can link them again to triggers loaded later.
	for (irr::u32 i = 0; i < m_triggers.size(); ++i)
		delete m_triggers[i];
	m_triggers.clear();
	m_maxTriggerId = 0;
}

bool GSLevel::LoadTriggers(const char* file)
{
	// The old triggers go before anything can fail, so a false result leaves the level with none.
	ReleaseAllTriggers();
	irr::io::IFileSystem* fs = FileSystem();
	const char* path = file ? file : Game::m_curLevelTriggersFile.c_str();
	if (!fs || !path || !*path)
		return false;
	irr::io::IXMLReader* reader = fs->createXMLReader(path);
	if (!reader)
	{
		debug_printf("Trigger file %s cannot be read.\n", path);
		return NoteLoadProblem(path, "the trigger file cannot be opened");
	}
	// Triggers collect in a local owning list first; if the file is refused, those already read
	// are freed here and none reaches the level.
	std::vector<std::unique_ptr<CTrigger> > triggers;
	std::string why;
	int highest = 0;
	const bool ok = ReadTriggers(reader, triggers, &highest, &why);
	reader->drop();
	if (!ok)
	{
		debug_printf("Trigger file %s refused: %s\n", path, why.c_str());
		return NoteLoadProblem(path, why);
	}
	for (std::unique_ptr<CTrigger>& trigger : triggers)
		m_triggers.push_back(trigger.release());
	// AddTrigger and NumberNewTriggers count up from this value.
	m_maxTriggerId = highest;
	return true;
}

// Gives an id to each trigger whose id is still 0 and carries it into the actors' links. Returns
// false once the counter has reached MAX_TRIGGER_ID; ids given earlier in the same call stay.
bool GSLevel::NumberNewTriggers()
{
	for (irr::u32 t = 0; t < m_triggers.size(); ++t)
	{
		CTrigger* trigger = m_triggers[t];
		if (trigger->m_id != 0)
			continue;
		if (m_maxTriggerId >= CTrigger::MAX_TRIGGER_ID)
			return false;
		const int newId = ++m_maxTriggerId;
		trigger->m_id = newId;
		for (irr::u32 a = 0; a < m_actors.size(); ++a)
			for (CActor::BoundTrigger& bound : m_actors[a]->m_bandTriggers)
				if (bound.trigger == trigger)
				{
					// The id list is searched by the link's old id, so this has to come before
					// bound.id is overwritten.
					std::replace(m_actors[a]->m_bandTriggerIDs.begin(), m_actors[a]->m_bandTriggerIDs.end(), bound.id, newId);
					bound.id = newId;
				}
	}
	return true;
}

bool GSLevel::SaveTriggers(const char* name, std::string* failure)
{
	irr::io::IFileSystem* fs = FileSystem();
	const char* target = name ? name : Game::m_curLevelTriggersFile.c_str();
	if (!fs || !target || !*target)
		return false;

	// Numbering comes before writing, so the writer is not handed a trigger whose id is still 0.
	if (!NumberNewTriggers())
	{
		const std::string report = savefile::ReportWriteFailure(target, "no trigger id is left for its new triggers");
		if (failure)
			*failure = report;
		return false;
	}

	// The editor names its files relative to the application folder; the process's own working
	// folder is left alone.
	const std::string finalPath = (target[0] != '/' && appPath[0]) ? std::string(appPath) + target : std::string(target);
	return WriteXmlFileSafely(
		finalPath, [this](irr::io::IXMLWriter* writer) { return WriteTriggers(writer, m_triggers); }, failure);
}

// Lets the callback build the whole XML text in memory, then has the platform put it in place of
// the target through a temporary file. The target is not touched unless the text was completed
// without a write error.
bool GSLevel::WriteXmlFileSafely(const std::string& finalPath, const std::function<bool(irr::io::IXMLWriter*)>& write,
	std::string* failure)
{
	irr::io::IFileSystem* fs = FileSystem();
	if (!fs)
		return false;
	MemoryWriteFile* out = new MemoryWriteFile(finalPath);
	irr::io::IXMLWriter* writer = fs->createXMLWriter(out);
	const bool written = writer && write(writer) && !writer->hasWriteError();
	if (writer)
		writer->drop();
	// Stands as the reason when the text fails, since Platform_ReplaceFile is then not called.
	std::string reason = "its text could not be made";
	const std::string temp = savefile::TemporaryOf(finalPath.c_str());
	Platform_RemoveTemporaries(temp.c_str()); // what a write of this file a kill cut off left
	const bool committed = written &&
		Platform_ReplaceFile(temp.c_str(), finalPath.c_str(), out->Bytes().data(), out->Bytes().size(), nullptr, true, &reason);
	// Dropped only now, because the replacement above reads its bytes straight from this object.
	out->drop();
	// Said with its reason, as the game's own saves are.
	if (!committed)
	{
		const std::string report = savefile::ReportWriteFailure(finalPath.c_str(), reason);
		if (failure)
			*failure = report;
	}
	return committed;
}

bool GSLevel::CheckCanUpdateTrigger(CTrigger* trigger) const
{
	// The cast keeps the low 16 bits, so higher flag bits play no part in the check.
	return CheckFlagCanActivateActor(static_cast<unsigned short>(trigger->GetTriggerSysFlag()), false);
}

void GSLevel::UpdateTriggers()
{
	// The size is read again on each pass, so a trigger appended by an Update takes part in the
	// same frame.
	for (irr::u32 i = 0; i < m_triggers.size(); ++i)
		if (CheckCanUpdateTrigger(m_triggers[i]))
			m_triggers[i]->Update();
}

void GSLevel::ResetTriggersWithRound()
{
	for (irr::u32 i = 0; i < m_triggers.size(); ++i)
		if (m_triggers[i]->m_bResetWithRound)
			m_triggers[i]->Reset();
}

void GSLevel::AddTrigger(CTrigger* trigger)
{
	if (!trigger)
		return;
	// Overwrites whatever id the trigger carried: with the counter at 7 it becomes 8. From here
	// the list owns the trigger.
	trigger->m_id = ++m_maxTriggerId;
	m_triggers.push_back(trigger);
}

// Unlinks the trigger without deleting it, so ownership goes back to the caller. The counter is
// not lowered, and the id stays in the actors' m_bandTriggerIDs until ActorTriggerBanded finds no
// trigger for it.
void GSLevel::RemoveTrigger(CTrigger* trigger)
{
	for (irr::u32 i = 0; i < m_triggers.size(); ++i)
		if (m_triggers[i] == trigger)
		{
			m_triggers.erase(i);
			break;
		}
	for (irr::u32 a = 0; a < m_actors.size(); ++a)
	{
		std::vector<CActor::BoundTrigger>& bound = m_actors[a]->m_bandTriggers;
		bound.erase(std::remove_if(bound.begin(), bound.end(), [trigger](const CActor::BoundTrigger& b) { return b.trigger == trigger; }),
			bound.end());
	}
}

// Turns the ids that actors hold into links, so both actors and triggers must be in place first.
// An id without a trigger is passed to UnBandTriggerID.
void GSLevel::ActorTriggerBanded()
{
	for (irr::u32 a = 0; a < m_actors.size(); ++a)
	{
		CActor* actor = m_actors[a];
		// A copy, so the loop does not walk the actor's own list while BandTrigger and
		// UnBandTriggerID run.
		const std::vector<int> ids = actor->m_bandTriggerIDs;
		for (int id : ids)
		{
			CTrigger* found = nullptr;
			for (irr::u32 t = 0; t < m_triggers.size() && !found; ++t)
				if (m_triggers[t]->m_id == id)
					found = m_triggers[t];
			if (found)
			{
				found->debug_SetLinkerPinPos(static_cast<int>(actor->m_initPos.X), static_cast<int>(actor->m_initPos.Y));
				actor->BandTrigger(found, id);
			}
			else
				actor->UnBandTriggerID(id);
		}
	}
}
