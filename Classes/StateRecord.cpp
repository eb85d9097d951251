#include "StateRecord.h"

#include "ActorStateTable.h"
#include "CActor.h"
#include "CAttachActor.h"
#include "CFireActor.h"
#include "GSLevel.h"
#include "Game.h"

#include <cwchar>
#include <typeinfo>

namespace
{
StateRecord* s_record = nullptr;

// The names of a list of types, or "-" for none.
std::string Names(const std::vector<const std::type_info*>& types)
{
	std::string out;
	for (const std::type_info* type : types)
		out += (out.empty() ? "" : " ") + ActorStateTypeName(*type);
	return out.empty() ? "-" : out;
}

// The actor that launched an actor: an attach actor's owner, a fire's (the fire cat of a ball,
// the fire of a flame); null for any other.
CActor* Owner(CActor* actor)
{
	if (const CAttachActor* attached = dynamic_cast<const CAttachActor*>(actor))
		return attached->m_pOwner;
	if (const CFireActor* fire = dynamic_cast<const CFireActor*>(actor))
		return fire->m_pOwner;
	return nullptr;
}

// The class id an actor's state counts for: an actor launched by another counts for the class of
// the one that launched it (the first in the chain of owners, a flame of a fire cat's ball for the
// cat); an actor whose record is not read yet (a state set as it is made) counts for the one class
// of its type. 0 when none is known.
int CountingClass(CActor* actor)
{
	int counted = actor->m_classID > 0 ? actor->m_classID : 0;
	CActor* owner = actor;
	for (int depth = 0; depth < 4 && (owner = Owner(owner)) != nullptr; ++depth)
		if (owner->m_classID > 0)
			counted = owner->m_classID;
	if (counted > 0)
		return counted;
	int found = 0;
	for (const ActorStateClass& row : ActorStateClasses())
		if (*row.actor == typeid(*actor))
		{
			if (found)
				return 0;
			found = row.classId;
		}
	return found;
}

// The running level's name from the level table ("-" outside a level).
std::string LevelName()
{
	if (!GSLevel::Current())
		return "-";
	std::string name;
	for (const wchar_t* c = Game::GetLevelName(Game::GetCurLevelId()); c && *c; ++c)
		name += *c > 32 && *c < 127 ? static_cast<char>(*c) : '_';
	return name.empty() ? "-" : name;
}
} // namespace

StateRecord::~StateRecord()
{
	Close();
}

bool StateRecord::Open(const std::string& path, const long* frame)
{
	Close();
	if (s_record)
		return false;
	m_file = std::fopen(path.c_str(), "w");
	if (!m_file)
		return false;
	m_frame = frame;
	for (const ActorStateClass& row : ActorStateClasses())
	{
		std::string by;
		for (int id : row.launchedBy)
			by += (by.empty() ? "" : " ") + std::to_string(id);
		std::fprintf(m_file, "class %d %s states %s launched %s by %s\n", row.classId,
			ActorStateTypeName(*row.actor).c_str(), Names(row.states).c_str(), Names(row.launched).c_str(),
			by.empty() ? "-" : by.c_str());
	}
	std::fflush(m_file);
	s_record = this;
	CStateMachine::SetEnteredListener(&StateRecord::OnEntered);
	return true;
}

void StateRecord::Close()
{
	if (s_record == this)
	{
		CStateMachine::SetEnteredListener(nullptr);
		s_record = nullptr;
	}
	if (m_file)
		std::fclose(m_file);
	m_file = nullptr;
}

void StateRecord::OnEntered(CStateMachine* machine, CState* state)
{
	if (s_record)
		s_record->Entered(machine, state);
}

void StateRecord::Entered(CStateMachine* machine, CState* state)
{
	CActor* actor = dynamic_cast<CActor*>(machine);
	if (!actor || !m_file)
		return;
	const int classId = CountingClass(actor);
	const std::type_info& actorType = typeid(*actor);
	const std::type_info& stateType = typeid(*state);
	const std::string level = LevelName();
	if (!m_seen.emplace(level, classId, std::type_index(actorType), std::type_index(stateType)).second)
		return;
	std::fprintf(m_file, "entered %ld %s %d %s %s\n", m_frame ? *m_frame : -1L, level.c_str(), classId,
		ActorStateTypeName(actorType).c_str(), ActorStateTypeName(stateType).c_str());
	std::fflush(m_file);
}
