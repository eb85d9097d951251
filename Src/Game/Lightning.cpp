/*
 * Runs sky flashes as additive sprites whose colour carries their brightness. Once no bolt is
 * shown, Update picks new timings and calls Play, which places the bolts and chooses their
 * colours; it then takes each shown bolt through Brightness and stores the scaled colour that Draw
 * paints. The timings are globals, so every Lightning object shares them. Init has to succeed
 * first, and until then Update does nothing.
 */
#include "Lightning.h"

#include "AnimObject2D.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Math.h"

#include <algorithm>

// Starting values only: Update replaces all four whenever it starts a flash.
int FLASH_TIME_INTERVAL = 200;
int FLASH_TIME_TOTAL = 100;
int FLASH_TIME_FADE_IN = FLASH_TIME_TOTAL / 5;
int FLASH_TIME_FADE_OUT = FLASH_TIME_TOTAL / 5;

const char* const Lightning::SPRITE_FILE = "data/2d/lv_thron/effect_lightening.bsprite";
const irr::u32 Lightning::PALETTE[3] = {0xFF0092FF, 0xFF0049FF, 0xFF0000E5};
const irr::u32 Lightning::ALTERNATE_PALETTE[3] = {0xFFFF6A3C, 0xFFE5281E, 0xFFB20A0A};

Lightning::Lightning()
	: m_anims(), m_colorIndex(), m_colors(), m_fadeTimer(), m_waitTimer(), m_delay(), m_burstCount(0)
{
}

Lightning::~Lightning()
{
	Release();
}

void Lightning::Release()
{
	for (AnimObject2D*& a : m_anims)
	{
		delete a;
		a = nullptr;
	}
}

bool Lightning::Init()
{
	Release();
	for (int i = 0; i < BOLT_COUNT; ++i)
	{
		m_anims[i] = new AnimObject2D();
		if (!m_anims[i]->Load(SPRITE_FILE, true))
		{
			// A lightning without all its bolts never flashes.
			Release();
			return false;
		}
		m_anims[i]->SetAnimation(i, -1, true);
		m_anims[i]->m_update = false;
		m_anims[i]->m_visible = false;
	}
	m_burstCount = 0;
	return true;
}

bool Lightning::AnyVisible() const
{
	return std::any_of(std::begin(m_anims), std::end(m_anims), [](const AnimObject2D* a) { return a && a->m_visible; });
}

void Lightning::Play()
{
	const int n = Math::Rand() % 3 + 1;
	for (int i = 0; i < BOLT_COUNT; ++i)
	{
		m_delay[i] = 0;
		m_anims[i]->m_visible = false;
	}
	const int mode = Math::Rand() % 3;
	for (int k = 0; k < n; ++k)
	{
		const int x = Math::Rand() % SCREEN_WIDTH;
		const int y = Math::Rand() % SCREEN_HEIGHT;
		const float px = static_cast<float>(x - SCREEN_WIDTH / 2), py = static_cast<float>(y - SCREEN_HEIGHT / 2);
		// k stays below 3, so no pair is used twice in a flash: mode 1 with n = 3 gives s = 1, 2,
		// 0 and so bolts 3, 5, 1.
		const int s = (k + mode) % 3;
		if (mode == 2)
		{
			// Mode 2 puts both bolts of the pair at one spot. The first takes colour 0 or 1, so
			// the second, one step further, stays inside the palette.
			const int first = 2 * s, second = 2 * s + 1;
			m_anims[first]->SetPosition(px, py, 0.0f);
			m_anims[first]->m_visible = true;
			m_colorIndex[first] = Math::Rand() % 2;
			m_anims[second]->SetPosition(px, py, 0.0f);
			m_anims[second]->m_visible = false;
			m_delay[second] = Math::Rand() % 20;
			m_colorIndex[second] = m_colorIndex[first] + 1;
			continue;
		}
		const int bolt = 2 * s + mode;
		m_anims[bolt]->SetPosition(px, py, 0.0f);
		m_anims[bolt]->m_visible = true;
		m_colorIndex[bolt] = 1 + Math::Rand() % 2;
	}
}

