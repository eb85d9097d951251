#pragma once

// The electric world's usb snake: its sprite drawn in code (the big snake hanging, the small snake
// crawling and wrapping, the collision box on every frame), and the electric level that holds it:
// a flat floor with the snake hanging over it and the level end past it.

#include "LevelDataAssets.h"
#include "SpriteAssets.h"

#include <cstdint>

#include <string>
#include <vector>

namespace bundle
{

namespace usbsnake
{
constexpr const char* kName = "usbSnake";
constexpr int kWidth = 3600, kHeight = 1600, kGround = 1200;
constexpr int kSnakeX = 1600, kSnakeY = 1190, kSnakeId = 500;
} // namespace usbsnake

SpriteAsset MakeUsbSnakeSprite();

PlayableLevelLayout UsbSnakeLayout();
//! Its actors (none for other levels), records of `slots` values.
std::vector<std::vector<int16_t>> UsbSnakeLevelActors(const PlayableLevelLayout& layout, int slots);

bool WriteUsbSnakeAssets(const std::string& samplesDir, const std::string& dataDir, std::string& error);

} // namespace bundle
