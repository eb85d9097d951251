#pragma once

#include "ILightSceneNode.h"

namespace irr
{
namespace scene
{

//! A dynamic light. When visible it registers in the light pass; drawing it hands its light,
//! placed and pointed by the node's absolute transformation, to the driver.
class CLightSceneNode : public ILightSceneNode
{
public:
	//! A point light of a diffuse colour reaching radius.
	CLightSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f, 1.0f), f32 radius = 100.0f);

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	//! Around the light's reach for point and spot lights; the point (0, 0, 0) for others.
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }
	ISceneNode* clone() override;

	void setLightData(const video::SLight& light) override;
	const video::SLight& getLightData() const override { return LightData; }
	video::SLight& getLightData() override { return LightData; }
	void setRadius(f32 radius) override;
	f32 getRadius() const override { return LightData.Radius; }
	void setLightType(video::E_LIGHT_TYPE type) override;
	video::E_LIGHT_TYPE getLightType() const override { return LightData.Type; }
	void enableCastShadow(bool shadow = true) override { LightData.CastShadows = shadow; }
	bool getCastShadow() const override { return LightData.CastShadows; }

	//! The node's attributes, then "LightType", the three colours, "Attenuation", "Radius",
	//! "OuterCone", "InnerCone", "Falloff" and "CastShadows".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	//! Takes position and direction from the absolute transformation and sizes the box.
	void updateLight();

	video::SLight LightData;
	core::aabbox3d<f32> Box;
};

} // end namespace scene
} // end namespace irr
