#pragma once

#include <irrlicht/matrix4.h>
#include <irrlicht/vector3d.h>

#include "SColor.h"

namespace irr
{
namespace video
{

//! Kinds of dynamic light.
enum E_LIGHT_TYPE
{
	ELT_POINT = 0,
	ELT_SPOT,
	ELT_DIRECTIONAL,
	ELT_AMBIENT
};

//! Names of the light kinds by value ("LightType" attribute), followed by a null entry.
extern const c8* const LightTypeNames[];

//! A dynamic light as the driver sends it to GL. The names in quotes are the light scene node's
//! attribute keys.
struct SLight
{
	SLight()
		: AmbientColor(0.0f, 0.0f, 0.0f), DiffuseColor(1.0f, 1.0f, 1.0f), SpecularColor(1.0f, 1.0f, 1.0f),
		  Attenuation(1.0f, 0.0f, 0.0f), Radius(100.0f), OuterCone(45.0f), InnerCone(0.0f), Falloff(2.0f),
		  Position(0.0f, 0.0f, 0.0f), Direction(0.0f, 0.0f, 1.0f), Type(ELT_POINT), CastShadows(true)
	{
	}

	//! "AmbientColor": GL_AMBIENT.
	SColorf AmbientColor;
	//! "DiffuseColor": GL_DIFFUSE.
	SColorf DiffuseColor;
	//! "SpecularColor": GL_SPECULAR.
	SColorf SpecularColor;
	//! "Attenuation": constant, linear and quadratic attenuation.
	core::vector3df Attenuation;
	//! "Radius": kept for the light scene node.
	f32 Radius;
	//! "OuterCone": spot cut-off in degrees.
	f32 OuterCone;
	//! "InnerCone": not sent to GL.
	f32 InnerCone;
	//! "Falloff": spot exponent.
	f32 Falloff;
	//! The light scene node's absolute transformation.
	core::matrix4 LightTransformation;
	core::vector3df Position;
	core::vector3df Direction;
	//! "LightType".
	E_LIGHT_TYPE Type;
	//! "CastShadows".
	bool CastShadows;
};

} // end namespace video
} // end namespace irr
