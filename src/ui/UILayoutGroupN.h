#pragma once
// Stacks the object's direct children in a column, each below the one
// before with `verticalSpace` between their backgrounds (the sprite of each
// child's sub-object "bg"). The first child stays where it is; the others
// are placed every frame, so entries whose backgrounds grow push the later
// ones down. A child without a "bg" sprite is laid out as 0 high (logged
// once when the group starts).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Sprite.h"

class UILayoutGroupN : public platform::MonoBehaviour {
 public:
  float verticalSpace = 100;
  // Kept with the templates; the layout does not read it.
  bool isReset = true;

  const std::vector<platform::Ref<platform::Transform>>& children() const { return children_; }
  // The column's height after the last layout.
  float height() const { return height_; }

  void Start() override;
  void Update() override;

 private:
  std::vector<platform::Ref<platform::Transform>> children_;
  std::vector<platform::Ref<platform::toolkit::Sprite>> bgs_;
  float height_ = 0;
};
