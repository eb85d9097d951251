#pragma once

#include <irrlicht/dimension2d.h>

#include "ISceneNode.h"
#include "SColor.h"

namespace irr
{
namespace scene
{

//! A quad of a fixed size at the node's position that always faces the active camera.
class IBillboardSceneNode : public ISceneNode
{
public:
	IBillboardSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
		: ISceneNode(id, position)
	{
	}

	//! Width and height of the quad in world units.
	virtual void setSize(const core::dimension2d<f32>& size) = 0;
	virtual const core::dimension2d<f32>& getSize() const = 0;
	//! One colour for all four corners.
	virtual void setColor(const video::SColor& overallColor) = 0;
	//! The colour of the upper and of the lower corners.
	virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
	virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;
};

} // end namespace scene
} // end namespace irr
