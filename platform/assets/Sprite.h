#pragma once
// Sprites and sound clips: assets of the built-in resources and the UI.
// Owned through shared_ptr like every asset (by whoever ships or loads
// them), handed out as raw pointers that code keeps in Ref<T>.

#include <memory>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"

namespace platform {

// A rectangle of a texture, in pixels, with a pivot.
class Sprite final : public Object {
 public:
  // `pivot` is a fraction of the rectangle ((0.5, 0.5) is its centre). The
  // texture may be null (a sprite whose pixels are not loaded).
  static std::shared_ptr<Sprite> Create(std::string name, Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f});
  Texture2D* texture() const { return texture_.get(); }
  Rect rect() const { return rect_; }
  // In pixels from the rectangle's lower-left corner.
  Vector2 pivot() const { return pivot_; }

 private:
  Sprite() = default;
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
};

// A sound: its name and length. Nothing is played headless.
class AudioClip final : public Object {
 public:
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
  float length() const { return length_; }

 private:
  AudioClip() = default;
  float length_ = 0;
};

}  // namespace platform
