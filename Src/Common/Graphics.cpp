/*
 * Draws the 2D picture through the 3D driver: it builds the view of a pass, converts corners to a
 * centred frame with y up, and sends quads to a batch node or straight to the driver.
 * Start2DRender sets projection, view and batching state, RenderQuadPerspective fills the batch,
 * and End2DRender draws and closes it; the interface pass wraps the same pair at scale 1. The mode
 * flag, batching flag and cache node set at the start steer the drawing until the end call clears
 * them. Fill2DRect, RenderQuad and DrawLine bypass the batch and reach the driver at once.
 */
#include "Graphics.h"

#include "BCMaterialRenderer.h"
#include "BCTextSceneNode.h"
#include "GameAssert.h"
#include "GameGlobals.h"
#include "RenderFX.h"
#include "Root.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"

#include <cmath>

using namespace irr;

float texel_to_pixel_x = 0.0f;
float texel_to_pixel_y = 0.0f;
bool gRenderingLevelEndRock = false;

namespace
{
// The driver type whose views are shifted by the texel offsets.
constexpr int kTexelOffsetDriverType = 24;
// In radians: 27 x pi / 180 = 0.4712389.
constexpr f32 kCameraFov = 0.4712389f;
// For an orthographic camera the field of view is half the view volume's height.
constexpr f32 kOrthoHalfHeight = 360.0f;
// Zoom levels count 48ths of full size, so level 48 is world scale 1.
constexpr f32 kZoomLevels = 48.0f;
constexpr f32 kZoomStep = 1.0f / 48.0f;

bool HasTexelOffsets(video::IVideoDriver* driver)
{
	return static_cast<int>(driver->getDriverType()) == kTexelOffsetDriverType;
}

// An unlit material of a type with the depth buffer as asked and no culling.
video::SMaterial FlatMaterial(s32 type, bool depth)
{
	// The type arrives as a plain number because callers pass both the engine's EMT_ values and
	// the EBCMT_ value.
	video::SMaterial material;
	material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
	material.setFlag(video::EMF_LIGHTING, false);
	// Depth test and depth write are switched together; with both off, draw order alone decides
	// what ends up on top.
	material.setFlag(video::EMF_ZBUFFER, depth);
	material.setFlag(video::EMF_ZWRITE_ENABLE, depth);
	material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	return material;
}
} // namespace

Graphics::Graphics()
	: m_screenRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), m_camera(0), mIrrDevice(0), mVideoDriver(0), m_uiMode(false),
	  m_materialMode(MATERIAL_MODE_STANDARD), m_immediate(true), m_batching(false), m_cacheNode(0),
	  m_indices{0, 1, 3, 3, 1, 2}, m_focalLength(0.0f), m_worldScale(1.0f), m_zoomLevel(kZoomLevels),
	  m_savedWorldScale(1.0f), m_savedZoomLevel(kZoomLevels), m_batchNode(0)
{
	Root* root = Root::GetSingletonPtr();
	mIrrDevice = root->m_device;
	mVideoDriver = root->m_driver;
	GAME_ASSERT(mIrrDevice && mVideoDriver, "mIrrDevice && mVideoDriver");
	// Gives IsRectInScreen a usable rectangle before the first pass has computed one.
	m_visibleRect = m_screenRect;

	// Needs mIrrDevice, since SceneManager() falls back to the device when Root has no scene
	// manager yet.
	ResetIrrSceneManagerCamera();
	mVideoDriver->setOption(video::EDO_MIP_MAPS, false);

	if (HasTexelOffsets(mVideoDriver))
	{
		texel_to_pixel_x = 0.5f;
		texel_to_pixel_y = 0.5f;
		return;
	}
	switch (mVideoDriver->getOrientation3D())
	{
	case video::EOO_ROT270:
		texel_to_pixel_x = -0.375f;
		texel_to_pixel_y = 0.375f;
		break;
	case video::EOO_ROT90:
	case video::EOO_ROT180:
		texel_to_pixel_x = 0.375f;
		texel_to_pixel_y = -0.375f;
		break;
	default:
		texel_to_pixel_x = 0.375f;
		texel_to_pixel_y = 0.375f;
		break;
	}
}

