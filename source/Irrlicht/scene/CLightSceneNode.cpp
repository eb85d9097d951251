/*
 * Keeps an SLight in step with its node's absolute transformation and hands it to the driver in
 * the light pass. updateLight does the syncing and is called by the setters, by deserializing and
 * when a visible node registers. Registration therefore has to precede render, which sends
 * LightData as it stands. A change made through the non-const getLightData reaches the box only at
 * the next updateLight.
 */
#include "CLightSceneNode.h"

#include "EDebugSceneTypes.h"
#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SMaterial.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius)
	: ILightSceneNode(id, position), Box(0, 0, 0, 0, 0, 0)
{
	setDebugName("CLightSceneNode");
	LightData.DiffuseColor = color;
	// Set through the method instead of the field so that the box gets its size as well.
	setRadius(radius);
}

void CLightSceneNode::updateLight()
{
	LightData.LightTransformation = AbsoluteTransformation;
	LightData.Position = AbsoluteTransformation.getTranslation();
	// The light shines down the node's Z axis.
	core::vector3df direction(0.0f, 0.0f, 1.0f);
	AbsoluteTransformation.rotateVect(direction);
	// Scale in the node's matrix changes the length of the rotated vector, so it is brought back
	// to 1.
	LightData.Direction = direction.normalize();

	if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT)
	{
		// A negative radius would otherwise put the box's minimum above its maximum.
		const f32 r = core::abs_(LightData.Radius);
		Box = core::aabbox3d<f32>(-r, -r, -r, r, r, r);
	}
	else
	{
		Box.reset(0.0f, 0.0f, 0.0f);
	}
}

void CLightSceneNode::OnRegisterSceneNode()
{
	// Returning before the base call keeps the children of a hidden light from registering too.
	if (!IsVisible)
		return;
	updateLight();
	if (SceneManager)
		SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_LIGHT);
	ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;

	if (DebugDataVisible & EDS_BBOX)
	{
		video::SMaterial debugMaterial;
		// Without this the box would be shaded by the scene's lights instead of showing the
		// light's diffuse colour.
		debugMaterial.setFlag(video::EMF_LIGHTING, false);
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
		driver->setMaterial(debugMaterial);
		driver->draw3DBox(Box, LightData.DiffuseColor.toSColor());
	}

	driver->addDynamicLight(LightData);
}

void CLightSceneNode::setLightData(const video::SLight& light)
{
	LightData = light;
	updateLight();
}

void CLightSceneNode::setRadius(f32 radius)
{
	LightData.Radius = radius;
	updateLight();
}

void CLightSceneNode::setLightType(video::E_LIGHT_TYPE type)
{
	LightData.Type = type;
	updateLight();
}

ISceneNode* CLightSceneNode::clone()
{
	CLightSceneNode* copy = new (EMH_DEFAULT) CLightSceneNode(ID, RelativeTranslation);
	copy->cloneMembers(this);
	// Replaces the constructor's default colour and radius, then takes position and direction from
	// the copy's own transformation, not from the copied light.
	copy->setLightData(LightData);
	return copy;
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addEnum("LightType", LightData.Type, video::LightTypeNames);
	out->addColorf("AmbientColor", LightData.AmbientColor);
	out->addColorf("DiffuseColor", LightData.DiffuseColor);
	out->addColorf("SpecularColor", LightData.SpecularColor);
	out->addVector3d("Attenuation", LightData.Attenuation);
	out->addFloat("Radius", LightData.Radius);
	out->addFloat("OuterCone", LightData.OuterCone);
	out->addFloat("InnerCone", LightData.InnerCone);
	out->addFloat("Falloff", LightData.Falloff);
	out->addBool("CastShadows", LightData.CastShadows);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// A kind the list does not know reads as a point light.
	const s32 type = in->getAttributeAsEnumeration("LightType", video::LightTypeNames);
	LightData.Type = type >= 0 ? static_cast<video::E_LIGHT_TYPE>(type) : video::ELT_POINT;
	LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
	LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
	LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
	LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
	LightData.Radius = in->getAttributeAsFloat("Radius");
	LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
	LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
	LightData.Falloff = in->getAttributeAsFloat("Falloff");
	LightData.CastShadows = in->getAttributeAsBool("CastShadows");
	ISceneNode::deserializeAttributes(in, options);
	// Comes after the reads because the box depends on the new type and radius.
	updateLight();
}

} // end namespace scene
} // end namespace irr
