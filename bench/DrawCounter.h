#pragma once

// Counts the GL draws of the executable that links this file, by standing in for glDrawArrays and
// glDrawElements (every draw of the engine and of presenting goes through one of them) and
// handing each on to the GL library. Draws in the game's context are the frame's; draws in any
// other context are presenting's. For the game's draws it also keeps the triangles and the
// textures drawn with (texture unit 0, or none), so a frame's draws can be set against the
// fewest it could take: one per texture, as a frame sorted by texture or drawn from one atlas
// would need.

#include <cstdint>

namespace bench
{
struct SDraws
{
	std::uint32_t Draws = 0;        // in the game's context
	std::uint32_t Triangles = 0;    // of those draws
	std::uint32_t Textures = 0;     // different textures among them, untextured drawing as one
	std::uint32_t Switches = 0;     // texture changes in paint order: draws whose texture (or none)
	                                // differs from the draw before, the first draw counting one
	std::uint32_t PresentDraws = 0; // in other contexts
};

//! Starts a new frame's count.
void ResetDraws();
//! The count since the last reset.
SDraws ReadDraws();
} // namespace bench