Graphics* Graphics::Current()
{
	Root* root = Root::msSingleton;
	return root ? root->m_graphics : 0;
}

Graphics::~Graphics()
{
	// Balances the grab in Camera(); without the drop the camera node would never be freed.
	if (m_camera)
		m_camera->drop();
	m_camera = 0;
}

scene::ISceneManager* Graphics::SceneManager() const
{
	Root* root = Root::GetSingletonPtr();
	if (root->m_sceneManager)
		return root->m_sceneManager;
	return mIrrDevice ? mIrrDevice->getSceneManager() : 0;
}

scene::ICameraSceneNode* Graphics::Camera(scene::ISceneManager* smgr)
{
	// The first camera found is kept, so smgr matters only until then. A failed lookup is not
	// remembered and the next call tries again.
	if (!m_camera)
	{
		if (!smgr)
			smgr = SceneManager();
		m_camera = smgr ? smgr->getActiveCamera() : 0;
		// Held, so a camera the scene lets go of cannot leave a dangling pointer here.
		if (m_camera)
			m_camera->grab();
	}
	return m_camera;
}

void Graphics::ResetIrrSceneManagerCamera()
{
	scene::ISceneManager* smgr = SceneManager();
	if (!smgr)
		return;
	// Asks the scene manager rather than Camera(), so no reference is taken here. A camera added
	// below becomes the active one, which is how Camera() finds it later.
	scene::ICameraSceneNode* camera = smgr->getActiveCamera();
	if (camera)
	{
		camera->setPosition(core::vector3df(0.0f, 0.0f, 0.0f));
		camera->setTarget(core::vector3df(0.0f, 0.0f, 100.0f));
	}
	else
		camera = smgr->addCameraSceneNode(0, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f), 255);
	if (camera)
		camera->setFOV(kCameraFov);
}

float Graphics::GetFocalLength(scene::ISceneManager* sceneManager)
{
	scene::ICameraSceneNode* camera = Camera(sceneManager);
	if (!camera)
		return 0.0f;
	const double halfHeight = SCREEN_HEIGHT / 2;
	// With a field of view of 27 degrees this is 360 / tan(13.5 degrees), about 1499.5 units.
	m_focalLength = static_cast<float>(halfHeight / std::tan(static_cast<double>(camera->getFOV()) / 2.0));
	return m_focalLength;
}

