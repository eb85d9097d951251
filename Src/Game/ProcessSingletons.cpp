/*
 * Tears down the process-wide managers one after another through their static msSingleton
 * pointers, in the order the lines stand.
 */
#include "ProcessSingletons.h"

#include "ASpriteManager.h"
#include "BinaryPackageManager.h"
#include "CSoundManager.h"
#include "FontManager.h"
#include "InGameMediaPlayer.h"
#include "InputManager.h"
#include "Physics.h"
#include "Root.h"
#include "SafeDelete.h"
#include "TextureCache.h"

void ReleaseAllSingleton()
{
	SAFE_DELETE(Singleton<CSoundManager>::msSingleton);
	SAFE_DELETE(Singleton<InputManager>::msSingleton);
	SAFE_DELETE(Singleton<ASpriteManager>::msSingleton);
	SAFE_DELETE(Singleton<FontManager>::msSingleton);
	SAFE_DELETE(Singleton<Physics>::msSingleton);
	SAFE_DELETE(Singleton<BinaryPackageManager>::msSingleton);
	SAFE_DELETE(Singleton<TextureCache>::msSingleton);
	SAFE_DELETE(Singleton<Root>::msSingleton);
	// Root is already gone at this point, so the media player's destructor must not reach for it.
	SAFE_DELETE(Singleton<InGameMediaPlayer>::msSingleton);
}
