#pragma once

#include "Singleton.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>

#include <map>
#include <memory>
#include <string>

class ASprite;

//! Sprites are shared: the manager's map holds one reference and every user its own, so a
//! sprite lives while anyone holds it.
typedef std::shared_ptr<ASprite> ASpritePtr;

//! The process-wide registry of loaded sprites, keyed by name (callers use the file name). It
//! creates a sprite on demand, optionally fetches the textures of all its images, maps images
//! selectively by name patterns, and forgets sprites.
class ASpriteManager : public Singleton<ASpriteManager>
{
public:
	ASpriteManager();
	virtual ~ASpriteManager();

	//! The sprite registered under name, or an empty pointer.
	ASpritePtr GetASprite(const char* name) const;
	//! Loads fileName and registers it under name; with loadImages every image's texture is
	//! fetched too (a failure there gives an empty pointer and registers nothing). Empty when
	//! name is already registered (the existing sprite is not returned) or the file cannot be
	//! loaded.
	ASpritePtr CreateASprite(const char* name, const char* fileName, bool loadImages);
	//! Why the last CreateASprite that gave an empty pointer failed, for the player to read.
	const std::string& GetCreateError() const { return m_createError; }
	//! Maps every unmapped image of the sprite whose name matches pattern; false at the first
	//! image that cannot be mapped (those mapped before stay mapped).
	bool LoadSpriteImage(const ASpritePtr& sprite, const char* pattern);
	//! The same for each pattern in order; false at the first pattern that fails.
	bool LoadSpriteImage(const ASpritePtr& sprite, const irr::core::array<irr::core::stringc>& patterns);
	//! Removes the first entry (in name order) holding this very sprite; holders keep theirs.
	void RemoveASprite(const ASpritePtr& sprite);
	//! Empties the registry.
	void RemoveAllASprites();
	//! Number of registered sprites.
	int GetASpriteCount() const { return static_cast<int>(m_sprites.size()); }

	//! Wildcard match: '?' is one character, '*' any run of characters (none too), every other
	//! character itself, case-sensitive; false when either string is null.
	static bool CompareImageName(const char* pattern, const char* name);

private:
	std::map<std::string, ASpritePtr> m_sprites;
	std::string m_createError;
};
