#pragma once

//! Deletes the process singletons in their fixed order, Root among them: the sound manager, the
//! input manager, the sprite and font managers, physics, the package manager, the texture cache,
//! Root and the music player. Called once when the GL view goes, after the application was shut
//! down and before the engine device is dropped.
void ReleaseAllSingleton();
