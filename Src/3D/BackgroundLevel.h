#pragma once

// What a level background node asks of the level it belongs to. The level state implements
// IBackgroundLevel and is handed to its background node when the node is made; the level that
// runs now is found through the query the game sets at start-up (BCLevelSceneNode::
// SetRunningLevelQuery).

#include <irrlicht/vector2d.h>

class IBackgroundLevel
{
public:
	virtual ~IBackgroundLevel() {}

	//! The centre of the level's view, in level units: it picks the block of the level grid
	//! whose quads are drawn.
	virtual irr::core::vector2df GetViewCentre() const = 0;
	//! The level's own drawing between groups of background layers (actors, effects, bonuses):
	//! called with the group just drawn and last false before each change of group, and with
	//! the last group and true after the last layer.
	virtual void RenderLayer(int group, bool last) const = 0;
};
