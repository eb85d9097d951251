#pragma once

#include "ISceneNode.h"
#include "SLight.h"

namespace irr
{
namespace scene
{

//! A dynamic light in the scene graph. It registers in the light pass, where the nearest lights
//! the driver can take are handed to the driver; position and direction follow the node.
class ILightSceneNode : public ISceneNode
{
public:
	ILightSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
		: ISceneNode(id, position)
	{
	}

	//! Replaces the light's settings (position and direction are taken from the node again).
	virtual void setLightData(const video::SLight& light) = 0;
	virtual const video::SLight& getLightData() const = 0;
	virtual video::SLight& getLightData() = 0;

	//! The reach of a point or spot light, which also sizes the node's box.
	virtual void setRadius(f32 radius) = 0;
	virtual f32 getRadius() const = 0;
	virtual void setLightType(video::E_LIGHT_TYPE type) = 0;
	virtual video::E_LIGHT_TYPE getLightType() const = 0;
	virtual void enableCastShadow(bool shadow = true) = 0;
	virtual bool getCastShadow() const = 0;
};

} // end namespace scene
} // end namespace irr
