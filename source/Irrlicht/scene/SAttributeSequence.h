#pragma once

#include <cstring>

#include "IAttributes.h"

namespace irr
{
namespace scene
{

//! Walks an attribute list entry by entry from a start index, as particle emitters and affectors
//! read their attributes: an entry is taken only when it has the expected name, and after the
//! first entry that does not, nothing more is taken.
class SAttributeSequence
{
public:
	SAttributeSequence(io::IAttributes* in, s32 startIndex) : In(in), Index(startIndex), Current(-1), Stopped(!in) {}

	//! True, and the entry becomes current, when the next entry is called name.
	bool next(const c8* name)
	{
		if (Stopped)
			return false;
		const c8* at = In->getAttributeName(Index);
		if (!at || std::strcmp(at, name) != 0)
		{
			Stopped = true;
			return false;
		}
		Current = Index++;
		return true;
	}

	//! The index of the entry last taken.
	s32 current() const { return Current; }
	//! The index after the last entry taken.
	s32 index() const { return Index; }

private:
	io::IAttributes* In;
	s32 Index;
	s32 Current;
	bool Stopped;
};

} // end namespace scene
} // end namespace irr
