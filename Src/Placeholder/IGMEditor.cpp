// Stands in for the in-game level editor until the level runtime exists.
#include "IGMEditor.h"

namespace
{
IGMEditor* s_editor = nullptr;
}

IGMEditor* GetIGMEditor()
{
	if (!s_editor)
		s_editor = new IGMEditor();
	return s_editor;
}

void ReleaseIGMEditor()
{
	delete s_editor;
	s_editor = nullptr;
}
