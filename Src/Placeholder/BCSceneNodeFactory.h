// Stands in for the game's scene-node and animator factories until the 2D presentation exists.
#pragma once

namespace irr
{
namespace scene
{
class ISceneManager;
}
} // namespace irr

//! Would register the game's scene-node factory as factory 1; the scene manager does not exist
//! yet, so there is nothing to register with.
inline void InitSceneNodeFactory(irr::scene::ISceneManager*)
{
}

//! The same for the game's animator factory.
inline void InitSceneNodeAnimatorFactory(irr::scene::ISceneManager*)
{
}
