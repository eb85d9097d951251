/*
 * Owns the effects of a level, with one loaded object for each type pushed. Push creates and loads
 * an effect, after which callers fetch it with GetEffect and play it themselves. Update and Draw
 * then pass over effects whose m_bPlaying is clear, so idle pools cost only a flag test.
 */
#include "CEffectManager.h"

namespace
{
const char* const kShootSprite = "data/2d/lv_common/effect_bullet.bsprite";
const char* const kSnowmanSprite = "data/2d/lv03/effect_snowman.bsprite";
const char* const kWhipSprite = "data/2d/lv_common/effect_whip.bsprite";

// The general kinds: type, entry of the sprite table, animation.
struct GeneralKind
{
	CEffect::MZ_EFFECT_TYPE type;
	int spriteId;
	int animId;
};
// CreateEffect searches this table before its switch, so a type listed here becomes a
// CGeneralEffect. The two dust types share sprite and animation but have separate pools.
constexpr GeneralKind kGeneralKinds[] = {
	{CEffect::EFFECT_SMOKE, 121, 0},
	{CEffect::EFFECT_BONUS, 111, 6},
	{CEffect::EFFECT_DIE, 118, 0},
	{CEffect::EFFECT_DUST, 119, 0},
	{CEffect::EFFECT_BOMB, 115, 0},
	{CEffect::EFFECT_DUST_2, 119, 0},
};
} // namespace

CEffectManager::~CEffectManager()
{
	Release();
}

CEffect* CEffectManager::CreateEffect(CEffect::MZ_EFFECT_TYPE type)
{
	for (const GeneralKind& k : kGeneralKinds)
		if (k.type == type)
			return new CGeneralEffect(type, k.spriteId, k.animId);
	switch (type)
	{
	case CEffect::EFFECT_WHIP:
		return new CWhipEffect(type, kWhipSprite);
	case CEffect::EFFECT_SNOWMAN_WHIP:
		return new CWhipEffect(type, kSnowmanSprite);
	case CEffect::EFFECT_SHOOT:
		return new CShootEffect(type, kShootSprite);
	case CEffect::EFFECT_SNOWMAN_SHOOT:
		return new CShootEffect(type, kSnowmanSprite);
	case CEffect::EFFECT_BIG_SHOOT:
		return new CBigShootEffect();
	case CEffect::EFFECT_DOG_HP_BONUS:
		return new CDogHPBonusEffect();
	case CEffect::EFFECT_TYRE:
		return new CTyreEffect();
	case CEffect::EFFECT_BUBBLES:
		return new CBubblesEffect();
	case CEffect::EFFECT_STONE:
		return new CStoneEffect();
	case CEffect::EFFECT_MAGGOT_SHOOT:
		return new CMaggotShootEffect();
	// Types without a kind end here, and Push turns the null into false.
	default:
		return nullptr;
	}
}

// Pushing a type twice keeps the first object and returns true. An effect joins the list only
// after loading completely, so GetEffect never returns a half-filled pool.
bool CEffectManager::Push(CEffect::MZ_EFFECT_TYPE type)
{
	if (GetEffect(type))
		return true;
	CEffect* effect = CreateEffect(type);
	if (!effect)
		return false;
	if (!effect->LoadEffect())
	{
		effect->UnloadEffect();
		delete effect;
		return false;
	}
	m_effects.push_back(effect);
	return true;
}

CEffect* CEffectManager::GetEffect(CEffect::MZ_EFFECT_TYPE type) const
{
	for (irr::u32 i = 0; i < m_effects.size(); ++i)
		if (m_effects[i]->m_type == type)
			return m_effects[i];
	return nullptr;
}

void CEffectManager::Update(float dt)
{
	for (irr::u32 i = 0; i < m_effects.size(); ++i)
		if (m_effects[i]->m_bPlaying)
			m_effects[i]->Update(dt);
}

void CEffectManager::Draw()
{
	for (irr::u32 i = 0; i < m_effects.size(); ++i)
		if (m_effects[i]->m_bPlaying)
			m_effects[i]->Draw();
}

void CEffectManager::Reset()
{
	// Includes effects that are not playing.
	for (irr::u32 i = 0; i < m_effects.size(); ++i)
		m_effects[i]->ClearAll();
}

void CEffectManager::Release()
{
	for (irr::u32 i = 0; i < m_effects.size(); ++i)
	{
		m_effects[i]->UnloadEffect();
		delete m_effects[i];
	}
	// Emptying the list lets the destructor call Release again after an explicit one without
	// deleting twice.
	m_effects.clear();
}
