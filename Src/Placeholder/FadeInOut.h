// Stands in for the screen fade until the level runtime exists.
#pragma once

//! The application's screen fade. No fade can be started yet, so drawing does nothing.
class FadeInOut
{
public:
	FadeInOut() {}
	virtual ~FadeInOut() {}

	//! While a fade runs, advances it and fills the screen with its colour.
	void draw() {}
};
