/*
 * Start collects the children and their background sprites into two lists that share an index;
 * Update walks both every frame and places the entries after the first by a running depth.
 * Children added after Start are not laid out.
 */
#include "ui/UILayoutGroupN.h"

#include <string>

#include "platform/core/GameObject.h"
#include "settings/Debug.h"

using platform::Ref;
using platform::Transform;
using platform::toolkit::Sprite;

void UILayoutGroupN::Start() {
  children_.clear();
  bgs_.clear();
  Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) {
    Transform* child = self->GetChild(i);
    Transform* bg = child->Find("bg");
    Sprite* sprite = bg != nullptr ? bg->gameObject()->GetComponent<Sprite>() : nullptr;
    if (sprite == nullptr)
      Debug::LogWarning(
          "UILayoutGroupN: the entry '" + child->gameObject()->name() + "' has no \"bg\" sprite; laid out as 0 high",
          self->gameObject());
    children_.emplace_back(child);
    // A missing sprite is added as null, so that the index keeps matching children_.
    bgs_.emplace_back(sprite);
  }
}

void UILayoutGroupN::Update() {
  height_ = 0;
  bool first = true;
  for (size_t i = 0; i < children_.size(); ++i) {
    Transform* child = children_[i].get();
    if (child == nullptr) continue;  // an entry destroyed since the start
    const Sprite* bg = bgs_[i].get();
    const float bgHeight = bg != nullptr ? static_cast<float>(bg->height) : 0.0f;
    const platform::Vector3 p = child->localPosition();
    if (first) {
      // The first entry's own y sets where the column begins: at y = -20, 80 high and with a gap
      // of 100, the next entry goes to -200.
      height_ = verticalSpace + bgHeight - p.y;
      first = false;
      continue;
    }
    child->set_localPosition({p.x, -height_, p.z});
    height_ += verticalSpace + bgHeight;
  }
}
