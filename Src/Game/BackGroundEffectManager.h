#pragma once

// The level's background effects. Created with every level for its camera; in the bungee levels
// it paints the water backdrop quad at the bottom of the duel's shaft. Its update and plain draw
// have nothing to do yet.

class AnimObject2D;
class Camera;

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

class BackGroundEffectManager
{
public:
	static const char* const WATER_TEXTURE;

	explicit BackGroundEffectManager(Camera* camera);
	//! Removes the water texture from the driver when it was fetched, and lets go of it.
	~BackGroundEffectManager();
	BackGroundEffectManager(const BackGroundEffectManager&) = delete;
	BackGroundEffectManager& operator=(const BackGroundEffectManager&) = delete;

	//! The level's far background (not owned).
	void SetBackGround(AnimObject2D* background) { m_backGround = background; }
	AnimObject2D* GetBackGround() const { return m_backGround; }
	void Update(float) {}
	void Draw() {}
	//! The water quad of the bungee levels: the level rectangle (-5, 9334)-(2015, 10060) moved by
	//! the camera, drawn solid with the water texture through Graphics' caller-material mode.
	//! Nothing without Graphics or without the texture.
	void DrawShaderEffect();

	irr::video::ITexture* GetWaterTexture() const { return m_waterTexture; }

private:
	Camera* m_camera;
	AnimObject2D* m_backGround;
	irr::video::ITexture* m_waterTexture; // held from its fetch
	irr::video::IVideoDriver* m_driver;   // held while the texture is
	bool m_waterMissing;
};
