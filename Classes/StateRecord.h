#pragma once

// The record of the actor states a run enters (--states FILE): first the states each actor class
// has (ActorStateTable), a line a class; then, as the run goes, a line for each (class, actor,
// state) the first time an actor enters it in a level, with the frame and the level:
//
//   class 13 CDog states CDogInit CDogWaiting ... launched - by -
//   entered 412 scrapTown 13 CDog CDogWaiting
//
// An actor another launched counts for the class of the one that launched it (an attach actor's
// owner, the fire cat for its fire balls and their flames), an actor whose record is not read yet
// for the one class of its kind, any other actor of no class id as class 0. The record only watches the state machines'
// changes: a run with it plays every frame, trace line and random draw as one without it.
// tools/states/report.py reads these records.

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>

class CState;
class CStateMachine;

class StateRecord
{
public:
	StateRecord() = default;
	~StateRecord();
	StateRecord(const StateRecord&) = delete;
	StateRecord& operator=(const StateRecord&) = delete;

	//! Creates the file, writes the classes' states and starts listening to the state machines
	//! (one record at a time); `frame` is the run's frame counter, read at each new line. False
	//! when the file cannot be written.
	bool Open(const std::string& path, const long* frame);
	bool IsOpen() const { return m_file != nullptr; }
	//! Stops listening and closes the file.
	void Close();

private:
	static void OnEntered(CStateMachine* machine, CState* state);
	void Entered(CStateMachine* machine, CState* state);

	std::FILE* m_file = nullptr;
	const long* m_frame = nullptr;
	std::set<std::tuple<std::string, int, std::type_index, std::type_index>> m_seen;
};
