/*
 * Owns a level's foregrounds and passes Update and Draw on to them. Load creates the object for a
 * type number, lets it load its sprite and takes it over on success, so a failed load uses up no
 * index. Entries are removed together in UnLoad, which keeps returned indices valid until then.
 */
#include "CForegroundAnimManager.h"

#include "GameAssert.h"

CForegroundAnimManager::~CForegroundAnimManager()
{
	UnLoad();
}

CForegroundAnim* CForegroundAnimManager::CreateForeground(int type) const
{
	switch (type)
	{
	case FOREGROUND_CLOUD:
		return new CCloudForeground(m_camera);
	case FOREGROUND_LAVA:
		return new CLavaForeground(m_camera);
	case FOREGROUND_LAB_FRAME:
		return new CLabFrameForeground(m_camera);
	case FOREGROUND_LAB_BALL:
		return new CLabBallForeground(m_camera);
	case FOREGROUND_STATIC:
		return new CStaticForeground(m_camera);
	case FOREGROUND_FLOAT_CLOUD:
		return new CFloatCloudForeground(m_camera);
	default:
		return nullptr;
	}
}

int CForegroundAnimManager::Load(int type, const char* file, FOREGROUND_LAYER layer)
{
	CForegroundAnim* f = CreateForeground(type);
	if (!f)
		return -1;
	if (!f->Load(file, layer))
	{
		delete f;
		return -1;
	}
	m_arrayForegrounds.push_back(f);
	return static_cast<int>(m_arrayForegrounds.size()) - 1;
}

CForegroundAnim* CForegroundAnimManager::GetForegroundAnim(int index) const
{
	// The sign is tested first because the cast would turn a negative index into a large unsigned
	// one.
	GAME_ASSERT(index >= 0 && static_cast<irr::u32>(index) < m_arrayForegrounds.size(), "index < m_arrayForegrounds.size()");
	return m_arrayForegrounds[static_cast<irr::u32>(index)];
}

void CForegroundAnimManager::Update()
{
	for (irr::u32 i = 0; i < m_arrayForegrounds.size(); ++i)
		m_arrayForegrounds[i]->Update();
}

void CForegroundAnimManager::Draw(FOREGROUND_LAYER layer)
{
	for (irr::u32 i = 0; i < m_arrayForegrounds.size(); ++i)
		if (m_arrayForegrounds[i]->GetLayer() == layer)
			m_arrayForegrounds[i]->Draw();
}

void CForegroundAnimManager::UnLoad()
{
	for (irr::u32 i = 0; i < m_arrayForegrounds.size(); ++i)
		delete m_arrayForegrounds[i];
	// Clearing the array lets the destructor call this again without deleting an entry twice.
	m_arrayForegrounds.clear();
}
