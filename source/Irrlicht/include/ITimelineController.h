#pragma once

#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{

//! Owner of an animator's animation clips. The animator passes its clip calls on to it; how clips
//! are organised is the controller's business.
class ITimelineController : public virtual IReferenceCounted
{
public:
	//! Makes clip index current; false when there is no such clip.
	virtual bool setAnimationClip(s32 index) = 0;
	//! Makes the clip of a name current; false when there is no such clip.
	virtual bool setAnimationClip(const c8* name) = 0;
	//! The index of the clip of a name; -1 when there is none.
	virtual s32 getAnimationClipIndex(const c8* name) const = 0;
};

} // end namespace scene
} // end namespace irr
