#pragma once

// What the actor factory asks of the space race's object manager (class id 34): the records of
// the race's objects (class ids 16 to 19) and rings (23) are handed to it instead of becoming
// actors of their own.

class CActor;

class ISpaceObjectManager
{
public:
	virtual ~ISpaceObjectManager() {}
	//! Keeps a copy of the record among the upcoming objects; may answer a display object for the
	//! level to initialise and insert, else null.
	virtual CActor* AddSpaceObject(short* record) = 0;
	virtual CActor* AddSpaceRing(short* record) = 0;
	//! An actor it answered failed to load and is deleted by the level: never touch it again.
	virtual void ForgetActor(CActor*) {}
};
