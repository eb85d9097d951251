/*
 * A scene node whose mesh is generated from a radius and two segment counts. buildMesh() creates
 * the mesh from these three values; the constructor calls it once, and deserializeAttributes calls
 * it again only when a value differs.
 */
#include "CSphereSceneNode.h"

#include "CGeometryCreator.h"
#include "IAttributes.h"
#include "IMesh.h"
#include "ShapeMesh.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, s32 id, const core::vector3df& position,
	const core::quaternion& rotation, const core::vector3df& scale)
	: CMeshSceneNode(0, id, position, rotation, scale), Radius(radius), PolyCountX(polyCountX), PolyCountY(polyCountY)
{
	setDebugName("CSphereSceneNode");
	// The base class was given a null mesh; the sphere can be built here because the three shape
	// values are already set.
	buildMesh();
}

void CSphereSceneNode::buildMesh()
{
	const CGeometryCreator geometry;
	replaceShapeMesh(geometry.createSphereMesh(Radius, PolyCountX, PolyCountY), Mesh, Materials);
}

ISceneNode* CSphereSceneNode::clone()
{
	CSphereSceneNode* copy = new (EMH_DEFAULT)
		CSphereSceneNode(Radius, PolyCountX, PolyCountY, ID, RelativeTranslation, RelativeRotation, RelativeScale);
	// The constructor has built the copy's own sphere by now. cloneMembers adds the node state,
	// children and animators, and the materials follow so that changes made to them since
	// construction carry over.
	copy->cloneMembers(this);
	copy->ReadOnlyMaterials = ReadOnlyMaterials;
	copy->Materials = Materials;
	return copy;
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("Radius", Radius);
	out->addInt("PolyCountX", static_cast<s32>(PolyCountX));
	out->addInt("PolyCountY", static_cast<s32>(PolyCountY));
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const f32 radius = in->getAttributeAsFloat("Radius");
	// Counts below zero are not counts; the geometry creator keeps the rest within its limits.
	const u32 countX = static_cast<u32>(core::max_(in->getAttributeAsInt("PolyCountX"), 0));
	const u32 countY = static_cast<u32>(core::max_(in->getAttributeAsInt("PolyCountY"), 0));
	if (radius != Radius || countX != PolyCountX || countY != PolyCountY)
	{
		Radius = radius;
		PolyCountX = countX;
		PolyCountY = countY;
		buildMesh();
	}
	// The setters called in there raise change bits, so its closing updateAbsolutePosition also
	// marks the world box stale and the next query recomputes it.
	ISceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace irr
