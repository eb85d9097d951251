/*
 * Draws the buffers of a referenced mesh, split between the solid and the transparent pass.
 * OnRegisterSceneNode works out which passes the materials need and resets PassCount; render then
 * runs for each registered pass and normally draws only the buffers that belong to it. Materials
 * are the node's own copies, refreshed whenever the mesh is set, unless ReadOnlyMaterials makes
 * the node use the mesh's. Registration and drawing have to judge transparency by the same rule,
 * or a buffer could miss its pass.
 */
#include "CMeshSceneNode.h"

#include "EDebugSceneTypes.h"
#include "IAnimatedMesh.h"
#include "IAttributes.h"
#include "IMaterialRenderer.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

namespace
{
// A material type without a renderer counts as solid.
bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& material)
{
	video::IMaterialRenderer* renderer = driver->getMaterialRenderer(material.MaterialType);
	return renderer && renderer->isTransparent();
}

const c8* const DebugNormalMeshName = "__debugnormal";
} // namespace

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position,
	const core::quaternion& rotation, const core::vector3df& scale)
	: IMeshSceneNode(id, position, rotation, scale), Box(-1, -1, -1, 1, 1, 1), Mesh(0), PassCount(0),
	  ReadOnlyMaterials(false)
{
	setDebugName("CMeshSceneNode");
	if (mesh)
	{
		Mesh = mesh;
		copyMaterials();
		Mesh->grab();
	}
}

CMeshSceneNode::~CMeshSceneNode()
{
	if (Mesh)
		Mesh->drop();
	Mesh = 0;
}

void CMeshSceneNode::setMesh(IMesh* mesh)
{
	if (!mesh)
		return;
	// Grabbed before the old one is dropped: if the same mesh is set again and the node holds its
	// last reference, the other order would destroy it.
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	copyMaterials();
}

void CMeshSceneNode::copyMaterials()
{
	Materials.clear();
	if (!Mesh)
		return;

	// Declared outside the loop so that a null buffer repeats the material before it, or the
	// default at the start. Every buffer index thus keeps an entry, and Materials[i] always
	// matches buffer i at the time of the copy.
	video::SMaterial material;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		if (IMeshBuffer* mb = Mesh->getMeshBuffer(i))
			material = mb->getMaterial();
		Materials.push_back(material);
	}
}

const core::aabbox3d<f32>& CMeshSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : Box;
}

u32 CMeshSceneNode::getMaterialCount() const
{
	if (Mesh && ReadOnlyMaterials)
		return Mesh->getMeshBufferCount();
	return Materials.size();
}

video::SMaterial& CMeshSceneNode::getMaterial(u32 i)
{
	if (ReadOnlyMaterials && Mesh && i < Mesh->getMeshBufferCount())
	{
		if (IMeshBuffer* mb = Mesh->getMeshBuffer(i))
		{
			// Hands out a copy, so that edits through the reference do not reach the shared mesh.
			// The next call in this mode overwrites it.
			ReadOnlyMaterial = mb->getMaterial();
			return ReadOnlyMaterial;
		}
	}
	if (i < Materials.size())
		return Materials[i];
	return ISceneNode::getMaterial(i);
}

void CMeshSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;

	// Starts a new count for this registration, by which render recognizes its first pass.
	PassCount = 0;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (driver)
	{
		s32 solidCount = 0;
		s32 transparentCount = 0;
		if (ReadOnlyMaterials && Mesh)
		{
			// The counts serve only as flags, so the scan stops once both kinds have been seen.
			for (u32 i = 0; i < Mesh->getMeshBufferCount() && !(solidCount && transparentCount); ++i)
			{
				IMeshBuffer* mb = Mesh->getMeshBuffer(i);
				if (mb && isTransparent(driver, mb->getMaterial()))
					++transparentCount;
				else
					++solidCount;
			}
		}
		else
		{
			for (u32 i = 0; i < Materials.size() && !(solidCount && transparentCount); ++i)
			{
				if (isTransparent(driver, Materials[i]))
					++transparentCount;
				else
					++solidCount;
			}
		}

		// A mesh with both kinds registers twice and is rendered twice, each time drawing its
		// matching buffers.
		if (solidCount)
			SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_SOLID, 0, SCENE_NODE_OWN_LAYER);
		if (transparentCount)
			SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_TRANSPARENT, 0, SCENE_NODE_OWN_LAYER);
	}

	ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver || !Mesh)
		return;

	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	++PassCount;

	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	Box = Mesh->getBoundingBox();

	// Keeps debug data from being drawn twice when the node is in both passes.
	const bool debugFirstPass = DebugDataVisible && PassCount == 1;
	const u32 bufferCount = Mesh->getMeshBufferCount();

	if (debugFirstPass && (DebugDataVisible & EDS_HALF_TRANSPARENCY))
	{
		for (u32 i = 0; i < bufferCount; ++i)
		{
			IMeshBuffer* mb = Mesh->getMeshBuffer(i);
			if (!mb)
				continue;
			// A local copy, so the changed material type does not stay in the node or the mesh.
			// This branch skips the pass test and draws all non-null buffers at once.
			video::SMaterial material = (!ReadOnlyMaterials && i < Materials.size()) ? Materials[i] : mb->getMaterial();
			material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
			driver->setMaterial(material);
			driver->drawMeshBuffer(mb);
		}
	}
	else
	{
		for (u32 i = 0; i < bufferCount; ++i)
		{
			IMeshBuffer* mb = Mesh->getMeshBuffer(i);
			if (!mb)
				continue;
			// Buffers beyond the node's copies (the mesh grew in place) draw with their own.
			const video::SMaterial& material =
				(!ReadOnlyMaterials && i < Materials.size()) ? Materials[i] : mb->getMaterial();
			if (isTransparent(driver, material) != transparentPass)
				continue;
			driver->setMaterial(material);
			driver->drawMeshBuffer(mb);
		}
	}

	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

	if (!debugFirstPass)
		return;

	video::SMaterial debugMaterial;
	debugMaterial.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debugMaterial);

	if (DebugDataVisible & EDS_BBOX)
		driver->draw3DBox(Box, video::SColor(255, 255, 255, 255));

	if (DebugDataVisible & EDS_BBOX_BUFFERS)
		for (u32 i = 0; i < bufferCount; ++i)
			if (IMeshBuffer* mb = Mesh->getMeshBuffer(i))
				driver->draw3DBox(mb->getBoundingBox(), video::SColor(255, 190, 128, 128));

	if (DebugDataVisible & EDS_NORMALS)
	{
		IAnimatedMesh* arrow = SceneManager->addArrowMesh(DebugNormalMeshName, video::SColor(255, 236, 236, 0),
			video::SColor(255, 153, 153, 0), 4, 8, 1.0f, 0.6f, 0.05f, 0.3f);
		// If adding gives nothing, an arrow already stored under this name is used.
		if (!arrow)
			arrow = SceneManager->getMesh(DebugNormalMeshName);
		IMesh* arrowMesh = arrow ? arrow->getMesh(0) : 0;
		if (arrowMesh)
		{
			for (u32 i = 0; i < bufferCount; ++i)
			{
				IMeshBuffer* mb = Mesh->getMeshBuffer(i);
				if (!mb)
					continue;
				for (u32 v = 0; v < mb->getVertexCount(); ++v)
				{
					const core::vector3df* pos = mb->getPosition(v);
					const core::vector3df* normal = mb->getNormal(v);
					if (!pos || !normal)
						break;
					// The arrow points up its Y axis: turn it onto the normal, move it to the vertex.
					core::matrix4 local;
					local.buildRotateFromTo(core::vector3df(0, 1, 0), *normal);
					// Must follow buildRotateFromTo, which writes the whole matrix and would clear
					// the translation.
					local.setTranslation(*pos);
					// The local matrix applies first. For a vertex at (2, 0, 0) with normal (1, 0,
					// 0), the arrow's tip (0, 1, 0) turns to (1, 0, 0) and moves to (3, 0, 0),
					// before the node's own transformation.
					driver->setTransform(video::ETS_WORLD, AbsoluteTransformation * local);
					for (u32 a = 0; a < arrowMesh->getMeshBufferCount(); ++a)
						if (IMeshBuffer* amb = arrowMesh->getMeshBuffer(a))
							driver->drawMeshBuffer(amb);
				}
			}
			// Puts back the node's matrix, since the last arrow's would otherwise displace the
			// wire overlay.
			driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
		}
	}

	if (DebugDataVisible & EDS_MESH_WIRE_OVERLAY)
	{
		debugMaterial.setFlag(video::EMF_WIREFRAME, true);
		driver->setMaterial(debugMaterial);
		for (u32 i = 0; i < bufferCount; ++i)
			if (IMeshBuffer* mb = Mesh->getMeshBuffer(i))
				driver->drawMeshBuffer(mb);
	}
}

ISceneNode* CMeshSceneNode::clone()
{
	CMeshSceneNode* copy =
		new (EMH_DEFAULT) CMeshSceneNode(Mesh, ID, RelativeTranslation, RelativeRotation, RelativeScale);
	copy->cloneMembers(this);
	copy->ReadOnlyMaterials = ReadOnlyMaterials;
	// The constructor filled the copy with the mesh's materials; this brings over the ones edited
	// on this node.
	copy->Materials = Materials;
	return copy;
}

core::stringc CMeshSceneNode::meshName() const
{
	IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : 0;
	// Stays null for a mesh that is not in the cache, which is then written out with an empty
	// name.
	const c8* name = (cache && Mesh) ? cache->getMeshFilename(Mesh) : 0;
	return name ? core::stringc(name) : core::stringc();
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addString("Mesh", meshName().c_str());
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;

	const core::stringc oldName = meshName();
	const core::stringc newName = in->getAttributeAsString("Mesh");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");

	// An unchanged name is skipped because setMesh would replace the node's materials with the
	// mesh's. If the new mesh cannot be loaded, the current one stays.
	if (SceneManager && newName.size() && newName != oldName)
		if (IAnimatedMesh* animated = SceneManager->getMesh(newName.c_str()))
			if (IMesh* mesh = animated->getMesh(0, 255, -1, -1))
				setMesh(mesh);

	ISceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace irr
