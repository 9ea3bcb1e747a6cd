#include "platform/gui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"

namespace platform::gui {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
    for (const CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

std::vector<Ref<Selectable>>& Selectable::Enabled() {
  static std::vector<Ref<Selectable>> enabled;
  return enabled;
}

void Selectable::ForgetAll() { Enabled().clear(); }

std::vector<Selectable*> Selectable::allSelectables() {
  auto& enabled = Enabled();
  std::erase_if(enabled, [](const Ref<Selectable>& s) { return !s; });
  std::vector<Selectable*> out;
  for (const Ref<Selectable>& s : enabled)
    if (s->isActiveAndEnabled()) out.push_back(s.get());
  return out;
}

void Selectable::OnEnable() {
  auto& enabled = Enabled();
  if (std::none_of(enabled.begin(), enabled.end(), [this](const Ref<Selectable>& s) { return s.get() == this; }))
    enabled.emplace_back(this);
}

void Selectable::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Selectable>& s) { return !s || s.get() == this; });
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject());
}

Selectable* Selectable::FindSelectable(Vector3 worldDirection) const {
  const float length = std::sqrt(worldDirection.x * worldDirection.x + worldDirection.y * worldDirection.y +
                                 worldDirection.z * worldDirection.z);
  if (length <= 0 || transform() == nullptr) return nullptr;
  const Vector3 dir{worldDirection.x / length, worldDirection.y / length, worldDirection.z / length};
  const Vector3 from = transform()->position();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* other : allSelectables()) {
    if (other == this || !other->IsInteractable() || other->navigation.mode == Navigation::Mode::None) continue;
    const Vector3 v = other->transform()->position() - from;
    const float ahead = v.x * dir.x + v.y * dir.y + v.z * dir.z;
    if (ahead <= 0) continue;
    const float score = ahead / (v.x * v.x + v.y * v.y + v.z * v.z);
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

namespace {

enum class Axis { Horizontal, Vertical };

bool Navigates(const Navigation& n, Axis axis) {
  switch (n.mode) {
    case Navigation::Mode::Automatic: return true;
    case Navigation::Mode::Horizontal: return axis == Axis::Horizontal;
    case Navigation::Mode::Vertical: return axis == Axis::Vertical;
    default: return false;
  }
}

}  // namespace

Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.get();
  return Navigates(navigation, Axis::Vertical) ? FindSelectable(transform()->rotation() * Vector3::up()) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.get();
  return Navigates(navigation, Axis::Vertical) ? FindSelectable(transform()->rotation() * (-Vector3::up())) : nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.get();
  return Navigates(navigation, Axis::Horizontal) ? FindSelectable(transform()->rotation() * (-Vector3::right()))
                                                 : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.get();
  return Navigates(navigation, Axis::Horizontal) ? FindSelectable(transform()->rotation() * Vector3::right()) : nullptr;
}

}  // namespace platform::gui
