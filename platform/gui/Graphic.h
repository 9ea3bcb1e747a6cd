#pragma once
// The drawn widgets of the built-in UI: a colour, a material and whether
// touches hit it; images show a sprite, texts a string. Nothing is drawn
// headless; the values are what a renderer and the layouts would read.

#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform::gui {

class Graphic : public MonoBehaviour {
 public:
  Color color = Color::white();
  // The material the widget draws with (null: the UI's default one).
  Ref<Object> material;
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  Ref<Sprite> sprite;
  // The object's RectTransform takes the sprite's size in pixels; nothing
  // without a sprite.
  void SetNativeSize();
};

class Text : public Graphic {
 public:
  std::string text;
  int32_t fontSize = 14;
};

}  // namespace platform::gui
