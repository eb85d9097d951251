// Stands in for the 2D drawing helper until the 2D presentation exists.
#pragma once

#include "Root.h"

#include "BCTextSceneNode.h"
#include "CApplication.h"

//! The 2D drawing object Root holds. It keeps the pass flags the callers rely on (a world or
//! interface pass open, quads batched into the application's text layer) and draws nothing.
class Graphics
{
public:
	Graphics() : m_uiMode(false), m_batching(false), m_cacheNode(nullptr) {}
	virtual ~Graphics() {}

	//! Opens a world pass around (x, y): quads go to the application's text layer.
	void Start2DRender(float x, float y)
	{
		m_uiMode = false;
		m_batching = true;
		CApplication* app = Root::GetSingletonPtr()->m_application;
		m_cacheNode = app ? app->m_textLayer : nullptr;
	}

	void End2DRender()
	{
		m_uiMode = false;
		m_cacheNode = nullptr;
		m_batching = false;
	}

	//! Opens an interface pass in screen units.
	void StartUIRender()
	{
		Start2DRender(0.0f, 0.0f);
		m_uiMode = true;
	}

	void EndUIRender() { End2DRender(); }

	bool m_uiMode;                 // the interface pass is on
	bool m_batching;               // a 2D pass is on and quads go to the cache node
	BCTextSceneNode* m_cacheNode;  // the 2D cache node during a pass, null outside
};
