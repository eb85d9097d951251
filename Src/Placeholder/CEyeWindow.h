// Stands in for the eye window actor until the later worlds' actors exist.
#pragma once

//! The eye window, owner of the class-wide pool of flying eyes.
class CEyeWindow
{
public:
	//! Clears the pool of flying-eye actors (always empty yet).
	static void ResetFlyEyePool() {}
};