void Graphics::Start2DRender(float x, float y)
{
	scene::ICameraSceneNode* camera = Camera();
	if (!camera)
		return;

	m_focalLength = GetFocalLength(0);

	// What the pass shows: each side grows by the other axis' extent, which covers a zoomed-out
	// pass whatever the orientation.
	const float s = GetWorldScale();
	// The extra width and height that a scale below 1 brings into view. At scale 2/3 they are
	// about 1280 x 0.5 = 640 and 720 x 0.5 = 360; at scale 1 both are 0 and only the margin of one
	// unit remains.
	const s32 mw = static_cast<s32>(SCREEN_WIDTH * (1.0f / s - 1.0f));
	const s32 mh = static_cast<s32>(SCREEN_HEIGHT * (1.0f / s - 1.0f));
	m_visibleRect = core::rect<s32>(-mh - 1, -mw - 1, SCREEN_WIDTH + mh + 1, SCREEN_HEIGHT + mw + 1);
	m_visibleRect.repair();
	// y arrives with its sign turned, so -y restores the y-down centre. For a centre at the origin
	// the rectangle keeps its middle at (640, 360), which is why IsRectInScreen adds half a screen
	// to world rectangles.
	m_visibleRect += core::position2d<s32>(static_cast<s32>(x), static_cast<s32>(-y));

	camera->setPosition(core::vector3df(0.0f, 0.0f, 0.0f));
	camera->setTarget(core::vector3df(0.0f, 0.0f, 100.0f));
	camera->updateAbsolutePosition();

	// An orthographic camera whose view volume is 720 units high; the camera hands its projection
	// to the driver.
	const core::dimension2d<s32>& screen = mVideoDriver->getScreenSize();
	core::matrix4 ortho;
	ortho.buildProjectionMatrixOrthoLH(static_cast<f32>(screen.Width), static_cast<f32>(screen.Height), -1.0f, 1.0f);
	camera->setProjectionMatrix(ortho, true);
	camera->setFOV(kOrthoHalfHeight);
	camera->OnRegisterSceneNode();
	// Has to run before the view is set below, so that the view of the pass replaces whatever the
	// camera loaded.
	camera->render(0);

	// View: texel offset x orientation x scale-and-move (the right operand acts first).
	core::matrix4 texel;
	if (HasTexelOffsets(mVideoDriver))
		texel.setTranslation(core::vector3df(texel_to_pixel_x, texel_to_pixel_y, 0.0f));
	core::matrix4 orientation;
	// The turn is about z, the viewing axis, and acts after scale and move, so it rotates the
	// finished picture around the centre of the view.
	switch (mVideoDriver->getOrientation3D())
	{
	case video::EOO_ROT270:
		orientation.setRotationDegrees(core::vector3df(0.0f, 0.0f, -90.0f));
		break;
	case video::EOO_ROT90:
		orientation.setRotationDegrees(core::vector3df(0.0f, 0.0f, 90.0f));
		break;
	case video::EOO_ROT180:
		orientation.setRotationDegrees(core::vector3df(0.0f, 0.0f, 180.0f));
		break;
	default:
		break;
	}
	core::matrix4 scaleAndMove;
	scaleAndMove.setScale(core::vector3df(s, s, s));
	// setTranslation writes the matrix cells directly and is not affected by the scale, so the
	// offset is multiplied by s here. The cast drops the fraction to keep the picture on whole
	// units: x = 101 at scale 0.75 gives -75.75, stored as -75.
	scaleAndMove.setTranslation(core::vector3df(static_cast<f32>(static_cast<s32>(-x * s)),
		static_cast<f32>(static_cast<s32>(-y * s)), m_focalLength));
	mVideoDriver->setTransform(video::ETS_VIEW, texel * orientation * scaleAndMove);
	// Vertices already come in the units of the pass, so the world matrix must not carry over a
	// transform from earlier 3D drawing.
	mVideoDriver->setTransform(video::ETS_WORLD, core::matrix4());

	// Each pass starts from the same state, whatever the one before left behind. Quads still
	// waiting in the batch node are not flushed here, so close the open pass before starting
	// another.
	m_materialMode = MATERIAL_MODE_STANDARD;
	m_uiMode = false;
	m_immediate = true;
	m_batching = true;
	m_cacheNode = m_batchNode;
	if (m_cacheNode)
	{
		// The node is put at the origin so that its own position adds no shift to the quads.
		m_cacheNode->setPosition(core::vector3df(0.0f, 0.0f, 0.0f));
		m_cacheNode->updateAbsolutePosition();
	}
}

void Graphics::End2DRender()
{
	// Must come first: Flush2DCache does nothing once the batching flag or the cache node is
	// cleared.
	Flush2DCache();
	m_uiMode = false;
	m_cacheNode = 0;
	m_batching = false;
}

void Graphics::StartUIRender()
{
	// There is room for one saved pair only, so interface passes must not nest: a second start
	// would save the scale of 1 over the real one.
	m_savedWorldScale = m_worldScale;
	m_savedZoomLevel = m_zoomLevel;
	m_worldScale = 1.0f;
	m_zoomLevel = kZoomLevels;
	// Start2DRender reads the world scale set just above and clears m_uiMode, so the flag can be
	// raised only after it returns.
	Start2DRender(0.0f, 0.0f);
	m_uiMode = true;
}

void Graphics::EndUIRender()
{
	End2DRender();
	m_worldScale = m_savedWorldScale;
	m_zoomLevel = m_savedZoomLevel;
}