// Returns 0 to 1 and hides the bolt when its flash ends. The wait timer is reset only then, so it
// stays past the interval during the fade. With a total of 100 and fades of 20, t = 10 gives 0.5,
// t = 50 gives 1 and t = 90 gives 0.5.
float Lightning::Brightness(int i, float dt)
{
	m_waitTimer[i] += static_cast<unsigned>(dt);
	if (m_waitTimer[i] < static_cast<unsigned>(FLASH_TIME_INTERVAL))
	{
		m_fadeTimer[i] = 0;
		return 0.0f;
	}
	const float t = static_cast<float>(m_fadeTimer[i]) + dt;
	float f = 0.0f;
	if (t < FLASH_TIME_FADE_IN)
		f = t / static_cast<float>(FLASH_TIME_FADE_IN);
	else if (t < FLASH_TIME_TOTAL - FLASH_TIME_FADE_OUT)
		f = 1.0f;
	else if (t < FLASH_TIME_TOTAL)
		f = static_cast<float>(FLASH_TIME_TOTAL - t) / static_cast<float>(FLASH_TIME_FADE_OUT);
	else
	{
		m_fadeTimer[i] = m_waitTimer[i] = 0;
		m_anims[i]->m_visible = false;
		return 0.0f;
	}
	m_fadeTimer[i] += static_cast<unsigned>(dt);
	return f;
}

void Lightning::Update(float dt)
{
	// Init leaves either all bolts loaded or none, so the first answers for the rest.
	if (!m_anims[0])
		return;
	if (!AnyVisible())
	{
		if (m_burstCount > 0)
		{
			FLASH_TIME_INTERVAL = 0;
			FLASH_TIME_TOTAL = Math::Rand() % 100 + 100;
			--m_burstCount;
		}
		else
		{
			FLASH_TIME_INTERVAL = Math::Rand() % 2000 + 1000;
			FLASH_TIME_TOTAL = Math::Rand() % 200 + 100;
			m_burstCount = 10;
		}
		FLASH_TIME_FADE_IN = FLASH_TIME_FADE_OUT = FLASH_TIME_TOTAL / 5;
		Play();
	}
	for (int i = 0; i < BOLT_COUNT; ++i)
	{
		AnimObject2D* a = m_anims[i];
		a->Update(dt);
		if (m_delay[i] > 0)
		{
			a->m_visible = false;
			// With dt = 16 a delay of 19 becomes 3, then -13, which shows the bolt; its own timers
			// start with the next Update.
			m_delay[i] = static_cast<int>(static_cast<float>(m_delay[i]) - dt);
			if (m_delay[i] <= 0)
				a->m_visible = true;
			continue;
		}
		if (!a->m_visible)
			continue;
		const float f = Brightness(i, dt);
		// The palette is chosen every frame, so switching m_bAlternateColours recolours a flash
		// already under way. At f = 0.5 the colour 0xFF0092FF becomes 0xFF00497F.
		const irr::u32 c = (m_bAlternateColours ? ALTERNATE_PALETTE : PALETTE)[m_colorIndex[i]];
		auto channel = [f](irr::u32 v) { return std::min(static_cast<irr::u32>(static_cast<float>(v) * f), 255u); };
		m_colors[i] = 0xFF000000u | channel((c >> 16) & 0xFF) << 16 | channel((c >> 8) & 0xFF) << 8 | channel(c & 0xFF);
	}
}

void Lightning::Draw()
{
	// A flash adds its light to the sky: its colour is the light, so a bolt waiting dark (its
	// colour black) adds nothing and one fading out dims back into the sky.
	Graphics* g = Graphics::Current();
	// The Graphics object is shared, so its mode and material are kept here and put back after the
	// bolts.
	const int mode = g ? g->m_materialMode : Graphics::MATERIAL_MODE_STANDARD;
	const irr::video::SMaterial previous = g ? g->m_material : irr::video::SMaterial();
	if (g)
	{
		irr::video::SMaterial light;
		light.MaterialType = irr::video::EMT_TRANSPARENT_ADD_COLOR;
		light.setFlag(irr::video::EMF_LIGHTING, false);
		light.setFlag(irr::video::EMF_ZBUFFER, false);
		light.setFlag(irr::video::EMF_ZWRITE_ENABLE, false);
		light.setFlag(irr::video::EMF_BACK_FACE_CULLING, false);
		g->m_material = light;
		g->m_materialMode = Graphics::MATERIAL_MODE_TEXTURE_ONLY;
	}
	for (int i = 0; i < BOLT_COUNT; ++i)
	{
		if (!m_anims[i])
			continue;
		m_anims[i]->GetRenderFX().SetColors(m_colors[i], m_colors[i], m_colors[i], m_colors[i]);
		m_anims[i]->Draw();
	}
	if (g)
	{
		g->m_materialMode = mode;
		g->m_material = previous;
	}
}
