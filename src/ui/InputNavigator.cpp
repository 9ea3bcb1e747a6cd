/*
 * Handles Tab in Update and frees the shared lock in LateUpdate, which the platform runs after the
 * Updates of the frame. The event system is looked up once, in Start; without one the navigator
 * stays idle.
 */
#include "ui/InputNavigator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/gui/Selectable.h"

using platform::Input;
using platform::KeyCode;
using platform::gui::Selectable;

void InputNavigator::Start() { system_ = platform::gui::EventSystem::current(); }

void InputNavigator::Update() {
  if (!system_) return;
  platform::GameObject* selected = system_->currentSelectedGameObject();
  if (selected != gameObject() || lock_) return;
  // Taken before the key is tested, so the selected field's navigator holds it even in frames
  // without a Tab.
  lock_ = true;
  if (!Input::GetKeyDown(KeyCode::Tab)) return;
  const Selectable* current = selected->GetComponent<Selectable>();
  if (current == nullptr) return;
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  Selectable* next = shift ? current->FindSelectableOnUp() : current->FindSelectableOnDown();
  if (next != nullptr) system_->SetSelectedGameObject(next->gameObject());
}

void InputNavigator::LateUpdate() { lock_ = false; }