void Graphics::Flush2DCache()
{
	// In any other cache mode the quads stay in the node and nothing is drawn here.
	if (m_batching && m_cacheNode && m_cacheNode->GetCacheMode() == BCTextSceneNode::CACHE_MODE_IMMEDIATE)
	{
		// Draw before clearing; the clear keeps the same quads from being drawn again by the next
		// flush.
		m_cacheNode->renderIMM();
		m_cacheNode->ClearMeshBuffers();
	}
}

float Graphics::GetWorldScale() const
{
	return m_uiMode ? 1.0f : m_worldScale;
}

void Graphics::ResetWorldScale()
{
	m_worldScale = 1.0f;
	m_zoomLevel = kZoomLevels;
}

bool Graphics::Zoom(bool zoomOut)
{
	// The level moves in halves but the scale uses its whole part. Zooming out from 48 gives 47.5
	// and then 47, both at scale 47/48, and the third call reaches 46.5 and scale 46/48.
	m_zoomLevel += zoomOut ? -0.5f : 0.5f;
	if (m_zoomLevel > kZoomLevels)
	{
		m_zoomLevel = kZoomLevels;
		return false;
	}
	if (m_zoomLevel < 32.0f)
	{
		m_zoomLevel = 32.0f;
		return false;
	}
	m_worldScale = static_cast<f32>(static_cast<s32>(m_zoomLevel)) / kZoomLevels;
	return true;
}

bool Graphics::ZoomBungee(float, float distance, float, float maxDistance)
{
	const float h = static_cast<float>(mVideoDriver->getScreenSize().Height);
	const float m = static_cast<float>(h * 0.85);
	// Distances below 85 percent of the screen height count as that height share, so the scale
	// does not rise further when the players stand close together.
	float d = distance < m ? m : distance;
	if (d > maxDistance)
		d = maxDistance;
	const float q = h / 0.6666667f;
	// 1 when the players are m apart, 2/3 at one and a half screen heights.
	const float target = ((q - d) * 0.3333333f) / (d + q - 2.0f * m) + 0.6666667f;
	// Nothing moves until the target is at least a whole step away, so the scale neither
	// overshoots nor trembles around it. The zoom level is left alone; the next successful Zoom()
	// computes the scale from that level again.
	if (target > m_worldScale && target >= m_worldScale + kZoomStep)
		m_worldScale += kZoomStep;
	else if (target < m_worldScale && target <= m_worldScale - kZoomStep)
		m_worldScale -= kZoomStep;
	return true;
}

float Graphics::GetDimScale(const core::dimension2d<s32>& dim) const
{
	// A sprite file that claims no design height would scale everything to infinity.
	if (dim.Height <= 0)
		return 1.0f;
	// A design height of 360 gives 720 / 360 = 2.
	return static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(dim.Height);
}

