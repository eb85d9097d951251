/*
 * Keeps loaded sprites in a map from name to shared pointer, so erasing an entry frees a sprite
 * only when nobody else holds it. Creation works on a local pointer, fetches the textures through
 * the texture cache if asked, and registers the sprite last. Images left unmapped can be mapped
 * later by wildcard patterns on their names.
 */
#include "ASpriteManager.h"

#include "ASprite.h"
#include "GameGlobals.h"
#include "TextureCache.h"

namespace
{

// The image path with every '\\' turned into '/', as textures are fetched.
irr::core::stringc ForwardSlashes(const irr::core::stringc& name)
{
	irr::core::stringc out(name);
	out.replace('\\', '/');
	return out;
}

} // namespace

ASpriteManager::ASpriteManager() {}

ASpriteManager::~ASpriteManager() {}

ASpritePtr ASpriteManager::GetASprite(const char* name) const
{
	// The std::string key must not be built from a null pointer.
	if (!name)
		return ASpritePtr();
	auto found = m_sprites.find(name);
	return found != m_sprites.end() ? found->second : ASpritePtr();
}

ASpritePtr ASpriteManager::CreateASprite(const char* name, const char* fileName, bool loadImages)
{
	if (!name || m_sprites.count(name))
	{
		m_createError = name ? "the sprite is loaded already" : "no sprite name";
		return ASpritePtr();
	}
	ASpritePtr sprite = std::make_shared<ASprite>();
	if (!sprite->Load(fileName))
	{
		m_createError = std::string("the sprite file is refused: ") + sprite->GetLoadError();
		return ASpritePtr();
	}
	if (loadImages)
	{
		TextureCache* cache = Singleton<TextureCache>::GetSingletonPtr();
		for (int i = 0; i < sprite->GetNumberOfImages(); ++i)
		{
			const irr::core::stringc path = ForwardSlashes(sprite->GetTexNameById(i));
			debug_printf("LOAD TEXTURE: %s\n", path.c_str());
			// A failure here drops the local pointer, and the map has not been touched yet.
			if (path.empty() || !cache->getTexture(path.c_str()) || !sprite->MapTex(i, path.c_str()))
			{
				m_createError = std::string("its picture '") + path.c_str() + "' is missing or damaged";
				return ASpritePtr();
			}
		}
	}
	m_sprites[name] = sprite;
	return sprite;
}

bool ASpriteManager::LoadSpriteImage(const ASpritePtr& sprite, const char* pattern)
{
	if (!sprite)
		return false;
	TextureCache* cache = Singleton<TextureCache>::GetSingletonPtr();
	for (int i = 0; i < sprite->GetNumberOfImages(); ++i)
	{
		const irr::core::stringc name = sprite->GetTexNameById(i);
		// The pattern meets the name before its backslashes are turned, so a '/' in a pattern does
		// not match a '\\'. When no image matches, the result is still true.
		if (sprite->GetTex(i) || !CompareImageName(pattern, name.c_str()))
			continue;
		const irr::core::stringc path = ForwardSlashes(name);
		if (path.empty() || !cache->getTexture(path.c_str()) || !sprite->MapTex(i, path.c_str()))
			return false;
		debug_printf("LOAD SPRITE IMAGE: %s.\n", path.c_str());
	}
	return true;
}

bool ASpriteManager::LoadSpriteImage(const ASpritePtr& sprite, const irr::core::array<irr::core::stringc>& patterns)
{
	for (irr::u32 i = 0; i < patterns.size(); ++i)
	{
		debug_printf("TMPL NAME: %s\n", patterns[i].c_str());
		if (!LoadSpriteImage(sprite, patterns[i].c_str()))
			return false;
	}
	return true;
}

void ASpriteManager::RemoveASprite(const ASpritePtr& sprite)
{
	for (auto it = m_sprites.begin(); it != m_sprites.end(); ++it)
		if (it->second == sprite)
		{
			// erase invalidates the iterator, so the loop has to end here.
			m_sprites.erase(it);
			return;
		}
}

void ASpriteManager::RemoveAllASprites()
{
	m_sprites.clear();
}

bool ASpriteManager::CompareImageName(const char* pattern, const char* name)
{
	if (!pattern || !name)
		return false;
	// Greedy matching with one backtrack point: the last '*' seen and where its run ended.
	const char* star = nullptr;
	const char* resume = nullptr;
	while (*name)
	{
		if (*pattern == '*')
		{
			star = pattern++;
			resume = name;
		}
		else if (*pattern == '?' || *pattern == *name)
		{
			++pattern;
			++name;
		}
		else if (star)
		{
			// The last star takes one more character and matching restarts behind it. With "*ab"
			// and "aab", 'b' fails on the second 'a', so the retry starts at that 'a' and
			// succeeds.
			pattern = star + 1;
			name = ++resume;
		}
		else
			return false;
	}
	// The name is used up, so only stars may remain: "a*" fits "a", "a?" does not.
	while (*pattern == '*')
		++pattern;
	return *pattern == 0;
}
