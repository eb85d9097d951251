#pragma once

// Type tags and the messages they address. Every actor and trigger of a level carries a 32-bit
// tag; its top two bits are the category and the rest are kind bits:
//   00  triggers: the tag is the trigger's type bit            matched by a common bit
//   01  enemies: 0x40000000 plus a small class number           matched exactly; 0x7FFFFFFF asks
//                                                               for any tag of this category
//   10  hero bodies and other objects, one bit each             matched by a common bit
//   11  unused                                                  matched by a common bit
// Tag 0 (no category, no kind bit) matches nothing.

#include <irrlicht/irrTypes.h>

typedef irr::u32 MZ_MESSAGE_TAG;

//! Tags the framework itself uses.
enum : MZ_MESSAGE_TAG
{
	MZ_TAG_CATEGORY_MASK = 0xC0000000u,
	MZ_TAG_KIND_MASK = 0x3FFFFFFFu,
	MZ_TAG_ENEMY = 0x40000000u,        //!< category 01
	MZ_TAG_ANY_ENEMY = 0x7FFFFFFFu,    //!< query: any category-01 tag
	MZ_TAG_OBJECT = 0x80000000u,       //!< category 10
	MZ_TAG_LINE_SYSTEM = 0x80000001u,  //!< the walkable-line system as a message sender
	MZ_TAG_HERO = 0x80000008u,         //!< the platform hero
	MZ_TAG_SPACE_HERO = 0x80008000u,   //!< the space race's hero body
	MZ_TAG_ATTACH_ACTOR = 0x4000000Cu  //!< attach actors
};

//! Whether a stored sender tag answers a query tag (the matching rule above).
inline bool MatchMessageTag(MZ_MESSAGE_TAG query, MZ_MESSAGE_TAG stored)
{
	if ((query & MZ_TAG_CATEGORY_MASK) == MZ_TAG_ENEMY)
	{
		if (query == MZ_TAG_ANY_ENEMY)
			return (stored & MZ_TAG_CATEGORY_MASK) == MZ_TAG_ENEMY;
		return stored == query;
	}
	return (stored & MZ_TAG_CATEGORY_MASK) == (query & MZ_TAG_CATEGORY_MASK) &&
		(stored & query & MZ_TAG_KIND_MASK) != 0;
}

//! How an object reports its tag. A virtual base of the state machine and of the attack target,
//! so an actor has exactly one tag; concrete classes store theirs in their constructor.
class Typeable
{
public:
	virtual ~Typeable() {}
	MZ_MESSAGE_TAG GetType() const { return m_type; }

	MZ_MESSAGE_TAG m_type = 0;
};
