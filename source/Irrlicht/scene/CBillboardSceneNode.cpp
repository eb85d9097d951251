/*
 * Keeps four vertices whose texture coordinates are set once and whose positions and normals are
 * worked out again at each draw from the active camera. The constructor and deserializeAttributes
 * both go through setSize and setColor, so the box follows the size and the corner colours stay
 * paired. Drawing takes only the node's world position and Size; the node's own rotation and scale
 * do not shape the quad.
 */
#include "CBillboardSceneNode.h"

#include "EDebugSceneTypes.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrAlloc.h"

namespace irr
{
namespace scene
{

// The triangles 0-2-1 and 0-3-2 share the diagonal from lower right to upper left, so the indices
// depend on the corner order used in render.
CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
	video::SColor colorTop, video::SColor colorBottom)
	: IBillboardSceneNode(id, position), Indices{0, 2, 1, 0, 3, 2}
{
	setDebugName("CBillboardSceneNode");
	static const f32 TexCoords[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
	for (u32 i = 0; i < 4; ++i)
		Vertices[i].TCoords.set(TexCoords[i][0], TexCoords[i][1]);
	setSize(size);
	setColor(colorTop, colorBottom);
}

void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
	Size = size;
	// The absolute values keep the box's minimum below its maximum when a side is negative. A size
	// of 10 by 4 gives a reach of 5 on each axis.
	const f32 reach = 0.5f * core::max_(core::abs_(size.Width), core::abs_(size.Height));
	Box = core::aabbox3d<f32>(-reach, -reach, -reach, reach, reach, reach);
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
	Vertices[0].Color = bottomColor;
	Vertices[1].Color = topColor;
	Vertices[2].Color = topColor;
	Vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
	topColor = Vertices[1].Color;
	bottomColor = Vertices[0].Color;
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	if (SceneManager)
		SceneManager->registerNodeForRendering(this, &Material, 0, ESNRP_AUTOMATIC);
	ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
	if (!driver || !camera)
		return;

	const core::vector3df pos = getAbsolutePosition();
	// This is the camera's line of sight, not the line from camera to node, so billboards drawn
	// with one camera lie parallel to each other.
	core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
	view.normalize();
	const core::vector3df& up = camera->getUpVector();
	core::vector3df horizontal = up.crossProduct(view);
	// Looking along the up vector: any axis across the view will do.
	if (horizontal.getLength() == 0.0f)
		horizontal.set(up.Y, up.X, up.Z);
	horizontal.normalize();
	horizontal *= 0.5f * Size.Width;
	// Horizontal crossed with view points down the screen: with up (0, 1, 0) and view (0, 0, 1),
	// horizontal is +X and vertical is -Y. A 10 by 4 quad then has corner 0 at pos + (5, -2, 0),
	// the lower right, which matches its texture coordinate (1, 1).
	core::vector3df vertical = horizontal.crossProduct(view);
	vertical.normalize();
	vertical *= 0.5f * Size.Height;

	const core::vector3df normal = -view;
	Vertices[0].Pos = pos + horizontal + vertical;
	Vertices[1].Pos = pos + horizontal - vertical;
	Vertices[2].Pos = pos - horizontal - vertical;
	Vertices[3].Pos = pos - horizontal + vertical;
	for (video::S3DVertex& v : Vertices)
		v.Normal = normal;

	if (DebugDataVisible & EDS_BBOX)
	{
		video::SMaterial debugMaterial;
		debugMaterial.setFlag(video::EMF_LIGHTING, false);
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
		driver->setMaterial(debugMaterial);
		driver->draw3DBox(Box, video::SColor(255, 255, 255, 255));
	}

	// The corners are already world positions, so the world matrix must be the identity; the debug
	// box is in node space and needs the node's own matrix.
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	driver->setMaterial(Material);
	driver->drawVertexPrimitiveList(Vertices, Indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLES, video::EIT_16BIT);
}

ISceneNode* CBillboardSceneNode::clone()
{
	video::SColor top, bottom;
	getColor(top, bottom);
	// The constructor takes no material, so that is copied separately; the copy's corner positions
	// are worked out when it is drawn.
	CBillboardSceneNode* copy = new (EMH_DEFAULT) CBillboardSceneNode(ID, RelativeTranslation, Size, top, bottom);
	copy->cloneMembers(this);
	copy->Material = Material;
	return copy;
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("Width", Size.Width);
	out->addFloat("Height", Size.Height);
	out->addColor("Shade_Top", Vertices[1].Color);
	out->addColor("Shade_Down", Vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	setSize(core::dimension2d<f32>(in->getAttributeAsFloat("Width"), in->getAttributeAsFloat("Height")));
	setColor(in->getAttributeAsColor("Shade_Top"), in->getAttributeAsColor("Shade_Down"));
	ISceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace irr
