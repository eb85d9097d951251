// Stands in for the in-game level editor until the level runtime exists.
#pragma once

#include "IEventReceiver.h"

//! The in-game level editor; it never becomes active yet.
class IGMEditor
{
public:
	IGMEditor() : m_bActive(false) {}
	virtual ~IGMEditor() {}

	//! Draws the editor's overlay while the editor is active.
	void Render() {}
	//! The editor's event handler; true when it consumed the event.
	bool OnEvent(const irr::SEvent& event) { return false; }

	bool m_bActive;
};

//! The editor, created on the first call.
IGMEditor* GetIGMEditor();
//! Deletes the editor when it exists.
void ReleaseIGMEditor();
