#include "BackGroundEffectManager.h"

#include "Camera.h"
#include "Graphics.h"

#include "IVideoDriver.h"

const char* const BackGroundEffectManager::WATER_TEXTURE = "data/2d/lv_bungee/bungee_bg_water.tga";

BackGroundEffectManager::BackGroundEffectManager(Camera* camera)
	: m_camera(camera), m_backGround(nullptr), m_waterTexture(nullptr), m_driver(nullptr), m_waterMissing(false)
{
}

BackGroundEffectManager::~BackGroundEffectManager()
{
	// The driver may have let the texture go already (a release of every resource): the one held
	// here keeps it alive until the driver is asked, so that no other texture can stand at its
	// address meanwhile.
	if (m_waterTexture)
	{
		m_driver->removeTexture(m_waterTexture);
		m_waterTexture->drop();
		m_driver->drop();
	}
}

void BackGroundEffectManager::DrawShaderEffect()
{
	Graphics* g = Graphics::Current();
	if (!g || !g->mVideoDriver || !m_camera)
		return;
	if (m_waterMissing)
		return;
	if (!m_waterTexture)
	{
		// Asked once: a missing picture is not looked for again every frame.
		m_waterMissing = true;
		m_waterTexture = g->mVideoDriver->getTexture(WATER_TEXTURE);
		if (!m_waterTexture)
			return;
		m_waterMissing = false;
		m_waterTexture->grab();
		m_driver = g->mVideoDriver;
		m_driver->grab();
	}
	const float cx = m_camera->m_x, cy = m_camera->m_y;
	irr::core::rect<irr::s32> r(static_cast<irr::s32>(-5.0f - cx), static_cast<irr::s32>(9334.0f - cy),
		static_cast<irr::s32>(2015.0f - cx), static_cast<irr::s32>(10060.0f - cy));
	g->m_materialMode = Graphics::MATERIAL_MODE_TEXTURE_ONLY;
	irr::video::SMaterial material = g->m_material;
	material.MaterialType = irr::video::EMT_SOLID;
	material.setTexture(0, m_waterTexture);
	g->RenderQuad(r, material);
}
