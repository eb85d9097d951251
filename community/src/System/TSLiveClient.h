#pragma once

// What the running client shares with its system layer: the resource manager that memory streams
// ask, the string tables that GetString reads, the picture cache the sprites share pictures
// through, and the client's language index. The client root fills it when it comes up and clears
// it when it goes; with nothing set, streams read loose files and texts read "?".

namespace tslive
{

class CTSLiveResourceManager;
class StringManager;
class CTSLiveImageCache;

struct ClientContext
{
	CTSLiveResourceManager* resources = nullptr;
	StringManager* strings = nullptr;
	CTSLiveImageCache* images = nullptr;
	//! The client language: 0 and 1 English, 2 German, 3 French, 4 Italian, 5 Spanish.
	int language = 0;
};

//! The running client's context (one per process).
ClientContext& Client();

} // namespace tslive
