#pragma once

#include "S3DVertex.h"
#include "SColor.h"
#include "SMaterial.h"

#include <irrlicht/dimension2d.h>
#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>

namespace irr
{
class IrrlichtDevice;
namespace video
{
class IVideoDriver;
class ITexture;
} // namespace video
namespace scene
{
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
} // namespace irr

class BCTextSceneNode;
class RenderFX;

//! Texel-to-pixel offsets of the view, set when Graphics is made; only a driver of type 24 uses
//! them.
extern float texel_to_pixel_x;
extern float texel_to_pixel_y;
//! True only while the level-end rock draws itself: its quads sample unfiltered and clamped, and
//! sprite painting insets its texture coordinates by one texel.
extern bool gRenderingLevelEndRock;

//! The game's 2D drawing through the 3D engine. It turns the scene manager's active camera into an
//! orthographic 2D camera and opens two kinds of pass: the world pass draws in world units around
//! the camera centre at the world scale (vertex y negated: the pass works with y up), the
//! interface pass in units of the 1280 x 720 design screen with (0, 0) at the top left. Inside a
//! pass every textured quad goes into the batch node the application hands over at start-up (its
//! text layer), which batches quads by material; outside one, or without a batch node, quads are
//! drawn at once. Root owns the one instance.
class Graphics
{
public:
	//! The material the quads are drawn with, by m_materialMode.
	enum
	{
		//! RenderQuadPerspective builds the standard 2D material for every quad.
		MATERIAL_MODE_STANDARD = 1,
		//! The caller prepared m_material; only the texture is set.
		MATERIAL_MODE_TEXTURE_ONLY = 2
	};

	//! Takes the device and driver from Root (fatal assertion "mIrrDevice && mVideoDriver" without
	//! them), sets up the 2D camera, switches mip maps off and sets the texel offsets.
	Graphics();
	virtual ~Graphics();

	//! Root's Graphics; null before start-up and after shut-down (Root is not created by asking).
	static Graphics* Current();

	//! The node 2D passes batch their quads into (the application's text layer; not held: its
	//! owner outlives Graphics). Null: passes draw every quad at once.
	void SetBatchNode(BCTextSceneNode* node) { m_batchNode = node; }
	BCTextSceneNode* GetBatchNode() const { return m_batchNode; }

	//! Makes sure the active camera looks from the origin along +z (adding one with id 255 when
	//! there is none) with a field of view of 27 degrees.
	void ResetIrrSceneManagerCamera();
	//! The distance at which a plane shows SCREEN_HEIGHT units at the camera's field of view:
	//! (SCREEN_HEIGHT / 2) / tan(fov / 2). Null manager: Root's. Stored; 0 without a camera.
	float GetFocalLength(irr::scene::ISceneManager* sceneManager = 0);

	//! Opens a world pass whose centre is (x, y); callers pass the camera centre as (x, -y).
	void Start2DRender(float x, float y);
	//! Draws what the pass batched and closes it.
	void End2DRender();
	//! Opens an interface pass at world scale 1 (the world scale and zoom are restored at its end).
	void StartUIRender();
	void EndUIRender();
	//! While batching into an immediate-mode cache node: draws its quads now and empties it.
	void Flush2DCache();

	//! 1 during the interface pass, else the world scale.
	float GetWorldScale() const;
	//! World scale 1, zoom level 48.
	void ResetWorldScale();
	//! Moves the zoom level half a step out or in; false (world scale unchanged) when that leaves
	//! the range 32 to 48, else the world scale becomes trunc(level) / 48.
	bool Zoom(bool zoomOut);
	//! The bungee duel's automatic zoom: walks the world scale one 1/48 step towards the scale that
	//! fits the players' distance. Always true.
	bool ZoomBungee(float a, float distance, float c, float maxDistance);
	//! SCREEN_HEIGHT over the design height of a sprite; 1 for a design without height.
	float GetDimScale(const irr::core::dimension2d<irr::s32>& dim) const;
	//! Whether a rectangle (world units, or interface units during the interface pass) overlaps
	//! what the current pass shows.
	bool IsRectInScreen(const irr::core::rect<float>& rect) const;

	//! Paints one quad whose vertices run top-left, top-right, bottom-right, bottom-left, in the
	//! units of the current pass. The vertices are converted in place (y negated, or moved to the
	//! interface frame) and take rfx's v offsets. Batched during a pass, else drawn at once; a null
	//! texture draws nothing.
	void RenderQuadPerspective(irr::video::S3DVertex* vertices, irr::video::ITexture* texture, const RenderFX* rfx,
		bool depth);
	//! An indexed triangle list of standard vertices, drawn at once with the material already set
	//! on the driver.
	void Render2DVertex(const irr::video::S3DVertex* vertices, irr::u32 vertexCount, const irr::u16* indices,
		irr::u32 primitiveCount, const irr::video::SMaterial& material);
	//! A solid rectangle in design-screen units (whatever pass is open), drawn at once at depth z.
	void Fill2DRect(const irr::core::rect<irr::s32>& rect, irr::video::SColor color, float z, bool depth);
	//! A textured rectangle drawn at once with the caller's material (culling and depth switched off
	//! in it); x as given, y counted down from the top of the design screen.
	void RenderQuad(const irr::core::rect<irr::s32>& rect, irr::video::SMaterial& material);
	//! A line between two points of the current pass, drawn at once; then the cache is flushed.
	void DrawLine(const irr::core::position2d<irr::s32>& from, const irr::core::position2d<irr::s32>& to,
		irr::video::SColor color);

	//! What the current pass can show, in the units IsRectInScreen compares.
	irr::core::rect<irr::s32> m_visibleRect;
	irr::core::rect<irr::s32> m_screenRect;
	//! The active camera, fetched on first need (held).
	irr::scene::ICameraSceneNode* m_camera;
	irr::IrrlichtDevice* mIrrDevice;
	irr::video::IVideoDriver* mVideoDriver;
	//! The interface pass is on.
	bool m_uiMode;
	//! MATERIAL_MODE_STANDARD, MATERIAL_MODE_TEXTURE_ONLY, or any other value: m_material as it is.
	//! Code that changes it sets it back to 1.
	int m_materialMode;
	//! Outside batching, quads are drawn at once.
	bool m_immediate;
	//! A 2D pass is on and quads go to the cache node.
	bool m_batching;
	//! The 2D cache node during a pass (the batch node), null outside.
	BCTextSceneNode* m_cacheNode;
	irr::video::SMaterial m_material;
	//! The two triangles of a quad: 0, 1, 3 and 3, 1, 2.
	irr::u16 m_indices[6];
	float m_focalLength;
	float m_worldScale;
	float m_zoomLevel;
	float m_savedWorldScale;
	float m_savedZoomLevel;

private:
	BCTextSceneNode* m_batchNode;

	irr::scene::ISceneManager* SceneManager() const;
	// The kept camera, or the active camera of smgr (null: Root's manager) taken and held now.
	irr::scene::ICameraSceneNode* Camera(irr::scene::ISceneManager* smgr = 0);
};
