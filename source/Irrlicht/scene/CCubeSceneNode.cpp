/*
 * Builds a cube mesh from Size at construction and again when deserializeAttributes reads a
 * different size; buildMesh works on the inherited Mesh and Materials directly, because setMesh
 * does nothing here.
 */
#include "CCubeSceneNode.h"

#include "CGeometryCreator.h"
#include "IAttributes.h"
#include "IMesh.h"
#include "ShapeMesh.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

CCubeSceneNode::CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::quaternion& rotation,
	const core::vector3df& scale)
	: CMeshSceneNode(0, id, position, rotation, scale), Size(size)
{
	setDebugName("CCubeSceneNode");
	buildMesh();
}

void CCubeSceneNode::buildMesh()
{
	const CGeometryCreator geometry;
	replaceShapeMesh(geometry.createCubeMesh(core::vector3df(Size, Size, Size)), Mesh, Materials);
}

ISceneNode* CCubeSceneNode::clone()
{
	// The constructor builds the copy's own cube and its materials, so this node's materials must
	// be assigned after it.
	CCubeSceneNode* copy = new (EMH_DEFAULT) CCubeSceneNode(Size, ID, RelativeTranslation, RelativeRotation, RelativeScale);
	copy->cloneMembers(this);
	copy->ReadOnlyMaterials = ReadOnlyMaterials;
	copy->Materials = Materials;
	return copy;
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	// Calls ISceneNode's version, passing over CMeshSceneNode: the size is enough to rebuild the
	// mesh.
	ISceneNode::serializeAttributes(out, options);
	if (out)
		out->addFloat("Size", Size);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const f32 size = in->getAttributeAsFloat("Size");
	if (size != Size)
	{
		Size = size;
		buildMesh();
	}
	ISceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace irr
