#pragma once

#include "ESceneNodeAnimatorTypes.h"
#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "ITimelineController.h"

namespace irr
{
namespace scene
{
class ISceneNode;

//! Base of everything that changes a scene node over time. A node holds its animators by
//! reference and calls animateNode in its animation walk (updateTime in a time-only walk); onBind
//! and onUnbind tell the animator when a node takes it and lets it go. Input events reach
//! animators through the camera when isEventReceiverEnabled() is true.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
	ISceneNodeAnimator() : TimelineCtrl(0) {}

	//! Drops the timeline controller.
	~ISceneNodeAnimator() override
	{
		if (TimelineCtrl)
			TimelineCtrl->drop();
	}

	//! Changes node for the engine time timeMs (milliseconds).
	virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;
	//! Advances the animator's own time without touching a node.
	virtual void updateTime(u32 /*timeMs*/) {}
	//! A new copy (one reference for the caller), or null.
	virtual ISceneNodeAnimator* createClone() = 0;
	//! Whether the animator wants input events.
	virtual bool isEventReceiverEnabled() const { return false; }
	bool OnEvent(const SEvent& /*event*/) override { return false; }
	virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_UNKNOWN; }
	//! A node took the animator (addAnimator).
	virtual void onBind(ISceneNode* /*node*/) {}
	//! A node let the animator go.
	virtual void onUnbind(ISceneNode* /*node*/) {}

	//! Clip calls, passed on to the timeline controller. Without a controller there are no
	//! clips: false, false and -1.
	virtual bool setAnimationClip(s32 index) { return TimelineCtrl ? TimelineCtrl->setAnimationClip(index) : false; }
	virtual bool setAnimationClip(const c8* name) { return TimelineCtrl ? TimelineCtrl->setAnimationClip(name) : false; }
	virtual s32 getAnimationClipIndex(const c8* name)
	{
		return TimelineCtrl ? TimelineCtrl->getAnimationClipIndex(name) : -1;
	}

	//! Holds a controller (grabbed) instead of the old one (dropped); null lets it go.
	virtual void setTimelineCtrl(ITimelineController* ctrl)
	{
		if (ctrl == TimelineCtrl)
			return;
		if (ctrl)
			ctrl->grab();
		if (TimelineCtrl)
			TimelineCtrl->drop();
		TimelineCtrl = ctrl;
	}
	virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
	virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }

	//! Length of the animation in milliseconds; 0 when it has none.
	virtual u32 getLength() const { return 0; }
	//! Two-step animation for derived animators and controllers: compute for a time, then apply.
	virtual void computeAnimationValues(u32 /*timeMs*/) {}
	virtual void applyAnimationValues(u32 /*timeMs*/) {}

protected:
	ITimelineController* TimelineCtrl;
};

} // end namespace scene
} // end namespace irr
