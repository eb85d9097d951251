#pragma once

// The chunk boss with its crane pieces, the floating shadow and the red squirrel monster: their
// sprites drawn in code with every animation their states play, and the chunk's arena, a level
// of its own that holds all three families.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <utility>
#include <vector>

namespace bundle
{

constexpr int kChunkAnimCount = 17;    //!< the boss 0-4, 10, 11, 15; crane pieces 5-9, 12-14, 16
constexpr int kShadowAnimCount = 2;    //!< 0 lunging (eight frames), 1 hovering
constexpr int kSquirrelAnimCount = 6;  //!< 0/1 idle, 2 flinch, 3 slam, 5 last slam

namespace chunkarena
{
constexpr const char* kName = "chunkArena";
constexpr int kWidth = 17600, kHeight = 2400, kGround = 1800, kStartX = 13400;
constexpr int kChunkId = 300;
} // namespace chunkarena

SpriteAsset MakeChunkSprite();
SpriteAsset MakeShadowSprite();
SpriteAsset MakeSquirrelSprite();
std::vector<SpriteAsset> ChunkFamilySprites();
PlayableLevelLayout ChunkArenaLayout();
//! The arena's records: a shadow and a squirrel on the way in, the chunk at the arena's right.
std::vector<std::vector<int16_t>> ChunkLevelActors(const PlayableLevelLayout& layout, int slots);
//! The arena's trigger file (path, contents): the boss trigger that wakes the chunk.
std::pair<std::string, std::string> ChunkArenaTriggerFile();
bool WriteChunkFamilyAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
