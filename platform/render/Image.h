#pragma once
// A view of RGBA32 pixels (4 bytes a pixel, rows from the bottom up), what
// shader programs read and write. It owns nothing.

#include <algorithm>
#include <cstdint>

#include "platform/core/Math.h"

namespace platform::render {

struct ImageView {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  // The pixel at (x, y), the coordinates clamped to the image's edges.
  const uint8_t* At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
  }
  // Nearest sampling at texture coordinates (0..1 across the image).
  const uint8_t* Sample(float u, float v) const {
    return At(static_cast<int>(u * static_cast<float>(width)), static_cast<int>(v * static_cast<float>(height)));
  }
};

struct MutableImageView {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  uint8_t* At(int x, int y) const { return pixels + (size_t(y) * size_t(width) + size_t(x)) * 4; }
  operator ImageView() const { return {pixels, width, height}; }
};

// A colour's channels as bytes (rounded, clamped to 0..255).
inline uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace platform::render
