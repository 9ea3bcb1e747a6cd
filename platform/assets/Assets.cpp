#include "platform/assets/Assets.h"

#include "platform/core/Log.h"

namespace platform {

std::shared_ptr<TextAsset> TextAsset::Create(std::string name, std::string bytes) {
  std::shared_ptr<TextAsset> asset(new TextAsset(std::move(bytes)));
  asset->set_name(std::move(name));
  return asset;
}

std::shared_ptr<Texture2D> Texture2D::Create(std::string name, int width, int height, std::string_view rgba) {
  if (width < 1 || height < 1) {
    LogSink::Write(LogType::Error, "Texture2D '" + name + "': sizes must be at least 1 (" + std::to_string(width) +
                                       " x " + std::to_string(height) + ").");
    return nullptr;
  }
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  if (!rgba.empty() && rgba.size() != bytes) {
    LogSink::Write(LogType::Error, "Texture2D '" + name + "': " + std::to_string(rgba.size()) +
                                       " bytes of pixels for " + std::to_string(width) + " x " +
                                       std::to_string(height) + " RGBA (" + std::to_string(bytes) + " needed).");
    return nullptr;
  }
  std::vector<uint8_t> pixels(rgba.begin(), rgba.end());
  if (pixels.empty()) pixels.assign(bytes, 0);
  std::shared_ptr<Texture2D> tex(new Texture2D(width, height, std::move(pixels)));
  tex->set_name(std::move(name));
  return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const size_t at = (size_t(y) * size_t(width_) + size_t(x)) * 4;
  return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f, pixels_[at + 3] / 255.0f};
}

}  // namespace platform
