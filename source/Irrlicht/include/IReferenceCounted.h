#pragma once

#include <irrlicht/irrTypes.h>

namespace irr
{

//! Base of every engine object. A new object holds one reference; whoever creates or grabs an
//! object drops it when done. The last drop runs onDelete() and then the deleting destructor.
class IReferenceCounted
{
public:
	IReferenceCounted() : DebugName(0), ReferenceCounter(1) {}

	virtual ~IReferenceCounted() {}

	//! Adds one reference.
	void grab() const { ++ReferenceCounter; }

	//! Removes one reference; destroys the object when none is left and then answers true.
	bool drop() const
	{
		_IRR_DEBUG_BREAK_IF(ReferenceCounter <= 0)
		--ReferenceCounter;
		if (!ReferenceCounter)
		{
			IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
			self->onDelete();
			delete self;
			return true;
		}
		return false;
	}

	s32 getReferenceCount() const { return ReferenceCounter; }

	//! Name shown in leak reports; may be null.
	const c8* getDebugName() const { return DebugName; }

protected:
	//! Runs once, just before the destructor, when the last reference goes.
	virtual void onDelete() {}

	void setDebugName(const c8* newName) { DebugName = newName; }

private:
	const c8* DebugName;
	mutable s32 ReferenceCounter;
};

} // end namespace irr
