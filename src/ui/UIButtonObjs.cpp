/*
 * Turns the UI camera's reports into a state and shows the set of objects that belongs to it. The
 * report handlers all end in set_state, which drops repeats and otherwise calls UpdateObjects,
 * where Pressed alone selects pressedObjs. Hover, Normal and Disabled therefore look the same and
 * differ only in what state() returns.
 */
#include "ui/UIButtonObjs.h"

#include <algorithm>

#include "platform/toolkit/UICamera.h"

using platform::GameObject;
using platform::Ref;
using platform::toolkit::ControlScheme;
using platform::toolkit::UICamera;

namespace {

bool Holds(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
  return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}

// Hides what only `hide` holds, then shows all of `show`.
void Switch(const std::vector<Ref<GameObject>>& hide, const std::vector<Ref<GameObject>>& show) {
  for (const Ref<GameObject>& r : hide) {
    GameObject* go = r.get();
    // An object that is also in `show` is skipped, so a label held by both sets never goes
    // inactive between the two loops.
    if (go != nullptr && !Holds(show, go) && go->activeSelf()) go->SetActive(false);
  }
  for (const Ref<GameObject>& r : show) {
    GameObject* go = r.get();
    if (go != nullptr && !go->activeSelf()) go->SetActive(true);
  }
}

}  // namespace

void UIButtonObjs::set_state(State s) {
  // Set before the comparison, so even a switch to the current state lets OnEnable and OnDisable
  // act from then on.
  mInitDone = true;
  if (mState == s) return;
  mState = s;
  UpdateObjects();
}

void UIButtonObjs::UpdateObjects() {
  if (mState == State::Pressed)
    Switch(normalObjs, pressedObjs);
  else
    Switch(pressedObjs, normalObjs);
}

void UIButtonObjs::Start() {
  if (!enabled()) set_state(State::Disabled);
}

void UIButtonObjs::OnEnable() {
  if (!mInitDone) return;
  // Hover is settled first because a touch still held on this button must be able to override it
  // with Pressed.
  OnHover(UICamera::IsHighlighted(gameObject()));
  const auto& touch = UICamera::currentTouch();
  if (touch.pressed.get() == gameObject())
    OnPress(true);
  else if (touch.current.get() == gameObject())
    OnHover(true);
}

void UIButtonObjs::OnDisable() {
  if (mInitDone) set_state(State::Normal);
}

void UIButtonObjs::OnHover(bool isOver) {
  if (isEnabled()) set_state(isOver ? State::Hover : State::Normal);
}

void UIButtonObjs::OnPress(bool isPressed) {
  if (!isEnabled() || UICamera::currentTouch().fingerId < 0) return;
  if (isPressed) {
    set_state(State::Pressed);
    return;
  }
  GameObject* self = gameObject();
  const bool over = UICamera::currentTouch().current.get() == self;
  const ControlScheme scheme = UICamera::currentScheme;
  // Only a controller, or a mouse still hovering here, falls back to Hover; a lifted finger ends
  // in Normal even over the button.
  if (over &&
      (scheme == ControlScheme::Controller || (scheme == ControlScheme::Mouse && UICamera::hoveredObject() == self)))
    set_state(State::Hover);
  else
    set_state(State::Normal);
}

void UIButtonObjs::OnDragOver() {
  if (isEnabled()) set_state(State::Pressed);
}

void UIButtonObjs::OnDragOut() {
  if (isEnabled()) set_state(State::Normal);
}