bool Graphics::IsRectInScreen(const core::rect<float>& rect) const
{
	core::rect<s32> r(static_cast<s32>(rect.UpperLeftCorner.X), static_cast<s32>(rect.UpperLeftCorner.Y),
		static_cast<s32>(rect.LowerRightCorner.X), static_cast<s32>(rect.LowerRightCorner.Y));
	// World coordinates have their origin in the middle of the screen and interface ones at the
	// top left; the shift brings both into the frame of m_visibleRect.
	if (!m_uiMode)
		r += core::position2d<s32>(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
	return r.isRectCollided(m_visibleRect);
}

void Graphics::RenderQuadPerspective(video::S3DVertex* vertices, video::ITexture* texture, const RenderFX* rfx,
	bool depth)
{
	// Returns before the vertices are touched, so in this case they keep the caller's coordinates.
	if (!texture)
		return;

	if (m_materialMode == MATERIAL_MODE_STANDARD)
	{
		m_material = FlatMaterial(EBCMT_VERTEX_ALPHA_TRANS, depth);
		m_material.setTexture(0, texture);
		// Filters are stored in the texture, not in the material. The ordinary branch therefore
		// sets linear filtering each time, which also undoes the nearest filtering left by the
		// rock.
		if (gRenderingLevelEndRock)
		{
			texture->setMinFilter(video::ETF_NEAREST);
			texture->setMagFilter(video::ETF_NEAREST);
			texture->setWrap(video::ETW_CLAMP_TO_EDGE);
		}
		else
		{
			texture->setMinFilter(video::ETF_LINEAR);
			texture->setMagFilter(video::ETF_LINEAR);
		}
		m_material.setMaterialTypeParam(1, 1.0f / 255.0f);
		m_material.setMaterialTypeParam(2, 0.0f);
		m_material.setMaterialTypeParam(3, 0.0f);
		m_material.setMaterialTypeParam(4, 0.0f);
	}
	else if (m_materialMode == MATERIAL_MODE_TEXTURE_ONLY)
		m_material.setTexture(0, texture);

	const f32 halfWidth = static_cast<f32>(SCREEN_WIDTH / 2);
	const f32 halfHeight = static_cast<f32>(SCREEN_HEIGHT / 2);
	for (u32 k = 0; k < 4; ++k)
	{
		core::vector3df& pos = vertices[k].Pos;
		// Interface corner (0, 0) becomes (-640, 360) and (1280, 720) becomes (640, -360); world
		// vertices are centred already and only turn y. Since the caller's array is overwritten,
		// it must be filled afresh before another call.
		if (m_uiMode)
		{
			pos.X -= halfWidth;
			pos.Y = halfHeight - pos.Y;
		}
		else
			pos.Y = -pos.Y;
		if (rfx)
			vertices[k].TCoords.Y += rfx->m_vOffsets[k];
	}

	// The batch takes the number of indices, 6, while Render2DVertex takes the number of
	// triangles, 2. The indices split the quad along the diagonal from top right to bottom left.
	if (m_batching && m_cacheNode)
		m_cacheNode->AppendQuad(m_material, vertices, 4, m_indices, 6);
	else if (m_immediate)
	{
		// Differs from the 0 a batched standard quad carries. The value stays in m_material until
		// the standard mode builds it anew.
		m_material.setMaterialTypeParam(3, 1.0f);
		mVideoDriver->setMaterial(m_material);
		// This is driver state that outlives the draw, so each direct draw sets it to match its
		// own depth choice.
		mVideoDriver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, depth);
		Render2DVertex(vertices, 4, m_indices, 2, m_material);
	}
}

void Graphics::Render2DVertex(const video::S3DVertex* vertices, u32 vertexCount, const u16* indices,
	u32 primitiveCount, const video::SMaterial&)
{
	// The material argument is not read. Indices must hold three entries per primitive, each below
	// vertexCount.
	mVideoDriver->drawVertexPrimitiveList(vertices, indices, 0, vertexCount, primitiveCount, video::EVT_STANDARD,
		scene::EPT_TRIANGLES, video::EIT_16BIT);
}

void Graphics::Fill2DRect(const core::rect<s32>& rect, video::SColor color, float z, bool depth)
{
	// Does not touch the batch: quads queued earlier in the pass are drawn after this rectangle
	// unless Flush2DCache is called first.
	const video::SMaterial material = FlatMaterial(video::EMT_TRANSPARENT_VERTEX_ALPHA, depth);
	mVideoDriver->setMaterial(material);
	mVideoDriver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, depth);

	// The full screen rectangle (0, 0, 1280, 720) becomes left -640, right 640, top 360 and bottom
	// -360.
	const f32 left = static_cast<f32>(rect.UpperLeftCorner.X - SCREEN_WIDTH / 2);
	const f32 right = static_cast<f32>(rect.LowerRightCorner.X - SCREEN_WIDTH / 2);
	const f32 top = static_cast<f32>(SCREEN_HEIGHT / 2 - rect.UpperLeftCorner.Y);
	const f32 bottom = static_cast<f32>(SCREEN_HEIGHT / 2 - rect.LowerRightCorner.Y);
	const video::S3DVertex vertices[4] = {
		video::S3DVertex(left, top, z, 0.0f, 0.0f, 1.0f, color, 0.0f, 0.0f),
		video::S3DVertex(right, top, z, 0.0f, 0.0f, 1.0f, color, 0.0f, 0.0f),
		video::S3DVertex(left, bottom, z, 0.0f, 0.0f, 1.0f, color, 0.0f, 0.0f),
		video::S3DVertex(right, bottom, z, 0.0f, 0.0f, 1.0f, color, 0.0f, 0.0f)};
	// The corners run top left, top right, bottom left, bottom right here, unlike in
	// RenderQuadPerspective, so m_indices would not fit.
	static const u16 indices[6] = {0, 3, 2, 0, 1, 3};
	mVideoDriver->drawVertexPrimitiveList(vertices, indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
		video::EIT_16BIT);
}

