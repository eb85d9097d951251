/*
 * Builds a four-vertex quad centred on the node's origin and draws it through the video driver as
 * one mesh buffer. The size and corner colours are the source and the mesh is derived from them,
 * so code that changes them on a live node must call ResizeMesh() before the vertices and the
 * bounding box follow. The constructor and deserializeAttributes() do that themselves.
 */
#include "BC2DSceneNode.h"

#include "DebugFlags.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

using namespace irr;

const char* const BC2DSceneNode::SceneNodeTypeName = "BC2DSceneNode";

namespace
{
const c8* const kColorNames[4] = {"Color0", "Color1", "Color2", "Color3"};
} // namespace

BC2DSceneNode::BC2DSceneNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, s32 id, s32 width, s32 height,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: BCSceneNodeBase(parent, mgr, id, position, rotation, scale), m_MeshBuffer(0), m_Width(width), m_Height(height)
{
	m_MeshBuffer = new (EMH_DEFAULT) scene::CMeshBuffer<video::S3DVertex>();
	for (video::SColor& color : m_Colors)
		color = video::SColor(0xFFFFFFFFu);

	// Two triangles share the diagonal from corner 0 to corner 2. Both wind clockwise seen from
	// -Z, the side the normal faces; reversing one would make back-face culling treat the two
	// halves differently.
	static const u16 kIndices[6] = {0, 2, 3, 0, 1, 2};
	// ResizeMesh() writes through a raw pointer, so the four slots must exist before it runs.
	m_MeshBuffer->Vertices.set_used(4);
	for (u16 index : kIndices)
		m_MeshBuffer->Indices.push_back(index);

	video::SMaterial& material = m_MeshBuffer->getMaterial();
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_WIREFRAME, g_bWireMode);

	ResizeMesh();
}

BC2DSceneNode::~BC2DSceneNode()
{
	if (m_MeshBuffer)
		m_MeshBuffer->drop();
	m_MeshBuffer = 0;
}

void BC2DSceneNode::ResizeMesh()
{
	// Half extents keep the quad centred: a width of 64 and a height of 32 give x from -32 to 32
	// and y from -16 to 16.
	const f32 w = m_Width * 0.5f;
	const f32 h = m_Height * 0.5f;
	const core::vector3df normal(0.0f, 0.0f, -1.0f);
	video::S3DVertex* v = m_MeshBuffer->Vertices.pointer();
	v[0] = video::S3DVertex(core::vector3df(-w, h, 0.0f), normal, m_Colors[0], core::vector2df(0.0f, 0.0f));
	v[1] = video::S3DVertex(core::vector3df(w, h, 0.0f), normal, m_Colors[1], core::vector2df(1.0f, 0.0f));
	v[2] = video::S3DVertex(core::vector3df(w, -h, 0.0f), normal, m_Colors[2], core::vector2df(1.0f, 1.0f));
	v[3] = video::S3DVertex(core::vector3df(-w, -h, 0.0f), normal, m_Colors[3], core::vector2df(0.0f, 1.0f));

	// The box starts as a point at the origin, which a centred quad contains, so it ends exactly
	// as large as the quad, with no depth.
	core::aabbox3df box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	for (u32 i = 0; i < 4; ++i)
		box.addInternalPoint(v[i].Pos);
	m_MeshBuffer->setBoundingBox(box);
}

void BC2DSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	BCSceneNodeBase::serializeAttributes(out, options);
	if (!out)
		return;
	out->addInt("Width", m_Width);
	out->addInt("Height", m_Height);
	for (u32 i = 0; i < 4; ++i)
		out->addColor(kColorNames[i], m_Colors[i]);
}

void BC2DSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (in)
	{
		m_Width = core::max_(in->getAttributeAsInt("Width"), 0);
		m_Height = core::max_(in->getAttributeAsInt("Height"), 0);
		for (u32 i = 0; i < 4; ++i)
			m_Colors[i] = in->getAttributeAsColor(kColorNames[i]);
		// Runs after both the size and the colours are read, because it bakes them into the
		// vertices together.
		ResizeMesh();
	}
	BCSceneNodeBase::deserializeAttributes(in, options);
}

void BC2DSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;

	video::SMaterial& material = m_MeshBuffer->getMaterial();
	material.setFlag(video::EMF_BACK_FACE_CULLING, true);
	driver->setMaterial(material);
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	// This overwrites the colours ResizeMesh() stored in the buffer; m_Colors itself is untouched
	// and is still what gets serialized.
	for (u32 i = 0; i < 4; ++i)
		m_MeshBuffer->Vertices[i].Color = video::SColor(0xFFFFFFFFu);
	driver->drawMeshBuffer(m_MeshBuffer);
}

scene::ISceneNode* BC2DSceneNode::clone()
{
	BC2DSceneNode* node = new (EMH_DEFAULT) BC2DSceneNode(Parent, SceneManager, ID, m_Width, m_Height,
		RelativeTranslation, core::quaternion(0, 0, 0, 1), core::vector3df(1.0f, 1.0f, 1.0f));
	node->cloneMembers(this);
	node->RestoreSceneManager(SceneManager);
	// The constructor gave the copy its own mesh buffer, so the material is assigned across and
	// later changes to one node's vertices leave the other's alone.
	node->m_MeshBuffer->getMaterial() = m_MeshBuffer->getMaterial();
	// The caller keeps the creation reference, as with every engine clone(): a parent being
	// copied adds the copy to itself and then drops it.
	return node;
}
