#pragma once

// The states every actor class of the levels' actors files can be in. For each class id the
// factory knows (and the space race's objects, which its object manager makes, and the pooled
// members that carry class ids of their own) the table names the class the id makes, the states
// the class's own actors enter, and the states of the actors they launch (attach actors from the
// pool, pooled fire balls, the hero's spent shells). The shell's state record (--states) writes
// the table beside the states a run enters, so that one can be read against the other
// (tools/states/report.py).

#include <string>
#include <typeinfo>
#include <vector>

struct ActorStateClass
{
	int classId;
	const std::type_info* actor;                  //!< the class its records make
	std::vector<const std::type_info*> states;   //!< states the class's own actors enter
	std::vector<const std::type_info*> launched; //!< states of the actors they launch
	std::vector<int> launchedBy; //!< for members no actors file places: the class ids launching them
};

//! Every class, by rising class id.
const std::vector<ActorStateClass>& ActorStateClasses();

//! A class's name as the state record writes it: the compiler's name of the type, demangled
//! ("CDogInit"; a class inside a namespace keeps its namespace).
std::string ActorStateTypeName(const std::type_info& type);