void Graphics::RenderQuad(const core::rect<s32>& rect, video::SMaterial& material)
{
	// These flags are written into the caller's own material and stay changed after the call.
	material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
	material.setFlag(video::EMF_ZBUFFER, false);
	mVideoDriver->setMaterial(material);
	mVideoDriver->setOption(video::EDO_ZWRITE_ON_TRANSPARENT, false);

	// Fill2DRect takes 640 off x and this method does not, so for the same place the caller passes
	// x already reduced by 640.
	const f32 left = static_cast<f32>(rect.UpperLeftCorner.X);
	const f32 right = static_cast<f32>(rect.LowerRightCorner.X);
	const f32 top = static_cast<f32>(SCREEN_HEIGHT / 2 - rect.UpperLeftCorner.Y);
	const f32 bottom = static_cast<f32>(SCREEN_HEIGHT / 2 - rect.LowerRightCorner.Y);
	// Alpha, red, green and blue are each 0xDD, 221 of 255; the material type decides how they act
	// on the texture.
	const video::SColor color(0xDDDDDDDDu);
	const video::S3DVertex vertices[4] = {video::S3DVertex(left, top, 0.0f, 0.0f, 0.0f, 1.0f, color, 0.0f, 0.0f),
		video::S3DVertex(right, top, 0.0f, 0.0f, 0.0f, 1.0f, color, 1.0f, 0.0f),
		video::S3DVertex(left, bottom, 0.0f, 0.0f, 0.0f, 1.0f, color, 0.0f, 1.0f),
		video::S3DVertex(right, bottom, 0.0f, 0.0f, 0.0f, 1.0f, color, 1.0f, 1.0f)};
	static const u16 indices[6] = {0, 3, 2, 0, 1, 3};
	mVideoDriver->drawVertexPrimitiveList(vertices, indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
		video::EIT_16BIT);
}

void Graphics::DrawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, video::SColor color)
{
	// Follows the same two frames as RenderQuadPerspective but returns new points, so the caller's
	// positions stay unchanged.
	auto convert = [this](const core::position2d<s32>& p) {
		if (m_uiMode)
			return core::vector3df(static_cast<f32>(p.X - SCREEN_WIDTH / 2), static_cast<f32>(SCREEN_HEIGHT / 2 - p.Y),
				0.0f);
		return core::vector3df(static_cast<f32>(p.X), static_cast<f32>(-p.Y), 0.0f);
	};

	video::SMaterial material;
	material.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	material.setFlag(video::EMF_LIGHTING, false);
	mVideoDriver->setMaterial(material);

	const video::S3DVertex vertices[2] = {
		video::S3DVertex(convert(from), core::vector3df(0.0f, 0.0f, 1.0f), color, core::vector2df(0.0f, 0.0f)),
		video::S3DVertex(convert(to), core::vector3df(0.0f, 0.0f, 1.0f), color, core::vector2df(0.0f, 0.0f))};
	static const u16 indices[2] = {0, 1};
	mVideoDriver->drawVertexPrimitiveList(vertices, indices, 0, 2, 1, video::EVT_STANDARD, scene::EPT_LINES,
		video::EIT_16BIT);
	// Runs after the line has been sent, so the quads batched so far reach the driver later than
	// the line.
	Flush2DCache();
}
